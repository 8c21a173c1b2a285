#include <gtest/gtest.h>

#include "controls/toolbar/modutilvelbar.h"
#include "entorno.h"

using namespace ModUtilVelBar;

class IniBarra : public EntornoBarra {};

TEST_F(IniBarra, CommandLineEntries)
{
    struct Caso {
        const char* linea;
        const char* esperado;
    } casos[] = {
        {"@server=sqlite; @DbName=GESTION; @Usuario=ana;", "GESTION"},
        {"@dbname = \"Mi Base\" ; @x=1;", "Mi Base"},
        {"@usuario=ana; @dbname=HASTA EL FINAL", "HASTA EL FINAL"},
        // The first occurrence decides: a longer name ahead hides the entry.
        {"@dbnameX=OTRA; @dbname=GESTION;", ""},
        {"@dbname GESTION;", ""},
        {"", ""},
    };
    for (const Caso& c : casos) {
        linea(QString::fromUtf8(c.linea));
        EXPECT_EQ(LeeParametro("@dbname"), QString::fromUtf8(c.esperado)) << c.linea;
    }
}

TEST_F(IniBarra, DatabaseAndUserNamesFallBackInOrder)
{
    linea("@DbName=GESTION;");
    EXPECT_EQ(ObtieneBaseDatos(), "GESTION");
    linea("@usuario=ana;");
    qputenv("GDBNAME", " SEGUNDA ");
    qputenv("DBNAME", "TERCERA");
    EXPECT_EQ(ObtieneBaseDatos(), "SEGUNDA");
    qunsetenv("GDBNAME");
    qunsetenv("DBNAME");
    EXPECT_EQ(ObtieneBaseDatos(), "DEFAULT");

    EXPECT_EQ(ObtieneUsuario(), "ANA");
    qunsetenv("USERNAME");
    // Without the Windows variable the workstation's login name is used.
    EXPECT_EQ(ObtieneUsuario(), Sistema::UsuarioWindows());
    qunsetenv("COMPUTERNAME");
    EXPECT_EQ(ObtieneEquipo(), Sistema::NombrePC());
}

TEST_F(IniBarra, PathsAndDirectReads)
{
    EXPECT_EQ(AgregaBarraFinal(" /x/y/ "), "/x/y/");
    EXPECT_EQ(AgregaBarraFinal("/x/y"), "/x/y/");
    EXPECT_EQ(AgregaBarraFinal("C:\\x"), "C:\\x\\");
    EXPECT_EQ(AgregaBarraFinal("   "), "");
    EXPECT_EQ(ArmaRutaIni("  "), "");
    EXPECT_EQ(ArmaRutaIni("/otra/parte.ini"), "/otra/parte.ini");

    // A bare name is read in the station folder, its case ignored.
    escribeIni("[DariduZovadav]\r\nPathSistema=C:\\Kestrum\\\r\nVacio=\r\n");
    EXPECT_EQ(LeeIni("kestrum.ini", "dariduzovadav", "PathSistema", "d"), "C:\\Kestrum\\");
    EXPECT_EQ(LeeIni("Kestrum.INI", "DariduZovadav", "Vacio", "d"), "d");
    EXPECT_EQ(LeeIni("Kestrum.INI", "DariduZovadav", "Falta", "d"), "d");
    EXPECT_EQ(LeeIni("", "DariduZovadav", "PathSistema", "d"), "d");
}

TEST_F(IniBarra, StyleOfUserAndDatabase)
{
    struct Caso {
        const char* ini;
        int estilo;
    } casos[] = {
        // Stored 0..4 become bar styles 1..5, anything else 2.
        {"[ANA_GESTIONStyles]\r\nStyles=3\r\n", 4},
        {"[ANA_GESTIONStyles]\r\nStyles=1\r\n", 2},
        {"[ANA_GESTIONStyles]\r\nStyles=7\r\n", 2},
        // 150 is no stored style: the next candidate holds it.
        {"[ANAStyles]\r\nStyles=150\r\n[CAJA01|ANAStyles]\r\nStyles=0\r\n", 1},
        {"[GESTION_GESTIONStyles]\r\nStyles=4\r\n", 5},
        // No candidate: the first section ending in "Styles" serves.
        {"[Otra]\r\nx=1\r\n[ZZ Styles]\r\nStyles=2\r\n", 3},
        // A style past 16 bits ends the search as if nothing had been found.
        {"[ANAStyles]\r\nStyles=70000\r\n[ANA_GESTIONStyles]\r\nStyles=3\r\n", 1},
        // Nothing anywhere: the library's default "0" gives style 1.
        {"[Nada]\r\nx=1\r\n", 1},
    };
    for (const Caso& c : casos) {
        escribeIni(c.ini);
        EXPECT_EQ(EstiloUsuario("ana", "gestion"), c.estilo) << c.ini;
    }
    borraIni();
    EXPECT_EQ(EstiloUsuario("", ""), 1);
    EXPECT_EQ(BuscaSeccionStyles("Kestrum.INI"), "");

    escribeIni("[CAJA01|ANA_GESTIONStyles]\r\nStyles=2\r\n");
    EXPECT_EQ(BuscaSeccionEstilo("Kestrum.INI", "ana", "gestion"), "CAJA01|ANA_GESTIONStyles");
    // Blank names come from the environment and the command line.
    EXPECT_EQ(EstiloUsuario(" ", ""), 3);
}

TEST(ConvierteEstilo, StoredToBarStyles)
{
    const int esperado[] = {2, 1, 2, 3, 4, 5, 2, 2};
    for (int n = -1; n <= 6; ++n)
        EXPECT_EQ(ConvierteEstilo(n), esperado[n + 1]) << n;
}
