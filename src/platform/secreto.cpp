/*
 * Encrypts text into a printable stored value and reads it back, through OpenSSL's AES-256-GCM.
 * Cifra and Descifra each fetch the key from its file through clave, which creates that file when
 * there is none, so even a read can create it. Failures of the key or the cipher come back as an
 * empty string, with no other signal to the caller.
 */
#include "platform/secreto.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include "platform/archivoseguro.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace Secreto {

namespace {

const QString kPrefijo = QStringLiteral("AES256GCM$");
constexpr int kLargoClave = 32, kLargoNonce = 12, kLargoMarca = 16;

// The station's key, made on first use.
QByteArray clave()
{
    const QString ruta = QDir(Sistema::CarpetaPrograma()).filePath(QStringLiteral(".clave"));
    QByteArray k;
    if (ArchivoSeguro::leeTodo(ruta, &k, kLargoClave) && k.size() == kLargoClave)
        return k;
    if (QFile::exists(ruta))
        return {};   // a key that cannot be read is never replaced: its values would be lost
    k.resize(kLargoClave);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), kLargoClave) != 1)
        return {};
    // O_EXCL lets just one of several instances starting together create the file; the others fail
    // here and read the winner's key. One caught half written reads short and gives an empty
    // result, not part of a key.
    const int fd = ArchivoSeguro::abre(ruta, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        // made by another instance meanwhile
        QByteArray otra;
        return ArchivoSeguro::leeTodo(ruta, &otra, kLargoClave) && otra.size() == kLargoClave ? otra : QByteArray();
    }
    // The key is handed out only once it is on disk, so that no value is encrypted under a key
    // that a crash then loses.
    const bool ok = ::write(fd, k.constData(), size_t(k.size())) == kLargoClave && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        // A partial file left behind would make every later call stop at the existence check
        // above.
        QFile::remove(ruta);
        return {};
    }
    return k;
}

struct Contexto {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    ~Contexto() { EVP_CIPHER_CTX_free(c); }
};

const unsigned char* u(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* u(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

}  // namespace

bool EsCifrado(const QString& guardado) { return guardado.trimmed().startsWith(kPrefijo); }

QString Cifra(const QString& texto)
{
    if (texto.isEmpty())
        return QString();
    const QByteArray k = clave();
    if (k.isEmpty())
        return QString();
    const QByteArray claro = texto.toUtf8();
    // The nonce is drawn anew for each call because GCM must not repeat one under the same key;
    // equal texts thus give different stored values.
    QByteArray nonce(kLargoNonce, '\0'), cifrado(claro.size() + 16, '\0'), marca(kLargoMarca, '\0');
    if (RAND_bytes(u(nonce), kLargoNonce) != 1)
        return QString();
    Contexto x;
    int n = 0, fin = 0;
    if (!x.c || EVP_EncryptInit_ex(x.c, EVP_aes_256_gcm(), nullptr, u(k), u(nonce)) != 1
        || EVP_EncryptUpdate(x.c, u(cifrado), &n, u(claro), int(claro.size())) != 1
        || EVP_EncryptFinal_ex(x.c, u(cifrado) + n, &fin) != 1
        || EVP_CIPHER_CTX_ctrl(x.c, EVP_CTRL_GCM_GET_TAG, kLargoMarca, u(marca)) != 1)
        return QString();
    cifrado.resize(n + fin);
    // Descifra cuts the pieces by this order and their fixed lengths: a text of 3 bytes gives 12 +
    // 3 + 16 = 31 bytes, 44 characters in base64.
    return kPrefijo + QString::fromLatin1((nonce + cifrado + marca).toBase64());
}

QString Descifra(const QString& guardado)
{
    const QString t = guardado.trimmed();
    if (!EsCifrado(t))
        return Utilidades::Decodifica(t);
    const QByteArray todo = QByteArray::fromBase64(t.mid(kPrefijo.size()).toLatin1());
    // Below 28 bytes there is no room for nonce and tag, and the lengths cut out below would go
    // negative.
    if (todo.size() < kLargoNonce + kLargoMarca)
        return QString();
    const QByteArray k = clave();
    if (k.isEmpty())
        return QString();
    const QByteArray nonce = todo.left(kLargoNonce);
    const QByteArray marca = todo.right(kLargoMarca);
    const QByteArray cifrado = todo.mid(kLargoNonce, todo.size() - kLargoNonce - kLargoMarca);
    QByteArray claro(cifrado.size() + 16, '\0');
    Contexto x;
    int n = 0, fin = 0;
    QByteArray m = marca;
    // The tag has to be set before the final step, which checks it; until that succeeds the bytes
    // in claro are unverified and must not be returned.
    if (!x.c || EVP_DecryptInit_ex(x.c, EVP_aes_256_gcm(), nullptr, u(k), u(nonce)) != 1
        || EVP_DecryptUpdate(x.c, u(claro), &n, u(cifrado), int(cifrado.size())) != 1
        || EVP_CIPHER_CTX_ctrl(x.c, EVP_CTRL_GCM_SET_TAG, kLargoMarca, u(m)) != 1
        || EVP_DecryptFinal_ex(x.c, u(claro) + n, &fin) != 1)
        return QString();
    claro.resize(n + fin);
    return QString::fromUtf8(claro);
}

}  // namespace Secreto
