/*
 * Runs the busy window of long loops and hands the activation back when it goes. The controller
 * loads the window lazily through carga, and each call from the loop writes texts, then lets
 * pending events run, which is when the animation ticks and a cancel click arrives. The cancel
 * request is kept only in the button's caption, which the click handler writes and CartelMostrar
 * reads. Closing destroys the window, so texts and request vanish with it. One shared controller
 * is created on demand and released explicitly.
 */
#include "ui/dll_display.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <exception>
#include <utility>

#include "ui/activacion.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

namespace {
using Convenciones::aPixeles;


// Runs one step on its own: a std::exception ends that step only and the caller goes on with the
// next. Other exception types still pass through.
template <class F>
void pasoDisplay(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// This caption doubles as the cancel flag, so it must differ from the caption the button starts
// with.
const QString kAbortado = QStringLiteral("Abortado");
}  // namespace

// ------------------------------------------------------------------ window

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    // Sizes are given in twips and cut to whole pixels: 7845 / 15 = 523 wide, 2790 / 15 = 186
    // high.
    setFixedSize(aPixeles(7845), aPixeles(2790));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    QFont letra(QStringLiteral("MS Sans Serif"));
    letra.setPointSize(12);
    letra.setBold(true);
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol"));
        l->setProperty("Index", i);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(letra);
        // Lines start at 120, 480 and 840 twips, that is 8, 32 and 56 pixels; 290 twips of height
        // become 19 pixels.
        l->setGeometry(Convenciones::Twips(0, 120 + 360 * i, 7815, 290));
        LblCtrol[i] = l;
    }
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Convenciones::Twips(3480, 1320, 1095, 975));
    Image1->setAlignment(Qt::AlignCenter);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
    CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    CmdDisplayCancelar->setGeometry(Convenciones::Twips(3120, 2400, 1695, 375));
    CmdDisplayCancelar->setAutoDefault(false);
    connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);
    connect(CmdDisplayCancelar, &QPushButton::clicked, this, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);

    // Load.
    pasoDisplay([&] { ModGlobal::AplicaEstiloFormulario(this, true, -1); });
    pasoDisplay([&] {
        // The screen's own origin is added because a primary screen need not start at (0, 0).
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            const QRect r = s->geometry();
            move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
        }
    });
    CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
    muestraFotograma(1);
    setWindowOpacity(200.0 / 255.0);
}

// Draws the frame for a number from 1 to 12. In frame 3, dot 2 is fully lit (alpha 255), dots 1, 0
// and 11 trail with 205, 155 and 105, and the others stay at 40.
QPixmap Lbf_CtrlDisplay::Fotograma(int numero)
{
    // Twelve dots on a ring; the lit one walks round, followed by a fading tail.
    const int lado = 56;
    QPixmap pm(lado, lado);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double centro = lado / 2.0, radio = lado * 0.36, punto = lado * 0.07;
    for (int i = 0; i < kFotogramas; ++i) {
        // Adding kFotogramas before the remainder keeps it from going negative when the dot lies
        // ahead of the lit one: frame 1, dot 11 gives (0 - 11 + 12) % 12 = 1.
        const int atras = (numero - 1 - i + kFotogramas) % kFotogramas;   // 0: the lit dot
        const int alfa = atras < 4 ? 255 - atras * 50 : 40;
        // Subtracting a quarter turn puts dot 0 at the top; y grows downwards, so the dots run
        // clockwise.
        const double ang = 2 * M_PI * i / kFotogramas - M_PI / 2;
        p.setBrush(QColor(35, 95, 185, alfa));
        p.drawEllipse(QPointF(centro + radio * std::cos(ang), centro + radio * std::sin(ang)), punto, punto);
    }
    return pm;
}

void Lbf_CtrlDisplay::muestraFotograma(int numero)
{
    fotograma_ = numero;
    Image1->setPixmap(Fotograma(numero));
}

// The counter goes from 1 to 12 and falls back to 0 after frame 12, so the next tick shows frame 1
// again. At 100 ms a tick, one round takes 1.2 seconds.
void Lbf_CtrlDisplay::Timer1_Timer()
{
    pasoDisplay([&] {
        ++contador_;
        muestraFotograma(contador_);
        if (contador_ >= kFotogramas)
            contador_ = 0;
    });
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() { CmdDisplayCancelar->setText(kAbortado); }

// ------------------------------------------------------------------ class

Dll_Display::~Dll_Display() { delete ventana_.data(); }

Lbf_CtrlDisplay& Dll_Display::carga()
{
    if (!ventana_) {
        ventana_ = new Lbf_CtrlDisplay;
        // An invalid clock makes the first CartelMostrar on a new window repaint without waiting.
        repintado_.invalidate();
    }
    return *ventana_;
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    // A window that is still loaded is reused, with its lines and button caption as they were.
    Lbf_CtrlDisplay& w = carga();
    // Must be read before show, which can move the activation to the notice. The notice itself is
    // left out so that a second call keeps the window remembered first.
    if (QWidget* activa = QApplication::activeWindow(); activa && activa != &w)
        anterior_ = activa;
    pasoDisplay([&] { w.Timer1->start(); });
    pasoDisplay([&] { w.Timer1->setInterval(100); });
    pasoDisplay([&] { w.setWindowTitle(Titulo); });
    pasoDisplay([&] { w.CmdDisplayCancelar->setVisible(PermiteCancelar); });
    pasoDisplay([&] { w.show(); });
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& L2, const std::optional<QVariant>& L3)
{
    Lbf_CtrlDisplay& w = carga();
    const std::optional<QVariant>* dadas[3] = {&L1, &L2, &L3};
    for (int i = 0; i < 3; ++i)
        if (dadas[i]->has_value())
            w.LblCtrol[i]->setText(TextoSeguro(**dadas[i]));
    Cancelado = w.CmdDisplayCancelar->text() == kAbortado;
    // With calls at 0, 20 and 70 ms the first repaints, the second returns here and the third
    // repaints, provided the event run itself takes little time.
    if (repintado_.isValid() && repintado_.elapsed() < kRepintadoMs)
        return;
    w.repaint();
    // Handlers run here may close the notice, so the reference w must not be used after this line;
    // the code below goes through ventana_ instead.
    QCoreApplication::processEvents();
    // Started after the events, so the pause counts from their end and slow handlers don't use it
    // up.
    repintado_.start();
    // A cancel pressed during these events counts at once.
    if (ventana_)
        Cancelado = ventana_->CmdDisplayCancelar->text() == kAbortado;
}

void Dll_Display::CartelCerrar()
{
    if (!ventana_)
        return;
    Lbf_CtrlDisplay* w = ventana_;
    pasoDisplay([&] { w->Timer1->setInterval(0); });
    pasoDisplay([&] { w->Timer1->stop(); });
    pasoDisplay([&] { w->hide(); });
    // Cleared before the delete, so that code reached during the destruction already finds no
    // window.
    ventana_ = nullptr;
    delete w;
    devuelveActivacion();
}

void Dll_Display::devuelveActivacion()
{
    // Taking the pointer out makes the return happen once per notice. The local QPointer turns
    // null if the events below destroy that window, hence the second check.
    const QPointer<QWidget> anterior = std::exchange(anterior_, nullptr);
    if (!anterior || !anterior->isVisible())
        return;
    // The notice's own activation may still be queued: once delivered for a
    // window that is gone, it leaves no window active.  It runs first.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!anterior)
        return;
    // A window opened meanwhile (a question to the clerk) keeps it.
    const QWidget* activa = QApplication::activeWindow();
    if (activa && activa != anterior)
        return;
    Activacion::Activa(anterior);
}

void Dll_Display::Siempre_Visible(bool valor)
{
    Lbf_CtrlDisplay& w = carga();
    pasoDisplay([&] {
        // Changing a window flag hides a shown window in Qt, so visibility and geometry are read
        // first and put back afterwards.
        const bool visible = w.isVisible();
        const QRect g = w.geometry();
        w.setWindowFlag(Qt::WindowStaysOnTopHint, valor);
        w.setGeometry(g);
        if (visible)
            w.show();
    });
}

QString Dll_Display::TextoSeguro(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString Dll_Display::linea(int i) const
{
    return ventana_ && i >= 0 && i < 3 ? ventana_->LblCtrol[i]->text() : QString();
}
QString Dll_Display::titulo() const { return ventana_ ? ventana_->windowTitle() : QString(); }
bool Dll_Display::cancelable() const
{
    // Asks whether the button would show along with its window, so the answer also holds while the
    // window itself is hidden.
    return ventana_ && ventana_->CmdDisplayCancelar->isVisibleTo(ventana_);
}
bool Dll_Display::animando() const { return ventana_ && ventana_->Timer1->isActive(); }
void Dll_Display::pulsaCancelar()
{
    if (cancelable())
        ventana_->CmdDisplayCancelar->click();
}

namespace ModGlobal {
namespace {
// Not destroyed at exit: its window must not outlive the application object.
Dll_Display*& display()
{
    static Dll_Display* d = nullptr;
    return d;
}
}  // namespace

Dll_Display& gDisplay()
{
    if (!display())
        display() = new Dll_Display;
    return *display();
}

void LiberaDisplay()
{
    // Deletes the window too, so it has to run while the application object exists. References
    // obtained earlier from gDisplay are invalid afterwards.
    delete display();
    display() = nullptr;
}
}  // namespace ModGlobal
