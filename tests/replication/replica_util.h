#pragma once
// A company group on one machine: the local database and points of sale as
// files of the test's station folder or databases of the private
// PostgreSQL server, the company group as one of those, and reads and
// writes on each of them without the program's own connections.

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QString>
#include <QVariant>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "pgserver.h"
#include "plantilla.h"
#include "replication/modgruposemp.h"
#include "testsupport.h"

namespace repltest {

using testsupport::BaseCopiada;

// One statement on a database of the group; false (and the reason in the
// test's output) when it failed.
inline bool ejecutaEn(const BaseCopiada& b, const QString& sql)
{
    try {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(b));
        cn.Execute(sql);
        return true;
    } catch (const AdoException& e) {
        ADD_FAILURE() << b.nombre.toStdString() << ": " << e.description().toStdString();
        return false;
    }
}

// The first column of the first row read there; a null value when there is
// none or the statement failed.
inline QVariant leeEn(const BaseCopiada& b, const QString& sql)
{
    try {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(b));
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
    } catch (const AdoException&) {
        return QVariant();
    }
}

inline void ejecutaLocal(const QString& sql)
{
    ModGlobal::gDB().gCnn().Execute(sql);
}

inline QVariant leeLocal(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
}

// A setting of the local database (main and auxiliary value).
inline void cfg(const QString& clave, const QString& valor, const QString& aux = QString())
{
    ejecutaLocal("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(clave));
    ejecutaLocal("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (" + DB_Dll::Comillas(clave)
                 + ", 'DATOS', " + DB_Dll::Comillas(valor) + ", " + DB_Dll::Comillas(aux) + ")");
}

// The company group: switched on, on database `b`, taking `tablas`.
inline void grupo(const BaseCopiada& b, const QString& tablas, const QString& tipos = "111")
{
    cfg("GRP_Deshabilitado", "0");
    cfg("GRP_Tablas", "", tablas);
    cfg("GRP_CHECKS", "");
    cfg("GRP_Server", b.servidor);
    cfg("GRP_Base", b.nombre);
    cfg("GRP_Tipos", tipos);
}

// A point of sale row; `columnas` and `valores` add to the defaults.
inline void punto(const QString& codigo, const BaseCopiada& b, const QString& columnas = QString(),
                  const QString& valores = QString())
{
    ejecutaLocal("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA, PEND_ARTICULOS, "
                 "PEND_PRECIOS, PEND_CLIENTES, PEND_PROVEEDORES, PEND_TABLAS"
                 + columnas + ") VALUES (" + DB_Dll::Comillas(codigo) + ", " + DB_Dll::Comillas("PUNTO " + codigo)
                 + ", " + DB_Dll::Comillas(b.servidor) + ", " + DB_Dll::Comillas(b.nombre) + ", 0, 0, 0, 0, 0, 0, 0"
                 + valores + ")");
}

// The local database and the databases made for one test, removed after it.
class Grupo : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        ModGlobal::gParametroAdicional.clear();
        local = base(Engine::SQLite, "REPL_LOCAL");
        if (local.nombre.isEmpty())
            return;
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = local.servidor;
        db.gDBName = db.gUsuario = db.gUserPassWord = local.nombre;
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
        ModGlobal::InicializaCacheCfg();
    }
    void TearDown() override
    {
        ModGruposEmp::CierraDestino();
        ModGlobal::liberarConexiones();
        for (const BaseCopiada& b : bases) {
            if (b.servidor.compare("sqlite", Qt::CaseInsensitive) == 0)
                QFile::remove(ConnString::sqliteFileFor(b.nombre));
            else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning())
                pg->dropDatabase(b.nombre);
        }
        testsupport::op().clear();
    }
    // A fresh copy of the demo template on the engine.
    BaseCopiada base(Engine e, const QString& nombre)
    {
        QString error;
        BaseCopiada b = testsupport::basePlantilla(e, nombre, &error);
        EXPECT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        bases.push_back(b);
        return b;
    }

    BaseCopiada local;
    std::vector<BaseCopiada> bases;
};

// Every row of the item and price tables the cost roll-up writes, one line
// each (the columns the replication carries).
inline QStringList filasCompuestos(const testsupport::BaseCopiada& b)
{
    struct Tabla {
        const char* nombre;
        const char* orden;
    };
    const Tabla tablas[] = {{"V_TARMENO", "IDARTICULO"},
                            {"V_MA_PRECIOS", "IDARTICULO, TIPOLISTA, IDLISTA"},
                            {"V_MA_PRECIOS_BORRADOR", "IDARTICULO, TIPOLISTA, IDLISTA"}};
    QStringList out;
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    for (const Tabla& t : tablas) {
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(t.nombre), QLatin1String(t.orden)),
                   nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString n = rs.Fields(i).Name.toUpper();
                if (n == "ID" || n == "IMAGE" || n == "IMAGEN" || n == "OBSERVACIONES" || n == "TRANSMISION"
                    || n == "RECEPCION" || n == "DESCRIPCIONADICIONAL")
                    continue;
                const QVariant x = rs.Fields(i).Value();
                v << n + "=" + (x.isNull() ? QStringLiteral("NULL") : x.toString().trimmed());
            }
            out << QLatin1String(t.nombre) + ": " + v.join('|');
        }
    }
    return out;
}

// What `b` holds unlike `esperado`, line by line (empty: the same).
inline std::string diferencia(const QStringList& b, const QStringList& esperado)
{
    QStringList d;
    const auto fila = [](const QString& x) { return x.section('|', 0, 0); };
    for (const QString& x : b) {
        if (esperado.contains(x))
            continue;
        // a row on both sides: the columns that differ
        QString otra;
        for (const QString& y : esperado)
            if (fila(y) == fila(x) && !b.contains(y))
                otra = y;
        if (otra.isEmpty()) {
            d << "+ " + x;
            continue;
        }
        const QStringList cx = x.split('|'), co = otra.split('|');
        QStringList cambios;
        for (int i = 0; i < cx.size(); ++i)
            if (cx[i] != co.value(i))
                cambios << cx[i] + " (" + co.value(i) + ")";
        d << "~ " + fila(x) + ": " + cambios.join(", ");
    }
    for (const QString& x : esperado)
        if (!b.contains(x) && std::none_of(b.begin(), b.end(), [&](const QString& y) { return fila(y) == fila(x); }))
            d << "- " + x;
    if (d.isEmpty() && b != esperado)
        d << "(same rows, other order)";
    return d.join(QLatin1Char(10)).toStdString();
}

}  // namespace repltest
