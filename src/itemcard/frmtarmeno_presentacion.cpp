// A stored item in every control of the card: the item display
// (MuestraArticulo) with the card's profile, what it asks of the card, the
// cost from supplies and tasks, and the record of what is shown that the
// save compares against.
#include "itemcard/frmtarmeno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/ado.h"
#include "data/lectura.h"
#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "itemwindow/ventanacomun.h"

using namespace Qt::StringLiterals;
namespace PA = PresentacionArticulo;

void frmTarmeno::MostrarArticulo()
{
    if (mMostrando || !mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    mMostrando = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{mMostrando};
    // No box of the item shown before outlives it.
    cierraEditores(false);
    const Lectura lectura(ModGlobal::gDB());
    MuestraArticulo(campos(), *this, *this).Muestra(*mRsArticulo);
    mMonedaOriginal = PA::MonedaOriginal(CmbMoneda->currentIndex(), mMonedaCodigos);
    MuestraPaneles();
}

void frmTarmeno::tituloArticulo()
{
    VentanaComun::MuestraInicios(txtFields);
    txtFields_Change(1);
}

void frmTarmeno::seleccionaMoneda(const QVariant& moneda)
{
    if (CmbMoneda->isHidden())
        return;
    if (const std::optional<int> i = PA::IndiceMoneda(moneda, mMonedaCodigos))
        CmbMoneda->setCurrentIndex(*i);
}

void frmTarmeno::leyendas() { MuestraLeyendas(); }

// The supply lines with their price class in column 5; each quantity goes
// through the quantity rule on its row, which prices the line.
void frmTarmeno::insumos(const FichaArticulo& ficha)
{
    InicializaGrids();
    if (MSFlexGrid2->Cols() < 6) {
        MSFlexGrid2->setCols(6);
        MSFlexGrid2->setTextMatrix(0, 5, u"Clase"_s);
        MSFlexGrid2->setColWidth(5, 600);
    }
    std::vector<QString> clases;
    for (const InsumoFicha& i : ficha.insumos)
        clases.push_back(i.clasePr);
    MuestraArticulo::LlenaInsumos(*MSFlexGrid2, PA::FilasInsumos(ficha.insumos, int(mDecimales)), clases,
                                  [this](const QString& cantidad) { editorGrilla(u"INSUMO_Cantidad"_s, cantidad); });
}

// A grid line's value through the rule of its column, on the grid's
// current row; a refusal is told and the display goes on.
void frmTarmeno::editorGrilla(const QString& dataField, const QString& texto)
{
    const bool tarea = dataField.startsWith(u"TAREA"_s, Qt::CaseInsensitive);
    const QString editor = tarea ? u"txtEdit3"_s : u"TxtEdit2"_s;
    mTareasCargadas = !tarea;
    const ResultadoValidacion r = validacion_->CampoValida({editor, dataField, QString(), texto});
    mTareasCargadas = true;
    if (!r.mensaje.isEmpty())
        operador().msgBox(r.mensaje, Msg::Information | Msg::OkOnly, Relaciones::kTituloAviso);
}

void frmTarmeno::habilitaPrecios(bool habilitar)
{
    FrmPrecios->setEnabled(habilitar);
    CmdAumentoGlobal->setEnabled(habilitar);
}

void frmTarmeno::ocultaCaja(const QString& campo)
{
    const int i = IndiceTxt(campo);
    if (i < 0)
        return;
    txtFields[i]->hide();
    if (lblLabels[i])
        lblLabels[i]->hide();
}

// What is shown once the item code's case has ended (its recalculation
// included): the save writes only what differs from it.
void frmTarmeno::RecuerdaMostrado()
{
    // The currency as the save reads it (the same code, in the same form).
    mMostrado = GrabacionArticulo::Recuerda(campos(), codigoMoneda(), perfil());
}
