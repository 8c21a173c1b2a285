#pragma once
// The unit equivalences of an item as the save stores them: each of the
// seven other units (purchase, stock, transport and the four barcode
// units) related to the item's own unit by the coefficient typed next to
// it, the item's identity row, and, for a new item or a changed unit, the
// general equivalences of the unit taken over from the other items.

#include <QString>
#include <QStringList>
#include <array>

struct EstadoArticulo;

namespace EquivalenciasGrabacion {

// The bound columns of the seven other units and of their coefficients,
// in the order they are written.
struct Columnas {
    const char* unidad;
    const char* coeficiente;
};
inline constexpr std::array<Columnas, 7> kOtrasUnidades{{
    {"UD_CPRA", "CoefCpra"},
    {"UD_STOCK", "CoefStk"},
    {"UD_TTE", "CoefTTe"},
    {"UMCB1", "CoefEAN1"},
    {"UMCB2", "CoefEAN2"},
    {"UMCB3", "CoefEAN3"},
    {"UMCB4", "CoefEAN4"},
}};

struct OtraUnidad {
    QString unidad;
    QString coeficiente;
};

// The texts of the boxes as they stand.
struct Unidades {
    QString codigo;                    // the item code
    QString unidad;                    // the item's own unit
    std::array<OtraUnidad, 7> otras;   // in the order of kOtrasUnidades
};

// For each other unit that is not blank and not the item's unit (letter
// case ignored): the DELETE of its row and the INSERT of the row with its
// coefficient (a coefficient that reads 0, blank or no number, is written
// as 1); then, in every case, the identity row guarded against a second
// copy.
QStringList Sentencias(const Unidades& u);

// After a change of a stored item: mUnidadNueva the unit as saved (code
// form, width 4) and mCambioUnidad whether it differs from the unit shown
// at load.  Any other save leaves mCambioUnidad false.
void CambioUnidad(EstadoArticulo& e, const QString& unidad);

// The general equivalences (PARATODOS 1) of other items that have `unidad`
// on either side, once per distinct unit, unit and coefficient, copied to
// item `codigo`; each INSERT is skipped at run time when the item already
// has that pair of units.  Reads S_TA_EQUIV on the session's database.
QStringList CopiaGenerales(const QString& codigo, const QString& unidad);

}  // namespace EquivalenciasGrabacion
