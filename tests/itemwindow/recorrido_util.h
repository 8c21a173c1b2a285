#pragma once
// A clerk who only looks: every tab of a window clicked on its tab bar,
// nested tabs included, and every box shown on it given Enter (clicked
// first when Enter from the box before did not bring the cursor there),
// nothing typed.  The boxes outside every tab come first.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <cmath>
#include <functional>

#include "volcado_util.h"

namespace recorridotest {

// The tab widget nearest above `w` (itself excluded); none when outside any.
inline QTabWidget* pestanasDe(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p))
            return t;
    return nullptr;
}

// The visible, enabled one-line boxes of `raiz` that belong to `pestanas`
// (none: to no tab widget), in the window's focus order; the editor of a
// list and multi-line notes are no such boxes.
inline QList<QLineEdit*> cajasDe(QWidget* raiz, const QTabWidget* pestanas)
{
    QSet<QLineEdit*> candidatas;
    for (QLineEdit* e : raiz->findChildren<QLineEdit*>()) {
        if (!e->isVisible() || !e->isEnabled() || qobject_cast<QComboBox*>(e->parentWidget())
            || pestanasDe(e) != pestanas || !(e->focusPolicy() & Qt::ClickFocus))
            continue;
        candidatas.insert(e);
    }
    QList<QLineEdit*> r;
    QWidget* inicio = raiz->window();
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio && r.size() < candidatas.size();
         w = w->nextInFocusChain())
        if (auto* e = qobject_cast<QLineEdit*>(w); e && candidatas.contains(e) && !r.contains(e))
            r << e;
    for (QLineEdit* e : candidatas)
        if (!r.contains(e))
            r << e;
    return r;
}

// What the walk reports: each box given Enter, and where Enter took the
// cursor.
struct Observador {
    std::function<void(QLineEdit* caja)> antesDeEnter = [](QLineEdit*) {};
    std::function<void(QLineEdit* caja, QWidget* destino)> despuesDeEnter = [](QLineEdit*, QWidget*) {};
};

inline void enterEnCajas(QWidget* raiz, const QTabWidget* pestanas, const Observador& o)
{
    for (QLineEdit* caja : cajasDe(raiz, pestanas)) {
        // A box an earlier Enter hid or locked is passed by.
        if (!caja->isVisible() || !caja->isEnabled())
            continue;
        if (QApplication::focusWidget() != caja) {
            QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(2, caja->height() / 2));
            if (QApplication::focusWidget() != caja)
                caja->setFocus(Qt::MouseFocusReason);
        }
        if (QApplication::focusWidget() != caja)
            continue;
        o.antesDeEnter(caja);
        QTest::keyClick(caja, Qt::Key_Return);
        o.despuesDeEnter(caja, QApplication::focusWidget());
    }
}

inline void recorrePestanas(QTabWidget* t, const Observador& o)
{
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabEnabled(i) || !t->isVisible() || !t->tabBar()->isVisible())
            continue;
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
        if (t->currentIndex() != i)
            continue;   // the window kept its tab
        QWidget* pagina = t->widget(i);
        enterEnCajas(pagina, t, o);
        for (QTabWidget* hija : pagina->findChildren<QTabWidget*>())
            if (pestanasDe(hija) == t)
                recorrePestanas(hija, o);
    }
}

// The whole walk of `ventana`; the first tab of each tab widget shown again
// at the end, as the clerk leaves it.
inline void recorre(QWidget* ventana, const Observador& o = {})
{
    enterEnCajas(ventana, nullptr, o);
    for (QTabWidget* t : ventana->findChildren<QTabWidget*>())
        if (!pestanasDe(t))
            recorrePestanas(t, o);
}

// A dumped row ("TABLA: COL=valor, ...") as its table and columns.
inline QString tablaDe(const QString& fila) { return fila.mid(2, fila.indexOf(QLatin1Char(':')) - 2); }
inline QHash<QString, QString> columnasDe(const QString& fila)
{
    QHash<QString, QString> r;
    const QString resto = fila.mid(fila.indexOf(QLatin1Char(':')) + 2);
    for (const QString& par : resto.split(QStringLiteral(", "))) {
        const qsizetype i = par.indexOf(QLatin1Char('='));
        if (i > 0)
            r.insert(par.left(i), par.mid(i + 1));
    }
    return r;
}

// A change the price recalculation makes by itself, kept out of the
// comparison: an item row whose only change is its sale class price,
// empty before, now its stored cost with its stored mark-up (Enter through
// the VAT rate recalculates the prices).
using Permitido = std::function<bool(const QString& tabla, const QHash<QString, QString>& antes,
                                     const QHash<QString, QString>& despues)>;
inline bool ClaseVentaDesdeUtilidad(const QString& tabla, const QHash<QString, QString>& a,
                                    const QHash<QString, QString>& d)
{
    if (tabla != QLatin1String("V_TARMENO"))
        return false;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (it.key() != QLatin1String("PRECIO4") && d.value(it.key()) != it.value())
            return false;
    if (a.value(QStringLiteral("PRECIO4")) != QLatin1String("<NULL>") || a.value(QStringLiteral("UTILIDAD")) == "<NULL>")
        return false;
    const double esperado = a.value(QStringLiteral("COSTO")).toDouble()
                            * (1.0 + a.value(QStringLiteral("UTILIDAD")).toDouble() / 100.0);
    return std::abs(d.value(QStringLiteral("PRECIO4")).toDouble() - esperado) < 0.006;
}

// The rows of the database that differ from `antes` but the changes
// `permitido` accepts, the search index's own tables (a mirror of the item
// rows written) told once each when any other row changed.
inline std::string cambios(const QStringList& antes, const QStringList& despues, const Permitido& permitido = {})
{
    QStringList diferencias = volcadotest::Diferencias(antes, despues);
    if (permitido) {
        QStringList quitadas, nuevas;
        for (const QString& l : diferencias)
            (l.startsWith(QLatin1Char('-')) ? quitadas : nuevas) << l;
        QStringList quedan;
        bool otras = false;
        for (const QString& q : quitadas) {
            if (q.contains(QLatin1String("VL_TRIGRAMAS")))
                continue;
            const auto a = columnasDe(q);
            bool aceptada = false;
            for (const QString& n : nuevas) {
                const auto d = columnasDe(n);
                if (tablaDe(n) == tablaDe(q) && d.value(QStringLiteral("ID")) == a.value(QStringLiteral("ID"))
                    && permitido(tablaDe(q), a, d)) {
                    nuevas.removeOne(n);
                    aceptada = true;
                    break;
                }
            }
            if (!aceptada) {
                quedan << q;
                otras = true;
            }
        }
        for (const QString& n : nuevas)
            if (!n.contains(QLatin1String("VL_TRIGRAMAS"))) {
                quedan << n;
                otras = true;
            }
        diferencias = otras ? quedan : QStringList();
    }
    QStringList r;
    for (QString l : diferencias) {
        if (l.contains(QLatin1String("VL_TRIGRAMAS")))
            l = l.left(l.indexOf(QLatin1Char(':'))) + QStringLiteral(": (search index)");
        if (!r.contains(l))
            r << l;
    }
    return r.join(QLatin1Char('\n')).toStdString();
}

}  // namespace recorridotest
