#pragma once
// The data-access tests on every engine the program runs on: a fresh
// database of the test's engine (an embedded file, or a database of the
// private PostgreSQL test server), its connection data, and the main object
// opened on it.
//
//     class MiPrueba : public ::testing::TestWithParam<Engine> { ... };
//     SetUp: dbtest::BaseNueva b; dbtest::crearBase(GetParam(), "PRUEBA", b);
//            if (IsSkipped() || HasFatalFailure()) return;
//     INSTANTIATE_TEST_SUITE_P(Motores, MiPrueba, dbtest::kMotores, dbtest::nombreMotor);

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/sqldialect.h"
#include "pgserver.h"

namespace dbtest {

// The engine's plan for a rewritten statement, a step a line.  On
// PostgreSQL the statement is prepared with its parameters as the program
// keeps it, and the plan is the one made once for every value (the generic
// plan); EXPLAIN QUERY PLAN with the statement's values bound on SQLite.
inline QString planDe(QSqlQuery& q, const SqlStatement& st, bool pg)
{
    if (pg && !st.params.isEmpty()) {
        QString texto;
        QStringList valores;
        int n = 0;
        bool comilla = false;
        for (QChar c : st.text) {   // (a text with $1, $2... is left as it is)
            if (c == u'\'')
                comilla = !comilla;
            if (c == u'?' && !comilla)
                texto += u'$' + QString::number(++n);
            else
                texto += c;
        }
        for (const QVariant& v : st.params)
            valores << (v.typeId() == QMetaType::QString
                            ? u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\''
                            : v.toString());
        EXPECT_TRUE(q.exec("PREPARE vl_plan AS " + texto)) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.exec("SET plan_cache_mode = force_generic_plan"));
        EXPECT_TRUE(q.exec("EXPLAIN EXECUTE vl_plan(" + valores.join(u',') + ")"))
            << q.lastError().text().toStdString();
        QString plan;
        while (q.next())
            plan += q.value(0).toString() + "\n";
        q.exec("RESET plan_cache_mode");
        q.exec("DEALLOCATE vl_plan");
        return plan;
    }
    const bool ok = pg ? q.exec("EXPLAIN " + st.text) : q.prepare("EXPLAIN QUERY PLAN " + st.text);
    EXPECT_TRUE(ok) << q.lastError().text().toStdString();
    if (!pg) {
        bindParams(q, st.params, st.namedParams);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString plan;
    while (q.next())
        plan += q.value(pg ? 0 : 3).toString() + "\n";
    return plan;
}

inline const auto kMotores = ::testing::Values(Engine::SQLite, Engine::PostgreSQL);

inline std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// A database made for one test: server text and name; login and password
// are the name, as the suite does.
struct BaseNueva {
    Engine motor = Engine::None;
    QString servidor;
    QString nombre;
};

namespace detalle {
inline void crearPg(const QString& prefijo, BaseNueva& b)
{
    PG_SERVER_OR_SKIP(pg);
    b.nombre = pg->createDatabase(prefijo.toLower());
    ASSERT_FALSE(b.nombre.isEmpty()) << testsupport::PgServer::lastError().toStdString();
    b.servidor = ConnString::postgresServerText(pg->host(), pg->port());
}
}  // namespace detalle

// An empty database of the engine. SQLite: the station folder's NAME.db,
// created afresh; PostgreSQL: a new database whose name starts with the
// name. Skips or fails the current test as PG_SERVER_OR_SKIP does.
inline void crearBase(Engine motor, const QString& nombre, BaseNueva& b)
{
    b = BaseNueva{};
    b.motor = motor;
    if (motor == Engine::PostgreSQL) {
        detalle::crearPg(nombre, b);
        return;
    }
    const QString file = ConnString::sqliteFileFor(nombre);
    for (const char* suf : {"", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suf));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    b.servidor = QStringLiteral("sqlite");
    b.nombre = nombre;
}

// The suite's connection string for the database.
inline QString cadena(const BaseNueva& b)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=%2;Pwd=%2;Connect Timeout=5;")
        .arg(b.servidor, b.nombre);
}

// Opens `db` on the database.
inline void abrir(DB_Dll& db, const BaseNueva& b)
{
    db.gCnn().Close();
    db.gServidor = b.servidor;
    db.gDBName = b.nombre;
    db.gUsuario = b.nombre;
    db.gUserPassWord = b.nombre;
    db.gProveedor.clear();
    db.SinMensajes = false;
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    ASSERT_TRUE(db.gCnn().isOpen());
}

#define RETURN_IF_SKIPPED_OR_FAILED()            \
    do {                                         \
        if (IsSkipped() || HasFatalFailure())    \
            return;                              \
    } while (0)

}  // namespace dbtest

// Readable engine names in the messages of the parameterised tests.
inline void PrintTo(Engine e, std::ostream* os)
{
    *os << (e == Engine::PostgreSQL ? "PostgreSQL" : e == Engine::SQLite ? "SQLite" : "other");
}
