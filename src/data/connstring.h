#pragma once
// The suite's OLE DB connection strings, and what they mean on this
// platform: which engine, which file or host, which credentials.
//
// Server texts:
//   "sqlite" (any case)      the embedded engine: database X is the file
//                            X.db in the station folder (name in any case)
//   "pg~HOST[~PORT]"         PostgreSQL on HOST (default port 5432)
//   "#..." ("#" anywhere)    Oracle: not supported here
//   anything else            Microsoft SQL Server through ODBC (FreeTDS):
//                            "HOST", "HOST\INSTANCE" or "HOST,PORT"
// A port, where the text has its place, is a number from 1 to 65535: any
// other (empty, a word, out of range) makes the string one that cannot be
// opened, never one that goes to the default port.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "data/sqldialect.h"

struct ConnSpec {
    Engine engine = Engine::None;
    QString provider;
    QString server;          // as written in the string
    QString host;
    int port = 0;
    QString instance;        // SQL Server named instance
    QString database;
    QString user;
    QString password;
    int connectTimeout = 0;  // seconds; 0 when the string names none
    QString sqliteFile;      // SQLite: the database file
    QString odbcDriver = QStringLiteral("FreeTDS");   // "ODBC Driver=" key, for SQL Server
    QString unsupported;     // why the string cannot be opened here ("" when it can)
};

namespace ConnString {
// "key=value;" pairs in order; keys trimmed, values unquoted ("..." or '...').
std::vector<std::pair<QString, QString>> pairs(const QString& cs);
// Value of `key` (any case, blanks around the key ignored); empty when absent.
QString value(const QString& cs, const QString& key);
// A value made safe for a "key=value;" string: returned unchanged when it
// holds nothing special, else double-quoted with inner quotes doubled.
QString quoteValue(const QString& v);
// What the string means here.
ConnSpec parse(const QString& cs);
// The embedded database file for a database name: "<name>.db" in the
// station folder, matched without regard to case.
QString sqliteFileFor(const QString& database);
// The station folder ($ARTICULOS_HOME, default ~/.articulos), created.
QString stationFolder();
// The ODBC connection string for SQL Server through FreeTDS.
QString odbcConnectString(const ConnSpec& conf);
// The server text for a PostgreSQL host and port.
QString postgresServerText(const QString& host, int port);
}  // namespace ConnString
