#pragma once
// The progress window of FTP work: two centred lines and a bar.  The FTP
// client writes a server's refusal in its second line, and shows the window
// with its "Cancelar" while an operation takes a while; its other users
// show and hide it.

#include <QDialog>

#include "media/ftp/avisos.h"

class QLabel;
class QProgressBar;
class QPushButton;

class FrmMsg : public QDialog, public LineaProgreso {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    QLabel* lbllinea1;
    QLabel* lblArchivo;
    QProgressBar* pbTotal;
    QPushButton* cmdCancelar;

    void SegundaLinea(const QString& texto) override;
    bool AbreEspera(const QString& texto, std::function<void()> cancelar) override;
    void ValorEspera(qint64 valor, qint64 total) override;
    void CierraEspera() override;

    // The shared window, created on first use (not shown by this).
    static FrmMsg* Instancia();

    // Esc, or the window closed by the window manager: while an operation
    // can be cancelled it asks "Hay una transferencia en curso. ¿Desea
    // cancelarla?" (No by default) and Yes does what "Cancelar" does;
    // otherwise the window stays, as its user shows and hides it.
    void reject() override;

private:
    std::function<void()> cancelar_;
    bool estabaVisible_ = false;
    QString linea1_, linea2_;
};
