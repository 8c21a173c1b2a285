#pragma once
// The quick item creation: the state that the window and its openers share,
// and its rules as plain functions (the reset's decisions, the price, cost
// and margin kept in step, the load of a stored item, the product look-up's
// picture file).  FrmArtAlta only binds widgets to them.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/currency.h"
#include "quickadd/productinfo.h"

class AdoRecordset;

namespace AltaRapida {

// A setting of group "DATOS" as the configuration store returns it (one
// blank for a missing key).
using LectorCfg = std::function<QString(const QString& clave)>;
LectorCfg LectorCfgDatos();
// A flag setting: "SI" without regard to case (blanks around ignored).
bool EsSi(const QString& valor);

// Columns of the text boxes of the window, by index.
enum Campo : int {
    kIdArticulo = 0,
    kDescripcion = 1,
    kPrecio = 2,
    kIdUnidad = 3,
    kIdRubro = 4,
    kIdTipo = 5,
    kIdFamilia = 6,
    kCosto = 7,
    kCodigo = 8,
    kTasaIVA = 9,
    kUtl_P1 = 10,
    kCodigoArtProveedor = 11,
    kCuentaProveedor = 12,
    kRutaImagen = 13,
    kCampos = 14
};
struct DefCampo {
    const char* columna;
    const char* tag;      // look-up table, "" for none
    int largo;            // 0: no limit
    const char* etiqueta;
};
const DefCampo& Definicion(int indice);
// Index of the box bound to `columna` (without regard to case); -1 if none.
int IndiceDe(const QString& columna);

// The window's variables: one program-wide instance whose values outlive
// the window, from one opening to the next.
struct Estado {
    // Set by the opener.
    bool DesdeConsulta = false;
    // Results for the opener.
    bool pAceptar = false;
    QString CodArtNuevo;
    // The sale list the window reads and writes.
    QString pIdLista;
    // Copies of the last product look-up.
    QString pDescription, pDescriptionBrand, pDescriptionUnitOfMeasurement, pImageLinkToDownload, pImageName;
    // The product-information client with its settings and results.
    ClienteProductInfo cliente;

    std::shared_ptr<AdoRecordset> mRsArticulo;
    bool mAlta = false;
    bool mModificacion = false;
    bool mError = false;
    bool mGrabando = false;
    std::vector<QString> mSentencias;
    QString mIdLista;
    QString mClasePrecioVenta = QStringLiteral("1");
    Currency mTasaIva;
    bool mMaestroArticuloConIva = false;
    Currency mPrecio, mCosto, mUtilidad;
    bool mPrecioTecleado = false;   // the price box holds a price the operator typed
    // A stored item's cost and price as loaded: the text the box shows
    // (the window's decimals) and the stored value.  A box that still
    // shows it saves the stored value, never the rounded one.
    struct ImporteCargado {
        QString mostrado, guardado;
    };
    ImporteCargado mCostoCargado, mPrecioCargado;
    bool mRetail = false;
    QString mRutaImagenes;
    int mDigitosCodigoPesable = 5;
};
Estado& estado();
// Back to a program that never opened the window (tests).
void reiniciaEstado();

// ---------------------------------------------------------------- reset
// What Inicializa decides before it touches the window.
struct Inicio {
    bool retail = false;
    bool conIva = false;
    bool limpiarTodo = false;   // every bound control; else only the item code
    QString pIdLista;
    QString leyendaLista;       // caption of LblLista
    Currency tasaIva;           // new mTasaIva, written into the VAT box
};
// `esCompras`: the running program is the suite's purchases program.
// `nombreLista` gives the Nombre of a list code (4-character form).
Inicio DecideInicio(const LectorCfg& cfg, bool chkLimpiar, const Currency& tasaIvaPrevia, bool esCompras,
                    const std::function<QString(const QString& codigo4)>& nombreLista);
// Whether this program is the suite's purchases program.
bool EsProgramaCompras();
// Nombre of the sale list (V_MA_PRECIOSCAB) of the session's database.
QString NombreLista(const QString& codigo4);
// The number of "C" in the weighable barcode mask, 5 when none.
int DigitosCodigoPesable(const QString& tipoEan);

// ---------------------------------------------------------------- prices
struct Valores {
    QString costo, precio, tasa, margen;   // the boxes' texts
    bool exento = false;
    bool conIva = false;                   // mMaestroArticuloConIva
    bool precioTecleado = false;           // the operator typed the price shown
};
struct Recalculo {
    bool cambiaPrecio = false;
    QString textoPrecio;
    Currency mPrecio;
    bool cambiaMargen = false;
    QString textoMargen;
    Currency mUtilidad;
};
// Cost, margin and price kept in step: a margin (or a cost, with a margin
// above 0) gives the price; a price gives the margin, measured without VAT
// when the price holds it.  A price the operator typed is kept: a new cost
// then gives the margin, whichever was typed first.  `piva` is the default rate when the box has 0.
Recalculo RecalculaPrecio(const QString& campo, bool porUtilidad, const Valores& v, const QString& piva);
// A stored amount as the window shows it: the configured decimals; a text
// that is no number as it is.
QString ImporteMostrado(const QString& guardado);
// The text a box saves: the stored value while it shows the loaded one.
QString ImporteAGrabar(const QString& texto, const Estado::ImporteCargado& cargado);

// Field checks of the cost and price boxes; "" when right.
QString ValidaLargo(int indice, const QString& texto);
// The VAT rate box: empty or 0 pass; otherwise between 0 and 100 and one
// of the configured rates (`habilitada`).  "" when right, else the message.
QString ValidaTasa(const QString& texto, const std::function<bool(const Currency&)>& habilitada);

// The description labels beside the code boxes: label, code box, table,
// the column the code is matched against and the column shown.
struct Relacion {
    int etiqueta;
    int campo;
    const char* tabla;
    const char* columna;
    const char* mostrada;
};
const std::array<Relacion, 5>& Relaciones();
// The label's text for `codigo`: "..." for an empty code; the row's
// description (code compared without surrounding blanks); "" without a row.
QString DescripcionRelacion(const Relacion& r, const QString& codigo);

// ---------------------------------------------------------------- stored item
// "select precio<clase> from v_ma_precios ..." with every value quoted.
QString SentenciaPrecioLista(const QString& clase, const QString& idLista, const QString& idArticulo);
// The picture shown for a stored item.
struct EleccionFoto {
    QString archivo;          // "" for none
    bool ponerRuta = false;   // the path goes into the RutaImagen box
};
EleccionFoto EligeFoto(const QString& rutaImagenFila, const QString& codigo, const QString& raiz,
               const std::function<bool(const QString&)>& existe);
// The picture root of the store ("" when none), ending in "/".
QString RaizImagenes(const QString& configurada);

// ---------------------------------------------------------------- look-up
// The six texts of one reference-price row: shop, date ("dd/MM/yy", day
// zero for none), "$ " and the price with two decimals (no thousands
// separator), available quantity, "SI"/"NO", address.
QStringList TextosPrecioReferencia(const PrecioReferencia& p);
// How each reference price is marked: the lowest current offer (dated
// today or later, available, with quantity), and every stale (five days or
// more before `hoy`) or unavailable one.
enum class MarcaPrecio { Ninguna, Mejor, Vencida };
std::vector<MarcaPrecio> MarcasPreciosReferencia(const std::vector<PrecioReferencia>& precios, const QDate& hoy);

// The file of the product's picture in the cache folder: the service's name
// reduced to a base name (no folder, nothing after the first "."), the
// barcode when that leaves nothing, and ".jpg".
QString NombreImagenProducto(const QString& imageName, const QString& barcode);
// The cache folder: PRODUCTINFO_CACHE_IMAGE_DIRECTORY when it names an
// existing folder, else CarpetaTemporalDescargas; with a trailing "/".
QString CarpetaCacheImagenes(const LectorCfg& cfg);
// The folder of downloaded pictures: the environment's "Temp" when set,
// else ".temp" in the program's folder, created when missing; no trailing
// separator.
QString CarpetaTemporalDescargas();
// The status text of a failed look-up.
QString TextoErrorConsulta(const QString& errMessage);

}  // namespace AltaRapida
