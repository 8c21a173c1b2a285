#pragma once
// The connection to the online store's MariaDB/MySQL database, through Qt's
// MySQL driver.  The store's statements are MySQL already: they run as
// written, with no T-SQL rewriting, each value bound to a "?" mark.  After
// a statement the errors the server reported for it stay in Errores(), as
// the suite reads them from a connection: a count above 0 is a failure, the
// first description is the text shown.
//
// A statement the server refuses (a duplicate key, a value too long) only
// fills that list; the connection stays usable.  A connection that is not
// open, or that was lost on the way (the server gone, a time-out), raises
// AdoException instead: the server has then dropped any transaction that
// was open.
//
// Server, database, user, password and port are separate fields: no value
// is ever parsed out of a text, so a password may hold ";" or "=".

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "data/ado.h"

class ConexionTienda {
public:
    struct Datos {
        QString servidor;
        QString base;
        QString usuario;
        QString clave;
        int puerto = 3306;
    };

    // Waits of the connection, in seconds: the store's command time-out
    // serves as read and write time-out.
    static constexpr int kSegundosConexion = 15;
    static constexpr int kSegundosComando = 40;

    ConexionTienda();
    ~ConexionTienda();
    ConexionTienda(const ConexionTienda&) = delete;
    ConexionTienda& operator=(const ConexionTienda&) = delete;

    // Opens with these values (an open connection is closed first).  False
    // with Errores() holding the driver's text when it could not; the
    // connection then stays closed.
    bool Abre(const Datos& datos);
    // Opens again with the values of the last Abre.
    bool Reabre();
    void Cierra();
    bool isOpen() const;
    const Datos& datos() const { return datos_; }

    // Runs one statement with `valores` bound in order to its "?" marks (a
    // null QVariant is NULL).  True when the server took it; false with
    // Errores() holding what it reported.  Throws AdoException when the
    // connection is closed or was lost.
    bool Ejecuta(const QString& sql, const QVariantList& valores = {});
    // Rows affected by the last statement that Ejecuta ran.
    long filasAfectadas() const { return afectadas_; }

    // One transaction at a time.  Begin and commit throw as Ejecuta does;
    // a server's refusal to commit throws too, since the transaction is
    // then gone.  DeshaceTransaccion never throws: on a lost connection the
    // server has rolled back already.
    void IniciaTransaccion();
    void ConfirmaTransaccion();
    void DeshaceTransaccion() noexcept;
    bool enTransaccion() const { return enTransaccion_; }

    // The errors of the last statement (or of the last opening).
    const std::vector<AdoError>& Errores() const { return errores_; }
    int CantidadErrores() const { return int(errores_.size()); }
    QString PrimerError() const;

    // Whether Qt's MySQL driver is installed, and the text when it is not.
    static bool ControladorInstalado();
    static QString TextoSinControlador();
    // The text of a statement's value for the store: between apostrophes,
    // each apostrophe doubled.  The connection turns off backslash escapes
    // in literals, so this is all a value needs where it cannot be bound.
    static QString Literal(const QString& texto);

private:
    bool abre();
    void quitaConexion();
    // The text of an error of the driver, and whether it means the link is
    // gone (or the transaction with it).
    void anotaError(const class QSqlError& e);
    static bool esPerdida(int numero);
    [[noreturn]] void lanza(const QString& texto, long numero);
    void exigeAbierta();
    bool sentencia(const QString& sql, const QVariantList& valores, bool& perdida);

    Datos datos_;
    QString nombre_;
    QSqlDatabase db_;
    std::vector<AdoError> errores_;
    bool enTransaccion_ = false;
    long afectadas_ = 0;
    struct Preparadas;
    std::unique_ptr<Preparadas> preparadas_;
};
