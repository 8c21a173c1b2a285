#pragma once
// The parameter string of the FTP batch job: KEY=VALUE pairs, each value
// closed by ";", keys without regard to case, values taken as written.
// Keys: DOWNLOAD, SERVER, USUARIO, PASSWORD, PUERTO, ARCHIVO, DIRWEB,
// DIRDESTINO, PROXY, PROXYPASS.
//
// A value can never pose as a key: the writers refuse a value holding ";"
// or "=", and the reader takes a key only where a pair begins (at the start
// of the string or right after a ";"), so a key's name inside a value (an
// account code "x;PROXY=host" or "xPROXY:host") is just text.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct ParametrosFTP {
    QString Download, Server, Usuario, Password, Puerto, Archivo, DirWeb, DirDestino, Proxy, ProxyPass;

    // The value of `clave`: the text after the first pair that begins with
    // the key and "=" (case ignored; blanks before the key allowed), up to
    // the ";" that closes it.  "" when no pair has the key; nullopt when no
    // ";" closes it.
    static std::optional<QString> Valor(const QString& cadena, const QString& clave);

    // The string of the pairs in order, each value closed by ";".  Nothing
    // (and the reason in `error`, in the operator's words) when a value
    // holds ";" or "=", which the string cannot carry, or a control
    // character, which no FTP command may.
    static std::optional<QString> Arma(const std::vector<std::pair<QString, QString>>& pares, QString* error);

    // The string of an upload by commands file, as every writer sends it
    // (PUERTO after the rest when `puerto` is not empty).
    static std::optional<QString> ArmaSubida(const QString& servidor, const QString& usuario, const QString& clave,
                                             const QString& dirWeb, const QString& dirDestino, QString* error,
                                             const QString& puerto = QString());

    // Keys in the order the job reads them, and the member of each.
    static constexpr const char* kClaves[] = {"DOWNLOAD", "SERVER",     "USUARIO", "PASSWORD", "PUERTO",
                                              "ARCHIVO",  "DIRWEB",     "DIRDESTINO", "PROXY", "PROXYPASS"};
    QString& campo(int i);
};
