#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>
#include <clocale>
#include <cstdio>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace {
// Value of one entry of the suite's parameter string ("@Name=value;").
QString parametro(const QString& cadena, const QString& nombre)
{
    const int i = cadena.indexOf(nombre + QLatin1Char('='), 0, Qt::CaseInsensitive);
    if (i < 0)
        return {};
    const int start = i + nombre.size() + 1;
    const int end = cadena.indexOf(QLatin1Char(';'), start);
    return cadena.mid(start, end < 0 ? -1 : end - start).remove(QLatin1Char('=')).trimmed();
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "articulos: sin pantalla, se usa la plataforma offscreen de Qt\n");
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QStringList args = app.arguments();
    args.removeFirst();
    const QString cadena = args.join(QLatin1Char(' '));

    DB_Dll& db = ModGlobal::gDB();
    db.gServidor = parametro(cadena, QStringLiteral("@Server"));
    db.gDBName = parametro(cadena, QStringLiteral("@DbName"));
    db.gUsuario = db.gDBName;
    db.gUserPassWord = db.gDBName;
    ModGlobal::gUsuarioLogeado = parametro(cadena, QStringLiteral("@UsuarioLogeado"));
    db.OpenServerADODB(db.gServidor.isEmpty(), 3, QString(), true, true);
    if (!db.gOpenFlag)
        Programa::Terminar(1);

    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Articulos - %1").arg(db.gDBName));
    auto* label = new QLabel(QStringLiteral("Conectado a la base %1 (%2) como %3")
                                 .arg(db.gDBName, db.gServidor, ModGlobal::gUsuarioLogeado));
    label->setMargin(24);
    w.setCentralWidget(label);
    w.show();
    const int rc = app.exec();
    ModGlobal::liberarConexiones();
    return rc;
}
