#pragma once
// The parameter string of the FTP batch job: KEY=VALUE pairs, each value
// closed by ";", keys found by text (without regard to case), values taken
// as written.  Keys: DOWNLOAD, SERVER, USUARIO, PASSWORD, PUERTO, ARCHIVO,
// DIRWEB, DIRDESTINO, PROXY, PROXYPASS.

#include <QString>
#include <optional>

struct ParametrosFTP {
    QString Download, Server, Usuario, Password, Puerto, Archivo, DirWeb, DirDestino, Proxy, ProxyPass;

    // The value of `clave`: the text after the first occurrence of the key
    // (case ignored) and the character after it, up to the first ";" after
    // the key.  "" when the key is absent; nullopt when no ";" closes it.
    // A search by text: PROXY finds the front of PROXYPASS when no PROXY
    // pair comes before it.
    static std::optional<QString> Valor(const QString& cadena, const QString& clave);

    // The string every writer of an upload by commands file sends.
    static QString ArmaSubida(const QString& servidor, const QString& usuario, const QString& clave,
                              const QString& dirWeb, const QString& dirDestino);

    // Keys in the order the job reads them, and the member of each.
    static constexpr const char* kClaves[] = {"DOWNLOAD", "SERVER",     "USUARIO", "PASSWORD", "PUERTO",
                                              "ARCHIVO",  "DIRWEB",     "DIRDESTINO", "PROXY", "PROXYPASS"};
    QString& campo(int i);
};
