#pragma once
// The whole database as rows of text, read on the program's connection (on
// SQLite or PostgreSQL), for the save invariant: every row of every table
// but the audit columns (the user who saved, the trigger mark), and what one
// reading has that the other lacks; the item codes to walk.

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"

namespace volcadotest {

// On the program's connection, or on `aparte`, a connection of the test's
// own (the program's may be gone, and reading would open it again).
inline QStringList Volcado(AdoConnection* aparte = nullptr)
{
    DB_Dll& db = ModGlobal::gDB();
    const auto abre = [&](const QString& sql, AdoRecordset& rs) {
        if (aparte)
            aparte->Execute(sql, nullptr, &rs);
        else
            db.AbrirRecordset(sql, rs);
    };
    const Engine motor = (aparte ? *aparte : db.gCnn()).engine();
    QStringList tablas;
    {
        AdoRecordset rs;
        // the engine's own catalogue of tables
        abre(motor == Engine::PostgreSQL
                              ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                               "current_schema() AND table_type = 'BASE TABLE' ORDER BY 1")
                              : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                          rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            tablas << rs.Fields(0).Value().toString();
        db.CierraRecordset(rs);
    }
    QStringList r;
    for (const QString& t : tablas) {
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        // The segments of a trigram index: a row written again with the same
        // text (as a date's fix-up rewrites the item's padded codes) lays them
        // out anew; what the index holds stays in its content table.
        if (t.startsWith(QLatin1String("VL_TRIGRAMAS_"), Qt::CaseInsensitive)
            && (t.endsWith(QLatin1String("_data"), Qt::CaseInsensitive)
                || t.endsWith(QLatin1String("_idx"), Qt::CaseInsensitive)))
            continue;
        AdoRecordset rs;
        abre(QStringLiteral("SELECT * FROM ") + t, rs);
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

// A statement run on the SQLite file of `base` by a connection of its own,
// past the program's SQL layer (a trigger that makes the database refuse a
// save); false when it fails.
inline bool EjecutaEnArchivo(const QString& base, const char* sql)
{
    sqlite3* db = nullptr;
    const QByteArray archivo = ConnString::sqliteFileFor(base).toUtf8();
    const bool ok = sqlite3_open(archivo.constData(), &db) == SQLITE_OK
                    && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Every item code of the database, trimmed, in code order.
inline QStringList CodigosArticulos()
{
    QStringList r;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO"), rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).Value().toString().trimmed();
    ModGlobal::gDB().CierraRecordset(rs);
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
