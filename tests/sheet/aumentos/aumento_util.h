#pragma once
// Fixture pieces of the mass increase's tests: items and sale lists written
// straight into the session's database, and their stored values read back.

#include "../priceeditor/precios_util.h"
#include <QSqlError>
#include <QSqlQuery>

#include "data/db_dll.h"
#include "plantilla.h"
#include "replication/sentenciafila.h"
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

// The office's sale lists copied into the database of `b` (its own rows
// replaced), row by row with their own statements.
inline void copiaPrecios(const testsupport::BaseCopiada& b)
{
    AdoConnection otra;
    otra.Open(testsupport::cadenaConexion(b));
    otra.Execute("DELETE FROM V_MA_PRECIOS");
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT * FROM V_MA_PRECIOS", nullptr, &rs);
    QStringList columnas;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare("ID", Qt::CaseInsensitive) != 0)
            columnas << rs.Fields(i).Name;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        otra.Execute(ModGruposEmp::SentenciasFila::Insert("V_MA_PRECIOS", columnas,
                                                         ModGruposEmp::SentenciasFila::LeeFila(rs)));
    otra.Close();
}

// Every row of the sale lists, every column but the identity, each value
// in one form whatever the engine.
inline QStringList precios(AdoConnection& cn)
{
    QStringList out;
    AdoRecordset rs;
    cn.Execute("SELECT * FROM V_MA_PRECIOS ORDER BY IDARTICULO, TIPOLISTA, IDLISTA", nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            AdoField& c = rs.Fields(i);
            if (c.Name.compare("ID", Qt::CaseInsensitive) == 0)
                continue;
            const QVariant v = c.Value();
            QString t;
            if (v.isNull())
                t = "NULL";
            else if (c.Type == AdoType::Currency || c.Type == AdoType::Numeric || c.Type == AdoType::Decimal
                     || c.Type == AdoType::Double || c.Type == AdoType::Single)
                t = Currency::fromVariant(v).toString();
            else if (v.typeId() == QMetaType::QDateTime)
                t = v.toDateTime().toString(Qt::ISODateWithMs);
            else if (v.typeId() == QMetaType::Bool)
                t = v.toBool() ? "1" : "0";
            else
                t = v.toString().trimmed();
            f << c.Name.toUpper() + "=" + t;
        }
        out << f.join("|");
    }
    return out;
}

}  // namespace aumentotest
