#pragma once
// Two stations on one office database, on SQLite or on the PostgreSQL test
// server: the program under test is station A, started through its own
// start-up on the demo; station B is a connection of its own that changes
// or deletes rows between A's load and A's save, as another program of the
// suite would.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <vector>

#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "data/sqldialect.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "session/claves.h"
#include "testsupport.h"
#include "variants/tablasarticulo.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace dosestaciones {

class DosEstaciones : public ::testing::TestWithParam<Engine> {
protected:
    // The demo on the test's engine, closed again: the program opens it.
    void creaOficina(const char* nombre)
    {
        QString error;
        if (GetParam() == Engine::SQLite) {
            ASSERT_TRUE(ventanatest::creaBaseArranque(QString::fromLatin1(nombre), 20, &error)) << error.toStdString();
            b_.motor = Engine::SQLite;
            b_.servidor = QStringLiteral("sqlite");
            b_.nombre = QString::fromLatin1(nombre);
            return;
        }
        dbtest::crearBase(Engine::PostgreSQL, QString::fromLatin1(nombre), b_);
        if (IsSkipped() || HasFatalFailure())
            return;
        dbtest::abrir(ModGlobal::gDB(), b_);
        Claves::setIteraciones(1000);
        DemoData::Opciones o;
        o.articulos = 20;
        o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
        ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
        ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
        ventanatest::cierraBase();
    }
    // The program's command line on the office.
    QString linea(const QString& extra = {}) const
    {
        return "@Server=" + b_.servidor + ";@DbName=" + b_.nombre
               + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;" + extra;
    }
    // Station B's statements, on a connection of its own.
    void estacionB(const QStringList& sentencias)
    {
        AdoConnection cn;
        cn.Open(dbtest::cadena(b_));
        for (const QString& s : sentencias)
            cn.Execute(s);
        cn.Close();
    }
    // Item `codigo` and every row that names it, deleted at station B.
    void borraEnB(const QString& codigo)
    {
        estacionB(TablasArticulo::SentenciasBaja(Utilidades::FormateaCodigo(codigo, 25)));
    }
    void TearDown() override
    {
        if (ModGlobal::gDB().gOpenFlag)
            ventanatest::cierraBase();
        if (b_.motor == Engine::SQLite)
            ventanatest::limpiaArranque(nullptr, b_.nombre);
        Claves::setIteraciones(0);
        testsupport::op().clear();
    }

    dbtest::BaseNueva b_;
};

// The rows changed since `antes` (Volcado), but the search index that the
// database keeps from the item rows by itself.
inline QStringList Cambios(const QStringList& antes)
{
    QStringList r;
    for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado()))
        if (!l.mid(2).startsWith(QStringLiteral("VL_"), Qt::CaseInsensitive))
            r << l;
    return r;
}

// The texts of the messages the operator was shown.
inline QString mensajes()
{
    QStringList r;
    for (const QString& m : testsupport::op().messages())
        r << m;
    return r.join(QStringLiteral(" | "));
}

// Item 3's categories as stored: trimmed codes in order ("1,2").
inline QString categoriasDel3()
{
    QStringList r;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT IDCATEGORIA FROM V_MA_ARTCATREL WHERE LTRIM(IDARTICULO) = '3' ORDER BY IDCATEGORIA"), rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).Value().toString().trimmed();
    ModGlobal::gDB().CierraRecordset(rs);
    return r.join(QLatin1Char(','));
}

// Station B's statement that gives item 3 category `c` (a demo category).
inline QString categoriaEnB(const char* c)
{
    return QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', '%2')")
        .arg(Utilidades::FormateaCodigo(QStringLiteral("3"), 25), Utilidades::FormateaCodigo(QString::fromLatin1(c), 4));
}

// Item 3 shown with category 1 stored, then B and A each change the
// categories or not: a save writes only the categories A changed, against
// the ones the window loaded; categories changed at both are asked about.
struct CasoCategorias {
    const char* nombre;
    QStringList enB;         // station B's statements once A shows the item
    const char* tecleadas;   // typed into A's categories box; nullptr: A types a description
    // A's answers to the question, one F2 each; none: never asked
    std::vector<Msg::Answer> respuestas;
    const char* quedan;      // item 3's categories afterwards
};
inline std::vector<CasoCategorias> casosCategorias()
{
    const QString quita1 =
        QStringLiteral("DELETE FROM V_MA_ARTCATREL WHERE LTRIM(IDARTICULO) = '3' AND LTRIM(IDCATEGORIA) = '1'");
    return {
        {"B's categories stay under A's description", {quita1, categoriaEnB("2")}, nullptr, {}, "2"},
        {"A's category alone is added", {}, "1, 2", {}, "1,2"},
        {"both changed: No keeps B's, Yes puts A's removal over B's addition", {categoriaEnB("2")}, " ",
         {Msg::No, Msg::Yes}, "2"},
    };
}

// Item 3's categories back to category 1 alone, at station B.
inline QStringList soloCategoria1()
{
    return {QStringLiteral("DELETE FROM V_MA_ARTCATREL WHERE LTRIM(IDARTICULO) = '3'"), categoriaEnB("1")};
}

// A case's saves, `f2` pressing F2 and telling whether the save failed:
// the question at each F2 where both changed, nothing written after a No;
// then the categories the case names, and no row changed but item 3's own
// and its categories'.
template <class F2>
void grabaCategorias(const CasoCategorias& k, const QStringList& antes, F2 f2)
{
    const QString pregunta = QStringLiteral(
        "El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la otra estacion?");
    auto& op = testsupport::op();
    if (k.respuestas.empty()) {
        op.clear();
        EXPECT_FALSE(f2()) << mensajes().toStdString();
        EXPECT_EQ(op.messages(), std::vector<QString>{});
    }
    for (const Msg::Answer r : k.respuestas) {
        op.clear();
        op.pushAnswer(r);
        EXPECT_EQ(f2(), r == Msg::No);
        EXPECT_EQ(op.messages(), std::vector<QString>{pregunta});
        if (r == Msg::No)
            EXPECT_EQ(Cambios(antes), QStringList());
    }
    EXPECT_EQ(categoriasDel3(), QString::fromLatin1(k.quedan));
    const QRegularExpression delTres(QStringLiteral("^. (V_TARMENO|V_MA_ARTCATREL): (.*, )?IDARTICULO= *3,"),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const QString& l : Cambios(antes))
        EXPECT_TRUE(delTres.match(l).hasMatch()) << l.toStdString();
}

}  // namespace dosestaciones
