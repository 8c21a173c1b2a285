#pragma once
// Shared libraries that only some actions need (the HTTP/FTP client, the
// spreadsheet writer, the QR drawer, the PostgreSQL client) are opened the
// first time one of their functions is called, not when the program starts:
// the start does not pay for loading them and the libraries they bring.
//
// A feature asks `falta` before its first call: a library that is not
// installed, or is broken, gives the feature's own Spanish message and the
// program goes on without it.

#include <QString>
#include <initializer_list>

namespace BibliotecaDiferida {

// The address of `nombre` in the library `biblioteca` (its file name, as
// the dynamic loader finds it), opening the library the first time.  The
// features check the library first (`falta`); a function missing here all
// the same ends the program with a message on the error output, as a
// missing library at start would.
void* simbolo(const char* biblioteca, const char* nombre);

// The same, as a function of the type `F`.
template <typename F>
F funcion(const char* biblioteca, const char* nombre)
{
    return reinterpret_cast<F>(simbolo(biblioteca, nombre));
}

// Whether `biblioteca` opens and holds each of `funciones`; when not, the
// loader's reason in `motivo`.
bool disponible(const char* biblioteca, std::initializer_list<const char*> funciones, QString* motivo = nullptr);

// Empty when the library is usable; otherwise the feature's message, "No
// está instalada la biblioteca <nombre>: <para>" (the loader's reason goes
// to the error log).
QString falta(const char* biblioteca, const char* nombre, std::initializer_list<const char*> funciones,
              const QString& para);

// The library `biblioteca` looked for under the file `archivo` instead
// (nullptr: its own name again).  For tests of a missing library.
void sustituye(const char* biblioteca, const char* archivo);

// libcurl (HTTP services and FTP), checked as `falta` does.
QString FaltaCurl(const QString& para);

}  // namespace BibliotecaDiferida

// Inside a forwarder named as the library's function: `f`, that function.
#define BIBLIOTECA_DIFERIDA(biblioteca, nombre) \
    static const auto f = BibliotecaDiferida::funcion<decltype(&nombre)>(biblioteca, #nombre)
