/*
 * Turns rows read from two databases into the SQL text that makes the target's row match the local
 * one. LeeFila copies a recordset's row into plain values, Literal writes one value as SQL, and
 * Insert and Update build their statements on Literal. Condicion makes the WHERE part that the
 * caller hands to Update or Delete. Nothing is executed or kept between calls, and an empty result
 * from Insert or Update means there is nothing to send.
 */
#include "replication/sentenciafila.h"

#include <QDateTime>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/currency.h"

namespace ModGruposEmp {

namespace {

// An empty string is not null here, so it is written as a quoted text and not as NULL.
bool esNulo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool esEntero(int t)
{
    return t == AdoType::SmallInt || t == AdoType::Integer || t == AdoType::TinyInt
        || t == AdoType::UnsignedTinyInt || t == AdoType::BigInt;
}

bool esExacto(int t)
{
    return t == AdoType::Currency || t == AdoType::Decimal || t == AdoType::Numeric;
}

bool esFecha(int t)
{
    return t == AdoType::Date || t == AdoType::DBDate || t == AdoType::DBTimeStamp || t == AdoType::DBTime;
}

// The pointer aims into f, so it holds only while that row lives and is not changed. Null when the
// row has no such column.
const Columna* busca(const Fila& f, const QString& nombre)
{
    for (const Columna& c : f)
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool nombreEn(const QString& nombre, std::initializer_list<const char*> lista)
{
    for (const char* n : lista)
        if (nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A stored date or time in the engine's form, or a QDateTime.
QDateTime comoFecha(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    // The whole text must fit a form: "2024-03-05 10:20:30" fails the two with milliseconds and
    // fits the third, while "2024-03-05" fits only the last and means midnight.
    for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                          "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // An invalid date tells Literal to quote the text as it came; a bare time such as "10:20:30"
    // ends here.
    return {};
}

}  // namespace

Fila SentenciasFila::LeeFila(AdoRecordset& rs)
{
    Fila f;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        AdoField& c = rs.Fields(i);
        Columna col{c.Name, c.Type, c.Value()};
        // Replaces the value with the decimal text of the currency reading, so that no binary
        // fraction gets into an amount.
        if (esExacto(c.Type) && !esNulo(col.valor))
            col.valor = c.Moneda().toString();
        f.push_back(std::move(col));
    }
    return f;
}

QString SentenciasFila::Literal(const QVariant& valor, int tipo)
{
    // Tested before the type, because the conversions below would turn a null into 0 or an empty
    // text.
    if (esNulo(valor))
        return QStringLiteral("NULL");
    if (tipo == AdoType::Boolean) {
        if (valor.typeId() == QMetaType::Bool)
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        QString texto = valor.toString().trimmed();
        if (texto.isEmpty())
            return QStringLiteral("0");
        return ModGlobal::TextoABool(texto, true) ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (esEntero(tipo)) {
        bool ok = false;
        const qlonglong n = valor.toLongLong(&ok);
        // Text that is no whole number, such as "12.50", fails the conversion and takes the more
        // tolerant number reading.
        return ok ? QString::number(n) : DB_Dll::FormaNumero(DB_Dll::LeeNumero(valor.toString()));
    }
    if (esExacto(tipo)) {
        bool ok = false;
        const Currency c = Currency::fromVariant(valor, &ok);
        return ok ? c.toString() : DB_Dll::FormaNumero(DB_Dll::LeeNumero(valor.toString()));
    }
    if (tipo == AdoType::Double || tipo == AdoType::Single) {
        bool ok = false;
        const double d = valor.toDouble(&ok);
        return DB_Dll::FormaNumero(ok ? d : DB_Dll::LeeNumero(valor.toString()));
    }
    if (esFecha(tipo)) {
        const QDateTime d = comoFecha(valor);
        // With the T between date and time, SQL Server reads the literal the same way under any
        // language or date order setting.
        if (d.isValid())
            return DB_Dll::Comillas(d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }
    return DB_Dll::Comillas(valor.toString());
}

QString SentenciasFila::Predicado(const QString& condicion)
{
    qsizetype i = 0;
    while (i < condicion.size() && condicion.at(i).isSpace())
        ++i;
    const qsizetype fin = i + 5;
    // The character after the five letters must be a blank or the end, so a column called
    // WHEREABOUTS is not cut. That character is looked at only after the letters matched, which
    // keeps the index within the text.
    if (QStringView(condicion).mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0
        && (fin == condicion.size() || condicion.at(fin).isSpace()))
        return condicion.mid(fin).trimmed();
    return condicion.trimmed();
}

// The values must already be SQL literals, as they are joined in unquoted. With condition "WHERE
// TITULO=0", keys A and B and values 1 and "", the result is " WHERE (TITULO=0) AND A = 1".
QString SentenciasFila::Condicion(const QString& condicion, const QStringList& claves, const QStringList& valores)
{
    QStringList terminos;
    for (int i = 0; i < valores.size(); ++i)
        if (!valores[i].isEmpty())
            terminos << (i < claves.size() ? claves[i] : QString()) + QStringLiteral(" = ") + valores[i];
    const QString predicado = Predicado(condicion);
    // Without the brackets, an OR in the caller's condition would let rows through that do not
    // match the keys.
    if (!predicado.isEmpty())
        terminos.prepend(terminos.isEmpty() ? predicado : QLatin1Char('(') + predicado + QLatin1Char(')'));
    return terminos.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terminos.join(QStringLiteral(" AND "));
}

QString SentenciasFila::Insert(const QString& tabla, const QStringList& columnas, const Fila& local)
{
    QStringList nombres, valores;
    for (const QString& n : columnas) {
        const QString nombre = n.trimmed();
        if (nombre.isEmpty() || nombreEn(nombre, {"IMAGE"}))
            continue;
        // A column the local row lacks is left out, so the target fills it by its own default. ID
        // is not held back here as it is in Update: the caller decides through columnas.
        const Columna* c = busca(local, nombre);
        if (!c)
            continue;
        nombres << nombre;
        valores << Literal(c->valor, c->tipo);
    }
    if (nombres.isEmpty())
        return QString();
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral("(") + nombres.join(QLatin1Char(','))
         + QStringLiteral(") ") + QStringLiteral(" VALUES (") + valores.join(QLatin1Char(',')) + QStringLiteral(")");
}

QString SentenciasFila::Update(const QString& tabla, const Fila& destino, const Fila& local, const QString& condicion)
{
    QStringList cambios;
    for (const Columna& d : destino) {
        if (nombreEn(d.nombre, {"ID", "IMAGE", "OBSERVACIONES", "DescripcionAdicional"}))
            continue;
        const Columna* l = busca(local, d.nombre);
        if (!l)
            continue;
        const QString nuevo = Literal(l->valor, l->tipo);
        // Both sides are written by the local column's type, so the same number held as text on
        // the target, "5" against 5, does not count as a change.
        if (nuevo == Literal(d.valor, l->tipo))
            continue;
        cambios << d.nombre + QStringLiteral("=") + nuevo;
    }
    if (cambios.isEmpty())
        return QString();
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + cambios.join(QStringLiteral("  , ")) + condicion;
}

// The condition is appended as given, with its own leading blank and WHERE; an empty one makes the
// statement cover the whole table.
QString SentenciasFila::Delete(const QString& tabla, const QString& condicion)
{
    return QStringLiteral("DELETE ") + tabla + condicion;
}

}  // namespace ModGruposEmp
