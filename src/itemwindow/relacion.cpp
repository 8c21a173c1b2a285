// Descriptions beside the coded fields and the look-up of the focused field
// (F5 / "CONSULTAR", the look-up every item window shares).  The statements
// and texts come from the relations model; here they are applied to the
// controls.
#include "itemwindow/frmtarmenosuper.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/relaciones.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

Relaciones::Resultado FrmTarmenoSuper::MuestraLeyendas()
{
    std::vector<Relaciones::Etiqueta> etiquetas;
    for (QLabel* l : lblDesc)
        etiquetas.push_back(l ? Relaciones::Etiqueta{Controles::DataField(l), Controles::Tag(l)} : Relaciones::Etiqueta{});
    std::vector<Relaciones::Caja> cajas;
    for (QLineEdit* t : txtFields)
        if (t)
            cajas.push_back({Controles::DataField(t), Controles::Tag(t), t->text()});
    // A display inside a field validation keeps what it looked up; the
    // relation step closing that validation finds the same boxes and shows
    // the same result without a statement.  Anything else looks up afresh.
    std::vector<Relaciones::Caja> descritas = Relaciones::CajasDescritas(etiquetas, cajas);
    Relaciones::Resultado r;
    if (mLeyendasMostradas && mLeyendasMostradas->etiquetas == etiquetas && mLeyendasMostradas->cajas == descritas) {
        r = std::move(mLeyendasMostradas->resultado);
        mLeyendasMostradas.reset();
    } else {
        mLeyendasMostradas.reset();
        r = Relaciones::VerRelacion(ModGlobal::gDB(), etiquetas, descritas);
        if (mMostrando && mValidandoCampo > 0)
            mLeyendasMostradas = LeyendasMostradas{std::move(etiquetas), std::move(descritas), r};
    }
    for (size_t i = 0; i < r.leyendas.size() && i < std::size(lblDesc); ++i) {
        if (!r.leyendas[i] || !lblDesc[i])
            continue;
        lblDesc[i]->setText(*r.leyendas[i]);
        if (*r.leyendas[i] != "..."_L1)
            lblDesc[i]->setToolTip(*r.leyendas[i]);
    }
    if (r.mkBaseFamilia)
        mMKBaseFamilia = *r.mkBaseFamilia;
    return r;
}

void FrmTarmenoSuper::VerRelacion(QWidget* campo)
{
    Q_UNUSED(campo);   // every label is refreshed, whichever field changed
    const Relaciones::Resultado r = MuestraLeyendas();
    if (!r.error)
        return;
    mError = true;
    for (const QString& m : r.mensajes) {
        operador().msgBox(m, Msg::Information, Relaciones::kTituloAviso);
        if (mIndiceCampo >= 0 && mIndiceCampo < 70 && txtFields[mIndiceCampo]) {
            QLineEdit* foco = txtFields[mIndiceCampo];
            foco->setSelection(0, int(foco->text().trimmed().size()));
        }
    }
}

void FrmTarmenoSuper::sinDescripcion(const ControlValidado& control)
{
    std::vector<Relaciones::Etiqueta> etiquetas;
    for (QLabel* l : lblDesc)
        etiquetas.push_back(l ? Relaciones::Etiqueta{Controles::DataField(l), Controles::Tag(l)} : Relaciones::Etiqueta{});
    for (const size_t i : Relaciones::EtiquetasDe(etiquetas, {control.dataField, control.tag, control.texto}))
        if (lblDesc[i] && lblDesc[i]->text() != "..."_L1) {
            lblDesc[i]->clear();
            lblDesc[i]->setToolTip(QString());
        }
    mLeyendasMostradas.reset();
}

void FrmTarmenoSuper::ConsultaCampo()
{
    VentanaComun::CampoConsultado c;
    c.control = mControlActivo;
    c.enfocada = mIndiceCampo >= 0 && mIndiceCampo < 70 ? txtFields[mIndiceCampo] : nullptr;
    c.categorias = Txt(u"idcategoria"_s);
    c.busquedas = {BusquedaCodigo1, BusquedaCodigo2};
    c.fechaElegida = &mFechaElegida;
    c.porCodigo = mConsultaPorCodigo;
    c.enter = [this](QWidget* control) {
        const int i = Controles::Index(control);
        if (i >= 0 && i < 70 && txtFields[i] == control) {
            int tecla = Teclas::vbKeyReturn;
            txtFields_KeyDown(i, tecla, 0);
        }
    };
    VentanaComun::ConsultaCampo(*this, c);
}
