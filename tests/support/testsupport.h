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
}  // namespace testsupport
