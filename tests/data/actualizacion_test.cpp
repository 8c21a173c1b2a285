// A database brought to the current version by an earlier build gets what
// the version's script gained since, through `articulos-datos --actualizar`
// as the operator runs it, on every engine the program runs on.
#include <gtest/gtest.h>

#include <QProcess>

#include "data/ado.h"
#include "data/esquema.h"
#include "engine_util.h"

namespace {

class ActualizacionBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::crearBase(GetParam(), QStringLiteral("V7ANTERIOR"), b_);
        RETURN_IF_SKIPPED_OR_FAILED();
        cn_.Open(dbtest::cadena(b_));
        QString error;
        ASSERT_TRUE(Esquema::instalar(cn_, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        cn_.Close();
        if (b_.motor == Engine::SQLite)
            QFile::remove(ConnString::sqliteFileFor(b_.nombre));
    }
    void ejecuta(const QString& sql)
    {
        try {
            cn_.Execute(sql);
        } catch (const AdoException& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.description().toStdString();
        }
    }
    // the first value of a one-row statement; -1 when it has none
    int valor(const QString& sql)
    {
        AdoRecordset rs;
        rs.Open(sql, &cn_);
        return rs.isOpen() && !rs.EOF_() && !rs.value(0).isNull() ? rs.value(0).toInt() : -1;
    }
    bool tieneIndice(const char* tabla, const char* indice)
    {
        return valor(QStringLiteral("SELECT INDEXPROPERTY(OBJECT_ID('%1'), '%2', 'IndexID')")
                         .arg(QLatin1String(tabla), QLatin1String(indice)))
               > 0;
    }
    bool tieneColumna(const char* tabla, const char* columna)
    {
        return valor(QStringLiteral("SELECT COL_LENGTH('%1', '%2')").arg(QLatin1String(tabla), QLatin1String(columna))) > 0;
    }
#ifdef ARTICULOS_DATOS_PATH
    std::pair<int, QString> actualiza()
    {
        QProcess p;
        QStringList args{QStringLiteral("--base"), b_.nombre, QStringLiteral("--actualizar")};
        if (b_.motor == Engine::PostgreSQL)
            args << QStringLiteral("--servidor") << b_.servidor;
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    }
#endif

    dbtest::BaseNueva b_;
    AdoConnection cn_;
};

// The database as a build before the sheet's indexes and the drafts' cost
// inputs left it: at the current version, with the fingerprint of the
// shorter script.  --actualizar adds them, and the program's own tables
// keep their rows.
TEST_P(ActualizacionBase, AVersionSevenMadeBeforeItsScriptGrewGetsTheIndexesAndTheDraftColumns)
{
#ifndef ARTICULOS_DATOS_PATH
    GTEST_SKIP() << "articulos-datos is not built here";
#else
    RETURN_IF_SKIPPED_OR_FAILED();
    ejecuta(QStringLiteral("DROP INDEX V_TARMENO.IX_V_TARMENO_SUSPENDIDO"));
    ejecuta(QStringLiteral("DROP INDEX V_TARMENO.IX_V_TARMENO_RUBRO"));
    ejecuta(QStringLiteral("DROP INDEX V_TARMENO.IX_V_TARMENO_FAMILIA"));
    ejecuta(QStringLiteral("CREATE INDEX IX_V_TARMENO_IDRUBRO ON V_TARMENO (IDRUBRO)"));
    // (the embedded engine's date columns carry the table's fix-up trigger:
    // the dates are dropped on the server alone)
    ejecuta(QStringLiteral("ALTER TABLE V_MA_PRECIOS_BORRADOR DROP COLUMN PORCSEGURO"));
    if (GetParam() == Engine::PostgreSQL)
        for (const char* c : {"FHDTODESDE", "FHDTOHASTA"})
            ejecuta(QStringLiteral("ALTER TABLE V_MA_PRECIOS_BORRADOR DROP COLUMN %1").arg(QLatin1String(c)));
    ejecuta(QStringLiteral("UPDATE VL_VERSIONESQUEMA SET HUELLA = '%1'").arg(QString(40, QLatin1Char('0'))));
    ejecuta(QStringLiteral("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('  77', 'GUARDADO')"));
    ASSERT_FALSE(tieneIndice("V_TARMENO", "IX_V_TARMENO_SUSPENDIDO"));
    ASSERT_FALSE(tieneColumna("V_MA_PRECIOS_BORRADOR", "PORCSEGURO"));
    ASSERT_EQ(Esquema::versionInstalada(cn_), Esquema::versionActual());

    const auto [rc, texto] = actualiza();
    EXPECT_EQ(rc, 0) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("al dia (version %1)").arg(Esquema::versionActual()))) << texto.toStdString();
    EXPECT_TRUE(tieneIndice("V_TARMENO", "IX_V_TARMENO_SUSPENDIDO"));
    EXPECT_TRUE(tieneIndice("V_TARMENO", "IX_V_TARMENO_RUBRO"));
    EXPECT_TRUE(tieneIndice("V_TARMENO", "IX_V_TARMENO_FAMILIA"));
    EXPECT_FALSE(tieneIndice("V_TARMENO", "IX_V_TARMENO_IDRUBRO"));
    for (const char* c : {"PORCSEGURO", "FHDTODESDE", "FHDTOHASTA"})
        EXPECT_TRUE(tieneColumna("V_MA_PRECIOS_BORRADOR", c)) << c;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_RUBROS WHERE IDRUBRO = '  77'")), 1);

    // recorded now: a second run leaves the database as it is
    ejecuta(QStringLiteral("DROP INDEX V_TARMENO.IX_V_TARMENO_SUSPENDIDO"));
    EXPECT_EQ(actualiza().first, 0);
    EXPECT_FALSE(tieneIndice("V_TARMENO", "IX_V_TARMENO_SUSPENDIDO"));
#endif
}

INSTANTIATE_TEST_SUITE_P(Motores, ActualizacionBase, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
