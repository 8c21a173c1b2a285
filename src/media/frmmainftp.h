#pragma once
// A small FTP client window for the operator: connect with server, user and
// password (kept in the user's settings, a file of this user alone, the
// password encrypted with Secreto), browse the remote folders, download,
// upload, delete and rename files, create folders, and choose active or
// passive connection and binary or ASCII transfer.  It opens when the FTP
// job gets an empty parameter string.

#include <QDialog>
#include <memory>

#include "media/ftp/cftp.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QProgressBar;
class QTreeWidget;

class FrmMainFTP : public QDialog {
    Q_OBJECT
public:
    explicit FrmMainFTP(QWidget* parent = nullptr);
    ~FrmMainFTP() override;

    QLineEdit *txtServer, *txtUser, *txtPassword, *TxtProxy, *TxtProxyPass, *TxtDir;
    QRadioButton *optBin, *optAscii, *optActive, *optPassive;
    QPushButton *cmdConnect, *cmdDisconnect, *cmdDownload, *cmdDelete, *cmdRefresh, *cmdUpload, *cmdRename,
        *cmdCreateDir;
    QTreeWidget* lv;
    QProgressBar* pb;
    cFTP& ftp() { return *mFTP; }
    int Puerto = 21;   // the port of "Conectar"

    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void RefrescaLista();
    void TxtDir_Enter();
    void lv_DblClick();
    void cmdDownload_Click();
    void cmdUpload_Click();
    void cmdDelete_Click();
    void cmdRename_Click();
    void cmdCreateDir_Click();

    // The attribute text of a listing entry (" A " ... " - ").
    static QString TextoAtributos(const cDirItem& it);
    // The settings store of the window: "DARIDIzidiva", section "Settings".
    static QString LeeAjuste(const QString& clave);
    static void GrabaAjuste(const QString& clave, const QString& valor);

    // The shared window shown without waiting, and closed when open.
    static FrmMainFTP* MuestraSinEsperar();
    static void CierraAbierta();
    static FrmMainFTP* Abierta();

public:
    // Esc: during a transfer it asks and cancels it, as "Cancelar" does;
    // otherwise the window closes, after a question when boxes hold text
    // the window has not kept.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // "Cancelar la transferencia en curso?" (No by default); Yes cancels it.
    bool cancelaTransferencia();
    // The connection boxes hold text other than what the window loaded or
    // kept at its last connection.
    bool hayEscrito() const;
    // True when nothing typed is lost, or the operator says to close.
    bool dejaCerrar();
    void guardaEscrito();
    QStringList escritoActual() const;
    QStringList escrito_;
    int enAccion_ = 0;            // a handler of the window is running
    bool cerrarAlTerminar_ = false;   // closed during a transfer: closes once it returned
    bool cerrando_ = false;
    // The selected row's name and kind; false when none or "..".
    bool seleccion(QString& nombre, bool& carpeta) const;
    void informaError();
    std::unique_ptr<cFTP> mFTP;
};
