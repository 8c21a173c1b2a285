/*
 * Shows a small modal notice with one button and, if asked, keeps its caller waiting for a number
 * of seconds. MensajeTemporal packs the texts, style and wait into a ModalRequest and passes it
 * with Muestra to operador().runModal; Muestra fills the window's fields before showing it,
 * because the first show event reads them. Closing and waiting are separate: the button may hide
 * the window early, but Muestra returns only when the wait is over.
 */
#include <algorithm>
#include "ui/msgboxtemporal.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <exception>

#include "platform/operador.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

namespace {
using Convenciones::aPixeles;

// Runs one step on its own: a std::exception ends that step only, and the code after it still
// runs.
template <class F>
void pasoMsgboxtemporal(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

// The pictures of the five positions; the general notice is a speech bubble.
QPixmap icono(int posicion, const QWidget* w)
{
    const int lado = 48;
    QStyle* s = w->style();
    switch (posicion) {
    case 0: return s->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, w).pixmap(lado, lado);
    case 1: return s->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, w).pixmap(lado, lado);
    case 2: return s->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, w).pixmap(lado, lado);
    case 3: return s->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, w).pixmap(lado, lado);
    default: {
        QPixmap pm(lado, lado);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(35, 95, 185), 3));
        p.setBrush(QColor(220, 232, 248));
        p.drawRoundedRect(QRectF(4, 6, 40, 28), 6, 6);
        QPolygonF cola;
        // The tail starts at y 33, just inside the bubble's lower edge at 34 (6 + 28), so the two
        // shapes join.
        cola << QPointF(14, 33) << QPointF(12, 44) << QPointF(24, 33);
        p.drawPolygon(cola);
        p.setPen(QPen(QColor(35, 95, 185), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 12), QPointF(24, 22));
        p.drawPoint(QPointF(24, 28));
        return pm;
    }
    }
}
}  // namespace

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmMsgBox"));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setFixedSize(aPixeles(6720), aPixeles(2010));
    setModal(true);

    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setAlignment(Qt::AlignCenter);
    LblMensaje->setWordWrap(true);
    LblMensaje->setGeometry(Convenciones::Twips(1440, 120, 4935, 1095));
    // The five pictures lie on the same spot, so just one may be visible at a time. They share an
    // object name and differ by the "Index" property.
    for (int i = 0; i < 5; ++i) {
        auto* img = new QLabel(this);
        img->setObjectName(QStringLiteral("Image1"));
        img->setProperty("Index", i);
        img->setGeometry(Convenciones::Twips(120, 240, 1020, 900));
        img->setScaledContents(true);
        img->setPixmap(icono(i, this));
        img->setVisible(i == 4);
        Image1[i] = img;
    }
    auto* linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    linea->setGeometry(Convenciones::Twips(1320, 1320, 5160, 15));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Convenciones::Twips(2040, 1440, 3375, 495));
    CmdAceptar->setDefault(true);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmMsgBox::CmdAceptar_Click);
}

// The whole value is compared, with no masking: 16 gives 0, the critical picture, but 17 gives 4,
// the general bubble.
int FrmMsgBox::PosicionIcono(int estilo)
{
    switch (estilo) {
    case 16: return 0;
    case 64: return 1;
    case 32: return 2;
    case 48: return 3;
    default: return 4;
    }
}

void FrmMsgBox::MuestraIcono(int estilo)
{
    const int pos = PosicionIcono(estilo);
    for (int i = 0; i < 5; ++i)
        Image1[i]->setVisible(i == pos);
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    // Paints at once, so the new text appears even if the caller stays busy and does not return to
    // the event loop.
    LblMensaje->repaint();
}

void FrmMsgBox::CmdAceptar_Click()
{
    pasoMsgboxtemporal([&] { setWindowTitle(QStringLiteral("ATENCION")); });
    pasoMsgboxtemporal([&] { LblMensaje->clear(); });
    // Comes last because it emits finished, which ends the loop in Muestra. The isolated steps
    // before it cannot keep the window open by throwing.
    pasoMsgboxtemporal([&] { done(QDialog::Accepted); });
}

void FrmMsgBox::carga()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        // The screen's own origin is added because a primary screen need not start at 0. A 400
        // pixel window on one 1920 wide at 0 goes to x 760.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void FrmMsgBox::showEvent(QShowEvent* e)
{
    if (!cargada_) {
        // Set before the call, so a failing load is not tried again on a later show.
        cargada_ = true;
        pasoMsgboxtemporal([&] { carga(); });
    }
    QDialog::showEvent(e);
    if (Espera > 0 && !esperando_) {
        esperando_ = true;
        // The wait starts once the window is up.
        desdeMostrada_.start();
        // Espera is a short, so even 32767 seconds give 32,767,000 ms, which fits an int. With
        // this as context, the timer dies with the window.
        QTimer::singleShot(int(Espera) * 1000, Qt::PreciseTimer, this, &FrmMsgBox::esperaYCierra);
    }
}

// The wait ran out on a monotonic timer (events keep running meanwhile):
// the window hides, which ends its modal showing.  A press of "&Aceptar"
// closes the window at once; the caller resumes when the wait is over.
void FrmMsgBox::esperaYCierra()
{
    // Lets EsperaRestante answer 0 even if the clock still reads slightly under the total. If the
    // button already hid the window, nothing else is left to do.
    esperaCumplida_ = true;
    if (isVisible())
        done(QDialog::Rejected);
}

// Milliseconds still owed to the caller: with Espera 5 and the window closed after 2 seconds,
// 3000. A window whose wait never started owes the full time, and an Espera of zero or less owes
// nothing.
qint64 FrmMsgBox::EsperaRestante() const
{
    const qint64 total = qint64(Espera) * 1000;
    if (esperaCumplida_ || total <= 0)
        return 0;
    if (!desdeMostrada_.isValid())
        return total;
    return std::max<qint64>(0, total - desdeMostrada_.elapsed());
}

namespace MsgBoxTemporal {

int Muestra(ModalRequest& r)
{
    FrmMsgBox w;
    // A missing field reads as empty text or 0, which means the general picture and no wait.
    w.mensaje = r.fields.value(QStringLiteral("mensaje")).toString();
    w.Titulo = r.fields.value(QStringLiteral("titulo")).toString();
    w.Espera = short(r.fields.value(QStringLiteral("espera")).toInt());
    w.MuestraIcono(r.fields.value(QStringLiteral("estilo")).toInt());
    // Shown modally and waited for here rather than through exec(): a press
    // that closes the window while it is still being shown must not leave
    // the caller waiting on a hidden window.
    QEventLoop bucle;
    QObject::connect(&w, &QDialog::finished, &bucle, &QEventLoop::quit);
    w.setWindowModality(Qt::ApplicationModal);
    w.show();
    if (w.isVisible())
        bucle.exec();
    // A timed notice returns to its caller only when the wait has run out.
    if (const qint64 resto = w.EsperaRestante(); resto > 0) {
        // The window is hidden by now, and this second loop keeps events running for the
        // remainder.
        QEventLoop espera;
        QTimer::singleShot(int(resto), Qt::PreciseTimer, &espera, &QEventLoop::quit);
        espera.exec();
    }
    // The result is the same for the button, the timer and the close box.
    return 1;
}

void MensajeTemporal(const QString& mensaje, int estilo, const QString& titulo, int espera)
{
    try {
        ModalRequest r;
        r.window = QStringLiteral("FrmMsgBox");
        r.fields = {{QStringLiteral("mensaje"), mensaje},
                    {QStringLiteral("estilo"), estilo},
                    {QStringLiteral("titulo"), titulo},
                    {QStringLiteral("espera"), espera}};
        // A std::exception from showing the notice stops here, so the caller carries on without
        // it.
        operador().runModal(r, &Muestra);
    } catch (const std::exception&) {
    }
}

}  // namespace MsgBoxTemporal
