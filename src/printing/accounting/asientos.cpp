/*
 * Finds the accounting entries of a voucher and runs the entry report for each row found.
 * DatosAsiento gets its statement from SentenciaDatosAsiento, walks the rows and hands them to
 * ImprimeAsiento, which takes the formula from SeleccionAsiento and the layout from
 * ReporteAsiento. Those three helpers only build texts; they run no query and print nothing.
 */
#include "printing/accounting/asientos.h"

#include <QDateTime>

#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/utilidades.h"
#include "printing/reports/motor.h"
#include "session/modglobal_sesion.h"

namespace ast {

namespace {

// A period of 0, or none at all, selects the entry by the voucher's key.
bool sinPeriodo(const QVariant& periodo)
{
    if (!periodo.isValid() || periodo.isNull())
        return true;
    // After trimming, only the exact text 0 counts as no period; 00 would be taken as one.
    const QString t = Utilidades::ValorCampoTexto(periodo).trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

}  // namespace

QString SeleccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                         const QString& mes, const QString& numeroAsiento, const QVariant& periodo)
{
    const auto v = [](const QString& s) { return DB_Dll::SQLValue(s.trimmed()); };
    const QString clave = QStringLiteral("{MV_ASIENTOS.TC} = ") + v(tc) + QStringLiteral(" AND {MV_ASIENTOS.SUCURSAL} = ") +
                          v(sucursal) + QStringLiteral(" AND {MV_ASIENTOS.NUMERO} = ") + v(numero) +
                          QStringLiteral(" AND {MV_ASIENTOS.LETRA} = ") + v(letra);
    if (sinPeriodo(periodo))
        return clave;
    // The month and the entry number must each hold a value here, as an empty one would leave its
    // comparison without a right side. The shorter formula above ignores both.
    return QStringLiteral("{MV_ASIENTOS.PERIODO} = ") + DB_Dll::SQLValue(periodo) + QStringLiteral(" AND ") + clave +
           QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = ") + mes +
           QStringLiteral(" AND {MV_ASIENTOS.NUMERO ASIENTO} = ") + numeroAsiento.trimmed();
}

QString ReporteAsiento(bool centroCosto, bool de80mm, QString& subreporte)
{
    subreporte.clear();
    if (centroCosto) {
        subreporte = QStringLiteral("AsientoSueldosCC");
        return QStringLiteral("AsientoCCosto");
    }
    return de80mm ? QStringLiteral("Asientos_80mm") : QStringLiteral("Asientos");
}

void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mes, const QString& numeroAsiento, const QVariant& periodo, bool centroCosto,
                    bool pantalla, bool de80mm)
{
    const QString seleccion = SeleccionAsiento(tc, sucursal, numero, letra, mes, numeroAsiento, periodo);
    auto& motor = ModGlobal::gReportes();
    // The engine is held by reference and what is set here stays in it, so the destination is
    // chosen anew for each entry.
    motor.Destino = pantalla ? motor.DestinoVentana() : motor.DestinoImpresora();
    motor.OpcionVentana = true;
    QString subreporte;
    const QString reporte = ReporteAsiento(centroCosto, de80mm, subreporte);
    motor.ImprimeReporte(reporte, QStringList{QString()}, seleccion, ModGlobal::gDSN,
                         QStringLiteral("EMPRESA = '") + ModGlobal::Cfg(QStringLiteral("NOMBRE")) + u'\'',
                         QStringLiteral("ENQUEMONEDA = '1'"), QString(), QString(), QString(), subreporte, QString(),
                         QString());
    motor.OpcionNumerica = 10;
}

}  // namespace ast

namespace ModGlobal {

QString SentenciaDatosAsiento(const QString& tc, const QString& idComprobante, const QString& fecha)
{
    QString condicionFecha;
    if (!fecha.trimmed().isEmpty()) {
        const QDateTime f = LeeFechaRegional(fecha);
        // The empty statement is the signal on which DatosAsiento returns before opening anything.
        if (!f.isValid())
            return QString();
        condicionFecha = QStringLiteral(" AND FECHA=") + DB_Dll::SQLValue(f);
    }
    // One list serves SELECT, GROUP BY and ORDER BY, because SQL Server rejects a selected column
    // that is neither grouped nor aggregated. The WHERE fixes the first four columns, so the order
    // really comes from entry number, month and period.
    const QString grupo = QStringLiteral("TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    // The number is cut by position: 000100001234A gives SUCURSAL 0001, NUMERO 00001234 and LETRA
    // A. With nolock the query does not wait for writers, so it may see uncommitted rows.
    return QStringLiteral("SELECT ") + grupo + QStringLiteral(" FROM @ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
           DB_Dll::SQLValue(tc) + QStringLiteral(" AND SUCURSAL=") + DB_Dll::SQLValue(idComprobante.mid(0, 4)) +
           QStringLiteral(" AND NUMERO=") + DB_Dll::SQLValue(idComprobante.mid(4, 8)) + QStringLiteral(" AND LETRA=") +
           DB_Dll::SQLValue(idComprobante.mid(12, 1)) + condicionFecha + QStringLiteral(" GROUP BY ") + grupo +
           QStringLiteral(" ORDER BY ") + grupo;
}

void DatosAsiento(const QString& tc, const QString& idComprobante, const QString& fecha, bool centroCosto)
{
    const QString sql = SentenciaDatosAsiento(tc, idComprobante, fecha);
    if (sql.isEmpty())
        return;
    DB_Dll& db = gDB();
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    // Cut exactly as in SentenciaDatosAsiento, so that the report selects the voucher the
    // statement found.
    const QString sucursal = idComprobante.mid(0, 4);
    const QString numero = idComprobante.mid(4, 8);
    const QString letra = idComprobante.mid(12, 1);
    // The columns read here must stay in the statement's list. The last two arguments are fixed:
    // on screen, and not the 80 mm layout.
    for (; !rs.EOF_(); rs.MoveNext())
        ast::ImprimeAsiento(tc, sucursal, numero, letra,
                            Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Mes_Operativo"))),
                            Utilidades::ValorCampoTexto(rs.value(QStringLiteral("numero asiento"))),
                            Utilidades::ValorCampo(rs.value(QStringLiteral("Periodo"))), centroCosto, true, false);
    db.CierraRecordset(rs);
}

}  // namespace ModGlobal
