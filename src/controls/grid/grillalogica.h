#pragma once
// What the paged grid decides without a window: the sort clause, the alias
// expansion of a column list, the server search condition, the page size
// typed by the operator, the ordinal column and totals rows of a page, the
// column chooser's list and the saved column choice.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/modglobal_fmt.h"

class FlexGridModel;
class SentenciaGrilla;

namespace GrillaLogica {

// The order clause after a sort command.  `ordenSent` 0 natural (the
// statement's own " Order by" tail, else empty), 1 ascending, 2
// descending, 3 keep; `order` 1 single column, 2 several.  `clave` is the
// sorted column's expression in square brackets.
QString ArmarOrden(const QString& orderBy, const QString& sql, int ordenSent, int order, const QString& clave);

// Every column of the list that is an alias of an expression of the
// statement becomes "expression as alias".
QString ExpandirAlias(const QString& lista, const SentenciaGrilla& s);

// The operator's text as a LIKE pattern body: ! % _ [ escaped with "!"
// (the condition carries ESCAPE '!').
QString EscapaLike(const QString& texto);

// A server search condition.  `campoCombo` is the chosen entry of the field
// box ("Todos" for every column), `indiceCombo` its index, `titulos` the
// headings of columns 1.. of the page.  A text that is no date on a single
// date column gives `fechaInvalida` and no condition.
struct Busqueda {
    QString condicion;
    bool fechaInvalida = false;
};
Busqueda CondicionBusqueda(const QString& texto, const QString& campoCombo, int indiceCombo,
                           const QStringList& titulos, const SentenciaGrilla& s);

// The page size typed into the box: clamped to 1..2000 with the message to
// show (empty when the value was in range).
int TamanoPagina(const QString& texto, QString* mensaje);

// Totals and ordinals of a page loaded into `m` (row 0 headings, column 0
// ordinals).
struct Totales {
    QString camposTotalizar;   // pCamposTotalizar
    bool colorIntercalado = false;
    int paginaActual = 1;
    int pageSize = 0;
    long colorFilaPar = 0;     // button face
    // final total
    bool totalFinal = false;
    QString camposSum;
    QString operacion;
    QString columnaTotalF;
    QString leyendaTot;
    long colorTot = 0;
    bool pintarFila = false;
};
// Ordinals, the totals row, alternate colours and the final total.
// Returns the number of rows before the totals (for the ordinal width).
int AsignarOrdinal(FlexGridModel& m, Totales& t);
void TotalizadorFinal(FlexGridModel& m, Totales& t);
// First column whose trimmed heading equals the trimmed title (any case);
// the column count when none.
int IndexColGrid(const QString& titulo, const FlexGridModel& m);

// The saved column choice.  The key of the program: the executable's name
// and its arguments without the "@Password=" entry.
QString FormularioGuardado(const QString& ejecutable, const QString& argumentos);
// The select list as stored ("," as "|", blanks removed outside brackets)
// and back.
QString ValorGuardado(const QString& camposSel);
QString CamposDeValor(const QString& valor);
// The chooser's choice behind a saved select list: its chosen columns, each
// in square brackets, joined by ", ", then the key; empty when the list
// names a column that `listaCampos` (the statement's columns) lacks or
// holds no column but the key.  `cuantas` gets the number of chosen columns.
QString ElegidasDeGuardado(const QString& camposSel, const QString& listaCampos, const QString& clave, int* cuantas);

// A value's text in a cell: Utilidades::ValorCampoTexto, with a quick path
// for the amounts that fill most pages.  `coma` is the regional decimal
// separator (asked once per page).  A flag reads 1 or 0, as the engines
// that hold it as a number give it.
QString TextoValor(const QVariant& v, const QString& coma);

// The texts of one page's cells, column by column: in a money column (`importe`
// set) an amount in the regional form with the configured decimals
// (ModGlobal::FmtMonedaCur), or with `completos` every decimal it has beyond
// them (FormatoMoneda::completo), any other value as TextoValor writes it.  The
// regional settings are read once, when the page starts.  A column's amount
// or whole number equal to the one of the row above takes that row's text
// again instead of a new copy (a page repeats its tax rates and zeros).
class TextosPagina {
public:
    explicit TextosPagina(std::vector<char> importe, bool completos = false);
    QString operator()(int columna, const QVariant& v);

private:
    struct Ultimo {
        int tipo = -1;   // what `valor` holds: -2 an amount, else the value's type; -1 nothing
        qint64 valor = 0;
        QString texto;
    };
    std::vector<char> importe_;
    std::vector<Ultimo> ultimos_;
    QString coma_;
    ModGlobal::FormatoMoneda moneda_;
    bool completos_ = false;
};

}  // namespace GrillaLogica

// The column chooser's list: loaded from the grid's lists, reordered and
// ticked by the operator, applied back into the grid's lists.
class SeleccionColumnas {
public:
    struct Entrada {
        QString titulo;
        bool marcada = false;
    };
    // inputs (consumed by Cargar) and outputs
    QString gCampos;
    QString gCamposSel;
    QString gOrdinalSel;
    QString gCamposOrden;
    bool Cancelar = false;

    std::vector<Entrada> lista;
    QString mCampoClave;

    void Cargar();
    void Aplicar();
    void Todos();
    // Moves entry i one place up or down with its tick.
    // Returns the entry's new index (the same when it cannot move).
    int Sube(int i);
    int Baja(int i);
    void Cerrar() { Cancelar = true; }
};
