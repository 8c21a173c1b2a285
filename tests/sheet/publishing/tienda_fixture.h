#pragma once
// The upload's tests: the suite's database (a copy of the demo template,
// from db/schema.sql) as the main connection, and the store's database on
// the test MariaDB server with the tables of db/tienda.sql, its port given
// to the program through Kestrum.INI [TiendaOnline] Puerto.

#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "mariaserver.h"
#include "platform/archivoini.h"
#include "plantilla.h"
#include "sheet/publishing/qolmysql.h"
#include "testsupport.h"
#include "ui/dll_display.h"

namespace tiendatest {

// Records what the upload shows on the calling window.
class VentanaPrueba : public QOLMySQL::VentanaSubida {
public:
    std::vector<std::pair<int, QString>> info;   // LblInfo(index, text), in order
    QStringList grabado;
    std::function<void(const QString&)> alMostrar;   // called after each LblInfo

    void LblGrabado(const QString& texto) override { grabado << texto; }
    void PicMsg(double, long, const QString&) override {}
    void LblInfo(int indice, const QString& texto) override
    {
        info.emplace_back(indice, texto);
        if (alMostrar)
            alMostrar(texto);
    }
    QStringList textos() const
    {
        QStringList t;
        for (const auto& [i, s] : info)
            t << s;
        return t;
    }
};

inline void iniPuerto(int puerto)
{
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("TiendaOnline"),
                                      QStringLiteral("Puerto"), QString::number(puerto)));
}

// Rows of a query on a connection, columns joined by "|", NULL as "NULL".
inline QStringList filas(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    QStringList out;
    if (!q.exec(sql)) {
        out << QStringLiteral("ERROR ") + q.lastError().text();
        return out;
    }
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << cols.join(u'|');
    }
    return out;
}

// Rows of a query on the store's database `tienda`, through a connection of
// the test's own.
inline QStringList filasTienda(const QString& tienda, const QString& sql)
{
    const QString nombre = QStringLiteral("prueba_filas_tienda");
    QStringList r;
    {
        QSqlDatabase c = testsupport::openMaria(tienda, nombre);
        r = filas(c, sql);
        c.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return r;
}

// The suite's database: a copy of the demo template as ModGlobal::gDB.
inline void abreCopiaSuite(const QString& nombre, Engine motor = Engine::SQLite)
{
    ModGlobal::liberarConexiones();
    QString error;
    const auto b = testsupport::basePlantilla(motor, nombre, &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = b.servidor;
    db.gDBName = db.gUsuario = db.gUserPassWord = b.nombre;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
}

class Tienda : public ::testing::Test {
protected:
    testsupport::MariaServer* maria = nullptr;
    QString tienda;   // the store's database (its login and password too)

    void SetUp() override
    {
        testsupport::op().clear();
        testsupport::op().defaultAnswer = Msg::Cancel;
        ModGlobal::LiberaDisplay();
        abreSuite();
        if (HasFatalFailure())
            return;
        MARIA_SERVER_OR_SKIP(m);
        maria = m;
        tienda = maria->createDatabase(QStringLiteral("tienda"));
        ASSERT_FALSE(tienda.isEmpty()) << testsupport::MariaServer::lastError().toStdString();
        ASSERT_TRUE(maria->adminScript(Esquema::script(QStringLiteral("tienda.sql")), tienda))
            << testsupport::MariaServer::lastError().toStdString();
        iniPuerto(maria->port());
        ASSERT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    }

    void TearDown() override
    {
        ModGlobal::LiberaDisplay();
        if (maria && !maria->isRunning())
            maria->start();
    }

    void abreSuite(Engine motor = Engine::SQLite, const QString& nombre = QStringLiteral("SUBIDA"))
    {
        abreCopiaSuite(nombre, motor);
    }

    void suite(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

    // The store's rows, through a connection of the test's own.
    QStringList enTienda(const QString& sql)
    {
        const QString nombre = QStringLiteral("prueba_tienda");
        QStringList r;
        {
            QSqlDatabase c = testsupport::openMaria(tienda, nombre);
            r = c.isOpen() ? filas(c, sql) : QStringList{QStringLiteral("SIN CONEXION ") + c.lastError().text()};
            c.close();
        }
        QSqlDatabase::removeDatabase(nombre);
        return r;
    }
    bool enTiendaExec(const QString& sql) { return maria->adminExec(sql, tienda); }

    QOLMySQL::Resultado envia(const QString& modo, QOLMySQL::VentanaSubida* ventana, QString* lista = nullptr,
                              const QString& catalogo = QString(), int indice = 0)
    {
        QString l;
        QOLMySQL::Resultado r = QOLMySQL::EnviaInformacionWeb(catalogo, ventana, modo, indice, lista ? *lista : l);
        return r;
    }
};

}  // namespace tiendatest
