// The detail sections of a voucher's print rows: supply lines with their
// VAT rule, counter-delivery mark and batches, despatch notes, the pending
// supplies of an order, other concepts, tasks and the task journal.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "../core/cfg_fixture.h"
#include "core/modglobal.h"
#include "core/modglobal_error.h"
#include "data/esquema.h"
#include "printing/vouchers/generaauxiliar.h"

using namespace ModGlobal;
using cfgtest::filas;

namespace {

// Turns a test value into an SQL literal for the INSERT statements below. The null check must come
// first: a null QVariant converts to an empty string, so it would otherwise be stored as text
// instead of NULL.
QString lit(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (DB_Dll::EsTipoNumerico(v))
        return DB_Dll::SQLValue(v, QStringLiteral("@"));
    return DB_Dll::SQLValue(v.toString());
}

using Columnas = QList<QPair<QString, QVariant>>;

// Runs the print row generator against a real database on two engines. A test stores a voucher and
// its lines with comprobante() and linea(), calls corre() to fill AUX_MV_CPTE, and reads the rows
// back as text with the fields joined by bars. The open database, the print globals and the queue
// of dialog prompts are shared process state, so SetUp and TearDown reset them around each test.
class SeccionesComprobante : public ::testing::TestWithParam<Engine> {
protected:
    // Opens the database before anything is deleted through it. The four detail tables are emptied
    // so that a test sees just its own lines. V_MV_CPTE is not emptied here, which is why the
    // tests give their vouchers ids of their own.
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPRSECC"));
        dueno = DuenoFilasImpresion();
        // Two decimals are what the expected amounts such as "121,00" rely on.
        gCantidadDecimales = QStringLiteral("2");
        gMaderera = false;
        for (const char* t : {"V_MV_CPTEINSUMOS", "V_MV_CPTETAREAS", "V_MV_DIARIOS", "stk_despachos"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    // A prompt still in the list fails the test, so a test that expects a dialog has to clear the
    // list itself before it ends. The globals go back to neutral values because they outlive the
    // fixture.
    void TearDown() override
    {
        EXPECT_TRUE(testsupport::op().prompts().empty()) << "no dialog expected";
        testsupport::op().clear();
        gMaderera = false;
        gCantidadDecimales.clear();
        cfgtest::cierraBase();
    }

    static void sql(const QString& s) { gDB().gCnn().Execute(s); }
    // Names and values are collected in step, so the nth value belongs to the nth column. Table
    // and column names go in as written; values pass through lit(). The three-argument arg()
    // replaces its markers in one pass, so a percent sign inside a value is not taken for a
    // marker.
    static void inserta(const QString& tabla, const Columnas& cols)
    {
        QStringList nombres, valores;
        for (const auto& [c, v] : cols) {
            nombres << c;
            valores << lit(v);
        }
        sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, nombres.join(u','), valores.join(u',')));
    }
    // Deletes before inserting, so a key set twice in one test keeps a single row. The cached
    // settings are dropped last; otherwise the next run could still work with the value read
    // earlier.
    static void clave(const QString& nombre, const QString& valor)
    {
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::SQLValue(nombre));
        cfgtest::fila(nombre, valor);
        LiberaCacheCfg();
    }
    // Stores the voucher header. The extra columns are appended to the defaults, so they must not
    // repeat one of them: PostgreSQL refuses an INSERT that names a column twice.
    static void comprobante(const QString& tc, const QString& id, const Columnas& extra = {})
    {
        Columnas c = {{"TC", tc}, {"IdComprobante", id}, {"IdComplemento", 0}, {"Moneda", "   1"}, {"Importe", 10}};
        c += extra;
        inserta("V_MV_CPTE", c);
    }
    // A line of a voucher; `cols` adds or replaces columns.
    static void linea(const QString& tc, const QString& id, const Columnas& cols)
    {
        Columnas c = {{"TC", tc}, {"IdComprobante", id}, {"IdComplemento", 0}};
        c += cols;
        inserta("V_MV_CPTEINSUMOS", c);
    }
    // Cuts the 13-character id into its parts: "000100000011B" gives branch "0001", number
    // "00000011" and letter "B". A shorter id would leave the letter empty. The complement "0"
    // matches the IdComplemento that the insert helpers store. An empty idTarea means that no task
    // is asked for.
    static void corre(const QString& tc, const QString& id, const QString& idTarea = QString())
    {
        ParametrosFilasComprobante p;
        p.TC = tc;
        p.SucursalDesde = id.mid(0, 4);
        p.NumeroDesde = id.mid(4, 8);
        p.LetraDesde = id.mid(12, 1);
        p.ComplementoDesde = QStringLiteral("0");
        p.IdTarea = idTarea;
        GeneraAuxiliarComprobantes(p).Ejecuta();
    }
    // Reads back the rows of this owner in ID order, on which the list comparisons depend. The
    // condition is pasted after the WHERE clause, so it must begin with " AND".
    QStringList filasDe(const QString& columnas, const QString& condicion = QString()) const
    {
        return filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = ") +
                     DB_Dll::SQLValue(dueno) + condicion + QStringLiteral(" ORDER BY ID"));
    }
    // Leaves out rows with an empty Tipo, and also those where it is null, since a comparison with
    // null is not true in SQL.
    QStringList detalle(const QString& columnas) const
    {
        return filasDe(columnas, QStringLiteral(" AND Tipo <> ''"));
    }
    // Rows of some kinds only ("'IN', 'ZZ'").
    QStringList deTipo(const QString& columnas, const QString& tipos) const
    {
        return filasDe(columnas, QStringLiteral(" AND Tipo IN (") + tipos + u')');
    }

    // Owner of the print rows, taken in SetUp once the database is open and matched against the
    // Usuario column when reading.
    QString dueno;
};

std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i) { return cfgtest::nombreMotor(i); }

// ------------------------------------------------------------------ supplies

TEST_P(SeccionesComprobante, IvaIncluidoEnLasLineas)
{
    // One voucher with one line per case. The net unit amount is fixed at 100 and the line total
    // at 200, so when VAT is added at 21 the row shows 100 x 1.21 = 121,00 and 200 x 1.21 =
    // 242,00, while Columna7 keeps the net 100,00.
    struct Caso {
        const char* nombre;
        QString tc, id, condicion, roba;
        double importe, alicuota;
        QString esperado;   // Columna5|Columna6|Columna7
    };
    // Invoices and credit notes of letter B, in either case, get VAT added whatever the option
    // says, unless the amount already has it: 121 against a net 100 stays with its total of 200. A
    // proforma needs both the option and condition 1, compared without blanks: 100 x 1.105 =
    // 110,50. Debit notes and letter A stay net even with the option on.
    const Caso casos[] = {
        {"factura B sin IVA en el importe", "FC", "000100000011B", "   5", "NO", 100, 21, "121,00|242,00|100,00"},
        {"factura B con la opcion encendida", "FC", "000100000012B", "   5", "SI", 100, 21, "121,00|242,00|100,00"},
        {"factura B con IVA ya incluido", "FC", "000100000013B", "   5", "NO", 121, 21, "121,00|200,00|100,00"},
        {"nota de credito b", "NC", "000100000014b", "   5", "NO", 100, 21, "121,00|242,00|100,00"},
        {"factura A", "FC", "000100000015A", "   1", "SI", 100, 21, "100,00|200,00|100,00"},
        {"nota de debito B no se incluye", "ND", "000100000016B", "   5", "SI", 100, 21, "100,00|200,00|100,00"},
        {"proforma de inscripto con la opcion en minusculas", "FP", "000100000017X", " 1  ", "si", 100, 10.5,
         "110,50|221,00|100,00"},
        {"proforma de otra condicion", "FP", "000100000018X", "   2", "si", 100, 10.5, "100,00|200,00|100,00"},
        {"proforma sin la opcion", "FP", "000100000019X", "   1", "NO", 100, 10.5, "100,00|200,00|100,00"},
        {"alicuota cero", "FC", "000100000020B", "   5", "NO", 100, 0, "100,00|200,00|100,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set again for every case, so the option of the previous one does not carry over.
        clave("RobaIvaProforma", c.roba);
        comprobante(c.tc, c.id, {{"condicionIVA", c.condicion}});
        linea(c.tc, c.id,
              {{"IdArticulo", "X1"}, {"Importe", c.importe}, {"Importe_S_IVA", 100}, {"AlicIVA", c.alicuota},
               {"Total", 200}});
        corre(c.tc, c.id);
        // Reading just the IN rows keeps the title block out of the comparison, and the
        // one-element list also proves that the line was printed once.
        EXPECT_EQ(deTipo("Columna5, Columna6, Columna7", "'IN'"),
                  QStringList{c.esperado});
    }
}

// Checks where each field of a supply line lands, first with every source column filled and then
// with almost all of them null.
TEST_P(SeccionesComprobante, FilaDeInsumoColumnaPorColumna)
{
    // The item key is stored right-aligned with leading blanks, so the update has to use the
    // padded form. The printed row shows it both ways: "3" in Columna1 and padded in IDARTICULO.
    sql("UPDATE V_TARMENO SET CodigoArtProveedor = 'PROV-77' WHERE IDARTICULO = '                        3'");
    comprobante("FC", "000100000030A");
    // Longer than 50 characters on purpose: Columna2 keeps the whole text while Columna16 takes
    // the first 50.
    const QString largo = QStringLiteral("Tornillo autorroscante de acero inoxidable 8 x 1 1/2 pulgada");   // 61
    linea("FC", "000100000030A",
          {{"IdArticulo", "                        3"}, {"Descripcion", " Lija 'al agua' "}, {"IdUnidad", "   1"},
           {"Cantidad", 2.5}, {"Importe", 10}, {"Total", 25}, {"Importe_S_IVA", 10}, {"AlicIVA", 21},
           {"Nro_Serie", "S1|S2"}, {"PorcDto", 5}, {"Impuestos", 1.25}, {"ControladoPor", "3,5"},
           {"CantidadUd", 1}, {"IdUnidadBase", "   2"}, {"Equiv_UDBase", 0.5}, {"CANTIDAD_ORIGEN", 4.75},
           {"Ud_Pr", "M2"}, {"Importe_Ud", 3.25}});
    // An item the item table lacks; nulls in the number columns.
    linea("FC", "000100000030A", {{"IdArticulo", "NO-EXISTE"}, {"Descripcion", largo}});

    // CANTIDAD_ORIGEN is read as a number, so it shows 4.75 with a point, where the text columns
    // show a decimal comma.
    const QString cols = QStringLiteral(
        "Tipo, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7, Columna9, Columna10, Columna11, "
        "Columna12, Columna13, Columna14, Columna15, CAST(CANTIDAD_ORIGEN AS float), Columna16, Columna17, PieDePagina, "
        "RTRIM(IDARTICULO)");
    corre("FC", "000100000030A");
    // Descriptions lose their apostrophes and outer blanks, and the serials S1|S2 are joined to
    // S1S2. Columna16 is filled up to 50 characters: the 12 of "Lija al agua" plus 38 blanks. In
    // the second row null amounts print as 0,00 but a null quantity stays empty, and an item
    // without a record has an empty supplier code.
    EXPECT_EQ(deTipo(cols, "'IN'"),
              (QStringList{"IN|3|Lija al agua|   1|2,5|10,00|25,00|10,00|S1S2|5|1,25|3,5|1|   2|0,5|4.75|Lija al agua" +
                               QString(38, u' ') + "|21|PROV-77|                        3",
                           "IN|NO-EXISTE|" + largo + "|||0,00|0,00|0,00||||0||||0|" + largo.left(50) + "|0||NO-EXISTE"}))
        ;

    // Timber trade: the unit of the price and its amount, no description
    // copy and no supplier code.
    gMaderera = true;
    // The same voucher is printed again. Two rows come back, not four, so a new run replaces the
    // rows of the one before.
    corre("FC", "000100000030A");
    EXPECT_EQ(deTipo("Columna16, Columna17, PieDePagina", "'IN'"),
              (QStringList{"M2  |3.25|<null>", "|0|<null>"}));
}

// The mark is added to the description when the setting is on and the delivered quantity is not
// zero. The quantity is written with a decimal point, 2.5, unlike the amounts.
TEST_P(SeccionesComprobante, MarcaDeEntregadoEnMostrador)
{
    comprobante("FC", "000100000040A");
    for (const double entregado : {2.5, 0.0, 0.5})
        linea("FC", "000100000040A", {{"IdArticulo", "C1"}, {"Descripcion", " Cable 'A' "}, {"EntregadoMOstrador", entregado}});
    linea("FC", "000100000040A", {{"IdArticulo", "C1"}, {"Descripcion", " Cable 'A' "}});   // null counts as 0
    clave("entregado_mostrador", "si");
    corre("FC", "000100000040A");
    // Filtering by the word of the description drops the title rows, whose Columna2 is null.
    EXPECT_EQ(detalle("Columna2").filter(QStringLiteral("Cable")),
              (QStringList{"Cable A *** ENTREGADO : 2.5 ***", "Cable A", "Cable A *** ENTREGADO : 0.5 ***", "Cable A"}));
    clave("entregado_mostrador", "NO");
    corre("FC", "000100000040A");
    EXPECT_EQ(detalle("Columna2").filter(QStringLiteral("Cable")),
              (QStringList{"Cable A", "Cable A", "Cable A", "Cable A"}));
}

// Follows batches through three places: Columna8 of the supply line, an XX row with the despatch
// data, and one closing ZZ row that gathers the batches of the voucher.
TEST_P(SeccionesComprobante, LotesDespachosYResumen)
{
    // Despatch data is looked up by batch number. D0123 and O'K have a description and end up in
    // an XX row; L7 has an empty one and a counted quantity, and its code is put after the batch
    // instead, as "L7 /AD1".
    inserta("stk_despachos", {{"NroLote", "D0123"}, {"ControladoPor", "AD1"}, {"Descripcion", "BRASIL"}});
    inserta("stk_despachos", {{"NroLote", "L7"}, {"ControladoPor", "AD1"}, {"Descripcion", ""}});
    // Apostrophes in both the batch and the code must survive the lookup and the write. Unlike
    // those in the item descriptions, they are printed.
    inserta("stk_despachos", {{"NroLote", "O'K"}, {"ControladoPor", "AD'2"}, {"Descripcion", "CHILE"}});
    comprobante("FC", "000100000050A");
    const QString id = QStringLiteral("000100000050A");
    // The two lists run in parallel: L1 has 5, L2 has 0 and L3 has 2, so Columna8 shows "L1 L3".
    linea("FC", id, {{"IdArticulo", "A"}, {"Nro_Lote", "L1|L2|L3"}, {"Nro_Serie", "5|0|2"}});
    linea("FC", id, {{"IdArticulo", "B"}, {"Nro_Lote", "D0123"}, {"Nro_Serie", ""}});
    // Repeats the batch of the line before, and its despatch is not printed a second time. The
    // missing Nro_Serie is not the reason: line F lacks it too and still gets its XX row.
    linea("FC", id, {{"IdArticulo", "C"}, {"Nro_Lote", "D0123"}});
    linea("FC", id, {{"IdArticulo", "D"}, {"Nro_Lote", "L7"}, {"Nro_Serie", "3"}});
    // A list made of a lone separator holds no batch. Columna8 then shows the stored text, as it
    // does for the other lines without counts.
    linea("FC", id, {{"IdArticulo", "E"}, {"Nro_Lote", "|"}});
    linea("FC", id, {{"IdArticulo", "F"}, {"Nro_Lote", "O'K"}});
    corre("FC", id);
    // The summary "L1 L3   L7" has three blanks in the middle: one after L3 and one each for lines
    // B and C. Those of E and F would fall after L7 and do not show.
    EXPECT_EQ(deTipo("Tipo, Columna1, Columna8, Seccion", "'IN', 'XX', 'ZZ'"),
              (QStringList{"IN|A|" + QStringLiteral("L1 L3").leftJustified(50) + "|<null>",
                           "IN|B|" + QStringLiteral("D0123").leftJustified(50) + "|<null>",
                           "XX|<null>|<null>|D0123 - AD1 Orig.BRASIL",
                           "IN|C|" + QStringLiteral("D0123").leftJustified(50) + "|<null>",
                           "IN|D|" + QStringLiteral("L7 /AD1").leftJustified(50) + "|<null>",
                           "IN|E|" + QStringLiteral("|").leftJustified(50) + "|<null>",
                           "IN|F|" + QStringLiteral("O'K").leftJustified(50) + "|<null>",
                           "XX|<null>|<null>|O'K - AD'2 Orig.CHILE",
                           // lines without a counted batch add a blank each
                           "ZZ|<null>|<null>|L1 L3   L7"}));

    // Credit notes gather every batch of a line, separators removed.
    comprobante("NC", "000100000051A");
    // Both counts are zero, yet the credit note keeps both batches. On an invoice such a line
    // would add nothing to the summary.
    linea("NC", "000100000051A", {{"IdArticulo", "A"}, {"Nro_Lote", "L1|L2"}, {"Nro_Serie", "0|0"}});
    linea("NC", "000100000051A", {{"IdArticulo", "B"}, {"Nro_Lote", "L3"}, {"Nro_Serie", "1"}});
    // The type in lower case finds the voucher stored as NC.
    corre("nc", "000100000051A");
    // RTRIM removes the blanks that fill Columna8. In "IN|L1|L2|<null>" the bar between L1 and L2
    // belongs to the value and does not separate two columns.
    EXPECT_EQ(deTipo("Tipo, RTRIM(Columna8), Seccion", "'IN', 'ZZ'"),
              (QStringList{"IN|L1|L2|<null>", "IN|L3|<null>", "ZZ|<null>|L1L2 L3"}));

    // No batches at all: no summary row.
    comprobante("FC", "000100000052A");
    linea("FC", "000100000052A", {{"IdArticulo", "A"}, {"Nro_Lote", "L9"}, {"Nro_Serie", "0"}});
    corre("FC", "000100000052A");
    // A title block is an M row between two rows of type 3. The supply row follows it and no ZZ
    // row closes the list.
    EXPECT_EQ(detalle("Tipo"), (QStringList{"3", "M", "3", "IN"}));
}

// Covers when the supply section appears at all and how its title depends on the voucher type: a
// work order speaks of materials to be used, while the delivery note further down speaks of
// materials used.
TEST_P(SeccionesComprobante, TitulosDeInsumosYComprobanteSinLineas)
{
    comprobante("OT", "000100000060A");
    linea("OT", "000100000060A", {{"IdArticulo", "A"}});
    corre(" ot ", "000100000060A");   // not found: the type is not trimmed
    EXPECT_TRUE(detalle("Tipo").isEmpty());
    // Lower case is accepted where surrounding blanks were not.
    corre("ot", "000100000060A");
    EXPECT_EQ(detalle("Seccion").filter(QStringLiteral("Insumos")),
              QStringList{"Insumos - Materiales a Utilizar - Productos"});
    // A voucher without lines: neither title nor summary.
    comprobante("FC", "000100000061A");
    corre("FC", "000100000061A");
    EXPECT_TRUE(detalle("Tipo").isEmpty());
    // With a task asked for, no supply rows.
    corre("OT", "000100000060A", QStringLiteral("T9"));
    EXPECT_TRUE(detalle("Tipo").filter(QStringLiteral("IN")).isEmpty());
}

// A row that the database rejects must cost just that row: the user gets one notice, and the
// remaining lines and the summary are still written.
TEST_P(SeccionesComprobante, UnaLineaRechazadaSeAvisaYSigue)
{
    // The database refuses the print row of item MALO.
    if (GetParam() == Engine::SQLite) {
        QString error;
        // The trigger is created through a second connection to the same database. It is stored
        // there, so it stays in force for the program's connection after this one is closed.
        QSqlDatabase directa =
            testsupport::conexionSqlite(QStringLiteral("rechazo"), QStringLiteral("IMPRSECC"), &error);
        ASSERT_TRUE(directa.isOpen()) << error.toStdString();
        QSqlQuery q(directa);
        // RAISE(ABORT) undoes the failing INSERT alone, so rows written earlier in the run stay in
        // place.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON AUX_MV_CPTE WHEN "
                                          "NEW.Columna1 = 'MALO' BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END")))
            << q.lastError().text().toStdString();
        directa.close();
    } else {
        // PostgreSQL needs the function before the trigger that calls it. The function has to end
        // with RETURN NEW: a BEFORE row trigger that returns null would silently skip the insert,
        // and BUENO would be lost as well.
        QSqlQuery q(gDB().gCnn().db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION rechaza() RETURNS trigger AS $$ BEGIN IF "
                                          "RTRIM(NEW.Columna1) = 'MALO' THEN RAISE EXCEPTION 'fila rechazada'; END IF; "
                                          "RETURN NEW; END $$ LANGUAGE plpgsql")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON AUX_MV_CPTE FOR EACH ROW "
                                          "EXECUTE FUNCTION rechaza()")))
            << q.lastError().text().toStdString();
    }
    comprobante("FC", "000100000070A");
    linea("FC", "000100000070A", {{"IdArticulo", "MALO"}});
    linea("FC", "000100000070A", {{"IdArticulo", "BUENO"}, {"Nro_Lote", "L1"}, {"Nro_Serie", "1"}});
    // The answer is queued before the run because the notice asks for it while the rows are being
    // written.
    testsupport::op().pushAnswer(Msg::Ok);
    corre("FC", "000100000070A");
    const auto avisos = testsupport::op().prompts();
    // Stops the test here when the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_TRUE(avisos.front().text.contains(QStringLiteral("fila rechazada"))) << avisos.front().text.toStdString();
    // MALO comes first, so these rows were written after the failure. In PostgreSQL an error
    // inside an open transaction blocks the later statements until a rollback, so they also show
    // that the run was not left in that state.
    EXPECT_EQ(deTipo("Tipo, Columna1", "'IN', 'ZZ'"),
              (QStringList{"IN|BUENO", "ZZ|<null>"}));
    // The notice was expected; without this the check in TearDown would fail the test.
    testsupport::op().clear();
}

// ------------------------------------------------------------------ origin order

TEST_P(SeccionesComprobante, InsumosPendientesDelPedidoDeOrigen)
{
    // These delivery notes have no lines of their own. On a retail installation the section is
    // filled from the order named by ComprobanteOrigen and TcOrigen.
    clave("RETAIL", "si");
    const QString np = QStringLiteral("000100000080X");
    // Two units of item A are still to be invoiced, which makes the item pending. The order needs
    // no header row here; its lines are enough.
    linea("NP", np, {{"IdArticulo", "A"}, {"Descripcion", " Caño 'PVC' "}, {"Cantidad", 3}, {"CANTIDADAFACTURAR", 2},
                     {"Importe", 0}, {"Nro_Lote", " L1|L2 "}, {"Nro_Serie", " S1|S2 "}, {"ControladoPor", "x"}});
    // Nothing left to invoice and no other line of item B, so it does not appear.
    linea("NP", np, {{"IdArticulo", "B"}, {"Cantidad", 1}, {"CANTIDADAFACTURAR", 0}});
    linea("NP", np, {{"IdArticulo", "A"}, {"Cantidad", 1.5}, {"CANTIDADAFACTURAR", 0}});   // same item: pending too
    // The origin type is matched in either case. The next two vouchers fail in different ways: one
    // names the wrong type for the same number, the other names no origin.
    comprobante("RM", "000100000081A", {{"ComprobanteOrigen", np}, {"TcOrigen", "np"}});
    comprobante("RM", "000100000082A", {{"ComprobanteOrigen", np}, {"TcOrigen", "FC"}});
    comprobante("RM", "000100000083A");
    const QString nada = QStringLiteral("000100000084X");
    linea("NP", nada, {{"IdArticulo", "Z"}, {"CANTIDADAFACTURAR", 0}});
    comprobante("RM", "000100000085A", {{"ComprobanteOrigen", nada}, {"TcOrigen", "NP"}});

    const QString cols = QStringLiteral("Tipo, Seccion, Columna1, Columna2, Columna4, Columna5, Columna8, Columna9, "
                                        "Columna12, CAST(CANTIDAD_ORIGEN AS float), RTRIM(IDARTICULO)");
    corre("rm", "000100000081A");
    // The ordered quantity, 3 or 1.5, goes to CANTIDAD_ORIGEN while Columna4 stays 0. Batches are
    // trimmed before they are joined, giving "L1L2", but serials keep their outer blanks. The text
    // "x" in ControladoPor prints as 0, like the null of the second line.
    EXPECT_EQ(detalle(cols),
              (QStringList{"3|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "M|Insumos - Materiales Utilizados - Productos (Sin Preparacion)|<null>|<null>|<null>|<null>|"
                           "<null>|<null>|<null>|<null>|<null>",
                           "3|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "IN|<null>|A|Caño PVC|0|0,00|L1L2| S1S2 |0|3|A",
                           "IN|<null>|A||0|0,00|||0|1.5|A"}));
    // The empty result also shows that the rows of the previous voucher were removed, even though
    // these runs print no detail.
    for (const char* otro : {"000100000082A", "000100000083A"}) {
        corre("RM", QString::fromLatin1(otro));
        EXPECT_TRUE(detalle("Tipo").isEmpty()) << otro;
    }
    // Nothing pending: the title alone.
    corre("RM", "000100000085A");
    EXPECT_EQ(detalle("Tipo"), (QStringList{"3", "M", "3"}));
    // Not a retail installation: nothing.
    clave("RETAIL", "NO");
    corre("RM", "000100000081A");
    EXPECT_TRUE(detalle("Tipo").isEmpty());
}

// ------------------------------------------------------------------ other concepts

TEST_P(SeccionesComprobante, OtrosConceptos)
{
    // Stores observation rows of type OC, the kind this section prints.
    const auto oc = [&](const QString& id, const Columnas& c) {
        Columnas base = {{"TC", "FC"}, {"IdComprobante", id}, {"IdComplemento", 0}, {"Tipo_Obs", "OC"}};
        inserta("V_MV_CPTE_Observ", base + c);
    };
    // The letter, here in lower case, decides the amount in Columna6: a letter A invoice prints
    // the net 100,00, whereas the letter B voucher below prints 121,00 for the same figures.
    comprobante("FC", "000100000090a");
    oc("000100000090a", {{"Observacion", " Flete a 'Rosario' "}, {"Importe", 121}, {"Importe_S_IVA", 100},
                         {"fechavj", QStringLiteral("2024-03-05T00:00:00")}, {"NroViaje", "V-12"}});
    // No text, date or trip: the description comes out empty, and Columna12 and Columna13 stay
    // null.
    oc("000100000090a", {{"Importe", 0}, {"Importe_S_IVA", 0}});
    comprobante("FC", "000100000091B");
    oc("000100000091B", {{"Observacion", "Seguro"}, {"Importe", 121}, {"Importe_S_IVA", 100}});

    const QString cols = QStringLiteral("Tipo, Columna1, Columna2, Columna3, Columna6, Columna7, Columna8, Columna12, Columna13");
    corre("FC", "000100000090a");
    // The stored date 2024-03-05 is printed with the day first, 05/03/2024.
    EXPECT_EQ(detalle(cols).filter(QStringLiteral("OC|")),
              (QStringList{"OC||Flete a Rosario|0|100,00|100,00|0|05/03/2024|V-12", "OC|||0|0,00|0,00|0|<null>|<null>"}));
    EXPECT_EQ(detalle("Seccion").filter(QStringLiteral("Otros")),
              QStringList{"Otros Conceptos - Observaciones - Comentarios"});
    corre("FC", "000100000091B");
    EXPECT_EQ(deTipo("Columna6, Columna7", "'OC'"), QStringList{"121,00|100,00"});

    clave("IgnoraImportesCeroEnOC", "Si");
    clave("NoMostrarImportesEnOT", "SI");
    corre("FC", "000100000090a");
    // Zero amounts become empty text while the row itself stays. The second setting, meant to act
    // on work orders, leaves the 100,00 of this invoice visible.
    EXPECT_EQ(deTipo("Columna6, Columna7", "'OC'"), (QStringList{"100,00|100,00", "|"}));
    // A task asked for: no other concepts.
    corre("FC", "000100000090a", QStringLiteral("T1"));
    EXPECT_TRUE(detalle("Tipo").filter(QStringLiteral("OC")).isEmpty());
}

// ------------------------------------------------------------------ tasks and journal

TEST_P(SeccionesComprobante, TareasYDiario)
{
    // Stores a task line of a voucher; the helper after it does the same for a journal entry. Both
    // kinds print as TA rows.
    const auto tarea = [&](const QString& tc, const QString& id, const Columnas& c) {
        inserta("V_MV_CPTETAREAS", Columnas{{"TC", tc}, {"IdComprobante", id}, {"IdComplemento", 0}} + c);
    };
    const auto diario = [&](const QString& tc, const QString& id, const Columnas& c) {
        inserta("V_MV_DIARIOS", Columnas{{"TC", tc}, {"IdComprobante", id}, {"IdComplemento", 0}} + c);
    };
    const QString ot = QStringLiteral("000100000100A");
    comprobante("OT", ot);
    // Horas holds minutes: 90 prints as 01:30. The additional description counts as RTF whatever
    // its case and gets a row of its own, where \f3 becomes o and \e9 becomes e. Apostrophes are
    // kept in both rows.
    tarea("OT", ot, {{"IDTAREA", " T1 "}, {"Descripcion", " Instalación de 'red' "}, {"Horas", 90}, {"valorhora", 1000},
                     {"Total", 1500}, {"valorHora_S_Iva", 826.45},
                     {"descripcionadicional", "  {\\RTF1\\ANSI Instalaci\\f3n con caf\\e9 y 'comillas'}"}});
    // The additional text has no RTF header, so no second row is printed for this task.
    tarea("OT", ot, {{"IDTAREA", "T2"}, {"Descripcion", "Plano"}, {"descripcionadicional", "texto plano"}});
    // The RTF header is also recognised in the middle of the text, and with \fbidis in place of
    // \ansi.
    tarea("OT", ot, {{"IDTAREA", "T1"}, {"Descripcion", "Repaso"}, {"descripcionadicional", "x {\\rtf1\\fbidis y"}});
    // T5 has no task line, so its entries can be reached only through the journal. An entry with
    // observations is printed as description and observations behind an RTF header; one with blank
    // observations prints its description alone.
    diario("OT", ot, {{"IDTAREA", "T5"}, {"Descripcion", " Visita "}, {"Observaciones", "Cliente dijo 'ok'\r\nfin"},
                      {"Minutos", 90}});
    diario("OT", ot, {{"IDTAREA", "T5"}, {"Descripcion", "Cierre"}, {"Observaciones", "   "}, {"Minutos", 30}});
    diario("OT", ot, {{"IDTAREA", "T1"}, {"Descripcion", "No se lee"}});

    const QString cols = QStringLiteral("Tipo, Seccion, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, Columna7");
    const QString m = QStringLiteral("M|Detalles de Tareas a Realizar|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
    const QString e = QStringLiteral("3|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
    corre("OT", ot);
    // Lines keep the order in which they were stored, so T2 stands between the two T1 lines. The
    // first seven rows are compared in full and the eighth, the RTF text of "Repaso", is checked
    // next.
    EXPECT_EQ(detalle(cols).mid(0, 7),
              (QStringList{e, m, e, "TA|<null>|T1|Instalación de 'red'| |01:30|1000,00|1500,00|826,45",
                           "TA|<null>|T1|  {\\RTF1\\ANSI Instalacion con cafe y 'comillas'}||0|0|0|0",
                           "TA|<null>|T2|Plano| |00:00|0,00|0,00|0,00", "TA|<null>|T1|Repaso| |00:00|0,00|0,00|0,00"}));
    EXPECT_EQ(detalle("Tipo, Columna1, Columna2").at(7), "TA|T1|x {\\rtf1\\fbidis y");

    // One task of the voucher: that line only; the journal is not read.
    corre("OT", ot, QStringLiteral("T2"));
    EXPECT_EQ(detalle("Tipo, Columna1").filter(QStringLiteral("TA")), QStringList{"TA|T2"});

    // A task without a line: its journal, hours hidden on work orders.
    clave("NoMostrarImportesEnOT", "si");
    corre("ot", ot, QStringLiteral("T5"));
    // With the setting on, Columna4 holds blanks in place of the hours. The journal entry of T1 is
    // absent because only the requested task is read.
    EXPECT_EQ(detalle(cols),
              (QStringList{e, m, e,
                           "TA|<null>|T5|{\\rtf1\\ansi Visita\r\n Cliente dijo 'ok'\r\nfin| |      |0|0|0",
                           "TA|<null>|T5|Cierre| |      |0|0|0"}));
    clave("NoMostrarImportesEnOT", "NO");
    corre("OT", ot, QStringLiteral("T5"));
    // Only times contain a colon, so the filter skips the title rows: 90 minutes give 01:30 and 30
    // give 00:30.
    EXPECT_EQ(detalle("Columna4").filter(QStringLiteral(":")), (QStringList{"01:30", "00:30"}));

    // A journal without entries: the title block alone; on an invoice the
    // title says the work is done.
    const QString fc = QStringLiteral("000100000101A");
    comprobante("FC", fc);
    corre("FC", fc, QStringLiteral("T7"));
    EXPECT_EQ(detalle("Tipo, Seccion"), (QStringList{"3|<null>", "M|Detalles de Tareas Realizadas", "3|<null>"}));
    // Neither lines nor a task asked for: nothing.
    corre("FC", fc);
    EXPECT_TRUE(detalle("Tipo").filter(QStringLiteral("M")).isEmpty());
}

// An older database gets the new tables from the upgrade, which runs again on
// a database that has them.
TEST_P(SeccionesComprobante, LaActualizacionCreaLasTablasSoloSiFaltan)
{
    const QString upgrade = Esquema::script(QStringLiteral("upgrades/004.sql"));
    // An empty script would run without error and create nothing, so the test stops here if it
    // could not be loaded.
    ASSERT_FALSE(upgrade.isEmpty());
    // The view goes first because PostgreSQL refuses to drop a table that a view still depends on.
    sql("DROP VIEW VT_V_MV_Insumos_NPPendiente");
    for (const char* t : {"V_MV_CPTEINSUMOS", "V_MV_CPTETAREAS", "V_MV_DIARIOS", "stk_despachos"})
        sql(QStringLiteral("DROP TABLE ") + QLatin1String(t));
    // The first run finds the tables missing and creates them; the second finds them in place and
    // must neither fail nor need a clean database.
    sql(upgrade);
    sql(upgrade);
    comprobante("FC", "000100000110B");
    // Printing a line proves that the new tables have the columns the section reads: 100 plus 21
    // percent gives 121,00.
    linea("FC", "000100000110B", {{"IdArticulo", "A"}, {"Importe", 100}, {"Importe_S_IVA", 100}, {"AlicIVA", 21}});
    corre("FC", "000100000110B");
    EXPECT_EQ(detalle("Tipo, Columna5").filter(QStringLiteral("IN")), QStringList{"IN|121,00"});
}

// Repeats every test above on both engines and uses the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Motores, SeccionesComprobante, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         nombreMotor);

}  // namespace
