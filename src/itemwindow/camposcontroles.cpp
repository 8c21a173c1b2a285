/*
 * Lets rules that know fields only as text work on real widgets. Bound boxes, labels and grids
 * come from the three look-ups given at construction, while textoControl and escribeControl search
 * the window itself by object name. A field that is absent, or whose widget is of another kind,
 * reads as empty, 0 or false and ignores writes, so callers need no test first.
 */
#include "itemwindow/camposcontroles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The look-ups are only stored here, not called, so a derived class may pass lambdas over members
// that do not exist yet. The window is held by reference and must outlive this object.
CamposControles::CamposControles(QWidget& ventana, Busqueda busqueda) : ventana_(ventana), b_(std::move(busqueda)) {}

QString CamposControles::texto(const QString& campo) const
{
    const auto* t = qobject_cast<QLineEdit*>(control(campo));
    return t ? t->text() : QString();
}

void CamposControles::escribe(const QString& campo, const QString& texto)
{
    if (auto* t = qobject_cast<QLineEdit*>(control(campo)))
        t->setText(texto);
}

int CamposControles::valorCheck(const QString& campo) const
{
    const auto* k = qobject_cast<QCheckBox*>(control(campo));
    return k && k->isChecked() ? 1 : 0;
}

void CamposControles::escribeCheck(const QString& campo, int valor)
{
    // Any value but 0 checks the box, so writing 5 reads back as 1.
    if (auto* k = qobject_cast<QCheckBox*>(control(campo)))
        k->setChecked(valor != 0);
}

bool CamposControles::existe(const QString& campo) const { return control(campo) != nullptr; }

bool CamposControles::habilitado(const QString& campo) const
{
    const QWidget* c = control(campo);
    // Qt counts the ancestors too: a box inside a disabled frame reads as disabled even after
    // habilita turned it on.
    return c && c->isEnabled();
}

bool CamposControles::visible(const QString& campo) const
{
    const QWidget* c = control(campo);
    // isHidden rather than isVisible: a box on a tab page that is not in front still counts as
    // visible.
    return c && !c->isHidden();
}

void CamposControles::habilita(const QString& campo, bool habilitar)
{
    if (QWidget* c = control(campo))
        c->setEnabled(habilitar);
}

QString CamposControles::etiqueta(const QString& nombre) const
{
    const QLabel* l = b_.etiqueta(nombre);
    return l ? l->text() : QString();
}

void CamposControles::escribeEtiqueta(const QString& nombre, const QString& texto)
{
    if (QLabel* l = b_.etiqueta(nombre))
        l->setText(texto);
}

GrillaTexto* CamposControles::grilla(const QString& nombre) { return b_.grilla(nombre); }

QString CamposControles::textoControl(const QString& nombre) const
{
    // The name must match in case here; a null result fails each cast below and gives the empty
    // text.
    const auto* c = ventana_.findChild<QWidget*>(nombre);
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

void CamposControles::escribeControl(const QString& nombre, const QString& texto)
{
    auto* c = ventana_.findChild<QWidget*>(nombre);
    // A check box is checked by "1" alone, spaces around it ignored; "0", "True" or an empty text
    // unchecks it.
    if (auto* t = qobject_cast<QLineEdit*>(c))
        t->setText(texto);
    else if (auto* k = qobject_cast<QCheckBox*>(c))
        k->setChecked(texto.trimmed() == u"1"_s);
    else if (auto* l = qobject_cast<QLabel*>(c))
        l->setText(texto);
}
