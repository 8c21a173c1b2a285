// Between two items: the card cleared for a new item (keeping the entered
// values when "Mantener valores" is ticked), the detail locked or released,
// the detail cleared after a new code, and the user's price right.
#include "itemcard/frmtarmeno.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "data/modglobal_db.h"
#include "item/configventanaarticulo.h"
#include "item/planilla.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "platform/programa.h"
#include "platform/vbconv.h"
#include "core/modglobal.h"
#include "session/modglobal_sesion.h"

using namespace Qt::StringLiterals;


void frmTarmeno::AbrirRecordset(const QString& tablaActiva)
{
    abreRecordset(tablaActiva);
}

void frmTarmeno::Inicializa()
{
    // The keep-values box as it stands now: its stored value comes back at
    // the end, so the first clearing keeps values (the box's design value).
    const bool mantener = keepValues();
    // Every piece of item state the core knows is reset by the item
    // window's own routine (the categories with the rest).
    reiniciaParaNuevo(mantener);
    mSinEditar = {};
    AbrirRecordset(mTabla);
    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);

    const ConfigInicioArticulo c = ConfigInicioArticulo::lee(LectorCfgDatos(), &perfil());
    ChkRespetaPorcentaje->setChecked(c.RespetaPorcentaje);
    mMaestroArticuloCostoConIVA = c.MaestroArticuloCostoConIVA;

    VentanaComun::VaciaParaNuevo(*this, controlesDetalle(), mantener);
    InicializaDetalle();

    VentanaComun::FormaSegunConfiguracion(*this, c, VentanaComun::FormaDe(*this));
    mValidaFamilia = c.ValidaFamilia;
    Txt(u"UTILIDAD"_s)->setEnabled(!mClaseVenta.isEmpty());
    UtilidadEnabled();
    TxtDiasCaducidad->clear();
    ChkProduccion->setChecked(false);
    DetalleOn(false);
    InicializaGrids();

    // The stored choice; its change writes it back (a station without the
    // entry so gets "0").
    ChkLimpiar->setChecked(MantenerValores::lee() == 1);

    if (Txt(u"IdUnidad"_s)->text().trimmed().isEmpty())
        Txt(u"IdUnidad"_s)->setText(c.UnidadDefault);
    Txt(u"TasaIVA"_s)->setToolTip(u"Si no se informa una Alicuota, se tomará el "_s + c.PIVA + u" %"_s);
    SSTab1->setCurrentIndex(0);
    SSTab2->setCurrentIndex(0);
    panelImagen_->Limpia();
    VentanaComun::VaciaPaneles(*this, *this, VentanaComun::PanelesDe(*this), c.UsaTareas);
    CmdCotizar->setVisible(mCotizarBolsas);
    TxtCondicionMayor->clear();
    TxtCondicionClase->clear();
    TxtCondicionMayor1->clear();
    TxtCondicionClase1->clear();
    txtCodigoBarra->clear();
    SSTab3->setTabEnabled(1, false);
    SSTab3->setTabEnabled(2, false);
    SSTab3->setCurrentIndex(0);
    if (!ModGlobal::gMaderera) {
        SSTab3->setTabVisible(2, false);
        Chk(u"PIDEMEDIDAS"_s)->hide();
    }
    if (mRellenarCodigo && mAnchoCodigo > 0)
        txtFields[0]->setMaxLength(mAnchoCodigo);
    mDocumentos.assign(1, DocumentoRelacionado{});
    mArticuloDocumentos.clear();
    ListView1->clear();
    ChkIVA0->setChecked(false);
    // The mark-up of the class that holds the supplier's list price.
    const double clase = Vb::Val(mClaseListaProv);
    if (clase > 0 && clase <= 8)
        if (QLineEdit* t = Txt(u"Utl_P"_s + mClaseListaProv.trimmed()); t && !t->isHidden())
            t->hide();
    lbltitulo->setText(u"Actualizacion de articulos"_s);
    // The descriptions follow the emptied boxes.
    MuestraLeyendas();
}

VentanaComun::ControlesDetalle frmTarmeno::controlesDetalle()
{
    VentanaComun::ControlesDetalle c = VentanaComun::DetalleDe(*this);
    c.botones = {cmdTalles, CmdCotizar};
    c.limpia = [this](int modo) { Controles::LimpiaControles(this, modo); };
    return c;
}

void frmTarmeno::InicializaDetalle()
{
    // No box of the item shown outlives it.
    cierraEditores(false);
    VentanaComun::InicializaDetalle(*this, controlesDetalle(), keepValues());
}

void frmTarmeno::DetalleOn(bool on)
{
    // The code box goes first, before any other box changes: released, the
    // focus it leaves lands on no box (the card validates a box left);
    // locked, it takes the focus so that the focus does not wander through
    // the boxes as they are locked.  The search box laid under it goes
    // with it.
    if (on)
        BusquedaCodigo1->hide();
    txtFields[0]->setEnabled(!on);
    const QWidget* foco = QApplication::focusWidget();
    if (!on && foco && foco != txtFields[0] && isAncestorOf(foco))
        txtFields[0]->setFocus();
    VentanaComun::DetalleOn(*this, controlesDetalle(), on);
}

void frmTarmeno::DatosUsuario()
{
    const DerechoPrecios d = LeeDerechoPrecios(ModGlobal::gUsuarioLogeado);
    mModificaPrecios = d.modificaPrecios;
    LblUsuario->setText(d.encontrado ? d.etiqueta : QString());
}
