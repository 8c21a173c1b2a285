#pragma once
// Inside the FTP client: one libcurl session (the handle, the login, the
// current folder), its options and callbacks, and the run of an operation
// between the window events.  Only the client's files include it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <atomic>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <vector>

#include "media/ftp/cftp.h"
#include "media/ftp/modftp.h"
#include "media/ftp/sonda.h"

// The block accounting of one transfer.  The libcurl side (its own
// thread) moves `movidos`; the caller's thread reports `contados`.
struct Cuenta {
    qint64 tamano = 0;
    qint64 movidos = 0;     // bytes handed over so far
    qint64 contados = 0;    // bytes reported (whole blocks)
    bool empezo = false;    // the data connection carried something or was asked for data
};

// Reasons of a transfer that libcurl ended on this client's request.
// SinTamano: a download's data came before its size (a server without
// SIZE); the listing then gives the size and the download runs again.
enum class Corte { Ninguno, Cancelado, ListadoGrande, SinTamano };

struct cFTP::Estado {
    cFTP* ftp = nullptr;
    CURL* c = nullptr;
    CURLM* m = nullptr;           // drives `c` (see realiza); holds the connection between calls
    QString host;
    int puerto = 21;
    QByteArray usuario;
    QByteArray clave;
    QString dir = QStringLiteral("/");
    bool ocupado = false;
    bool sinMlsd = false;
    bool sinSize = false;         // the server has no SIZE: a download's size comes from the listing
    bool pasivo = false;
    bool ascii = true;
    QByteArray parcial;           // a reply line not finished yet
    QString ultimaRespuesta;      // the server's last reply
    QElapsedTimer eventos;

    // Transfer in progress
    QFile* origen = nullptr;
    QIODevice* destino = nullptr;
    QByteArray* listado = nullptr;
    Cuenta cuenta;
    std::atomic<qint64> movidosVistos{0};   // `cuenta.movidos` for the turns of the window events
    // An upload's data connection while it is open: what of the bytes
    // handed over the server has taken is read from it.
    std::atomic<curl_socket_t> datos{CURL_SOCKET_BAD};
    // While a binary block upload runs: the server is asked on a second
    // connection how much of the file it holds (kept with the session).
    std::unique_ptr<SondaTamano> sonda;
    bool conSonda = false;
    bool enPausa = false;         // the upload's last byte waits (see SondaTamano)
    AvisoTransferencia* aviso = nullptr;
    bool conEventos = false;
    // A binary download learns its size from the SIZE that libcurl sends
    // before RETR on the same operation: until that reply no byte is kept.
    bool esperaTamano = false;
    bool rehusado = false;        // that size reads as none: no byte is taken
    bool sincronico = true;       // libcurl's steps run alone (not on the main thread: no window events between them)
    bool errorLocal = false;
    qint64 limiteListado = 0;
    std::atomic<bool> cancelar{false};
    Corte corte = Corte::Ninguno;
    QString textoEspera;          // what the progress window says while waiting

    // libcurl's callbacks: reply lines, data read and written, progress.
    static size_t cabecera(char* b, size_t s, size_t n, void* p);
    static size_t lee(char* b, size_t s, size_t n, void* p);
    static size_t escribe(char* b, size_t s, size_t n, void* p);
    static int progreso(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static int abreSocket(void* p, curl_socket_t s, curlsocktype tipo);
    static int cierraSocket(void* p, curl_socket_t s);

    // The bytes of the transfer the other side has: a download's bytes
    // written here; of an upload, the bytes handed over less those its
    // data connection still holds unacknowledged, no more than the server
    // last said it holds (when it can be asked), and never the whole file
    // before the server's last answer.
    qint64 recibidos() const;

    // `n` more bytes moved (libcurl's side).
    void avanza(qint64 n);
    // The size of the file being downloaded, from its SIZE reply.
    void conoceTamano(qint64 n);

    // One report per whole block up to `movidos` (the caller's side).
    void reporta(qint64 movidos);

    // One progress report (callback, bar, progress line).
    void informa(qint64 n, bool conTexto);
    // Pending window events, now and then (libcurl on the caller's thread).
    void bombea();

    // The absolute remote path of a name, "." and ".." resolved.
    QString resuelve(const QString& nombre) const;

    // The address of an absolute path; the path is taken from the root
    // whatever the login folder.
    QByteArray direccion(const QString& ruta, bool carpeta) const;

    // Options of every call on the handle; the connection stays.
    void prepara(const QByteArray& url);
    // The address, login, time-outs and proxy of a connection of this
    // session, on any handle.
    void conexion(CURL* h, const QByteArray& url);
    // How long at most an upload's last byte waits for the server: well
    // within the time a connection may carry nothing (SegundosSinDatos).
    static qint64 msRetencionFinal();
    QByteArray proxyNombre, proxyClave;

    // The prepared operation.  On the program's main thread libcurl's
    // steps take turns with the window events: the windows stay live, the
    // blocks moved are reported and, once the operation takes a while, the
    // progress window shows it with a "Cancelar" that ends it.
    CURLcode ejecuta();
    // curl_easy_perform's work on `m`, never waiting on libcurl longer
    // than a millisecond at a time; `entreEventos` (when given) runs
    // between its steps every few milliseconds.
    CURLcode realiza(const std::function<void()>& entreEventos);
    // The turn of the window events, when one is due.
    void turnoEventos();
    const std::function<void()>* turno = nullptr;
    QElapsedTimer relojTurno;

    // Commands sent one after the other (the first refusal stops them).
    CURLcode ordenes(const QList<QByteArray>& lista);

    // The entries of an absolute folder; false on failure.
    bool lista(const QString& carpeta, std::vector<modFTP::EntradaListado>& salida, CURLcode& rc);

    // The size of the file at an absolute path as SIZE answers it on the
    // control connection (no data connection, no listing); -1 when the
    // server does not give it.
    qint64 tamanoArchivo(const QString& ruta, CURLcode& rc);
};
