/*
 * Builds a number pad whose keys edit the text of one line edit, and reports each change of that
 * text through ImporteModificado. Pressing a digit or the separator lights the key and, at the
 * start of an entry, clears the old amount; releasing it adds the character. OK rewrites a
 * readable amount in its converted form, ends the entry and raises TeclaOKPulsada. An event filter
 * lights the keys that match the real keyboard. The flag mEntradaIniciada links these steps: while
 * it is false, the next press of a digit or separator starts a new amount.
 */
#include "ui/uctecladonum.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "platform/teclas.h"
#include "platform/vbconv.h"

namespace {
// Twips to pixels.
int px(int twips) { return twips / 15; }

QFont fuenteTeclas(bool negrita = false)
{
    QFont f(QStringLiteral("Calibri"));
    f.setPointSizeF(8.25);
    f.setBold(negrita);
    return f;
}
}  // namespace

UCTecladoNum::UCTecladoNum(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UCTecladoNum"));
    // A control of its own: a window's theme leaves its keys and its
    // hidden amount box alone.
    setProperty("TipoVB", QStringLiteral("UCTecladoNum"));
    // At 15 twips to the pixel this is 248 by 228 pixels; the positions below are in twips as
    // well.
    setFixedSize(px(3720), px(3420));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(p);
    presionada_ = QColor(0, 255, 0);
    liberada_ = palette().color(QPalette::Button);

    txt_ = new QLineEdit(this);
    txt_->setObjectName(QStringLiteral("TxtImporte"));
    txt_->setGeometry(px(2160), px(2880), px(255), px(285));
    txt_->setAlignment(Qt::AlignRight);
    txt_->setFont(fuenteTeclas(true));
    txt_->setFrame(false);
    QPalette pt = txt_->palette();
    // Text and background take the same colour, that of a released key, so the amount cannot be
    // read in the box.
    pt.setColor(QPalette::Base, liberada_);
    pt.setColor(QPalette::Text, liberada_);
    txt_->setPalette(pt);
    txt_->installEventFilter(this);
    // The signal takes a non-const reference, so it gets a local copy; what a receiver writes into
    // it does not reach the box.
    connect(txt_, &QLineEdit::textChanged, this, [this](const QString& t) {
        QString v = t;
        Q_EMIT ImporteModificado(v);
    });

    const auto crea = [this](const QString& texto, const QString& nombre, int x, int y, int w, int h) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setGeometry(px(x), px(y), px(w), px(h));
        b->setFont(fuenteTeclas());
        // A click must not take the focus from the amount box, where the real keyboard types.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(true);
        b->setFlat(true);   // graphical: its background colour shows
        pinta(b, false);
        return b;
    };
    // Indexed like botones_: 0 is in the bottom row, 1 to 3 above it, 7 to 9 at the top, and 10,
    // the separator, to the left of 0.
    const struct {
        int x, y;
    } pos[11] = {{960, 2640}, {40, 1800},  {960, 1800}, {1875, 1800}, {40, 960}, {960, 960},
                 {1875, 960}, {40, 120},   {960, 120},  {1875, 120},  {40, 2640}};
    for (int i = 0; i < 11; ++i) {
        const QString texto = i == 10 ? QString(QLocale().decimalPoint()) : QString::number(i);
        QPushButton* b = crea(texto, QStringLiteral("CmbBoton"), pos[i].x, pos[i].y, 855, 735);
        // The eleven buttons share one object name; this property tells them apart.
        b->setProperty("Index", i);
        connect(b, &QPushButton::pressed, this, [this, i] { botonAbajo(i); });
        connect(b, &QPushButton::released, this, [this, i] { botonArriba(i); });
        botones_[i] = b;
    }
    borrar_ = crea(QStringLiteral("Supr"), QStringLiteral("CmdBorrar"), 2800, 120, 855, 735);
    connect(borrar_, &QPushButton::pressed, this, [this] { pinta(borrar_, true); });
    connect(borrar_, &QPushButton::released, this, [this] { pinta(borrar_, false); });
    connect(borrar_, &QPushButton::clicked, this, [this] { borrarClick(); });
    borrar_->installEventFilter(this);
    aceptar_ = crea(QStringLiteral("OK"), QStringLiteral("CmdAceptar"), 2800, 960, 855, 2295);
    connect(aceptar_, &QPushButton::clicked, this, [this] { aceptarClick(); });
    aceptar_->installEventFilter(this);
}

void UCTecladoNum::pinta(QPushButton* b, bool presionada)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, presionada ? presionada_ : liberada_);
    b->setPalette(p);
    b->update();
}

void UCTecladoNum::setImporte(const QString& v) { txt_->setText(v); }
QString UCTecladoNum::Importe() const { return txt_->text(); }

void UCTecladoNum::TeclaPulsada()
{
    QString v = txt_->text();
    Q_EMIT ImporteModificado(v);
}

void UCTecladoNum::TeclaOK() { Q_EMIT TeclaOKPulsada(); }

// Both digit ranges lead to the same button: 51 (48 + 3) and 99 (96 + 3) light the 3. The
// separator and OK have no code here.
void UCTecladoNum::ColorTeclaPresionada(int codigoTecla, bool presionada)
{
    QPushButton* b = nullptr;
    if (codigoTecla == Teclas::vbKeyBack)
        b = borrar_;
    else if (codigoTecla >= Teclas::vbKey0 && codigoTecla <= Teclas::vbKey0 + 9)
        b = botones_[codigoTecla - Teclas::vbKey0];
    else if (codigoTecla >= Teclas::vbKeyNumpad0 && codigoTecla <= Teclas::vbKeyNumpad0 + 9)
        b = botones_[codigoTecla - Teclas::vbKeyNumpad0];
    if (b)
        pinta(b, presionada);
}

// The clearing is done on the press because the release appends: with "12,50" left by the last OK,
// pressing 7 empties the box and releasing it leaves "7".
void UCTecladoNum::botonAbajo(int indice)
{
    if (!mEntradaIniciada) {
        mEntradaIniciada = true;
        txt_->clear();
    }
    pinta(botones_[indice], true);
}

void UCTecladoNum::botonArriba(int indice)
{
    pinta(botones_[indice], false);
    const QString t = txt_->text();
    // A second separator is refused, whether the first is a point or a comma; the release then
    // changes only the key's colour and the focus.
    if (indice == 10) {
        // The regional separator, so that OK reads the amount as typed.
        if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char(',')))
            txt_->setText(t + QLocale().decimalPoint());
    } else {
        txt_->setText(t + QString::number(indice));
    }
    alFinal();
}

// Puts the caret after the last character, so that the real keyboard continues the amount where
// the pad left it.
void UCTecladoNum::alFinal()
{
    txt_->setFocus();
    txt_->setCursorPosition(int(txt_->text().size()));
}

// Drops the last character: "123" has length 3, so the first 2 are kept and "12" remains. An empty
// box stays empty.
void UCTecladoNum::borrarClick()
{
    txt_->setFocus();
    const int caret = int(txt_->text().trimmed().size());
    txt_->setCursorPosition(caret);
    if (caret > 0)
        txt_->setText(txt_->text().left(caret - 1));
}

void UCTecladoNum::aceptarClick()
{
    // An empty or unreadable amount stays as it is; OK is raised all the same.
    bool ok = false;
    Currency c;
    try {
        c = Vb::regionalToCurrency(txt_->text(), &ok);
    } catch (const std::exception&) {
        ok = false;
    }
    // When the converted text differs, this raises ImporteModificado before TeclaOK runs, so a
    // receiver already has the final amount when OK arrives.
    if (ok)
        txt_->setText(Vb::CStr(c));
    mEntradaIniciada = false;
    TeclaOK();
}

// Only watches the keys: the event goes on to the base class, so the box still receives what is
// typed.
bool UCTecladoNum::eventFilter(QObject* o, QEvent* e)
{
    const bool abajo = e->type() == QEvent::KeyPress;
    const bool arriba = e->type() == QEvent::KeyRelease;
    if (abajo || arriba) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == txt_) {
            // A held key sends repeated releases as well; they are skipped so that the button
            // stays lit until the real release.
            if (!k->isAutoRepeat() || abajo)
                ColorTeclaPresionada(Teclas::codigoTecla(k), abajo);
        } else if (o == borrar_ || o == aceptar_) {
            pinta(static_cast<QPushButton*>(o), abajo);
        }
    }
    return QWidget::eventFilter(o, e);
}
