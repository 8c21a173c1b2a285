// Tab "Otras": the insurance panel.  A supplier and one of its purchase
// invoices, a creation date or the supplier alone fill the item list; the
// percentage, typed or worked out from the invoice's net freight, is then
// written on every listed item and saved by the window's own GRABAR, so that
// each item passes the checks and recalculations of a save made by hand.
// The rules live in item/panelseguro; here they meet the controls.
#include "itemwindow/frmtarmenosuper.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/panelseguro.h"
#include "lookup/buscaregistro.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "printing/imprimirgenerico.h"

using namespace Qt::StringLiterals;
using namespace PanelSeguro;

namespace {

// A caption is given an object name only when one is passed, so findChild can reach just the
// labels that need it. The parent widget owns the label and deletes it.
QLabel* etiqueta(QWidget* padre, const QString& texto, const QString& nombre = {})
{
    auto* l = new QLabel(texto, padre);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

// The amounts the panel works out: right-aligned on a grey ground.
QLabel* importe(QWidget* padre, const QString& nombre)
{
    // The text starts as "0" because KeyPress hands the net-invoice label's text to CalculaFlete,
    // and that can happen before an invoice has been found.
    QLabel* l = etiqueta(padre, u"0"_s, nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAutoFillBackground(true);
    l->setStyleSheet(u"QLabel { background-color: #C0C0C0; }"_s);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

// Builds the panel around the TxtAux1 boxes, which must already exist: they are moved here, not
// created. It has to run before ConectaSeguro, which finds the buttons by the object names set
// here and uses the list and the search anchors without testing for them.
void FrmTarmenoSuper::ArmaPanelSeguro(QWidget* pestana)
{
    auto boton = [this](QWidget* padre, const QString& nombre, const QString& texto) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(nombre);
        // In a dialog Qt lets Enter press an auto-default button. Here Enter in a box means
        // "accept this value", so the buttons must not compete for it.
        b->setAutoDefault(false);
        botones.push_back(b);
        return b;
    };
    auto* v = new QVBoxLayout(pestana);
    auto* marco = new QFrame(pestana);
    marco->setObjectName(u"FrmSeguro"_s);
    marco->setFrameShape(QFrame::StyledPanel);
    v->addWidget(marco);
    auto* g = new QGridLayout(marco);
    g->setVerticalSpacing(3);
    QLabel* titulo = etiqueta(marco, u"Calculo de Fleto y/o seguro"_s);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    g->addWidget(titulo, 0, 0, 1, 6);
    // The boxes were made under another parent. They are moved into the frame first, so that they
    // share one parent with the captions and buttons placed beside them in its grid.
    for (QLineEdit* t : TxtAux1)
        t->setParent(marco);

    lblprovotro = etiqueta(marco, u"..."_s, u"lblprovotro"_s);
    // With an ignored width hint, a long supplier name is cut off at the label's edge instead of
    // widening the grid columns.
    lblprovotro->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    g->addWidget(etiqueta(marco, u"Proveedor"_s), 1, 0);
    g->addWidget(TxtAux1[kProveedor], 1, 1);
    g->addWidget(lblprovotro, 1, 2, 1, 4);

    // The invoice number: branch, number and letter on one row.
    auto* numero = new QHBoxLayout;
    numero->setSpacing(4);
    const QFontMetrics m = TxtAux1[kSucursal]->fontMetrics();
    // The widths follow the font: five zeros plus 12 pixels of margin for the branch. Fixing a
    // width also sets the minimum width, which the column minimum further down adds up, so these
    // three calls must come before it.
    TxtAux1[kSucursal]->setFixedWidth(m.horizontalAdvance(u"00000"_s) + 12);
    TxtAux1[kNumero]->setFixedWidth(m.horizontalAdvance(u"000000000"_s) + 12);
    TxtAux1[kLetra]->setFixedWidth(m.horizontalAdvance(u"WW"_s) + 12);
    numero->addWidget(TxtAux1[kSucursal]);
    numero->addWidget(TxtAux1[kNumero]);
    numero->addWidget(TxtAux1[kLetra]);
    numero->addStretch();
    g->addWidget(etiqueta(marco, u"Comprobante"_s), 2, 0);
    g->addLayout(numero, 2, 1);
    g->addWidget(boton(marco, u"cmdverfcc"_s, u"Ver comprobante"_s), 2, 2);
    lblnetofactura = importe(marco, u"lblnetofactura"_s);
    g->addWidget(etiqueta(marco, u"Neto Factura: "_s), 2, 3);
    g->addWidget(lblnetofactura, 2, 4);

    g->addWidget(etiqueta(marco, u"Fh Alta"_s), 3, 0);
    g->addWidget(TxtAux1[kFechaAlta], 3, 1);
    g->addWidget(boton(marco, u"cmdBuscarArts"_s, u"Buscar"_s), 3, 2);
    QLabel* nota = etiqueta(marco, u"a todos los articulos incluidos en el listado."_s);
    nota->setWordWrap(true);
    g->addWidget(nota, 3, 3, 1, 3);

    // The percentage's long caption takes its own line above the box.
    g->addWidget(etiqueta(marco, u"Seguro % si lo utiliza como flete por porcentaje"_s), 4, 0, 1, 6);
    g->addWidget(TxtAux1[kSeguro], 5, 1);
    g->addWidget(boton(marco, u"CmdAplicar"_s, u"Aplicar porcentajes"_s), 5, 2);

    g->addWidget(etiqueta(marco, u"Neto Flete"_s), 6, 0);
    g->addWidget(TxtAux1[kNetoFlete], 6, 1);
    lblcalculoflete = importe(marco, u"lblcalculoflete"_s);
    g->addWidget(etiqueta(marco, u"% calculo: "_s), 6, 3);
    g->addWidget(lblcalculoflete, 6, 4);

    lvwDetalleCpra = new QTreeWidget(marco);
    lvwDetalleCpra->setObjectName(u"lvwDetalleCpra"_s);
    lvwDetalleCpra->setRootIsDecorated(false);
    lvwDetalleCpra->setUniformRowHeights(true);
    lvwDetalleCpra->setHeaderLabels(Encabezados());
    // The stored widths are divided by 15 to get pixels, so 1500 gives a column of 100 pixels.
    // LlenaListaSeguro repeats the same sum on each fill.
    for (int c = 0; c < 3; ++c)
        lvwDetalleCpra->setColumnWidth(c, kAnchos[c] / 15);
    g->addWidget(lvwDetalleCpra, 7, 0, 1, 6);
    g->setRowStretch(7, 1);
    // The invoice number's three boxes fit in the boxes' column.
    g->setColumnMinimumWidth(1, TxtAux1[kSucursal]->minimumWidth() + TxtAux1[kNumero]->minimumWidth()
                                    + TxtAux1[kLetra]->minimumWidth()
                                    + 2 * numero->spacing() + 8);
    // Column 5 holds no box of its own and takes the spare width, which keeps the captions and
    // boxes together at the left when the window grows.
    g->setColumnStretch(5, 1);
}

// Wires the panel once ArmaPanelSeguro has built it. The buttons are looked up by name and skipped
// if not found, but the list and the boxes are used directly and must exist.
void FrmTarmenoSuper::ConectaSeguro()
{
    // The date box takes digits and date separators only.
    Controles::PreparaControles({TxtAux1[kFechaAlta]}, {{Controles::DataField(TxtAux1[kFechaAlta]),
                                                          Controles::TipoColumna::Fecha, 0}});
    TxtAux1[kFechaAlta]->setMaxLength(10);
    if (auto* b = findChild<QPushButton*>(u"cmdBuscarArts"_s))
        connect(b, &QPushButton::clicked, this, [this] { cmdBuscarArts_Click(); });
    if (auto* b = findChild<QPushButton*>(u"CmdAplicar"_s))
        connect(b, &QPushButton::clicked, this, [this] { CmdAplicar_Click(); });
    if (auto* b = findChild<QPushButton*>(u"cmdverfcc"_s))
        connect(b, &QPushButton::clicked, this, [this] { cmdverfcc_Click(); });
    connect(lvwDetalleCpra, &QTreeWidget::itemDoubleClicked, this, [this] { lvwDetalleCpra_DblClick(); });
    // The second search box serves the panel's boxes: it opens as keys are
    // released, and a code chosen in it arrives as if typed and left with
    // Enter (a supplier then shows its name, as Enter in its box does);
    // when it loses the focus the box gets it back.
    anfitrion2 = new AnfitrionBusquedaCodigo(BusquedaCodigo2, this);
    for (QLineEdit* t : TxtAux1)
        anfitrion2->agregaCampo(t);
    // Runs when a code has been chosen in the search box. The Enter goes through TxtAux1_KeyDown,
    // which validates the box and moves the focus; only the supplier box then gets the Enter of
    // TxtAux1_KeyPress too, because that is where its name is fetched.
    anfitrion2->confirmaCampo = [this](QLineEdit* campo) {
        const int i = Controles::Index(campo);
        int tecla = Teclas::vbKeyReturn;
        // The index comes from the control itself, so it is checked against the array bounds and
        // against the very box at that place before it is used.
        if (i < 0 || i >= kCajas || TxtAux1[i] != campo)
            return;
        TxtAux1_KeyDown(i, tecla, 0);
        if (i == kProveedor) {
            int ascii = 13;
            TxtAux1_KeyPress(i, ascii);
        }
    };
}

// Event filter step for the panel's boxes. True means the event is used up and Qt must not pass it
// on; false leaves it to the box and to other filters.
bool FrmTarmenoSuper::EventoSeguro(QObject* obj, QEvent* ev)
{
    // The object name is tested before the cast below, since a filter can also be handed objects
    // that are not widgets.
    if ((ev->type() != QEvent::KeyPress && ev->type() != QEvent::FocusIn) || obj->objectName() != "TxtAux1"_L1)
        return false;
    const int i = Controles::Index(static_cast<QWidget*>(obj));
    if (i < 0 || i >= kCajas || TxtAux1[i] != obj)
        return false;
    // The focus event is only noted, not consumed: the box still needs it to show its cursor.
    if (ev->type() == QEvent::FocusIn) {
        TxtAux1_GotFocus(i);
        return false;
    }
    auto* k = static_cast<QKeyEvent*>(ev);
    // Both handlers take the code by reference, so that they can change the key: TxtAux1_KeyPress,
    // for one, replaces the character typed in a date box by what the filter returns.
    const bool tomada = Teclas::entregaAEditor(
        k, TxtAux1[i], [this, i](int& codigo, int shift) { TxtAux1_KeyDown(i, codigo, shift); },
        [this, i](int& ascii) { TxtAux1_KeyPress(i, ascii); });
    // Enter never goes into a box.
    return tomada || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Makes this box the window's active control, the one vuelveAEditar returns to, and enables the
// toolbar's look-up only when the box carries a tag, since the tag tells the look-up what to
// search.
void FrmTarmenoSuper::TxtAux1_GotFocus(int Index)
{
    QLineEdit* caja = TxtAux1[Index];
    mIndiceAux = Index;
    mControlActivo = caja;
    caja->selectAll();
    // The panel's boxes keep the focus colour when the focus leaves them.
    caja->setStyleSheet(u"QLineEdit { background-color: %1; }"_s.arg(FlexGrid::colorDe(ModGlobal::gCFondo).name()));
    UtilVel1->setConsultaEnabled(!Controles::Tag(caja).trimmed().isEmpty());
}

// Validates the box on an advance key and moves the focus only if mError is still clear
// afterwards, so a refused box keeps the focus. Other keys only refresh the text the search box
// compares with.
void FrmTarmenoSuper::TxtAux1_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QLineEdit* caja = TxtAux1[Index];
    BusquedaCodigo2->CodigoAnt = caja->text();
    if (!Controles::EsTeclaDeAvance(KeyCode))
        return;
    CampoValida(caja);
    if (!mError)
        Controles::AvanzaFoco(KeyCode, caja);
}

// Enter is the panel's trigger: depending on the box it fetches the supplier's name, completes the
// invoice number, fills the list or works out the freight. Other characters matter only to the
// date box.
void FrmTarmenoSuper::TxtAux1_KeyPress(int Index, int& KeyAscii)
{
    QLineEdit* caja = TxtAux1[Index];
    // Enter is left out of the date filter on purpose; without that exception the date case
    // further down would not be reached and the list would not fill.
    if (Controles::Tag(caja).trimmed().compare(u"FECHA"_s, Qt::CaseInsensitive) == 0 && KeyAscii != 13) {
        KeyAscii = Controles::FiltraTecla(caja, KeyAscii);
        return;
    }
    if (KeyAscii != 13)
        return;
    switch (Index) {
    case kProveedor: {
        QString codigo = caja->text().trimmed();
        AdoRecordset rs;
        // Only a supplier that is found changes the name label. An empty or unknown code returns
        // the focus to the box.
        if (!codigo.isEmpty() && ModGlobal::ExisteCliPro(u"vt_proveedores"_s, codigo, rs, true, 0))
            lblprovotro->setText(Utilidades::ValorCampoTexto(rs.value(u"razon_social"_s)).trimmed());
        else
            caja->setFocus();
        break;
    }
    // Branch and number are rewritten in their own boxes, and the letter case then reads them from
    // there to build the invoice number.
    case kSucursal:
        caja->setText(RellenaNumero(caja->text(), kDigitosSucursal));
        break;
    case kNumero:
        caja->setText(RellenaNumero(caja->text(), kDigitosNumero));
        break;
    // The letter is the last part of the number, so Enter here starts the search with supplier,
    // branch, number and letter together. If no invoice matches, the net amount and the list stay
    // as they were.
    case kLetra: {
        caja->setText(caja->text().trimmed());
        const QString cuenta = TxtAux1[kProveedor]->text();
        const QString numero = NumeroComprobante(TxtAux1[kSucursal]->text(), TxtAux1[kNumero]->text(), caja->text());
        AdoRecordset rs;
        if (!ModGlobal::gDB().ExisteEnTabla(u"c_mv_cpte"_s, QString(), QString(), &rs, 8,
                                            CondicionCabecera(cuenta, numero), true))
            break;
        lblnetofactura->setText(FormateaNeto(Utilidades::ValorCampoTexto(rs.value(u"Importe_S_IVA"_s))));
        LlenaListaSeguro(SentenciaFactura(cuenta, numero));
        break;
    }
    // Three outcomes: an empty box lists by supplier alone, a valid date lists by that date, and a
    // date that cannot be read gives a message and leaves the list alone. The "Buscar" button
    // comes through here as well.
    case kFechaAlta: {
        caja->setText(caja->text().trimmed());
        if (caja->text().isEmpty()) {
            LlenaListaSeguro(SentenciaProveedor(TxtAux1[kProveedor]->text()));
            break;
        }
        const QDate dia = LeeFecha(caja->text());
        if (!dia.isValid()) {
            operador().msgBox(kFechaInvalida, Msg::Information, kTituloAviso);
            break;
        }
        LlenaListaSeguro(SentenciaFecha(dia));
        break;
    }
    case kNetoFlete:
        // No result leaves the three fields untouched. A result may also come without a
        // percentage: then only the net freight is rewritten. A percentage is copied to the
        // insurance box, where "Aplicar porcentajes" reads it; no item changes until that button
        // is pressed.
        if (const std::optional<Flete> f = CalculaFlete(lblnetofactura->text(), caja->text())) {
            if (f->porcentaje) {
                lblcalculoflete->setText(*f->porcentaje);
                TxtAux1[kSeguro]->setText(*f->porcentaje);
            }
            caja->setText(f->neto);
        }
        break;
    default:
        break;
    }
}

// Replaces the whole list with the rows of the statement. The column order is a contract:
// CmdAplicar_Click reads the code from column 0 and the present percentage from column 2, and the
// double click reads column 0.
void FrmTarmenoSuper::LlenaListaSeguro(const QString& sql)
{
    lvwDetalleCpra->clear();
    lvwDetalleCpra->setColumnCount(3);
    lvwDetalleCpra->setHeaderLabels(Encabezados());
    for (int c = 0; c < 3; ++c)
        lvwDetalleCpra->setColumnWidth(c, kAnchos[c] / 15);
    QList<QTreeWidgetItem*> filas;
    for (const Fila& f : Filas(ModGlobal::gDB(), sql))
        filas << new QTreeWidgetItem(QStringList{f.codigo, f.descripcion, f.porcentaje});
    // The rows are collected first and added in one call, so the tree updates once; from here on
    // it owns them.
    lvwDetalleCpra->addTopLevelItems(filas);
}

// Plays Enter in the date box, so button and key share one set of rules, including the search by
// supplier when the date is empty.
void FrmTarmenoSuper::cmdBuscarArts_Click()
{
    int tecla = 13;
    TxtAux1_KeyPress(kFechaAlta, tecla);
}

// Works as a clerk would by hand: for each row it enters the code, enters the percentage and
// presses GRABAR, through the same handlers as the keyboard and toolbar. A refused item is passed
// over and the run goes on with the next; a cancel takes effect between items.
void FrmTarmenoSuper::CmdAplicar_Click()
{
    // Termina carries no data; it is the type given to EjecutaPaso to leave the run, and the empty
    // catch at the end of the method receives it, so the run ends there without a further message.
    struct Termina {};
    const auto paso = [](auto&& f) {
        ModGlobal::EjecutaPaso<Termina>(f, [](long numero, const QString& descripcion) {
            return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, u"cmdAplicar_Click"_s);
        });
    };
    // Lets waiting events in, so that an Esc can be seen and the window repaints. It also lets the
    // clerk touch the list, which is why each row is fetched and tested again inside the loop.
    const auto cede = [] { QApplication::processEvents(); };
    const int seguro = IndiceTxt(u"PorcSeguro"_s);
    try {
        // Read once, before the first item is shown: every item of the run gets this same value
        // even if the box changes meanwhile.
        const QString porcentaje = TxtAux1[kSeguro]->text().trimmed();
        if (!PorcentajeAplicable(porcentaje)) {
            operador().msgBox(kFaltaPorcentaje, Msg::OkOnly);
            return;
        }
        const int filas = lvwDetalleCpra->topLevelItemCount();
        if (filas == 0) {
            operador().msgBox(kSinArticulos, Msg::Information, kTituloAviso);
            return;
        }
        // The run shows and saves each listed item in turn: typed work on
        // the item shown goes only with the clerk's Yes.
        if (!DejaArticulo(*this))
            return;
        // An Esc pressed before the run was for something else: only one
        // pressed while the run goes stops it.
        mCancelarProceso = false;
        mAplicandoSeguro = true;
        // Clears the running flag on each way out of the loop: normal end, cancel, missing row or
        // exception. The flag is raised only after the early returns, so those cannot leave it
        // set.
        struct FinCorrida {
            bool& corriendo;
            ~FinCorrida() { corriendo = false; }
        } fin{mAplicandoSeguro};
        for (int i = 0; i < filas; ++i) {
            paso(cede);
            // Tested before a row is begun, so the item in hand is finished first. The request is
            // cleared again, as it has been honoured.
            if (mCancelarProceso) {
                operador().msgBox(kCancelado, Msg::Information);
                mCancelarProceso = false;
                return;
            }
            // The list may have been filled anew while the window was free.
            const QTreeWidgetItem* fila = lvwDetalleCpra->topLevelItem(i);
            if (!fila)
                break;
            const QString codigo = fila->text(0).trimmed();
            if (codigo.isEmpty())
                continue;
            // Compares the row's listed percentage with the new one; a row to be skipped is
            // neither loaded nor saved.
            if (AccionFila(codigo, fila->text(2), porcentaje) == Accion::Saltar) {
                paso(cede);
                continue;
            }
            paso(cede);
            paso([&] {
                txtFields[0]->setText(codigo);
                int tecla = Teclas::vbKeyReturn;
                txtFields_KeyDown(0, tecla, 0);
            });
            // The percentage goes in only if the code was accepted; otherwise it would be typed
            // over whatever item the window still holds.
            if (!mError)
                paso([&] {
                    txtFields[seguro]->setText(porcentaje);
                    int tecla = Teclas::vbKeyReturn;
                    txtFields_KeyDown(seguro, tecla, 0);
                });
            paso(cede);
            // Covers a refusal of the code or of the percentage: either way the item must not
            // reach GRABAR.
            if (mError) {
                paso(cede);
                continue;
            }
            paso([&] {
                QString grabar = u"GRABAR"_s;
                UtilVel1_click(grabar);
            });
            paso(cede);
        }
    } catch (const Termina&) {
    }
}

void FrmTarmenoSuper::cmdverfcc_Click()
{
    QString numero = NumeroComprobante(TxtAux1[kSucursal]->text(), TxtAux1[kNumero]->text(), TxtAux1[kLetra]->text())
                         .trimmed();
    if (numero.isEmpty())
        return;
    QString tc = u"fcc"_s, cuenta = TxtAux1[kProveedor]->text(), extra;
    ModImprimirGenerico::ImprimirComprobanteGenerico(tc, numero, cuenta, extra);
}

// Loads the listed item as if its code had been typed with Enter, then shows the first tab. The
// row is tested before DejaArticulo, so the clerk is not asked about typed work when there is
// nothing to load.
void FrmTarmenoSuper::lvwDetalleCpra_DblClick()
{
    const QTreeWidgetItem* fila = lvwDetalleCpra->currentItem();
    if (!fila || !DejaArticulo(*this))
        return;
    txtFields[0]->setText(fila->text(0).trimmed());
    int tecla = Teclas::vbKeyReturn;
    txtFields_KeyDown(0, tecla, 0);
    SSTab1->setCurrentIndex(0);
}

// Clears the window's controls but carries the panel's texts across: they describe a search and a
// percentage for many items, not the item being cleared. Without this, each item loaded during a
// run could empty the supplier, the invoice and the percentage.
void FrmTarmenoSuper::LimpiaControlesArticulo(int modo)
{
    QStringList panel;
    for (QLineEdit* t : TxtAux1)
        panel << t->text();
    Controles::LimpiaControles(this, modo);
    for (int i = 0; i < kCajas; ++i)
        TxtAux1[i]->setText(panel[i]);
}
