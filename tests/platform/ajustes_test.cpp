#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include "platform/ajustes.h"
#include "platform/archivoini.h"
#include "platform/secreto.h"
#include "platform/sistema.h"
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

namespace {

// A connection password kept encrypted under the station's own key (made
// once, readable by its owner only): the stored text neither shows nor
// decodes to it, a changed text reads as nothing, and a setting may hold
// either form.
TEST(Secreto, EncryptedUnderTheStationsOwnKey)
{
    const QString guardada = Secreto::Cifra("cla;ve ñ");
    ASSERT_TRUE(Secreto::EsCifrado(guardada)) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains("cla"));
    EXPECT_NE(Utilidades::Decodifica(guardada), "cla;ve ñ");
    EXPECT_EQ(Secreto::Descifra(guardada), "cla;ve ñ");
    EXPECT_NE(Secreto::Cifra("cla;ve ñ"), guardada);   // a new nonce each time
    // One byte of the cipher text changed: nothing comes out.
    const qsizetype prefijo = guardada.indexOf(u'$') + 1;
    QByteArray bytes = QByteArray::fromBase64(guardada.mid(prefijo).toLatin1());
    bytes[14] = char(bytes[14] ^ 1);
    EXPECT_EQ(Secreto::Descifra(guardada.left(prefijo) + QString::fromLatin1(bytes.toBase64())), "");
    EXPECT_EQ(Secreto::Descifra(Utilidades::Codifica("vieja")), "vieja");
    EXPECT_EQ(Secreto::Cifra(""), "");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(Sistema::CarpetaPrograma() + "/.clave").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ArchivoIni a;
    ASSERT_TRUE(a.GrabaIni("Kestrum.INI", "BaseDeDatos", "Clave", Secreto::Cifra("s3creta")));
    EXPECT_EQ(Ajustes::ClaveBase("EMPRESA"), "s3creta");
    QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
}

}  // namespace
