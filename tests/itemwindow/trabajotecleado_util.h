#pragma once
// What the item window and the item card share when they leave typed work:
// the abandon question as the operator sees it, and the rows of the tab
// "Listas" before and after "Macar Todo".

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <vector>

#include "platform/operador.h"
#include "testsupport.h"

namespace ventanatest {

inline const QString kPreguntaAbandono = QStringLiteral("¿Realmente desea abandonar la carga de datos?");

// The questions asked since the last call: each must be the abandon
// question with No as its default button.
inline int preguntasAbandono()
{
    int n = 0;
    for (const auto& p : testsupport::op().prompts()) {
        if (p.text != kPreguntaAbandono)
            ADD_FAILURE() << p.text.toStdString();
        else if (p.defaultAnswer() != Msg::No)
            ADD_FAILURE() << "Yes is the default";
        else
            ++n;
    }
    testsupport::op().clear();
    return n;
}

// A row of the tab "Listas" as shown: every column but the tick.
inline QStringList textosFila(const QTreeWidget& l, const QTreeWidgetItem& f)
{
    QStringList t;
    for (int c = 1; c < l.columnCount(); ++c)
        t << f.text(c);
    return t;
}

// The lists of item 5 before "Macar Todo": every row as shown, and
// MAYORISTA's row, the one list that does not hold it; the others ticked.
struct ListasDelCinco {
    std::vector<QStringList> filas;
    QTreeWidgetItem* mayorista = nullptr;
};
inline ListasDelCinco listasDelCinco(const QTreeWidget& l)
{
    ListasDelCinco out;
    for (int i = 0; i < l.topLevelItemCount(); ++i) {
        QTreeWidgetItem* f = l.topLevelItem(i);
        out.filas.push_back(textosFila(l, *f));
        if (f->text(1).trimmed() == QStringLiteral("MAYORISTA"))
            out.mayorista = f;
        else
            EXPECT_EQ(f->checkState(0), Qt::Checked) << f->text(1).toStdString();
    }
    return out;
}

// After "Macar Todo": nothing asked, every list ticked, and the lists that
// held the item showing their rows as they were.
inline void marcadasConSusFilas(const QTreeWidget& l, const ListasDelCinco& antes)
{
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    for (int i = 0; i < l.topLevelItemCount(); ++i) {
        QTreeWidgetItem* f = l.topLevelItem(i);
        SCOPED_TRACE(f->text(1).toStdString());
        EXPECT_EQ(f->checkState(0), Qt::Checked);
        if (f == antes.mayorista)
            continue;
        EXPECT_EQ(textosFila(l, *f), antes.filas[size_t(i)]);
    }
}

}  // namespace ventanatest
