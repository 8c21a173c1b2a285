// The functions of libqrencode the voucher's QR is drawn with, opening the
// library on the first call (see platform/bibliotecadiferida.h).  Each one
// hands its arguments on unchanged.
#include <qrencode.h>

#include "platform/bibliotecadiferida.h"
#include "printing/vouchers/generadorqr.h"

#define QR_DIFERIDA(nombre) BIBLIOTECA_DIFERIDA("libqrencode.so.4", nombre)

extern "C" {

QRcode* QRcode_encodeString8bit(const char* string, int version, QRecLevel level)
{
    QR_DIFERIDA(QRcode_encodeString8bit);
    return f(string, version, level);
}

void QRcode_free(QRcode* qrcode)
{
    QR_DIFERIDA(QRcode_free);
    f(qrcode);
}

}  // extern "C"

QString ModGlobal::GeneradorQR::FaltaBiblioteca()
{
    return BibliotecaDiferida::falta("libqrencode.so.4", "libqrencode", {"QRcode_encodeString8bit", "QRcode_free"},
                                     QStringLiteral("no se puede generar el código QR"));
}
