// The picture upload batch file: its bytes for fixed values, a missing
// picture folder, a second generation over the first, and its mode.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/cp1252.h"
#include "sheet/publishing/scriptimagenes.h"
#include "testsupport.h"

namespace {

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
    d.fecha = QDate(2026, 12, 15);
    return d;
}

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

TEST(ScriptImagenes, TheFileIsTheGoldenOneByteForByte)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("script_golden")) + "/subir_imagenes_articulos.bat";
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(datos())));
    const QByteArray esperado = lee(QStringLiteral(PUBLICAR_GOLDEN "/subir_imagenes_articulos.bat"));
    ASSERT_EQ(esperado.count("\r\n"), 129);
    EXPECT_EQ(lee(ruta), esperado);
}

TEST(ScriptImagenes, AMissingFolderLeavesOnlyTheSeparators)
{
    ScriptImagenes::Datos d = datos();
    for (const QString& carpeta : {QString(), QStringLiteral("/")}) {
        d.carpeta = carpeta;
        const QStringList l = ScriptImagenes::Lineas(d);
        ASSERT_EQ(l.size(), 129);
        EXPECT_EQ(l[19], "REM   Carpeta:   \\  (y su subcarpeta thumbs4\\)");
        EXPECT_EQ(l[29], "set \"CARPETA_ORIGEN=\\\"");
    }
    // Only one trailing separator goes.
    d.carpeta = QStringLiteral("C:\\Prog\\Imagenes\\ImagenesWeb\\\\");
    EXPECT_EQ(ScriptImagenes::Lineas(d)[29], "set \"CARPETA_ORIGEN=C:\\Prog\\Imagenes\\ImagenesWeb\\\\\"");
}

TEST(ScriptImagenes, ASecondGenerationReplacesTheFirstForItsOwnerOnly)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("script_modo")) + "/subir_imagenes_articulos.bat";
    {
        // An older file anyone could read.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    }
    ScriptImagenes::Datos d = datos();
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(d)));
    d.cuenta = QStringLiteral("78");
    d.fecha = QDate(2026, 12, 16);
    ASSERT_TRUE(ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(d)));

    QStringList l;
    ASSERT_TRUE(Cp1252::readLines(ruta, &l));
    ASSERT_EQ(l.size(), 129);
    EXPECT_EQ(l[17], "REM Generado automaticamente desde articulos-publicar el 16/12/2026, con los valores");
    EXPECT_EQ(l[30], "set \"IDCLIENTE=78\"");
    EXPECT_EQ(QFileInfo(ruta).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

}  // namespace
