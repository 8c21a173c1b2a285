#pragma once
// src/controls/codesearch: the code search box, its searcher thread and its
// key router.
//
// The code search box's searches, run on a thread of their own with a
// connection of their own (a connection is never used by two threads).
//
// Each search has a number; a newer one makes the older useless: if the
// older is still running its statement is stopped through the engine
// (SQLite's interrupt, PostgreSQL's cancel request), and its answer, if
// it comes anyway, is never handed over.  Answers reach `Respuesta` on
// the owner's thread.  Destroying the searcher stops the running
// statement, closes its connections and ends its thread before it returns.
//
// The thread and its connection may be started ahead of the first search
// (`prepara`), and the owner's own connection opened there too: opening a
// connection reads the database's schema, which is no work for a key.

#include <QObject>
#include <QString>
#include <QVector>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class AdoConnection;
class QThread;

class BuscadorCodigo : public QObject {
    Q_OBJECT
public:
    struct Fila {
        QString descripcion;
        QString codigo;
        QString extra;   // the further column asked for, if any
    };
    using Filas = QVector<Fila>;

    explicit BuscadorCodigo(QObject* parent = nullptr);
    ~BuscadorCodigo() override;

    // Connection text and database of the searches to come (the box's own).
    void setConexion(const QString& cadena, const QString& base);

    // Starts the thread and opens on it, for `cadena`, the searches'
    // connection and, with `paraDueno`, one more for the owner to take with
    // tomaConexion; the memory the searches of `tabla` will read into is
    // readied there too.  Returns at once; failures are left to the search
    // and to the owner's own opening, which report them.  Asked again with
    // another text, both connections follow it.
    void prepara(const QString& cadena, const QString& base, bool paraDueno, const QString& tabla = QString());
    // The owner's connection opened ahead for exactly `cadena` (its opening
    // waited for if under way), now the caller's thread's; null when none
    // was asked for, its opening failed or it was for another text (then
    // it is closed).
    std::unique_ptr<AdoConnection> tomaConexion(const QString& cadena);

    // Starts a search; `columnaCodigo` is the column of the code in its
    // rows (the description is the first), `columnaExtra` one more column
    // to carry (-1: none).  Returns its number.
    quint64 pide(const QString& sql, int columnaCodigo, int columnaExtra = -1);
    // No search is wanted any more: the one running is stopped.
    void cancela();
    // Waits on the caller's thread for the answer of search `n`: false when
    // a newer search or a cancel overtook it, or it failed.
    bool espera(quint64 n, Filas* filas);

    // The statement a search runs, given the one built (tests make a search
    // slow with it; the default runs it as built).
    static std::function<QString(const QString&)>& ganchoSentencia();
    // Stops every searcher's thread and closes its connections, the owner's
    // one not taken yet included; run at the application's end (a searcher
    // stopped so answers nothing more).
    static void terminaTodos();

    // Searchers whose thread is still alive (tests).
    static int hilosVivos();
    // Connections opened by searchers and not closed yet, taken ones
    // excepted (tests).
    static int conexionesAbiertas();
    // Bytes of memory readied ahead for searches, by every searcher so far
    // (tests).
    static long long memoriaPreparada();

Q_SIGNALS:
    // The answer of the newest search `n`.
    void Respuesta(quint64 n, const BuscadorCodigo::Filas& filas);

private:
    struct Estado;
    void bucle();
    void arranca();
    void termina();
    std::shared_ptr<Estado> e_;
    std::thread hilo_;
};
