#pragma once
// The notification window of FTP work: a small tool window beside the
// panel with a title line, an information line, a progress line and a bar.
// The batch job writes its texts; the FTP client in quiet mode moves its bar
// and progress line.

#include <QWidget>

#include "media/ftp/avisos.h"

class QLabel;
class QProgressBar;

class FrmNotificacionRecepcioon : public QWidget, public AvisoTransferencia {
    Q_OBJECT
public:
    explicit FrmNotificacionRecepcioon(QWidget* parent = nullptr);

    QLabel* LblTitulo;
    QLabel* LblInfo;
    QLabel* LblProgreso;
    QProgressBar* pb;

    void IniciaBarra(qint64 maximo) override;
    void ValorBarra(qint64 valor) override;
    void TextoProgreso(const QString& texto) override;

    // The shared window, created on first use; nullptr once closed (the
    // next use creates another).
    static FrmNotificacionRecepcioon* Instancia();
    static bool Existe();

private:
    double escala_ = 1.0;   // bar values beyond its integer range
};
