#include "ui/convenciones.h"

#include "platform/controles.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

namespace Convenciones {

namespace {
struct Clase {
    const char* qt;
    const char* vb;
};
// Most derived first: a class is looked up along its inheritance chain.
constexpr Clase kTabla[] = {
    {"QPushButton", "CommandButton"},
    {"QLabel", "Label"},
    {"QLineEdit", "TextBox"},
    {"QTextEdit", "TextBox"},
    {"QPlainTextEdit", "TextBox"},
    {"QCheckBox", "CheckBox"},
    {"QRadioButton", "OptionButton"},
    {"QComboBox", "ComboBox"},
    {"QListWidget", "ListBox"},
    {"QListView", "ListBox"},
    {"QTabWidget", "SSTab"},
    {"QTreeWidget", "ListView"},
    {"QTreeView", "ListView"},
    {"QTableWidget", "MSFlexGrid"},
    {"QTableView", "MSFlexGrid"},
    {"QGroupBox", "Frame"},
};

// The inner widgets of a composite control (the editor of a combo box, the
// viewport and scroll bars of a list, the tab bar, a custom control's own
// parts) are not controls of the window.
bool tieneControles(const QWidget* w, const QString& tipo)
{
    if (tipo == QLatin1String("Frame") || tipo == QLatin1String("SSTab")
        || tipo == QLatin1String("PictureBox"))
        return true;
    if (!tipo.isEmpty())
        return false;
    if (qobject_cast<const QScrollArea*>(w))
        return true;
    return !(qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
             || qobject_cast<const QTabBar*>(w) || qobject_cast<const QStatusBar*>(w)
             || qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w));
}

void recorre(const QObject* padre, QList<QWidget*>& out)
{
    for (QObject* o : padre->children()) {
        if (!o->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(o);
        if (w->isWindow())
            continue;   // a window of its own is not a control of this one
        if (qobject_cast<QTabBar*>(w) && qobject_cast<const QTabWidget*>(padre))
            continue;
        out << w;
        if (tieneControles(w, TipoVB(w)))
            recorre(w, out);
    }
}
}  // namespace

QString TipoVB(const QWidget* w)
{
    if (!w)
        return {};
    const QVariant propio = w->property("TipoVB");
    if (propio.isValid() && !propio.toString().isEmpty())
        return propio.toString();
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        for (const Clase& c : kTabla)
            if (qstrcmp(m->className(), c.qt) == 0)
                return QString::fromLatin1(c.vb);
    return {};
}

QList<QWidget*> Controles(const QWidget* ventana)
{
    QList<QWidget*> out;
    if (ventana)
        recorre(ventana, out);
    return out;
}

// The properties themselves belong to the controls layer.
bool EsArrayDeControles(const QWidget* w) { return w && w->property(Controles::kIndex).isValid(); }
int Indice(const QWidget* w) { return Controles::Index(w); }
QString DataField(const QWidget* w) { return Controles::DataField(w); }
QString Tag(const QWidget* w) { return Controles::Tag(w); }

}  // namespace Convenciones
