#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>
#include <memory>

#include "ui/estadoformulario.h"
#include "ui_fixture.h"

using namespace ModGlobal;

// The data grid as the form state sees it.
class RejillaFalsa : public QWidget, public RejillaDatos {
public:
    explicit RejillaFalsa(QWidget* p) : QWidget(p)
    {
        setObjectName(QStringLiteral("Grilla"));
        // This name, not the C++ class, is what the saved rows carry as TIPOOBJETO.
        setProperty("TipoVB", QStringLiteral("VlDbGrid"));
    }
    QString PageSize() const override { return pagina; }
    void FijaPageSize(const QString& v) override { pagina = v; }
    QString CamposSel() const override { return campos; }
    void FijaCamposSel(const QString& v) override { campos = v; }
    // Taken from the widths themselves, so the count cannot disagree with them; at() throws on a
    // column outside that range.
    int Columnas() const override { return int(anchos.size()); }
    int AnchoColumna(int c) const override { return anchos.at(c); }
    void FijaAnchoColumna(int c, int t) override { anchos.at(c) = t; }
    QString pagina = QStringLiteral("50");
    QString campos = QStringLiteral("CODIGO,DESCRIPCION");
    std::vector<int> anchos{1200, 3000, 900};
};

namespace {

// The controls are children of w, which deletes them. The order in which the constructor creates
// them is also the order the saved rows are expected in.
struct Ventana {
    QWidget w;
    QLineEdit* desc;
    QLineEdit* codigo;   // Txtfields(0) on "Codigo": never saved
    QLineEdit* nombre;   // Txtfields(1)
    QCheckBox* chkBase;
    QCheckBox* chkArr[2];
    QRadioButton* optA;
    QRadioButton* optB;
    QComboBox* cbo;
    QComboBox* plantilla;
    QTreeWidget* lvw;
    QListWidget* lst;
    RejillaFalsa* grilla;
    // Counts the changes of desc, to show that a restore sets the text through the normal signal,
    // and just once.
    int cambiosTexto = 0;

    explicit Ventana(const QString& nombreVentana = QStringLiteral("FrmArtAlta"))
    {
        w.setObjectName(nombreVentana);
        w.setGeometry(40, 60, 600, 400);
        // An index of -1 means the box belongs to no control array and gets no Index property.
        auto texto = [&](const char* nombre, const char* campo, int indice = -1) {
            auto* e = new QLineEdit(&w);
            e->setObjectName(QLatin1String(nombre));
            e->setProperty("DataField", QLatin1String(campo));
            if (indice >= 0)
                e->setProperty("Index", indice);
            return e;
        };
        desc = texto("txtDescripcion", "Descripcion");
        // Spelled with a different capital from the next box, although both stand for the same
        // control array.
        codigo = texto("txtFields", "Codigo", 0);
        nombre = texto("Txtfields", "Nombre", 1);
        QObject::connect(desc, &QLineEdit::textChanged, [this] { ++cambiosTexto; });
        chkBase = new QCheckBox(&w);
        chkBase->setObjectName(QStringLiteral("ChkBaseMaestra"));
        chkBase->setProperty("DataField", QStringLiteral("Base"));
        // Allows the third state, which is saved as 2.
        chkBase->setTristate(true);
        for (int i = 0; i < 2; ++i) {
            // Both boxes share one name; the Index tells them apart and is saved in the DATAFIELD
            // column, as in "chkOpcion|Value|1|1".
            chkArr[i] = new QCheckBox(&w);
            chkArr[i]->setObjectName(QStringLiteral("chkOpcion"));
            chkArr[i]->setProperty("Index", i);
        }
        optA = new QRadioButton(&w);
        optA->setObjectName(QStringLiteral("optA"));
        optB = new QRadioButton(&w);
        optB->setObjectName(QStringLiteral("optB"));
        // Radio buttons with the same parent exclude each other, so checking optB later also
        // clears this one.
        optA->setChecked(true);
        cbo = new QComboBox(&w);
        cbo->setObjectName(QStringLiteral("cboLista"));
        cbo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        plantilla = new QComboBox(&w);
        plantilla->setObjectName(QStringLiteral("CboPlantilla"));
        plantilla->setEditable(true);
        plantilla->addItems({QStringLiteral("General"), QStringLiteral("Otra")});
        lvw = new QTreeWidget(&w);
        lvw->setObjectName(QStringLiteral("lvwCampos"));
        lvw->setHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("Precio")});
        lst = new QListWidget(&w);
        lst->setObjectName(QStringLiteral("lstMarcas"));
        lst->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
        grilla = new RejillaFalsa(&w);
    }
};

class EstadoFormulario : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::abreBase(QStringLiteral("ESTADO")); }
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    void SetUp() override
    {
        gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        gUsuarioLogeado = QStringLiteral("ANA");
    }
    void TearDown() override { gUsuarioLogeado.clear(); }
    static QStringList guardadas(const QString& extra = QString())
    {
        // VALOR is the one text column left untrimmed, so blanks that belong to a saved value stay
        // visible. Ordering by ID gives the order in which the rows were written.
        return uitest::filas(QStringLiteral("SELECT RTRIM(USUARIO), RTRIM(TIPOOBJETO), RTRIM(NOMBRE), RTRIM(PROPIEDAD), "
                                            "RTRIM(DATAFIELD), VALOR FROM TA_CONFIG_FORM ")
                             + extra + QStringLiteral(" ORDER BY ID"));
    }
};

TEST_F(EstadoFormulario, SavesEveryKindInOrderAndRestoresIt)
{
    {
        Ventana v;
        // Single and doubled apostrophes must come through the SQL unchanged, and the outer blanks
        // show where trimming takes place.
        v.desc->setText(QStringLiteral("  D'Angelo ''x'  "));
        v.codigo->setText(QStringLiteral("123"));
        v.nombre->setText(QStringLiteral("Juan"));
        v.chkBase->setCheckState(Qt::PartiallyChecked);
        v.chkArr[1]->setChecked(true);
        v.optB->setChecked(true);
        v.cbo->setCurrentIndex(2);
        // 80 pixels by 15 is the 1200 twips expected in the ColWidth row.
        v.lvw->setColumnWidth(0, 80);
        v.lvw->header()->moveSection(2, 0);   // Precio first
        GrabaUltimosValoresDB(&v.w);
    }
    const QStringList filas = guardadas();
    // A check box is saved as 0, 1 or 2 and an option as True or False. An option without a data
    // field puts its own name in that column, and a combo leaves it empty.
    const QStringList esperadas = {
        QStringLiteral("ANA|TextBox|txtDescripcion|Text|Descripcion|  D'Angelo ''x'  "),
        QStringLiteral("ANA|TextBox|Txtfields|Text|Nombre|Juan"),
        QStringLiteral("ANA|CheckBox|ChkBaseMaestra|Value|Base|2"),
        QStringLiteral("ANA|CheckBox|chkOpcion|Value|0|0"),
        QStringLiteral("ANA|CheckBox|chkOpcion|Value|1|1"),
        QStringLiteral("ANA|OptionButton|optA|Value|optA|False"),
        QStringLiteral("ANA|OptionButton|optB|Value|optB|True"),
        QStringLiteral("ANA|ComboBox|cboLista|ListIndex||2"),
        QStringLiteral("ANA|ComboBox|CboPlantilla|ListIndex||0"),
        QStringLiteral("ANA|ListView|lvwCampos|ColWidth|Codigo|1200"),
    };
    // Must hold before the comparison. Just the start of the list is compared in full, because the
    // remaining column widths come from the style's defaults.
    ASSERT_GE(filas.size(), esperadas.size());
    EXPECT_EQ(filas.mid(0, esperadas.size()), esperadas);
    EXPECT_TRUE(filas.contains(QStringLiteral("ANA|ListView|lvwCampos|ColPosition|Precio|0")));
    EXPECT_TRUE(filas.contains(QStringLiteral("ANA|VlDbGrid|Grilla|PageSize||50")));
    EXPECT_TRUE(filas.contains(QStringLiteral("ANA|VlDbGrid|Grilla|ColWidth||0")));   // the last column
    EXPECT_FALSE(filas.join(u'\n').contains(QLatin1String("lstMarcas")));              // lists off
    // The window's own place and size are the last four rows, in twips: 600 by 400 pixels become
    // 9000 by 6000.
    EXPECT_EQ(filas.mid(filas.size() - 4),
              (QStringList{QStringLiteral("ANA|FrmArtAlta|FrmArtAlta|Top||%1").arg(60 * 15),
                           QStringLiteral("ANA|FrmArtAlta|FrmArtAlta|Left||%1").arg(40 * 15),
                           QStringLiteral("ANA|FrmArtAlta|FrmArtAlta|Width||9000"),
                           QStringLiteral("ANA|FrmArtAlta|FrmArtAlta|Height||6000")}));

    // Another window of the same name takes the values back, with its
    // handlers running.
    Ventana v;
    // Values unlike the saved ones, so that a match afterwards can only come from the restore.
    v.grilla->pagina = QStringLiteral("10");
    v.grilla->anchos = {1, 2, 3};
    v.w.setGeometry(0, 0, 300, 300);
    RecuperaUltimosValoresDB(&v.w);
    EXPECT_EQ(v.desc->text(), "D'Angelo ''x'");   // blanks around are lost
    EXPECT_EQ(v.cambiosTexto, 1);
    // No row was written for this box, so the "123" typed in the first window does not come back.
    EXPECT_EQ(v.codigo->text(), "");
    EXPECT_EQ(v.nombre->text(), "Juan");
    EXPECT_EQ(v.chkBase->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(v.chkArr[0]->isChecked());
    EXPECT_TRUE(v.chkArr[1]->isChecked());
    EXPECT_TRUE(v.optB->isChecked());
    EXPECT_EQ(v.cbo->currentIndex(), 2);
    EXPECT_EQ(v.lvw->columnWidth(0), 80);
    EXPECT_EQ(v.lvw->header()->visualIndex(2), 0);
    EXPECT_EQ(v.grilla->pagina, "50");
    EXPECT_EQ(v.grilla->campos, "CODIGO,DESCRIPCION");
    // The last column was saved as 0, not as its 900, and so it returns as 0.
    EXPECT_EQ(v.grilla->anchos, (std::vector<int>{1200, 3000, 0}));
    EXPECT_EQ(v.w.pos(), QPoint(40, 60));
    EXPECT_EQ(v.w.size(), QSize(600, 400));
}

TEST_F(EstadoFormulario, FiveHundredRowsMakeOneInsertAndOneMoreASecond)
{
    // The window adds four rows of its own: 496 boxes make 500 rows and fill one INSERT, 497 make
    // 501 and need another.
    for (const int cajas : {496, 497}) {
        QWidget w;
        w.setObjectName(QStringLiteral("FrmPlanilla"));
        for (int i = 0; i < cajas; ++i) {
            auto* e = new QLineEdit(QString::number(i), &w);
            e->setObjectName(QStringLiteral("txt%1").arg(i));
        }
        const QStringList s = SentenciasGrabado(&w, QString(), QString(), false);
        // The deletion is the first statement, so the counts are one more than the number of
        // INSERTs.
        ASSERT_EQ(s.size(), cajas == 496 ? 2 : 3);
        // The blank after the name is part of the key, which is padded.
        EXPECT_TRUE(s[0].startsWith(QLatin1String("DELETE TA_CONFIG_FORM WHERE FORMULARIO = 'FrmPlanilla ")));
        if (cajas == 497)
            EXPECT_EQ(s[2].count(QLatin1String("),(")), 0);   // one tuple
        GrabaUltimosValoresDB(&w);
        // The second round finds 501 rows, not 1001, because its deletion removes what the first
        // round stored under the same window name.
        EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")),
                  QStringList{QString::number(cajas + 4)});
    }
}

TEST_F(EstadoFormulario, OnlyObjectNameRewritesOnlyThatControl)
{
    Ventana v;
    v.desc->setText(QStringLiteral("antes"));
    GrabaUltimosValoresDB(&v.w);
    const int total = uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")).value(0).toInt();
    v.desc->setText(QStringLiteral("despues"));
    v.chkBase->setChecked(true);
    // The control is found although its name is given in lower case.
    GrabaUltimosValoresDB(&v.w, QString(), QStringLiteral("chkbasemaestra"));
    // An equal total shows that the control's old row was replaced and that no window rows were
    // added a second time.
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")).value(0).toInt(), total);
    EXPECT_EQ(guardadas(QStringLiteral("WHERE NOMBRE = 'ChkBaseMaestra'")),
              QStringList{QStringLiteral("ANA|CheckBox|ChkBaseMaestra|Value|Base|1")});
    // The box already reads "despues", but its row was not rewritten. Field 5, counted from 0, is
    // VALOR.
    EXPECT_EQ(guardadas(QStringLiteral("WHERE NOMBRE = 'txtDescripcion'")).value(0).section(u'|', 5), "antes");

    // A restore of one control still places the window.
    Ventana otra;
    otra.w.setGeometry(0, 0, 50, 50);
    RecuperaUltimosValoresDB(&otra.w, QString(), QStringLiteral("ChkBaseMaestra"));
    EXPECT_TRUE(otra.chkBase->isChecked());
    EXPECT_EQ(otra.desc->text(), "");
    EXPECT_EQ(otra.w.size(), QSize(600, 400));
}

TEST_F(EstadoFormulario, SharedSuffixNoWindowRowsAndOtherUsersSeeThem)
{
    Ventana v;
    v.desc->setText(QStringLiteral("compartido"));
    // With a suffix like this the rows belong to no user, so USUARIO is empty and another user can
    // read them; the window's place and size are left out.
    GrabaUltimosValoresDB(&v.w, QStringLiteral("@grupo@uno"));
    const QStringList filas = guardadas();
    ASSERT_FALSE(filas.isEmpty());
    for (const QString& f : filas) {
        // The user is the first field, so a line that begins with the separator has none.
        EXPECT_TRUE(f.startsWith(u'|')) << f.toStdString();
        EXPECT_FALSE(f.contains(QLatin1String("|FrmArtAlta|FrmArtAlta|"))) << f.toStdString();
    }
    gUsuarioLogeado = QStringLiteral("PEDRO");
    Ventana otra;
    otra.w.setGeometry(10, 10, 50, 50);
    RecuperaUltimosValoresDB(&otra.w, QStringLiteral("@grupo@uno"));
    EXPECT_EQ(otra.desc->text(), "compartido");
    EXPECT_EQ(otra.w.geometry(), QRect(10, 10, 50, 50));   // never placed
}

TEST_F(EstadoFormulario, WindowWithoutRowsIsPulledOnScreenAndUpToTheMinimum)
{
    QWidget w;
    w.setObjectName(QStringLiteral("FrmNueva"));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    // Beyond the right edge and above the top: both coordinates go back to 0. 100 pixels are 1500
    // twips, below the minimum of 3500 that the size is raised to.
    w.setGeometry(pantalla.width() + 100, -30, 100, 100);
    RecuperaUltimosValoresDB(&w);
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.size(), QSize(3500 / 15, 3500 / 15));

    // Stored rows beyond the screen are clamped; a fixed window keeps its size.
    gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmFija','ANA','FrmFija','FrmFija','Left','','300'),('FrmFija','ANA','FrmFija','FrmFija','Width','','99999999')"));
    QWidget fija;
    fija.setObjectName(QStringLiteral("FrmFija"));
    fija.setFixedSize(400, 300);
    RecuperaUltimosValoresDB(&fija);
    // 300 twips are 20 pixels; there is no Top row, so the top is 0.
    EXPECT_EQ(fija.pos(), QPoint(20, 0));
    EXPECT_EQ(fija.size(), QSize(400, 300));
}

TEST_F(EstadoFormulario, CombosAndTemplateChooserAndLenientReads)
{
    // Rows written by hand, one case in each: a list position of 0, the template chooser, a true
    // value in Spanish with blanks around it, an array member found by its index, and a text whose
    // data field does not match.
    gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmArtAlta','ANA','ComboBox','cboLista','ListIndex','','0'),"
        "('FrmArtAlta','ANA','ComboBox','CboPlantilla','ListIndex','','1'),"
        "('FrmArtAlta','ANA','OptionButton','optB','Value','optB',' verdadero '),"
        "('FrmArtAlta','ANA','CheckBox','chkOpcion','Value','0','1'),"
        "('FrmArtAlta','ANA','TextBox','txtDescripcion','Text','Otro','no es mio')"));
    Ventana v;
    // Position 1 differs from the stored 0, so it would show if the 0 were applied.
    v.cbo->setCurrentIndex(1);
    RecuperaUltimosValoresDB(&v.w);
    EXPECT_EQ(v.cbo->currentIndex(), 1);         // 0 keeps the position
    EXPECT_EQ(v.plantilla->currentIndex(), 0);   // never restored
    EXPECT_TRUE(v.optB->isChecked());
    EXPECT_TRUE(v.chkArr[0]->isChecked());
    EXPECT_EQ(v.desc->text(), "");               // another data field: not this control

    // A position beyond the list is a failure of that control only.
    gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) VALUES "
        "('FrmArtAlta','ANA','ComboBox','cboLista','ListIndex','','9')"));
    // The earlier rows are still there, so cboLista now has both 0 and 9. The list has three
    // entries: 9 cannot be set, the combo stays at the first one, and the option is still
    // restored.
    Ventana w;
    RecuperaUltimosValoresDB(&w.w);
    EXPECT_EQ(w.cbo->currentIndex(), 0);
    EXPECT_TRUE(w.optB->isChecked());
}

TEST_F(EstadoFormulario, FailedSaveKeepsThePreviousRowsAndLongKeysAreReplaced)
{
    // 123 characters, longer than the key that is stored.
    const QString largo = QStringLiteral("Frm") + QString(120, u'X');
    Ventana v(largo);
    v.desc->setText(QStringLiteral("primero"));
    GrabaUltimosValoresDB(&v.w);
    v.desc->setText(QStringLiteral("segundo"));
    GrabaUltimosValoresDB(&v.w);
    const QStringList textos = guardadas(QStringLiteral("WHERE PROPIEDAD = 'Text'"));
    // One row for desc and one for nombre. If the deletion looked for the uncut name, the first
    // save would remain and there would be four.
    ASSERT_EQ(textos.size(), 2);   // the key was cut the same way in the deletion
    EXPECT_EQ(textos[0].section(u'|', 5), "segundo");

    // A row the database refuses: the deletion is undone with it.
    QSqlQuery q(gDB().gCnn().db());
    // ABORT undoes only the statement that failed. The deletion ran before it as a statement of
    // its own, so the old rows survive only if one transaction covers both.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON TA_CONFIG_FORM "
                                      "WHEN NEW.VALOR = 'FALLA' BEGIN SELECT RAISE(ABORT, 'rechazado'); END")))
        << q.lastError().text().toStdString();
    v.desc->setText(QStringLiteral("FALLA"));
    GrabaUltimosValoresDB(&v.w);
    EXPECT_EQ(guardadas(QStringLiteral("WHERE PROPIEDAD = 'Text'")), textos);
    // The trigger lives in the database the whole suite shares, so it must not stay behind.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER falla")));
}

TEST_F(EstadoFormulario, ListBoxesOnRequest)
{
    Ventana v;
    v.lst->item(1)->setSelected(true);
    // The last argument turns list boxes on. An item gives two rows, its text and whether it is
    // selected, and naming one control leaves the window's own rows out.
    GrabaUltimosValoresDB(&v.w, QString(), QStringLiteral("lstMarcas"), true);
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("ANA|ListBox|lstMarcas|List||uno"),
                                        QStringLiteral("ANA|ListBox|lstMarcas|Selected||False"),
                                        QStringLiteral("ANA|ListBox|lstMarcas|List||dos"),
                                        QStringLiteral("ANA|ListBox|lstMarcas|Selected||True")}));
}

}  // namespace
