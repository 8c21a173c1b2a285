#include <gtest/gtest.h>

#include <QFile>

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
    ASSERT_EQ(all.size(), 11 * 1202);
    // Record 2 at byte 1202: title, table and columns padded, CR LF at the end.
    const QByteArray r2 = all.mid(1202, 1202);
    EXPECT_EQ(r2.left(8), QByteArray("CLIENTES"));
    EXPECT_EQ(r2.mid(100, 11), QByteArray("VT_CLIENTES"));
    EXPECT_EQ(r2.mid(200, 30), QByteArray("|RAZON_SOCIAL|CODIGO|CONTACTO|"));
    EXPECT_EQ(r2.mid(700, 500), QByteArray(500, ' '));
    EXPECT_EQ(r2.right(2), QByteArray("\r\n"));

    MascaraConsulta m;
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
        rec[100 + 5] = char(0xFF);   // stray byte inside the padding of Tabla
        f.write(rec);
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
