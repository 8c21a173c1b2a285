// The window's set-up: settings, the first reset, the item named by the
// caller, the user's price right and the command bar.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "item/configventanaarticulo.h"
#include "item/tablacampos.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "ui/barraestado.h"
#include "ui/estilos.h"
#include "variants/catalogotallescolores.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::Form_Load()
{
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    BusquedaCodigo1->hide();
    BusquedaCodigo2->hide();
    ModGlobal::AplicaIconoYBarra(this);
    InicializaGrids();
    ModGlobal::ArmaBarraEstado(sbStatusBar, QString());

    const ConfigCargaArticulo c = ConfigCargaArticulo::lee();
    aplicaConfiguracion(c);
    ModGlobal::gTipoEAN = c.TipoEAN;
    if (c.PreciosPorBorrador) {
        pBorrador = true;
        Articulos::gBorrador = true;
    }

    // No categories yet: set before the first item is shown, never after
    // (the item's categories would be lost by its first save).
    alCargar();
    Inicializa();

    // The item named on the command line is loaded once the currency list
    // and the item recordset are ready (below), so that the display takes
    // its currency and its row.
    const QString delComando = CodigoDeLineaComando(Ganchos::lineaComando()());

    CargaTallesColores();
    CargaMoneda();
    AbrirRecordset(mTabla);
    AsignarPersonalizados(MSFlexGrid5, *mRsArticulo, false);
    if (!delComando.isEmpty()) {
        txtFields[0]->setText(delComando);
        SimulaEnterCodigo();
    }

    mConsultaPorCodigo = c.ConsultaPorCodigo;
    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);
    LblUsuario->setText(ModGlobal::gUsuarioLogeado.isEmpty() ? ModGlobal::gEstacion : ModGlobal::gUsuarioLogeado);
    mClaseListaProv = mConfig.ClaseListaProv;

    if (c.SinMultiplesDescuentos) {
        LblDescuentos->hide();
        LblRecargos->hide();
        for (int i = 1; i <= 8; ++i)
            if (QLineEdit* t = Txt(u"Dto"_s + QString::number(i)))
                t->hide();
        for (int i = 1; i <= 3; ++i)
            if (QLineEdit* t = Txt(u"Rec"_s + QString::number(i)))
                t->hide();
    }

    const bool e = c.ImputacionPorArticulo;
    for (const char* campo : {"CuentaContable", "CuentaContableC"}) {
        const QString col = QString::fromLatin1(campo);
        const int d = TablaCampos::indice(TablaCampos::lblDesc(), col);
        if (d >= 0)
            lblDesc[d]->setEnabled(e);
        Txt(col)->setVisible(e);
    }
    lblLabels[9]->setEnabled(e);
    lblLabels[10]->setEnabled(e);

    const QString delParametro = CodigoDeParametroAdicional(ModGlobal::gParametroAdicional);
    if (!delParametro.isEmpty()) {
        txtFields[0]->setText(delParametro);
        SimulaEnterCodigo();
    }

    MSFlexGrid6->hide();
    mUsaComodato = c.UsaComodato;
    Chk(u"ENCOMODATO"_s)->setVisible(mUsaComodato);
    SSTab2->setCurrentIndex(0);
    mTheme = c.Theme;
    UtilVel1->setTheme(c.Theme);
    TxtDesde->setText(ModGlobal::FechaServidor().date().addDays(-30).toString(u"dd/MM/yy"_s));
    UtilVel1->setGroupBreakAfterTag(u"CERRAR"_s);
    UtilVel1->setGroupGap(460);
    UtilVel1->AddItem(u"CARGARAPIDA"_s, u"Carga Rapida"_s, u"CARGA RAPIDA"_s);
    // The variants of the item: "Lados" in the side wording.
    UtilVel1->AddItem(u"TALLES"_s, CatalogoTallesColores::usaLados() ? u"Lados"_s : u"Talles / Colores"_s,
                      u"TALLES / COLORES"_s);
    UtilVel1->AjustaAlAncho();
    // The window opens with the cursor in the code box, ready for a code
    // (an item given with the parameter has placed it already).
    if (!mModificacion && !mAlta)
        txtFields[0]->setFocus();
}

void FrmTarmenoSuper::SimulaEnterCodigo()
{
    int tecla = Teclas::vbKeyReturn;
    txtFields_KeyDown(0, tecla, 0);
}

void FrmTarmenoSuper::DatosUsuario()
{
    const DerechoPrecios d = LeeDerechoPrecios(ModGlobal::gUsuarioLogeado);
    mModificaPrecios = d.modificaPrecios;
    LblUsuario->setText(d.etiqueta);
    if (d.encontrado)
        ModGlobal::gUsuarioLogeado = d.nombre;
}

void FrmTarmenoSuper::AbrirRecordset(const QString& tablaActiva)
{
    abreRecordset(tablaActiva);
}
