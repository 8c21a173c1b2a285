#include "sheet/priceeditor/validacioncelda.h"

#include <QRegularExpression>
#include <exception>

#include "item/reglasceldaventa.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/formulas/cformulas.h"

using namespace Qt::StringLiterals;

namespace ValidacionCelda {

namespace {

constexpr QStringView kOperadores = u"+-*/\\^%";
// The longest price text the calculator is given.
constexpr qsizetype kLargoPrecio = 300;

bool igualValidacioncelda(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

Resultado desde(const ReglasCeldaVenta::Veredicto& v)
{
    Resultado r;
    r.rechazado = v.rechazado;
    r.mensaje = v.mensaje;
    r.vaciaHasta = v.vaciaHasta;
    return r;
}

Resultado rechazo(const QString& mensaje)
{
    Resultado r;
    r.rechazado = true;
    r.mensaje = mensaje;
    return r;
}

// The text the calculator is given: the currency sign and the blanks
// carry no arithmetic.
QString sinAdornos(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != u'$' && !c.isSpace())
            t += c;
    return t;
}

// The text with each of its numbers as the operator's amounts are read
// (Vb::typedNumberText: "1.234,5" becomes "1234,5"), so the calculator
// reads every number that one way; false when one of them is no number.
bool numerosLeidos(const QString& texto, QString* salida)
{
    static const QRegularExpression numero(u"[0-9.,]+"_s);
    QString r;
    qsizetype desde = 0;
    for (auto m = numero.globalMatch(texto); m.hasNext();) {
        const QRegularExpressionMatch n = m.next();
        const QString leido = Vb::typedNumberText(n.captured());
        if (leido.isEmpty())
            return false;
        r += texto.mid(desde, n.capturedStart() - desde) + leido;
        desde = n.capturedEnd();
    }
    if (salida)
        *salida = r + texto.mid(desde);
    return true;
}

Resultado precio(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora)
{
    QString leido;
    if (!TextoPrecioAdmitido(e.valor) || !numerosLeidos(sinAdornos(e.valor), &leido))
        return rechazo(ReglasCeldaVenta::Incorrecto(e.columna));
    QString valor = formulas.Calcular(leido);
    if (formulas.DividioPorCero())
        return rechazo(ReglasCeldaVenta::Incorrecto(e.columna));
    // A number as the calculator reads it, in the regional form.
    QString decimal, otro;
    valor = formulas.ConvDecimal(valor, decimal, otro);
    Resultado r = desde(ReglasCeldaVenta::Precio(e.columna, valor));
    if (r.rechazado)
        return r;
    if (!valor.trimmed().isEmpty()) {
        // Beyond an amount's range throws, and so refuses.
        const Currency importe = Utilidades::TextoACur(valor);
        if (importe < Currency())
            return rechazo(u"El precio "_s + e.columna + u" del articulo "_s + e.articulo.trimmed()
                           + ReglasCeldaVenta::EnFila(e.lista, e.grupo)
                           + u" quedaria en "_s + Vb::formatNumber(importe, 2, true) + u"; no se grabo el cambio."_s);
        r.avisoInsert = ReglasCeldaVenta::AvisoInsert(e.columna, e.nombreOferta, e.precioInsert, e.hasta, ahora);
    }
    r.esPrecio = true;
    r.valor = valor;
    return r;
}

}  // namespace

bool TextoPrecioAdmitido(const QString& texto)
{
    if (texto.size() > kLargoPrecio)
        return false;
    const QString t = sinAdornos(texto);
    for (QChar c : t)
        if (!c.isDigit() && c != u',' && c != u'.' && c != u'(' && c != u')' && !kOperadores.contains(c))
            return false;
    // Each number reads one way only, as every typed amount does.
    if (!numerosLeidos(t, nullptr))
        return false;
    return t.isEmpty() || !kOperadores.contains(t.back());
}

Resultado Valida(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora)
{
    const QString columna = e.columna.trimmed();
    const QString valor = e.valor.trimmed();
    try {
        for (const QString& clase : e.nombresClase)
            if (igualValidacioncelda(columna, clase.trimmed())) {
                Entrada p = e;
                p.columna = columna;
                p.valor = valor;
                return precio(p, formulas, ahora);
            }
        if (igualValidacioncelda(columna, u"Oferta_Desde"_s))
            return desde(ReglasCeldaVenta::OfertaDesde(columna, valor, e.hasta));
        if (igualValidacioncelda(columna, u"Oferta_Hasta"_s))
            return desde(ReglasCeldaVenta::OfertaHasta(columna, valor, e.desde));
        if (igualValidacioncelda(columna, u"MK REAL"_s)) {
            // The margin is one typed number ("abc", "nan" or "1E5" are
            // none); the cell keeps it in the regional form the price is
            // worked out from.
            if (valor.isEmpty())
                return desde(ReglasCeldaVenta::MkRealVacio(valor));
            const QString leido = Vb::typedNumberText(valor);
            if (leido.isEmpty())
                return rechazo(ReglasCeldaVenta::Incorrecto(columna));
            Vb::typedAmount(leido);   // beyond an amount's range throws, and so refuses
            Resultado r;
            r.esPrecio = true;
            r.valor = leido;
            return r;
        }
        if (igualValidacioncelda(columna, u"MKTEORICO"_s))
            return desde(ReglasCeldaVenta::MkTeorico(valor));
        return {};
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        return rechazo(ReglasCeldaVenta::Incorrecto(columna));
    }
}

}  // namespace ValidacionCelda
