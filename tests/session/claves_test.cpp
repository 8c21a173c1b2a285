#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QPasswordDigestor>

#include "imprime.h"

#include "platform/utilidades.h"
#include "session/claves.h"

namespace {

QString decodificaPrueba(const QString& t) { return t.startsWith("L:") ? t.mid(2) : QString("?"); }

TEST(Claves, HashedPasswordsCompareExactly)
{
    Claves::setIteraciones(1000);
    const QString h = Claves::Hash("Secreta1");
    EXPECT_TRUE(h.startsWith("PBKDF2-SHA256$1000$"));
    EXPECT_TRUE(Claves::EsHash(h));
    EXPECT_NE(h, Claves::Hash("Secreta1"));   // salted
    EXPECT_TRUE(Claves::Verifica(h, "Secreta1", decodificaPrueba).valida);
    EXPECT_FALSE(Claves::Verifica(h, "secreta1", decodificaPrueba).valida);
    EXPECT_FALSE(Claves::Verifica(h, "", decodificaPrueba).valida);
    EXPECT_FALSE(Claves::Verifica(h, "Secreta1", decodificaPrueba).rehacer);
    // Padded as a char(n) column returns it.
    EXPECT_TRUE(Claves::Verifica(h + "   ", "Secreta1", nullptr).valida);
    // Damaged values never pass.
    EXPECT_FALSE(Claves::Verifica("PBKDF2-SHA256$x$y", "Secreta1", decodificaPrueba).valida);
    EXPECT_FALSE(Claves::Verifica("PBKDF2-SHA256$1000$$", "", decodificaPrueba).valida);
    Claves::setIteraciones(0);
}

// Hashes stored before the derivation moved to the crypto library still let
// their owners in: the same salt and iterations give the same bytes (the
// published PBKDF2-HMAC-SHA256 vector, and hashes made the former way).
TEST(Claves, StoredHashesStayValidAcrossDerivations)
{
    const QString rfc = "PBKDF2-SHA256$1$" + QString::fromLatin1(QByteArray("salt").toBase64()) + "$"
                        + QString::fromLatin1(QByteArray::fromHex("120fb6cffcf8b32c43e7225256c4f837"
                                                                  "a86548c92ccc35480805987cb70be17b")
                                                  .toBase64());
    EXPECT_TRUE(Claves::Verifica(rfc, "password", nullptr).valida);
    EXPECT_FALSE(Claves::Verifica(rfc, "Password", nullptr).valida);

    struct Caso {
        const char* clave;
        QByteArray sal;
        int iteraciones;
    };
    for (const Caso& c : {Caso{"Secreta1", QByteArray::fromHex("00112233445566778899aabbccddeeff"), 1000},
                          Caso{"ñandú $ 'x'", QByteArray(16, '\xff'), 120000}, Caso{"", QByteArray("sal"), 3}}) {
        const QByteArray antes = QPasswordDigestor::deriveKeyPbkdf2(
            QCryptographicHash::Sha256, QString::fromUtf8(c.clave).toUtf8(), c.sal, c.iteraciones, 32);
        const QString guardada = "PBKDF2-SHA256$" + QString::number(c.iteraciones) + "$"
                                 + QString::fromLatin1(c.sal.toBase64()) + "$" + QString::fromLatin1(antes.toBase64());
        EXPECT_TRUE(Claves::Verifica(guardada, QString::fromUtf8(c.clave), nullptr).valida) << c.clave;
        EXPECT_FALSE(Claves::Verifica(guardada, QString::fromUtf8(c.clave) + "x", nullptr).valida) << c.clave;
    }
}

TEST(Claves, LegacyValueAcceptedOnceAndRehashed)
{
    Claves::setIteraciones(1000);
    const auto r = Claves::Verifica("L:Clave", "Clave", decodificaPrueba);
    EXPECT_TRUE(r.valida);
    EXPECT_TRUE(r.rehacer);
    ASSERT_TRUE(Claves::EsHash(r.nuevoValor));
    EXPECT_TRUE(Claves::Verifica(r.nuevoValor, "Clave", nullptr).valida);
    EXPECT_FALSE(Claves::Verifica("L:Clave", "CLAVE", decodificaPrueba).valida);
    EXPECT_FALSE(Claves::Verifica("L:Clave", "Clave", decodificaPrueba).rehacer == false);
    EXPECT_FALSE(Claves::Verifica("L:Clave", "Clave", nullptr).valida);
    Claves::setIteraciones(0);
}

// Stored values that do not decode to a password let nobody in and are
// never replaced: not an empty typed password, not the value typed as is.
TEST(Claves, ValuesThatDoNotDecodeLetNobodyIn)
{
    Claves::setIteraciones(1000);
    const auto real = [](const QString& v) { return Utilidades::Decodifica(v); };
    struct C {
        QString guardada;
        QString tecleada;
    };
    const C casos[] = {
        {QString(), QString()},            // NULL in the column
        {QString(), QStringLiteral("x")},
        {QStringLiteral(""), QString()},
        {QStringLiteral("   "), QString()},  // char(n) of blanks
        {QStringLiteral("secreta"), QString()},  // plain text
        {QStringLiteral("secreta"), QStringLiteral("secreta")},
        {QStringLiteral("ABC"), QString()},      // odd hex
        {QStringLiteral("5A"), QString(QChar(0))},   // decodes to a NUL
        {QStringLiteral("FFFF"), QStringLiteral("\uFFFD\uFFFD")},   // no UTF-8 text
        {Utilidades::Codifica(QString()), QString()},
    };
    for (const C& c : casos) {
        const auto r = Claves::Verifica(c.guardada, c.tecleada, real);
        EXPECT_FALSE(r.valida) << c.guardada.toStdString() << " / " << c.tecleada.toStdString();
        EXPECT_FALSE(r.rehacer) << c.guardada.toStdString();
    }
    // A real old value still works once, and is rehashed.
    const auto ok = Claves::Verifica(Utilidades::Codifica(QStringLiteral("Clave9")), QStringLiteral("Clave9"), real);
    EXPECT_TRUE(ok.valida);
    EXPECT_TRUE(ok.rehacer);
    Claves::setIteraciones(0);
}
}  // namespace
