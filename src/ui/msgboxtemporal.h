#pragma once
// The program's own notice: a title, a centred message, one of five icons
// and an "&Aceptar" button, shown modally through the operator service and
// optionally closing itself after a number of seconds.

#include <QElapsedTimer>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
struct ModalRequest;

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    // Set before the window is shown: the load reads them once.
    QString Titulo;
    QString mensaje;
    short Espera = 0;   // seconds before closing by itself; 0 or less: waits for the button

    explicit FrmMsgBox(QWidget* parent = nullptr);

    QLabel* LblMensaje = nullptr;
    // (0) critical, (1) information, (2) question, (3) exclamation, (4) notice.
    QLabel* Image1[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QPushButton* CmdAceptar = nullptr;

    // Picture position of a message-box style (exact values only).
    static int PosicionIcono(int estilo);
    // Hides every picture but the one of the style.
    void MuestraIcono(int estilo);
    // Caption and message again from Titulo and mensaje.
    void ActualizarLeyenda();
    void CmdAceptar_Click();

    // True once the timed wait of this showing has run out.
    bool EsperaCumplida() const { return esperaCumplida_; }
    // Milliseconds of the wait still to run: all of it before the window
    // was shown, 0 once it has run out.
    qint64 EsperaRestante() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carga();
    void esperaYCierra();
    bool cargada_ = false;
    bool esperando_ = false;
    QElapsedTimer desdeMostrada_;
    bool esperaCumplida_ = false;
};

namespace MsgBoxTemporal {
// Shows the notice modally: icon by `estilo` (16 critical, 64 information,
// 32 question, 48 exclamation, anything else the general notice), closing
// itself after `espera` seconds when above 0.  The caller resumes when the
// window closes, or when the wait has run out.
void MensajeTemporal(const QString& mensaje, int estilo, const QString& titulo, int espera);
// What the operator service runs to show the window of a request (fields
// "mensaje", "estilo", "titulo", "espera"); returns 1.
int Muestra(ModalRequest& request);
}  // namespace MsgBoxTemporal
