#include <memory>
#include <sys/resource.h>
#include <thread>
#include <gtest/gtest.h>

#include <QSqlQuery>


#include "data/ado.h"
#include "data/connstring.h"
#include "data/lecturaentera.h"
#include "data/memorialecturas.h"
#include "engine_util.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {

QString sqliteConn(const QString& db)
{
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=%1;Pwd=%1;Connect Timeout=5;").arg(db);
}

class AdoEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("ADOTEST"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        base = dbtest::BaseNueva{GetParam(), c.servidor, c.nombre};
        QString nombre = base.nombre;
        if (GetParam() == Engine::SQLite)
            nombre = nombre.toLower();   // any case finds the file
        cn.Open(dbtest::cadena(dbtest::BaseNueva{base.motor, base.servidor, nombre}));
        // a scratch table of the connection's generic behaviour
        cn.Execute(QStringLiteral(
            "CREATE TABLE TMP_ART (IDARTICULO varchar(25) NOT NULL PRIMARY KEY, DESCRIPCION varchar(10) NOT NULL, "
            "COSTO float NULL)"));
    }
    dbtest::BaseNueva base;
    AdoConnection cn;
};

INSTANTIATE_TEST_SUITE_P(Motores, AdoEngine, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

TEST(ConnString, ValuesAreQuotedSoASemicolonChangesNothingElse)
{
    const QString pwd = QStringLiteral("a;b\"c");
    const QString cs = QStringLiteral("Server=sqlite;Pwd=") + ConnString::quoteValue(pwd)
                     + QStringLiteral(";Database =DEMO;");
    EXPECT_EQ(ConnString::value(cs, QStringLiteral("pwd")), pwd);
    EXPECT_EQ(ConnString::value(cs, QStringLiteral("Database")), QStringLiteral("DEMO"));
    EXPECT_EQ(ConnString::quoteValue(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(ConnString, ServerTextSelectsTheEngine)
{
    struct Case { const char* server; Engine engine; bool supported; };
    const Case cases[] = {
        {"SQLITE", Engine::SQLite, true},
        {"pg~127.0.0.1~5433", Engine::PostgreSQL, true},
        {"SRV#1", Engine::None, false},
        {"SERVIDOR\\QUELTAVEL", Engine::SqlServer, true},
    };
    for (const auto& c : cases) {
        const ConnSpec s = ConnString::parse(QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =DEMO;").arg(c.server));
        EXPECT_EQ(s.engine, c.engine) << c.server;
        EXPECT_EQ(s.unsupported.isEmpty(), c.supported) << c.server;
    }
    const ConnSpec pg = ConnString::parse(QStringLiteral("Server=pg~db.local~6543;Database =X;"));
    EXPECT_EQ(pg.host, QStringLiteral("db.local"));
    EXPECT_EQ(pg.port, 6543);
    const ConnSpec ms = ConnString::parse(QStringLiteral("Server=HOST\\INST;Database =D;UId=u;Pwd=p}q;"));
    EXPECT_EQ(ms.instance, QStringLiteral("INST"));
    EXPECT_TRUE(ConnString::odbcConnectString(ms).contains(QStringLiteral("PWD={p}}q};")));
}

// A port is a number from 1 to 65535 where the server text has its place;
// any other is refused, naming the text, never replaced by the default port
// (with a server there, the program would work on another database).  So
// is a text that names no host: it is not taken as this machine.
TEST(ConnString, AServerTextWithABadPortOrNoHostIsRefused)
{
    struct Case { const char* server; int port; const char* motivo = "1 a 65535"; };
    const Case cases[] = {
        {"pg~127.0.0.1", 5432},
        {"pg~127.0.0.1~5433", 5433},
        {"pg~127.0.0.1~ 65535 ", 65535},
        {"pg~127.0.0.1~notaport", 0},
        {"pg~127.0.0.1~", 0},
        {"pg~127.0.0.1~0", 0},
        {"pg~127.0.0.1~65536", 0},
        {"pg~127.0.0.1~-5", 0},
        {"pg~127.0.0.1~+5432", 0},
        {"pg~127.0.0.1~5432x", 0},
        {"pg~127.0.0.1~99999999999", 0},
        {"pg~127.0.0.1~5432~1", 0},
        {"SRV", 0},
        {"SRV,1433", 1433},
        {"SRV\\INST,1500", 1500},
        {"SRV,", -1},
        {"SRV,abc", -1},
        {"SRV,70000", -1},
        {"SRV,0", -1},
        {"pg~", 0, "no indica el equipo"},
        {"pg~~5464", 0, "no indica el equipo"},
        {"pg~ ~5432", 0, "no indica el equipo"},
        {",1433", -1, "no indica el equipo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const ConnSpec s = ConnString::parse(QStringLiteral("Server=%1;Database =X;UId=x;Pwd=x;").arg(c.server));
        const bool refused = c.port == 0 ? QByteArray(c.server).startsWith("pg~") : c.port < 0;
        EXPECT_EQ(s.unsupported.isEmpty(), !refused) << s.unsupported.toStdString();
        if (refused) {
            EXPECT_TRUE(s.unsupported.contains(QStringLiteral("\"%1\"").arg(c.server))) << s.unsupported.toStdString();
            EXPECT_TRUE(s.unsupported.contains(QString::fromUtf8(c.motivo))) << s.unsupported.toStdString();
            // and the opening fails with that text, before any connection
            AdoConnection cn;
            try {
                cn.Open(QStringLiteral("Server=%1;Database =X;UId=x;Pwd=x;").arg(c.server));
                ADD_FAILURE() << "opened";
            } catch (const AdoException& e) {
                EXPECT_EQ(e.description(), s.unsupported);
            }
        } else {
            EXPECT_EQ(s.port, c.port);
        }
    }
}

// An embedded database's name is the file name without ".db": "." (the
// file "..db") and other hidden files are no database of the station.
TEST(ConnString, AnEmbeddedNameThatIsAHiddenFileIsRefused)
{
    for (const char* nombre : {".", ".oculta", "..", "a/../b"})
        EXPECT_FALSE(ConnString::parse(QStringLiteral("Server=sqlite;Database =%1;").arg(nombre)).unsupported.isEmpty())
            << nombre;
    EXPECT_TRUE(ConnString::parse(QStringLiteral("Server=sqlite;Database =DEMO.2;")).unsupported.isEmpty());
}

TEST(AdoConnectionOpen, MissingFileFailsWithAnErrorInTheList)
{
    AdoConnection cn;
    EXPECT_THROW(cn.Open(sqliteConn(QStringLiteral("NOEXISTE"))), AdoException);
    ASSERT_FALSE(cn.Errors().empty());
    EXPECT_FALSE(cn.isOpen());
    EXPECT_THROW(cn.Execute(QStringLiteral("SELECT 1")), AdoException);
}

TEST_P(AdoEngine, NativeErrorsMapToTheServerCodes)
{
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('1', 'uno')"));
    struct Case { const char* sql; long native; };
    const Case cases[] = {
        {"INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('1', 'otro')", 2627},
        {"INSERT INTO TMP_ART (IDARTICULO) VALUES ('2')", 515},
        {"SELEC * FRM TMP_ART", 102},
    };
    for (const auto& c : cases) {
        try {
            cn.Execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const AdoException&) {
            ASSERT_FALSE(cn.Errors().empty()) << c.sql;
            EXPECT_EQ(cn.Errors().front().nativeError, c.native) << c.sql;
        }
    }
}

TEST_P(AdoEngine, AFailingScriptInsideATransactionLeavesNothing)
{
    cn.BeginTrans();
    EXPECT_THROW(cn.Execute(QStringLiteral(
                     "INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'a')\r"
                     "INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('B', 'b')\r"
                     "INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'dup')")),
                 AdoException);
    cn.RollbackTrans();
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM TMP_ART"), &cn);
    EXPECT_EQ(rs.Fields(QStringLiteral("n")).Value().toInt(), 0);
}

TEST_P(AdoEngine, RecordsetNavigatesAndUpdatesByKey)
{
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('1', 'uno', 1.5)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('2', 'D''Angelo', 2)"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TMP_ART ORDER BY IDARTICULO"), &cn, 1, 3);
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(QStringLiteral("descripcion")).Value().toString(), QStringLiteral("uno"));
    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("D'Angelo"));
    rs.Fields(QStringLiteral("COSTO")).setValue(9.25);
    rs.Update();
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.MoveNext(), AdoException);
    rs.AddNew();
    rs.Fields(QStringLiteral("IDARTICULO")).setValue(QStringLiteral("3"));
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("O'Neil"));
    rs.Update();
    rs.MoveFirst();
    rs.Delete();
    rs.Close();

    AdoRecordset check;
    check.Open(QStringLiteral("SELECT IDARTICULO, DESCRIPCION, COSTO FROM TMP_ART ORDER BY IDARTICULO"), &cn);
    ASSERT_EQ(check.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(check.value(2).toDouble(), 9.25);
    check.MoveNext();
    EXPECT_EQ(check.value(1).toString(), QStringLiteral("O'Neil"));
    EXPECT_THROW(check.Fields(QStringLiteral("NOPE")), AdoException);
}

// Two columns of one name (a join of two tables): the name answers the
// first, as on the server; the other stays reachable by position.
TEST_P(AdoEngine, TwoColumnsOfOneNameAnswerTheFirst)
{
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('1', 'uno', 1.5)"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT a.DESCRIPCION, m.DESCRIPCION, a.COSTO AS X, 2 AS x FROM TMP_ART a, TA_MONEDAS m "
                           "WHERE m.CODIGO = '   2'"),
            &cn);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("uno"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("DOLARES"));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("x")).toDouble(), 1.5);
    EXPECT_EQ(rs.value(3).toInt(), 2);
}

// Statements that differ only in their values share what is known of their
// columns; a value that gives a column another type is not read as the last.
TEST_P(AdoEngine, OneStatementShapeWithValuesOfOtherTypes)
{
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('1', 'uno', 1.5)"));
    const struct {
        const char* value;
        int type;
        QVariant expected;
    } cases[] = {
        {"7", AdoType::Integer, 7},
        {"2.5", AdoType::Double, 2.5},
        {"12345678901", -1, qlonglong(12345678901)},   // its type is the engine's word
        {"'siete'", AdoType::VarChar, QStringLiteral("siete")},
        {"8", AdoType::Integer, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT DESCRIPCION, %1 AS V FROM TMP_ART WHERE IDARTICULO = '1'").arg(c.value), &cn);
        ASSERT_EQ(rs.RecordCount(), 1);
        if (c.type >= 0)
            EXPECT_EQ(rs.Fields(QStringLiteral("V")).Type, c.type);
        EXPECT_EQ(rs.value(QStringLiteral("V")), c.expected);
        EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("uno"));
    }
}

// A recordset handed on by copy reads its own rows, also after the one it
// came from is gone or has moved.
TEST_P(AdoEngine, ACopiedRecordsetReadsItsOwnRows)
{
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('1', 'uno', 1.5)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION, COSTO) VALUES ('2', 'dos', 2)"));
    AdoRecordset copia;
    {
        auto origen = std::make_unique<AdoRecordset>();
        origen->Open(QStringLiteral("SELECT * FROM TMP_ART ORDER BY IDARTICULO"), &cn);
        copia = *origen;
        origen->MoveNext();
        EXPECT_EQ(copia.Fields(QStringLiteral("DESCRIPCION")).Value().toString(), QStringLiteral("uno"));
    }
    EXPECT_EQ(copia.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("uno"));
    copia.MoveNext();
    EXPECT_EQ(copia.Fields(1).Value().toString(), QStringLiteral("dos"));
}

// Statements run again with other values reuse their prepared form and their
// field list: the rows, the errors and a later schema change must show as
// if each one were prepared afresh.
TEST_P(AdoEngine, RepeatedStatementsSeeTheirValuesErrorsAndSchemaChanges)
{
    const auto insert = [&](const char* id, const char* desc) {
        cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('%1', '%2')").arg(id, desc));
    };
    const auto desc = [&](const char* id) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TMP_ART WHERE IDARTICULO = '%1'").arg(id), &cn);
        return rs.EOF_() ? QStringLiteral("-") : rs.Fields(QStringLiteral("DESCRIPCION")).Value().toString();
    };
    cn.BeginTrans();
    insert("A", "uno");
    insert("B", "dos");
    EXPECT_THROW(insert("A", "otra vez"), AdoException);   // duplicate: the kept statement fails
    insert("C", "tres");                                   // and still works afterwards
    EXPECT_EQ(desc("B"), "dos");
    cn.CommitTrans();   // no statement left running blocks the commit
    EXPECT_EQ(desc("A"), "uno");
    EXPECT_EQ(desc("C"), "tres");
    EXPECT_EQ(desc("Z"), "-");
    cn.Execute(QStringLiteral("ALTER TABLE TMP_ART ADD MARCA varchar(10) NULL"));
    cn.Execute(QStringLiteral("UPDATE TMP_ART SET MARCA = 'ARCOR' WHERE IDARTICULO = 'B'"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TMP_ART WHERE IDARTICULO = 'B'"), &cn);
    ASSERT_EQ(rs.fieldCount(), 4);
    EXPECT_EQ(rs.Fields(QStringLiteral("MARCA")).Value().toString(), "ARCOR");
    cn.Close();   // kept statements go with the connection
    cn.Open(dbtest::cadena(base));
    EXPECT_EQ(desc("C"), "tres");
}

namespace {

// SQLite statements run on the engine's own interface: values must come
// back as the engine stored them and as the catalogue column asks for.
class AdoSqliteValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("ADOVAL"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        base = dbtest::BaseNueva{Engine::SQLite, c.servidor, c.nombre};
        cn.Open(dbtest::cadena(base));
        // the item table of the program's schema, without the demo items:
        // its columns give the types
        cn.Execute(QStringLiteral("DELETE FROM V_TARMENO"));
    }
    dbtest::BaseNueva base;
    AdoConnection cn;
};

}  // namespace

// A connection for one window's scattered look-ups reads through its own
// cache (a new mapping faults in each page it touches first); the others
// keep the mapped file.
TEST_F(AdoSqliteValues, AConnectionForScatteredLookUpsMapsNothing)
{
    auto mapa = [](AdoConnection& c) {
        QSqlQuery q(c.db());
        return q.exec(QStringLiteral("PRAGMA mmap_size")) && q.next() ? q.value(0).toLongLong() : -1;
    };
    AdoConnection sueltas;
    sueltas.Open(dbtest::cadena(base));
    EXPECT_GT(mapa(sueltas), 0);
    EXPECT_TRUE(sueltas.paraLecturasSueltas());
    EXPECT_EQ(mapa(sueltas), 0);
    EXPECT_GT(mapa(cn), 0);
    // and it still reads
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO"), &sueltas);
    EXPECT_EQ(rs.value(0).toInt(), 0);
    sueltas.Close();
    EXPECT_FALSE(sueltas.paraLecturasSueltas());
}

// A read of a whole index (the count of a large load) goes through the
// connection's cache while it lasts: the file is not mapped, and is mapped
// again as before after it; a connection that maps nothing keeps so.
TEST_F(AdoSqliteValues, AWholeReadMapsNothingWhileItLasts)
{
    auto mapa = [](AdoConnection& c) {
        QSqlQuery q(c.db());
        return q.exec(QStringLiteral("PRAGMA mmap_size")) && q.next() ? q.value(0).toLongLong() : -1;
    };
    const long long antes = mapa(cn);
    ASSERT_GT(antes, 0);
    {
        const LecturaEntera::SinMapa sinMapa(cn);
        EXPECT_EQ(mapa(cn), 0);
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO"), &cn);
        EXPECT_EQ(rs.value(0).toInt(), 0);
    }
    EXPECT_EQ(mapa(cn), antes);
    AdoConnection sueltas;
    sueltas.Open(dbtest::cadena(base));
    ASSERT_TRUE(sueltas.paraLecturasSueltas());
    { const LecturaEntera::SinMapa sinMapa(sueltas); }
    EXPECT_EQ(mapa(sueltas), 0);
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizado = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizado = true;
#else
constexpr bool kSanitizado = false;
#endif
#else
constexpr bool kSanitizado = false;
#endif

// Fills TMP_GRANDE with about 2,000 pages of 4 KB (one text of 2,000
// characters per half page); then, in a thread of its own as the search
// box's (its memory starts empty), a connection for look-ups readied for
// `tabla` reads the whole of it: the bytes readied and the faults the
// reading took.
std::pair<long long, long> leeTablaGrande(AdoConnection& cn, const dbtest::BaseNueva& base, const QString& tabla)
{
    QSqlQuery q(cn.db());
    EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE TMP_GRANDE (N INTEGER, T TEXT)")));
    EXPECT_TRUE(q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                      "INSERT INTO TMP_GRANDE SELECT i, printf('%.2000c', 'x') FROM n")));
    long long listos = -1;
    long fallos = -1;
    std::thread hilo([&] {
        AdoConnection sueltas;
        sueltas.Open(dbtest::cadena(base));
        EXPECT_TRUE(sueltas.paraLecturasSueltas());
        listos = MemoriaLecturas::preparaPara(sueltas, tabla);
        rusage antes{}, despues{};
        getrusage(RUSAGE_THREAD, &antes);
        QSqlQuery lee(sueltas.db());
        const bool leida = lee.exec(QStringLiteral("SELECT SUM(LENGTH(T)) FROM TMP_GRANDE")) && lee.next()
                           && lee.value(0).toLongLong() == 4000 * 2000;
        getrusage(RUSAGE_THREAD, &despues);
        EXPECT_TRUE(leida);
        fallos = despues.ru_minflt - antes.ru_minflt;
        lee.finish();
        sueltas.Close();
    });
    hilo.join();
    return {listos, fallos};
}

}  // namespace

// The searches of the item table (a search table's, on a large file) read
// into memory already resident: not into fresh memory faulted in page by
// page (one fault or more for each of the 2,000 pages read).
TEST_F(AdoSqliteValues, ALargeTablesLookUpsReadIntoMemoryReadiedAhead)
{
    const auto [listos, fallos] = leeTablaGrande(cn, base, QStringLiteral("v_tarmeno"));
    EXPECT_GE(listos, 8 * 1024 * 1024);
    EXPECT_GE(fallos, 0);
    // (the address sanitizer's allocator keeps a freed block in quarantine,
    // not for the thread's next allocations: there the faults cannot show it)
    if (!kSanitizado)
        EXPECT_LT(fallos, 300);
}

// A small table's box (one without a search table), or a table the
// database does not have, readies nothing.
TEST_F(AdoSqliteValues, ASmallTablesLookUpsReadyNoMemory)
{
    AdoConnection sueltas;
    sueltas.Open(dbtest::cadena(base));
    ASSERT_TRUE(sueltas.paraLecturasSueltas());
    EXPECT_EQ(MemoriaLecturas::preparaPara(sueltas, QStringLiteral("V_TA_RUBROS")), 0);
    EXPECT_EQ(MemoriaLecturas::preparaPara(sueltas, QStringLiteral("NO_EXISTE")), 0);
}

TEST_F(AdoSqliteValues, EachColumnKindReadsBackWithItsTypeAndNulls)
{
    const qlonglong big = 9007199254740993LL;   // 2^53 + 1: no double holds it
    const QByteArray foto("\x00\xff\x01'\"", 5);
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM V_TARMENO"), &cn, 1, 3);
        rs.AddNew();
        rs.Fields(QStringLiteral("IDARTICULO")).setValue(QStringLiteral("A"));
        rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("ñandú"));
        rs.Fields(QStringLiteral("COSTO")).setValue(1.23456);
        rs.Fields(QStringLiteral("CoefEAN1")).setValue(2.5);
        rs.Fields(QStringLiteral("FhDtoDesde")).setValue(QStringLiteral("2024-03-05 10:11:12.345"));
        rs.Fields(QStringLiteral("ModificoImagen")).setValue(true);
        rs.Fields(QStringLiteral("Imagen")).setValue(foto);
        rs.Update();
        rs.AddNew();
        rs.Fields(QStringLiteral("IDARTICULO")).setValue(QStringLiteral("B"));
        rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QString());   // a null string is NULL
        rs.Update();
    }
    const qlonglong idB = cn.lastIdentity().toLongLong();
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, COSTO, ModificoImagen) VALUES ('C', 7, 0)"));

    AdoRecordset rs;
    // a bigint the schema does not have: a typed expression, and one on a column
    rs.Open(QStringLiteral("SELECT *, CAST(9007199254740993 AS bigint) AS GRANDE, "
                           "CAST(CoefEAN1 AS bigint) + 9007199254740991 AS MAS, 'x' AS LETRA, 0.5 AS MEDIO "
                           "FROM V_TARMENO ORDER BY ID"), &cn);
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.value(QStringLiteral("ID")).typeId(), QMetaType::Int);
    EXPECT_EQ(rs.value(QStringLiteral("IDARTICULO")).toString(), QStringLiteral("A").leftJustified(25));
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), QStringLiteral("ñandú"));
    EXPECT_EQ(rs.value(QStringLiteral("COSTO")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("COSTO")).toDouble(), 1.2346);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("CoefEAN1")).toDouble(), 2.5);
    EXPECT_EQ(rs.value(QStringLiteral("FhDtoDesde")).toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 345)));
    EXPECT_EQ(rs.value(QStringLiteral("ModificoImagen")), QVariant(true));
    EXPECT_EQ(rs.value(QStringLiteral("GRANDE")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.value(QStringLiteral("GRANDE")).toLongLong(), big);
    EXPECT_EQ(rs.value(QStringLiteral("MAS")).toLongLong(), big);
    EXPECT_EQ(rs.value(QStringLiteral("Imagen")).typeId(), QMetaType::QByteArray);
    EXPECT_EQ(rs.value(QStringLiteral("Imagen")).toByteArray(), foto);
    EXPECT_EQ(rs.value(QStringLiteral("LETRA")), QVariant(QStringLiteral("x")));
    EXPECT_EQ(rs.value(QStringLiteral("MEDIO")), QVariant(0.5));
    EXPECT_EQ(rs.Fields(QStringLiteral("MEDIO")).Type, AdoType::Double);

    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("ID")).toLongLong(), idB);
    for (const char* col : {"DESCRIPCION", "COSTO", "CoefEAN1", "FhDtoDesde", "ModificoImagen", "Imagen", "MAS"}) {
        const QVariant v = rs.value(QString::fromLatin1(col));
        EXPECT_TRUE(v.isNull()) << col;
        EXPECT_EQ(v.typeId(), QMetaType::QString) << col;   // as Qt's driver gives a NULL
    }
    rs.MoveNext();
    EXPECT_EQ(rs.value(QStringLiteral("COSTO")), QVariant(7.0));
    EXPECT_EQ(rs.value(QStringLiteral("ModificoImagen")), QVariant(false));
}

TEST_F(AdoSqliteValues, AStepFailingPartWayRaisesAndTheStatementRunsAgain)
{
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('A', '05/03/2024')"));
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('B', 'no es fecha')"));
    const auto open = [&](char hasta) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT CONVERT(datetime, DESCRIPCION, 103) AS F FROM V_TARMENO "
                               "WHERE IDARTICULO <= '%1' ORDER BY ID").arg(QLatin1Char(hasta)), &cn);
        return rs.RecordCount();
    };
    // the first row converts, the second fails: an error, not one row
    try {
        open('B');
        ADD_FAILURE() << "no error";
    } catch (const AdoException&) {
        ASSERT_FALSE(cn.Errors().empty());
        EXPECT_EQ(cn.Errors().front().nativeError, 241);
    }
    EXPECT_EQ(open('A'), 1);
    // a failed insert leaves its kept statement usable, and the transaction
    // commits with nothing left running
    cn.BeginTrans();
    const auto insert = [&](const char* id) {
        cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'd')").arg(id));
    };
    insert("C");
    EXPECT_THROW(insert("C"), AdoException);
    EXPECT_EQ(cn.Errors().front().nativeError, 2627);
    insert("D");
    cn.CommitTrans();
    AdoRecordset n;
    n.Open(QStringLiteral("SELECT COUNT(*) AS N FROM V_TARMENO"), &cn);
    EXPECT_EQ(n.value(0).toInt(), 4);
}

TEST_F(AdoSqliteValues, ATableRemadeByAnotherConnectionShowsInAKeptStatement)
{
    // a scratch table that another connection drops and makes again
    cn.Execute(QStringLiteral("CREATE TABLE TMP_REHECHA (ID int NOT NULL PRIMARY KEY, DESCRIPCION varchar(10) NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_REHECHA (ID, DESCRIPCION) VALUES (1, 'uno')"));
    const auto open = [&](AdoRecordset& rs) {
        rs.Open(QStringLiteral("SELECT * FROM TMP_REHECHA WHERE ID = 1"), &cn);
    };
    AdoRecordset antes;
    open(antes);
    ASSERT_NE(antes.findField(QStringLiteral("DESCRIPCION")), nullptr);
    // the same number of columns, one of them under another name
    // (the engine compiles the kept statement again)
    AdoConnection otra;
    otra.Open(dbtest::cadena(base));
    otra.Execute(QStringLiteral("DROP TABLE TMP_REHECHA"));
    otra.Execute(QStringLiteral("CREATE TABLE TMP_REHECHA (ID int NOT NULL PRIMARY KEY, DETALLE varchar(10) NULL)"));
    otra.Execute(QStringLiteral("INSERT INTO TMP_REHECHA (ID, DETALLE) VALUES (1, 'uno')"));
    AdoRecordset despues;
    open(despues);
    EXPECT_EQ(despues.fieldCount(), antes.fieldCount());
    EXPECT_EQ(despues.findField(QStringLiteral("DESCRIPCION")), nullptr);
    EXPECT_EQ(despues.value(QStringLiteral("DETALLE")).toString(), QStringLiteral("uno"));
}

// A table change the engine cannot make is refused, never reported as done.
TEST_P(AdoEngine, TableChangesAreMadeOrRefused)
{
    const QString alter = QStringLiteral("ALTER TABLE TMP_ART ALTER COLUMN DESCRIPCION varchar(40) NOT NULL");
    if (GetParam() == Engine::SQLite) {
        try {
            cn.Execute(alter);
            ADD_FAILURE() << "ALTER COLUMN reported as done";
        } catch (const AdoException& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("no admite"))) << e.description().toStdString();
        }
    } else {
        EXPECT_NO_THROW(cn.Execute(alter));
    }
    cn.Execute(QStringLiteral("ALTER TABLE TMP_ART DROP COLUMN COSTO"));
    EXPECT_THROW(cn.Execute(QStringLiteral("SELECT COSTO FROM TMP_ART")), AdoException);
}

// A guard that fails between two inserts of one transaction fails as its
// statement would: the caller may go past it, and the other inserts commit,
// on every engine.
TEST_P(AdoEngine, AFailingGuardLeavesTheTransactionUsable)
{
    const char* const guardas[] = {
        "IF EXISTS (SELECT 1 FROM TMP_NO_EXISTE) INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('X', 'x')",
        "IF NOT EXISTS (SELECT 1 FROM TMP_ART WHERE NOCOLUMNA = 1) "
        "INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('X', 'x')",
        "IF EXISTS (SELECT 1 FROM TMP_ART WHERE IDARTICULO = 'A') "
        "INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'duplicada')",
    };
    int n = 0;
    for (const char* guarda : guardas) {
        const QString a = QStringLiteral("G%1A").arg(++n), b = QStringLiteral("G%1B").arg(n);
        if (n == 3)
            cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('A', 'a')"));
        cn.BeginTrans();
        cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('%1', 'a')").arg(a));
        EXPECT_THROW(cn.Execute(QString::fromLatin1(guarda)), AdoException) << guarda;
        cn.Execute(QStringLiteral("INSERT INTO TMP_ART (IDARTICULO, DESCRIPCION) VALUES ('%1', 'b')").arg(b));
        EXPECT_NO_THROW(cn.CommitTrans()) << guarda;
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM TMP_ART WHERE IDARTICULO IN ('%1', '%2')").arg(a, b), &cn);
        EXPECT_EQ(rs.Fields(QStringLiteral("n")).Value().toInt(), 2) << guarda;
        rs.Close();
        rs.Open(QStringLiteral("SELECT COUNT(*) AS N FROM TMP_ART WHERE IDARTICULO = 'X'"), &cn);
        EXPECT_EQ(rs.Fields(QStringLiteral("n")).Value().toInt(), 0) << guarda;
    }
}

// Another connection makes a number column a text one: this connection
// reads the text as it is stored, through statements it ran before and
// statements it never ran, and what it writes next treats the column as
// text (a stale catalogue would read 'diez' as 0 and write 0 back).
TEST_P(AdoEngine, AColumnRetypedByAnotherConnectionReadsAsStored)
{
    cn.Execute(QStringLiteral("CREATE TABLE TMP_TIPO (ID int NOT NULL PRIMARY KEY, CANT int NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_TIPO (ID, CANT) VALUES (1, 10)"));
    const auto lee = [&](const char* sql) {
        AdoRecordset rs;
        rs.Open(QString::fromLatin1(sql), &cn);
        return rs.EOF_() ? QVariant() : rs.Fields(QStringLiteral("CANT")).Value();
    };
    for (int i = 0; i < 3; ++i)   // kept by now
        EXPECT_EQ(lee("SELECT CANT FROM TMP_TIPO WHERE ID = 1").toInt(), 10);

    AdoConnection otra;
    otra.Open(dbtest::cadena(base));
    if (GetParam() == Engine::SQLite) {
        otra.Execute(QStringLiteral("DROP TABLE TMP_TIPO"));
        otra.Execute(QStringLiteral("CREATE TABLE TMP_TIPO (ID int NOT NULL PRIMARY KEY, CANT varchar(10) NULL)"));
        otra.Execute(QStringLiteral("INSERT INTO TMP_TIPO (ID, CANT) VALUES (1, 'diez')"));
    } else {
        otra.Execute(QStringLiteral("ALTER TABLE TMP_TIPO ALTER COLUMN CANT varchar(10) NULL"));
        otra.Execute(QStringLiteral("UPDATE TMP_TIPO SET CANT = 'diez' WHERE ID = 1"));
    }
    otra.Close();

    const char* const lecturas[] = {
        "SELECT CANT FROM TMP_TIPO WHERE ID = 1",          // ran before
        "SELECT * FROM TMP_TIPO WHERE ID = 1",             // never ran
        "SELECT ID, CANT FROM TMP_TIPO WHERE ID >= 1",
    };
    for (const char* sql : lecturas)
        EXPECT_EQ(lee(sql).toString(), "diez") << sql;
    cn.Execute(QStringLiteral("UPDATE TMP_TIPO SET CANT = CANT + '!' WHERE ID = 1"));
    EXPECT_EQ(lee("SELECT CANT FROM TMP_TIPO WHERE ID = 1").toString(), "diez!");
}

// T-SQL whose answer depends on SQL Server's rules for division, dates and
// trailing blanks, with SQL Server's answers, on every engine.  Amounts are
// read as the program reads them (four places).
TEST_P(AdoEngine, AnswersAsSqlServerGivesThem)
{
    cn.Execute(QStringLiteral("CREATE TABLE TMP_DIA (ID int NOT NULL PRIMARY KEY, M money NULL, N numeric(19,4) NULL, "
                              "F datetime NULL, V varchar(10) NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_DIA (ID, M, N, F, V) VALUES (1, 1000, 1000, '20240305', 'ABC  '), "
                              "(2, -5, -5, '20240310', 'abd'), (3, 2, 2, NULL, NULL), (4, 1000, 1000, NULL, NULL)"));
    cn.Execute(QStringLiteral("UPDATE TMP_DIA SET M = M / 3, N = N / 3 WHERE ID = 4"));
    struct Caso {
        const char* sql;
        const char* respuesta;   // the first column of the first row; "241" an error 241
        bool soloSqlite = false;   // (see docs/databases.md for what the server engine still answers its own way)
    };
    const Caso casos[] = {
        // money and numeric divided by an integer divide as decimals
        {"SELECT M / 3 FROM TMP_DIA WHERE ID = 1", "333.3333"},
        {"SELECT M / 3 FROM TMP_DIA WHERE ID = 2", "-1.6667"},
        {"SELECT M / 3 FROM TMP_DIA WHERE ID = 3", "0.6667"},
        {"SELECT 2 * M / 3 FROM TMP_DIA WHERE ID = 1", "666.6667"},
        {"SELECT N / 3 FROM TMP_DIA WHERE ID = 1", "333.3333"},
        {"SELECT M FROM TMP_DIA WHERE ID = 4", "333.3333"},
        {"SELECT M * 3 FROM TMP_DIA WHERE ID = 4", "999.9999"},
        {"SELECT 7 / 2", "3.0000"},   // integers still divide as integers
        // dates written day first
        {"SELECT DATEDIFF(day, '05/03/2024', '2024-03-10')", "5.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE F = '05/03/2024'", "1.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE F < '06/03/2024'", "1.0000"},
        {"SELECT DATEDIFF(day, 'Mar  5 2024', '2024-03-10')", "5.0000"},
        {"SELECT DATEDIFF(day, 'Mar 5 2024 10:30AM', '2024-03-10')", "5.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE F > 'hola'", "241"},
        {"SELECT DATEDIFF(day, '', '19000111')", "10.0000", true},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE F > ''", "2.0000", true},
        // trailing blanks count nowhere in a comparison
        {"SELECT COUNT(*) FROM TMP_DIA WHERE V > 'abc'", "1.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE V >= 'abc'", "2.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE V < 'abc'", "0.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE V <= 'abc   '", "1.0000"},
        {"SELECT COUNT(*) FROM TMP_DIA WHERE V = 'abc'", "1.0000"},
    };
    for (const Caso& c : casos) {
        if (c.soloSqlite && GetParam() != Engine::SQLite)
            continue;
        QString respuesta;
        try {
            AdoRecordset rs;
            rs.Open(QString::fromLatin1(c.sql), &cn);
            respuesta = rs.EOF_() ? QStringLiteral("-") : QString::number(rs.Fields(0).Value().toDouble(), 'f', 4);
        } catch (const AdoException&) {
            respuesta = cn.Errors().empty() ? QStringLiteral("?") : QString::number(cn.Errors().front().nativeError);
        }
        EXPECT_EQ(respuesta, QString::fromLatin1(c.respuesta)) << c.sql;
    }
}

// A page read once through valorDePaso gives what Fields(i).Value() gives:
// the same type, nulls, blanks, numbers, dates and amounts, also where a
// value repeats the row above's or differs from it by a blank only; the
// texts textoDePaso gives straight are those values' texts, and
// enteroDePaso gives each value as a whole number, before it is made or
// after.
TEST_P(AdoEngine, AOnePassReadGivesTheValuesOfTheFields)
{
    cn.Execute(QStringLiteral(
        "CREATE TABLE TMP_TIPOS (ID int NOT NULL PRIMARY KEY, C char(6) NULL, V varchar(20) NULL, N int NULL, "
        "G bigint NULL, F float NULL, M money NULL, X numeric(10,2) NULL, D datetime NULL, B bit NULL)"));
    cn.Execute(QStringLiteral(
        "INSERT INTO TMP_TIPOS (ID, C, V, N, G, F, M, X, D, B) VALUES "
        "(1, 'A', ' a b ', 1, 12345678901, 1.5, 10.25, 3.10, '20240305 10:30', 1), "
        "(2, 'A', ' a b ', 1, 12345678901, 1.5, 10.25, 3.10, '20240305 10:30', 1), "
        "(3, 'A ', ' a c ', -2147483648, -1, -0.5, -3.3333, -1.00, '20240306', 0), "
        "(4, NULL, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(5, NULL, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(6, 'ñandú', 'año ñ', 0, 0, 0, 0, 0, '18991230', 0), "
        "(7, 'ñandú', 'año ñ', 0, 0, 0, 0, 0, '18991230', 0), "
        "(8, 'A', ' a b ', 1, 12345678901, 1.5, 10.25, 3.10, '20240305 10:30', 1)"));
    // each row's values as a one-row answer makes them: nothing shared with a row above
    for (const char* sql : {"SELECT * FROM TMP_TIPOS",
                            "SELECT V, C, M * 2 AS M2, CONVERT(NVARCHAR, N) AS NT, D FROM TMP_TIPOS"}) {
        SCOPED_TRACE(sql);
        AdoRecordset paso;
        paso.Open(QString::fromLatin1(sql) + QStringLiteral(" ORDER BY ID"), &cn);
        ASSERT_EQ(paso.RecordCount(), 8);
        int textos = 0;
        for (int fila = 1; !paso.EOF_(); paso.MoveNext(), ++fila) {
            AdoRecordset una;
            una.Open(QString::fromLatin1(sql) + QStringLiteral(" WHERE ID = %1").arg(fila), &cn);
            ASSERT_EQ(una.RecordCount(), 1);
            for (int i = 0; i < paso.fieldCount(); ++i) {
                SCOPED_TRACE(fila);
                SCOPED_TRACE(paso.Fields(i).Name.toStdString());
                const QVariant esperado = una.Fields(i).Value();
                bool hecho = false;
                const QString texto = fila == 8 ? QString() : paso.textoDePaso(i, &hecho);
                if (hecho) {
                    ++textos;
                    EXPECT_TRUE(esperado.isNull() || esperado.typeId() == QMetaType::QString);
                    EXPECT_EQ(texto, esperado.isNull() ? QString() : esperado.toString());
                }
                if (fila != 8) {
                    bool nulo = false;
                    EXPECT_EQ(paso.enteroDePaso(i, &nulo), esperado.toLongLong());
                    EXPECT_EQ(nulo, esperado.isNull());
                }
                // on the last row the field is read first: its kept value
                const QVariant visto = fila == 8 ? (paso.Fields(i).Value(), paso.valorDePaso(i)) : paso.valorDePaso(i);
                EXPECT_EQ(paso.enteroDePaso(i), esperado.toLongLong());
                EXPECT_EQ(visto.typeId(), esperado.typeId());
                EXPECT_EQ(visto.isNull(), esperado.isNull());
                EXPECT_EQ(visto, esperado);
                EXPECT_EQ(paso.Fields(i).Value(), esperado);
            }
        }
        // nulls and stored texts come straight on both engines
        EXPECT_GT(textos, 10);
    }
}

// Rows handed to a reader as they are stepped give the texts and values of
// the whole answer read at once: texts that repeat the row above's, differ
// from it in one letter of the same length, nulls, amounts and dates; each
// row once, numbered from 0; an amount read on some rows only, and on the
// last once the rows are done, is that row's exact amount; the recordset
// ends open with its fields and no rows, and the next Open reads as usual.
TEST_P(AdoEngine, RowsReadAsTheyAreSteppedGiveTheWholeAnswer)
{
    cn.Execute(QStringLiteral(
        "CREATE TABLE TMP_PASO (ID int NOT NULL PRIMARY KEY, C char(6) NULL, V varchar(20) NULL, N int NULL, "
        "M money NULL, D datetime NULL)"));
    cn.Execute(QStringLiteral(
        "INSERT INTO TMP_PASO (ID, C, V, N, M, D) VALUES "
        "(1, 'A', ' a b ', 1, 10.25, '20240305 10:30'), (2, 'A', ' a b ', 1, 10.25, '20240305 10:30'), "
        "(3, 'B', ' a c ', 2, -3.3333, '20240306'), (4, NULL, NULL, NULL, NULL, NULL), "
        "(5, 'ñandú', 'año ñ', 0, 0, '18991230'), (6, 'ñandu', 'año n', 0, 0, '18991230'), "
        "(7, 'B', ' a c ', 2, -3.3333, '20240306')"));
    const QString sql = QStringLiteral("SELECT * FROM TMP_PASO ORDER BY ID");
    // a cell as the grid reads it: its text when it comes straight, else its value
    const auto celda = [](AdoRecordset& r, int i) {
        bool hecho = false;
        const QString t = r.textoDePaso(i, &hecho);
        return hecho ? QVariant(t) : r.valorDePaso(i);
    };
    // an amount read exactly: its ten-thousandths, or "null"
    const auto monto = [](AdoRecordset& r) {
        bool nulo = false;
        const Currency c = r.moneda(QStringLiteral("M"), &nulo);
        return nulo ? QStringLiteral("null") : QString::number(c.raw());
    };
    QList<QVariantList> enteras;
    QStringList montos;
    {
        AdoRecordset rs;
        rs.Open(sql, &cn);
        for (; !rs.EOF_(); rs.MoveNext()) {
            QVariantList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila << celda(rs, i);
            enteras << fila;
            montos << monto(rs);
        }
    }
    ASSERT_EQ(enteras.size(), 7);
    EXPECT_EQ(montos, (QStringList{QStringLiteral("102500"), QStringLiteral("102500"), QStringLiteral("-33333"),
                               QStringLiteral("null"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("-33333")}));
    QList<QVariantList> alPaso;
    QList<long> numeros;
    QStringList montosAlPaso;
    QString montoFinal;
    AdoRecordset rs;
    rs.leerAlPaso(
        [&](AdoRecordset& r, long numero) {
            numeros << numero;
            QVariantList fila;
            for (int i = 0; i < r.fieldCount(); ++i)
                fila << celda(r, i);
            alPaso << fila;
            if (numero % 2 == 0)
                montosAlPaso << monto(r);
        },
        [&](AdoRecordset& r, long) { montoFinal = monto(r); });
    rs.Open(sql, &cn);
    EXPECT_EQ(numeros, (QList<long>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(montosAlPaso, (QStringList{montos[0], montos[2], montos[4], montos[6]}));
    EXPECT_EQ(montoFinal, montos[6]);
    ASSERT_EQ(alPaso.size(), enteras.size());
    for (qsizetype f = 0; f < enteras.size(); ++f)
        for (qsizetype i = 0; i < enteras[f].size(); ++i) {
            SCOPED_TRACE(f);
            SCOPED_TRACE(i);
            EXPECT_EQ(alPaso[f][i].isNull(), enteras[f][i].isNull());
            EXPECT_EQ(alPaso[f][i], enteras[f][i]);
        }
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.fieldCount(), 6);
    EXPECT_TRUE(rs.EOF_());
    rs.Close();
    rs.Open(sql, &cn);
    EXPECT_EQ(rs.RecordCount(), 7);
    EXPECT_EQ(numeros.size(), 7);
}

// A field is found by its name in any case and with blanks around it, a
// name with letters beyond ASCII too; a name that is not there finds none.
TEST_P(AdoEngine, AFieldIsFoundByItsNameInAnyCase)
{
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT 1 AS IdArticulo, 2 AS [A\u00F1o], 3 AS X_2"), &cn);
    ASSERT_TRUE(rs.isOpen());
    const struct {
        const char16_t* nombre;
        int valor;   // -1: none
    } casos[] = {{u"IDARTICULO", 1}, {u"idarticulo", 1}, {u"  IdArticulo ", 1}, {u"x_2", 3},
                 {u"A\u00D1O", 2},   {u"a\u00F1o", 2},    {u"IdArticul", -1},    {u"IdArticuloX", -1},
                 {u"", -1},           {u"\u00F1", -1}};
    for (const auto& c : casos) {
        const QString nombre = QString::fromUtf16(c.nombre);
        SCOPED_TRACE(nombre.toStdString());
        AdoField* f = rs.findField(nombre);
        EXPECT_EQ(f ? f->Value().toInt() : -1, c.valor);
    }
}

// A table that another program makes again outside the schema: PostgreSQL
// gives its columns in small letters, in the new order; every name finds
// its own field, in any case, also in a statement kept from before.
TEST_P(AdoEngine, FieldsOfATableRemadeElsewhereAreFoundInAnyCase)
{
    cn.Execute(QStringLiteral("CREATE TABLE TMP_CASO (X int NULL, ID int NOT NULL PRIMARY KEY, Y int NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TMP_CASO (X, ID, Y) VALUES (1, 2, 3)"));
    const auto lee = [&](const QString& campo) {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT * FROM TMP_CASO WHERE ID = 2"), &cn);
        AdoField* f = rs.findField(campo);
        return f ? f->Value().toInt() : -1;
    };
    for (int i = 0; i < 3; ++i)   // kept by now
        EXPECT_EQ(lee(QStringLiteral("Y")), 3);

    AdoConnection otra;
    otra.Open(dbtest::cadena(base));
    otra.Execute(QStringLiteral("DROP TABLE TMP_CASO"));
    otra.Execute(QStringLiteral("CREATE TABLE TMP_CASO (Y int NULL, ID int NOT NULL PRIMARY KEY, X int NULL)"));
    otra.Execute(QStringLiteral("INSERT INTO TMP_CASO (Y, ID, X) VALUES (30, 2, 10)"));
    otra.Close();
    struct Caso {
        const char* campo;
        int valor;
    };
    for (const Caso& c : {Caso{"Y", 30}, Caso{"y", 30}, Caso{"Id", 2}, Caso{"X", 10}, Caso{"x", 10}})
        EXPECT_EQ(lee(QString::fromLatin1(c.campo)), c.valor) << c.campo;
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM TMP_CASO"), &cn);
    QStringList nombres;
    for (int i = 0; i < rs.fieldCount(); ++i)
        nombres << rs.Fields(i).Name;
    EXPECT_EQ(nombres.join(u',').toUpper(), QStringLiteral("Y,ID,X"));
}
