#include "pricing/articulos_precios.h"

#include <QRandomGenerator>
#include <QThread>
#include <cmath>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace Articulos {

Currency gRedondeo;
float gDecimales = 0;

// ---------------------------------------------------------------- rounding

Currency RedondeaPrecio(const Currency& precio)
{
    const Currency paso = gRedondeo;
    const int16_t decimales = Vb::CInt(double(gDecimales));
    if (!(paso > Currency()))
        return precio;
    return RedondeaPaso(precio, decimales, paso);
}

Currency RedondeaPaso(const Currency& valor, int16_t decimales, const Currency& paso)
{
    const Currency m = RedondeaMultiplo(valor, paso);
    if (decimales > 0)
        return m.round(decimales > 4 ? 4 : decimales);
    return m;
}

namespace {

// The step has an exact single-precision form (0.5, 0.25, 0.375, whole
// numbers): a multiple of 1/16 whose significant bits fit a float.  Steps
// such as 0.1, 0.3 or 0.7 have none: as a single they are slightly off
// their amount and never equal a remainder of four decimals.
bool pasoExactoEnSingle(const Currency& paso)
{
    const int64_t raw = paso.raw();
    if (raw % 625 != 0)
        return false;
    const double d = double(raw / 625) / 16.0;
    return double(float(d)) == d;
}

}  // namespace

Currency RedondeaMultiplo(const Currency& valor, const Currency& paso)
{
    if (!(paso > Currency()))
        return valor;
    // A value whose distance to its whole number equals the step stays,
    // as the single step compares it: only a step that a single holds
    // exactly can be equal to such a distance.
    const Currency resto = valor - valor.round(0);
    if (resto == paso && pasoExactoEnSingle(paso))
        return valor;
    // Whole steps in the value, counted in ten-thousandths: exact, so a
    // value on the step has no excess and stays as it is.
    const int64_t exceso = valor.raw() % paso.raw();
    if (exceso == 0)
        return valor;
    return valor + (paso - Currency::fromRaw(exceso));
}

// ---------------------------------------------------------------- price policies

namespace {

const QString kTabla = QStringLiteral("v_ta_politicaprecios");

// The whole number written by `texto` (digits only, blanks around allowed).
bool numero(const QString& texto, qint64* n)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    *n = t.toLongLong();
    return true;
}

// Highest code of the family whose codes start with `inicial`; null when
// the family is empty.
QVariant maximo(const QChar inicial)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT MAX(Codigo) AS Maximo From ") + kTabla
                                        + QStringLiteral(" WHERE (SUBSTRING(Codigo, 1, 1) = ")
                                        + DB_Dll::Comillas(QString(inicial)) + QStringLiteral(") "),
                                    rs);
    QVariant v;
    if (rs.isOpen() && !rs.EOF_())
        v = rs.value(QStringLiteral("Maximo"));
    ModGlobal::gDB().CierraRecordset(rs);
    if (v.isValid() && !v.isNull() && v.toString().isEmpty())
        v = QVariant();
    return v;
}

// The next free code in its stored form; empty when every family is full.
// A family whose highest code does not end in a number counts as full.
QString codigoLibre()
{
    // Numeric codes shorter than four digits: right-aligned with blanks.
    {
        const QVariant m = maximo(QLatin1Char(' '));
        qint64 n = 0;
        if (!m.isNull() && numero(m.toString(), &n) && QString::number(n + 1).size() <= 3)
            return Utilidades::FormateaCodigo(QString::number(n + 1), 4);
    }
    for (char d = '1'; d <= '9'; ++d) {
        const QVariant m = maximo(QLatin1Char(d));
        if (m.isNull())
            return Utilidades::FormateaCodigo(QString(QLatin1Char(d)) + QStringLiteral("000"), 4);
        qint64 n = 0;
        if (!numero(m.toString(), &n))
            continue;
        const QString cand = QString::number(n + 1);
        if (cand.size() <= 4 && cand.at(0) == QLatin1Char(d))
            return Utilidades::FormateaCodigo(cand, 4);
    }
    const auto letras = [&](char desde, char hasta) -> QString {
        for (char l = desde; l <= hasta; ++l) {
            const QVariant m = maximo(QLatin1Char(l));
            qint64 n = 0;
            if (m.isNull())
                n = 0;
            else if (!numero(m.toString().mid(1), &n))
                continue;
            if (n + 1 > 999)
                continue;
            return QString(QLatin1Char(l)) + QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
        }
        return {};
    };
    QString c = letras('A', 'Z');
    if (c.isEmpty())
        c = letras('a', 'z');
    return c;
}

QString literal(const Currency& v) { return DB_Dll::SQLValue(QVariant(v.toDouble()), QStringLiteral("@")); }

}  // namespace

namespace {

QString BuscaPolitica(const Currency (&v)[8])
{
    QString sql = QStringLiteral("select * from ") + kTabla + QStringLiteral(" where clase1=") + literal(v[0]);
    for (int i = 1; i < 8; ++i)
        sql += QStringLiteral(" and clase%1= ").arg(i + 1) + literal(v[i]);
    return sql;
}

QString AltaPolitica(const QString& codigo, const Currency (&v)[8])
{
    QStringList partes;
    for (const Currency& x : v)
        partes << x.toString();
    QString descripcion = partes.join(QLatin1Char('/')).replace(QLatin1Char(','), QLatin1Char('.'));
    if (descripcion.size() > 50)
        descripcion = Utilidades::AlineaIzquierda(descripcion, 50);
    QString insert = QStringLiteral("INSERT INTO ") + kTabla
        + QStringLiteral(" (CODIGO,DESCRIPCION, CLASE1,CLASE2,CLASE3,CLASE4,CLASE5,CLASE6,CLASE7,CLASE8) VALUES(")
        + DB_Dll::Comillas(codigo) + QLatin1Char(',') + DB_Dll::Comillas(descripcion);
    for (const Currency& x : v)
        insert += QLatin1Char(',') + literal(x);
    return insert + QLatin1Char(')');
}

}  // namespace

PoliticaPorcentajes PreparaPoliticaPrecios(const Currency (&v)[8])
{
    PoliticaPorcentajes r;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(BuscaPolitica(v), rs);
    if (!rs.isOpen())
        return r;
    if (!rs.EOF_()) {
        r.codigo = rs.value(QStringLiteral("codigo")).toString();
        db.CierraRecordset(rs);
        return r;
    }
    db.CierraRecordset(rs);
    r.codigo = codigoLibre();
    if (r.codigo.isEmpty()) {
        operador().msgBox(QStringLiteral("No quedan códigos libres para una nueva política de precios.\n"
                                         "Libere alguno en la tabla de políticas de precios."),
                          Msg::OkOnly | Msg::Exclamation, QStringLiteral("Aviso al operador"));
        return r;
    }
    r.alta = AltaPolitica(r.codigo, v);
    return r;
}

bool PoliticaOcupada(const QString& codigo, const Currency (&v)[8])
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(BuscaPolitica(v) + QStringLiteral(" or codigo = ") + DB_Dll::Comillas(codigo), rs);
    const bool ocupada = rs.isOpen() && !rs.EOF_();
    db.CierraRecordset(rs);
    return ocupada;
}

QString ObtienePoliticaPrecios(const Currency& c1, const Currency& c2, const Currency& c3, const Currency& c4,
                               const Currency& c5, const Currency& c6, const Currency& c7, const Currency& c8)
{
    const Currency v[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
    DB_Dll& db = ModGlobal::gDB();
    const QString sql = BuscaPolitica(v);

    // Another station may take the same code between the search and the
    // insert: a duplicate key searches again.
    for (int intento = 0; intento < 8; ++intento) {
        AdoRecordset rs;
        db.AbrirRecordset(sql, rs);
        if (rs.isOpen() && !rs.EOF_()) {
            const QString codigo = rs.value(QStringLiteral("codigo")).toString();
            db.CierraRecordset(rs);
            return codigo;
        }
        db.CierraRecordset(rs);

        const QString codigo = codigoLibre();
        if (codigo.isEmpty()) {
            operador().msgBox(QStringLiteral("No quedan códigos libres para una nueva política de precios.\n"
                                             "Libere alguno en la tabla de políticas de precios."),
                              Msg::OkOnly | Msg::Exclamation, QStringLiteral("Aviso al operador"));
            return {};
        }
        db.EjecutaConsultaSQL(AltaPolitica(codigo, v));
        const auto& errores = db.gCnn().Errors();
        if (errores.empty())
            return codigo;
        if (errores.front().nativeError == 2627) {
            // The other station is writing too: a short wait of its own
            // length keeps the two from colliding again at once.
            QThread::msleep(QRandomGenerator::global()->bounded(5u, 25u) * unsigned(intento + 1));
            continue;
        }
        operador().msgBox(errores.front().description, Msg::OkOnly);
        return {};
    }
    operador().msgBox(QStringLiteral("No se pudo grabar la nueva política de precios: otra estación tomó el mismo "
                                     "código. Intente nuevamente."),
                      Msg::OkOnly | Msg::Exclamation, QStringLiteral("Aviso al operador"));
    return {};
}

}  // namespace Articulos
