// A spreadsheet export after the program's own start-up: the busy window
// shows it and can stop it, the scripted operator is asked to open it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "lectorxlsx.h"
#include "platform/programa.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "ui/dll_display.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ui/modexportarexcel.h"

namespace {

QString abierto()
{
    QString r;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            r = p.text;
    return r;
}

TEST(ExportacionTrasElInicio, DemoQueryGoesThroughTheBusyWindowAndIsOpened)
{
    Claves::setIteraciones(1000);
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("EXPORTA"), &error)) << error.toStdString();
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=EXPORTA;"));
        ASSERT_TRUE(cn.isOpen());
        DemoData::Opciones op;
        op.articulos = 29;   // and the demo's pricing, freight and composite examples
        op.guardaClave = Claves::Hash;
        ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();
    }
    testsupport::op().clear();
    Ganchos::lineaComando() = [] {
        return QStringLiteral("@Server=sqlite; @DbName=EXPORTA; @Usuario=ADMIN; @Password=admin; "
                              "@UsuarioLogeado=ADMIN; @Caja=1;");
    };
    Ganchos::ventanaArticulos() = [](const Ganchos::LlamadaVentana&) {};
    Articulos::Main();
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);

    // While the export runs, the busy window shows it.  The window repaints
    // at most every 50 ms, so what it holds is read after each of its calls.
    QStringList vistos;
    auto& aviso = ModExportarExcel::aviso();
    const auto programa = aviso.mostrar;
    std::function<void(const QString&)> alMostrar;
    aviso.mostrar = [&](const QString& l1, const QString& l2, const QString& l3) {
        if (alMostrar)
            alMostrar(l3);
        const bool cancelado = programa(l1, l2, l3);
        Dll_Display& d = ModGlobal::gDisplay();
        if (d.ventana())
            vistos << d.titulo() + QLatin1Char('|') + d.linea(2);
        return cancelado;
    };
    QString sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PRECIO1 FROM V_TARMENO ORDER BY IDARTICULO");
    ModExportarExcel::ExportarExcelPorRS(sql, true, QString(), QString(), QString(), nullptr, 0,
                                         QStringLiteral("PRECIO1"));
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_TRUE(vistos.back().startsWith(QLatin1String("Exportando a Excel|")));
    EXPECT_TRUE(vistos.back().endsWith(QLatin1String(" de 41"))) << vistos.back().toStdString();
    EXPECT_FALSE(ModGlobal::gDisplay().ventana());   // closed at the end

    const QString ruta = abierto();
    ASSERT_FALSE(ruta.isEmpty());
    const LectorXlsx x(ruta);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.celda("A1").valor.toString(), "IDARTICULO");
    EXPECT_EQ(x.celda("A1").relleno, "0000FF");
    EXPECT_EQ(x.celda("C3").relleno, "C0C0C0");
    EXPECT_EQ(x.celda("C3").tipo, CeldaXlsx::Numero);
    EXPECT_EQ(x.celda("C43").formula, "SUM(C2:C42)");
    QFile::remove(ruta);

    // The operator's cancel stops it: the rows so far are kept, no totals.
    testsupport::op().clear();
    alMostrar = [](const QString& l2) {
        if (l2 == QLatin1String("3 de 41"))
            ModGlobal::gDisplay().pulsaCancelar();
    };
    ModExportarExcel::ExportarExcelPorRS(sql, false, QString(), QString(), QString(), nullptr, 0,
                                         QStringLiteral("PRECIO1"));
    aviso.mostrar = programa;
    const LectorXlsx y(abierto());
    ASSERT_TRUE(y.ok());
    EXPECT_GE(y.ultimaFila(), 3);
    EXPECT_LE(y.ultimaFila(), 4);
    EXPECT_EQ(y.celda("C43").tipo, CeldaXlsx::Ninguna);
    QFile::remove(abierto());

    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    testsupport::op().clear();
}

}  // namespace
