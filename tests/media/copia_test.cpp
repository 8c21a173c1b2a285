// One picture given to many items on a local database (SQLite or
// PostgreSQL) with a point of sale as a SQLite file: the rows by their
// indexed key, the replicated rows, the files, the look-up's picks in
// order, a cancel and a blank source.

#include <QDir>
#include <QFile>
#include <QImage>

#include "../replication/replica_util.h"
#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"

namespace {

using namespace repltest;

// The stored path is this text followed by the code and ".jpg", so the backslashes and the
// relative form reach the table as they stand. Disk checks go through carpeta, the resolved form
// of the same root.
const QString kRaiz = QStringLiteral("Imagenes\\PruebaCopia\\");

// Runs each test once per engine. Grupo::SetUp leaves a local database open; the PostgreSQL run
// then swaps it for one of its own, so the helpers that read and write locally work on whichever
// engine is current.
class CopiaImagen : public Grupo, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        Grupo::SetUp();
        ASSERT_FALSE(local.nombre.isEmpty());
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
            local = base(Engine::PostgreSQL, "copia_local");
            ASSERT_FALSE(local.nombre.isEmpty());
            DB_Dll& db = ModGlobal::gDB();
            // The global connection is closed and opened again on the new database rather than
            // replaced, because the code under test works through that same global object.
            db.gCnn().Close();
            db.gServidor = local.servidor;
            // The database name serves as user and password too, so one assignment fills the three
            // fields.
            db.gDBName = db.gUsuario = db.gUserPassWord = local.nombre;
            db.OpenServerADODB(false, 3, QString(), false, false);
            ASSERT_TRUE(db.gOpenFlag);
            ModGlobal::InicializaCacheCfg();
        }
        carpeta = RutaImagen::ResuelveRutaImagen(kRaiz);
        // Files left by an interrupted run would make the thumbnail checks pass without a copy, so
        // the folder goes before the test as well as after it.
        QDir(carpeta).removeRecursively();
        // Three items of the demo data by their stored key.
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_TARMENO ORDER BY ID", nullptr, &rs);
        while (rs.isOpen() && !rs.EOF_() && codigos.size() < 3) {
            codigos << rs.value(0).toString().trimmed();
            rs.MoveNext();
        }
        ASSERT_EQ(codigos.size(), 3);
        // A known start: no picture and the flag at 0, so that a path or a 1 read later must come
        // from the copy.
        ejecutaLocal("UPDATE V_TARMENO SET RutaImagen = NULL, desdetrigger = 0");
    }
    void TearDown() override
    {
        QDir(carpeta).removeRecursively();
        Grupo::TearDown();
    }
    // Reads the stored path from the local database, or from the one in "en" when given. The key
    // is trimmed in the query because codigos holds trimmed codes while the column may be padded.
    static QString ruta(const QString& codigo, const BaseCopiada* en = nullptr)
    {
        const QString sql = "SELECT RutaImagen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '" + codigo + "'";
        return (en ? leeEn(*en, sql) : leeLocal(sql)).toString();
    }
    int trigger(const QString& codigo)
    {
        return leeLocal("SELECT desdetrigger FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '" + codigo + "'").toInt();
    }
    // True when the five thumbnails and the full picture exist; the first one missing ends the
    // check.
    bool miniaturas(const QString& codigo) const
    {
        for (int n = 0; n < 5; ++n)
            if (!QFile::exists(carpeta + QStringLiteral("thumbs%1/").arg(n) + codigo + ".bmp"))
                return false;
        return QFile::exists(carpeta + codigo + ".jpg");
    }

    QString carpeta;
    QStringList codigos;
};

TEST_P(CopiaImagen, PickedItemsGetThePictureAndReachThePointOfSale)
{
    const BaseCopiada pdv = base(Engine::SQLite, "COPIA_PDV");
    ASSERT_FALSE(pdv.nombre.isEmpty());
    punto("0001", pdv);
    const QString origen = testsupport::scratchDir("copia") + "/foto.png";
    QImage i(64, 48, QImage::Format_RGB32);
    i.fill(Qt::green);
    ASSERT_TRUE(i.save(origen));

    const QString a = codigos[0], b = codigos[1], c = codigos[2];
    QString sqlConsulta, campoConsulta;
    std::vector<QString> replicadas;
    // Records the call first and then passes it on to the real replication, so the test can check
    // both the order of the rows and their arrival at the point of sale.
    const ImagenesArticulo::ReplicaFila replica = [&](const QString& tabla, int op, const QString& clave) {
        replicadas.push_back(tabla + "|" + QString::number(op) + "|" + clave);
        QString t = tabla;
        ModGruposEmp::ActualizaGEmpresas(t, op, clave, "", "", "", "", "", "", "", false);
    };
    // The item on screen, two picks, a code without a row, a blank and the
    // item on screen again.
    const auto consulta = [&](const QString& sql, const QString& campo) -> std::optional<QVariantList> {
        sqlConsulta = sql;
        campoConsulta = campo;
        return QVariantList{b, "NO-EXISTE", "  ", c, a};
    };
    QString fuente = origen;
    ImagenesArticulo::CopiaImagenArticulos(fuente, kRaiz, a, consulta, replica);

    EXPECT_EQ(sqlConsulta, "SELECT top 1000 idArticulo,Descripcion FROM V_TARMENO  with(nolock) ");
    EXPECT_EQ(campoConsulta, "idArticulo");
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "Finalizado");
    // The item on screen goes first, then the picks in their order: a, then b, c, a. The code
    // without a row and the blank give no entry, and the repeated a is served twice because
    // duplicates are not removed. The key is the code formatted to 25 and quoted.
    const std::vector<QString> esperadas = {
        "V_TARMENO|2|" + DB_Dll::Comillas(Utilidades::FormateaCodigo(a, 25)),
        "V_TARMENO|2|" + DB_Dll::Comillas(Utilidades::FormateaCodigo(b, 25)),
        "V_TARMENO|2|" + DB_Dll::Comillas(Utilidades::FormateaCodigo(c, 25)),
        "V_TARMENO|2|" + DB_Dll::Comillas(Utilidades::FormateaCodigo(a, 25)),
    };
    EXPECT_EQ(replicadas, esperadas);
    for (const QString& k : {a, b, c}) {
        const QString guardada = kRaiz + k + ".jpg";
        EXPECT_EQ(ruta(k), guardada) << k.toStdString();
        EXPECT_EQ(ruta(k, &pdv), guardada) << k.toStdString();
        EXPECT_EQ(trigger(k), 1);
        EXPECT_TRUE(miniaturas(k)) << k.toStdString();
    }
    EXPECT_EQ(ruta(codigos.size() > 3 ? codigos[3] : "NO-EXISTE"), "");
}

TEST_P(CopiaImagen, BlankSourceAndCancelledLookup)
{
    // Three spaces count as no source. The check comes before the look-up, so consultada must stay
    // false.
    QString vacia = "   ";
    bool consultada = false;
    const auto consulta = [&](const QString&, const QString&) -> std::optional<QVariantList> {
        consultada = true;
        return std::nullopt;
    };
    // An empty replicator is passed in both halves of this test; the second half shows that the
    // row is still updated without one.
    ImagenesArticulo::CopiaImagenArticulos(vacia, kRaiz, codigos[0], consulta, {});
    EXPECT_FALSE(consultada);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "Debe seleccionar una imagen!");
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso");

    // Cancelled: the item on screen is served, no "Finalizado".
    testsupport::op().clear();
    const QString origen = testsupport::scratchDir("copia2") + "/foto.png";
    QImage i(30, 20, QImage::Format_RGB32);
    i.fill(Qt::blue);
    ASSERT_TRUE(i.save(origen));
    QString fuente = origen;
    ImagenesArticulo::CopiaImagenArticulos(fuente, kRaiz, codigos[0], consulta, {});
    EXPECT_TRUE(consultada);
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_EQ(ruta(codigos[0]), kRaiz + codigos[0] + ".jpg");
    // The other item keeps its empty path, since a cancelled look-up adds nothing to the item on
    // screen.
    EXPECT_EQ(ruta(codigos[1]), "");
}

INSTANTIATE_TEST_SUITE_P(Motores, CopiaImagen, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return std::string(i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"); });

}  // namespace
