#pragma once
// The tax agency's QR code of an electronic voucher, drawn as a PNG file in
// the temporary folder: crearArchivo names the file, GenerarImagen writes
// the code of the thirteen voucher values into it.
//
// The code holds the agency's address ([FacturaElectronica] DireccionQR of
// Kestrum.INI, "https://www.afip.gob.ar/fe/qr/" by default), "?p=" and the
// base64 of a JSON object of the values under the agency's names (ver,
// fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz, tipoDocRec,
// nroDocRec, tipoCodAut, codAut); numbers go as numbers.

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace ModGlobal {

class GeneradorQR {
public:
    // The path of the file the next GenerarImagen writes (created empty).
    QString crearArchivo();
    // Not empty when the image was written to the file of crearArchivo.
    // Without libqrencode the operator is told so and the voucher prints
    // without its code.
    // The amount is FormateaNroFijo text with 2 decimals, the rate with 6
    // (or the integer 1).
    QString GenerarImagen(QVariant& ver, QVariant& fecha, QVariant& cuit, QVariant& ptoVta, QVariant& tipoCmp,
                          QVariant& nroCmp, QVariant& importe, QVariant& moneda, QVariant& ctz,
                          QVariant& tipoDocRec, QVariant& nroDocRec, QVariant& tipoCodAut, QVariant& codAut);

    // The text the code holds.
    static QString TextoQR(const QVariant& ver, const QVariant& fecha, const QVariant& cuit, const QVariant& ptoVta,
                           const QVariant& tipoCmp, const QVariant& nroCmp, const QVariant& importe,
                           const QVariant& moneda, const QVariant& ctz, const QVariant& tipoDocRec,
                           const QVariant& nroDocRec, const QVariant& tipoCodAut, const QVariant& codAut);
    // PNG bytes of a QR code of `texto` (empty when it cannot be encoded).
    static QByteArray ImagenQR(const QString& texto);
    // Empty when libqrencode can be used; otherwise "No está instalada la
    // biblioteca libqrencode: no se puede generar el código QR".
    static QString FaltaBiblioteca();

private:
    QString archivo_;
};

}  // namespace ModGlobal
