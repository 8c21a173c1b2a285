#pragma once
// The steps of the variants window without a window: the wording of each
// mode, the message of a step left without a tick, the spinner of the busy
// line and the guard of the renumbering repair.

#include <QString>
#include <optional>

namespace PasosVariantes {

// What the tabs and their labels say in the sex wording or the side one.
struct Redaccion {
    QString solapaSexo;          // caption of tab 0 and its heading (Label6)
    QString solapaTalle;         // caption of tab 1 and its heading (Label2)
    QString instruccionSexo;     // Label7
    QString instruccionTalle;    // Label8
};
Redaccion redaccion(bool lados);

// Tab 2 reads the same in both wordings.
inline const QString kSolapaColor = QStringLiteral("COLOR");
inline const QString kTituloColores = QStringLiteral("COLORES");
inline const QString kInstruccionColor = QStringLiteral("Tilde los colores deseados y presione generar.");

// The notice of step 0, 1 or 2 when its list has no tick.
QString avisoSinTilde(int solapa, bool lados);

// The busy line: "Espere (" + a turning character + ") " + the text.  The
// character goes "@", "0", "O", "o", then none, and round again from "0".
class LineaEspera {
public:
    QString siguiente(const QString& texto);
    int contador() const { return contador_; }

private:
    int contador_ = 0;
};

// The access code of the renumbering repair: Kestrum.INI's
// [Variantes] ClaveRenumerar (kept encoded), "KUPE@" when blank.
QString claveRenumerar();
// The operator's answer against it, without regard to case; a cancelled
// box is an empty answer.
bool claveCorrecta(const std::optional<QString>& respuesta, const QString& clave);

}  // namespace PasosVariantes
