#pragma once
// The start-up tests of the printing folder: a fresh demo database and the
// program started on it with the suite's parameter string.

#include <gtest/gtest.h>

#include <QString>

#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "session/articulos.h"
#include "session/claves.h"

namespace demotest {

// A fresh SQLite demo database `base`; the passwords hashed as the demo
// stores them.
inline ::testing::AssertionResult creaBaseDemo(const QString& base)
{
    QString error;
    if (!Esquema::crearBaseSqlite(base, &error))
        return ::testing::AssertionFailure() << error.toStdString();
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=") + base + QStringLiteral(";"));
    if (!cn.isOpen())
        return ::testing::AssertionFailure() << "no se abrió " << base.toStdString();
    DemoData::Opciones op;
    op.guardaClave = Claves::Hash;
    if (!DemoData::cargar(cn, op, &error))
        return ::testing::AssertionFailure() << error.toStdString();
    return ::testing::AssertionSuccess();
}

// The program started on `base` as the administrator at till 1.
inline void arrancaSobre(const QString& base)
{
    Articulos::Main(QStringLiteral("@Server=sqlite; @DbName=") + base
                    + QStringLiteral("; @Usuario=ADMIN; @Password=admin; @UsuarioLogeado=ADMIN; @Caja=1;"));
}

}  // namespace demotest
