/*
 * Finds the item that a typed or scanned code stands for and checks the digit of barcodes.
 * ExisteArticulo hands its arguments to a new ResolutorArticulo, whose Resuelve takes off a
 * quantity or lot prefix, may try the code as it stands, cuts a scale label by the mask in
 * gTipoEAN and then goes through item codes, barcodes and supplier codes. CargaTipoEAN sets that
 * mask, and with a blank one no label is cut. An EstadoEtiqueta carries the sign and the label
 * mark from the cut to the final correction of the quantity.
 */
#include "core/modglobal_articulo.h"

#include <QFileInfo>
#include <array>

#include "core/interno.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/lectura.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

namespace ModGlobal {

using Interno::cierraSinFallas;
using Interno::recorta;
using Interno::sinFallas;

void CargaTipoEAN()
{
    sinFallas([] { gTipoEAN = recorta(Cfg(QStringLiteral("TIPOEAN"))); });
}

namespace {

// The executable name without its extension, as the programs compare it.
QString programa()
{
    const QString n = NombreEjecutable();
    const qsizetype punto = n.lastIndexOf(u'.');
    // "V_POS.EXE" gives "V_POS"; a name whose only point comes first stays whole.
    return punto > 0 ? n.left(punto) : n;
}

}  // namespace

// In this program Resuelve leaves quantity and lot prefixes in the code.
bool EsMaestroArticulos()
{
    static const QStringList nombres = {QStringLiteral("V_TARMENO"), QStringLiteral("V_TARMENO2")};
    return Utilidades::EstaEnLista(programa(), nombres);
}

// Resuelve compares the item's business unit with the user's only in these programs.
bool EsProgramaVentas()
{
    static const QStringList nombres = {QStringLiteral("V_VENTAS"), QStringLiteral("V_PUNTOVENTA"),
                                        QStringLiteral("V_POS"), QStringLiteral("V_FACTREMITOS")};
    return Utilidades::EstaEnLista(programa(), nombres);
}

// ================================================================ labels

namespace {

enum class Valor { Ninguno, Precio, Peso, Cantidad };
// How the sign reaches the values: A quantity g and price times g; B
// quantity times g; C quantity g, price as read; D quantity g only; E none.
enum class Signo { A, B, C, D, E };

// One row tells where a mask keeps the item code and the value. With "0CCCCCTTTTT" and the 13
// characters 2012345006789 the start is 2, so the code is the 5 characters from position 3,
// "12345", and the price the 5 from position 8, "00678". The first row that fits both mask and
// length is used, so the order of rows with the same mask matters if their lengths overlap.
struct Regla {
    const char* mascara;
    int largo;              // length of the code the row applies to; 0 any
    int codigoDesde;        // offset from the start position
    int codigoLargo;
    Valor valor;
    int valorDesde;         // offset from the start position, or absolute
    bool valorAbsoluto;
    int valorLargo;
    Signo signo;
};

// Positions are 1-based as the masks are written; s is the start position.
constexpr std::array<Regla, 21> kReglas{{
    {"2CCCCCTTTTTT0", 12, 0, 5, Valor::Precio, 6, true, 6, Signo::A},
    {"2CCCCCTTTTTT0", 13, 0, 5, Valor::Precio, 7, true, 6, Signo::A},
    {"0CCCCCPPPPPP", 0, 0, 5, Valor::Peso, 5, false, 6, Signo::B},
    {"0CCCCCTTTTT", 12, 1, 5, Valor::Precio, 6, false, 5, Signo::A},
    {"0CCCCCTTTTT", 13, 1, 5, Valor::Precio, 6, false, 5, Signo::A},
    {"CCCCCTTTTTT", 12, 0, 5, Valor::Precio, 5, false, 6, Signo::A},
    {"CCCCCTTTTTT", 13, 0, 5, Valor::Precio, 6, false, 5, Signo::A},
    {"CCCC0TTTTTT", 0, 0, 4, Valor::Ninguno, 0, false, 0, Signo::D},
    {"CCCCCCTTTTT", 0, 0, 6, Valor::Precio, 6, false, 5, Signo::C},
    {"CCCCC0PPPPP", 0, 0, 5, Valor::Ninguno, 0, false, 0, Signo::E},
    {"CCCCC0QQQQQ", 0, 0, 5, Valor::Ninguno, 0, false, 0, Signo::E},
    {"CCCCCCPPPPP", 0, 0, 6, Valor::Peso, 6, false, 5, Signo::B},
    {"CCCCCTTTTT", 0, 1, 5, Valor::Precio, 6, false, 5, Signo::C},
    {"CCCCTTTTT", 0, 2, 4, Valor::Precio, 6, false, 5, Signo::C},
    {"CCCCCCQQQQQ", 0, 0, 6, Valor::Cantidad, 6, false, 5, Signo::B},
    {"00CCCCPPPPP", 0, 2, 4, Valor::Peso, 6, false, 5, Signo::B},
    {"00CCCCQQQQQ", 0, 2, 4, Valor::Cantidad, 6, false, 5, Signo::B},
    {"0CCCCCPPPPP", 0, 1, 5, Valor::Peso, 6, false, 5, Signo::B},
    {"0CCCCCQQQQQ", 0, 1, 5, Valor::Cantidad, 6, false, 5, Signo::B},
    {"7CCCPPPPPP", 0, 1, 3, Valor::Peso, 6, false, 5, Signo::B},
    {"CCCCCPPPPPP", 0, 1, 5, Valor::Peso, 6, false, 5, Signo::B},
}};

bool esMascara(const QString& mascara, const char* m)
{
    return mascara.compare(QLatin1String(m), Qt::CaseInsensitive) == 0;
}

// Characters k from position p (1-based), as Mid does.
QString medio(const QString& s, int p, int k) { return p < 1 ? QString() : s.mid(p - 1, k); }

bool numerico(const QString& s) { return Utilidades::EsNumerico(s); }

}  // namespace

// Returns true only when codigo has been replaced by the item code inside the label. A false
// result may still have taken the minus off codigo or changed cantidad, precio and estado, which
// is why Resuelve passes copies.
bool CortaEtiqueta(QString& codigo, double& cantidad, Currency& precio, EstadoEtiqueta& estado,
                   const QString& mascara)
{
    // The mark is already off when an earlier step, such as a quantity prefix, has ruled a label
    // out.
    if (!estado.marca)
        return false;
    // Codes that are never labels.
    if ((codigo.size() > 12 && codigo.startsWith(QLatin1String("77"))) || codigo.contains(u'.')
        || codigo.contains(u'/') || codigo.contains(u'$') || codigo.contains(u'*') || codigo.indexOf(u'-', 1) >= 1) {
        // A minus is refused only after the first character, since a leading one gives the sign
        // below. Clearing the mark also keeps CorrigeCantidadEtiqueta from changing the quantity.
        estado.marca = false;
        return false;
    }
    // Twelve characters pass without a numeric test. The longer forms must be numeric and begin
    // with 0, 7 or 2, or with "-0" or "-2".
    const qsizetype largoRecortado = recorta(codigo).size();
    const bool candidato = largoRecortado == 12
        || (largoRecortado == 13 && (codigo.startsWith(u'0') || codigo.startsWith(u'7')) && numerico(codigo))
        || (largoRecortado == 13 && codigo.startsWith(QLatin1String("-0")) && numerico(codigo))
        || (codigo.size() == 13 && codigo.startsWith(u'2') && numerico(codigo))
        || (codigo.size() == 14 && codigo.startsWith(QLatin1String("-2")) && numerico(codigo));
    if (!candidato) {
        estado.marca = false;
        return false;
    }
    // Start position and sign.
    estado.inicio = 2;
    // "-0" and 11 more digits become 12 characters here, so the next test, which would set the
    // sign back to 1, does not apply to them.
    if (recorta(codigo).size() == 13 && codigo.startsWith(u'-')) {
        codigo.remove(0, 1);
        estado.inicio = 1;
        estado.signo = -1;
    }
    if (recorta(codigo).size() == 13 && codigo.startsWith(u'0')) {
        estado.inicio = 2;
        estado.signo = 1;
    }
    // "-2" and 12 more digits become 13 characters that are read from position 2 with a negative
    // sign. A label that starts with 2 and has no minus keeps the sign the caller passed in.
    if (recorta(codigo).size() == 14 && codigo.startsWith(u'-')) {
        codigo.remove(0, 1);
        estado.inicio = 2;
        estado.signo = -1;
    }
    // Starting at 1 lets the same offsets serve a code that lacks the first character of the 13:
    // in 012345006789 the mask "0CCCCCTTTTT" again finds "12345" and "00678".
    if (codigo.size() == 12)
        estado.inicio = 1;

    if (recorta(mascara).isEmpty())
        return false;
    const Regla* regla = nullptr;
    // Tells a mask that has rows, but none for this length, from a mask that is not in the table;
    // only the first still passes the sign on.
    bool mascaraConocida = false;
    for (const Regla& r : kReglas) {
        if (!esMascara(mascara, r.mascara))
            continue;
        mascaraConocida = true;
        // The length compared is that of codigo as it is now, after a leading minus has been
        // removed.
        if (r.largo == 0 || r.largo == codigo.size()) {
            regla = &r;
            break;
        }
    }
    const int s = estado.inicio;
    const int g = estado.signo;
    if (!regla) {
        // A price mask of lengths 12 or 13 seen with another length: no
        // cut, only the sign.
        if (mascaraConocida) {
            cantidad = g;
            precio = precio * g;
        }
        return false;
    }
    // The new code is kept aside because the value is still to be read from the whole label.
    const QString nuevo = medio(codigo, s + regla->codigoDesde, regla->codigoLargo);
    // The absolute rows count from the first character of codigo: position 6 in a label of 12 and
    // 7 in one of 13.
    const int desde = regla->valorAbsoluto ? regla->valorDesde : s + regla->valorDesde;
    const Currency leido = regla->valor == Valor::Ninguno
        ? Currency()
        : Utilidades::TextoACur(medio(codigo, desde, regla->valorLargo));
    switch (regla->valor) {
    case Valor::Precio: precio = leido; break;
    // The digits are thousandths, so "00678" gives 0.678.
    case Valor::Peso: cantidad = leido.toDouble() / 1000.0; break;
    case Valor::Cantidad: cantidad = leido.toDouble(); break;
    case Valor::Ninguno: break;
    }
    // This must follow the value switch, because A and B multiply what was just read. With sign -1
    // and a price of 678, A gives quantity -1 and price -678, while C gives quantity -1 and leaves
    // the price at 678.
    switch (regla->signo) {
    case Signo::A:
        cantidad = g;
        precio = precio * g;
        break;
    case Signo::B: cantidad *= g; break;
    case Signo::C:
    case Signo::D: cantidad = g; break;
    case Signo::E: break;
    }
    codigo = nuevo;
    return true;
}

// Works on the quantity that CortaEtiqueta left, once the unit of the item is known. It needs the
// same mask as the cut, and an item whose unit is unidadKG keeps its quantity.
void CorrigeCantidadEtiqueta(const QString& unidad, double& cantidad, const EstadoEtiqueta& estado,
                             const QString& mascara, const QString& unidadKG)
{
    if (!estado.marca)
        return;
    if (recorta(unidad).compare(recorta(unidadKG), Qt::CaseInsensitive) == 0)
        return;
    // This takes back the division by 1000 made in the cut: 0.678 becomes 678 again. For
    // "0CCCCCQQQQQ" the quantity read is given up and only the sign stays, 1 or -1.
    if (esMascara(mascara, "0CCCCCPPPPPP") || esMascara(mascara, "0CCCCCPPPPP"))
        cantidad *= 1000.0;
    else if (esMascara(mascara, "0CCCCCQQQQQ"))
        cantidad = estado.signo;
}

// ================================================================ resolver

namespace {

const QString kDirectoCodigo = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_TARMENO WHERE idarticulo =  ");
const QString kDirectoBarra = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_TARMENO WHERE codigobarra =  ");
const QString kCodigo = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE IDARTICULO = ");
const QString kBarra = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE codigobarra =  ");
// The added IDUNIDAD column holds UD_TTE, or the item's own unit where that is null. UDBASE still
// holds the item's own unit, and that is the one abre returns.
const QString kDun = QStringLiteral(
    "SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE CODIGOBARRADUN = ");
// The number goes into both column names: 2 reads UMCB2 and searches CODIGOBARRA2.
QString alternativo(int n)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB%1,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                          "CODIGOBARRA%1 = ")
        .arg(n);
}
// This row has no description or business unit, so Resuelve reads the item itself afterwards with
// kArticuloDeLista.
const QString kListaProveedor =
    QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "
                   "IDARTICULOPROVEEDOR = ");
const QString kArticuloDeLista = QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE idarticulo = ");

// Item codes and barcodes are all formatted here before a search, so the statements compare the
// same form of the code.
QString codigoArticulo(const QString& c) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(c, 25)); }

}  // namespace

// Errors in a step go to TratamientoError under the name of the public function. A Salir thrown
// from a step is caught at the end of Resuelve, which then returns false.
template <typename F>
void ResolutorArticulo::paso(F&& f)
{
    EjecutaPaso<Salir>(f, [](long numero, const QString& descripcion) {
        return TratamientoError(numero, descripcion, Programa::titulo(), 18, QStringLiteral("ExisteArticulo"));
    });
}

bool ResolutorArticulo::abre(const QString& sql, QString& unidad)
{
    // Keeps the statements in the order they were tried since Resuelve last cleared the list.
    sentencias_ << sql;
    QString texto = sql;
    gDB().AbrirRecordset(texto, *rs_, nullptr, cursor_, bloqueo_, -1, true);
    // BOF right after opening means that there are no rows; unidad then keeps its earlier value.
    if (rs_->BOF())
        return false;
    unidad = Utilidades::ValorCampo(rs_->value(QStringLiteral("UdBase"))).toString();
    return true;
}

// Reads the current row of rs_, so it may be called only after abre has returned true.
QString ResolutorArticulo::idArticuloDeFila()
{
    return Utilidades::ValorCampo(rs_->value(QStringLiteral("IdArticulo"))).toString();
}

// The reference arguments are both input and output. On success codigo is the item code of the row
// found, but a failed search may also leave codigo, cantidad, precio or lote changed by the prefix
// and label steps.
bool ResolutorArticulo::Resuelve(QString& codigo, std::shared_ptr<AdoRecordset>& rs, bool& soloLectura,
                                 bool& buscaDirecto, QString& descripcion, QString& cuentaProveedor, QString& unidad,
                                 QString& idLista, double& cantidad, Currency& precio, QString& lote,
                                 QString& tipoComprobante, short& modoAviso)
{
    sentencias_.clear();
    if (recorta(codigo).isEmpty())
        return false;
    unidad.clear();
    EstadoEtiqueta etiqueta;
    // A recordset passed in is reused, so a new search replaces the rows the caller had in it.
    rs_ = rs ? rs : std::make_shared<AdoRecordset>();
    cursor_ = soloLectura ? 0 : 2;
    bloqueo_ = soloLectura ? 1 : 3;
    // This also changes the caller's flag. Such short codes skip the direct search and start the
    // chain below with the item code.
    if (codigo.size() <= 3)
        buscaDirecto = false;
    bool encontrado = false;
    const bool maestro = EsMaestroArticulos();

    // One statement; a row makes the item found and `codigo` its item code.
    auto busca = [&](const QString& sql) {
        // Set before the step, so that a step which ends early counts as no row.
        bool fila = false;
        paso([&] { fila = abre(sql, unidad); });
        if (fila) {
            encontrado = true;
            paso([&] { codigo = idArticuloDeFila(); });
        }
        return fila;
    };
    // The code as it stands, as item code and then as main barcode.
    auto directa = [&] {
        if (!busca(kDirectoCodigo + codigoArticulo(codigo)))
            busca(kDirectoBarra + codigoArticulo(codigo));
        return encontrado;
    };
    // the chain's statements read in one go
    const Lectura lectura(gDB());

    try {
        // A quantity in front: "3*12345".
        paso([&] {
            if (codigo.contains(u'*') && codigo.size() >= 3 && !maestro) {
                const qsizetype p = codigo.indexOf(u'*');
                cantidad = Utilidades::TextoACur(codigo.left(p)).toDouble();
                // "3*12345" gives quantity 3 and code "12345". With 0 in front the code stays
                // whole, though cantidad is already 0 by then.
                if (cantidad != 0) {
                    codigo = recorta(codigo.mid(p + 1));
                    // Without this a label cut could overwrite the quantity just typed.
                    etiqueta.marca = false;
                }
            }
        });
        // A lot number in front: "12A345".
        paso([&] {
            if (!(gAsignaLoteIng || gAsignaLoteIngOP) || codigo.size() < 3)
                return;
            qsizetype p = codigo.indexOf(u'A', 0, Qt::CaseInsensitive);
            if (p < 0)
                return;
            const QString antes = codigo.left(p);
            const QString despues = codigo.mid(p + 1);
            // "12A345" gives lot "12" and code "345". Both sides must be numeric, so an item code
            // with other letters around the A stays as it is.
            if (numerico(antes)) {
                if (numerico(despues) && !maestro) {
                    lote = recorta(antes);
                    codigo = recorta(despues);
                }
            } else if (p == 0 && numerico(despues) && !maestro) {
                // "A345" has no lot number in front, so the lot is emptied and the code becomes
                // "345".
                lote.clear();
                codigo = recorta(despues);
            }
        });

        if (buscaDirecto && directa()) {
            // The code was found as it stands, so its quantity must not be corrected as if it came
            // from a label.
            etiqueta.marca = false;
            rs = rs_;
        }
        if (!encontrado) {
            // Scale label.  A code stored as it was typed is that item, so
            // a code the mask would cut is first looked up whole.
            QString cortado = codigo;
            // The cut works on copies, so that code, quantity and price survive if the whole code
            // turns out to be stored.
            double cantidadEtiqueta = cantidad;
            Currency precioEtiqueta = precio;
            EstadoEtiqueta estado = etiqueta;
            bool corta = false;
            paso([&] { corta = CortaEtiqueta(cortado, cantidadEtiqueta, precioEtiqueta, estado, gTipoEAN); });
            // With buscaDirecto set the whole code has already been searched without success, so
            // the search is not repeated.
            if (corta && !buscaDirecto && directa()) {
                etiqueta.marca = false;
            } else {
                // Reached also when nothing was cut: the state is taken over with its mark, and
                // codigo may have lost a leading minus.
                codigo = cortado;
                cantidad = cantidadEtiqueta;
                precio = precioEtiqueta;
                etiqueta = estado;
            }
        }
        if (!encontrado) {
            // Built once, after the label cut, so the whole chain searches for the code taken from
            // the label.
            const QString c = codigoArticulo(codigo);
            // The order decides which item wins when a code occurs in several columns. With
            // buscaDirecto the chain begins with the barcode, so the last entry is where a code
            // cut from a label is searched as an item code.
            const std::array<QString, 8> cadena = {
                (buscaDirecto ? kDirectoBarra : kCodigo) + c,
                kBarra + c,
                kDun + c,
                alternativo(1) + c,
                alternativo(2) + c,
                alternativo(3) + c,
                alternativo(4) + c,
                kCodigo + c,
            };
            for (const QString& sql : cadena)
                if (busca(sql))
                    break;
        }
        if (!encontrado && !recorta(cuentaProveedor).isEmpty()) {
            auto deProveedor = [&](const QString& c) {
                return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE CodigoArtProveedor = ")
                    + DB_Dll::Comillas(c) + QStringLiteral(" and CuentaProveedor = ")
                    + DB_Dll::Comillas(recorta(cuentaProveedor));
            };
            bool fila = false;
            // With a price list the supplier's code is looked up there first, and directly in
            // V_TARMENO if the list has no row. Without one only the second search is made.
            if (!recorta(idLista).isEmpty()) {
                paso([&] {
                    fila = abre(kListaProveedor + codigoArticulo(codigo) + QStringLiteral(" and IDLISTA = ")
                                    + DB_Dll::Comillas(Utilidades::FormateaCodigo(idLista, 4))
                                    + QStringLiteral(" AND TIPOLISTA = 'C'"),
                                unidad);
                });
                if (fila) {
                    paso([&] { codigo = Utilidades::ValorCampo(rs_->value(QStringLiteral("IDARTICULO"))).toString(); });
                    // The second read puts the item's own row in rs_, which the steps below need
                    // for the description and the unit check. It also sets fila again, so a list
                    // row whose item is absent from V_TARMENO does not count as found.
                    paso([&] { fila = abre(kArticuloDeLista + codigoArticulo(codigo), unidad); });
                } else {
                    paso([&] { fila = abre(deProveedor(Utilidades::FormateaCodigo(codigo, 25)), unidad); });
                }
            } else {
                paso([&] { fila = abre(deProveedor(Utilidades::FormateaCodigo(codigo, 25)), unidad); });
            }
            if (fila) {
                encontrado = true;
                paso([&] { codigo = idArticuloDeFila(); });
            } else if (codigo.contains(u'.')) {
                // The formatted code gave no row, so a code with a point is tried once more
                // without FormateaCodigo.
                busca(deProveedor(recorta(codigo)));
            }
        }
        // Also handed over when nothing was found, so the caller must look at the result before
        // reading a row.
        rs = rs_;

        paso([&] {
            if (rs_->isOpen() && !rs_->EOF_() && !rs_->BOF())
                descripcion = Utilidades::ValorCampo(rs_->value(QStringLiteral("Descripcion"))).toString();
        });
        // An item of another business unit, in the sales programs.
        paso([&] {
            static const QStringList exentos = {QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NP")};
            if (!EsProgramaVentas() || !gRazonSocialPorUneg || !encontrado
                || Utilidades::EstaEnLista(tipoComprobante, exentos))
                return;
            const QString tipo = Utilidades::ValorCampo(rs_->value(QStringLiteral("idTipo"))).toString();
            if (tipo.compare(gUNegocio, Qt::CaseInsensitive) == 0)
                return;
            // Mode 0 shows the message and reports the item as not found, although codigo,
            // descripcion and rs already hold it. Mode 1 shows nothing, keeps the item and tells
            // the caller by changing to 2. With other values nothing happens.
            if (modoAviso == 0) {
                operador().msgBox(
                    QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                    Msg::OkOnly, Programa::titulo());
                encontrado = false;
            } else if (modoAviso == 1) {
                modoAviso = 2;
            }
        });
        // Comes last because it needs the unit of the row found and the final state of the label.
        paso([&] { CorrigeCantidadEtiqueta(unidad, cantidad, etiqueta, gTipoEAN, gUnidadKG); });
    } catch (const Salir&) {
        // Changes that earlier steps made to the arguments stay.
        return false;
    }
    return encontrado;
}

bool ExisteArticulo(QString& codigo, std::shared_ptr<AdoRecordset>& rs, bool& soloLectura, bool& buscaDirecto,
                    QString& descripcion, QString& cuentaProveedor, QString& unidad, QString& idLista,
                    double& cantidad, Currency& precio, QString& lote, QString& tipoComprobante, short& modoAviso)
{
    // A resolver for one call only, so no statement list or cursor choice carries over to the
    // next.
    ResolutorArticulo r;
    return r.Resuelve(codigo, rs, soloLectura, buscaDirecto, descripcion, cuentaProveedor, unidad, idLista, cantidad,
                      precio, lote, tipoComprobante, modoAviso);
}

// ================================================================ EAN

namespace {

// Characters other than 0 to 9 count as 0 in the sum.
int digito(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0; }

// Check digit of a run of data characters.
int digitoDe(QStringView datos)
{
    int suma = 0;
    int peso = 3;
    // The weights 3 and 1 alternate from the right, so one loop serves all lengths. For
    // 123456789012 the sum is 92 and the digit 8.
    for (qsizetype i = datos.size() - 1; i >= 0; --i) {
        suma += digito(datos[i]) * peso;
        peso = peso == 3 ? 1 : 3;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of 10.
    return (10 - suma % 10) % 10;
}

}  // namespace

bool CodigoBarraValido(const QString& codigo)
{
    const qsizetype n = codigo.size();
    if (n != 8 && n != 13 && n != 14)
        return false;
    // The last character is compared with the digit worked out from those before it.
    return digito(codigo[n - 1]) == digitoDe(QStringView(codigo).left(n - 1));
}

QString DigitoVerificadorEAN(const QString& cuerpo)
{
    const qsizetype n = cuerpo.size();
    if (n != 8 && n != 12 && n != 13)
        return {};
    return QString::number(digitoDe(cuerpo));
}

bool HayTalleDefault()
{
    DB_Dll& db = gDB();
    AdoRecordset rs;
    bool hay = false;
    sinFallas([&] {
        QString sql = QStringLiteral(
            "select top 1 TalleDefault  from v_tarmeno where TalleDefault  <> '' AND not TalleDefault  is nulL ");
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        hay = rs.isOpen() && !rs.EOF_();
    });
    // Stands outside the guarded block so that closing is also tried after a failed query, where
    // hay is still false.
    cierraSinFallas(db, rs);
    return hay;
}

}  // namespace ModGlobal
