#pragma once
// The main connection (ModGlobal::gDB) on a copy of the suite's database,
// opened once per test suite, and small writers of the item,
// account and price rows the item routines read.

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QString>

#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "pgserver.h"
#include "plantilla.h"
#include "platform/utilidades.h"
#include "testsupport.h"

namespace arttest {

inline QString c25(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }
inline QString c4(const QString& c) { return Utilidades::FormateaCodigo(c, 4); }
inline QString q(const QString& v) { return DB_Dll::Comillas(v); }

inline void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

// Empties the tables the tests write (the template's demo rows included).
inline void vacia()
{
    for (const char* t : {"V_TARMENO", "V_MA_PRECIOS", "V_MA_PRECIOSCAB", "MA_CUENTAS", "S_TA_EQUIV",
                          "TA_CONFIGURACION"})
        ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

// Opens the main connection on `engine`, on a copy of the test template
// (the program's schema), the tables the tests write empty.
inline void abreBase(Engine engine, const QString& nombre)
{
    ModGlobal::liberarConexiones();
    ModGlobal::LiberaCacheCfg();
    ModGlobal::setNombreEjecutable(QString());
    DB_Dll& db = ModGlobal::gDB();
    if (engine == Engine::PostgreSQL) {
        PG_SERVER_OR_SKIP(pg);
    }
    QString error;
    const testsupport::BaseCopiada b = testsupport::basePlantilla(engine, nombre, &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    db.gServidor = b.servidor;
    db.gDBName = b.nombre;
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    db.gConnString.clear();
    db.SinMensajes = true;
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    vacia();
    db.gEsAdmin = true;
}

// Puts the program-wide settings back to an item master without
// configuration.
inline void reponeGlobales()
{
    ModGlobal::LiberaCacheCfg();
    ModGlobal::setNombreEjecutable(QString());
    ModGlobal::gTipoEAN.clear();
    ModGlobal::gUnidadKG.clear();
    ModGlobal::gAsignaLoteIng = false;
    ModGlobal::gAsignaLoteIngOP = false;
    ModGlobal::gRazonSocialPorUneg = false;
    ModGlobal::gUNegocio = QStringLiteral("   1");
    ModGlobal::gDB().SinMensajes = true;
    testsupport::op().clear();
}

inline void limpia()
{
    vacia();
    reponeGlobales();
}

// One item.  Code columns are written in their stored form (barcodes and
// supplier codes in 25 characters, units and business unit in 4).
inline void articulo(const QString& id, const QString& descripcion, const QMap<QString, QString>& otras = {})
{
    QString cols = QStringLiteral("IDARTICULO, DESCRIPCION");
    QString vals = q(c25(id)) + QStringLiteral(", ") + q(descripcion);
    for (auto it = otras.cbegin(); it != otras.cend(); ++it) {
        const QString k = it.key().toUpper();
        QString v = it.value();
        if (k.startsWith(QLatin1String("CODIGOBARRA")) || k == QLatin1String("CODIGOARTPROVEEDOR"))
            v = c25(v);
        else if (k == QLatin1String("IDUNIDAD") || k == QLatin1String("UD_TTE") || k.startsWith(QLatin1String("UMCB"))
                 || k == QLatin1String("IDTIPO"))
            v = c4(v);
        cols += QStringLiteral(", ") + it.key();
        vals += QStringLiteral(", ") + (k == QLatin1String("SUSPENDIDO") ? v : q(v));
    }
    ejecuta(QStringLiteral("INSERT INTO V_TARMENO (%1) VALUES (%2)").arg(cols, vals));
}

inline void cfg(const QString& clave, const QString& valor)
{
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (%1, 'DATOS', %2, '')")
                .arg(q(clave), q(valor)));
}

// Rows of a query, each row its columns trimmed and joined by "|".
inline QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            cols << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
        }
        out << cols.join(u'|');
    }
    return out;
}

inline std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i)
{
    return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace arttest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("] [")).toStdString() << ']'; }
QT_END_NAMESPACE
