// The price-list row dialog: its controls, the load of the row, the class
// 2 with VAT pair, the copy from the item card, the keys between fields
// and the two buttons.
#include "sheet/priceeditor/frmprecioslp.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/camposarticulo.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/priceeditor/filalistaprecios.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;

namespace {

// Positions and sizes are written in twips, 15 to a pixel: the dialog's width of 6600 becomes 440.
// The division drops any remainder, so keep new values multiples of 15.
int px(int twips) { return twips / 15; }

// Sub-items of a list row: 3 the cost, 4 to 11 classes 1 to 8, 12 the
// currency.
constexpr int kCosto = 3;
constexpr int kClase1 = 4;
constexpr int kMoneda = 12;

}  // namespace

FrmPreciosLP::FrmPreciosLP(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"FrmPreciosLP"_s);
    setWindowTitle(u"Lista de Precios"_s);
    setModal(true);
    ArmaControles();
}

// Builds each control once, from the constructor. The widgets get the dialog or its frame as
// parent, so Qt deletes them with it. The row's values come later, in Form_Load.
void FrmPreciosLP::ArmaControles()
{
    setFixedSize(px(6600), px(5400));
    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(u"lblTitulo"_s);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setWordWrap(true);
    QFont negrita = lblTitulo->font();
    negrita.setBold(true);
    lblTitulo->setFont(negrita);
    lblTitulo->setGeometry(px(120), px(60), px(6360), px(600));

    auto* marco = new QGroupBox(u" Precios "_s, this);
    marco->setObjectName(u"Frame1"_s);
    marco->setGeometry(px(120), px(720), px(6360), px(3900));

    // Creates one price box and files it in txtFields under the same number that Controles::Index
    // gives back later; SaleDeCaja and cmdAceptar_Click rely on the two agreeing.
    const auto caja = [&](int indice, const QString& campo, int x, int y) {
        auto* t = new QLineEdit(marco);
        t->setObjectName(u"txtFields"_s);
        Controles::setIndex(t, indice);
        Controles::setDataField(t, campo);
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setGeometry(px(x), px(y), px(1500), px(315));
        t->installEventFilter(this);
        // textChanged fires for any change, by the program or by hand, so the accept button
        // follows both. textEdited fires only for the operator's own edits, which is what keeps
        // loaded, copied and computed values out of mTecleada.
        connect(t, &QLineEdit::textChanged, this, [this] { ActualizaAceptar(); });
        connect(t, &QLineEdit::textEdited, this, [this, indice] { mTecleada[size_t(indice)] = true; });
        txtFields[size_t(indice)] = t;
        return t;
    };
    auto* costo = new QLabel(u"COSTO"_s, marco);
    costo->setObjectName(u"lblCosto"_s);
    costo->setGeometry(px(180), px(360), px(1380), px(285));
    caja(8, u"COSTO"_s, 1620, 330);
    for (int k = 0; k < 8; ++k) {
        // Classes 1 to 4 fill the left column and 5 to 8 the right one. For k = 5 (class 6) the
        // label's x is 3240, the row's y is 780 + 1 * 420 = 1200 and the box starts at x 4680.
        const int x = k < 4 ? 180 : 3240;
        const int y = 780 + (k % 4) * 420;
        lblPrecio[size_t(k)] = new QLabel(u"Clase %1"_s.arg(k + 1), marco);
        lblPrecio[size_t(k)]->setObjectName(u"lblPrecio%1"_s.arg(k + 1));
        lblPrecio[size_t(k)]->setGeometry(px(x), px(y + 30), px(1380), px(285));
        caja(k, u"Precio%1"_s.arg(k + 1), x + 1440, y);
    }
    auto* moneda = new QLabel(u"Moneda"_s, marco);
    moneda->setObjectName(u"lblMoneda"_s);
    moneda->setGeometry(px(180), px(2520), px(1380), px(285));
    cboMoneda = new QComboBox(marco);
    cboMoneda->setObjectName(u"cboMoneda"_s);
    cboMoneda->setEditable(false);
    cboMoneda->setGeometry(px(1620), px(2490), px(1500), px(315));
    cboMoneda->installEventFilter(this);
    // activated reports only the operator's choice, while currentIndexChanged also reports an
    // index set by Form_Load or cmdDatosAct_Click.
    connect(cboMoneda, &QComboBox::activated, this, [this] { ActualizaAceptar(); });
    connect(cboMoneda, &QComboBox::currentIndexChanged, this, [this] { ActualizaAceptar(); });

    cmdDatosAct = new QPushButton(u"&Establecer Datos Del Maestro"_s, marco);
    cmdDatosAct->setObjectName(u"cmdDatosAct"_s);
    cmdDatosAct->setGeometry(px(180), px(3060), px(6000), px(420));
    cmdAceptar = new QPushButton(u"&Aceptar"_s, this);
    cmdAceptar->setObjectName(u"cmdAceptar"_s);
    cmdAceptar->setGeometry(px(1800), px(4740), px(2100), px(420));
    cmdCancelar = new QPushButton(u"&Cancelar"_s, this);
    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setGeometry(px(4140), px(4740), px(2100), px(420));
    // No button may become the dialog's default, or Enter could press it; Enter is meant to move
    // between fields, as eventFilter does.
    for (QPushButton* b : {cmdDatosAct, cmdAceptar, cmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdDatosAct, &QPushButton::clicked, this, [this] { cmdDatosAct_Click(); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    // Enter, arrows and pages follow this order.
    QWidget* orden[] = {txtFields[8], txtFields[0], txtFields[1], txtFields[2], txtFields[3], txtFields[4],
                        txtFields[5], txtFields[6], txtFields[7], cboMoneda, cmdDatosAct, cmdAceptar, cmdCancelar};
    // Each call links one control to the one before it, so the pairs must be set from first to
    // last. focusNextPrevChild walks this chain and passes over boxes that are disabled.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    cmdAceptar->setEnabled(false);
}

// Trimming and ignoring case let "Costo" from cmdDatosAct_Click find the box bound to "COSTO". The
// callers in this class use the result without a null test, so the bound names and the names they
// ask for must stay in step.
QLineEdit* FrmPreciosLP::Txt(const QString& campo) const
{
    for (QLineEdit* t : txtFields)
        if (t && Controles::DataField(t).compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

// The row is loaded before the dialog is shown, so the public members must already be set.
// Form_Load starts afresh on each call, which lets one dialog object serve one row after another.
int FrmPreciosLP::Mostrar()
{
    Form_Load();
    ModalRequest req{u"FrmPreciosLP"_s, {}};
    return operador().runModal(req, [this](ModalRequest&) { return exec(); });
}

void FrmPreciosLP::Form_Load()
{
    for (int k = 0; k < 8; ++k)
        lblPrecio[size_t(k)]->setText(frmTarmeno.NOM_PCLASE[size_t(k)]);
    // A setting's number, written with "." whatever the locale.
    mDecimales = int(Vb::Val(ModGlobal::Cfg(u"CantidadDecimalesArticulos"_s).trimmed()));

    // Emptied first because the dialog can be loaded more than once; otherwise the currencies
    // would be listed again at each load.
    cboMoneda->clear();
    if (frmTarmeno.CmbMoneda)
        for (int i = 0; i < frmTarmeno.CmbMoneda->count(); ++i)
            cboMoneda->addItem(frmTarmeno.CmbMoneda->itemText(i));
    // Marks left from an earlier row would let VentaSinPrecio accept a 0 nobody typed in this one.
    // The setText calls below do not set them again.
    mTecleada.fill(false);
    if (Item) {
        // Every amount in the window's form ("0,00" beside "0,00"), none
        // rounded: what the row holds is what Aceptar gives back.
        Txt(u"COSTO"_s)->setText(ModGlobal::ImporteSinCorte(Item->text(kCosto), mDecimales));
        for (int k = 0; k < 8; ++k)
            txtFields[size_t(k)]->setText(ModGlobal::ImporteSinCorte(Item->text(kClase1 + k), mDecimales));
        // Adding the first currency to an empty list selects it, so the row's own must be set
        // afterwards. A currency not in the list gives index -1, hence an empty text, and Aceptar
        // stays disabled until one is chosen.
        cboMoneda->setCurrentIndex(cboMoneda->findText(Item->text(kMoneda)));
    }
    // Called outright because setText with an unchanged text and an unchanged index emit no
    // signal, and the button must still match the loaded state.
    ActualizaAceptar();

    // The row's price-change right locks the classes whose digit it holds.
    QString modifica;
    if (Item && frmTarmeno.campos) {
        const bool compras = Lvw && Lvw->objectName().compare(u"LvwCompras"_s, Qt::CaseInsensitive) == 0;
        const QString lista = Utilidades::FormateaCodigo(Item->text(2), 4);
        const QString articulo = Utilidades::FormateaCodigo(frmTarmeno.campos->texto(u"IDARTICULO"_s), 25);
        // The right belongs to one item in one list of one kind, so all three go into the
        // condition. The kind is 'C' for LvwCompras and 'V' for anything else, a null Lvw
        // included.
        const QString condicion = u" IDLISTA = "_s + DB_Dll::Comillas(lista) + u" AND IDARTICULO = "_s
                                  + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA = "_s
                                  + (compras ? u"'C'"_s : u"'V'"_s);
        const QVariant v = ModGlobal::gDB().DatosTabla(u"V_MA_PRECIOS"_s, lista, u"ModificaPrecios"_s, u"IDLISTA"_s,
                                                       8, condicion, true, false);
        // No value found means an empty string, and with it no class is locked.
        modifica = v.isNull() || !v.isValid() ? QString() : v.toString();
    }
    // The cost can be typed only in a purchase list. In a sale list its box is disabled but still
    // holds the row's cost, which Completa counts and cmdAceptar_Click writes back.
    Txt(u"COSTO"_s)->setEnabled(Lvw && Lvw->objectName().compare(u"LvwCompras"_s, Qt::CaseInsensitive) == 0);
    const std::array<bool, 8> bloqueadas = FilaListaPrecios::ClasesBloqueadas(modifica);
    // Set both ways, so that a class locked for the previous row opens again when this one allows
    // it.
    for (int k = 0; k < 8; ++k)
        txtFields[size_t(k)]->setEnabled(!bloqueadas[size_t(k)]);
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void FrmPreciosLP::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

// Runs at each showing, after Form_Load has settled which boxes are enabled. With class 1 locked
// the focus is left where Qt puts it.
void FrmPreciosLP::Form_Activate()
{
    if (txtFields[0]->isEnabled())
        txtFields[0]->setFocus(Qt::OtherFocusReason);
}

void FrmPreciosLP::ActualizaAceptar()
{
    // The boxes are connected before this button exists; the test keeps an early signal from
    // reading boxes and a currency list that are not all created yet.
    if (!cmdAceptar)
        return;
    QStringList cajas;
    for (QLineEdit* t : txtFields)
        cajas << t->text();
    cmdAceptar->setEnabled(FilaListaPrecios::Completa(cajas, cboMoneda->currentText()));
}

// Called by eventFilter when a box really loses the focus, whether or not its text was changed. It
// acts only when the setting is exactly "SI" and only for indices 0 and 1, which are classes 1 and
// 2.
void FrmPreciosLP::SaleDeCaja(QLineEdit* caja)
{
    if (ModGlobal::Cfg(u"Clase2ConIVA"_s) != u"SI"_s)
        return;
    const int indice = Controles::Index(caja);
    if (indice != 0 && indice != 1)
        return;
    // A setting's number, written with "." whatever the locale.
    const Currency general = Currency::fromDouble(Vb::Val(ModGlobal::Cfg(u"PIVA"_s).trimmed()));
    const Currency tasa = FilaListaPrecios::Tasa(TasaIVAArt, general);
    const bool conIva = indice == 0;
    // With a rate of 16, leaving class 1 at 100 puts 116 in class 2. Writing with setText cannot
    // start the reverse calculation, since only a loss of focus does, and it does not mark the
    // other box as typed.
    if (const auto otro = FilaListaPrecios::OtraClase(caja->text(), tasa, conIva, mDecimales))
        txtFields[conIva ? 1 : 0]->setText(*otro);
}

void FrmPreciosLP::cmdDatosAct_Click()
{
    if (frmTarmeno.campos) {
        const auto copia = [&](const QString& campo) {
            // Passing through Currency turns the card's text into a plain amount before it is
            // shown. The copy does not mark the box as typed, so a 0 copied into the sale class
            // still stops cmdAceptar_Click unless the operator had typed there.
            Txt(campo)->setText(Vb::CStr(Utilidades::TextoACur(frmTarmeno.campos->texto(campo))));
        };
        copia(u"Costo"_s);
        for (int k = 1; k <= 8; ++k)
            copia(u"Precio%1"_s.arg(k));
    }
    // If the card's currency text is not in this list the index becomes -1, and ActualizaAceptar
    // then disables Aceptar.
    if (frmTarmeno.CmbMoneda)
        cboMoneda->setCurrentIndex(cboMoneda->findText(frmTarmeno.CmbMoneda->currentText()));
    ActualizaAceptar();
}

QLineEdit* FrmPreciosLP::VentaSinPrecio() const
{
    if (!Lvw || Lvw->objectName().compare(u"LvwVentas"_s, Qt::CaseInsensitive) != 0)
        return nullptr;
    bool ok = false;
    // A setting of "3" points to txtFields[2]. Text that is not a number, or a number outside 1 to
    // 8, names no class and turns the check off; the range test also guards the array index below.
    const int clase = ModGlobal::Cfg(u"ClasePrecioVenta"_s).trimmed().toInt(&ok);
    if (!ok || clase < 1 || clase > 8)
        return nullptr;
    QLineEdit* caja = txtFields[size_t(clase - 1)];
    // Once the operator has edited the box its value is accepted, 0 included.
    if (mTecleada[size_t(clase - 1)] || !Utilidades::TextoACur(caja->text()).isZero())
        return nullptr;
    return caja;
}

void FrmPreciosLP::cmdAceptar_Click()
{
    // A point of sale would sell the item free: a sale price of 0 is the
    // operator's only when typed.
    if (QLineEdit* venta = VentaSinPrecio()) {
        const int k = Controles::Index(venta);
        operador().msgBox(u"El precio de "_s + lblPrecio[size_t(k)]->text().trimmed()
                              + u" de esta lista quedaria en 0: ingrese el precio de venta."_s,
                          int(Msg::OkOnly) | int(Msg::Exclamation), u"Aviso al operador"_s);
        // The dialog stays open and nothing has been written to the row yet, so the operator can
        // correct the price or cancel.
        venta->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Item) {
        Item->setText(kCosto, Txt(u"COSTO"_s)->text());
        for (int k = 0; k < 8; ++k)
            Item->setText(kClase1 + k, txtFields[size_t(k)]->text());
        Item->setText(kMoneda, cboMoneda->currentText());
    }
    done(QDialog::Accepted);
}

void FrmPreciosLP::cmdCancelar_Click()
{
    // The tick is removed before the dialog ends, so the row already shows it off when Mostrar
    // returns.
    if (Item)
        Item->setCheckState(0, Qt::Unchecked);
    // Ends with done, not reject: reject is overridden to call this method, and the two would call
    // each other without end.
    done(QDialog::Rejected);
}

// Esc ends as "&Cancelar" does: the dialog has no other way out.
void FrmPreciosLP::reject() { cmdCancelar_Click(); }

void FrmPreciosLP::Resalta(QWidget* w, bool foco)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, foco ? QColor(Qt::cyan) : QColor(Qt::white));
    w->setPalette(p);
    // Only the boxes turn bold; the currency list shares the colour change but keeps its font.
    if (qobject_cast<QLineEdit*>(w)) {
        QFont f = w->font();
        f.setBold(foco);
        w->setFont(f);
    }
}

// Watches the nine boxes and the currency list. Returning false lets the control handle the event
// as usual; returning true swallows it.
bool FrmPreciosLP::eventFilter(QObject* obj, QEvent* ev)
{
    auto* w = qobject_cast<QWidget*>(obj);
    auto* caja = qobject_cast<QLineEdit*>(obj);
    if (!w)
        return false;
    switch (ev->type()) {
    case QEvent::FocusIn:
        Resalta(w, true);
        // Selecting the whole text lets the first key typed after moving in with the keyboard
        // replace the old value.
        if (caja)
            caja->selectAll();
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
        // Switching to another window or opening a popup, such as the currency drop-down, does not
        // count as leaving: the highlight stays and the class pair is not recomputed.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return false;
        Resalta(w, false);
        if (caja)
            SaleDeCaja(caja);
        return false;
    }
    case QEvent::KeyPress: {
        const auto* k = static_cast<QKeyEvent*>(ev);
        // Combinations with Ctrl or Alt keep their usual meaning, among them copy and paste and
        // the buttons' Alt letters. Shift is not tested, so Shift+Enter also moves forward.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Down and Up move only from a box, where caja is set; in the currency list they still
        // change the currency. The box being left gets its FocusOut first, so class 2 is already
        // recomputed when it receives the focus and selects its text.
        if (enter || k->key() == Qt::Key_PageDown || (caja && k->key() == Qt::Key_Down)) {
            focusNextPrevChild(true);
            return true;
        }
        if (k->key() == Qt::Key_PageUp || (caja && k->key() == Qt::Key_Up)) {
            focusNextPrevChild(false);
            return true;
        }
        // The currency list takes no typing.
        return obj == cboMoneda && !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    default:
        return false;
    }
}
