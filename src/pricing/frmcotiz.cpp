/*
 * Asks for a currency, its rate and a quantity, shows the resulting amount and hands back the
 * currency's position and the rate. The number fields and the on-screen keypad mirror each other:
 * a change in the rate or the quantity is sent to the keypad, and a change on the keypad is
 * written to the field recorded in mCampoActivo, which Control_GotFocus keeps up to date. The
 * amount is recomputed from the two texts after keypad input, on leaving either field and on
 * accept.
 */
#include "pricing/frmcotiz.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "pricing/cotizacionmoneda.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"
#include "ui/uctecladonum.h"

using Convenciones::Twips;

namespace {
const QString kTitulo = QStringLiteral("Aviso al operador");

// The keypad and a field hand each other their text: write only a change,
// so that neither the caret nor the other side moves for nothing.
void escribe(QLineEdit* campo, const QString& texto)
{
    // A null field, which is what campoActivo returns before any number field has had the focus,
    // makes this do nothing.
    if (campo && campo->text() != texto)
        campo->setText(texto);
}
}  // namespace

FrmCotiz::FrmCotiz(QWidget* parent) : DialogoVenta(parent)
{
    setObjectName(QStringLiteral("FrmCotiz"));
    setWindowTitle(QStringLiteral("Ingrese Moneda y Cotización"));
    // Fixed tool window without a close button.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips(0, 0, 8220, 3720).size());
    setFont(ModGlobal::FuenteSuite(QStringLiteral("Segoe UI"), 9));

    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("Frame1"));
    marco->setGeometry(Twips(120, 60, 4095, 2760));
    // Places a caption and its field as one row inside the frame, the caption 30 twips lower: a
    // row at 360 has its field at 360 and its caption at 390.
    auto fila = [marco](const QString& etiqueta, int y, QWidget* campo) {
        auto* l = new QLabel(etiqueta, marco);
        l->setGeometry(Twips(240, y + 30, 1215, 255));
        l->setBuddy(campo);
        campo->setGeometry(Twips(1560, y, 2415, 315));
    };
    CmbMoneda = new QComboBox(marco);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    TxtCotiz = new QLineEdit(marco);
    TxtCotiz->setObjectName(QStringLiteral("TxtCotiz"));
    TxtCantidad = new QLineEdit(marco);
    TxtCantidad->setObjectName(QStringLiteral("TxtCantidad"));
    TxtImporte = new QLineEdit(marco);
    TxtImporte->setObjectName(QStringLiteral("TxtImporte"));
    fila(QStringLiteral("Moneda:"), 360, CmbMoneda);
    fila(QStringLiteral("Cotización:"), 960, TxtCotiz);
    fila(QStringLiteral("Cantidad"), 1560, TxtCantidad);
    fila(QStringLiteral("Importe"), 2160, TxtImporte);
    for (QLineEdit* e : {TxtCotiz, TxtCantidad, TxtImporte})
        e->setAlignment(Qt::AlignRight);
    ColoresFoco(TxtCotiz, false);
    ColoresFoco(TxtCantidad, false);
    // The amount keeps its light cyan whatever the focus or the theme.
    TxtImporte->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(192, 255, 255); color: black; }"));

    CmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(Twips(240, 2940, 1815, 555));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Twips(2280, 2940, 1815, 555));
    CmdCancelar->setProperty("CausesValidation", false);
    for (QPushButton* b : {CmdOK, CmdCancelar}) {
        b->setAutoDefault(false);   // Enter presses only the focused button
        b->setDefault(false);
    }

    UCTecladoNum1 = new UCTecladoNum(this);
    UCTecladoNum1->setObjectName(QStringLiteral("UCTecladoNum1"));
    UCTecladoNum1->move(Twips(4335, 120, 0, 0).topLeft());

    // Each call links one control to the next, so the calls must follow the chain in order. It
    // starts at the quantity, where Form_Load puts the focus.
    setTabOrder(TxtCantidad, CmdOK);
    setTabOrder(CmdOK, TxtCotiz);
    setTabOrder(TxtCotiz, CmbMoneda);
    setTabOrder(CmbMoneda, TxtImporte);
    setTabOrder(TxtImporte, CmdCancelar);
    setTabOrder(CmdCancelar, UCTecladoNum1->txtImporte());

    connect(CmdOK, &QPushButton::clicked, this, &FrmCotiz::CmdOK_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCotiz::CmdCancelar_Click);
    // The activated signal reports choices made by the operator, not changes made from code, which
    // is why CargarMonedas calls the same method itself. The combo counts from 0 and the method
    // from 1.
    connect(CmbMoneda, &QComboBox::activated, this, [this](int i) { CargarCotizacionMoneda(i + 1); });
    // Only the rate and the quantity feed the keypad. The amount is recomputed while the operator
    // types, and linking it too would replace the number being entered on the keypad.
    connect(TxtCotiz, &QLineEdit::textChanged, UCTecladoNum1, &UCTecladoNum::setImporte);
    connect(TxtCantidad, &QLineEdit::textChanged, UCTecladoNum1, &UCTecladoNum::setImporte);
    connect(UCTecladoNum1, &UCTecladoNum::ImporteModificado, this, [this](QString& v) { TecladoModificado(v); });
    connect(UCTecladoNum1, &UCTecladoNum::TeclaOKPulsada, this, &FrmCotiz::TecladoOK);
    VigilaControles();
}

void FrmCotiz::Form_Load()
{
    Utilidades::PreparaFormulario(this, 0);
    CargarMonedas();
    Cancelar = false;
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    TxtCantidad->setFocus();
}

void FrmCotiz::CargarMonedas()
{
    try {
        AdoRecordset rs;
        // The order of this query is part of the interface: Moneda hands back a position in this
        // list, so another order would give the same number to a different currency. The nolock
        // hint reads without waiting for other users' locks.
        QString sql = QStringLiteral("SELECT * FROM TA_MONEDAS  with(nolock)  ORDER BY CODIGO");
        DB_Dll& db = ModGlobal::gDB();
        db.AbrirRecordset(sql, rs, &db.gCnn(), 0, 1);
        // Cleared only once the query has succeeded, so a failed one leaves the earlier list in
        // place.
        CmbMoneda->clear();
        for (; !rs.EOF_(); rs.MoveNext())
            CmbMoneda->addItem(Utilidades::ValorCampo(rs.value(QStringLiteral("Descripcion"))).toString().trimmed());
        if (CmbMoneda->count() == 0)
            return;
        CmbMoneda->setCurrentIndex(0);
        CargarCotizacionMoneda(1);
    } catch (const ProgramaTerminado&) {
        // The request to end the program is rethrown first, so that the general handler below
        // cannot swallow it.
        throw;
    } catch (const std::exception&) {
        // The list stays as far as it was filled.
    }
}

// Does nothing: choosing a currency leaves the rate in the box as it was.
void FrmCotiz::CargarCotizacionMoneda(int) {}

void FrmCotiz::ObtieneTxtImporte()
{
    TxtImporte->setText(CotizacionMoneda::Importe(TxtCotiz->text(), TxtCantidad->text()));
}

void FrmCotiz::CmdOK_Click()
{
    // Recomputed first, because the caller may read TxtImporte after the window closes. A rejected
    // rate keeps the window open with Moneda and Cotizacion unchanged.
    ObtieneTxtImporte();
    const QString rechazo = CotizacionMoneda::RechazoCotizacion(TxtCotiz->text());
    if (!rechazo.isEmpty()) {
        operador().msgBox(rechazo, Msg::Critical, kTitulo);
        return;
    }
    Moneda = CotizacionMoneda::Posicion(CmbMoneda->currentIndex());
    Cotizacion = Utilidades::TextoACur(TxtCotiz->text());
    setResult(Accepted);
    hide();
}

void FrmCotiz::CmdCancelar_Click()
{
    // Moneda and Cotizacion are not reset here, so they mean something only while Cancelar is
    // false.
    Cancelar = true;
    setResult(Rejected);
    hide();
}

QLineEdit* FrmCotiz::campoActivo() const
{
    switch (mCampoActivo) {
    case 1: return TxtCotiz;
    case 2: return TxtCantidad;
    case 3: return TxtImporte;
    default: return nullptr;
    }
}

void FrmCotiz::TecladoModificado(const QString& valor)
{
    // Writing the field makes it send its text back to the keypad; the exchange ends there because
    // escribe ignores a text that is already in place. The amount is computed afterwards, from the
    // new text.
    escribe(campoActivo(), valor);
    ObtieneTxtImporte();
}

void FrmCotiz::TecladoOK()
{
    Controles::AvanzaFoco(Teclas::vbKeyReturn);
    ObtieneTxtImporte();
}

void FrmCotiz::Control_KeyDown(QWidget* control, int& keyCode, int)
{
    const bool avance = Controles::EsTeclaDeAvance(keyCode);
    if (control == CmbMoneda) {
        // The list changes only by the mouse.
        if (avance)
            Controles::AvanzaFoco(Teclas::vbKeyReturn, control);
        // Every key is cancelled on the combo, not just the advance keys, so neither arrows nor
        // letters can change the currency.
        keyCode = 0;
    } else if (avance && (control == TxtCotiz || control == TxtCantidad)) {
        if (control == TxtCantidad)
            ObtieneTxtImporte();
        Controles::AvanzaFoco(Teclas::vbKeyReturn, control);
        keyCode = 0;
    }
}

void FrmCotiz::Control_GotFocus(QWidget* control)
{
    if (control == TxtCotiz || control == TxtCantidad) {
        // The active field is switched before the keypad is loaded, so that any change the keypad
        // reports back goes to the newly focused field and not into the previous one.
        mCampoActivo = control == TxtCotiz ? 1 : 2;
        ColoresFoco(control, true);
        UCTecladoNum1->setImporte(static_cast<QLineEdit*>(control)->text());
    } else if (control == TxtImporte) {
        mCampoActivo = 3;
        UCTecladoNum1->setImporte(TxtImporte->text());
    }
}

void FrmCotiz::Control_LostFocus(QWidget* control, QWidget*)
{
    // mCampoActivo is not cleared here: pressing the keypad can take the focus away, and its
    // digits must still reach the field just left. TxtImporte is skipped because it keeps its
    // fixed colour.
    if (control == TxtCotiz || control == TxtCantidad) {
        ColoresFoco(control, false);
        ObtieneTxtImporte();
    }
}
