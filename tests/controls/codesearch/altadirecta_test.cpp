/*
 * Exercises the direct creation of a row in a code table from a typed description, against a real
 * database and once per engine. SetUp empties the tables involved, so codes start again from 1 in
 * each test; alta sends one request with a fixed account and date, and uno reads the stored rows
 * back as a single string to compare. The tests cover the next code, duplicate descriptions,
 * tables with columns of their own, the input rows of the reasons and a failure halfway. The last
 * one goes through the search box and its signal instead of calling AltaDirecta directly.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "controls/codesearch/altadirecta.h"
#include "controls/codesearch/busquedacodigo.h"
#include "data/modglobal_db.h"
#include "fixture.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {

class AltaDirectaMotor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        cs = busqfx::base(GetParam());
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(cs.isEmpty());
        cn.Open(cs);
        // The database is shared, so rows left by an earlier test would change the next code and
        // the duplicate check.
        for (const char* t : {"TA_ESTADOS", "V_MA_MANTENIMIENTOS", "V_TA_CPRA_VTA", "V_TA_MOTIVOCPRA",
                              "V_TA_MOTIVOVTA", "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS"})
            cn.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        testsupport::op().clear();
    }
    // The default length of 4 suits most of the tables used here. The account carries spaces on
    // both sides so that a test can see it stored trimmed, and the date is fixed so that the
    // recorded time can be compared.
    AltaDirecta::Resultado alta(const char* tabla, const char* codigo, const char* desc, const QString& texto,
                                int largo = 4)
    {
        AltaDirecta::Pedido p;
        p.texto = texto;
        p.tabla = QString::fromLatin1(tabla);
        p.campoCodigo = QString::fromLatin1(codigo);
        p.campoDescripcion = QString::fromLatin1(desc);
        p.largoCodigo = largo;
        p.cuenta = QStringLiteral(" 1101 ");
        p.hoy = QDate(2024, 3, 5);
        return AltaDirecta::agrega(cn, p);
    }
    // Joins columns with '|' and rows with ';'. A null field comes out as empty text, so a row of
    // "   1", "1.1.01" and null reads "   1|1.1.01|".
    QString uno(const QString& sql)
    {
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        QStringList v;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i)
                fila << rs.value(i).toString();
            v << fila.join('|');
        }
        return v.join(';');
    }
    QString cs;
    AdoConnection cn;
};

TEST_P(AltaDirectaMotor, CodigosSiguientes)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    struct Caso {
        QStringList previos;
        const char* esperado;
    };
    // Codes are right-aligned to four characters and follow the highest one stored: "  12" gives "
    // 13", and the gap between 1 and 9000 is not filled.
    const Caso casos[] = {
        {{}, "   1"},
        {{"   1", "  12"}, "  13"},
        {{"   1", "9000"}, "9001"},
        {{"9999"}, "10000"},
        {{" 999", "1000"}, "1001"},   // 1000 is taken: the next free one
    };
    for (const Caso& c : casos) {
        cn.Execute("DELETE FROM TA_ESTADOS");
        // The counter gives the earlier rows different descriptions: X0, X1.
        int n = 0;
        for (const QString& k : c.previos)
            cn.Execute(QStringLiteral("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('%1', 'X%2')").arg(k).arg(n++));
        const auto r = alta("TA_ESTADOS", "CODIGO", "DESCRIPCION", QStringLiteral("NUEVO ESTADO"));
        // An expected code longer than the column stands for a refusal, so "10000" is checked as
        // an error and not as a stored value.
        if (QString::fromLatin1(c.esperado).size() > 4) {
            // A five-digit code does not fit the column: nothing is written.
            EXPECT_EQ(r.estado, AltaDirecta::Resultado::Error);
            continue;
        }
        ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.esperado));
        EXPECT_EQ(uno(QStringLiteral("SELECT CODIGO FROM TA_ESTADOS WHERE DESCRIPCION LIKE 'NUEVO%'")),
                  QString::fromLatin1(c.esperado));
    }
    // The formatting alone does not cut or reject: 10000 at length 4 keeps its five digits, and
    // the refusal above comes from agrega.
    EXPECT_EQ(AltaDirecta::codigoNuevo(10000, 4), "10000");
}

TEST_P(AltaDirectaMotor, DescripcionDuplicadaYFormaGuardada)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // Stored in capitals with a space on each side, yet the lower-case text without spaces has to
    // be recognised as the same description.
    cn.Execute("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('   1', ' BEBIDAS ')");
    auto r = alta("TA_ESTADOS", "CODIGO", "DESCRIPCION", QStringLiteral("bebidas"));
    EXPECT_EQ(r.estado, AltaDirecta::Resultado::Duplicado);
    EXPECT_EQ(r.mensaje, "El detalle ingresado ya existe, seleccionelo de la lista");

    r = alta("TA_ESTADOS", "CODIGO", "DESCRIPCION", QStringLiteral("A, B"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho);
    // "A, B" has 4 characters and is padded with 46 spaces to 50; dropping the comma leaves 49,
    // the three of "A B" and the 46 spaces.
    EXPECT_EQ(uno("SELECT DESCRIPCION FROM TA_ESTADOS WHERE CODIGO = '   2'"), "A B" + QString(46, ' '));  // fitted to 50, then the comma removed
    // Typed again, with or without the comma, it is the same description.
    EXPECT_EQ(alta("TA_ESTADOS", "CODIGO", "DESCRIPCION", QStringLiteral("A, B")).estado,
              AltaDirecta::Resultado::Duplicado);
    // The apostrophe is dropped like the comma. The code is 3 because the duplicate attempt before
    // it used none.
    r = alta("TA_ESTADOS", "CODIGO", "DESCRIPCION", QStringLiteral("D'Angelo"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho);
    EXPECT_EQ(uno("SELECT RTRIM(DESCRIPCION) FROM TA_ESTADOS WHERE CODIGO = '   3'"), "DAngelo");
}

TEST_P(AltaDirectaMotor, TablasConColumnasPropias)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // With a length of 25 the first code is 24 spaces and a 1. The account sent as " 1101 " must
    // be stored without its spaces.
    auto r = alta("V_MA_MANTENIMIENTOS", "CODIGO", "DESCRIPCION", QStringLiteral("CAMBIO DE ACEITE"), 25);
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
    EXPECT_EQ(r.codigo, QString(24, ' ') + "1");
    EXPECT_EQ(uno("SELECT CODIGO, CUENTA FROM V_MA_MANTENIMIENTOS"), QString(24, ' ') + "1|1101");

    r = alta("V_TA_Cpra_Vta", "IDCOND_CPRA_VTA", "DESCRIPCION", QStringLiteral("CONTADO"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
    // The 28 characters are the 9 of "1|VC|100|" and the 19 of the date and time up to the
    // seconds; whatever an engine prints after them is left out of the comparison.
    EXPECT_EQ(uno("SELECT CantidadDias, HabilitadoPara, DtoMaximo, FechaHora_Grabacion FROM V_TA_CPRA_VTA")
                  .left(28),
              "1|VC|100|2024-03-05T00:00:00");
}

TEST_P(AltaDirectaMotor, MotivosConSusFilasDeEntrada)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // An empty input table: the reason alone.
    auto r = alta("V_TA_MotivoCpra", "IDMotivoCpra", "DESCRIPCION", QStringLiteral("DEVOLUCION"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
    EXPECT_EQ(uno("SELECT COUNT(*) FROM V_TA_INPUT_COMPRAS"), "0");

    // Two reasons now have input rows to copy from. The new one must get eight, CondIva 1 to 8,
    // with the values of reason 50 and not the "otro" of 60, although 50 has a row for CondIva 1
    // alone. The null column stays null and reads as empty.
    cn.Execute("INSERT INTO V_TA_INPUT_COMPRAS (IdMotivoCpra, CondIva, Repuestos, CFI_IVARI2) VALUES ('  50', '   1', '1.1.01', NULL)");
    cn.Execute("INSERT INTO V_TA_INPUT_COMPRAS (IdMotivoCpra, CondIva, Repuestos) VALUES ('  60', '   1', 'otro')");
    r = alta("V_TA_MotivoCpra", "IDMotivoCpra", "DESCRIPCION", QStringLiteral("BONIFICACION"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT CondIva, Repuestos, CFI_IVARI2 FROM V_TA_INPUT_COMPRAS WHERE IdMotivoCpra = '%1' "
                                 "ORDER BY CondIva").arg(r.codigo)),
              "   1|1.1.01|;   2|1.1.01|;   3|1.1.01|;   4|1.1.01|;   5|1.1.01|;   6|1.1.01|;   7|1.1.01|;   8|1.1.01|");

    // The sales reasons follow the same rule with their own table: one model row gives eight, and
    // the minimum shows the copied value.
    cn.Execute("INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva, V_DFI_IMPITC) VALUES ('  10', '   1', '4.1')");
    r = alta("V_TA_MotivoVta", "IDMotivoVta", "DESCRIPCION", QStringLiteral("VENTA MOSTRADOR"));
    ASSERT_EQ(r.estado, AltaDirecta::Resultado::Hecho) << r.mensaje.toStdString();
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*), MIN(V_DFI_IMPITC) FROM V_TA_INPUT_VENTAS WHERE IdMotivoVta = '%1'")
                      .arg(r.codigo)),
              "8|4.1");
}

TEST_P(AltaDirectaMotor, UnaFallaNoDejaNadaEscrito)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // The accounts table of the sales reasons is out of the way for this test
    // only: the database is shared by the binary's tests.
    const auto renombra = [this](const char* de, const char* a) {
        QString error;
        ASSERT_TRUE(testsupport::renombraTabla(cn.db(), de, a, &error)) << error.toStdString();
    };
    renombra("V_TA_INPUT_VENTAS", "V_TA_INPUT_VENTAS_FUERA");
    ASSERT_FALSE(HasFatalFailure());
    const auto r = alta("V_TA_MotivoVta", "IDMotivoVta", "DESCRIPCION", QStringLiteral("SIN FILAS"));
    // The table gets its name back before the results are checked, so a failed expectation cannot
    // leave it missing for the tests that follow.
    renombra("V_TA_INPUT_VENTAS_FUERA", "V_TA_INPUT_VENTAS");
    EXPECT_EQ(r.estado, AltaDirecta::Resultado::Error);
    EXPECT_TRUE(r.mensaje.startsWith("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENU CORRESPONDIENTE.\r\nV_TA_MotivoVta"));
    // The reason row and its input rows stand or fall together: with the input table unreachable,
    // no reason may remain.
    EXPECT_EQ(uno("SELECT COUNT(*) FROM V_TA_MOTIVOVTA"), "0");
}

TEST_P(AltaDirectaMotor, DesdeLaCajaConElEvento)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // A global shared with the other tests, so it is cleared again at the end.
    ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
    BusquedaCodigo caja;
    caja.setGConnString(cs);
    ASSERT_TRUE(caja.BusquedaDisponible(QStringLiteral("TA_ESTADOS")));
    caja.TxtBusqueda()->setText(QStringLiteral("EN VIAJE"));
    // The spy has to be listening before the click, as the signal is expected during the call.
    QSignalSpy spy(&caja, &BusquedaCodigo::CodigoObtenido);
    caja.imgMas_Click();
    ASSERT_EQ(spy.count(), 1);
    // The box hands out the code without padding, while the table keeps it aligned as "   1".
    EXPECT_EQ(caja.codigo, "1");
    EXPECT_EQ(uno("SELECT CODIGO FROM TA_ESTADOS WHERE DESCRIPCION LIKE 'EN VIAJE%'"), "   1");
    ModGlobal::gUsuarioLogeado.clear();
}

// Runs every test above once for each engine in kMotores, with nombreMotor supplying the name
// shown in the results.
INSTANTIATE_TEST_SUITE_P(Motores, AltaDirectaMotor, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
