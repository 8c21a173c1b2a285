// Descriptions beside the coded fields and the look-up of the focused field
// (F5 / "CONSULTAR").  The statements and texts come from the relations
// model; here they are applied to the controls.
#include "itemwindow/frmtarmenosuper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/relaciones.h"
#include "lookup/def_qconsulta.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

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

namespace {

void escribe(QWidget* control, const QString& texto)
{
    if (auto* caja = qobject_cast<QLineEdit*>(control))
        caja->setText(texto);
}

}  // namespace

// What a chosen value does to the control: a bound box validates it as
// Enter would; the grid editors get Enter through their own key handling.
void FrmTarmenoSuper::ConfirmaConsulta(QWidget* control)
{
    const QString nombre = control->objectName();
    const int i = Controles::Index(control);
    if (nombre.compare("txtFields"_L1, Qt::CaseInsensitive) == 0) {
        if (i >= 0 && i < 70 && txtFields[i] == control) {
            int tecla = Teclas::vbKeyReturn;
            txtFields_KeyDown(i, tecla, 0);
        }
    } else if (nombre.compare("TxtEdit2"_L1, Qt::CaseInsensitive) == 0
               || nombre.compare("txtEdit3"_L1, Qt::CaseInsensitive) == 0) {
        control->setVisible(true);
        control->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
        QApplication::sendEvent(control, &enter);
    }
}

void FrmTarmenoSuper::ConsultaCampo()
{
    BusquedaCodigo1->hide();
    BusquedaCodigo2->hide();
    QWidget* control = mControlActivo;
    if (!control)
        return;
    const QString tag = Controles::Tag(control).trimmed();
    auto* caja = qobject_cast<QLineEdit*>(control);
    const QString texto = caja ? caja->text() : QString();
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    QString valor;
    switch (Relaciones::ConsultaPara(tag)) {
    case Relaciones::Consulta::Ninguna:
        return;
    case Relaciones::Consulta::Fecha:
        // A cancelled picker leaves the field alone (the last date picked
        // stays for the next look-up).
        if (!Utilidades::EligeFecha(mFechaElegida))
            return;
        valor = mFechaElegida;
        break;
    case Relaciones::Consulta::Familias: {
        consulta.CampoDevuelto = u"IDFAMILIA"_s;
        QString sql = Relaciones::kSentenciaFamilias;
        consulta.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), true);
        const QString familia = consulta.ValorDevuelto.toString().trimmed();
        if (familia.isEmpty())
            return;
        escribe(control, familia);
        ConfirmaConsulta(control);
        return;
    }
    case Relaciones::Consulta::Categorias: {
        const QLineEdit* actual = Txt(u"idcategoria"_s);
        if (const auto e = Relaciones::EligeCategorias(consulta, ModGlobal::gDB(), actual ? actual->text() : QString())) {
            if (mIndiceCampo >= 0 && mIndiceCampo < 70 && txtFields[mIndiceCampo])
                txtFields[mIndiceCampo]->setText(e->texto);
            mCategorias = QStringList{mCategorias.value(0)} + e->codigos;
        }
        ConfirmaConsulta(control);
        return;
    }
    case Relaciones::Consulta::TarifaFlete: {
        consulta.CampoDevuelto = u"IDTARIFAFLETE"_s;
        QString tabla = u"V_TA_TARIFAFLETE"_s;
        consulta.ConsultaSearch(tabla, nullptr);
        valor = consulta.ValorDevuelto.toString();
        break;
    }
    case Relaciones::Consulta::Articulos: {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(u"V_Tarmeno"_s, texto, valor, false, mConsultaPorCodigo, QString(), d1, d2, d3);
        break;
    }
    case Relaciones::Consulta::Cuentas: {
        QString d1, d2, d3;
        ModGlobal::SubConsultaLike(u"ma_cuentas"_s, texto, valor, false, false,
                                   Relaciones::FiltroCuentas(Controles::DataField(control)), d1, d2, d3);
        break;
    }
    case Relaciones::Consulta::Tabla: {
        QString tabla = tag, descripcion, extra, where;
        Def_QConsulta::QConsulta(tabla, descripcion, valor, extra, true, where);
        break;
    }
    }
    if (valor.trimmed().isEmpty())
        return;
    if (Relaciones::ConsultaPara(tag) == Relaciones::Consulta::Fecha)
        escribe(control, mFechaElegida);
    else if (tag.compare("COMPROBANTES"_L1, Qt::CaseInsensitive) == 0)
        return;
    else
        escribe(control, valor.trimmed());
    ConfirmaConsulta(control);
}
