#pragma once
// The program's real message boxes while an object of this class lives,
// each answered with Enter (its default button), as the operator does: a
// box takes the focus from the box the clerk was typing in, as on a
// screen.  The texts they showed are kept in `textos`.

#include <memory>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "platform/operador.h"
#include "testsupport.h"

namespace testsupport {

class MensajesReales {
public:
    MensajesReales()
    {
        setOperador(std::make_shared<QtOperator>());
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                textos << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer_.start();
    }
    ~MensajesReales()
    {
        timer_.stop();
        setOperador(std::shared_ptr<OperatorService>(&op(), [](OperatorService*) {}));
    }
    MensajesReales(const MensajesReales&) = delete;
    MensajesReales& operator=(const MensajesReales&) = delete;
    QStringList textos;

private:
    QTimer timer_;
};

}  // namespace testsupport
