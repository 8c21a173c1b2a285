#include "platform/busqueda.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace Busqueda {

QString Acota(const QString& texto, bool* cortado)
{
    const bool largo = texto.size() > Largo;
    if (cortado)
        *cortado = largo;
    if (!largo)
        return texto;
    // a character outside the basic plane is kept whole or left out
    qsizetype n = Largo;
    if (texto[n - 1].isHighSurrogate())
        --n;
    return texto.left(n);
}

QString AvisoCortada()
{
    return QStringLiteral("El texto a buscar tiene mas de %1 caracteres: se busca con sus primeros %1.").arg(Largo);
}

QString AvisoNulo(const QString& nombre)
{
    return QStringLiteral("El texto para \"%1\" tiene un caracter nulo (codigo 0), que no se puede buscar: no se "
                          "tomo. Copie el texto de nuevo sin ese caracter.")
        .arg(nombre);
}

bool Admite(const QString& texto, const QString& nombre)
{
    if (!texto.contains(QChar(u'\0')))
        return true;
    operador().msgBox(AvisoNulo(nombre), Msg::Exclamation, Programa::titulo());
    return false;
}

namespace {

constexpr char kNombre[] = "NombreBusqueda";

// The caption of a box: the label that names it as its buddy, else the
// nearest label on its left in the same row; its colon and blanks left out.
QString rotulo(const QWidget* caja)
{
    const QWidget* padre = caja->parentWidget();
    if (!padre)
        return {};
    const QRect r = caja->geometry();
    const QLabel* mejor = nullptr;
    int distancia = 0;
    for (const QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->buddy() == caja) {
            mejor = l;
            break;
        }
        const QRect g = l->geometry();
        if (l->isHidden() || l->text().trimmed().isEmpty() || g.right() > r.left() + 2 || g.bottom() < r.top()
            || g.top() > r.bottom())
            continue;
        const int d = r.left() - g.right();
        if (!mejor || d < distancia) {
            mejor = l;
            distancia = d;
        }
    }
    if (!mejor)
        return {};
    QString t = mejor->text();
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

// The name a refusal gives a box: its own (NombreBusqueda), else its
// caption, its DataField, its object name.
QString nombreDe(const QWidget* w)
{
    if (!w)
        return {};
    QString nombre = w->property(kNombre).toString();
    if (nombre.isEmpty())
        nombre = rotulo(w);
    if (nombre.isEmpty())
        nombre = Controles::DataField(w);
    if (nombre.isEmpty())
        nombre = w->objectName();
    return nombre;
}

class SinNulo : public QValidator {
public:
    SinNulo(QLineEdit* caja, QWidget* nombrada)
        : QValidator(caja), caja_(caja), nombrada_(nombrada), previo_(caja->validator())
    {
    }

    State validate(QString& texto, int& pos) const override
    {
        if (texto.contains(QChar(u'\0'))) {
            // told once the edit is over, and only for the operator's own
            // edit (a box he sees)
            if (!pendiente_ && caja_ && caja_->isVisible()) {
                pendiente_ = true;
                auto* yo = const_cast<SinNulo*>(this);
                QTimer::singleShot(0, yo, [yo] { yo->avisa(); });
            }
            return Invalid;
        }
        return previo_ ? previo_->validate(texto, pos) : Acceptable;
    }
    void fixup(QString& texto) const override
    {
        if (previo_)
            previo_->fixup(texto);
    }

    void hablaPor(QWidget* campo) { campo_ = campo; }

private:
    void avisa()
    {
        pendiente_ = false;
        operador().msgBox(AvisoNulo(nombreDe(campo_ ? campo_.data() : nombrada_.data())), Msg::Exclamation,
                          Programa::titulo());
        // The keyboard back where the text was refused: the box, or the
        // field it spoke for once it is gone (the message took the focus
        // from it and its host closed it).
        if (caja_ && caja_->isVisible() && caja_->isEnabled())
            caja_->setFocus(Qt::OtherFocusReason);
        else if (campo_ && campo_->isVisible() && campo_->isEnabled())
            campo_->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QLineEdit> caja_;
    QPointer<QWidget> campo_;
    QPointer<QWidget> nombrada_;
    QPointer<const QValidator> previo_;
    mutable bool pendiente_ = false;
};

}  // namespace

void VigilaCaja(QLineEdit* caja, const QString& nombre)
{
    if (!caja)
        return;
    if (!nombre.isEmpty())
        caja->setProperty(kNombre, nombre);
    if (!dynamic_cast<const SinNulo*>(caja->validator()))
        caja->setValidator(new SinNulo(caja, caja));
}

void HablaPor(QLineEdit* busqueda, QWidget* campo)
{
    if (!busqueda)
        return;
    VigilaCaja(busqueda);
    if (auto* v = dynamic_cast<SinNulo*>(const_cast<QValidator*>(busqueda->validator())))
        v->hablaPor(campo);
}

void VigilaCaja(QComboBox* caja, const QString& nombre)
{
    if (!caja)
        return;
    if (!nombre.isEmpty())
        caja->setProperty(kNombre, nombre);
    QLineEdit* e = caja->lineEdit();   // (none when the list takes no typing)
    if (e && !dynamic_cast<const SinNulo*>(e->validator()))
        e->setValidator(new SinNulo(e, caja));
}

}  // namespace Busqueda
