/*
 * Runs the voucher row generator against a real test database, once per engine, and compares what
 * it leaves in AUX_MV_CPTE. Each test inserts vouchers and observations through the fixture's
 * helpers, fills a ParametrosFilasComprobante, runs the generator and reads the rows back as text
 * joined by "|". Rows are tied to an owner key, which the fixture keeps in dueno and uses as the
 * filter when reading. The base is opened before that key is taken and closed last, after the
 * check that no dialog was prompted.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>

#include "../core/cfg_fixture.h"
#include "core/modglobal_error.h"
#include "data/esquema.h"
#include "printing/vouchers/generaauxiliar.h"

using namespace ModGlobal;
using cfgtest::filas;

namespace {

// The leading blank is part of the stored text; the other amounts expected in this suite start
// with one too. The cents are 56/100, so this matches the demo invoice only while its amount keeps
// that value.
const QString kPalabrasDemo = QStringLiteral(" un mil doscientos treinta y cuatro Pesos con 56/100");

class FilasComprobante : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Prompts left by an earlier test would otherwise fail the check in TearDown of this one.
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPRCPTE"));
        dueno = DuenoFilasImpresion();
    }
    void TearDown() override
    {
        // The prompts have to be checked before clear(), which would empty the list and let the
        // check pass whatever happened.
        EXPECT_TRUE(testsupport::op().prompts().empty()) << "the print rows never show a dialog";
        testsupport::op().clear();
        cfgtest::cierraBase();
    }

    static void sql(const QString& s) { gDB().gCnn().Execute(s); }

    // One voucher; returns its ID.
    static int comprobante(const QString& tc, const QString& id, int complemento, const QString& moneda = "   1",
                           const QString& importe = "100", const QString& unidad = QString())
    {
        // Texts go through SQLValue, but importe is pasted as it is, so it must be a SQL number
        // with a decimal point, such as "1500.5". A null unidad becomes NULL, while an empty one
        // is stored as text. All values go in one arg call, so a "%1" inside a text is not
        // replaced a second time.
        sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Moneda, Importe, UNegocio) "
                           "VALUES (%1, %2, %3, %4, %5, %6)")
                .arg(DB_Dll::SQLValue(tc), DB_Dll::SQLValue(id), QString::number(complemento),
                     DB_Dll::SQLValue(moneda), importe,
                     unidad.isNull() ? QStringLiteral("NULL") : DB_Dll::SQLValue(unidad)));
        // The highest ID is taken as the new voucher's, which holds while IDs grow and nobody else
        // inserts between the two statements.
        return filas(QStringLiteral("SELECT MAX(ID) FROM V_MV_CPTE")).first().toInt();
    }
    static void observacion(const QString& tc, const QString& id, int complemento, const QString& tipo,
                            const QString& texto)
    {
        sql(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion) "
                           "VALUES (%1, %2, %3, %4, %5)")
                .arg(DB_Dll::SQLValue(tc), DB_Dll::SQLValue(id), QString::number(complemento),
                     DB_Dll::SQLValue(tipo), DB_Dll::SQLValue(texto)));
    }
    // A row of another run or another owner.
    static void filaPrevia(const QString& usuario, const QString& id, const QString& tipo)
    {
        // The type FC and complement 0 are fixed, so tests tell these rows apart by user, voucher
        // number and Tipo.
        sql(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo) "
                           "VALUES (%1, 'FC', %2, 0, %3)")
                .arg(DB_Dll::SQLValue(usuario), DB_Dll::SQLValue(id), DB_Dll::SQLValue(tipo)));
    }

    static ParametrosFilasComprobante deUnComprobante(const QString& tc, const QString& id)
    {
        // Splits a 13-character ID by position: "000100000003A" gives branch "0001", number
        // "00000003" and letter "A". The Hasta fields stay at their defaults, and with only the
        // start given the run covers that single voucher. A shorter ID would leave the later parts
        // empty or cut.
        ParametrosFilasComprobante p;
        p.TC = tc;
        p.SucursalDesde = id.mid(0, 4);
        p.NumeroDesde = id.mid(4, 8);
        p.LetraDesde = id.mid(12, 1);
        p.ComplementoDesde = QStringLiteral("0");
        return p;
    }

    // The owner's rows in ID order: chosen columns joined by "|".  The
    // supply section's rows (title block, lines, batches) are left out.
    QStringList filasDueno(const QString& columnas, bool todas = false) const
    {
        // The column list is pasted into the query, so callers may pass expressions such as
        // RTRIM(TC). Passing todas as true drops the Tipo filter, which the title block test needs
        // because its rows have Tipo "M" or "3".
        return filas(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = ") +
                     DB_Dll::SQLValue(dueno) +
                     (todas ? QString() : QStringLiteral(" AND Tipo IN ('', 'TA')")) +
                     QStringLiteral(" ORDER BY ID"));
    }
    // The vouchers that got rows, sorted.
    QStringList comprobantesConFilas() const
    {
        // One voucher can own several rows, for example one with the header and one with the
        // footer, so repeats are dropped. Sorting makes the result independent of the order in
        // which vouchers were processed.
        QStringList l = filasDueno(QStringLiteral("RTRIM(TC), IdComprobante, IdComplemento"));
        l.removeDuplicates();
        l.sort();
        return l;
    }

    QString dueno;
};

std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i) { return cfgtest::nombreMotor(i); }

}  // namespace

TEST_P(FilasComprobante, Selecciones)
{
    // The demo invoice FC 000100000001A/0 is already there.
    const int fc2 = comprobante("FC", "000100000002A", 0);
    // Shares its number with the voucher before it and differs only in the complement. This shows
    // which selections look at the complement and which take both.
    comprobante("FC", "000100000002A", 1);
    const int fc3 = comprobante("FC", "000100000003A", 0);
    const int nc1 = comprobante("NC", "000100000001A", 0);
    // The demo invoice was not inserted by this test, so its ID has to be looked up.
    const int fc1 = filas("SELECT ID FROM V_MV_CPTE WHERE TC = 'FC' AND IdComprobante = '000100000001A'").first().toInt();

    struct Caso {
        const char* nombre;
        std::function<void(ParametrosFilasComprobante&)> arma;
        QStringList comprobantes;
        QString tcFinal;
    };
    const QString ids13 = QString::number(fc1) + QStringLiteral(", ") + QString::number(fc3);
    const std::vector<Caso> casos = {
        {"la lista de comprobantes gana",
         [&](ParametrosFilasComprobante& p) {
             // All three ways to select are set at once and each points to a different voucher:
             // the range to 3A, the ID to 1A, the list to 2A. Only 2A may come out, with both
             // complements because the list names no complement.
             p = deUnComprobante("FC", "000100000003A");
             p.ListaId = QString::number(fc1);
             p.ListaComprobantes = QStringLiteral("'000100000002A'");
         },
         {"FC|000100000002A|0", "FC|000100000002A|1"}, "FC"},
        {"Todo con un id toma el tipo de la fila",
         [&](ParametrosFilasComprobante& p) {
             p.TC = QStringLiteral("Todo");
             p.ListaId = QString::number(nc1);
         },
         {"NC|000100000001A|0"}, "NC"},
        {"Todo con varios ids toma el tipo del primero",
         [&](ParametrosFilasComprobante& p) {
             // The lower-case spelling must work as well. The second ID belongs to an FC voucher,
             // yet its row is expected under NC: the type taken from the first ID is applied to
             // all the rows.
             p.TC = QStringLiteral("todo");
             p.ListaId = QString::number(nc1) + QStringLiteral(",") + QString::number(fc2);
         },
         {"NC|000100000001A|0", "NC|000100000002A|0"}, "NC"},
        {"ids del tipo",
         [&](ParametrosFilasComprobante& p) {
             p.TC = QStringLiteral("FC");
             // nc1 is in the list but has another type, so the FC filter leaves it out.
             p.ListaId = ids13 + QStringLiteral(",") + QString::number(nc1);
         },
         {"FC|000100000001A|0", "FC|000100000003A|0"}, "FC"},
        {"rango dado por su primer comprobante, complemento incluido",
         [&](ParametrosFilasComprobante& p) {
             p = deUnComprobante("FC", "000100000002A");
             p.ComplementoDesde = QStringLiteral("1");
         },
         {"FC|000100000002A|1"}, "FC"},
        {"rango completo",
         [&](ParametrosFilasComprobante& p) {
             // Both ends belong to the range, so 2A and 3A come out. The complement runs from 0 to
             // 0, which keeps 2A/1 out.
             p = deUnComprobante("FC", "000100000002A");
             p.SucursalHasta = QStringLiteral("0001");
             p.NumeroHasta = QStringLiteral("00000003");
             p.LetraHasta = QStringLiteral("A");
             p.ComplementoHasta = QStringLiteral("0");
         },
         {"FC|000100000002A|0", "FC|000100000003A|0"}, "FC"},
        {"todo vacio: complemento al menos el primero",
         [&](ParametrosFilasComprobante& p) {
             // With no branch, number or letter, the complement is the only limit left besides the
             // type. Of the FC vouchers only 2A/1 reaches 1.
             p.TC = QStringLiteral("FC");
             p.ComplementoDesde = QStringLiteral("1");
         },
         {"FC|000100000002A|1"}, "FC"},
        {"conjunto vacio",
         [&](ParametrosFilasComprobante& p) {
             // No voucher has this ID. The run writes nothing, but the checks after it still
             // expect the owner's earlier rows to be erased.
             p.TC = QStringLiteral("FC");
             p.ListaId = QStringLiteral("999999");
         },
         {}, "FC"},
        {"ids que no son numeros no seleccionan nada",
         [&](ParametrosFilasComprobante& p) {
             p.TC = QStringLiteral("FC");
             // The text starts with a valid ID, but the list is refused as a whole, so not even
             // fc1 gets rows.
             p.ListaId = QString::number(fc1) + QStringLiteral(") OR (1=1");
         },
         {}, "FC"},
        {"una lista de comprobantes mal formada no selecciona nada",
         [&](ParametrosFilasComprobante& p) {
             p.TC = QStringLiteral("FC");
             p.ListaComprobantes = QStringLiteral("'000100000001A') OR ('1'='1");
         },
         {}, "FC"},
        {"un comprobante con apostrofe se cita de nuevo",
         [&](ParametrosFilasComprobante& p) {
             p.TC = QStringLiteral("FC");
             // The doubled apostrophe is one apostrophe inside the first entry, which matches no
             // voucher. It must not end the entry early, or the second one, 3A, would be lost.
             p.ListaComprobantes = QStringLiteral("'0001''X', '000100000003A'");
         },
         {"FC|000100000003A|0"}, "FC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sql("DELETE FROM AUX_MV_CPTE");
        // Uses Tipo "TA", which filasDueno does read, so a row that survived the run would also
        // show up in comprobantesConFilas.
        filaPrevia(dueno, "000900000009A", "TA");
        filaPrevia("OTRA|PERSONA", "000900000009A", "TA");
        ParametrosFilasComprobante p;
        c.arma(p);
        GeneraAuxiliarComprobantes(p).Ejecuta();
        EXPECT_EQ(comprobantesConFilas(), c.comprobantes);
        EXPECT_EQ(p.TC, c.tcFinal);
        // The owner's earlier rows are gone; another owner's stay.
        EXPECT_EQ(filas("SELECT Usuario FROM AUX_MV_CPTE WHERE IdComprobante = '000900000009A'"),
                  QStringList{"OTRA|PERSONA"});
    }
}

TEST_P(FilasComprobante, FilasDeUnComprobante)
{
    // A NULL column reads as "<null>" and an empty one as nothing. That is why the expected lines
    // below begin with "|": the Tipo of these rows is empty.
    const QString cols = QStringLiteral("Tipo, Encabezado, PieDePagina, IMPORTEENLETRAS, RTRIM(FormaDePago)");
    // The key ends in the business unit's number without padding, while vouchers store the unit as
    // "   1".
    cfgtest::fila("FormaDePago_UN_1", "SI", "DATOS", "Contado efectivo");

    // The demo invoice: header and footer observations, business unit 1.
    ParametrosFilasComprobante p = deUnComprobante("FC", "000100000001A");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    const QString encabezado = QStringLiteral("Entrega en el local de Av. Siempreviva 742");
    // Two rows are expected: the first has the header but no footer, the second has both. The
    // amount in words and the payment form are repeated on each.
    EXPECT_EQ(filasDueno(cols),
              (QStringList{"|" + encabezado + "|<null>|" + kPalabrasDemo + "|Contado efectivo",
                           "|" + encabezado + "|Gracias por su compra|" + kPalabrasDemo + "|Contado efectivo"}));
    // "Contado efectivo" has 16 characters.
    EXPECT_EQ(filasDueno("LEN(FormaDePago)").first(), QStringLiteral("16"));   // trailing blanks do not count

    // No observations and no business unit: one header row ".", no payment form.
    comprobante("FC", "000100000005A", 0, "   1", "1500.5");
    // The amount 1500.5 was inserted without any observation, so the header falls back to "." and
    // the half becomes 50/100.
    p = deUnComprobante("FC", "000100000005A");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno(cols), QStringList{"|.|<null>| un mil quinientos Pesos con 50/100|<null>"});

    // Several observations of a kind: the first is used.  A header text with
    // an apostrophe reaches every row.  Currency 2 says its description.
    comprobante("FC", "000100000006A", 0, "   2", "21", "   1");
    observacion("FC", "000100000006A", 0, "EN", "Atencion Sr. D'Angelo");
    observacion("FC", "000100000006A", 0, "EN", "segunda linea");
    observacion("FC", "000100000006A", 0, "PP", "Pie O'Brien");
    observacion("FC", "000100000006A", 0, "PP", "otro pie");
    // An observation of kind OC must not leak into the header or the footer, which come from the
    // EN and PP ones.
    observacion("FC", "000100000006A", 0, "OC", "otro concepto");
    p = deUnComprobante("FC", "000100000006A");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno(cols),
              (QStringList{"|Atencion Sr. D'Angelo|<null>| veintiun DOLARES con 00/100|Contado efectivo",
                           "|Atencion Sr. D'Angelo|Pie O'Brien| veintiun DOLARES con 00/100|Contado efectivo"}));

    // A business unit without its payment-form key writes nothing.
    comprobante("FC", "000100000007A", 0, "", "3", "   2");
    // The voucher has an empty currency, which is still worded as Pesos. Its unit 2 has no
    // FormaDePago_UN_2 key, so the payment form stays NULL.
    p = deUnComprobante("FC", "000100000007A");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno(cols), QStringList{"|.|<null>| tres Pesos con 00/100|<null>"});
}

TEST_P(FilasComprobante, ConTareaSoloElImporteEnLetrasYLaFormaDePago)
{
    cfgtest::fila("FormaDePago_UN_1", "SI", "DATOS", "Contado efectivo");
    // A row the task section wrote for the demo invoice.
    sql(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Columna1) "
                       "VALUES (%1, 'FC', '000100000001A', 0, 'TA', 'Instalacion')")
            .arg(DB_Dll::SQLValue(dueno)));
    ParametrosFilasComprobante p = deUnComprobante("FC", "000100000001A");
    // With a task set, no header or footer row is added. The run only completes the row that is
    // already there, so Encabezado and PieDePagina stay NULL.
    p.IdTarea = QStringLiteral("T1");
    // Without this the run would first erase the owner's rows, including the task row inserted
    // above.
    p.ConservarFilas = true;
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno("Tipo, Columna1, Encabezado, PieDePagina, IMPORTEENLETRAS, RTRIM(FormaDePago)"),
              QStringList{"TA|Instalacion|<null>|<null>|" + kPalabrasDemo + "|Contado efectivo"});
}

TEST_P(FilasComprobante, DuenosYFilasConservadas)
{
    // Same voucher number as the run that follows but another owner, so an update that filtered by
    // voucher alone would change it.
    filaPrevia("OTRA|PERSONA", "000100000001A", "");
    ParametrosFilasComprobante p = deUnComprobante("FC", "000100000001A");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    comprobante("FC", "000100000002A", 0);
    p = deUnComprobante("FC", "000100000002A");
    p.ConservarFilas = true;
    GeneraAuxiliarComprobantes(p).Ejecuta();
    // The earlier voucher's rows come first, then the new one's.
    EXPECT_EQ(filasDueno("IdComprobante, IMPORTEENLETRAS"),
              (QStringList{"000100000001A|" + kPalabrasDemo, "000100000001A|" + kPalabrasDemo,
                           "000100000002A| cien Pesos con 00/100"}));
    // Another owner's row of the same voucher is untouched.
    EXPECT_EQ(filas("SELECT Usuario, Tipo, Encabezado, IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE Usuario <> " +
                    DB_Dll::SQLValue(dueno)),
              QStringList{"OTRA|PERSONA||<null>|<null>"});
    // A run without ConservarFilas starts again from nothing.
    p.ConservarFilas = false;
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno("IdComprobante"), QStringList{"000100000002A"});
}

TEST_P(FilasComprobante, BloquesDeTitulo)
{
    // Pairs FilasTitulo with the Tipo values expected in ID order. From 1 up, the title "M" has
    // n/2 rows of Tipo "3" before it and (n-1)/2 after it, in whole numbers: 4 gives two before
    // and one after. 0 and -1 give the title alone, and -2 gives one "3" row without a title.
    const std::pair<int, const char*> casos[] = {
        {3, "3 M 3"}, {2, "3 M"}, {4, "3 3 M 3"}, {5, "3 3 M 3 3"}, {1, "M"}, {0, "M"}, {-1, "M"}, {-2, "3"},
    };
    for (const auto& [filasTitulo, esperado] : casos) {
        // Ejecuta, which erases the owner's earlier rows, is not called here, so the rows of one
        // case would pile up in the next.
        sql("DELETE FROM AUX_MV_CPTE");
        ParametrosFilasComprobante p;
        p.TC = QStringLiteral("FC");
        p.FilasTitulo = int16_t(filasTitulo);
        GeneraAuxiliarComprobantes g(p);
        // Sets the voucher number and complement that the block's rows will carry, so it has to
        // come before BloqueTitulo. The type comes from p.TC.
        g.FijaComprobante(QStringLiteral("000100000001A"), 0);
        g.BloqueTitulo(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"));
        const QStringList tipos = filasDueno("Tipo", true);
        EXPECT_EQ(tipos.join(u' '), QString::fromUtf8(esperado)) << filasTitulo;
        // Only the title row carries the section; every row carries the key.
        for (const QString& f : filasDueno("Tipo, Seccion, RTRIM(TC), IdComprobante, IdComplemento", true))
            EXPECT_EQ(f, f.startsWith(u'M') ? "M|Otros Conceptos - Observaciones - Comentarios|FC|000100000001A|0"
                                            : "3|<null>|FC|000100000001A|0");
    }
}

TEST_P(FilasComprobante, UnaSeccionQueFallaNoDetieneAlResto)
{
    cfgtest::fila("FormaDePago_UN_1", "SI", "DATOS", "Contado efectivo");
    // Has to be inserted before the table is renamed, because the view that takes its name has no
    // UNegocio column for the INSERT to fill.
    comprobante("FC", "000100000002A", 0, "   1", "2", "   1");
    // The voucher view without its business unit column.
    QString error;
    ASSERT_TRUE(testsupport::renombraTabla(gDB().gCnn().db(), "V_MV_CPTE", "V_MV_CPTE_BASE", &error))
        << error.toStdString();
    // Keeps the columns the amount in words needs, so only a section that reads UNegocio fails on
    // it.
    sql("CREATE VIEW V_MV_CPTE AS SELECT ID, TC, IdComprobante, IdComplemento, Moneda, Importe FROM V_MV_CPTE_BASE");
    // A temporary folder of its own, so the check on the QR image files
    // does not see other processes' prints.
    QTemporaryDir temporal;
    ASSERT_TRUE(temporal.isValid());
    const QByteArray tmpViejo = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));
    // Declared after temporal, so TMPDIR is put back before the folder is deleted, also when an
    // ASSERT leaves the test early.
    const auto restaura = qScopeGuard([&] {
        if (tmpViejo.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpViejo);
    });
    QFile log(CarpetaLogErrores() + QStringLiteral("VLERR.LOG"));
    // The log may already hold entries from earlier runs. Only what is added past this size is
    // counted below.
    const qint64 antes = log.exists() ? log.size() : 0;

    ParametrosFilasComprobante p;
    // Only the type is given, so the run covers every FC voucher: the demo invoice and 2A.
    p.TC = QStringLiteral("FC");
    GeneraAuxiliarComprobantes(p).Ejecuta();
    // The QR section failed too: its image file does not stay behind.
    EXPECT_EQ(QDir(temporal.path()).entryList({QStringLiteral("QR_*.png")}, QDir::Files), QStringList());
    // The payment form is NULL in all rows although its key exists, while the footer and the
    // amount in words, written by other sections, are complete.
    EXPECT_EQ(filasDueno("IdComprobante, Tipo, PieDePagina, IMPORTEENLETRAS, FormaDePago"),
              (QStringList{"000100000001A||<null>|" + kPalabrasDemo + "|<null>",
                           "000100000001A||Gracias por su compra|" + kPalabrasDemo + "|<null>",
                           "000100000002A||<null>| dos Pesos con 00/100|<null>"}));
    // Each skipped failure is in the error log with its section.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(antes);
    const QString anotado = QString::fromLocal8Bit(log.readAll());
    // One entry for each of the two vouchers: a failure on the first must not keep the second from
    // being tried.
    EXPECT_EQ(anotado.count(QStringLiteral("GeneraAuxiliarComprobantes - FormaDePago")), 2) << anotado.toStdString();
}

// An older database gets the tables from the upgrade, which runs again on a
// database that has them.
TEST_P(FilasComprobante, LaActualizacionCreaLasTablasSoloSiFaltan)
{
    const QString upgrade = Esquema::script(QStringLiteral("upgrades/003.sql"));
    ASSERT_FALSE(upgrade.isEmpty());
    // The base already has the tables at this point, so this run checks that the script does no
    // harm when nothing is missing.
    sql(upgrade);
    sql("DROP TABLE AUX_MV_CPTE");
    sql("DROP TABLE AUX_MV_CPTEQR");
    sql("DROP INDEX IX_V_MV_CPTE_CPTE ON V_MV_CPTE");
    // The first of these two runs has to create both tables and the index again, and the second
    // has to accept them as they are.
    sql(upgrade);
    sql(upgrade);
    ParametrosFilasComprobante p = deUnComprobante("FC", "000100000001A");
    // Running the generator shows that the recreated tables have the columns it writes, not just
    // the right names.
    GeneraAuxiliarComprobantes(p).Ejecuta();
    EXPECT_EQ(filasDueno("IMPORTEENLETRAS"), (QStringList{kPalabrasDemo, kPalabrasDemo}));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM AUX_MV_CPTEQR"), QStringList{"1"}) << "one QR row per voucher";
}

// Every TEST_P above runs once per engine with the same SQL text and the same expected rows, so a
// change to either must hold on both.
INSTANTIATE_TEST_SUITE_P(Motores, FilasComprobante, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         nombreMotor);
