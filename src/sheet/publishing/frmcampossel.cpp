/*
 * Lets the operator compose the SQL statement for the shop cart, from ticked columns or by hand.
 * The constructor only builds and connects the controls; Form_Load must be called to fill the
 * column list and the statement box. The ticks reach the box only through the generate button, and
 * on accepting, the box's text takes precedence over the ticks. The result stays in public members
 * for the caller to read after the dialog closes.
 */
#include "sheet/publishing/frmcampossel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "sheet/publishing/camposcarrito.h"
#include "sheet/publishing/transferencia.h"
#include "ui/estilos.h"

FrmCamposSel::FrmCamposSel(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmCamposSel"));
    setWindowTitle(QStringLiteral("Seleccionar Campos"));
    setFixedSize(560, 420);
    auto* marco = new QGroupBox(QStringLiteral("Seleccionar Campos"), this);
    marco->setGeometry(8, 8, 220, 360);
    LstCampos = new QListWidget(marco);
    LstCampos->setObjectName(QStringLiteral("LstCampos"));
    LstCampos->setGeometry(8, 22, 204, 300);
    auto* nota = new QLabel(QStringLiteral("Campos obligatorios : IdArticulo,Descripcion"), marco);
    nota->setGeometry(8, 326, 204, 28);
    nota->setWordWrap(true);
    auto* titulo = new QLabel(QStringLiteral("Sentencia SQL (Usuarios avanzados)"), this);
    titulo->setGeometry(240, 8, 310, 20);
    TxtSentencia = new QPlainTextEdit(this);
    TxtSentencia->setObjectName(QStringLiteral("TxtSentencia"));
    TxtSentencia->setGeometry(240, 30, 310, 250);
    ChkIncluirImg = new QCheckBox(QStringLiteral("Incluir Imagenes"), this);
    ChkIncluirImg->setObjectName(QStringLiteral("ChkIncluirImg"));
    ChkIncluirImg->setGeometry(240, 290, 200, 22);
    CmdSentencia = new QPushButton(QStringLiteral("Generar Sentencia segun campos"), this);
    CmdSentencia->setObjectName(QStringLiteral("CmdSentencia"));
    CmdSentencia->setGeometry(240, 320, 310, 30);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(340, 380, 100, 30);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(450, 380, 100, 30);
    // Buttons in a QDialog are auto-default, so Enter pressed in the list or on the check box
    // would otherwise click one of them.
    for (QPushButton* b : {CmdSentencia, CmdAceptar, CmdCancelar})
        b->setAutoDefault(false);

    connect(LstCampos, &QListWidget::itemChanged, this, &FrmCamposSel::LstCampos_ItemCheck);
    connect(CmdSentencia, &QPushButton::clicked, this, &FrmCamposSel::CmdSentencia_Click);
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCamposSel::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCamposSel::cmdCancelar_Click);
}

void FrmCamposSel::Form_Load()
{
    LstCampos->clear();
    {
        AdoRecordset rs;
        // Only the column names are used, never the row's values. If the view cannot be opened the
        // list stays empty, but the statement box is still filled below.
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM VT_TARMENO"), rs);
        if (rs.isOpen()) {
            // Setting an item's flags already emits itemChanged, at a moment when a mandatory
            // column is not yet ticked; unblocked, LstCampos_ItemCheck would show its warning
            // during the load.
            const QSignalBlocker quieto(LstCampos);
            for (int i = 1; i < rs.fieldCount(); ++i) {
                const QString nombre = rs.Fields(i).Name;
                if (nombre.compare(QLatin1String("IMAGEN"), Qt::CaseInsensitive) == 0)
                    continue;
                auto* item = new QListWidgetItem(nombre, LstCampos);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(CamposCarrito::Obligatorio(nombre) ? Qt::Checked : Qt::Unchecked);
            }
            rs.Close();
        }
    }
    QString aux;
    ModGlobal::Cfg(CamposCarrito::kClave, aux, QStringLiteral("DATOS"));
    // Trimming serves only to detect a blank setting; a stored statement is shown exactly as
    // stored.
    TxtSentencia->setPlainText(aux.trimmed().isEmpty()
                                   ? CamposCarrito::SentenciaPorDefecto(CamposCarrito::DireccionWeb(QOLMySQL::gServidorFTP))
                                   : aux);
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

// Runs after the item has changed, so it cannot prevent the untick, only reverse it. itemChanged
// also reports changes that are no untick, hence the early return.
void FrmCamposSel::LstCampos_ItemCheck(QListWidgetItem* item)
{
    if (!item || item->checkState() == Qt::Checked || !CamposCarrito::Obligatorio(item->text()))
        return;
    {
        // The tick is restored before the message opens, so the list is already right behind it,
        // and without signals, so this handler is not entered again.
        const QSignalBlocker quieto(LstCampos);
        item->setCheckState(Qt::Checked);
    }
    operador().msgBox(QStringLiteral("No puede destildar este campo, es obligatorio."),
                      int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso al Operador"));
}

// Collects the columns in list order, which is the view's order, and changes nothing in the
// window.
QString FrmCamposSel::SentenciaMarcada() const
{
    QStringList campos;
    for (int i = 0; i < LstCampos->count(); ++i)
        if (LstCampos->item(i)->checkState() == Qt::Checked)
            campos << LstCampos->item(i)->text();
    return CamposCarrito::SentenciaCampos(campos, ChkIncluirImg->isChecked(),
                                          CamposCarrito::DireccionWeb(QOLMySQL::gServidorFTP));
}

void FrmCamposSel::CmdSentencia_Click()
{
    // Consulta is filled here before anything is accepted, so a caller must go by jAceptar and not
    // by Consulta having text.
    Consulta = SentenciaMarcada();
    TxtSentencia->setPlainText(Consulta);
}

void FrmCamposSel::CmdAceptar_Click()
{
    // Hand-written text wins and is passed on untrimmed; ticks changed since the last generation
    // count only when the box is blank.
    Consulta = TxtSentencia->toPlainText().trimmed().isEmpty() ? SentenciaMarcada() : TxtSentencia->toPlainText();
    // Set before accept(), which ends a modal exec(), so the flag is ready when the caller
    // resumes.
    jAceptar = true;
    hide();
    accept();
}

void FrmCamposSel::cmdCancelar_Click()
{
    jAceptar = false;
    // Drops a statement that the generate button may have left here.
    Consulta.clear();
    hide();
    reject();
}
