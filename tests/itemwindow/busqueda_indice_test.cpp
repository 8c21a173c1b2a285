// The trigram index behind "description or code holds the text" (and
// the search table the code search box's first page is read from) follows
// the item window's saves: a new item and a changed description are found
// through the index at once, an old description no longer finds its item,
// and the index answers as the scan does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

// Codes of the items whose description or code holds `texto`: through the
// index (as the program sends it) and through the scan (the same condition
// with an ESCAPE clause, which the index does not take).
QStringList Contienen(const QString& texto, bool escaneo)
{
    const QString patron = DB_Dll::Comillas(QLatin1Char('%') + texto + QLatin1Char('%'));
    const QString esc = escaneo ? QStringLiteral(" ESCAPE '!'") : QString();
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT IDARTICULO FROM V_TARMENO WHERE DESCRIPCION LIKE " + patron + esc
                                        + " OR IDARTICULO LIKE " + patron + esc + " ORDER BY IDARTICULO",
                                    rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).Value().toString().trimmed();
    return r;
}

// The code search box's first page for `texto` (read from the index's
// search table, or by the scan), as "code:description|...".
QString PrimeraPagina(const QString& texto, bool escaneo)
{
    const QString patron = DB_Dll::Comillas(QLatin1Char('%') + texto + QLatin1Char('%'));
    const QString esc = escaneo ? QStringLiteral(" ESCAPE '!'") : QString();
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT TOP 3 IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE (DESCRIPCION LIKE " + patron
                                        + esc + " OR IDARTICULO LIKE " + patron + esc
                                        + ") AND SUSPENDIDO = 0 ORDER BY DESCRIPCION, IDARTICULO",
                                    rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).Value().toString().trimmed() + u':' + rs.Fields(1).Value().toString();
    return r.join(u'|');
}

void MismoQueElEscaneo(const QString& texto, const QStringList& esperado)
{
    EXPECT_EQ(Contienen(texto, false), esperado) << texto.toStdString();
    EXPECT_EQ(Contienen(texto, true), esperado) << texto.toStdString();
    EXPECT_EQ(PrimeraPagina(texto, false), PrimeraPagina(texto, true)) << texto.toStdString();
}

TEST(BusquedaIndice, ElIndiceSigueLoQueGrabaLaVentana)
{
    const QString base = QStringLiteral("BUSQINDICE34");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);

    // A new item typed by code and saved.
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "ZAP-34");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    w->Txt("descripcion")->setText("ZAPALLO ANCO");
    w->Txt("IdFamilia")->setText("3");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    MismoQueElEscaneo("zapallo", {"ZAP-34"});
    MismoQueElEscaneo("ap-3", {"ZAP-34"});

    // A stored item's description changed and saved.
    const QString vieja = valor("SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString().trimmed();
    ASSERT_GE(vieja.size(), 3);
    QStringList conVieja = Contienen(vieja, true);
    ASSERT_TRUE(conVieja.contains("1"));
    w->txtFields[0]->setFocus();
    w->txtFields[0]->clear();
    QTest::keyClicks(w->txtFields[0], "1");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->Txt("descripcion")->setText("MEMBRILLO DULCE");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    MismoQueElEscaneo("membrillo", {"1"});
    conVieja.removeAll("1");
    MismoQueElEscaneo(vieja, conVieja);
    MismoQueElEscaneo("zapallo", {"ZAP-34"});
    EXPECT_EQ(PrimeraPagina("membrillo", false), "1:MEMBRILLO DULCE");
    EXPECT_EQ(PrimeraPagina("zapallo", false), "ZAP-34:ZAPALLO ANCO");
    EXPECT_TRUE(testsupport::op().prompts().empty());

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace
