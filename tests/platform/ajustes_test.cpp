#include <gtest/gtest.h>

#include <QFile>

#include "platform/ajustes.h"
#include "platform/archivoini.h"
#include "platform/utilidades.h"

namespace {

TEST(Ajustes, StationSettingsWithTheSuitesDefaults)
{
    const QString ini = ArchivoIni::RutaArchivo("Kestrum.INI");
    QFile::remove(ini);
    // Nothing set: the database's own name is its login and password.
    EXPECT_EQ(Ajustes::LoginBase("EMPRESA"), "EMPRESA");
    EXPECT_EQ(Ajustes::ClaveBase("EMPRESA"), "EMPRESA");
    EXPECT_EQ(Ajustes::LeeLista("GrupoEmpresa", "Retirados", {"a"}), QStringList{"a"});

    ArchivoIni a;
    ASSERT_TRUE(a.GrabaIni("Kestrum.INI", "BaseDeDatos", "Login", " articulos "));
    ASSERT_TRUE(a.GrabaIni("Kestrum.INI", "BaseDeDatos", "Clave", Utilidades::Codifica("s3creta;x")));
    ASSERT_TRUE(a.GrabaIni("Kestrum.INI", "GrupoEmpresa", "Retirados", " uno.srv, ,dos.srv "));
    EXPECT_EQ(Ajustes::LoginBase("EMPRESA"), "articulos");
    EXPECT_EQ(Ajustes::ClaveBase("EMPRESA"), "s3creta;x");
    EXPECT_EQ(Ajustes::LeeLista("GrupoEmpresa", "Retirados", {}), (QStringList{"uno.srv", "dos.srv"}));
    // The password is not kept in clear.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3creta"));
    // A blank key gives the default again.
    ASSERT_TRUE(a.GrabaIni("Kestrum.INI", "BaseDeDatos", "Login", "  "));
    EXPECT_EQ(Ajustes::LoginBase("EMPRESA"), "EMPRESA");
    QFile::remove(ini);
}

}  // namespace
