// DB_Dll: the Oracle hooks.  Oracle connections cannot be opened on this
// platform (the connection reports it), so statements pass unchanged and a
// script handed to the Oracle runner fails with a clear message.
#include "data/db_dll.h"

// The Oracle rewrite hook of a statement.
QString DB_Dll::ORACLE_Dicc(const QString& Sentencia) { return Sentencia; }

QString DB_Dll::FiltraSentenciaOracle(QString& Sentencia) { return Sentencia; }

QString DB_Dll::EjecutaLoteOracle(QString& Script, long& RecordsAffected)
{
    Q_UNUSED(Script);
    RecordsAffected = 0;
    const QString texto = QStringLiteral("Las bases de datos Oracle no estan soportadas en esta plataforma.");
    gCnn().Errors().push_back(AdoError{QStringLiteral("IM001"), AdoErr::Unspecified, texto, 0, {}});
    throw AdoException(AdoErr::Unspecified, texto);
}
