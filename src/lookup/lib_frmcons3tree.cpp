/*
 * Builds a tree of codes and descriptions from a statement's rows and hands back the code or codes
 * the operator chooses. Form_Load needs sql set beforehand and picks one of two builders: one
 * reads each parent from a column, the other finds it by code prefix. Both add nodes through
 * agregaNodo, which keeps mNodos (key to node) and mClaves (keys in load order) in step; searching
 * and accepting work from these. Every key is the code with an "A" in front, and the root is plain
 * "A". mMarcando is raised while the code itself changes the tree, so that MarcarNodo ignores
 * those changes.
 */
#include "lookup/lib_frmcons3tree.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <functional>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/sqltokenizer.h"
#include "platform/operador.h"
#include "platform/busqueda.h"

namespace {
// Fifteen twips make a pixel at 96 dots per inch, and the division drops any remainder: 5910 gives
// 394.
int pxFrmcons3tree(int twips) { return twips / 15; }

// Runs `paso` under the common error dialog: retry repeats it, ignore goes
// on; any other answer returns false so the caller leaves.
bool conReintento(const QString& rutina, const std::function<void()>& paso)
{
    while (true) {
        try {
            // A retry runs the step again from its beginning, so a step must throw before it
            // changes anything that cannot be done twice.
            paso();
            return true;
        } catch (const std::exception& e) {
            const int r = ModGlobal::TratamientoError(ModGlobal::NumeroError(e), QString::fromUtf8(e.what()),
                                                     QStringLiteral("Lib_FrmCons3Tree"), 18, rutina);
            if (r == Msg::Retry)
                continue;
            return r == Msg::Ignore;
        }
    }
}

// The operator's text inside a LIKE literal: apostrophes doubled and the
// wildcards taken literally.
QString patronLike(const QString& t)
{
    // A wildcard goes inside brackets so that LIKE matches the character itself: 5%_O'B becomes
    // 5[%][_]O''B. A closing bracket alone has no special meaning and passes unchanged.
    QString out;
    for (const QChar c : t) {
        if (c == u'%' || c == u'_' || c == u'[')
            out += u'[' + QString(c) + u']';
        else if (c == u'\'')
            out += QStringLiteral("''");
        else
            out += c;
    }
    return out;
}
}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(pxFrmcons3tree(5910), pxFrmcons3tree(4530));
    mCombo = new QComboBox(this);
    mCombo->setObjectName(QStringLiteral("CmbSearch"));
    mCombo->setProperty("Index", 0);
    mCombo->setEditable(true);
    // Text typed into the box is a search and must not become an entry of its list when Enter is
    // pressed.
    mCombo->setInsertPolicy(QComboBox::NoInsert);
    mCombo->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    Busqueda::VigilaCaja(mCombo, QStringLiteral("Buscar"));
    mCombo->setGeometry(0, 0, pxFrmcons3tree(5895), pxFrmcons3tree(315));
    mTree = new QTreeWidget(this);
    mTree->setObjectName(QStringLiteral("TreeV"));
    mTree->setHeaderHidden(true);
    mTree->setRootIsDecorated(true);
    mTree->setGeometry(0, pxFrmcons3tree(330), pxFrmcons3tree(5895), pxFrmcons3tree(3705));
    auto boton = [this](const char* nombre, const char* texto, int x) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(pxFrmcons3tree(x), pxFrmcons3tree(4095), pxFrmcons3tree(1695), pxFrmcons3tree(375));
        return b;
    };
    mCmdAceptar = boton("CmdAceptar", "&Aceptar", 120);
    mCmdCancelar = boton("CmdCancelar", "&Cancelar", 2040);
    mCmdNueva = boton("CmdNueva", "&Nueva Busqueda", 3915);
    mCmdAceptar->setDefault(true);
    connect(mCmdAceptar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::Aceptar);
    connect(mCmdCancelar, &QPushButton::clicked, this, &Lib_FrmCons3Tree::Cancelar);
    connect(mCmdNueva, &QPushButton::clicked, this, &Lib_FrmCons3Tree::NuevaBusqueda);
    connect(mTree, &QTreeWidget::itemDoubleClicked, this, [this] { Aceptar(); });
    // This signal also comes when the code sets a check state, which is why MarcarNodo tests
    // mMarcando first.
    connect(mTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) { MarcarNodo(it); });
    connect(mCombo, &QComboBox::editTextChanged, this, &Lib_FrmCons3Tree::Buscar);
    // In an editable combo box the key presses normally reach the inner line edit, so both objects
    // are watched.
    mCombo->installEventFilter(this);
    if (mCombo->lineEdit())
        mCombo->lineEdit()->installEventFilter(this);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

// The third column is the parent: the highest code that sorts before this one and is shorter once
// trimmed. With 01, 0101 and 0102, the last gets 01, while 01 itself gets Null and hangs from the
// root. Ordering by IdFamilia puts a parent before its children, as ArmarTreeVFamilias needs.
QString Lib_FrmCons3Tree::sentenciaFamilias()
{
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                          "Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
                          "ORDER BY IdFamilia");
}

// Returns -1 when no key begins `clave`. With the keys A, A1 and A11, the key A112 gives index 2
// and A2 gives index 0.
int Lib_FrmCons3Tree::padreDe(const QStringList& claves, const QString& clave)
{
    int mejor = -1;
    for (int i = 0; i < claves.size(); ++i) {
        const QString& k = claves[i];
        if (k.size() <= clave.size() && clave.startsWith(k, Qt::CaseInsensitive) &&
            (mejor < 0 || k.size() > claves[mejor].size()))
            mejor = i;
    }
    return mejor;
}

void Lib_FrmCons3Tree::limpia()
{
    // Clearing the widget deletes its items, so the two key containers are emptied with it;
    // otherwise mNodos would keep dangling pointers.
    mMarcando = true;
    mTree->clear();
    mNodos.clear();
    mClaves.clear();
    mMarcando = false;
}

// Starts a fresh tree. The root's key "A" begins every other key, so padreDe has at least this
// node to offer.
QTreeWidgetItem* Lib_FrmCons3Tree::raiz()
{
    limpia();
    mMarcando = true;
    auto* r = new QTreeWidgetItem(mTree, QStringList{QStringLiteral("Consulta...")});
    // An item shows a check box only once it has been given a check state.
    if (CheckBoxes)
        r->setCheckState(0, Qt::Unchecked);
    mNodos.insert(QStringLiteral("A"), r);
    mClaves << QStringLiteral("A");
    r->setExpanded(true);
    mMarcando = false;
    return r;
}

// Adds one node and registers it in both containers. The text has the form "code - description",
// which Buscar splits again at the hyphen.
void Lib_FrmCons3Tree::agregaNodo(const QString& codigo, const QString& descripcion, QTreeWidgetItem* padre)
{
    const QString clave = QStringLiteral("A") + codigo;
    // The test comes before the item is created, so a refused row leaves nothing behind. An empty
    // code is refused too, since its key would equal the root's.
    if (mNodos.contains(clave))
        throw std::runtime_error(("Ya existe un nodo con la clave " + clave).toStdString());
    mMarcando = true;
    auto* n = new QTreeWidgetItem(padre, QStringList{codigo + QStringLiteral(" - ") + descripcion});
    if (CheckBoxes)
        n->setCheckState(0, Qt::Unchecked);
    mMarcando = false;
    mNodos.insert(clave, n);
    mClaves << clave;
}

// Empties the results and rebuilds the tree. A mention of the families view in sql, in upper or
// lower case, selects the families builder.
void Lib_FrmCons3Tree::Form_Load()
{
    conReintento(QStringLiteral("FORM_LOAD"), [this] {
        Valores = QVariantList();
        limpia();
        if (sql.contains(QStringLiteral("v_ta_familias"), Qt::CaseInsensitive))
            ArmarTreeVFamilias();
        else
            ArmarTreeVAutomatico();
    });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    const QString rutina = QStringLiteral("ArmarTreeVFamilias");
    QTreeWidgetItem* r = raiz();
    // The caller's statement only served to choose this builder; from here on sql holds the
    // families statement.
    sql = sentenciaFamilias();
    AdoRecordset rs;
    if (!conReintento(rutina, [&] { ModGlobal::gDB().AbrirRecordset(sql, rs); }))
        return;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Each row has its own retry dialog: ignoring an error skips that row alone, while any
        // answer but retry or ignore ends the load and keeps the nodes already added.
        const bool sigue = conReintento(rutina, [&] {
            const QVariant cod = rs.value(0);
            if (cod.isNull())
                throw std::runtime_error("Uso no válido de Null");
            const QVariant pariente = rs.value(2);
            QTreeWidgetItem* padre = r;
            // A Null parent means the root. A parent that is named but not loaded yet is an error,
            // so parents have to come first in the recordset.
            if (!pariente.isNull()) {
                padre = mNodos.value(QStringLiteral("A") + pariente.toString());
                if (!padre)
                    throw std::runtime_error(("No se encontró el elemento " + pariente.toString()).toStdString());
            }
            agregaNodo(cod.toString(), rs.value(1).toString(), padre);
        });
        if (!sigue)
            return;
    }
}

// Hangs each row from the longest code loaded so far that begins its own. Codes 1, 11 and 112 in
// that order make a chain of three; if 112 came before 11 it would hang from 1 and stay there.
void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    const QString rutina = QStringLiteral("ArmarTreeVAutomatico");
    raiz();
    AdoRecordset rs;
    if (!conReintento(rutina, [&] { ModGlobal::gDB().AbrirRecordset(sql, rs); }))
        return;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const bool sigue = conReintento(rutina, [&] {
            const QVariant cod = rs.value(0);
            if (cod.isNull())
                throw std::runtime_error("Uso no válido de Null");
            const QString codigo = cod.toString();
            const int p = padreDe(mClaves, QStringLiteral("A") + codigo);
            // The second column is optional, and a statement with only one gives nodes without a
            // description.
            agregaNodo(codigo, rs.fieldCount() > 1 ? rs.value(1).toString() : QString(),
                       mNodos.value(mClaves.value(p, QStringLiteral("A"))));
        });
        if (!sigue)
            return;
    }
}

// Reloads from the current sql with the prefix builder, whichever builder made the tree before.
void Lib_FrmCons3Tree::NuevaBusqueda()
{
    Valores = QVariantList();
    ArmarTreeVAutomatico();
}

// Selects the first node, in load order, whose code or description begins with the text, ignoring
// case. For "0101 - Tornillos" both "01" and "torn" match. An empty text matches the first key,
// the root.
void Lib_FrmCons3Tree::Buscar(const QString& texto)
{
    for (const QString& k : mClaves) {
        QTreeWidgetItem* n = mNodos.value(k);
        const QString t = n->text(0);
        const int guion = t.indexOf(u'-');
        const QString cod = guion < 0 ? QString() : t.left(guion).trimmed();
        const QString desc = (guion < 0 ? t : t.mid(guion + 1)).trimmed();
        // A match on the code needs no further test and falls through to the selection below;
        // otherwise the description decides.
        if (cod.left(texto.size()).compare(texto, Qt::CaseInsensitive) == 0 && cod.size() >= texto.size()) {
        } else if (!(desc.size() >= texto.size() && desc.left(texto.size()).compare(texto, Qt::CaseInsensitive) == 0)) {
            continue;
        }
        for (QTreeWidgetItem* a = n->parent(); a; a = a->parent())
            a->setExpanded(true);
        mTree->setCurrentItem(n);
        mTree->scrollToItem(n);
        return;
    }
}

// Adds a filter on the Descripcion column to the statement and reloads. The new condition goes
// between the head and the ORDER BY tail: "SELECT ... FROM T ORDER BY Codigo" with the text ab
// becomes "... FROM T where Descripcion like '%ab%' ORDER BY Codigo". A second F5 joins its
// condition with "and", so the filters add up.
void Lib_FrmCons3Tree::FiltrarF5()
{
    mCola.clear();
    const QString campo = QStringLiteral("Descripcion");
    // cut where the statement says ORDER BY, never inside an earlier filter's text
    const qsizetype i = sqltok::findKeyword(sql, QLatin1StringView("ORDER"), QLatin1StringView("BY"));
    if (i >= 0) {
        mCola = sql.mid(i);
        mCabeza = sql.left(i);
    } else if (mCabeza.isEmpty()) {
        mCabeza = sql;
    }
    const QString une = sqltok::findKeyword(mCabeza, QLatin1StringView("WHERE")) >= 0 ? QStringLiteral(" and ")
                                                                                     : QStringLiteral(" where ");
    const QString nueva = mCabeza + une + campo + QStringLiteral(" like '%") + patronLike(mCombo->currentText()) +
                          QStringLiteral("%' ") + mCola;
    sql = nueva;
    // Without the block, emptying the box would run Buscar on an empty text and select the root.
    mCombo->blockSignals(true);
    mCombo->setEditText(QString());
    mCombo->blockSignals(false);
    mCabeza = nueva;
    Form_Load();
}

// Copies the changed node's check state to its descendants; its ancestors are left alone.
void Lib_FrmCons3Tree::MarcarNodo(QTreeWidgetItem* nodo)
{
    if (mMarcando || !nodo || !CheckBoxes)
        return;
    mMarcando = true;
    const Qt::CheckState estado = nodo->checkState(0);
    std::function<void(QTreeWidgetItem*, int)> baja = [&](QTreeWidgetItem* n, int nivel) {
        // The levels passed down are 1 to 6, so the state reaches six generations below the node
        // and stops there.
        if (nivel > 6)
            return;
        for (int i = 0; i < n->childCount(); ++i) {
            n->child(i)->setCheckState(0, estado);
            baja(n->child(i), nivel + 1);
        }
    };
    baja(nodo, 1);
    mMarcando = false;
}

// Turns the selection into results according to CampoDevuelto, compared without regard to case,
// and closes the window. Without check boxes one value goes to ValorDevuelto, and a field not
// listed here leaves it unchanged. With them the ticked codes are appended to Valores in load
// order.
void Lib_FrmCons3Tree::Aceptar()
{
    const QString rutina = QStringLiteral("CmdAceptar_Click");
    const QString campo = CampoDevuelto.trimmed();
    auto igual = [&](const char* n) { return campo.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    // Looks the code up in a table and yields that row's CampoDevuelto column, with Null turned
    // into an empty text. When the code is not found it returns false and *valor stays as it was.
    auto busca = [&](const char* tabla, const char* columna, const QString& codigo, QVariant* valor) {
        AdoRecordset rs;
        if (!ModGlobal::gDB().ExisteEnTabla(QString::fromLatin1(tabla), codigo, QString::fromLatin1(columna), &rs, 8))
            return false;
        const QVariant v = rs.value(CampoDevuelto);
        *valor = v.isNull() ? QVariant(QString()) : v;
        return true;
    };
    if (!CheckBoxes) {
        QString codigo;
        bool sigue = conReintento(rutina, [&] {
            QTreeWidgetItem* n = mTree->currentItem();
            if (!n)
                throw std::runtime_error("No hay un elemento seleccionado");
            // A reverse search by pointer gives the key, and mid(1) drops its leading "A". The
            // root therefore gives an empty code.
            codigo = mNodos.key(n).mid(1);
        });
        if (!sigue)
            return;
        sigue = conReintento(rutina, [&] {
            QVariant v;
            if (igual("IDFAMILIA")) {
                ValorDevuelto = busca("@admin_V_TA_FAMILIAS", "IDFAMILIA", codigo, &v) ? v : QVariant(QString());
            } else if (igual("IDPOSICION")) {
                ValorDevuelto = busca("MA_POSICIONES", "IDPOSICION", codigo, &v) ? v : QVariant(QString());
            } else if (igual("IDLISTA")) {
                // a price list: the node's own code (the statement's first column)
                ValorDevuelto = codigo;
            } else if (igual("CODIGO")) {
                // A code may be a cost centre or an account; the accounts are searched only when
                // the cost centres lack it.
                if (busca("TA_CCOSTO", "CODIGO", codigo, &v) || busca("MA_CUENTAS", "CODIGO", codigo, &v))
                    ValorDevuelto = v;
                else
                    ValorDevuelto = QString();
            }
        });
        if (!sigue)
            return;
    } else {
        if (!Valores)
            Valores = QVariantList();
        for (const QString& k : mClaves) {
            QTreeWidgetItem* n = mNodos.value(k);
            if (n->checkState(0) != Qt::Checked)
                continue;
            const QString codigo = k.mid(1);
            // The answer is not checked: a code whose look-up fails and is not retried is left
            // out, and the remaining ticks are still processed.
            conReintento(rutina, [&] {
                QVariant v;
                if (igual("IDFAMILIA") || igual("CODIGO"))
                    Valores->append(codigo.trimmed());
                else if (igual("IDPOSICION") && busca("MA_POSICIONES", "IDPOSICION", codigo, &v))
                    Valores->append(v);
            });
        }
    }
    accept();
}

// Leaves an empty value and no list at all, which a caller can tell from the empty list Form_Load
// sets. The base class reject is named outright because this class's own reject() calls back here.
void Lib_FrmCons3Tree::Cancelar()
{
    ValorDevuelto = QString();
    Valores.reset();
    QDialog::reject();
}

// Qt sends Escape and the window's close button here, so both clear the results just as the button
// does.
void Lib_FrmCons3Tree::reject() { Cancelar(); }

bool Lib_FrmCons3Tree::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::KeyPress && (obj == mCombo || obj == mCombo->lineEdit())) {
        const int k = static_cast<QKeyEvent*>(ev)->key();
        if (k == Qt::Key_F5) {
            try {
                FiltrarF5();
            } catch (...) {
            }
            return true;
        }
        if (k == Qt::Key_Down || k == Qt::Key_Up || k == Qt::Key_PageDown || k == Qt::Key_PageUp) {
            // This key press only moves the focus; the next one moves the selection in the tree.
            mTree->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}
