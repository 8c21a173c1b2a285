/*
 * Talks to the product service over HTTP: it looks up a barcode, and downloads product pictures
 * and shop icons into files. CargaConfiguracion has to run first, because the address builders and
 * the requests use the URL, key and time limits it stores in the client. A look-up converts the
 * JSON reply through small strict helpers that throw on a bad value; GetProductInfo catches that
 * and reports it in ErrMessage, while the downloads report through their error argument. URLEncode
 * and URLDecode stand apart: they work on Windows-1252 bytes, and the address builders here do not
 * call them.
 */
#include "quickadd/productinfo.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

#include "core/json.h"
#include "core/modglobal_cfg.h"
#include "platform/ajustes.h"
#include "platform/archivoseguro.h"
#include "platform/clientehttp.h"
#include "platform/cp1252.h"

namespace {

const QString kSeccion = QStringLiteral("ProductInfo");
// Counted in characters. It limits the finished icon address, but in URLEncode the text before
// encoding.
constexpr int kLargoMaximo = 2048;
constexpr long kErrorUrl = 0x8004D700L;   // object errors' base + 55040

// A value of the reply that cannot become what the record holds.
struct Conversion : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Being noreturn, these two let a caller go on to use the value without a return after the check.
// Their texts end up in ErrMessage, read there as UTF-8.
[[noreturn]] void usoDeNull() { throw Conversion("Uso no válido de Null"); }
[[noreturn]] void tiposDistintos() { throw Conversion("No coinciden los tipos"); }

// Members are read without regard to the reply's capitals.
JSON::Value miembroProductinfo(const JSON::Value& objeto, const QString& nombre)
{
    return JSON::MiembroSinCaso(objeto, nombre);
}

// Null is accepted and becomes "", which suits the product's own texts. The fields of a price go
// through textoNoNulo, where null is an error.
QString textoProductinfo(const JSON::Value& v)
{
    return v.isNull() ? QString() : v.toText();
}

QString textoNoNulo(const JSON::Value& v)
{
    if (v.isNull())
        usoDeNull();
    return v.toText();
}

bool booleano(const JSON::Value& v)
{
    if (v.isNull())
        usoDeNull();
    if (v.isText()) {
        const QString t = v.toText().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        // Text that is neither word must be a number: "0" is false, "2.5" is true, and "yes"
        // throws.
        const std::optional<JSON::Decimal> d = JSON::Decimal::parse(t);
        if (!d)
            tiposDistintos();
        return !d->isZero();
    }
    if (v.isObject())
        tiposDistintos();
    return v.toBool();
}

JSON::Decimal numero(const JSON::Value& v)
{
    if (v.isNull())
        usoDeNull();
    if (v.isObject())
        tiposDistintos();
    // Numbers sent as text are accepted too, with outer blanks removed; text that does not parse
    // throws.
    if (v.isText()) {
        const std::optional<JSON::Decimal> d = JSON::Decimal::parse(v.toText().trimmed());
        if (!d)
            tiposDistintos();
        return *d;
    }
    return v.toDecimal();
}

qint32 entero(const JSON::Value& v)
{
    const long long n = numero(v).toLongLong();
    // Checked before narrowing: 2147483648 would otherwise turn into a negative quantity.
    if (n < INT32_MIN || n > INT32_MAX)
        throw Conversion("Desbordamiento");
    return qint32(n);
}

Currency moneda(const JSON::Value& v)
{
    const JSON::Decimal d = numero(v);
    // The largest whole amount that fits when ten-thousandths are held in 64 bits, whose maximum
    // is 922337203685477.5807. The check comes before the conversion to that form, in which 12.5
    // is 125000.
    const JSON::Decimal limite = JSON::Decimal::fromLongLong(922337203685477LL);
    if (d.toDouble() > limite.toDouble() || d.toDouble() < -limite.toDouble())
        throw Conversion("Desbordamiento");
    return Currency::fromRaw(d.toTenThousandths());
}

// "YYYY-MM-DD...": year from characters 1-4, month 6-7, day 9-10, carried
// over as a date built from parts is (month 13 is January of next year).
QDate fecha(const JSON::Value& v)
{
    const QString t = textoNoNulo(v);
    bool okA = false, okM = false, okD = false;
    // The parts are taken by position, and the characters between them are not checked. Whatever
    // follows the tenth character, such as a time, is ignored.
    const int a = t.mid(0, 4).trimmed().toInt(&okA);
    const int m = t.mid(5, 2).trimmed().toInt(&okM);
    const int d = t.mid(8, 2).trimmed().toInt(&okD);
    if (!okA || !okM || !okD)
        tiposDistintos();
    // Counting from 1 January lets oversized parts run over: "2023-02-30" goes to 1 February, then
    // 29 days on to 2 March. Year 0 does not exist in QDate, so it fails the test below.
    const QDate r = QDate(a, 1, 1).addMonths(m - 1).addDays(d - 1);
    if (!r.isValid())
        tiposDistintos();
    return r;
}

PrecioReferencia precio(const JSON::Value& e)
{
    PrecioReferencia p;
    // A null in any of these fields throws, and that fails the whole look-up, not just this price.
    p.commerce = textoNoNulo(miembroProductinfo(e, QStringLiteral("commerce")));
    p.priceDate = fecha(miembroProductinfo(e, QStringLiteral("priceDate")));
    p.isAvailable = booleano(miembroProductinfo(e, QStringLiteral("isAvailable")));
    p.availableQuantity = entero(miembroProductinfo(e, QStringLiteral("availableQuantity")));
    p.currentPrice = moneda(miembroProductinfo(e, QStringLiteral("currentPrice")));
    p.url = textoNoNulo(miembroProductinfo(e, QStringLiteral("url")));
    return p;
}

// One path segment: everything but letters, digits and "-._~" escaped, so
// that a "/", "?" or "#" in the text cannot change the request.
QString segmento(const QString& s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// True for a letter followed by letters, digits, "+", "-" or "." up to a colon. "nota:1" therefore
// counts as an address, while "7up:1" and text without a colon do not.
bool empiezaConEsquema(const QByteArray& b)
{
    if (b.isEmpty() || !std::isalpha(static_cast<unsigned char>(b[0])))
        return false;
    for (qsizetype i = 1; i < b.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(b[i]);
        if (c == ':')
            return true;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// "%" is on the list, so text that is already encoded is encoded again: "%20" becomes "%2520". "+"
// is not, which is why URLEncode treats it separately. Accented letters fall in the upper byte
// range and are escaped.
bool inseguro(unsigned char c)
{
    if (c <= 0x1F || c >= 0x7F)
        return true;
    switch (c) {
    case ' ': case '<': case '>': case '"': case '{': case '}': case '|':
    case '\\': case '^': case '[': case ']': case '`': case '&': case '%':
        return true;
    default:
        return false;
    }
}

// The -1 for anything that is not a hexadecimal digit is what URLDecode tests before it decodes a
// pair.
int hexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

QString ClienteProductInfo::ServidorPorDefecto() { return QStringLiteral("http://localhost:5712/api/v1"); }

void ClienteProductInfo::CargaConfiguracion()
{
    URL_SERVICE = ModGlobal::Cfg(QStringLiteral("WS_PRODUCTINFO_URL")).trimmed();
    // The general configuration wins, then this computer's setting, then the built-in address. The
    // key below follows the same order, but ends empty when neither place has one.
    if (URL_SERVICE.isEmpty())
        URL_SERVICE = Ajustes::Lee(kSeccion, QStringLiteral("Servidor"), ServidorPorDefecto());
    API_KEY = ModGlobal::Cfg(QStringLiteral("WS_PRODUCTINFO_API_KEY")).trimmed();
    if (API_KEY.isEmpty())
        API_KEY = Ajustes::LeeSecreto(kSeccion, QStringLiteral("Clave"), QString());
    const ClienteHttp::Tiempos t = ClienteHttp::TiemposServicios();
    SegundosConexion = t.conexion;
    SegundosTotal = t.total;
}

QString ClienteProductInfo::DireccionProducto(const QString& barcode) const
{
    return URL_SERVICE + QStringLiteral("/ProductInfo/") + segmento(barcode) + QStringLiteral("?ApiKey=") + API_KEY;
}

QString ClienteProductInfo::DireccionImagen(const QString& barcode, bool conFormato) const
{
    return URL_SERVICE + QStringLiteral("/ProductImage/") + segmento(barcode) + QStringLiteral("?ApiKey=") + API_KEY
         + (conFormato ? QStringLiteral("&format=JPG") : QString());
}

QString ClienteProductInfo::DireccionIcono(const QString& commerce, bool conFormato) const
{
    // The query keeps its form; in it "+" travels as "%2B" and a blank as "+".
    QString clave = API_KEY;
    // The order matters: "a+b c" becomes "a%2Bb+c". With the blanks replaced first, their new "+"
    // would be escaped as well.
    clave.replace(QLatin1Char('+'), QLatin1String("%2B")).replace(QLatin1Char(' '), QLatin1Char('+'));
    return URL_SERVICE + QStringLiteral("/CommerceFavIcon/") + segmento(commerce) + QStringLiteral("?ApiKey=") + clave
         + (conFormato ? QStringLiteral("&format=ICO") : QString());
}

bool ClienteProductInfo::GetProductInfo(const QString& barcode)
{
    ErrMessage.clear();
    const ClienteHttp::Respuesta r =
        ClienteHttp::Obtiene(DireccionProducto(barcode), SegundosConexion, SegundosTotal);
    // A transport error is looked at before the status, since without a reply the status says
    // nothing useful.
    if (!r.error.isEmpty()) {
        ErrMessage = r.error;
        return false;
    }
    if (r.status != 200) {
        ErrMessage = QStringLiteral("HTTP Status = ") + QString::number(r.status);
        return false;
    }
    const QString respuesta = QString::fromUtf8(r.cuerpo);
    // The kind of reply is told from its raw text, with no blanks allowed inside the pattern. A
    // reply that spaces out the brace, name and colon matches neither test and ends as raw text in
    // ErrMessage.
    if (respuesta.contains(QLatin1String("{\"data\":"), Qt::CaseInsensitive)) {
        const JSON::Value raiz = JSON::ReadJSON(respuesta);
        if (!raiz.isObject()) {
            ErrMessage = QStringLiteral("Error parsing JSON");
            return false;
        }
        const JSON::Value data = miembroProductinfo(raiz, QStringLiteral("data"));
        try {
            // Everything is read into locals, and the members are assigned only after the last
            // conversion. An exception midway leaves the previous product whole instead of mixing
            // two.
            const QString descripcion = textoProductinfo(miembroProductinfo(data, QStringLiteral("description")));
            const QString enlace = textoProductinfo(miembroProductinfo(data, QStringLiteral("imageLinkToDownload")));
            const QString nombre = textoProductinfo(miembroProductinfo(data, QStringLiteral("imageName")));
            const QString marca = textoProductinfo(miembroProductinfo(data, QStringLiteral("descriptionBrand")));
            const QString unidad = textoProductinfo(miembroProductinfo(data, QStringLiteral("descriptionUnitOfMeasurement")));
            const JSON::Value lista = miembroProductinfo(data, QStringLiteral("prices"));
            std::vector<PrecioReferencia> precios;
            // The items of the list are numbered from 1, hence the inclusive end.
            for (int i = 1; i <= lista.count(); ++i)
                precios.push_back(precio(lista.item(i)));
            // An empty list still gets one blank entry, so after a success mPreciosReferencia has
            // at least one element.
            if (precios.empty())
                precios.emplace_back();
            Description = descripcion;
            ImageLinkToDownload = enlace;
            ImageName = nombre;
            DescriptionBrand = marca;
            DescriptionUnitOfMeasurement = unidad;
            mPreciosReferencia = std::move(precios);
            return true;
        } catch (const std::exception& e) {
            ErrMessage = QString::fromUtf8(e.what());
            return false;
        }
    }
    if (respuesta.contains(QLatin1String("{\"error\":"), Qt::CaseInsensitive)) {
        const JSON::Value raiz = JSON::ReadJSON(respuesta);
        const QString mensaje = textoProductinfo(miembroProductinfo(miembroProductinfo(raiz, QStringLiteral("error")), QStringLiteral("message")));
        // Only this message is replaced by a text for the operator. Others pass unchanged, and a
        // blank one gives way to the complete reply so that something is shown.
        if (mensaje.compare(QLatin1String("BARCODE NOT FOUND"), Qt::CaseInsensitive) == 0)
            ErrMessage = QStringLiteral("No se ha encontrado el CODIGO de BARRAS en nuestro web service");
        else
            ErrMessage = mensaje.trimmed().isEmpty() ? respuesta : mensaje;
        return false;
    }
    ErrMessage = respuesta;
    return false;
}

bool ClienteProductInfo::Descarga(const QString& direccion, const QString& archivo, QString& error)
{
    error.clear();
    const ClienteHttp::Respuesta r = ClienteHttp::Obtiene(direccion, SegundosConexion, SegundosTotal);
    if (!r.error.isEmpty()) {
        error = r.error;
        return false;
    }
    if (r.status != 200) {
        error = QStringLiteral("HTTP Status: ") + QString::number(r.status);
        return false;
    }
    // QBuffer needs an array it could modify, so the reply's body is copied.
    QByteArray cuerpo = r.cuerpo;
    QBuffer buffer(&cuerpo);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // Decoding only proves that the body is a picture. The bytes received are what gets written,
    // so the file keeps the format the service sent, whatever its extension.
    if (cuerpo.isEmpty() || lector.read().isNull()) {
        error = QStringLiteral("La respuesta del servicio no es una imagen");
        return false;
    }
    // Written beside the file under a name no one can guess, and put in its
    // place only once complete: a failure leaves the file as it was, and a
    // link planted at the name is replaced, never written through.
    if (!ArchivoSeguro::guardaImagen(cuerpo, archivo)) {
        error = QStringLiteral("No se pudo grabar el archivo ") + archivo;
        return false;
    }
    return true;
}

bool ClienteProductInfo::DownloadProductImage(const QString& barcode, const QString& archivo, QString& error,
                                              const std::optional<QString>& formato)
{
    // Only the presence of a format counts, not its text: any value asks for JPG here, and for ICO
    // in the icon download.
    return Descarga(DireccionImagen(barcode, formato.has_value()), archivo, error);
}

bool ClienteProductInfo::DownloadCommerceFavIcon(const QString& commerce, const QString& archivo, QString& error,
                                                 const std::optional<QString>& formato)
{
    const QString direccion = DireccionIcono(commerce, formato.has_value());
    // Measured on the complete address, key included, and before any request is sent.
    if (direccion.size() > kLargoMaximo) {
        error = QStringLiteral("URL parameter too long");
        return false;
    }
    return Descarga(direccion, archivo, error);
}

QString ClienteProductInfo::URLEncode(const QString& textoProductinfo, bool plus)
{
    // Unlike the client's other failures, this one is thrown, so callers must be ready to catch
    // it.
    if (textoProductinfo.size() > kLargoMaximo)
        throw ErrorUrl(kErrorUrl, QStringLiteral("URLUtility.URLEncode"), QStringLiteral("URL parameter too long"));
    const QByteArray b = Cp1252::encode(textoProductinfo);
    const bool esDireccion = empiezaConEsquema(b);
    QByteArray r;
    r.reserve(b.size() * 3 / 2);
    // In an address, escaping stops at the first "?" or "#" and the rest is copied untouched: "x:a
    // b?c d" gives "x:a%20b?c d". Plain text is escaped to its end, so "a b?c" gives "a%20b%3Fc".
    bool sigue = true;
    for (const char ch : b) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (esDireccion && (c == '?' || c == '#'))
            sigue = false;
        const bool escapa = sigue && (inseguro(c) || (!esDireccion && (c == '?' || c == '#')));
        if (escapa) {
            static const char kHex[] = "0123456789ABCDEF";
            r += '%';
            r += kHex[c >> 4];
            r += kHex[c & 0xF];
        } else {
            r += ch;
        }
    }
    QString s = Cp1252::decode(r);
    // Blanks can remain only in the uncopied-over query of an address, since elsewhere they are
    // already "%20". "+" is replaced first so that the new ones survive.
    if (plus) {
        s.replace(QLatin1Char('+'), QLatin1String("%2B"));
        s.replace(QLatin1Char(' '), QLatin1Char('+'));
    }
    return s;
}

QString ClienteProductInfo::URLDecode(const QString& textoProductinfo, bool plus)
{
    QString s = textoProductinfo;
    // Done before the percent pairs are decoded, so an escaped plus is not lost: "a%2Bb+c" gives
    // "a+b c".
    if (plus)
        s.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QByteArray b = Cp1252::encode(s);
    QByteArray r;
    r.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) {
        // Two hexadecimal digits must follow: "%41" is 4 * 16 + 1 = 65, the letter A. An
        // incomplete or malformed pair, such as a final "%4" or "%G1", is copied as it stands.
        if (b[i] == '%' && i + 2 < b.size() && hexa(b[i + 1]) >= 0 && hexa(b[i + 2]) >= 0) {
            r += char(hexa(b[i + 1]) * 16 + hexa(b[i + 2]));
            i += 2;
        } else {
            r += b[i];
        }
    }
    return Cp1252::decode(r);
}
