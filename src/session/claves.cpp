#include "session/claves.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace {
constexpr int kIteracionesDefecto = 120000;
constexpr int kLargoHash = 32;
constexpr int kLargoSal = 16;
int g_iteraciones = 0;

// PBKDF2 with HMAC-SHA256 over the UTF-8 bytes of the password.  The
// library's routine gives the same bytes as the generic one the hashes were
// first made with, in a fraction of the time the login waits for it.
QByteArray deriva(const QString& clave, const QByteArray& sal, int iteraciones)
{
    const QByteArray bytes = clave.toUtf8();
    QByteArray salida(kLargoHash, '\0');
    if (iteraciones < 1
        || PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()),
                             reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()), iteraciones,
                             EVP_sha256(), kLargoHash, reinterpret_cast<unsigned char*>(salida.data()))
               != 1)
        return {};
    return salida;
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
