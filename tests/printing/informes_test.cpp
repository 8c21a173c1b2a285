// The report engine: selection formulas read into a safe condition, the
// generic voucher layout printed from prepared rows, sort fields,
// sub-reports and the destinations (preview, printer, mail).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

#include "../core/cfg_fixture.h"
#include "informes_util.h"
#include "platform/componentes.h"
#include "platform/impresoras.h"
#include "platform/reportes.h"
#include "printing/reports/disenio.h"
#include "printing/reports/motor.h"
#include "printing/reports/seleccion.h"

using namespace Informes;
using namespace informestest;

namespace {

// ---------------------------------------------------------------- formulas

// Tables V_MV_CPTE, AUX_MV_CPTE and C_MV_CPTE, any case, and MV_ASIENTOS;
// the alias is the upper-case name.  Only MV_ASIENTOS has columns with
// blanks or hyphens.
QString resuelveDePrueba(Campo& c)
{
    // The table name is compared in upper case, so Aux_MV_CPte and AUX_MV_CPTE resolve to the same
    // alias.
    const QString t = c.tabla.toUpper();
    if (t != QLatin1String("V_MV_CPTE") && t != QLatin1String("AUX_MV_CPTE") && t != QLatin1String("C_MV_CPTE") &&
        t != QLatin1String("MV_ASIENTOS"))
        throw ErrorFormula(QStringLiteral("tabla ") + c.tabla);
    // This is what refuses {V_MV_CPTE.T C} while {MV_ASIENTOS.NUMERO ASIENTO} passes. Other bad
    // characters, such as a semicolon, are not checked here and have to be refused by the reader
    // itself.
    if (t != QLatin1String("MV_ASIENTOS") && (c.columna.contains(u' ') || c.columna.contains(u'-')))
        throw ErrorFormula(QStringLiteral("columna ") + c.columna);
    // Only the table is normalised; the column keeps its case, so {v_mv_cpte.tc} becomes
    // V_MV_CPTE.tc.
    return t;
}

// The condition is compared as exact text, so the cases also fix its form: single blanks around
// operators, AND, OR and NOT in upper case, no padding inside parentheses, and quoted values left
// untouched, blanks included.
TEST(FormulaSeleccion, LasClausulasDeLosComprobantesSeLeenComoCondicion)
{
    // Each case pairs the formula as a caller writes it with the full condition expected; an empty
    // or blank formula gives an empty condition, that is, no filter.
    const struct {
        const char* formula;
        const char* condicion;
    } casos[] = {
        {"", ""},
        {"   ", ""},
        // A voucher of V_MV_CPTE with the owner of its print rows.
        {" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'",
         "V_MV_CPTE.TC = 'FC  ' AND V_MV_CPTE.IDCOMPROBANTE = '000100000001A' AND V_MV_CPTE.IDCOMPLEMENTO = 0 AND "
         "AUX_MV_CPTE.USUARIO = 'PC1|juan'"},
        // Receipt clauses, each added with its leading blank.
        {" {AUX_MV_CPTE.TC} = 'CB  ' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '000100000007X' AND "
         "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = '3'",
         "AUX_MV_CPTE.TC = 'CB  ' AND AUX_MV_CPTE.IDCOMPROBANTE = '000100000007X' AND AUX_MV_CPTE.IDCOMPLEMENTO = 0 "
         "AND AUX_MV_CPTE.USUARIO = '3'"},
        {"({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '000100000002A' )",
         "(V_MV_CPTE.tc = 'OT') AND (V_MV_CPTE.IDCOMPROBANTE = '000100000002A')"},
        // A purchase invoice of an account.
        {"{C_MV_CPTE.CUENTA}= 'PR0001' AND {C_MV_CPTE.IDCOMPROBANTE} = '000100000003A' AND {C_MV_CPTE.TC} = 'FCC'",
         "C_MV_CPTE.CUENTA = 'PR0001' AND C_MV_CPTE.IDCOMPROBANTE = '000100000003A' AND C_MV_CPTE.TC = 'FCC'"},
        // Values stay values.
        {"{C_MV_CPTE.CUENTA} = 'D''A'", "C_MV_CPTE.CUENTA = 'D''A'"},
        {"{C_MV_CPTE.CUENTA} = 'x'' OR ''1''=''1'", "C_MV_CPTE.CUENTA = 'x'' OR ''1''=''1'"},
        {"{V_MV_CPTE.TC} = 'A' or not ({V_MV_CPTE.IDCOMPLEMENTO} <> -1.5)",
         "V_MV_CPTE.TC = 'A' OR NOT (V_MV_CPTE.IDCOMPLEMENTO <> -1.5)"},
        // Columns with blanks and hyphens are bracketed.
        {"{MV_ASIENTOS.PERIODO} = '3' AND {MV_ASIENTOS.NUMERO ASIENTO} = 12 AND { MV_ASIENTOS.DEBE-HABER } = 'D'",
         "MV_ASIENTOS.PERIODO = '3' AND MV_ASIENTOS.[NUMERO ASIENTO] = 12 AND MV_ASIENTOS.[DEBE-HABER] = 'D'"},
        // An order voucher's print rows of some items.
        {" {V_MV_CPTE.TC} = 'NP' AND ( {AUX_MV_CPTE.IDARTICULO}='A1'  OR  {AUX_MV_CPTE.IDARTICULO}='  7' )",
         "V_MV_CPTE.TC = 'NP' AND (AUX_MV_CPTE.IDARTICULO = 'A1' OR AUX_MV_CPTE.IDARTICULO = '  7')"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(CondicionSeleccion(QString::fromUtf8(c.formula), resuelveDePrueba), QString::fromUtf8(c.condicion));
    }
}

// Refusal means an ErrorFormula thrown from the reader, so no partly read condition can come back
// to the caller.
TEST(FormulaSeleccion, UnaFormulaQueNoSePuedeLeerEsUnErrorNuncaUnaConsulta)
{
    // The table that is not read and the column T C are refused by the resolver above. The two
    // MV_ASIENTOS cases pass that resolver, so they show that the reader checks column names on
    // its own account.
    for (const char* f : {
             "{V_MV_CPTE.TC} = 'FC",                       // open text
             "{V_MV_CPTE.TC} 'FC'",                        // no operator
             "{MA_USUARIOS.CLAVE} = 'x'",                  // a table the layout does not read
             "{V_MV_CPTE.TC} = 'a'; DELETE FROM V_MV_CPTE",  // text after the formula
             "{V_MV_CPTE.TC} = 'a' OR 1 = 1",              // a comparison without a field
             "{V_MV_CPTE.TC = 'a'",                        // field not closed
             "{V_MV_CPTE.T C} = 'a'",                      // not a column name
             "{MV_ASIENTOS.NUMERO ASIENTO ;} = 1",         // not a column name
             "{MV_ASIENTOS.DEBE-} = 'D'",                  // not a column name
             "({V_MV_CPTE.TC} = 'a'",                      // parenthesis not closed
             "{V_MV_CPTE.TC} = x",                         // bare word
         }) {
        SCOPED_TRACE(f);
        EXPECT_THROW(CondicionSeleccion(QString::fromUtf8(f), resuelveDePrueba), ErrorFormula);
    }
}

TEST(FormulaSeleccion, AsignacionesYCamposDeOrden)
{
    // The name ends at the first equals sign and the value lies between the first and the last
    // quote. Blanks outside the quotes are dropped and those inside kept, as in ' Rosario'. Unlike
    // in a selection formula, doubled quotes stay doubled and a single one inside needs no escape.
    const struct {
        const char* texto;
        const char* nombre;
        const char* valor;
    } casos[] = {
        {"NombreEmpresa = 'D'Angelo S.A.'", "NombreEmpresa", "D'Angelo S.A."},
        {"Localidad= ' Rosario'", "Localidad", " Rosario"},
        {"Condicion IVA= 'IVA:Responsable Inscripto'", "Condicion IVA", "IVA:Responsable Inscripto"},
        {"  Telefono   =   'Telefono:341-555'  ", "Telefono", "Telefono:341-555"},
        {"Concepto = 'Pago a ''Juan'' = saldo'", "Concepto", "Pago a ''Juan'' = saldo"},
        {"Vacia = ''", "Vacia", ""},
    };
    for (const auto& c : casos) {
        QString n, v;
        ASSERT_TRUE(LeeAsignacion(QString::fromUtf8(c.texto), n, v)) << c.texto;
        EXPECT_EQ(n, QString::fromUtf8(c.nombre));
        EXPECT_EQ(v, QString::fromUtf8(c.valor));
    }
    QString n, v;
    // An empty text is not an assignment and gives false rather than an error; callers do pass
    // empty entries in their formula lists.
    EXPECT_FALSE(LeeAsignacion(QString(), n, v));

    // Of the five entries the empty and the blank one are skipped, leaving three. A plus sign or
    // no sign means ascending, a minus sign descending.
    const auto orden = LeeCamposOrden({QStringLiteral("+{Aux_Mv_Cpte.ID}"), QString(), QStringLiteral(" "),
                                       QStringLiteral("-{V_Mv_CpteInsumos.Id}"), QStringLiteral("{A.B}")});
    ASSERT_EQ(orden.size(), 3u);
    EXPECT_EQ(orden[0].campo.tabla + u'.' + orden[0].campo.columna, QStringLiteral("Aux_Mv_Cpte.ID"));
    EXPECT_FALSE(orden[0].descendente);
    EXPECT_TRUE(orden[1].descendente);
    EXPECT_FALSE(orden[2].descendente);
    // A sort field has to be a field in braces, so free text is refused instead of reaching the
    // ordering of the query.
    EXPECT_THROW(LeeCamposOrden({QStringLiteral("+Aux_Mv_Cpte.ID; DROP")}), ErrorFormula);
}

// ------------------------------------------------------------ the engine

const QString kDueno = QStringLiteral("PC1|juan");
// The owner at the end repeats kDueno, the default owner of the rows that fila() writes. Both have
// to change together, or the selection finds no rows.
const QString kSeleccion = QStringLiteral(
    " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
    "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'");

// Runs each test once per database engine, on emptied voucher tables and with a temporary folder
// as the report folder. The tests write the print rows directly through the helpers below, run the
// engine, and read the text of the resulting PDF; no part of the program that normally prepares
// the rows is involved.
class MotorInformes : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Prompts and scripted answers live in a shared operator, so whatever an earlier test left
        // there would be counted or consumed by this one.
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("INFORMES"));
        // The tests compare exact row counts, such as 7 for an empty selection, so these tables
        // may hold only what the test itself inserts.
        for (const char* t : {"AUX_MV_CPTE", "AUX_MV_CPTEQR", "V_MV_CPTE", "V_MV_CPTE_ELECTRONICOS"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Destination, printer and formulas are set on a shared report object; it is released here
        // and in TearDown so that each test sets its own.
        ModGlobal::liberaReportes();
        carpeta = std::make_unique<QTemporaryDir>();
        // Both the default layouts the engine writes and the layouts a test supplies with
        // escribe() end up in this folder.
        Componentes::reportes().CarpetaReportes = carpeta->path();
    }
    void TearDown() override
    {
        // A test's printer factory captures that test's local variables by reference, so it has to
        // be removed once the test body has ended.
        setFabricaImpresoras({});
        ModGlobal::liberaReportes();
        // The folder is deleted with the fixture, after TearDown; the global setting is emptied
        // first so it does not point at a folder that is gone.
        Componentes::reportes().CarpetaReportes.clear();
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    static QString q(const QString& s) { return DB_Dll::SQLValue(s); }

    // Writes the voucher and its electronic record under the same TC and identifier. The amount
    // goes into the statement unquoted, so it has to be a number in SQL form with a decimal point,
    // such as 1234.56.
    static void comprobante(const QString& id, const QString& importe = QStringLiteral("1234.56"))
    {
        sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Importe, CAE) "
                           "VALUES ('FC', %1, 0, '2024-03-05T00:00:00', 'CL0001', %2, '74123456789012')")
                .arg(q(id), importe));
        sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) VALUES ('FC', %1, "
                           "'2024-03-05T00:00:00', '74123456789012')")
                .arg(q(id)));
    }
    // Writes one print row. The amount columns are fixed: Columna6 is 20,00 in each row, which the
    // totals test relies on, 30 rows giving 600,00. The row belongs to kDueno unless another owner
    // is passed.
    static void fila(const QString& id, const QString& tipo, const QString& c1, const QString& c2,
                     const QString& dueno = kDueno)
    {
        // All six values are given to a single arg() call, which replaces the markers in one pass,
        // so a percent sign inside a value is not taken for a marker. Seccion gets the title text
        // only for rows of type M and is NULL for the others.
        sql(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion, "
                           "Columna1, Columna2, Columna4, Columna5, Columna6, Encabezado, IMPORTEENLETRAS, "
                           "FormaDePago) VALUES (%1, 'FC', %2, 0, %3, %4, %5, %6, '2', '10,00', '20,00', "
                           "'Entrega en el local', ' un mil doscientos treinta y cuatro Pesos con 56/100', "
                           "'Contado efectivo')")
                .arg(q(dueno), q(id), q(tipo), tipo == QLatin1String("M") ? q(c1) : QStringLiteral("NULL"),
                     q(c1), q(c2)));
    }
    // A plain picture stands in for the QR: the layout test counts the images in the PDF and does
    // not decode them.
    static QByteArray png()
    {
        QImage img(40, 40, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the background has to be painted before the
        // diagonal is drawn.
        img.fill(Qt::white);
        for (int i = 0; i < 40; ++i)
            img.setPixel(i, i, qRgb(0, 0, 0));
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return b;
    }
    // The owner written here is 3, not kDueno, and the invoice is still expected to show its
    // image; the layout therefore has to find the QR by voucher and not by owner.
    static void filaQR(const QString& id)
    {
        AdoRecordset rs;
        // The condition 1 = 0 returns the columns without any row, which gives an empty recordset
        // to add to. The picture can then be stored as a field value instead of being spelled out
        // in a statement.
        rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE 1 = 0"), &ModGlobal::gDB().gCnn(), 2, 3);
        rs.AddNew();
        rs.Fields(QStringLiteral("Usuario")).setValue(QStringLiteral("3"));
        rs.Fields(QStringLiteral("TC")).setValue(QStringLiteral("FC"));
        rs.Fields(QStringLiteral("IdComprobante")).setValue(id);
        rs.Fields(QStringLiteral("muestra_logo")).setValue(QStringLiteral("NO"));
        rs.Fields(QStringLiteral("QR_AFIP")).setValue(png());
        rs.Update();
        rs.Close();
    }
    // The invoice 000100000001A with its header row, a title, two lines, a batch
    // row and its footer row.
    static void facturaPreparada()
    {
        // Six print rows result, the count that kSeleccion has to find. They are inserted in print
        // order, and the later steps rely on their ascending ID.
        const QString id = QStringLiteral("000100000001A");
        comprobante(id);
        fila(id, QString(), QString(), QString());
        fila(id, QStringLiteral("M"), QStringLiteral("Insumos - Materiales Utilizados - Productos"), QString());
        fila(id, QStringLiteral("IN"), QStringLiteral("100"), QStringLiteral("QUESO CREMOSO"));
        fila(id, QStringLiteral("IN"), QStringLiteral("200"), QStringLiteral("SALAME"));
        fila(id, QStringLiteral("ZZ"), QStringLiteral("Lotes: L1"), QString());
        fila(id, QString(), QString(), QString());
        // fila() has no argument for the footer text, so it is set afterwards on the row with the
        // highest ID. The footer row therefore has to be the last one inserted before this
        // statement.
        sql(QStringLiteral("UPDATE AUX_MV_CPTE SET PieDePagina = 'Gracias por su compra' WHERE ID = "
                           "(SELECT MAX(ID) FROM AUX_MV_CPTE)"));
        filaQR(id);
    }
    // Writes the bytes as they are into the report folder. The function returns nothing because
    // ASSERT_TRUE can only be used in a void function, and the file is closed when it ends.
    void escribe(const QString& nombre, const QByteArray& texto) const
    {
        QFile f(carpeta->filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    // Held by pointer so that SetUp can create a new folder; its destructor deletes the folder
    // with the layouts in it.
    std::unique_ptr<QTemporaryDir> carpeta;
};

// Covers the whole path of a voucher: formulas given beforehand, selection, default layout, PDF.
// The second voucher, with its own line, shows that the selection keeps other vouchers out.
TEST_P(MotorInformes, ElFormularioGenericoImprimeLaFacturaPreparada)
{
    facturaPreparada();
    comprobante(QStringLiteral("000100000002A"));   // another voucher
    fila(QStringLiteral("000100000002A"), QStringLiteral("IN"), QStringLiteral("999"), QStringLiteral("OTRA"));
    auto& m = ModGlobal::gReportes();
    m.Formulas({QStringLiteral("NombreEmpresa = 'D'Angelo S.A.'"), QStringLiteral("Direccion = 'San Martín 1 (2000)'"),
                QStringLiteral("CUIT= 'CUIT:20-12345678-9'"), QString()},
               0);
    m.Destino = m.DestinoVentana();
    // The answer to the preview window has to be queued before printing, because the window is
    // asked for inside ImprimeReporte.
    testsupport::op().pushModal(1);
    // The last argument is one more assignment, and it adds to the ones given through Formulas:
    // Rosario is expected in the PDF next to the company name and address.
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {QString()}, kSeleccion, QStringLiteral("DSN=x"),
                     QStringLiteral("Localidad= 'Rosario'"));
    const QString pdf = m.UltimoPdf();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString t = textoPdf(pdf);
    // In print order.
    const QStringList orden = {QStringLiteral("D'Angelo S.A."), QStringLiteral("San Martín 1 (2000)"),
                               QStringLiteral("Rosario"), QStringLiteral("CUIT:20-12345678-9"),
                               QStringLiteral("CL0001"), QStringLiteral("Entrega en el local"),
                               QStringLiteral("Insumos - Materiales Utilizados - Productos"),
                               QStringLiteral("QUESO CREMOSO"), QStringLiteral("SALAME"), QStringLiteral("Lotes: L1"),
                               QStringLiteral("Gracias por su compra"),
                               QStringLiteral("un mil doscientos treinta y cuatro Pesos con 56/100"),
                               QStringLiteral("1.234,56"), QStringLiteral("Contado efectivo"),
                               QStringLiteral("74123456789012")};
    // Each text is searched from the end of the one before, so finding them all proves their order
    // and not just their presence. A missing text leaves the position where it was, and the
    // remaining ones are still checked.
    qsizetype desde = 0;
    for (const QString& s : orden) {
        const qsizetype i = t.indexOf(s, desde);
        EXPECT_GE(i, 0) << s.toStdString() << " after position " << desde << " in\n" << t.toStdString();
        if (i >= 0)
            desde = i + s.size();
    }
    EXPECT_TRUE(t.contains(QLatin1String("FC 000100000001A")));
    // The stored date 2024-03-05 is printed with the day first.
    EXPECT_TRUE(t.contains(QLatin1String("Fecha: 05/03/2024")));
    EXPECT_FALSE(t.contains(QLatin1String("OTRA")));
    EXPECT_FALSE(t.contains(u'{')) << "a formula nobody gave prints empty";
    EXPECT_FALSE(t.contains(QLatin1String("Encabezado")));
    EXPECT_EQ(imagenesPdf(pdf), 1) << "the QR image";
    EXPECT_TRUE(QFile::exists(carpeta->filePath(QStringLiteral("FC.RPT")))) << "the default layout is written";
}

TEST_P(MotorInformes, CientoVeinteLineasOcupanVariasPaginasConSuEncabezado)
{
    const QString id = QStringLiteral("000100000001A");
    comprobante(id);
    // The number is padded to three digits, so LINEA 001 cannot be matched by part of another
    // line's text, as LINEA 1 would be by LINEA 12.
    for (int i = 1; i <= 120; ++i)
        fila(id, QStringLiteral("IN"), QString::number(i), QStringLiteral("LINEA %1").arg(i, 3, 10, QChar(u'0')));
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoVentana();
    testsupport::op().pushModal(1);
    // Sorted by ID to keep the order of insertion; Columna1 holds the number as text, where 10
    // would come before 2.
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {QStringLiteral("+{AUX_MV_CPTE.ID}")}, kSeleccion, QString());
    const QStringList paginas = paginasPdf(m.UltimoPdf());
    ASSERT_GE(paginas.size(), 3);
    int lineas = 0;
    // Each page has to repeat the column heading and carry its own number with the total, which is
    // known only when all rows have been laid out. The lines are added up over the pages to show
    // that page breaks lose none.
    for (int n = 0; n < paginas.size(); ++n) {
        EXPECT_TRUE(paginas[n].contains(QStringLiteral("Descripción"))) << "page " << n + 1;
        EXPECT_TRUE(paginas[n].contains(QStringLiteral("Página %1 de %2").arg(n + 1).arg(paginas.size())));
        lineas += int(paginas[n].count(QLatin1String("LINEA ")));
    }
    EXPECT_EQ(lineas, 120);
    EXPECT_TRUE(paginas.first().contains(QLatin1String("LINEA 001")));
    EXPECT_TRUE(paginas.last().contains(QLatin1String("LINEA 120")));
    EXPECT_TRUE(paginas.last().contains(QLatin1String("1.234,56"))) << "the report footer ends the last page";
}

// The rows are laid out as they are read: the page count, the totals, the
// rows printed in the report footer and the row each page footer names
// are filled in once the last row is read.
TEST_P(MotorInformes, TotalesCantidadDePaginasYPiesSeCompletanTrasLaUltimaFila)
{
    // The header total takes only rows whose type equals " in", and it is expected to match IN, so
    // case and outer blanks do not count. The ZZ variant is marked alPie: its rows are held back
    // and printed in the report footer. The footer total has no condition and also adds the
    // held-back rows.
    escribe(QStringLiteral("SUMAS.RPT"), R"({"tablas": [{"nombre": "AUX_MV_CPTE"}],
        "bandas": {
          "encabezadoPagina": {"alto": 8, "elementos": [
            {"tipo": "texto", "texto": "DESDE {AUX_MV_CPTE.Columna1}", "ancho": 60},
            {"tipo": "suma", "campo": "{AUX_MV_CPTE.Columna6}", "si": {"campo": "{AUX_MV_CPTE.Tipo}", "igual": " in"},
             "formato": "importe", "x": 100, "ancho": 60}]},
          "detalle": {"alto": 5, "variantePor": "{AUX_MV_CPTE.Tipo}", "variantes": {
            "IN": {"alto": 20, "elementos": [{"tipo": "texto", "texto": "LINEA {AUX_MV_CPTE.Columna1}"}]},
            "ZZ": {"alto": 6, "alPie": true, "elementos": [{"tipo": "texto", "texto": "AL PIE {AUX_MV_CPTE.Columna1}"}]}}},
          "piePagina": {"alto": 6, "elementos": [
            {"tipo": "texto", "texto": "HASTA {AUX_MV_CPTE.Columna1} HOJA {pagina}/{paginas}"}]},
          "pieReporte": {"alto": 10, "elementos": [
            {"tipo": "texto", "texto": "ULTIMA {AUX_MV_CPTE.Columna1}", "ancho": 60},
            {"tipo": "suma", "campo": "{AUX_MV_CPTE.Columna6}", "formato": "importe", "x": 100, "ancho": 60}]}}})");
    const QString id = QStringLiteral("000100000001A");
    comprobante(id);
    for (int i = 1; i <= 30; ++i) {
        fila(id, QStringLiteral("IN"), QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')), QString());
        if (i % 10 == 0 && i < 30)
            fila(id, QStringLiteral("ZZ"), QStringLiteral("Z%1").arg(i / 10), QString());
    }
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoVentana();
    testsupport::op().pushModal(1);
    m.ImprimeReporte(QStringLiteral("SUMAS.RPT"), {QStringLiteral("+{AUX_MV_CPTE.ID}")},
                     QStringLiteral("{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000001A'"), QString());
    const QStringList paginas = paginasPdf(m.UltimoPdf());
    ASSERT_GE(paginas.size(), 3);
    const QRegularExpression linea(QStringLiteral("LINEA (\\d\\d)"));
    // The number the next page has to begin with. Each page moves it to its last line plus one, so
    // a line lost or repeated at a page break shows up at once, and it ends at 31.
    int siguiente = 1;
    for (int n = 0; n < paginas.size(); ++n) {
        SCOPED_TRACE(paginas[n].toStdString());
        const QString& p = paginas[n];
        QList<int> lineas;
        for (auto it = linea.globalMatch(p); it.hasNext();)
            lineas << it.next().captured(1).toInt();
        // front() and back() below need at least one line, and a page without any would be wrong
        // in this layout.
        ASSERT_FALSE(lineas.isEmpty());
        EXPECT_EQ(lineas.front(), siguiente);
        siguiente = lineas.back() + 1;
        const auto numero = [](int i) { return QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')); };
        // The header names the first line of its own page and the footer the last one. The
        // expected footer number comes from the IN lines, so a held-back ZZ row must not appear
        // there.
        EXPECT_TRUE(p.contains(QStringLiteral("DESDE ") + numero(lineas.front())));
        EXPECT_TRUE(p.contains(QStringLiteral("HASTA %1 HOJA %2/%3").arg(numero(lineas.back())).arg(n + 1).arg(paginas.size())));
        EXPECT_TRUE(p.contains(QLatin1String("600,00"))) << "the total of the IN rows heads every page";
    }
    EXPECT_EQ(siguiente, 31);
    const QString ultima = paginas.last();
    const qsizetype z1 = ultima.indexOf(QLatin1String("AL PIE Z1")), z2 = ultima.indexOf(QLatin1String("AL PIE Z2"));
    // The held-back rows come after the last line and keep the order in which they were read. A
    // missing text gives position -1 and fails the comparison too.
    EXPECT_GT(z1, ultima.indexOf(QLatin1String("LINEA 30")));
    EXPECT_GT(z2, z1);
    EXPECT_TRUE(ultima.contains(QLatin1String("ULTIMA 30")));
    EXPECT_TRUE(ultima.contains(QLatin1String("640,00"))) << "the total of every row ends the report";
    // Runs over all pages but the last: held-back rows must not appear where they were read.
    for (int n = 0; n + 1 < paginas.size(); ++n)
        EXPECT_FALSE(paginas[n].contains(QLatin1String("AL PIE")));
}

TEST_P(MotorInformes, LosCamposDeOrdenOrdenanEnAmbosSentidos)
{
    const QString id = QStringLiteral("000100000001A");
    comprobante(id);
    // Inserted as B2, A1, C3, so that neither the order of insertion nor its reverse satisfies
    // either of the two checks below.
    fila(id, QStringLiteral("IN"), QStringLiteral("B2"), QStringLiteral("SEGUNDO"));
    fila(id, QStringLiteral("IN"), QStringLiteral("A1"), QStringLiteral("PRIMERO"));
    fila(id, QStringLiteral("IN"), QStringLiteral("C3"), QStringLiteral("TERCERO"));
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoVentana();
    // Prints with one sort field and returns the text positions of the three names, listed in the
    // order of their codes A1, B2, C3. Positions therefore rise for an ascending print and fall
    // for a descending one; names that are not found give -1 and fail the strict comparisons.
    const auto orden = [&](const QString& campo) {
        testsupport::op().pushModal(1);
        m.ImprimeReporte(QStringLiteral("FC.RPT"), {campo, QString()}, kSeleccion, QString());
        const QString t = textoPdf(m.UltimoPdf());
        QStringList vistos;
        for (const char* n : {"PRIMERO", "SEGUNDO", "TERCERO"})
            vistos << QString::number(t.indexOf(QLatin1String(n)));
        return vistos;
    };
    const QStringList asc = orden(QStringLiteral("+{AUX_MV_CPTE.Columna1}"));
    EXPECT_LT(asc[0].toInt(), asc[1].toInt());
    EXPECT_LT(asc[1].toInt(), asc[2].toInt());
    // The sort field is written in another case than the column was before, and both have to reach
    // the same column.
    const QStringList desc = orden(QStringLiteral("-{aux_mv_cpte.COLUMNA1}"));
    EXPECT_GT(desc[0].toInt(), desc[1].toInt());
    EXPECT_GT(desc[1].toInt(), desc[2].toInt());
}

// LeeFilas gives the number of rows a selection finds, so filters can be checked here without
// printing or answering a window.
TEST_P(MotorInformes, LaSeleccionFiltraConValoresQueSiguenSiendoValores)
{
    facturaPreparada();
    // A seventh row, on the same voucher but with an owner that contains an apostrophe; kSeleccion
    // does not find it.
    fila(QStringLiteral("000100000001A"), QStringLiteral("IN"), QStringLiteral("1"), QStringLiteral("x"),
         QStringLiteral("D'A"));
    auto& m = ModGlobal::gReportes();
    EXPECT_EQ(m.LeeFilas(QStringLiteral("FC.RPT"), {}, kSeleccion), 6);
    EXPECT_EQ(m.LeeFilas(QStringLiteral("FC.RPT"), {}, QStringLiteral("{AUX_MV_CPTE.USUARIO} = 'D''A'")), 1);
    // The whole quoted text is one value, x' OR '1'='1, which no owner has. Were it read as part
    // of the condition, all seven rows would come back instead of none.
    EXPECT_EQ(m.LeeFilas(QStringLiteral("FC.RPT"), {}, QStringLiteral("{AUX_MV_CPTE.USUARIO} = 'x'' OR ''1''=''1'")),
              0);
    // An empty selection applies no filter: six prepared rows and the one of the other owner.
    EXPECT_EQ(m.LeeFilas(QStringLiteral("FC.RPT"), {}, QString()), 7);
    // Three IN rows, counting the one of the other owner, and the title row of type M. The type is
    // written here without the padding that kSeleccion uses, and both forms match.
    EXPECT_EQ(m.LeeFilas(QStringLiteral("FC.RPT"), {},
                         QStringLiteral("({v_mv_cpte.tc} = 'FC') and ({AUX_MV_CPTE.Tipo} = 'IN' OR "
                                        "{AUX_MV_CPTE.Tipo} = 'M')")),
              4);

    // Refused before any statement, with a message the caller's trap shows.
    const struct {
        const char* seleccion;
        const char* mensaje;
    } malos[] = {
        {"{MA_USUARIOS.CLAVE} = 'x'", "La tabla MA_USUARIOS no es una de las que lee el reporte FC.RPT."},
        {"{V_MV_CPTE.NOEXISTE} = 'x'", "La columna V_MV_CPTE.NOEXISTE no existe."},
        {"{V_MV_CPTE.TC} = 'FC' OR 1=1", "La fórmula de selección no es válida"},
    };
    // The text is checked as well as the exception type, since the operator reads it. Only its
    // beginning is compared.
    for (const auto& c : malos) {
        try {
            m.LeeFilas(QStringLiteral("FC.RPT"), {}, QString::fromUtf8(c.seleccion));
            ADD_FAILURE() << c.seleccion << " was read";
        } catch (const ErrorFormula& e) {
            EXPECT_TRUE(e.texto().startsWith(QString::fromUtf8(c.mensaje))) << e.texto().toStdString();
        }
    }
    // Sort fields are held to the same tables as the selection, so a table the layout does not
    // read cannot be reached through the ordering either.
    EXPECT_THROW(m.LeeFilas(QStringLiteral("FC.RPT"), {QStringLiteral("+{MA_USUARIOS.CLAVE}")}, QString()),
                 ErrorFormula);
}

TEST_P(MotorInformes, UnArchivoQueNoEsFormularioTerminaLaCorridaConUnMensajeClaro)
{
    escribe(QStringLiteral("VIEJO.RPT"), QByteArray("\xd0\xcf\x11\xe0 binary report of another engine", 40));
    // Valid JSON, but without the list of tables a layout needs; it gets the same message as a
    // file that is not JSON at all.
    escribe(QStringLiteral("SINTABLAS.RPT"), "{\"bandas\": {}}");
    // Opening a FIFO for reading waits until something writes to it. The engine has to look at the
    // kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(carpeta->filePath(QStringLiteral("COLA.RPT"))).constData(), 0600), 0);
    {
        QFile f(carpeta->filePath(QStringLiteral("ENORME.RPT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cast comes before the shift because 2 << 30, that is 2147483648 bytes, does not fit
        // in a 32-bit int.
        ASSERT_TRUE(f.resize(qint64(2) << 30));
    }
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoImpresora();
    // The first name is given in lower case and still finds VIEJO.RPT: the message expected says
    // the file is not a form, not that it is missing.
    for (const auto& [archivo, mensaje] :
         std::vector<std::pair<QString, QString>>{
             {QStringLiteral("viejo.rpt"), QStringLiteral("El archivo de reporte VIEJO.RPT no es un formulario")},
             {QStringLiteral("SINTABLAS.RPT"), QStringLiteral("El archivo de reporte SINTABLAS.RPT no es un formulario")},
             {QStringLiteral("FALTA.RPT"), QStringLiteral("No se encuentra el archivo de reporte ")},
             // a FIFO or a file far too large for a report: refused at once
             {QStringLiteral("COLA.RPT"), QStringLiteral("El archivo ") + carpeta->filePath(QStringLiteral("COLA.RPT"))
                                              + QStringLiteral(" no existe o no es un archivo comun.")},
             {QStringLiteral("ENORME.RPT"), QStringLiteral("El archivo ") + carpeta->filePath(QStringLiteral("ENORME.RPT"))
                                                + QStringLiteral(" es demasiado grande")}}) {
        try {
            m.ImprimeReporte(archivo, {}, QString(), QString());
            ADD_FAILURE() << archivo.toStdString();
        } catch (const ErrorFormula& e) {
            EXPECT_TRUE(e.texto().startsWith(mensaje)) << e.texto().toStdString();
        }
    }
    // The failure reaches the caller as an exception alone; the engine must not also show a
    // message of its own.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The site's file is named in lower case and the print asks for FC.RPT. The search has to find it
// whatever its case, and writing the default layouts must count it as already there.
TEST_P(MotorInformes, UnFormularioPropioDelSitioNoSeReemplaza)
{
    escribe(QStringLiteral("fc.rpt"), R"({"tablas": [{"nombre": "V_MV_CPTE"}],
        "bandas": {"detalle": {"alto": 6, "elementos": [{"tipo": "texto", "texto": "PROPIO {V_MV_CPTE.IdComprobante}"}]}}})");
    comprobante(QStringLiteral("000100000001A"));
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoVentana();
    testsupport::op().pushModal(1);
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, QString(), QString());
    EXPECT_TRUE(textoPdf(m.UltimoPdf()).contains(QLatin1String("PROPIO 000100000001A")));
    // No default FC.RPT may appear beside the site's file, while the other defaults, such as
    // NC.RPT, are still written.
    EXPECT_FALSE(QFile::exists(carpeta->filePath(QStringLiteral("FC.RPT"))));
    EXPECT_TRUE(QFile::exists(carpeta->filePath(QStringLiteral("NC.RPT"))));
}

// A layout read before is printed from memory only while its file stays as
// it was: a file rewritten between two prints (same size, its last-write
// time put back) is read again.
TEST_P(MotorInformes, UnFormularioCambiadoEntreDosImpresionesSeLeeDeNuevo)
{
    // Both words put into this layout, PRIMERO and SEGUNDO, have seven letters, so the two
    // versions of the file have exactly the same size.
    const auto forma = [](const char* palabra) {
        return QByteArray(R"({"tablas": [{"nombre": "V_MV_CPTE"}], "bandas": {"detalle": {"alto": 6,
            "elementos": [{"tipo": "texto", "texto": ")") + palabra + R"( {V_MV_CPTE.IdComprobante}"}]}}})";
    };
    escribe(QStringLiteral("PROPIO.RPT"), forma("PRIMERO"));
    comprobante(QStringLiteral("000100000001A"));
    QThread::msleep(2100);   // old enough for its seal to be trusted
    auto& m = ModGlobal::gReportes();
    m.Destino = m.DestinoVentana();
    const auto imprime = [&] {
        testsupport::op().pushModal(1);
        m.ImprimeReporte(QStringLiteral("PROPIO.RPT"), {}, QString(), QString());
        return textoPdf(m.UltimoPdf());
    };
    // The first print reads the file and the second may use the layout kept in memory, which is
    // the state the rewrite below has to overcome.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(imprime().contains(QLatin1String("PRIMERO 000100000001A")));

    // rewritten in place, its times put back to the nanosecond
    const QByteArray ruta = QFile::encodeName(carpeta->filePath(QStringLiteral("PROPIO.RPT")));
    struct stat antes;
    ASSERT_EQ(::stat(ruta.constData(), &antes), 0);
    {
        QFile f(QFile::decodeName(ruta));
        // ReadWrite does not truncate, so the same file is overwritten in place; as the new text
        // is equally long, nothing of the old one remains. The inner block closes the file before
        // its times are put back, since a later write would change them again.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(forma("SEGUNDO"));
    }
    // utimensat expects the access time first and the modification time second. It cannot set the
    // status-change time, which the system updates on this very call, so that time still tells the
    // two versions apart.
    const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, ruta.constData(), tiempos, 0), 0);
    struct stat despues;
    ASSERT_EQ(::stat(ruta.constData(), &despues), 0);
    // Confirms that size and modification time really are unchanged; otherwise the print below
    // could pass for a simpler reason.
    ASSERT_EQ(despues.st_size, antes.st_size);
    ASSERT_EQ(despues.st_mtim.tv_nsec, antes.st_mtim.tv_nsec);
    const QString otra = imprime();
    EXPECT_TRUE(otra.contains(QLatin1String("SEGUNDO 000100000001A"))) << otra.toStdString();
    EXPECT_FALSE(otra.contains(QLatin1String("PRIMERO")));
}

TEST_P(MotorInformes, UnSubreporteSeImprimeDespuesSobreLaMismaSeleccion)
{
    facturaPreparada();
    // Only the IN type has a variant, so the title, batch, header and footer rows print nothing in
    // this layout. The claves entry pairs the columns that join the voucher to its print rows, and
    // {@NombreEmpresa} takes a formula given to the main report.
    escribe(QStringLiteral("Pagos.rpt"), R"({"tablas": [{"nombre": "AUX_MV_CPTE"},
        {"nombre": "V_MV_CPTE", "claves": [["TC","TC"],["IdComprobante","IdComprobante"]]}],
        "bandas": {"encabezadoReporte": {"alto": 8, "elementos": [{"tipo": "texto", "texto": "DETALLE DE PAGOS {@NombreEmpresa}"}]},
                   "detalle": {"alto": 6, "variantePor": "{AUX_MV_CPTE.Tipo}", "variantes": {"IN": {"alto": 6,
                     "elementos": [{"tipo": "campo", "campo": "AUX_MV_CPTE.Columna2", "x": 10}]}}}}})");
    auto& m = ModGlobal::gReportes();
    m.Formulas({QStringLiteral("NombreEmpresa = 'ACME'"), QString()});
    m.Destino = m.DestinoVentana();
    testsupport::op().pushModal(1);
    // The tenth argument names the sub-report. It gets no selection of its own and runs on the one
    // given for the main report.
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, kSeleccion, QString(), QString(), QString(), QString(), QString(),
                     QString(), QStringLiteral("Pagos.rpt"), QString(), QString());
    const QStringList paginas = paginasPdf(m.UltimoPdf());
    // One page for the invoice and one for the sub-report, which starts on a new page inside the
    // same PDF.
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_FALSE(paginas[0].contains(QLatin1String("DETALLE DE PAGOS")));
    EXPECT_TRUE(paginas[1].contains(QLatin1String("DETALLE DE PAGOS ACME")));
    EXPECT_TRUE(paginas[1].contains(QLatin1String("QUESO CREMOSO")));
    EXPECT_TRUE(paginas[1].contains(QLatin1String("SALAME")));
    EXPECT_FALSE(paginas[1].contains(QLatin1String("Lotes")));
}

// Prints the same prepared invoice to the three destinations in turn with one report object, so
// each part has to set what it needs and leave no prompts for the next.
TEST_P(MotorInformes, DestinosPantallaImpresoraYCorreo)
{
    facturaPreparada();
    auto& m = ModGlobal::gReportes();
    auto& op = testsupport::op();

    // Screen: the preview window gets the PDF of the run.
    QVariantMap pedido;
    // The scripted answer also records the request's fields, to check that the window was given
    // the very file UltimoPdf() names.
    op.push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.kind, OperatorPrompt::Window);
        if (r)
            pedido = r->fields;
        return 1;
    });
    m.Destino = m.DestinoVentana();
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, kSeleccion, QString());
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts().front().text, QStringLiteral("VistaPreviaReporte"));
    EXPECT_EQ(pedido.value(QStringLiteral("archivo")).toString(), m.UltimoPdf());
    EXPECT_TRUE(textoPdf(pedido.value(QStringLiteral("archivo")).toString()).contains(QLatin1String("SALAME")));
    op.clear();

    // Printer: the device named in Impresora, made by the factory.
    QTemporaryDir salidaImpresora;
    QString dispositivo;
    const QString impreso = salidaImpresora.filePath(QStringLiteral("impreso.pdf"));
    // Instead of a real device the factory returns a QPrinter that writes a PDF, whose pages can
    // be read back. It also notes the device name it was asked for.
    setFabricaImpresoras([&](const QString& d) {
        dispositivo = d;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(impreso);
        return p;
    });
    m.Destino = m.DestinoImpresora();
    m.Impresora = QStringLiteral("EPSON-Caja1");
    m.DispositivoImpresora = m.Impresora;
    m.PuertoImpresora = QStringLiteral("USB001");
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, kSeleccion, QString());
    EXPECT_EQ(dispositivo, QStringLiteral("EPSON-Caja1"));
    // Blanks and line breaks are collapsed before comparing, so the two files have to agree in the
    // words of each page but not in the spacing of the extracted text.
    const auto simplificadas = [](QStringList paginas) {
        for (QString& p : paginas)
            p = p.simplified();
        return paginas;
    };
    EXPECT_EQ(simplificadas(paginasPdf(impreso)), simplificadas(paginasPdf(m.UltimoPdf())))
        << "the printer gets the pages of the run";
    EXPECT_TRUE(op.prompts().empty());

    // Mail: the desktop's mail program gets the PDF; without one the
    // operator is told where it is.
    QTemporaryDir bin;
    // PATH belongs to the whole process, so its value is kept and put back after the second mail
    // run.
    const QByteArray pathViejo = qgetenv("PATH");
    const QString argumentos = bin.filePath(QStringLiteral("args.txt"));
    {
        QFile s(bin.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && /bin/mv '%1.tmp' '%1'\n")
                    .arg(argumentos)
                    .toUtf8());
        // Linux refuses to run a file that is still open for writing, so the script is closed
        // before it is used, and it needs the execute permission.
        s.close();
        s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
    }
    qputenv("PATH", bin.path().toLocal8Bit());
    m.Destino = m.DestinoCorreo();
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, kSeleccion, QString());
    QElapsedTimer reloj;
    reloj.start();
    // The mail program is a separate process and may finish after ImprimeReporte has returned; the
    // wait ends when its file appears or after ten seconds, when the next assertion fails.
    while (!QFile::exists(argumentos) && reloj.elapsed() < 10000)
        QThread::msleep(20);
    QFile a(argumentos);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(a.readAll()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("--attach"), m.UltimoPdf()}));
    EXPECT_TRUE(op.prompts().empty());
    // Kept now because the next run makes UltimoPdf() name another file, and both are deleted at
    // the end.
    const QString primerCorreo = m.UltimoPdf();

    QTemporaryDir vacio;
    // With an empty folder as PATH no mail program can be found, which leads to the message for
    // the operator.
    qputenv("PATH", vacio.path().toLocal8Bit());
    m.ImprimeReporte(QStringLiteral("FC.RPT"), {}, kSeleccion, QString());
    // Put back before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the empty PATH to the tests after it.
    qputenv("PATH", pathViejo);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages().front().contains(m.UltimoPdf()));
    // The message sends the operator to this file, so the engine must not delete it after the
    // failed hand-over.
    EXPECT_TRUE(QFile::exists(m.UltimoPdf()));
    // Mailed reports are the mail program's to delete; the test's own go here.
    QFile::remove(primerCorreo);
    QFile::remove(m.UltimoPdf());
}

// Gives each MotorInformes test one run per engine, with the engine's name in the name of the
// test.
INSTANTIATE_TEST_SUITE_P(Motores, MotorInformes, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

// Needs no database: it reads the built-in layouts from memory. Each of the eleven names has to be
// present, be accepted by the same reader that handles layout files, and have the print rows as
// its first table.
TEST(DiseniosPorDefecto, CadaTipoTieneSuFormularioYTodosSeLeen)
{
    const auto d = DiseniosPorDefecto();
    for (const char* n : {"FC.RPT", "FCE.RPT", "NC.RPT", "ND.RPT", "RM.RPT", "NP.RPT", "PE.RPT", "OT.RPT", "PR.RPT",
                          "FP.RPT", "TK.RPT"}) {
        // Stops at a missing name, since reading an absent entry below would report a bad layout
        // instead of a missing one.
        ASSERT_TRUE(d.contains(QLatin1String(n))) << n;
        const Disenio x = LeeDisenio(d.value(QLatin1String(n)), QLatin1String(n), QFont());
        EXPECT_EQ(x.tablas.front().nombre, QStringLiteral("AUX_MV_CPTE"));
    }
}

}  // namespace
