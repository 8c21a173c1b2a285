/*
 * Checks the text in which one program hands a session to another, a run of "@name=value;"
 * entries. The writers for the launcher, the shortcut and the station's INI are compared with
 * exact strings, which are then read back with LeeSesion. Further tests fix the rules of the
 * single-entry readers Lee, Valor and Bandera, including entries that are missing or left open.
 * The last test covers taking the host out of a server name.
 */
#include <gtest/gtest.h>

#include "imprime.h"

#include "session/cadenaparametros.h"
#include "session/conexion.h"

namespace {
namespace CP = CadenaParametros;

TEST(CadenaParametros, LauncherStringReadsBack)
{
    const QString s = CP::ParaLanzador("SRV1", "EMPRESA", "ANA", "secreta", "", "2");
    EXPECT_EQ(s, " ; @server=SRV1; @dbname=EMPRESA; @usuario=ANA; @Password=secreta; "
                 "@ParametroAdicional=; vlnq@ ; @UsuarioLogeado = ANA; @Caja=2;");
    const CP::Sesion r = CP::LeeSesion(s, true);
    EXPECT_EQ(r.servidor, "SRV1");
    EXPECT_FALSE(r.oracle);
    EXPECT_EQ(r.dbName, "EMPRESA");
    EXPECT_EQ(r.usuario, "ANA");
    EXPECT_EQ(r.usuarioLogeado, "ANA");
    EXPECT_TRUE(r.hayPassword);
    EXPECT_EQ(r.passwordUsuario, "secreta");
    EXPECT_EQ(r.caja, "2");
    EXPECT_EQ(r.parametroAdicional, "");
    EXPECT_EQ(r.menu, "");
}

TEST(CadenaParametros, PasswordEqualToDatabaseIsHandedOverOnlyWhenAllowed)
{
    // The password "empresa" equals the database name "EMPRESA" except for case. With the flag on,
    // the reader gives "~ ~" in its place, so the comparison ignores case.
    const QString s = CP::ParaLanzador("SRV1", "EMPRESA", "ANA", "empresa", "", "2");
    EXPECT_EQ(CP::LeeSesion(s, true).passwordUsuario, "~ ~");
    // Off (the default of a station): the value is a password like any other.
    EXPECT_EQ(CP::LeeSesion(s, false).passwordUsuario, "empresa");
}

TEST(CadenaParametros, ShortcutArguments)
{
    const QString s = CP::ParaAccesoDirecto("SRV1", "EMPRESA", "ANA");
    EXPECT_EQ(s, " ; @server=SRV1; @dbname=EMPRESA; @usuario=ANA; @Password=; @ParametroAdicional=; "
                 "vlnq@ ; @UsuarioLogeado = ; @Caja=;");
    // The logged-in user is empty in the string and is taken from @usuario, giving ANA. An empty
    // @Caja stays empty, because the default of 1 applies only when the entry is missing.
    const CP::Sesion r = CP::LeeSesion(s, true);
    EXPECT_TRUE(r.hayPassword);
    EXPECT_EQ(r.passwordUsuario, "");
    EXPECT_EQ(r.caja, "");
    EXPECT_EQ(r.usuarioLogeado, "ANA");
}

TEST(CadenaParametros, StationIniString)
{
    const QString s = CP::DesdeIni("SRV1", "EMPRESA", "ANA", "x");
    // This writer puts a blank after some of the equals signs. The reader trims it, so " EMPRESA"
    // comes back as "EMPRESA".
    EXPECT_EQ(s, "@server=SRV1; @dbname= EMPRESA; @usuario= ANA; @Password= x; "
                 "@ParametroAdicional=; @Caja=1;vlnq@");
    EXPECT_EQ(CP::LeeSesion(s, false).dbName, "EMPRESA");
    EXPECT_EQ(CP::Marcador().size(), 5);
}

TEST(CadenaParametros, ReaderRules)
{
    struct Caso { const char* linea; const char* nombre; const char* valor; };
    // A name matches without case and also as the beginning of a longer one, and the equals signs
    // are dropped from what follows up to the ";". For "@Cod" in "@Codigo=5;" the rest is "igo=5",
    // which becomes "igo5". Callers must therefore not use a name that begins another entry's
    // name.
    const Caso casos[] = {
        {"@Server = #ORA1 ; @DbName=X;", "@server", "#ORA1"},
        {"@SERVER=S1;@dbname=D;", "@Server", "S1"},
        {"@UsuarioLogeado = ANA;", "@Usuario", "Logeado  ANA"},
        {"@Codigo=5;", "@Cod", "igo5"},
        {"@a=x=y;", "@a", "xy"},
        {"@Caja=;", "@Caja", ""},
        {"nada", "@Caja", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CP::Lee(c.linea, c.nombre).valor, c.valor) << c.linea;
    // An empty value alone does not tell an empty entry from a missing one; presente does.
    EXPECT_FALSE(CP::Lee("@x=1;", "@Caja").presente);
}

TEST(CadenaParametros, SessionDefaultsAndOracle)
{
    // The "#" before the server sets the oracle flag and is removed from the name. The missing
    // @Caja falls back to "1".
    CP::Sesion r = CP::LeeSesion("@server = #ORA1 ; @dbname=D; @usuario=U;", true);
    EXPECT_TRUE(r.oracle);
    EXPECT_EQ(r.servidor, "ORA1");
    EXPECT_EQ(r.caja, "1");
    EXPECT_FALSE(r.hayPassword);
    EXPECT_EQ(r.usuarioLogeado, "U");

    // An entry left open is present and empty; "@ParametroAdicional" takes at
    // most as many characters as its name.
    r = CP::LeeSesion("@dbname=D; @Caja=7", false);
    EXPECT_EQ(r.caja, "");
    // The name has 19 characters, so 19 are taken after it, the equals sign included. Dropping
    // that sign leaves the 18 characters expected below.
    r = CP::LeeSesion("@ParametroAdicional=PEA12345678901234567890", false);
    EXPECT_EQ(r.parametroAdicional, "PEA123456789012345");
}

TEST(CadenaParametros, StartupFlags)
{
    // After trimming, the value must be exactly "1". It is compared as text and not as a number,
    // so "01" does not count.
    EXPECT_TRUE(CP::Bandera("@llamadainterna = 1 ;", "@LlamadaInterna"));
    EXPECT_TRUE(CP::Bandera("@LlamadaInterna=1;", "@LlamadaInterna"));
    EXPECT_FALSE(CP::Bandera("@LlamadaInterna=01;", "@LlamadaInterna"));
    EXPECT_FALSE(CP::Bandera("@LlamadaInterna=si;", "@LlamadaInterna"));
    EXPECT_FALSE(CP::Bandera("", "@Borrador"));
    EXPECT_EQ(CP::Valor("@Codigo=5;", "@Cod"), "igo5");
    // Left open at the end of the line: the rest of the line.
    EXPECT_EQ(CP::Valor("@x=1; @Cod= 123 ", "@Cod"), "123");
}

TEST(CadenaParametros, WritersKeepValuesInsideTheirEntry)
{
    // A ";" inside a value would end the entry early.
    const QString s = CP::ParaLanzador("S", "D", "ANA", "a;b", "x;y", "2");
    // The ";" is dropped and not replaced, so "a;b" comes back as "ab". That @Caja still reads 2
    // shows that the entries after it kept their place.
    const CP::Sesion r = CP::LeeSesion(s, false);
    EXPECT_EQ(r.passwordUsuario, "ab");
    EXPECT_EQ(r.parametroAdicional, "xy");
    EXPECT_EQ(r.caja, "2");
}

TEST(CadenaParametros, ArgumentsJoinedWithBlanks)
{
    EXPECT_EQ(CP::DesdeArgumentos({";", "@server=S;", "@dbname=D;"}), "; @server=S; @dbname=D;");
}

TEST(ObtieneIP, HostPart)
{
    // The host is what stands after a "/" and before a ":", and both cuts can apply to one name. A
    // backslash is no separator, so an instance name stays attached.
    EXPECT_EQ(ModGlobal::ObtieneIP("192.168.0.5:1433"), "192.168.0.5");
    EXPECT_EQ(ModGlobal::ObtieneIP("SRV/10.0.0.2"), "10.0.0.2");
    EXPECT_EQ(ModGlobal::ObtieneIP("SRV\\INST"), "SRV\\INST");
    EXPECT_EQ(ModGlobal::ObtieneIP("SRV/10.0.0.2:1500"), "10.0.0.2");
    EXPECT_EQ(ModGlobal::ObtieneIP(""), "");
}
}  // namespace
