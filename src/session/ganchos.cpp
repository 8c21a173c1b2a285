#include "session/ganchos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "session/cadenaparametros.h"
#include "session/modglobal_sesion.h"

namespace {

// The main window until the item window takes its place.
class VentanaPrincipal : public QMainWindow {
public:
    VentanaPrincipal()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("VentanaPrincipal"));
        const DB_Dll& db = ModGlobal::gDB();
        setWindowTitle(QStringLiteral("%1 - %2").arg(Programa::titulo(), db.gDBName));
        auto* label = new QLabel(QStringLiteral("Conectado a la base %1 (%2) como %3")
                                     .arg(db.gDBName, db.gServidor, ModGlobal::gUsuarioLogeado));
        label->setObjectName(QStringLiteral("lblConexion"));
        label->setMargin(24);
        setCentralWidget(label);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ModGlobal::FinDeSesion();
        e->accept();
        QCoreApplication::quit();
    }
};

bool defTraspaso()
{
    const QString valor = ArchivoIni().LeeIni(
        QStringLiteral("Kestrum.INI"),
        ModGlobal::SeccionEstacion(Sistema::NombrePC(), Sistema::UsuarioWindows()),
        QStringLiteral("PermiteTraspasoClave"), QStringLiteral("0"));
    return valor.trimmed() == QLatin1String("1");
}

QString defLinea()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return CadenaParametros::DesdeArgumentos(args);
}

void defVentana(const Ganchos::LlamadaVentana& v)
{
    if (v.interna) {
        operador().msgBox(QStringLiteral("La ventana de artículos no está disponible en esta versión."),
                          Msg::Information, Programa::titulo());
        return;
    }
    auto* w = new VentanaPrincipal;
    w->show();
}

}  // namespace

namespace Ganchos {

std::function<bool()>& permiteTraspasoClave()
{
    static std::function<bool()> f = defTraspaso;
    return f;
}
std::function<QString()>& lineaComando()
{
    static std::function<QString()> f = defLinea;
    return f;
}
std::function<void(const LlamadaVentana&)>& ventanaArticulos()
{
    static std::function<void(const LlamadaVentana&)> f = defVentana;
    return f;
}

void restablece()
{
    permiteTraspasoClave() = defTraspaso;
    lineaComando() = defLinea;
    ventanaArticulos() = defVentana;
}

}  // namespace Ganchos
