#pragma once
// The rows of the variants grid, without a window: one child item per row
// under a title row, always one empty row at the bottom, eleven columns
// (the code kept hidden in 0, the web flag, the shown code, description,
// sex or side, size or measure, colour, barcode, supplier code, the
// Procedencia key and the suspended flag).  The rules work on any
// GrillaTexto; colours are Windows colour values that the window paints.

#include <QString>
#include <QVariant>

class AdoRecordset;
class CatalogoTallesColores;
class GrillaTexto;

namespace FilasVariantes {

enum Columna : int {
    kColClave = 0,
    kColWeb = 1,
    kColCodigo = 2,
    kColDescripcion = 3,
    kColSexo = 4,
    kColTalle = 5,
    kColColor = 6,
    kColBarra = 7,
    kColProveedor = 8,
    kColProcedencia = 9,
    kColSuspendido = 10,
    kColumnas = 11,
};

// Design width of the code column, in twips; longer codes widen it.
inline constexpr int kAnchoCodigo = 2000;

inline constexpr long kRojo = 255;
inline constexpr long kVerde = 65280;
inline constexpr long kAmarillo = 65535;
inline constexpr long kBlanco = 16777215;

// What the rules need of the window: the parent, the child it was opened
// from, the mode and the wording.
struct Contexto {
    QString padre;           // pCodArtPadre
    QString seleccionado;    // pCodArtSeleccionado
    bool procedencia = false;
    bool lados = false;
};

// A child's stored row, the columns the grid shows (nulls as "").
struct DatosHijo {
    QString idArticulo;
    QString descripcion;
    QString sexoDefault;
    QString talleDefault;
    QString colorDefault;
    QString procedencia;
    QString url1;
    QString codigoBarra;
    QString codigoArtProveedor;
    QVariant suspendido;
    // The current row of a SELECT * of V_TARMENO.
    static DatosHijo de(AdoRecordset& rs);
    bool estaSuspendido() const;
};

// Yes/no texts: "SI" for 1, SI, S, TRUE, VERDADERO (any case, blanks
// around ignored), "NO" for anything else; the flag written for them.
QString normalizaSiNo(const QString& texto);
QString codificaSiNo(const QString& texto);

// A child's sex, size and colour: its stored defaults, else what its code
// says.  The sex is the letter of the last of |H| |M| |D| |I| |J| |U| |O|
// (tried in that order, any case) that the code holds.
QString leerSexo(const DatosHijo& d);
QString leerTalle(const DatosHijo& d, const CatalogoTallesColores& c);
QString leerColor(const DatosHijo& d, const CatalogoTallesColores& c);
QString leerProcedencia(const DatosHijo& d);
QString leerMostrarWeb(const DatosHijo& d);

// The Procedencia key of a row: in Procedencia mode the parent, then "|"
// and the sex, then "|" and the size, each only when not blank; "" in code
// mode.
QString armaProcedencia(const Contexto& c, const QString& sexo, const QString& talle);
// Column 9 recomputed from columns 4 and 5 (rows 1 to Rows-1 only).
void actualizaProcedenciaFila(GrillaTexto& g, int fila, const Contexto& c);

// Titles and widths of the eleven columns, two rows (titles and the empty
// row).
void inicializa(GrillaTexto& g, const Contexto& c);
// Writes a child into a row (columns 0 to 10).  Column 10 holds "1" for a
// suspended child, "0" otherwise.
void escribeHijo(GrillaTexto& g, int fila, const DatosHijo& d, const Contexto& c, const CatalogoTallesColores& cat);
// Writes a child into the last row and adds the next empty one; the row
// written.
int agregaHijo(GrillaTexto& g, const DatosHijo& d, const Contexto& c, const CatalogoTallesColores& cat);

// The number in column 10 is 1.
bool filaSuspendida(const GrillaTexto& g, int fila);
// Background of columns 2 to 10: red for a suspended row, yellow for the
// child the window was opened from (codes trimmed, any case), else white.
long colorFila(const GrillaTexto& g, int fila, const Contexto& c);
// Background of a web cell: green for "SI", red otherwise (its text white).
long colorWeb(const QString& texto);
// The last row whose code is the selected child's; 0 when none (or no
// child is selected).
int filaSeleccionada(const GrillaTexto& g, const Contexto& c);
// "SI" or "NO" into column 1 of every row with a code.
void marcaWebTodos(GrillaTexto& g, bool mostrar);

// The drag-fill of a column range (Procedencia mode, sex and colour).
bool permiteRelleno(int col, const Contexto& c);
// A row under the pointer clamped to the data rows.
int filaDeDatos(const GrillaTexto& g, int fila);
// `texto` into column `col` of rows desde..hasta (either order) with their
// Procedencia keys recomputed; false when nothing is filled (the column
// may not be filled, or the range is one row).
bool rellena(GrillaTexto& g, int col, int desde, int hasta, const QString& texto, const Contexto& c);

}  // namespace FilasVariantes
