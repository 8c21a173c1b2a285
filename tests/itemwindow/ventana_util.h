#pragma once
// Fixture pieces shared by the item window's tests: SQL on the session's
// database, a demo database opened as the session's, the session's state
// around each test, the code typed as Enter does, and the whole program
// started through its launcher on a demo database of its own.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QVariant>

#include "../core/sql_sesion.h"
#include "../data/engine_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "controls/toolbar/utilvel.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace ventanatest {

// Where a control shows on its window: its rectangle cut by every holder.
inline QRect aLaVista(const QWidget* w, const QWidget* ventana)
{
    QRect r(w->mapTo(ventana, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        r &= QRect(p->mapTo(ventana, QPoint(0, 0)), p->size());
    return r & ventana->rect();
}

// Every visible box, list and captioned button too low for a line of its
// text, or cut by what holds it: the clerk would read half a value.
inline QStringList recortados(const QWidget* ventana)
{
    QStringList r;
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const auto* boton = qobject_cast<const QAbstractButton*>(w);
        if (!(qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || (boton && !boton->text().isEmpty())))
            continue;
        const int necesita = w->fontMetrics().height() + 2;
        const int visto = aLaVista(w, ventana).height();
        if (w->height() < necesita || visto < std::min(necesita, w->height()))
            r << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                     + (w->property("Index").isValid() ? QLatin1Char('(') + w->property("Index").toString() + QLatin1Char(')')
                                                       : QString())
                     + QStringLiteral(" %1 px of %2").arg(visto).arg(necesita);
    }
    return r;
}

// Where a key goes: the focused box, else the window.
inline QWidget* foco(QWidget& w) { return QApplication::focusWidget() ? QApplication::focusWidget() : &w; }

// F2 wherever the focus is, in the item window or the card; no message
// expected.
template <class Ventana>
void grabaSinAvisos(Ventana& w, const std::string& que)
{
    testsupport::op().clear();
    QTest::keyClick(foco(w), Qt::Key_F2);
    EXPECT_FALSE(w.mError) << que;
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << que << ": " << p.title.toStdString() << ": " << p.text.toStdString();
    testsupport::op().clear();
}

using sesiontest::cfg;
using sesiontest::ejecuta;
using sesiontest::valor;

// A new SQLite database with the demo data, opened as the session's.
inline bool abreBaseDemo(const QString& base, QString* error, const DemoData::Opciones& o = {})
{
    if (!Esquema::crearBaseSqlite(base, error))
        return false;
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = base;
    dbtest::abrir(ModGlobal::gDB(), b);
    return DemoData::cargar(ModGlobal::gDB().gCnn(), o, error);
}

// Closed as a session end leaves it, so that a later start-up in the same
// process opens its own.
inline void cierraBase()
{
    ModGlobal::gDB().gCnn().Close();
    ModGlobal::gDB().gOpenFlag = false;
}

// The session's state before each test: the operator's script empty, an
// administrator logged in, no command line. An empty station is left as is.
inline void preparaSesion(const QString& estacion)
{
    testsupport::op().clear();
    if (!estacion.isEmpty())
        ModGlobal::gEstacion = estacion;
    ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
    ModGlobal::gParametroAdicional.clear();
    Ganchos::lineaComando() = [] { return QString(); };
    ModGlobal::InicializaCacheCfg();
}

inline void terminaSesion()
{
    Ganchos::restablece();
    testsupport::op().clear();
}

// Validates a code in the code box as Enter does.
inline void escribeCodigo(FrmTarmenoSuper& w, const QString& codigo)
{
    w.txtFields[0]->setText(codigo);
    int tecla = 13;
    w.txtFields_KeyDown(0, tecla, 0);
}

// The picture folder of a start-up base: its own, under the station
// ("Imagenes\\<base>\\"), so that no picture another test left is shown
// with its items.
inline QString carpetaImagenesArranque(const QString& base)
{
    return QStringLiteral("Imagenes\\") + base + QStringLiteral("\\");
}

// A demo database of `articulos` items for the program's start-up, with
// the administrator's password stored as the log-in checks it, and its own
// empty picture folder.
inline bool creaBaseArranque(const QString& base, int articulos, QString* error)
{
    testsupport::op().clear();
    Claves::setIteraciones(1000);
    QFile::remove(ConnString::sqliteFileFor(base));
    if (!Esquema::crearBaseSqlite(base, error))
        return false;
    AdoConnection cn;
    cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
    DemoData::Opciones o;
    o.articulos = articulos;
    o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
    bool ok = DemoData::cargar(cn, o, error);
    if (ok) {
        cn.Execute("UPDATE TA_CONFIGURACION SET VALOR = " + DB_Dll::Comillas(carpetaImagenesArranque(base))
                   + " WHERE CLAVE = 'RutaImagenes'");
        const QString carpeta = RutaImagen::ResuelveRutaImagen(carpetaImagenesArranque(base));
        ok = !carpeta.isEmpty() && QDir(carpeta).removeRecursively();
        if (!ok && error)
            *error = "picture folder " + carpeta;
    }
    cn.Close();
    return ok;
}

// The program started with the item window installed; the window it shows.
inline FrmTarmenoSuper* arrancaPrograma(const QString& base)
{
    VentanaArticulos::instala();
    Articulos::Main("@Server=sqlite;@DbName=" + base
                    + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;");
    return VentanaArticulos::actual();
}

// The program started on `base` for a whole suite: the window keeps its
// item between tests ("Limpiar" off) and is active, so that keys go where
// the focus is, as on a screen.
inline void arrancaActiva(FrmTarmenoSuper*& w, const QString& base)
{
    w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Before each test of such a suite: nothing said, no item, the first tabs
// shown and the window active.
inline void reiniciaActiva(FrmTarmenoSuper* w)
{
    ASSERT_TRUE(w);
    testsupport::op().clear();
    w->Inicializa();
    w->SSTab1->setCurrentIndex(0);
    w->SSTab2->setCurrentIndex(0);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Closing the stand-alone window ends the session and the program.
inline void cierraPrograma(FrmTarmenoSuper& w)
{
    Programa::setHandler([](int) {});
    int cancel = 0;
    EXPECT_THROW(w.Form_Unload(cancel), ProgramaTerminado);
    Programa::setHandler({});
}

// After the started program: its window, hooks and database gone.
inline void limpiaArranque(FrmTarmenoSuper* w, const QString& base)
{
    delete w;
    Ganchos::restablece();
    Claves::setIteraciones(0);
    testsupport::op().clear();
    QFile::remove(ConnString::sqliteFileFor(base));
    QDir(RutaImagen::ResuelveRutaImagen(carpetaImagenesArranque(base))).removeRecursively();
}

// The end of a program started once for a whole suite of tests.
inline void terminaArranque(FrmTarmenoSuper*& w, const QString& base)
{
    if (w)
        cierraPrograma(*w);
    limpiaArranque(w, base);
    w = nullptr;
}

// A click on the bar's button of a tag, where the operator sees it.
inline void pulsa(UtilVel* barra, const QString& tag)
{
    const UtilVelModelo& m = barra->modelo();
    const int i = m.FindItem(tag);
    ASSERT_GE(i, 0) << tag.toStdString();
    const QRect r = m.elementos(i).caja.rect;
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(r.center().x() / 15, r.center().y() / 15));
}

// Types a code into the code box and presses Enter, as the operator does.
inline void tecleaCodigo(FrmTarmenoSuper& w, const QString& codigo)
{
    w.txtFields[0]->setFocus();
    QTest::keyClicks(w.txtFields[0], codigo);
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
}

}  // namespace ventanatest
