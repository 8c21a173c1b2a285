/*
 * Shows the progress of an FTP transfer in one shared window and offers to cancel it. AbreEspera
 * saves the current texts and installs the cancel callback, ValorEspera moves the bar, and
 * CierraEspera restores the window as it was. The callback doubles as the mark that a wait is
 * open, so each AbreEspera needs its CierraEspera before the next one.
 */
#include "media/frmmsg.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "platform/operador.h"
#include "platform/programa.h"
#include "ui/estilos.h"

namespace {
constexpr int kTw = 15;
constexpr int kAnchoBoton = 96;
}  // namespace

FrmMsg::FrmMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("Transferencia FTP"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(6585 / kTw, 2100 / kTw);
    const int ancho = 6585 / kTw - 16;
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    lbllinea1->setAlignment(Qt::AlignCenter);
    lbllinea1->setGeometry(8, 10, ancho, 30);
    lblArchivo = new QLabel(QStringLiteral("..."), this);
    lblArchivo->setObjectName(QStringLiteral("lblArchivo"));
    lblArchivo->setAlignment(Qt::AlignCenter);
    lblArchivo->setWordWrap(true);
    lblArchivo->setGeometry(8, 44, ancho, 40);
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbTotal->setGeometry(8, 94, ancho, 24);
    pbTotal->setValue(0);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setAutoDefault(false);
    cmdCancelar->setGeometry(8 + ancho - kAnchoBoton, 92, kAnchoBoton, 28);
    cmdCancelar->hide();
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        // Disabled at the first click so that the callback runs once per wait; reject also reads
        // this state as already cancelled.
        cmdCancelar->setEnabled(false);
        lbllinea1->setText(QStringLiteral("Cancelando..."));
        if (cancelar_)
            cancelar_();
    });
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

bool FrmMsg::AbreEspera(const QString& texto, std::function<void()> cancelar)
{
    cancelar_ = std::move(cancelar);
    // Must be read before show() below, or CierraEspera would leave open a window that had been
    // hidden.
    estabaVisible_ = isVisible();
    linea1_ = lbllinea1->text();
    linea2_ = lblArchivo->text();
    lbllinea1->setText(QStringLiteral("Esperando al servidor FTP..."));
    lblArchivo->setText(texto);
    pbTotal->setRange(0, 0);   // moving until the size is known
    // The bar shrinks from 423 to 319 pixels, leaving 8 between it and the button.
    pbTotal->setGeometry(8, 94, width() - 16 - kAnchoBoton - 8, 24);
    cmdCancelar->setEnabled(true);
    cmdCancelar->show();
    show();
    raise();
    return true;
}

void FrmMsg::ValorEspera(qint64 valor, qint64 total)
{
    // With no known size the bar keeps moving.
    if (total <= 0)
        return;
    // The bar counts kilobytes: a file past 2 GB still fits its range.
    pbTotal->setRange(0, int(total / 1024) + 1);
    // 5,242,880 bytes give a range of 0 to 5121 and a last value of 5120. The extra step keeps a
    // 500 byte file from the range 0 to 0, which would show as busy.
    pbTotal->setValue(int(std::min(valor, total) / 1024));
}

void FrmMsg::CierraEspera()
{
    cancelar_ = nullptr;
    cmdCancelar->hide();
    pbTotal->setGeometry(8, 94, width() - 16, 24);
    pbTotal->setRange(0, 100);
    pbTotal->setValue(0);
    if (estabaVisible_) {
        lbllinea1->setText(linea1_);
        lblArchivo->setText(linea2_);
    } else {
        hide();
    }
}

void FrmMsg::reject()
{
    // Esc does nothing outside a wait that can be cancelled; it does not hide the window.
    if (!cancelar_ || !cmdCancelar->isVisible() || !cmdCancelar->isEnabled())
        return;
    if (operador().msgBox(QStringLiteral("Hay una transferencia en curso. ¿Desea cancelarla?"),
                          Msg::YesNo | Msg::Question | Msg::DefaultButton2, Programa::titulo())
        != Msg::Yes)
        return;
    // (it may have ended, or been cancelled, while the question was open)
    if (cancelar_ && cmdCancelar->isEnabled())
        cmdCancelar->click();
}

void FrmMsg::SegundaLinea(const QString& texto)
{
    lblArchivo->setText(texto);
    // Paints at once, so the text appears even if the caller does not return to the event loop.
    lblArchivo->repaint();
}

FrmMsg* FrmMsg::Instancia()
{
    static QPointer<FrmMsg> g_msg;
    if (!g_msg)
        g_msg = new FrmMsg;
    return g_msg;
}

