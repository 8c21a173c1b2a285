#pragma once
// The print rows of vouchers: what a voucher report prints is copied into
// AUX_MV_CPTE (one row per printed line, owned by the station that prepared
// it) before the report runs.  GeneraAuxiliarComprobantes selects the
// vouchers from V_MV_CPTE, clears the owner's earlier rows and runs the
// voucher's sections in print order.
//
// No failure reaches the caller: a failing step is written to VLERR.LOG
// with its section's name, without a dialog, and the run goes on with the
// next step and the following vouchers.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "data/ado.h"
#include "platform/currency.h"

namespace ModGlobal {

// The owner of the print rows: computer name, "|" and user name.  Every
// writer of AUX_MV_CPTE and every report selection of those rows uses it.
QString DuenoFilasImpresion();

// Opens a read-only, forward set on the main connection; a failure (the
// statement refused, no connection) throws to the caller, without a dialog.
void AbreLectura(const QString& sentencia, AdoRecordset& rs);

// (column, SQL literal) pairs of one print row, in column order.
using ParesFila = QList<QPair<QString, QString>>;

// The forms in which the sections write a source value into a print row.
enum class FormaValor {
    Citado,      // the text between apostrophes
    Recortado,   // the text without blanks at both ends, between apostrophes
    Limpio,      // trimmed, every apostrophe removed, between apostrophes
    Importe,     // an amount with the configured decimals, between apostrophes
    Numero,      // a number with "." as separator, no apostrophes (0 for none)
    Texto,       // between apostrophes, NULL for a null value
};

// The SQL literal of `valor` in `forma`.  Text forms take the value's text
// (a null value reads as empty, except in the Texto form); the Importe and
// Numero forms read regional number text ("2,5" under es_AR), 0 for text
// that is no number.  Inner apostrophes are always doubled.
QString LiteralFila(FormaValor forma, const QVariant& valor);
// An amount already computed.
QString LiteralFila(FormaValor forma, const Currency& importe);

// The text of a column of the current row as the workstation writes it:
// null "", numbers in the regional plain form ("2,5", "121"), dates in the
// regional short date form.  Null stays null (an invalid QVariant's
// opposite: a null QString) so the Texto form can tell it apart.
QVariant TextoColumna(AdoRecordset& rs, const QString& columna);

struct ParametrosFilasComprobante {
    // Voucher type ("FC", "NC", ... or "Todo" with ListaId).  On return:
    // the type in its 4-character code form, or in the "Todo" mode the type
    // of the (first) listed voucher.
    QString TC;
    QString SucursalDesde;      // range: first voucher (4 + 8 + 1 characters)
    QString NumeroDesde;
    QString LetraDesde;
    QString ComplementoDesde;   // a number as text
    int16_t FilasTitulo = 3;    // rows of a section title block
    QString SucursalHasta;      // range: last voucher
    QString NumeroHasta;
    QString LetraHasta;
    QString ComplementoHasta;
    QString ListaId;            // "12, 15": ids of V_MV_CPTE
    QString ListaComprobantes;  // "'000100000001A','000100000002A'"
    QString IdTarea;            // only the rows of this task
    QVariant ConservarFilas = false;   // true keeps the owner's earlier rows
};

class GeneraAuxiliarComprobantes {
public:
    explicit GeneraAuxiliarComprobantes(ParametrosFilasComprobante& parametros);
    virtual ~GeneraAuxiliarComprobantes() = default;

    // One run: selection, clearing, every voucher's sections.
    void Ejecuta();

    // The WHERE clause on V_MV_CPTE of the parameters (TC already in its
    // code form); false when a list is malformed (nothing is then selected).
    bool ArmaSeleccion(QString& seleccion, QString& error);

    // The current voucher: key pieces from its 13-character identity, the
    // complement, and the filter every section reads its rows with.
    void FijaComprobante(const QString& idComprobante, qint64 complemento);

    // A section's title block: FilasTitulo rows, the title row ('M') at
    // FilasTitulo \ 2 and spacer rows ('3') around it; at least one row.
    void BloqueTitulo(const QString& titulo);

protected:
    // Runs one step; a failure is logged with the section's name and the run
    // goes on.  True when the step ended normally.
    bool paso(const QString& seccion, const std::function<void()>& f);

    // The statements of the sections.  A refused statement throws.
    void ejecuta(const QString& sentencia);
    void abre(const QString& sentencia, AdoRecordset& rs);
    // One row of the current voucher: the four key columns, then `campos`
    // (column, value) as given.
    void escribeFila(const QList<QPair<QString, QVariant>>& campos);
    // One row of the current voucher from literals: the four key columns,
    // then `pares`.  False with the database's description when refused.
    bool insertaPares(const ParesFila& pares, QString& error);
    // A refused row of a section: logged, and the section goes on.
    void anotaRechazo(const QString& seccion, const QString& error);
    // " WHERE USUARIO = ... AND TC = ... AND IDCOMPROBANTE = ... AND
    // IDCOMPLEMENTO = n": every row of the current voucher.
    QString filasDelComprobante() const;
    // The text of the first observation of a kind of the current voucher;
    // false when there is none.
    bool observacion(const QString& condicion, QString& texto);

    // Sections of a voucher, in print order.
    void FilaEncabezado();
    // The voucher's QR, agency image and logo row of AUX_MV_CPTEQR
    // (filaqr.cpp).
    void FilaQR();
    void FilasTareas();
    void FilasDiario();
    void FilasInsumos();
    void FilasInsumosOrigen();
    void FilasOtrosConceptos();

public:
    // The pairs of one row, after the key columns, for the current line of
    // `rs` (a line of V_MV_CPTEINSUMOS, V_MV_CPTETAREAS, V_MV_DIARIOS or
    // V_MV_CPTE_Observ).  The supply row also computes the line's batch
    // texts and extends the voucher's batch summary.
    ParesFila ParesInsumo(AdoRecordset& rs);
    ParesFila ParesInsumoOrigen(AdoRecordset& rs);
    ParesFila ParesTarea(AdoRecordset& rs);
    ParesFila ParesDiario(AdoRecordset& rs);
    ParesFila ParesOtroConcepto(AdoRecordset& rs);

    // The batch texts of a line (batches "L1|L2", counts "5|0"): what its
    // row prints and what it adds to the voucher's batch summary.
    void TextosLote(const QString& lotes, const QString& series);
    QString LotesImpresos() const { return mLoteImpreso; }
    QString ResumenLotes() const { return mResumenLotes; }
    // A despatch note row ('XX') for the printed batch text, written once
    // per note and voucher; the batch summary row ('ZZ').
    void FilaDespacho();
    void FilaResumenLotes();

protected:
    // The despatch row of a batch text (trimmed); the last answer is kept
    // for the same text within a line.
    bool buscaDespacho(const QString& lote);
    // Title of the task sections for the voucher type.
    QString tituloTareas() const;
    // The row owner's newest row of a task for the current voucher, 0 when none.
    qint64 ultimaFilaTarea(const QString& idTarea);
    void FilaPie();
    void ImporteEnLetrasEnFilas();
    void EncabezadoEnFilas();
    void FormaDePagoEnFilas();

    // Per-voucher values read from its row of V_MV_CPTE.
    void LeeComprobante();

    ParametrosFilasComprobante& p_;

    // Run-wide values.
    QString mDueno;
    bool mEntregadoMostrador = false;
    bool mNoMostrarImportesOT = false;
    // Read once per run, as the other settings of the rows.
    bool mRobaIvaProforma = false;
    bool mIgnoraCeroOC = false;
    QString mPosicionLogo = QStringLiteral("NO");
    QString mTCPasado;            // the type as the caller passed it, trimmed
    bool mPosicionLogoLeida = false;
    AdoRecordset mComprobantes;

    // Per-voucher values.
    QString mCAE;
    bool mFacturaCredito = false;
    QString mMoneda;
    QString mImporteEnLetras;
    QString mUNegocio;
    QString mSucursal, mNumero, mLetra;
    qint64 mComplemento = 0;
    QString mFiltro;

    // Batch texts of the supply section.
    QString mResumenLotes;
    QString mListaLotes;
    QString mLoteImpreso;
    struct Despacho {
        bool valido = false;
        bool encontrado = false;
        QString lote, controladoPor, origen;
    } mDespacho;
};

}  // namespace ModGlobal
