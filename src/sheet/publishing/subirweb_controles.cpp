// The window's frame, the tab "Publicar" and the events the controls raise.
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "platform/controles.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/subirweb_interno.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"

using namespace SubirWebControles;

namespace {

// The window's design height in twips.
constexpr int kAltoTwips = 8250;


// The parent widget owns the label through Qt, so a caller may drop the returned pointer, as the
// two plain captions in construyePublicar do. The rectangle is relative to padre.
QLabel* etiqueta(QWidget* padre, const QString& texto, const QRect& r)
{
    auto* l = new QLabel(texto, padre);
    l->setGeometry(r);
    return l;
}


}  // namespace

// ------------------------------------------------------------------ Forma

Forma::Forma(QWidget* parent) : QWidget(parent), relleno_(Convenciones::ColorVB(Convenciones::RGB(200, 200, 200)))
{
    // Mouse events pass through the shape to the widget behind it, so the frame never swallows a
    // move or a click.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// update() only schedules a repaint, so several changes of fill within one event end in a single
// painting. ImagenMouse relies on this when it goes through all the shapes.
void Forma::setRelleno(const QColor& c)
{
    relleno_ = c;
    update();
}

void Forma::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Convenciones::ColorVB(Convenciones::RGB(200, 200, 200)), 3));
    p.setBrush(relleno_);
    // The 3 pixel pen is centred on its path, so half of it falls outside. The inset of 1.5 keeps
    // the whole border within the widget: a shape 40 wide draws its path from 1.5 to 38.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
}

// ------------------------------------------------------------------ FrmSubirWeb

FrmSubirWeb::FrmSubirWeb(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The order matters: conecta dereferences the controls that construye creates. Check box
    // states set while building also come before the toggled connections, so they do not run the
    // handlers wired there.
    construye();
    conecta();
}

void FrmSubirWeb::construye()
{
    setObjectName(QStringLiteral("FrmSubirWeb"));
    setWindowTitle(QStringLiteral("Publicar Catalogo"));
    // This call replaces the whole set of flags, so Qt::Window has to be named again or the window
    // would lose its window type.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const int ancho = Convenciones::aPixeles(kAnchoTwips);
    const int alto = Convenciones::aPixeles(kAltoTwips);
    setFixedSize(ancho, alto);

    SSTab1 = nombrado(new QTabWidget(this), "SSTab1");
    SSTab1->setGeometry(8, 8, ancho - 16, 448);
    // Pages are numbered in the order of the calls: Publicar becomes widget(0) and Configurar
    // widget(1), the numbers conecta uses for its event filter.
    auto pagina = [this](const QString& titulo) {
        auto* p = new QWidget(SSTab1);
        SSTab1->addTab(p, titulo);
        return p;
    };
    construyePublicar(pagina(QStringLiteral("Publicar")));
    construyeConfigurar(pagina(QStringLiteral("Configurar")));

    LblGrabado_ = nombrado(new QLabel(this), "LblGrabado");
    LblGrabado_->setGeometry(8, 460, ancho - 16, 22);
    QFont negrita = LblGrabado_->font();
    negrita.setBold(true);
    LblGrabado_->setFont(negrita);
    cmdSalir = boton(this, "cmdSalir", QStringLiteral("&Salir"), QRect(ancho - 108, 488, 100, 30));
    // Placed from the right edge: it ends at ancho - 116, which leaves 8 pixels before cmdSalir,
    // itself ending 8 pixels short of the window's edge.
    cmdEditarCatalogo = boton(this, "cmdEditarCatalogo", QStringLiteral("Editar Catalogo"), QRect(ancho - 248, 488, 132, 30));
    cmdEditarCatalogo->hide();

    sbStatusBar = nombrado(new BarraEstado(this), "sbStatusBar");
    sbStatusBar->setGeometry(0, alto - 24, ancho, 24);
    // The panels the common status bar routine fills, in their order (the
    // sixth is the date panel, without a key).
    for (const QString& clave : {QStringLiteral("VERSION"), QStringLiteral("SERVER"), QStringLiteral("BASEDEDATOS"),
                                 QStringLiteral("USUARIO"), QStringLiteral("CAJA"), QString(), QStringLiteral("MENSAJE")})
        sbStatusBar->AgregaPanel(clave);

    // Qt stacks later siblings above earlier ones, so what this step puts directly on the window
    // lies over the tabs and the status bar.
    construyeTarea();
}

// Fills the first tab with positions relative to the page p. Two sets of publishing controls share
// one band of the page, and AplicaModoCatalogoWeb decides which of them is seen; the link and QR
// controls below serve both modes.
void FrmSubirWeb::construyePublicar(QWidget* p)
{
    lblTitulo = nombrado(new QLabel(QStringLiteral("Publicar Catalogo"), p), "lblTitulo");
    lblTitulo->setGeometry(10, 8, 640, 28);
    QFont titulo = lblTitulo->font();
    titulo.setPointSizeF(12);
    titulo.setBold(true);
    lblTitulo->setFont(titulo);

    Label6 = nombrado(new QLabel(QStringLiteral("Atencion:"), p), "Label6");
    Label6->setGeometry(10, 42, 80, 20);
    QFont negrita = Label6->font();
    negrita.setBold(true);
    Label6->setFont(negrita);
    Label7 = nombrado(new QLabel(QStringLiteral("Este proceso puede demorar unos minutos, dependiendo de la cantidad "
                                                "de articulos que compongan el catalogo."),
                                 p),
                      "Label7");
    Label7->setGeometry(92, 40, 558, 36);
    Label7->setWordWrap(true);
    CmdPublicar = boton(p, "CmdPublicar", QStringLiteral("PUBLICAR"), QRect(10, 84, 150, 34));
    cmdPublicarTodo = boton(p, "cmdPublicarTodo", QStringLiteral("PUBLICAR TODO"), QRect(170, 84, 150, 34));
    chkIgnorarPrecio = nombrado(new QCheckBox(QStringLiteral("Ignorar precio 0"), p), "chkIgnorarPrecio");
    chkIgnorarPrecio->setGeometry(336, 91, 200, 20);

    // The frame covers y 38 to 122, the same band as Label6, Label7, the two publishing buttons
    // and chkIgnorarPrecio. The two sets must not be visible together, so the frame starts hidden
    // and AplicaModoCatalogoWeb swaps them.
    Frame4 = nombrado(new QGroupBox(p), "Frame4");
    Frame4->setGeometry(10, 38, 640, 84);
    cmdPublicarImagenes = boton(Frame4, "cmdPublicarImagenes", QStringLiteral("Publicar Imagenes"), QRect(10, 24, 150, 34));
    lblCatalogoWebInfo = nombrado(
        new QLabel(QStringLiteral("El catalogo se administra automaticamente segun la configuracion de \"Configurar "
                                  "catalogo en web\". Si falta alguna imagen, haga clic en \"Publicar Imagenes\"."),
                   Frame4),
        "lblCatalogoWebInfo");
    lblCatalogoWebInfo->setGeometry(172, 10, 458, 66);
    lblCatalogoWebInfo->setWordWrap(true);
    Frame4->hide();

    PicMsg_ = nombrado(new CuadroImagen(p), "PicMsg");
    PicMsg_->setGeometry(10, 128, 640, 20);

    etiqueta(p, QStringLiteral("Copie el enlace para enviar a sus clientes via WhatsApp, email, etc."),
             QRect(10, 156, 640, 18));
    txtLink = nombrado(new QLineEdit(p), "txtLink");
    txtLink->setGeometry(10, 176, 430, 26);
    CmdCopiarLink = boton(p, "CmdCopiarLink", QStringLiteral("Copiar"), QRect(448, 176, 80, 26));
    CmdVerCatalogo = boton(p, "CmdVerCatalogo", QStringLiteral("Ver Catalogo"), QRect(536, 176, 114, 26));

    etiqueta(p, QStringLiteral("Genere un codigo QR con acceso al catalogo "), QRect(10, 212, 640, 18));
    Frame1 = nombrado(new QGroupBox(QStringLiteral("Generar QR segun medida seleccionada"), p), "Frame1");
    Frame1->setGeometry(10, 232, 640, 150);
    // These captions are also data: cmdGenerarQR_Click reads the text of the checked button and
    // passes it to CodigoQR::Medida, so rewording one changes the size that is asked for.
    static const char* const kMedidas[] = {"150x150", "200x200", "300x300", "500x500"};
    for (int i = 0; i < 4; ++i) {
        // The four buttons share one object name and differ by index. Having Frame1 as their
        // common parent makes Qt keep at most one of them checked.
        optSizeQR[i] = nombrado(new QRadioButton(QLatin1String(kMedidas[i]), Frame1), "optSizeQR");
        Controles::setIndex(optSizeQR[i], i);
        // The buttons start at x 12, 112, 212 and 312, each 96 wide, so 4 pixels part them.
        optSizeQR[i]->setGeometry(12 + i * 100, 26, 96, 20);
    }
    // Index 2 is 300x300. One button checked from the start means the QR command finds a size even
    // if the user picks none.
    optSizeQR[2]->setChecked(true);
    cmdGenerarQR = boton(Frame1, "cmdGenerarQR", QStringLiteral("Generar QR"), QRect(490, 20, 138, 30));
    txtURLQR = nombrado(new QLineEdit(Frame1), "txtURLQR");
    txtURLQR->setGeometry(12, 62, 520, 26);
    cmdCopiarURL = boton(Frame1, "cmdCopiarURL", QStringLiteral("Copiar"), QRect(540, 62, 88, 26));
    chkQrPredeterminado =
        nombrado(new QCheckBox(QStringLiteral("Usar Catalogo predeterminado en el QR"), Frame1), "chkQrPredeterminado");
    chkQrPredeterminado->setGeometry(12, 100, 400, 20);
    // Hidden until AplicaQrPredeterminado finds the stored setting at SI.
    chkQrPredeterminado->hide();
}

// Makes one settings box with its caption. With etiquetaAncho above 0 the caption goes to the
// left: a box at x 100, y 50 and a width of 80 puts it at x 20, y 52, 76 wide. Otherwise it goes
// 18 pixels above the box and 40 wider than it.
QLineEdit* FrmSubirWeb::nuevoCampo(QWidget* padre, int indice, const QString& dataField, const QString& texto,
                                   const QRect& caja, int etiquetaAncho)
{
    if (etiquetaAncho > 0)
        etiqueta(padre, texto, QRect(caja.x() - etiquetaAncho, caja.y() + 2, etiquetaAncho - 4, 20));
    else
        etiqueta(padre, texto, QRect(caja.x(), caja.y() - 18, caja.width() + 40, 18));
    auto* e = nombrado(new QLineEdit(padre), "txtFields");
    // The box is later found by three marks: its name gathers it into txtFields(), its data field
    // finds it in campo(), and its index tells txtFields_LostFocus which box was left.
    Controles::setIndex(e, indice);
    Controles::setDataField(e, dataField);
    e->setGeometry(caja);
    // Without the filter eventFilter would not see the box lose the focus, and txtFields_LostFocus
    // would not run for it.
    e->installEventFilter(this);
    return e;
}

QList<QWidget*> FrmSubirWeb::txtFields() const { return Controles::Array(this, QStringLiteral("txtFields")); }

// The cast gives null when the control found is no QLineEdit or there is none. Callers use the
// result unchecked, so dataField must be a key that was given to nuevoCampo.
QLineEdit* FrmSubirWeb::campo(const QString& dataField) const
{
    return qobject_cast<QLineEdit*>(Controles::ControlDe(dataField, txtFields()));
}

// Reads the three boxes as they stand on the screen, saved or not. Each call builds a new object,
// so ask again after the boxes change.
EnlacePublico FrmSubirWeb::enlace() const
{
    return EnlacePublico({campo(QStringLiteral("CATALOGOS-RutaWeb"))->text(), campo(QStringLiteral("IDBASE"))->text(),
                          campo(QStringLiteral("DBNAME"))->text()});
}

void FrmSubirWeb::conecta()
{
    // The inner lambda drops the bool that clicked carries, so handlers need no parameter. With
    // the window as context object, the connections end with it.
    const auto clic = [this](QAbstractButton* b, void (FrmSubirWeb::*h)()) {
        connect(b, &QAbstractButton::clicked, this, [this, h] { (this->*h)(); });
    };
    clic(cmdSalir, &FrmSubirWeb::cmdSalir_Click);
    clic(cmdEditarCatalogo, &FrmSubirWeb::cmdEditarCatalogo_Click);
    clic(CmdPublicar, &FrmSubirWeb::CmdPublicar_Click);
    clic(cmdPublicarTodo, &FrmSubirWeb::cmdPublicarTodo_Click);
    clic(cmdPublicarImagenes, &FrmSubirWeb::cmdPublicarImagenes_Click);
    clic(CmdCopiarLink, &FrmSubirWeb::CmdCopiarLink_Click);
    clic(CmdVerCatalogo, &FrmSubirWeb::CmdVerCatalogo_Click);
    clic(cmdGenerarQR, &FrmSubirWeb::cmdGenerarQR_Click);
    clic(cmdCopiarURL, &FrmSubirWeb::cmdCopiarURL_Click);
    clic(CmdGuardar, &FrmSubirWeb::CmdGuardar_Click);
    clic(cmdGrabar, &FrmSubirWeb::cmdGrabar_Click);
    clic(cmdEditar, &FrmSubirWeb::cmdEditar_Click);
    clic(cmdCrearTarea, &FrmSubirWeb::cmdCrearTarea_Click);
    clic(cmdCamposCarrito, &FrmSubirWeb::cmdCamposCarrito_Click);
    clic(CmdAceptar, &FrmSubirWeb::CmdAceptar_Click);
    clic(cmdGenerarScriptImagenes, &FrmSubirWeb::cmdGenerarScriptImagenes_Click);
    // A check box set by code runs its click handler as a click does.
    const auto cambio = [this](QCheckBox* c, void (FrmSubirWeb::*h)()) {
        // toggled comes only when the state really changes, so setChecked with the value already
        // there runs no handler.
        connect(c, &QCheckBox::toggled, this, [this, h] { (this->*h)(); });
    };
    cambio(chkCfgServerQuelta, &FrmSubirWeb::chkCfgServerQuelta_Click);
    cambio(chkCfgCatalogoWeb, &FrmSubirWeb::chkCfgCatalogoWeb_Click);
    cambio(chkCfgQrPredeterminado, &FrmSubirWeb::chkCfgQrPredeterminado_Click);
    cambio(chkQrPredeterminado, &FrmSubirWeb::chkQrPredeterminado_Click);

    // The pointer over the window, the task frame and the tabs puts the
    // close icon's frame back to grey; over the icon it lights it.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(frmTareaProgramada),
                       static_cast<QWidget*>(SSTab1), static_cast<QWidget*>(SSTab1->tabBar()), SSTab1->widget(0),
                       SSTab1->widget(1), static_cast<QWidget*>(Image1[0])}) {
        // Without tracking, Qt reports moves only while a mouse button is held down, and the
        // highlight would not follow the pointer.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

// Sees the events of the boxes made by nuevoCampo and of the widgets listed in conecta. The icon's
// cases come first and return true, which stops the event there; the rest are only observed and
// still reach their widget.
bool FrmSubirWeb::eventFilter(QObject* obj, QEvent* ev)
{
    // The icon's own events stay with it: its frame below would put the
    // highlight out again.
    if (obj == Image1[0] && ev->type() == QEvent::MouseMove) {
        Image1_MouseMove(0);
        return true;
    }
    if (obj == Image1[0] && ev->type() == QEvent::MouseButtonRelease) {
        Image1_Click(0);
        return true;
    }
    if (ev->type() == QEvent::MouseMove) {
        Form_MouseMove();
    } else if (ev->type() == QEvent::FocusOut
               && static_cast<QFocusEvent*>(ev)->reason() != Qt::ActiveWindowFocusReason
               && static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason) {
        // Leaving a box for another control (not the window losing the
        // focus to another one).
        const int indice = Controles::Index(static_cast<QWidget*>(obj));
        // The name is checked as well because an index is unique only among controls of one name,
        // and the other filtered widgets also come through here when they lose the focus.
        if (indice >= 0 && obj->objectName() == QLatin1String("txtFields"))
            txtFields_LostFocus(indice);
    }
    return QWidget::eventFilter(obj, ev);
}

// The event is accepted before Form_Unload, which does not receive it, so the unload step cannot
// refuse the closing.
void FrmSubirWeb::closeEvent(QCloseEvent* e)
{
    e->accept();
    Form_Unload();
}
