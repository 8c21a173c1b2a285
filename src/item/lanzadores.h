#pragma once
// Launchers of the item window: the similar-items window, the quick item
// creation, the size and colour variants, and the two sibling programs of the suite for the global price
// increase and the unit equivalences.  The programs' names are settings;
// the windows of other features sit behind small interfaces whose default,
// until those features are built, answers "Opcion no habilitada!!".

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "item/configventanaarticulo.h"

class QWidget;

namespace Lanzadores {

inline const QString kNoHabilitada = QStringLiteral("Opcion no habilitada!!");

// Settings naming the sibling programs (group "DATOS"), with their
// defaults when blank.
inline const QString kClaveProgramaAumento = QStringLiteral("ProgramaAumentoGlobal");
inline const QString kProgramaAumentoDefecto = QStringLiteral("AumentoGlobal");
inline const QString kClaveProgramaEquivalencias = QStringLiteral("ProgramaEquivalencias");
inline const QString kProgramaEquivalenciasDefecto = QStringLiteral("EquivalenciasUnidades");
inline const QString kClaveProgramaFichaStock = QStringLiteral("ProgramaFichaStock");
inline const QString kProgramaFichaStockDefecto = QStringLiteral("FichaStock");
QString ProgramaAumentoGlobal(const LectorCfg& cfg = LectorCfgDatos());
QString ProgramaEquivalencias(const LectorCfg& cfg = LectorCfgDatos());

// Starts a suite command with its additional parameter (ModGlobal::MenuExes
// by default).
using EjecutaExe = std::function<void(const QString& comando, const QString& parametroAdicional)>;
EjecutaExe& ejecutaExe();

// "shell:" + the global increase program, no additional parameter.
void AumentoGlobal(const LectorCfg& cfg = LectorCfgDatos());
// "SHELL:" + the unit-equivalence program, the item code as typed
// (untrimmed) as additional parameter.
void UnidadesDeMedida(const QString& idArticulo, const LectorCfg& cfg = LectorCfgDatos());
// "SHELL:" + the stock-card program + ".EXE", with "@IDARTICULO=" and the
// code, trimmed, as additional parameter.
QString ProgramaFichaStock(const LectorCfg& cfg = LectorCfgDatos());
void FichaStock(const QString& textoCodigo, const LectorCfg& cfg = LectorCfgDatos());

// The web address an item's URL box names, as it is opened: an http or
// https address, one without a scheme taken as http.  "" for an empty
// box; nullopt for anything else (a path, a program, another scheme),
// which is never handed to the system.
std::optional<QString> DireccionWeb(const QString& texto);

// The similar items of one item, shown without waiting.
using MuestraSimilares = std::function<void(const QString& idArticulo)>;
MuestraSimilares& muestraSimilares();
// With the code field's text, trimmed (a blank code too).
void ArticulosSimilares(const QString& textoCodigo);

// The quick item creation window, shown modally.
struct ResultadoAltaRapida {
    bool pAceptar = false;    // an item was created or updated
    QString CodArtNuevo;      // its code
};
// `codigo` is the scanned code the creation starts from ("" from the
// command "CARGA RAPIDA").
using AltaRapida = std::function<ResultadoAltaRapida(bool desdeConsulta, const QString& codigo)>;
AltaRapida& altaRapida();

// The size and colour variants of a stored item, shown modally over
// `owner` (frmArtTalles::Abre by default).
using AbreVariantes = std::function<void(QWidget* owner, const QString& codigo, const QString& descripcion)>;
AbreVariantes& abreVariantes();
// With the code and description boxes' texts, trimmed.
void TallesColores(QWidget* owner, const QString& textoCodigo, const QString& textoDescripcion);

// What the quick creation needs of the item window.
class VentanaAltaRapida {
public:
    virtual ~VentanaAltaRapida() = default;
    virtual void escribeCodigo(const QString& codigo) = 0;   // the code box
    virtual void validaCodigo() = 0;                          // CampoValida on it
    virtual void enfocaCodigo() = 0;
    // A new item is being typed in the window (its code taken, its boxes
    // the operator's work).
    virtual bool altaEnCurso() const = 0;
};
// Shows the quick creation; a created item is written into the code box
// and validated (loaded); the box ends with the returned code, trimmed,
// and the focus.  A window where a new item is being typed keeps it
// whole, its code box and the keyboard included: the item the quick
// creation stored stays stored, to be opened later.
void CargaRapida(VentanaAltaRapida& ventana);

}  // namespace Lanzadores
