#pragma once
// Client of the product-information service: the data of a barcode
// (description, brand, unit, picture name) with the prices that several
// shops ask for it, the product picture, and a shop's icon.  The quick
// creation window owns one and reads its public results after each call.
//
// Every failure ends with false and its reason in the error text; nothing
// is shown.  The key is never part of an error text, and neither is the
// address.

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/currency.h"

// One shop's price of the product, as the service reports it.
struct PrecioReferencia {
    QDate priceDate;
    QString commerce;
    Currency currentPrice;
    bool isAvailable = false;
    qint32 availableQuantity = 0;
    QString url;
};

// Failure of URLEncode / URLDecode: the error number, the routine and the
// description.
struct ErrorUrl : std::runtime_error {
    ErrorUrl(long n, const QString& o, const QString& d)
        : std::runtime_error(d.toStdString()), numero(n), origen(o), descripcion(d)
    {
    }
    long numero;
    QString origen;
    QString descripcion;
};

class ClienteProductInfo {
public:
    // Base address, without a trailing "/" (every request appends a path).
    QString URL_SERVICE;
    // Access key sent with every request.
    QString API_KEY;

    // Results of the last GetProductInfo that succeeded.
    QString Description;
    QString ImageLinkToDownload;
    QString ImageName;
    QString DescriptionBrand;
    QString DescriptionUnitOfMeasurement;
    // Reason of the last failure ("" after a success).
    QString ErrMessage;
    // The shops' prices in the order of the reply; one empty record when the
    // reply lists none.
    std::vector<PrecioReferencia> mPreciosReferencia;

    // Time-outs of every request, in seconds.
    int SegundosConexion = 10;
    int SegundosTotal = 30;

    // The address and key from the configuration (DATOS WS_PRODUCTINFO_URL
    // and WS_PRODUCTINFO_API_KEY, trimmed), else the station's settings
    // (Kestrum.INI [ProductInfo] Servidor and Clave), and the time-outs
    // ([ProductInfo] SegundosConexion and SegundosTotal).
    void CargaConfiguracion();
    static QString ServidorPorDefecto();

    // Asks the service for the data of `barcode`.  True when a data reply
    // was read (results and prices filled); false with the reason in
    // ErrMessage, the previous results kept.
    bool GetProductInfo(const QString& barcode);
    // The product picture of `barcode` (JPG when `formato` is given) into
    // `archivo`.  The file is replaced only by a body that is a picture.
    bool DownloadProductImage(const QString& barcode, const QString& archivo, QString& error,
                              const std::optional<QString>& formato = std::nullopt);
    // A shop's icon (ICO when `formato` is given) into `archivo`, likewise.
    bool DownloadCommerceFavIcon(const QString& commerce, const QString& archivo, QString& error,
                                 const std::optional<QString>& formato = std::nullopt);

    // The three request addresses.
    QString DireccionProducto(const QString& barcode) const;
    QString DireccionImagen(const QString& barcode, bool conFormato) const;
    QString DireccionIcono(const QString& commerce, bool conFormato) const;

    // Escapes the characters that do not travel safely in an address (the
    // percent sign too), on the text's Windows-1252 bytes.  In a text that
    // starts with a scheme ("http:") escaping ends at the first "?" or "#".
    // With `plus`, then every "+" becomes "%2B" and every blank "+".
    // Throws ErrorUrl for a text longer than 2048 characters.
    static QString URLEncode(const QString& texto, bool plus);
    // Undoes it: with `plus` every "+" first becomes a blank; then every
    // "%" followed by two hexadecimal digits becomes that byte.
    static QString URLDecode(const QString& texto, bool plus);

private:
    bool Descarga(const QString& direccion, const QString& archivo, QString& error);
};
