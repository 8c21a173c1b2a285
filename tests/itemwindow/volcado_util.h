#pragma once
// The whole database as rows of text, read on the program's connection,
// for the save invariant: every row of every table but the audit columns
// (the user who saved, the trigger mark), and what one reading has that
// the other lacks.

#include <QStringList>
#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"

namespace volcadotest {

inline QStringList Volcado()
{
    DB_Dll& db = ModGlobal::gDB();
    QStringList tablas;
    {
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            tablas << rs.Fields(0).Value().toString();
        db.CierraRecordset(rs);
    }
    QStringList r;
    for (const QString& t : tablas) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM ") + t, rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString n = rs.Fields(i).Name;
                if (n.compare(QLatin1String("USUARIO"), Qt::CaseInsensitive) == 0
                    || n.compare(QLatin1String("DESDETRIGGER"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = rs.Fields(i).Value();
                fila << n + QLatin1Char('=') + (v.isNull() ? QStringLiteral("<NULL>") : v.toString());
            }
            r << t + QStringLiteral(": ") + fila.join(QStringLiteral(", "));
        }
        db.CierraRecordset(rs);
    }
    r.sort();
    return r;
}

// The rows of `antes` missing from `despues` ("-") and the new ones ("+").
inline QStringList Diferencias(const QStringList& antes, const QStringList& despues)
{
    QStringList quitadas, nuevas;
    std::set_difference(antes.begin(), antes.end(), despues.begin(), despues.end(), std::back_inserter(quitadas));
    std::set_difference(despues.begin(), despues.end(), antes.begin(), antes.end(), std::back_inserter(nuevas));
    QStringList r;
    for (const QString& f : quitadas)
        r << QStringLiteral("- ") + f;
    for (const QString& f : nuevas)
        r << QStringLiteral("+ ") + f;
    return r;
}

}  // namespace volcadotest
