#pragma once
// src/item: the item core that the item window, the item card and the
// spreadsheet's editors share; no widget lives here.
//
// The state that every routine of the item window shares: the call flags
// its callers set, the mode of the item being edited and the values kept
// to detect changes.  The window holds one; the reset rules for a new item
// live here so that the window, the item card and the spreadsheet editor
// clear it the same way.  The settings read at set-up are kept here too,
// with the item recordset; the controls stay in the window.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "item/configventanaarticulo.h"
#include "item/fletepolitica.h"
#include "item/perfilarticulo.h"
#include "platform/currency.h"

class AdoRecordset;

// One related document of an item: its file and a comment.
struct DocumentoRelacionado {
    QString Ruta;
    QString Observaciones;
};

struct EstadoArticulo {
    // ---- the window this state belongs to: the item window by default
    const PerfilArticulo* mPerfil = &PerfilArticulo::Ventana();
    const PerfilArticulo& perfil() const { return *mPerfil; }

    // ---- set by the callers before showing the window
    bool pLlamadaInterna = false;   // edits one item for an in-process caller
    bool pLlamadaPrecios = false;   // opens on the prices sub-tab
    bool pBorrador = false;         // price changes are saved as drafts
    // The price fields started from the item's pending base draft: the
    // save keeps that draft in step with them, also when they come back
    // to the stored item's values.
    bool pDesdeBorradorBase = false;
    bool pAceptar = false;          // results of the last toolbar command
    bool pCancelar = false;
    // Display names of price classes 1 to 8 (element 0 is class 1).
    std::array<QString, 8> NOM_PCLASE;
    QString nomPClase(int clase) const;   // 1..8; "" out of range

    // ---- item row and mode
    QString mTabla;                 // "V_Tarmeno" after every reset
    bool mAlta = false;             // a new item is being entered
    bool mBaja = false;             // deletion requested
    // The last deletion only suspended the item: a document or another
    // item names it, or its variants stay; mAvisoBaja tells the clerk why.
    bool mBajaSuspendida = false;
    QString mAvisoBaja;
    bool mModificacion = false;     // a stored item is shown
    bool mGrabando = false;         // a GRABAR command is running
    bool mError = false;            // the last validation or save failed
    bool mCodigoDuplicado = false;  // the new item's code already exists
    // The last save found the item shown deleted at another station
    // (nothing was written); mLimpiarInexistente: the clerk chose to clear
    // the window.
    bool mInexistente = false;
    bool mLimpiarInexistente = false;
    bool mRevalidando = false;
    // A window refresh validates boxes again on its own (the cost tab
    // shown): a refusal the operator was already told is not told again.
    bool mRefrescando = false;
    // The stored item is being shown: what its display validates is the
    // stored item's, not the operator's change.
    bool mCargandoArticulo = false;
    // The last refusal told: its box (upper case) and the text it held.
    QString mRechazoAvisado;
    bool mModificaPrecios = false;  // the logged user may change prices
    bool mCancelarProceso = false;  // Esc was pressed

    // ---- stored values kept for change detection
    Currency mCostoAnterior;
    Currency mCostoOriginal;
    QString mMonedaOriginal;
    QString mPoliticaAnterior;
    // The family whose price policy the item already follows: the stored
    // one for a shown item, then the last one validated.  Only another
    // family brings its policy into the policy box.
    QString mFamiliaAplicada;
    // The display empties the policy box and keeps the stored code apart: a
    // shown item follows its stored policy until another code is typed.
    QString PoliticaVigente(const QString& enCaja) const
    {
        const QString t = enCaja.trimmed();
        return t.isEmpty() && mModificacion ? mPoliticaAnterior.trimmed() : t;
    }
    // The policy row of the code in the policy box, as the last lock of
    // the price boxes read it; none without a policy.
    std::optional<CostoTab::FilaPolitica> mRsPolitica;
    QString mUnidadOriginal;
    QString mUnidadNueva;
    bool mCambioUnidad = false;
    QString mRubroOriginal;
    QString mCodigoBarraOriginal;
    QString mDescripcionOriginal;
    QString mCodigoArtProveedorOriginal;

    // ---- editing state
    int mIndiceCampo = 0;           // txtFields index that last had the focus
    QString mPrecioVentaAlEntrar;   // the sale-class price box's text on entry
    // The column of the box that last got the focus and its text then: a
    // box left as it was shown is no change of the operator's.
    QString mCampoAlEntrar;
    QString mTextoAlEntrar;
    bool dejadoComoEstaba(const QString& campo, const QString& texto) const
    {
        return !mCampoAlEntrar.isEmpty() && campo.trimmed().compare(mCampoAlEntrar, Qt::CaseInsensitive) == 0
               && texto.trimmed() == mTextoAlEntrar.trimmed();
    }
    bool mImagenModificada = false;
    QStringList mCategorias;        // the item's categories; one "" when none
    QStringList mSentencias;        // statements of one save
    QString mIdArticuloLista;
    bool mListasCargadas = false;
    bool mInsumosCargados = false;
    bool mTareasCargadas = false;
    Currency mMKBaseFamilia;
    bool mEditandoMKReal = false;
    bool mRespetarPrecio = false;
    bool mClickGrilla6 = false;
    bool mCambiandoMoneda = false;
    // Prices the operator typed, as typed: the class-price boxes by their
    // column ("PRECIO4") and the sale price of a sale-grid row by "V:" and
    // the row's price-row ID.  A price whose text is still the typed one is
    // the operator's, not a computed one.
    QHash<QString, QString> mPreciosTecleados;
    QStringList mTalles;
    QStringList mColores;
    // The entry of "Nueva Lista de Compras" confirmed with "Crear": the item
    // goes into the supplier's purchase list after its save commits, never
    // before, so an item that is not saved gets no purchase row.
    struct EntradaListaCompras {
        QString articulo, costo, cuenta, codigo, moneda;
    };
    std::optional<EntradaListaCompras> mListaComprasPendiente;

    // ---- settings read again at every reset
    QString mClaseVenta;            // "" hides the mark-up box
    bool mRespetarMKUP = false;
    QString mClaseListaProv;        // "1" after the load, as stored after a reset

    // ---- settings read once at set-up (the window's load keeps them all
    // in mConfig and takes the working copies below from it)
    ConfigCargaArticulo mConfig;
    bool mClase2ConIVA = false;
    QString mRutaImagenes, mClasePrecioVenta, mClaseCompulsa, mClaseSugerido, mClaseOferta, mNombreClaseVenta;
    bool mMarkUpBase = false, mRespetarVentaSobreMKUP = false;
    int mDigitosCodigoPesable = 5;
    QString mNoModPreciosDesdeMaestro;
    float mDecimales = 0;           // decimals of the prices written
    float mPIVA = 0;                // default VAT rate
    float mDecimalesMarkup = 0;     // decimals of mark-ups (mDecimales when not set)
    QString mCuentaContableDefault, mCuentaContableCDefault;
    bool mRellenarCodigo = false;
    int mAnchoCodigo = 0;
    // Takes the settings of the set-up (mClaseListaProv included).
    void aplicaConfiguracion(const ConfigCargaArticulo& c);

    // ---- members of the item card (its profile reads them; the item
    // window keeps the defaults)
    Currency mCostoInicial;          // cost when the item was loaded
    int mClaseCigarrillo = 0;        // price class of cigarette prices
    QString mValidaFamilia = QStringLiteral("SI");   // "NO": missing codes reported
    bool mMaestroArticuloConIva = false;
    bool mMaestroArticuloCostoConIVA = false;
    bool mClase2ConIvaNeto = false;
    bool mCodigoBarraAutomatico = false;
    bool mCotizarBolsas = false;
    QString mURLWSArticulos;
    QString mClaseListaProvRedondeo;
    bool UsaProcedenciaComoId = false;
    std::vector<DocumentoRelacionado> mDocumentos{DocumentoRelacionado{}};

    // ---- the item row: the table's first row, or the stored item shown
    std::shared_ptr<AdoRecordset> mRsArticulo;
    // Opens mRsArticulo (created when missing) on the first row of a table,
    // dynamic and optimistic; a failure asks to retry, and leaves it closed
    // otherwise.
    void abreRecordset(const QString& tabla);

    // ---- price recalculation
    // The net price as computed (not rounded) and whether it belongs to the
    // item shown; the display and the reset for a new item clear the flag.
    Currency precioNetoExacto;
    bool precioNetoCalculado = false;
    void olvidaPrecioNeto()
    {
        precioNetoExacto = {};
        precioNetoCalculado = false;
    }

    // The window's set-up: no categories yet (one empty element).
    void alCargar();
    // The reset for a new item: mode flags and loaded-tab flags cleared,
    // mTabla "V_Tarmeno", last cost 0, no last policy.  With keep values
    // off the categories go back to one empty element, so that the next
    // item is not saved with the categories of the one shown before; with
    // keep values on they are kept with the other entered values.
    void reiniciaParaNuevo(bool mantenerValores);
    // The stored item's value of a column (any case) that the window shows
    // in no box: the price chain takes it as it stands.  Null without one.
    QVariant guardado(const QString& columna) const { return mGuardados.value(columna.toUpper()); }
    QHash<QString, QVariant> mGuardados;
    // The item's category codes (4-character form) stored when the window
    // read mGuardados: what a save compares the categories with.
    QStringList mCategoriasGuardadas;
    // The validated code belongs to a stored item / to no item.
    void marcaEncontrado();
    void marcaNuevo();
    // "NUEVO": a new item from scratch.
    void marcaAlta();
    // "BORRAR" confirmed.
    void marcaBaja();
};

// The keep-values choice of the station ("Mantener valores"): Kestrum.INI,
// section station + "LimpiarPantallaDeArticulos", key "Valor".  Reading
// gives the stored whole number, 0 when missing or not a number.
namespace MantenerValores {
int lee();
void graba(int valor);
}  // namespace MantenerValores

// The logged user's right to change prices, from the user's row of
// "TA_Usuarios" (trimmed "Nombre" equal to the user).
struct DerechoPrecios {
    bool modificaPrecios = true;
    bool encontrado = false;   // the user has a row
    QString nombre;            // "Nombre" as stored, when found
    QString etiqueta;          // caption of the user label
};
// A user without a row may change prices (empty label); a row whose
// "V_ModificaPrecio" is Null may too.  A look-up that fails (the statement
// could not be run) denies the right, with the label of a denied user.
DerechoPrecios LeeDerechoPrecios(const QString& usuario);
inline const QString kNoAutorizadoPrecios = QStringLiteral("(No autorizado para modificar precios) ");
