#pragma once
// The totals window of a sales or purchase document, as the document totals
// see it: its public properties (read and written by name as well), the
// state of the controls the totals read and write, and five operations
// that do nothing here (the suite's sales and purchase programs supply the
// working window).  It holds no widget: VentanaTotales shows it, built only
// when the window is shown.

#include <QObject>
#include <QString>
#include <QVariant>
#include <vector>

#include "platform/currency.h"

class FrmMvVentasTotales : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pCtaPercepcionesOtras MEMBER pCtaPercepcionesOtras)
    Q_PROPERTY(bool PEnControladorFiscal MEMBER PEnControladorFiscal)
    Q_PROPERTY(bool pesModificacion MEMBER pesModificacion)
    Q_PROPERTY(QString pIdPercepIVA MEMBER pIdPercepIVA)
    Q_PROPERTY(QString pIdPercepIB MEMBER pIdPercepIB)
    Q_PROPERTY(bool pNoHabilitarMediosDePago MEMBER pNoHabilitarMediosDePago)
    Q_PROPERTY(bool pEsProveedores MEMBER pEsProveedores)
    Q_PROPERTY(bool pEsFacturaContado MEMBER pEsFacturaContado)
    Q_PROPERTY(QString pTipoCpte MEMBER pTipoCpte)
    Q_PROPERTY(short pModoPedido MEMBER pModoPedido)
    Q_PROPERTY(Currency pParcial MEMBER pParcial)
    Q_PROPERTY(Currency pTotalCobrarComanda MEMBER pTotalCobrarComanda)
    Q_PROPERTY(Currency pCotizacion MEMBER pCotizacion)
    Q_PROPERTY(QString MpNombreEfectivo MEMBER MpNombreEfectivo)
    Q_PROPERTY(QString MpNombreTarjeta MEMBER MpNombreTarjeta)
    Q_PROPERTY(QString apTC MEMBER apTC)
    Q_PROPERTY(QString apCpte MEMBER apCpte)
    Q_PROPERTY(double pDescuento MEMBER pDescuento)
    Q_PROPERTY(double pDescuento1 MEMBER pDescuento1)
    Q_PROPERTY(double pDescuento2 MEMBER pDescuento2)
    Q_PROPERTY(double pDescuento3 MEMBER pDescuento3)
    Q_PROPERTY(Currency pImporteFCAnticipo MEMBER pImporteFCAnticipo)
    Q_PROPERTY(Currency pImporteDescuento MEMBER pImporteDescuento)
    Q_PROPERTY(Currency pImporteDescuento1 MEMBER pImporteDescuento1)
    Q_PROPERTY(Currency pImporteDescuento2 MEMBER pImporteDescuento2)
    Q_PROPERTY(Currency pImporteDescuento3 MEMBER pImporteDescuento3)
    Q_PROPERTY(Currency pSubtotal MEMBER pSubtotal)
    Q_PROPERTY(QString pAlicIVA MEMBER pAlicIVA)
    Q_PROPERTY(QString pAlicIVARec MEMBER pAlicIVARec)
    Q_PROPERTY(QString pAlicIVA1 MEMBER pAlicIVA1)
    Q_PROPERTY(QString pAlicIVA2 MEMBER pAlicIVA2)
    Q_PROPERTY(QString pAlicIVA3 MEMBER pAlicIVA3)
    Q_PROPERTY(Currency pImporteIVA MEMBER pImporteIVA)
    Q_PROPERTY(Currency pImporteIVARec MEMBER pImporteIVARec)
    Q_PROPERTY(Currency pImporteIVA2 MEMBER pImporteIVA2)
    Q_PROPERTY(Currency pImporteIVA3 MEMBER pImporteIVA3)
    Q_PROPERTY(Currency pPercepcionOTRAS MEMBER pPercepcionOTRAS)
    Q_PROPERTY(Currency pPercepcionIVA MEMBER pPercepcionIVA)
    Q_PROPERTY(Currency pPercepcionIBrutos MEMBER pPercepcionIBrutos)
    Q_PROPERTY(Currency pPercepcionGan MEMBER pPercepcionGan)
    Q_PROPERTY(Currency pImpuestoInterno MEMBER pImpuestoInterno)
    Q_PROPERTY(Currency pimpuestoITC MEMBER pimpuestoITC)
    Q_PROPERTY(Currency pNetoGravado MEMBER pNetoGravado)
    Q_PROPERTY(Currency pNetoGravado1 MEMBER pNetoGravado1)
    Q_PROPERTY(Currency pNetoGravado2 MEMBER pNetoGravado2)
    Q_PROPERTY(Currency pNetoGravado3 MEMBER pNetoGravado3)
    Q_PROPERTY(Currency pNetoNoGravado MEMBER pNetoNoGravado)
    Q_PROPERTY(Currency pTotal MEMBER pTotal)
    Q_PROPERTY(Currency pNetoGravado1CDto MEMBER pNetoGravado1CDto)
    Q_PROPERTY(Currency pNetoGravado2CDto MEMBER pNetoGravado2CDto)
    Q_PROPERTY(Currency pNetoGravado3CDto MEMBER pNetoGravado3CDto)
    Q_PROPERTY(QString pCondicionIVA MEMBER pCondicionIVA)
    Q_PROPERTY(bool pAcepto MEMBER pAcepto)
    Q_PROPERTY(Currency pServiciosSinIVA MEMBER pServiciosSinIVA)
    Q_PROPERTY(Currency pRepuestosSinIVA MEMBER pRepuestosSinIVA)
    Q_PROPERTY(Currency pOtrosSinIVA MEMBER pOtrosSinIVA)
    Q_PROPERTY(bool pCargoMediosDePago MEMBER pCargoMediosDePago)
    Q_PROPERTY(bool pImprimirRecibo MEMBER pImprimirRecibo)
    Q_PROPERTY(double PorcMDescuento1 MEMBER PorcMDescuento1)
    Q_PROPERTY(double PorcMDescuento2 MEMBER PorcMDescuento2)
    Q_PROPERTY(double PorcMDescuento3 MEMBER PorcMDescuento3)
    Q_PROPERTY(double PorcMDescuento4 MEMBER PorcMDescuento4)
    Q_PROPERTY(double PorcMDescuento5 MEMBER PorcMDescuento5)
    Q_PROPERTY(Currency ImpMDescuento1 MEMBER ImpMDescuento1)
    Q_PROPERTY(Currency ImpMDescuento2 MEMBER ImpMDescuento2)
    Q_PROPERTY(Currency ImpMDescuento3 MEMBER ImpMDescuento3)
    Q_PROPERTY(Currency ImpMDescuento4 MEMBER ImpMDescuento4)
    Q_PROPERTY(Currency ImpMDescuento5 MEMBER ImpMDescuento5)
    Q_PROPERTY(Currency mTotalDebitos MEMBER mTotalDebitos)
    Q_PROPERTY(Currency mTotalCobrado MEMBER mTotalCobrado)
    Q_PROPERTY(Currency mTotalCreditos MEMBER mTotalCreditos)
    Q_PROPERTY(Currency mTotalDescuentos MEMBER mTotalDescuentos)
    Q_PROPERTY(Currency mTotalRetGan MEMBER mTotalRetGan)
    Q_PROPERTY(Currency mTotalRetIB MEMBER mTotalRetIB)
    Q_PROPERTY(Currency mTotalRetIVA MEMBER mTotalRetIVA)
    Q_PROPERTY(Currency mTotalRetOTRAS MEMBER mTotalRetOTRAS)
    Q_PROPERTY(Currency mTotalAnticipo MEMBER mTotalAnticipo)
    Q_PROPERTY(Currency pImporteIvaServicios MEMBER pImporteIvaServicios)
    Q_PROPERTY(Currency pImporteIvaInsumos MEMBER pImporteIvaInsumos)
    Q_PROPERTY(Currency pImporteIvaOtrosC MEMBER pImporteIvaOtrosC)
    Q_PROPERTY(Currency pNetoGravadoServicios MEMBER pNetoGravadoServicios)
    Q_PROPERTY(Currency pNetoGravadoInsumos MEMBER pNetoGravadoInsumos)
    Q_PROPERTY(Currency pNetoGravadoOtrosC MEMBER pNetoGravadoOtrosC)
    Q_PROPERTY(Currency pNetoNOGravadoServicios MEMBER pNetoNOGravadoServicios)
    Q_PROPERTY(Currency pNetoNOGravadoInsumos MEMBER pNetoNOGravadoInsumos)
    Q_PROPERTY(Currency pNetoNOGravadoOtrosC MEMBER pNetoNOGravadoOtrosC)
    Q_PROPERTY(QString pFechaCpte MEMBER pFechaCpte)
    Q_PROPERTY(bool pTotalManual MEMBER pTotalManual)
    Q_PROPERTY(bool pTieneTasaIVADiferencial MEMBER pTieneTasaIVADiferencial)
    Q_PROPERTY(bool YaPaso MEMBER YaPaso)
    Q_PROPERTY(QString TcCtrol MEMBER TcCtrol)
    Q_PROPERTY(short scCuotas MEMBER scCuotas)
    Q_PROPERTY(bool esSolicitudCredito MEMBER esSolicitudCredito)
    Q_PROPERTY(Currency scImporte MEMBER scImporte)
    Q_PROPERTY(bool EnvioEmail MEMBER EnvioEmail)
    Q_PROPERTY(bool IvaComputable MEMBER IvaComputable)

public:
    // A text box of the window: what the totals and the window read of it.
    struct CajaTexto {
        QString Text;
        bool Enabled = true;
        bool Locked = false;
        bool Visible = true;
        QString DataField;   // field the box is bound to (TxtFields only)
    };
    struct Casilla {
        QString Caption;
        int Value = 0;       // 0 unticked, 1 ticked, 2 grayed
        bool Visible = true;
    };

    FrmMvVentasTotales();

    QString Caption = QStringLiteral("Form1");
    bool Visible = false;

    // Controls.
    Casilla ChkImprimeCobranza{QStringLiteral("&Imprimir Recibo")};
    QString CmdAceptar = QStringLiteral("[F2]  Aceptar");
    QString Frame2 = QStringLiteral("FRAME OCULTO");   // hidden frame
    CajaTexto TxtTot_RetGan2, TxtTot_RetIB2, TxtTot_RetIVA2;
    QString FrmTotales = QStringLiteral("TOTALES");
    CajaTexto TxtTot_Debitos, TxtTot_Cobrado, TxtTot_Creditos, TxtAnticipo, TxtImporteRecargo, TxtTot_Descuentos;
    Casilla ChkNoPasarACosto{QStringLiteral("** sin uso aqui ** No trasladar el Dto Total a Costos"), 0, false};
    std::vector<QString> SSTab1;            // tab captions
    std::vector<bool> SSTab1TabVisible;     // one flag per tab
    std::vector<CajaTexto> TxtFields;       // the control array, by Index
    Casilla optPagoEnDestino{QString(), 0, false};
    // Captions of the labels of the hidden frame and of the totals frame.
    static QStringList EtiquetasRetenciones();
    static QStringList EtiquetasTotales();

    // Index of the TxtFields element bound to `campo` (case ignored); -1
    // when none is.
    int IndiceControl(const QString& campo) const;

    // A property by name: invalid QVariant when the window has none.
    QVariant Propiedad(const QString& nombre) const;
    // Writes a property by name; false (and nothing written) when the
    // window has no such property or the value does not convert.
    bool AsignaPropiedad(const QString& nombre, const QVariant& valor);
    QStringList NombresPropiedades() const;   // in declaration order

    // The window's operations: they do nothing in this program.
    void CalcularTotales(bool CalcularIVA = false, bool ReCalcularNeto = false);
    void InicializaGrids();
    void MediosPagoDefault();
    void ObtieneTotales(const QVariant& lerror = QVariant());
    void ActualizarPagoEnDestino();

    // Shows the window modally through the operator service and returns
    // when it is hidden again.  A window already shown raises error 400.
    // What the operator leaves (properties and control values named as
    // the window names them) is taken back into this object.
    void MuestraModal();
    void Hide() { Visible = false; }

    // Properties.
    QString pCtaPercepcionesOtras;
    bool PEnControladorFiscal = false, pesModificacion = false;
    QString pIdPercepIVA, pIdPercepIB;
    bool pNoHabilitarMediosDePago = false, pEsProveedores = false, pEsFacturaContado = false;
    QString pTipoCpte;
    short pModoPedido = 0;
    Currency pParcial, pTotalCobrarComanda, pCotizacion;
    QString MpNombreEfectivo, MpNombreTarjeta, apTC, apCpte;
    double pDescuento = 0, pDescuento1 = 0, pDescuento2 = 0, pDescuento3 = 0;
    Currency pImporteFCAnticipo, pImporteDescuento, pImporteDescuento1, pImporteDescuento2, pImporteDescuento3, pSubtotal;
    QString pAlicIVA, pAlicIVARec, pAlicIVA1, pAlicIVA2, pAlicIVA3;
    Currency pImporteIVA, pImporteIVARec, pImporteIVA2, pImporteIVA3, pPercepcionOTRAS, pPercepcionIVA, pPercepcionIBrutos, pPercepcionGan, pImpuestoInterno, pimpuestoITC, pNetoGravado, pNetoGravado1, pNetoGravado2, pNetoGravado3, pNetoNoGravado, pTotal, pNetoGravado1CDto, pNetoGravado2CDto, pNetoGravado3CDto;
    QString pCondicionIVA;
    bool pAcepto = false;
    Currency pServiciosSinIVA, pRepuestosSinIVA, pOtrosSinIVA;
    bool pCargoMediosDePago = false, pImprimirRecibo = false;
    double PorcMDescuento1 = 0, PorcMDescuento2 = 0, PorcMDescuento3 = 0, PorcMDescuento4 = 0, PorcMDescuento5 = 0;
    Currency ImpMDescuento1, ImpMDescuento2, ImpMDescuento3, ImpMDescuento4, ImpMDescuento5, mTotalDebitos, mTotalCobrado, mTotalCreditos, mTotalDescuentos, mTotalRetGan, mTotalRetIB, mTotalRetIVA, mTotalRetOTRAS, mTotalAnticipo, pImporteIvaServicios, pImporteIvaInsumos, pImporteIvaOtrosC, pNetoGravadoServicios, pNetoGravadoInsumos, pNetoGravadoOtrosC, pNetoNOGravadoServicios, pNetoNOGravadoInsumos, pNetoNOGravadoOtrosC;
    QString pFechaCpte;
    bool pTotalManual = false, pTieneTasaIVADiferencial = false, YaPaso = false;
    QString TcCtrol;
    short scCuotas = 0;
    bool esSolicitudCredito = false;
    Currency scImporte;
    bool EnvioEmail = false, IvaComputable = false;
};
