#pragma once
// The catalogue's public link.  In central mode it is asked of the suite's
// central service (one GET on its public-links API); in shop mode it is
// composed from the shop's site, the account code and the catalogue number.
//
// The inputs are read afresh on every call: the boxes the window shows (the
// public path, the base id, the store's database name), the settings of
// group DATOS (CATALOGOS-RutaWeb, QUELTACORE_IDBASE, FTP_CODIGOCTA), those
// of the statistics database (QUELTACORE_URL, QUELTACORE_BACKUP_APIKEY) and
// the station's [QueltaCore] keys.  The API key is only sent to a base
// listed in [QueltaCore] Bases.

#include <QString>
#include <functional>

#include "platform/clientehttp.h"

class EnlacePublico {
public:
    // What the publishing window shows.
    struct Entradas {
        QString rutaWeb;      // the public path box (CATALOGOS-RutaWeb)
        QString idBase;       // the base id box (IDBASE)
        QString baseTienda;   // the store's database box (DBNAME)
    };
    // How the request goes out.  The default sends it with the program's
    // HTTP client on a thread of its own and lets the caller's events run
    // meanwhile (PideSinBloquear).
    using Cliente = std::function<ClienteHttp::Respuesta(const ClienteHttp::Pedido&)>;

    static constexpr int kSegundosConexion = 10;
    static constexpr int kSegundosTotal = 45;

    explicit EnlacePublico(Entradas entradas, Cliente cliente = {});

    // The IdWeb of the public path: its last segment, or the one before
    // when the last is a number; "" when the path has none.
    QString ObtenerIdWeb() const;
    // The number that ends the public path, else the base id box or
    // setting; 0 or less when there is none.
    int ObtenerIdBase() const;
    // Scheme and host of the central service: of the public path, else of
    // QUELTACORE_URL, else "https://" + [QueltaCore] Host + "/".
    QString ObtenerUrlBaseQueltaCore() const;
    // QUELTACORE_BACKUP_APIKEY of the statistics database, else the
    // station's [QueltaCore] ClaveApi.  Never empty.
    QString ObtenerApiKeyQueltaCore() const;

    // The public URL of a catalogue or of a shop cart, or "" with
    // `mensajeError` saying why.
    QString ObtenerUrlPublicaCatalogo(const QString& idWeb, int idBase, int idCatalogo, QString& mensajeError) const;
    QString ObtenerUrlPublicaCarrito(const QString& idWeb, int idBase, int idReferencia, QString& mensajeError) const;
    QString ObtenerUrlPublica(const QString& tipo, const QString& idWeb, int idBase, int idReferencia,
                              QString& mensajeError) const;

    // Scheme and host of a URL ("" for ""); a text without "://" without
    // its trailing "/".
    static QString RaizUrl(const QString& url);
    // The warning for a reply other than 200: the status's text, at most
    // 250 characters of the body and the request's URL, on lines of their
    // own.
    static QString TextoErrorEnlacePublico(int status, const QString& textoEstado, const QString& url,
                                           const QString& cuerpo);
    // A returned link with its host replaced by [QueltaCore] Host.
    static QString NormalizaUrlPublica(const QString& url);
    // The shop-mode link: "https://" + site + "?catalogo=" + the account
    // code (a numeric one as a plain number, 0 when blank; one with letters
    // as stored) + the catalogue number + the suffix of the mode.
    static QString EnlaceTienda(const QString& sitio, const QString& codigoCuenta, int catalogo, bool modoCatalogo);
    // A catalogue number, IdBase or account code as a 32-bit number: 0 when
    // blank, not a number or out of range.
    static int Numero(const QString& texto);

    // The default client.
    static ClienteHttp::Respuesta PideSinBloquear(const ClienteHttp::Pedido& pedido);

private:
    QString rutaPublica() const;
    Entradas e_;
    Cliente cliente_;
};
