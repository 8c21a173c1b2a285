#pragma once
// Turning a typed or scanned code into an item: the item code resolver with
// its scale-label step, the EAN check digits and the default-size probe.

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/currency.h"

class AdoRecordset;

namespace ModGlobal {

// The scale-label mask (trimmed "TIPOEAN"), blank when not configured.  The
// item windows load it with CargaTipoEAN before any code is typed.
inline QString gTipoEAN;
void CargaTipoEAN();

// Program role, from the executable name (ModGlobal::NombreEjecutable):
// "V_TARMENO" and "V_TARMENO2" are the item master; the suite's sales
// program "V_VENTAS", its variants "V_PUNTOVENTA" and "V_POS" and its
// invoicing of pending delivery notes "V_FACTREMITOS" are sales programs.
bool EsMaestroArticulos();
bool EsProgramaVentas();

// ---------------------------------------------------------------- labels

// Working state of the label step inside one resolution.
struct EstadoEtiqueta {
    bool marca = true;   // the code may still be a label
    int signo = 1;
    int inicio = 1;      // where the item code begins (1-based)
};

// Recognises a scale label and cuts it by `mascara` (compared without
// regard to case).  Returns true when the code was cut to an item code.
bool CortaEtiqueta(QString& codigo, double& cantidad, Currency& precio, EstadoEtiqueta& estado,
                   const QString& mascara);
// After the look-ups: a weight label for an item not sold by the kilogram
// unit becomes grams, a quantity label its sign.
void CorrigeCantidadEtiqueta(const QString& unidad, double& cantidad, const EstadoEtiqueta& estado,
                             const QString& mascara, const QString& unidadKG);

// ---------------------------------------------------------------- resolver

// One resolution of an item code (see ExisteArticulo).  It keeps the
// statements it ran, in order, for diagnostics and tests.
class ResolutorArticulo {
public:
    bool Resuelve(QString& codigo, std::shared_ptr<AdoRecordset>& rs, bool& soloLectura, bool& buscaDirecto,
                  QString& descripcion, QString& cuentaProveedor, QString& unidad, QString& idLista,
                  double& cantidad, Currency& precio, QString& lote, QString& tipoComprobante,
                  short& modoAviso);
    const QStringList& sentencias() const { return sentencias_; }

private:
    struct Salir {};
    template <typename F>
    void paso(F&& f);
    bool abre(const QString& sql, QString& unidad);
    QString idArticuloDeFila();

    std::shared_ptr<AdoRecordset> rs_;
    int cursor_ = 0;
    int bloqueo_ = 1;
    QStringList sentencias_;
};

// The one resolver of item codes.  Tries the code as item code, main
// barcode, DUN barcode, alternative barcodes 1 to 4, item code again and,
// with a supplier account, supplier code; scale labels are cut by
// gTipoEAN.  On true `codigo` holds the item's IDARTICULO and `rs` its row
// (a recordset is made when the caller passes none).  Errors go to the
// common error dialog ("ExisteArticulo").
bool ExisteArticulo(QString& codigo, std::shared_ptr<AdoRecordset>& rs, bool& soloLectura, bool& buscaDirecto,
                    QString& descripcion, QString& cuentaProveedor, QString& unidad, QString& idLista,
                    double& cantidad, Currency& precio, QString& lote, QString& tipoComprobante,
                    short& modoAviso);

// ---------------------------------------------------------------- EAN

// True when the last character of an 8, 13 or 14 character code is the
// check digit of the others (modulo 10, weights 3 and 1 from the right; any
// character that is not a digit counts as 0).
bool CodigoBarraValido(const QString& codigo);
// The check digit of an 8, 12 or 13 character body; "" for other lengths.
QString DigitoVerificadorEAN(const QString& cuerpo);

// True when some item has a default size (size variants are in use).
bool HayTalleDefault();

}  // namespace ModGlobal
