/*
 * Turns field values and regional text into display strings, numbers and Currency, pads and cleans
 * strings, encodes stored text, and serves windows with a date picker, placement and an error
 * dialog. Number reading is left to Vb: its regional functions take operator text and its setting
 * functions take settings text, so the locale rules stay there. Codifica and Decodifica share
 * mezcla, and stored values can be read back only while its key and formula stay as they are.
 * MuestraError gathers its arguments and ArchivoLog into one record and leaves the showing to
 * DialogoError.
 */
#include "platform/utilidades.h"

#include "platform/dialogoerror.h"

#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QWidget>
#include <QRegularExpression>

#include "platform/cp1252.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/vbconv.h"

namespace {
// Mixing bytes of Codifica: a fixed key walked by position.
constexpr unsigned char kClave[] = {0x5A, 0x3C, 0x91, 0xE7, 0x26, 0xB8, 0x4D, 0x73,
                                    0xC5, 0x18, 0x9E, 0x62, 0xF0, 0x35, 0xAB, 0x07};

unsigned char mezcla(qsizetype i)
{
    // The key repeats after 16 positions but the product goes on changing: position 16 uses key
    // byte 0 again, now mixed with 16 * 29 = 464, which masks to 208. Changing either part makes
    // values already stored unreadable.
    return static_cast<unsigned char>(kClave[i % sizeof(kClave)] ^ ((i * 29) & 0xFF));
}
}  // namespace

QVariant Utilidades::ValorCampo(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    return v;
}

QVariant Utilidades::ValorCampoNum(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    // Only null is replaced: a text value comes back as text, so the caller still has to convert
    // it.
    return v;
}

QString Utilidades::ValorCampoTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Floating values go through Vb::CStr to get the locale's decimal sign and at most 15
    // significant digits; QVariant's own text would carry a point.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Vb::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

Currency Utilidades::TextoACur(const QString& text)
{
    return Vb::regionalToCurrency(text);
}

// Two range checks apply: Currency's while the text is read, then the 32-bit one in Vb::CLng.
int32_t Utilidades::TextoALng(const QString& text) { return Vb::CLng(TextoACur(text)); }

float Utilidades::TextoASng(const QString& text)
{
    return float(Vb::regionalToDouble(text));
}

double Utilidades::TextoADbl(const QString& text) { return Vb::regionalToDouble(text); }

Currency Utilidades::AjusteACur(const QString& text) { return Vb::settingToCurrency(text); }

double Utilidades::AjusteADbl(const QString& text) { return Vb::settingToDouble(text); }

Currency Utilidades::ValorACur(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Currency();
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return TextoACur(v.toString());
    default: {
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        // A type that Currency cannot take counts as zero; the caller gets no sign of the failure.
        return ok ? c : Currency();
    }
    }
}

bool Utilidades::EsNumerico(const QString& text) { return Vb::IsNumeric(text); }

QString Utilidades::AlineaDerecha(const QString& text, int n)
{
    // Also covers n of zero or less, so the padding count below is always positive.
    if (text.size() >= n)
        return text;
    return QString(n - text.size(), u' ') + text;
}

QString Utilidades::AlineaIzquierda(const QString& text, int n)
{
    // QString::left returns the whole text for a negative count, so this case has to end here.
    if (n <= 0)
        return QString();
    if (text.size() >= n)
        return text.left(n);
    return text + QString(n - text.size(), u' ');
}

QString Utilidades::FormateaCodigo(const QString& text, int n)
{
    const QString t = text.trimmed();
    // Non-numeric codes return the original, not the trimmed copy: with n = 5, " 123 " becomes "
    // 123" but " A12 " keeps both its blanks.
    if (t.isEmpty() || !Vb::IsNumeric(t))
        return text;
    return n > 0 ? AlineaDerecha(t, n) : t;
}

QString Utilidades::QuitaCaracteres(const QString& text, const QString& s1,
                                    const QString& s2, const QString& s3)
{
    QString r = text;
    // The removals run in order on the same string, so one can create a match for the next:
    // "1-.-2" without "." is "1--2", and then removing "--" leaves "12".
    for (const QString* s : {&s1, &s2, &s3})
        if (!s->isEmpty())
            r.remove(*s);
    return r;
}

QString Utilidades::Reemplaza(const QString& text, const QString& find,
                              const QString& replacement)
{
    // Qt matches an empty search text around every character and would insert the replacement
    // there.
    if (find.isEmpty())
        return text;
    QString r = text;
    return r.replace(find, replacement);
}

QString Utilidades::TextoDeFijo(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && (text[e - 1] == u' ' || text[e - 1] == QChar(0)))
        --e;
    return text.left(e);
}

bool Utilidades::EstaEnLista(const QString& value, const QStringList& list)
{
    return list.contains(value, Qt::CaseInsensitive);
}

bool Utilidades::EligeFecha(QString& fecha)
{
    const QLocale loc;
    // Only a short format that starts with the month selects month first; any other order, year
    // first included, is treated as day first.
    const bool diaPrimero = !loc.dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M'));
    const QString formato = diaPrimero ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
    const QString t = fecha.trimmed();
    QDate inicial = QDate::fromString(t, formato);
    // The two-digit pattern does not match "5/3/2024"; this one does.
    if (!inicial.isValid())
        inicial = QDate::fromString(t, diaPrimero ? QStringLiteral("d/M/yyyy") : QStringLiteral("M/d/yyyy"));
    if (!inicial.isValid())
        inicial = loc.toDate(t, QLocale::ShortFormat);
    // When no form matched, the picker receives an invalid date. The caller's text is written only
    // after a choice, in the padded form.
    const std::optional<QDate> d = operador().eligeFecha(inicial);
    if (!d)
        return false;
    fecha = d->toString(formato);
    return true;
}

QString Utilidades::AgregaBarra(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    // "C:\datos" gets a backslash; "C:\datos/x" and plain "datos" get "/".
    const bool windowsForm = folder.contains(u'\\') && !folder.contains(u'/');
    return folder + (windowsForm ? u'\\' : u'/');
}

QString Utilidades::RutaLocal(const QString& path)
{
    QString r = path;
    return r.replace(u'\\', u'/');
}

QString Utilidades::Codifica(const QString& text)
{
    // Positions count UTF-8 bytes, not characters: "ñ" is two bytes, uses two mixing bytes and
    // gives four hex digits.
    const QByteArray in = text.toUtf8();
    QByteArray mixed(in.size(), '\0');
    for (qsizetype i = 0; i < in.size(); ++i)
        mixed[i] = char(static_cast<unsigned char>(in[i]) ^ mezcla(i));
    return QString::fromLatin1(mixed.toHex().toUpper());
}

QString Utilidades::Decodifica(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() % 2 != 0)
        return QString();
    // QByteArray::fromHex skips characters that are not hex digits. A skipped one would shift the
    // later bytes to other positions and so to the wrong mixing bytes.
    for (QChar c : t) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f')))
            return QString();
    }
    QByteArray bytes = QByteArray::fromHex(t.toLatin1());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(static_cast<unsigned char>(bytes[i]) ^ mezcla(i));
    return QString::fromUtf8(bytes);
}

int Utilidades::CuentaPalabras(const QString& text)
{
    // Blanks at the ends produce empty parts; if they were kept, " a b " would count four.
    return int(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

QString Utilidades::NormalizaTexto(const QString& text)
{
    QString out = text;
    // Replacement is one for one, so the length stays: a CR LF pair becomes two blanks.
    for (QChar& c : out)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = u' ';
    return out;
}

void Utilidades::PreparaFormulario(QWidget* ventana, int)
{
    if (!ventana)
        return;
    // Qt hides a window when its flags change, so this has to run before the window is shown.
    if (qobject_cast<QDialog*>(ventana))
        ventana->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QRect marco;
    if (const QWidget* padre = ventana->parentWidget() ? ventana->parentWidget()->window() : nullptr)
        marco = padre->frameGeometry();
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        marco = s->availableGeometry();
    // Uses the window's size at this moment, so a later resize leaves it off centre. With neither
    // parent nor screen the rectangle stays invalid and the window is not moved.
    if (marco.isValid())
        ventana->move(marco.center() - QPoint(ventana->width() / 2, ventana->height() / 2));
}

QString Utilidades::LineaLog(const QDateTime& when, const QString& rutina,
                             const QString& mensaje, int respuesta)
{
    // An empty routine drops the dash as well, leaving just the blanks around it in the line.
    const QString parteRutina =
        rutina.isEmpty() ? QString() : (QStringLiteral("- ") + rutina).trimmed();
    return when.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           parteRutina + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
           QStringLiteral(" Respondio : ") + Msg::answerName(respuesta);
}

int Utilidades::MuestraError(int numero, const QString& descripcion, int botones,
                             const QString& rutina, const QString& origen)
{
    DialogoError::Error e;
    e.numero = numero;
    e.descripcion = descripcion;
    e.rutina = rutina;
    e.botones = botones;
    // The title is the origin, or the program's title when there is none, followed by the routine
    // if given.
    e.titulo = origen.isEmpty() ? Programa::titulo() : origen;
    if (!rutina.isEmpty())
        e.titulo += QStringLiteral(" - ") + rutina;
    e.archivoLog = ArchivoLog;
    return DialogoError::Muestra(e);
}
