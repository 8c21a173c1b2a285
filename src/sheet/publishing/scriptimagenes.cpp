#include "sheet/publishing/scriptimagenes.h"

#include <QFileInfo>

#include "platform/archivoseguro.h"
#include "platform/cp1252.h"

namespace ScriptImagenes {

namespace {

// The fixed text after the values: the checks, the banner and the routine
// that uploads one folder.
const char* const kCuerpo[] = {
    R"x(set "FTP_CARPETA_BASE=Clientes/%IDCLIENTE%/%IDBASE%")x",
    "",
    "echo ===============================================",
    "echo Subida de imagenes de articulos",
    "echo Cliente: %IDCLIENTE%",
    "echo Base   : %IDBASE%",
    "echo Origen : %CARPETA_ORIGEN%",
    "echo Destino: ftp://%FTP_HOST%/%FTP_CARPETA_BASE%/",
    "echo ===============================================",
    "echo.",
    "",
    R"x(call :SubirCarpeta "%CARPETA_ORIGEN%" "%FTP_CARPETA_BASE%/imagenes" "originales")x",
    "echo.",
    "",
    R"x(if exist "%CARPETA_THUMBS%\*" ()x",
    R"x(    call :SubirCarpeta "%CARPETA_THUMBS%" "%FTP_CARPETA_BASE%/thumbs4" "miniaturas (thumbs4)")x",
    ") else (",
    "    echo No se encontro la carpeta de miniaturas: %CARPETA_THUMBS%",
    "    echo Se omite la subida de thumbs4.",
    ")",
    "",
    "echo.",
    "pause",
    "exit /b 0",
    "",
    ":SubirCarpeta",
    R"x(set "ORIGEN=%~1")x",
    R"x(set "DESTINO=%~2")x",
    R"x(set "ETIQUETA=%~3")x",
    "",
    "set /a TOTAL=0",
    "set /a OMITIDOS=0",
    R"x(for %%F in ("%ORIGEN%\*.jpg" "%ORIGEN%\*.jpeg" "%ORIGEN%\*.png" "%ORIGEN%\*.webp" "%ORIGEN%\*.bmp") do ()x",
    R"x(    set "base=%%~nF")x",
    R"x(    if /i "!base:~0,4!"=="TMP_" ()x",
    "        set /a OMITIDOS+=1",
    "    ) else (",
    "        set /a TOTAL+=1",
    "    )",
    ")",
    "",
    "echo --- Subiendo %ETIQUETA% ---",
    "echo Archivos a subir: %TOTAL% (omitidos TMP_: %OMITIDOS%)",
    "",
    "if %TOTAL%==0 (",
    "    echo No hay archivos para subir en esta carpeta.",
    "    exit /b 0",
    ")",
    "",
    "set /a SUBIDOS=0",
    "set /a ERRORES=0",
    "set /a ACTUAL=0",
    "",
    R"x(for %%F in ("%ORIGEN%\*.jpg" "%ORIGEN%\*.jpeg" "%ORIGEN%\*.png" "%ORIGEN%\*.webp" "%ORIGEN%\*.bmp") do ()x",
    R"x(    set "base=%%~nF")x",
    R"x(    if /i "!base:~0,4!"=="TMP_" ()x",
    "        rem se omite, ya se conto arriba",
    "    ) else (",
    "        set /a ACTUAL+=1",
    "        echo Subiendo !ACTUAL! de %TOTAL%: %%~nxF",
    R"x(        curl -s -S --ftp-create-dirs -T "%%F" "ftp://%FTP_USER%:%FTP_PASS%@%FTP_HOST%/%DESTINO%/%%~nxF")x",
    "        if errorlevel 1 (",
    "            echo     ERROR subiendo %%~nxF",
    "            set /a ERRORES+=1",
    "        ) else (",
    "            set /a SUBIDOS+=1",
    "        )",
    "    )",
    ")",
    "",
    "echo Subidos correctamente: %SUBIDOS% ^| Con error: %ERRORES%",
    "exit /b 0",
};

}  // namespace

QStringList Lineas(const Datos& d)
{
    QString carpeta = d.carpeta;
    if (carpeta.endsWith(u'\\') || carpeta.endsWith(u'/'))
        carpeta.chop(1);
    const auto valor = [](const char* nombre, const QString& v) {
        return QStringLiteral("set \"") + QLatin1String(nombre) + QLatin1Char('=') + v + QLatin1Char('"');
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
        QStringLiteral("REM Generado automaticamente desde ") + d.programa + QStringLiteral(" el ")
            + d.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", con los valores"),
        QStringLiteral("REM configurados en ese momento:"),
        QStringLiteral("REM   Carpeta:   ") + carpeta + QStringLiteral("\\  (y su subcarpeta thumbs4\\)"),
        QStringLiteral("REM   IDCLIENTE: ") + d.cuenta,
        QStringLiteral("REM   IDBASE:    ") + d.base,
        QStringLiteral("REM"),
        QStringLiteral("REM Doble clic y listo. Si alguna vez queres usarlo para otro cliente o"),
        QStringLiteral("REM carpeta, le podes pasar los parametros y pisan estos valores:"),
        QStringLiteral("REM   subir_imagenes_articulos.bat \"C:\\ruta\\a\\carpeta\\imagenes\" IDCLIENTE IDBASE"),
        QString(),
        QStringLiteral("setlocal enabledelayedexpansion"),
        QString(),
        valor("CARPETA_ORIGEN", carpeta + QLatin1Char('\\')),
        valor("IDCLIENTE", d.cuenta),
        valor("IDBASE", d.base),
        QString(),
        QStringLiteral(R"x(if not "%~1"=="" set "CARPETA_ORIGEN=%~1")x"),
        QStringLiteral(R"x(if not "%~2"=="" set "IDCLIENTE=%~2")x"),
        QStringLiteral(R"x(if not "%~3"=="" set "IDBASE=%~3")x"),
        QString(),
        QStringLiteral(R"x(if "%CARPETA_ORIGEN:~-1%"=="\" set "CARPETA_ORIGEN=%CARPETA_ORIGEN:~0,-1%")x"),
        QStringLiteral(R"x(set "CARPETA_THUMBS=%CARPETA_ORIGEN%\thumbs4")x"),
        QString(),
        QStringLiteral(R"x(if not exist "%CARPETA_ORIGEN%\*" ()x"),
        QStringLiteral("    echo No se encontro la carpeta: %CARPETA_ORIGEN%"),
        QStringLiteral("    pause"),
        QStringLiteral("    exit /b 1"),
        QStringLiteral(")"),
        QString(),
        QStringLiteral("where curl >nul 2>&1"),
        QStringLiteral("if errorlevel 1 ("),
        QStringLiteral("    echo No se encontro curl.exe en este equipo."),
        QStringLiteral("    echo Windows 10/11 lo trae de fabrica en System32; si no esta, instalalo aparte."),
        QStringLiteral("    pause"),
        QStringLiteral("    exit /b 1"),
        QStringLiteral(")"),
        QString(),
        valor("FTP_HOST", d.servidor),
        valor("FTP_USER", d.usuario),
        valor("FTP_PASS", d.clave),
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
