/*
 * Starts the Qt application for the tests, runs them, and provides the helpers they share. main
 * points the station folder and the user settings at a temporary directory and installs a scripted
 * operator before any test runs. The helpers read those two globals, so they work only while main
 * is running.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>

#include "data/modglobal_db.h"
#include "testsupport.h"

namespace {
std::shared_ptr<ScriptedOperator> g_op;
QTemporaryDir* g_station = nullptr;
}  // namespace

namespace testsupport {
ScriptedOperator& op() { return *g_op; }
void reinstalaOperador() { setOperador(g_op); }
QString stationDir() { return g_station->path(); }
QString scratchDir(const QString& name)
{
    QDir d(g_station->path());
    d.mkpath(name);
    return d.filePath(name);
}
QString capturaPath(const QString& fileName)
{
    QString dir = qEnvironmentVariable("ARTICULOS_CAPTURAS");
    if (dir.isEmpty())
        dir = QDir::current().filePath(QStringLiteral("capturas"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}
bool plantaEnlace(const QString& enlace, const QString& victima)
{
    QFile f(victima);
    if (!f.open(QIODevice::WriteOnly) || f.write("no me toques") != 12)
        return false;
    f.close();
    // QFile::link does not replace an existing file, so the old one has to go first.
    QFile::remove(enlace);
    return QFile::link(victima, enlace);
}
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    // The marker tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}
}  // namespace testsupport

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which chooses the platform then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication takes the C locale from the environment on Unix; this puts the decimal point
    // back for C number functions.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QTemporaryDir station;
    g_station = &station;
    qputenv("ARTICULOS_HOME", station.path().toLocal8Bit());
    // The user's settings (a window's remembered login) stay in the run's
    // own folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, station.path() + QStringLiteral("/config"));
    g_op = std::make_shared<ScriptedOperator>();
    setOperador(g_op);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // As the program does: the shared connections go while the database
    // drivers are still there, whichever test opened them last.
    ModGlobal::liberarConexiones();
    setOperador(nullptr);
    return rc;
}
