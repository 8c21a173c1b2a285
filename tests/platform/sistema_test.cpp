/*
 * Checks how the platform layer names the machine and its folders, finds files whatever the case
 * of their names, and opens documents or starts programs. The tests work on real files in scratch
 * folders. Documents and addresses go to the scripted operator instead, whose answers are queued
 * before the call and whose prompts are read back after it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "platform/sistema.h"
#include "testsupport.h"

TEST(Sistema, NamesAndFolders)
{
    EXPECT_FALSE(Sistema::NombrePC().isEmpty());
    EXPECT_FALSE(Sistema::UsuarioWindows().isEmpty());
    EXPECT_EQ(Sistema::CarpetaTemporal(), QDir::tempPath());
    EXPECT_EQ(QFileInfo(Sistema::CarpetaPrograma()).canonicalFilePath(),
              QFileInfo(testsupport::stationDir()).canonicalFilePath());

    // The environment belongs to the whole process, so the old value goes back at the end. The
    // test never makes estacion/nueva itself; CarpetaPrograma is expected to leave a folder there.
    const QByteArray old = qgetenv("ARTICULOS_HOME");
    const QString fresh = testsupport::scratchDir("otra") + "/estacion/nueva";
    qputenv("ARTICULOS_HOME", fresh.toLocal8Bit());
    EXPECT_EQ(Sistema::CarpetaPrograma(), QDir::cleanPath(fresh));
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    qputenv("ARTICULOS_HOME", old);
}

TEST(Sistema, BuscaArchivoIgnoresCaseAndStaysInTheFolder)
{
    const QDir dir(testsupport::scratchDir("busca"));
    QFile f(dir.filePath("CONSULTAS.VLX"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "consultas.vlx"), dir.filePath("CONSULTAS.VLX"));
    // A name with no match comes back as it was asked for, joined to the folder, so a returned
    // path does not mean that the file exists.
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "BASES.TXT"), dir.filePath("BASES.TXT"));
    // Only the last part of the name counts, with either kind of slash as separator, so a result
    // stays inside the folder.
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "..\\..\\etc\\passwd"), dir.filePath("passwd"));
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "../consultas.vlx"),
              dir.filePath("CONSULTAS.VLX"));
    // a folder matches too; of two names that differ only in case, one of them
    ASSERT_TRUE(QDir(dir.path()).mkpath("Reportes"));
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "REPORTES"), dir.filePath("Reportes"));
    QFile otra(dir.filePath("Consultas.vlx"));
    ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
    otra.close();
    const QString una = Sistema::BuscaArchivo(dir.path(), "consultas.VLX");
    // Which of the two names wins is left open; callers cannot count on either.
    EXPECT_TRUE(una == dir.filePath("CONSULTAS.VLX") || una == dir.filePath("Consultas.vlx")) << una.toStdString();
}

TEST(Sistema, EjecutaOpensAddressesAndFilesThroughTheOperator)
{
    auto& op = testsupport::op();
    op.clear();
    const QDir dir(testsupport::scratchDir("ejecuta"));
    QFile doc(dir.filePath("Informe.PDF"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    op.push([](const OperatorPrompt&, ModalRequest*) { return QVariant(true); });
    EXPECT_TRUE(Sistema::Ejecuta("open", "http://srv:5055/modulo"));
    op.push([](const OperatorPrompt&, ModalRequest*) { return QVariant(true); });
    EXPECT_TRUE(Sistema::Ejecuta("open", "informe.pdf", "", dir.path()));
    // A file that is not found gives false before the operator is asked, which is why only two
    // prompts are recorded below.
    EXPECT_FALSE(Sistema::Ejecuta("open", "no-existe.xyz", "", dir.path()));
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].kind, OperatorPrompt::OpenExternal);
    EXPECT_EQ(op.prompts()[0].text, "http://srv:5055/modulo");
    EXPECT_EQ(op.prompts()[1].text, dir.filePath("Informe.PDF"));
    op.clear();
}

TEST(Sistema, EjecutaStartsProgramsWithAnArgumentListNeverAShell)
{
    const QDir dir(testsupport::scratchDir("programa"));
    const QString out = dir.filePath("salida.txt");
    const QString script = dir.filePath("Hermano");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // Writes each argument on a line of its own. The output path is relative, so the file lands in
    // dir only if the program starts with dir as its working folder.
    s.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > salida.txt\n");
    s.close();
    s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Found without regard to case and with the suite's ".exe" suffix.
    EXPECT_EQ(Sistema::ResuelvePrograma("HERMANO.exe", dir.path()), script);
    // The quotes join "uno dos" into one argument and are dropped; the other blanks separate,
    // which makes four arguments. A shell would end the command at the semicolon and expand the $
    // forms.
    ASSERT_TRUE(Sistema::Ejecuta("open", "hermano.exe",
                                 "@Cod \"uno dos\" ;touch${IFS}pwned $(id)", dir.path()));
    // The program may still be running when Ejecuta returns, so this waits up to 100 x 20 ms. The
    // shell creates the file before it writes the lines, hence the further pause.
    for (int i = 0; i < 100 && !QFileInfo::exists(out); ++i)
        QThread::msleep(20);
    QThread::msleep(50);
    QFile r(out);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(r.readAll(), QByteArray("@Cod\nuno dos\n;touch${IFS}pwned\n$(id)\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));
}

// The names of a folder read before are not trusted once the folder has
// changed: a file renamed, added or removed afterwards is found as it is now.
TEST(Sistema, BuscaArchivoSeesTheFolderAsItIsNow)
{
    const QDir dir(testsupport::scratchDir("buscacambio"));
    QFile f(dir.filePath("Informe.RPT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QThread::msleep(2100);   // the folder old enough for its names to be kept
    // The second round can be answered from names kept by the first; both must agree.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "INFORME.rpt"), dir.filePath("Informe.RPT"));
    ASSERT_TRUE(QFile::rename(dir.filePath("Informe.RPT"), dir.filePath("Otro.rpt")));
    // The old name no longer matches anything, so it comes back in the case asked for, not as
    // Informe.RPT.
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "informe.rpt"), dir.filePath("informe.rpt"));
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "OTRO.RPT"), dir.filePath("Otro.rpt"));
    // Added just after lookups in the same folder: an outdated list would give NUEVO.RPT back
    // instead of the name on disk.
    QFile g(dir.filePath("Nuevo.Rpt"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_EQ(Sistema::BuscaArchivo(dir.path(), "NUEVO.RPT"), dir.filePath("Nuevo.Rpt"));
}
