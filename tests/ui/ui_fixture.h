#pragma once
// The shared set-up of the window routine tests: the main connection on a
// fresh embedded database with the suite's tables, and the station's
// Kestrum.INI written per test.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "testsupport.h"

namespace uitest {

// Opens ModGlobal::gDB() on a new embedded database `nombre`.
inline void abreBase(const QString& nombre)
{
    ModGlobal::liberarConexiones();
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(nombre, &error)) << error.toStdString();
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = db.gUsuario = db.gUserPassWord = nombre;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
}

// Rows of a query, each row's columns joined by "|".
inline QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cols << rs.value(i).toString();
        out << cols.join(u'|');
    }
    return out;
}

inline void borraIni() { QFile::remove(ArchivoIni::RutaArchivo(QStringLiteral("Kestrum.INI"))); }
inline void iniEstilo(const QString& seccion, const QString& clave, const QString& valor)
{
    ASSERT_TRUE(ArchivoIni().GrabaIni(QStringLiteral("Kestrum.INI"), seccion, clave, valor));
}

}  // namespace uitest

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("] [")).toStdString() << ']'; }
QT_END_NAMESPACE
