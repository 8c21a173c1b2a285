#pragma once
// The progress window of FTP work: two centred lines and a bar.  The FTP
// client writes a server's refusal in its second line; its users show and
// hide it.

#include <QDialog>

#include "media/ftp/avisos.h"

class QLabel;
class QProgressBar;

class FrmMsg : public QDialog, public LineaProgreso {
    Q_OBJECT
public:
    explicit FrmMsg(QWidget* parent = nullptr);

    QLabel* lbllinea1;
    QLabel* lblArchivo;
    QProgressBar* pbTotal;

    void SegundaLinea(const QString& texto) override;

    // The shared window, created on first use (not shown by this).
    static FrmMsg* Instancia();
};
