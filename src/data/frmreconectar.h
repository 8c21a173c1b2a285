#pragma once
// The reconnect window: shown without waiting while the data-access class
// tries to win back a lost connection, series after series, until the
// connection is back or the operator presses "Cerrar Sistema".

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class frmReconectar : public QWidget {
    Q_OBJECT
public:
    explicit frmReconectar(QWidget* parent = nullptr);
    ~frmReconectar() override;

    bool Cancelar = false;
    bool Reintentar = false;

    QLabel* lblMensaje = nullptr;
    QProgressBar* prgIntentos = nullptr;
    QPushButton* CmdReintentar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The window while it exists (during a reconnect loop), else null.
    static frmReconectar* instance();
    // Called before every attempt with the window and the attempt number in
    // its series: tests press the buttons or bring the server back here.
    static std::function<void(frmReconectar&, int)>& alIntentar();
    // Themes the window while it loads; the start-up installs the shared
    // window theme here (this library cannot reach the window routines).
    static std::function<void(QWidget&)>& alCargar();

private:
    static frmReconectar* instance_;
};
