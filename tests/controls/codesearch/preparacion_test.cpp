// The box gets ready for its first key when the focus enters a field its
// host serves: the searches' thread and connection, and the box's own
// connection, are opened off the window's thread.  Nothing of it outlives
// the window, the first key finds the rows it found before, and a change
// of the program's database in between leaves no connection on the old one;
// the program's end stops it in a window still open.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QTest>

#include "controls/codesearch/buscadorcodigo.h"
#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "data/ado.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "fixture.h"
#include "testsupport.h"

namespace {

using busqfx::hasta;

// A second database of the schema whose only item is described as no item
// of the fixture's is.
QString otraBase(Engine motor)
{
    static QString cs[2];
    QString& c = cs[motor == Engine::PostgreSQL ? 1 : 0];
    if (c.isEmpty())
        c = busqfx::nuevaBase(motor, QStringLiteral("BUSQCODOTRA"),
                              {QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES "
                                              "('                      777', 'TUERCA DE LA OTRA BASE')")});
    return c;
}

class Preparacion : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        cs = busqfx::base(GetParam());
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(cs.isEmpty());
        conexionesAntes = QSqlDatabase::connectionNames().size();
        abiertasAntes = BuscadorCodigo::conexionesAbiertas();
        ModGlobal::gDB().gConnString = cs;
        ventana = std::make_unique<QWidget>();
        ventana->resize(700, 500);
        campo = new QLineEdit(ventana.get());
        campo->setGeometry(40, 60, 140, 19);
        campo->setProperty("Tag", QStringLiteral("V_TARMENO"));
        otro = new QLineEdit(ventana.get());
        otro->setGeometry(40, 100, 140, 19);
        caja = new BusquedaCodigo(ventana.get());
        anfitrion = new AnfitrionBusquedaCodigo(caja, ventana.get());
        anfitrion->agregaCampo(campo);
        ventana->show();
        ventana->activateWindow();
        otro->setFocus();
        testsupport::op().clear();
    }
    void TearDown() override { ModGlobal::gDB().gConnString.clear(); }

    // The focus enters the field: the box's own connection and the
    // searches' one are opened (on the searcher's thread).
    void enfoca()
    {
        campo->setFocus();
        ASSERT_TRUE(hasta([&] { return BuscadorCodigo::conexionesAbiertas() == abiertasAntes + 2; }));
        EXPECT_EQ(BuscadorCodigo::hilosVivos(), 1);
    }
    // What the list shows once the operator typed `texto` in the field.
    QStringList filas(const QString& texto)
    {
        QTest::keyClicks(campo, texto.left(1));
        EXPECT_FALSE(caja->isHidden());
        QTest::keyClicks(caja->TxtBusqueda(), texto.mid(1));
        QStringList r;
        QListWidget* l = busqfx::lista(caja);
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text().simplified();
        return r;
    }

    QString cs;
    qsizetype conexionesAntes = 0;
    int abiertasAntes = 0;
    std::unique_ptr<QWidget> ventana;
    QLineEdit* campo = nullptr;
    QLineEdit* otro = nullptr;
    BusquedaCodigo* caja = nullptr;
    AnfitrionBusquedaCodigo* anfitrion = nullptr;
};

TEST_P(Preparacion, UnaVentanaCerradaSinTeclasNoDejaHiloNiConexion)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    const long long memoriaAntes = BuscadorCodigo::memoriaPreparada();
    enfoca();
    // The item table's searches read into memory readied on the searcher's
    // thread before the first key, where the engine reads its pages into
    // memory of its own.
    if (GetParam() == Engine::SQLite)
        EXPECT_TRUE(hasta([&] { return BuscadorCodigo::memoriaPreparada() > memoriaAntes; }));
    else
        EXPECT_EQ(BuscadorCodigo::memoriaPreparada(), memoriaAntes);
    // Focus going and coming back opens nothing more.
    otro->setFocus();
    campo->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes + 2);
    EXPECT_FALSE(caja->conectado());

    ventana.reset();
    EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes);
}

TEST_P(Preparacion, LaPrimeraTeclaDaLasFilasDeUnaCajaSinPreparar)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    QStringList antes;
    {
        QWidget w;
        auto* sola = new BusquedaCodigo(&w);
        sola->setGConnString(cs);
        ASSERT_TRUE(sola->BusquedaDisponible(QStringLiteral("V_TARMENO")));
        sola->TxtBusqueda()->setText(QStringLiteral("tuerca"));
        QListWidget* l = busqfx::lista(sola);
        for (int i = 0; i < l->count(); ++i)
            antes << l->item(i)->text().simplified();
    }
    ASSERT_FALSE(antes.isEmpty());

    enfoca();
    EXPECT_EQ(filas(QStringLiteral("tuerca")), antes);
    // The box took the connection opened for it and opened no other.
    EXPECT_TRUE(caja->conectado());
    ASSERT_TRUE(caja->conexion() && caja->conexion()->isOpen());
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes + 1);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes + 2);

    ventana.reset();
    EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes);
}

TEST_P(Preparacion, ElCambioDeBaseTrasPrepararNoDejaLaConexionVieja)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    const QString vieja = otraBase(GetParam());
    ASSERT_FALSE(vieja.isEmpty());
    // Ready on the other database; the program then changes to the fixture's.
    ModGlobal::gDB().gConnString = vieja;
    enfoca();
    ModGlobal::gDB().gConnString = cs;
    const QStringList r = filas(QStringLiteral("tuerca"));
    ASSERT_FALSE(r.isEmpty());
    for (const QString& f : r)
        EXPECT_FALSE(f.contains(QLatin1String("OTRA BASE"))) << f.toStdString();
    EXPECT_EQ(caja->conexion()->ConnectionString(), cs);
    // The one opened ahead on the old database is closed, and only the
    // searches' connection (on the new one) is left to the searcher.
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes + 1);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes + 2);

    // Once the box has its own connection, coming back to the field keeps
    // the searches on it (the box's connection stays as it was opened).
    caja->hide();
    otro->setFocus();
    ModGlobal::gDB().gConnString = vieja;
    campo->setFocus();
    QTest::qWait(50);
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes + 1);
    caja->TxtBusqueda()->setText(QStringLiteral("tuerca"));
    EXPECT_EQ(busqfx::lista(caja)->count(), r.size());

    ventana.reset();
    EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
    EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes);
}

// A window still open when the program ends: the application's end stops
// its box's thread, even one still opening its connections, and closes
// them while the drivers are whole.
TEST_P(Preparacion, ElFinDelProgramaDetieneLaCajaDeUnaVentanaAbierta)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    for (bool esperaLista : {false, true}) {
        SCOPED_TRACE(esperaLista ? "lista" : "abriendo");
        otro->setFocus();
        if (esperaLista)
            enfoca();
        else
            campo->setFocus();
        BuscadorCodigo::terminaTodos();
        EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
        EXPECT_EQ(BuscadorCodigo::conexionesAbiertas(), abiertasAntes);
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes);
        // the window goes later, as the process's own objects do
        ventana.reset();
        EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
        if (!esperaLista)
            SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Preparacion, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
