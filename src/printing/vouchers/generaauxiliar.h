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

namespace ModGlobal {

// The owner of the print rows: computer name, "|" and user name.  Every
// writer of AUX_MV_CPTE and every report selection of those rows uses it.
QString DuenoFilasImpresion();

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
    void FilasTareas() {}
    void FilasInsumos() {}
    void FilasInsumosOrigen() {}
    void FilasOtrosConceptos() {}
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
};

}  // namespace ModGlobal
