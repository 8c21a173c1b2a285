#pragma once
// Users' passwords as stored: a salted, slow hash with a prefix that names
// the method ("PBKDF2-SHA256$<iterations>$<salt>$<hash>", base64).  A stored
// value without the prefix is the suite's old reversible encoding: it is
// accepted once, compared exactly, and the caller stores the new hash.

#include <QString>
#include <functional>

namespace Claves {

QString Metodo();                  // "PBKDF2-SHA256"
bool EsHash(const QString& guardada);
// A new stored value for `clave`, with a fresh random salt.
QString Hash(const QString& clave);
// Iterations for new hashes (tests lower it to keep fast).
int Iteraciones();
void setIteraciones(int n);        // 0: default

struct Resultado {
    bool valida = false;
    bool rehacer = false;          // the stored value is to be replaced by `nuevoValor`
    QString nuevoValor;
};
// Compares `clave` with the stored value, exactly (case counts).
// `decodificaLegado` turns a value of the old encoding back into clear text.
Resultado Verifica(const QString& guardada, const QString& clave,
                   const std::function<QString(const QString&)>& decodificaLegado);

}  // namespace Claves
