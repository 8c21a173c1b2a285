#pragma once
// Two stations on one office database, on SQLite or on the PostgreSQL test
// server: the program under test is station A, started through its own
// start-up on the demo; station B is a connection of its own that changes
// or deletes rows between A's load and A's save, as another program of the
// suite would.

#include <gtest/gtest.h>

#include <QString>

#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "platform/utilidades.h"
#include "session/claves.h"
#include "testsupport.h"
#include "variants/tablasarticulo.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace dosestaciones {

class DosEstaciones : public ::testing::TestWithParam<Engine> {
protected:
    // The demo on the test's engine, closed again: the program opens it.
    void creaOficina(const char* nombre)
    {
        QString error;
        if (GetParam() == Engine::SQLite) {
            ASSERT_TRUE(ventanatest::creaBaseArranque(QString::fromLatin1(nombre), 20, &error)) << error.toStdString();
            b_.motor = Engine::SQLite;
            b_.servidor = QStringLiteral("sqlite");
            b_.nombre = QString::fromLatin1(nombre);
            return;
        }
        dbtest::crearBase(Engine::PostgreSQL, QString::fromLatin1(nombre), b_);
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::abrir(ModGlobal::gDB(), b_);
        Claves::setIteraciones(1000);
        DemoData::Opciones o;
        o.articulos = 20;
        o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
        ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
        ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
        ventanatest::cierraBase();
    }
    // The program's command line on the office.
    QString linea(const QString& extra = {}) const
    {
        return "@Server=" + b_.servidor + ";@DbName=" + b_.nombre
               + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;" + extra;
    }
    // Station B's statements, on a connection of its own.
    void estacionB(const QStringList& sentencias)
    {
        AdoConnection cn;
        cn.Open(dbtest::cadena(b_));
        for (const QString& s : sentencias)
            cn.Execute(s);
        cn.Close();
    }
    // Item `codigo` and every row that names it, deleted at station B.
    void borraEnB(const QString& codigo)
    {
        estacionB(TablasArticulo::SentenciasBaja(Utilidades::FormateaCodigo(codigo, 25)));
    }
    void TearDown() override
    {
        if (ModGlobal::gDB().gOpenFlag)
            ventanatest::cierraBase();
        if (b_.motor == Engine::SQLite)
            ventanatest::limpiaArranque(nullptr, b_.nombre);
        Claves::setIteraciones(0);
        testsupport::op().clear();
    }

    dbtest::BaseNueva b_;
};

// The rows changed since `antes` (Volcado), but the search index that the
// database keeps from the item rows by itself.
inline QStringList Cambios(const QStringList& antes)
{
    QStringList r;
    for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado()))
        if (!l.mid(2).startsWith(QStringLiteral("VL_"), Qt::CaseInsensitive))
            r << l;
    return r;
}

// The texts of the messages the operator was shown.
inline QString mensajes()
{
    QStringList r;
    for (const QString& m : testsupport::op().messages())
        r << m;
    return r.join(QStringLiteral(" | "));
}

}  // namespace dosestaciones
