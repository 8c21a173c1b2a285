#pragma once
// Connection passwords kept by the station (a window's remembered login, a
// setting) that the program needs again in clear: encrypted with AES-256-GCM
// under a key of this user's own, a random file ".clave" of the station
// folder created readable by its owner only.  A value copied elsewhere (a
// backup of a settings file) tells nothing without that key.
//
// The stored form is "AES256GCM$" and the base64 of nonce, cipher text and
// tag.  A value without that prefix is the suite's older encoding
// (Utilidades::Codifica) and is still read.

#include <QString>

namespace Secreto {

// The stored form of `clave` ("" for an empty password); "" when the key
// cannot be made or read (nothing is then kept).
QString Cifra(const QString& clave);
// The clear text of a stored value; "" when it cannot be read (another
// key, a changed value).
QString Descifra(const QString& guardado);
// The value is in the encrypted form (not the older encoding).
bool EsCifrado(const QString& guardado);

}  // namespace Secreto
