// DB_Dll: schema probes and column addition, on every engine.
#include <QSqlDatabase>
#include <QSqlRecord>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"

namespace {

// The table's name without its owner or schema ("dbo.X", "public.x").
QString sinDueno(const QString& nombre)
{
    // Quotes and brackets go first, so that the last dot is the separator: "public"."x" in quotes
    // becomes public.x and then x.
    QString t = nombre;
    t.remove(QLatin1Char('"')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const int dot = int(t.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? t.mid(dot + 1) : t;
}

// The engine's own name of a table or view, found without regard to case.
QString nombreReal(AdoConnection& cn, const QString& tabla)
{
    if (!cn.isOpen())
        throw AdoException(AdoErr::ObjectClosed,
                           QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
    // The listed names lose their owner before the comparison but this one does not, so tabla has
    // to come without it: "dbo.X" would never equal "X". The first match wins, and an empty result
    // means no such table.
    const QString buscado = tabla.trimmed();
    for (const QString& t : cn.db().tables(QSql::AllTables))
        if (sinDueno(t).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return t;
    return {};
}

// Accepts letters, digits and underscores, with blanks around and one pair of brackets allowed:
// "[MI_TABLA]" passes, "dbo.X" fails on its dot. "[]" fails too, because its brackets are not
// taken off.
bool identificadorValido(const QString& s)
{
    QString t = s.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')) && t.size() > 2)
        t = t.mid(1, t.size() - 2);
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// Types such as "decimal(10,2)" or "varchar(20)" pass; a quote, a semicolon or a hyphen is
// refused, as the text goes into the statement unquoted.
bool tipoValido(const QString& s)
{
    if (s.trimmed().isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('(') || c == QLatin1Char(')')
              || c == QLatin1Char(',') || c == QLatin1Char(' ')))
            return false;
    return true;
}

}  // namespace

// Asks again for as long as the error handler answers Retry. False therefore means either that the
// table is missing or that the query was given up.
bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    while (true) {
        try {
            return !nombreReal(gCnn(), Tabla).isEmpty();
        } catch (const AdoException& e) {
            const int r = ModGlobal::gDB().TratamientoErrores(e.number(), e.description(), QStringLiteral("DB_Dll"),
                                                              18, QStringLiteral("VerificaCampos"));
            if (r != Msg::Retry)
                return false;
        }
    }
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // On Oracle the column is reported as present without a query, so VerCampoDB adds nothing
    // there.
    if (ModGlobal::gDB().gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return true;
    while (true) {
        try {
            AdoConnection& cn = gCnn();
            const QString real = nombreReal(cn, Tabla);
            if (real.isEmpty())
                return false;
            const QSqlRecord r = cn.db().record(real);
            const QString buscado = Campo.trimmed();
            for (int i = 0; i < r.count(); ++i)
                if (r.fieldName(i).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        } catch (const AdoException& e) {
            const int r = ModGlobal::gDB().TratamientoErrores(e.number(), e.description(), QStringLiteral("DB_Dll"),
                                                              18, QStringLiteral("VerificaCampos"));
            if (r != Msg::Retry)
                return false;
        }
    }
}

// Builds the text without running it. For table X, column Y, type char(1), no nulls and the
// default 'S' with its apostrophes, it ends in Not Null, then CONSTRAINT DF_X_Y DEFAULT ('S'). A
// null or invalid default leaves the constraint out.
QString DB_Dll::SentenciaAddField(const QString& Tabla, const QString& Campo, const QString& Tipo,
                                  bool PermiteNulos, const QVariant& ValorDefault)
{
    if (!identificadorValido(Tabla) || !identificadorValido(Campo) || !tipoValido(Tipo))
        throw AdoException(5, QStringLiteral("Nombre de tabla, columna o tipo no valido."));
    QString sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo + QStringLiteral(" ")
                + Tipo + (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    if (ValorDefault.isValid() && !ValorDefault.isNull()) {
        QString valor;
        if (EsTipoNumerico(ValorDefault)) {
            valor = FormaNumero(ValorDefault.toDouble());
        } else {
            // A text default carries its own apostrophes; anything else is
            // quoted here.
            const QString t = ValorDefault.toString().trimmed();
            // Quoted means an apostrophe at both ends and, once doubled ones are removed, none
            // inside: 'O''HIGGINS' is used as it stands, while 'A'B' goes through Comillas like
            // plain text.
            const bool citado = t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))
                             && !t.mid(1, t.size() - 2).remove(QStringLiteral("''")).contains(QLatin1Char('\''));
            bool numero = false;
            t.toDouble(&numero);
            valor = (citado || numero) ? t : Comillas(ValorDefault.toString());
        }
        sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QLatin1Char('_') + Campo.trimmed()
             + QStringLiteral(" DEFAULT (") + valor + QStringLiteral(")");
    }
    return sql;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    // The statement is built inside the try, so a refused name (error 5) reaches the same handler
    // as an engine error. Any answer but Retry ends the call with no exception, and the caller is
    // not told.
    while (true) {
        try {
            QString sql = SentenciaAddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
            long n = 0;
            EjecutaConsultaSQL(sql, n, nullptr);
            return;
        } catch (const AdoException& e) {
            const int r = ModGlobal::gDB().TratamientoErrores(e.number(), e.description(), QStringLiteral("DB_Dll"),
                                                              18, QStringLiteral("errAddField"));
            if (r == Msg::Retry)
                continue;
            return;
        }
    }
}

// The table is tested first because ExisteCampoDB also answers false when the table is missing,
// and an ALTER TABLE would then have nothing to change. The result is true whether or not a column
// was added.
bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault)
{
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
