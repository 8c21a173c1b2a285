// Currency conversion at the rate of one moment.

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "pricing/clstotales.h"
#include "pricing/precios.h"

// Multiplies an amount by a rate that the caller supplies or asks to have looked up. A Cotizacion
// of -1 requests the lookup in TA_COTIZACION; another value is used as it is, and currency 1 is
// forced to rate 1. The rate, its id and a filled-in date return through the parameters. If no
// rate is stored, the operator is told, lHayError becomes true and the result is zero; the flag is
// never cleared here, so the caller must start it at false.
Currency clsTotales::ImporteMoneda(const Currency& Importe, bool& lHayError, const QString& Moneda,
                                   Currency& Cotizacion, int32_t& IdCotizacion, QString& Fecha)
{
    if (Fecha.trimmed().isEmpty())
        Fecha = Precios::TextoFechaHora(ModGlobal::FechaServidor());
    const QString moneda = Moneda.trimmed();
    if (moneda == QLatin1String("1"))
        Cotizacion = Currency(1);
    if (!(Cotizacion == Currency(-1) && moneda != QLatin1String("1")))
        return Importe * Cotizacion;

    // Only a rate stored for that very moment counts; a text that is no
    // date finds none.
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    const QDateTime momento = ModGlobal::LeeFechaRegional(Fecha);
    if (momento.isValid())
        db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = ")
                              + DB_Dll::Comillas(momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
                              + QStringLiteral(" "),
                          rs);
    // The recordset is still closed if the date could not be read and no query ran.
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        IdCotizacion = 0;
        const QString descripcion = Utilidades::ValorCampo(
            db.DatosTabla(QStringLiteral("TA_MONEDAS"), Moneda, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                          8, QString(), true, false)).toString();
        operador().msgBox(QStringLiteral("No se ha informado la cotizacion de ") + descripcion
                              + QStringLiteral(", para el dia ") + Fecha
                              + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"),
                          Msg::OkOnly | Msg::Critical, QStringLiteral("Aviso al operador!!!"));
        lHayError = true;
        return {};
    }
    // The currency code forms the column name, so code 2 reads MONEDA2. A stored zero counts as 1,
    // which leaves the amount unchanged instead of wiping it out.
    Currency cot = rs.moneda(QStringLiteral("MONEDA") + Moneda);
    if (cot.isZero())
        cot = Currency(1);
    Cotizacion = cot;
    IdCotizacion = rs.value(QStringLiteral("id")).toInt();
    db.CierraRecordset(rs);
    return Importe * Cotizacion;
}
