#include "session/basesregistradas.h"

#include <QFile>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/archivoseguro.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "session/estacion.h"

namespace {

bool finDeLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Items of the file: an item ends at a comma or a line end (CR LF, lone CR
// or LF); blanks in front are skipped; double quotes around it are dropped.
// Empty lines between connections are passed over.
struct Lector {
    const QString& t;
    qsizetype pos = 0;

    void saltaTerminador()
    {
        if (pos >= t.size())
            return;
        if (t[pos] == QLatin1Char(',')) {
            ++pos;
        } else if (t[pos] == QLatin1Char('\r')) {
            ++pos;
            if (pos < t.size() && t[pos] == QLatin1Char('\n'))
                ++pos;
        } else if (t[pos] == QLatin1Char('\n')) {
            ++pos;
        }
    }
    void saltaBlancos()
    {
        while (pos < t.size() && (t[pos] == QLatin1Char(' ') || t[pos] == QLatin1Char('\t')))
            ++pos;
    }
    // At the start of a connection: skip blank lines.  False at the end.
    bool hayMas()
    {
        for (;;) {
            saltaBlancos();
            if (pos >= t.size())
                return false;
            if (!finDeLinea(t[pos]))
                return true;
            saltaTerminador();
        }
    }
    // One item; false when the text ended before it.
    bool item(QString& out)
    {
        saltaBlancos();
        if (pos >= t.size())
            return false;
        out.clear();
        if (t[pos] == QLatin1Char('"')) {
            const qsizetype fin = t.indexOf(QLatin1Char('"'), pos + 1);
            const qsizetype hasta = fin < 0 ? t.size() : fin;
            out = t.mid(pos + 1, hasta - pos - 1);
            pos = fin < 0 ? t.size() : fin + 1;
            while (pos < t.size() && t[pos] != QLatin1Char(',') && !finDeLinea(t[pos]))
                ++pos;
        } else {
            const qsizetype inicio = pos;
            while (pos < t.size() && t[pos] != QLatin1Char(',') && !finDeLinea(t[pos]))
                ++pos;
            out = t.mid(inicio, pos - inicio).trimmed();
        }
        saltaTerminador();
        return true;
    }
};

// BASES.TXT holds a line per registered connection: a megabyte is far
// more than any station has.
constexpr qint64 kLimiteBases = 1024 * 1024;

// Read only as a regular file of sensible size: a FIFO or a device put in
// its place must not hang the start or fill the memory.
QString textoArchivo(const QString& ruta, bool* ok, QString* error = nullptr)
{
    QByteArray bytes;
    *ok = ArchivoSeguro::leeTodo(ruta, &bytes, kLimiteBases, error);
    return *ok ? Cp1252::decode(bytes) : QString();
}
}  // namespace

namespace BasesRegistradas {

QString Ruta() { return Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("BASES.TXT")); }

bool Existe()
{
    const int fd = ArchivoSeguro::abre(Ruta(), O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString Codifica(const QString& texto)
{
    return Utilidades::Codifica(texto);
}
QString Decodifica(const QString& texto)
{
    return Utilidades::Decodifica(texto);
}

QString NombreConexion(const QString& servidor, const QString& dbName)
{
    QString srv = servidor.toUpper().trimmed();
    const qsizetype dos = srv.indexOf(QLatin1Char(':'));
    if (dos >= 0)
        srv = srv.left(dos);
    return srv + QStringLiteral(" / ") + dbName.toUpper().trimmed();
}

namespace {
// Reads connections, calling `f` for each; `f` returns false to stop.
QString recorre(const std::function<bool(const LineaBaseRegistrada&)>& f, bool* existe)
{
    bool ok = false;
    const QString ruta = Ruta();
    *existe = QFile::exists(ruta);
    if (!*existe)
        return {};
    QString error;
    const QString texto = textoArchivo(ruta, &ok, &error);
    if (!ok)
        return error;
    Lector l{texto};
    while (l.hayMas()) {
        QString it[5];
        for (int i = 0; i < 5; ++i)
            if (!l.item(it[i]))
                return QStringLiteral("Se ha llegado al final del archivo ") + ruta;
        LineaBaseRegistrada lb{it[0], it[1], it[2], Decodifica(it[3]), it[4]};
        if (!f(lb))
            break;
    }
    return {};
}
}  // namespace

Lectura Lee()
{
    Lectura r;
    r.error = recorre([&](const LineaBaseRegistrada& lb) {
        r.lineas.push_back(lb);
        return true;
    }, &r.existe);
    return r;
}

std::optional<LineaBaseRegistrada> Busca(const QString& nombre, QString* error)
{
    std::optional<LineaBaseRegistrada> found;
    const QString buscado = nombre.trimmed();
    bool existe = false;
    const QString err = recorre([&](const LineaBaseRegistrada& lb) {
        if (lb.nombre.trimmed() == buscado && !buscado.isEmpty()) {
            found = lb;
            return false;
        }
        return true;
    }, &existe);
    if (error)
        *error = err;
    return found;
}

}  // namespace BasesRegistradas

namespace LBM_Common {

void RegistraBase(const QString& nombre, const QString& dbName, const QString& usuario,
                  const QString& password, const QString& servidor, bool esOracle)
{
    const QString codificada = BasesRegistradas::Codifica(password);
    const QString srv = esOracle ? QStringLiteral("#") + servidor : servidor;
    const QString ruta = BasesRegistradas::Ruta();

    QString ultimo;
    if (QFile::exists(ruta)) {
        bool ok = false;
        QString error;
        const QString texto = textoArchivo(ruta, &ok, &error);
        if (!ok)
            throw std::runtime_error(error.toStdString());
        const qsizetype corte = texto.lastIndexOf(QStringLiteral("\r\n"));
        ultimo = corte < 0 ? texto : texto.mid(corte + 2);
    }
    QString linea;
    if (!ultimo.trimmed().isEmpty())
        linea += QLatin1Char('\r');
    linea += nombre.trimmed() + QLatin1Char(',') + dbName.trimmed() + QLatin1Char(',')
        + usuario.trimmed() + QLatin1Char(',') + codificada.trimmed() + QLatin1Char(',')
        + srv.trimmed() + QStringLiteral("\r\n");

    // appended to a regular file only (created 0600), never through a link
    const int fd = ArchivoSeguro::abre(ruta, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        throw std::runtime_error("No se puede escribir " + ruta.toStdString());
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw std::runtime_error("No se puede escribir " + ruta.toStdString());
    }
    const QByteArray bytes = Cp1252::encode(linea);
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error("No se puede escribir " + ruta.toStdString() + ": "
                                 + f.errorString().toStdString());
}

}  // namespace LBM_Common
