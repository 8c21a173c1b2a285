/*
 * Works out how the floating text box of the small grids behaves from plain row and column
 * numbers, and leaves moving, committing and adding rows to the caller. Columnas holds the
 * editable columns of each grid, and Editable, AperturaCelda and TeclaEditor build on it.
 * TeclaEditor turns a navigation key into a Paso, the step for the caller to carry out. Nothing is
 * remembered between calls: in the sale grid the column title travels in the editor's DataField,
 * so PreparaEditorVentas has to run before TeclaEditorVentas or ColEditEditor can tell the column.
 */
#include "controls/grid/edicionrejillas.h"

#include <QLineEdit>
#include <array>

#include "core/modglobal_fmt.h"
#include "platform/controles.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

namespace EdicionRejillas {

namespace {

// Editable columns of each grid, in order.
std::vector<int> Columnas(Rejilla r)
{
    // The order matters: TeclaEditor takes front() as the first cell of a new row and looks for
    // the first column greater than the current one, so the supplies and tasks lists have to stay
    // ascending. The sale grid's list is empty because its cells are judged by ColEdit; front()
    // must not be called on it.
    switch (r) {
    case Rejilla::Personalizados:
        return {1};
    case Rejilla::Insumos:
        return {0, 3};
    case Rejilla::Tareas:
        return {0, 1, 2, 3};
    case Rejilla::Similares:
        return {1, 0};
    case Rejilla::Ventas:
        return {};
    case Rejilla::VariantesCodigo:
        return {1, 3, 7, 8};
    case Rejilla::VariantesProcedencia:
        return {1, 2, 3, 4, 5, 6, 7, 8};
    case Rejilla::InsumosFicha:
        return {0, 1, 2, 3, 4, 5};
    case Rejilla::TareasFicha:
        return {0, 1, 2, 3};
    }
    return {};
}

// Enter on the item card's supplies and tasks: the next cell of the entry
// order, or column 0 of the next row (a new one from the last row).
Paso EnterFicha(Rejilla r, Paso p, int filas, bool asterisco)
{
    // -1 means the row is finished. Supplies go from 0 to 3, or through 0, 1, 2 and 3 when
    // asterisco is set; tasks go from 0 or 1 to 2 and then to 3.
    const int siguiente = r == Rejilla::InsumosFicha ? (p.col == 0 ? (asterisco ? 1 : 3) : p.col <= 2 ? p.col + 1 : -1)
                                                     : (p.col <= 1 ? 2 : p.col == 2 ? 3 : -1);
    if (siguiente >= 0) {
        p.col = siguiente;
        return p;
    }
    // Tested before fila grows. filas counts the heading, so with filas = 4 the rows are 0 to 3:
    // from row 3 the step asks for a new row and already points at index 4, where that row will be
    // once it is appended.
    p.agregaFila = p.fila + 1 >= filas;
    p.fila += 1;
    p.col = 0;
    return p;
}

bool EsVariantes(Rejilla r)
{
    return r == Rejilla::VariantesCodigo || r == Rejilla::VariantesProcedencia;
}

// Enter on the variants grid: from the last editable column to the next
// row (a new one only after a row with a code), in Procedencia mode along
// code, sex, size, colour, barcode and supplier code; elsewhere it stays.
Paso EnterVariantes(Rejilla r, Paso p, int filas, bool conCodigo)
{
    const bool procedencia = r == Rejilla::VariantesProcedencia;
    const int ultima = procedencia ? 8 : 7;
    if (p.col == ultima) {
        // A last row without a code returns the step unchanged, so empty rows do not pile up at
        // the end. The text is still committed, since aLaRejilla came in as true.
        if (p.fila + 1 >= filas && !conCodigo)
            return p;
        p.agregaFila = p.fila + 1 >= filas;
        p.fila += 1;
        p.col = procedencia ? 2 : 7;
    } else if (procedencia && p.col >= 2 && p.col <= 7 && p.col != 3) {
        // Goes from 2 to 4 and then one column at a time up to 8. Columns 1 and 3 fail the
        // condition above, so Enter leaves the cell there.
        p.col = p.col == 2 ? 4 : p.col + 1;
    }
    return p;
}

}  // namespace

QString TextoApertura(int caracter, const QString& celda)
{
    // The space (32) and the control codes below it, Enter among them, keep the cell's text; "A"
    // (65) replaces it.
    return caracter > 32 ? QString(QChar(caracter)) : celda;
}

bool Editable(Rejilla r, int fila, int col)
{
    if (fila < 1)
        return false;
    for (int c : Columnas(r))
        if (c == col)
            return true;
    return false;
}

Apertura AperturaCelda(Rejilla r, int fila, int col, const QString& codigoFila, bool porPorcentaje)
{
    if (fila < 1)
        return Apertura::Nada;
    const QString codigo = codigoFila.trimmed();
    // Returns before Editable is asked, so the task card opens on column 4's neighbours whatever
    // Columnas lists.
    if (r == Rejilla::TareasFicha)
        return col == 4 ? Apertura::Nada : Apertura::Abre;
    if (r != Rejilla::InsumosFicha)
        return Editable(r, fila, col) ? Apertura::Abre : Apertura::Nada;
    // Settled before the percentage tests, so the description depends on the row's code alone: " *
    // " opens once trimmed, "A1" moves on.
    if (col == 1)
        return codigo == QLatin1String("*") ? Apertura::Abre : Apertura::Avanza;
    if (porPorcentaje && (col == 2 || col == 4))
        return Apertura::Avanza;
    if (porPorcentaje && col == 3 && codigo.isEmpty())
        return Apertura::Nada;
    return Apertura::Abre;
}

bool ColEdit(const QString& nombreFila, const QString& titulo, bool sinPolitica)
{
    if (nombreFila.isEmpty())
        return false;
    // Titles are compared whole and without case: "coniva" is refused, while a title that merely
    // contains "ID" is not.
    const QString t = titulo.trimmed();
    for (const char* no : {"LISTA O GRUPO", "ID", "ConIva"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return !(sinPolitica && t.compare(QLatin1String("POLITICAPRECIOS"), Qt::CaseInsensitive) == 0);
}

std::optional<Celda> Salto(int fila, int col, int filas, int cols)
{
    // The walk leaves out the last column and column 0, which holds the row's name. With cols =
    // 10, column 7 leads to 8, and 8 leads to column 1 of the next row.
    if (col == cols - 2) {
        if (fila + 1 < filas)
            return Celda{fila + 1, 1};
        return std::nullopt;
    }
    return Celda{fila, col + 1};
}

bool EsColumnaFecha(const QString& titulo)
{
    const QString t = titulo.trimmed();
    return t.compare(QLatin1String("Oferta_Desde"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Oferta_Hasta"), Qt::CaseInsensitive) == 0;
}

QString AyudaFecha(const QString& texto, int tecla)
{
    // The key is not in the text yet: "12" becomes "12/" and the typed digit follows the slash.
    // Without the Backspace exception the key would delete just the slash added here, and the text
    // would stay at two characters.
    if (tecla != Teclas::vbKeyBack && (texto.size() == 2 || texto.size() == 5))
        return texto + QLatin1Char('/');
    return texto;
}

void PreparaEditorVentas(QLineEdit* editor, const QString& titulo, bool conTag, int largo, int largoPolitica)
{
    // TeclaEditorVentas and ColEditEditor later read the title from here to know which column they
    // are in.
    Controles::setDataField(editor, titulo);
    const bool fecha = EsColumnaFecha(titulo);
    const bool politica = titulo.trimmed().compare(QLatin1String("PoliticaPrecios"), Qt::CaseInsensitive) == 0;
    // Setting the length again would drop the selection (Ctrl+A) at the
    // next key.
    const int maximo = fecha ? 10 : politica ? largoPolitica : largo;
    if (editor->maxLength() != maximo)
        editor->setMaxLength(maximo);
    // A column that is neither a date nor the policy gets an empty Tag, which clears the one an
    // earlier column left on the editor.
    if (conTag)
        Controles::setTag(editor, fecha      ? QStringLiteral("Fecha")
                                  : politica ? QStringLiteral("V_Ta_PoliticaPrecios")
                                             : QString());
}

bool ColEditEditor(QLineEdit* editor, const QString& nombreFila, bool sinPolitica)
{
    const QString titulo = Controles::DataField(editor).trimmed();
    Controles::setDataField(editor, titulo);
    return ColEdit(nombreFila, titulo, sinPolitica);
}

// KeyAscii works both ways: it comes in as the typed character and goes out as 0 when the caller
// must insert nothing more.
void TeclaEditorVentas(QLineEdit* editor, int& KeyAscii)
{
    if (EsColumnaFecha(Controles::DataField(editor))) {
        const QString antes = editor->text();
        const QString despues = AyudaFecha(antes, KeyAscii);
        // Text and caret are left alone unless a slash was added; then the caret goes to the end
        // so that the key lands behind it.
        if (despues != antes) {
            editor->setText(despues);
            editor->setCursorPosition(int(despues.size()));
        }
    } else if (KeyAscii >= 32) {
        // Codes below 32, such as Backspace, do not pass through the filter. If it gives back the
        // same character the key goes on, 0 rejects it, and a different one is inserted at the
        // caret, over any selection.
        const int c = Controles::FiltraTecla(editor, KeyAscii);
        if (c != KeyAscii) {
            if (c != 0)
                editor->insert(QString(QChar(c)));
            KeyAscii = 0;
            return;
        }
    }
    if (KeyAscii == Teclas::vbKeyReturn)
        KeyAscii = 0;
}

std::optional<Propiedades> PropiedadesColumna(Rejilla r, int col)
{
    // The position in each array is the grid's column number, so entries must follow the column
    // order. Entries with two values leave largo at 0, which keeps the current MaxLength.
    static const std::array<Propiedades, 5> insumos{{{QStringLiteral("INSUMO_IdArticulo"), QStringLiteral("V_TARMENO_Insumos")},
                                                     {QStringLiteral("INSUMO_Descripcion"), QString()},
                                                     {QStringLiteral("INSUMO_IdUnidad"), QStringLiteral("v_ta_unidad")},
                                                     {QStringLiteral("INSUMO_Cantidad"), QString()},
                                                     {QStringLiteral("INSUMO_Costo"), QString()}}};
    // Each entry gives a length because one editor moves over the columns: the 24 of the
    // description would otherwise stay in force on the next one.
    static const std::array<Propiedades, 6> insumosFicha{{{QStringLiteral("INSUMO_IdArticulo"), QStringLiteral("v_tarmeno"), 32767},
                                                          {QStringLiteral("INSUMO_Descripcion"), QString(), 24},
                                                          {QStringLiteral("INSUMO_IdUnidad"), QStringLiteral("v_ta_unidad"), 32767},
                                                          {QStringLiteral("INSUMO_Cantidad"), QString(), 32767},
                                                          {QStringLiteral("INSUMO_Costo"), QString(), 32767},
                                                          {QStringLiteral("INSUMO_ClasePr"), QStringLiteral("CLASES_PRECIOS"), 32767}}};
    static const std::array<Propiedades, 4> tareas{{{QStringLiteral("TAREA_IDArticulo"), QStringLiteral("V_TA_TAREAS")},
                                                    {QStringLiteral("TAREA_Descripcion"), QString()},
                                                    {QStringLiteral("TAREA_Minutos"), QString()},
                                                    {QStringLiteral("TAREA_Segundos"), QString()}}};
    if (r == Rejilla::Similares)
        return col == 1 ? std::optional<Propiedades>(Propiedades{QStringLiteral("IdArticulo"), QString()})
                        : std::nullopt;
    // The lower bound is tested before the cast to size_t, which would turn -1 into a huge index.
    if (r == Rejilla::Insumos && col >= 0 && col < int(insumos.size()))
        return insumos[size_t(col)];
    if (r == Rejilla::InsumosFicha && col >= 0 && col < int(insumosFicha.size()))
        return insumosFicha[size_t(col)];
    if ((r == Rejilla::Tareas || r == Rejilla::TareasFicha) && col >= 0 && col < int(tareas.size()))
        return tareas[size_t(col)];
    return std::nullopt;
}

std::optional<Paso> TeclaEditor(Rejilla r, int tecla, int fila, int col, int filas, int cols, bool conCodigo,
                                bool asterisco)
{
    const std::vector<int> editables = Columnas(r);
    // The starting step stays on the cell and gives the focus back; the cases change what differs.
    // Esc leaves aLaRejilla true, so the caller has to act on ocultar first, or the focus change
    // would commit the text.
    Paso p{false, true, fila, col};
    // Tab has no case in this branch, so it falls to the default and stays with the editor.
    if (r == Rejilla::Similares) {
        switch (tecla) {
        case Teclas::vbKeyEscape:
            p.ocultar = true;
            return p;
        case Teclas::vbKeyReturn:
            if (col == 0) {
                p.agregaFila = fila + 1 >= filas;
                p.fila = fila + 1;
            }
            return p;
        case Teclas::vbKeyUp:
            if (fila > 1)
                p.fila = fila - 1;
            return p;
        case Teclas::vbKeyDown:
            if (fila + 1 < filas) {
                p.fila = fila + 1;
                p.col = 0;
            }
            return p;
        default:
            return std::nullopt;
        }
    }
    switch (tecla) {
    case Teclas::vbKeyEscape:
        p.ocultar = true;
        return p;
    case Teclas::vbKeyUp:
        if (fila > 1)
            p.fila = fila - 1;
        return p;
    case Teclas::vbKeyDown:
        // On the last row Down keeps the cell and adds nothing. Insumos and Tareas are not named
        // below, so they keep their column.
        if (fila + 1 < filas) {
            p.fila = fila + 1;
            if (r == Rejilla::Personalizados)
                p.col = editables.front();
            else if (r == Rejilla::Ventas || EsVariantes(r) || r == Rejilla::InsumosFicha || r == Rejilla::TareasFicha)
                p.col = 0;
        }
        return p;
    case Teclas::vbKeyReturn:
    case Teclas::vbKeyTab:
        // Tab keeps the variants editor as it is.
        if (EsVariantes(r)) {
            if (tecla == Teclas::vbKeyReturn)
                return EnterVariantes(r, p, filas, conCodigo);
            // Returning a step that does nothing, rather than nullopt, tells the caller that Tab
            // has been dealt with.
            p.aLaRejilla = false;
            return p;
        }
        if (r == Rejilla::InsumosFicha || r == Rejilla::TareasFicha)
            return EnterFicha(r, p, filas, asterisco);
        if (r == Rejilla::Ventas) {
            if (col + 1 < cols) {
                p.col = col + 1;
                return p;
            }
            p.agregaFila = fila + 1 >= filas;
            p.fila = fila + 1;
            p.col = 0;
            return p;
        }
        if (r == Rejilla::Personalizados) {
            // Tab only gives the focus back; Enter on a value goes down.
            if (tecla == Teclas::vbKeyReturn && col == 1 && fila + 1 < filas)
                p.fila = fila + 1;
            return p;
        }
        // Insumos and Tareas are the grids that get this far. With {0, 3}, column 0 leads to 3,
        // and from 3 no greater column is found.
        for (int c : editables)
            if (c > col) {
                p.col = c;
                return p;
            }
        // From the last editable cell to the next row; Enter on the last
        // row appends an empty one.
        if (fila + 1 < filas || tecla == Teclas::vbKeyReturn) {
            // With filas = 3, Enter on row 2 asks for a row and points at index 3; Tab there does
            // not enter this block and keeps the cell.
            p.agregaFila = fila + 1 >= filas;
            p.fila = fila + 1;
            p.col = editables.front();
        }
        return p;
    default:
        return std::nullopt;
    }
}

// Names the action without knowing the row count, so the caller has to check that another data row
// remains before removing one.
AccionRejilla TeclaRejilla(Rejilla r, int tecla)
{
    if (r == Rejilla::Personalizados || r == Rejilla::Ventas)
        return AccionRejilla::Nada;
    if (EsVariantes(r))
        return tecla == Teclas::vbKeyDelete   ? AccionRejilla::QuitarFila
               : tecla == Teclas::vbKeyInsert ? AccionRejilla::AgregarFila
               : tecla == Teclas::vbKeyEnd    ? AccionRejilla::Avanzar
                                              : AccionRejilla::Nada;
    if (r == Rejilla::Similares)
        return tecla == Teclas::vbKeyDelete   ? AccionRejilla::QuitarFila
               : tecla == Teclas::vbKeyInsert ? AccionRejilla::InsertarDebajo
                                              : AccionRejilla::Nada;
    switch (tecla) {
    case Teclas::vbKeyDelete:
        return AccionRejilla::QuitarFila;
    case Teclas::vbKeyInsert:
        return AccionRejilla::AgregarFila;
    case Teclas::vbKeyEnd:
        return AccionRejilla::Avanzar;
    default:
        return AccionRejilla::Nada;
    }
}

QString CostoInsumo(const Currency& costo, const QString& cantidad, int decimales)
{
    const Currency fila = costo * Utilidades::TextoACur(cantidad.trimmed());
    // The formatter takes the amount's raw() value; a negative decimales selects the regional
    // digits just as 0 does.
    return ModGlobal::FmtMonedaCur(fila.raw(), decimales > 0 ? decimales : ModGlobal::DecimalesRegionales);
}

}  // namespace EdicionRejillas
