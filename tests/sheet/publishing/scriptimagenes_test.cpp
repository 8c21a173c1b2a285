// The picture upload batch file: its bytes for fixed values, a missing
// picture folder, a second generation over the first, and its mode.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/cp1252.h"
#include "sheet/publishing/scriptimagenes.h"
#include "testsupport.h"

namespace {

// This count holds both for the list from Lineas and for the CRLF pairs in the golden file, so the
// last line must end in CRLF too.
constexpr int kLineas = 136;

// The valid baseline for the tests below, which change only the fields they are about; puerto
// keeps its default. The golden file was made for these exact values, so altering one means
// altering the golden file as well.
ScriptImagenes::Datos datos()
{
    ScriptImagenes::Datos d;
    d.carpeta = QStringLiteral("/srv/fotos/Imágenes/");
    d.cuenta = QStringLiteral("77");
    d.base = QStringLiteral("3");
    d.servidor = QStringLiteral("imagenes.example.com.ar");
    d.usuario = QStringLiteral("catalogo");
    d.clave = QStringLiteral("59307364");
    d.programa = QStringLiteral("articulos-publicar");
    // A fixed date keeps the output the same on any day, and a day above 12 shows that the header
    // puts the day before the month.
    d.fecha = QDate(2026, 12, 15);
    return d;
}

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    // The marker keeps a file that cannot be opened from passing as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

TEST(ScriptImagenes, TheFileIsTheGoldenOneByteForByte)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("script_golden")) + "/subir_imagenes_articulos.bat";
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(datos())));
    const QByteArray esperado = lee(QStringLiteral(PUBLICAR_GOLDEN "/subir_imagenes_articulos.bat"));
    // This also guards the comparison below: if neither file could be read, both sides would be
    // "<falta>" and equal, but the marker holds no CRLF and stops the test here.
    ASSERT_EQ(esperado.count("\r\n"), kLineas);
    EXPECT_EQ(lee(ruta), esperado);
}

TEST(ScriptImagenes, AMissingFolderLeavesOnlyTheSeparators)
{
    ScriptImagenes::Datos d = datos();
    // Both inputs end as a single backslash: a null folder just gets the separator, while "/"
    // loses its own and gets the new one.
    for (const QString& carpeta : {QString(), QStringLiteral("/")}) {
        d.carpeta = carpeta;
        const QStringList l = ScriptImagenes::Lineas(d);
        ASSERT_EQ(l.size(), kLineas);
        EXPECT_EQ(l[19], "REM   Carpeta:   \\  (y su subcarpeta thumbs4\\)");
        EXPECT_EQ(l[29], "set CARPETA_ORIGEN=\\");
    }
    // Only one trailing separator goes.
    d.carpeta = QStringLiteral("C:\\Prog\\Imagenes\\ImagenesWeb\\\\");
    // The input ends in two backslashes; one is dropped and one is added, so the result ends in
    // two again.
    EXPECT_EQ(ScriptImagenes::Lineas(d)[29], "set CARPETA_ORIGEN=C:\\Prog\\Imagenes\\ImagenesWeb\\\\");
}

TEST(ScriptImagenes, ASecondGenerationReplacesTheFirstForItsOwnerOnly)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("script_modo")) + "/subir_imagenes_articulos.bat";
    {
        // An older file anyone could read.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The filler has no line break, so any of it left behind the new script would upset the
        // line count below.
        f.write(QByteArray(20000, 'x'));
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    }
    ScriptImagenes::Datos d = datos();
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(d)));
    // A new account and date tell the second generation from the first in the lines checked below.
    d.cuenta = QStringLiteral("78");
    d.fecha = QDate(2026, 12, 16);
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(d)));

    QStringList l;
    ASSERT_TRUE(Cp1252::readLines(ruta, &l));
    ASSERT_EQ(l.size(), kLineas);
    EXPECT_EQ(l[17], "REM Generado automaticamente desde articulos-publicar el 16/12/2026, con los valores");
    EXPECT_EQ(l[30], "set IDCLIENTE=78");
    // The script carries the FTP password, so group and others must lose the read access given
    // above. Qt reports the current user's rights as separate User flags, hence both pairs.
    EXPECT_EQ(QFileInfo(ruta).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

// What cmd makes of "set NAME=value" read with delayed expansion off:
// carets drop and escape the next character, "%%" is one "%".  Fails on a
// character cmd would act on (an unescaped & | < > " ( ) or a lone %).
QString leeSet(const QString& linea, const QString& nombre)
{
    const QString cabeza = "set " + nombre + "=";
    // EXPECT is used because ASSERT cannot return from a function that has a value to give back.
    EXPECT_TRUE(linea.startsWith(cabeza)) << linea.toStdString();
    const QString v = linea.mid(cabeza.size());
    QString r;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // A caret at the very end has nothing to escape, so it falls through to the last branch
        // and fails there.
        if (c == u'^' && i + 1 < v.size()) {
            r += v[++i];
        } else if (c == u'%') {
            EXPECT_TRUE(i + 1 < v.size() && v[i + 1] == u'%') << linea.toStdString();
            r += c;
            ++i;
        } else {
            EXPECT_FALSE(QStringView(u"&|<>\"()^").contains(c)) << linea.toStdString();
            r += c;
        }
    }
    return r;
}

// A quoted argument as a Windows program's runtime splits it: the text
// between the quotes, backslashes before a quote halved.
QString leeArgumento(const QString& entre)
{
    QString r;
    // Backslashes are held back until the next character shows whether they are literal or escape
    // a quote.
    int barras = 0;
    for (const QChar c : entre + u'"') {
        if (c == u'\\') {
            ++barras;
            continue;
        }
        if (c == u'"') {
            // Four backslashes and a quote give two and end the argument; one backslash and a
            // quote give a literal quote and the scan goes on.
            r += QString(barras / 2, u'\\');
            if (barras % 2 == 0)
                return r;   // the closing quote
            r += c;
        } else {
            r += QString(barras, u'\\') + c;
        }
        barras = 0;
    }
    // Reached only when an odd run of backslashes escapes the closing quote; the result then ends
    // in a stray quote and the caller's comparison fails.
    return r;
}

TEST(ScriptImagenes, HostileSettingsAreRefusedOrWrittenSoCmdRunsNothing)
{
    struct Rechazo {
        const char* caso;
        void (*cambia)(ScriptImagenes::Datos&);
        const char* motivo;
    } rechazos[] = {
        {"an account code that runs a command", [](ScriptImagenes::Datos& d) { d.cuenta = "K71\" & calc.exe & rem \""; },
         "'Codigo Quelta'"},
        {"a base id with a line break", [](ScriptImagenes::Datos& d) { d.base = "3\r\ncalc.exe"; }, "'Id Base'"},
        {"a host that is no host name", [](ScriptImagenes::Datos& d) { d.servidor = "a.com & calc"; }, "servidor"},
        {"a user with a colon", [](ScriptImagenes::Datos& d) { d.usuario = "a:b"; }, "usuario"},
        {"a password with a line break", [](ScriptImagenes::Datos& d) { d.clave = "a\nb"; }, "clave"},
        {"a password outside Windows-1252", [](ScriptImagenes::Datos& d) { d.clave = QStringLiteral("a\U0001F600"); },
         "clave"},
        {"a folder with a quote", [](ScriptImagenes::Datos& d) { d.carpeta = "C:\\a\" & calc"; }, "carpeta"},
        {"a port that is no number", [](ScriptImagenes::Datos& d) { d.puerto = "21 & calc"; }, "puerto"},
        {"a port beyond 65535", [](ScriptImagenes::Datos& d) { d.puerto = "70000"; }, "puerto"},
    };
    // The baseline must pass first, so that each refusal below comes from the one field its case
    // changes.
    EXPECT_EQ(ScriptImagenes::Rechazo(datos()), "");
    for (const Rechazo& r : rechazos) {
        ScriptImagenes::Datos d = datos();
        r.cambia(d);
        EXPECT_TRUE(ScriptImagenes::Rechazo(d).contains(QLatin1String(r.motivo)))
            << r.caso << ": " << ScriptImagenes::Rechazo(d).toStdString();
    }

    ScriptImagenes::Datos d = datos();
    d.carpeta = QStringLiteral("C:\\Fotos & calc (1) %TEMP% !x! ^ | <a>\\");
    d.usuario = QStringLiteral("u@s/er%!");
    // The password ends in two backslashes, which must be doubled in the script or they would act
    // on the quote that closes curl's argument. Its colon is allowed because curl splits user and
    // password at the first one.
    d.clave = QStringLiteral("p%a!t^h&\"|<>()@:/ x\\\\");
    ASSERT_EQ(ScriptImagenes::Rechazo(d), "");
    const QStringList l = ScriptImagenes::Lineas(d);
    ASSERT_EQ(l.size(), kLineas);
    // A plain setlocal leaves delayed expansion off by default, so a "!" in the values set below
    // stays literal.
    EXPECT_EQ(l[27], "setlocal");
    EXPECT_EQ(leeSet(l[29], "CARPETA_ORIGEN"), "C:\\Fotos & calc (1) %TEMP% !x! ^ | <a>\\");
    EXPECT_EQ(leeSet(l[30], "IDCLIENTE"), "77");
    EXPECT_EQ(leeSet(l[31], "IDBASE"), "3");
    EXPECT_EQ(leeSet(l[32], "FTP_HOST"), "imagenes.example.com.ar");
    // curl gets "user:password" as one argument, read back whole
    const QString usuario = leeSet(l[33], "FTP_USER"), clave = leeSet(l[34], "FTP_PASS");
    // Two layers are undone in the order they apply: leeSet for cmd's reading of the set line,
    // then leeArgumento for curl's splitting of its quoted argument.
    EXPECT_EQ(leeArgumento(usuario + ":" + clave), d.usuario + ":" + d.clave);
    // delayed expansion comes on only after the values are set, and they
    // are read as !NAME! from then on
    const int demorada = l.indexOf("setlocal enabledelayedexpansion");
    // Index 34 is the FTP_PASS line, the last value set; a missing line gives -1 and fails here
    // too.
    EXPECT_GT(demorada, 34);
    int curl = 0;
    bool demoradaApagada = false;
    for (int i = 0; i < l.size(); ++i) {
        const QString& x = l[i];
        // a file's name (an item's code, "!" and "^" included) is read with
        // delayed expansion off, so that cmd changes nothing in it
        if (x.trimmed() == "setlocal disabledelayedexpansion")
            demoradaApagada = true;
        else if (x.trimmed() == "setlocal enabledelayedexpansion")
            demoradaApagada = false;
        if (x.contains("%%F\"") || x.contains("%%~nxF"))
            EXPECT_TRUE(demoradaApagada) << i << ": " << x.toStdString();
        EXPECT_FALSE(x.contains(u'\r') || x.contains(u'\n')) << i;
        // Past the set lines the values may appear only by variable name; "calc" comes from the
        // folder above.
        if (i > 34)
            EXPECT_FALSE(x.contains(d.clave) || x.contains("calc")) << i << ": " << x.toStdString();
        // cmd expands %NAME% before it parses the line, so an "&" in a value would split the
        // command; !NAME! is expanded after parsing.
        if (i > demorada)
            for (const char* v : {"%CARPETA_ORIGEN", "%CARPETA_THUMBS", "%IDCLIENTE", "%IDBASE", "%FTP_", "%ORIGEN",
                                  "%DESTINO", "%ETIQUETA"})
                EXPECT_FALSE(x.contains(QLatin1String(v))) << i << ": " << x.toStdString();
        if (x.contains("curl -s")) {
            ++curl;
            EXPECT_EQ(x.trimmed(), "curl -s -S --ftp-create-dirs --user \"!FTP_USER!:!FTP_PASS!\" -T \"!ARCHIVO!\" "
                                   "\"ftp://!FTP_HOST!/!DESTINO!/!NOMBRE!\"");
        }
    }
    // Without this count, a script with no curl line would skip the check inside the loop and
    // still pass.
    EXPECT_EQ(curl, 1);
}

}  // namespace
