#pragma once
// Fixture pieces of the spreadsheet's tests: a database of the test's engine
// made from db/schema.sql with the demo's users and settings and a small
// sheet of items of its own, SQL on the session's database, and the
// program started through its own start-up on such a database.
//
// The sheet: items 12, 100, 300 and 1200, active, and 200, suspended; item
// 12 has stock in depots 1 and 2 and sits below its reorder point, item 300
// has a reorder point and no stock at all.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include "../data/engine_util.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "replication/modgruposemp.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "sheet/frm_planillaedt.h"
#include "sheet/inicioplanilla.h"
#include "plantilla.h"
#include "testsupport.h"

// Readable texts in the tests' messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']'; }

namespace planillatest {

inline QString codigo(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }

inline void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

// The first column of the first row, or a null value.
inline QVariant valor(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
}

// A setting of group DATOS, the settings cache emptied.
inline void cfg(const QString& clave, const QString& v)
{
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(clave));
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (" + DB_Dll::Comillas(clave)
            + ", 'DATOS', " + DB_Dll::Comillas(v) + ", '')");
    ModGlobal::InicializaCacheCfg();
}

// One item of the sheet; `extra` adds "column = literal" pairs.
inline void articulo(const QString& cod, const QString& descripcion, const QString& columnas = QString(),
                     const QString& valores = QString())
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION" + columnas + ") VALUES (" + DB_Dll::Comillas(codigo(cod))
            + ", " + DB_Dll::Comillas(descripcion) + valores + ")");
}

inline void movimiento(const QString& cod, const QString& deposito, int cantidad, int secuencia)
{
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CUENTAPROVEEDOR, FECHA, "
            "CANTIDAD, CANTIDADUD, IDDEPOSITO) VALUES ('RM', 'PRUEBA', 0, "
            + QString::number(secuencia) + ", " + DB_Dll::Comillas(codigo(cod)) + ", '', '2024-03-01T00:00:00', "
            + QString::number(cantidad) + ", " + QString::number(cantidad) + ", "
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(deposito, 4)) + ")");
}

// The sheet's items on the open database, in place of the demo's.
inline void llenaHoja()
{
    for (const char* t : {"V_TARMENO", "V_MV_STOCK", "V_MA_PRECIOS", "V_MA_PRECIOS_BORRADOR", "S_TA_EQUIV",
                          "V_MV_PRECIOSHIS", "V_TA_FAMILIAS", "V_TA_DEPOSITO"})
        ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    ejecuta("DELETE FROM MA_CUENTAS WHERE CODIGO IN ('P001', 'P002')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA) VALUES "
            "('P001', 'PROVEEDOR UNO', 'PROVEEDOR UNO SA', 'PR'), ('P002', 'PROVEEDOR DOS', 'PROVEEDOR DOS SRL', 'PR')");
    ejecuta("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('AB', 'FAMILIA AB'), ('BA', 'FAMILIA BA'), "
            "('A', 'FAMILIA A'), ('XA', 'FAMILIA XA')");
    ejecuta("INSERT INTO V_TA_DEPOSITO (IDDEPOSITO, DESCRIPCION) VALUES ('   1', 'CENTRAL'), ('   2', 'LOCAL')");
    const QString cols = ", CuentaProveedor, IDRUBRO, IDTIPO, IdFamilia, FhAlta, PuntoPedido, PuntoMaximo, Dto7, Rec1";
    articulo("12", "TORNILLO HEXAGONAL", cols, ", 'P001', '   1', '   1', 'AB', '2024-03-05T10:00:00', 10, 20, 5, 0");
    articulo("100", "ARANDELA PARA TORNILLO", cols,
             ", 'P002', '   2', '   1', 'BA', '2024-03-05T23:59:30', 0, 0, -2, 12.5");
    articulo("300", "CLAVO_10", cols, ", 'P001', '   2', '   2', 'A', '2024-03-06T00:00:00', 4, 0, 0, 0");
    articulo("1200", "TUERCA [M8]", cols, ", NULL, '  10', '   2', 'XA', NULL, NULL, NULL, NULL, NULL");
    articulo("200", "ARTICULO DADO DE BAJA", ", Suspendido, IdFamilia", ", 1, 'AB'");
    movimiento("12", "1", 5, 1);
    movimiento("12", "2", 3, 2);
    movimiento("100", "1", 50, 3);
    ejecuta("DELETE FROM V_TA_TPV");
}

// The trimmed codes of a column of a grid, rows 1 on.
inline QStringList columna(const FlexGrid& g, int col)
{
    QStringList out;
    for (int r = 1; r < g.Rows(); ++r)
        out << g.TextMatrix(r, col).trimmed();
    return out;
}

// The demo as it is made (its items, the first `articulos` of its numbered
// ones, lists and settings; the users' passwords hashed as the log-in
// checks them) on a new database of the engine, opened as the session's.
// False (and a failure) when it could not be made.
inline bool creaDemo(Engine motor, const QString& nombre, dbtest::BaseNueva& b, int articulos = 1)
{
    Claves::setIteraciones(1000);
    testsupport::op().clear();
    dbtest::crearBase(motor, nombre, b);
    if (b.nombre.isEmpty())
        return false;
    dbtest::abrir(ModGlobal::gDB(), b);
    QString error;
    DemoData::Opciones o;
    o.articulos = articulos;
    o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
    if (!Esquema::instalar(ModGlobal::gDB().gCnn(), &error) || !DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    ModGlobal::InicializaCacheCfg();
    return true;
}

// A database of the engine with the schema, the demo's users (passwords
// hashed as the log-in checks them) and settings, and the sheet's items;
// opened as the session's.  Empty name (and a failure or a skip) when it
// could not be made.
inline dbtest::BaseNueva creaBase(Engine motor, const QString& nombre)
{
    dbtest::BaseNueva b;
    if (!creaDemo(motor, nombre, b)) {
        b.nombre.clear();
        return b;
    }
    cfg("NOM_PCLASE3", "   ");
    llenaHoja();
    return b;
}

// A point of sale (SQLite) holding the same sheet, left open as the
// session's database for more rows; empty name (and `error`) on failure.
inline testsupport::BaseCopiada abrePuntoDeVenta(const QString& nombre, QString* error)
{
    testsupport::BaseCopiada pdv = testsupport::basePlantilla(Engine::SQLite, nombre, error);
    if (pdv.nombre.isEmpty())
        return pdv;
    dbtest::BaseNueva p;
    p.servidor = pdv.servidor;
    p.nombre = pdv.nombre;
    dbtest::abrir(ModGlobal::gDB(), p);
    llenaHoja();
    return pdv;
}

// The point of sale listed in V_TA_TPV of the session's database.
inline void listaPuntoDeVenta(const testsupport::BaseCopiada& pdv)
{
    ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
            "'SUCURSAL 1', 'sqlite', " + DB_Dll::Comillas(pdv.nombre) + ", 0, 0)");
}

// The first column of the first row read on another database.
inline QVariant leeEn(const testsupport::BaseCopiada& b, const QString& sql)
{
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    AdoRecordset rs;
    cn.Execute(sql, nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
}

// The pieces waiting in AUX_REPLICACION of the session's database, oldest
// first, as "DESTINO TABLA" joined by ", ".
inline QString pendientes()
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT DESTINO, TABLA FROM AUX_REPLICACION ORDER BY ID", nullptr, &rs);
    QStringList t;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        t << rs.value(0).toString().trimmed() + " " + rs.value(1).toString().trimmed();
    return t.join(", ");
}

inline QString lineaComando(const dbtest::BaseNueva& b, const QString& usuario = "ADMIN",
                            const QString& clave = "admin", const QString& adicional = QString())
{
    return "@Server=" + b.servidor + ";@DbName=" + b.nombre + ";@Usuario=" + usuario + ";@Password=" + clave
           + ";@UsuarioLogeado=" + usuario + ";@Caja=1;"
           + (adicional.isNull() ? QString() : "@ParametroAdicional=" + adicional + ";");
}

// Closed as a session end leaves it.
inline void cierraBase()
{
    ModGlobal::gDB().gCnn().Close();
    ModGlobal::gDB().gOpenFlag = false;
}

// The program started on the database with that parameter string, as
// articulos-planilla starts: the window it opened.
inline Frm_PlanillaEdt* arranca(const QString& linea)
{
    cierraBase();
    ModGlobal::gParametroAdicional.clear();
    Ganchos::lineaComando() = [linea] { return linea; };
    return InicioPlanilla::Main();
}

// After a test that started the program: window, hooks and settings gone.
inline void termina(QPointer<Frm_PlanillaEdt>& w)
{
    delete w.data();
    Ganchos::restablece();
    Programa::setHandler({});
    Claves::setIteraciones(0);
    ModGruposEmp::CierraDestino();
    testsupport::op().clear();
}

// A key as the keyboard sends it: its key code and its text, from the main
// keyboard or the keypad.
inline void tecla(QWidget* w, QChar c, bool teclado)
{
    Qt::Key k = Qt::Key_unknown;
    if (c.isDigit())
        k = Qt::Key(Qt::Key_0 + c.digitValue());
    else if (c.isLetter())
        k = Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'));
    else
        switch (c.unicode()) {
        case '-': k = Qt::Key_Minus; break;
        case '+': k = Qt::Key_Plus; break;
        case '.': k = Qt::Key_Period; break;
        case ',': k = Qt::Key_Comma; break;
        case '(': k = Qt::Key_ParenLeft; break;
        case ')': k = Qt::Key_ParenRight; break;
        case ' ': k = Qt::Key_Space; break;
        default: break;
        }
    const bool numerico = c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    QTest::sendKeyEvent(QTest::Click, w, k, QString(c), teclado && numerico ? Qt::KeypadModifier : Qt::NoModifier);
}

// A clerk typing ahead of the program: each key is pressed as soon as the
// program lets events through, also in the middle of handling the one
// before (a read, a reconnection, a write), and goes to the widget that has
// the focus then, as the window system delivers it.  '\n' is Enter, '\b'
// Backspace.
class TecladoEnCola : public QObject {
public:
    void escribe(const QString& texto)
    {
        pendientes_ += texto;
        if (!programada_)
            programa();
    }
    // Events let through until every key was pressed and handled.
    void termina()
    {
        for (int i = 0; i < 500 && (!pendientes_.isEmpty() || enCurso_ > 0); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(pendientes_.isEmpty() && enCurso_ == 0) << "keys left: " << pendientes_.toStdString();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

private:
    void programa()
    {
        programada_ = true;
        QTimer::singleShot(0, this, [this] { pulsa(); });
    }
    void pulsa()
    {
        programada_ = false;
        if (pendientes_.isEmpty())
            return;
        const QChar c = pendientes_.front();
        pendientes_.remove(0, 1);
        if (!pendientes_.isEmpty())
            programa();
        QWidget* w = QApplication::focusWidget();
        if (!w) {
            ADD_FAILURE() << "a key with no widget to take it";
            return;
        }
        ++enCurso_;
        if (c == u'\n')
            QTest::keyClick(w, Qt::Key_Return);
        else if (c == u'\b')
            QTest::keyClick(w, Qt::Key_Backspace);
        else
            tecla(w, c, false);
        --enCurso_;
    }

    QString pendientes_;
    bool programada_ = false;
    int enCurso_ = 0;
};

// A test that starts the program on a database of its own (SQLite): the
// database made in SetUp, the window closed and the hooks reset after.
class ConVentana : public ::testing::Test {
protected:
    void creaBaseSqlite(const QString& nombre)
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(Engine::SQLite, nombre);
        ASSERT_FALSE(base_.nombre.isEmpty());
    }
    void TearDown() override
    {
        termina(w_);
        ModGlobal::liberarConexiones();
    }
    Frm_PlanillaEdt* arrancaComo(const QString& usuario, const QString& clave, const QString& adicional)
    {
        termina(w_);
        w_ = arranca(lineaComando(base_, usuario, clave, adicional));
        return w_;
    }
    // Started so, active, the sheet loaded with blank filters, the
    // operator's record emptied.
    Frm_PlanillaEdt* arrancaYCarga(const QString& usuario, const QString& clave, const QString& adicional)
    {
        if (!arrancaComo(usuario, clave, adicional))
            return nullptr;
        w_->activateWindow();
        if (!QTest::qWaitForWindowActive(w_))
            ADD_FAILURE() << "the window did not become active";
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        testsupport::op().clear();
        return w_;
    }

    dbtest::BaseNueva base_;
    QPointer<Frm_PlanillaEdt> w_;
};

}  // namespace planillatest
