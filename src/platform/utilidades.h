#pragma once
// Text, number and field helpers shared by the whole program, and the
// common error dialog of the platform objects.  The helpers keep no state
// and are static (callable as gUtil.X(...) or Utilidades::X(...)); only
// MuestraError uses the object's log file.

#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QVariant>

#include "platform/currency.h"

class QWidget;

class Utilidades {
public:
    // Log file of MuestraError; empty: nothing is logged.
    QString ArchivoLog;

    // Field values: a null (or invalid) value becomes "" / 0, any other
    // value comes back unchanged.
    static QVariant ValorCampo(const QVariant& v);
    static QVariant ValorCampoNum(const QVariant& v);
    // Text of a field as the program shows it: null "", numbers in the
    // regional form (decimal comma under es_AR, no grouping).
    static QString ValorCampoTexto(const QVariant& v);

    // Regional text to number; a text that is not a number gives 0.  A
    // numeric text out of Currency's range throws std::overflow_error.
    static Currency TextoACur(const QString& text);
    // The same, rounded half to even to a 32-bit whole number; beyond its
    // range std::overflow_error.
    static int32_t TextoALng(const QString& text);
    static float TextoASng(const QString& text);
    static double TextoADbl(const QString& text);
    // A number kept as settings text ("0.01", "10.5"): "." is the decimal
    // point whatever the locale (Vb::settingToCurrency); no number gives 0.
    // Only what the operator types is read in the regional form.
    static Currency AjusteACur(const QString& text);
    static double AjusteADbl(const QString& text);
    // A field value to Currency: numbers exactly as they are, texts as
    // regional text (TextoACur), null 0.
    static Currency ValorACur(const QVariant& v);
    static bool EsNumerico(const QString& text);   // Vb::IsNumeric

    // Right-aligned with leading blanks in n characters; a longer text
    // comes back whole (never cut).
    static QString AlineaDerecha(const QString& text, int n);
    // Exactly n characters: cut or padded with blanks on the right.
    static QString AlineaIzquierda(const QString& text, int n);
    // Code form of a code: a numeric code (Vb::IsNumeric of the trimmed
    // text) is trimmed and right-aligned with leading blanks in n
    // characters (kept whole when longer; n <= 0: just trimmed); any other
    // code comes back unchanged.  Item codes use n = 25, short codes 4.
    static QString FormateaCodigo(const QString& text, int n = 0);

    // Removes every occurrence of each non-empty s1, s2, s3.
    static QString QuitaCaracteres(const QString& text, const QString& s1,
                                   const QString& s2 = QString(),
                                   const QString& s3 = QString());
    // Every occurrence of `find` (exact case) replaced; empty find: unchanged.
    static QString Reemplaza(const QString& text, const QString& find,
                             const QString& replacement);
    static QString ReemplazaTexto(const QString& text, const QString& find,
                                  const QString& replacement)
    {
        return Reemplaza(text, find, replacement);
    }
    // A fixed-length field's text without its padding (trailing blanks and
    // NUL characters).
    static QString TextoDeFijo(const QString& text);
    // True when the value equals one of the elements, ignoring case.
    static bool EstaEnLista(const QString& value, const QStringList& list);

    // Lets the operator pick a date (operador().eligeFecha), opening on the
    // date written in `fecha` when there is one, and leaves it there as
    // regional text (day first under es_AR: "05/03/2024").  False when the
    // operator cancelled: the text stays as it was.
    static bool EligeFecha(QString& fecha);

    // Folder with one trailing separator: "\" when the folder is written
    // with backslashes only, else "/".  An empty folder stays empty.
    static QString AgregaBarra(const QString& folder);
    // A path as the database or the suite's files write it ("C:\x\y" style
    // separators), with every backslash turned into "/".
    static QString RutaLocal(const QString& path);

    // Reversible encoding of stored users and passwords.  The result holds
    // only the characters 0-9 and A-F (no comma, quote, blank or line
    // break): the UTF-8 bytes of the text, each mixed (XOR) with a byte that
    // depends on its position, written as two hex digits.  This hides the
    // text from a casual look; it is NOT encryption.
    static QString Codifica(const QString& text);
    // Inverse of Codifica; blanks around are ignored (the value may come
    // from a blank-padded column).  A text that Codifica cannot have
    // produced gives "".
    static QString Decodifica(const QString& text);

    // Number of words separated by blanks (any white space).
    static int CuentaPalabras(const QString& text);

    // Text made safe to keep in a one-line field: every control character
    // (line breaks, tabs, anything below 32 and DEL) becomes a blank.
    // Ordinary text comes back unchanged; nothing is trimmed.
    static QString NormalizaTexto(const QString& text);

    // Prepares a window before it shows: a dialog loses the context-help
    // button of its title bar and is centred on the window it belongs to
    // (on the screen when it belongs to none).  `modo` is the second
    // argument the suite's windows pass (0 or False); no value changes
    // anything.
    static void PreparaFormulario(QWidget* ventana, int modo = 0);

    // Shows "Ha ocurrido el Siguiente Error (<numero>) <descripcion>" with
    // the style `botones` (default 18: stop icon, abort/retry/ignore) and
    // returns the answer: 4 retry, 5 ignore, anything else leave.  Error
    // number 0 shows nothing and returns 0.  When ArchivoLog is set, one
    // line is appended to it (see LineaLog).
    int MuestraError(int numero, const QString& descripcion, int botones = 18,
                     const QString& rutina = QString(),
                     const QString& origen = QString());
    // "MM-dd-yyyy HH:mm:ss Rutina: - <rutina> Mensaje <mensaje> Respondio : <nombre>"
    static QString LineaLog(const QDateTime& when, const QString& rutina,
                            const QString& mensaje, int respuesta);
};
