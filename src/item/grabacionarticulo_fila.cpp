// The item save's row step: box rules, bound boxes, unbound controls, custom fields and the row statement.
#include "item/grabacionarticulo_pasos.h"

#include <QDate>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "item/camposarticulo.h"
#include "item/entradaarticulo.h"
#include "item/estadoarticulo.h"
#include "item/pasosgrabacion.h"
#include "item/relaciones.h"
#include "item/tablacampos.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace GrabacionArticulo {

namespace {

bool EsTexto(int tipo)
{
    switch (tipo) {
    case AdoType::Char: case AdoType::WChar: case AdoType::VarChar: case AdoType::VarWChar:
    case AdoType::LongVarChar: case AdoType::LongVarWChar: case AdoType::BSTR:
        return true;
    default:
        return false;
    }
}

bool EsAnchoFijo(int tipo) { return tipo == AdoType::Char || tipo == AdoType::WChar; }

bool EsFecha(int tipo) { return tipo == AdoType::Date || tipo == AdoType::DBDate || tipo == AdoType::DBTimeStamp; }

bool EsCajaDeCodigo(const TablaCampos::Campo& c)
{
    return !c.tag.isEmpty() || c.dataField.startsWith(u"CodigoBarra"_s, Qt::CaseInsensitive);
}

// Boxes the item statement leaves to other steps or to other windows.
bool CajaNoEscrita(const QString& df, const PerfilArticulo& p)
{
    static const QStringList nombres{u"IDCategoria"_s,  u"FhUltimoCosto"_s, u"FhAlta"_s,
                                     u"NLCCuentaProveedor"_s, u"NLCCodigoArt"_s,  u"NLCCosto"_s};
    return nombres.contains(df, Qt::CaseInsensitive) || p.cajasSinGrabar.contains(df, Qt::CaseInsensitive);
}

}  // namespace

// A typed date ("dd/mm/yyyy", "dd/mm/yy" or ISO) as a literal; Null when
// the text is blank; nullopt when it is not a date.
std::optional<QString> LiteralFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return u"Null"_s;
    for (const QString& f : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"dd/MM/yy"_s, u"d/M/yy"_s, u"yyyy-MM-dd"_s}) {
        QDate d = QDate::fromString(t, f);
        if (d.isValid()) {
            if (f.endsWith(u"yy"_s) && !f.endsWith(u"yyyy"_s) && d.year() < 1950)
                d = d.addYears(100);
            return DB_Dll::Comillas(d.toString(u"yyyy-MM-dd"_s));
        }
    }
    return std::nullopt;
}

// The boxes of the item table in index order: the bound text boxes, then
// the unit and barcode coefficient boxes.
std::vector<TablaCampos::Campo> Cajas(const PerfilArticulo& perfil)
{
    const bool ficha = perfil.tablasFicha;
    std::vector<TablaCampos::Campo> r = ficha ? TablaCampos::Ficha::txtFields() : TablaCampos::txtFields();
    for (const TablaCampos::Campo& c : ficha ? TablaCampos::Ficha::otrosCampos() : TablaCampos::otrosCampos())
        if (c.arreglo == u"TxtCoeficiente"_s || c.arreglo == u"txtCoefEAN"_s)
            r.push_back(c);
    return r;
}

const std::vector<TablaCampos::Campo>& Checks(const PerfilArticulo& p)
{
    return p.tablasFicha ? TablaCampos::Ficha::chkFields() : TablaCampos::chkFields();
}

// Unbound controls whose state the save compares with the display.
const QStringList& ControlesRecordados()
{
    static const QStringList c{u"TxtDiasCaducidad"_s,  u"chkCosto"_s,          u"ChkInsumosPorPorcentaje"_s,
                               u"ChkProduccion"_s,     u"dpdTalle"_s,          u"dpdColor"_s,
                               u"dpdSexo"_s,           u"TxtCondicionMayor1"_s, u"TxtCondicionClase1"_s};
    return c;
}

void ColumnasFila::agrega(const QString& columna, const QString& literal)
{
    const QString k = columna.toUpper();
    if (vistos_.contains(k) || k == u"IDARTICULO"_s || fuera_.contains(k))
        return;
    vistos_.insert(k);
    nombres << columna;
    valores << literal;
}

void ColumnasFila::dejaFuera(const QStringList& columnas)
{
    for (const QString& c : columnas)
        fuera_.insert(c.toUpper());
}

// The rules that change boxes before they are read: the barcode of an
// item sold by weight, the production origin and the unit.
bool ReglasCajas(CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    return r.paso([&] {
        // An item without sizes and measures keeps its first conditional
        // price in the measures' columns.
        if (e.perfil().condicionesEnMedidas && c.valorCheck(u"UsaTalle"_s) == 0
            && c.valorCheck(u"PideMedidas"_s) == 0) {
            c.escribe(u"Ancho"_s, c.textoControl(u"TxtCondicionMayor"_s).trimmed());
            c.escribe(u"Espesor"_s, c.textoControl(u"TxtCondicionClase"_s).trimmed());
        }
        if (c.valorCheck(u"Pesable"_s) == 1 && c.texto(u"CodigoBarra"_s).trimmed().isEmpty()) {
            const QString cod = c.texto(u"IdArticulo"_s).trimmed();
            bool num = false;
            cod.toLongLong(&num);
            c.escribe(u"CodigoBarra"_s,
                      num ? cod.rightJustified(std::max(e.mDigitosCodigoPesable, int(cod.size())), u'0') : cod);
        }
        if (c.textoControl(u"ChkProduccion"_s) == u"1"_s)
            c.escribe(u"Procedencia"_s, u"PRODUCCION"_s);
        else if (Igual(c.texto(u"Procedencia"_s).trimmed(), u"PRODUCCION"_s))
            c.escribe(u"Procedencia"_s, QString());
        const QString unidad = c.texto(u"IdUnidad"_s).trimmed();
        const bool cambiada = !d.mostrado || d.mostrado->cajas.value(u"IDUNIDAD"_s) != c.texto(u"IdUnidad"_s);
        if ((d.inserta || d.actualiza) && cambiada) {
            if (unidad.isEmpty()) {
                c.escribe(u"IdUnidad"_s, u"1"_s);
            } else if (!Relaciones::ExisteUnidad(r.db, unidad)) {
                // A unit its table lacks is refused, never swapped for
                // the default unit behind the operator's back.
                throw std::runtime_error(Relaciones::UnidadInexistente(unidad).toStdString());
            }
        }
        // Every other look-up box the same: a code typed that its table
        // lacks stops the save (a save that skipped the field checks, as a
        // ticked sale list's, included) rather than store an orphan code.
        for (const Relaciones::TablaCodigo& t : Relaciones::TablasDeCodigo()) {
            const QString& df = t.dataField;
            const QString codigo = c.texto(df).trimmed();
            const bool tecleado = !d.mostrado || d.mostrado->cajas.value(df.toUpper()) != c.texto(df);
            if (Igual(df, u"IdUnidad"_s) || !(d.inserta || d.actualiza) || !tecleado || codigo.isEmpty()
                || Relaciones::FaltaAdmitida(df, e.perfil(), e.mValidaFamilia))
                continue;
            if (!Relaciones::ExisteCodigo(r.db, t, codigo))
                throw std::runtime_error(Relaciones::CodigoInexistente(t, codigo).toStdString());
        }
    });
}

namespace {

// One bound box into the row, unless the display left it as it is.
void Caja(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, const TablaCampos::Campo& k,
          ColumnasFila& f)
{
    const QString& df = k.dataField;
    const PerfilArticulo& p = e.perfil();
    const auto tipo = d.tipos.find(df.toUpper());
    if (df.isEmpty() || tipo == d.tipos.end() || CajaNoEscrita(df, p))
        return;
    // A perishable item's Largo holds its days to expiry (the unbound
    // controls' step); the web link stays out in Procedencia mode.
    if (p.largoSoloPerecedero && Igual(df, u"Largo"_s) && c.valorCheck(u"Perecedero"_s) == 1)
        return;
    if (p.url1SinProcedencia && e.UsaProcedenciaComoId && Igual(df, u"URL1"_s))
        return;
    QString texto = c.texto(df);
    // A value the recalculation derives goes by the stored row; any other
    // by what the display left.
    const auto guardado = d.guardados.constFind(df.toUpper());
    if (d.actualiza && guardado != d.guardados.constEnd()) {
        if (!ValorCambiado(texto, *guardado, DecimalesMostrados(df, d.decimales)))
            return;
    } else if (d.mostrado && d.mostrado->cajas.value(df.toUpper()) == texto) {
        return;
    }
    // An account left empty takes the site's default account.
    if (texto.trimmed().isEmpty() && Igual(df, u"CuentaContable"_s))
        texto = e.mCuentaContableDefault;
    else if (texto.trimmed().isEmpty() && Igual(df, u"CuentaContableC"_s))
        texto = e.mCuentaContableCDefault;
    if (EsFecha(*tipo)) {
        const auto lit = LiteralFecha(texto);
        // A text that is no date cannot go into a date column: the save's
        // error message names the column.
        if (!lit)
            throw AdoException(kErrorConversion,
                               u"La aplicación usa un valor de tipo incorrecto para la operación actual."_s);
        f.agrega(df, *lit);
    } else if (EsTexto(*tipo)) {
        QString valor = texto;
        if (EsCajaDeCodigo(k))
            valor = EsAnchoFijo(*tipo) && k.maxLength > 0 && k.maxLength <= 25
                        ? Utilidades::FormateaCodigo(texto.trimmed(), k.maxLength)
                        : texto.trimmed();
        f.agrega(df, texto.trimmed().isEmpty() ? u"Null"_s : DB_Dll::Comillas(valor));
    } else if (*tipo == AdoType::Boolean) {
        f.agrega(df, Utilidades::TextoACur(texto).toDouble() != 0 ? u"1"_s : u"0"_s);
    } else {
        f.agrega(df, texto.trimmed().isEmpty() ? u"Null"_s : Utilidades::TextoACur(texto).toString());
    }
}

}  // namespace

// The bound boxes, each a step of its own under its column's name.
bool CajasFila(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r, ColumnasFila& f)
{
    if (!d.inserta && !d.actualiza)
        return true;
    for (const TablaCampos::Campo& k : Cajas(e.perfil())) {
        r.campoActual = k.dataField;
        if (!r.paso([&] { Caja(c, e, d, k, f); }))
            return false;
    }
    return true;
}

// The unbound controls the row stores: the shelf life, the check boxes,
// the automatic cost, the supplies by percentage, the default size.
bool ControlesFila(const CamposArticulo& c, const Destino& d, Corrida& r, ColumnasFila& f)
{
    if (!d.inserta && !d.actualiza)
        return true;
    const PerfilArticulo& p = *d.perfil;
    return r.paso([&] {
        auto cambio = [&](const QString& control) {
            return !d.mostrado || d.mostrado->controles.value(control) != c.textoControl(control);
        };
        // The shelf life, a number of days.
        if (d.tipos.contains(u"LARGO"_s) && cambio(u"TxtDiasCaducidad"_s)
            && (!p.largoSoloPerecedero || c.valorCheck(u"Perecedero"_s) == 1)) {
            const QString dias = c.textoControl(u"TxtDiasCaducidad"_s);
            f.agrega(u"Largo"_s, EntradaArticulo::DiasCaducidadVacio(dias) ? u"0"_s
                                                                           : Utilidades::TextoACur(dias).toString());
        }
        // A hidden check box stores "0".
        for (const TablaCampos::Campo& k : Checks(p)) {
            const QString df = k.dataField.trimmed();
            if (df.isEmpty() || !d.tipos.contains(df.toUpper()) || (p.url1SinProcedencia && Igual(df, u"URL1"_s)))
                continue;
            const int v = c.valorCheck(df);
            if (d.mostrado && d.mostrado->checks.value(df.toUpper()) == v)
                continue;
            f.agrega(df, v != 0 && c.visible(df) ? u"1"_s : u"0"_s);
        }
        if (d.tipos.contains(u"ACTUALIZACOSTO"_s) && cambio(u"chkCosto"_s))
            f.agrega(u"ActualizaCosto"_s, c.textoControl(u"chkCosto"_s) == u"1"_s ? u"1"_s : u"0"_s);
        if (d.tipos.contains(u"INSUMOSPORPORCENTAJE"_s) && cambio(u"ChkInsumosPorPorcentaje"_s))
            f.agrega(u"InsumosPorPorcentaje"_s,
                     c.textoControl(u"ChkInsumosPorPorcentaje"_s) == u"1"_s ? u"1"_s : u"0"_s);
        // The default size, colour and sex of an item with sizes (the sex is
        // its entry's last letter); an empty entry is no value (Null).
        const auto talle = [&](const char* columna, const char* control, bool ultima) {
            const QString t = c.textoControl(QString::fromLatin1(control)).trimmed();
            if (d.tipos.contains(QString::fromLatin1(columna).toUpper()) && cambio(QString::fromLatin1(control)))
                f.agrega(QString::fromLatin1(columna), t.isEmpty() ? u"Null"_s : DB_Dll::Comillas(ultima ? t.right(1) : t));
        };
        if (c.valorCheck(u"UsaTalle"_s) == 1) {
            talle("TalleDefault", "dpdTalle", false);
            talle("ColorDefault", "dpdColor", false);
            talle("SexoDefault", "dpdSexo", true);
        } else if (p.condicionesEnMedidas) {
            // Without sizes the second conditional price keeps these columns.
            talle("ColorDefault", "TxtCondicionMayor1", false);
            talle("SexoDefault", "TxtCondicionClase1", false);
        }
    });
}

// The site's own columns, from the custom-field grid.
bool PersonalizadosFila(CamposArticulo& c, EstadoArticulo& e, const Destino& d, Corrida& r, ColumnasFila& fila)
{
    if (!d.inserta && !d.actualiza)
        return true;
    bool salir = false;   // a failure already reported
    if (!r.paso([&] {
            GrillaTexto* g = c.grilla(u"MSFlexGrid5"_s);
            for (int f = 1; g && f < g->Rows(); ++f) {
                const QString columna = u"P_"_s + g->TextMatrix(f, 0).trimmed();
                const auto tipo = d.tipos.find(columna.toUpper());
                if (tipo == d.tipos.end())
                    continue;
                const QString texto = g->TextMatrix(f, 1);
                if (d.mostrado && f - 1 < d.mostrado->personalizados.size()
                    && d.mostrado->personalizados[f - 1] == texto)
                    continue;
                std::optional<QString> literal;
                if (EsFecha(*tipo))
                    literal = LiteralFecha(texto);
                else if (EsTexto(*tipo))
                    literal = texto.trimmed().isEmpty() ? u"Null"_s : DB_Dll::Comillas(texto);
                else if (texto.trimmed().isEmpty())
                    literal = u"Null"_s;
                else if (Utilidades::EsNumerico(texto.trimmed()))
                    literal = *tipo == AdoType::Boolean
                                  ? (Utilidades::TextoACur(texto).toDouble() != 0 ? u"1"_s : u"0"_s)
                                  : Utilidades::TextoACur(texto).toString();
                if (!literal) {
                    operador().msgBox(
                        u"El valor \"%1\" no corresponde al campo %2."_s.arg(texto.trimmed(), g->TextMatrix(f, 0)),
                        Msg::Exclamation, Programa::titulo());
                    salir = true;
                    return;
                }
                fila.agrega(columna, *literal);
            }
        }))
        return false;
    if (salir) {
        e.mError = true;
        return false;
    }
    return true;
}

bool VentaPositiva(const CamposArticulo& c, EstadoArticulo& e, const Destino& d, const ColumnasFila& f)
{
    const QString columna = u"PRECIO"_s + e.mClasePrecioVenta.trimmed();
    if (e.mClasePrecioVenta.trimmed().isEmpty() || !f.tiene(columna))
        return true;
    const QString texto = c.texto(columna);
    const Currency valor = Utilidades::TextoACur(texto);
    const auto tecleado = e.mPreciosTecleados.constFind(columna.toUpper());
    if (texto.trimmed().isEmpty() || valor > Currency()
        || (tecleado != e.mPreciosTecleados.constEnd() && *tecleado == texto))
        return true;
    AvisaRechazoPrecioVenta(RechazoPrecioVenta(d.codigo, valor, d.decimales));
    e.mError = true;
    return false;
}

// The row's last columns and its statement: an update of the columns
// collected, or the insert of a new item.
bool SentenciaFila(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                   Corrida& r, ColumnasFila& f)
{
    if (!d.inserta && !d.actualiza)
        return true;
    return r.paso([&] {
        // The TA_MONEDAS code of the chosen currency, only when the operator
        // chose one other than the one shown (codes compared without their
        // padding); none while the currency selector is off.  A new item
        // without a chosen currency takes the first one where the profile
        // says so.
        if (d.tipos.contains(u"MONEDA"_s)) {
            const QString moneda = entrada.monedaVisible ? entrada.moneda.trimmed() : QString();
            if (!moneda.isEmpty() && !(d.mostrado && d.mostrado->moneda.trimmed() == moneda))
                f.agrega(u"Moneda"_s, DB_Dll::Comillas(Utilidades::FormateaCodigo(moneda, 4)));
            else if (moneda.isEmpty() && d.inserta && d.perfil->monedaAlAlta)
                f.agrega(u"Moneda"_s, DB_Dll::Comillas(Utilidades::FormateaCodigo(u"1"_s, 4)));
        }
        // The date of the last cost goes with the cost: a new item's when it
        // is given one.  Both dates are the server's instant as a literal,
        // the same in this database and in the script the points of sale
        // and the company group replay (each would stamp its own clock).
        std::optional<QString> ahora;
        const auto momento = [&ahora] {
            if (!ahora)
                ahora = DB_Dll::SQLValue(ModGlobal::FechaServidor());
            return *ahora;
        };
        const bool costo = d.inserta ? !Utilidades::TextoACur(c.texto(u"Costo"_s)).isZero() : f.tiene(u"Costo"_s);
        if (d.tipos.contains(u"FHULTIMOCOSTO"_s) && costo)
            f.agrega(u"FhUltimoCosto"_s, momento());
        // In draft mode a stored item whose row has nothing to change (its
        // prices went to the draft) keeps its row as stored: no user mark.
        if (d.actualiza && e.pBorrador && f.nombres.isEmpty())
            return;
        if (d.tipos.contains(u"USUARIO"_s))
            f.agrega(u"Usuario"_s, DB_Dll::Comillas(entrada.usuario.trimmed()));
        if (d.tipos.contains(u"DESDETRIGGER"_s))
            f.agrega(u"DESDETRIGGER"_s, u"0"_s);
        if (d.actualiza) {
            QStringList pares;
            for (int i = 0; i < f.nombres.size(); ++i)
                pares << f.nombres[i] + u" = "_s + f.valores[i];
            Agrega(r.lista, u"UPDATE "_s + e.mTabla + u" SET "_s + pares.join(u", "_s) + d.donde, Replica::Articulo);
            r.lista.back().unaFila = true;
        } else {
            if (d.tipos.contains(u"FHALTA"_s))
                f.agrega(u"FhAlta"_s, momento());
            Agrega(r.lista,
                   u"INSERT INTO "_s + e.mTabla + u" (IDARTICULO, "_s + f.nombres.join(u", "_s) + u") VALUES ("_s
                       + DB_Dll::Comillas(d.codigo) + u", "_s + f.valores.join(u", "_s)
                       + u")"_s,
                   Replica::Articulo);
        }
    });
}

}  // namespace GrabacionArticulo
