// Between two items: the reset for a new item, the clearing of the detail
// after a new code, the locking of the detail, and the keep-values box.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "controls/grid/vldbgrid.h"
#include "item/configventanaarticulo.h"
#include "item/planilla.h"
#include "item/presentacionarticulo.h"
#include "item/tablacampos.h"
#include "platform/archivoini.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "session/modglobal_sesion.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::Inicializa()
{
    CancelaDescarga();
    const bool mantener = keepValues();
    reiniciaParaNuevo(mantener);
    mHayMostrado = false;
    AbrirRecordset(mTabla);

    VlDbGrid1->hide();
    FrmTalleColorSexo->hide();
    LblCalculoInsumos->setText(u"..."_s);
    LblDesc1[0]->setText(u"Cod: "_s);
    LblDesc1[1]->setText(u"EAN: "_s);
    for (int i = 2; i < 5; ++i)
        LblDesc1[i]->clear();

    MSFlexGrid6->Clear();
    MSFlexGrid6->setRows(2);
    MSFlexGrid6->setCols(10);

    txtToolsTips->clear();
    TxtDiasCaducidad->clear();
    ChkProduccion->setChecked(false);
    txtCodigoBarra->clear();

    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);

    if (!mantener)
        for (QCheckBox* k : ChkFields)
            k->setChecked(false);
    if (mantener) {
        for (const char* campo : {"CODIGOBARRA", "CodigoBarraDun", "CodigoArtProveedor"})
            Txt(QString::fromLatin1(campo))->clear();
    } else {
        LimpiaControlesArticulo(0);
    }
    if (!mantener && !CmbMoneda->isHidden() && CmbMoneda->count() > 0)
        CmbMoneda->setCurrentIndex(0);

    QList<QWidget*> cajas;
    for (QLineEdit* t : txtFields)
        cajas << t;
    if (mRsArticulo && mRsArticulo->isOpen())
        Controles::PreparaControles(cajas, Planilla::ColumnasDe(*mRsArticulo));

    InicializaDetalle();

    const ConfigInicioArticulo c = ConfigInicioArticulo::lee();
    Chk(u"UsaSerie"_s)->setVisible(!c.OcultaSerie);
    Chk(u"UsaLote"_s)->setVisible(!c.OcultaLote);
    Chk(u"Exento"_s)->setVisible(!c.OcultaExento);
    lblNombreArticulo->setText(c.NombreArticulos);
    mClaseVenta = c.ClaseVenta;
    if (mClaseVenta.isEmpty()) {
        QLineEdit* utilidad = Txt(u"UTILIDAD"_s);
        utilidad->setEnabled(false);
        utilidad->hide();
    }
    lblClase[0]->setText(NOM_PCLASE[0]);
    lblClase[1]->setText(NOM_PCLASE[1]);
    if (mClase2ConIVA) {
        lblClase[0]->setText(NOM_PCLASE[0].trimmed() + u" NETO"_s);
        lblClase[1]->setText(NOM_PCLASE[1].trimmed() + u" C/IVA"_s);
    }
    CmdAumentoGlobal->setText(c.NombreAumentoGlobal);
    lbRubro->setText(c.NombreRubro);

    DetalleOn(false);
    InicializaGrids();

    const int guardado = MantenerValores::lee();
    const Qt::CheckState estado = guardado == 1   ? Qt::Checked
                                  : guardado == 2 ? Qt::PartiallyChecked
                                                  : Qt::Unchecked;
    if (ChkLimpiar->checkState() != estado)
        ChkLimpiar->setCheckState(estado);

    Txt(u"IdUnidad"_s)->setText(c.UnidadDefault);
    // The descriptions follow the emptied boxes (those of the item shown
    // before would stay beside empty codes).
    MuestraLeyendas();
    // The title names no item until a code is given.
    lbltitulo->setText(u"Actualizacion de articulos"_s);
    Txt(u"TasaIVA"_s)->setToolTip(u"Si no se informa una Alicuota, se tomará el "_s + QString::number(mPIVA)
                                  + u" %"_s);
    if (mClase2ConIVA)
        Txt(u"PRECIO1"_s)->setStyleSheet(u"QLineEdit { background-color: cyan; }"_s);
    SSTab1->setCurrentIndex(0);
    PicLogo->clear();
    imglogo->clear();
    mBorradoImagen.Descarta();
    LblArt->clear();
    MSFlexGrid1->Clear();
    MSFlexGrid3->Clear();
    lblCosto->clear();
    chkCosto->setChecked(false);
    ChkInsumosPorPorcentaje->setChecked(false);
    lblAcumPorcentaje->hide();
    for (QLineEdit* t : TxtCoeficiente)
        t->setText(u"0"_s);
    LblPrecioInsert->setText(u"0.00"_s);
    if (!c.UsaTareas) {
        lblTareas->hide();
        MSFlexGrid4->hide();
        MSFlexGrid2->setMinimumHeight(4170 / 15);
    }
    mRespetarMKUP = c.RespetarMKUP;
    mClaseListaProv = c.ClaseListaProv;
    Txt(u"COSTO"_s)->setEnabled(true);
    if (!mClaseListaProv.trimmed().isEmpty())
        if (QLineEdit* p = Txt(u"PRECIO"_s + mClaseListaProv.trimmed()))
            p->setEnabled(true);
    ChkIVA0->setChecked(false);
}

void FrmTarmenoSuper::InicializaDetalle()
{
    FrmTalleColorSexo->hide();
    mHayMostrado = false;
    if (mCodigoDuplicado)
        return;
    if (keepValues()) {
        Txt(u"FhUltimoCosto"_s)->clear();
    } else {
        LimpiaControlesArticulo(1);
        // A new item starts with the default unit, as after the reset.
        Txt(u"IdUnidad"_s)->setText(ConfigInicioArticulo::lee().UnidadDefault);
    }
}

void FrmTarmenoSuper::DetalleOn(bool on)
{
    for (QLineEdit* t : txtFields)
        t->setEnabled(on);
    for (QCheckBox* k : ChkFields)
        k->setEnabled(on);
    MSFlexGrid2->setEnabled(on);
    txtFields[0]->setEnabled(!on);
    // With the code settled the search box laid over the code box goes.
    if (on)
        BusquedaCodigo1->hide();
    // The origin of an item made in house stays locked ("PRODUCCION").
    if (on && ChkProduccion->isChecked())
        if (QLineEdit* origen = Txt(u"Procedencia"_s))
            origen->setEnabled(false);
    UtilVel1->setNuevoEnabled(!on);
    UtilVel1->setBorrarEnabled(on);
    UtilVel1->setGrabarEnabled(on);
    UtilVel1->setCancelarEnabled(on);
    UtilVel1->setCerrarEnabled(!on);
    if (!mModificaPrecios)
        UtilVel1->setBorrarEnabled(false);
    CmbMoneda->setEnabled(on);
    CmdUnidadesDeMedida->setEnabled(mModificacion && on);
    for (int i = 1; i <= 4; ++i)
        SSTab1->setTabEnabled(i, on);
    SSTab2->setTabEnabled(1, on);
    SSTab2->setTabEnabled(2, on);
    if (mNoModPreciosDesdeMaestro.compare(u"SI"_s, Qt::CaseInsensitive) == 0 && !pBorrador) {
        FrmPrecios->setEnabled(false);
        FrmCosto->setEnabled(false);
    }
    Txt(u"COSTOINSUMOS"_s)->setEnabled(false);
    Txt(u"FhUltimoCosto"_s)->setEnabled(false);
}

void FrmTarmenoSuper::ChkLimpiar_Click()
{
    const int valor = ChkLimpiar->checkState() == Qt::Checked          ? 1
                      : ChkLimpiar->checkState() == Qt::PartiallyChecked ? 2
                                                                         : 0;
    MantenerValores::graba(valor);
}

// Both grids empty, laid out for the current mode, both editors hidden.
void FrmTarmenoSuper::InicializaGrids()
{
    rejillas_->InicializaGrids();
}

// The supplies grid alone: a change of mode, or a copy of another item's
// supplies, leaves the tasks as they are.
void FrmTarmenoSuper::InicializaGrillaInsumos()
{
    rejillas_->InicializaGrillaInsumos();
}
