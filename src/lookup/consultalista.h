#pragma once
// src/lookup: search masks, column widths and the list look-up window.
//
// The rules of the list look-up window that need no widget: which table a
// statement reads, column widths, check marks, stock colours, the F5
// filter, the date order, quantities and the sibling programs of its
// buttons.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/currency.h"

namespace ConsultaLista {

// The table or view named right after the first FROM keyword ("" when none).
QString tablaDeSentencia(const QString& sql);
// An item look-up for the window: the statement names "articulos" or "TARMENO".
bool esConsultaArticulos(const QString& sql);
// An item look-up for the columns: it names "V_TARMENO" or "STK_TARMENO".
bool esConsultaArticulosColumnas(const QString& sql);

// Width in "X" letters of a column by its ADO type, name and defined size.
int anchoCaracteres(int tipo, const QString& nombre, int definedSize, bool consultaArticulos,
                    const QString& valoresDefault);
// Columns shown right-aligned in 12 characters.
bool alineaDerecha(int tipo, const QString& nombre);

// A row whose key is one of the comma-separated entries of
// `valoresDefault` (trimmed, any case) is shown checked; an empty key never.
bool marcado(const QString& valoresDefault, const QString& clave, bool claveNula = false);

// Stock level 1..4 of an item row: reorder point `r`, stock `s`.
int nivelStock(Currency r, Currency s);

// The statement after F5 on a search box: one more condition on `columna`
// (`texto` as typed), before an ORDER BY or GROUP BY tail.  The operator's
// "[", "%", "_" are taken literally; with `usaLike` blanks match anything
// and the text may stand anywhere, without it "*" matches anything and the
// text stands at the start.
struct Filtro {
    QString sql;
    QString cola;
    bool cortado = false;   // the text was longer than a search takes
};
Filtro filtroF5(const QString& sql, const QString& sqlBase, const QString& columna, const QString& texto,
                bool usaLike);

// The operator's text taken literally by LIKE: "[", "%", "_" in brackets.
QString escapaComodines(const QString& t);

// The statement ordered by a date column, or "" when it has an order already.
QString ordenPorFecha(const QString& sql, const QString& columna);

// Quantities of the quantity column: read with a point, written in the
// station's regional form.
double leeCantidad(const QString& texto);
QString cantidadUnDecimal(double v);     // "########0.0"
QString cantidadDosDecimales(double v);  // "########0.00"

// The equivalence pairs of an item (`codigo` in its stored form), and the
// similar items of the panel: up to 50 partners with stock, short
// description, brand and supplier code, the item itself never counted.
QString sentenciaParesSimilares(const QString& codigo);
QString sentenciaSimilares(const QString& codigo);

// Sibling programs of "N&uevo" and "Co&nfigurar": the program and the extra
// parameter passed to it.
struct Lanzamiento {
    QString programa;
    QString parametro;
};
Lanzamiento programaNuevo(const QString& tabla);
Lanzamiento programaConfigurar(const QString& tabla);

// The widths file "CONSULTASLEN.VLX" of the station folder.
struct LineaAnchos {
    QString tabla;
    QString anchos;   // "w|w|...|", twips with a point as decimal separator
};
QString rutaAnchos();
std::vector<LineaAnchos> leeAnchos(const QString& ruta);
// Widths of a widths text: read with a point; a piece that is no number is 0.
QVector<double> piezasAnchos(const QString& anchos);

}  // namespace ConsultaLista

namespace ModGlobal {
// Makes `anchos` the saved widths of `tabla`, keeping the other tables'
// lines; the file is replaced in one rename, never left half written.
bool GrabaAnchosConsulta(const QString& tabla, const QString& anchos);
}  // namespace ModGlobal
