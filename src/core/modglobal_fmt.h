#pragma once
// Number, date and text helpers of the shared module: the one formatter of
// amounts, yes/no texts, date and time patterns, hours texts, lists.

#include <QString>
#include <QStringList>

namespace ModGlobal {

// Decimals modes of FmtMoneda.
enum ModoDecimales : int {
    SinFormato = -3,         // the value text unchanged
    SinDecimales = -2,       // 0 decimals
    DecimalesConfigurados = -1,   // gCantidadDecimales (0: as Regional)
    DecimalesRegionales = 0,      // the regional currency decimals
};

// Formats an amount given as regional text ("1234,5" under es_AR): read to
// four decimals, rounded half away from zero to the mode's decimals (as
// prices are stored: 920,125 shows 920,13), with the
// regional decimal separator and, when `miles` is nonzero, the regional
// thousands separator.  A text that is no number counts as 0.  `ancho` > 0
// right-aligns in that many characters (at most 25; a larger value becomes
// 25, also in the caller's variable).  A mode below -3 returns the text
// unchanged, as -3 does.
QString FmtMoneda(const QString& valor, int modo, int miles, int& ancho);
QString FmtMoneda(const QString& valor, int modo, int miles, int&& ancho);
QString FmtMoneda(const QString& valor, int modo = DecimalesConfigurados, int miles = 0);
// The same for an amount held as ten-thousandths.
QString FmtMonedaCur(long long diezMilesimos, int modo = DecimalesConfigurados, int miles = 0,
                     int ancho = 0);

// FmtMonedaCur with the mode's decimals and the regional separators read
// once, for many amounts formatted in a row (a grid page): the same texts.
class FormatoMoneda {
public:
    explicit FormatoMoneda(int modo = DecimalesConfigurados, int miles = 0);
    QString operator()(long long diezMilesimos, int ancho = 0) const;
    // The same text when it holds the whole amount; an amount with more
    // decimals than the mode's keeps them ("100,555" stays, "100,5" is
    // "100,50"): the text a cell holds is the value stored, what it shows
    // may be rounded.
    QString completo(long long diezMilesimos) const;

private:
    int decimales_;
    bool miles_;
    QString coma_;
    QString separadorMiles_;
};

// Regional number of currency decimals (2 under es_AR).
int DecimalesMonedaRegional();
// The number of decimals FmtMoneda writes for a decimals mode: -1 the
// configured ones (the regional ones when that gives 0), 0 the regional
// ones, -2 none, any other value itself.  A window's decimals setting
// (`CantidadDecimalesArticulos`) given as the mode: the decimals its
// amounts show with.
int DecimalesDeModo(int modo);
// An amount's text in the form FmtMoneda gives it with `modo` when that
// form reads as the same amount ("256,5" as "256,50", "0" as "0,00"),
// never cut to fewer decimals than written ("298,375" stays): the value
// read from a box is the value it held.  A text that is not one number
// comes back as it is.
QString ImporteSinCorte(const QString& texto, int modo);

// Reads a yes/no text.  An empty text becomes "0" (in the caller's variable
// too).  With `porDefecto` true the result is false only for FALSE, FALSO,
// 0, NO, N; with false it is true only for TRUE, VERDADERO, -1, 1, SI, S
// (compared without regard to case, not trimmed).
bool TextoABool(QString& texto, bool porDefecto);

// Minutes of an hours text: "1:30" gives 90, "25:10" gives 1510, "2" gives
// 120; a blank time text takes horas * 60 + minutos.  With `soloTexto` the
// time text is read as hours and minutes without trying it as a time.
double TextoAHoras(const QString& tiempo, const QString& horas, const QString& minutos,
                   bool soloTexto = false);

// Patterns for QDateTime::toString / QDate::toString with the regional date
// and time separators: "dd/MM/yy HH:mm", "dd/MM/yy", "HH:mm".
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();

// "," when the regional text of 10/3 holds a comma, else ".".
QString SeparadorDecimal();

// Splits `texto` at `separador` (one character, found without regard to
// case).  The parts array ends with one empty element after the parts
// ("S,M,L" gives S, M, L, ""); the text is consumed (empty on return).
void DivideTexto(QString& texto, const QString& separador, QStringList& partes);

bool TieneApostrofe(const QString& texto);

// First index from `inicio` whose element equals `texto` without regard to
// case; -1 when none.  A negative start searches from 0.
int IndiceEnArray(const QStringList& lista, const QString& texto, int inicio = 0);

// First column whose title (the cells of the grid's first row) equals
// `titulo` without regard to case; -1 when none.
int ColumnaGrilla(const QStringList& titulosPrimeraFila, const QString& titulo);

// Shared body of empty handlers: does nothing and reports success.
inline bool ProcedimientoVacio() { return true; }

}  // namespace ModGlobal

namespace FmtNroAS400 {
// Fixed-width digits of the electronic-voucher data: the integer part
// zero-padded to `enteros` digits (a negative number led by "-"), then the
// decimals cut or zero-filled to `decimales` digits, without separator.
// "12,5" with 13 and 2 gives "000000000001250".
QString FormateaNroFijo(const QString& numero, int enteros, int decimales);
// The tax agency's code of a voucher type: `codigoAfip` (the voucher's own
// CodCpteAfip) when above 0; else by type and letter: FC 1/6/11, ND 2/7/12,
// NC 3/8/13 for A/B/C, or the credit-invoice codes 201/206/211, 202/207/212,
// 203/208/213 when `facturaCredito`.  0 for any other type or letter.
int ObtieneCodigoCpteFiscal(const QString& tc = {}, const QString& letra = {}, bool facturaCredito = false,
                            int codigoAfip = 0);
// The buyer's document type as the agency numbers it: the stored code read
// as a number, 99 ("sin identificar") when empty or not a number.
int ObtieneTipoDocFiscal(const QString& documentoTipo = {});
}  // namespace FmtNroAS400
