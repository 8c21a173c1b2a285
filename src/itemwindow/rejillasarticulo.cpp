// Editing in an item window's supplies, tasks and custom-field grids: the
// floating text box laid over the current cell, the keys of the grids and
// of their editors, and the events that end an edit.  Each box's edit is
// the grids' one cell edit (EdicionCelda); a supplies or tasks value goes
// through the window's CampoValida as it is entered.
#include "itemwindow/rejillasarticulo.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "item/estadoarticulo.h"
#include "item/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using EdicionRejillas::Rejilla;

// Only stores its references: the edits, event filters and signals come with conecta, which has to
// run before any method that reaches edicionDe. From then on keys, focus and mouse events arrive
// through eventFilter, an edit opens in MsflexGridEdt, and it ends through entra or the editor's
// own keys, which then move the current cell.
RejillasArticulo::RejillasArticulo(EstadoArticulo& estado, VentanaRejillas& ventana, const Controles& c,
                                   QObject* parent)
    : QObject(parent), e_(estado), v_(ventana), c_(c)
{
}

// Finds the controls by object name at any depth under the window, so it has to run after they are
// made and named. A name the window does not have leaves nullptr; conecta tests only the copy
// button for that, so the grids, their boxes and the other controls it connects must exist.
RejillasArticulo::Controles RejillasArticulo::Controles::de(const QWidget* v)
{
    Controles c;
    c.insumos = v->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid2"));
    c.tareas = v->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid4"));
    c.personalizados = v->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid5"));
    c.editorInsumos = v->findChild<QLineEdit*>(QStringLiteral("TxtEdit2"));
    c.editorTareas = v->findChild<QLineEdit*>(QStringLiteral("txtEdit3"));
    c.editorPersonalizados = v->findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    c.porPorcentaje = v->findChild<QCheckBox*>(QStringLiteral("ChkInsumosPorPorcentaje"));
    c.produccion = v->findChild<QCheckBox*>(QStringLiteral("ChkProduccion"));
    c.costoAutomatico = v->findChild<QCheckBox*>(QStringLiteral("chkCosto"));
    c.acumPorcentaje = v->findChild<QLabel*>(QStringLiteral("lblAcumPorcentaje"));
    c.costoTitulo = v->findChild<QLabel*>(QStringLiteral("LblCostoTitulo"));
    c.costo = v->findChild<QLabel*>(QStringLiteral("lblCosto"));
    c.copiar = v->findChild<QPushButton*>(QStringLiteral("CmdCopiarInsumos"));
    return c;
}

// Whatever is neither the supplies nor the tasks grid is taken as the custom-field one; edicionDe
// chooses the same way, so a box and its edit stay matched.
QLineEdit* RejillasArticulo::editorDe(const FlexGrid* grilla) const
{
    return grilla == c_.insumos ? c_.editorInsumos : grilla == c_.tareas ? c_.editorTareas : c_.editorPersonalizados;
}

// The window's profile says which rules the supplies and tasks grids follow, so the same code
// serves windows with different columns; the custom-field grid has one fixed set.
Rejilla RejillasArticulo::rejillaDe(const FlexGrid* grilla) const
{
    if (grilla == c_.insumos)
        return e_.perfil().rejillaInsumos;
    if (grilla == c_.tareas)
        return e_.perfil().rejillaTareas;
    return Rejilla::Personalizados;
}

// A window without the check box counts as not working by percentage.
bool RejillasArticulo::porPorcentaje() const { return c_.porPorcentaje && c_.porPorcentaje->isChecked(); }

void RejillasArticulo::conecta()
{
    // A second pass would connect every signal again, and each change or click would then run its
    // handler twice.
    if (conectado_)
        return;
    conectado_ = true;
    for (FlexGrid* g : {c_.personalizados, c_.insumos, c_.tareas}) {
        // Both objects are watched because a scroll area gets its keys and focus itself while the
        // mouse events go to its viewport.
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
        // The operator's moves (click, arrows) become the grid's current
        // cell; the cell left with the editor open takes its text.
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, g](const QModelIndex& actual, const QModelIndex&) {
                    // Nothing has moved when the view already agrees with Row and Col. That is
                    // also what ends the round trip when setRow and setCol below move the view's
                    // cell and bring the signal back here.
                    if (!actual.isValid() || (actual.row() == g->Row() && actual.column() == g->Col()))
                        return;
                    // Row and Col still name the cell being left at this point, so its value is
                    // checked and written there before they change.
                    if (!SaleCelda(g)) {
                        g->setRow(g->Row());   // the refused edit keeps its cell current
                        return;
                    }
                    // A move onto a heading is brought to the nearest ordinary cell: with one
                    // fixed row, row 0 becomes row 1.
                    g->setRow(std::max(actual.row(), g->FixedRows()));
                    g->setCol(std::max(actual.column(), g->FixedCols()));
                    EntraCelda(g);
                });
    }
    for (QLineEdit* e : {c_.editorPersonalizados, c_.editorInsumos, c_.editorTareas})
        e->installEventFilter(this);
    // Makes the function with which each edit puts text into its cell. It is given the row and
    // column of the edit, since the grid's current cell may be another by then; a cell beyond the
    // present rows or columns is skipped. Each write to the supplies also brings the percentage
    // total up to date.
    const auto muestra = [this](FlexGrid* g) {
        return [this, g](int fila, int col, const QString& t) {
            if (fila >= g->Rows() || col >= g->Cols())
                return;
            g->setTextMatrix(fila, col, t);
            if (g == c_.insumos)
                SumaPorcentajesInsumos();
        };
    };
    edInsumos_ = std::make_unique<EdicionCelda>(c_.editorInsumos, c_.insumos, muestra(c_.insumos));
    edTareas_ = std::make_unique<EdicionCelda>(c_.editorTareas, c_.tareas, muestra(c_.tareas));
    edPersonalizados_ =
        std::make_unique<EdicionCelda>(c_.editorPersonalizados, c_.personalizados, muestra(c_.personalizados));
    // A click on another control of the window (a box, a tab, the code)
    // ends the edit there, in the item it was opened on.
    for (FlexGrid* g : {c_.personalizados, c_.insumos, c_.tareas})
        edicionDe(g).DejaAlPerderFoco(entradaDe(g));
    connect(c_.editorTareas, &QLineEdit::textChanged, this, [this] { txtEdit3_Change(); });
    // toggled fires when code changes the box as well as when the operator does, so these handlers
    // also run while an item is being loaded if its boxes change.
    connect(c_.produccion, &QCheckBox::toggled, this, [this] { VerSiProduccion(); });
    connect(c_.porPorcentaje, &QCheckBox::toggled, this, [this] { ChkInsumosPorPorcentaje_Click(); });
    connect(c_.costoAutomatico, &QCheckBox::toggled, this, [this] { chkCosto_Click(); });
    if (c_.copiar) {
        c_.copiar->setToolTip(QStringLiteral("Permite copiar los insumos de otro producto terminado"));
        connect(c_.copiar, &QPushButton::clicked, this, [this] { CmdCopiarInsumos_Click(); });
    }
}

bool RejillasArticulo::eventFilter(QObject* obj, QEvent* ev)
{
    // Returning true keeps the event from the control; false lets Qt go on with it, so focus and
    // mouse releases are only observed here.
    switch (ev->type()) {
    case QEvent::KeyPress:
        return teclaEn(obj, static_cast<QKeyEvent*>(ev));
    case QEvent::FocusIn:
        if (auto* g = qobject_cast<FlexGrid*>(obj)) {
            FocoRejilla(g);
        } else if (auto* e = qobject_cast<QLineEdit*>(obj)) {
            const FlexGrid* g = e == c_.editorInsumos ? c_.insumos : e == c_.editorTareas ? c_.tareas : c_.personalizados;
            v_.controlActivo(e);
            TextPropiedades(e, g->Col());
            // TextPropiedades has just given the supplies or tasks box the tag of the current
            // column, so the order matters: the look-up is offered only where that tag is not
            // blank.
            v_.consultaHabilitada(!::Controles::Tag(e).trimmed().isEmpty());
        }
        return false;
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        for (FlexGrid* g : {c_.personalizados, c_.insumos, c_.tareas}) {
            if (obj != g->viewport())
                continue;
            QLineEdit* e = editorDe(g);
            // A release only readies the box for the cell already made current and lets the view
            // finish the click; the double click goes on to open the editor and is consumed.
            if (ev->type() == QEvent::MouseButtonRelease) {
                v_.controlActivo(e);
                TextPropiedades(e, g->Col());
                return false;
            }
            // The clicked cell becomes current, then the editor opens with
            // its text.
            const QModelIndex i = g->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
            // Setting the index runs the handler made in conecta, which first enters any edit
            // still open and then moves Row and Col. A double click on a heading or an empty area
            // leaves the current cell as it was, and the editor opens there.
            if (i.isValid() && i.row() >= g->FixedRows() && i.column() >= g->FixedCols())
                g->setCurrentIndex(i);
            v_.controlActivo(e);
            MsflexGridEdt(g, Teclas::vbKeySpace);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool RejillasArticulo::teclaEn(QObject* obj, QKeyEvent* k)
{
    // Boxes are tested before grids because their keys have handlers of their own: one for the key
    // code, which may end the edit, and one for the character, which may be changed or dropped by
    // setting it to 0.
    if (obj == c_.editorPersonalizados)
        return Teclas::entregaAEditor(
            k, c_.editorPersonalizados, [this](int& c, int) { TeclaPersonalizado(c); },
            [this](int& c) { CaracterPersonalizado(c); });
    if (obj == c_.editorInsumos || obj == c_.editorTareas) {
        auto* e = static_cast<QLineEdit*>(obj);
        FlexGrid* g = e == c_.editorInsumos ? c_.insumos : c_.tareas;
        return Teclas::entregaAEditor(
            k, e, [this, g](int& c, int) { TeclaEditor(g, c); },
            [e](int& c) {
                // Amounts are kept as typed ("1.234,50", the keypad's
                // point) and read when the cell is left, as every typed
                // amount is read.
                c = c == Teclas::vbKeyReturn ? 0 : ::Controles::FiltraTecla(e, c);
            });
    }
    auto* g = qobject_cast<FlexGrid*>(obj);
    if (!g)
        return false;
    const int codigo = Teclas::codigoTecla(k);
    const QString texto = k->text();
    int ascii = texto.isEmpty() ? 0 : texto.at(0).unicode();
    // The main Enter and the keypad's are made the same character, whatever text the key event
    // carries.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        ascii = Teclas::vbKeyReturn;
    if (codigo != 0) {
        MsflexKey(g, codigo);
        v_.controlActivo(editorDe(g));
        TextPropiedades(editorDe(g), g->Col());
        // These keys stop here, before the character test, so none of them can open the editor.
        // The supplies and tasks grids consume them; in the custom-field grid they go on to the
        // view.
        if (codigo == Teclas::vbKeyDelete || codigo == Teclas::vbKeyInsert || codigo == Teclas::vbKeyEnd)
            return g != c_.personalizados;
    }
    // A character (or Enter) opens the editor over the current cell.
    if (ascii >= 32 || ascii == Teclas::vbKeyReturn) {
        MsflexGridEdt(g, ascii);
        return true;
    }
    // Arrows and other keys without a character reach the view, whose change of current cell comes
    // back through the handler in conecta.
    return false;
}

// The edits are made in conecta, so calling this earlier would follow an empty pointer.
EdicionCelda& RejillasArticulo::edicionDe(const FlexGrid* grilla) const
{
    return grilla == c_.insumos ? *edInsumos_ : grilla == c_.tareas ? *edTareas_ : *edPersonalizados_;
}

// Gives the check an edit runs before taking its value. The custom-field grid gets an empty one,
// so its text meets no field check; for the others the box is made the active control first and
// CampoValida answers true to accept.
EdicionCelda::Entrada RejillasArticulo::entradaDe(FlexGrid* grilla)
{
    if (grilla == c_.personalizados)
        return {};
    return [this, grilla] {
        QLineEdit* e = editorDe(grilla);
        v_.controlActivo(e);
        return v_.CampoValida(e);
    };
}

// False means only that an open edit was refused; callers then keep the current cell where it is.
// With no edit open the answer is true.
bool RejillasArticulo::entra(FlexGrid* grilla)
{
    EdicionCelda& ed = edicionDe(grilla);
    if (!ed.Abierta()) {
        // A box left over without an edit holds nothing to enter.
        editorDe(grilla)->hide();
        return true;
    }
    return ed.Deja(entradaDe(grilla)) != EdicionCelda::Fin::Rechazada;
}

bool RejillasArticulo::EntraAbiertas()
{
    // Entered as Enter enters it: the value's own steps run (the save's
    // pass, when F2 brought it here, comes after).
    const bool grabando = e_.mGrabando;
    e_.mGrabando = false;
    bool entrado = true;
    // The first refusal stops the round: the grids after it keep their edits open, and the caller
    // learns from the result that it must not go on.
    for (FlexGrid* g : {c_.personalizados, c_.insumos, c_.tareas})
        if (g && entrado)
            entrado = entra(g);
    // Put back whether or not an edit was refused, so a save under way finds its flag as it left
    // it.
    e_.mGrabando = grabando;
    return entrado;
}

// Drops the open edits instead of entering them. `otras` adds boxes and grids that are not among
// this object's three. False comes back only when the operator chooses to keep the typed text;
// without `preguntar` the text goes unasked.
bool RejillasArticulo::CierraAbiertas(bool preguntar, const std::vector<std::pair<QLineEdit*, FlexGrid*>>& otras)
{
    std::vector<std::pair<QLineEdit*, FlexGrid*>> cajas = otras;
    for (FlexGrid* g : {c_.personalizados, c_.insumos, c_.tareas})
        cajas.emplace_back(editorDe(g), g);
    bool escrito = false;
    // The boxes are only looked at in this first pass and closed in the second, so a No leaves
    // each of them open with its text.
    for (const auto& [e, g] : cajas) {
        if (!e || !g || e->isHidden())
            continue;
        // The tasks' box writes its cell as it is typed: its work is what
        // differs from the text its edit opened with.
        const bool propia = g == c_.personalizados || g == c_.insumos || g == c_.tareas;
        // For a box from outside, the text is compared with its grid's current cell: "12" over a
        // cell holding "10" counts as typed, "10" over "10" does not.
        escrito = escrito || (propia ? edicionDe(g).Cambiada() : e->text() != g->Text());
    }
    if (preguntar && escrito
        && operador().msgBox(QStringLiteral("Hay datos escritos en una celda que no fueron ingresados. "
                                            "¿Desea descartarlos?"),
                             int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2),
                             QStringLiteral("Aviso al Operador"))
               != Msg::Yes)
        return false;
    for (const auto& [e, g] : cajas) {
        if (!e || !g || e->isHidden())
            continue;
        // The edit is dropped before its box is hidden: hiding a box with the focus takes the
        // focus away, and a lost focus would enter an edit still open.
        if (g == c_.personalizados || g == c_.insumos || g == c_.tareas)
            edicionDe(g).Descarta();
        e->hide();
    }
    return true;
}

void RejillasArticulo::EntraCelda(FlexGrid* grilla)
{
    QLineEdit* e = editorDe(grilla);
    v_.controlActivo(e);
    // A hidden box still holds the text of the last cell it served, which must not be taken for
    // this one's; a visible box is in use and keeps its text.
    if (e->isHidden())
        e->clear();
    TextPropiedades(e, grilla->Col());
}

// Focus coming back to the grid ends an edit left open. The result is not used: the focus has
// already moved, refused or not.
void RejillasArticulo::FocoRejilla(FlexGrid* grilla)
{
    v_.controlActivo(editorDe(grilla));
    TextPropiedades(editorDe(grilla), grilla->Col());
    entra(grilla);
}

bool RejillasArticulo::SaleCelda(FlexGrid* grilla)
{
    // The box's focus may have switched the look-up off for a column without a tag; it is switched
    // on again when the cell is left, even if the edit is then refused.
    v_.consultaHabilitada(true);
    return entra(grilla);
}

// ---------------------------------------------------------------- the floating editor

void RejillasArticulo::AbreSobreCelda(FlexGrid* grilla, QLineEdit* editor, int KeyAscii)
{
    const QModelIndex celda = grilla->model()->index(grilla->Row(), grilla->Col());
    QRect rect = grilla->visualRect(celda);
    // A cell partly or wholly out of view is scrolled in first, and its rectangle is asked for
    // again because scrolling has moved it.
    if (!grilla->viewport()->rect().contains(rect)) {
        grilla->scrollTo(celda);
        rect = grilla->visualRect(celda);
    }
    // visualRect counts from the viewport's corner and the box is placed in the grid's
    // coordinates, so the headings and frame are added: a cell at (100, 40) in a viewport at (1,
    // 25) puts the box at (101, 65).
    rect.translate(grilla->viewport()->geometry().topLeft());
    editor->setGeometry(rect);
    // The key that opened the box and the cell's text together decide what it starts with, which
    // is why the key travels this far.
    editor->setText(EdicionRejillas::TextoApertura(KeyAscii, grilla->Text()));
    editor->setCursorPosition(int(editor->text().size()));
    editor->show();
    editor->raise();
    editor->setFocus();
}

void RejillasArticulo::MsflexGridEdt(FlexGrid* grilla, int KeyAscii)
{
    if (!grilla->isEnabled())
        return;
    const int fila = grilla->Row(), col = grilla->Col();
    // Whether the cell takes an editor depends on its place, on the text in column 0 of its row
    // and on the percentage mode, so the same column may open in one row and be passed over in
    // another.
    switch (EdicionRejillas::AperturaCelda(rejillaDe(grilla), fila, col, grilla->TextMatrix(fila, 0),
                                           porPorcentaje())) {
    case EdicionRejillas::Apertura::Nada:
        return;
    case EdicionRejillas::Apertura::Avanza:
        // A cell the editor does not take: the current cell moves on.
        if (const auto c = EdicionRejillas::Salto(fila, col, grilla->Rows(), grilla->Cols())) {
            grilla->setRow(c->fila);
            grilla->setCol(c->col);
        }
        return;
    case EdicionRejillas::Apertura::Abre:
        break;
    }
    QLineEdit* editor = editorDe(grilla);
    TextPropiedades(editor, col);
    // The edit notes its cell and the stored text before the box is filled. In the tasks grid each
    // change of the box goes straight to the cell, so afterwards the stored text could no longer
    // be read from it.
    edicionDe(grilla).Abre(fila, col, grilla->TextMatrix(fila, col));
    AbreSobreCelda(grilla, editor, KeyAscii);
    // Called outright because QLineEdit sends no textChanged when the new text equals what the box
    // already held.
    if (grilla == c_.tareas)
        txtEdit3_Change();   // the opening text is in the cell at once
    v_.controlActivo(editor);
}

// Carries out the move a key asks for: hides the box, hands back the focus, adds a row if needed
// and sets the new cell. An empty `escribe` means that pending text goes to the grid's current
// cell. A step marked `ocultar`, or a box already hidden, writes nothing.
void RejillasArticulo::PasoEditor(FlexGrid* grilla, QLineEdit* editor, Rejilla r, int KeyCode,
                                  const std::function<void(const QString&)>& escribe, bool asterisco)
{
    const auto paso = EdicionRejillas::TeclaEditor(r, KeyCode, grilla->Row(), grilla->Col(), grilla->Rows(),
                                                   grilla->Cols(), true, asterisco);
    if (!paso)
        return;
    // The text goes into its cell before the grid takes the focus back, so
    // the grid's own focus handling finds nothing left to commit.
    if (!paso->ocultar && !editor->isHidden()) {
        if (escribe)
            escribe(editor->text());
        else
            grilla->setText(editor->text());
    }
    editor->hide();
    if (paso->aLaRejilla)
        grilla->setFocus();
    // The row is added before the move so that a target on it exists: with 5 rows, 0 to 4, row 5
    // can be made current only once the count is 6.
    if (paso->agregaFila)
        grilla->setRows(grilla->Rows() + 1);
    if (paso->fila != grilla->Row() || paso->col != grilla->Col()) {
        grilla->setRow(paso->fila);
        grilla->setCol(paso->col);
    }
    grilla->scrollTo(grilla->model()->index(grilla->Row(), grilla->Col()));
}

void RejillasArticulo::EditKeyCode(FlexGrid* grilla, int KeyCode)
{
    QLineEdit* editor = editorDe(grilla);
    // A "*" just typed as the code sends Enter on to the description.
    const QString codigo = grilla->Col() == 0 && !editor->isHidden() ? editor->text()
                                                                     : grilla->TextMatrix(grilla->Row(), 0);
    // Where the step starts, kept to tell below whether the key really moved the cell; only then
    // is the custom-field box prepared for a new one.
    const int fila = grilla->Row(), col = grilla->Col();
    PasoEditor(grilla, editor, rejillaDe(grilla), KeyCode, {}, codigo.trimmed() == QLatin1String("*"));
    if (grilla == c_.personalizados && (fila != grilla->Row() || col != grilla->Col()))
        EntraCelda(grilla);
}

void RejillasArticulo::MsflexKey(FlexGrid* grilla, int KeyCode)
{
    const Rejilla r = rejillaDe(grilla);
    switch (EdicionRejillas::TeclaRejilla(r, KeyCode)) {
    case EdicionRejillas::AccionRejilla::Nada:
    case EdicionRejillas::AccionRejilla::InsertarDebajo:
        return;
    case EdicionRejillas::AccionRejilla::QuitarFila: {
        const int fila = grilla->Row();
        // The heading row cannot be removed, nor can a disabled grid lose rows.
        if (fila < 1 || !grilla->isEnabled())
            return;
        // More than 2 rows means the heading and at least two lines. The last line is never taken
        // out; it is emptied where the profile allows it and otherwise stays as it is.
        if (grilla->Rows() > 2) {
            grilla->RemoveItem(fila);
            // The line that moved up becomes current, or the new last one: removing row 2 of 3
            // leaves 2 rows, and min(2, 1) gives row 1.
            grilla->setRow(std::min(fila, grilla->Rows() - 1));
        } else if (e_.perfil().filaUnicaVaciable) {
            for (int c = 0; c < grilla->Cols(); ++c)
                grilla->setTextMatrix(1, c, QString());
        }
        // The removed or emptied line no longer counts, so the percentages are added up again
        // before the cost is worked out.
        if (e_.perfil().filaUnicaVaciable) {
            SumaPorcentajesInsumos();
            CalculaCostoConInsumos(true);
        }
        return;
    }
    case EdicionRejillas::AccionRejilla::AgregarFila: {
        if (!grilla->isEnabled())
            return;
        // The empty row goes in at the current one, which moves down.
        const int fila = std::max(grilla->Row(), grilla->FixedRows());
        // The fields of a row are parted by tabs, so one tab fewer than the columns makes it empty
        // throughout: 4 columns take 3 tabs.
        grilla->AddItem(QString(grilla->Cols() - 1, QLatin1Char('\t')), fila);
        grilla->setRow(fila);
        grilla->setCol(0);
        grilla->scrollTo(grilla->model()->index(grilla->Row(), 0));
        return;
    }
    case EdicionRejillas::AccionRejilla::Avanzar: {
        // Moves on as Tab would from an editor, but with no box open; only the target cell of the
        // step is used.
        const auto paso = EdicionRejillas::TeclaEditor(r, Teclas::vbKeyTab, grilla->Row(), grilla->Col(),
                                                       grilla->Rows(), grilla->Cols());
        if (paso) {
            grilla->setRow(paso->fila);
            grilla->setCol(paso->col);
        }
        return;
    }
    }
}

// Binds the one floating box to the column it is about to serve, so the check and the look-up know
// which field they have. The custom-field box has no such properties, and an unknown column leaves
// the box as it was. The leading :: reaches the global Controles, since the bare name here is this
// class's own struct.
void RejillasArticulo::TextPropiedades(QLineEdit* editor, int columna)
{
    if (editor != c_.editorInsumos && editor != c_.editorTareas)
        return;
    const auto p = EdicionRejillas::PropiedadesColumna(editor == c_.editorInsumos ? e_.perfil().rejillaInsumos
                                                                                  : e_.perfil().rejillaTareas,
                                                       columna);
    if (!p)
        return;
    ::Controles::setDataField(editor, p->dataField);
    ::Controles::setTag(editor, p->tag);
    if (p->largo > 0)
        editor->setMaxLength(p->largo);
}

// Esc drops the cell's edit; Enter, Tab, Up and Down end it through the
// one cell edit and then move on (Enter alone keeps a refused value for
// mending; the other keys leave a refused cell given back, where it is).
void RejillasArticulo::TeclaEditor(FlexGrid* grilla, int& KeyCode)
{
    // The edit is dropped first, then EditKeyCode hides the box and moves the focus. A KeyCode of
    // 0 tells the sender that the key has been used up.
    if (KeyCode == Teclas::vbKeyEscape) {
        edicionDe(grilla).Descarta();
        EditKeyCode(grilla, KeyCode);
        KeyCode = 0;
        return;
    }
    if (!::Controles::EsTeclaDeAvance(KeyCode) && KeyCode != Teclas::vbKeyUp && KeyCode != Teclas::vbKeyDown)
        return;
    // Kept because KeyCode is cleared at once: the key counts as used even if the value is refused
    // and the cell does not move.
    const int tecla = KeyCode;
    KeyCode = 0;
    EdicionCelda& ed = edicionDe(grilla);
    const EdicionCelda::Fin fin =
        tecla == Teclas::vbKeyReturn ? ed.Confirma(entradaDe(grilla)) : ed.Deja(entradaDe(grilla));
    // Any of these outcomes leaves the current cell where it is. Tab on a refused value, for
    // example, ends in Rechazada and returns here, while an accepted value goes on to EditKeyCode.
    if (fin == EdicionCelda::Fin::Retenida || fin == EdicionCelda::Fin::Ninguno
        || (fin == EdicionCelda::Fin::Rechazada && tecla != Teclas::vbKeyReturn))
        return;
    EditKeyCode(grilla, tecla);
}

void RejillasArticulo::TeclaPersonalizado(int& KeyCode)
{
    // Esc always drops the edit; the leaving keys wait while a refused
    // field elsewhere has left the error flag set.
    if (KeyCode == Teclas::vbKeyEscape) {
        edPersonalizados_->Descarta();
    } else if ((::Controles::EsTeclaDeAvance(KeyCode) || KeyCode == Teclas::vbKeyUp || KeyCode == Teclas::vbKeyDown)
               && !e_.mError) {
        // The empty check takes the text as typed. When there was no edit to end, the key is left
        // uncleared for its sender.
        if (edPersonalizados_->Deja({}) == EdicionCelda::Fin::Ninguno)
            return;
    } else {
        return;
    }
    EditKeyCode(c_.personalizados, KeyCode);
    KeyCode = 0;
}

void RejillasArticulo::CaracterPersonalizado(int& KeyAscii)
{
    // Nothing is left to filter when the character is already dropped, and a QChar holds no more
    // than 16 bits.
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF)
        return;
    // What may be typed depends on the column, the text already in the box and the decimal
    // separator; a refused character becomes 0, and an accepted one may come back changed.
    const auto c = PresentacionArticulo::CaracterPersonalizado(QChar(KeyAscii), c_.personalizados->Col(),
                                                               c_.editorPersonalizados->text(),
                                                               ::Controles::SeparadorDecimal());
    KeyAscii = c ? c->unicode() : 0;
}
