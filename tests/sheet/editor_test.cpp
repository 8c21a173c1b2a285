// The cell editor's rules without a window: which cells open and the
// message of a refusal, the cell an edit moves on to, what a typed point or
// comma becomes, and the columns the fill-down acts on.
#include <gtest/gtest.h>

#include <QHash>

#include "planilla_util.h"
#include "platform/grilla.h"
#include "sheet/editorplanilla.h"

namespace {

using EditorPlanilla::Flecha;

// Order matters: the position in this list is the class number less one, so "Mayorista" is class 2
// and "Minorista" class 3, the two that politica() fills through indexes 1 and 2.
const SentenciaPlanilla::Clases kClases{"Lista", "Mayorista", "Minorista", "Distribuidor",
                                        "Oferta", "Sugerido", "Competencia", "Especial"};

// Builds one policy row in memory. Only the cost formula and class 3 vary between cases; clase3 is
// a percentage and fclase3 a formula.
CostoTab::FilaPolitica politica(const QString& codigo, const QVariant& fcosto, int clase3, const QVariant& fclase3)
{
    CostoTab::FilaPolitica f;
    f.codigo = codigo;
    f.fcosto = fcosto;
    // Every percentage is zeroed first, so a policy made with clase3 = 0 carries no percentage in
    // any class.
    for (auto& c : f.clase)
        c = 0;
    f.clase[2] = clase3;
    f.fclase[2] = fclase3;
    // Class 2 is computed in every policy made here, which is why "Mayorista" is refused under P1
    // although P1 leaves class 3 open.
    f.fclase[1] = QStringLiteral("<COSTO>*1.5");
    return f;
}

TEST(EditorPlanilla, CellsOpenByTitleModeRightPolicyAndRetail)
{
    // Policies: P1 leaves the cost and class 3 to the operator, P2 computes
    // both, P3 has class 3's own formula but a percentage; "P4" is no policy.
    QHash<QString, CostoTab::FilaPolitica> politicas;
    politicas.insert("P1", politica("P1", "<costo>", 0, "<CLASE3>"));
    politicas.insert("P2", politica("P2", "<COSTO>*1.1", 0, "<COSTO>*1.3"));
    // Same class 3 formula as P1, but the percentage 5 is enough to close "Minorista". The null
    // cost formula leaves "Costo" open.
    politicas.insert("P3", politica("P3", QVariant(), 5, "<CLASE3>"));
    // With percentage 0 and a null formula nothing computes class 3, so "Minorista" opens under
    // this policy.
    politicas.insert("P5", politica("P5", "", 0, QVariant()));
    QStringList leidas;
    // Stands in for the policy table. The code is noted before the search, so leidas also keeps
    // codes that match no policy; both containers are captured by reference and must outlive the
    // reader.
    const EditorPlanilla::LectorPolitica lector = [&](const QString& c) -> std::optional<CostoTab::FilaPolitica> {
        leidas << c;
        if (politicas.contains(c))
            return politicas.value(c);
        return std::nullopt;
    };
    const QString noAutorizado = "Su usuario No esta autorizado para modificar los importes";
    const QString sinColumna = "Para modificar los precios debe estar visible la columna Política de Precios";
    // The title goes into the message as the caller spelled it: the "minorista" row expects lower
    // case back, although the column is recognised in either case.
    const auto afectado = [](const QString& t, const QString& p) {
        return "No se pueden modificar los precios (" + t + ") porque están afectados a una política de precios (" + p
               + ")";
    };
    const QString noEditable = "Este campo no se puede editar";
    // Rows are filled by position, so a field added in the middle shifts the values of every case.
    // abre false with an empty mensaje means a refusal without a word.
    struct C {
        QString titulo;
        bool cbar, derecho;
        QString politica, claseProv, retail;
        bool columna;
        bool abre;
        QString mensaje;
    };
    // A supplier class counts only when it is neither blank nor "0" and the row has a policy code:
    // class 2 refuses "Costo" even under the unknown P4, yet opens it when the code is blank. " si
    // " shows that the retail flag is read trimmed and in either case.
    const C casos[] = {
        // never, silently; barcode-only mode
        {"ID", false, true, "", "", "", true, false, ""},
        {"imagen", false, true, "", "", "", true, false, ""},
        {"Deposito", false, true, "", "", "", true, false, ""},
        {"Descripcion", true, true, "", "", "", true, false, ""},
        {"Costo", true, true, "", "", "", true, false, ""},
        {"CodigoBarra2", true, true, "", "", "", true, true, ""},
        {"codigobarradun", true, false, "", "", "", false, true, ""},
        // the price right and the policy column
        {"Costo", false, false, "", "", "", true, false, noAutorizado},
        {"PoliticaPrecios", false, false, "", "", "", true, false, noAutorizado},
        {"Descripcion", false, false, "", "", "", true, true, ""},
        {"Mayorista", false, true, "", "", "", false, false, sinColumna},
        {"UTILIDAD", false, true, "", "", "", false, false, sinColumna},
        // the row's policy
        {"Costo", false, true, " P1 ", "2", "", true, false,
         "El costo cambia con la clase de precio 2, definida como precio proveedor"},
        {"Costo", false, true, "P1", "", "", true, true, ""},
        {"Costo", false, true, "P1", "0", "", true, true, ""},
        {"Costo", false, true, "", "2", "", true, true, ""},
        {"Costo", false, true, "P3", "", "", true, true, ""},
        {"Costo", false, true, "P2", "", "", true, false, afectado("Costo", "P2")},
        {"Costo", false, true, "P5", "", "", true, false, afectado("Costo", "P5")},
        {"Minorista", false, true, "P1", "", "", true, true, ""},
        {"minorista", false, true, "P2", "", "", true, false, afectado("minorista", "P2")},
        {"Minorista", false, true, "P3", "", "", true, false, afectado("Minorista", "P3")},
        {"Minorista", false, true, "P5", "", "", true, true, ""},
        {"Lista", false, true, "P2", "", "", true, true, ""},
        {"Mayorista", false, true, "P1", "", "", true, false, afectado("Mayorista", "P1")},
        {"Utilidad", false, true, "P2", "", "", true, true, ""},
        {"PoliticaPrecios", false, true, "P2", "", "", true, true, ""},
        {"Costo", false, true, "P4", "2", "", true, false,
         "El costo cambia con la clase de precio 2, definida como precio proveedor"},
        // retail
        {"Mayorista", false, true, "", "", " si ", true, false, noEditable},
        {"Dto4", false, true, "", "", "SI", true, false, noEditable},
        {"REC3", false, true, "", "", "SI", true, false, noEditable},
        {"Lista", false, true, "", "", "SI", true, true, ""},
        {"Costo", false, true, "", "", "SI", true, true, ""},
        {"Dto7", false, true, "", "", "SI", true, true, ""},
        {"Mayorista", false, true, "", "", "NO", true, true, ""},
    };
    for (const C& c : casos) {
        // A failed EXPECT does not stop the loop, so the trace tells which row it came from.
        SCOPED_TRACE((c.titulo + "/" + c.politica + "/" + c.claseProv + "/" + c.retail).toStdString());
        // A new context for each case keeps one row's settings from reaching the next.
        EditorPlanilla::Contexto ctx;
        ctx.soloCodigosBarra = c.cbar;
        ctx.modificaPrecio = c.derecho;
        ctx.clasePrecioListaProv = c.claseProv;
        ctx.esRetail = c.retail;
        ctx.clases = kClases;
        ctx.columnaPolitica = c.columna;
        ctx.politicaFila = c.politica;
        const EditorPlanilla::Decision d = EditorPlanilla::Apertura(c.titulo, ctx, lector);
        EXPECT_EQ(d.abre, c.abre);
        EXPECT_EQ(d.mensaje, c.mensaje);
    }
    // The policy is read by its trimmed code, and never for its own column.
    EXPECT_TRUE(leidas.contains("P1"));
    // Only this record proves the trimming: an unknown code with supplier class 2 gives the same
    // refusal, as P4 shows, so the " P1 " case would pass untrimmed too.
    EXPECT_FALSE(leidas.contains(" P1 "));
}

TEST(EditorPlanilla, EditsMoveOnByTheCheckBoxTheLastRowAndTheLastColumn)
{
    // 5 rows (items 1 to 4) and 10 columns: column 8 is the last editable
    // one, 9 the key.
    struct C {
        // The direction check box and whether the edit was refused, in the order Siguiente takes
        // them.
        bool abajo, rechazo;
        int fila, col;
        Flecha flecha;
        // It is -1 in all cases but one: a refusal in the last editable column, with a row below
        // and the box unticked, expects 1.
        int columnaAntes;
    };
    // The last row stops only a move down: from 4,3 the ticked box gives Ninguna, the unticked one
    // still Derecha. From 2,8 there is no column to the right, so even unticked it goes Abajo, and
    // from 4,8 nowhere.
    const C casos[] = {
        {true, false, 2, 3, Flecha::Abajo, -1},     {true, false, 4, 3, Flecha::Ninguna, -1},
        {true, false, 2, 8, Flecha::Abajo, -1},     {true, true, 2, 8, Flecha::Abajo, -1},
        {false, false, 2, 3, Flecha::Derecha, -1},  {false, false, 4, 3, Flecha::Derecha, -1},
        {false, false, 2, 8, Flecha::Abajo, -1},    {false, false, 4, 8, Flecha::Ninguna, -1},
        {false, true, 2, 3, Flecha::Derecha, -1},   {false, true, 2, 8, Flecha::Abajo, 1},
        {false, true, 4, 8, Flecha::Ninguna, -1},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(testing::Message() << c.abajo << c.rechazo << " " << c.fila << "," << c.col);
        // 5 and 10 are counts that include the header row and the key column, while fila and col
        // start at zero.
        const EditorPlanilla::Avance a = EditorPlanilla::Siguiente(c.abajo, c.rechazo, c.fila, c.col, 5, 10);
        EXPECT_EQ(a.flecha, c.flecha);
        EXPECT_EQ(a.columnaAntes, c.columnaAntes);
    }
}

// What the box holds after each key: every key as typed, points and commas
// too (the commit reads the whole amount); Enter types nothing.
TEST(EditorPlanilla, KeysAreKeptAsTypedInTheBox)
{
    // Plays the box: each character goes through TeclaCaja, and a result of 0 adds nothing.
    const auto teclea = [](const QString& teclas) {
        QString caja;
        for (const QChar k : teclas)
            if (const int c = EditorPlanilla::TeclaCaja(k.unicode()); c != 0)
                caja += QChar(c);
        return caja;
    };
    // "1,5," is no valid amount and still stays whole, since nothing is judged while typing.
    for (const char* t : {"1.234,50", "1,5,", "-10", "(PROMO) S.A.", ".5"})
        EXPECT_EQ(teclea(QString::fromUtf8(t)), QString::fromUtf8(t));
    EXPECT_EQ(EditorPlanilla::TeclaCaja(13), 0);
}

TEST(EditorPlanilla, FillDownSkipsKeyStockAndRetailMarkUp)
{
    // Row 0 holds the titles, since EsColumnaEditable is given a column number and the grid, not a
    // title. The eight columns must match the titles below.
    GrillaMemoria g(2, 8);
    const QStringList titulos{"", "IdArticulo", "Descripcion", "Utilidad", "Stock", "Deposito", "Usuario", "ID"};
    for (int c = 0; c < titulos.size(); ++c)
        g.setTextMatrix(0, c, titulos[c]);
    // These stay closed under the very settings that open columns 2 and 3, so the title alone
    // decides.
    for (int c : {1, 4, 5, 6, 7})
        EXPECT_FALSE(EditorPlanilla::EsColumnaEditable(g, c, "4", "NO")) << c;
    EXPECT_TRUE(EditorPlanilla::EsColumnaEditable(g, 2, "4", "NO"));
    EXPECT_TRUE(EditorPlanilla::EsColumnaEditable(g, 3, "4", "NO"));
    // From here one argument changes at a time against the open "Utilidad" case above: retail
    // closes it, and so does a sale class of "0" or blank.
    EXPECT_FALSE(EditorPlanilla::EsColumnaEditable(g, 3, "4", "si"));
    EXPECT_FALSE(EditorPlanilla::EsColumnaEditable(g, 3, "0", "NO"));
    EXPECT_FALSE(EditorPlanilla::EsColumnaEditable(g, 3, "", "NO"));
    EXPECT_EQ(EditorPlanilla::TagColumna("idtipo"), "Marcas");
    EXPECT_EQ(EditorPlanilla::TagColumna("UMCB3"), "UnidadMedida");
    // A column without a tag gives an empty text.
    EXPECT_EQ(EditorPlanilla::TagColumna("Descripcion"), "");
}

}  // namespace
