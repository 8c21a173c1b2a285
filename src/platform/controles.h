#pragma once
// Bound controls of a data window: how a window finds the control bound to
// a column, empties its bound controls, prepares its text boxes for the
// columns of a table, filters what is typed by the column's type and moves
// the focus on after an advance key.
//
// A control is bound to a column through the dynamic property "DataField";
// "Tag" names the look-up table of the field ("fecha" for a date, empty for
// none); the elements of a control array share one objectName and carry
// the property "Index".  PreparaControles leaves the column's kind in the
// property "TipoColumna".

#include <QList>
#include <QString>

class QWidget;

namespace Controles {

inline constexpr char kDataField[] = "DataField";
inline constexpr char kTag[] = "Tag";
inline constexpr char kIndex[] = "Index";
inline constexpr char kTipoColumna[] = "TipoColumna";

// Kind of the column behind a bound box, as FiltraTecla reads it.
enum class TipoColumna : int {
    Texto = 0,     // anything may be typed
    Entero = 1,    // digits and "-"
    Decimal = 2,   // digits, "-" and one decimal separator
    Fecha = 3,     // digits and the date separators "/" and "-"
};

QString DataField(const QWidget* w);
QString Tag(const QWidget* w);
int Index(const QWidget* w);   // -1 when the control is not an array element
void setDataField(QWidget* w, const QString& campo);
void setTag(QWidget* w, const QString& tag);
void setIndex(QWidget* w, int index);
TipoColumna Tipo(const QWidget* w);   // Texto when never prepared

// The elements of the control array `nombre` among the window's
// descendants, in index order.
QList<QWidget*> Array(const QWidget* ventana, const QString& nombre);

// Index (the "Index" property) of the first element, in index order, whose
// DataField equals `campo` without regard to case; -1 when none.
int IndiceControl(const QString& campo, const QList<QWidget*>& array);
// The same element itself; nullptr when none.
QWidget* ControlDe(const QString& campo, const QList<QWidget*>& array);

// Empties every control of the window bound to a column (non-empty
// DataField): text boxes get "", check boxes 0, combo boxes no selection.
// The change handlers run as if the operator had done it.  Mode 1 keeps
// the controls bound to `campoClave` (the code just typed).
void LimpiaControles(QWidget* ventana, int modo = 0,
                     const QString& campoClave = QStringLiteral("IDARTICULO"));

// One column of the table behind the bound boxes.
struct Columna {
    QString nombre;
    TipoColumna tipo = TipoColumna::Texto;
    int largo = 0;   // characters of a text column; 0: no limit
};
// Gives every text box of the array whose DataField names one of the
// columns its maximum length (text columns) and its kind; a box bound to
// no column is left as it is.
void PreparaControles(const QList<QWidget*>& array, const QList<Columna>& columnas);

// Enter and Tab ask to leave the field.
bool EsTeclaDeAvance(int keyCode);
// Moves the focus from `desde` (the focused widget when null) to the next
// enabled, visible widget of its window that takes the focus with Tab.
void AvanzaFoco(int keyCode, QWidget* desde = nullptr);

// The typing rule of a bound box by its column kind: returns the character
// code to insert, or 0 to drop it.  Control characters (below 32) pass.
// "." and "," become the decimal separator in a decimal box, dropped when
// the box already holds one.
int FiltraTecla(QWidget* control, int keyAscii);

// The decimal separator of the regional settings.
QString SeparadorDecimal();

}  // namespace Controles
