// Editing of the item window's small grids without a window: editor keys,
// grid keys, editable cells, editor field names and the row rules.
#include <gtest/gtest.h>

#include "controls/grid/edicionrejillas.h"
#include "platform/controles.h"
#include "platform/teclas.h"

using namespace EdicionRejillas;

namespace {

TEST(EdicionRejillas, EditorOpensWithTheTypedCharacterOrTheCellText)
{
    EXPECT_EQ(TextoApertura('7', "ROJO"), "7");
    EXPECT_EQ(TextoApertura(' ', "ROJO"), "ROJO");
    EXPECT_EQ(TextoApertura(13, "ROJO"), "ROJO");
}

TEST(EdicionRejillas, EditableCells)
{
    struct Caso {
        Rejilla r;
        int fila, col;
        bool editable;
    };
    for (const Caso& c : {Caso{Rejilla::Personalizados, 1, 1, true}, Caso{Rejilla::Personalizados, 1, 0, false},
                          Caso{Rejilla::Personalizados, 0, 1, false}, Caso{Rejilla::Insumos, 2, 3, true},
                          Caso{Rejilla::Insumos, 2, 0, true}, Caso{Rejilla::Insumos, 2, 1, false},
                          Caso{Rejilla::Insumos, 2, 4, false}, Caso{Rejilla::Tareas, 1, 2, true},
                          Caso{Rejilla::Tareas, 1, 1, true}, Caso{Rejilla::Tareas, 1, 4, false}})
        EXPECT_EQ(Editable(c.r, c.fila, c.col), c.editable) << int(c.r) << " " << c.fila << "," << c.col;
}

TEST(EdicionRejillas, EditorKeysMoveTheCurrentCell)
{
    struct Caso {
        Rejilla r;
        int tecla, fila, col, filas;
        bool ocultar;
        int filaEsperada, colEsperada;
    };
    using T = Teclas::Codigo;
    const Caso casos[] = {
        // custom fields: Enter goes to the next value, Tab only commits
        {Rejilla::Personalizados, T::vbKeyReturn, 1, 1, 3, false, 2, 1},
        {Rejilla::Personalizados, T::vbKeyReturn, 2, 1, 3, false, 2, 1},
        {Rejilla::Personalizados, T::vbKeyTab, 1, 1, 3, false, 1, 1},
        {Rejilla::Personalizados, T::vbKeyEscape, 1, 1, 3, true, 1, 1},
        {Rejilla::Personalizados, T::vbKeyUp, 1, 1, 3, false, 1, 1},   // never onto the heading
        {Rejilla::Personalizados, T::vbKeyUp, 2, 1, 3, false, 1, 1},
        {Rejilla::Personalizados, T::vbKeyDown, 1, 1, 3, false, 2, 1},
        {Rejilla::Personalizados, T::vbKeyDown, 2, 1, 3, false, 2, 1},
        // supplies: code, then quantity, then the next row's code
        {Rejilla::Insumos, T::vbKeyReturn, 1, 0, 3, false, 1, 3},
        {Rejilla::Insumos, T::vbKeyReturn, 1, 3, 3, false, 2, 0},
        {Rejilla::Insumos, T::vbKeyReturn, 2, 3, 3, false, 3, 0},   // appends a row
        {Rejilla::Insumos, T::vbKeyTab, 2, 3, 3, false, 2, 3},
        {Rejilla::Insumos, T::vbKeyDown, 1, 3, 3, false, 2, 3},
        // sale grid (16 columns): one right, from the last to the next row's first
        {Rejilla::Ventas, T::vbKeyReturn, 1, 2, 3, false, 1, 3},
        {Rejilla::Ventas, T::vbKeyReturn, 1, 15, 3, false, 2, 0},
        {Rejilla::Ventas, T::vbKeyReturn, 2, 15, 3, false, 3, 0},   // appends a row
        {Rejilla::Ventas, T::vbKeyDown, 1, 4, 3, false, 2, 0},
        {Rejilla::Ventas, T::vbKeyDown, 2, 4, 3, false, 2, 4},     // no row added
        {Rejilla::Ventas, T::vbKeyUp, 1, 4, 3, false, 1, 4},
        // tasks: minutes to seconds
        {Rejilla::Tareas, T::vbKeyTab, 1, 2, 2, false, 1, 3},
        {Rejilla::Tareas, T::vbKeyEscape, 1, 2, 2, true, 1, 2},
    };
    for (const Caso& c : casos) {
        const auto p = TeclaEditor(c.r, c.tecla, c.fila, c.col, c.filas, c.r == Rejilla::Ventas ? 16 : 5);
        ASSERT_TRUE(p) << c.tecla;
        EXPECT_EQ(p->agregaFila, c.filaEsperada == c.filas) << int(c.r) << " key " << c.tecla;
        EXPECT_TRUE(p->aLaRejilla);
        EXPECT_EQ(p->ocultar, c.ocultar) << c.tecla;
        EXPECT_EQ(p->fila, c.filaEsperada) << int(c.r) << " key " << c.tecla << " at " << c.fila << "," << c.col;
        EXPECT_EQ(p->col, c.colEsperada) << int(c.r) << " key " << c.tecla << " at " << c.fila << "," << c.col;
    }
    EXPECT_FALSE(TeclaEditor(Rejilla::Personalizados, 'A', 1, 1, 3, 2));
    EXPECT_FALSE(TeclaEditor(Rejilla::Insumos, Teclas::vbKeyLeft, 1, 1, 3, 5));
}

TEST(EdicionRejillas, GridKeysAndEditorFieldNames)
{
    EXPECT_EQ(TeclaRejilla(Rejilla::Personalizados, Teclas::vbKeyDelete), AccionRejilla::Nada);
    EXPECT_EQ(TeclaRejilla(Rejilla::Insumos, Teclas::vbKeyDelete), AccionRejilla::QuitarFila);
    EXPECT_EQ(TeclaRejilla(Rejilla::Tareas, Teclas::vbKeyInsert), AccionRejilla::AgregarFila);
    EXPECT_EQ(TeclaRejilla(Rejilla::Insumos, Teclas::vbKeyEnd), AccionRejilla::Avanzar);
    EXPECT_EQ(TeclaRejilla(Rejilla::Insumos, 'A'), AccionRejilla::Nada);

    EXPECT_EQ(PropiedadesColumna(Rejilla::Insumos, 3)->dataField, "INSUMO_Cantidad");
    EXPECT_EQ(PropiedadesColumna(Rejilla::Insumos, 0)->tag, "V_TARMENO_Insumos");
    EXPECT_EQ(PropiedadesColumna(Rejilla::Tareas, 2)->dataField, "TAREA_Minutos");
    EXPECT_EQ(PropiedadesColumna(Rejilla::Tareas, 0)->tag, "V_TA_TAREAS");
    EXPECT_FALSE(PropiedadesColumna(Rejilla::Tareas, 4));
    EXPECT_FALSE(PropiedadesColumna(Rejilla::Personalizados, 1));   // no look-up, ever
}

// The item card's supplies (six columns) and tasks: which cells open by
// the row's code and the percentage mode, where Enter and Down lead, and
// what each column gives the editor.
TEST(EdicionRejillas, ItemCardSuppliesAndTasks)
{
    struct Apertura_ {
        Rejilla r;
        int fila, col;
        const char* codigo;
        bool porcentaje;
        Apertura a;
    };
    const Apertura_ aperturas[] = {
        {Rejilla::InsumosFicha, 1, 0, "", false, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 1, "*", false, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 1, " * ", true, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 1, "AZUCAR", false, Apertura::Avanza},
        {Rejilla::InsumosFicha, 1, 2, "AZUCAR", false, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 2, "AZUCAR", true, Apertura::Avanza},
        {Rejilla::InsumosFicha, 1, 4, "AZUCAR", true, Apertura::Avanza},
        {Rejilla::InsumosFicha, 1, 4, "AZUCAR", false, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 3, "  ", true, Apertura::Nada},
        {Rejilla::InsumosFicha, 1, 3, "  ", false, Apertura::Abre},
        {Rejilla::InsumosFicha, 1, 5, "AZUCAR", true, Apertura::Abre},
        {Rejilla::InsumosFicha, 0, 0, "", false, Apertura::Nada},
        {Rejilla::TareasFicha, 1, 4, "1", false, Apertura::Nada},
        {Rejilla::TareasFicha, 1, 1, "1", false, Apertura::Abre},
        // the item window keeps its own cells
        {Rejilla::Insumos, 1, 1, "*", false, Apertura::Nada},
        {Rejilla::Personalizados, 1, 0, "COLOR", false, Apertura::Nada},
    };
    for (const Apertura_& c : aperturas)
        EXPECT_EQ(AperturaCelda(c.r, c.fila, c.col, QString::fromUtf8(c.codigo), c.porcentaje), c.a)
            << int(c.r) << " " << c.fila << "," << c.col << " '" << c.codigo << "'";
    // Moving on: one right; from the last-but-one column (cost) to column 1
    // of the next row; nothing from the last row.
    EXPECT_EQ(Salto(1, 2, 3, 6)->col, 3);
    EXPECT_EQ(Salto(1, 4, 3, 6)->fila, 2);
    EXPECT_EQ(Salto(1, 4, 3, 6)->col, 1);
    EXPECT_FALSE(Salto(2, 4, 3, 6));

    struct Paso_ {
        Rejilla r;
        int tecla, fila, col;
        bool asterisco;
        int filaEsperada, colEsperada;
    };
    using T = Teclas::Codigo;
    const Paso_ pasos[] = {
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 0, false, 1, 3},
        {Rejilla::InsumosFicha, T::vbKeyTab, 1, 0, false, 1, 3},        // Tab as Enter
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 0, true, 1, 1},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 1, true, 1, 2},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 2, false, 1, 3},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 3, false, 2, 0},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 4, false, 2, 0},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 1, 5, false, 2, 0},
        {Rejilla::InsumosFicha, T::vbKeyReturn, 2, 3, false, 3, 0},   // adds a row
        {Rejilla::InsumosFicha, T::vbKeyReturn, 2, 5, false, 3, 0},   // adds a row
        {Rejilla::InsumosFicha, T::vbKeyDown, 1, 3, false, 2, 0},
        {Rejilla::InsumosFicha, T::vbKeyDown, 2, 3, false, 2, 3},     // none added
        {Rejilla::InsumosFicha, T::vbKeyUp, 1, 3, false, 1, 3},
        {Rejilla::TareasFicha, T::vbKeyReturn, 1, 0, false, 1, 2},
        {Rejilla::TareasFicha, T::vbKeyReturn, 1, 1, false, 1, 2},
        {Rejilla::TareasFicha, T::vbKeyReturn, 1, 2, false, 1, 3},
        {Rejilla::TareasFicha, T::vbKeyReturn, 1, 3, false, 2, 0},
        {Rejilla::TareasFicha, T::vbKeyReturn, 2, 4, false, 3, 0},    // adds a row
        {Rejilla::TareasFicha, T::vbKeyUp, 2, 2, false, 1, 2},
    };
    for (const Paso_& c : pasos) {
        const auto p = TeclaEditor(c.r, c.tecla, c.fila, c.col, 3, c.r == Rejilla::InsumosFicha ? 6 : 5, true,
                                   c.asterisco);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->fila, c.filaEsperada) << int(c.r) << " key " << c.tecla << " at " << c.fila << "," << c.col;
        EXPECT_EQ(p->col, c.colEsperada) << int(c.r) << " key " << c.tecla << " at " << c.fila << "," << c.col;
        EXPECT_EQ(p->agregaFila, c.filaEsperada == 3);
    }
    EXPECT_TRUE(TeclaEditor(Rejilla::InsumosFicha, T::vbKeyEscape, 1, 3, 3, 6)->ocultar);

    // Column set-up: field name, look-up and length (the description alone
    // is limited; the other columns lift the limit).
    const QStringList campos{"INSUMO_IdArticulo", "INSUMO_Descripcion", "INSUMO_IdUnidad",
                             "INSUMO_Cantidad",   "INSUMO_Costo",       "INSUMO_ClasePr"};
    const QStringList tags{"v_tarmeno", "", "v_ta_unidad", "", "", "CLASES_PRECIOS"};
    for (int c = 0; c < 6; ++c) {
        const auto p = PropiedadesColumna(Rejilla::InsumosFicha, c);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->dataField, campos[c]);
        EXPECT_EQ(p->tag, tags[c]);
        EXPECT_EQ(p->largo, c == 1 ? 24 : 32767);
    }
    EXPECT_EQ(PropiedadesColumna(Rejilla::TareasFicha, 0)->tag, "V_TA_TAREAS");
    EXPECT_EQ(PropiedadesColumna(Rejilla::TareasFicha, 3)->dataField, "TAREA_Segundos");
    EXPECT_FALSE(PropiedadesColumna(Rejilla::TareasFicha, 4));
    EXPECT_EQ(PropiedadesColumna(Rejilla::Insumos, 1)->largo, 0);   // the item window sets none
    EXPECT_EQ(TeclaRejilla(Rejilla::InsumosFicha, T::vbKeyDelete), AccionRejilla::QuitarFila);
}

// The sale grid: which cells open, where a refused one sends the current
// cell, and the slashes of the offer dates.
TEST(EdicionRejillas, SaleGridCellsAndDates)
{
    struct {
        const char* fila;
        const char* titulo;
        bool abre;
    } celdas[] = {
        {"LISTA GENERAL", "MK REAL", true}, {"LISTA GENERAL", " Oferta_Hasta ", true},
        {"LISTA GENERAL", "", true},   // the marker column has no title
        {"LISTA GENERAL", "lista o grupo", false}, {"LISTA GENERAL", "ConIVA", false},
        {"LISTA GENERAL", "ID", false}, {"", "MK REAL", false},   // a spare row
    };
    for (const auto& c : celdas)
        EXPECT_EQ(ColEdit(c.fila, c.titulo), c.abre) << c.fila << "/" << c.titulo;

    // 16 columns: column 14 is the one before the last two
    EXPECT_EQ(Salto(1, 0, 4, 16)->col, 1);
    EXPECT_EQ(Salto(1, 0, 4, 16)->fila, 1);
    EXPECT_EQ(Salto(1, 14, 4, 16)->fila, 2);
    EXPECT_EQ(Salto(1, 14, 4, 16)->col, 1);
    EXPECT_FALSE(Salto(3, 14, 4, 16)) << "on the last row nothing moves";

    EXPECT_TRUE(EsColumnaFecha("oferta_desde"));
    EXPECT_FALSE(EsColumnaFecha("Oferta"));
    QString t;
    for (QChar d : QStringLiteral("31122025")) {
        t = AyudaFecha(t, d.unicode());
        t += d;
    }
    EXPECT_EQ(t, "31/12/2025");
    EXPECT_EQ(AyudaFecha("31", Teclas::vbKeyBack), "31");
}

TEST(EdicionRejillas, SupplyCost)
{
    const QString sep = Controles::SeparadorDecimal();
    EXPECT_EQ(CostoInsumo(Currency::fromDouble(150.5), "3", 2), "451" + sep + "50");
    EXPECT_EQ(CostoInsumo(Currency::fromDouble(10), "2" + sep + "5", 3), "25" + sep + "000");
    EXPECT_EQ(CostoInsumo(Currency::fromDouble(10), "", 2), "0" + sep + "00");
}

}  // namespace

namespace {

// The similar-items grid: code and first column open the editor (the
// description never); Enter on the first column goes down, adding a row on
// the last; Down goes to the first column; Delete and Insert act on rows.
TEST(EdicionRejillas, SimilarItemsGrid)
{
    EXPECT_TRUE(Editable(Rejilla::Similares, 1, 1));
    EXPECT_TRUE(Editable(Rejilla::Similares, 3, 0));
    EXPECT_FALSE(Editable(Rejilla::Similares, 1, 2));
    EXPECT_FALSE(Editable(Rejilla::Similares, 0, 1));
    ASSERT_TRUE(PropiedadesColumna(Rejilla::Similares, 1));
    EXPECT_EQ(PropiedadesColumna(Rejilla::Similares, 1)->dataField, "IdArticulo");
    EXPECT_FALSE(PropiedadesColumna(Rejilla::Similares, 0));

    struct Caso {
        int tecla, fila, col, filas;
        bool ocultar, agrega;
        int filaFin, colFin;
    } casos[] = {
        {Teclas::vbKeyReturn, 2, 1, 4, false, false, 2, 1},
        {Teclas::vbKeyReturn, 2, 0, 4, false, false, 3, 0},
        {Teclas::vbKeyReturn, 3, 0, 4, false, true, 4, 0},
        {Teclas::vbKeyEscape, 2, 1, 4, true, false, 2, 1},
        {Teclas::vbKeyUp, 1, 1, 4, false, false, 1, 1},
        {Teclas::vbKeyUp, 3, 1, 4, false, false, 2, 1},
        {Teclas::vbKeyDown, 3, 1, 4, false, false, 3, 1},
        {Teclas::vbKeyDown, 1, 1, 4, false, false, 2, 0},
    };
    for (const Caso& c : casos) {
        const auto p = TeclaEditor(Rejilla::Similares, c.tecla, c.fila, c.col, c.filas, 3);
        ASSERT_TRUE(p) << c.tecla;
        EXPECT_EQ(p->ocultar, c.ocultar) << c.tecla << " " << c.fila;
        EXPECT_EQ(p->agregaFila, c.agrega) << c.tecla << " " << c.fila;
        EXPECT_EQ(p->fila, c.filaFin) << c.tecla << " " << c.fila;
        EXPECT_EQ(p->col, c.colFin) << c.tecla << " " << c.fila;
    }
    EXPECT_FALSE(TeclaEditor(Rejilla::Similares, Teclas::vbKeyTab, 1, 1, 3, 3));
    EXPECT_EQ(TeclaRejilla(Rejilla::Similares, Teclas::vbKeyDelete), AccionRejilla::QuitarFila);
    EXPECT_EQ(TeclaRejilla(Rejilla::Similares, Teclas::vbKeyInsert), AccionRejilla::InsertarDebajo);
    EXPECT_EQ(TeclaRejilla(Rejilla::Similares, Teclas::vbKeyEnd), AccionRejilla::Nada);
}

// The variants grid in both modes: the columns that open, Enter's walk
// (next row only from the last editable column, a new row only after a
// row with a code), Up, Down onto column 0, Esc, Tab, and the grid keys.
TEST(EdicionRejillas, VariantsGrid)
{
    const Rejilla cod = Rejilla::VariantesCodigo;
    const Rejilla pro = Rejilla::VariantesProcedencia;
    for (int col = 0; col <= 10; ++col) {
        EXPECT_EQ(Editable(cod, 1, col), col == 1 || col == 3 || col == 7 || col == 8) << col;
        EXPECT_EQ(Editable(pro, 1, col), col >= 1 && col <= 8) << col;
    }
    EXPECT_FALSE(Editable(pro, 0, 3));

    using T = Teclas::Codigo;
    struct Caso {
        Rejilla r;
        int tecla, fila, col, filas;
        bool conCodigo;
        bool ocultar, agrega;
        int filaFin, colFin;
    } casos[] = {
        // code mode: the barcode goes down, the rest stays
        {cod, T::vbKeyReturn, 1, 7, 4, true, false, false, 2, 7},
        {cod, T::vbKeyReturn, 3, 7, 4, false, false, false, 3, 7},   // the empty last row
        {cod, T::vbKeyReturn, 3, 7, 4, true, false, true, 4, 7},     // a last row with a code
        {cod, T::vbKeyReturn, 1, 3, 4, true, false, false, 1, 3},
        {cod, T::vbKeyReturn, 1, 8, 4, true, false, false, 1, 8},
        {cod, T::vbKeyReturn, 1, 1, 4, true, false, false, 1, 1},
        // Procedencia mode: code, sex, size, colour, barcode, supplier code
        {pro, T::vbKeyReturn, 1, 2, 4, true, false, false, 1, 4},
        {pro, T::vbKeyReturn, 1, 4, 4, true, false, false, 1, 5},
        {pro, T::vbKeyReturn, 1, 6, 4, true, false, false, 1, 7},
        {pro, T::vbKeyReturn, 1, 7, 4, true, false, false, 1, 8},
        {pro, T::vbKeyReturn, 1, 8, 4, true, false, false, 2, 2},
        {pro, T::vbKeyReturn, 3, 8, 4, true, false, true, 4, 2},
        {pro, T::vbKeyReturn, 3, 8, 4, false, false, false, 3, 8},
        {pro, T::vbKeyReturn, 1, 3, 4, true, false, false, 1, 3},
        {pro, T::vbKeyReturn, 1, 1, 4, true, false, false, 1, 1},
        // Up keeps the column, Down goes to column 0, neither past the ends
        {cod, T::vbKeyUp, 1, 3, 4, true, false, false, 1, 3},
        {cod, T::vbKeyUp, 2, 3, 4, true, false, false, 1, 3},
        {pro, T::vbKeyDown, 3, 5, 4, true, false, false, 3, 5},
        {pro, T::vbKeyDown, 1, 5, 4, true, false, false, 2, 0},
        {cod, T::vbKeyEscape, 2, 7, 4, true, true, false, 2, 7},
    };
    for (const Caso& c : casos) {
        const auto p = TeclaEditor(c.r, c.tecla, c.fila, c.col, c.filas, 11, c.conCodigo);
        ASSERT_TRUE(p) << c.tecla;
        const std::string caso = std::to_string(int(c.r)) + " key " + std::to_string(c.tecla) + " at "
                               + std::to_string(c.fila) + "," + std::to_string(c.col);
        EXPECT_EQ(p->ocultar, c.ocultar) << caso;
        EXPECT_EQ(p->agregaFila, c.agrega) << caso;
        EXPECT_EQ(p->fila, c.filaFin) << caso;
        EXPECT_EQ(p->col, c.colFin) << caso;
    }
    // Tab keeps the editor as it is; other keys are typed.
    const auto tab = TeclaEditor(cod, T::vbKeyTab, 1, 3, 4, 11);
    ASSERT_TRUE(tab);
    EXPECT_FALSE(tab->aLaRejilla);
    EXPECT_FALSE(tab->ocultar);
    EXPECT_FALSE(TeclaEditor(cod, T::vbKeyLeft, 1, 3, 4, 11));
    EXPECT_FALSE(TeclaEditor(pro, 'A', 1, 3, 4, 11));

    for (Rejilla r : {cod, pro}) {
        EXPECT_EQ(TeclaRejilla(r, T::vbKeyDelete), AccionRejilla::QuitarFila);
        EXPECT_EQ(TeclaRejilla(r, T::vbKeyInsert), AccionRejilla::AgregarFila);
        EXPECT_EQ(TeclaRejilla(r, T::vbKeyEnd), AccionRejilla::Avanzar);
        EXPECT_EQ(TeclaRejilla(r, T::vbKeyHome), AccionRejilla::Nada);
        EXPECT_FALSE(PropiedadesColumna(r, 7));
    }
}

}  // namespace
