#pragma once
// Reading back a stored QR image with zbar's image scanner.

#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <zbar.h>

namespace qrtest {

using namespace zbar;

// The text of the QR code in a PNG ("" when none is found).
inline QString leeQR(const QByteArray& png)
{
    const QImage img = QImage::fromData(png).convertToFormat(QImage::Format_Grayscale8);
    if (img.isNull())
        return {};
    QByteArray datos;
    for (int y = 0; y < img.height(); ++y)
        datos.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width());
    zbar_image_scanner_t* lector = zbar_image_scanner_create();
    zbar_image_scanner_set_config(lector, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* imagen = zbar_image_create();
    zbar_image_set_format(imagen, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(imagen, unsigned(img.width()), unsigned(img.height()));
    zbar_image_set_data(imagen, datos.constData(), unsigned(datos.size()), nullptr);
    QString texto;
    if (zbar_scan_image(lector, imagen) > 0)
        if (const zbar_symbol_t* s = zbar_image_first_symbol(imagen))
            texto = QString::fromUtf8(zbar_symbol_get_data(s));
    zbar_image_destroy(imagen);
    zbar_image_scanner_destroy(lector);
    return texto;
}

// The JSON object of an agency QR address; empty when the address is not
// the agency's.
inline QJsonObject datosQR(const QString& texto)
{
    const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    if (!texto.startsWith(prefijo))
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(texto.mid(prefijo.size()).toLatin1())).object();
}

}  // namespace qrtest
