// The consult panel over the grid: a catalogue value for a sex, size or
// colour cell (kind 1), or the items that resemble the parent, searched
// off the window's thread and passed into the grid (kind 2).
#include "variants/frmarttalles.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/codesearch/buscadorcodigo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "ui/convenciones.h"
#include "ui/msgboxtemporal.h"
#include "variants/consultavariantes.h"
#include "variants/edicioncatalogo.h"
#include "platform/busqueda.h"

using Convenciones::aPixeles;
using namespace FilasVariantes;

namespace {

// Inside a dialog a push button is auto-default and would be pressed by Return, which this panel
// handles itself in its boxes and its list.
QPushButton* botonPanelconsulta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setAutoDefault(false);
    return b;
}

QStringList textos(const QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

}  // namespace

// Builds the panel's widgets and connections. It must run once, before any other method here,
// because those use the widgets and buscador_ without testing them, and a second run would connect
// each signal twice.
void frmArtTalles::construyeConsulta()
{
    frmConsultar->setGeometry((width() - aPixeles(6375)) / 2, 150, aPixeles(6375), aPixeles(4695));
    frmConsultar->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(frmConsultar);
    lblConsultar = new QLabel(QStringLiteral("Consultar "), frmConsultar);
    lblConsultar->setObjectName(QStringLiteral("lblConsultar"));
    QFont negrita = lblConsultar->font();
    negrita.setBold(true);
    lblConsultar->setFont(negrita);
    v->addWidget(lblConsultar);
    txtConsultar = new QLineEdit(frmConsultar);
    txtConsultar->setObjectName(QStringLiteral("txtConsultar"));
    Busqueda::VigilaCaja(txtConsultar, QStringLiteral("Consultar"));
    v->addWidget(txtConsultar);
    lstConsultar = new QTreeWidget(frmConsultar);
    lstConsultar->setObjectName(QStringLiteral("lstConsultar"));
    lstConsultar->setRootIsDecorated(false);
    lstConsultar->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstConsultar->setSelectionMode(QAbstractItemView::SingleSelection);
    lstConsultar->setAllColumnsShowFocus(true);
    // The selected entry stays highlighted without the focus.
    QPalette p = lstConsultar->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    lstConsultar->setPalette(p);
    // Grid lines between the cells.
    lstConsultar->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                                               "border-bottom: 1px solid #d0d0d0; }"
                                               "QTreeView::item:selected { background: #3874d8; color: white; }"));
    v->addWidget(lstConsultar, 1);
    auto* h = new QHBoxLayout();
    cmdSeleccionarTodoConsultar = botonPanelconsulta(frmConsultar, "cmdSeleccionarTodoConsultar", QStringLiteral("Seleccionar todo"));
    cmdDeseleccionarTodoConsultar =
        botonPanelconsulta(frmConsultar, "cmdDeseleccionarTodoConsultar", QStringLiteral("Deseleccionar todo"));
    cmdPasarConsultar = botonPanelconsulta(frmConsultar, "cmdPasarConsultar", QStringLiteral("Pasar seleccionados"));
    h->addWidget(cmdSeleccionarTodoConsultar);
    h->addWidget(cmdDeseleccionarTodoConsultar);
    h->addStretch();
    h->addWidget(cmdPasarConsultar);
    v->addLayout(h);

    buscador_ = new BuscadorCodigo(this);
    // Answers come later and may be out of date. With searches 4 and 5 asked for, busqueda_ is 5
    // and the rows of 4 are dropped; rows are also dropped once the panel has left kind 2, where
    // they would overwrite a list of catalogue values.
    connect(buscador_, &BuscadorCodigo::Respuesta, this, [this](quint64 n, const BuscadorCodigo::Filas& filas) {
        // The opening's own search was taken already: ticks made since stay.
        if (n != busqueda_ || n == busquedaTomada_ || mTipoConsulta != 2)
            return;
        QVector<QStringList> r;
        for (const BuscadorCodigo::Fila& f : filas)
            r.push_back({f.codigo, f.descripcion, f.extra});
        llenaArticulos(r);
    });
    // Each change of the text reloads the list, but only while the panel is visible, so filling
    // the box before it opens starts nothing.
    connect(txtConsultar, &QLineEdit::textChanged, this, [this] {
        if (frmConsultar->isVisible())
            cargaConsulta();
    });
    connect(lstConsultar, &QTreeWidget::itemDoubleClicked, this, [this] { eligeConsulta(); });
    // The entries of kind 1 carry no check state, and setting one would give them a check box,
    // hence the test of the kind.
    auto tildaTodo = [this](bool tilde) {
        if (mTipoConsulta != 2)
            return;
        for (int i = 0; i < lstConsultar->topLevelItemCount(); ++i)
            lstConsultar->topLevelItem(i)->setCheckState(0, tilde ? Qt::Checked : Qt::Unchecked);
    };
    connect(cmdSeleccionarTodoConsultar, &QPushButton::clicked, this, [tildaTodo] { tildaTodo(true); });
    connect(cmdDeseleccionarTodoConsultar, &QPushButton::clicked, this, [tildaTodo] { tildaTodo(false); });
    connect(cmdPasarConsultar, &QPushButton::clicked, this, [this] { cmdPasarConsultar_Click(); });
    connect(cmdBuscarart, &QPushButton::clicked, this, [this] { cmdBuscarart_Click(); });
}

// Opens the panel for one cell of the grid. The row, column and kind are stored first because
// cargaConsulta reads the kind and column, and tomaValorConsulta later writes to that same cell.
void frmArtTalles::abreConsulta(int fila, int col, const QString& texto)
{
    mFilaConsulta = fila;
    mColumnaConsulta = col;
    mTipoConsulta = 1;
    // Blocked because the panel may already be open, and then the new text would load the list
    // once through textChanged and again just below.
    txtConsultar->blockSignals(true);
    txtConsultar->setText(texto.trimmed());
    txtConsultar->blockSignals(false);
    cargaConsulta();
    frmConsultar->show();
    frmConsultar->raise();
    txtConsultar->selectAll();
    txtConsultar->setFocus();
    lblConsultar->setText(col == kColSexo    ? QStringLiteral("Consultar Sexo")
                          : col == kColTalle ? QStringLiteral("Consultar Talle")
                                             : QStringLiteral("Consultar Color"));
}

// Empties the list and sets its headings and buttons for the kind given. The tick buttons belong
// to articles only, while cmdPasarConsultar serves both kinds: it passes the ticked articles in
// kind 2 and adds the typed value to the catalogue in kind 1.
void frmArtTalles::preparaListaConsulta(int tipo)
{
    lstConsultar->clear();
    const bool articulos = tipo == 2;
    if (articulos) {
        lstConsultar->setHeaderLabels({QStringLiteral("IdArticulo"), QStringLiteral("Descripcion"),
                                       QStringLiteral("Barra")});
        lstConsultar->setColumnWidth(0, aPixeles(1800));
        lstConsultar->setColumnWidth(1, aPixeles(3100));
        lstConsultar->setColumnWidth(2, aPixeles(1100));
    } else {
        lstConsultar->setHeaderLabels({QStringLiteral("Valor")});
        lstConsultar->setColumnWidth(0, aPixeles(5900));
    }
    cmdSeleccionarTodoConsultar->setVisible(articulos);
    cmdDeseleccionarTodoConsultar->setVisible(articulos);
    cmdPasarConsultar->setVisible(true);
    cmdPasarConsultar->setText(articulos ? QStringLiteral("Pasar seleccionados") : QStringLiteral("Dar de alta"));
}

// Reloads the list for the present kind and text. In kind 2 it returns with the list still empty,
// to be filled when the search answers; catalogue values are listed at once.
void frmArtTalles::cargaConsulta()
{
    preparaListaConsulta(mTipoConsulta);
    if (mTipoConsulta == 2) {
        buscaArticulosConsulta();
        return;
    }
    const QStringList valores = ConsultaVariantes::valoresCatalogo(mColumnaConsulta, entradasSexo(), textos(lstTalles),
                                                                   textos(lstColores), txtConsultar->text());
    for (const QString& v : valores)
        new QTreeWidgetItem(lstConsultar, QStringList{v});
    // The first entry becomes the current one, so Return in the text box picks it without a move
    // into the list.
    if (lstConsultar->topLevelItemCount() > 0)
        lstConsultar->setCurrentItem(lstConsultar->topLevelItem(0));
}

void frmArtTalles::buscaArticulosConsulta()
{
    // A newer key stops the search still running; its rows arrive later.
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // Given anew before each search, so that the searcher follows the session's connection and
    // database as they are now.
    buscador_->setConexion(cn.ConnectionString(), cn.DefaultDatabase());
    // The number returned marks this search as the latest; the handler of Respuesta compares each
    // answer with it.
    busqueda_ = buscador_->pide(ConsultaVariantes::sentenciaBuscador(pCodArtPadre, pDescPadre, txtConsultar->text()),
                                1, 2);
}

void frmArtTalles::llenaArticulos(const QVector<QStringList>& filas)
{
    // This also drops the ticks of the earlier rows, which is why an answer already taken must not
    // come through here again.
    preparaListaConsulta(2);
    // By description and code in one order on every engine.
    QVector<QStringList> orden = filas;
    // The code decides only between equal descriptions: B2 Bota, A1 Bota and C3 Aro come out as
    // C3, A1, B2. A row with too few texts compares as empty, since value() does not fail on a
    // missing index.
    std::stable_sort(orden.begin(), orden.end(), [](const QStringList& a, const QStringList& b) {
        const int d = CatalogoTallesColores::comparaTexto(a.value(1), b.value(1));
        return d != 0 ? d < 0 : CatalogoTallesColores::comparaTexto(a.value(0), b.value(0)) < 0;
    });
    for (const QStringList& f : orden) {
        auto* it = new QTreeWidgetItem(lstConsultar, {f.value(0).trimmed(), f.value(1).trimmed(), f.value(2).trimmed()});
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    if (lstConsultar->topLevelItemCount() > 0)
        lstConsultar->setCurrentItem(lstConsultar->topLevelItem(0));
}

// Acts on the current entry. In kind 2 it only turns the tick over and the panel stays open; in
// kind 1 it writes the value into the cell and closes the panel.
void frmArtTalles::eligeConsulta()
{
    QTreeWidgetItem* it = lstConsultar->currentItem();
    if (!it)
        return;
    if (mTipoConsulta == 2) {
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    QString v = it->text(0).trimmed();
    // The list shows sexes as text but the cell takes the code, so the entry is translated first.
    // Sizes and colours are written as listed. When no code is found the method returns below and
    // the panel stays open.
    if (mColumnaConsulta == kColSexo)
        v = buscaCodigoSexo(v);
    else if (mColumnaConsulta != kColTalle && mColumnaConsulta != kColColor)
        return;
    if (v.trimmed().isEmpty())
        return;
    tomaValorConsulta(v);
}

// Common end of picking a value and of creating one. The text goes into the cell before
// actualizaProcedenciaFila is called, so that the call finds the row with its new value.
void frmArtTalles::tomaValorConsulta(const QString& v)
{
    FlexGrid* g = MSFlexGrid1;
    g->setTextMatrix(mFilaConsulta, mColumnaConsulta, v.trimmed());
    actualizaProcedenciaFila(*g, mFilaConsulta, contexto());
    mGrillaModificada = true;
    frmConsultar->hide();
    // The current cell goes back to the one the panel was opened for, so the user carries on from
    // there.
    g->setRow(mFilaConsulta);
    g->setCol(mColumnaConsulta);
    g->setFocus();
}

// Adds the typed text to the catalogue of the consulted column and writes the result into the
// cell. Any other column is left alone.
void frmArtTalles::darDeAltaConsulta()
{
    const QString t = txtConsultar->text().trimmed();
    if (t.isEmpty()) {
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("Debe ingresar un valor."), 64, QStringLiteral("Aviso"), 0);
        txtConsultar->setFocus();
        return;
    }
    QString r;
    if (mColumnaConsulta == kColSexo)
        r = altaSexo(t);
    else if (mColumnaConsulta == kColTalle)
        r = altaCatalogo(EdicionCatalogo::prefijo(EdicionCatalogo::Tipo::Talle), t);
    else if (mColumnaConsulta == kColColor)
        r = altaCatalogo(EdicionCatalogo::prefijo(EdicionCatalogo::Tipo::Color), t);
    else
        return;
    // Without a value from the catalogue nothing is written, and the panel stays open with the
    // typed text.
    if (r.trimmed().isEmpty())
        return;
    // The value made is the one written, not the first entry that holds it.
    txtConsultar->setText(r);
    tomaValorConsulta(r);
}

// Opens the panel with articles like the parent, starting from its description. Unlike the
// searches made while typing, this one is waited for, so that an empty result gives a message
// instead of an empty panel.
void frmArtTalles::cmdBuscarart_Click()
{
    mTipoConsulta = 2;
    mFilaConsulta = 0;
    mColumnaConsulta = 0;
    // If the panel is already visible, the change of text would start a second search beside the
    // one asked for below.
    txtConsultar->blockSignals(true);
    txtConsultar->setText(pDescPadre.trimmed());
    txtConsultar->blockSignals(false);
    preparaListaConsulta(2);
    buscaArticulosConsulta();
    BuscadorCodigo::Filas filas;
    buscador_->espera(busqueda_, &filas);
    // The same answer may also reach the handler of Respuesta; marked as taken, it is ignored
    // there and does not refill the list over ticks the user has made.
    busquedaTomada_ = busqueda_;
    QVector<QStringList> r;
    for (const BuscadorCodigo::Fila& f : filas)
        r.push_back({f.codigo, f.descripcion, f.extra});
    llenaArticulos(r);
    if (lstConsultar->topLevelItemCount() == 0) {
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("No se encontraron articulos similares para el articulo padre."),
                                        64, QStringLiteral("Aviso"), 0);
        return;
    }
    lblConsultar->setText(QStringLiteral("Articulos similares"));
    frmConsultar->show();
    frmConsultar->raise();
    txtConsultar->setFocus();
    txtConsultar->selectAll();
}

void frmArtTalles::cmdPasarConsultar_Click()
{
    if (mTipoConsulta == 1) {
        darDeAltaConsulta();
        return;
    }
    if (mTipoConsulta != 2)
        return;
    // Each code is tested against the grid as it grows, so two ticked entries with the same code
    // add one row and n counts 1.
    int n = 0;
    for (int i = 0; i < lstConsultar->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lstConsultar->topLevelItem(i);
        if (it->checkState(0) == Qt::Checked && !ConsultaVariantes::existeEnGrilla(*MSFlexGrid1, it->text(0))) {
            agregaArticuloGrilla(it->text(0));
            ++n;
        }
    }
    frmConsultar->hide();
    // Kind 0 means that no consult is open; a search still running then finds its answer dropped.
    mTipoConsulta = 0;
    mGrillaModificada = true;
    MSFlexGrid1->setFocus();
    if (n == 0)
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("No se agregaron articulos nuevos al listado."), 64,
                                        QStringLiteral("Aviso"), 0);
}

// Puts an article into the first free row of the grid. It repeats the test for codes already
// present, so it can be called without making that test first.
void frmArtTalles::agregaArticuloGrilla(const QString& codigo)
{
    FlexGrid* g = MSFlexGrid1;
    if (codigo.trimmed().isEmpty() || ConsultaVariantes::existeEnGrilla(*g, codigo))
        return;
    const int r = ConsultaVariantes::filaLibre(*g);
    const int filas = g->Rows();
    cargaFilaArticulo(r, codigo);
    // Keeps a spare row below the last one filled. With 5 rows and r = 4 the last row was used and
    // the grid grows to 6; with r = 2 it stays at 5.
    if (filas == r + 1)
        g->setRows(filas + 1);
}

// Closes without touching the grid's cells. The search is cancelled, and kind 0 makes the handler
// ignore an answer that was already on its way.
void frmArtTalles::cierraConsulta()
{
    buscador_->cancela();
    frmConsultar->hide();
    mTipoConsulta = 0;
    MSFlexGrid1->setFocus();
}

// KeyCode is set to 0 for the keys used here, which tells the caller that they are spent; any
// other key returns unchanged and goes on to the text box.
void frmArtTalles::txtConsultar_KeyDown(int& KeyCode, int)
{
    const bool hay = lstConsultar->topLevelItemCount() > 0;
    switch (KeyCode) {
    case Teclas::vbKeyEscape:
        cierraConsulta();
        break;
    case Teclas::vbKeyDown:
        if (hay)
            lstConsultar->setFocus();
        break;
    case Teclas::vbKeyReturn:
        if (mTipoConsulta == 2) {
            if (hay)
                cmdPasarConsultar_Click();
        } else if (hay && lstConsultar->currentItem()) {
            // The current entry goes before the typed text: as loading selects the first one,
            // Return creates a new value only when the list has no current entry. The button is
            // the way to create a value while others are listed.
            eligeConsulta();
        } else {
            darDeAltaConsulta();
        }
        break;
    default:
        return;
    }
    KeyCode = 0;
}

// Return passes the ticked articles in kind 2 and takes the current value in kind 1; the other
// keys are left for the list's own movement and selection.
void frmArtTalles::lstConsultar_KeyDown(int& KeyCode, int)
{
    if (KeyCode == Teclas::vbKeyEscape)
        cierraConsulta();
    else if (KeyCode == Teclas::vbKeyReturn)
        mTipoConsulta == 2 ? cmdPasarConsultar_Click() : eligeConsulta();
    else
        return;
    KeyCode = 0;
}

// Sends a key to the panel that owns the control. For the consult controls the result is true even
// when the key was not used, so only keyCode being 0 says that it was spent; for the two boxes of
// a new parent an unused key returns false.
bool frmArtTalles::teclaPanel(QWidget* control, int& keyCode, int shift)
{
    if (control == txtConsultar)
        txtConsultar_KeyDown(keyCode, shift);
    else if (control == lstConsultar)
        lstConsultar_KeyDown(keyCode, shift);
    else if (control == txtCrearCodigo || control == txtCrearDescripcion) {
        // Return walks through the form: from the code to the description, and from there it
        // accepts. The test with txtCrearCodigo has to come first, since the next one takes Return
        // from either box.
        if (keyCode == Teclas::vbKeyEscape)
            ocultaCrearPadre();
        else if (keyCode == Teclas::vbKeyReturn && control == txtCrearCodigo)
            txtCrearDescripcion->setFocus();
        else if (keyCode == Teclas::vbKeyReturn)
            cmdAceptarCrearArt_Click();
        else
            return false;
        keyCode = 0;
    } else {
        return false;
    }
    return true;
}
