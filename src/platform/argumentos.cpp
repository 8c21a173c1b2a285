#include "platform/argumentos.h"

#include <QFile>
#include <QList>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace Argumentos {

namespace {

// The process's argument memory (or its environment memory), as the
// kernel shows it in /proc/<pid>/cmdline (environ); empty when it cannot be
// found or does not hold what the kernel shows.
struct Memoria {
    char* a = nullptr;
    char* z = nullptr;
    bool vacia() const { return a == nullptr || z <= a; }
};

enum class Zona { Argumentos, Entorno };

Memoria memoria(Zona zona = Zona::Argumentos)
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
    // (fields 50 and 51 for the environment)
    const int primero = zona == Zona::Argumentos ? 45 : 47;
    if (campos.size() < primero + 2)
        return {};
    bool ok1 = false, ok2 = false;
    const quintptr inicio = campos[primero].toULongLong(&ok1);
    const quintptr fin = campos[primero + 1].trimmed().toULongLong(&ok2);
    if (!ok1 || !ok2 || fin <= inicio)
        return {};
    char* const a = reinterpret_cast<char*>(inicio);
    char* const z = reinterpret_cast<char*>(fin);
    // only memory that holds what the kernel shows as the arguments
    QFile cmdline(zona == Zona::Argumentos ? QStringLiteral("/proc/self/cmdline") : QStringLiteral("/proc/self/environ"));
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

int OcultaSobrantes(const QStringList& conValor)
{
    const Memoria m = memoria();
    if (m.vacia())
        return 0;
    int ocultos = 0;
    bool tras = false;   // after "--"
    char* p = m.a;
    p += std::strlen(p) + 1;   // the program's own name
    while (p < m.z) {
        const size_t n = std::strlen(p);
        char* const siguiente = p + n + 1;
        const QString arg = QString::fromLocal8Bit(p, qsizetype(n));
        if (!tras && arg == QLatin1String("--")) {
            tras = true;
        } else if (!tras && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            QString nombre = arg;
            while (nombre.startsWith(QLatin1Char('-')))
                nombre.remove(0, 1);
            if (!nombre.contains(QLatin1Char('=')) && conValor.contains(nombre) && siguiente < m.z) {
                p = siguiente + std::strlen(siguiente) + 1;   // its value
                continue;
            }
        } else {
            std::memset(p, ' ', n);
            ++ocultos;
        }
        p = siguiente;
    }
    return ocultos;
}

std::optional<QString> LineaDeEntrada(const char* pregunta)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios antes {};
    const bool sinEco = terminal && tcgetattr(STDIN_FILENO, &antes) == 0;
    if (sinEco) {
        std::fprintf(stderr, "%s", pregunta);
        std::fflush(stderr);
        termios t = antes;
        t.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &t);
    }
    QByteArray linea;
    bool algo = false;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        algo = true;
        if (c == '\n')
            break;
        linea += char(c);
    }
    if (sinEco) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fprintf(stderr, "\n");
    }
    if (!algo)
        return std::nullopt;
    if (linea.endsWith('\r'))
        linea.chop(1);
    const QString texto = QString::fromUtf8(linea);
    linea.fill(' ');
    return texto;
}

QString TomaDelEntorno(const char* nombre)
{
    const char* const leido = std::getenv(nombre);
    if (leido == nullptr)
        return {};
    const QString valor = QString::fromLocal8Bit(leido);
    // Its bytes blanked where the kernel shows them, and in any copy that
    // the process made since (a variable set again lives elsewhere).
    const size_t largo = std::strlen(nombre);
    const auto blanqueaEntrada = [&](char* e) {
        if (std::strncmp(e, nombre, largo) == 0 && e[largo] == '=')
            std::memset(e + largo + 1, ' ', std::strlen(e + largo + 1));
    };
    const Memoria m = memoria(Zona::Entorno);
    for (char* e = m.a; !m.vacia() && e < m.z; e += std::strlen(e) + 1)
        blanqueaEntrada(e);
    for (char** e = environ; e && *e; ++e)
        blanqueaEntrada(*e);
    qunsetenv(nombre);
    return valor;
}

}  // namespace Argumentos
