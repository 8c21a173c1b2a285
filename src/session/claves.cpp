#include "session/claves.h"

#include <QRandomGenerator>
#include <QStringList>

// The one-block SHA-256 routines (kept by OpenSSL 3 among its older
// interfaces) run the derivation's two compressions per round directly.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <cstring>

namespace {
constexpr int kIteracionesDefecto = 120000;
constexpr int kLargoHash = 32;
constexpr int kLargoSal = 16;
int g_iteraciones = 0;

// The digest held in a SHA-256 state, as bytes.
void digestoDe(const SHA256_CTX& c, unsigned char* o)
{
    for (int i = 0; i < 8; ++i) {
        const unsigned v = c.h[i];
        o[4 * i] = static_cast<unsigned char>(v >> 24);
        o[4 * i + 1] = static_cast<unsigned char>(v >> 16);
        o[4 * i + 2] = static_cast<unsigned char>(v >> 8);
        o[4 * i + 3] = static_cast<unsigned char>(v);
    }
}

// PBKDF2 with HMAC-SHA256 over the UTF-8 bytes of the password, one
// 32-byte block (the stored hashes' length).  The states after the inner
// and outer padded keys are worked out once; each of the rounds is then
// two compressions of one block (the previous result, padded as a 96-byte
// message), which is what the generic routines spend most of their time
// around.  Same bytes as the standard derivation (tests compare both).
QByteArray deriva(const QString& clave, const QByteArray& sal, int iteraciones)
{
    if (iteraciones < 1)
        return {};
    const QByteArray bytes = clave.toUtf8();
    std::array<unsigned char, 64> llave{};
    if (bytes.size() > 64)
        SHA256(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), llave.data());
    else
        std::memcpy(llave.data(), bytes.constData(), size_t(bytes.size()));
    std::array<unsigned char, 64> ipad, opad;
    for (size_t i = 0; i < 64; ++i) {
        ipad[i] = llave[i] ^ 0x36;
        opad[i] = llave[i] ^ 0x5c;
    }
    SHA256_CTX interno, externo, c;
    SHA256_Init(&interno);
    SHA256_Update(&interno, ipad.data(), ipad.size());
    SHA256_Init(&externo);
    SHA256_Update(&externo, opad.data(), opad.size());

    // First round: HMAC(salt || block number 1).
    unsigned char u[kLargoHash];
    const unsigned char bloque1[4] = {0, 0, 0, 1};
    c = interno;
    SHA256_Update(&c, sal.constData(), size_t(sal.size()));
    SHA256_Update(&c, bloque1, sizeof bloque1);
    SHA256_Final(u, &c);
    c = externo;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    unsigned char t[kLargoHash];
    std::memcpy(t, u, sizeof t);

    // Further rounds: the 32-byte message after a 64-byte key block is
    // 96 bytes long, so its padding is fixed.
    unsigned char mensaje[64] = {};
    mensaje[32] = 0x80;
    mensaje[62] = 0x03;   // 768 bits
    for (int i = 1; i < iteraciones; ++i) {
        std::memcpy(mensaje, u, sizeof u);
        c = interno;
        SHA256_Transform(&c, mensaje);
        digestoDe(c, mensaje);
        c = externo;
        SHA256_Transform(&c, mensaje);
        digestoDe(c, u);
        for (int j = 0; j < kLargoHash; ++j)
            t[j] ^= u[j];
    }
    OPENSSL_cleanse(llave.data(), llave.size());
    OPENSSL_cleanse(ipad.data(), ipad.size());
    OPENSSL_cleanse(opad.data(), opad.size());
    return QByteArray(reinterpret_cast<const char*>(t), kLargoHash);
}

bool igualesTiempoFijo(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

bool igualesTexto(const QString& a, const QString& b)
{
    return igualesTiempoFijo(a.toUtf8(), b.toUtf8());
}
}  // namespace

namespace Claves {

QString Metodo() { return QStringLiteral("PBKDF2-SHA256"); }

bool EsHash(const QString& guardada)
{
    return guardada.startsWith(Metodo() + QLatin1Char('$'));
}

int Iteraciones() { return g_iteraciones > 0 ? g_iteraciones : kIteracionesDefecto; }
void setIteraciones(int n) { g_iteraciones = n; }

QString Hash(const QString& clave)
{
    QByteArray sal(kLargoSal, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()),
                                          kLargoSal / int(sizeof(quint32)));
    const int it = Iteraciones();
    return Metodo() + QLatin1Char('$') + QString::number(it) + QLatin1Char('$')
        + QString::fromLatin1(sal.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(deriva(clave, sal, it).toBase64());
}

Resultado Verifica(const QString& guardada, const QString& clave,
                   const std::function<QString(const QString&)>& decodificaLegado)
{
    Resultado r;
    const QString valor = guardada.trimmed();
    if (EsHash(valor)) {
        const QStringList partes = valor.split(QLatin1Char('$'));
        if (partes.size() != 4)
            return r;
        bool ok = false;
        const int it = partes[1].toInt(&ok);
        if (!ok || it <= 0 || it > 10000000)
            return r;
        const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
        const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
        if (sal.isEmpty() || esperado.size() != kLargoHash)
            return r;
        r.valida = igualesTiempoFijo(deriva(clave, sal, it), esperado);
        return r;
    }
    if (!decodificaLegado || valor.isEmpty() || clave.isEmpty())
        return r;
    // Only a value that really decodes counts: plain text, a stray value
    // or NULL decodes to nothing (or to bytes that are no text), and must
    // never let an empty or guessed password in, nor be replaced by a hash.
    const QString clara = decodificaLegado(valor);
    if (clara.isEmpty())
        return r;
    for (QChar c : clara)
        if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control)
            return r;
    r.valida = igualesTexto(clara, clave);
    if (r.valida) {
        r.rehacer = true;
        r.nuevoValor = Hash(clave);
    }
    return r;
}

}  // namespace Claves
