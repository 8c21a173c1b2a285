#pragma once
// A database of the suite's schema with a few rubros, items and settings,
// on either engine, shared by the tests of one binary.

#include <QElapsedTimer>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTest>

#include "../../data/engine_util.h"
#include "controls/codesearch/busquedacodigo.h"
#include "data/ado.h"
#include "data/esquema.h"

namespace busqfx {

// A new database `nombre` of the schema holding `filas`; its connection
// text, empty (with the test failed or skipped) when the engine is not there.
inline QString nuevaBase(Engine motor, const QString& nombre, const QStringList& filas)
{
    dbtest::BaseNueva b;
    dbtest::crearBase(motor, nombre, b);
    if (b.servidor.isEmpty())
        return {};
    const QString cadena = dbtest::cadena(b);
    AdoConnection cn;
    cn.Open(cadena);
    QString error;
    if (!Esquema::instalar(cn, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    for (const QString& s : filas)
        cn.Execute(s);
    return cadena;
}

// Creates the database once per engine and fills it; the connection text
// the box is given.
inline QString base(Engine motor)
{
    static QString cs[3];
    const int i = motor == Engine::PostgreSQL ? 1 : 0;
    if (!cs[i].isEmpty())
        return cs[i];
    const QStringList filas = {
        "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  12', 'BEBIDAS SIN ALCOHOL')",
        "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  13', 'BEBIDAS CON ALCOHOL')",
        "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  14', 'ALMACEN')",
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('ABCDEFGHIJ0123456789', 'TORNILLO LARGO')",
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('                      123', 'TUERCA')",
        "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Suspendido) VALUES ('                      124', 'TUERCA VIEJA', 1)",
        "INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('ADMIN', 'kestrum', 'D010301')",
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('Mensaje_Bienvenida', 'DATOS', '', 'Hola')",
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('OtraClave', 'DATOS', '', 'Hola')",
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('ClaveNula', 'DATOS', NULL, NULL)",
    };
    cs[i] = nuevaBase(motor, QStringLiteral("BUSQCOD"), filas);
    return cs[i];
}

// Waits (the window's events running) until `listo` holds.
template <class F>
bool hasta(F listo, int msMax = 20000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (!listo() && reloj.elapsed() < msMax)
        QTest::qWait(2);
    return listo();
}

// The box's list once its search has answered, the window's events
// running meanwhile as they do for the operator.
inline QListWidget* lista(BusquedaCodigo* caja, int msMax = 20000)
{
    QElapsedTimer reloj;
    reloj.start();
    while (caja->buscando() && reloj.elapsed() < msMax)
        QTest::qWait(2);
    EXPECT_FALSE(caja->buscando());
    return caja->LstBusqueda();
}

}  // namespace busqfx
