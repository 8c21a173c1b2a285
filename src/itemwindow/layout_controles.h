#pragma once
// What the files that build the item window share: twips to pixels, naming a control, captions and elided descriptions.

#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QString>
#include <QToolTip>

#include "item/tablacampos.h"

class QCheckBox;
class QPlainTextEdit;

namespace Disposicion {

inline int px(int twips) { return twips / 15; }

// The object name, and the index of an element of a control array.
void nombra(QWidget* w, const QString& nombre, int indice = -1);
QLabel* etiqueta(QWidget* padre, const QString& texto);
// A bound box from its row of a binding table: name, index, column, look-up
// table, length, design state, tooltip and text.
QLineEdit* cajaDe(QWidget* padre, const TablaCampos::Campo& c);
// A bound check box, and a description label (the column it describes,
// the column it shows as its Tag), from their rows.
QCheckBox* marcaDe(QWidget* padre, const TablaCampos::Campo& c);
QLabel* leyendaDe(QWidget* padre, const TablaCampos::Campo& c);

// A notes box: a bound box like the others (its text, column, index and
// events are the box's) shown as an editor of several lines with both
// scroll bars, where Enter makes a new line and Tab moves on.  The editor
// inside takes the box's focus and keys; what the operator types becomes
// the box's text, and a text given to the box is shown as it is, never
// rewritten by the editor (a stored CR LF stays CR LF until edited).
class CajaNotas : public QLineEdit {
public:
    explicit CajaNotas(QWidget* padre);
    ~CajaNotas() override;
    QPlainTextEdit* area() const { return area_; }
    // The notes box whose editor `o` is, or null.
    static CajaNotas* de(QObject* o);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    QPlainTextEdit* area_;
    bool copiando_ = false;
};
// A notes box from its row of a binding table.
QLineEdit* cajaNotasDe(QWidget* padre, const TablaCampos::Campo& c);

// The description beside a coded field: a text longer than its box ends in
// "…" (never cut mid-letter at the edge) and shows whole as its tip.
class EtiquetaDescripcion : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        drawFrame(&p);
        const QRect r = contentsRect().adjusted(margin() + 2, margin(), -margin() - 1, -margin());
        p.setFont(font());
        p.drawText(r, int(alignment()) | Qt::TextSingleLine,
                   fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            if (recortada())
                QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(e);
    }

public:
    bool recortada() const
    {
        return fontMetrics().horizontalAdvance(text()) > contentsRect().width() - 2 * margin() - 3;
    }
};

}  // namespace Disposicion
