/*
 * Shows the items similar to one item and lets the operator edit that list, in one window that is
 * reused. The left grid, MSFlexGrid5, is the editable list; the right one holds the items that
 * name this one as similar. Typing happens in txtEdit, a single box laid over the current cell:
 * FiltroSimilares sends keys and clicks to the handlers, CampoValida resolves the code and fills
 * the row, and EditKeyCode moves on. Whether txtEdit is hidden tells if an edit is open, so it
 * must be hidden before the cell changes unless its text is to be written there.
 */
#include "quickadd/frmsimilares.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "controls/grid/edicionrejillas.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "quickadd/similares.h"
#include "ui/estilos.h"
#include "platform/busqueda.h"

using EdicionRejillas::Rejilla;

namespace {

// Fifteen twips make a pixel and the division drops the remainder: tw(6255) is 417 and tw(100) is
// 6.
constexpr int tw(int twips) { return twips / 15; }
const QString kAviso = QStringLiteral("Aviso al operador...");

}  // namespace

// Routes the grid's and the editor's events to the window's handlers.
class FiltroSimilares : public QObject {
public:
    // The filter is a child of the window and is destroyed with it, so the reference it keeps does
    // not outlive the window.
    explicit FiltroSimilares(FrmSimilares& w) : QObject(&w), w_(w) {}

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        FlexGrid* g = w_.MSFlexGrid5;
        switch (ev->type()) {
        case QEvent::KeyPress:
            return tecla(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::FocusIn:
            if (obj == g)
                w_.MSFlexGrid5_GotFocus();
            else if (obj == w_.txtEdit)
                w_.MSFlexGrid5_Click();
            // The handlers only add to the event; returning false lets the widget do its own work
            // with the focus as well.
            return false;
        case QEvent::MouseButtonDblClick:
            if (obj == g->viewport()) {
                const QModelIndex i = g->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
                // Headings are not made current. A double click on one, or on the empty area,
                // opens the editor on the cell that was already current.
                if (i.isValid() && i.row() >= g->FixedRows())
                    g->setCurrentIndex(i);
                w_.MsflexGridEdt(Teclas::vbKeySpace);
                // Consumes the double click, so the grid does not also act on it.
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (obj == g->viewport())
                w_.MSFlexGrid5_Click();
            return false;
        default:
            return false;
        }
    }

private:
    bool tecla(QObject* obj, QKeyEvent* k)
    {
        // The editor's handlers get the key by reference and can set it to zero to swallow it.
        if (obj == w_.txtEdit)
            return Teclas::entregaAEditor(
                k, w_.txtEdit, [this](int& c, int s) { w_.txtEdit_KeyDown(c, s); },
                [this](int& c) { w_.txtEdit_KeyPress(c); });
        int codigo = Teclas::codigoTecla(k);
        const int shift = Teclas::estadoShift(k->modifiers());
        const QString texto = k->text();
        int ascii = texto.isEmpty() ? 0 : texto.at(0).unicode();
        // Return and the keypad's Enter are made the same character, whatever text the event
        // carries.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            ascii = 13;
        if (obj != w_.MSFlexGrid5)
            return false;
        // Tested before the characters, because Delete can carry character 127, which the test
        // below would take for typed text.
        if (codigo == Teclas::vbKeyDelete || codigo == Teclas::vbKeyInsert) {
            w_.MSFlexGrid5_Click();
            w_.MsflexKey(codigo);
            return true;
        }
        // A printable character, Enter, Backspace or Escape is passed on to open the editor. An
        // arrow key has no text, so ascii is 0 and the grid moves by itself; Ctrl+C gives 3 and
        // passes through too.
        if (ascii >= 32 || ascii == 13 || ascii == 8 || ascii == 27) {
            w_.MsflexGridEdt(ascii);
            return true;
        }
        return false;
    }

    FrmSimilares& w_;
};

// Created at the first call and kept from then on, so callers share one window and its state.
FrmSimilares& FrmSimilares::instancia()
{
    static FrmSimilares* w = new FrmSimilares();
    return *w;
}

void FrmSimilares::Muestra(const QString& idArticulo)
{
    FrmSimilares& w = instancia();
    // Read before show(), since it decides both whether the load can be skipped and whether the
    // window is centred.
    const bool abierta = !w.isHidden();
    // For the item already on screen the window is only brought to the front; loading again would
    // wipe edits not yet saved.
    if (abierta && w.iIdarticulo.compare(idArticulo, Qt::CaseInsensitive) == 0) {
        w.raise();
        w.activateWindow();
        return;
    }
    // Form_Load takes the item from iIdarticulo, so this has to be set first.
    w.iIdarticulo = idArticulo;
    w.Form_Load();
    // Opening, it is centred on the window it was opened from.
    if (!abierta)
        Utilidades::CentraSobre(&w, QApplication::activeWindow());
    w.show();
    w.raise();
    w.activateWindow();
    w.MSFlexGrid5->setFocus();
}

FrmSimilares::FrmSimilares(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FrmSimilares"));
    setWindowTitle(QStringLiteral("Articulos Similares para la Venta"));
    // This gives 850 - 10 = 840 by 310 - 30 = 280 pixels.
    setFixedSize(tw(12750) - 10, tw(4650) - 30);
    // Closing only hides the window. instancia() keeps a static pointer to it, which would dangle
    // if the close deleted it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto titulo = [this](const char* nombre, const QString& texto, int x, int w) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QLatin1String(nombre));
        l->setGeometry(tw(x), 0, tw(w), tw(495));
        l->setWordWrap(true);
        // Without this the label would not paint the palette's green behind its text.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(0, 128, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        QFont f(QStringLiteral("Calibri"));
        f.setPointSizeF(8.25);
        l->setFont(f);
        return l;
    };
    LblDescripcion = titulo("LblDescripcion", QStringLiteral("Articulos Similares a "), 0, 6255);
    LblDesc = titulo("LblDesc", QStringLiteral("Otros Articulos que tienen informado como similar al articulo "), 6480,
                     6135);

    MSFlexGrid5 = new FlexGrid(this);
    MSFlexGrid5->setObjectName(QStringLiteral("MSFlexGrid5"));
    MSFlexGrid5->setGeometry(0, tw(600), tw(6255), tw(3975) - 30);
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(tw(6480), tw(600), tw(6255), tw(3135) - 20);

    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    Busqueda::VigilaCaja(txtEdit, QStringLiteral("Codigo"));
    txtEdit->setFrame(false);
    QPalette pe = txtEdit->palette();
    pe.setColor(QPalette::Base, QColor(255, 255, 208));
    txtEdit->setPalette(pe);
    // Shown by MsflexGridEdt when a cell is edited.
    txtEdit->hide();

    auto boton = [this](const char* nombre, const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setGeometry(tw(x), tw(3960) - 30, tw(1455), tw(495));
        return b;
    };
    CmdGrabar = boton("CmdGrabar", QStringLiteral("&Grabar"), 7080);
    CmdConsultar = boton("CmdConsultar", QStringLiteral("F5 - Consultar"), 8880);
    CmdSalir = boton("CmdSalir", QStringLiteral("Salir"), 10560);
    setTabOrder(MSFlexGrid5, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, CmdGrabar);
    setTabOrder(CmdGrabar, CmdSalir);
    setTabOrder(CmdSalir, CmdConsultar);

    connect(CmdGrabar, &QPushButton::clicked, this, [this] { CmdGrabar_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(CmdSalir, &QPushButton::clicked, this, [this] { close(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works wherever the focus is inside the window, in the editor as well.
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { CmdConsultar_Click(); });

    auto* filtro = new FiltroSimilares(*this);
    MSFlexGrid5->installEventFilter(filtro);
    // Keys and focus arrive at the grid itself, mouse events at its viewport, so the filter is
    // needed on both.
    MSFlexGrid5->viewport()->installEventFilter(filtro);
    txtEdit->installEventFilter(filtro);
    connect(MSFlexGrid5->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) {
                FlexGrid* g = MSFlexGrid5;
                // Stops when the grid's own Row() and Col() already name this cell, as there is
                // nothing to leave or enter.
                if (!actual.isValid() || (actual.row() == g->Row() && actual.column() == g->Col()))
                    return;
                // Must run before setRow and setCol, since it writes an open edit into the cell
                // that Row() and Col() still name.
                MSFlexGrid5_LeaveCell();
                // Keeps the current cell out of the headings: a move to column 0 becomes column 1.
                g->setRow(std::max(actual.row(), g->FixedRows()));
                g->setCol(std::max(actual.column(), g->FixedCols()));
                MSFlexGrid5_EnterCell();
            });
}

void FrmSimilares::Form_Load()
{
    // A local type that marks the load as given up; catching it below lets Form_Load go on and
    // style the window.
    struct Abandona {};
    // An edit left open from the previous item is closed before the grids change; while visible,
    // its text could be written into the new list.
    txtEdit->hide();
    txtEdit->clear();
    mError = false;
    const QString descripcion = Similares::Descripcion(iIdarticulo);
    LblDescripcion->setText(QStringLiteral("Articulos Similares a ") + iIdarticulo + QStringLiteral(" | ") +
                            descripcion);
    LblDesc->setText(QStringLiteral("Otros Articulos que tienen informado como similar al articulo ") + iIdarticulo +
                     QStringLiteral(" | ") + descripcion);
    InicializaGrids();
    // A list that cannot be read is told to the operator; the grids keep
    // what was read.
    try {
        ModGlobal::EjecutaPaso<Abandona>([this] { CargaArticulos(iIdarticulo); },
                                         [](long numero, const QString& descripcion) {
                                             return ModGlobal::TratamientoError(numero, descripcion,
                                                                                QStringLiteral("FrmSimilares"), 18,
                                                                                QStringLiteral("CargaArticulos"));
                                         });
    } catch (const Abandona&) {
    }
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

// Leaves each grid with a heading and one blank row. Column 0 is a narrow fixed margin, 1 the code
// and 2 the description, and the rest of the window uses these numbers directly.
void FrmSimilares::InicializaGrids()
{
    for (FlexGrid* g : {MSFlexGrid5, MSFlexGrid1}) {
        g->Clear();
        g->setCols(3);
        g->setRows(2);
        g->setFixedRows(1);
        g->setFixedCols(1);
        g->setTextMatrix(0, 1, QStringLiteral("IdArticulo"));
        g->setTextMatrix(0, 2, QStringLiteral("Descripción"));
        g->setColWidth(0, 100);
        g->setColWidth(1, 1500);
        g->setColWidth(2, 3500);
    }
}

void FrmSimilares::CargaArticulos(const QString& id)
{
    for (FlexGrid* g : {MSFlexGrid5, MSFlexGrid1}) {
        // The flag is true for the left grid, this item's own list, and false for the right one.
        const QList<Similares::Fila> filas = Similares::Carga(id, g == MSFlexGrid5);
        int n = 1;
        for (const Similares::Fila& f : filas) {
            g->setTextMatrix(n, 1, f.codigo);
            g->setTextMatrix(n, 2, f.descripcion);
            // Adds the next row after filling one, so a blank row stays at the end for a new code.
            // Three items turn the starting 2 rows into 5: the heading, three items and the blank
            // one.
            g->setRows(g->Rows() + 1);
            ++n;
        }
    }
    MSFlexGrid5->setRow(1);
    MSFlexGrid5->setCol(1);
}

// Checks the editor's code and writes the resolved code and description into the current row. It
// returns false, with mError set and the focus back in the box, when the code cannot be resolved.
bool FrmSimilares::CampoValida(QLineEdit* texto)
{
    mError = false;
    // Only the code column is checked; text for another column is accepted as it is.
    if (Controles::DataField(texto).compare(QLatin1String("IdArticulo"), Qt::CaseInsensitive) != 0)
        return true;
    const Similares::Resolucion r = Similares::Resuelve(texto->text());
    if (!r.mensaje.isEmpty()) {
        mError = true;
        operador().msgBox(r.mensaje, Msg::Information, kAviso);
        texto->setFocus();
        return false;
    }
    FlexGrid* g = MSFlexGrid5;
    const int fila = g->Row();
    g->setTextMatrix(fila, 1, r.codigo);
    g->setTextMatrix(fila, 2, r.descripcion);
    // Hidden before the focus returns to the grid, because MSFlexGrid5_GotFocus would write a
    // visible editor's raw text into the current cell.
    txtEdit->hide();
    // The two tabs stand for three empty cells. From a heading and one blank row, the code goes to
    // row 1, Rows() becomes 3 and row 2 is the new current one.
    g->AddItem(QStringLiteral("\t\t"));
    g->setRow(g->Rows() - 1);
    return true;
}

void FrmSimilares::CmdGrabar_Click()
{
    QStringList codigos;
    // A blank row adds an empty string to the list.
    for (int f = 1; f < MSFlexGrid5->Rows(); ++f)
        codigos << MSFlexGrid5->TextMatrix(f, 1);
    QString error;
    // On failure the window stays open with its list, so the operator can try again.
    if (!Similares::Grabar(iIdarticulo, codigos, &error)) {
        operador().msgBox(error, Msg::OkOnly, QString());
        return;
    }
    close();
}

void FrmSimilares::CmdConsultar_Click()
{
    QLineEdit* control = mControlActivo ? mControlActivo : txtEdit;
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    // A look-up that shows no list must not hand back the previous one's
    // choice.
    consulta.ValorDevuelto = QVariant();
    QString resultado, d1, d2, d3;
    ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), control->text(), resultado, false, false, QString(), d1,
                               d2, d3);
    consulta.CampoDevuelto = QStringLiteral("IdArticulo");
    const QString elegido = consulta.ValorDevuelto.toString();
    // Nothing was chosen, so the editor and the grid stay as they were.
    if (elegido.trimmed().isEmpty())
        return;
    txtEdit->setText(elegido);
    // Forces the code column's data field, whatever column is current; CampoValida would otherwise
    // accept the choice without resolving it.
    TextPropiedades(txtEdit, 1);
    // A variable is needed because txtEdit_KeyDown takes the key by reference and sets it to zero.
    // The choice then follows the same path as a typed code and Enter.
    int tecla = Teclas::vbKeyReturn;
    txtEdit_KeyDown(tecla, 0);
}

void FrmSimilares::TextPropiedades(QLineEdit* texto, int columna)
{
    if (texto != txtEdit)
        return;
    // A column without properties leaves the previous data field in place.
    if (const auto p = EdicionRejillas::PropiedadesColumna(Rejilla::Similares, columna))
        Controles::setDataField(texto, p->dataField);
}

// Opens the editor over the current cell, if that cell can be edited. KeyAscii is the key that
// opened it and, with the cell's present text, decides what the box starts with.
void FrmSimilares::MsflexGridEdt(int KeyAscii)
{
    FlexGrid* g = MSFlexGrid5;
    if (!EdicionRejillas::Editable(Rejilla::Similares, g->Row(), g->Col()))
        return;
    const QModelIndex celda = g->model()->index(g->Row(), g->Col());
    // Scrolled first, because visualRect depends on the scroll position.
    g->scrollTo(celda);
    QRect rect = g->visualRect(celda);
    // The cell's rectangle is relative to the viewport, but the editor is a child of the window.
    // With the grid at (0, 40) and its viewport at (1, 1), a cell at (6, 20) puts the editor at
    // (7, 61).
    rect.translate(g->geometry().topLeft() + g->viewport()->geometry().topLeft());
    txtEdit->setGeometry(rect);
    TextPropiedades(txtEdit, g->Col());
    txtEdit->setText(EdicionRejillas::TextoApertura(KeyAscii, g->Text()));
    txtEdit->setCursorPosition(int(txtEdit->text().size()));
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
    mControlActivo = txtEdit;
}

void FrmSimilares::EditKeyCode(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    FlexGrid* g = MSFlexGrid5;
    // Row() is read after CampoValida, which for an accepted code has already moved to the new
    // last row.
    const auto paso = EdicionRejillas::TeclaEditor(Rejilla::Similares, KeyCode, g->Row(), g->Col(), g->Rows(), g->Cols());
    if (!paso)
        return;
    if (paso->ocultar) {
        // Hidden before the focus moves, so MSFlexGrid5_GotFocus finds no open edit and the text
        // is dropped.
        txtEdit->hide();
        g->setFocus();
        return;
    }
    // Here an editor still visible is written into the cell by MSFlexGrid5_GotFocus. Pending
    // events are then run before the current cell changes.
    g->setFocus();
    QApplication::processEvents();
    // The row is added before the move, as paso->fila may be the new one.
    if (paso->agregaFila)
        g->AddItem(QStringLiteral("\t\t"));
    if (paso->fila != g->Row() || paso->col != g->Col()) {
        g->setRow(paso->fila);
        g->setCol(paso->col);
        MSFlexGrid5_EnterCell();
    }
    g->scrollTo(g->model()->index(g->Row(), g->Col()));
}

void FrmSimilares::MsflexKey(int KeyCode)
{
    FlexGrid* g = MSFlexGrid5;
    switch (EdicionRejillas::TeclaRejilla(Rejilla::Similares, KeyCode)) {
    case EdicionRejillas::AccionRejilla::QuitarFila:
        // The heading and one row are kept, so there is still a place to type.
        if (g->Rows() > 2) {
            const int fila = g->Row();
            g->RemoveItem(fila);
            // Deleting row 4 of a 5-row grid leaves 4 rows, and min(4, 3) makes row 3 current.
            g->setRow(std::min(fila, g->Rows() - 1));
        }
        return;
    case EdicionRejillas::AccionRejilla::InsertarDebajo:
        g->AddItem(QStringLiteral("\t\t"), g->Row() + 1);
        return;
    default:
        return;
    }
}

void FrmSimilares::txtEdit_KeyDown(int& KeyCode, int Shift)
{
    if (!Controles::EsTeclaDeAvance(KeyCode))
        return;
    const int tecla = KeyCode;
    // Swallows the key whether or not the code is accepted; the copy above is what EditKeyCode
    // needs. A rejected code leaves the editor open.
    KeyCode = 0;
    if (!CampoValida(txtEdit))
        return;
    EditKeyCode(tecla, Shift);
}

void FrmSimilares::txtEdit_KeyPress(int& KeyAscii)
{
    // Enter was already dealt with as a key press down, so its character is dropped.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        return;
    }
    if (MSFlexGrid5->Col() > 0 && (KeyAscii == ',' || KeyAscii == '.')) {
        const QString sep = Controles::SeparadorDecimal();
        // Comma and point both become the system's decimal separator, and a second one is
        // swallowed. With a comma as separator, a point after "12" becomes a comma, and after
        // "12,5" it is dropped.
        KeyAscii = txtEdit->text().trimmed().contains(sep) ? 0 : sep.at(0).unicode();
    }
}

void FrmSimilares::MSFlexGrid5_Click()
{
    mControlActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid5->Col());
}

void FrmSimilares::MSFlexGrid5_EnterCell()
{
    // An open edit keeps its text; only a closed editor is emptied for the new cell.
    if (txtEdit->isHidden())
        txtEdit->clear();
    MSFlexGrid5_Click();
}

void FrmSimilares::MSFlexGrid5_GotFocus()
{
    MSFlexGrid5_Click();
    // Focus coming back to the grid ends an open edit by storing its text in the current cell.
    if (!txtEdit->isHidden()) {
        MSFlexGrid5->setText(txtEdit->text());
        txtEdit->hide();
    }
}

// Has to be called while Row() and Col() still name the cell being left, because setText writes to
// the current one.
void FrmSimilares::MSFlexGrid5_LeaveCell()
{
    if (!txtEdit->isHidden()) {
        MSFlexGrid5->setText(txtEdit->text());
        txtEdit->hide();
    }
}
