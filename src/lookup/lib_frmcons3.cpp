// The list look-up window: its controls, the search boxes' find and F5 filter, sort, marks, choice and keys.

#include "lookup/lib_frmcons3.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/consultalista.h"
#include "lookup/lib_frmcons3_comun.h"
#include "lookup/lib_frmcons3_reserva.h"
#include "lookup/modeloconsulta.h"
#include "platform/operador.h"
#include "platform/busqueda.h"
#include "platform/utilidades.h"

using namespace ConsultaComun;
using namespace ReservaConsulta;

namespace {

// Quantities are shown in the station's regional form and read back the same way.
double leeCantidadRegional(const QString& t)
{
    // The regional reading comes first because the decimal sign depends on the station;
    // ConsultaLista::leeCantidad takes the texts it rejects.
    bool ok = false;
    const double d = QLocale().toDouble(t.trimmed(), &ok);
    return ok ? d : ConsultaLista::leeCantidad(t);
}

}  // namespace

// Returns a reference to one function shared by all windows, so a program can assign its own
// launcher. Until then the buttons for new records and configuration show this message.
std::function<void(const QString&, const QString&)>& Lib_FrmCons3::lanzador()
{
    static std::function<void(const QString&, const QString&)> f = [](const QString&, const QString&) {
        operador().msgBox(QStringLiteral("Comuniquese con su proveedor de sistemas\rOpcion no Implementada!"),
                          Msg::OkOnly, QStringLiteral("Atencion"));
    };
    return f;
}

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setGeometry(px(60), px(300), px(7260), px(6255));
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPointSizeF(8.25);

    // With autoDefault off, Qt doesn't make a focused button the dialog's default one; Enter is
    // handled by keyPressEvent and eventFilter, which accept the choice.
    auto boton = [&](const char* nombre, const char* texto, int x, int y, int w, int h, QWidget* padre) {
        auto* b = new QPushButton(QString::fromUtf8(texto), padre);
        b->setObjectName(QLatin1String(nombre));
        b->setGeometry(px(x), px(y), px(w), px(h));
        b->setAutoDefault(false);
        return b;
    };
    mLabel1 = new QLabel(QStringLiteral("CONSULTA"), this);
    mLabel1->setObjectName(QStringLiteral("Label1"));
    mLabel1->setAlignment(Qt::AlignCenter);
    mLabel1->setAutoFillBackground(true);
    QPalette pl = mLabel1->palette();
    pl.setColor(QPalette::Window, QColor(0xFF, 0xC0, 0x80));   // &H0080C0FF&
    mLabel1->setPalette(pl);
    mLabel1->setFont(calibri);
    mLabel1->setGeometry(0, 0, px(7215), px(375));
    mCmdNuevo = boton("CmdNuevo", "N&uevo", 0, 0, 1095, 375, this);
    mCmdTodos = boton("CmdTodos", "&Marcar", 1080, 0, 1095, 375, this);
    mCmdConfigurar = boton("CmdConfigurar", "Co&nfigurar", 2160, 0, 1095, 375, this);
    for (QPushButton* b : {mCmdNuevo, mCmdTodos, mCmdConfigurar})
        b->setFont(calibri);
    // The label spans the whole top strip and the three buttons share it, so it has to lie beneath
    // them or it would cover them.
    mLabel1->lower();

    mTira = new QWidget(this);
    mTira->setObjectName(QStringLiteral("picFields"));
    // List and model are borrowed from ReservaConsulta and given back in the destructor. The
    // connections and the event filter set on them below belong to this window, and Qt drops them
    // when it is destroyed.
    tomaLista(this, &mLista, &mModelo);
    // Lets teclaLista see the keys before the table view uses them for its own navigation.
    mLista->installEventFilter(this);

    mFrame1 = new QFrame(this);
    mFrame1->setObjectName(QStringLiteral("Frame1"));
    mCmdAceptar = boton("CmdAceptar", "&Aceptar", 323, 120, 1695, 495, mFrame1);
    mCmdCancelar = boton("CmdCancelar", "&Cancelar", 2760, 120, 1695, 495, mFrame1);
    mCmdNueva = boton("CmdNueva", "&Nueva Busqueda", 5160, 120, 1695, 495, mFrame1);
    mFrame1->resize(px(7200), px(735));

    connect(mCmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3::Aceptar);
    connect(mCmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3::Cancelar);
    connect(mCmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3::NuevaBusqueda);
    connect(mCmdTodos, &QPushButton::clicked, this, &Lib_FrmCons3::Marcar);
    // mTabla is read at the click, not here, so the button follows the table loaded by then.
    connect(mCmdNuevo, &QPushButton::clicked, this, [this] {
        const auto l = ConsultaLista::programaNuevo(mTabla);
        lanzador()(QStringLiteral("SHELL:") + l.programa, l.parametro);
    });
    connect(mCmdConfigurar, &QPushButton::clicked, this, [this] {
        const auto l = ConsultaLista::programaConfigurar(mTabla);
        lanzador()(QStringLiteral("SHELL:") + l.programa, l.parametro);
    });
    connect(mLista, &QTableView::doubleClicked, this, [this](const QModelIndex&) { Aceptar(); });
    connect(mLista, &QTableView::clicked, this, [this](const QModelIndex&) {
        if (mConsultaArticulos)
            TieneSimilares();
    });
    // Qt counts sections from 0, ColumnaClick counts columns from 1.
    connect(mLista->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ColumnaClick(c + 1); });
    connect(mLista->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { colocaBuscadores(); });
    connect(mLista->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { colocaBuscadores(); });
}

// Gives the borrowed boxes and list back before the base destructor runs, which deletes the
// widgets that are still children of the window.
Lib_FrmCons3::~Lib_FrmCons3()
{
    for (QComboBox* cb : mBuscadores)
        devuelveBuscador(cb, this);
    devuelveLista(mLista, mModelo, this);
}

// Stacks the window from both ends: the title and search strips from the top, the button frame
// from the bottom, and the list takes what is left between them.
void Lib_FrmCons3::resizeEvent(QResizeEvent* ev)
{
    QDialog::resizeEvent(ev);
    const int h = height(), w = width();
    const int top = px(375);
    const int alturaBuscador = px(315);
    // The frame must be placed first, because the list's height is worked out from its new
    // position.
    mFrame1->setGeometry(0, h - mFrame1->height() - px(40), w, mFrame1->height());
    mTira->setGeometry(0, top, w, alturaBuscador);
    mLista->setGeometry(0, top + alturaBuscador + px(45), w, mFrame1->y() - (top + alturaBuscador + px(45)) - px(45));
    mCmdAceptar->move(px(100), mCmdAceptar->y());
    mCmdCancelar->move((w - mCmdCancelar->width()) / 2, mCmdCancelar->y());
    mCmdNueva->move(w - (mCmdCancelar->width() + px(150)), mCmdNueva->y());
    // Layout for the option pickers, which hide this button: Cancelar takes its place at the right
    // edge if both buttons fit.
    if (mCmdNueva->isHidden()) {
        if (mCmdAceptar->width() + mCmdCancelar->width() + px(400) > w) {
            mCmdAceptar->resize(mCmdAceptar->width() / 2, mCmdAceptar->height());
            // Uses the width of Aceptar after it was halved, so both buttons end up equally wide.
            mCmdCancelar->resize(mCmdAceptar->width(), mCmdCancelar->height());
            mCmdCancelar->move(w - (mCmdCancelar->width() + px(150)), mCmdCancelar->y());
        } else {
            mCmdCancelar->move(mCmdNueva->x(), mCmdCancelar->y());
        }
    }
    mLabel1->resize(w, mLabel1->height());
    // The list has moved or changed width, so the boxes must be aligned with its columns again.
    colocaBuscadores();
}

void Lib_FrmCons3::colocaBuscadores()
{
    // Each search box stands over its column, following scrolls and resizes.
    QHeaderView* h = mLista->horizontalHeader();
    // Section positions count from the header's left edge, the boxes from that of mTira; this is
    // the distance between the two.
    const int dx = mLista->x() + mLista->frameWidth() - mTira->x();
    for (int c = 0; c < int(mBuscadores.size()); ++c) {
        QComboBox* cb = mBuscadores[size_t(c)];
        // There can be more boxes than the current statement has columns; the spare ones are
        // hidden.
        if (c >= mModelo->columnCount()) {
            cb->hide();
            continue;
        }
        // The viewport position already includes the horizontal scroll, so a column scrolled out
        // to the left gives a negative x.
        const int x = dx + h->sectionViewportPosition(c);
        // The lower limit keeps the width positive: a column narrower than the gap still gets a
        // box of 8 pixels.
        cb->setGeometry(x, 0, std::max(h->sectionSize(c) - px(50), 8), mTira->height());
    }
}

// ----------------------------------------------------------------- search

int Lib_FrmCons3::IndiceColumna(const QString& columna) const
{
    // Returns the column counted from 1, and 0 for none, so callers test for > 0 and subtract 1
    // before reading a cell. Case and outer blanks don't matter, and of two equal titles the first
    // wins.
    for (int c = 0; c < mModelo->columnCount(); ++c) {
        const QString t = mModelo->headerData(c, Qt::Horizontal).toString();
        if (t.trimmed().compare(columna.trimmed(), Qt::CaseInsensitive) == 0)
            return c + 1;
    }
    return 0;
}

// Finds the first row whose cell begins with the text, ignoring case and outer blanks: "gar" stops
// at "Garcia". The column counts from 0, with negatives taken as 0, but the row returned counts
// from 1, with 0 for no match. An empty text matches the first row, as it equals the first zero
// characters of any cell.
long Lib_FrmCons3::Busqueda(int clave, const QString& queValor) const
{
    const QString v = queValor.trimmed();
    const int col = std::max(clave, 0);
    for (int r = 0; r < mModelo->rowCount(); ++r) {
        const QString t = mModelo->texto(r, col).trimmed();
        if (t.left(v.size()).compare(v, Qt::CaseInsensitive) == 0)
            return r + 1;
    }
    return 0;
}

// Moves the selection while a search text is typed. Without a match the current selection stays.
void Lib_FrmCons3::buscadorCambio(int i)
{
    const long r = Busqueda(i, mBuscadores[size_t(i)]->currentText());
    if (r > 0)
        seleccionaFila(int(r - 1));
}

// Narrows the list by the text of one search box. The filtered statement replaces both sql and
// mSqlBase, so the next F5 builds on it; NuevaBusqueda goes back to mSqlOriginal.
void Lib_FrmCons3::FiltrarF5(int i)
{
    QComboBox* cb = CmbSearch(i);
    if (!cb)
        return;
    const auto f = ConsultaLista::filtroF5(sql, mSqlBase, cb->property("DataField").toString(), cb->currentText(),
                                           CfgUsaConsultaLIKE);
    if (f.cortado)
        operador().msgBox(Busqueda::AvisoCortada(), Msg::Information, QStringLiteral("Atencion"));
    sql = f.sql;
    mSqlCola = f.cola;
    cb->setEditText(QString());
    // Both statements have to be in place before Form_Load, which reloads the list from them.
    mSqlBase = sql;
    Form_Load();
}

void Lib_FrmCons3::NuevaBusqueda()
{
    sql = mSqlOriginal;
    Form_Load();
    // An empty result may leave no first box, so it is tested before it gets the focus.
    if (CmbSearch(0))
        CmbSearch(0)->setFocus();
}

void Lib_FrmCons3::ColumnaClick(int c)
{
    // One order for the whole list, toggled by every click: a list never
    // sorted counts as ascending, so the first click sorts descending.
    mOrden = mOrden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // c counts from 1 as it comes from the header connection; the model wants it from 0.
    mOrdenColumna = c - 1;
    mOrdenado = true;
    mModelo->sort(mOrdenColumna, mOrden);
    const QString titulo = mModelo->headerData(c - 1, Qt::Horizontal).toString();
    // Columns whose title holds one of these words, such as "FechaHora", go on to a reload in date
    // order, made by the statement rather than by the model.
    if (titulo.contains(QLatin1String("fecha"), Qt::CaseInsensitive)
        || titulo.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive))
        OrdenarPorFecha(titulo);
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& cual)
{
    // The date order is meant for this load alone. Both statements are saved here and put back
    // after Form_Load, so a later F5 filter works on the statement without it.
    const QString antes = sql;
    const QString baseAntes = mSqlBase;
    const QString ordenado = ConsultaLista::ordenPorFecha(sql, cual);
    // An empty result means that no date order could be made; the list then reloads with the
    // statement and sort state it had.
    if (!ordenado.isEmpty()) {
        // The rows now come ordered by the statement, so the window's own sorting is switched off
        // before the load.
        mOrdenado = false;
        mOrdenColumna = -1;
        OrdenarPorLwv = false;
        sql = ordenado;
    }
    Form_Load();
    // Must stay behind Form_Load, which reads sql and would otherwise load the old order.
    sql = antes;
    mSqlBase = baseAntes;
}

// ------------------------------------------------------------------ rows

QString Lib_FrmCons3::textoCelda(int fila, int col) const
{
    return mModelo->texto(fila, col);
}

int Lib_FrmCons3::filaSeleccionada() const
{
    const QModelIndex i = mLista->currentIndex();
    // A current cell alone isn't enough: Qt can keep one with no row selected. The answer is -1
    // unless the current row is selected as a whole.
    return i.isValid() && mLista->selectionModel()->isRowSelected(i.row(), QModelIndex()) ? i.row() : -1;
}

void Lib_FrmCons3::seleccionaFila(int fila)
{
    const QModelIndex i = mModelo->index(fila, 0);
    mLista->setCurrentIndex(i);
    // Selects every column of the row explicitly, as filaSeleccionada accepts nothing less than a
    // fully selected row.
    mLista->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    mLista->scrollTo(i);
}

// Inverts the marks instead of setting them: with one of three rows checked, the other two end up
// checked. From an unmarked list one click checks everything, and a second one clears it.
void Lib_FrmCons3::Marcar()
{
    mModelo->setMarcable(true);
    std::vector<Qt::CheckState> marcas;
    for (int r = 0; r < mModelo->rowCount(); ++r)
        marcas.push_back(mModelo->marca(r) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    mModelo->setMarcas(marcas);
}

// Collects the results into the window's fields, where the look-up service picks them up after
// closing. With CheckBoxes the answer is one value for each checked row; otherwise it is the
// selected row's requested columns plus ValorDevuelto.
void Lib_FrmCons3::Aceptar()
{
    // An unknown column gives an empty string instead of being skipped, so Valores keeps the same
    // order and length as the columns asked for.
    auto valor = [this](int fila, const QString& nombre) {
        const int k = IndiceColumna(nombre);
        return k > 0 ? QVariant(textoCelda(fila, k - 1)) : QVariant(QString());
    };
    if (!Valores)
        Valores = QVariantList();
    if (CheckBoxes) {
        // With no column named, the first one supplies the values of the checked rows.
        if (CampoDevuelto.isEmpty())
            CampoDevuelto = mModelo->headerData(0, Qt::Horizontal).toString();
        const int kCant = IndiceColumna(QStringLiteral("**Cantidad**"));
        if (!Cantidades)
            Cantidades = QVariantList();
        for (int r = 0; r < mModelo->rowCount(); ++r) {
            if (mModelo->marca(r) != Qt::Checked)
                continue;
            Valores->append(valor(r, CampoDevuelto));
            // Quantities are added in step with Valores, so equal positions belong to the same
            // row. Without UsaCantidades or a quantity column the list stays empty.
            if (UsaCantidades && kCant > 0)
                Cantidades->append(leeCantidadRegional(textoCelda(r, kCant - 1)));
        }
        accept();
        return;
    }
    // With no row selected the window still closes as accepted, but no values are filled in.
    const int fila = filaSeleccionada();
    if (fila >= 0) {
        if (CmpsDevueltos)
            for (const QString& n : *CmpsDevueltos)
                Valores->append(valor(fila, n));
        if (!CampoDevuelto.trimmed().isEmpty())
            ValorDevuelto = valor(fila, CampoDevuelto);
    }
    accept();
}

void Lib_FrmCons3::Cancelar()
{
    // A valid but empty string, which callers read as nothing chosen.
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    // The base version is named on purpose: this class's own reject() calls Cancelar, and a plain
    // call would recurse without end.
    QDialog::reject();
}

// Qt sends Esc and the window's close button through reject(), so they clear the results just as
// the Cancelar button does.
void Lib_FrmCons3::reject() { Cancelar(); }

// Records the selected item as missing from stock once the operator confirms. It does nothing in
// lists that aren't of items or when no row is selected.
void Lib_FrmCons3::InformaFaltante()
{
    if (!mConsultaArticulos)
        return;
    const int fila = filaSeleccionada();
    if (fila < 0)
        return;
    // The columns are found by title, so their position in the statement is free; an absent one
    // gives an empty text.
    const int kc = IndiceColumna(QStringLiteral("idarticulo"));
    const int kd = IndiceColumna(QStringLiteral("Descripcion"));
    const QString codigo = kc > 0 ? textoCelda(fila, kc - 1) : QString();
    const QString desc = kd > 0 ? textoCelda(fila, kd - 1) : QString();
    const int r = operador().msgBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ')
                                        + desc.trimmed() + QStringLiteral("\r\ncomo un faltante de stock?"),
                                    Msg::YesNo | Msg::Question, QStringLiteral("Atención!"));
    if (r != Msg::Yes)
        return;
    DB_Dll& db = ModGlobal::gDB();
    // The time is written year first with a fixed pattern, so it doesn't vary with the station's
    // regional settings. The message shows the trimmed code, while the insert takes the cell's
    // text through FormateaCodigo.
    const QString s = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(")
        + DB_Dll::Comillas(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) + QLatin1Char(',')
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)) + QLatin1Char(',') + DB_Dll::Comillas(desc.trimmed())
        + QLatin1Char(',') + DB_Dll::Comillas(db.gUsuario) + QLatin1Char(')');
    db.EjecutaConsultaSQL(s);
}

// ------------------------------------------------------------------ keys

void Lib_FrmCons3::keyPressEvent(QKeyEvent* ev)
{
    // Takes the keys that the focused control has left unused; those of the list and the search
    // boxes are handled earlier, in eventFilter.
    if (ev->key() == Qt::Key_F12) {
        InformaFaltante();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        Aceptar();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool Lib_FrmCons3::eventFilter(QObject* obj, QEvent* ev)
{
    // One filter serves the similar items list, the main list and the search boxes. Returning true
    // stops the key there, so the control itself doesn't act on it as well.
    if (obj == mSimilares && ev->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            EligeSimilar();
            return true;
        }
    }
    if (obj == mLista && ev->type() == QEvent::KeyPress) {
        bool consumida = false;
        teclaLista(static_cast<QKeyEvent*>(ev), &consumida);
        // A key that teclaLista leaves alone goes on to the table view, which keeps its normal
        // navigation.
        if (consumida)
            return true;
    }
    QComboBox* cb = qobject_cast<QComboBox*>(obj);
    // The event may come from the line edit inside an editable box, so the parent is tried too.
    // The mTira test below then leaves out boxes that don't belong to the search strip.
    if (!cb && obj->parent())
        cb = qobject_cast<QComboBox*>(obj->parent());
    if (cb && cb->parentWidget() == mTira) {
        const int i = cb->property("Index").toInt();
        if (ev->type() == QEvent::FocusIn) {
            // Remembered after the box loses the focus: teclaLista sends text typed in the list to
            // this box.
            mIndiceBusqueda = i;
            QPalette p = cb->palette();
            p.setColor(QPalette::Base, QColor(0, 255, 255));
            cb->setPalette(p);
        } else if (ev->type() == QEvent::FocusOut) {
            QPalette p = cb->palette();
            p.setColor(QPalette::Base, Qt::white);
            cb->setPalette(p);
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            switch (ke->key()) {
            case Qt::Key_F5:
                FiltrarF5(i);
                return true;
            case Qt::Key_F12:
                InformaFaltante();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Aceptar();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                // The key is used up by the change of focus, so the first press enters the list
                // and the next one moves the selection.
                mLista->setFocus();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Handles the list's keys and reports through consumida whether the view may still see them. The
// order counts: marks, choice and quantities are tested first, and what remains is taken as search
// text.
void Lib_FrmCons3::teclaLista(QKeyEvent* ev, bool* consumida)
{
    const int fila = filaSeleccionada();
    // Qt flags keys of the numeric pad with a modifier of their own; without this its Insert and
    // Delete would not count as unmodified.
    const Qt::KeyboardModifiers mods = ev->modifiers() & ~Qt::KeypadModifier;
    // Without check boxes the space falls through to the end and is typed into the search box like
    // any other character.
    if (ev->key() == Qt::Key_Space && CheckBoxes) {
        if (fila >= 0)
            mModelo->setMarca(fila, mModelo->marca(fila) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        *consumida = true;
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        *consumida = true;
        Aceptar();
        return;
    }
    if (ev->key() == Qt::Key_F12) {
        *consumida = true;
        InformaFaltante();
        return;
    }
    const int kCant = IndiceColumna(QStringLiteral("**Cantidad**"));
    // Insert adds one to the quantity and Shift+Insert asks for it. Both need UsaCantidades, a
    // column titled **Cantidad** and a selected row.
    if (UsaCantidades && ev->key() == Qt::Key_Insert && kCant > 0 && fila >= 0) {
        *consumida = true;
        const int c = kCant - 1;
        if (fila >= mModelo->rowCount() || c >= mModelo->columnCount())
            return;
        if (mods == Qt::ShiftModifier) {
            const auto r = operador().inputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                               QStringLiteral("Carga de Datos"), mModelo->texto(fila, c));
            // A box closed without an answer counts as 0.
            mModelo->setTexto(fila, c, ConsultaLista::cantidadDosDecimales(r ? leeCantidadRegional(*r) : 0.0));
        } else if (mods == Qt::NoModifier) {
            // Reads the cell in regional form, adds one and writes it back, so a quantity of 2
            // becomes 3.
            mModelo->setTexto(fila, c,
                              ConsultaLista::cantidadUnDecimal(leeCantidadRegional(mModelo->texto(fila, c)) + 1));
        }
        mModelo->setMarcable(true);
        // Aceptar collects quantities from checked rows alone, so a row given one is checked here.
        mModelo->setMarca(fila, Qt::Checked);
        return;
    }
    if (UsaCantidades && ev->key() == Qt::Key_Delete && mods == Qt::NoModifier && kCant > 0 && fila >= 0) {
        *consumida = true;
        const int c = kCant - 1;
        if (fila >= mModelo->rowCount() || c >= mModelo->columnCount())
            return;
        // The reverse of Insert: 3 becomes 2. From 1 it reaches 0, and the row is unchecked and
        // drops out of the result.
        const double v = leeCantidadRegional(mModelo->texto(fila, c)) - 1;
        mModelo->setTexto(fila, c, ConsultaLista::cantidadUnDecimal(v));
        // Reads the cell again, so the test uses the value as written and shown, not the unrounded
        // v.
        if (leeCantidadRegional(mModelo->texto(fila, c)) <= 0) {
            mModelo->setMarcable(true);
            mModelo->setMarca(fila, Qt::Unchecked);
            // Puts back a plain 0, so a quantity such as 0.5 less one doesn't stay negative.
            mModelo->setTexto(fila, c, ConsultaLista::cantidadDosDecimales(0));
        }
        return;
    }
    // Typing in the list goes on in the last search box.
    QComboBox* cb = CmbSearch(mIndiceBusqueda);
    // Without a search box the key isn't consumed and goes on to the view.
    if (!cb)
        return;
    if (ev->key() == Qt::Key_Backspace) {
        *consumida = true;
        QString t = cb->currentText();
        t.chop(1);
        // The focus moves along with the text, so the following keys reach the box directly.
        // setEditText leaves the cursor at the end, where typing continues.
        cb->setFocus();
        cb->setEditText(t);
        return;
    }
    const QString texto = ev->text();
    // Arrow keys bring no text and Ctrl combinations bring control characters; neither passes this
    // test, so they stay with the list.
    if (!texto.isEmpty() && texto.at(0).isPrint()) {
        *consumida = true;
        cb->setFocus();
        // The character is appended by hand because the key is consumed here and the box doesn't
        // receive it.
        cb->setEditText(cb->currentText() + texto);
    }
}
