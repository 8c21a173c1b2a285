#pragma once
// The variants window in tests: loaded as its opener leaves it, shown
// offscreen, its grid read, and its tabs and list boxes used as an
// operator does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVariantMap>
#include <vector>

#include "../support/testsupport.h"
#include "platform/flexgrid.h"
#include "variants/frmarttalles.h"

namespace variantestest {

inline long fondo(FlexGrid* g, int fila, int col)
{
    return g->modelo().estilo(fila, col).backColor;
}

// The codes of the rows, without the empty last one.
inline QStringList codigos(FlexGrid* g)
{
    QStringList r;
    for (int f = 1; f < g->Rows() - 1; ++f)
        r << g->TextMatrix(f, FilasVariantes::kColCodigo);
    return r;
}

inline int filaDe(FlexGrid* g, const QString& codigo)
{
    for (int f = 1; f < g->Rows(); ++f)
        if (g->TextMatrix(f, FilasVariantes::kColCodigo) == codigo)
            return f;
    return -1;
}

inline QPoint centro(FlexGrid* g, int fila, int col)
{
    return g->visualRect(g->model()->index(fila, col)).center();
}

// The window loaded as its opener leaves it.
inline void carga(frmArtTalles& w, const QString& padre, const QString& descripcion = QString(), bool lados = false)
{
    w.pCodArtPadre = padre;
    w.pDescPadre = descripcion;
    w.pLados = lados;
    w.Form_Load();
}

inline void muestra(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// A click on a tab's caption.
inline void pulsaSolapa(frmArtTalles& w, int solapa)
{
    QTabBar* barra = w.SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(solapa).center());
}

inline QListWidgetItem* entrada(QListWidget* l, const QString& texto)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text() == texto)
            return l->item(i);
    return nullptr;
}

// A click on an entry's check box.
inline void clicCaja(QListWidget* l, const QString& texto)
{
    QListWidgetItem* it = entrada(l, texto);
    ASSERT_TRUE(it) << texto.toStdString();
    l->scrollToItem(it);
    QStyleOptionViewItem o;
    o.initFrom(l->viewport());
    o.rect = l->visualItemRect(it);
    o.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    o.text = it->text();
    const QRect caja = l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, l);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, caja.center());
}

// A click on an entry's text.
inline void clicTexto(QListWidget* l, const QString& texto)
{
    QListWidgetItem* it = entrada(l, texto);
    ASSERT_TRUE(it) << texto.toStdString();
    l->scrollToItem(it);
    const QRect r = l->visualItemRect(it);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
}

// The entries of a list, and those ticked.
inline QStringList textos(const QListWidget* l, bool soloTildados = false)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        if (!soloTildados || l->item(i)->checkState() == Qt::Checked)
            r << l->item(i)->text();
    return r;
}

// Exactly these entries ticked.
inline void tilda(QListWidget* l, const QStringList& tildadas)
{
    for (int i = 0; i < l->count(); ++i)
        l->item(i)->setCheckState(tildadas.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// The notices of the window (text, style, title), as many as are expected.
class Avisos {
public:
    explicit Avisos(int cuantos = 1)
    {
        for (int i = 0; i < cuantos; ++i)
            testsupport::op().push([this](const OperatorPrompt&, ModalRequest* r) -> QVariant {
                lista.push_back(r ? r->fields : QVariantMap());
                return 1;
            });
    }
    QString texto(size_t i = 0) const { return i < lista.size() ? lista[i].value("mensaje").toString() : QString(); }
    int estilo(size_t i = 0) const { return i < lista.size() ? lista[i].value("estilo").toInt() : -1; }
    QString titulo(size_t i = 0) const { return i < lista.size() ? lista[i].value("titulo").toString() : QString(); }
    std::vector<QVariantMap> lista;
};

// A text typed into a cell: a click on it, the first character on the
// grid opens the editor, the rest goes into it, then Enter.
inline void escribeCelda(frmArtTalles& w, int fila, int col, const QString& texto)
{
    FlexGrid* g = w.MSFlexGrid1;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, col));
    ASSERT_EQ(g->Row(), fila);
    ASSERT_EQ(g->Col(), col);
    QTest::keyClicks(g, texto.left(1));
    ASSERT_TRUE(w.txtEdit->isVisible());
    QTest::keyClicks(w.txtEdit, texto.mid(1));
    QTest::keyClick(w.txtEdit, Qt::Key_Return);
    ASSERT_EQ(g->TextMatrix(fila, col), texto);
}

}  // namespace variantestest
