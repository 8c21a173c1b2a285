// DB_Dll: highest, lowest and last codes of a column.
#include "data/db_dll.h"

#include <QLocale>

namespace {

// The numeric value of a result column, as the suite reads it: the value
// written as the workstation writes it, then its leading number with "." as
// decimal point.  A code "  1234" gives 1234, "A-100" 0, null 0, and a 12.5
// of a numeric column gives 12 where the decimal separator is the comma.
double valorNumerico(const QVariant& v, int tipo)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (DB_Dll::ADONumeric(tipo) || DB_Dll::ADOCurrency(tipo)) {
        QLocale region;
        region.setNumberOptions(QLocale::OmitGroupSeparator);
        return DB_Dll::LeeNumero(region.toString(v.toDouble(), 'g', 15));
    }
    return DB_Dll::LeeNumero(DB_Dll::ValorCampo(v));
}

// The numeric value of the one column `columna` of the first row of `sql`;
// no value when the statement returns no row.
QVariant primerValor(AdoConnection& cn, const QString& sql, const QString& columna)
{
    AdoRecordset rs;
    rs.Open(sql, &cn, 0, 1, -1);
    QVariant r;
    if (rs.isOpen() && !rs.EOF_()) {
        rs.MoveFirst();
        r = valorNumerico(rs.Fields(columna).Value(), rs.Fields(columna).Type);
    }
    if (rs.isOpen())
        rs.Close();
    return r;
}

}  // namespace

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, int, const QString& Condicion)
{
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!Condicion.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + Condicion;
    return primerValor(gCnn(), sql, QStringLiteral("MAYOR"));
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant&,
                             const QVariant& Condicion)
{
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla
                + QStringLiteral("  with(nolock) ");
    if (Condicion.isValid())
        sql += QStringLiteral(" WHERE ") + Condicion.toString().trimmed();
    return primerValor(gCnn(), sql, QStringLiteral("MENOR"));
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QVariant& Condicion)
{
    QVariant condicion = Condicion;
    const bool articulos = QueTabla.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0;
    // The item rule can apply once: the amended condition already leaves
    // out the codes that begin with "0".
    for (int vuelta = 0;; ++vuelta) {
        QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (condicion.isValid())
            sql += QStringLiteral(" WHERE ") + condicion.toString().trimmed();
        AdoRecordset rs;
        rs.Open(sql, &gCnn(), 0, 1, -1);
        if (!rs.isOpen() || rs.EOF_())
            return {};
        rs.MoveFirst();
        const QVariant v = rs.Fields(QStringLiteral("MAYOR")).Value();
        const int tipo = rs.Fields(QStringLiteral("MAYOR")).Type;
        rs.Close();
        if (articulos && vuelta == 0 && ValorCampo(v).trimmed().startsWith(QLatin1Char('0'))) {
            const QString extra = QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'");
            if (!condicion.isValid() || condicion.toString().isEmpty())
                condicion = extra;
            else
                condicion = condicion.toString() + QStringLiteral(" and") + extra;
            continue;
        }
        if (Tipo.isValid() && Tipo.toInt() == 7)
            return v.isNull() ? QVariant(QString()) : v;
        return valorNumerico(v, tipo);
    }
}
