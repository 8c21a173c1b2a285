/*
 * Dialog that applies a percentage to the selected items, either as an increase over the checked
 * sale lists or cost components, or as a mark-up assigned to the checked lists. Both buttons end
 * in corre, which collects the entries, has PreparaCorrida plan the calls, asks once, and runs
 * ProcesoPirncipal for each call in order until one is cancelled or fails. The batch opened before
 * that loop sends the committed rows once it is over. corre shares three flags with reject(),
 * which turns Esc during a run into a cancel request instead of closing the window.
 */
#include "replication/lote.h"
#include "sheet/aumentos/frmaumentoborradorprecios.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/grid/vldbgrid.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/frmactualizacionlistasenlazadas.h"
#include "sheet/aumentos/modaplicaraumento.h"
#include "sheet/aumentos/reglasaumento.h"
#include "ui/barraestado.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;
using namespace modAplicarAumento;

namespace {

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Buttons in a QDialog are auto-default, so Enter in a percentage box would otherwise press
    // one of them and start a run.
    b->setAutoDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

}  // namespace

// The sheet may be null and codigos may be empty. When codigos is given it supplies the selection
// and the sheet's own grid is not read for it.
frmAumentoBorradorPrecios::frmAumentoBorradorPrecios(VlDbGrid* planilla, QWidget* parent,
                                                     std::function<QStringList()> codigos)
    : QDialog(parent), planilla_(planilla), codigos_(std::move(codigos))
{
    setObjectName(u"frmAumentoBorradorPrecios"_s);
    setWindowTitle(u"Aumento de precio"_s);
    Label1 = etiqueta(this, u"Label1"_s, u"Listas de precios"_s);
    lstListas = new QTreeWidget(this);
    lstListas->setObjectName(u"lstListas"_s);
    lstListas->setColumnCount(1);
    lstListas->setRootIsDecorated(false);
    lstListas->setMinimumSize(300, 160);
    ChkProveedor = new QCheckBox(u"Sobre Costos"_s, this);
    ChkProveedor->setObjectName(u"ChkProveedor"_s);
    // Only an increase that writes drafts waits for them to be applied.
    const QString efecto = AjustesAumento::lee().porBorrador()
        ? u"El cambio se hace efectivo al aplicar el Borrador de Precios"_s
        : u"El cambio se hace efectivo al aplicarlo"_s;
    Label3 = etiqueta(this, u"Label3"_s,
                      u"Este proceso aplicará un aumento de los articulos seleccionados, sobre las listas indicadas. "_s
                          + efecto);
    Label3->setWordWrap(true);
    Label3->setMinimumHeight(40);
    Label2 = etiqueta(this, u"Label2"_s, u"% AUMENTO"_s);
    txtAumento = new QLineEdit(this);
    txtAumento->setObjectName(u"txtAumento"_s);
    cmdAplicar = boton(this, u"cmdAplicar"_s, u"&Aplicar aumento"_s);
    Label4 = etiqueta(this, u"Label4"_s, u"% Utilidad"_s);
    TxtUtilidad = new QLineEdit(this);
    TxtUtilidad->setObjectName(u"TxtUtilidad"_s);
    CmdAsignar = boton(this, u"CmdAsignar"_s, u"A&signar % utilidad"_s);
    chkAplicarMarkup = new QCheckBox(u"Aplicar sobre Markup"_s, this);
    chkAplicarMarkup->setObjectName(u"chkAplicarMarkup"_s);
    // The box stays hidden, yet corre still reads its state and passes it to PreparaCorrida.
    chkAplicarMarkup->hide();
    cmdListasEnlazadas = boton(this, u"cmdListasEnlazadas"_s, u"Aplicar aumento sobre listas"_s);
    cmdSalir = boton(this, u"cmdSalir"_s, u"&Salir"_s);
    lblEstado = etiqueta(this, u"lblEstado"_s, u"..."_s);
    lblEstado->setAlignment(Qt::AlignCenter);
    QFont f(u"MS Sans Serif"_s);
    f.setPointSizeF(9.75);
    lblEstado->setFont(f);
    // an outcome is read whole: it wraps over up to four lines
    lblEstado->setWordWrap(true);
    lblEstado->setMinimumHeight(4 * QFontMetrics(lblEstado->font()).lineSpacing());
    PicMsg = new CuadroImagen(this);
    PicMsg->setObjectName(u"PicMsg"_s);
    PicMsg->setFixedHeight(22);
    PicMsg->hide();

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0, 1, 2);
    g->addWidget(lstListas, 1, 0, 6, 1);
    g->addWidget(ChkProveedor, 1, 1);
    auto* aumento = new QHBoxLayout;
    aumento->addWidget(Label2);
    aumento->addWidget(txtAumento);
    g->addLayout(aumento, 2, 1);
    g->addWidget(cmdAplicar, 3, 1);
    auto* utilidad = new QHBoxLayout;
    utilidad->addWidget(Label4);
    utilidad->addWidget(TxtUtilidad);
    g->addLayout(utilidad, 4, 1);
    g->addWidget(CmdAsignar, 5, 1);
    g->addWidget(chkAplicarMarkup, 6, 1);
    g->addWidget(Label3, 7, 0, 1, 2);
    g->addWidget(cmdListasEnlazadas, 8, 0);
    g->addWidget(cmdSalir, 8, 1);
    g->addWidget(lblEstado, 9, 0, 1, 2);
    g->addWidget(PicMsg, 10, 0, 1, 2);
    // The list spans rows 1 to 6. Spare height goes to row 6, which keeps the controls beside the
    // list packed at the top.
    g->setRowStretch(6, 1);

    // Switching mode refills the list, so the marks made in the other mode are lost.
    connect(ChkProveedor, &QCheckBox::toggled, this, [this](bool costos) { costos ? CargarCostos() : CargarListas(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(CmdAsignar, &QPushButton::clicked, this, [this] { CmdAsignar_Click(); });
    connect(cmdListasEnlazadas, &QPushButton::clicked, this, [this] { cmdListasEnlazadas_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);

    // load: sale-list mode
    ChkProveedor->setChecked(false);
    // Unchecking a box that is already unchecked emits no toggled signal, so the first load has to
    // be called directly.
    CargarListas();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    // The size is frozen last, since the hint depends on the entries, texts and style set before
    // it.
    setFixedSize(sizeHint());
}

void frmAumentoBorradorPrecios::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // QDialog picks its own position when shown, so the move comes after the base call. With a
    // parent at (100,100) of 800 by 600 and a dialog of 400 by 300, the centres are (499,399) and
    // (199,149), and the dialog goes to (300,250).
    if (QWidget* w = parentWidget())
        move(w->geometry().center() - rect().center());
}

void frmAumentoBorradorPrecios::llena(const QString& titulo, const std::vector<std::pair<QString, QString>>& entradas)
{
    lstListas->clear();
    lstListas->setHeaderLabels({titulo});
    for (const auto& [clave, texto] : entradas) {
        auto* it = new QTreeWidgetItem(lstListas, {texto});
        // The key travels with the entry as hidden data: corre passes the key to PreparaCorrida
        // and uses the visible text only in its question.
        it->setData(0, Qt::UserRole, clave);
        it->setCheckState(0, Qt::Unchecked);
    }
    // The division is between integers, so 6 pixels are taken off: a width of 300 gives a column
    // of 294.
    lstListas->setColumnWidth(0, std::max(0, lstListas->width() - 100 / 15));
}

void frmAumentoBorradorPrecios::CargarListas()
{
    std::vector<std::pair<QString, QString>> e;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT IdLista,nombre FROM v_ma_precioscab WHERE TipoLista='V'"_s, rs, 0, 1);
    // A recordset that did not open skips the loop and leaves the list empty.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString id = Utilidades::ValorCampo(rs.value(0)).toString().trimmed();
        // A list with id 5 named Mayorista gets the key "L-5" and the text "5 - Mayorista". The
        // prefix tells it from the "P0" keys of the cost components.
        e.push_back({u"L-"_s + id, id + u" - "_s + Utilidades::ValorCampo(rs.value(1)).toString().trimmed()});
    }
    ModGlobal::gDB().CierraRecordset(rs);
    llena(u"Lista"_s, e);
    // A mark-up can be assigned only to sale lists, so these controls come back here after
    // CargarCostos has hidden them.
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(TxtUtilidad),
                       static_cast<QWidget*>(CmdAsignar)})
        w->show();
}

// The three components are fixed entries that need no query. With the mark-up controls hidden, the
// percentage increase is the one operation the window offers in this mode.
void frmAumentoBorradorPrecios::CargarCostos()
{
    llena(u"Costos"_s, {{u"P01"_s, u"1 - PRECIO PROVEEDOR"_s}, {u"P02"_s, u"2 - FLETE"_s}, {u"P03"_s, u"3 - SEGURO"_s}});
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(TxtUtilidad),
                       static_cast<QWidget*>(CmdAsignar)})
        w->hide();
}

void frmAumentoBorradorPrecios::actualizaEstado(const QString& mensaje)
{
    lblEstado->setText(mensaje);
    // setText only schedules a repaint, which would wait for the event loop; painting at once
    // shows the message while a run keeps the thread busy.
    lblEstado->repaint();
}

void frmAumentoBorradorPrecios::cmdAplicar_Click() { corre(false); }
void frmAumentoBorradorPrecios::CmdAsignar_Click() { corre(true); }

void frmAumentoBorradorPrecios::corre(bool utilidad)
{
    // Stops a second run from starting inside the first if a click is delivered while it works.
    if (corriendo_)
        return;
    std::vector<Destino> destinos;
    for (int i = 0; i < lstListas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = lstListas->topLevelItem(i);
        // Unchecked entries are passed too, with their state; the selection among them is left to
        // PreparaCorrida.
        destinos.push_back({it->data(0, Qt::UserRole).toString(), it->checkState(0) == Qt::Checked});
    }
    // The supplied codes win over the grid, and with neither the selection is an empty string.
    const QString seleccion = codigos_                                   ? SeleccionArticulos(codigos_())
                              : planilla_ && planilla_->MsFlexGrid ? SeleccionArticulos(*planilla_->MsFlexGrid)
                                                                   : QString();
    const Corrida c = PreparaCorrida(utilidad ? TxtUtilidad->text() : txtAumento->text(), seleccion, destinos,
                                     utilidad, ChkProveedor->isChecked(), chkAplicarMarkup->isChecked());
    // A plan without calls carries its explanation in mensaje, and nothing has been asked or
    // written yet. The test also makes front() below valid.
    if (c.llamadas.empty()) {
        actualizaEstado(c.mensaje);
        return;
    }
    // every run asks, naming what it changes
    AlcanceCorrida alcance;
    alcance.porcentaje = c.llamadas.front().porcentaje;
    alcance.utilidad = utilidad;
    const AjustesAumento ajustes = AjustesAumento::lee();
    // Both settings are needed: with retail on and borrador off, the question is built for a
    // direct change.
    alcance.borrador = ajustes.retail && ajustes.borrador;
    // the items still stored: those another station deleted since the
    // sheet was loaded are counted apart
    alcance.articulos = CuentaArticulos(seleccion);
    if (alcance.articulos > 0) {
        try {
            const long guardados = ArticulosGuardados(seleccion);
            // With 50 items selected and 47 still stored, ausentes becomes 3 and the question
            // counts 47.
            alcance.ausentes = alcance.articulos - guardados;
            alcance.articulos = guardados;
        } catch (const ProgramaTerminado&) {
            // Caught ahead of the general handler so that the end of the program passes through
            // instead of being taken for a failed count.
            throw;
        } catch (const std::exception&) {
            // counted as loaded; the run reads them again
        }
    }
    // (the filter's count was taken at the load: the gone ones leave it)
    alcance.total = planilla_ ? std::max(0L, long(planilla_->TotalRegistros()) - alcance.ausentes) : 0;
    for (int i = 0; i < lstListas->topLevelItemCount(); ++i)
        if (lstListas->topLevelItem(i)->checkState(0) == Qt::Checked)
            alcance.destinos << lstListas->topLevelItem(i)->text(0);
    if (operador().msgBox(PreguntaCorrida(alcance), Msg::Question | Msg::YesNo, u"Atención"_s) != Msg::Yes) {
        actualizaEstado(u"No se aplico ningun cambio."_s);
        return;
    }
    gAumentoConfirmado = true;
    // nothing of an earlier run's status stays up while this one works
    actualizaEstado(u"Aplicando el aumento..."_s);
    // The flags are set only after the Yes. Any cancel request left from before is withdrawn too,
    // or it could stop this run at its start.
    corriendo_ = true;
    cancelable_ = true;
    cancelado_ = false;
    CancelaAumento(false);
    QString fin = u"Finalizado."_s;
    int aplicadas = 0;
    long aumentadas = 0, ausentes = 0;
    // the rows of every checked entry reach the other databases together;
    // each entry's run committed the pieces that carry its rows
    ModGruposEmp::LoteCorrida lote;
    for (const Llamada& l : c.llamadas) {
        // an Esc after the previous entry committed stops here
        if (cancelado_) {
            fin = aplicadas > 0 ? u"Cancelado en la lista "_s + l.lista + u"."_s
                                : u"Cancelado: no se modifico ningun precio."_s;
            break;
        }
        double p = l.porcentaje;
        // Fresh copies for each entry, so every call starts from the same selection and percentage
        // whatever the previous one did with its arguments.
        QString articulos = seleccion, lista = l.lista, destino;
        Resumen resumen;
        // while the notice of the items left out is up, the status line
        // tells what this run has written
        const bool ultima = &l == &c.llamadas.back();
        // The totals do not include the current entry yet, so it is added here: after 40 rows in
        // one list, a second that wrote 25 is reported as 65 rows in 2 lists.
        const auto antesDelAviso = [&](const Resumen& hecho) {
            actualizaEstado(FinCorrida(aumentadas + hecho.aumentadas, aplicadas + 1,
                                       std::max<long>(ausentes, hecho.ausentes), ultima));
        };
        const FinAumento r =
            ProcesoPirncipal(p, articulos, PicMsg, lista, l.sobreMarkup, destino, nullptr, &resumen, antesDelAviso);
        if (r == FinAumento::Terminado) {
            ++aplicadas;
            aumentadas += resumen.aumentadas;
            // The same selection runs against each list, so a missing item turns up again every
            // time. The largest count is kept, not the sum: 3 missing in two lists stay 3, not 6.
            ausentes = std::max<long>(ausentes, resumen.ausentes);
            fin = FinCorrida(aumentadas, aplicadas, ausentes);
            continue;
        }
        // Both messages depend on whether an earlier entry was applied, since its prices stay
        // committed. An outcome other than these two moves on to the next entry without being
        // counted as applied.
        if (r == FinAumento::Cancelado)
            fin = aplicadas > 0 ? u"Cancelado en la lista "_s + l.lista + u"."_s
                                : u"Cancelado: no se modifico ningun precio."_s;
        else if (r == FinAumento::Fallido)
            fin = aplicadas > 0 ? u"No se aplico el aumento a la lista "_s + l.lista + u"."_s
                                : u"No se aplico el aumento."_s;
        else
            continue;
        // Reached after a cancel or a failure: the remaining entries are not tried.
        break;
    }
    // only what the office committed is sent now: nothing left to cancel
    cancelable_ = false;
    CancelaAumento(false);
    // The send also follows a run that stopped early, because the entries finished before the stop
    // are committed. corriendo_ is still set, so Esc neither cancels nor closes the window
    // meanwhile.
    const bool enviado = lote.Envia([this](const QString& t) { actualizaEstado(t); });
    // what the office kept, and the points of sale when they did not get it
    if (aplicadas > 0 && aplicadas < int(c.llamadas.size()))
        fin = u"Aplicadas "_s + QString::number(aplicadas) + u" de "_s + QString::number(c.llamadas.size())
            + u" listas: sus precios quedaron grabados. "_s + fin;
    else if (aplicadas > 0 && !enviado && ConexionPerdida())
        fin = u"Finalizado: los precios quedaron grabados."_s;
    // Added to partial and complete outcomes alike. With 2 of 3 lists applied and the connection
    // lost, the line gives the count, then the reason for the stop, then this sentence. A send
    // that failed with the connection still up adds nothing here.
    if (aplicadas > 0 && !enviado && ConexionPerdida())
        fin += u" Los puntos de venta no se actualizaron: se actualizarán en la próxima replicación."_s;
    // Cleared only after the send, so from here on Esc closes the window again and a new run may
    // start.
    corriendo_ = false;
    actualizaEstado(fin);
}

void frmAumentoBorradorPrecios::cmdListasEnlazadas_Click()
{
    frmActualizacionListasEnlazadas w(this);
    ModalRequest req;
    req.window = u"frmActualizacionListasEnlazadas"_s;
    // The request holds a plain pointer to a dialog on this stack frame, so it must not be used
    // after runModal returns.
    req.fields.insert(u"ventana"_s, QVariant::fromValue<QObject*>(&w));
    operador().runModal(req, [&w](ModalRequest&) { return w.exec(); });
}

void frmAumentoBorradorPrecios::keyPressEvent(QKeyEvent* e)
{
    // Esc goes to reject(), as the close box does
    QDialog::keyPressEvent(e);
}

void frmAumentoBorradorPrecios::reject()
{
    // during a run: cancel what is not committed yet, and stay
    if (corriendo_) {
        if (cancelable_) {
            // Two signals are needed: the flag stops corre before its next entry, and
            // CancelaAumento addresses the one being processed. No question is asked here.
            cancelado_ = true;
            CancelaAumento();
        }
        // Returning without the base call keeps the window open while corre is still using its
        // members and labels.
        return;
    }
    QDialog::reject();
}
