#pragma once
// Shared libraries that only some actions need (the HTTP/FTP client, the
// PostgreSQL client) are opened the first time one of their functions is
// called, not when the program starts: the start does not pay for loading
// them and the libraries they bring.

namespace BibliotecaDiferida {

// The address of `nombre` in the library `biblioteca` (its file name, as
// the dynamic loader finds it), opening the library the first time.  A
// library or function that cannot be found ends the program with a message
// on the error output, as a missing library at start would.
void* simbolo(const char* biblioteca, const char* nombre);

// The same, as a function of the type `F`.
template <typename F>
F funcion(const char* biblioteca, const char* nombre)
{
    return reinterpret_cast<F>(simbolo(biblioteca, nombre));
}

}  // namespace BibliotecaDiferida

// Inside a forwarder named as the library's function: `f`, that function.
#define BIBLIOTECA_DIFERIDA(biblioteca, nombre) \
    static const auto f = BibliotecaDiferida::funcion<decltype(&nombre)>(biblioteca, #nombre)
