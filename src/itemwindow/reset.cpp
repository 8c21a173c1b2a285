// Between two items: the reset for a new item, the clearing of the detail
// after a new code, the locking of the detail, and the keep-values box.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QFrame>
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
#include "itemwindow/ventanacomun.h"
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
    mSinEditar = {};
    AbrirRecordset(mTabla);

    VlDbGrid1->hide();
    FrmTalleColorSexo->hide();
    LblCalculoInsumos->setText(u"..."_s);
    LblDesc1[0]->setText(u"Cod: "_s);
    LblDesc1[1]->setText(u"EAN: "_s);
    for (int i = 2; i < 5; ++i)
        LblDesc1[i]->clear();

    // The sale-price grid loses its rows; a grid that has shown its titles
    // keeps them (and its columns), so that it still says what each column is.
    QStringList titulosVentas;
    for (int c = 0; c < MSFlexGrid6->Cols(); ++c)
        titulosVentas << MSFlexGrid6->TextMatrix(0, c);
    MSFlexGrid6->Clear();
    MSFlexGrid6->setRows(2);
    if (titulosVentas.join(QString()).trimmed().isEmpty())
        MSFlexGrid6->setCols(10);
    else
        for (int c = 0; c < titulosVentas.size(); ++c)
            MSFlexGrid6->setTextMatrix(0, c, titulosVentas[c]);

    txtToolsTips->clear();
    TxtDiasCaducidad->clear();
    ChkProduccion->setChecked(false);
    txtCodigoBarra->clear();

    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);

    VentanaComun::VaciaParaNuevo(*this, controlesDetalle(), mantener);

    InicializaDetalle();

    const ConfigInicioArticulo c = ConfigInicioArticulo::lee();
    VentanaComun::FormaSegunConfiguracion(*this, c, VentanaComun::FormaDe(*this));
    if (mClaseVenta.isEmpty()) {
        QLineEdit* utilidad = Txt(u"UTILIDAD"_s);
        utilidad->setEnabled(false);
        utilidad->hide();
    }

    DetalleOn(false);
    InicializaGrids();
    // No item shown: nothing for the global increase to start from, as at
    // start-up (the display enables it with the prices).
    CmdAumentoGlobal->setEnabled(false);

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
    SSTab1->setCurrentIndex(0);
    PicLogo->clear();
    imglogo->clear();
    mBorradoImagen.Descarta();
    LblArt->clear();
    MSFlexGrid3->Clear();
    VentanaComun::VaciaPaneles(*this, *this, VentanaComun::PanelesDe(*this), c.UsaTareas);
    lblAcumPorcentaje->hide();
    LblPrecioInsert->setText(u"0.00"_s);
    mRespetarMKUP = c.RespetarMKUP;
    mClaseListaProv = c.ClaseListaProv;
    Txt(u"COSTO"_s)->setEnabled(true);
    if (!mClaseListaProv.trimmed().isEmpty())
        if (QLineEdit* p = Txt(u"PRECIO"_s + mClaseListaProv.trimmed()))
            p->setEnabled(true);
    ChkIVA0->setChecked(false);
}

VentanaComun::ControlesDetalle FrmTarmenoSuper::controlesDetalle()
{
    VentanaComun::ControlesDetalle c = VentanaComun::DetalleDe(*this);
    c.precios.push_back(FrmCosto);
    c.limpia = [this](int modo) { LimpiaControlesArticulo(modo); };
    return c;
}

void FrmTarmenoSuper::InicializaDetalle()
{
    // No box of the item shown outlives it.
    cierraEditores(false);
    FrmTalleColorSexo->hide();
    mHayMostrado = false;
    VentanaComun::InicializaDetalle(*this, controlesDetalle(), keepValues());
}

void FrmTarmenoSuper::DetalleOn(bool on)
{
    VentanaComun::DetalleOn(*this, controlesDetalle(), on);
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
