#pragma once
// Fixture pieces of the sale price editor's tests: the session's database
// as a copy of the schema's template with the demo slice (SQLite or the
// private PostgreSQL server), the session's state around a test, the
// editor opened as its callers open it, and the grid read and clicked as
// the operator sees it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "../../core/sql_sesion.h"
#include "../../data/engine_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "pgserver.h"
#include "plantilla.h"
#include "platform/flexgrid.h"
#include "session/articulos.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "sheet/priceeditor/preciosventa.h"
#include "testsupport.h"

namespace preciostest {

using sesiontest::cfg;
using sesiontest::ejecuta;
using sesiontest::valor;

// The session's state before a test: es_AR, an administrator logged in,
// no draft work, the operator's script empty.
inline void preparaSesion()
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    testsupport::op().clear();
    ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
    ModGlobal::gParametroAdicional.clear();
    Articulos::gBorrador = false;
    Articulos::gCod.clear();
    ModGlobal::InicializaCacheCfg();
}

// A fresh copy of the template opened as the session's database; a fatal
// failure of the test when it could not be made.
inline void abreBase(Engine motor, const QString& nombre)
{
    preparaSesion();
    ModGlobal::liberarConexiones();
    QString error;
    const testsupport::BaseCopiada copia = testsupport::basePlantilla(motor, nombre, &error);
    ASSERT_FALSE(copia.nombre.isEmpty()) << error.toStdString();
    dbtest::BaseNueva b;
    b.motor = motor;
    b.servidor = copia.servidor;
    b.nombre = copia.nombre;
    ModGlobal::gDB().gConnString.clear();
    dbtest::abrir(ModGlobal::gDB(), b);
    ModGlobal::InicializaCacheCfg();
}

// The demo's group SUCURSALES made of lists that agree: its second list
// (SUCURSAL NORTE, prices with VAT in the demo) takes prices without VAT
// at the first list's prices and mark-up, so the editor shows the group
// as one row.
inline void igualaSucursales()
{
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOSCAB SET CONIVA = 0 WHERE IDLISTA = '   5' AND TIPOLISTA = 'V'"));
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET CONIVA = 0, UTILIDAD = 60, MKTEORICO = 60, PRECIO4 = (SELECT "
                           "c.PRECIO4 FROM V_MA_PRECIOS c WHERE c.IDLISTA = '   4' AND c.TIPOLISTA = 'V' AND "
                           "c.IDARTICULO = V_MA_PRECIOS.IDARTICULO) WHERE IDLISTA = '   5' AND TIPOLISTA = 'V'"));
}

// A trigger that refuses every update of list `lista` in V_MA_PRECIOS.
inline void bloqueaLista(Engine motor, const char* lista)
{
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    if (motor == Engine::SQLite) {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER bloquea BEFORE UPDATE ON V_MA_PRECIOS WHEN "
                                          "NEW.IDLISTA = '%1' BEGIN SELECT RAISE(ABORT, 'lista bloqueada'); END")
                               .arg(QLatin1String(lista))))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE FUNCTION bloquea() RETURNS trigger AS $$ BEGIN IF NEW.idlista "
                                          "= '%1' THEN RAISE EXCEPTION 'lista bloqueada'; END IF; RETURN NEW; "
                                          "END $$ LANGUAGE plpgsql")
                               .arg(QLatin1String(lista))))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER bloquea BEFORE UPDATE ON v_ma_precios FOR EACH ROW "
                                          "EXECUTE FUNCTION bloquea()")))
            << q.lastError().text().toStdString();
    }
}

// The editor and the connection gone, the operator's script empty.
inline void cierra()
{
    PreciosVenta::Libera();
    ModGlobal::liberarConexiones();
    testsupport::op().clear();
    Articulos::gBorrador = false;
    ModGlobal::gParametroAdicional.clear();
}

// The editor opened for an item as the spreadsheet opens it.
inline FrmPreciosVenta& abre(const QString& codigo)
{
    FrmPreciosVenta& w = PreciosVenta::Abrir(codigo);
    QApplication::processEvents();
    return w;
}

inline bool activa(FrmPreciosVenta& w)
{
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

inline QStringList fila(const FlexGrid& g, int f)
{
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c)
        out << g.TextMatrix(f, c);
    return out;
}

// The texts of one column, rows 1 to the last.
inline QStringList columna(const FlexGrid& g, int c)
{
    QStringList out;
    for (int f = 1; f < g.Rows(); ++f)
        out << g.TextMatrix(f, c);
    return out;
}

inline void clic(FlexGrid& g, int f, int c, bool doble = false)
{
    const QRect r = g.visualRect(g.model()->index(f, c));
    if (doble)
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, r.center());
    else
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
}

}  // namespace preciostest
