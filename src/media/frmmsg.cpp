#include "media/frmmsg.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include "ui/estilos.h"

namespace {
constexpr int kTw = 15;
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
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void FrmMsg::SegundaLinea(const QString& texto)
{
    lblArchivo->setText(texto);
    lblArchivo->repaint();
}

FrmMsg* FrmMsg::Instancia()
{
    static QPointer<FrmMsg> g_msg;
    if (!g_msg)
        g_msg = new FrmMsg;
    return g_msg;
}

