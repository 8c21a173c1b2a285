/*
 * Builds a small top-level window on demand and drives it from a program-wide object. CartelInicio
 * creates or reuses the window, CartelMostrar refreshes the lines and reads the cancel flag, and
 * CartelCerrar destroys the window. The labels, button and timer belong to the window, so their
 * raw pointers are good only while ventana_ is set, which the methods test first.
 */
#include "session/dll_display.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

Dll_Display::~Dll_Display() { delete ventana_.data(); }

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar)
{
    if (!ventana_) {
        auto* w = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->setObjectName(QStringLiteral("Dll_Display"));
        auto* lay = new QVBoxLayout(w);
        for (auto& l : lineas_) {
            l = new QLabel(w);
            l->setAlignment(Qt::AlignCenter);
            l->setMinimumWidth(320);
            lay->addWidget(l);
        }
        auto* pie = new QHBoxLayout;
        indicador_ = new QLabel(w);
        indicador_->setMinimumWidth(120);
        pie->addWidget(indicador_);
        pie->addStretch();
        cancelar_ = new QPushButton(QStringLiteral("Cancelar"), w);
        pie->addWidget(cancelar_);
        lay->addLayout(pie);
        timer_ = new QTimer(w);
        timer_->setInterval(100);
        QObject::connect(timer_, &QTimer::timeout, w, [this] {
            paso_ = (paso_ + 1) % 10;
            // The bar grows from 1 to 10 squares and starts over: paso_ 9 draws ten, the next tick
            // wraps to 0 and draws one.
            indicador_->setText(QString(paso_ + 1, QChar(0x25A0)));
        });
        QObject::connect(cancelar_, &QPushButton::clicked, w, [this] {
            cancelado_ = true;
            cancelar_->setText(QStringLiteral("Abortado"));
        });
        ventana_ = w;
    }
    // A reused window still carries the last run's flag and "Abortado" caption, so both are reset
    // on each start.
    cancelado_ = false;
    cancelar_->setText(QStringLiteral("Cancelar"));
    cancelar_->setVisible(PermiteCancelar);
    ventana_->setWindowTitle(Titulo);
    ventana_->show();
    timer_->start();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1,
                                const std::optional<QVariant>& L2, const std::optional<QVariant>& L3)
{
    const std::optional<QVariant>* dadas[3] = {&L1, &L2, &L3};
    if (ventana_) {
        for (int i = 0; i < 3; ++i)
            if (dadas[i]->has_value()) {
                const QVariant& v = **dadas[i];
                lineas_[i]->setText(v.isNull() ? QString() : v.toString());
            }
        ventana_->repaint();
        // Lets a waiting click on the button and the indicator's timer run before the flag is read
        // below; a busy caller has to call this regularly for either to work.
        QApplication::processEvents();
    }
    Cancelado = cancelado_;
}

void Dll_Display::CartelCerrar()
{
    if (!ventana_)
        return;
    timer_->stop();
    ventana_->hide();
    // Deletes the child widgets and the timer too, hence the pointers cleared below.
    delete ventana_.data();
    ventana_ = nullptr;
    for (auto& l : lineas_)
        l = nullptr;
    indicador_ = nullptr;
    cancelar_ = nullptr;
    timer_ = nullptr;
}

QString Dll_Display::linea(int i) const
{
    return ventana_ && i >= 0 && i < 3 ? lineas_[i]->text() : QString();
}
QString Dll_Display::titulo() const { return ventana_ ? ventana_->windowTitle() : QString(); }
// isVisibleTo looks at the button's own setting, so the answer does not depend on the window being
// on screen.
bool Dll_Display::cancelable() const { return ventana_ && cancelar_->isVisibleTo(ventana_); }
bool Dll_Display::animando() const { return ventana_ && timer_->isActive(); }
void Dll_Display::pulsaCancelar()
{
    if (ventana_ && cancelar_->isVisibleTo(ventana_))
        cancelar_->click();
}

namespace ModGlobal {
namespace {
// Not destroyed at exit: its window must not outlive the application object.
Dll_Display*& display()
{
    static Dll_Display* d = nullptr;
    return d;
}
}  // namespace

Dll_Display& gDisplay()
{
    if (!display())
        display() = new Dll_Display;
    return *display();
}

void LiberaDisplay()
{
    delete display();
    display() = nullptr;
}
}  // namespace ModGlobal
