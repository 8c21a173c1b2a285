#pragma once
// The program's FTP client.  One libcurl handle per client keeps the
// connection between calls; the client keeps the current remote folder
// itself and every change is confirmed by the server.  The user and the
// password travel only as the protocol's login, never inside an address,
// an error text or a log; through a proxy the session goes in a tunnel.
// Each operation has a connect time-out and a total time-out (Kestrum.INI
// [FTP] SegundosConexion, 15, and SegundosTotal, 600); a server that sends
// nothing for SegundosSinDatos (30) ends it sooner, and a listing longer
// than LimiteListadoMB (16) ends with "Listado demasiado grande".
//
// No value holding a control character (CR, LF, ...) is ever sent: the
// call that gets one answers false before it reaches the server.
//
// An upload goes to a temporary name beside the file (".<name>.<tag>.part")
// and is renamed to its own name once the server holds it whole: the
// server never holds part of a file under its real name, even when the
// program is killed in the middle.
//
// Every call answers success or failure; a failure leaves its reason in
// GetLastErrorMessage() (a success does not clear it).  Called from the
// program's main thread, the work takes turns with the caller's window
// events, so the windows stay live; once it takes a while the progress
// window shows it with a "Cancelar" that ends it.  Transfers go in 255-byte blocks
// of accounting: after each full block and after the rest the
// FileTransferProgress callback runs and in quiet mode the notification
// window's bar moves; an upload's count is no more than the server holds
// (asked on a second connection while the data flows, see sonda.h), and
// the whole file only once the server has answered.  A call made while an
// operation of the same client runs (from a window event) answers false at
// once; a client is not destroyed while one of its operations runs.

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "media/ftp/avisos.h"
#include "media/ftp/cdirlist.h"

class cFTP {
public:
    cFTP();
    ~cFTP();
    cFTP(const cFTP&) = delete;
    cFTP& operator=(const cFTP&) = delete;

    // Proxy: when a name is set, it is the client's proxy (with this
    // password); otherwise the system's proxy variables apply.
    QVariant pProxyName;
    QVariant pProxyPass;
    // Quiet mode: transfers drive the notification window's bar and
    // progress line; when off, a server's refusal goes to the progress
    // window's second line.
    bool OcultarMsg = false;
    // Bytes transferred so far and the size of the file.
    std::function<void(qint32 lCurrentBytes, qint32 lTotalBytes)> FileTransferProgress;

    const QString& GetLastErrorMessage() const { return error_; }
    // The last operation ended because the operator pressed "Cancelar"
    // (an upload that had arrived whole before it ended succeeds, and
    // says so in GetLastErrorMessage()).
    bool Cancelado() const;
    // The last listing failed (GetDirectoryListing's nullptr is not "no
    // entries"); its reason is GetLastErrorMessage().
    bool ListadoFallido() const { return listadoFallido_; }
    // The last listing (never missing: empty before the first one).
    const cDirList& Directory() const { return directorio_; }

    // Closes a previous connection, connects and logs in.  Throws
    // std::invalid_argument when `sPort` is no 16-bit number (0 to 65535, or
    // -32768 to -1 for the ports above 32767 in their signed form; 0 is 21).
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QVariant& sPort);
    // Closes the connection; while an operation runs it only cancels it.
    void CloseConnection();
    bool Conectado() const;
    // The last OpenConnection failed because the server refused the user
    // or the password.
    bool LoginRechazado() const { return loginRechazado_; }
    // The last call refused one of its values before anything was sent: a
    // server, user, password or remote name holding a line break or another
    // control character (which would end the FTP command and start another).
    bool ValorRechazado() const { return valorRechazado_; }
    // True when `valor` holds a control character (CR, LF, NUL, ...).
    static bool TieneControl(const QString& valor);
    // The refusal of such a value: `que` ("El usuario") and why.
    static QString TextoControl(const QString& que);
    // An operation of this client is running (its caller waits for it).
    bool EnCurso() const;
    // Ends the running operation as "Cancelar" does.
    void Cancela();

    // Take effect at the next OpenConnection.
    void SetModeActive() { pasivo_ = false; }
    void SetModePassive() { pasivo_ = true; }
    // The transfer type applies from the next transfer on, also on a
    // connection already open.
    void SetTransferASCII();
    void SetTransferBinary();

    // The current remote folder ("" without a connection).
    QString GetFTPDirectory();
    // Absolute or relative to the current folder, ".." included; true when
    // the server entered it.
    bool SetFTPDirectory(const QString& sDir);
    // Makes sure every level of a "/"-separated path exists and ends in it;
    // blank levels are skipped.
    void FtpCreaArbolDirectorios(const QString& sDir);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);
    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    // Size of the first entry of the current folder matching `sFile`; -1
    // when none matches, -2 on failure.
    qint32 GetFTPFileSize(const QString& sFile);
    // Lists the current folder's entries matching `sFilter` into
    // Directory(); nullptr when there are none or on failure.
    const cDirList* GetDirectoryListing(const QString& sFilter);

    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    // Block transfers; both names are trimmed in the caller's variables.
    // A download goes to a file beside the local one, which it replaces
    // only once complete.
    bool FTPUploadFile(QString& sLocal, QString& sRemote);
    bool FTPDownloadFile(QString& sLocal, QString& sRemote);

    // "A de B MB" in the user's locale.
    static QString MuestraMB(qint64 sum, qint64 size);

private:
    // Records the failure `rc` (a libcurl code) of `op`.
    void registra(const QString& op, int rc);
    // Why this client cut the last operation short ("" when it did not).
    QString motivoCorte() const;
    // False (with the reason) when there is no connection or a transfer of
    // this client is running.
    bool disponible(const QString& op);
    // False (with the refusal) when a remote name holds a control character.
    bool nombreAdmitido(const QString& op, const QString& nombre);
    // One FTP command on one remote path (MKD, RMD, DELE): the checks, the
    // busy mark and the error record of the operation `op`.
    bool ordenSobreRuta(const QString& op, const char* orden, const QString& ruta);
    bool transfiere(const QString& op, QString& sLocal, QString& sRemote, bool subir, bool conBloques);
    // An upload the operator cancelled once its data had begun: a file the
    // server holds whole counts as sent (true); a part of it is deleted
    // from the server, and the reason says what became of it.
    bool subidaCancelada(const QString& temporal, const QString& remoto, qint64 tamano, const QString& nombre);
    // A download the operator cancelled: the reason says that nothing was
    // downloaded and, when there is one, that the local file is as it was.
    void descargaCancelada(const QString& nombre, const QString& local);
    // The temporary name of an upload to the absolute `remoto`, beside it.
    static QString nombreTemporal(const QString& remoto);
    // The whole upload at `temporal` takes its name `remoto`; false (with
    // the reason, and the temporary file deleted) when the server refuses.
    bool renombraSubida(const QString& temporal, const QString& remoto, const QString& nombre);
    // The size of the file a block download reads, as GetFTPFileSize
    // answers it: asked with SIZE, listed when the server does not say.
    qint32 tamanoDescarga(const QString& sRemote);
    struct Estado;
    std::unique_ptr<Estado> e_;
    cDirList directorio_;
    QString error_;
    bool loginRechazado_ = false;
    bool valorRechazado_ = false;
    bool listadoFallido_ = false;
    bool pasivo_ = false;
    bool ascii_ = true;
    friend struct Estado;
};
