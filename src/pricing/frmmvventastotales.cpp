/*
 * Holds the state of the totals window apart from its widgets, so that code can read and write it
 * without a window on screen. Properties are reached by name through Qt's meta-object data,
 * ignoring case. Showing the window builds a VentanaTotales over this object inside the operator's
 * modal call, and then applies the answers left in the request, by control name first and by
 * property name otherwise. The Visible flag spans that call and keeps a second one from starting.
 */
#include "pricing/frmmvventastotales.h"

#include <QMetaProperty>

#include "data/ado.h"
#include "platform/operador.h"
#include "pricing/ventanatotales.h"

FrmMvVentasTotales::FrmMvVentasTotales()
{
    setObjectName(QStringLiteral("FrmMvVentasTotales"));
    TxtTot_Debitos.Locked = TxtTot_Cobrado.Locked = TxtTot_Creditos.Locked = TxtAnticipo.Locked = true;
    TxtImporteRecargo.Locked = true;
    TxtImporteRecargo.Enabled = false;
    SSTab1 = {QStringLiteral("Tab 0"), QStringLiteral("Tab 1"), QStringLiteral("Tab 2")};
    // Takes its size from SSTab1, so the captions have to be assigned first.
    SSTab1TabVisible.assign(SSTab1.size(), true);
    CajaTexto parcial;
    parcial.Text = QStringLiteral("0.00");
    parcial.Locked = true;
    parcial.DataField = QStringLiteral("Parcial");
    // Becomes element 0 of the control array, so IndiceControl gives 0 for "Parcial" or "parcial"
    // and -1 for other names until more boxes are added.
    TxtFields.push_back(parcial);
}

QStringList FrmMvVentasTotales::EtiquetasRetenciones()
{
    return {QStringLiteral("Retencion de Ganancias"), QStringLiteral("Retencion de Ingresos Brutos"),
            QStringLiteral("Retencion de IVA")};
}

QStringList FrmMvVentasTotales::EtiquetasTotales()
{
    return {QStringLiteral("Comprobantes                      "), QStringLiteral("Total Medios de Pago       "),
            QStringLiteral("Anticipos/N.Creditos Aplicados"), QStringLiteral("Importe Descuentos Otorgados"),
            QStringLiteral("Anticipo a Generar"), QStringLiteral("Importe Recargo ")};
}

int FrmMvVentasTotales::IndiceControl(const QString& campo) const
{
    for (size_t i = 0; i < TxtFields.size(); ++i)
        if (TxtFields[i].DataField.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

namespace {

// Starting at propertyOffset leaves out inherited properties, so "objectName" is not found
// although QObject has it. The index returned counts from the base class, as QMetaObject::property
// expects.
int indicePropiedad(const QMetaObject* mo, const QString& nombre)
{
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        if (nombre.compare(QLatin1String(mo->property(i).name()), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

QVariant FrmMvVentasTotales::Propiedad(const QString& nombre) const
{
    const int i = indicePropiedad(metaObject(), nombre);
    return i < 0 ? QVariant() : metaObject()->property(i).read(this);
}

bool FrmMvVentasTotales::AsignaPropiedad(const QString& nombre, const QVariant& valor)
{
    const int i = indicePropiedad(metaObject(), nombre);
    if (i < 0)
        return false;
    const QMetaProperty p = metaObject()->property(i);
    QVariant v = valor;
    // Currency has its own conversion, whose ok flag decides; other types go through
    // QVariant::convert. For a double property the text "12.5" is written as 12.5, while "abc"
    // returns false before the write and the old value stays.
    if (p.metaType() == QMetaType::fromType<Currency>() && v.metaType() != p.metaType()) {
        bool ok = false;
        const Currency c = Currency::fromVariant(valor, &ok);
        if (!ok)
            return false;
        v = QVariant::fromValue(c);
    } else if (v.metaType() != p.metaType() && !v.convert(p.metaType())) {
        return false;
    }
    return p.write(this, v);
}

QStringList FrmMvVentasTotales::NombresPropiedades() const
{
    QStringList out;
    const QMetaObject* mo = metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        out << QLatin1String(mo->property(i).name());
    return out;
}

void FrmMvVentasTotales::CalcularTotales(bool, bool) {}
void FrmMvVentasTotales::InicializaGrids() {}
void FrmMvVentasTotales::MediosPagoDefault() {}
void FrmMvVentasTotales::ObtieneTotales(const QVariant&) {}
void FrmMvVentasTotales::ActualizarPagoEnDestino() {}

void FrmMvVentasTotales::MuestraModal()
{
    // Thrown before anything is changed, so the showing already in progress is not disturbed.
    if (Visible)
        throw AdoException(400, QStringLiteral("Formulario ya mostrado; no se puede mostrar modalmente"));
    Visible = true;
    ModalRequest pedido;
    pedido.window = objectName();
    try {
        operador().runModal(pedido, [this](ModalRequest&) {
            // The widgets exist only within this callback, so Devuelve has to run after exec
            // returns and before ventana is destroyed.
            VentanaTotales ventana(*this);
            ventana.exec();
            ventana.Devuelve();
            return 0;
        });
    } catch (...) {
        // If the flag stayed set after a failure, each later call would end in error 400.
        Visible = false;
        throw;
    }
    Visible = false;
    // What a scripted operator answered, by the window's own names.
    for (auto it = pedido.fields.cbegin(); it != pedido.fields.cend(); ++it) {
        const QString& nombre = it.key();
        // These answers are applied after Devuelve, so they win over what it left. Control names
        // are compared with case, unlike property names, and the Locked and Enabled flags are not
        // consulted.
        CajaTexto* caja = nullptr;
        Casilla* casilla = nullptr;
        if (nombre == QLatin1String("TxtTot_Debitos"))
            caja = &TxtTot_Debitos;
        else if (nombre == QLatin1String("TxtTot_Cobrado"))
            caja = &TxtTot_Cobrado;
        else if (nombre == QLatin1String("TxtTot_Creditos"))
            caja = &TxtTot_Creditos;
        else if (nombre == QLatin1String("TxtTot_Descuentos"))
            caja = &TxtTot_Descuentos;
        else if (nombre == QLatin1String("TxtAnticipo"))
            caja = &TxtAnticipo;
        else if (nombre == QLatin1String("ChkNoPasarACosto"))
            casilla = &ChkNoPasarACosto;
        else if (nombre == QLatin1String("ChkImprimeCobranza"))
            casilla = &ChkImprimeCobranza;
        // A tick box answer that is not a number becomes 0, unticked. The result of
        // AsignaPropiedad is ignored, so an unknown name or a value that does not convert is
        // skipped and the remaining answers are still applied.
        if (caja)
            caja->Text = it.value().toString();
        else if (casilla)
            casilla->Value = it.value().toInt();
        else
            AsignaPropiedad(nombre, it.value());
    }
}
