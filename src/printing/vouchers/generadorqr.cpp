/*
 * Turns the values of a voucher into a QR code saved as a PNG. crearArchivo must run first,
 * because it stores the path that GenerarImagen later writes to. GenerarImagen then passes the
 * values through TextoQR, which builds the address with its JSON payload, and ImagenQR, which
 * draws that text in memory. The path is the only state kept between calls, and failures come back
 * as empty results.
 */
#include "printing/vouchers/generadorqr.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryFile>
#include <qrencode.h>

#include "platform/archivoini.h"
#include "platform/componentes.h"
#include "platform/operador.h"

namespace ModGlobal {

namespace {

// Whole digits (an optional leading "-") as a number; `escala` divides the
// fixed-width forms ("000000000123456" with 2 decimals is 1234.56).
QJsonValue numero(const QVariant& v, double escala = 1)
{
    // Only text that parses as an integer is scaled. With escala 100, "123456" gives 1234.56,
    // while "1234.56" fails the integer parse and goes out undivided as 1234.56. Empty or
    // non-numeric text becomes 0.
    const QString t = v.toString().trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok)
        return escala == 1 ? QJsonValue(double(n)) : QJsonValue(double(n) / escala);
    const double d = t.toDouble(&ok);
    return ok ? QJsonValue(d) : QJsonValue(0);
}

}  // namespace

QString GeneradorQR::crearArchivo()
{
    // Opening the temporary file replaces XXXXXX with a unique name and creates the file.
    // Auto-removal is off because f is destroyed on return and would otherwise take the file with
    // it. If opening fails, archivo_ is empty and GenerarImagen stops at once.
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/QR_XXXXXX.png"));
    f.setAutoRemove(false);
    archivo_ = f.open() ? f.fileName() : QString();
    return archivo_;
}

QString GeneradorQR::TextoQR(const QVariant& ver, const QVariant& fecha, const QVariant& cuit, const QVariant& ptoVta,
                             const QVariant& tipoCmp, const QVariant& nroCmp, const QVariant& importe,
                             const QVariant& moneda, const QVariant& ctz, const QVariant& tipoDocRec,
                             const QVariant& nroDocRec, const QVariant& tipoCodAut, const QVariant& codAut)
{
    // QJsonObject keeps its keys sorted, so the order of these inserts does not affect the text
    // produced.
    QJsonObject o;
    o.insert(QStringLiteral("ver"), numero(ver));
    o.insert(QStringLiteral("fecha"), fecha.toString().trimmed());
    o.insert(QStringLiteral("cuit"), numero(cuit));
    o.insert(QStringLiteral("ptoVta"), numero(ptoVta));
    o.insert(QStringLiteral("tipoCmp"), numero(tipoCmp));
    o.insert(QStringLiteral("nroCmp"), numero(nroCmp));
    o.insert(QStringLiteral("importe"), numero(importe, 100));
    o.insert(QStringLiteral("moneda"), moneda.toString().trimmed());
    // The length tells the two forms of the rate apart: "0000001000000" has more than 6 characters
    // and is divided to 1, while a plain "1" is taken as it is.
    const QString c = ctz.toString().trimmed();
    o.insert(QStringLiteral("ctz"), c.size() > 6 ? numero(ctz, 1e6) : numero(ctz));
    o.insert(QStringLiteral("tipoDocRec"), numero(tipoDocRec));
    o.insert(QStringLiteral("nroDocRec"), numero(nroDocRec));
    o.insert(QStringLiteral("tipoCodAut"), tipoCodAut.toString().trimmed());
    o.insert(QStringLiteral("codAut"), numero(codAut));
    QString direccion = Componentes::ini()
                            .LeeIni(QStringLiteral("Kestrum.INI"), QStringLiteral("FacturaElectronica"),
                                    QStringLiteral("DireccionQR"))
                            .trimmed();
    if (direccion.isEmpty())
        direccion = QStringLiteral("https://www.afip.gob.ar/fe/qr/");
    return direccion + QStringLiteral("?p=") +
           QString::fromLatin1(QJsonDocument(o).toJson(QJsonDocument::Compact).toBase64());
}

QByteArray GeneradorQR::ImagenQR(const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits at this correction level.
    QRcode* qr = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
    if (!qr)
        return {};
    const int borde = 4, escala = 4;
    // The white border of 4 modules is counted on both sides: a 21-module code gives (21 + 8) * 4
    // = 116 pixels.
    const int lado = (qr->width + 2 * borde) * escala;
    QImage img(lado, lado, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    // Modules are stored row by row, one byte each, and only the lowest bit tells dark from light.
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                p.fillRect((x + borde) * escala, (y + borde) * escala, escala, escala, Qt::black);
    p.end();
    QRcode_free(qr);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

QString GeneradorQR::GenerarImagen(QVariant& ver, QVariant& fecha, QVariant& cuit, QVariant& ptoVta,
                                   QVariant& tipoCmp, QVariant& nroCmp, QVariant& importe, QVariant& moneda,
                                   QVariant& ctz, QVariant& tipoDocRec, QVariant& nroDocRec, QVariant& tipoCodAut,
                                   QVariant& codAut)
{
    if (archivo_.isEmpty())
        return {};
    if (const QString falta = FaltaBiblioteca(); !falta.isEmpty()) {
        operador().msgBox(falta, Msg::Exclamation, QStringLiteral("Aviso al operador"));
        return {};
    }
    const QByteArray png = ImagenQR(TextoQR(ver, fecha, cuit, ptoVta, tipoCmp, nroCmp, importe, moneda, ctz,
                                            tipoDocRec, nroDocRec, tipoCodAut, codAut));
    // An empty png is tested before opening, since WriteOnly truncates the file. A short write
    // also counts as failure.
    QFile f(archivo_);
    if (png.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(png) != png.size())
        return {};
    return QStringLiteral("OK");
}

}  // namespace ModGlobal
