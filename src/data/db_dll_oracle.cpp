// DB_Dll: the Oracle dialect.  Statements are rewritten text to text on the
// tokenizer (literals and names are never touched); Oracle connections
// cannot be opened on this platform, so a script handed to the Oracle runner
// fails with a clear message.
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/oracledialect.h"

namespace {
bool esOracle(const QString& connString) { return connString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive); }
}  // namespace

QString DB_Dll::ORACLE_Dicc(const QString& Sentencia)
{
    if (!esOracle(gConnString))
        return Sentencia;
    return oracleRewrite(Sentencia);
}

QString DB_Dll::FiltraSentenciaOracle(QString& Sentencia)
{
    // SET NOCOUNT has no use on Oracle.  A guarded statement (IF [NOT]
    // EXISTS) keeps its guard: the rewrite makes it a block of its own.
    if (Sentencia.trimmed().startsWith(QLatin1String("SET NOCOUNT"), Qt::CaseInsensitive)) {
        Sentencia.clear();
        return QString();
    }
    return Sentencia;
}

QString DB_Dll::EjecutaLoteOracle(QString& Script, long& RecordsAffected)
{
    Q_UNUSED(Script);
    RecordsAffected = 0;
    const QString texto = QStringLiteral("Las bases de datos Oracle no estan soportadas en esta plataforma.");
    gCnn().Errors().push_back(AdoError{QStringLiteral("IM001"), AdoErr::Unspecified, texto, 0, {}});
    throw AdoException(AdoErr::Unspecified, texto);
}

namespace ModGlobal {
QString ConvierteSqlOracle(const QString& Sentencia)
{
    if (!esOracle(gDB().gConnString))
        return Sentencia;
    return oracleRewrite(Sentencia);
}
}  // namespace ModGlobal
