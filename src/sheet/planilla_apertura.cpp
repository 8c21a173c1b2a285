// The window's opening (connection, settings, mode, lists and templates),
// the user's price right, the keys it sees first, its sizes and its closing.
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <exception>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_negocio.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/estadoarticulo.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "session/modglobal_sesion.h"
#include "sheet/configplanilla.h"
#include "sheet/hojaplanilla.h"
#include "ui/barraestado.h"
#include "ui/estadoformulario.h"
#include "ui/estilos.h"
#include "ui/plantillas.h"

using namespace Qt::StringLiterals;

namespace {

// 15 twips make a pixel at 96 dpi. The division drops the remainder: px(975) is 65.
constexpr int px(int twips) { return twips / 15; }

constexpr int kF5 = Teclas::vbKeyF1 + 4;
constexpr int kF11 = Teclas::vbKeyF1 + 10;

// A step of the opening: a failure is passed over and the next step runs.
template <typename F>
void pasoApertura(F&& f)
{
    // The handler answers Ignore to any failure, so Nunca only fills the template's exception
    // parameter and is not caught here.
    struct Nunca {};
    ModGlobal::EjecutaPaso<Nunca>(f, [](long, const QString&) { return int(Msg::Ignore); });
}

}  // namespace

// VerificaConexion runs outside pasoApertura, so its failure is not passed over like those of the
// wrapped steps. It comes first because later steps, such as the price lists, read through the
// connection.
void Frm_PlanillaEdt::Form_Load()
{
    // Connection and log-in with the program's own command line; a log-in
    // given up ends the program there.
    QString cadena;
    ModGlobal::VerificaConexion(false, QString(), cadena, 3);

    pasoApertura([&] { Utilidades::PreparaFormulario(this, 0); });
    pasoApertura([&] { ModGlobal::AplicaIconoYBarra(this); });
    pasoApertura([&] { ModGlobal::AplicaEstiloFormulario(this, true, -1); });

    // Declared outside the step so that, if the read throws, the assignments below still run with
    // the values a new ConfigPlanilla holds.
    ConfigPlanilla c;
    pasoApertura([&] { c = ConfigPlanilla::lee(); });
    LblAviso->setVisible(c.AvisoRetail);
    pasoApertura([&] { ModGlobal::ArmaBarraEstado(sbStatusBar, QString()); });

    // Shortcuts to the grid control's inner widgets; until mGrilla is set, ColId answers -1.
    mGrilla = VlDbGrid1->MsFlexGrid;
    mTxtEdit = VlDbGrid1->txtEdit;
    // Shift with a click or an arrow marks the rows a command acts on.
    mGrilla->setExtiendeSeleccion(true);
    VlDbGrid1->setColumnas(true);

    // Classes are numbered from 1 to 8, while the settings array starts at 0.
    for (int n = 1; n <= 8; ++n)
        NomClase(n) = c.NomClase[size_t(n - 1)];
    mClasePrecioListaProv = c.ClasePrecioListaProv;
    mRetail = c.Retail;
    mClasePrecioVenta = c.ClasePrecioVenta;
    mConIva = c.ConIva;
    LBLAVISOIVA->setVisible(mConIva);
    mDecimales = c.Decimales;

    pasoApertura([&] {
        if (!ModGlobal::ValidaNombresClasesPrecio())
            operador().msgBox(u"Debe corregir los nombres asignados a las clases de precios, esto puede causar mal "
                              u"funcionamiento de las consultas de articulos"_s,
                              int(Msg::OkOnly) | Msg::Critical, u"Aviso al Operador!"_s);
    });

    UtilVel1->setReporteEnabled(false);
    UtilVel1->setCancelarEnabled(false);
    UtilVel1->setPlanillaEnabled(false);
    UtilVel1->setGrabarEnabled(false);

    mStkNivel1 = c.StkNivel[0];
    mStkNivel2 = c.StkNivel[1];
    mStkNivel3 = c.StkNivel[2];
    mStkNivel4 = c.StkNivel[3];

    pasoApertura([&] { DatosUsuario(); });

    const ModoPlanilla modo = ModoPlanilla::de(ModGlobal::gParametroAdicional);
    mSoloCodigosBarra = modo.soloCodigosBarra;
    if (mSoloCodigosBarra)
        setWindowTitle(u"SOLO PARA EDITAR CODIGOS DE BARRA"_s);
    mBorrador = modo.borrador;
    // The draft mode swaps commands instead of adding them. Its title is set last, so it wins if
    // the bar-code mode is on too. Hiding cmdArticulos also turns off F11, as Form_KeyDown tests
    // it.
    if (mBorrador) {
        setWindowTitle(u"Borrador de Cambios de Precios"_s);
        CmdCompletar->hide();
        CmdPreciosVenta->show();
        cmdArticulos->hide();
        Label2->hide();
        ChkAbajo->hide();
        cmdVerBorrador->show();
        frmOptStock->hide();
        cmdIncluirListas->show();
    }

    pasoApertura([&] { CargaListasPrecios(); });

    mCompletando = false;
    ChkUdCompra->setChecked(false);
    FrmUdCpra->hide();
    pasoApertura([&] { ModGlobal::ListaPlantillas(u"TROVANDA"_s, this); });
}

void Frm_PlanillaEdt::DatosUsuario()
{
    // A user without a row, or with no value stored, may change prices; a
    // read that fails grants nothing.
    const DerechoPrecios d = LeeDerechoPrecios(ModGlobal::gUsuarioLogeado);
    // If the read throws, both assignments are skipped and the right stays as it was before the
    // call.
    mModificaPrecio = d.modificaPrecios;
    LblUsuario->setText(d.etiqueta);
}

void Frm_PlanillaEdt::CargaListasPrecios()
{
    // Emptied first so that a second call does not repeat the lists; this also drops the ticks.
    lstListas->clear();
    lstListas->setColumnWidth(0, std::max(0, lstListas->width() - px(300)));
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    QString sql = u"SELECT * FROM V_MA_PRECIOSCAB WHERE TIPOLISTA='V' ORDER BY IDLISTA"_s;
    db.AbrirRecordset(sql, rs, &db.gCnn(), 0, 1, -1, true);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString id = Utilidades::ValorCampo(rs.value(u"idLista"_s)).toString().trimmed();
        const QString nombre = Utilidades::ValorCampo(rs.value(u"Nombre"_s)).toString().trimmed();
        // The id is written twice: once to be seen, and again after 100 blanks, out of sight, for
        // ListasPlanilla::Condicion, which takes the last ten characters. For list "1" those are
        // nine blanks and "1", trimmed back to "1".
        auto* item = new QTreeWidgetItem(lstListas, {id + u" - "_s + nombre + QString(100, u' ') + id});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An explicit state is needed for the check box to be drawn; each list starts unticked.
        item->setCheckState(0, Qt::Unchecked);
    }
    db.CierraRecordset(rs);
}

int Frm_PlanillaEdt::ColId(const QString& Titulo) const
{
    return mGrilla ? HojaPlanilla::ColId(*mGrilla, Titulo) : -1;
}

void Frm_PlanillaEdt::Form_Resize()
{
    // A resize that arrives before these controls exist has nothing to place.
    if (!VlDbGrid1 || !sbStatusBar)
        return;
    const int ancho = width();
    const int alto = height();
    const int barra = px(975);
    UtilVel1->setGeometry(0, 0, ancho, barra);

    // The band of the filters, the commands and the templates, as high as
    // the tallest of them.
    const int arriba = barra + 2;
    const int banda = std::max({Frame2->sizeHint().height(), Frame1->sizeHint().height(),
                                FrmPlantillas->sizeHint().height()});
    // The filters take what the commands and the templates leave.
    const int margen = px(60);
    const int anchoPlantillas = FrmPlantillas->sizeHint().width();
    const int anchoComandos = Frame1->sizeHint().width();
    // Four margins are taken off: the left edge, the two gaps and the right edge. With a width of
    // 1200, commands of 200 and templates of 250, the filters get 1200 - 200 - 250 - 16 = 734. In
    // a narrow window they stop at their minimum width and the other frames run past the right
    // edge.
    const int anchoFiltros = std::max(Frame2->minimumSizeHint().width(),
                                      ancho - anchoComandos - anchoPlantillas - 4 * margen);
    Frame2->setGeometry(margen, arriba, anchoFiltros, banda);
    // QRect::right() is the last pixel inside the frame, so 1 is added to reach the first free
    // one.
    Frame1->setGeometry(Frame2->geometry().right() + 1 + margen, arriba, anchoComandos, banda);
    FrmPlantillas->setGeometry(Frame1->geometry().right() + 1 + margen, arriba, anchoPlantillas, banda);

    const int estado = sbStatusBar->sizeHint().height();
    sbStatusBar->setGeometry(0, alto - estado, ancho, estado);

    // The grid: the window less the bar, the command area, the status bar
    // and the room of the notices under it.
    const int gAlto = alto - barra - Frame1->height() - estado - px(1200);
    const int gAncho = ancho - px(120);
    const int gArriba = arriba + banda + px(60);
    // In a window too small for it the grid keeps its former geometry, and what follows is placed
    // from that.
    if (gAlto > 0 && gAncho > 0)
        VlDbGrid1->setGeometry(px(60), gArriba, gAncho, gAlto);

    const int abajo = VlDbGrid1->geometry().bottom() + px(60);
    const int linea = Label2->sizeHint().height() + 2;
    Label2->setGeometry(px(120), abajo, Label2->sizeHint().width(), linea);
    // At least 300 pixels wide (pixels here, not twips) and held to the right edge, but its left
    // side does not go below px(120).
    LblUsuario->setGeometry(std::max(px(120), ancho - px(120) - std::max(LblUsuario->sizeHint().width(), 300)), abajo,
                            std::max(LblUsuario->sizeHint().width(), 300), linea);
    LblUsuario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblAviso->setGeometry(px(120), abajo + linea, LblAviso->sizeHint().width(), linea);
    LBLAVISOIVA->setGeometry(LblAviso->geometry().right() + px(300), abajo + linea, LBLAVISOIVA->sizeHint().width(),
                             linea);

    const QRect g = VlDbGrid1->geometry();
    // The panel is laid over the grid's right side, 300 pixels wide or the grid's whole width if
    // that is less.
    const int panel = std::min(g.width(), px(4500));
    frmIncluirListas->setGeometry(g.right() - panel, g.top(), panel, g.height());
    // Placed 60 pixels above the grid's bottom, but not above its top. It is as wide as its
    // contents need and at least 600 pixels, unless the grid is narrower.
    FrmUdCpra->setGeometry(g.left() + px(150), std::max(g.top(), g.bottom() - FrmUdCpra->sizeHint().height() - px(900)),
                           std::min(g.width(), std::max(FrmUdCpra->sizeHint().width(), px(9000))),
                           FrmUdCpra->sizeHint().height());
}

void Frm_PlanillaEdt::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // F12 and F11 are tested before the search box, so they act while it is open too.
    if (KeyCode == Teclas::vbKeyF12) {
        cmdEditar->click();
        return;
    }
    if (KeyCode == kF11) {
        // A hidden button means the command is not offered in this mode; the key is then used up
        // without effect.
        if (!cmdArticulos->isHidden())
            cmdArticulos->click();
        return;
    }
    if (!BusquedaCodigo1->isHidden()) {
        // With the search box open only F5 acts: what was typed in it goes
        // to the filter box, then the look-up.
        if (KeyCode != kF5)
            return;
        // No filter box may be active, so the index is checked against the array's 15 places and
        // the box for null before the text is handed over.
        if (mIndiceFiltro >= 0 && mIndiceFiltro < 15 && txtFields[mIndiceFiltro])
            txtFields[mIndiceFiltro]->setText(BusquedaCodigo1->TextoIngresado);
    }
    // KeyCode is a reference; passing a copy keeps a change made by KeyAnalisis from reaching the
    // caller.
    int codigo = KeyCode;
    UtilVel1->KeyAnalisis(codigo);
}

void Frm_PlanillaEdt::Form_Unload(int& Cancel)
{
    // Thrown out of EjecutaPaso when the answer to an error is to stop. It is local, so the catch
    // below takes nothing but that.
    struct Salida {};
    Utilidades util;
    const auto dialogo = [&util](long numero, const QString& descripcion) {
        return util.MuestraError(int(numero), descripcion, 18, u"Form_Unload"_s);
    };
    try {
        // The last values are written to the database before the session ends. Stopping at the
        // second step keeps the window open with those values already saved.
        ModGlobal::EjecutaPaso<Salida>(
            [&] { ModGlobal::GrabaUltimosValoresDB(this, ModGlobal::gParametroAdicional, QString(), false); }, dialogo);
        ModGlobal::EjecutaPaso<Salida>([] { ModGlobal::FinDeSesion(); }, dialogo);
    } catch (const Salida&) {
        // The operator stopped the closing: the window stays.
        Cancel = 1;
        return;
    }
    // Reached when neither step was stopped, including after an error the operator chose to pass
    // over.
    hide();
    Programa::Terminar(0);
}
