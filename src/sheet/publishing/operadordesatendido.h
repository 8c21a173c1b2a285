#pragma once
// The operator of an unattended run of the publishing program (the
// scheduled "|AUTOMATICO" run, the "|Tablas" run): nobody is at the screen,
// so no window waits.  Each message is written to publicar.log in the
// station folder with the answer it took: the message's default button,
// except that a retry (which would only fail again) becomes the button
// that gives up.  Input boxes and file dialogs answer as cancelled, the
// program's own modal windows as closed, and nothing is opened outside.

#include "platform/operador.h"

namespace Publicar {

// publicar.log in the station folder (found without regard to case).
QString RutaRegistro();
// Appends one line, dated, to publicar.log (line breaks become " | ").
void Registra(const QString& texto);

}  // namespace Publicar

class OperadorDesatendido final : public OperatorService {
public:
    // The answer a message takes: `style` as msgBox gets it.
    static int RespuestaPorDefecto(int style);

    int msgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& def) override;
    QString openFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& folder) override;
    bool openExternal(const QString& target) override;
    int runModal(ModalRequest& request, const std::function<int(ModalRequest&)>& show) override;
};
