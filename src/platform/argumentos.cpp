#include "platform/argumentos.h"

#include <QFile>
#include <QList>
#include <cctype>
#include <cstring>

namespace Argumentos {

int OcultaValor(const char* nombre)
{
    const qsizetype largo = qsizetype(std::strlen(nombre));
    if (largo == 0)
        return 0;
    // where the kernel keeps the arguments: fields 48 and 49 of the stat
    // line (counted after the name in parentheses, which may hold blanks)
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linea = stat.readAll();
    const qsizetype cierre = linea.lastIndexOf(')');
    if (cierre < 0)
        return 0;
    const QList<QByteArray> campos = linea.mid(cierre + 2).split(' ');
    if (campos.size() < 47)
        return 0;
    bool ok1 = false, ok2 = false;
    const quintptr inicio = campos[45].toULongLong(&ok1);
    const quintptr fin = campos[46].toULongLong(&ok2);
    if (!ok1 || !ok2 || fin <= inicio)
        return 0;
    char* const a = reinterpret_cast<char*>(inicio);
    char* const z = reinterpret_cast<char*>(fin);
    // only memory that holds what the kernel shows as the arguments
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (!cmdline.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray visto = cmdline.readAll();
    if (visto.size() != qsizetype(z - a) || std::memcmp(visto.constData(), a, size_t(z - a)) != 0)
        return 0;
    const auto igual = [](char x, char y) { return x && std::tolower(uchar(x)) == std::tolower(uchar(y)); };
    int ocultos = 0;
    char* p = a;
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
        for (char* c = v; c < hasta; ++c)
            if (*c && *c != '=' && *c != ' ')
                *c = ' ';
        ++ocultos;
        p = hasta > p ? hasta - 1 : p;
    }
    return ocultos;
}

}  // namespace Argumentos
