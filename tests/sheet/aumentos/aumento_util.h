#pragma once
// Fixture pieces of the mass increase's tests: items and sale lists written
// straight into the session's database, and their stored values read back.

#include "../priceeditor/precios_util.h"
#include <QSqlError>
#include <QSqlQuery>

#include "data/db_dll.h"
#include "platform/utilidades.h"

namespace aumentotest {

using namespace preciostest;

inline QString q(const QString& t) { return DB_Dll::Comillas(t); }
inline QString cod(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }

// An item with the given columns ("PRECIO1 = 100, DTO1 = 10"); the rest
// Null, rate 21.
inline void articulo(const QString& c, const QString& columnas = QString())
{
    ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + q(cod(c)));
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = " + q(cod(c)));
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TASAIVA) VALUES (" + q(cod(c)) + ", 'PRUEBA', 21)");
    if (!columnas.isEmpty())
        ejecuta("UPDATE V_TARMENO SET " + columnas + " WHERE IDARTICULO = " + q(cod(c)));
}

// A sale-list row of item `c`.
inline void lista(const QString& c, const QString& idLista, const QString& utilidad, int conIva = 0,
                  const QString& precio4 = QStringLiteral("1"))
{
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, UTILIDAD, PRECIO3, PRECIO4, CONIVA) "
            "VALUES (" + q(Utilidades::FormateaCodigo(idLista, 4)) + ", 'V', " + q(cod(c)) + ", 1, " + utilidad
            + ", 1, " + precio4 + ", " + QString::number(conIva) + ")");
}

inline Currency importe(const QString& sql) { return Currency::fromVariant(valor(sql)); }

inline Currency deArticulo(const QString& c, const QString& columna)
{
    return importe("SELECT " + columna + " FROM V_TARMENO WHERE IDARTICULO = " + q(cod(c)));
}

inline Currency deLista(const QString& c, const QString& idLista, const QString& columna,
                        const QString& tabla = QStringLiteral("V_MA_PRECIOS"))
{
    return importe("SELECT " + columna + " FROM " + tabla + " WHERE TIPOLISTA = 'V' AND IDARTICULO = " + q(cod(c))
                   + " AND IDLISTA = " + q(Utilidades::FormateaCodigo(idLista, 4)));
}

// A SQLite trigger that refuses `accion` ("UPDATE OF PRECIO4 ON
// V_MA_PRECIOS WHEN NEW.IDLISTA = '  92'") with `texto`, on the session's
// database; gone with DROP TRIGGER.
inline void trigger(const QString& nombre, const QString& accion, const QString& texto)
{
    QString error;
    {
        QSqlDatabase cn = testsupport::conexionSqlite("trigger_aumento", ModGlobal::gDB().gDBName, &error);
        ASSERT_TRUE(cn.isOpen()) << error.toStdString();
        QSqlQuery q(cn);
        ASSERT_TRUE(q.exec("CREATE TRIGGER " + nombre + " BEFORE " + accion + " BEGIN SELECT RAISE(ABORT, '" + texto
                           + "'); END"))
            << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("trigger_aumento");
}

inline Currency cur(double d) { return Currency::fromDouble(d); }

}  // namespace aumentotest
