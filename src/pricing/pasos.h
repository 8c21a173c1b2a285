#pragma once
// Error handling of the pricing routines: a routine runs its statements as
// steps; a step that fails goes to the common error dialog under the
// routine's name, whose answer repeats the step (retry), goes on with the
// next one (ignore) or leaves the routine (anything else).

#include <QString>
#include <exception>
#include <functional>

namespace Precios {

class Pasos {
public:
    explicit Pasos(QString rutina, QString origen = QStringLiteral("clsTotales"));
    // Runs the step; false when the operator chose to leave the routine
    // (then and after, every further step is skipped).
    bool operator()(const std::function<void()>& paso);
    bool abandonado() const { return abandonado_; }
    // Answers some error numbers before the dialog: the handler returns
    // the answer (retry, ignore) or 0 to leave the error to the dialog.
    void setPrevio(std::function<int(long numero)> previo) { previo_ = std::move(previo); }

private:
    QString rutina_;
    QString origen_;
    bool abandonado_ = false;
    std::function<int(long)> previo_;
};

}  // namespace Precios
