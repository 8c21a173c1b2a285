#pragma once
// The steps of a single-row look-up, shared by the data layer's look-ups
// (ExisteEnTabla) and the program's record look-ups (BuscaRegistro).

#include <QString>
#include <functional>

class AdoConnection;
class AdoException;
class AdoRecordset;

// What a look-up does after a failed step.
enum class TrasFalloFila { Repetir, Seguir, Volver };

// `sentencia` makes the statement, which opens on `cn` into `rs` (closed
// first when open; forward-only and read-only with `soloLectura`, else with
// rs's own cursor and lock types) or, without `rs`, into a recordset of its
// own that is closed again.  True when a row came back.  A failing step asks
// `fallo`: repeat it, go on with the next one, or return what was found.
bool AbreFila(const std::function<QString()>& sentencia, AdoConnection& cn, AdoRecordset* rs, bool soloLectura,
              const std::function<TrasFalloFila(const AdoException&)>& fallo);
