/*
 * Builds the small reconnect window and keeps what the operator pressed as two flags. instala
 * hands the data layer a factory for it; comienzaSerie then clears the flags and shows the window,
 * intento moves the bar and enables or disables the retry button, and the caller polls
 * cerrarSistema and reintentar. The buttons just set flags, so the loop that uses the window
 * decides when to stop.
 */
#include "session/frmreconectar.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "ui/estilos.h"

frmReconectar* frmReconectar::instance_ = nullptr;

namespace {
// Twips to pixels, 15 twips a pixel.
constexpr int px(int twips) { return twips / 15; }
}  // namespace

frmReconectar::frmReconectar(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Intentando reconectar con el servidor..."));
    setFixedSize(px(4560), px(1905));

    lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor..."), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMensaje->setWordWrap(true);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(9.75);
    lblMensaje->setFont(f);
    lblMensaje->setGeometry(px(120), px(120), px(4215), px(615));

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setRange(0, 100);
    prgIntentos->setValue(0);
    prgIntentos->setGeometry(0, px(960), px(4575), px(375));

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    CmdReintentar->setEnabled(false);
    CmdReintentar->setGeometry(px(600), px(1440), px(1455), px(375));

    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(px(2400), px(1440), px(1455), px(375));

    connect(CmdReintentar, &QPushButton::clicked, this, [this] { Reintentar = true; });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar = true; });

    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // Adding the screen's own origin keeps the window centred where the primary screen does
        // not start at 0,0. On a screen 1920 pixels wide the 304 pixel window starts at 808.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    Cancelar = false;
    instance_ = this;
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

frmReconectar::~frmReconectar()
{
    // A newer window may have taken over the pointer, so only the window it names clears it.
    if (instance_ == this)
        instance_ = nullptr;
}

frmReconectar* frmReconectar::instance() { return instance_; }

void frmReconectar::instala()
{
    Reconexion::ventana() = [] { return std::make_unique<frmReconectar>(); };
}

void frmReconectar::comienzaSerie(const QString& mensaje)
{
    // Both flags go back to false first, so a press from the last series is not taken for an
    // answer in this one.
    Cancelar = false;
    Reintentar = false;
    lblMensaje->setText(mensaje);
    prgIntentos->setValue(0);
    repaint();
    show();
    // Draws the window at once instead of waiting for the event loop.
    repaint();
}

void frmReconectar::intento(int progreso, bool habilitado)
{
    prgIntentos->setValue(progreso);
    CmdReintentar->setEnabled(habilitado);
}

int frmReconectar::progreso() const { return prgIntentos->value(); }
bool frmReconectar::reintentarHabilitado() const { return CmdReintentar->isEnabled(); }
void frmReconectar::pulsaCerrarSistema() { cmdCancelar->click(); }
// click() has no effect on a disabled button, so this sets Reintentar only after intento has
// enabled it.
void frmReconectar::pulsaReintentar() { CmdReintentar->click(); }
