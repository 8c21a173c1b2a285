#include "itemwindow/camposventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "itemwindow/frmtarmenosuper.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

namespace {

template <size_t N, typename T>
T* porCampo(T* const (&arreglo)[N], const QString& campo)
{
    for (T* c : arreglo)
        if (c && Controles::DataField(c).trimmed().compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

}  // namespace

QWidget* CamposVentana::control(const QString& campo) const
{
    if (QLineEdit* t = w_.Txt(campo))
        return t;
    if (QLineEdit* t = porCampo(w_.TxtCoeficiente, campo))
        return t;
    if (QLineEdit* t = porCampo(w_.txtCoefEAN, campo))
        return t;
    if (QLineEdit* t = porCampo(w_.TxtAux1, campo))
        return t;
    if (QCheckBox* k = w_.Chk(campo))
        return k;
    if (w_.ChkInsumosPorPorcentaje
        && Controles::DataField(w_.ChkInsumosPorPorcentaje).compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
        return w_.ChkInsumosPorPorcentaje;
    return nullptr;
}

QString CamposVentana::texto(const QString& campo) const
{
    const auto* t = qobject_cast<QLineEdit*>(control(campo));
    return t ? t->text() : QString();
}

void CamposVentana::escribe(const QString& campo, const QString& texto)
{
    if (auto* t = qobject_cast<QLineEdit*>(control(campo)))
        t->setText(texto);
}

int CamposVentana::valorCheck(const QString& campo) const
{
    const auto* k = qobject_cast<QCheckBox*>(control(campo));
    return k && k->isChecked() ? 1 : 0;
}

void CamposVentana::escribeCheck(const QString& campo, int valor)
{
    if (auto* k = qobject_cast<QCheckBox*>(control(campo)))
        k->setChecked(valor != 0);
}

bool CamposVentana::existe(const QString& campo) const { return control(campo) != nullptr; }

bool CamposVentana::habilitado(const QString& campo) const
{
    const QWidget* c = control(campo);
    return c && c->isEnabled();
}

bool CamposVentana::visible(const QString& campo) const
{
    const QWidget* c = control(campo);
    return c && !c->isHidden();
}

void CamposVentana::habilita(const QString& campo, bool habilitar)
{
    if (QWidget* c = control(campo))
        c->setEnabled(habilitar);
}

static QLabel* etiquetaDe(const FrmTarmenoSuper& w, const QString& nombre)
{
    for (QLabel* l : {w.PrecioNeto, w.LblArt, w.LblPrecioInsert, w.LblDescFlete})
        if (l && l->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

QString CamposVentana::etiqueta(const QString& nombre) const
{
    const QLabel* l = etiquetaDe(w_, nombre);
    return l ? l->text() : QString();
}

void CamposVentana::escribeEtiqueta(const QString& nombre, const QString& texto)
{
    if (QLabel* l = etiquetaDe(w_, nombre))
        l->setText(texto);
}

GrillaTexto* CamposVentana::grilla(const QString& nombre)
{
    for (FlexGrid* g : {w_.MSFlexGrid1, w_.MSFlexGrid2, w_.MSFlexGrid3, w_.MSFlexGrid4, w_.MSFlexGrid5, w_.MSFlexGrid6})
        if (g && g->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

QString CamposVentana::textoControl(const QString& nombre) const
{
    const auto* c = w_.findChild<QWidget*>(nombre);
    if (const auto* t = qobject_cast<const QLineEdit*>(c))
        return t->text();
    if (const auto* k = qobject_cast<const QCheckBox*>(c))
        return k->checkState() != Qt::Unchecked ? u"1"_s : u"0"_s;
    if (const auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    if (const auto* k = qobject_cast<const QComboBox*>(c))
        return k->currentText();
    return {};
}

void CamposVentana::escribeControl(const QString& nombre, const QString& texto)
{
    auto* c = w_.findChild<QWidget*>(nombre);
    if (auto* t = qobject_cast<QLineEdit*>(c))
        t->setText(texto);
    else if (auto* k = qobject_cast<QCheckBox*>(c))
        k->setChecked(texto.trimmed() == u"1"_s);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(texto);
}
