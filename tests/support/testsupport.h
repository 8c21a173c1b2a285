#pragma once
// Shared set-up of every test binary: an offscreen QApplication, the es_AR
// locale, a private station folder and the scripted operator.

#include <QString>
#include <memory>

#include "platform/operador.h"

namespace testsupport {
// The scripted operator installed for the whole test binary.
ScriptedOperator& op();
// Installs it again after a test installed another operator.
void reinstalaOperador();
// A fresh scratch folder under the binary's temporary station folder.
QString scratchDir(const QString& name);
// The station folder ($ARTICULOS_HOME) of this test binary.
QString stationDir();
// Where a test keeps a picture of a window for a reviewer: the folder
// $ARTICULOS_CAPTURAS, else "capturas" in the working folder (kept after
// the run, unlike the station folder).
QString capturaPath(const QString& fileName);
// A link planted at `enlace` (anything there removed first) that points at
// `victima`, a file written with "no me toques"; false when it cannot be
// made.  A test then checks that the victim still says so.
bool plantaEnlace(const QString& enlace, const QString& victima);
// The whole content of a file, "<falta>" when it cannot be read.
QByteArray contenido(const QString& ruta);
}  // namespace testsupport
