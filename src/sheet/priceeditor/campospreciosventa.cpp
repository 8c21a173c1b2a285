/*
 * Lets code that knows only the CamposArticulo interface reach the sale price editor's controls by
 * name, without handling the widgets. Bound columns go through enlazado, which tries the line
 * edits first and the check boxes after; labels and other controls are looked up by object name
 * with findChild. Nothing is cached, so a call sees the window as it is at that moment. A name
 * that matches nothing is not an error: reads give empty text, 0 or false, and writes do nothing.
 */
#include "sheet/priceeditor/campospreciosventa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "sheet/priceeditor/frmpreciosventa.h"

using namespace Qt::StringLiterals;

QWidget* CamposPreciosVenta::enlazado(const QString& campo) const
{
    if (QLineEdit* t = w_.Txt(campo))
        return t;
    for (QCheckBox* k : w_.ChkFields)
        if (k && Controles::DataField(k).compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return k;
    return nullptr;
}

QString CamposPreciosVenta::texto(const QString& campo) const
{
    const QLineEdit* t = w_.Txt(campo);
    return t ? t->text() : QString();
}

void CamposPreciosVenta::escribe(const QString& campo, const QString& texto)
{
    if (QLineEdit* t = w_.Txt(campo))
        t->setText(texto);
}

int CamposPreciosVenta::valorCheck(const QString& campo) const
{
    // A column bound to a line edit fails the cast and reads as 0; a partially checked box reads
    // as 1.
    const auto* k = qobject_cast<const QCheckBox*>(enlazado(campo));
    return k && k->checkState() != Qt::Unchecked ? 1 : 0;
}

void CamposPreciosVenta::escribeCheck(const QString& campo, int valor)
{
    if (auto* k = qobject_cast<QCheckBox*>(enlazado(campo)))
        k->setChecked(valor != 0);
}

bool CamposPreciosVenta::existe(const QString& campo) const { return enlazado(campo) != nullptr; }

bool CamposPreciosVenta::habilitado(const QString& campo) const
{
    const QWidget* c = enlazado(campo);
    return c && c->isEnabled();
}

bool CamposPreciosVenta::visible(const QString& campo) const
{
    const QWidget* c = enlazado(campo);
    // isHidden looks at the control's own hidden flag, so a box still counts as visible while the
    // whole window is off screen; isVisible would say no then.
    return c && !c->isHidden();
}

QString CamposPreciosVenta::etiqueta(const QString& nombre) const
{
    const auto* l = w_.findChild<QLabel*>(nombre);
    return l ? l->text() : QString();
}

void CamposPreciosVenta::escribeEtiqueta(const QString& nombre, const QString& texto)
{
    if (auto* l = w_.findChild<QLabel*>(nombre))
        l->setText(texto);
}

GrillaTexto* CamposPreciosVenta::grilla(const QString& nombre)
{
    return nombre.compare(u"MSFlexGrid6"_s, Qt::CaseInsensitive) == 0 ? w_.MSFlexGrid6 : nullptr;
}

QString CamposPreciosVenta::textoControl(const QString& nombre) const
{
    const QWidget* c = w_.findChild<QWidget*>(nombre);
    if (const auto* k = qobject_cast<const QComboBox*>(c))
        return k->currentText();
    if (const auto* t = qobject_cast<const QLineEdit*>(c))
        return t->text();
    if (const auto* l = qobject_cast<const QLabel*>(c))
        return l->text();
    return {};
}

void CamposPreciosVenta::escribeControl(const QString& nombre, const QString& texto)
{
    // Labels are left alone here: escribeEtiqueta is the way to write one, although textoControl
    // does read them.
    QWidget* c = w_.findChild<QWidget*>(nombre);
    if (auto* k = qobject_cast<QComboBox*>(c))
        k->setCurrentText(texto);
    else if (auto* t = qobject_cast<QLineEdit*>(c))
        t->setText(texto);
}
