/*
 * Supplies the default behaviour behind the replaceable hooks of the session start, and the plain
 * main window that the item-window hook opens. Each hook is a function returning a reference to a
 * stored std::function, so a caller can run it or assign another; restablece puts the defaults
 * back. The main window feeds a typed, scanned or looked-up code through Resuelve, which asks
 * ModGlobal::ExisteArticulo for the item. Closing it ends the session and the application, so it
 * must be opened after the connection is made.
 */
#include "session/ganchos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal_articulo.h"
#include "lookup/lib_frmcons3.h"
#include "ui/estilos.h"

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "session/cadenaparametros.h"
#include "session/modglobal_sesion.h"

namespace {

// The main window until the item window takes its place: the command bar,
// an item code field with the code search box, and the item look-up.
class VentanaPrincipal : public QMainWindow {
public:
    // The title and the connection label take their texts from gDB and the logged-in user once,
    // here; a later change of connection would not show in them.
    VentanaPrincipal()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("VentanaPrincipal"));
        const DB_Dll& db = ModGlobal::gDB();
        setWindowTitle(QStringLiteral("%1 - %2").arg(Programa::titulo(), db.gDBName));
        auto* central = new QWidget(this);
        auto* columna = new QVBoxLayout(central);
        barra_ = new UtilVel(central);
        barra_->setObjectName(QStringLiteral("UtilVel1"));
        barra_->LoadDefaultItems();
        columna->addWidget(barra_);
        auto* fila = new QHBoxLayout;
        fila->addWidget(new QLabel(QStringLiteral("Artículo:"), central));
        codigo_ = new QLineEdit(central);
        codigo_->setObjectName(QStringLiteral("txtCodigo"));
        codigo_->setProperty("Tag", QStringLiteral("V_TARMENO"));
        // QLineEdit cuts text set by code to this length as well, so a code brought in by Consulta
        // is held to 25 characters too.
        codigo_->setMaxLength(25);
        fila->addWidget(codigo_);
        descripcion_ = new QLabel(central);
        descripcion_->setObjectName(QStringLiteral("lblDescripcion"));
        fila->addWidget(descripcion_, 1);
        columna->addLayout(fila);
        auto* label = new QLabel(QStringLiteral("Conectado a la base %1 (%2) como %3")
                                     .arg(db.gDBName, db.gServidor, ModGlobal::gUsuarioLogeado),
                                 central);
        label->setObjectName(QStringLiteral("lblConexion"));
        columna->addWidget(label);
        columna->addStretch();
        setCentralWidget(central);
        resize(800, 400);

        caja_ = new BusquedaCodigo(central);
        auto* anfitrion = new AnfitrionBusquedaCodigo(caja_, central);
        anfitrion->agregaCampo(codigo_);
        QObject::connect(codigo_, &QLineEdit::returnPressed, this, [this] { Resuelve(); });
        // Tags are compared without regard to case; a button with another tag does nothing here.
        QObject::connect(barra_, &UtilVel::click, this, [this](QString& tag) {
            if (tag.compare(QLatin1String("CONSULTAR"), Qt::CaseInsensitive) == 0)
                Consulta();
            else if (tag.compare(QLatin1String("CERRAR"), Qt::CaseInsensitive) == 0)
                close();
        });
        ModGlobal::AplicaEstiloFormulario(this, true, -1);
    }

    // The typed or scanned code resolved to its item.
    void Resuelve()
    {
        // Blank input just clears the description, without a search. Otherwise the code is written
        // back after the search, so the field shows it as ExisteArticulo left it; setText does not
        // emit returnPressed, so this does not start a second search.
        QString codigo = codigo_->text().trimmed();
        if (codigo.isEmpty()) {
            descripcion_->clear();
            return;
        }
        std::shared_ptr<AdoRecordset> rs;
        bool soloLectura = true, directo = false;
        QString desc, cuentaProveedor, unidad, idLista, lote, tc;
        double cantidad = 0;
        Currency precio;
        short aviso = 0;
        const bool existe = ModGlobal::ExisteArticulo(codigo, rs, soloLectura, directo, desc, cuentaProveedor,
                                                      unidad, idLista, cantidad, precio, lote, tc, aviso);
        codigo_->setText(codigo.trimmed());
        descripcion_->setText(existe ? desc.trimmed() : QStringLiteral("Codigo inexistente"));
    }

    // The item look-up: the chosen item goes into the code field.
    void Consulta()
    {
        Lib_FrmCons3 v(this);
        v.sql = QStringLiteral("SELECT TOP 1000 IDARTICULO AS IdArticulo, DESCRIPCION AS Descripcion, PRECIO1 "
                               "FROM V_TARMENO with(nolock) WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION");
        // Must match the column alias in the SELECT above, since the look-up returns the value of
        // this field.
        v.CampoDevuelto = QStringLiteral("IdArticulo");
        v.Form_Load();
        ModalRequest pedido{QStringLiteral("Lib_FrmCons3"), {}};
        // The request carries a bare pointer to the look-up on this stack frame, so it may be used
        // only while runModal is running.
        pedido.fields.insert(QStringLiteral("ventana"), QVariant::fromValue(static_cast<QObject*>(&v)));
        operador().runModal(pedido, [&v](ModalRequest&) { return v.exec(); });
        const QString elegido = v.ValorDevuelto.toString().trimmed();
        // An empty result, as when nothing was chosen, leaves the code and its description as they
        // were.
        if (!elegido.isEmpty()) {
            codigo_->setText(elegido);
            Resuelve();
        }
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Runs while the application and its connections still exist, because the exit time is
        // written to the database before they are released.
        ModGlobal::FinDeSesion();
        e->accept();
        QCoreApplication::quit();
    }

private:
    UtilVel* barra_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    QLabel* descripcion_ = nullptr;
    BusquedaCodigo* caja_ = nullptr;
};

bool defTraspaso()
{
    // Only "1", with or without blanks around it, switches the hand-over on; "true" or "01" leave
    // it off.
    const QString valor = ArchivoIni().LeeIni(
        QStringLiteral("Kestrum.INI"),
        ModGlobal::SeccionEstacion(Sistema::NombrePC(), Sistema::UsuarioWindows()),
        QStringLiteral("PermiteTraspasoClave"), QStringLiteral("0"));
    return valor.trimmed() == QLatin1String("1");
}

// The line as the program was started with it: read once, before the
// start-up blanks the password in the argument memory.
QString defLinea()
{
    static const QString linea = [] {
        QStringList args = QCoreApplication::arguments();
        // The first argument is the program itself and not part of the parameter line.
        if (!args.isEmpty())
            args.removeFirst();
        return CadenaParametros::DesdeArgumentos(args);
    }();
    return linea;
}

void defVentana(const Ganchos::LlamadaVentana& v)
{
    // An internal call expects a modal window, which this default does not have: the operator gets
    // a message and the caller goes on at once.
    if (v.interna) {
        operador().msgBox(QStringLiteral("La ventana de artículos no está disponible en esta versión."),
                          Msg::Information, Programa::titulo());
        return;
    }
    // No owner keeps this pointer; WA_DeleteOnClose frees the window when it closes.
    auto* w = new VentanaPrincipal;
    w->show();
}

}  // namespace

namespace Ganchos {

std::function<bool()>& permiteTraspasoClave()
{
    // Created on the first call, so the hook is usable from any start-up code whatever the order
    // in which global objects are built.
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
    // Only the functions are put back: the line that defLinea has already read stays as it was
    // first read.
    permiteTraspasoClave() = defTraspaso;
    lineaComando() = defLinea;
    ventanaArticulos() = defVentana;
}

}  // namespace Ganchos
