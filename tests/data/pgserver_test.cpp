/*
 * Exercises the PostgreSQL test server: creating and dropping databases, refusing names, and
 * stopping and starting again. The first test is one sequence whose later steps reuse the database
 * and connection made earlier, so their order matters. selectOne tells a live connection from a
 * lost one.
 */
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "pgserver.h"

using testsupport::PgServer;

namespace {

// Returns an invalid QVariant on failure, with the query's error copied out before the query goes
// away.
QVariant selectOne(QSqlDatabase& db, QSqlError* error = nullptr)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT 1")) || !q.next()) {
        if (error)
            *error = q.lastError();
        return QVariant();
    }
    return q.value(0);
}

}  // namespace

// The whole life of the test server in one case, so the binary pays for one
// start: a database with its own role over TCP, a lost connection, recovery.
TEST(PgServer, ServesAndSurvivesAStopAndStart)
{
    PG_SERVER_OR_SKIP(pg);
    ASSERT_TRUE(pg->isRunning());
    ASSERT_GT(pg->port(), 0);
    EXPECT_EQ(pg->host(), QStringLiteral("127.0.0.1"));

    const QString name = pg->createDatabase(QStringLiteral("PgServer_Test"));
    ASSERT_FALSE(name.isEmpty()) << PgServer::lastError().toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("pgserver_test_")));
    // This prefix differs from the first only in case, and the first came back in lower case, so
    // the rest of the name must tell them apart.
    EXPECT_NE(pg->createDatabase(QStringLiteral("pgserver_test")), name) << "names must not repeat";

    {
        // The connection and its queries stay inside this block because Qt wants none left in use
        // when removeDatabase runs.
        QSqlDatabase db = testsupport::openPg(name, QStringLiteral("pgtest"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        EXPECT_EQ(selectOne(db).toInt(), 1);

        // The role is the database's owner: it may create tables there.
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (c char(3))"))) << q.lastError().text().toStdString();

        ASSERT_TRUE(pg->stop()) << PgServer::lastError().toStdString();
        EXPECT_FALSE(pg->isRunning());
        QSqlError err;
        EXPECT_FALSE(selectOne(db, &err).isValid());
        EXPECT_NE(err.type(), QSqlError::NoError);
        // Closed first, so that open() is a new attempt, refused while the server is down.
        db.close();
        EXPECT_FALSE(db.open());
        EXPECT_EQ(db.lastError().type(), QSqlError::ConnectionError);

        ASSERT_TRUE(pg->start()) << PgServer::lastError().toStdString();
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        EXPECT_EQ(selectOne(db).toInt(), 1);
        QSqlQuery again(db);
        // The table is empty, so only the success of the query counts: it proves that t is still
        // there.
        EXPECT_TRUE(again.exec(QStringLiteral("SELECT count(*) FROM t")))
            << "what was committed survives the stop: " << again.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pgtest"));

    // A wrong password is refused over TCP: the roles' passwords are real.
    {
        QSqlDatabase bad = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pgbad"));
        bad.setHostName(pg->host());
        bad.setPort(pg->port());
        bad.setDatabaseName(name);
        // The role bears the database's name, which leaves the password as the only wrong part.
        bad.setUserName(name);
        bad.setPassword(QStringLiteral("wrong"));
        EXPECT_FALSE(bad.open());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pgbad"));

    EXPECT_TRUE(pg->dropDatabase(name)) << PgServer::lastError().toStdString();
    QSqlDatabase gone = testsupport::openPg(name, QStringLiteral("pggone"));
    EXPECT_FALSE(gone.isOpen());
}

// Refusal shows as an empty name from createDatabase and as false from dropDatabase.
TEST(PgServer, RefusesNamesThatAreNotPlainIdentifiers)
{
    PG_SERVER_OR_SKIP(pg);
    EXPECT_TRUE(pg->createDatabase(QStringLiteral("x'; DROP ROLE postgres; --")).isEmpty());
    EXPECT_TRUE(pg->createDatabase(QStringLiteral("9lives")).isEmpty());
    EXPECT_FALSE(pg->dropDatabase(QStringLiteral("a\"b")));
}
