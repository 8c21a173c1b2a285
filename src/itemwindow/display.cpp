// The stored item in the window: every bound box and check box gets its
// column of the item row.  The item display feature replaces this with the
// full display (policy, units, barcodes, satellite rows, picture).
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>

#include "data/ado.h"
#include "platform/controles.h"

using namespace Qt::StringLiterals;

namespace {

// The row's value as the window shows it.
QString TextoDe(const AdoField& f)
{
    const QVariant v = f.Value();
    if (v.isNull())
        return {};
    switch (f.Type) {
    case AdoType::Date: case AdoType::DBDate: case AdoType::DBTimeStamp: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : v.toString().trimmed();
    }
    case AdoType::Currency: case AdoType::Double: case AdoType::Single: case AdoType::Decimal:
    case AdoType::Numeric: {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            return v.toString().trimmed();
        return QString::number(n, 'f', f.Type == AdoType::Currency ? 2 : -1).replace(u'.', Controles::SeparadorDecimal());
    }
    default:
        return v.toString().trimmed();
    }
}

int IndiceCampo(AdoRecordset& rs, const QString& nombre)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

void FrmTarmenoSuper::MostrarArticulo()
{
    if (!mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    AdoRecordset& rs = *mRsArticulo;
    auto llena = [&rs](QLineEdit* t) {
        const int i = IndiceCampo(rs, Controles::DataField(t));
        if (i >= 0)
            t->setText(TextoDe(rs.Fields(i)));
    };
    // The code box keeps what the validation settled.
    for (int k = 1; k < 70; ++k)
        llena(txtFields[k]);
    for (QLineEdit* t : TxtCoeficiente)
        llena(t);
    for (QLineEdit* t : txtCoefEAN)
        llena(t);
    for (QCheckBox* k : ChkFields) {
        const int i = IndiceCampo(rs, Controles::DataField(k));
        if (i >= 0)
            k->setChecked(rs.Fields(i).Value().toInt() != 0);
    }
    const int moneda = IndiceCampo(rs, u"Moneda"_s);
    mMonedaOriginal = moneda >= 0 ? rs.Fields(moneda).Value().toString().trimmed() : QString();
    const int enCombo = CmbMoneda->findText(mMonedaOriginal);
    if (enCombo >= 0)
        CmbMoneda->setCurrentIndex(enCombo);
    const int costo = IndiceCampo(rs, u"COSTO"_s);
    mCostoOriginal = costo >= 0 ? Currency::fromDouble(rs.Fields(costo).Value().toDouble()) : Currency();
    MuestraImagenArticulo();
}
