#pragma once
// While an upload's data flows on the session's connection, a second
// control connection of the same login asks the server, a few times a
// second, how much of the file it holds (SIZE).  The server's system takes
// in and acknowledges megabytes that the server has not yet read or
// written, so what the network has acknowledged says little: the bar
// shows no more than the server answered.
//
// A large file keeps its last byte until the server holds the rest: libcurl
// waits for the server's last answer without turns for the window (and
// for these questions), and that wait would otherwise last as long as the
// server takes to read what its system holds.  The byte goes when the
// server holds all but what a server may keep in its own buffers, when its
// size stops growing for a while (a server that writes only at the end),
// or after a longer while at most.
//
// The second connection is kept for the next upload and closed with the
// session.  A server that refuses it (the login, or SIZE on the file being
// written) is not asked again on this session: its bar goes back to what
// the network acknowledged.  A question that goes unanswered ends the
// asking for that upload only.  Nothing here ever waits: its steps run
// between the transfer's own.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <curl/curl.h>
#include <functional>
#include <optional>

class SondaTamano {
public:
    SondaTamano() = default;
    ~SondaTamano();
    SondaTamano(const SondaTamano&) = delete;
    SondaTamano& operator=(const SondaTamano&) = delete;

    // A new upload of `tamano` bytes to the absolute `ruta`: nothing is
    // known of it yet.  Its last byte is kept at most `msRetencion`.
    void Inicia(const QString& ruta, qint64 tamano, qint64 msRetencion);
    // One step, never waiting: the answer of the question out, or the next
    // question once it is due.  `datosEnCurso`: the upload's data has begun
    // to flow (the server has opened the file; before that its size is an
    // older file's).  `conexion` gives a handle the session's address of
    // the root folder, login, time-outs and proxy.
    void Paso(const std::function<void(CURL*)>& conexion, bool datosEnCurso);
    // The upload ended: a question still out is dropped with its
    // connection (no wait for its answer).
    void Termina();
    // The most the bar may show: what the server last said it holds; 0
    // while its first answer is awaited; none when the server cannot be
    // asked (the network's acknowledgement then).
    std::optional<qint64> Tope() const;
    // This upload's last byte may have to wait: its data is handed over
    // without it until RetieneFinal says.
    bool GuardaFinal() const { return retiene_ && !abandonada_; }
    // The upload's last byte is to wait (all the others have been handed
    // over).
    bool RetieneFinal();

private:
    // Asks the question (the handle made on first use).
    void pregunta(const std::function<void(CURL*)>& conexion);
    // The answer of the question that has ended with `rc`.
    void responde(CURLcode rc);
    static size_t cabecera(char* b, size_t s, size_t n, void* p);

    CURLM* m_ = nullptr;       // keeps the second connection between questions
    CURL* c_ = nullptr;
    curl_slist* ordenes_ = nullptr;
    QByteArray ruta_;
    QByteArray parcial_;       // a reply line not finished yet
    qint64 tamano_ = 0;
    qint64 msRetencion_ = 0;
    qint64 respuesta_ = -1;    // the size in the question's "213" reply
    qint64 confirmado_ = -1;   // the most the server has said it holds (-1: not yet)
    bool enCurso_ = false;     // a question is out
    bool rehusada_ = false;    // the server refused: not asked again on this session
    bool abandonada_ = false;  // this upload is not asked about any more
    bool retiene_ = false;     // this upload's last byte waits for the server
    QElapsedTimer desdeDatos_;       // since the data began to flow
    QElapsedTimer desdePregunta_;    // since the last question went
    QElapsedTimer desdeRetencion_;   // since the last byte began to wait
    QElapsedTimer desdeCrecio_;      // since the size last grew (while the last byte waits)
};
