// DB_Dll: object-name helpers (owner, brackets, link descriptions, paths).
#include "data/db_dll.h"

namespace {
[[noreturn]] void argumentoNoValido()
{
    throw AdoException(5, QStringLiteral("Llamada a procedimiento o argumento no validos"));
}
}  // namespace

// Splits on a single dot: "dbo.X" gives "X" with rnPart and "dbo" without it. With two or more
// dots rnPart is ignored and StripOwner cuts the first part, in the caller's own string as well.
QString DB_Dll::stSTF(QString& rsName, bool rnPart)
{
    const int dot = int(rsName.indexOf(QLatin1Char('.')));
    if (dot < 0)
        return rsName;
    if (rsName.indexOf(QLatin1Char('.'), dot + 1) >= 0)
        return StripOwner(rsName);
    return rnPart ? rsName.mid(dot + 1) : rsName.left(dot);
}

QString DB_Dll::AddBrackets(QString& rObjName)
{
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

QString DB_Dll::StripConnect(QString& rsTblName)
{
    const int pos = int(rsTblName.indexOf(QLatin1String("->")));
    if (pos < 0)
        return rsTblName;
    // An arrow at position 0 would make the length below -1, which QString::left takes as the
    // whole string, so it is rejected here.
    if (pos == 0)
        argumentoNoValido();
    // The table name ends one character (the blank) before the arrow.
    return rsTblName.left(pos - 1);
}

QString DB_Dll::StripBrackets(QString& rsObjName)
{
    if (!rsObjName.startsWith(QLatin1Char('[')))
        return rsObjName;
    if (rsObjName.size() < 2)
        argumentoNoValido();
    return rsObjName.mid(1, rsObjName.size() - 2);
}

// Changes the caller's string as well as returning it: "a.b.c" becomes "b.c", since the cut is at
// the first dot.
QString DB_Dll::StripOwner(QString& rsTblName)
{
    const int dot = int(rsTblName.indexOf(QLatin1Char('.')));
    if (dot >= 0)
        rsTblName = rsTblName.mid(dot + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(QString& rsFileName)
{
    const int pos = int(rsFileName.lastIndexOf(QLatin1Char('\\')));
    if (pos <= 0)
        return {};
    return rsFileName.left(pos);
}
