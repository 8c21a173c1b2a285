#pragma once
// The print rows of receipts ("CB", "CBCT", "CBFP") and payment orders
// ("PG", "PGFP", "OPG"): the station's rows of AUX_MV_CPTE rewritten with
// the vouchers that the voucher settles beside the lines of its own
// accounting entry (its means of payment), and the running totals that the
// report formulas print.
//
// Error rule of a run: a statement the database rejects is written to
// VLERR.LOG and passed over; any other failure goes to the shared error
// dialog (retry runs the step again, ignore goes on, anything else ends
// the run with the rows stored so far).

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "data/ado.h"
#include "platform/currency.h"

namespace IMP_Recibos {

// What an entry line of a receipt or payment order is, by its account.
enum class TipoLineaPago {
    RetencionOtra = 1,      // other withholding (medium RO)
    RetencionIVA,           // VAT withholding (RI)
    RetencionIBrutos,       // gross-income tax withholding (RB)
    RetencionGanancias,     // income-tax withholding (RG)
    Descuento,              // the discount account of the run
    Efectivo,               // cash
    ChequeBanco,            // cheque, bank or DB
    Tarjeta,                // card
    DC,                     // DC
    Ninguno,                // none of these: passed over
};

// The amount texts of the print rows and the report formulas: two decimals
// in the regional characters, with thousands grouping when `miles`.
QString TextoImporte(const Currency& importe, bool miles);

// The amount line of the receipt's total: the words of the amount, " Pesos "
// and the cents, every word starting in upper case
// ("Un Mil Quinientos Pesos Con 50/100").
QString ImporteEnLetrasRecibo(const Currency& importe);

// The kind of an entry line: the first test that holds, in the order of
// the kinds.  `propia` marks the voucher's own counterparty line (it is
// passed over where it is cash, DB, card or DC).  `descripcion` receives
// the account's description from the checks.
TipoLineaPago ClasificaLineaPago(const QString& cuentaLinea, bool propia, const QString& cuentaDescuento,
                                 QString& descripcion);

struct ParametrosRecibo {
    QString TC;          // as trimmed by the caller
    QString Sucursal;    // 4 characters
    QString Numero;      // 8 characters
    QString Letra;       // 1 character
    QString Cuenta;      // the customer's or supplier's account; blank: no restriction
    QStringList* Formulas = nullptr;   // report formulas, element 0 stays empty
    int32_t Copias = 1;
    int32_t ItemsPorPagina = -1;
    QString Estacion;    // the station key that owns the rows
};

class GeneraAuxiliarRecibo_PagoCobranza {
public:
    explicit GeneraAuxiliarRecibo_PagoCobranza(ParametrosRecibo& parametros);
    virtual ~GeneraAuxiliarRecibo_PagoCobranza() = default;

    void Ejecuta();

    // Run state, read by the report formulas.
    bool mIncluirCuitLibrador = false;
    bool mRecibo = false;
    QString CuentaDescuento;
    QString Concepto;
    long mCantAplicaciones = 0;
    long mCantAsiento = 0;
    Currency TotalComprobantes, TotalAplicado, TotalSaldo, TotalMediosPago, TotalRetGanancias, TotalRetIVA,
        TotalRetOtras, TotalRetIBrutos, TotalRetSUSS, TotalDescuentos;
    int16_t mContadorFormulas = 0;

protected:
    struct Fin {};   // the operator ended the run

    // Runs one step under the error rule.  False when the step failed and
    // was passed over; throws Fin when the operator ends the run.
    bool paso(const std::function<void()>& f);

    void AbreAplicaciones();
    void AbreAsiento();
    void BucleFilas();
    // The left half of the row from the current applied voucher.
    void MitadComprobante(bool varianteA);
    // The payment half from the current entry line; lines of no kind are
    // passed over for the same row.
    void CargaLineaPago();

    // The kinds of entry line.  Withholdings and the discount only add to
    // their total; the others fill the payment half of the row and add to
    // TotalMediosPago.
    void LineaRetencion(TipoLineaPago tipo, const QString& cuentaLinea);
    void LineaEfectivoDC();
    void LineaChequeBanco();
    void LineaTarjeta();

    // After the paired rows, in this order.
    void FilasCredito();        // other vouchers applied with this one
    void FilasEnBlanco();       // up to ItemsPorPagina rows of this station
    void FilasCopias();         // copies 2 to Copias of the copy-1 rows
    void RetencionesDelComprobante();   // totals from the voucher's own row
    void CargaFormulas();
    void agregaFormula(const QString& texto);
    // Runs one statement on the connection; a refusal throws.
    void ejecuta(const QString& sentencia);

    // The row being written: (column, value) in the order set.
    void fijaColumna(const QString& columna, const QVariant& valor);
    QVariant columna(const QString& columna) const;
    void guardaFila();
    // A look-up: its first row's fields by name, empty when it found none
    // or was refused.
    QVariantMap consulta(const QString& sentencia);

    QString codigoTipo() const;
    QString clave() const;
    QString filtroCuenta() const;

    ParametrosRecibo& p_;
    AdoRecordset mAplicaciones;
    AdoRecordset mAsiento;
    AdoRecordset mEscritura;
    QList<QPair<QString, QVariant>> mFila;
    QString mDescripcionCuenta;
    bool mVarianteA = true;     // the applied vouchers drive the row loop
    QHash<QString, QString> mSistemas;   // system of each origin type
    // Kind and description of each entry line's account, as classified
    // (by account, own-line flag and discount account), once per run: the
    // accounts do not change while the rows are made.
    QHash<QString, std::pair<TipoLineaPago, QString>> mClases;
};

}  // namespace IMP_Recibos
