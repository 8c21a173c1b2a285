#include "platform/argumentos.h"

#include <QFile>
#include <QList>
#include <cctype>
#include <cstring>

namespace Argumentos {

namespace {

// The process's argument memory, as the kernel shows it in
// /proc/<pid>/cmdline; empty when it cannot be found or does not hold
// what the kernel shows.
struct Memoria {
    char* a = nullptr;
    char* z = nullptr;
    bool vacia() const { return a == nullptr || z <= a; }
};

Memoria memoria()
{
    // where the kernel keeps the arguments: fields 48 and 49 of the stat
    // line (counted after the name in parentheses, which may hold blanks)
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linea = stat.readAll();
    const qsizetype cierre = linea.lastIndexOf(')');
    if (cierre < 0)
        return {};
    const QList<QByteArray> campos = linea.mid(cierre + 2).split(' ');
    if (campos.size() < 47)
        return {};
    bool ok1 = false, ok2 = false;
    const quintptr inicio = campos[45].toULongLong(&ok1);
    const quintptr fin = campos[46].toULongLong(&ok2);
    if (!ok1 || !ok2 || fin <= inicio)
        return {};
    char* const a = reinterpret_cast<char*>(inicio);
    char* const z = reinterpret_cast<char*>(fin);
    // only memory that holds what the kernel shows as the arguments
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    const QByteArray visto = cmdline.readAll();
    if (visto.size() != qsizetype(z - a) || std::memcmp(visto.constData(), a, size_t(z - a)) != 0)
        return {};
    return {a, z};
}

// Every character from `desde` up to `hasta` becomes a blank; the ends of
// the arguments (NUL), "=" and blanks stay where they are.
void blanquea(char* desde, char* hasta)
{
    for (char* c = desde; c < hasta; ++c)
        if (*c && *c != '=' && *c != ' ')
            *c = ' ';
}

}  // namespace

int OcultaValor(const char* nombre)
{
    const qsizetype largo = qsizetype(std::strlen(nombre));
    if (largo == 0)
        return 0;
    const Memoria m = memoria();
    if (m.vacia())
        return 0;
    char* const z = m.z;
    const auto igual = [](char x, char y) { return x && std::tolower(uchar(x)) == std::tolower(uchar(y)); };
    int ocultos = 0;
    char* p = m.a;
    while (p < z && *p)   // the program's own name
        ++p;
    for (; p + largo <= z; ++p) {
        qsizetype k = 0;
        while (k < largo && igual(p[k], nombre[k]))
            ++k;
        if (k < largo)
            continue;
        char* v = p + largo;
        char* hasta = v;
        while (hasta < z && *hasta != ';')
            ++hasta;
        if (hasta == z) {   // no ";": to the end of its argument
            hasta = v;
            while (hasta < z && *hasta)
                ++hasta;
        }
        blanquea(v, hasta);
        ++ocultos;
        p = hasta > p ? hasta - 1 : p;
    }
    return ocultos;
}

int OcultaOpcion(const char* opcion)
{
    const size_t largo = std::strlen(opcion);
    if (largo == 0)
        return 0;
    const Memoria m = memoria();
    if (m.vacia())
        return 0;
    int ocultos = 0;
    char* p = m.a;
    p += std::strlen(p) + 1;   // the program's own name
    while (p < m.z) {
        const size_t n = std::strlen(p);
        char* const siguiente = p + n + 1;
        if (std::strcmp(p, "--") == 0)   // what follows is no option
            break;
        if (n == largo && std::memcmp(p, opcion, largo) == 0) {
            // "--clave VALOR": the next argument
            if (siguiente < m.z) {
                const size_t nv = std::strlen(siguiente);
                std::memset(siguiente, ' ', nv);
                ++ocultos;
                p = siguiente + nv + 1;
                continue;
            }
        } else if (n > largo && std::memcmp(p, opcion, largo) == 0 && p[largo] == '=') {
            // "--clave=VALOR"
            std::memset(p + largo + 1, ' ', n - largo - 1);
            ++ocultos;
        }
        p = siguiente;
    }
    return ocultos;
}

}  // namespace Argumentos
