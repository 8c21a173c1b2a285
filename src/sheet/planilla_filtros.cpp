// The filter boxes: their focus, keys and validation (once per visit), the
// code search box that opens under them while the operator types, and the
// look-up command (F5) that serves them and the cell editor alike.
#include "sheet/frm_planillaedt.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "sheet/consultaplanilla.h"

using namespace Qt::StringLiterals;

namespace {

constexpr char kCausesValidation[] = "CausesValidation";

// A change of focus to or from another window (a message, a look-up) is no
// visit's end nor start: the box keeps its state.
bool entreVentanas(const QFocusEvent* f)
{
    return f->reason() == Qt::ActiveWindowFocusReason || f->reason() == Qt::PopupFocusReason;
}

// The events of the filter boxes, handed to the window's handlers as the
// suite raises them.
class FiltroCampos : public QObject {
public:
    explicit FiltroCampos(Frm_PlanillaEdt* w) : QObject(w), w_(w)
    {
        // The window sees a key first: F5 has run its look-up by the time
        // the box sees it go down.  The mark is set once the look-up is
        // over (the focus may have moved meanwhile) and lasts while that
        // key is delivered: a look-up run by a click marks no later key.
        connect(w, &Frm_PlanillaEdt::Consultar, this, [this] {
            consultado_ = true;
            QTimer::singleShot(0, this, [this] { consultado_ = false; });
        });
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* caja = qobject_cast<QLineEdit*>(obj);
        const int i = caja ? Controles::Index(caja) : -1;
        if (i < 0 || i >= 15 || w_->txtFields[i] != caja)
            return false;
        switch (ev->type()) {
        case QEvent::KeyPress:
            // A key that ran the look-up is no typing to search for.
            pulsada_ = consultado_ ? nullptr : caja;
            consultado_ = false;
            return Teclas::entregaAEditor(
                static_cast<QKeyEvent*>(ev), caja, [&](int& k, int s) { w_->txtFields_KeyDown(i, k, s); },
                [&](int& a) { w_->txtFields_KeyPress(i, a); });
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(ev);
            // A key that went down in another control (Enter that moved the
            // focus here, F5 that ran a look-up) is no typing in this box.
            if (k->isAutoRepeat() || pulsada_ != caja)
                return false;
            pulsada_ = nullptr;
            // Ctrl+A, Ctrl+V... act on the box; they are no letters to look for.
            int codigo = Teclas::esComando(k) ? 0 : Teclas::codigoTecla(k);
            w_->txtFields_KeyUp(i, codigo, Teclas::estadoShift(k->modifiers()));
            return false;
        }
        case QEvent::FocusIn: {
            // Back from another window, the visit goes on.
            if (entreVentanas(static_cast<QFocusEvent*>(ev)) && visita_ == caja)
                return false;
            // The focus left the last box while this window stood behind
            // another (a look-up moved it on) or for the code search box:
            // that visit ends now.
            if (visita_ && visita_ != caja) {
                // (left from the search box: with what was typed there)
                w_->TomaBusqueda();
                terminaVisita(visita_);
            }
            pulsada_ = nullptr;
            consultado_ = false;
            visita_ = caja;
            // The box's own handling first (it selects all on Tab); the
            // handler's selection then stands.
            static_cast<QObject*>(caja)->event(ev);
            w_->txtFields_GotFocus(i);
            return true;
        }
        case QEvent::FocusOut: {
            if (entreVentanas(static_cast<QFocusEvent*>(ev)))
                return false;
            // While the code search box works for this box, the visit goes on.
            const QWidget* nueva = QApplication::focusWidget();
            if (nueva && (nueva == w_->BusquedaCodigo1 || w_->BusquedaCodigo1->isAncestorOf(nueva)))
                return false;
            terminaVisita(caja);
            return false;
        }
        default:
            return false;
        }
    }

    // A box validated, if its visit has not validated it yet, and shown as
    // left.
    void terminaVisita(QLineEdit* caja)
    {
        const int i = Controles::Index(caja);
        visita_ = nullptr;
        bool cancel = false;
        w_->txtFields_Validate(i, cancel);
        caja->setProperty(kCausesValidation, false);
        w_->txtFields_LostFocus(i);
    }

private:
    Frm_PlanillaEdt* w_;
    QPointer<QLineEdit> pulsada_;
    bool consultado_ = false;
    QPointer<QLineEdit> visita_;   // the box whose visit is going on
};

QString coloresFiltros(long fondo, long letra)
{
    return u"QLineEdit { background: %1; color: %2; }"_s.arg(FlexGrid::colorDe(fondo).name(),
                                                             FlexGrid::colorDe(letra).name());
}

}  // namespace

void Frm_PlanillaEdt::ConectaFiltros()
{
    // The look-up runs before the boxes hear of it.
    connect(this, &Frm_PlanillaEdt::Consultar, this, [this](bool sinKeyDown) { CmdConsultar(sinKeyDown); });
    filtroCampos_ = new FiltroCampos(this);
    for (QLineEdit* t : txtFields)
        t->installEventFilter(filtroCampos_);
    // Tab follows the boxes as they are laid out, row by row.
    const int orden[] = {0, 1, 7, 2, 3, 4, 5, 9, 8, 11, 10, 6, 14};
    for (size_t k = 1; k < std::size(orden); ++k)
        setTabOrder(txtFields[orden[k - 1]], txtFields[orden[k]]);
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoObtenido, this, [this] { BusquedaCodigo1_CodigoObtenido(); });
    connect(BusquedaCodigo1, &BusquedaCodigo::SaleConTab, this,
            [this](bool atras) { BusquedaCodigo1_SaleConTab(atras); });
    connect(BusquedaCodigo1, &BusquedaCodigo::SaleConEsc, this, [this] { BusquedaCodigo1_SaleConEsc(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        const bool dejaBusqueda = antes && (antes == BusquedaCodigo1 || BusquedaCodigo1->isAncestorOf(antes));
        if (dejaBusqueda && !(ahora && (ahora == BusquedaCodigo1 || BusquedaCodigo1->isAncestorOf(ahora))))
            BusquedaCodigo1_LostFocus();
    });
}

void Frm_PlanillaEdt::txtFields_GotFocus(int Index)
{
    QLineEdit* caja = txtFields[Index];
    mIndiceFiltro = short(Index);
    caja->setProperty(kCausesValidation, true);
    caja->setStyleSheet(coloresFiltros(ModGlobal::gCFondo, ModGlobal::gCLetra));
    mControlActivo = caja;
    UtilVel1->setConsultaEnabled(!Controles::Tag(caja).isEmpty());
    caja->setSelection(0, int(caja->text().trimmed().size()));
}

void Frm_PlanillaEdt::txtFields_LostFocus(int Index)
{
    txtFields[Index]->setStyleSheet(coloresFiltros(0xFFFFFF, 0));
}

void Frm_PlanillaEdt::txtFields_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* caja = txtFields[Index];
    mControlActivo = caja;
    BusquedaCodigo1->CodigoAnt = caja->text();
    if (Controles::EsTeclaDeAvance(KeyCode)) {
        CampoValida(caja);
        caja->setProperty(kCausesValidation, false);
        // Tab moves the focus by itself, either way; other advance keys
        // move it here and go no further.
        if (KeyCode != Teclas::vbKeyTab) {
            Controles::AvanzaFoco(KeyCode, caja);
            KeyCode = 0;
        }
    }
    UtilVel1->setConsultaEnabled(!Controles::Tag(caja).trimmed().isEmpty());
}

void Frm_PlanillaEdt::txtFields_KeyPress(int Index, int& KeyAscii)
{
    Q_UNUSED(Index);
    if (KeyAscii == Teclas::vbKeyReturn)
        KeyAscii = 0;
}

void Frm_PlanillaEdt::txtFields_KeyUp(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* caja = txtFields[Index];
    // The code and description boxes search the item view.
    const QString tag = Controles::Tag(caja);
    Controles::setTag(caja, ConsultaPlanilla::TablaBusqueda(tag));
    BusquedaCodigo1->setGConnString(ModGlobal::gDB().gConnString);
    BusquedaCodigo1->Buscar = caja->text();
    Rt_BusquedaCodigo::ActivaBusquedaCodigo(BusquedaCodigo1, caja, KeyCode, u"0"_s);
    Controles::setTag(caja, tag);
}

void Frm_PlanillaEdt::txtFields_Validate(int Index, bool& Cancel)
{
    // The focus always leaves: a refusal only tells.
    Q_UNUSED(Cancel);
    QLineEdit* caja = txtFields[Index];
    if (caja->property(kCausesValidation).toBool())
        CampoValida(caja);
}

void Frm_PlanillaEdt::TomaBusqueda()
{
    if (BusquedaCodigo1->isHidden())
        return;
    const QString texto = BusquedaCodigo1->textoParaCampo();
    BusquedaCodigo1->hide();
    if (mIndiceFiltro >= 0 && mIndiceFiltro < 15 && BusquedaCodigo1->campoSinCambios(txtFields[mIndiceFiltro]->text()))
        txtFields[mIndiceFiltro]->setText(texto);
}

void Frm_PlanillaEdt::BusquedaCodigo1_LostFocus()
{
    // The box the search worked for ends its visit unless the focus goes
    // back to it.
    QLineEdit* caja = mIndiceFiltro >= 0 && mIndiceFiltro < 15 ? txtFields[mIndiceFiltro] : nullptr;
    if (!caja || QApplication::focusWidget() == caja || mControlActivo != caja) {
        BusquedaCodigo1->hide();
        return;
    }
    if (QApplication::activeWindow() != window()) {
        // Another window took the keyboard (a message about the search):
        // no end of the visit.  The box holds what was typed and has the
        // keyboard back when this window is active again, never the
        // control after the search.
        TomaBusqueda();
        caja->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Left without a choice (a click elsewhere, "Ejecutar"): the box holds
    // what was typed in the search, and is validated with it.
    TomaBusqueda();
    bool cancel = false;
    txtFields_Validate(mIndiceFiltro, cancel);
    caja->setProperty(kCausesValidation, false);
    txtFields_LostFocus(mIndiceFiltro);
}

void Frm_PlanillaEdt::BusquedaCodigo1_CodigoObtenido()
{
    if (mIndiceFiltro < 0 || mIndiceFiltro >= 15)
        return;
    QLineEdit* caja = txtFields[mIndiceFiltro];
    caja->setText(BusquedaCodigo1->codigo.trimmed());
    caja->setFocus();
    int tecla = Teclas::vbKeyReturn;
    txtFields_KeyDown(mIndiceFiltro, tecla, 0);
    BusquedaCodigo1->hide();
}

void Frm_PlanillaEdt::BusquedaCodigo1_SaleConTab(bool HaciaAtras)
{
    if (mIndiceFiltro < 0 || mIndiceFiltro >= 15) {
        BusquedaCodigo1->hide();
        return;
    }
    // Tab in the search is Tab in the box it works for: the box takes what
    // was typed, is validated and the focus moves on from it.
    QLineEdit* caja = txtFields[mIndiceFiltro];
    if (BusquedaCodigo1->campoSinCambios(caja->text()))
        caja->setText(BusquedaCodigo1->textoParaCampo());
    caja->setFocus(HaciaAtras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    BusquedaCodigo1->hide();
    QKeyEvent tab(QEvent::KeyPress, HaciaAtras ? Qt::Key_Backtab : Qt::Key_Tab,
                  HaciaAtras ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(caja, &tab);
}

void Frm_PlanillaEdt::BusquedaCodigo1_SaleConEsc()
{
    // Esc closes the search, not the visit: the box keeps what was typed
    // and the cursor, and is validated when the operator leaves it.
    BusquedaCodigo1->CierraSobre(mIndiceFiltro >= 0 && mIndiceFiltro < 15 ? txtFields[mIndiceFiltro] : nullptr);
}

void Frm_PlanillaEdt::CmdConsultar(bool LSinKeyDown)
{
    Q_UNUSED(LSinKeyDown);
    BusquedaCodigo1->hide();
    auto* control = qobject_cast<QLineEdit*>(mControlActivo.data());
    if (!control)
        return;
    const QString tag = Controles::Tag(control);
    if (tag.isEmpty())
        return;
    const bool enCelda = control == mTxtEdit;
    if (enCelda) {
        // A value looked up for a cell is typed into it: the cell must take
        // an edit.
        if (!EnFilaDeArticulo() || !PermiteCelda())
            return;
    }
    if (const auto fuente = ConsultaPlanilla::FuenteDe(tag)) {
        Lib_ClsCons3& consulta = ModGlobal::gConsulta();
        consulta.CampoDevuelto = fuente->campoDevuelto;
        QString sql = fuente->sql;
        consulta.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), fuente->arbol);
        const QString valor = consulta.ValorDevuelto.toString().trimmed();
        // A look-up given up leaves the cell and its item alone.
        if (enCelda && valor.isEmpty())
            return;
        control->setText(valor);
    }
    int tecla = Teclas::vbKeyReturn;
    if (!enCelda) {
        if (control->objectName().compare(u"txtFields"_s, Qt::CaseInsensitive) == 0)
            txtFields_KeyDown(mIndiceFiltro, tecla, 0);
        return;
    }
    if (mTxtEdit->isHidden())
        ColocaCaja(mGrilla, mTxtEdit);
    mTxtEdit->show();
    mTxtEdit->raise();
    mTxtEdit->setFocus();
    VlDbGrid1_txtEditKeyDown(tecla, 0);
}
