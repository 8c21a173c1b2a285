#pragma once
// "Actualización de precio": up to ten links, each an origin sale list, a
// destination sale list and a percentage; "Aplicar" saves and applies the
// complete ones in order (the destination's prices from the origin's) after
// one question, stopping at a declined, cancelled or failed link, then
// corrects the stored margins of every sale list when a link was applied
// and the run was not cancelled.  F5 looks up a list id for the list box
// that last had the focus.

#include <QDialog>
#include <QList>

class CuadroImagen;
class QLabel;
class QLineEdit;
class QPushButton;

class frmActualizacionListasEnlazadas : public QDialog {
    Q_OBJECT
public:
    explicit frmActualizacionListasEnlazadas(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QList<QLineEdit*> txtOrigen, txtDestino, txtPorcentaje;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdSalir = nullptr;
    QLabel* lblEstado = nullptr;
    CuadroImagen* PicMsg = nullptr;

    void cmdAplicar_Click();
    void CmdConsultar();

    // Esc and the close box: during a run they end its counting, or ask to
    // cancel its writing.
    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void estado(const QString& texto);

    // Where a run stands: counting (an Esc ends it), writing the links and
    // the margin pass (an Esc asks to cancel), or sending what was
    // committed (nothing left to cancel).
    enum class Fase { Libre, Contando, Aplicando, Enviando };

    QLineEdit* recordado_ = nullptr;   // the list box that last had the focus
    Fase fase_ = Fase::Libre;          // a run is going on: no second one
    bool cancelado_ = false;           // the operator asked to cancel it
};
