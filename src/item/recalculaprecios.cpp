#include "item/recalculaprecios.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "item/evaluaformula.h"
#include "platform/redondeomostrado.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

RecalculoPrecios::RecalculoPrecios(CamposArticulo& campos, EstadoArticulo& estado)
    : hoy([] { return QDate::currentDate(); }), calculaUtilidadGrid([] {}),
      c_(campos), e_(estado)
{
}

// A field the window has no box for (the item card shows no insurance,
// dated discounts or discounts 6 to 9) takes part with the stored item's
// value: every program runs the same chain on the same inputs.
Currency RecalculoPrecios::lee(const QString& campo) const
{
    if (c_.existe(campo))
        return Utilidades::TextoACur(c_.texto(campo));
    return Utilidades::ValorACur(e_.guardado(campo));
}

QString RecalculoPrecios::texto(const QString& campo) const
{
    if (c_.existe(campo))
        return c_.texto(campo);
    const QVariant v = e_.guardado(campo);
    if (v.isNull() || !v.isValid())
        return {};
    const QDateTime f = v.toDateTime();
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

float RecalculoPrecios::ivaDefecto() const { return e_.mPIVA; }

int RecalculoPrecios::decimales() const { return Vb::CInt(double(e_.mDecimales)); }

void RecalculoPrecios::escribe(const QString& campo, const Currency& valor, int decimales)
{
    c_.escribe(campo, ModGlobal::FmtMoneda(Vb::CStr(valor), decimales, 0));
}

bool RecalculoPrecios::descuentosFechadosVigentes() const
{
    const QString td = texto(QStringLiteral("FhDtoDesde"));
    const QString th = texto(QStringLiteral("FhDtoHasta"));
    const QDateTime desde = ModGlobal::LeeFechaRegional(td);
    const QDateTime hasta = ModGlobal::LeeFechaRegional(th);
    if (desde.isValid() && hasta.isValid()) {
        const QDate h = hoy();
        return !(hasta.date() < desde.date()) && !(desde.date() > h) && !(hasta.date() < h);
    }
    return td.trimmed().isEmpty() && th.trimmed().isEmpty();
}

QString RecalculoPrecios::formulaDescuentos() const
{
    const bool fechados = descuentosFechadosVigentes();
    QString f = QStringLiteral("<CLASE") + e_.mClaseListaProv + QStringLiteral(">");
    for (int i = 1; i <= 9; ++i) {
        Currency d = lee(QStringLiteral("Dto%1").arg(i));
        if (i >= 4 && i <= 6 && !fechados)
            d = {};
        if (d > Currency())
            f += QStringLiteral("%-") + Vb::CStr(d) + QLatin1Char(' ');
    }
    for (int i = 1; i <= 3; ++i) {
        const Currency r = lee(QStringLiteral("Rec%1").arg(i));
        if (r > Currency())
            f += QStringLiteral("%+") + Vb::CStr(r) + QLatin1Char(' ');
    }
    return f;
}

QString ImporteSeguro(const QString& conTres, int decimales)
{
    const int minimo = decimales > 0 ? decimales : ModGlobal::DecimalesMonedaRegional();
    const QString punto = QLocale().decimalPoint();
    QString t = conTres;
    const qsizetype p = t.lastIndexOf(punto);
    if (p < 0)
        return t;
    while (t.size() - p - punto.size() > minimo && t.endsWith(u'0'))
        t.chop(1);
    return t;
}

// The stored cost of the shown item when every input of the cost chain
// stands as stored (amounts at the shown decimals, dates by day); none for
// a new item or a changed input.
std::optional<Currency> RecalculoPrecios::costoGuardadoVigente() const
{
    const QVariant costo = e_.guardado(QStringLiteral("Costo"));
    if (!e_.mModificacion || !costo.isValid() || costo.isNull())
        return std::nullopt;
    const int d = std::max(2, decimales());
    const auto igualGuardado = [&](const QString& campo) {
        return Redondeo::Mostrado(lee(campo), d) == Redondeo::Mostrado(Utilidades::ValorACur(e_.guardado(campo)), d);
    };
    QStringList importes{QStringLiteral("precio") + e_.mClaseListaProv, QStringLiteral("precio2"),
                         QStringLiteral("PorcSeguro"), QStringLiteral("Impuestos")};
    for (int i = 1; i <= 9; ++i)
        importes << QStringLiteral("Dto%1").arg(i);
    for (int i = 1; i <= 3; ++i)
        importes << QStringLiteral("Rec%1").arg(i);
    for (const QString& campo : importes)
        if (!igualGuardado(campo))
            return std::nullopt;
    for (const QString& campo : {QStringLiteral("FhDtoDesde"), QStringLiteral("FhDtoHasta")}) {
        if (!c_.existe(campo))
            continue;
        const QVariant g = e_.guardado(campo);
        const QDate guardada = g.isValid() && !g.isNull() ? g.toDateTime().date() : QDate();
        if (ModGlobal::LeeFechaRegional(c_.texto(campo)).date() != guardada)
            return std::nullopt;
    }
    return Utilidades::ValorACur(costo);
}

void RecalculoPrecios::RecalculaPrecios()
{
    if (e_.mGrabando && !e_.mRevalidando)
        return;
    const QString clase = e_.mClaseListaProv;
    const QString cajaLista = QStringLiteral("precio") + clase;
    Currency descuento;
    if (!clase.isEmpty())
        descuento = lee(cajaLista) - EvaluaFormula(formulaDescuentos(), c_, ivaDefecto());

    // Insurance: a percentage of the list price, kept with three decimals;
    // a third decimal that is zero is not shown ("1,00", not "1,000").
    const Currency seguro = lee(QStringLiteral("PorcSeguro"));
    if (seguro > Currency()) {
        const Currency producto = lee(clase.isEmpty() ? QString() : cajaLista) * seguro;
        c_.escribe(QStringLiteral("precio3"),
                   ImporteSeguro(ModGlobal::FmtMoneda(Vb::CStr(producto.toDouble() / 100.0), 3, 0), decimales()));
    } else {
        c_.escribe(QStringLiteral("precio3"), QStringLiteral("0"));
        c_.escribe(QStringLiteral("PorcSeguro"), QStringLiteral("0"));
    }

    if (!clase.isEmpty()) {
        const Currency lista = lee(cajaLista);
        const Currency neto = lista - descuento + lee(QStringLiteral("Impuestos"));
        c_.setPrecioNeto(ModGlobal::FmtMoneda(Vb::CStr(neto), decimales(), 0));
        e_.precioNetoExacto = neto;
        e_.precioNetoCalculado = true;
        Currency costo = lista - descuento + lee(QStringLiteral("precio2")) + lee(QStringLiteral("precio3"))
            + lee(QStringLiteral("Impuestos"));
        // A stored item whose chain inputs stand as stored keeps the cost
        // it has, also one that another program (or the bill of supplies)
        // wrote apart from its list price: only a change of an input moves
        // the cost.
        if (const std::optional<Currency> guardado = costoGuardadoVigente())
            costo = *guardado;
        escribe(QStringLiteral("Costo"), costo, decimales());
    }

    // The formulas of the policy that locks the price boxes.
    const QString codigo = e_.PoliticaVigente(c_.texto(QStringLiteral("PoliticaPrecios")));
    if (!codigo.isEmpty())
        politica(codigo, descuento);
    calculaUtilidadGrid();
}

std::optional<CostoTab::FilaPolitica> LeePolitica(const QString& codigo)
{
    const QString buscado = Utilidades::FormateaCodigo(codigo).trimmed();
    if (buscado.isEmpty())
        return std::nullopt;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    std::optional<CostoTab::FilaPolitica> fila;
    if (db.ExisteEnTabla(QStringLiteral("v_ta_politicaprecios"), buscado, QStringLiteral("codigo"), &rs)) {
        CostoTab::FilaPolitica f;
        f.codigo = Utilidades::ValorCampo(rs.value(QStringLiteral("codigo"))).toString();
        f.fcosto = rs.value(QStringLiteral("FCOSTO"));
        for (int k = 1; k <= 8; ++k) {
            f.clase[size_t(k - 1)] = rs.value(QStringLiteral("clase%1").arg(k));
            f.fclase[size_t(k - 1)] = rs.value(QStringLiteral("fClase%1").arg(k));
        }
        fila = std::move(f);
    }
    db.CierraRecordset(rs);
    return fila;
}

Currency RecalculoPrecios::porcentajes(const CostoTab::FilaPolitica& fila, Currency (&p)[9])
{
    Currency suma;
    for (int k = 1; k <= 8; ++k) {
        p[k] = Utilidades::ValorACur(fila.clase[size_t(k - 1)]);
        suma += p[k];
    }
    return suma;
}

void RecalculoPrecios::politica(const QString& codigo, const Currency& descuento)
{
    // The row the window keeps for this code is the one its price boxes
    // were locked by: the formulas follow it.  Another code is read.
    const QString buscado = Utilidades::FormateaCodigo(codigo).trimmed();
    std::optional<CostoTab::FilaPolitica> fila;
    if (e_.mRsPolitica && e_.mRsPolitica->codigo.trimmed() == buscado)
        fila = e_.mRsPolitica;
    else
        fila = LeePolitica(codigo);
    if (!fila) {
        // No such policy: the class prices stay as they are.
        return;
    }
    Currency porcentajes[9];
    const Currency suma = RecalculoPrecios::porcentajes(*fila, porcentajes);
    QString formulas[9];
    formulas[0] = Utilidades::ValorCampo(fila->fcosto).toString();
    for (int k = 1; k <= 8; ++k)
        formulas[k] = Utilidades::ValorCampo(fila->fclase[size_t(k - 1)]).toString();

    // Classes 2 and 3 hold the freight and the insurance that the cost
    // adds: the policy does not write them.
    const auto escribible = [](int k) { return k != 2 && k != 3; };
    if (!suma.isZero()) {
        for (int k = 1; k <= 8; ++k) {
            if (!(porcentajes[k] > Currency()) || !escribible(k))
                continue;
            const Currency costo = lee(QStringLiteral("Costo"));
            const Currency margen = Currency::fromDouble((costo * porcentajes[k]).toDouble() / 100.0);
            escribe(QStringLiteral("precio%1").arg(k), costo + margen, decimales());
        }
        return;
    }
    // Formulas, each target written before the next formula is read; an
    // empty formula leaves its target alone, and the identity cost formula
    // keeps the cost the chain just computed.
    for (int k = 0; k <= 8; ++k) {
        const QString f = formulas[k];
        if (f.trimmed().isEmpty() || (k > 0 && !escribible(k)))
            continue;
        if (k == 0) {
            if (Utilidades::ReemplazaTexto(f, QStringLiteral(" "), QString()).compare(QLatin1String("<COSTO>"),
                                                                                    Qt::CaseInsensitive) == 0)
                continue;
            escribe(QStringLiteral("Costo"), EvaluaFormula(f, c_, e_.mPIVA) - descuento, decimales());
        } else {
            escribe(QStringLiteral("precio%1").arg(k), EvaluaFormula(f, c_, e_.mPIVA), decimales());
        }
    }
}
