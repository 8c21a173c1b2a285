// The parent panel of Procedencia mode: a new parent made as a copy of the
// current one, another parent chosen in the item look-up, the web-shop
// box, and the window's exit.
#include "variants/frmarttalles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/modglobal_db.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "replication/modgruposemp.h"
#include "ui/convenciones.h"
#include "ui/dll_display.h"
#include "ui/msgboxtemporal.h"
#include "variants/grabacionvariantes.h"
#include "variants/padrenuevo.h"

namespace {

const QString kAvisoCrearpadre = QStringLiteral("Aviso");

// True at once when nothing is pending. Otherwise only an explicit Yes goes on, and the second
// button, No, is the default, so a stray Enter keeps the edits.
bool continuaConCambios(bool cambios)
{
    return !cambios
           || operador().msgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                                int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2), kAvisoCrearpadre)
                  == Msg::Yes;
}

}  // namespace

// Builds the panel once and leaves it hidden. It sits in no layout of the window: the geometry
// centres its 440 pixels on the width the window has at this moment, so a width of 1000 puts it
// from 280 to 720, and a later resize does not move it. The filled background keeps the controls
// underneath from showing through.
void frmArtTalles::construyeCrearPadre()
{
    fraCrearArt = new QGroupBox(QStringLiteral("Crear Articulo Padre"), this);
    fraCrearArt->setObjectName(QStringLiteral("fraCrearArt"));
    fraCrearArt->setAutoFillBackground(true);
    fraCrearArt->setGeometry(width() / 2 - 220, 60, 440, 130);
    auto* f = new QFormLayout(fraCrearArt);
    txtCrearCodigo = new QLineEdit(fraCrearArt);
    txtCrearCodigo->setObjectName(QStringLiteral("txtCrearCodigo"));
    txtCrearDescripcion = new QLineEdit(fraCrearArt);
    txtCrearDescripcion->setObjectName(QStringLiteral("txtCrearDescripcion"));
    f->addRow(QStringLiteral("Codigo"), txtCrearCodigo);
    f->addRow(QStringLiteral("Descripcion"), txtCrearDescripcion);
    auto* h = new QHBoxLayout();
    h->addStretch();
    cmdAceptarCrearArt = new QPushButton(QStringLiteral("Crear"), fraCrearArt);
    cmdAceptarCrearArt->setObjectName(QStringLiteral("cmdAceptarCrearArt"));
    cmdCancelarCrearArt = new QPushButton(QStringLiteral("Cancelar"), fraCrearArt);
    cmdCancelarCrearArt->setObjectName(QStringLiteral("cmdCancelarCrearArt"));
    for (QPushButton* b : {cmdAceptarCrearArt, cmdCancelarCrearArt}) {
        // In a dialog, Enter in a text field presses an auto-default button. Turning that off
        // means the parent is created or cancelled only by pressing the button itself.
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    f->addRow(h);
    fraCrearArt->hide();

    connect(cmdCrearArt, &QPushButton::clicked, this, [this] { cmdCrearArt_Click(); });
    connect(cmdAceptarCrearArt, &QPushButton::clicked, this, [this] { cmdAceptarCrearArt_Click(); });
    connect(cmdCancelarCrearArt, &QPushButton::clicked, this, [this] { ocultaCrearPadre(); });
    // clicked is emitted for the operator's own action, not for setChecked, so setting the box
    // from code does not arrive here as a change.
    connect(chkMostrarWeb, &QCheckBox::clicked, this, [this] { chkMostrarWeb_Click(); });
}

// The question comes first because creating the parent ends in a reload of the grid, which drops
// unsaved edits. mCreandoPadre is what lets the Crear button act.
void frmArtTalles::cmdCrearArt_Click()
{
    if (!continuaConCambios(mGrillaModificada))
        return;
    mCreandoPadre = true;
    muestraCrearPadre();
}

// Starts from the current parent's code and description, for the operator to alter into the new
// ones. raise is needed because the panel shares its space with sibling controls.
void frmArtTalles::muestraCrearPadre()
{
    txtCrearCodigo->setText(lblIdarticulo->text());
    txtCrearDescripcion->setText(pDescPadre.trimmed());
    fraCrearArt->show();
    fraCrearArt->raise();
    txtCrearCodigo->setFocus();
}

// Common end for Cancelar and for a successful creation. Clearing mCreandoPadre makes any further
// call of the Crear handler return without effect.
void frmArtTalles::ocultaCrearPadre()
{
    fraCrearArt->hide();
    txtCrearCodigo->clear();
    txtCrearDescripcion->clear();
    mCreandoPadre = false;
}

// Row 0 is the heading, so the search starts at 1. Rows whose code is blank do not count, and a
// grid holding only such rows gives false.
bool frmArtTalles::hayArticulosEnGrilla() const
{
    for (int f = 1; f < MSFlexGrid1->Rows(); ++f)
        if (!MSFlexGrid1->TextMatrix(f, FilasVariantes::kColCodigo).trimmed().isEmpty())
            return true;
    return false;
}

// Tells the operator why a parent was refused and puts the focus on the field to mend. Only Creado
// is meant to reach the final true; a state added to the enumeration needs its own case here,
// since one without it would also fall through to true. On a refusal the panel stays open with
// what was typed.
bool frmArtTalles::padreValido(const PadreNuevo::Resultado& r)
{
    switch (r.estado) {
    case PadreNuevo::Resultado::SinCodigo:
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("Debe informar el codigo del articulo padre."), 64, kAvisoCrearpadre, 0);
        txtCrearCodigo->setFocus();
        return false;
    case PadreNuevo::Resultado::SinDescripcion:
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("Debe informar la descripcion del articulo padre."), 64, kAvisoCrearpadre,
                                        0);
        txtCrearDescripcion->setFocus();
        return false;
    case PadreNuevo::Resultado::SinBase:
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("No se pudo encontrar el articulo base a copiar."), 16, kAvisoCrearpadre, 0);
        return false;
    case PadreNuevo::Resultado::Existe:
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("Ya existe un articulo con ese codigo."), 64, kAvisoCrearpadre, 0);
        txtCrearCodigo->setFocus();
        txtCrearCodigo->selectAll();
        return false;
    case PadreNuevo::Resultado::Error:
        MsgBoxTemporal::MensajeTemporal(r.error, 16, kAvisoCrearpadre, 0);
        return false;
    case PadreNuevo::Resultado::Creado:
        break;
    }
    return true;
}

// Runs in three stages: prepara checks the data and fills in the insert statement, the operator
// decides whether the listed items follow the new parent, and then the insert is executed alone or
// as part of the grid's batch. Any refusal or failure returns before the panel is closed and
// before mGrillaModificada is cleared, so pending edits still count as unsaved.
void frmArtTalles::cmdAceptarCrearArt_Click()
{
    if (!mCreandoPadre)
        return;
    QString insercion;
    const QString descripcion = txtCrearDescripcion->text().trimmed();
    const PadreNuevo::Resultado r =
        PadreNuevo::prepara(ModGlobal::gDB(), pCodArtPadre, txtCrearCodigo->text(), descripcion, &insercion);
    if (!padreValido(r))
        return;
    // The tests run left to right, so the question appears only in Procedencia mode with at least
    // one coded row. In every other case just the parent is written.
    const bool relaciona =
        usaProcedencia() && hayArticulosEnGrilla()
        && operador().msgBox(QStringLiteral("Desea relacionar todos los articulos del listado con el nuevo articulo "
                                            "padre?"),
                             int(Msg::YesNo) | int(Msg::Question), kAvisoCrearpadre)
               == Msg::Yes;
    // The parent and the grid's rows are written together or not at all;
    // on failure the window stays as it was, its grid and panel included.
    const QString padreAnterior = pCodArtPadre;
    const QString descripcionAnterior = pDescPadre;
    // Switched before the write because grabaLote receives the insert but not the new code. The
    // saved values go back if the write fails.
    pCodArtPadre = r.codigo;
    pDescPadre = descripcion;
    bool ok = false;
    {
        ModGruposEmp::AvisoReplicacion aviso;
        if (relaciona) {
            ModGlobal::gDisplay().CartelInicio(QStringLiteral("Grabando"), false);
            ok = grabaLote(insercion, false);
        } else {
            QString error;
            // Without the grid, the batch is one statement and one row, marked as written, that
            // names the new parent for replication.
            GrabacionVariantes::FilaLote padre;
            padre.codigo = r.codigo;
            padre.escrita = true;
            ok = GrabacionVariantes::ejecutaYReplica({insercion}, {padre}, &error);
            if (!ok)
                MsgBoxTemporal::MensajeTemporal(error, 16, kAvisoCrearpadre, 0);
        }
        muestraPendientes(aviso);
    }
    if (!ok) {
        pCodArtPadre = padreAnterior;
        pDescPadre = descripcionAnterior;
        return;
    }
    ocultaCrearPadre();
    mGrillaModificada = false;
    // Loads the window again, now for the new parent held in pCodArtPadre.
    Form_Load();
    MsgBoxTemporal::MensajeTemporal(QStringLiteral("Articulo padre creado correctamente."), 64, kAvisoCrearpadre, 0);
}

// Nothing changes until the choice has been resolved: leaving the look-up without a choice, or
// choosing a code that resuelve rejects, keeps the window on its present parent with its edits
// intact.
void frmArtTalles::cmdCambiarArt_Click()
{
    if (!continuaConCambios(mGrillaModificada))
        return;
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    // A look-up that shows no list must not hand back an earlier choice.
    consulta.ValorDevuelto = QVariant();
    QString resultado, d1, d2, d3;
    ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), lblIdarticulo->text(), resultado, false, true, QString(), d1,
                               d2, d3);
    consulta.CampoDevuelto = QStringLiteral("IdArticulo");
    // The choice comes back through the shared look-up object; the strings handed to
    // SubConsultaLike are not read.
    const QString elegido = consulta.ValorDevuelto.toString().trimmed();
    if (elegido.isEmpty())
        return;
    QString id, descripcion;
    if (!PadreNuevo::resuelve(elegido, &id, &descripcion))
        return;
    pCodArtPadre = id;
    pDescPadre = descripcion;
    muestraDatosPadre();
    mGrillaModificada = false;
    Form_Load();
}

// The box acts on the whole list, passing its new state to marcaWebTodos. Both flags are set:
// mGrillaModificada brings up the unsaved-changes questions, while mWebModificado records that
// this box was the source.
void frmArtTalles::chkMostrarWeb_Click()
{
    // While the window itself is loading the web state, a click handler run must neither repaint
    // the list nor mark it as changed.
    if (mCargandoWeb)
        return;
    QPalette p = chkMostrarWeb->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    chkMostrarWeb->setPalette(p);
    marcaWebTodos(chkMostrarWeb->isChecked());
    mWebModificado = true;
    mGrillaModificada = true;
}

// Shared by the exit button and the window's close, so both ways out put the same question. No is
// the default.
bool frmArtTalles::saleSinGrabar()
{
    return !mGrillaModificada
           || operador().msgBox(QStringLiteral("Esta seguro que desea salir sin grabar?"),
                                int(Msg::YesNo) | int(Msg::Information) | int(Msg::DefaultButton2),
                                QStringLiteral("Aviso al operador"))
                  == Msg::Yes;
}

void frmArtTalles::cmdSalir_Click()
{
    if (saleSinGrabar())
        accept();
}

// While mGenerando is set the close is refused without asking, since that test comes first.
// Ignoring the event is what keeps the window open.
void frmArtTalles::closeEvent(QCloseEvent* e)
{
    if (mGenerando || !saleSinGrabar()) {
        e->ignore();
        return;
    }
    DialogoVenta::closeEvent(e);
}
