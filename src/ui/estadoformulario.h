#pragma once
// What each user left in a window (control values, column widths, the
// window's place) kept in TA_CONFIG_FORM, and the shared rows of named
// templates (key suffixes holding "@": no user, no window place).

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// What the data grid offers the form state; the grid implements it and
// declares the kind "VlDbGrid".  Widths in twips.
class RejillaDatos {
public:
    virtual ~RejillaDatos() = default;
    virtual QString PageSize() const = 0;
    virtual void FijaPageSize(const QString& valor) = 0;
    virtual QString CamposSel() const = 0;
    virtual void FijaCamposSel(const QString& valor) = 0;
    virtual int Columnas() const = 0;
    virtual int AnchoColumna(int columna) const = 0;
    virtual void FijaAnchoColumna(int columna, int twips) = 0;
};

namespace ModGlobal {

// One row of TA_CONFIG_FORM as the save produces it.
struct RegistroConfigForm {
    QString TipoObjeto;
    QString Nombre;
    QString Propiedad;
    QString DataField;
    QString Valor;
};

// Rows the window's INSERTs carry at most.
inline constexpr int kFilasPorInsert = 500;
// Minimum width and height a restore leaves a window with (twips).
inline constexpr int kMinimoVentana = 3500;

// The window key and the user as stored (cut or padded to 100 and 50);
// the same form in every statement.
QString ClaveFormulario(const QWidget* ventana, const QString& otrosParametros);
QString UsuarioFormulario(const QString& otrosParametros);

// The rows a save writes, in order, after the OnlyObjectName filter.
std::vector<RegistroConfigForm> FilasFormulario(QWidget* ventana, const QString& otrosParametros,
                                                const QString& onlyObjectName, bool grabaListas);
// The statements of a save: the deletion, then one INSERT per 500 rows.
QStringList SentenciasGrabado(QWidget* ventana, const QString& otrosParametros, const QString& onlyObjectName,
                              bool grabaListas);

// Saves the window's controls.  The deletion and the inserts run in one
// transaction: a failed save leaves the stored rows as they were.
void GrabaUltimosValoresDB(QWidget* ventana, const QString& otrosParametros = QString(),
                           const QString& onlyObjectName = QString(), bool grabaListas = false);
// Applies the stored rows to the window (its controls' notifications run as
// if the operator had made the change) and, without a key suffix, puts the
// window back on screen at least 3500 x 3500 twips.
void RecuperaUltimosValoresDB(QWidget* ventana, const QString& otrosParametros = QString(),
                              const QString& onlyObjectName = QString());

}  // namespace ModGlobal
