#include "platform/bibliotecadiferida.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace BibliotecaDiferida {

namespace {

std::mutex& cerrojo()
{
    static std::mutex m;
    return m;
}

std::map<std::string, std::string>& sustitutos()
{
    static std::map<std::string, std::string> m;
    return m;
}

std::string archivoDe(const char* biblioteca)
{
    std::lock_guard<std::mutex> l(cerrojo());
    const auto it = sustitutos().find(biblioteca);
    return it == sustitutos().end() ? std::string(biblioteca) : it->second;
}

}  // namespace

void sustituye(const char* biblioteca, const char* archivo)
{
    std::lock_guard<std::mutex> l(cerrojo());
    if (archivo)
        sustitutos()[biblioteca] = archivo;
    else
        sustitutos().erase(biblioteca);
}

void* simbolo(const char* biblioteca, const char* nombre)
{
    // The loader counts the openings of one library: opening it again
    // hands the same one back (and one the program already loaded, such as
    // the client library Qt's database driver loads, is not loaded twice).
    const std::string archivo = archivoDe(biblioteca);
    void* h = dlopen(archivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* f = h ? dlsym(h, nombre) : nullptr;
    if (!f) {
        const char* e = dlerror();
        std::fprintf(stderr, "articulos: no se puede cargar %s de %s: %s\n", nombre, archivo.c_str(), e ? e : "");
        std::abort();
    }
    return f;
}

bool disponible(const char* biblioteca, std::initializer_list<const char*> funciones, QString* motivo)
{
    const std::string archivo = archivoDe(biblioteca);
    void* h = dlopen(archivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        if (motivo) {
            const char* e = dlerror();
            *motivo = QString::fromLocal8Bit(e ? e : archivo.c_str());
        }
        return false;
    }
    bool ok = true;
    for (const char* f : funciones)
        if (!dlsym(h, f)) {
            ok = false;
            if (motivo)
                *motivo = QString::fromLatin1(archivo.c_str()) + QStringLiteral(": falta ") + QLatin1String(f);
            break;
        }
    // The forwarders keep their own opening; this one is given back.
    dlclose(h);
    return ok;
}

QString falta(const char* biblioteca, const char* nombre, std::initializer_list<const char*> funciones,
              const QString& para)
{
    QString motivo;
    if (disponible(biblioteca, funciones, &motivo))
        return {};
    std::fprintf(stderr, "articulos: %s: %s\n", nombre, motivo.toLocal8Bit().constData());
    return QStringLiteral("No está instalada la biblioteca ") + QLatin1String(nombre) + QStringLiteral(": ") + para;
}

}  // namespace BibliotecaDiferida
