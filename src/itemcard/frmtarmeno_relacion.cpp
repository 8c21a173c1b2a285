// The descriptions beside the card's coded fields (the item window's
// relations under the card's profile) and the look-up of the control that
// has the focus (the item windows' shared look-up).
#include "itemcard/frmtarmeno.h"

#include <QLabel>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "data/modglobal_db.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

// One entry per description label, in lblDesc's order. MuestraLeyendas and sinDescripcion use a
// position in this list as an index into lblDesc, so no label may be skipped or reordered here.
std::vector<Relaciones::Etiqueta> frmTarmeno::etiquetas() const
{
    std::vector<Relaciones::Etiqueta> r;
    for (const QLabel* l : lblDesc)
        r.push_back({Controles::DataField(l), Controles::Tag(l)});
    return r;
}

std::vector<Relaciones::Caja> frmTarmeno::cajas() const
{
    std::vector<Relaciones::Caja> r;
    for (const QLineEdit* t : txtFields)
        r.push_back({Controles::DataField(t), Controles::Tag(t), t->text()});
    return r;
}

// Writes the descriptions but only returns the messages: leyendas() drops them, so displaying an
// item opens no dialog, while VerRelacion tells them. A label without an answer keeps its text,
// and the "..." mark is never made a tooltip.
Relaciones::Resultado frmTarmeno::MuestraLeyendas()
{
    Relaciones::Resultado r = Relaciones::VerRelacion(ModGlobal::gDB(), etiquetas(), cajas(), perfil(), mValidaFamilia);
    for (size_t i = 0; i < r.leyendas.size(); ++i) {
        if (!r.leyendas[i])
            continue;
        lblDesc[i]->setText(*r.leyendas[i]);
        if (*r.leyendas[i] != "..."_L1)
            lblDesc[i]->setToolTip(*r.leyendas[i]);
    }
    return r;
}

void frmTarmeno::VerRelacion()
{
    const Relaciones::Resultado r = MuestraLeyendas();
    // Each missing code: its message, and the focused box's text selected.
    for (const QString& m : r.mensajes) {
        mError = true;
        operador().msgBox(m, Msg::Information, Relaciones::kTituloAviso);
        // The focus index can lie outside the boxes; then the message is told and nothing is
        // selected.
        if (mIndiceCampo >= 0 && mIndiceCampo < kCajas)
            txtFields[mIndiceCampo]->setSelection(0, int(txtFields[mIndiceCampo]->text().trimmed().size()));
    }
}

void frmTarmeno::relacion(const ControlValidado& control)
{
    Q_UNUSED(control);   // every label is refreshed, whichever box changed
    VerRelacion();
}

// Blanks the labels tied to this one control. A label showing "..." is left as it is.
void frmTarmeno::sinDescripcion(const ControlValidado& control)
{
    for (const size_t i : Relaciones::EtiquetasDe(etiquetas(), {control.dataField, control.tag, control.texto}))
        if (lblDesc[i]->text() != "..."_L1) {
            lblDesc[i]->clear();
            lblDesc[i]->setToolTip(QString());
        }
}

void frmTarmeno::EnfocaProveedor()
{
    Enfocar(u"cuentaproveedor"_s);
}

// Does nothing for an unknown, disabled or hidden box, so callers need not check first.
void frmTarmeno::Enfocar(const QString& campo)
{
    if (QLineEdit* t = Txt(campo); t && t->isEnabled() && t->isVisible())
        t->setFocus();
}

void frmTarmeno::seleccionaTexto(const QString& campo)
{
    if (QLineEdit* t = Txt(campo))
        t->selectAll();
}

void frmTarmeno::ConsultaCampo()
{
    VentanaComun::CampoConsultado c;
    c.control = mControlActivo;
    // No focused box is passed when the index is out of range. The enter callback replays the
    // Return key on the control it is given, so a looked-up code goes through the same key
    // handling as a typed one.
    c.enfocada = mIndiceCampo >= 0 && mIndiceCampo < kCajas ? txtFields[mIndiceCampo] : nullptr;
    c.categorias = Txt(u"idcategoria"_s);
    c.busquedas = {BusquedaCodigo1};
    c.fechaElegida = &mFechaElegida;
    c.porCodigo = mConsultaPorCodigo;
    c.enter = [this](QWidget* control) {
        int tecla = Teclas::vbKeyReturn;
        txtFields_KeyDown(Controles::Index(control), tecla, 0);
    };
    VentanaComun::ConsultaCampo(*this, c);
}
