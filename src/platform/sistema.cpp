#include "platform/sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSysInfo>

#include <dirent.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/cacheporsello.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

QString Sistema::NombrePC() { return QSysInfo::machineHostName(); }

QString Sistema::UsuarioWindows()
{
    // The account of the process does not change while it runs: the user
    // database is read once (a voucher print asks for the name each time).
    static const QString cuenta = [] {
        const passwd* pw = ::getpwuid(::geteuid());
        return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }();
    if (!cuenta.isEmpty())
        return cuenta;
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

QString Sistema::CarpetaTemporal() { return QDir::tempPath(); }

QString Sistema::CarpetaPrograma()
{
    QString dir = qEnvironmentVariable("ARTICULOS_HOME").trimmed();
    if (dir.isEmpty())
        dir = QDir::home().filePath(QStringLiteral(".articulos"));
    dir = QDir::cleanPath(dir);
    // Created (or closed, when an older version left it open) for this
    // user only: it holds the databases and the password hashes.
    static QString hecha;
    if (dir != hecha && ArchivoSeguro::carpetaPrivada(dir))
        hecha = dir;
    return dir;
}

QString Sistema::CarpetaEjecutable()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

namespace {

// The names of a folder that differ from `nombre` only in case.  The
// folder's names are read as they are (no look at each entry), and kept by
// folder while it keeps its seal: a name added, removed or renamed gives
// the folder another one.
QStringList nombresIguales(const QString& carpeta, const QString& nombre)
{
    using Nombres = QHash<QString, QStringList>;   // by the name in folded case
    thread_local ArchivoSeguro::CachePorSello<Nombres> listados(64);
    const QString plegado = nombre.toCaseFolded();
    const std::optional<ArchivoSeguro::Sello> sello = ArchivoSeguro::sello(carpeta, true);
    if (const Nombres* kept = listados.vigente(carpeta, {sello}))
        return kept->value(plegado);
    Nombres nombres;
    qsizetype leidos = 0;
    if (DIR* d = ::opendir(QFile::encodeName(carpeta).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QString n = QFile::decodeName(e->d_name);
            if (n != QLatin1String(".") && n != QLatin1String("..")) {
                nombres[n.toCaseFolded()] << n;
                ++leidos;
            }
        }
        ::closedir(d);
    }
    QStringList iguales = nombres.value(plegado);
    // (a large folder is read again next time)
    if (sello && leidos <= 4096)
        listados.guarda(carpeta, {*sello}, std::move(nombres));
    else
        listados.olvida(carpeta);
    return iguales;
}

}  // namespace

QString Sistema::BuscaArchivo(const QString& folder, const QString& name)
{
    const QString bare = QFileInfo(Utilidades::RutaLocal(name)).fileName();
    const QDir dir(Utilidades::RutaLocal(folder));
    const QString exact = dir.filePath(bare);
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String(".."))
        return exact;
    if (QFileInfo::exists(exact))
        return exact;
    // When several names differ from the name only in case, the first in
    // the folder's sorted listing is the one.
    QStringList iguales = nombresIguales(dir.path(), bare);
    if (iguales.size() > 1)
        iguales = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : iguales)
        if (e.compare(bare, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

namespace {

bool esDireccion(const QString& f)
{
    const QString l = f.trimmed().toLower();
    return l.startsWith(QLatin1String("http://")) || l.startsWith(QLatin1String("https://")) ||
           l.startsWith(QLatin1String("ftp://")) || l.startsWith(QLatin1String("mailto:")) ||
           l.startsWith(QLatin1String("www.")) || l.startsWith(QLatin1String("file:"));
}

bool esPrograma(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() && fi.isExecutable();
}

// An existing path for `file`, found without regard to case; "" when none.
QString localiza(const QString& file, const QStringList& folders)
{
    const QString f = Utilidades::RutaLocal(file.trimmed());
    if (f.isEmpty())
        return QString();
    if (QFileInfo(f).isAbsolute()) {
        if (QFileInfo::exists(f))
            return f;
        const QFileInfo fi(f);
        const QString found = Sistema::BuscaArchivo(fi.path(), fi.fileName());
        return QFileInfo::exists(found) ? found : QString();
    }
    QStringList names{f};
    if (f.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        names << f.left(f.size() - 4);
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        for (const QString& n : names) {
            const QString direct = QDir(folder).filePath(n);
            if (QFileInfo::exists(direct))
                return direct;
            if (!n.contains(u'/')) {
                const QString found = Sistema::BuscaArchivo(folder, n);
                if (QFileInfo::exists(found))
                    return found;
            }
        }
    }
    return QString();
}

}  // namespace

QString Sistema::ResuelvePrograma(const QString& file, const QString& folder)
{
    if (esDireccion(file))
        return QString();
    const QString p =
        localiza(file, {Utilidades::RutaLocal(folder), CarpetaEjecutable()});
    return esPrograma(p) ? p : QString();
}

bool Sistema::Ejecuta(const QString& verb, const QString& file, const QString& parameters,
                      const QString& folder)
{
    Q_UNUSED(verb);
    const QString target = file.trimmed();
    if (target.isEmpty())
        return false;
    if (esDireccion(target)) {
        QString url = target;
        if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            url.prepend(QStringLiteral("http://"));
        return operador().openExternal(url);
    }
    const QString dir = Utilidades::RutaLocal(folder.trimmed());
    const QString path = localiza(target, {dir, CarpetaEjecutable()});
    if (path.isEmpty())
        return false;
    if (esPrograma(path)) {
        const QStringList args = QProcess::splitCommand(parameters);
        return QProcess::startDetached(path, args, dir.isEmpty() ? QString() : dir);
    }
    return operador().openExternal(QFileInfo(path).absoluteFilePath());
}
