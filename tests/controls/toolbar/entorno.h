#pragma once
// Station set-up shared by the command bar tests: the suite's INI file in
// the station folder, the user, computer and command line the look-ups see.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "controls/toolbar/modutilvelbar.h"
#include "platform/sistema.h"

class EntornoBarra : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("USERNAME", "ANA");
        qputenv("COMPUTERNAME", "CAJA01");
        qunsetenv("ZMK_DBNAME");
        qunsetenv("GDBNAME");
        qunsetenv("DBNAME");
        linea("@dbname=GESTION;");
        borraIni();
    }
    void TearDown() override
    {
        borraIni();
        ModUtilVelBar::setLineaComandos(nullptr);
        qunsetenv("USERNAME");
        qunsetenv("COMPUTERNAME");
    }
    static QString rutaIni() { return QDir(Sistema::CarpetaPrograma()).filePath("Kestrum.INI"); }
    static void borraIni() { QFile::remove(rutaIni()); }
    static void escribeIni(const QByteArray& text)
    {
        QFile f(rutaIni());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static void linea(const QString& l)
    {
        ModUtilVelBar::setLineaComandos([l] { return l; });
    }
};
