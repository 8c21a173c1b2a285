/*
 * Builds a small tool window with three text lines and a bar, and hands out the shared objects
 * that FTP work reports to. AvisosFtp::Notificacion and AvisosFtp::Progreso answer with the shared
 * windows until Reemplaza puts substitutes in the file's globals. IniciaBarra has to come before
 * ValorBarra, since it sets the scale that values are divided by.
 */
#include "media/frmnotificacionrecepcioon.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <limits>

#include "media/frmmsg.h"
#include "ui/estilos.h"

namespace {
// Divisor of the layout figures: 6285 / 15 gives a window 419 wide, 1830 / 15 one 122 high.
constexpr int kTwFrmnotificacionrecepcioon = 15;
QPointer<FrmNotificacionRecepcioon> g_notificacion;
AvisoTransferencia* g_avisoReemplazo = nullptr;
LineaProgreso* g_lineaReemplazo = nullptr;
// Kept apart from the two pointers, so that a null substitute is handed out as null and no window
// is created.
bool g_reemplazados = false;

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int top, int alto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setGeometry(0, top / kTwFrmnotificacionrecepcioon, 6255 / kTwFrmnotificacionrecepcioon, alto / kTwFrmnotificacionrecepcioon);
    return l;
}
}  // namespace

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("FrmNotificacionRecepcioon"));
    setWindowTitle(QStringLiteral("Recepcionando..."));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(6285 / kTwFrmnotificacionrecepcioon, 1830 / kTwFrmnotificacionrecepcioon);
    LblTitulo = etiqueta(this, "LblTitulo", QStringLiteral("Recepcionando informacion de Puntos de Venta"), 60, 255);
    LblInfo = etiqueta(this, "LblInfo", QStringLiteral("..."), 360, 495);
    LblProgreso = etiqueta(this, "LblProgreso", QStringLiteral("."), 900, 255);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(0, 1170 / kTwFrmnotificacionrecepcioon, 6255 / kTwFrmnotificacionrecepcioon, 615 / kTwFrmnotificacionrecepcioon);
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->setValue(0);
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void FrmNotificacionRecepcioon::IniciaBarra(qint64 maximo)
{
    // QProgressBar counts in int, so a larger maximum is scaled down: 4294967294 gives escala_ 2,
    // and a value of 1000 then moves the bar to 500. A negative maximum counts as 0.
    const qint64 tope = std::numeric_limits<int>::max();
    escala_ = maximo > tope ? double(maximo) / double(tope) : 1.0;
    pb->setRange(0, int(double(std::max<qint64>(maximo, 0)) / escala_));
    pb->setValue(0);
}

void FrmNotificacionRecepcioon::ValorBarra(qint64 valor)
{
    const int v = int(double(valor) / escala_);
    if (v <= pb->maximum())
        pb->setValue(v);
}

void FrmNotificacionRecepcioon::TextoProgreso(const QString& texto) { LblProgreso->setText(texto); }

FrmNotificacionRecepcioon* FrmNotificacionRecepcioon::Instancia()
{
    if (!g_notificacion)
        g_notificacion = new FrmNotificacionRecepcioon;
    return g_notificacion;
}

bool FrmNotificacionRecepcioon::Existe() { return !g_notificacion.isNull(); }

namespace AvisosFtp {

AvisoTransferencia* Notificacion()
{
    return g_reemplazados ? g_avisoReemplazo : FrmNotificacionRecepcioon::Instancia();
}

LineaProgreso* Progreso() { return g_reemplazados ? g_lineaReemplazo : FrmMsg::Instancia(); }

void Reemplaza(AvisoTransferencia* notificacion, LineaProgreso* progreso)
{
    // Two null pointers bring the shared windows back; with one given, the other getter answers
    // null.
    g_reemplazados = notificacion || progreso;
    g_avisoReemplazo = notificacion;
    g_lineaReemplazo = progreso;
}

}  // namespace AvisosFtp
