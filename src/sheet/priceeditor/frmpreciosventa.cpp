// The sale price editor's controls, laid out in twips as the suite drew
// them, and the window's own events: showing and loading, F2 and Esc, the
// close box, the accept and cancel buttons.
#include "sheet/priceeditor/frmpreciosventa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "itemwindow/camposcontroles.h"
#include "item/rejillaventas.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "sheet/formulas/cformulas.h"

using namespace Qt::StringLiterals;

namespace {

// Twips to pixels, 15 to one: the window's 16110 by 7530 becomes 1074 by 502. A remainder would be
// lost, so coordinates are best kept multiples of 15.
int pxFrmpreciosventa(int twips) { return twips / 15; }

void ubica(QWidget* w, int x, int y, int ancho, int alto) { w->setGeometry(pxFrmpreciosventa(x), pxFrmpreciosventa(y), pxFrmpreciosventa(ancho), pxFrmpreciosventa(alto)); }

// Labels share a fixed height of 285 twips (19 pixels). The parent passed in owns the label.
QLabel* rotulo(QWidget* padre, const QString& nombre, const QString& texto, int x, int y, int ancho)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    ubica(l, x, y, ancho, 285);
    return l;
}

// A title bar over a part of the window.
QLabel* barra(QWidget* padre, const QString& nombre, const QString& texto, int x, int y, int ancho)
{
    QLabel* l = rotulo(padre, nombre, texto, x, y, ancho);
    // Placed a second time because rotulo has just given it the common height of 285; a bar is 240
    // high.
    ubica(l, x, y, ancho, 240);
    l->setAutoFillBackground(true);
    l->setStyleSheet(u"font-weight: bold; color: white; background-color: rgb(0, 0, 128);"_s);
    return l;
}

// One row of the header table in ArmaControles. indice is both the slot in txtFields and the
// control's index, campo the bound column, and the measures are twips. A largo of 0 sets no length
// limit, and derecha aligns the text to the right.
struct Caja {
    int indice;
    const char* campo;
    int x, y, ancho, largo;
    bool derecha;
};

}  // namespace

FrmPreciosVenta::FrmPreciosVenta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"FrmPreciosVenta"_s);
    setWindowTitle(u"Modificacion de Precios de Venta"_s);
    setModal(false);
    setFixedSize(pxFrmpreciosventa(16110), pxFrmpreciosventa(7530));
    // The header's boxes by their bound column, the grid and the panel's
    // labels, as the item rules read them.
    campos_ = std::make_unique<CamposControles>(
        *this, CamposControles::Busqueda{
                   [this](const QString& campo) -> QWidget* {
                       // These lookups read the member pointers when they are called, not when
                       // they are created, which is why they can be set up before ArmaControles. A
                       // column that Txt does not find goes on to ChkFields[0] without a null
                       // test, so the controls must exist by the time one is looked up.
                       if (QLineEdit* t = Txt(campo))
                           return t;
                       return Controles::DataField(ChkFields[0]).compare(campo.trimmed(), Qt::CaseInsensitive) == 0
                           ? ChkFields[0]
                           : nullptr;
                   },
                   [this](const QString& nombre) { return findChild<QLabel*>(nombre); },
                   [this](const QString& nombre) -> GrillaTexto* {
                       return nombre.compare(u"MSFlexGrid6"_s, Qt::CaseInsensitive) == 0 ? MSFlexGrid6 : nullptr;
                   }});
    // Takes the object campos_ owns by reference, so campos_ has to be created first.
    rejilla_ = std::make_unique<RejillaVentas>(*campos_, *this);
    rejilla_->perfil = RejillaVentas::PerfilEditorPrecios();
    ArmaControles();
    ArmaCompulsa();
    ConectaEventos();
}

// Defined here because destroying a unique_ptr needs the complete type it owns, and this file
// includes those types.
FrmPreciosVenta::~FrmPreciosVenta() = default;

// Builds the header, the grid, the cell editor, the buttons and the text panel as children of the
// window, which deletes them. The header controls are created disabled: they show the item and
// take no input.
void FrmPreciosVenta::ArmaControles()
{
    lblNombreArticulo = rotulo(this, u"lblNombreArticulo"_s, u"Código Interno:"_s, 90, 120, 1215);
    // The longest caption before its box: a little smaller than the rest,
    // in whatever font the style gives.
    lblNombreArticulo->setProperty("escalaLetra", 0.94);
    QFont letra = lblNombreArticulo->font();
    letra.setPointSizeF(letra.pointSizeF() * 0.94);
    lblNombreArticulo->setFont(letra);
    lblLabels[12] = rotulo(this, u"lblLabels"_s, u"Costo sin iva:"_s, 120, 480, 1155);
    Controles::setIndex(lblLabels[12], 12);
    Label1 = rotulo(this, u"Label1"_s, u"IVA %:"_s, 2880, 480, 555);
    lblLabels[13] = rotulo(this, u"lblLabels"_s, u"Impuesto.Int."_s, 4320, 480, 1125);
    Controles::setIndex(lblLabels[13], 13);

    // The Costo row, for example, gives box 2 at pixel 88, 32 with a width of 97, no length limit
    // and right alignment.
    static const Caja cajas[] = {
        {0, "IdArticulo", 1320, 120, 1455, 25, false}, {1, "descripcion", 2880, 120, 6735, 100, false},
        {2, "Costo", 1320, 480, 1455, 0, true},        {3, "TasaIVA", 3480, 480, 735, 0, true},
        {4, "Impuestos", 5460, 480, 1215, 0, true},    {5, "CuentaProveedor", 1320, 840, 1455, 15, false}};
    for (const Caja& c : cajas) {
        auto* t = new QLineEdit(this);
        t->setObjectName(u"txtFields"_s);
        Controles::setIndex(t, c.indice);
        Controles::setDataField(t, QString::fromLatin1(c.campo));
        ubica(t, c.x, c.y, c.ancho, 285);
        if (c.largo > 0)
            t->setMaxLength(c.largo);
        if (c.derecha)
            t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setEnabled(false);
        txtFields[size_t(c.indice)] = t;
    }
    // Read-only as well as disabled, so the cost would take no typing even if the box were
    // enabled.
    txtFields[2]->setReadOnly(true);
    // The supplier account is never seen but its box still exists, so Txt finds it and its column
    // can be read and written like the others.
    txtFields[5]->hide();

    auto* exento = new QCheckBox(u"Exento de IVA"_s, this);
    exento->setObjectName(u"ChkFields"_s);
    Controles::setIndex(exento, 0);
    Controles::setDataField(exento, u"Exento"_s);
    ubica(exento, 6840, 480, 1575, 285);
    exento->setEnabled(false);
    ChkFields[0] = exento;

    cboMoneda = new QComboBox(this);
    cboMoneda->setObjectName(u"cboMoneda"_s);
    // An editable list can show a currency that is not among its items; in a fixed list
    // setCurrentText would ignore such a text.
    cboMoneda->setEditable(true);
    cboMoneda->setToolTip(u"Moneda"_s);
    ubica(cboMoneda, 8640, 480, 975, 315);
    cboMoneda->setEnabled(false);

    lblVentas = barra(this, u"lblVentas"_s, u"   Listas de Precios de Ventas"_s, 120, 1080, 15930);
    MSFlexGrid6 = new FlexGrid(this);
    MSFlexGrid6->setObjectName(u"MSFlexGrid6"_s);
    ubica(MSFlexGrid6, 120, 1320, 15945, 2865);
    MSFlexGrid6->setFixedCols(0);

    cmdDesagrupar = new QPushButton(this);
    cmdDesagrupar->setObjectName(u"cmdDesagrupar"_s);
    cmdDesagrupar->setToolTip(u"Desagrupar"_s);
    cmdDesagrupar->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    // Only a size is given here, no position; the button starts hidden and Unload hides it again.
    cmdDesagrupar->resize(pxFrmpreciosventa(360), pxFrmpreciosventa(240));
    cmdDesagrupar->setAutoDefault(false);
    cmdDesagrupar->hide();

    txtEditV = new QLineEdit(this);
    txtEditV->setObjectName(u"txtEditV"_s);
    txtEditV->setFrame(false);
    txtEditV->setMaxLength(20);
    txtEditV->setToolTip(u"Permite Formulas de calculo"_s);
    // The cell editor's hidden state carries meaning: editado takes an editor that is not hidden
    // as an edit in progress, so it must start hidden and be hidden when an edit ends.
    txtEditV->hide();
    Teclas::marcaEditorCelda(txtEditV);

    cmdAceptar = new QPushButton(u"[F2] &Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    ubica(cmdAceptar, 11265, 4320, 1935, 375);
    cmdCancelar = new QPushButton(u"[ESC] &Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    ubica(cmdCancelar, 14085, 4320, 1935, 375);
    // Neither button may act as the dialog's default, or Enter pressed in another control could
    // accept or cancel the whole window.
    for (QPushButton* b : {cmdAceptar, cmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    Label2 = barra(this, u"Label2"_s, u" En Borrador"_s, 120, 4800, 1890);
    txtToolsTips = new QPlainTextEdit(this);
    txtToolsTips->setObjectName(u"txtToolsTips"_s);
    txtToolsTips->setReadOnly(true);
    txtToolsTips->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtToolsTips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtToolsTips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtToolsTips->setStyleSheet(u"background-color: rgb(255, 255, 192);"_s);
    ubica(txtToolsTips, 120, 5040, 15810, 2445);
    txtToolsTips->hide();
}

// Spaces around the name and its case do not matter. Gives nullptr when no box is bound to the
// column, and passes over slots not filled yet.
QLineEdit* FrmPreciosVenta::Txt(const QString& campo) const
{
    for (QLineEdit* t : txtFields)
        if (t && Controles::DataField(t).compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

CamposArticulo& FrmPreciosVenta::campos() { return *campos_; }

RejillaVentas& FrmPreciosVenta::rejilla() { return *rejilla_; }

// An open cell editor counts as a change even before its text reaches the grid. isHidden is used
// because isVisible would also be false whenever the window itself is hidden.
bool FrmPreciosVenta::editado() const { return editado_ || (txtEditV && !txtEditV->isHidden()); }

// Loads only on the first call after construction or Unload. Calling it on a window that is
// already open just brings it to the front and keeps the edits in progress.
void FrmPreciosVenta::Show()
{
    if (!cargada_) {
        // Set before the load, so that a Show reached from inside Form_Load does not start a
        // second one.
        cargada_ = true;
        Form_Load();
    }
    show();
    raise();
    activateWindow();
}

void FrmPreciosVenta::Unload()
{
    // Hidden one by one because hiding the window alone leaves its children marked as shown, and
    // an open cell editor would come back with the next Show.
    txtEditV->hide();
    FrmCompulsa->hide();
    cmdDesagrupar->hide();
    hide();
    // The object is kept and only hidden; clearing this makes the next Show load the data again.
    cargada_ = false;
}

void FrmPreciosVenta::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // F2 is the key code right after F1. Shift is ignored, so F2 accepts with or without it.
    if (KeyCode == Teclas::vbKeyF1 + 1)
        CmdAceptar_Click();
}

void FrmPreciosVenta::CmdAceptar_Click()
{
    // mError is read straight after this call as the result of the save, so nothing that could
    // change it belongs in between.
    ActualizarDatos();
    // A failed save keeps the window and its edits: the operator corrects
    // and accepts again, or cancels.
    if (!mError)
        Unload();
}

// Leaves without calling ActualizarDatos and without asking, even when editado is true.
void FrmPreciosVenta::cmdCancelar_Click() { Unload(); }

void FrmPreciosVenta::closeEvent(QCloseEvent* e)
{
    // The close box ends as Cancelar does.
    e->ignore();
    cmdCancelar_Click();
}

// QDialog calls this on Esc. The base version would hide the window but leave cargada_ set, and
// the next Show would then skip Form_Load and bring back the old contents.
void FrmPreciosVenta::reject() { cmdCancelar_Click(); }
