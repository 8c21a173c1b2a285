/*
 * Turns the texts typed in the insurance panel into voucher numbers, percentages, dates and SQL,
 * and decides row by row what a run does. The invoice path goes from RellenaNumero through
 * NumeroComprobante to CondicionCabecera and SentenciaFactura; the supplier and date paths have
 * their own statements. Filas reads the result of any of the three list statements, and AccionFila
 * then judges each row. Nothing is saved here.
 */
#include "item/panelseguro.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace PanelSeguro {

namespace {

// A typed amount; a number too large for an amount counts as no number.
Currency ImportePanelseguro(const QString& texto)
{
    try {
        // Only overflow is caught; the default amount returned for it fails the "above zero" tests
        // below, so an oversized percentage is not applicable.
        return Utilidades::TextoACur(texto);
    } catch (const std::overflow_error&) {
        return {};
    }
}

// Filas reads columns by position, so code, description and percentage must keep this order here
// and in SentenciaFactura.
const QString kColumnasPanelseguro = u"Select idarticulo, descripcion,PorcSeguro from v_tarmeno where "_s;

}  // namespace

const QStringList& Encabezados()
{
    static const QStringList t{u"IdArticulo"_s, u"Descripcion"_s, u"% seg actual"_s};
    return t;
}

QString RellenaNumero(const QString& texto, int digitos)
{
    if (texto.trimmed().isEmpty())
        return texto;
    // Whole numbers only; halves go away from zero, as the number format does.
    const double v = std::round(Vb::Val(texto));
    // Keeps the cast to long long within range; numbers this large are already longer than the
    // padding.
    if (std::fabs(v) >= 1e15)
        return QString::number(v, 'f', 0);
    // The sign is set apart so that padding counts digits only: with 4 digits, "12.5" gives "0013"
    // and "-7" gives "-0007". "-0.4" rounds to zero and gets no sign.
    const long long n = std::llabs(static_cast<long long>(v));
    const QString cifras = QString::number(n).rightJustified(digitos, u'0');
    return v < 0 ? u"-"_s + cifras : cifras;
}

QString NumeroComprobante(const QString& sucursal, const QString& numero, const QString& letra)
{
    // No padding happens here, so the parts must already be filled: "0001", "00001234" and "A"
    // give "000100001234A".
    return sucursal + numero + letra;
}

std::optional<Flete> CalculaFlete(const QString& netoFactura, const QString& netoFlete)
{
    if (netoFlete.trimmed().isEmpty())
        return std::nullopt;
    Flete f;
    const Currency neto = ImportePanelseguro(netoFactura);
    // Without a positive invoice net there is nothing to divide by; the percentage stays unset but
    // the freight is still reformatted. A freight of 150 over a net of 1000 gives 15 percent.
    if (neto > Currency()) {
        const double porcentaje = ImportePanelseguro(netoFlete).toDouble() / neto.toDouble() * 100.0;
        f.porcentaje = ModGlobal::FmtMoneda(Vb::CStr(porcentaje), 2, 0);
    }
    f.neto = ModGlobal::FmtMoneda(netoFlete, 2, 1);
    return f;
}

QString FormateaNeto(const QString& importe)
{
    return ModGlobal::FmtMoneda(importe, 2, 1);
}

QString CondicionCabecera(const QString& cuenta, const QString& numero)
{
    return u" tc = 'fcc' and idcomprobante = "_s + DB_Dll::Comillas(numero) + u" and cuenta = "_s
        + DB_Dll::Comillas(cuenta);
}

QString SentenciaFactura(const QString& cuenta, const QString& numero)
{
    // The inner join leaves out invoice lines whose item is not in v_tarmeno, and an item on two
    // lines is listed twice.
    return u"Select a.idarticulo, a.descripcion,b.PorcSeguro from c_mv_cpteinsumos a inner join v_tarmeno b on "
           "a.idarticulo = b.idarticulo where tc = 'FCC' and idcomprobante = "_s
        + DB_Dll::Comillas(numero) + u" and cuenta = "_s + DB_Dll::Comillas(cuenta)
        + u" order by secuencia, a.idarticulo"_s;
}

QString SentenciaProveedor(const QString& cuenta)
{
    return kColumnasPanelseguro + u"cuentaproveedor  = "_s + DB_Dll::Comillas(cuenta) + u" order by idarticulo"_s;
}

QString SentenciaFecha(const QDate& dia)
{
    // The end is exclusive, so an item created at 23:59 still belongs to its day. The date must be
    // valid, since an invalid one yields empty text for both bounds.
    const auto inicio = [](const QDate& d) { return DB_Dll::Comillas(d.toString(u"yyyy-MM-ddT00:00:00"_s)); };
    return kColumnasPanelseguro + u"fhalta >= "_s + inicio(dia) + u" and fhalta < "_s + inicio(dia.addDays(1))
        + u" order by idarticulo"_s;
}

QDate LeeFecha(const QString& texto)
{
    const QString t = texto.trimmed();
    const QDate d = ModGlobal::LeeFechaRegional(t).date();
    // A two-digit year, as the stock card reads it: 00-29 this century,
    // 30-99 the last one.
    static const QRegularExpression dosCifras(u"^\\d{1,2}\\D\\d{1,2}\\D(\\d{2})$"_s);
    // The regional reading supplies day and month; only the century is replaced. "05/03/29" gives
    // 2029 and "05/03/30" gives 1930, while a four-digit year does not match the pattern.
    if (const auto m = dosCifras.match(t); d.isValid() && m.hasMatch()) {
        const int yy = m.captured(1).toInt();
        return QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
    }
    return d;
}

std::vector<Fila> Filas(DB_Dll& db, const QString& sql)
{
    std::vector<Fila> filas;
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs, 0, 1);
    // A recordset that is not open ends the loop at once, so the caller gets an empty list.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        filas.push_back({Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed(),
                         Utilidades::ValorCampoTexto(rs.Fields(1).Value()).trimmed(),
                         Utilidades::ValorCampoTexto(rs.Fields(2).Value()).trimmed()});
    db.CierraRecordset(rs);
    return filas;
}

bool PorcentajeAplicable(const QString& texto)
{
    return ImportePanelseguro(texto.trimmed()) > Currency();
}

Accion AccionFila(const QString& codigo, const QString& porcentajeActual, const QString& porcentaje)
{
    if (codigo.trimmed().isEmpty())
        return Accion::Saltar;
    // Compares amounts, not texts, so the same percentage written in another way does not cause a
    // needless save.
    if (ImportePanelseguro(porcentajeActual) == ImportePanelseguro(porcentaje))
        return Accion::Saltar;
    return Accion::Aplicar;
}

}  // namespace PanelSeguro
