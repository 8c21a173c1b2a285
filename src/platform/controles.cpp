/*
 * Works on bound controls through dynamic properties kept on the widgets themselves, so there is
 * no separate table of bindings to keep in step. Array collects the indexed elements of a window,
 * PreparaControles leaves the column kind on each bound one, and FiltraTecla reads that kind back
 * through Tipo for each character typed. ControlDe and LimpiaControles go by DataField instead. A
 * widget without the properties counts as unbound, outside an array and of kind Texto.
 */
#include "platform/controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

namespace Controles {

QString DataField(const QWidget* w) { return w ? w->property(kDataField).toString() : QString(); }
QString Tag(const QWidget* w) { return w ? w->property(kTag).toString() : QString(); }

int Index(const QWidget* w)
{
    if (!w)
        return -1;
    // A property never set gives an invalid variant, and a text such as "x" fails the conversion;
    // both end as -1. A property holding the text "3" still gives 3.
    const QVariant v = w->property(kIndex);
    bool ok = false;
    const int i = v.toInt(&ok);
    return v.isValid() && ok ? i : -1;
}

void setDataField(QWidget* w, const QString& campo) { w->setProperty(kDataField, campo); }
void setTag(QWidget* w, const QString& tag) { w->setProperty(kTag, tag); }
void setIndex(QWidget* w, int index) { w->setProperty(kIndex, index); }

TipoColumna Tipo(const QWidget* w)
{
    if (!w)
        return TipoColumna::Texto;
    const QVariant v = w->property(kTipoColumna);
    return v.isValid() ? TipoColumna(v.toInt()) : TipoColumna::Texto;
}

QList<QWidget*> Array(const QWidget* ventana, const QString& nombre)
{
    QList<QWidget*> out;
    if (!ventana)
        return out;
    for (QWidget* w : ventana->findChildren<QWidget*>(nombre))
        if (Index(w) >= 0)
            out << w;
    // Stable, so elements sharing an index keep the order in which findChildren returned them.
    std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) { return Index(a) < Index(b); });
    return out;
}

QWidget* ControlDe(const QString& campo, const QList<QWidget*>& array)
{
    QWidget* mejor = nullptr;
    for (QWidget* w : array) {
        if (!w || DataField(w).compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        // Looks for the lowest index itself, so the list need not be sorted; on equal indices the
        // earlier element of the list stays.
        if (!mejor || Index(w) < Index(mejor))
            mejor = w;
    }
    return mejor;
}

int IndiceControl(const QString& campo, const QList<QWidget*>& array)
{
    QWidget* w = ControlDe(campo, array);
    return w ? Index(w) : -1;
}

void LimpiaControles(QWidget* ventana, int modo, const QString& campoClave)
{
    if (!ventana)
        return;
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const QString campo = DataField(w);
        if (campo.isEmpty())
            continue;
        if (modo == 1 && campo.compare(campoClave, Qt::CaseInsensitive) == 0)
            continue;
        // A bound widget of a class outside this chain keeps its content.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(QString());
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setPlainText(QString());
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            p->setPlainText(QString());
        else if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setCheckState(Qt::Unchecked);
        else if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentIndex(-1);
    }
}

void PreparaControles(const QList<QWidget*>& array, const QList<Columna>& columnas)
{
    for (QWidget* w : array) {
        const QString campo = DataField(w);
        if (campo.isEmpty())
            continue;
        const auto it = std::find_if(columnas.begin(), columnas.end(), [&](const Columna& c) {
            return c.nombre.compare(campo, Qt::CaseInsensitive) == 0;
        });
        if (it == columnas.end())
            continue;
        // Stored on any bound widget, not only on line edits, because FiltraTecla asks for the
        // kind whatever the class.
        w->setProperty(kTipoColumna, int(it->tipo));
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const bool texto = it->tipo == TipoColumna::Texto;
            // 32767 is QLineEdit's own default; setting it again lifts a limit left by an earlier
            // table. A text longer than the new limit is cut by Qt.
            e->setMaxLength(texto && it->largo > 0 ? it->largo : 32767);
        }
    }
}

// These are the character codes of carriage return and tab, not Qt::Key values, so a key taken
// from a QKeyEvent must be translated first.
bool EsTeclaDeAvance(int keyCode) { return keyCode == 13 || keyCode == 9; }

void AvanzaFoco(int keyCode, QWidget* desde)
{
    if (!EsTeclaDeAvance(keyCode))
        return;
    if (!desde)
        desde = QApplication::focusWidget();
    if (!desde)
        return;
    QWidget* ventana = desde->window();
    // The focus chain is a ring, so the walk ends on coming back to the start; when nothing
    // qualifies, the focus stays where it was.
    for (QWidget* w = desde->nextInFocusChain(); w && w != desde; w = w->nextInFocusChain()) {
        if (w->window() != ventana)
            continue;
        // The whole TabFocus mask is tested, so StrongFocus qualifies too. A widget with a focus
        // proxy is passed over because setFocus on it would land on another widget.
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled()
            && w->isVisibleTo(ventana) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QString SeparadorDecimal() { return QLocale().decimalPoint(); }

namespace {
QString textoDe(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    return {};
}
bool esDigito(int k) { return k >= '0' && k <= '9'; }
}  // namespace

int FiltraTecla(QWidget* control, int keyAscii)
{
    if (keyAscii < 32)
        return keyAscii;
    switch (Tipo(control)) {
    case TipoColumna::Texto:
        return keyAscii;
    case TipoColumna::Entero:
        return esDigito(keyAscii) || keyAscii == '-' ? keyAscii : 0;
    case TipoColumna::Fecha:
        return esDigito(keyAscii) || keyAscii == '/' || keyAscii == '-' ? keyAscii : 0;
    case TipoColumna::Decimal: {
        if (esDigito(keyAscii) || keyAscii == '-')
            return keyAscii;
        if (keyAscii == '.' || keyAscii == ',') {
            const QChar sep = SeparadorDecimal().at(0);
            // With a decimal comma, typing "." in "12" inserts ",", while in "12,5" it is dropped.
            return textoDe(control).contains(sep) ? 0 : sep.unicode();
        }
        return 0;
    }
    }
    // Reached only when the property holds a number outside the enum, since Tipo casts it without
    // a range check; the character then passes.
    return keyAscii;
}

}  // namespace Controles
