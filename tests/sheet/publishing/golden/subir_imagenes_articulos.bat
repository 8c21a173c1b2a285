@echo off
REM Sube al FTP de QueltaVel las imagenes de una carpeta local que esten
REM nombradas por codigo de articulo (ej: 526.jpg), a la carpeta
REM Clientes/IDCLIENTE/IDBASE/imagenes. Tambien sube la subcarpeta
REM "thumbs4" (miniaturas, mismo nombre de archivo que el original) a
REM Clientes/IDCLIENTE/IDBASE/thumbs4. Ignora cualquier archivo cuyo
REM nombre empiece con "TMP_" (fotos temporales sin relacionar a un
REM articulo).
REM
REM Usa curl.exe (viene de fabrica en Windows 10/11, en System32) en vez
REM del cliente ftp.exe clasico, porque ftp.exe usa modo activo por
REM defecto y eso falla detras de la mayoria de los routers/firewalls.
REM curl usa modo pasivo automaticamente y funciona sin configurar nada.
REM
REM ATENCION: este archivo tiene credenciales de FTP en texto plano.
REM No lo compartas fuera del equipo ni lo subas a repos publicos.
REM
REM Generado automaticamente desde articulos-publicar el 15/12/2026, con los valores
REM configurados en ese momento:
REM   Carpeta:   /srv/fotos/Imágenes\  (y su subcarpeta thumbs4\)
REM   IDCLIENTE: 77
REM   IDBASE:    3
REM
REM Doble clic y listo. Si alguna vez queres usarlo para otro cliente o
REM carpeta, le podes pasar los parametros y pisan estos valores:
REM   subir_imagenes_articulos.bat "C:\ruta\a\carpeta\imagenes" IDCLIENTE IDBASE

setlocal

set CARPETA_ORIGEN=/srv/fotos/Imágenes\
set IDCLIENTE=77
set IDBASE=3
set FTP_HOST=imagenes.example.com.ar
set FTP_USER=catalogo
set FTP_PASS=59307364

if not "%~1"=="" set "CARPETA_ORIGEN=%~1"
if not "%~2"=="" set "IDCLIENTE=%~2"
if not "%~3"=="" set "IDBASE=%~3"

if "%CARPETA_ORIGEN:~-1%"=="\" set "CARPETA_ORIGEN=%CARPETA_ORIGEN:~0,-1%"
set "CARPETA_THUMBS=%CARPETA_ORIGEN%\thumbs4"
set "FTP_CARPETA_BASE=Clientes/%IDCLIENTE%/%IDBASE%"
setlocal enabledelayedexpansion

if not exist "!CARPETA_ORIGEN!\*" (
    echo No se encontro la carpeta: !CARPETA_ORIGEN!
    pause
    exit /b 1
)

where curl >nul 2>&1
if errorlevel 1 (
    echo No se encontro curl.exe en este equipo.
    echo Windows 10/11 lo trae de fabrica en System32; si no esta, instalalo aparte.
    pause
    exit /b 1
)

echo ===============================================
echo Subida de imagenes de articulos
echo Cliente: !IDCLIENTE!
echo Base   : !IDBASE!
echo Origen : !CARPETA_ORIGEN!
echo Destino: ftp://!FTP_HOST!/!FTP_CARPETA_BASE!/
echo ===============================================
echo.

set "ORIGEN=!CARPETA_ORIGEN!"
set "DESTINO=!FTP_CARPETA_BASE!/imagenes"
set "ETIQUETA=originales"
call :SubirCarpeta
echo.

if exist "!CARPETA_THUMBS!\*" (
    set "ORIGEN=!CARPETA_THUMBS!"
    set "DESTINO=!FTP_CARPETA_BASE!/thumbs4"
    set "ETIQUETA=miniaturas (thumbs4)"
    call :SubirCarpeta
) else (
    echo No se encontro la carpeta de miniaturas: !CARPETA_THUMBS!
    echo Se omite la subida de thumbs4.
)

echo.
pause
exit /b 0

:SubirCarpeta
set /a TOTAL=0
set /a OMITIDOS=0
for %%F in ("!ORIGEN!\*.jpg" "!ORIGEN!\*.jpeg" "!ORIGEN!\*.png" "!ORIGEN!\*.webp" "!ORIGEN!\*.bmp") do (
    set "base=%%~nF"
    if /i "!base:~0,4!"=="TMP_" (
        set /a OMITIDOS+=1
    ) else (
        set /a TOTAL+=1
    )
)

echo --- Subiendo !ETIQUETA! ---
echo Archivos a subir: !TOTAL! (omitidos TMP_: !OMITIDOS!)

if !TOTAL!==0 (
    echo No hay archivos para subir en esta carpeta.
    exit /b 0
)

set /a SUBIDOS=0
set /a ERRORES=0
set /a ACTUAL=0

for %%F in ("!ORIGEN!\*.jpg" "!ORIGEN!\*.jpeg" "!ORIGEN!\*.png" "!ORIGEN!\*.webp" "!ORIGEN!\*.bmp") do (
    set "base=%%~nF"
    if /i "!base:~0,4!"=="TMP_" (
        rem se omite, ya se conto arriba
    ) else (
        set /a ACTUAL+=1
        setlocal disabledelayedexpansion
        set "ARCHIVO=%%F"
        set "NOMBRE=%%~nxF"
        setlocal enabledelayedexpansion
        echo Subiendo !ACTUAL! de !TOTAL!: !NOMBRE!
        curl -s -S --ftp-create-dirs --user "!FTP_USER!:!FTP_PASS!" -T "!ARCHIVO!" "ftp://!FTP_HOST!/!DESTINO!/!NOMBRE!"
        if errorlevel 1 (
            echo     ERROR subiendo !NOMBRE!
            set "RESULTADO=ERRORES"
        ) else (
            set "RESULTADO=SUBIDOS"
        )
        for %%R in (!RESULTADO!) do endlocal & endlocal & set /a %%R+=1
    )
)

echo Subidos correctamente: !SUBIDOS! ^| Con error: !ERRORES!
exit /b 0
