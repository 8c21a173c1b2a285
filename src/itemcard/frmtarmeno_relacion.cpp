// The descriptions beside the card's coded fields (the item window's
// relations under the card's profile) and the look-up of the control that
// has the focus.
#include "itemcard/frmtarmeno.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "data/modglobal_db.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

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
        if (mIndiceCampo >= 0 && mIndiceCampo < kCajas)
            txtFields[mIndiceCampo]->setSelection(0, int(txtFields[mIndiceCampo]->text().trimmed().size()));
    }
}

void frmTarmeno::relacion(const ControlValidado& control)
{
    Q_UNUSED(control);   // every label is refreshed, whichever box changed
    VerRelacion();
}

void frmTarmeno::EnfocaProveedor()
{
    Enfocar(u"cuentaproveedor"_s);
}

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

namespace {

// The price-class menu: "0" for the cost, the class digit otherwise; ""
// when nothing was chosen.
QString ClaseElegida(Lib_ClsCons3& consulta)
{
    consulta.CampoDevuelto.clear();
    QVariantList opciones{u"Costo"_s};
    for (int n = 1; n <= 8; ++n)
        opciones << u"Precio"_s + QString::number(n);
    const QString elegida = consulta.MenuOpciones(u"Clases de Precios"_s, opciones).trimmed();
    if (elegida.isEmpty())
        return {};
    return elegida.compare("Costo"_L1, Qt::CaseInsensitive) == 0 ? u"0"_s : elegida.right(1);
}

}  // namespace

void frmTarmeno::ConsultaCampo()
{
    BusquedaCodigo1->hide();
    QWidget* control = mControlActivo;
    const QString tag = control ? Controles::Tag(control).trimmed() : QString();
    if (tag.isEmpty())
        return;
    auto* caja = qobject_cast<QLineEdit*>(control);
    const QString texto = caja ? caja->text() : QString();
    QLineEdit* enfocada = mIndiceCampo >= 0 && mIndiceCampo < kCajas ? txtFields[mIndiceCampo] : nullptr;
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    const QString clave = tag.toUpper();
    QString valor;
    if (clave == "CLASES_PRECIOS"_L1) {
        valor = ClaseElegida(consulta);
    } else if (clave == "V_TA_FAMILIAS"_L1) {
        consulta.CampoDevuelto = u"IDFAMILIA"_s;
        QString sql = Relaciones::kSentenciaFamilias;
        consulta.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), true);
        valor = consulta.ValorDevuelto.toString();
        if (valor.isEmpty())
            return;
        if (enfocada)
            enfocada->setText(valor);
    } else if (clave == "V_TA_CATEGORIAARTICULO"_L1) {
        // Whatever was chosen, the box is then validated.
        const QLineEdit* marcadas = Txt(u"idcategoria"_s);
        const auto e = Relaciones::EligeCategorias(consulta, ModGlobal::gDB(), marcadas ? marcadas->text() : QString());
        if (e && enfocada) {
            enfocada->setText(e->texto);
            mCategorias = QStringList{mCategorias.value(0)} + e->codigos;
        }
        int tecla = Teclas::vbKeyReturn;
        txtFields_KeyDown(Controles::Index(control), tecla, 0);
        return;
    } else if (clave == "V_TARMENO"_L1) {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(u"V_Tarmeno"_s, texto, valor, false, mConsultaPorCodigo, QString(), d1, d2, d3);
        consulta.CampoDevuelto = u"IdArticulo"_s;
    } else if (clave == "MA_CUENTAS"_L1) {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(u"ma_cuentas"_s, texto, valor, false, false,
                                   Relaciones::FiltroCuentas(Controles::DataField(control)), d1, d2, d3);
    } else {
        QString tabla = tag, descripcion, extra, where;
        Def_QConsulta::QConsulta(tabla, descripcion, valor, extra, true, where);
    }
    if (valor.trimmed().isEmpty())
        return;
    if (caja)
        caja->setText(valor.trimmed());
    // The chosen value is validated as Enter does.
    if (control->objectName() == "txtFields"_L1) {
        int tecla = Teclas::vbKeyReturn;
        txtFields_KeyDown(Controles::Index(control), tecla, 0);
    } else if (control->objectName() == "TxtEdit2"_L1 || control->objectName() == "txtEdit3"_L1) {
        control->show();
        control->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
        QApplication::sendEvent(control, &enter);
    }
}
