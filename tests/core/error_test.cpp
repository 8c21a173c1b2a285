/*
 * Checks the error dialog and its log against a scripted operator, the temp and tmp environment
 * variables and real files on disk. A test points tmp at a scratch folder, queues an answer, calls
 * TratamientoError, then looks at the returned value, the recorded prompts and VLERR.LOG. The
 * operator, the environment and gUtil() are shared by the whole process, so the fixture clears the
 * first, Entorno restores the second, and the last test sets ArchivoLog back before it ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

#include "core/modglobal_error.h"
#include "platform/operador.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "testsupport.h"

using namespace ModGlobal;

namespace {

// Sets (or unsets, with a null text) an environment variable for one test.
class Entorno {
public:
    // A null QString unsets the variable, while an empty but non-null one sets it to nothing;
    // CarpetaDelRegistro relies on that difference.
    Entorno(const char* nombre, const QString& valor) : nombre_(nombre)
    {
        // Kept apart from the value because an unset variable and an empty one both read back as
        // empty bytes.
        teniaValor_ = qEnvironmentVariableIsSet(nombre);
        previo_ = qgetenv(nombre);
        if (valor.isNull())
            qunsetenv(nombre);
        else
            qputenv(nombre, valor.toUtf8());
    }
    ~Entorno()
    {
        if (teniaValor_)
            qputenv(nombre_, previo_);
        else
            qunsetenv(nombre_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* nombre_;
    bool teniaValor_;
    QByteArray previo_;
};

// Gives the CRLF-separated lines of a file. A file that cannot be opened gives an empty list, so
// callers check the size before indexing.
QStringList lineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    // The last line ends in CRLF too, so the split leaves one empty piece after it; an empty file
    // is also reduced to no lines this way.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

class DialogoDeError : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Prompts and queued answers live in a shared operator, so leftovers of another test would
        // upset the counts here.
        testsupport::op().clear();
        carpeta = testsupport::scratchDir(QStringLiteral("vlerr"));
        log = carpeta + QStringLiteral("/VLERR.LOG");
    }
    void TearDown() override { testsupport::op().clear(); }
    QString carpeta, log;
};

}  // namespace

TEST_F(DialogoDeError, MuestraRegistraYDevuelveLaRespuesta)
{
    Entorno temp("temp", QStringLiteral("x"));
    // The blanks around the folder must be dropped for the log to turn up in carpeta, where the
    // lines are read back.
    Entorno tmp("tmp", QStringLiteral("  ") + carpeta + QStringLiteral("  "));
    auto& op = testsupport::op();

    struct Caso {
        long numero;
        QString descripcion, rutina;
        int botones, respuesta;
        QString titulo, linea;   // linea: what follows the date and time
    };
    // Descriptions lose their outer blanks and line breaks. The title keeps the blanks around the
    // routine, while the log line drops those after it. An empty routine leaves no dash in either,
    // and an Ok answer leaves nothing after "Respondio :".
    const Caso casos[] = {
        {-2147217865, QStringLiteral("  No existe la tabla\r\n  "), QStringLiteral("Cfg"), 18, Msg::Retry,
         QStringLiteral("Modulo - Cfg Aviso al operador!!! - 2 "),
         QStringLiteral(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (-2147217865) No existe la tabla "
                        "Respondio : Reintentar")},
        {13, QStringLiteral("No coinciden los tipos"), QStringLiteral("  Rut  "), 18, Msg::Ignore,
         QStringLiteral("Modulo -   Rut   Aviso al operador!!! - 2 "),
         QStringLiteral(" Rutina: -   Rut Mensaje Ha ocurrido el Siguiente Error (13) No coinciden los tipos "
                        "Respondio : Ignorar")},
        {5, QStringLiteral("x"), QString(), 18, Msg::Abort, QStringLiteral("Modulo Aviso al operador!!! - 2 "),
         QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondio : Abortar")},
        {7, QStringLiteral("y"), QStringLiteral("R"), 0, Msg::Ok, QStringLiteral("Modulo - R Aviso al operador!!! - 2 "),
         QStringLiteral(" Rutina: - R Mensaje Ha ocurrido el Siguiente Error (7) y Respondio : ")},
    };
    for (const Caso& c : casos) {
        // Clearing in each round keeps the prompt under test at index 0 and lets the size check
        // expect exactly one.
        op.clear();
        op.pushAnswer(c.respuesta);
        EXPECT_EQ(TratamientoError(c.numero, c.descripcion, QStringLiteral("Modulo"), c.botones, c.rutina),
                  c.respuesta);
        ASSERT_EQ(op.prompts().size(), 1u);
        EXPECT_EQ(op.prompts()[0].title, c.titulo);
        EXPECT_EQ(op.prompts()[0].style, c.botones);
    }
    // No clear follows the loop, so this is still the prompt of the last case, number 7.
    EXPECT_EQ(testsupport::op().prompts()[0].text,
              QStringLiteral("Ha ocurrido el Siguiente Error (7) y"));
    const QStringList l = lineas(log);
    // The log is not emptied between calls, so four calls must add up to four lines, in the order
    // of casos.
    ASSERT_EQ(l.size(), 4);
    // Month first with dashes, whatever the regional settings say.
    static const QRegularExpression fecha(QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d{4}) \\d\\d:\\d\\d:\\d\\d"));
    const QDate hoy = QDate::currentDate();
    for (int i = 0; i < 4; ++i) {
        const auto m = fecha.match(l[i]);
        ASSERT_TRUE(m.hasMatch()) << l[i].toStdString();
        EXPECT_EQ(m.captured(1).toInt(), hoy.month());
        // The stamp takes 19 characters: 10 for the date, 1 blank and 8 for the time. The rest
        // must match exactly.
        EXPECT_EQ(l[i].mid(19), casos[i].linea);
    }
}

// Error number 0 means nothing to report: the call returns 0 without a prompt and adds no line,
// yet the log file must exist afterwards.
TEST_F(DialogoDeError, NumeroCeroSoloCreaElArchivo)
{
    Entorno temp("temp", QStringLiteral("1"));
    Entorno tmp("tmp", carpeta);
    // Removed first so that the file found later can only come from this call.
    QFile::remove(log);
    EXPECT_EQ(TratamientoError(0, QStringLiteral("nada"), QStringLiteral("M")), 0);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    ASSERT_TRUE(QFile::exists(log));
    EXPECT_EQ(QFileInfo(log).size(), 0);
}

// The folder in tmp is used only when temp is set and not empty as well, though the text in temp
// is not itself used as the folder. Otherwise the system temporary folder is returned. The result
// ends in one slash, even when tmp already had it.
TEST_F(DialogoDeError, CarpetaDelRegistro)
{
    const QString sistema = QDir::tempPath() + QStringLiteral("/");
    {
        Entorno temp("temp", QStringLiteral("algo"));
        Entorno tmp("tmp", QString());
        EXPECT_EQ(CarpetaLogErrores(), sistema);
    }
    {
        Entorno temp("temp", QString());
        Entorno tmp("tmp", carpeta);
        EXPECT_EQ(CarpetaLogErrores(), sistema);
    }
    {
        Entorno temp("temp", QStringLiteral(""));
        Entorno tmp("tmp", carpeta);
        EXPECT_EQ(CarpetaLogErrores(), sistema);
    }
    {
        Entorno temp("temp", QStringLiteral("otra"));
        Entorno tmp("tmp", carpeta + QStringLiteral("/"));
        EXPECT_EQ(CarpetaLogErrores(), carpeta + QStringLiteral("/"));
    }
}

// A link standing where the log belongs must not lead the write into the file it points to.
TEST_F(DialogoDeError, NoSigueUnEnlaceSimbolico)
{
    Entorno temp("temp", QStringLiteral("1"));
    Entorno tmp("tmp", carpeta);
    const QString victima = carpeta + QStringLiteral("/victima.txt");
    QFile v(victima);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("intacto");
    v.close();
    // QFile::link fails when the name is already taken, so the place must be free.
    QFile::remove(log);
    ASSERT_TRUE(QFile::link(victima, log));
    testsupport::op().pushAnswer(Msg::Abort);
    // The answer comes back even when the line cannot be written.
    EXPECT_EQ(TratamientoError(1, QStringLiteral("e"), QStringLiteral("M")), Msg::Abort);
    QFile r(victima);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // A line written through the link would show up here as changed content.
    EXPECT_EQ(r.readAll(), QByteArray("intacto"));
}

// InicializaLogErrores points the program's own log at the program folder, not at the folder taken
// from tmp.
TEST(LogDeErrores, ElDelProgramaVaALaCarpetaDeLaEstacion)
{
    InicializaLogErrores();
    EXPECT_EQ(gUtil().ArchivoLog, Sistema::CarpetaPrograma() + QStringLiteral("/VLERR.LOG"));
}

// A FIFO planted as the log, in the shared temporary folder or in the
// station folder: the dialog answers and the start-up goes on, nothing
// waits for a reader; a link there creates nothing at its target.
TEST_F(DialogoDeError, UnFifoOUnEnlaceEnLugarDelLogNoDetienenNada)
{
    Entorno temp("temp", QStringLiteral("1"));
    Entorno tmp("tmp", carpeta);
    QFile::remove(log);
    // Opening a FIFO for writing normally blocks until someone reads it, and nobody does here, so
    // a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
    testsupport::op().pushAnswer(Msg::Retry);
    EXPECT_EQ(TratamientoError(1, QStringLiteral("e"), QStringLiteral("M")), Msg::Retry);
    QFile::remove(log);

    const QString estacion = Sistema::CarpetaPrograma() + QStringLiteral("/VLERR.LOG");
    QFile::remove(estacion);
    ASSERT_EQ(::mkfifo(QFile::encodeName(estacion).constData(), 0600), 0);
    InicializaLogErrores();
    // With a FIFO in its place the station path must not be adopted as the log.
    EXPECT_NE(gUtil().ArchivoLog, estacion);
    QFile::remove(estacion);

    const QString destino = carpeta + QStringLiteral("/creado_por_enlace.log");
    QFile::remove(destino);
    // The target does not exist yet, so an open that followed the link and created files would
    // leave it behind.
    ASSERT_TRUE(QFile::link(destino, estacion));
    InicializaLogErrores();
    EXPECT_FALSE(QFile::exists(destino));
    QFile::remove(estacion);
    // With the path free again the station log is chosen once more, which also leaves the global
    // path as other tests may expect it.
    InicializaLogErrores();
    EXPECT_EQ(gUtil().ArchivoLog, estacion);
}
