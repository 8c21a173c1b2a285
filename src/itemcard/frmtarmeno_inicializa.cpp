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
    AbrirRecordset(mTabla);
    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);

    const ConfigInicioArticulo c = ConfigInicioArticulo::lee(LectorCfgDatos(), &perfil());
    ChkRespetaPorcentaje->setChecked(c.RespetaPorcentaje);
    mMaestroArticuloCostoConIVA = c.MaestroArticuloCostoConIVA;

    if (!mantener) {
        for (QCheckBox* k : ChkFields)
            k->setChecked(false);
        Controles::LimpiaControles(this);
        if (CmbMoneda->isVisible() && CmbMoneda->count() > 0)
            CmbMoneda->setCurrentIndex(0);
    } else {
        for (const char* campo : {"CODIGOBARRA", "CodigoBarraDun", "CodigoArtProveedor"})
            Txt(QString::fromLatin1(campo))->clear();
    }
    if (mRsArticulo && mRsArticulo->isOpen()) {
        const QList<QWidget*> cajas(std::begin(txtFields), std::end(txtFields));
        Controles::PreparaControles(cajas, Planilla::ColumnasDe(*mRsArticulo));
    }
    InicializaDetalle();

    Chk(u"UsaSerie"_s)->setVisible(!c.OcultaSerie);
    Chk(u"UsaLote"_s)->setVisible(!c.OcultaLote);
    Chk(u"Exento"_s)->setVisible(!c.OcultaExento);
    mValidaFamilia = c.ValidaFamilia;
    lblNombreArticulo->setText(c.NombreArticulos);
    mClaseVenta = c.ClaseVenta;
    Txt(u"UTILIDAD"_s)->setEnabled(!mClaseVenta.isEmpty());
    UtilidadEnabled();
    for (int i = 0; i < 8; ++i)
        lblClase[i]->setText(QString::number(i + 1) + u": "_s + NOM_PCLASE[size_t(i)]);
    TxtDiasCaducidad->clear();
    ChkProduccion->setChecked(false);
    if (mClase2ConIVA) {
        lblClase[0]->setText(lblClase[0]->text().trimmed() + u" NETO"_s);
        lblClase[1]->setText(lblClase[1]->text().trimmed() + u" C/IVA"_s);
    }
    CmdAumentoGlobal->setText(c.NombreAumentoGlobal);
    lbRubro->setText(c.NombreRubro);
    DetalleOn(false);
    InicializaGrids();

    // The stored choice; its change writes it back (a station without the
    // entry so gets "0").
    ChkLimpiar->setChecked(MantenerValores::lee() == 1);

    if (Txt(u"IdUnidad"_s)->text().trimmed().isEmpty())
        Txt(u"IdUnidad"_s)->setText(c.UnidadDefault);
    Txt(u"TasaIVA"_s)->setToolTip(u"Si no se informa una Alicuota, se tomará el "_s + c.PIVA + u" %"_s);
    if (mClase2ConIVA)
        Txt(u"PRECIO1"_s)->setStyleSheet(u"QLineEdit { background-color: #00ffff; }"_s);
    SSTab1->setCurrentIndex(0);
    SSTab2->setCurrentIndex(0);
    panelImagen_->Limpia();
    MSFlexGrid1->Clear();
    lblCosto->clear();
    chkCosto->setChecked(false);
    ChkInsumosPorPorcentaje->setChecked(false);
    CmdCotizar->setVisible(mCotizarBolsas);
    for (QLineEdit* t : TxtCoeficiente)
        t->setText(u"0"_s);
    TxtCondicionMayor->clear();
    TxtCondicionClase->clear();
    TxtCondicionMayor1->clear();
    TxtCondicionClase1->clear();
    txtCodigoBarra->clear();
    if (!c.UsaTareas) {
        lblTareas->hide();
        MSFlexGrid4->hide();
        MSFlexGrid2->setMinimumHeight(std::max(0, height() - 2800 / 15));
    }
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

void frmTarmeno::InicializaDetalle()
{
    if (mCodigoDuplicado)
        return;
    if (!keepValues()) {
        Controles::LimpiaControles(this, 1);
        return;
    }
    Txt(u"FhUltimoCosto"_s)->clear();
    Txt(u"FhAlta"_s)->clear();
}

void frmTarmeno::DetalleOn(bool on)
{
    // Every step runs, whatever the one before did.
    const std::function<void()> pasos[] = {
        // Locking: the code field takes the focus first, so that the focus
        // does not wander through the boxes as they are locked.
        // Released: the search box laid under the code field goes with it.
        [&] {
            if (on)
                BusquedaCodigo1->hide();
        },
        [&] {
            txtFields[0]->setEnabled(!on);
            const QWidget* foco = QApplication::focusWidget();
            if (!on && foco && foco != txtFields[0] && isAncestorOf(foco))
                txtFields[0]->setFocus();
        },
        [&] {
            for (int i = 1; i < kCajas; ++i)
                txtFields[i]->setEnabled(on);
        },
        [&] {
            for (QCheckBox* k : ChkFields)
                k->setEnabled(on);
        },
        [&] { cmdTalles->setEnabled(on); },
        [&] { MSFlexGrid2->setEnabled(on); },
        [&] {
            UtilVel1->setNuevoEnabled(!on);
            UtilVel1->setCancelarEnabled(on);
            UtilVel1->setBorrarEnabled(on && mModificaPrecios);
            UtilVel1->setGrabarEnabled(on);
            UtilVel1->setCerrarEnabled(!on);
        },
        [&] { CmbMoneda->setEnabled(on); },
        [&] { CmdUnidadesDeMedida->setEnabled(on && mModificacion); },
        [&] { CmdCotizar->setEnabled(on); },
        [&] {
            for (int i = 1; i <= 4; ++i)
                SSTab1->setTabEnabled(i, on);
            SSTab2->setTabEnabled(1, on);
            SSTab2->setTabEnabled(2, on);
        },
        // The prices stay locked in the card when the master may not
        // change them.
        [&] {
            if (mNoModPreciosDesdeMaestro.compare(u"SI"_s, Qt::CaseInsensitive) == 0)
                FrmPrecios->setEnabled(false);
        },
        [&] {
            for (const char* campo : {"COSTOINSUMOS", "FhUltimoCosto", "FhAlta"})
                Txt(QString::fromLatin1(campo))->setEnabled(false);
        },
    };
    for (const auto& paso : pasos) {
        try {
            paso();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    }
}

void frmTarmeno::DatosUsuario()
{
    const DerechoPrecios d = LeeDerechoPrecios(ModGlobal::gUsuarioLogeado);
    mModificaPrecios = d.modificaPrecios;
    LblUsuario->setText(d.encontrado ? d.etiqueta : QString());
}
