/*
 * Checks the search-mask file both as raw bytes and as the records read back from it. Files are
 * made in scratch folders, by the program's own calls or by hand, and then sizes, fixed column
 * positions and look-ups by table are compared. Damaged and special files show which calls throw
 * and which answer with an empty list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <sys/stat.h>

#include "lookup/consultalista.h"
#include "lookup/mascaras.h"
#include "testsupport.h"

TEST(Mascaras, DefaultFileHasElevenFixedRecords)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("mascaras")) + QStringLiteral("/consultas.vlx");
    QFile::remove(ruta);
    ModGlobal::gConsulta().gRutaMascaraConsultas = ruta;
    ModGlobal::CreaMascarasConsultas();

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    // A record is 100 bytes of title, 100 of table, 500 of columns, 500 of filter and 2 of CR LF:
    // 1202 in all.
    ASSERT_EQ(all.size(), 11 * 1202);
    // Record 2 at byte 1202: title, table and columns padded, CR LF at the end.
    const QByteArray r2 = all.mid(1202, 1202);
    EXPECT_EQ(r2.left(8), QByteArray("CLIENTES"));
    EXPECT_EQ(r2.mid(100, 11), QByteArray("VT_CLIENTES"));
    EXPECT_EQ(r2.mid(200, 30), QByteArray("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
    EXPECT_EQ(r2.mid(700, 500), QByteArray(500, ' '));
    EXPECT_EQ(r2.right(2), QByteArray("\r\n"));

    MascaraConsulta m;
    // The key matches the table name with outer blanks and letter case ignored; a null last
    // argument asks only whether the record exists.
    ASSERT_TRUE(Mascaras::busca(ruta, QStringLiteral(" v_ta_unidadnegocio "), &m));
    EXPECT_EQ(m.Campos, QStringLiteral("|Descripcion|Codigo|"));
    EXPECT_FALSE(Mascaras::busca(ruta, QStringLiteral("NO_EXISTE"), nullptr));
}

TEST(Mascaras, AppendOverwritesAPartialRecordAndReadersCleanTheTable)
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("mascaras2")) + QStringLiteral("/consultas.vlx");
    QFile::remove(ruta);
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        MascaraConsulta a{QStringLiteral("UNO"), QStringLiteral("T1"), QStringLiteral("|A|"), QString()};
        QByteArray rec = a.aRegistro();
        // T1 fills bytes 100 and 101, so byte 105 is padding, and the search for t1 below must
        // still match.
        rec[100 + 5] = char(0xFF);   // stray byte inside the padding of Tabla
        f.write(rec);
        // Seven extra bytes make 1209; the append has to start at 1202, not at the end, to give
        // 2404.
        f.write("partial");
    }
    Mascaras::agrega(ruta, {QStringLiteral("DOS"), QStringLiteral("T2"), QStringLiteral("|B|"), QString()});
    EXPECT_EQ(QFile(ruta).size(), 2 * 1202);
    const auto all = Mascaras::lee(ruta);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].Titulo, QStringLiteral("DOS"));
    EXPECT_TRUE(Mascaras::busca(ruta, QStringLiteral("t1"), nullptr));
    EXPECT_THROW(Mascaras::agrega(QStringLiteral("/nonexistent-dir/x.vlx"), all[0]), std::runtime_error);
}

// consultas.vlx and CONSULTASLEN.VLX as a FIFO, /dev/zero or a 2 GB sparse
// file: refused at once with the reason, never waited on or read into
// memory.  A masks file the program creates is its user's alone.
TEST(Mascaras, APlantedFileIsRefusedWithoutWaiting)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("vlxplantados")));
    const QString vlx = d.filePath(QStringLiteral("consultas.vlx"));
    const QString anchos = d.filePath(QStringLiteral("CONSULTASLEN.VLX"));
    for (int p = 0; p < 3; ++p) {
        for (const QString& ruta : {vlx, anchos}) {
            // The name must be free: mkfifo and QFile::link both fail on an existing path.
            QFile::remove(ruta);
            const QByteArray n = QFile::encodeName(ruta);
            if (p == 0) {
                ASSERT_EQ(::mkfifo(n.constData(), 0600), 0);
            } else if (p == 1) {
                ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), ruta));
            } else {
                QFile f(ruta);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
            }
        }
        // leeExistente reports the refusal by throwing, while lee and leeAnchos turn the same
        // refusal into an empty list.
        try {
            Mascaras::leeExistente(vlx);
            ADD_FAILURE() << "read " << p;
        } catch (const std::runtime_error& e) {
            if (p == 2)
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("demasiado grande"))) << e.what();
        }
        EXPECT_TRUE(Mascaras::lee(vlx).empty());
        EXPECT_TRUE(ConsultaLista::leeAnchos(anchos).empty());
    }
    QFile::remove(vlx);
    ::umask(022);
    Mascaras::agrega(vlx, Mascaras::porDefecto().front());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(vlx).constData(), &st), 0);
    // A umask of 022 would let 0644 through, so the 0600 must come from the code that creates the
    // file.
    EXPECT_EQ(int(st.st_mode & 0777), 0600);
    EXPECT_EQ(Mascaras::lee(vlx).size(), 1u);
    QFile::remove(vlx);
    QFile::remove(anchos);
}
