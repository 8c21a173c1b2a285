// articulos-ficha and articulos on one demo, driven with keys on the tab
// "Insumos" of COMBO-ASADO: a supply quantity that is not above 0 is
// refused when its cell is left and no supply line is lost by the save;
// the task minutes are read as every typed amount ("1.234,50" is 1234,5 in
// both programs), below 0 refused, and an emptied minutes cell refused; a
// cell left by a click on another control of the window is entered there.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../itemwindow/teclado_util.h"
#include "salidasceldas.h"
#include "../itemwindow/volcado_util.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/flexgrid.h"
#include "platform/vbconv.h"
#include "programa_util.h"

namespace {

using fichatest::foco;

std::string diferencias(const QStringList& antes)
{
    return volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString();
}

QStringList filas(const char* sql) { return volcadotest::Volcado().filter(QString::fromLatin1(sql)); }

// The messages shown since the last clear, the cost-change confirmation
// left out.
QStringList mensajes()
{
    QStringList r;
    for (const auto& p : testsupport::op().prompts())
        if (p.text != QLatin1String("FrmConfirmar"))
            r << p.text;
    testsupport::op().clear();
    return r;
}

// One of the two programs with COMBO-ASADO shown on its tab "Insumos".
struct Programa {
    const char* nombre;
    QWidget* ventana = nullptr;
    QTabWidget* pestanas = nullptr;
    bool* error = nullptr;
    bool* mostrado = nullptr;   // a stored item is shown (mModificacion)
    std::function<void()> abreCombo;
    QLineEdit* codigo = nullptr;
    QLineEdit* descripcion = nullptr;
};

class InsumosTareasPrograma : public fichatest::ProgramaDemo {
protected:
    InsumosTareasPrograma() : ProgramaDemo("INSUMOSTECLA") {}

    // The card (tarjeta) or the item window started on the demo, the
    // combo typed and its tab "Insumos" clicked.
    Programa abre(bool tarjeta)
    {
        delete FichaArticulos::actual();
        Programa p{tarjeta ? "ficha" : "ventana"};
        if (tarjeta) {
            frmTarmeno* w = arrancaActiva({});
            if (!w)
                return p;
            p = {p.nombre, w, w->SSTab1, &w->mError, &w->mModificacion,
                 [w] { fichatest::abrePorCodigo(*w, QStringLiteral("COMBO-ASADO")); }, w->txtFields[0],
                 w->Txt(QStringLiteral("descripcion"))};
        } else {
            FrmTarmenoSuper* w = ventanatest::arrancaPrograma(base_);
            if (!w)
                return p;
            QApplication::setActiveWindow(w);
            p = {p.nombre, w, w->SSTab1, &w->mError, &w->mModificacion,
                 [w] { ventanatest::tecleaCodigo(*w, QStringLiteral("COMBO-ASADO")); }, w->txtFields[0],
                 w->Txt(QStringLiteral("Descripcion"))};
            ventana_.reset(w);
        }
        p.abreCombo();
        muestraInsumos(p);
        testsupport::op().clear();
        return p;
    }
    static void muestraInsumos(Programa& p)
    {
        QTabBar* barra = p.pestanas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
        QApplication::processEvents();
    }
    // The cell clicked, then `texto` typed over it as the clerk does: a
    // first printable key opens the editor with it; an empty text opens
    // the editor with the cell's text (a double click) and erases it.  Then `salida`.
    static QLineEdit* teclea(Programa& p, const char* grilla, const char* editor, int fila, int col,
                             const QString& texto, Qt::Key salida = Qt::Key_Return)
    {
        auto* g = p.ventana->findChild<FlexGrid*>(QString::fromLatin1(grilla));
        auto* caja = p.ventana->findChild<QLineEdit*>(QString::fromLatin1(editor));
        if (!g || !caja)
            return nullptr;
        // A save that left the item (the card starts a new one) or its
        // tab: the clerk types the code and clicks the tab again.
        if (!*p.mostrado) {
            p.abreCombo();
            testsupport::op().clear();
        }
        if (!g->isVisible())
            muestraInsumos(p);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
        QApplication::processEvents();
        if (texto.isEmpty()) {
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, col)).center());
            QApplication::processEvents();
            caja->selectAll();
            QTest::keyClick(caja, Qt::Key_Backspace);
        } else {
            // The first key opens the editor, which takes the rest.
            ventanatest::teclea(g, texto.left(1));
            ventanatest::teclea(caja, texto.mid(1));
        }
        QTest::keyClick(caja, salida);
        QApplication::processEvents();
        return caja;
    }
    // The grid on the tab shown; null when the program did not start.
    static FlexGrid* rejilla(const Programa& p, const char* nombre)
    {
        auto* g = p.ventana ? p.ventana->findChild<FlexGrid*>(QString::fromLatin1(nombre)) : nullptr;
        return g && g->isVisible() ? g : nullptr;
    }
    void TearDown() override
    {
        ventana_.reset();
        ProgramaDemo::TearDown();
    }

    std::unique_ptr<FrmTarmenoSuper> ventana_;
};

// "Cant." of the first supply line: -5 or 0 with Enter is refused at once
// and the cell keeps its stored quantity; F2 with the refused text still in
// the box gives it up without telling it again and writes nothing.  A valid typed quantity read
// with its grouping is stored as 1234,5.
TEST_F(InsumosTareasPrograma, ASupplyQuantityNotAboveZeroIsRefusedAndNoLineIsLost)
{
    for (const bool tarjeta : {true, false}) {
        Programa p = abre(tarjeta);
        SCOPED_TRACE(p.nombre);
        FlexGrid* g = rejilla(p, "MSFlexGrid2");
        ASSERT_TRUE(g);
        const QString guardada = g->TextMatrix(1, 3);
        const QStringList antes = volcadotest::Volcado();
        for (const char* valor : {"-5", "0"}) {
            SCOPED_TRACE(valor);
            QLineEdit* caja = teclea(p, "MSFlexGrid2", "TxtEdit2", 1, 3, QString::fromLatin1(valor));
            ASSERT_TRUE(caja);
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La cantidad debe ser mayor a 0.")});
            EXPECT_FALSE(caja->isHidden());
            EXPECT_EQ(g->TextMatrix(1, 3), guardada);
            // Told once: F2 gives the refused text up and writes nothing.
            QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
            EXPECT_EQ(mensajes(), QStringList{});
            EXPECT_EQ(diferencias(antes), "");
            EXPECT_TRUE(caja->isHidden());
            EXPECT_EQ(g->TextMatrix(1, 3), guardada);
        }
        // Read with its grouping, into the cell and the save, every line kept.
        ASSERT_TRUE(teclea(p, "MSFlexGrid2", "TxtEdit2", 1, 3, QStringLiteral("1.234,50")));
        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("1234,50"));
        const int lineas = filas("V_MA_INSUMOS").size();
        QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_FALSE(*p.error);
        const QStringList insumos = filas("V_MA_INSUMOS");
        EXPECT_EQ(insumos.size(), lineas);
        EXPECT_EQ(insumos.filter(QRegularExpression(QStringLiteral("CANTIDAD=1234\\.5(,|$)"),
                                                     QRegularExpression::CaseInsensitiveOption))
                      .size(),
                  1) << insumos.join('\n').toStdString();
    }
}

// "Minutos" of the first task: "1.234,50" is 1234,5 in both programs, in
// the cell and in the row; -5 and an emptied cell are refused and nothing
// is written.
TEST_F(InsumosTareasPrograma, TaskMinutesAreReadAsEveryTypedAmount)
{
    for (const bool tarjeta : {true, false}) {
        Programa p = abre(tarjeta);
        SCOPED_TRACE(p.nombre);
        FlexGrid* g = rejilla(p, "MSFlexGrid4");
        ASSERT_TRUE(g);
        ASSERT_EQ(g->TextMatrix(1, 0).trimmed(), QStringLiteral("1"));
        const QString guardados = g->TextMatrix(1, 2);
        const QStringList antes = volcadotest::Volcado();
        const struct {
            const char* valor;
            const char* mensaje;
        } rechazos[] = {{"", " Debe informar los Minutos!"},
                        {"-5", "El valor de Minutos no puede ser negativo."},
                        {"abc", "Debe ingresar un valor numérico!!!"}};
        for (const auto& r : rechazos) {
            SCOPED_TRACE(r.valor);
            QLineEdit* caja = teclea(p, "MSFlexGrid4", "txtEdit3", 1, 2, QString::fromLatin1(r.valor));
            ASSERT_TRUE(caja);
            EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(r.mensaje)});
            EXPECT_FALSE(caja->isHidden());
            QTest::keyClick(caja, Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_EQ(g->TextMatrix(1, 2), guardados);
            QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
            mensajes();
            EXPECT_EQ(diferencias(antes), "");
        }
        ASSERT_TRUE(teclea(p, "MSFlexGrid4", "txtEdit3", 1, 2, QStringLiteral("1.234,50")));
        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("1234,50"));
        QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
        EXPECT_EQ(mensajes(), QStringList{});
        const QStringList tareas = filas("V_MA_INSUMOSTAREAS");
        EXPECT_EQ(tareas.filter(QRegularExpression(QStringLiteral("MINUTOS=1234\\.5(,|$)"),
                                                   QRegularExpression::CaseInsensitiveOption))
                      .size(),
                  1) << tareas.join('\n').toStdString();
        EXPECT_EQ(tareas.size(), 2);
    }
}

// The card's amount cells (a supply's "Cant.", a task's "Minutos"), each
// value typed (the stored text, typed amounts, a slip, an emptied cell) and
// left by each key, then saved with F2, the whole database compared: the
// cell ends stored as typed, refused with one message and nothing written,
// dropped by Esc, or untouched with nothing written; the box always closes.
TEST_F(InsumosTareasPrograma, EveryCardAmountCellIsStoredAsTypedRefusedDroppedOrLeftAlone)
{
    Programa p = abre(true);
    ASSERT_TRUE(p.ventana);
    const struct {
        const char* grilla;
        const char* editor;
        int col;
        const char* columna;
    } celdas[] = {{"MSFlexGrid2", "TxtEdit2", 3, "CANTIDAD"}, {"MSFlexGrid4", "txtEdit3", 2, "MINUTOS"}};
    for (const auto& c : celdas)
        for (const char* v : salidasceldas::kValores)
            for (const auto& s : salidasceldas::kSalidas) {
                SCOPED_TRACE(std::string(c.columna) + " [" + (v ? v : "as stored") + "] " + s.nombre);
                if (!*p.mostrado)
                    p.abreCombo();
                auto* g = p.ventana->findChild<FlexGrid*>(QString::fromLatin1(c.grilla));
                auto* caja = p.ventana->findChild<QLineEdit*>(QString::fromLatin1(c.editor));
                ASSERT_TRUE(g && caja);
                if (!g->isVisible())
                    muestraInsumos(p);
                mensajes();
                const QStringList antes = volcadotest::Volcado();
                ventanatest::tecleaEnCelda(g, g->model()->index(1, c.col), v, p.ventana);
                ASSERT_FALSE(caja->isHidden());
                const QString tecleado = caja->text();
                // another control: the tab beside "Insumos" (the barcode
                // box, the one box in sight, asks for a code when a
                // refusal takes the keyboard back from it empty)
                if (s.control)
                    ventanatest::otraPestana(*p.ventana, g);
                else if (s.tecla == Qt::Key_unknown)
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                      g->visualRect(g->model()->index(1, 1)).center());
                else
                    QTest::keyClick(caja, s.tecla, s.mod);
                QApplication::processEvents();
                if (!caja->isHidden())
                    EXPECT_EQ(s.tecla, Qt::Key_Return) << "only Enter keeps a refused value open";
                if (s.tecla != Qt::Key_F2) {
                    QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
                    QApplication::processEvents();
                }
                EXPECT_TRUE(caja->isHidden());
                const QStringList dichos = mensajes();
                const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
                if (!v || s.tecla == Qt::Key_Escape) {
                    EXPECT_EQ(dichos, QStringList{});
                    EXPECT_EQ(cambios, QStringList{});
                } else if (!dichos.isEmpty()) {
                    EXPECT_EQ(dichos.size(), 1) << dichos.join(" / ").toStdString();
                    EXPECT_EQ(cambios, QStringList{});
                } else {
                    bool ok = false;
                    const double importe = Vb::typedAmount(tecleado, &ok).toDouble();
                    ASSERT_TRUE(ok) << tecleado.toStdString();
                    const QRegularExpression guardado(QString::fromLatin1(c.columna) + QStringLiteral("=")
                                                          + QRegularExpression::escape(QString::number(importe, 'g', 15))
                                                          + QStringLiteral("(,|$)"),
                                                      QRegularExpression::CaseInsensitiveOption);
                    // The value may be the one the previous key stored.
                    const QStringList despues = volcadotest::Volcado();
                    EXPECT_EQ(despues.filter(guardado).size(), 1) << cambios.join('\n').toStdString();
                    EXPECT_EQ(cambios.filter(guardado).size(), cambios.isEmpty() ? 0 : 1);
                }
            }
}

// A new supply code typed over a line that has its quantity (COMBO-ASADO's
// fourth line, 4 units): the line's amount is that quantity of the new
// supply, and F2 stores the line with it.  The card puts item 5 there
// (146,25 each), then the item window item 10 (192,50 each).
TEST_F(InsumosTareasPrograma, ANewSupplyOnALineIsPricedForItsQuantity)
{
    for (const auto& [tarjeta, codigo, importe] : {std::tuple{true, "5", 585.0}, std::tuple{false, "10", 770.0}}) {
        Programa p = abre(tarjeta);
        SCOPED_TRACE(p.nombre);
        FlexGrid* g = rejilla(p, "MSFlexGrid2");
        ASSERT_TRUE(g);
        ASSERT_EQ(Vb::typedAmount(g->TextMatrix(4, 3)), Currency(4));
        ASSERT_TRUE(teclea(p, "MSFlexGrid2", "TxtEdit2", 4, 0, QString::fromLatin1(codigo)));
        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_EQ(g->TextMatrix(4, 0).trimmed(), QString::fromLatin1(codigo));
        EXPECT_EQ(g->TextMatrix(4, 2), g->TextMatrix(1, 2));   // its unit as the other lines show theirs
        EXPECT_EQ(Vb::typedAmount(g->TextMatrix(4, 4)), Currency(importe)) << g->TextMatrix(4, 4).toStdString();
        QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
        EXPECT_EQ(mensajes(), QStringList{});
        EXPECT_FALSE(*p.error);
        const QStringList linea = filas("V_MA_INSUMOS").filter(
            QRegularExpression(QStringLiteral("IDARTICULOINSUMO= +") + QString::fromLatin1(codigo) + u',',
                               QRegularExpression::CaseInsensitiveOption));
        ASSERT_EQ(linea.size(), 1) << filas("V_MA_INSUMOS").join('\n').toStdString();
        EXPECT_TRUE(linea[0].contains(QRegularExpression(QStringLiteral("CANTIDAD=4(\\.0)?(,|$)"),
                                                         QRegularExpression::CaseInsensitiveOption)))
            << linea[0].toStdString();
    }
}

// A supply's "Cant.", a task's "Minutos" and the custom field "Temporada"
// typed in both programs and left by a click on another control of the
// window (the description box, or the barcode box where the description is
// on another tab; another tab of the window), then F2, the whole database
// compared: the box closes at the click, its text entered into its cell as
// Enter enters it and stored by F2 into COMBO-ASADO; a refused quantity is
// told once, its cell given back its stored text and nothing written.  (The
// refusal gives the keyboard back to the refused cell, so it leaves the
// barcode box, whose leaving empty asks for a code: the tab is clicked.)
TEST_F(InsumosTareasPrograma, ACellLeftForAnotherControlIsEnteredOrRefusedAndItsBoxCloses)
{
    const struct {
        const char* grilla;
        const char* editor;
        int fila, col;
        const char* valores[2][2];   // by program, then by the control clicked
        const char* guardado;        // the column as the dump shows it, %1 the value
        const char* mensaje;         // a refusal's message, the tab clicked alone
    } celdas[] = {
        {"MSFlexGrid2", "TxtEdit2", 1, 3, {{"2,5", "3,5"}, {"4,5", "5,5"}}, "CANTIDAD=%1", nullptr},
        {"MSFlexGrid4", "txtEdit3", 1, 2, {{"7,5", "8,5"}, {"9,5", "10,5"}}, "MINUTOS=%1", nullptr},
        {"MSFlexGrid5", "txtEdit", 1, 1, {{"INVIERNO", "VERANO"}, {"OTONO", "PRIMAVERA"}}, "P_TEMPORADA=%1", nullptr},
        {"MSFlexGrid2", "TxtEdit2", 1, 3, {{"-5", "-5"}, {"-5", "-5"}}, nullptr, "La cantidad debe ser mayor a 0."},
    };
    for (const bool tarjeta : {true, false}) {
        Programa p = abre(tarjeta);
        ASSERT_TRUE(p.ventana && p.descripcion);
        auto* barras = p.ventana->findChild<QLineEdit*>(QStringLiteral("txtCodigoBarra"));
        ASSERT_TRUE(barras);
        for (const auto& c : celdas)
            for (const bool pestana : {false, true}) {
                if (c.mensaje && !pestana)
                    continue;
                const char* valor = c.valores[tarjeta ? 0 : 1][pestana ? 1 : 0];
                SCOPED_TRACE(std::string(p.nombre) + " " + c.grilla + " [" + valor + "] "
                             + (pestana ? "another tab" : "a box"));
                if (!*p.mostrado)
                    p.abreCombo();
                auto* g = p.ventana->findChild<FlexGrid*>(QString::fromLatin1(c.grilla));
                auto* caja = p.ventana->findChild<QLineEdit*>(QString::fromLatin1(c.editor));
                ASSERT_TRUE(g && caja);
                ventanatest::muestraPestana(*p.ventana, g);
                ASSERT_TRUE(g->isVisible());
                mensajes();
                const QString guardada = g->TextMatrix(c.fila, c.col);
                const QStringList antes = volcadotest::Volcado();
                ventanatest::tecleaEnCelda(g, g->model()->index(c.fila, c.col), valor, p.ventana);
                ASSERT_FALSE(caja->isHidden());
                ASSERT_EQ(caja->text(), QString::fromLatin1(valor));
                if (pestana) {
                    ventanatest::otraPestana(*p.ventana, g);
                    EXPECT_FALSE(g->isVisible());
                } else {
                    QLineEdit* otra = p.descripcion->isVisible() ? p.descripcion : barras;
                    ASSERT_TRUE(otra->isVisible() && otra->isEnabled());
                    QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
                    QApplication::processEvents();
                    EXPECT_EQ(QApplication::focusWidget(), otra);
                }
                EXPECT_TRUE(caja->isHidden());
                const QStringList dichos = mensajes();
                EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{});
                if (c.mensaje) {
                    EXPECT_EQ(dichos, QStringList{QString::fromUtf8(c.mensaje)});
                    EXPECT_EQ(g->TextMatrix(c.fila, c.col), guardada);
                } else {
                    EXPECT_EQ(dichos, QStringList{});
                    // shown in the cell's own form ("2,50" for "2,5")
                    const QString celda = g->TextMatrix(c.fila, c.col).trimmed();
                    bool numero = false;
                    const Currency tecleado = Vb::typedAmount(QString::fromLatin1(valor), &numero);
                    if (numero)
                        EXPECT_EQ(Vb::typedAmount(celda), tecleado) << celda.toStdString();
                    else
                        EXPECT_EQ(celda, QString::fromLatin1(valor));
                }
                QTest::keyClick(foco(*p.ventana), Qt::Key_F2);
                QApplication::processEvents();
                EXPECT_EQ(mensajes(), QStringList{});
                EXPECT_FALSE(*p.error);
                const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
                if (!c.guardado) {
                    EXPECT_EQ(cambios, QStringList{});
                    continue;
                }
                const QString dato = QString::fromLatin1(valor).replace(u',', u'.');
                const QRegularExpression escrito(QRegularExpression::escape(QString::fromLatin1(c.guardado).arg(dato))
                                                     + QStringLiteral("\\s*(,|$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
                EXPECT_EQ(cambios.filter(QStringLiteral("+ ")).filter(escrito).size(), 1)
                    << cambios.join('\n').toStdString();
            }
    }
}

}  // namespace
