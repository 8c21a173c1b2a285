#pragma once
// The code search box's searches, run on a thread of their own with a
// connection of their own (a connection is never used by two threads).
//
// Each search has a number; a newer one makes the older useless: if the
// older is still running its statement is stopped through the engine
// (SQLite's interrupt, PostgreSQL's cancel request), and its answer, if
// it comes anyway, is never handed over.  Answers reach `Respuesta` on
// the owner's thread.  Destroying the searcher stops the running
// statement, closes its connection and ends its thread before it returns.

#include <QObject>
#include <QString>
#include <QVector>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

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
    // Searchers whose thread is still alive (tests).
    static int hilosVivos();

Q_SIGNALS:
    // The answer of the newest search `n`.
    void Respuesta(quint64 n, const BuscadorCodigo::Filas& filas);

private:
    struct Estado;
    void bucle();
    std::shared_ptr<Estado> e_;
    std::thread hilo_;
};
