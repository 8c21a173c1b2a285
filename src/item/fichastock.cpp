/*
 * Builds the stock card as rows of nine texts, ready to show. The start date is worked out first
 * from what was typed, and the row builder then runs three queries one after another on a single
 * recordset: movements since that date, balances, and reservations. Cells are filled by position,
 * so the headings, the widths and the row builder must keep the same column order. A separate
 * lookup finds the account of a voucher.
 */
#include "item/fichastock.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace FichaStock {

namespace {

// Dates come out in the locale's short form without their time; other values become trimmed text.
QString Texto(AdoRecordset& rs, const QString& nombre)
{
    const QVariant v = rs.value(nombre);
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    return Utilidades::ValorCampoTexto(v).trimmed();
}

// Also used for balances and reserved quantities, which therefore show the configured decimals
// like the amounts do.
QString Importe(AdoRecordset& rs, const QString& nombre)
{
    return ModGlobal::FmtMoneda(Vb::CStr(rs.moneda(nombre)), ModGlobal::DecimalesConfigurados, 0);
}

// Makes all nine cells exist from the start, because the callers assign them by index.
QStringList Vacia() { return QStringList(kColumnas, QString()); }

}  // namespace

const QStringList& Encabezados()
{
    static const QStringList k = {QStringLiteral("Fecha"),    QStringLiteral("Cpte."),   QStringLiteral("Numero"),
                                  QStringLiteral("Entradas"), QStringLiteral("Salidas"), QStringLiteral("Unid."),
                                  QStringLiteral("Importe"),  QStringLiteral("Nro.Lote"), QStringLiteral("Nro.Serie")};
    return k;
}

// One width per heading, in the order of Encabezados.
const std::array<int, kColumnas>& AnchosX()
{
    static const std::array<int, kColumnas> k = {12, 6, 14, 12, 12, 6, 12, 12, 12};
    return k;
}

QDate Desde(const QString& texto, const QDate& hoyServidor)
{
    const QString t = texto.trimmed();
    QDate d = ModGlobal::LeeFechaRegional(t).date();
    if (!d.isValid())
        return hoyServidor.addDays(-30);
    // a two-digit year: 00-29 this century, 30-99 the last one
    static const QRegularExpression dosCifras(QStringLiteral("^\\d{1,2}\\D\\d{1,2}\\D(\\d{2})$"));
    // The pattern supplies only the year. Day and month stay as the regional reading placed them,
    // since the digits alone do not tell which comes first: "5/3/24" gets 2024 and "5/3/85" gets
    // 1985.
    if (const auto m = dosCifras.match(t); m.hasMatch()) {
        const int yy = m.captured(1).toInt();
        d = QDate(yy < 30 ? 2000 + yy : 1900 + yy, d.month(), d.day());
    }
    // Checked again because the year was replaced, and 29 February does not exist in every year.
    if (d.isValid())
        return d;
    return hoyServidor.addDays(-30);
}

std::vector<Fila> Filas(DB_Dll& db, const QString& codigo, const QDate& desde)
{
    std::vector<Fila> filas;
    // Formatted and quoted once, then shared by the three queries so that they look for the same
    // code.
    const QString c = DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25));
    // The date goes as an ISO literal, read the same way by every server.
    const QString filtro = QStringLiteral(" and fecha >= ") + DB_Dll::Comillas(desde.toString(QStringLiteral("yyyy-MM-ddT00:00:00")));
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_STOCK WHERE IDARTICULO = ") + c + QLatin1Char(' ') + filtro
                          + QStringLiteral(" and ANULADO = 0 ORDER BY FECHA"),
                      rs);
    // A query that did not open ends here too, with the same empty result as an item without
    // movements.
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return filas;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        Fila f{Vacia()};
        f.celdas[0] = Texto(rs, QStringLiteral("FECHA"));
        f.celdas[1] = Texto(rs, QStringLiteral("TC"));
        f.celdas[2] = Texto(rs, QStringLiteral("IdComprobante"));
        const QVariant cant = rs.value(QStringLiteral("Cantidad"));
        const double q = cant.isNull() ? 0.0 : cant.toDouble();
        // The sign picks the column: 5 goes under "Entradas", while -5 goes under "Salidas" as 5.
        // Zero and null also land in "Salidas", as 0.
        if (q > 0)
            f.celdas[3] = Utilidades::ValorCampoTexto(cant);
        else
            f.celdas[4] = Vb::CStr(std::fabs(q));
        f.celdas[5] = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("IdUnidad")));
        f.celdas[6] = Importe(rs, QStringLiteral("PrecioVenta"));
        filas.push_back(std::move(f));
    }
    db.CierraRecordset(rs);

    // Copied into the list, not moved, because the same row serves again as the reservations
    // heading with another text. Its `amarilla` stays false.
    Fila titulo{Vacia()};
    titulo.titulo = true;
    titulo.celdas[2] = QStringLiteral("Saldos en Uds");
    filas.push_back(titulo);
    // balances of every movement of the item, whatever the period
    db.AbrirRecordset(QStringLiteral("SELECT     IdDeposito, IDArticulo, NroLote, NroSerie, ISNULL(SUM(Cantidadud), 0) AS CANTIDAD "
                                     " From dbo.V_MV_Stock Where IDARTICULO = ")
                          + c
                          + QStringLiteral(" and (Anulado = 0) GROUP BY IdDeposito, IDArticulo, NroLote, NroSerie "
                                           "ORDER BY IDDEPOSITO"),
                      rs);
    // If the query did not open, the loop adds nothing and the heading stays alone.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        Fila f{Vacia(), true};
        f.celdas[0] = QStringLiteral("DEPOSITO");
        f.celdas[1] = Texto(rs, QStringLiteral("IdDeposito"));
        f.celdas[2] = QStringLiteral("SALDO");
        // Balances sit in the "Entradas" column whatever their sign. They add up Cantidadud,
        // whereas the movement rows show Cantidad.
        f.celdas[3] = Importe(rs, QStringLiteral("CANTIDAD"));
        f.celdas[7] = Texto(rs, QStringLiteral("NroLote"));
        f.celdas[8] = Texto(rs, QStringLiteral("NroSerie"));
        filas.push_back(std::move(f));
    }
    db.CierraRecordset(rs);

    titulo.celdas[2] = QStringLiteral("Reservas (Rtos/Ped.preparados)");
    filas.push_back(titulo);
    db.AbrirRecordset(QStringLiteral("SELECT     * From dbo.STK_Reservas Where IDARTICULO = ") + c
                          + QStringLiteral(" ORDER BY IDDEPOSITO"),
                      rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        // Reservations of 0 are left out; balances of 0 are still listed.
        if (rs.moneda(QStringLiteral("Cantidad")) == Currency())
            continue;
        Fila f{Vacia(), true};
        f.celdas[0] = QStringLiteral("DEPOSITO");
        f.celdas[1] = Texto(rs, QStringLiteral("IdDeposito"));
        f.celdas[2] = QStringLiteral("SALDO");
        f.celdas[3] = Importe(rs, QStringLiteral("Cantidad"));
        filas.push_back(std::move(f));
    }
    db.CierraRecordset(rs);
    return filas;
}

QString CuentaComprobante(DB_Dll& db, const QString& tc, const QString& numero)
{
    const QString t = tc.trimmed();
    // Other voucher types return here without asking the database.
    if (t.compare(QStringLiteral("FCC"), Qt::CaseInsensitive) != 0 && t.compare(QStringLiteral("FPC"), Qt::CaseInsensitive) != 0)
        return QString();
    return Utilidades::ValorCampoTexto(db.DatosTabla(QStringLiteral("C_MV_CPTE"), t, QStringLiteral("CUENTA"), QStringLiteral("TC"), 8,
                                                     QStringLiteral(" TC=") + DB_Dll::Comillas(t) + QStringLiteral(" AND IDCOMPROBANTE=")
                                                         + DB_Dll::Comillas(numero.trimmed()) + QLatin1Char(' '),
                                                     true, false))
        .trimmed();
}

}  // namespace FichaStock
