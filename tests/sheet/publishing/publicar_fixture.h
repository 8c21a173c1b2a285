/*
 * Gives each test a freshly created SQLite demo database, starts the publishing window on it
 * through Publicar::Main and restores the process-wide hooks afterwards. SetUp has to finish
 * before arranca, because the connection string built by linea names the database created there.
 * Tests then read or change rows over a second, short-lived connection and judge a run by the
 * scripted operator's prompts, the codes in fines and the log lines. Derived fixtures that
 * override SetUp or TearDown must also call the ones here, since the hooks are shared statics.
 */
#pragma once
// The publishing program started as its operator starts it: a fresh demo
// database, the program's own start-up (Publicar::Main) with the suite's
// parameter string, the scripted operator and the program's end recorded.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QSqlError>
#include <QSqlQuery>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/cp1252.h"
#include "platform/programa.h"
#include "plantilla.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/operadordesatendido.h"
#include "sheet/publishing/publicar.h"
#include "testsupport.h"

namespace publicartest {

class ProgramaPublicar : public ::testing::Test {
protected:
    // SetUp reads this and articulos, so a derived fixture has to change them before calling it,
    // as Publicacion does with PUBLICAR108.
    QString base = QStringLiteral("PUBLICAR105");
    int articulos = 30;   // demo items
    std::vector<int> fines;   // codes the program ended with
    std::function<QString()> nombreOriginal;

    void SetUp() override
    {
        testsupport::op().clear();
        testsupport::op().defaultAnswer = Msg::Cancel;
        ModGlobal::FinDeSesion();
        // Must come before the demo is loaded, because guardaClave hashes its passwords through
        // Claves::Hash.
        Claves::setIteraciones(1000);
        QString error;
        QFile::remove(ConnString::sqliteFileFor(base));
        ASSERT_TRUE(Esquema::crearBaseSqlite(base, &error)) << error.toStdString();
        {
            // The block closes the loading connection before a test starts the program on the same
            // file.
            AdoConnection cn;
            cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
            DemoData::Opciones o;
            o.articulos = articulos;
            o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
            ASSERT_TRUE(DemoData::cargar(cn, o, &error)) << error.toStdString();
            cn.Close();
        }
        // The hook is returned by reference and replaced for the whole process, so the old one is
        // kept for TearDown.
        nombreOriginal = Publicar::nombreEjecutable();
        Publicar::nombreEjecutable() = [] { return QStringLiteral("Articulos-Publicar"); };
        // The lambda captures this fixture, so TearDown has to unset it before the object dies.
        Programa::setHandler([this](int c) { fines.push_back(c); });
        QFile::remove(Publicar::RutaRegistro());
    }

    void TearDown() override
    {
        // The window goes first, while the hooks and its database still exist; deleting null does
        // nothing if no window was started.
        delete Publicar::actual();
        Publicar::nombreEjecutable() = nombreOriginal;
        Programa::setHandler({});
        ModGlobal::FinDeSesion();
        testsupport::reinstalaOperador();
        Claves::setIteraciones(0);
        Ganchos::restablece();
        testsupport::op().clear();
        QFile::remove(ConnString::sqliteFileFor(base));
    }

    // Statements and reads on the demo database, beside the program's own
    // connection.
    void sql(const QString& sentencia)
    {
        {
            QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("publicar_prueba"), base);
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(sentencia)) << q.lastError().text().toStdString() << " " << sentencia.toStdString();
            c.close();
        }
        // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed, hence
        // the inner block.
        QSqlDatabase::removeDatabase(QStringLiteral("publicar_prueba"));
    }
    // Gives an invalid QVariant when the query fails or has no row, which toInt turns into 0 and
    // toString into empty text.
    QVariant valor(const QString& consulta)
    {
        QVariant v;
        {
            QSqlDatabase c = testsupport::conexionSqlite(QStringLiteral("publicar_prueba"), base);
            QSqlQuery q(c);
            if (q.exec(consulta) && q.next())
                v = q.value(0);
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("publicar_prueba"));
        return v;
    }
    void cfg(const QString& clave, const QString& v)
    {
        sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('" + clave + "', 'DATOS', '" + v + "', '')");
    }
    QVariant cfgGuardada(const QString& clave)
    {
        return valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '" + clave + "'");
    }
    // The store's row of the points of sale.
    void filaTienda(const QString& servidor, const QString& baseTienda, const QString& usuario, const QString& clave,
                    const QString& puerto, const QString& codigo = QStringLiteral("9999"))
    {
        // A null clave is stored as SQL NULL, while an empty one becomes ''; %5 is therefore
        // unquoted in the template.
        sql(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, Usuario, Password, Puerto, "
                           "INTERNET, BAJA) VALUES ('%1', 'Tienda Catalogo', '%2', '%3', '%4', %5, '%6', 1, 0)")
                .arg(codigo, servidor, baseTienda, usuario, clave.isNull() ? QStringLiteral("NULL") : "'" + clave + "'",
                     puerto));
    }

    QString linea(const QString& adicional) const
    {
        return "@Server=sqlite;@DbName=" + base + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;"
             + "@ParametroAdicional=" + adicional + ";";
    }
    // With "1|AUTOMATICO" the tests expect ProgramaTerminado instead of a returned window, and
    // reach the window through Publicar::actual().
    FrmSubirWeb* arranca(const QString& adicional) { return Publicar::Main(linea(adicional)); }

    // The prompts since the last call, as "title|style|text" ("abre|" +
    // the address for what was opened outside).
    static QStringList avisos()
    {
        QStringList r;
        for (const OperatorPrompt& p : testsupport::op().prompts())
            r << (p.kind == OperatorPrompt::OpenExternal ? QStringLiteral("abre|") + p.text
                                                         : p.title + "|" + QString::number(p.style) + "|" + p.text);
        // Reading empties the record, so a bare avisos() before a click discards the start-up
        // prompts.
        testsupport::op().clear();
        return r;
    }
    // A station setting of Kestrum.INI ("" removes it).
    static void ini(const QString& seccion, const QString& clave, const QString& valor)
    {
        ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), seccion, clave, valor));
    }
    // Replaces the text of a box as the operator does.
    static void escribe(QLineEdit* caja, const QString& texto)
    {
        // Real key events make the box emit textEdited, which setText would not.
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }

    // Lines of publicar.log.
    static QStringList registro()
    {
        QStringList l;
        // The read's result is not checked, so callers test the list's size before taking its last
        // line.
        Cp1252::readLines(Publicar::RutaRegistro(), &l);
        return l;
    }
};

}  // namespace publicartest
