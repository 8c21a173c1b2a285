/*
 * Collects one amount per province in a modal window and hands back their sum. The tree widget is
 * the only store of the lines: Lineas() copies its rows into a LineasPercepcion, which decides
 * whether an entry is accepted and adds up the total, and the click handlers write the result back
 * to the affected row. Provinces are loaded once in Form_Load. Enter leads the operator from
 * province to amount and back, adding a line on each round, and F2 accepts from anywhere in the
 * window.
 */
#include "pricing/frmcargapercepciones.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "pricing/pasos.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

using Convenciones::Twips;

namespace {
// Function key codes are consecutive, so F2 is one past F1.
constexpr int kF2 = Teclas::vbKeyF1 + 1;

// The window's small pictures: add, remove, and the icon of a line.
QPixmap imagen(int cual)
{
    QPixmap p(16, 16);
    // A new pixmap starts with undefined contents, so it has to be cleared before anything is
    // drawn on it.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (cual) {
    case 0:   // add: a green plus
        g.setPen(QPen(QColor(0, 140, 0), 3));
        g.drawLine(8, 2, 8, 14);
        g.drawLine(2, 8, 14, 8);
        break;
    case 1:   // remove: a red cross
        g.setPen(QPen(QColor(200, 0, 0), 3));
        g.drawLine(3, 3, 13, 13);
        g.drawLine(13, 3, 3, 13);
        break;
    default:   // a line: a small sheet
        g.setPen(QColor(60, 60, 60));
        g.setBrush(QColor(255, 255, 210));
        g.drawRect(3, 1, 10, 13);
        g.drawLine(5, 5, 11, 5);
        g.drawLine(5, 8, 11, 8);
        g.drawLine(5, 11, 9, 11);
        break;
    }
    return p;
}
}  // namespace

FrmCargaPercepciones::FrmCargaPercepciones(QWidget* parent) : DialogoVenta(parent)
{
    setObjectName(QStringLiteral("FrmCargaPercepciones"));
    setWindowTitle(QStringLiteral("Carga de Percepciones"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(0, 0, 7200, 4680).size());
    setFont(ModGlobal::FuenteSuite(QStringLiteral("Segoe UI"), 9));
    // Without this Form_KeyDown is not called, and F2 would do nothing.
    KeyPreview = true;

    CmbProvincias = new QComboBox(this);
    CmbProvincias->setObjectName(QStringLiteral("CmbProvincias"));
    CmbProvincias->setGeometry(Twips(120, 120, 3960, 315));
    CmbProvincias->setEditable(false);
    txtImporte = new QLineEdit(this);
    txtImporte->setObjectName(QStringLiteral("txtImporte"));
    txtImporte->setGeometry(Twips(4200, 120, 1455, 315));
    txtImporte->setAlignment(Qt::AlignRight);
    ColoresFoco(txtImporte, false);
    // The two pictures are plain labels, which have no clicked signal of their own; their clicks
    // arrive through Control_Click, which tells them apart by pointer.
    auto imagenBoton = [this](const char* nombre, int x, int cual, const char* tip) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(Twips(x, 165, 240, 240));
        l->setPixmap(imagen(cual));
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QString::fromLatin1(tip));
        return l;
    };
    imgAgregar = imagenBoton("imgAgregar", 5820, 0, "Agregar Item");
    imgEliminar = imagenBoton("imgEliminar", 6240, 1, "Eliminar Item");

    LstPercepciones = new QTreeWidget(this);
    LstPercepciones->setObjectName(QStringLiteral("LstPercepciones"));
    LstPercepciones->setGeometry(Twips(120, 540, 6960, 3300));
    LstPercepciones->setRootIsDecorated(false);
    LstPercepciones->setHeaderLabels({QStringLiteral("Provincia"), QStringLiteral("Descripcion"), QStringLiteral("Percepcion")});
    LstPercepciones->setColumnWidth(0, Convenciones::aPixeles(1200));
    LstPercepciones->setColumnWidth(1, Convenciones::aPixeles(3600));
    LstPercepciones->setIconSize(QSize(16, 16));
    LstPercepciones->setSelectionMode(QAbstractItemView::SingleSelection);
    LstPercepciones->header()->setStretchLastSection(true);

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Twips(3840, 4020, 1575, 420));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Twips(5505, 4020, 1575, 420));
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);   // Enter presses only the focused button
        b->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCargaPercepciones::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCargaPercepciones::CmdCancelar_Click);
    // Has to stay last: a control created after this call would not be watched, and its keys,
    // focus and clicks would not reach the handlers.
    VigilaControles();
}

void FrmCargaPercepciones::Form_Load()
{
    Utilidades::PreparaFormulario(this, 0);
    LlenarComboProvincias();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    CmbProvincias->setFocus();
}

// Refills the combo from scratch, so it can be called again. A query that fails leaves the combo
// empty; a row that fails ends the loop but keeps the provinces already added.
void FrmCargaPercepciones::LlenarComboProvincias()
{
    CmbProvincias->clear();
    Precios::Pasos paso(QStringLiteral("LlenarComboProvincias()"), objectName());
    AdoRecordset rs;
    if (!paso([&] { ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM TA_ESTADOS ORDER BY DESCRIPCION"), rs); }))
        return;
    for (; !rs.EOF_(); rs.MoveNext())
        if (!paso([&] {
                CmbProvincias->addItem(LineasPercepcion::Entrada(
                    Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Descripcion"))),
                    Utilidades::ValorCampoTexto(rs.value(QStringLiteral("codigo")))));
            }))
            break;
    // A combo selects its first item by itself when it is filled. Clearing the selection makes the
    // operator choose, and imgAgregar_Click passes an empty province while nothing is chosen.
    CmbProvincias->setCurrentIndex(-1);
}

// The rows are copied in display order, so position i in the result is also row i of the tree.
// imgAgregar_Click depends on that to find the row to update, which would break if the list were
// sorted separately.
LineasPercepcion FrmCargaPercepciones::Lineas() const
{
    LineasPercepcion l;
    for (int i = 0; i < LstPercepciones->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LstPercepciones->topLevelItem(i);
        l.lineas.push_back({it->text(0), it->text(1), it->text(2)});
    }
    return l;
}

void FrmCargaPercepciones::imgAgregar_Click()
{
    const QString titulo = QStringLiteral("Aviso al operador!!!");
    const int elegida = CmbProvincias->currentIndex();
    LineasPercepcion lineas = Lineas();
    // The rules work on a copy of the lines, so a rejected entry leaves the visible list
    // untouched, along with the province and amount just typed.
    const auto alta = lineas.Agrega(elegida < 0 ? QString() : CmbProvincias->itemText(elegida), txtImporte->text());
    if (!alta.mensaje.isEmpty()) {
        operador().msgBox(alta.mensaje, Msg::Critical, titulo);
        return;
    }
    const LineaPercepcion& l = lineas.lineas[size_t(alta.linea)];
    // An item built with the tree as its parent adds itself as the last row. Otherwise the entry
    // belongs to a line already there, and that row is rewritten in place.
    QTreeWidgetItem* it = alta.nueva ? new QTreeWidgetItem(LstPercepciones) : LstPercepciones->topLevelItem(alta.linea);
    // The province code and the icon are set once, when the row is created; an update changes just
    // the description and the amount.
    if (alta.nueva) {
        it->setText(0, l.provincia);
        it->setIcon(0, QIcon(imagen(2)));
    }
    it->setText(1, l.descripcion);
    it->setText(2, l.percepcion);
    CmbProvincias->setCurrentIndex(-1);
    txtImporte->clear();
}

void FrmCargaPercepciones::imgEliminar_Click()
{
    const QList<QTreeWidgetItem*> elegidas = LstPercepciones->selectedItems();
    if (elegidas.isEmpty()) {
        operador().msgBox(QStringLiteral("Debe seleccionar un item para poder eliminarlo"), Msg::Critical,
                          QStringLiteral("Aviso al Operador!!!"));
        return;
    }
    // The selection mode allows one row at most, so the first selected item is the only one.
    // Deleting a tree item also takes it out of the tree, with no separate removal needed.
    if (operador().msgBox(QStringLiteral("Realmente desea eliminar el item seleccionado?"), int(Msg::YesNo) | int(Msg::Question),
                          QString())
        == Msg::Yes)
        delete elegidas.first();
}

void FrmCargaPercepciones::CmdAceptar_Click()
{
    // The sum goes into a local first. If adding up the lines throws, the error is reported, the
    // window stays open and both outputs keep their earlier values.
    Currency total;
    try {
        total = Lineas().Total();
    } catch (const std::exception& e) {
        ModGlobal::TratamientoError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e), objectName(),
                                    int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("CmdAceptar_Click"));
        return;
    }
    pTotalPercepciones = total;
    pAcepto = true;
    setResult(Accepted);
    hide();
}

void FrmCargaPercepciones::CmdCancelar_Click()
{
    // Cleared explicitly because the window object may have been accepted in an earlier showing.
    // The total is left alone, so a caller has to look at pAcepto before using it.
    pAcepto = false;
    setResult(Rejected);
    hide();
}

void FrmCargaPercepciones::Form_KeyDown(int& keyCode, int)
{
    // Zeroing the key cancels it, so the focused control does not also act on F2.
    if (keyCode == kF2) {
        keyCode = 0;
        CmdAceptar_Click();
    }
}

void FrmCargaPercepciones::Control_KeyDown(QWidget* control, int& keyCode, int)
{
    // Keys other than Enter go on to the control unchanged.
    if (keyCode != Teclas::vbKeyReturn)
        return;
    if (control == CmbProvincias) {
        keyCode = 0;
        txtImporte->setFocus(Qt::TabFocusReason);
    } else if (control == txtImporte) {
        keyCode = 0;
        // The line is added before the focus moves. The focus returns to the province whether or
        // not the entry was accepted; after a rejection the typed amount is still in its box.
        imgAgregar_Click();
        CmbProvincias->setFocus(Qt::TabFocusReason);
    }
}

void FrmCargaPercepciones::Control_GotFocus(QWidget* control)
{
    // Only the amount box swaps colours with the focus; the combo keeps its own look.
    if (control == txtImporte)
        ColoresFoco(control, true);
}

void FrmCargaPercepciones::Control_LostFocus(QWidget* control, QWidget*)
{
    if (control == txtImporte)
        ColoresFoco(control, false);
}

void FrmCargaPercepciones::Control_Click(QWidget* control)
{
    if (control == imgAgregar)
        imgAgregar_Click();
    else if (control == imgEliminar)
        imgEliminar_Click();
}
