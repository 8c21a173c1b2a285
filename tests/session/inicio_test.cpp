/*
 * Runs the start-up, Articulos::Main, inside the test process against a SQLite file prepared for
 * each test, then checks the globals, the database tables and the operator's prompts it leaves
 * behind. Answers to messages and dialogs are queued before the run, because the start-up asks for
 * them while it runs. An exit request is recorded and unwinds the start-up, which arranca reports
 * as false. Unless a test restores the real window, opening it just adds an entry to ventanas.
 * Much of this state is process-wide, so TearDown resets it and looping tests release the
 * connections between passes.
 */
#include <QFileInfo>
#include "lookup/mascaras.h"
#include <gtest/gtest.h>

#include "pricing/precios.h"
#include "ui/dll_display.h"

#include "imprime.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/modglobal.h"
#include "core/modglobal_error.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/claves.h"
#include <QPushButton>

#include "session/frmreconectar.h"
#include "ui/dll_display.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {

// Serves as database name, as the source of the file name, and in some tests as user name or
// password too, so changing it changes what those tests type at the login.
const QString kBase = QStringLiteral("INICIO");
const QString kIntentos = QStringLiteral("Demasiados intentos para iniciar sesion!\n"
                                         "Comuniquese con el administrador de sistemas");
// Shown when the user and password from the command line are refused. A refusal inside the login
// dialog gives a different, shorter text.
const QString kIncorrecto = QStringLiteral("El usuario o clave en la base de datos es incorrecto!\n"
                                           "Intentelo nuevamente");

// A suite database on the embedded engine, prepared by the test, and the
// start-up run in this process with a given command line.
class Inicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to precede the Hash call below, so that ana's stored hash is made with this count.
        // TearDown sets 0 again.
        Claves::setIteraciones(1000);
        archivo = ConnString::sqliteFileFor(kBase);
        // the program's own database with its demo slice, in the station folder
        QString error;
        // A failed template comes back with an empty nombre. The fatal assertion then ends SetUp,
        // and googletest skips the test body.
        ASSERT_FALSE(testsupport::basePlantilla(Engine::SQLite, kBase, &error).nombre.isEmpty()) << error.toStdString();
        usuario("ana", Claves::Hash("Clave1"), 1);
        testsupport::op().clear();
        // The handler records the exit code and returns. It is the ProgramaTerminado exception,
        // caught in arranca, that takes control out of the start-up. Both this lambda and the next
        // capture the fixture, so they must be replaced before it is destroyed.
        Programa::setHandler([this](int c) { fines.push_back(c); });
        ventanas.clear();
        Ganchos::ventanaArticulos() = [this](const Ganchos::LlamadaVentana& v) { ventanas.push_back(v); };
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting a window does not disturb the
        // iteration. A test that opened the real main window may leave it behind when an assertion
        // ends it early.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("VentanaPrincipal"))
                delete w;
        // The program's connections go first and the test's own further down, so that both have
        // let go of the database file before it is removed.
        ModGlobal::liberarConexiones();
        ModGlobal::gIdControlAcceso = 0;
        ModGlobal::gUsuarioLogeado.clear();
        ModGlobal::gPasswordUsuario.clear();
        ModGlobal::gEsAdministrador = false;
        Articulos::gLlamadaInterna = Articulos::gBorrador = Articulos::gLlamadaPrecios = false;
        Articulos::gCod.clear();
        // Drops the hooks that tests installed. Some of them capture the fixture or locals of a
        // test body that has already ended.
        Ganchos::restablece();
        Reconexion::ventana() = Reconexion::sinPantalla;
        Programa::setHandler({});
        Claves::setIteraciones(0);
        testsupport::op().clear();
        // The deleter does nothing on purpose: op() returns a reference to an object this pointer
        // does not own, so the last release must not delete it.
        setOperador(std::shared_ptr<OperatorService>(&testsupport::op(), [](OperatorService*) {}));
        QSqlDatabase::removeDatabase(QStringLiteral("inicio_test"));
        QFile::remove(archivo);
    }

    // Gives the test its own named connection, separate from the program's, so results can still
    // be read after the program has released its connections. The check is an EXPECT because a
    // fatal assertion cannot be used in a function that returns a value.
    QSqlDatabase base()
    {
        QString error;
        QSqlDatabase db = testsupport::conexionSqlite(QStringLiteral("inicio_test"), kBase, &error);
        EXPECT_TRUE(db.isOpen()) << error.toStdString();
        return db;
    }
    // Stops at the first statement that fails. The fatal assertion leaves just this helper, so the
    // calling test is marked as failed but carries on.
    void ejecuta(const QStringList& sentencias)
    {
        QSqlDatabase db = base();
        for (const QString& s : sentencias) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    // The password is stored exactly as given, so the caller picks its form: Claves::Hash for the
    // current one, Utilidades::Codifica for the older one.
    void usuario(const QString& nombre, const QString& guardada, int admin, const QString& sistema = "kestrum")
    {
        QSqlQuery q(base());
        q.prepare("INSERT INTO TA_USUARIOS (NOMBRE, Password, SISTEMA, Administrador) VALUES (?, ?, ?, ?)");
        q.addBindValue(nombre);
        q.addBindValue(guardada);
        q.addBindValue(sistema);
        q.addBindValue(admin);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Returns the first column of the first row. A failing query and an empty result both give an
    // invalid QVariant, which reads as null, 0 or an empty string. That is why the first test
    // asserts that one access row exists before it expects a null EGRESO.
    QVariant valor(const QString& sql)
    {
        QSqlQuery q(base());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    int filas(const QString& tabla) { return valor("SELECT COUNT(*) FROM " + tabla).toInt(); }

    // Runs the start-up; true when it returned, false when it ended the program.
    bool arranca(const QString& l)
    {
        // ProgramaTerminado is the one exception handled here. Another type would pass through to
        // googletest and fail the test.
        try {
            Articulos::Main(l);
            return true;
        } catch (const ProgramaTerminado&) {
            return false;
        }
    }
    // Builds the command line as "@Name=value;" pieces. It ends with a semicolon, so a caller can
    // append a further parameter, as with " @Cod=77;".
    static QString lineaDe(const QString& usuario, const QString& clave)
    {
        return "@Server=sqlite; @DbName=" + kBase + "; @Usuario=" + usuario + "; @Password=" + clave
            + "; @ParametroAdicional=; @Caja=1;";
    }
    // Queues one accepted login dialog: the result 1 accepts it with the two fields filled in. A
    // plain pushModal(0) is the cancelled counterpart.
    static void pideAcceso(const QString& usuario, const QString& clave)
    {
        testsupport::op().pushModal(1, {{"TxtUserId", usuario}, {"TxtUserPassword", clave}});
    }

    QString archivo;
    // Exit codes in the order they were requested. Empty means that the start-up ran through.
    std::vector<int> fines;
    std::vector<Ganchos::LlamadaVentana> ventanas;
};

TEST_F(Inicio, StandAloneSessionOpensWindowAndItsCloseCompletesTheAccessRow)
{
    Ganchos::restablece();   // the real main window
    // Must run before the start-up, which reads these settings once connected. The values also
    // test the conversion: '0,05' with a decimal comma has to become 0.05, and ' Socios ' has to
    // lose its outer blanks.
    ejecuta({"UPDATE TA_CONFIGURACION SET VALOR = '0,05' WHERE CLAVE = 'REDONDEODECIMALESARTICULOS'",
             "UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'CANTIDADDECIMALESARTICULOS'",
             "UPDATE TA_CONFIGURACION SET VALOR = ' Socios ' WHERE CLAVE = 'TituloClientes'"});
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1") + " @Cod=77;"));
    EXPECT_TRUE(fines.empty());
    // No prompt is expected in a clean start. Printing each one found shows the reason when a
    // later check fails.
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "ana");
    EXPECT_TRUE(ModGlobal::gEsAdministrador);
    EXPECT_EQ(Articulos::gRedondeo, Currency::fromString(QStringLiteral("0.05")));
    EXPECT_FLOAT_EQ(Articulos::gDecimales, 3.0f);
    // The pricing closes the program's busy notice before it asks something.
    ModGlobal::gDisplay().CartelInicio(QStringLiteral("Calculando"), false);
    // cierraCartel() yields the installed hook and the second pair of parentheses calls it.
    // Afterwards the notice's window must be gone, not just hidden.
    Precios::cierraCartel()();
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_EQ(Articulos::gCod, "77");
    EXPECT_EQ(ModGlobal::gTituloClientes, "Socios");   // the most used settings were read
    // The look-up service knows the connection and the search masks exist.
    EXPECT_TRUE(ModGlobal::gConsulta().gUsarMascarasConsultas);
    EXPECT_TRUE(QFileInfo::exists(ModGlobal::gConsulta().gRutaMascaraConsultas));
    EXPECT_TRUE(Mascaras::busca(ModGlobal::gConsulta().gRutaMascaraConsultas, "V_TARMENO", nullptr));
    // the data layer's reconnect loop shows the reconnect window
    {
        // Here too the first call gets the hook and the second creates the window. The unique_ptr
        // owns it and destroys it at the end of this block.
        const std::unique_ptr<VentanaReconexion> v = Reconexion::ventana()();
        auto* f = dynamic_cast<frmReconectar*>(v.get());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->objectName(), QStringLiteral("frmReconectar"));
    }

    QMainWindow* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("VentanaPrincipal"))
            w = qobject_cast<QMainWindow*>(t);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowTitle().contains(kBase));
    EXPECT_TRUE(w->findChild<QLabel*>("lblConexion")->text().contains(kBase));

    ASSERT_EQ(filas("Control_Acceso"), 1);
    const int id = valor("SELECT ID FROM Control_Acceso").toInt();
    EXPECT_EQ(ModGlobal::gIdControlAcceso, id);
    EXPECT_TRUE(valor("SELECT EGRESO FROM Control_Acceso").isNull());
    // The two user columns differ in case: Usuario holds the name in capitals, NombreUsuario as it
    // was typed.
    EXPECT_EQ(valor("SELECT Usuario FROM Control_Acceso").toString(), "ANA");
    EXPECT_EQ(valor("SELECT NombreUsuario FROM Control_Acceso").toString(), "ana");
    EXPECT_EQ(valor("SELECT Formulario FROM Control_Acceso").toString(), "V_TARMENO");
    // No task granted: the database's own login names the program.
    EXPECT_EQ(valor("SELECT Tarea FROM Control_Acceso").toString(), "V_TARMENO2");
    // the database's one stored form of a date, in whole seconds
    const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.000$");
    EXPECT_TRUE(iso.match(valor("SELECT Ingreso FROM Control_Acceso").toString()).hasMatch());

    // Closing the window is what ends the session: the row gets its EGRESO, the id returns to 0
    // and the connection is released. The pointer w is not used after this.
    w->close();
    QApplication::processEvents();
    const QString egreso = valor("SELECT EGRESO FROM Control_Acceso").toString();
    EXPECT_TRUE(iso.match(egreso).hasMatch()) << egreso.toStdString();
    EXPECT_EQ(ModGlobal::gIdControlAcceso, 0);
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);   // released: a new object
}

TEST_F(Inicio, TwoSessionsEachCompleteOnlyTheirOwnRow)
{
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1")));
    const int primera = ModGlobal::gIdControlAcceso;
    // gIdControlAcceso is not reset here, so the second start has to replace it with the id of its
    // own new row.
    ModGlobal::liberarConexiones();   // the first process ends without its session end
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1")));
    EXPECT_NE(ModGlobal::gIdControlAcceso, primera);
    ModGlobal::FinDeSesion();
    EXPECT_TRUE(valor(QString("SELECT EGRESO FROM Control_Acceso WHERE ID = %1").arg(primera)).isNull());
    // This also proves that a second row exists: without one, valor would return an invalid value,
    // which counts as null, and the check would fail.
    EXPECT_FALSE(valor(QString("SELECT EGRESO FROM Control_Acceso WHERE ID <> %1").arg(primera)).isNull());
}

TEST_F(Inicio, WithoutParametersTheLoginDialogAsksAndItsUserIsChecked)
{
    // An empty command line brings no server or database either, so the dialog has to supply all
    // four fields. Exactly one prompt may follow, which means the typed user is accepted without a
    // second round.
    testsupport::op().pushModal(1, {{"TxtServidor", "sqlite"}, {"TxtDbName", kBase},
                                    {"TxtUserId", "ana"}, {"TxtUserPassword", "Clave1"}});
    ASSERT_TRUE(arranca(""));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "frmAcceso");
    EXPECT_EQ(ModGlobal::gDB().gDBName, kBase);
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "ana");
    EXPECT_EQ(valor("SELECT NombreUsuario FROM Control_Acceso").toString(), "ana");
}

TEST_F(Inicio, ThreeFailedLoginsLeaveThreeAuditRowsAndEndTheProgram)
{
    auto& op = testsupport::op();
    // The queue follows the order of the prompts: one Ok for the refused command line, then a
    // dialog and an Ok for each of three rounds, then an Ok for the closing message. That makes
    // eight answers, of which five belong to messages.
    op.pushAnswer(Msg::Ok);
    for (int i = 0; i < 3; ++i) {
        pideAcceso("ana", QString("mala%1").arg(i));
        op.pushAnswer(Msg::Ok);
    }
    op.pushAnswer(Msg::Ok);
    EXPECT_FALSE(arranca(lineaDe("ana", "mala")));
    ASSERT_EQ(fines.size(), 1u);
    const auto m = op.messages();
    // messages() leaves out the three dialogs that prompts() also holds, hence 1 + 3 + 1 = 5.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0], kIncorrecto);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(m[i], "Usuario o Clave incorrecta");
    EXPECT_EQ(m[4], kIntentos);
    EXPECT_EQ(op.prompts().back().title, "Atencion!");
    EXPECT_EQ(op.prompts().back().style, Msg::OkOnly | Msg::Critical);

    // Four wrong passwords were given but three rows are expected: the one on the command line is
    // not audited, only the dialog rounds are. In the Proceso comparison below, the name with its
    // blank takes 11 characters and printf adds 244 blanks, which gives 255.
    EXPECT_EQ(filas("V_MV_CPTEACCIONES"), 3);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Tipo_accion = 'A' AND IdComplemento = 0"
                    " AND SYSTEMUSER = 'Intento de inicio de sesion fallido'").toInt(), 3);
    // The program's executable name within the suite, the additional parameter, padded to 255.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE Proceso = 'V_TARMENO2 ' || printf('%-244s', '')"
                    " AND Usuario = 'ana'").toInt(), 3);
    EXPECT_EQ(filas("Control_Acceso"), 0);
    EXPECT_TRUE(ventanas.empty());
}

TEST_F(Inicio, LoginRoundsEndOnSuccessOrCancel)
{
    // One run of the login rounds: what is entered in each dialog, whether the program opens, and
    // how many failed rounds must have been audited.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QString, int>> rondas;   // password typed; -1 cancel
        bool entra;
        int auditoria;
    };
    // In "case counts", clave1 and CLAVE1 both fail and leave two rows, and the exact Clave1 still
    // enters on the third round. The limit therefore applies after the third failure, not at the
    // third attempt.
    const std::vector<Caso> casos = {
        {"second round right", {{"otra", 1}, {"Clave1", 1}}, true, 1},
        {"cancel", {{"", -1}}, false, 0},
        {"case counts", {{"clave1", 1}, {"CLAVE1", 1}, {"Clave1", 1}}, true, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The cases share one database, so rows left by the previous case would spoil the counts.
        ejecuta({"DELETE FROM V_MV_CPTEACCIONES", "DELETE FROM Control_Acceso"});
        ModGlobal::liberarConexiones();
        fines.clear();
        auto& op = testsupport::op();
        // Also discards answers left over from the previous case: a round that succeeds shows no
        // message, so the Ok queued for it is not used.
        op.clear();
        op.pushAnswer(Msg::Ok);
        for (const auto& [clave, r] : c.rondas) {
            if (r < 0) {
                op.pushModal(0);
            } else {
                pideAcceso("ana", clave);
                op.pushAnswer(Msg::Ok);
            }
        }
        EXPECT_EQ(arranca(lineaDe("ana", "mala")), c.entra);
        EXPECT_EQ(filas("V_MV_CPTEACCIONES"), c.auditoria);
        EXPECT_EQ(filas("Control_Acceso"), c.entra ? 1 : 0);
        EXPECT_EQ(fines.size(), c.entra ? 0u : 1u);
    }
}

TEST_F(Inicio, LegacyPasswordIsAcceptedOnceAndRehashed)
{
    // Both users have the older password form and differ in SISTEMA. QUELTA is accepted as part of
    // the suite, while PERSONAL is refused further down even with the right password.
    usuario("luis", Utilidades::Codifica("Vieja"), 0, "QUELTA");
    usuario("otro", Utilidades::Codifica("x"), 0, "PERSONAL");
    ASSERT_TRUE(arranca(lineaDe("luis", "Vieja")));
    EXPECT_FALSE(ModGlobal::gEsAdministrador);
    // Read after the first login, which must have replaced the stored value with a hash. The
    // UsuarioValido calls for luis that follow are therefore checked against that hash, and there
    // "vieja" differs from "Vieja".
    const QString guardada = valor("SELECT Password FROM TA_USUARIOS WHERE NOMBRE = 'luis'").toString();
    EXPECT_TRUE(Claves::EsHash(guardada)) << guardada.toStdString();
    EXPECT_TRUE(ModGlobal::UsuarioValido("luis", "Vieja"));
    EXPECT_FALSE(ModGlobal::UsuarioValido("luis", "vieja"));
    EXPECT_FALSE(ModGlobal::UsuarioValido("otro", "x"));          // not a user of the suite's programs
    // The quotes have to remain part of the name. Placed unbound in the SQL text, they would turn
    // the condition into one that holds for every row.
    EXPECT_FALSE(ModGlobal::UsuarioValido("nadie' OR '1'='1", "x"));
    EXPECT_FALSE(ModGlobal::UsuarioValido("inicio", ""));         // the database's name is no user
    EXPECT_FALSE(ModGlobal::UsuarioValido("INICIO", "INICIO"));
}

TEST_F(Inicio, RefusedAccessRowIsReportedByTheRunner)
{
    // The trigger makes each insert into Control_Acceso fail while other tables stay writable, so
    // the error can still be recorded in AUX_ERR.
    ejecuta({"CREATE TRIGGER acceso_cerrado BEFORE INSERT ON Control_Acceso "
              "BEGIN SELECT RAISE(ABORT, 'acceso cerrado'); END"});
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1")));
    const auto m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].contains("acceso cerrado")) << m[0].toStdString();
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al Operador!");
    EXPECT_EQ(filas("Control_Acceso"), 0);
    EXPECT_EQ(ModGlobal::gIdControlAcceso, 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_ERR WHERE sql LIKE '%INSERT INTO Control_Acceso%'").toInt(), 1);
    ASSERT_EQ(ventanas.size(), 1u);   // the session goes on
}

TEST_F(Inicio, DatabaseLoginIsTheStationsSetting)
{
    // A site with its own role: the login of the connection is the setting,
    // and with no task granted the access row names no task.
    ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", "BaseDeDatos", "Login", "articulos"));
    // The setting is stored encoded, and the connection must end up with the plain text, as the
    // check on gUserPassWord shows.
    ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", "BaseDeDatos", "Clave", Utilidades::Codifica("s3creta")));
    // The result is kept in a variable so that the INI file is removed before an assertion can
    // leave the test. Otherwise later tests would connect with this login.
    const bool entro = arranca(lineaDe("ana", "Clave1"));
    QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
    ASSERT_TRUE(entro);
    EXPECT_EQ(ModGlobal::gDB().gUsuario, "articulos");
    EXPECT_EQ(ModGlobal::gDB().gUserPassWord, "s3creta");
    EXPECT_EQ(valor("SELECT Tarea FROM Control_Acceso").toString(), "");
}

TEST_F(Inicio, UserNamedLikeTheDatabaseIsRefused)
{
    // The suite's old password-less entry: refused, the login rounds start,
    // and nothing is registered for that user.
    auto& op = testsupport::op();
    op.pushAnswer(Msg::Ok);
    op.pushModal(0);   // the login dialog, cancelled
    EXPECT_FALSE(arranca("@Server=sqlite;@DbName=" + kBase + ";@Usuario=" + kBase + ";@Password=;@UsuarioLogeado="
                         + kBase + ";@Caja=1;"));
    ASSERT_EQ(fines.size(), 1u);
    // Fatal, because the next lines index the first two prompts.
    ASSERT_GE(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].text, kIncorrecto);
    EXPECT_EQ(op.prompts()[1].text, "frmAcceso");
    EXPECT_EQ(filas("Control_Acceso"), 0);
    EXPECT_TRUE(ventanas.empty());
}

TEST_F(Inicio, PasswordHandOverNeedsTheStationSetting)
{
    // "@Password" equal to the database name stands for the stored password
    // only where the station allows it.
    for (bool permite : {false, true}) {
        SCOPED_TRACE(permite);
        // The connection and the remembered password outlast a start, so both are cleared to keep
        // the second pass independent of the first.
        ModGlobal::liberarConexiones();
        ModGlobal::gPasswordUsuario.clear();
        fines.clear();
        // permite is captured by value, so the hook stays valid after this loop pass ends.
        Ganchos::permiteTraspasoClave() = [permite] { return permite; };
        auto& op = testsupport::op();
        op.clear();
        // These two answers are needed when the hand-over is refused: one for the message, one for
        // the dialog. When it is allowed they stay in the queue until TearDown clears it.
        op.pushAnswer(Msg::Ok);
        op.pushModal(0);   // the login dialog, cancelled
        EXPECT_EQ(arranca(lineaDe("ana", kBase)), permite);
        if (!permite) {
            ASSERT_GE(op.prompts().size(), 2u);
            EXPECT_EQ(op.prompts()[0].text, kIncorrecto);
        }
    }
}

TEST_F(Inicio, UnexpectedStartUpErrorIsShownLoggedAndEndsTheProgram)
{
    QFile log(ModGlobal::CarpetaLogErrores() + "VLERR.LOG");
    // The log is appended to across runs. Its size beforehand marks where this test's text begins,
    // and the seek below skips what was there already.
    const qint64 antes = log.exists() ? log.size() : 0;
    // The hook is called while the connection is being checked, so an exception thrown here comes
    // up in the middle of the start-up. The log has to name VerificaConexion as the place.
    Ganchos::permiteTraspasoClave() = []() -> bool { throw std::runtime_error("falla de prueba"); };
    EXPECT_FALSE(arranca(lineaDe("ana", "Clave1")));
    ASSERT_EQ(fines.size(), 1u);
    const auto m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].contains("falla de prueba"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(antes);
    const QString escrito = QString::fromLatin1(log.readAll());
    EXPECT_TRUE(escrito.contains("VerificaConexion") && escrito.contains("falla de prueba")) << escrito.toStdString();
    // Either state is accepted: no busy window at all, or one that exists but is hidden.
    EXPECT_FALSE(ModGlobal::gDisplay().ventana() && ModGlobal::gDisplay().ventana()->isVisible());
}

TEST_F(Inicio, StartUpShowsTheThemedBusyWindow)
{
    QString visto;
    // The hook serves as a probe, since it runs while the busy window is on screen. If the window
    // were not visible then, visto would stay empty and the comparison would fail. Returning false
    // leaves the normal password check in force.
    Ganchos::permiteTraspasoClave() = [&visto] {
        Dll_Display& d = ModGlobal::gDisplay();
        Lbf_CtrlDisplay* w = d.ventana();
        if (w && w->isVisible())
            visto = QStringList{w->objectName(), d.titulo(), d.linea(0), d.linea(2),
                                d.cancelable() ? "cancela" : "sin cancelar",
                                w->palette().color(QPalette::Window).name()}
                        .join('|');
        return false;
    };
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1")));
    EXPECT_EQ(visto, "Lbf_CtrlDisplay|Conectando Base de Datos|Iniciando Aplicacion|Espere por favor|sin cancelar|#ebecee");
    EXPECT_FALSE(ModGlobal::gDisplay().ventana() && ModGlobal::gDisplay().ventana()->isVisible());
    // The reconnect window of the data layer is themed too.
    frmReconectar r;
    EXPECT_EQ(r.palette().color(QPalette::Window).name(), "#ebecee");
    EXPECT_EQ(r.CmdReintentar->property("Style").toInt(), 1);
}

TEST_F(Inicio, InternalCalls)
{
    // From the command line of a new process: refused, nothing opened.
    EXPECT_FALSE(arranca("@LlamadaInterna=1; @Cod=5;"));
    ASSERT_EQ(fines.size(), 1u);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].contains("@LlamadaInterna"));
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);
    EXPECT_TRUE(ventanas.empty());

    // In process: the preset code stays, a flag still unset is read from the line.
    Articulos::gLlamadaInterna = true;
    // Set beforehand, as an in-process caller would do. The outer blanks matter: the window
    // receives "A1", while the global keeps " A1 " untouched.
    Articulos::gCod = " A1 ";
    fines.clear();
    ASSERT_TRUE(arranca("@borrador = 1 ; @Cod=B2; @LlamadaPrecios=01;"));
    ASSERT_EQ(ventanas.size(), 1u);
    // The preset A1 wins over @Cod=B2 on the line. "@borrador = 1 ;" is understood despite its
    // lower case and blanks, but "01" does not switch on the price call, because the value has to
    // be 1 itself.
    EXPECT_TRUE(ventanas[0].interna);
    EXPECT_TRUE(ventanas[0].borrador);
    EXPECT_FALSE(ventanas[0].llamadaPrecios);
    EXPECT_EQ(ventanas[0].cod, "A1");
    EXPECT_EQ(Articulos::gCod, " A1 ");
    EXPECT_EQ(filas("Control_Acceso"), 0);
}

TEST_F(Inicio, TaskComesFromTheUsersMenuRights)
{
    // The menu entry is tied to the program by the executable in Proceso and to ana by task T1.
    // The access row then takes the entry's Nombre in capitals instead of the fallback seen in the
    // first test.
    ejecuta({"INSERT INTO TA_MENU (Menu, Clave, Nombre, Proceso) VALUES ('M', 'T1', 'Maestro de articulos', "
             "'C:\\P\\V_TARMENO.EXE')",
             "INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('ana', 'kestrum', 'T1')"});
    ASSERT_TRUE(arranca(lineaDe("ana", "Clave1")));
    EXPECT_EQ(valor("SELECT Tarea FROM Control_Acceso").toString(), "MAESTRO DE ARTICULOS");
}

}  // namespace

// An empty file or another program's database: one message naming the
// database, then the end.
TEST_F(Inicio, DatabaseWithoutTheSuitesTablesEndsWithOneMessage)
{
    for (bool vacia : {true, false}) {
        // The test's connection was opened by SetUp, so it has to be closed before the file
        // underneath it is replaced.
        QSqlDatabase::removeDatabase(QStringLiteral("inicio_test"));
        QFile::remove(archivo);
        if (vacia) {
            // Creates a file of zero bytes, which SQLite opens as a valid database without tables.
            // The failure therefore shows up when tables are looked for, not on opening.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ejecuta({"CREATE TABLE OTRA_COSA (A int)"});
        }
        QSqlDatabase::removeDatabase(QStringLiteral("inicio_test"));
        testsupport::op().clear();
        fines.clear();
        EXPECT_FALSE(arranca(lineaDe("ana", "Clave1")));
        ASSERT_EQ(testsupport::op().prompts().size(), 1u) << vacia;
        EXPECT_TRUE(testsupport::op().prompts()[0].text.contains("\"" + kBase + "\"")) << vacia;
        EXPECT_TRUE(testsupport::op().prompts()[0].text.contains("no es una base de datos del sistema"));
        // Compares the whole list, so a second exit request would fail the test as well as a code
        // other than 1.
        EXPECT_EQ(fines, std::vector<int>{1});
        ModGlobal::liberarConexiones();
    }
}


// A server text whose port is no number from 1 to 65535 is refused by the
// start-up's connection, naming the text, never tried on the default port;
// the operator's "No" ends the program.
TEST_F(Inicio, AServerTextWithABadPortIsRefused)
{
    // The three cases are a word as port, nothing after the last separator, and 70000 after a
    // comma, which is above 65535.
    for (const QString servidor : {QStringLiteral("pg~127.0.0.1~notaport"), QStringLiteral("pg~127.0.0.1~"),
                                   QStringLiteral("SRV,70000")}) {
        SCOPED_TRACE(servidor.toStdString());
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);
        fines.clear();
        EXPECT_FALSE(arranca("@Server=" + servidor + "; @DbName=demo; @Usuario=ana; @Password=Clave1; @Caja=1;"));
        ASSERT_FALSE(testsupport::op().prompts().empty());
        const QString texto = testsupport::op().prompts()[0].text;
        EXPECT_TRUE(texto.contains("El servidor \"" + servidor + "\" no indica bien su puerto")) << texto.toStdString();
        ModGlobal::liberarConexiones();
    }
}
