/*
 * Takes a snapshot of the sale price rows as text and, after a test step, compares a second
 * snapshot with it to find the rows the step added or changed. Each of those is read again
 * together with its list heading and its item, and its price, mark-up, VAT flag and DESDETRIGGER
 * are checked against each other. The caller takes the Foto with Toma before the step and hands it
 * to Incoherentes afterwards, which gets its rows through Tocadas. The code only reads the
 * database; disagreements come back as lines of text. Rows the step deleted do not appear, because
 * only the newer snapshot is walked.
 */
#include "filasventa.h"

#include <algorithm>
#include <cmath>

#include "data/ado.h"
#include "data/db_dll.h"

namespace filasventa {

namespace {

QString texto(const QVariant& v) { return v.isNull() ? QStringLiteral("<NULL>") : v.toString(); }

// A decimal comma is read as a point, so "12,5" gives 12.5. NULL and text that does not parse both
// give 0.
double numero(const QVariant& v)
{
    if (v.isNull())
        return 0;
    QString t = v.toString().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Decimals a stored amount is written with (0 to 4).
int decimalesDe(const QVariant& v)
{
    // Works on ten-thousandths and drops trailing zeros: 12.5 becomes 125000, three zeros go, and
    // 1 decimal is left. For 0 the d > 0 test ends the loop.
    const long long diezmil = std::llround(std::abs(numero(v)) * 10000);
    int d = 4;
    for (long long r = diezmil; d > 0 && r % 10 == 0; r /= 10)
        --d;
    return d;
}

// NULL turns into an empty text here and so counts as false.
bool bit(const QVariant& v)
{
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true");
}

QString config(DB_Dll& db, const char* clave)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(QLatin1String(clave)),
                      rs);
    // A key without a row gives an empty text, on which toInt fails; Incoherentes relies on that
    // to reach its fallbacks.
    const QString r = rs.isOpen() && !rs.EOF_() ? rs.value(0).toString().trimmed() : QString();
    db.CierraRecordset(rs);
    return r;
}

}  // namespace

Foto Toma(DB_Dll& db)
{
    Foto f;
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'"), rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList fila;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fila << rs.Fields(i).Name + QLatin1Char('=') + texto(rs.Fields(i).Value());
        f.insert(rs.value(QStringLiteral("ID")).toLongLong(), fila.join(QLatin1Char('|')));
    }
    db.CierraRecordset(rs);
    return f;
}

QList<qint64> Tocadas(DB_Dll& db, const Foto& antes)
{
    QList<qint64> r;
    const Foto ahora = Toma(db);
    // A new ID has no entry in `antes`, so its text is compared with an empty one and differs.
    for (auto it = ahora.cbegin(); it != ahora.cend(); ++it)
        if (antes.value(it.key()) != it.value())
            r << it.key();
    return r;
}

QStringList Incoherentes(DB_Dll& db, const Foto& antes)
{
    QStringList r;
    const int clase = config(db, "ClasePrecioVenta").toInt();
    const double piva = numero(config(db, "piva"));
    bool ok = false;
    int decimales = config(db, "CantidadDecimalesMarkup").toInt(&ok);
    if (!ok || decimales <= 0)
        decimales = config(db, "CantidadDecimalesArticulos").toInt(&ok);
    if (!ok || decimales <= 0)
        decimales = 2;
    const double paso = numero(config(db, "RedondeoDecimalesArticulos"));
    for (const qint64 id : Tocadas(db, antes)) {
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT p.*, t.EXENTO AS T_EXENTO, t.TASAIVA AS T_TASAIVA, c.CONIVA AS "
                                         "C_CONIVA FROM V_MA_PRECIOS p LEFT JOIN V_TARMENO t ON t.IDARTICULO = "
                                         "p.IDARTICULO LEFT JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA AND "
                                         "c.TIPOLISTA = 'V' WHERE p.ID = %1")
                              .arg(id),
                          rs);
        if (!rs.isOpen() || rs.EOF_()) {
            db.CierraRecordset(rs);
            continue;
        }
        const QString quien = QStringLiteral("lista '%1' articulo '%2': ")
                                  .arg(rs.value(QStringLiteral("IDLISTA")).toString().trimmed(),
                                       rs.value(QStringLiteral("IDARTICULO")).toString().trimmed());
        const bool conIva = bit(rs.value(QStringLiteral("CONIVA")));
        const QVariant deLista = rs.value(QStringLiteral("C_CONIVA"));
        if (!deLista.isNull() && bit(deLista) != conIva)
            r << quien + QStringLiteral("CONIVA %1 en una lista %2").arg(conIva).arg(bit(deLista) ? "con IVA" : "sin IVA");
        if (numero(rs.value(QStringLiteral("DESDETRIGGER"))) != 0)
            r << quien + QStringLiteral("DESDETRIGGER ") + texto(rs.value(QStringLiteral("DESDETRIGGER")));
        const double costo = numero(rs.value(QStringLiteral("COSTO")));
        const double utilidad = numero(rs.value(QStringLiteral("UTILIDAD")));
        // The class becomes part of the column name, so it must be 1 to 8; otherwise the price is
        // 0 and the mark-up check is skipped.
        const double precio =
            clase >= 1 && clase <= 8 ? numero(rs.value(QStringLiteral("PRECIO%1").arg(clase))) : 0;
        if (costo > 0 && precio != 0) {
            double tasa = numero(rs.value(QStringLiteral("T_TASAIVA")));
            if (tasa == 0)
                tasa = piva;
            // With cost 100, 21% VAT included and price 181.5, the factor is 1.21 and the exact
            // mark-up is 50.
            const double factor = conIva && !bit(rs.value(QStringLiteral("T_EXENTO"))) ? 1 + tasa / 100 : 1;
            const double exacta = (precio / factor / costo - 1) * 100;
            // The mark-up's price, at four decimals, then up to the step.
            double deUtilidad = std::round(costo * (1 + utilidad / 100) * factor * 10000) / 10000;
            // The 1e-9 keeps a price already on a step from being pushed to the next one by
            // floating-point noise.
            if (paso > 0)
                deUtilidad = std::ceil(deUtilidad / paso - 1e-9) * paso;
            // Half a unit of the last decimal: 0.005 for two decimals.
            const double margen = 0.5 * std::pow(10.0, -std::max(decimales, decimalesDe(rs.value(QStringLiteral("UTILIDAD")))))
                                  + 1e-9;
            // Agreement in either direction is enough, since rounding the price up to the step
            // moves the mark-up it implies.
            if (std::abs(deUtilidad - precio) > 1e-6 && std::abs(exacta - utilidad) > margen)
                r << quien
                         + QStringLiteral("UTILIDAD %1 junto a PRECIO%2 %3 y COSTO %4 (el precio da %5) [%6]")
                               .arg(utilidad)
                               .arg(clase)
                               .arg(precio)
                               .arg(costo)
                               .arg(exacta, 0, 'f', 4)
                               .arg(texto(rs.value(QStringLiteral("UTILIDAD"))));
        }
        db.CierraRecordset(rs);
    }
    return r;
}

}  // namespace filasventa
