#pragma once
// clsTotales: the pricing engine shared with the suite's sales and purchase
// programs.  It prices an item in a class, price list, currency and date
// (ImporteLista), converts amounts between currencies and does the small
// VAT and discount arithmetic.  Creating an instance takes a snapshot of
// the pricing settings that lasts as long as the instance.
//
// Errors: ImporteLista hands run-time failures to the common error dialog
// (retry the step, go on, or return the price so far); the helpers trap
// nothing (an overflow or a division by zero reaches the caller as an
// exception).

#include <QString>
#include <cstdint>
#include <memory>

#include "platform/currency.h"
#include "pricing/frmmvventastotales.h"

class AdoRecordset;
class BarraEstado;
class GrillaTexto;
class QLabel;
namespace Precios {
class Pasos;
}

// Gross-income perception rate that, when not empty, replaces the one of
// the perception table (nothing in this program sets it).
namespace ModIIBBRetPercOnLine {
inline QString gAlicuotaPercepcionIB;
}

// The arguments of Totalizar, in its order and with its names.  Only
// Totalmanual is written back.
struct ArgsTotalizar {
    GrillaTexto* MSFlexGrid1 = nullptr;   // tasks; none skips its pass
    GrillaTexto* MSFlexGrid2 = nullptr;   // articles
    GrillaTexto* MSFlexGrid3 = nullptr;   // other concepts
    QString CondIVACliente;
    QString Letra;
    bool ExIvaServicios = false;
    bool ExIvaArticulos = false;
    bool ExIvaOtros = false;
    bool MuestraFormTotales = false;
    QString Proveedor;                    // "NOENVIADO": no supplier conditions
    QString CondicionCpra;
    bool SoloTotalizar = false;
    QString IDPercIB;
    QString IdPercIVA;
    bool Totalmanual = false;             // in/out
    QString TcCtrol;
    QString Sucursal;
    bool TotalizaTarjeta = false;
};

// The working totals of one Totalizar call.
struct TotalesDocumento {
    float AlicIVA1 = 0, AlicIVA2 = 0, AlicIVA3 = 0;
    Currency TotalIVA1, TotalIVA2, TotalIVA3;
    Currency TotalNetoGravado1, TotalNetoGravado2, TotalNetoGravado3;
    Currency TotalIVA, TotalIVARec, TotalNetoGravado, TotalNetoNoGravado;
    Currency TotalImpuestoInterno, TotalImpuestoITC;
    Currency TotalPercepcionIB, TotalPercepcionIVA;
    Currency TotalParcial;
    Currency TotalServiciosSinIVA, TotalRepuestosSinIVA, TotalOtrosSinIVA;
    Currency TotalIvaServicios, TotalNetoGravadoServicios, TotalNetoNOGravadoServicios;
    Currency TotalIvaInsumos, TotalNetoGravadoInsumos, TotalNetoNOGravadoInsumos;
    Currency TotalIvaOtrosC, TotalNetoGravadoOtrosC, TotalNetoNOGravadoOtrosC;
    Currency RecargoConceptos;            // concepts on the surcharge account
    bool TieneTasaIVADiferencial = false;
    int16_t DecimalesLetra = -1;

    // VAT, surcharge, nets, perceptions and taxes, rounded to the
    // configured decimals.
    Currency TotalDocumento() const;
    // Files one line's VAT and taxed net under its rate: the first three
    // distinct rates take a slot each; a fourth is filed nowhere.
    void AcumulaPorAlicuota(float AlicIVALinea, const Currency& ImporteIVALinea, const Currency& NetoGravadoLinea);
};

// The arguments of ImporteLista, in its order and with its names.  In/out
// fields receive what the routine writes.  Defaults are what this
// program's callers pass.
struct ArgsImporteLista {
    QString idLista;                    // in: list code; "" the item's own prices
    int16_t ClasePR = 0;                // in/out: class 1-8, 0 the cost; the class read
    QString CodArticulo;                // in
    bool TieneIVA = false;              // out
    Currency PrecioConIVA;              // in/out
    QString TipoLista = QStringLiteral("V");   // in
    double TasaIVA = 0;                 // in: VAT rate for the split; 0 none
    QString FechaCPte;                  // in/out: "" becomes the server's date and time
    double MPorcRecargo = 0;            // in: surcharge percentage
    QString MonedaCpte;                 // in: currency of the document
    QString CodArtPro;                  // out: supplier's item code
    Currency Precio_Lista;              // out: supplier-side list price
    bool esproveedores = false;         // in: purchase side
    GrillaTexto* MsFlexGrid = nullptr;  // in: the document-line grid, or none
    bool SinMensajeError = false;       // in: silent when the list lacks the item
    double CantidadOferta = 0;          // in: quantity for the quantity offers
    const AdoRecordset* RsArt23 = nullptr;   // in: item row at its current position, or none
    double DtoGlobal = 0;               // in: global discount of the document
};

class clsTotales {
public:
    clsTotales();
    ~clsTotales();
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    // ------------------------------------------------------------ members
    QString apTC;
    QString apCpte;
    QString pTC;
    QString mUnegocio;
    int16_t scCuotas = 0;
    bool esSolicitudCredito = false;
    Currency scImporte;
    Currency mTotalCobrarComanda;
    double mDescuento = 0, mDescuento1 = 0, mDescuento2 = 0, mDescuento3 = 0;
    Currency mImporteFCAnticipo;
    Currency mImporteDescuento, mImporteDescuento1, mImporteDescuento2, mImporteDescuento3;
    Currency mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    Currency mSubtotal;
    QString mAlicIVA, mAlicIVARec, mAlicIVA2, mAlicIVA3;
    Currency mImporteIVA, mImporteIVARec, mImporteIVA2, mImporteIVA3;
    Currency mImporteNetoDelIVA, mImporteNetoDelIVA1, mImporteNetoDelIVA2, mImporteNetoDelIVA3;
    Currency mNetoGravado1CDto, mNetoGravado2CDto, mNetoGravado3CDto;
    Currency mImporteIVAInsumos, mImporteIVAOtros;
    QString mCtaPercepcionesOTRAS;
    Currency mPercepcionIVA, mPercepcionOTRAS, mPercepcionIBrutos, mPercepcionGanancias;
    Currency mRetencionGanancias;
    Currency mImpuestoInterno, mImpuestoITC;
    Currency mNetoGravado, mNetoNoGravado;
    Currency mTotal;
    Currency mServiciosSinIVA, mRepuestosSinIVA, mOtrosSinIVA;
    Currency mTotalM3, mTotalBL, mTotalKG;
    bool Aceptar = false;
    bool NoCalculaDescuentos = false;
    std::unique_ptr<FrmMvVentasTotales> FrmMvVTotales;   // created on first use
    bool mNoMostrarMediosDePago = false, mEsProveedores = false, mEsModificacion = false,
         mEsFacturaContado = false, PEnControladorFiscal = false;
    Currency mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos, mTotalRetGan, mTotalRetIB,
        mTotalRetIVA, mTotalRetOTRAS, mTotalAnticipo;
    bool mTienePagos = false, mImprimirRecibo = false;
    Currency mPorcentajeRetGan, mPorcentajeRetIB, mPorcentajeRetIVA;
    int16_t mModoPedido = 0;
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0, MPorcMDescuento2 = 0, MPorcMDescuento3 = 0, MPorcMDescuento4 = 0,
           MPorcMDescuento5 = 0;
    Currency MImpMDescuento1, MImpMDescuento2, MImpMDescuento3, MImpMDescuento4, MImpMDescuento5;
    bool mOcultarTotales = false;
    QString mFechaCpte;
    double gAlicIVA = 0;
    double gAlicIvaRec = 0;
    bool gDevolucionProveedor = false;
    QString MpNombreEfectivo, MpNombreTarjeta;
    Currency mCotizacion;
    QString mProveedor, mTc, mSucursal, mNumero, mLetra;
    QString mCondicionIvaEmpresa;
    bool PIvaComputable = false;
    double ia_TotFinal = 0, ia_TotNetoGravado = 0, ia_TotIVA21 = 0, ia_TotIVA105 = 0;

    // ------------------------------------------------------------ set-up
    // Recomputes the VAT set-up, then zeroes the figures of one totalling.
    void Inicializa();
    // The company's (or the business unit's) VAT condition and the rates.
    void VerAlicIVA();
    // The totals window, created when first asked for.
    FrmMvVentasTotales& totales();

    // ------------------------------------------------------------ prices
    Currency ImporteLista(ArgsImporteLista& a);
    // `Importe` in the local currency at the rate of `Fecha` (Cotizacion -1:
    // look the rate of that very moment up) or at the given rate.
    Currency ImporteMoneda(const Currency& Importe, bool& lHayError, const QString& Moneda, Currency& Cotizacion,
                           int32_t& IdCotizacion, QString& Fecha);

    // ------------------------------------------------------------ document totals
    // Totals a document held in three grids into the members and the totals
    // window; shows the window when asked and reads its figures back.
    void Totalizar(ArgsTotalizar& a);
    // The passes of Totalizar, each over its grid (rows from 1; a blank
    // code skips the row), and the perceptions after them.  A failing row
    // goes to the error dialog of `paso`.
    void SumaTareas(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso);
    void SumaArticulos(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso);
    void SumaOtrosConceptos(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso);
    void CalculaPercepciones(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso);
    // The supplier's five discount percentages for a purchase condition
    // (kept as they were when the supplier has no row for it).
    void CargaCondicionesCompra(const QString& Proveedor, const QString& CondicionCpra);
    // The document total and the net, totalled with no window shown.
    Currency ObtieneImporte(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                            const QString& CondIVACliente = QString(), const QString& Letra = QString(),
                            const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                            bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    Currency ObtieneImporteNeto(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                                const QString& CondIVACliente = QString(), const QString& Letra = QString(),
                                const QString& IDPercIB = QString(), const QString& IdPercIVA = QString(),
                                bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);

    // ------------------------------------------------------------ line totals
    void TotalizaLineaTareas(GrillaTexto* MSFlexGrid1, int32_t Linea, const QString& Letra, const QString& IDTAREA,
                             bool TotalFinal = false, bool EsExentoDeIvaServicios = false);
    // May turn `Letra` into "B".
    void TotalizaLineaArticulos(GrillaTexto* MSFlexGrid2, int32_t Linea, QString& Letra, const QString& IdArticulo,
                                bool TotalFinal = false, const QVariant& Compras = QVariant(),
                                bool EsExentoDeIvaArticulos = false, bool Redondear = false,
                                const QString& TC = QString(), const QVariant& RobaIvaProforma = QVariant());
    void TotalizaLineaOtrosConceptos(GrillaTexto* MSFlexGrid3, int32_t Linea, const QString& Letra,
                                     bool TotalFinal = false, const QVariant& Compras = QVariant(),
                                     bool ExentoIva = false);
    Currency ImportePercep5329() const { return {}; }

    // ------------------------------------------------------------ display
    // The amount on the status bar's last panel (the one before it when
    // `neto` is given), the quantity totals and the net on their keyed
    // panels, and the amount with two decimals on the label.
    void MuestraImporte(const QString& Importe, BarraEstado* StatB = nullptr, QLabel* LblBlack = nullptr,
                        const QString& neto = QString());
    // The document's perceptions spread evenly over its lines with a
    // positive amount.
    Currency ImporteProporcionalPercep(const GrillaTexto* MSFlexGrid1, const GrillaTexto* MSFlexGrid2,
                                       const GrillaTexto* MSFlexGrid3) const;
    // Blanks the rows of the grid of other concepts on the card-surcharge
    // account (the rows stay).
    void EliminaRecargoTjt(GrillaTexto* MSFlexGrid3);

    // ------------------------------------------------------------ amount helpers
    double ImporteIVA(const Currency& Importe, double TasaIVA = 0) const;
    Currency ImporteIVAREC(const Currency& Importe, const Currency& AlicuotaIREC = Currency());
    Currency ImporteSinIvaSegunLetra(const Currency& Importe, QString& Letra, bool Exento = false,
                                     bool ClienteExento = false, double Alic = 0);
    Currency ImporteConIvaSegunLetra(const Currency& Importe, const QString& Letra, bool Exento = false,
                                     bool ClienteExentoIVA = false, double Alic = 0) const;
    static Currency ImporteConIva(const Currency& Importe, double Alic);
    static Currency ImporteSinAlicIva(const Currency& Importe, double Alic);
    static Currency ImportePorcentajeDto(const Currency& Importe, double PorcDto);
    static Currency ImporteMenosPorcDto(const Currency& Importe, double PorcDto);

    // ------------------------------------------------------------ snapshot (read-only)
    int16_t claseOferta() const { return mClaseOferta; }
    bool ofertaCantidadPrecioUnitario() const { return mOfertaCantidadPrecioUnitario; }
    bool ofertaPorDescuento() const { return mOfertaPorDescuento; }
    bool usaMultiplesDescuentosCompras() const { return mUsaMultiplesDescuentosCompras; }
    bool clase2ConIVA() const { return mClase2ConIVA; }
    bool maestroArticuloConIva() const { return mMaestroArticuloConIva; }
    bool compraSoloLoDeLista() const { return mCompraSoloLoDeLista; }
    bool preciosFinales() const { return mPreciosFinales; }
    bool preciosFinalesPerc() const { return mPreciosFinalesPerc; }
    bool preciosFinalesNeto() const { return mPreciosFinalesNeto; }
    bool compraImporteListaBruto() const { return mCompraImporteListaBruto; }

private:
    struct Llamada;
    bool cadenaProveedor(Llamada& c);
    Currency terminaLista(Llamada& c, Precios::Pasos& paso);
    void AsignaTotalExacto(Currency total);
    void EscribeVentana(const ArgsTotalizar& a, TotalesDocumento& t, bool existente);
    void EtapaVentana(ArgsTotalizar& a, const TotalesDocumento& t, Precios::Pasos& paso);
    void LeeVentana(const TotalesDocumento& t, Precios::Pasos& paso);

    int16_t mClaseOferta = 0;
    bool mOfertaCantidadPrecioUnitario = false;
    bool mOfertaPorDescuento = false;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mMaestroArticuloConIva = false;
    bool mCompraSoloLoDeLista = false;
    bool mPreciosFinales = false;
    bool mPreciosFinalesPerc = false;
    bool mPreciosFinalesNeto = false;
    bool mCompraImporteListaBruto = false;
};
