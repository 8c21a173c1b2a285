/*
 * Drives the look-up service and its list and tree windows against a real SQLite database, with a
 * scripted operator in place of a person. A test queues a function, then calls the service; the
 * service opens its window, the queued function works in it and accepts or cancels, and the test
 * reads the result fields. The service object, the database and the masks file are shared by the
 * tests of the fixture, so rows and settings can carry over from one to the next. Several tree
 * tests skip the service and load the window directly. The last suite repeats the families tree on
 * the engines listed in kMotores.
 */
#include "lookup/lib_clscons3.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>
#include <QComboBox>

#include "../data/dbtest_util.h"
#include "core/modglobal_cfg.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "lookup/mascaras.h"
#include "testsupport.h"

// GoogleTest finds PrintTo through the namespace of the argument's type. QString lives in the
// global one, so this has to stay outside the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The request carries its window as a plain QObject pointer. The result is null without a request
// and also for a window of another class, such as the tree.
Lib_FrmCons3* ventanaDe(ModalRequest* r)
{
    return r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
}

// The statement the service handed to the last window.
QString gSqlPedida;

// Queues one answer for the next window: `hacer` works in the real window.
void enLaVentana(std::function<void(Lib_FrmCons3&)> hacer)
{
    // The function is copied into the queue because it runs later, from inside the service call.
    // Locals it captures by reference must therefore live until that call returns, which holds
    // when both are in the same test body.
    testsupport::op().push([hacer](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        Lib_FrmCons3* w = ventanaDe(r);
        EXPECT_EQ(p.kind, OperatorPrompt::Window) << p.text.toStdString();
        // Stored before hacer runs, so the queued function can already read the statement.
        gSqlPedida = r ? r->fields.value(QStringLiteral("sql")).toString() : QString();
        if (w)
            hacer(*w);
        // Hands back the dialog's own result, which is how the service learns whether the window
        // was accepted or cancelled; 0 stands in when there was no list window.
        return w ? w->result() : 0;
    });
}

// Cells are trimmed because some keys, such as those of the items, are stored padded with blanks.
QStringList filas(Lib_FrmCons3& w, int col = 0)
{
    QStringList r;
    for (int i = 0; i < w.modelo()->rowCount(); ++i)
        r << w.textoCelda(i, col).trimmed();
    return r;
}

// Messages are recorded among the prompts too, so counting prompts would not do; the kind has to
// be checked.
bool abrioVentana()
{
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::Window)
            return true;
    return false;
}

// The database and masks file are built once for the suite, while SetUp restores only the operator
// queue and the mask settings before each test. Rows a test inserts or deletes stay that way, so a
// test that depends on a table's contents clears or filters that table itself.
class Servicio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("CLSCONS"), &error)) << error.toStdString();
        dbtest::BaseNueva b;
        b.servidor = QStringLiteral("sqlite");
        b.nombre = QStringLiteral("CLSCONS");
        dbtest::abrir(ModGlobal::gDB(), b);
        // The rows are chosen to show filtering and order: ARANDELA is suspended, C3 is marked as
        // closed, and ZAPATA comes before ACOSTA, so insertion order differs from name order.
        // TopConsArt limits mask look-ups to 2 rows.
        for (const char* s : {
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Suspendido) VALUES ('                        1', 'TORNILLO', 0)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Suspendido) VALUES ('                        2', 'ARANDELA', 1)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Suspendido) VALUES ('                        3', 'BULON', 0)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Suspendido) VALUES ('                        4', 'CLAVO', 0)",
                 "INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja, CONTACTO) VALUES ('C1', 'ZAPATA SA', 'CL', 0, 'Ana')",
                 "INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja, CONTACTO) VALUES ('C2', 'ACOSTA SRL', 'CL', 0, 'Luis')",
                 "INSERT INTO MA_CUENTAS (CODIGO, Razon_Social, TIPOVISTA, Dada_De_Baja) VALUES ('C3', 'BAJA SA', 'CL', 1)",
                 "INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('KG', 'Kilogramo')",
                 "INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('UN', 'Unidad')",
                 "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TopConsArt', 'DATOS', '2')",
             })
            ModGlobal::gDB().EjecutaConsultaSQL(QString::fromUtf8(s));
        // Comes after the inserts, so that values cached earlier cannot hide the TopConsArt row.
        ModGlobal::InicializaCacheCfg();
        rutaMascaras() = testsupport::scratchDir(QStringLiteral("clscons")) + "/consultas.vlx";
        // agrega appends, so a file left by an earlier run would end up with every mask twice.
        QFile::remove(rutaMascaras());
        for (const auto& m : Mascaras::porDefecto())
            Mascaras::agrega(rutaMascaras(), m);
        // A mask with a single field, which the service refuses; the warning test relies on it.
        Mascaras::agrega(rutaMascaras(), {"X", "UNACOL", "|CODIGO|", ""});
    }
    // A function-local static is created on first use and needs no definition outside the class,
    // and both the static suite set-up and SetUp can reach it.
    static QString& rutaMascaras()
    {
        static QString r;
        return r;
    }
    // The service is one object for the whole process. Setting the path again undoes the test that
    // points it to a folder without masks, and clearing the operator drops its recorded prompts
    // and unused answers.
    void SetUp() override
    {
        testsupport::op().clear();
        Lib_ClsCons3& s = ModGlobal::gConsulta();
        s.gRutaMascaraConsultas = rutaMascaras();
        s.gUsarMascarasConsultas = true;
    }
};

// Follows one look-up from mask to result. Three items are not suspended; ordered by description
// and cut to two they are BULON and CLAVO, so accepting row 1 returns key 4 and the description
// CLAVO.
TEST_F(Servicio, ListaDeArticulosPorMascaraYEleccion)
{
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    s.CampoDevuelto = QStringLiteral("IDARTICULO");
    // Names an extra column whose value is wanted in Valores. Writing through the arrow requires
    // the optional to hold a list already.
    s.CmpsDevueltos->append(QStringLiteral("DESCRIPCION"));
    QString sentencia;
    bool ordenPropio = true;
    enLaVentana([&](Lib_FrmCons3& w) {
        sentencia = gSqlPedida;
        ordenPropio = w.OrdenarPorLwv;
        // Suspended items are left out and TopConsArt limits the rows.
        EXPECT_EQ(filas(w, 0), (QStringList{"BULON", "CLAVO"}));
        w.show();
        EXPECT_TRUE(w.grab().save(testsupport::capturaPath(QStringLiteral("servicio_v_tarmeno.png"))));
        w.seleccionaFila(1);
        w.Aceptar();
    });
    QString tabla = QStringLiteral("v_tarmeno");
    s.ConsultaSearch(tabla, &s.CmpsDevueltos);
    // The bare name becomes a full statement: the mask supplies the fields, the filter and the
    // order, TopConsArt the limit, and the rows are read from VT_TARMENO.
    EXPECT_EQ(sentencia,
              "SELECT TOP 2 DESCRIPCION,IDARTICULO FROM VT_TARMENO  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION");
    // The statement already orders its rows, so the window must not sort them again.
    EXPECT_FALSE(ordenPropio);
    EXPECT_EQ(s.ValorDevuelto.toString().trimmed(), "4");
    ASSERT_TRUE(s.Valores.has_value());
    EXPECT_EQ(s.Valores->value(0).toString(), "CLAVO");
    // The look-up's own settings are reset for the next caller.
    EXPECT_EQ(s.CampoDevuelto, "");
    EXPECT_FALSE(s.Checks);
    // The list passed in keeps a value but is emptied, so the next caller can append to it at
    // once. In the cancel test the caller's own optional comes back with no value at all.
    ASSERT_TRUE(s.CmpsDevueltos.has_value());
    EXPECT_TRUE(s.CmpsDevueltos->isEmpty());
}

TEST_F(Servicio, CancelarYMarcas)
{
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    // A left-over value is planted so that the check after the cancel shows it was really cleared.
    s.ValorDevuelto = QStringLiteral("anterior");
    s.CampoDevuelto = QStringLiteral("CODIGO");
    s.Checks = true;
    std::optional<QStringList> propios = QStringList{QStringLiteral("CONTACTO")};
    bool marcas = false;
    enLaVentana([&](Lib_FrmCons3& w) {
        marcas = w.CheckBoxes;
        // Column 1 holds the code. ACOSTA sorts before ZAPATA, which puts C2 first, and the closed
        // account C3 is missing.
        EXPECT_EQ(filas(w, 1), (QStringList{"C2", "C1"}));
        w.Cancelar();
    });
    QString tabla = QStringLiteral("VT_CLIENTES");
    s.ConsultaSearch(tabla, &propios);
    EXPECT_TRUE(marcas);
    EXPECT_EQ(s.ValorDevuelto.toString(), "");
    EXPECT_FALSE(s.Valores.has_value());
    EXPECT_FALSE(propios.has_value());
    EXPECT_FALSE(s.Checks);
    EXPECT_EQ(s.CampoDevuelto, "");

    // A statement without ORDER BY lets the window sort its rows.
    bool ordenPropio = false;
    enLaVentana([&](Lib_FrmCons3& w) {
        ordenPropio = w.OrdenarPorLwv;
        w.Cancelar();
    });
    // The same parameter takes a complete statement as well as a table name.
    QString sql = QStringLiteral("SELECT CODIGO FROM MA_CUENTAS");
    s.ConsultaSearch(sql);
    EXPECT_TRUE(ordenPropio);
}

// No answer is queued because no window is expected. The refusal must clear the result and the
// settings just as a cancel does, or the value from the previous look-up would pass for a new
// choice.
TEST_F(Servicio, MascaraDeUnaColumnaAvisaYNoAbreVentana)
{
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    s.ValorDevuelto = QStringLiteral("anterior");
    s.CampoDevuelto = QStringLiteral("CODIGO");
    QString tabla = QStringLiteral("unacol");
    s.ConsultaSearch(tabla, &s.CmpsDevueltos);
    // The size is asserted before indexing, so a missing message ends the test instead of reading
    // past the end.
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "Debe configurar la consulta para esta tabla");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador");
    EXPECT_FALSE(abrioVentana());
    EXPECT_EQ(s.ValorDevuelto.toString(), "");
    EXPECT_FALSE(s.Valores.has_value());
    EXPECT_EQ(s.CampoDevuelto, "");
}

// Covers option lists that are not read from a table: CheckOpciones returns the marked texts in
// Valores, and MenuOpciones returns the one chosen text.
TEST_F(Servicio, Opciones)
{
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    QStringList textos;
    QList<bool> marcadas;
    enLaVentana([&](Lib_FrmCons3& w) {
        textos = filas(w);
        for (int i = 0; i < w.modelo()->rowCount(); ++i)
            marcadas << (w.modelo()->marca(i) == Qt::Checked);
        EXPECT_TRUE(w.CmdNueva()->isHidden());
        EXPECT_EQ(w.windowTitle(), "Listas");
        w.Aceptar();
    });
    // The first character of each option is its mark and is not shown: "1Uno" is a checked Uno,
    // while "0Dos" and "xTres" start unchecked, since only 1 checks.
    s.CheckOpciones(QStringLiteral("Listas"), QVariant(), {QStringLiteral("1Uno"), QStringLiteral("0Dos"), QStringLiteral("xTres")});
    EXPECT_EQ(textos, (QStringList{"Uno", "Dos", "Tres"}));
    EXPECT_EQ(marcadas, (QList<bool>{true, false, false}));
    ASSERT_TRUE(s.Valores.has_value());
    EXPECT_EQ(*s.Valores, (QVariantList{"Uno"}));

    enLaVentana([](Lib_FrmCons3& w) { w.Cancelar(); });
    s.CheckOpciones(QStringLiteral("Listas"), QVariant(), {QStringLiteral("1Uno")});
    // Valores still held Uno from the accept above, so no value here means the cancel removed it.
    EXPECT_FALSE(s.Valores.has_value());

    // Costo takes row 0, so row number and price number coincide and row 3 is Precio3.
    QVariantList precios{QStringLiteral("Costo")};
    for (int i = 1; i <= 8; ++i)
        precios << QStringLiteral("Precio%1").arg(i);
    enLaVentana([](Lib_FrmCons3& w) {
        w.seleccionaFila(3);
        w.Aceptar();
    });
    EXPECT_EQ(s.MenuOpciones(QStringLiteral("Clases de Precios"), precios), "Precio3");

    // A single option is offered too; a nested list is the option list.
    enLaVentana([&](Lib_FrmCons3& w) {
        textos = filas(w);
        w.seleccionaFila(0);
        w.Aceptar();
    });
    EXPECT_EQ(s.MenuOpciones(QStringLiteral("Uno"), {QVariant(QVariantList{QStringLiteral("Solo")})}), "Solo");
    EXPECT_EQ(textos, (QStringList{"Solo"}));
}

// Each line of the file becomes a row and the chosen line is returned. The cases pin down what
// ends a line and how bytes outside ASCII are read.
TEST_F(Servicio, ConsultaDesdeArchivo)
{
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    const QString dir = testsupport::scratchDir(QStringLiteral("opcarchivo"));
    auto archivo = [&](const char* nombre, const QByteArray& datos) {
        const QString r = dir + "/" + nombre;
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file object closes when the lambda returns, which flushes the bytes before the
        // service opens the same path.
        f.write(datos);
        return r;
    };
    struct Caso {
        QByteArray datos;
        QStringList filas;
        int elegida;
        QString devuelto;
    };
    // A carriage return ends a line, with or without a line feed after it, but a lone line feed
    // does not: "a\nb" stays one row. Two line ends give two empty rows and no third, an empty
    // file gives none, and the byte E9 is read as é.
    const std::vector<Caso> casos = {
        {"", {}, -1, ""},
        {"\r\n\r\n", {"", ""}, 1, ""},
        {"uno\rdos\r\ntr\xe9s", {"uno", "dos", "tr\u00e9s"}, 2, "tr\u00e9s"},
        {"a\nb\r\n", {"a\nb"}, 0, "a\nb"},
    };
    for (const Caso& c : casos) {
        const QString ruta = archivo("lineas.txt", c.datos);
        QStringList vistas;
        enLaVentana([&](Lib_FrmCons3& w) {
            vistas = filas(w);
            // With -1 nothing is selected before accepting, and the returned text is empty.
            if (c.elegida >= 0)
                w.seleccionaFila(c.elegida);
            w.Aceptar();
        });
        EXPECT_EQ(s.ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta), c.devuelto) << c.datos.toStdString();
        EXPECT_EQ(vistas, c.filas) << c.datos.toStdString();
    }

    // The loop above opened windows, and their recorded prompts would make abrioVentana true.
    testsupport::op().clear();
    const QString falta = dir + "/no_esta.txt";
    EXPECT_EQ(s.ConsultaDesdeArchivo(QStringLiteral("Lineas"), falta), "");
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "No existe el archivo " + falta + " que desea consultar consulta ");
    EXPECT_FALSE(abrioVentana());
}

// Checks which description, key and extra column go with a table name. Define is called without a
// window or a database, so the fixture is not needed.
TEST(DefQConsulta, Reglas)
{
    struct Caso {
        const char* tabla;
        const char* salida;
        const char* desc;
        const char* key;
        const char* extra;
    };
    // Many keys come from the name itself: V_TA_Rubros gives IDRubro, and v_ta_rubros gives
    // IDrubro, keeping the case of what follows the prefix. Others are exceptions, such as
    // V_TA_Cajas, which keeps its final s, or TA_COMPROBANTES, which is even read from another
    // table.
    const Caso casos[] = {
        {"V_TA_Rubros", "V_TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"v_ta_rubros", "v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_Cajas", "V_TA_Cajas", "DESCRIPCION", "IDCajas", ""},
        {"V_TA_Tecnicos", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"V_TA_CPRA_VTA", "V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"P_TA_Areas", "P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", "P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_MA_Empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_Funciones", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_TipoArticulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_Rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_USUARIOS", "TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"TA_CCOSTO", "TA_CCOSTO", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"MA_CLIENTES_SUC", "MA_CLIENTES_SUC", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_PROVEEDORES", "MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CUENTAS", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"TA_COMPROBANTES", "VT_TA_Cpte", "Descripcion", "Codigo", ""},
        {"ta_codigospostales", "ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD"},
        {"[MA_CAMPOS]", "[MA_CAMPOS]", "nombre", "Codigo", "nombre"},
        {"MV_OTRA", "MV_OTRA", "d", "k", "e"},
    };
    for (const Caso& c : casos) {
        // The arguments d, k and e are defaults that cannot be confused with real columns. Only
        // MV_OTRA gets them back; the other names overwrite all three, even if the extra column
        // becomes empty.
        const auto d = Def_QConsulta::Define(QString::fromLatin1(c.tabla), "d", "k", "e");
        EXPECT_EQ(d.tabla, c.salida) << c.tabla;
        EXPECT_EQ(d.descripcion, c.desc) << c.tabla;
        EXPECT_EQ(d.devuelto, c.key) << c.tabla;
        EXPECT_EQ(d.extra, c.extra) << c.tabla;
    }
}

// Runs the same entry point in three situations: a mask exists, only a rule applies, and neither
// does. The statement handed to the window shows which source was used.
TEST_F(Servicio, QConsultaConYSinMascaras)
{
    // With the masks file: the customers' mask decides and the key comes back.
    QString sentencia;
    enLaVentana([&](Lib_FrmCons3& w) {
        sentencia = gSqlPedida;
        w.seleccionaFila(0);
        w.Aceptar();
    });
    // These strings go in as settings and come back as results: dev receives the key of the chosen
    // row. That is why they are emptied before each further call.
    QString tabla = QStringLiteral("vt_clientes"), desc, dev, extra, where;
    Def_QConsulta::QConsulta(tabla, desc, dev, extra, true, where);
    EXPECT_EQ(sentencia,
              "SELECT TOP 2 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL");
    // Row 0 is ACOSTA SRL because the mask orders by name, so the key is C2 and not the first one
    // inserted.
    EXPECT_EQ(dev, "C2");

    // Without it: the rule's statement.
    ModGlobal::gConsulta().gRutaMascaraConsultas = testsupport::scratchDir(QStringLiteral("sinvlx")) + "/consultas.vlx";
    enLaVentana([&](Lib_FrmCons3& w) {
        sentencia = gSqlPedida;
        w.seleccionaFila(1);
        w.Aceptar();
    });
    tabla = QStringLiteral("V_TA_Unidad");
    desc = dev = extra = where = QString();
    Def_QConsulta::QConsulta(tabla, desc, dev, extra, true, where);
    // The rule's statement has neither a row limit nor an order, unlike the one built from a mask,
    // and it keeps the table name as the caller wrote it.
    EXPECT_EQ(sentencia, "select DESCRIPCION,IDUnidad from V_TA_Unidad ");
    EXPECT_EQ(dev.trimmed(), "UN");
    EXPECT_EQ(extra, "");

    // A cancel gives an empty key; a table no rule names gets the default statement.
    enLaVentana([&](Lib_FrmCons3& w) {
        sentencia = gSqlPedida;
        w.Cancelar();
    });
    tabla = QStringLiteral("V_TARMENO_REL");
    desc = dev = extra = where = QString();
    Def_QConsulta::QConsulta(tabla, desc, dev, extra, true, where);
    // Only the beginning and the table are compared here, which leaves the field list open while
    // still showing that the row limit applies.
    EXPECT_TRUE(sentencia.startsWith("SELECT TOP 2 ")) << sentencia.toStdString();
    EXPECT_TRUE(sentencia.contains(" FROM V_TARMENO_REL")) << sentencia.toStdString();
    EXPECT_EQ(dev, "");
}

}  // namespace

namespace {

// Writes a node's ancestry as codes from the root down, taking the text before the first dash of
// each node. The root has no dash, so its whole text appears. A null node gives an empty string,
// so a missing node fails the comparison instead of crashing.
QString ruta(QTreeWidgetItem* n)
{
    QStringList r;
    for (; n; n = n->parent())
        r.prepend(n->text(0).section(u'-', 0, 0).trimmed());
    return r.join(u'>');
}

// The parent of a code is the longest key that begins it, compared without regard to case. For
// A123 the keys A, A1 and A12 all fit and index 2 wins; Aab and AAB fit AABC equally, and the
// later one at index 1 is taken.
TEST(ArbolPadre, ClaveMasLargaPrimeraEntreIguales)
{
    struct Caso {
        QStringList claves;
        QString clave;
        int padre;
    };
    // In the third case A12 is longer than the code A1, so it cannot be its parent and A is used.
    const Caso casos[] = {
        {{"A", "A1", "A12"}, "A123", 2},
        {{"A", "A1", "A12", "A123"}, "A2", 0},
        {{"A", "A12"}, "A1", 0},
        {{"A", "Aab", "AAB"}, "AABC", 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Lib_FrmCons3Tree::padreDe(c.claves, c.clave), c.padre) << c.clave.toStdString();
}

// Loads the families tree from a statement, searches it, and then compares the two ways of
// building it on data where they disagree.
TEST_F(Servicio, ArbolDeFamiliasYGenerico)
{
    // The table is emptied first, so the paths below depend on these five rows alone.
    for (const char* s : {"DELETE FROM V_TA_FAMILIAS",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'FERRETERIA')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0101', 'TORNILLOS')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('010101', 'AUTOPERFORANTES')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('02', 'CORRALON')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0201', 'CEMENTO')"})
        ModGlobal::gDB().EjecutaConsultaSQL(QString::fromLatin1(s));
    Lib_FrmCons3Tree w;
    w.sql = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia");
    w.Form_Load();
    EXPECT_EQ(ruta(w.nodo("010101")), "Consulta...>01>0101>010101");
    EXPECT_EQ(ruta(w.nodo("0201")), "Consulta...>02>0201");
    // The root is stored under the empty code.
    EXPECT_TRUE(w.nodo("")->isExpanded());
    w.show();
    // A node is visible only when its ancestors are open; opening both levels brings the third one
    // into the picture.
    w.nodo("010101")->parent()->parent()->setExpanded(true);
    w.nodo("010101")->parent()->setExpanded(true);
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath(QStringLiteral("arbol_familias.png"))));

    // Incremental search: "c" finds the root first; "cem" the description.
    w.Buscar(QStringLiteral("c"));
    EXPECT_EQ(w.TreeV()->currentItem(), w.nodo(""));
    w.Buscar(QStringLiteral("cem"));
    EXPECT_EQ(w.TreeV()->currentItem(), w.nodo("0201"));
    // Codes are searched as well as descriptions. Both 0101 and 010101 begin with the text, and
    // the shorter one is reached first.
    w.Buscar(QStringLiteral("0101"));
    EXPECT_EQ(w.TreeV()->currentItem(), w.nodo("0101"));

    // Families 1 and 20: the parent column puts 20 under 1; the generic
    // builder leaves it under the root.
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    ModGlobal::gDB().EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('1', 'UNO')"));
    ModGlobal::gDB().EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('20', 'VEINTE')"));
    // Form_Load also accepts a bare table name in place of a statement, and the lower case
    // spelling further down works as well.
    w.sql = QStringLiteral("V_TA_FAMILIAS");
    w.Form_Load();
    EXPECT_EQ(ruta(w.nodo("20")), "Consulta...>1>20");
    w.NuevaBusqueda();
    EXPECT_EQ(ruta(w.nodo("20")), "Consulta...>20");

    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    w.sql = QStringLiteral("v_ta_familias");
    w.Form_Load();
    // Loading again replaces the old nodes, so an empty table leaves the root alone and not the
    // branches of the previous load.
    EXPECT_EQ(w.TreeV()->topLevelItemCount(), 1);
    EXPECT_EQ(w.nodo("")->childCount(), 0);
}

// Takes a tree of accounts through its whole use: filtering with F5, accepting the current node,
// and accepting checked nodes.
TEST_F(Servicio, ArbolFiltroMarcasYAceptar)
{
    // Emptying TA_CCOSTO matters for the accept step below, which then has to find the code among
    // the accounts.
    for (const char* s : {"DELETE FROM TA_CCOSTO",
                          "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1', 'ADMIN')",
                          "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('11', 'CAJA')",
                          "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('12', 'CAJA 100%')",
                          "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES ('2', 'VENTAS')"})
        ModGlobal::gDB().EjecutaConsultaSQL(QString::fromLatin1(s));
    Lib_FrmCons3Tree w;
    // The accounts seeded for the suite are still in the table. Their codes start with C, which
    // sorts after 9, so this condition keeps them out of the tree.
    w.sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO < '9' ORDER BY CODIGO");
    // Given in lower case while the column is CODIGO; the value must be found all the same.
    w.CampoDevuelto = QStringLiteral("codigo");
    w.Form_Load();
    EXPECT_EQ(ruta(w.nodo("12")), "Consulta...>1>12");

    // F5 adds a condition on Descripcion before the ORDER BY, with the
    // operator's text taken literally.
    w.CmbSearch()->setEditText(QStringLiteral("caja"));
    // The key goes through the real event handling of the combo box, so the test also covers the
    // connection between key and filter.
    QTest::keyClick(w.CmbSearch(), Qt::Key_F5);
    EXPECT_EQ(w.sql, "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO < '9'  and Descripcion like '%caja%' "
                     "ORDER BY CODIGO");
    w.CmbSearch()->setEditText(QStringLiteral("100%"));
    QTest::keyClick(w.CmbSearch(), Qt::Key_F5);
    // Filters accumulate: the second press extends the statement the first one left in sql. The
    // percent sign typed by the operator is bracketed, so only CAJA 100% matches and account 11 is
    // gone from the tree.
    EXPECT_EQ(w.sql, "SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO < '9'  and Descripcion like '%caja%'  "
                     "and Descripcion like '%100[%]%' ORDER BY CODIGO");
    EXPECT_TRUE(w.nodo("12"));
    EXPECT_FALSE(w.nodo("11"));
    // The box is emptied after each filter, leaving it ready for the next text.
    EXPECT_EQ(w.CmbSearch()->currentText(), "");
    w.CmbSearch()->setEditText(QStringLiteral("o'k"));
    QTest::keyClick(w.CmbSearch(), Qt::Key_F5);
    EXPECT_TRUE(w.sql.contains("like '%o''k%'"));
    // A filter that matches nothing still leaves the root, here without children.
    EXPECT_EQ(w.nodo("")->childCount(), 0);

    // Accept without check boxes reads the code's row (no cost centre: the
    // account); the root finds none.
    w.sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO < '9' ORDER BY CODIGO");
    w.Form_Load();
    w.TreeV()->setCurrentItem(w.nodo("11"));
    w.Aceptar();
    EXPECT_EQ(w.ValorDevuelto.toString().trimmed(), "11");
    w.TreeV()->setCurrentItem(w.nodo(""));
    w.Aceptar();
    EXPECT_EQ(w.ValorDevuelto.toString(), "");

    // With check boxes a node carries its subtree down to six levels.
    Lib_FrmCons3Tree m;
    m.CheckBoxes = true;
    m.CampoDevuelto = QStringLiteral("CODIGO");
    m.sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO < '9' ORDER BY CODIGO");
    m.Form_Load();
    // Accepting with nothing checked gives a list with no entries, which is different from the
    // missing list after a cancel.
    m.Aceptar();
    ASSERT_TRUE(m.Valores.has_value());
    EXPECT_TRUE(m.Valores->isEmpty());
    // Checking a node checks what is below it: 12 follows 1, while its neighbour 2 is untouched.
    m.nodo("1")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(m.nodo("12")->checkState(0), Qt::Checked);
    EXPECT_EQ(m.nodo("2")->checkState(0), Qt::Unchecked);
    // Emptied so that the next accept is judged by its own entries alone.
    m.Valores = QVariantList();
    m.nodo("")->setCheckState(0, Qt::Checked);
    m.nodo("11")->setCheckState(0, Qt::Unchecked);
    m.Aceptar();
    // Checking the root reached every account, and unchecking 11 afterwards changed neither its
    // parent nor its neighbour. The list follows the order of the tree, and the checked root adds
    // an entry with its empty code.
    EXPECT_EQ(*m.Valores, (QVariantList{"", "1", "12", "2"}));
    m.Cancelar();
    EXPECT_FALSE(m.Valores.has_value());
    EXPECT_EQ(m.ValorDevuelto.toString(), "");
}

// Pins down the depth limit of checking a subtree, using a single chain of nodes.
TEST_F(Servicio, ArbolDeSeisNiveles)
{
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_POSICIONES"));
    QString codigo;
    for (int i = 1; i <= 8; ++i) {
        // Each code extends the previous one by a digit (1, 12, 123, up to 12345678), so every row
        // becomes the only child of the one before it.
        codigo += QString::number(i);
        ModGlobal::gDB().EjecutaConsultaSQL(
            QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('%1', 'N%2')").arg(codigo).arg(i));
    }
    Lib_FrmCons3Tree m;
    m.CheckBoxes = true;
    m.CampoDevuelto = QStringLiteral("IDPOSICION");
    m.sql = QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION");
    m.Form_Load();
    m.nodo("1")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(m.nodo("1234567")->checkState(0), Qt::Checked);    // six levels below
    EXPECT_EQ(m.nodo("12345678")->checkState(0), Qt::Unchecked);  // seven
    m.Aceptar();
    // The checked node and the six levels below it make 7. The root is not checked, so it adds no
    // entry and the list starts with code 1.
    EXPECT_EQ(m.Valores->size(), 7);
    EXPECT_EQ(m.Valores->value(0).toString().trimmed(), "1");
}

// Opens the tree through the service, to check that the check box setting reaches the window and
// the checked codes come back.
TEST_F(Servicio, ArbolPorElServicio)
{
    // The depth test leaves eight rows in this table; without this the tree would not have exactly
    // one account to return.
    ModGlobal::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_POSICIONES"));
    ModGlobal::gDB().EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, DESCRIPCION) VALUES ('7', 'SIETE')"));
    Lib_ClsCons3& s = ModGlobal::gConsulta();
    s.CampoDevuelto = QStringLiteral("IDPOSICION");
    s.Checks = true;
    // Queued by hand because enLaVentana looks for the list window class and would get null for a
    // tree.
    testsupport::op().push([](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.text, "Lib_FrmCons3Tree");
        auto* w = qobject_cast<Lib_FrmCons3Tree*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>());
        if (!w)
            return 0;
        EXPECT_TRUE(w->CheckBoxes);
        w->nodo("")->setCheckState(0, Qt::Checked);
        w->Aceptar();
        // The function reports acceptance itself, since its return value is what the service
        // receives as the outcome of the window.
        return 1;
    });
    QString sql = QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION");
    // The last argument asks for the tree in place of the list. No extra columns are wanted, so
    // the list pointers stay null.
    s.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), true);
    ASSERT_TRUE(s.Valores.has_value());
    // The root was checked too, but only code 7 arrives: the empty entry the window gives for a
    // checked root in the accounts test is not in the service's result.
    ASSERT_EQ(s.Valores->size(), 1);
    EXPECT_EQ(s.Valores->value(0).toString(), "7");
    EXPECT_FALSE(s.Checks);
    EXPECT_EQ(s.CampoDevuelto, "");
}

}  // namespace

namespace {

// The families statement with its correlated parent column runs on every
// engine; this suite reopens the main connection, so it comes last.
class ArbolMotores : public ::testing::TestWithParam<Engine> {};

// Needs a database per engine, so it opens its own and fills it instead of using the shared
// fixture. The rows combine the three-level branch with families 1 and 20, whose link comes from
// the parent column.
TEST_P(ArbolMotores, FamiliasDeTresNiveles)
{
    dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("ARBOLFAM"));
    // A skip or a failed assertion inside a helper only leaves that helper. This check ends the
    // test body as well, before statements run on a connection that was not opened.
    RETURN_IF_SKIPPED_OR_FAILED();
    for (const char* s : {"DELETE FROM V_TA_FAMILIAS",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'FERRETERIA')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0101', 'TORNILLOS')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('010101', 'AUTOPERFORANTES')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('02', 'CORRALON')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('0201', 'CEMENTO')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('1', 'UNO')",
                          "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('20', 'VEINTE')"})
        ModGlobal::gDB().EjecutaConsultaSQL(QString::fromLatin1(s));
    // Drops earlier prompts, so any prompt found after Form_Load was raised by loading on this
    // engine.
    testsupport::op().clear();
    Lib_FrmCons3Tree w;
    w.CampoDevuelto = QStringLiteral("IDFAMILIA");
    w.sql = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS ORDER BY IdFamilia");
    w.Form_Load();
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(ruta(w.nodo("010101")), "Consulta...>01>0101>010101");
    EXPECT_EQ(ruta(w.nodo("0201")), "Consulta...>02>0201");
    // Code 20 does not begin with 1, so matching prefixes alone could not place it here; this path
    // shows that the parent column was used.
    EXPECT_EQ(ruta(w.nodo("20")), "Consulta...>1>20");
    w.TreeV()->setCurrentItem(w.nodo("0101"));
    w.Aceptar();
    // Compared without trimming, so the value must come back without padding on each engine.
    EXPECT_EQ(w.ValorDevuelto.toString(), "0101");
}

// Creates one run of the test per entry of kMotores, with the engine's name as part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Motores, ArbolMotores, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
