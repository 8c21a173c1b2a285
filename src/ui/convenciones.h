#pragma once
// How the shared window routines see a window and its controls, the same
// way on every window of the program:
//  - a window's and a control's name is its objectName();
//  - the elements of a control array share one name and carry the dynamic
//    property "Index";
//  - "DataField" and "Tag" are dynamic properties;
//  - the suite's kind name of a control ("CommandButton", "TextBox", ...)
//    comes from its Qt class by one table, unless the widget declares its
//    own kind in the property "TipoVB" (the data grid says "VlDbGrid", the
//    command bar "UtilVel");
//  - the control order of a window is the order in which its controls were
//    created (children before grandchildren of a later sibling);
//  - positions and sizes in the suite's units are twips, 15 per pixel.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

class QWidget;

namespace Convenciones {

inline constexpr int kTwipsPorPixel = 15;
inline int aPixeles(double twips) { return int(twips / kTwipsPorPixel); }
inline int aTwips(int pixeles) { return pixeles * kTwipsPorPixel; }
// A rectangle given in twips (left, top, width, height), in pixels.
inline QRect Twips(int l, int t, int w, int h) { return QRect(aPixeles(l), aPixeles(t), aPixeles(w), aPixeles(h)); }

// The suite's kind name of a control; "" for a widget the table does not
// know and that declares no "TipoVB".
QString TipoVB(const QWidget* w);
// Every control of a window (all its descendant widgets) in control order.
QList<QWidget*> Controles(const QWidget* ventana);

// A control array element: a control with the property "Index".
bool EsArrayDeControles(const QWidget* w);
int Indice(const QWidget* w);            // -1 when not an array element
QString DataField(const QWidget* w);
QString Tag(const QWidget* w);

// Colours as the suite keeps them: 24-bit RGB with red in the low byte.
inline QColor ColorVB(long c)
{
    return QColor(int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
}
inline long RGB(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }
inline long aColorVB(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

}  // namespace Convenciones
