// The purchase-unit panel: a marker under the current row and, with
// "Cambiar Equivalencia " ticked, the row's item with its sale unit,
// purchase unit and coefficient; an advance key in the quantity box saves
// what changed (EquivalenciaPlanilla's rules) and moves up or down a row.
// The panel keeps the item it shows in mUdArticulo; the label only shows it.
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/grid/vldbgrid.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "sheet/equivalenciaplanilla.h"
#include "ui/msgboxtemporal.h"

using namespace Qt::StringLiterals;

namespace {
// Integer division at 15 twips to the pixel, so 100 becomes 6, 400 becomes 26 and 30 becomes 2.
constexpr int pxEquivalencia(int twips) { return twips / 15; }

// The quantity box's keys: its key-down, then its key press for Enter.
class FiltroUdCompra : public QObject {
public:
    // The window is also the parent, so it deletes the filter and w_ stays valid for the filter's
    // whole life.
    explicit FiltroUdCompra(Frm_PlanillaEdt* w) : QObject(w), w_(w) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return QObject::eventFilter(obj, ev);
        auto* k = static_cast<QKeyEvent*>(ev);
        int codigo = Teclas::codigoTecla(k);
        // The handler takes its key by reference, so the choices after the call rest on this copy.
        const int tecla = codigo;
        if (codigo == 0)
            return false;
        w_->txtUdCompra_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
        // Enter is consumed even when the key-down refused the value; the key press that follows
        // does not depend on the save.
        if (tecla == Teclas::vbKeyReturn) {
            int ascii = Teclas::vbKeyReturn;
            w_->txtUdCompra_KeyPress(ascii);
            return true;
        }
        // Up and Down stop here because the key-down has already changed the row. Other keys go on
        // to the box, after any save they caused.
        return tecla == Teclas::vbKeyUp || tecla == Teclas::vbKeyDown;
    }

private:
    Frm_PlanillaEdt* w_;
};

void aviso(const QString& texto)
{
    MsgBoxTemporal::MensajeTemporal(texto, 0, u"Aviso al operador"_s, 4);
}
}  // namespace

void Frm_PlanillaEdt::ConectaEquivalencia()
{
    connect(VlDbGrid1, &VlDbGrid::MSFlexGridRowColChange, this, [this] { VlDbGrid1_MSFlexGridRowColChange(); });
    txtUdCompra->installEventFilter(new FiltroUdCompra(this));
    // Enter in a unit box moves on within the panel: sale unit, purchase
    // unit, quantity, as the operator fills them.
    setTabOrder(txtFields[12], txtFields[13]);
    setTabOrder(txtFields[13], txtUdCompra);
}

// Runs on the grid's signal and again at the end of the quantity box's key-down. The marker
// follows the row in either case; the item is read from the database only while ChkUdCompra is
// ticked.
void Frm_PlanillaEdt::VlDbGrid1_MSFlexGridRowColChange()
{
    // Row 0 holds the titles. Without an item row, marker and panel stay as they were.
    if (!mGrilla || mGrilla->Row() < 1 || mGrilla->Row() >= mGrilla->Rows())
        return;
    QRect celda = mGrilla->visualRect(mGrilla->model()->index(mGrilla->Row(), std::max(0, mGrilla->Col())));
    const QPoint arriba = mGrilla->viewport()->mapTo(this, celda.topLeft());
    const QPoint grilla = mGrilla->mapTo(this, QPoint(0, 0));
    PicRegla->setGeometry(VlDbGrid1->x() + pxEquivalencia(100), arriba.y() + celda.height(), VlDbGrid1->width() - pxEquivalencia(400),
                          std::max(2, pxEquivalencia(30)));
    PicRegla->show();
    PicRegla->raise();
    if (!ChkUdCompra->isChecked())
        return;
    // The panel sits 13 pixels in from the grid's right edge and is centred 20 pixels above the
    // row's top. With the row at 200 and a panel 120 high, its top is 200 - 20 - 60 = 120; near
    // the window's top it stops at 0.
    FrmUdCpra->move(grilla.x() + mGrilla->width() - FrmUdCpra->width() - pxEquivalencia(200),
                    std::max(0, arriba.y() - pxEquivalencia(300) - FrmUdCpra->height() / 2));
    FrmUdCpra->show();
    FrmUdCpra->raise();
    // The grid's last column carries the item's key. Text worth less than 1 gives 0, which the
    // next test takes as no item.
    const qint64 id = Utilidades::TextoADbl(mGrilla->TextMatrix(mGrilla->Row(), mGrilla->Cols() - 1)) >= 1
                          ? mGrilla->TextMatrix(mGrilla->Row(), mGrilla->Cols() - 1).trimmed().toLongLong()
                          : 0;
    if (id < 1) {
        lblart->clear();
        txtUdCompra->clear();
        // With no item held, the key-down skips checking and saving and only moves.
        mUdArticulo.reset();
        return;
    }
    try {
        mUdArticulo = EquivalenciaPlanilla::Lee(ModGlobal::gDB().gCnn(), id);
    } catch (const ProgramaTerminado&) {
        // Caught ahead of the general handler so that the program's end is passed on, not taken
        // for a failed read.
        throw;
    } catch (const std::exception&) {
        // A failed read is treated as an item not found: the boxes are emptied below.
        mUdArticulo.reset();
    }
    if (!mUdArticulo) {
        // No item to show: nothing of the previous one stays in the boxes.
        for (const QString& campo : {u"IDUNIDAD"_s, u"ud_cpra"_s})
            if (QLineEdit* t = Txt(campo))
                t->clear();
        txtUdCompra->clear();
        lblart->clear();
        return;
    }
    if (QLineEdit* v = Txt(u"IDUNIDAD"_s))
        v->setText(mUdArticulo->udVenta);
    if (QLineEdit* c = Txt(u"ud_cpra"_s))
        c->setText(mUdArticulo->udCompra);
    txtUdCompra->setText(mUdArticulo->coeficiente);
    lblart->setText(QStringList{mUdArticulo->descripcion, mUdArticulo->codigo, mUdArticulo->udCompra,
                                mUdArticulo->udVenta, mUdArticulo->coeficiente}
                        .join(u';'));
}

// Saves first and moves afterwards. An early return leaves the row and the focus where they are,
// so the operator can correct the value.
void Frm_PlanillaEdt::txtUdCompra_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (!Controles::EsTeclaDeAvance(KeyCode) && KeyCode != Teclas::vbKeyUp && KeyCode != Teclas::vbKeyDown)
        return;
    if (mUdArticulo) {
        QLineEdit* venta = Txt(u"IDUNIDAD"_s);
        QLineEdit* compra = Txt(u"ud_cpra"_s);
        // Both codes are formatted before the comparison, so the change test, the existence check
        // and the write all see the same text.
        const QString udCompra = Utilidades::FormateaCodigo(compra ? compra->text() : QString(), 4);
        const QString udVenta = Utilidades::FormateaCodigo(venta ? venta->text() : QString(), 4);
        if (EquivalenciaPlanilla::HayCambio(*mUdArticulo, txtUdCompra->text(), udCompra, udVenta)) {
            AdoConnection& cn = ModGlobal::gDB().gCnn();
            QString falta;
            try {
                falta = EquivalenciaPlanilla::UnidadInexistente(cn, udCompra, udVenta);
            } catch (const ProgramaTerminado&) {
                throw;
            } catch (const std::exception& e) {
                operador().msgBox(QString::fromUtf8(e.what()), int(Msg::OkOnly) | Msg::Critical, u"Atencion ... "_s);
                return;
            }
            // A null string means both units exist; otherwise it holds the code to report.
            if (!falta.isNull()) {
                aviso(u"codigo inexistente "_s + falta);
                return;
            }
            // Equal units with a coefficient of 12 give the notice, the box is set to 1, and the
            // save goes on with 1 because the text is read again below.
            if (Utilidades::TextoACur(txtUdCompra->text()) != Currency(1)
                && EquivalenciaPlanilla::UnidadesIguales(udCompra, udVenta)) {
                aviso(u"Si las unidades de compra y venta son iguales, las unidades equivalentes debe ser uno 1"_s);
                txtUdCompra->setText(u"1"_s);
            }
            const QString error = EquivalenciaPlanilla::Graba(cn, *mUdArticulo, udCompra, udVenta,
                                                              txtUdCompra->text(), ModGlobal::gUsuarioLogeado);
            // Asked straight after the write, on the same connection, to tell a vanished row from
            // other errors.
            if (!error.isEmpty() && FilaEscrita::Ausente(cn)) {
                // deleted at another station: its row leaves the sheet
                operador().msgBox(error, int(Msg::OkOnly) | Msg::Exclamation, u"Aviso al operador"_s);
                // The id is read from mUdArticulo, so the row must go before the reset.
                QuitaFilaAusente(mUdArticulo->id);
                mUdArticulo.reset();
                return;
            }
            if (!error.isEmpty())
                operador().msgBox(error, int(Msg::OkOnly) | Msg::Critical, u"Atencion ... "_s);
            else {
                // The held item takes the stored values, so the next change test compares against
                // them even when the panel is not read again.
                mUdArticulo->udCompra = udCompra;
                mUdArticulo->udVenta = udVenta;
                mUdArticulo->coeficiente = txtUdCompra->text();
            }
        }
    }
    // The move, and the panel filled from the row it lands on.
    if (KeyCode == Teclas::vbKeyDown || KeyCode == Teclas::vbKeyReturn) {
        // The last row is Rows() - 1: with 10 rows, Down on row 9 stays there. Up likewise stops
        // at row 1, below the titles.
        if (mGrilla->Row() < mGrilla->Rows() - 1)
            mGrilla->setRow(mGrilla->Row() + 1);
    } else if (KeyCode == Teclas::vbKeyUp) {
        if (mGrilla->Row() > 1)
            mGrilla->setRow(mGrilla->Row() - 1);
    }
    mGrilla->scrollTo(mGrilla->model()->index(mGrilla->Row(), std::max(0, mGrilla->Col())));
    // Called directly so the panel is refilled even when the row did not change, as at either end
    // of the grid.
    VlDbGrid1_MSFlexGridRowColChange();
    txtUdCompra->setFocus();
}

void Frm_PlanillaEdt::txtUdCompra_KeyPress(int& KeyAscii)
{
    if (KeyAscii == Teclas::vbKeyReturn) {
        // The grid's key-down makes the cell editor the active control again and ties it to the
        // current column's title.
        int tecla = Teclas::vbKeyReturn;
        VlDbGrid1_MSFlexGridKeyDown(tecla, 0);
    }
}
