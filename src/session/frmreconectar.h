#pragma once
// The reconnect window: shown without waiting while the data-access class
// tries to win back a lost connection, series after series, until the
// connection is back or the operator presses "Cerrar Sistema".  The start-up
// installs it as the data layer's reconnect window (instala()).

#include <QWidget>

#include "data/ventanareconexion.h"

class QLabel;
class QProgressBar;
class QPushButton;

class frmReconectar : public QWidget, public VentanaReconexion {
    Q_OBJECT
public:
    // Makes this window the one the data layer shows while it reconnects.
    static void instala();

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

    void comienzaSerie(const QString& mensaje) override;
    void intento(int progreso, bool reintentarHabilitado) override;
    bool cerrarSistema() const override { return Cancelar; }
    bool reintentar() const override { return Reintentar; }
    int progreso() const override;
    bool reintentarHabilitado() const override;
    void pulsaCerrarSistema() override;
    void pulsaReintentar() override;

private:
    static frmReconectar* instance_;
};
