#include "sheet/publishing/scriptimagenes.h"

#include <QFileInfo>

#include "platform/archivoseguro.h"
#include "platform/cp1252.h"

namespace ScriptImagenes {

namespace {

// The fixed text after the values: the checks, the banner and the routine
// that uploads one folder.  Delayed expansion is on from here, and every
// configured value is read as !NAME!: its text reaches the command as it
// is, never parsed again by cmd (an "&" in a folder runs nothing, a "%" or
// "!" in the password stays).
const char* const kCuerpo[] = {
    "setlocal enabledelayedexpansion",
    "",
    R"x(if not exist "!CARPETA_ORIGEN!\*" ()x",
    "    echo No se encontro la carpeta: !CARPETA_ORIGEN!",
    "    pause",
    "    exit /b 1",
    ")",
    "",
    "where curl >nul 2>&1",
    "if errorlevel 1 (",
    "    echo No se encontro curl.exe en este equipo.",
    "    echo Windows 10/11 lo trae de fabrica en System32; si no esta, instalalo aparte.",
    "    pause",
    "    exit /b 1",
    ")",
    "",
    "echo ===============================================",
    "echo Subida de imagenes de articulos",
    "echo Cliente: !IDCLIENTE!",
    "echo Base   : !IDBASE!",
    "echo Origen : !CARPETA_ORIGEN!",
    "echo Destino: ftp://!FTP_HOST!/!FTP_CARPETA_BASE!/",
    "echo ===============================================",
    "echo.",
    "",
    R"x(set "ORIGEN=!CARPETA_ORIGEN!")x",
    R"x(set "DESTINO=!FTP_CARPETA_BASE!/imagenes")x",
    R"x(set "ETIQUETA=originales")x",
    "call :SubirCarpeta",
    "echo.",
    "",
    R"x(if exist "!CARPETA_THUMBS!\*" ()x",
    R"x(    set "ORIGEN=!CARPETA_THUMBS!")x",
    R"x(    set "DESTINO=!FTP_CARPETA_BASE!/thumbs4")x",
    R"x(    set "ETIQUETA=miniaturas (thumbs4)")x",
    "    call :SubirCarpeta",
    ") else (",
    "    echo No se encontro la carpeta de miniaturas: !CARPETA_THUMBS!",
    "    echo Se omite la subida de thumbs4.",
    ")",
    "",
    "echo.",
    "pause",
    "exit /b 0",
    "",
    ":SubirCarpeta",
    "set /a TOTAL=0",
    "set /a OMITIDOS=0",
    R"x(for %%F in ("!ORIGEN!\*.jpg" "!ORIGEN!\*.jpeg" "!ORIGEN!\*.png" "!ORIGEN!\*.webp" "!ORIGEN!\*.bmp") do ()x",
    R"x(    set "base=%%~nF")x",
    R"x(    if /i "!base:~0,4!"=="TMP_" ()x",
    "        set /a OMITIDOS+=1",
    "    ) else (",
    "        set /a TOTAL+=1",
    "    )",
    ")",
    "",
    "echo --- Subiendo !ETIQUETA! ---",
    "echo Archivos a subir: !TOTAL! (omitidos TMP_: !OMITIDOS!)",
    "",
    "if !TOTAL!==0 (",
    "    echo No hay archivos para subir en esta carpeta.",
    "    exit /b 0",
    ")",
    "",
    "set /a SUBIDOS=0",
    "set /a ERRORES=0",
    "set /a ACTUAL=0",
    "",
    R"x(for %%F in ("!ORIGEN!\*.jpg" "!ORIGEN!\*.jpeg" "!ORIGEN!\*.png" "!ORIGEN!\*.webp" "!ORIGEN!\*.bmp") do ()x",
    R"x(    set "base=%%~nF")x",
    R"x(    if /i "!base:~0,4!"=="TMP_" ()x",
    "        rem se omite, ya se conto arriba",
    "    ) else (",
    "        set /a ACTUAL+=1",
    // the file's name is taken with delayed expansion off, so that a "!"
    // or "^" in an item's code reaches curl as it is; the result comes
    // back through the for variable past both endlocal
    "        setlocal disabledelayedexpansion",
    R"x(        set "ARCHIVO=%%F")x",
    R"x(        set "NOMBRE=%%~nxF")x",
    "        setlocal enabledelayedexpansion",
    "        echo Subiendo !ACTUAL! de !TOTAL!: !NOMBRE!",
    R"x(        curl -s -S --ftp-create-dirs --user "!FTP_USER!:!FTP_PASS!" -T "!ARCHIVO!" "ftp://!FTP_HOST!/!DESTINO!/!NOMBRE!")x",
    "        if errorlevel 1 (",
    "            echo     ERROR subiendo !NOMBRE!",
    R"x(            set "RESULTADO=ERRORES")x",
    "        ) else (",
    R"x(            set "RESULTADO=SUBIDOS")x",
    "        )",
    "        for %%R in (!RESULTADO!) do endlocal & endlocal & set /a %%R+=1",
    "    )",
    ")",
    "",
    "echo Subidos correctamente: !SUBIDOS! ^| Con error: !ERRORES!",
    "exit /b 0",
};

// A value for "set NAME=value" read with delayed expansion off: every
// character that cmd would act on is escaped by a caret, and "%" doubled.
QString textoCmd(const QString& v)
{
    QString r;
    r.reserve(v.size() + 8);
    for (const QChar c : v) {
        if (c == u'%')
            r += QLatin1String("%%");
        else {
            if (QStringView(u"^&|<>\"()").contains(c))
                r += u'^';
            r += c;
        }
    }
    return r;
}

// A text inside a quoted argument of a Windows program ("user:pass" to
// curl): a quote and the backslashes before it are escaped as the program's
// runtime reads them; `final` when the closing quote follows it.
QString textoArgumento(const QString& v, bool final)
{
    QString r;
    int barras = 0;
    for (const QChar c : v) {
        if (c == u'\\') {
            ++barras;
            continue;
        }
        if (c == u'"') {
            r += QString(barras * 2 + 1, u'\\');
            r += c;
        } else {
            r += QString(barras, u'\\');
            r += c;
        }
        barras = 0;
    }
    r += QString(final ? barras * 2 : barras, u'\\');
    return r;
}

// A comment line's text: "%" doubled (a lone "%~" would stop cmd), the
// rest as it is (cmd reads nothing after REM).
QString textoRem(const QString& v)
{
    QString r = v;
    r.replace(u'%', QLatin1String("%%"));
    return r;
}

bool soloLetrasYDigitos(const QString& t)
{
    for (const QChar c : t)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    return true;
}

bool sinControles(const QString& t)
{
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

// The address's host with the account's port, unless it is the protocol's
// own or the host already names one.
QString conPuerto(const QString& servidor, const QString& puerto)
{
    const QString p = puerto.trimmed();
    if (p.isEmpty() || p.toInt() == 21 || servidor.contains(u':'))
        return servidor;
    return servidor + QLatin1Char(':') + QString::number(p.toInt());
}

}  // namespace

bool CodigoValido(const QString& codigo) { return soloLetrasYDigitos(codigo.trimmed()); }

QString Rechazo(const Datos& d)
{
    if (!CodigoValido(d.cuenta))
        return QStringLiteral("El 'Codigo Quelta' (FTP_CODIGOCTA) solo puede tener letras y numeros.");
    if (!CodigoValido(d.base))
        return QStringLiteral("El 'Id Base' (QUELTACORE_IDBASE) solo puede tener letras y numeros.");
    for (const QChar c : d.servidor)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'.'
              || c == u'-' || c == u':'))
            return QStringLiteral("El servidor FTP de imagenes no es un nombre de equipo valido: ") + d.servidor;
    if (const QString p = d.puerto.trimmed(); !p.isEmpty()) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (!ok || n < 1 || n > 65535 || p.startsWith(u'+'))
            return QStringLiteral("El puerto del FTP de imagenes no es un numero de puerto valido: ") + p;
    }
    if (d.usuario.contains(u':') || !sinControles(d.usuario) || !Cp1252::canEncode(d.usuario))
        return QStringLiteral("El usuario del FTP de imagenes no puede tener \":\", saltos de linea ni caracteres "
                              "fuera de Windows-1252.");
    if (!sinControles(d.clave) || !Cp1252::canEncode(d.clave))
        return QStringLiteral("La clave del FTP de imagenes no puede tener saltos de linea ni caracteres fuera de "
                              "Windows-1252.");
    if (d.carpeta.contains(u'"') || !sinControles(d.carpeta) || !Cp1252::canEncode(d.carpeta))
        return QStringLiteral("La carpeta de imagenes no puede tener comillas, saltos de linea ni caracteres fuera "
                              "de Windows-1252: ") + d.carpeta;
    return {};
}

QStringList Lineas(const Datos& d)
{
    QString carpeta = d.carpeta;
    if (carpeta.endsWith(u'\\') || carpeta.endsWith(u'/'))
        carpeta.chop(1);
    const auto valor = [](const char* nombre, const QString& v) {
        return QStringLiteral("set ") + QLatin1String(nombre) + QLatin1Char('=') + textoCmd(v);
    };

    QStringList l{
        QStringLiteral("@echo off"),
        QStringLiteral("REM Sube al FTP de QueltaVel las imagenes de una carpeta local que esten"),
        QStringLiteral("REM nombradas por codigo de articulo (ej: 526.jpg), a la carpeta"),
        QStringLiteral("REM Clientes/IDCLIENTE/IDBASE/imagenes. Tambien sube la subcarpeta"),
        QStringLiteral("REM \"thumbs4\" (miniaturas, mismo nombre de archivo que el original) a"),
        QStringLiteral("REM Clientes/IDCLIENTE/IDBASE/thumbs4. Ignora cualquier archivo cuyo"),
        QStringLiteral("REM nombre empiece con \"TMP_\" (fotos temporales sin relacionar a un"),
        QStringLiteral("REM articulo)."),
        QStringLiteral("REM"),
        QStringLiteral("REM Usa curl.exe (viene de fabrica en Windows 10/11, en System32) en vez"),
        QStringLiteral("REM del cliente ftp.exe clasico, porque ftp.exe usa modo activo por"),
        QStringLiteral("REM defecto y eso falla detras de la mayoria de los routers/firewalls."),
        QStringLiteral("REM curl usa modo pasivo automaticamente y funciona sin configurar nada."),
        QStringLiteral("REM"),
        QStringLiteral("REM ATENCION: este archivo tiene credenciales de FTP en texto plano."),
        QStringLiteral("REM No lo compartas fuera del equipo ni lo subas a repos publicos."),
        QStringLiteral("REM"),
        QStringLiteral("REM Generado automaticamente desde ") + textoRem(d.programa) + QStringLiteral(" el ")
            + d.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", con los valores"),
        QStringLiteral("REM configurados en ese momento:"),
        QStringLiteral("REM   Carpeta:   ") + textoRem(carpeta) + QStringLiteral("\\  (y su subcarpeta thumbs4\\)"),
        QStringLiteral("REM   IDCLIENTE: ") + textoRem(d.cuenta),
        QStringLiteral("REM   IDBASE:    ") + textoRem(d.base),
        QStringLiteral("REM"),
        QStringLiteral("REM Doble clic y listo. Si alguna vez queres usarlo para otro cliente o"),
        QStringLiteral("REM carpeta, le podes pasar los parametros y pisan estos valores:"),
        QStringLiteral("REM   subir_imagenes_articulos.bat \"C:\\ruta\\a\\carpeta\\imagenes\" IDCLIENTE IDBASE"),
        QString(),
        QStringLiteral("setlocal"),
        QString(),
        valor("CARPETA_ORIGEN", carpeta + QLatin1Char('\\')),
        valor("IDCLIENTE", d.cuenta),
        valor("IDBASE", d.base),
        valor("FTP_HOST", conPuerto(d.servidor, d.puerto)),
        valor("FTP_USER", textoArgumento(d.usuario, false)),
        valor("FTP_PASS", textoArgumento(d.clave, true)),
        QString(),
        QStringLiteral(R"x(if not "%~1"=="" set "CARPETA_ORIGEN=%~1")x"),
        QStringLiteral(R"x(if not "%~2"=="" set "IDCLIENTE=%~2")x"),
        QStringLiteral(R"x(if not "%~3"=="" set "IDBASE=%~3")x"),
        QString(),
        QStringLiteral(R"x(if "%CARPETA_ORIGEN:~-1%"=="\" set "CARPETA_ORIGEN=%CARPETA_ORIGEN:~0,-1%")x"),
        QStringLiteral(R"x(set "CARPETA_THUMBS=%CARPETA_ORIGEN%\thumbs4")x"),
        QStringLiteral(R"x(set "FTP_CARPETA_BASE=Clientes/%IDCLIENTE%/%IDBASE%")x"),
    };
    for (const char* linea : kCuerpo)
        l << QString::fromLatin1(linea);
    return l;
}

bool Escribe(const QString& ruta, const QStringList& lineas)
{
    // A file left by an earlier generation passes its permissions on to
    // the new one: close it first, and again once replaced.
    if (QFileInfo::exists(ruta))
        ArchivoSeguro::soloDueno(ruta);
    return Cp1252::writeLines(ruta, lineas) && ArchivoSeguro::soloDueno(ruta);
}

}  // namespace ScriptImagenes
