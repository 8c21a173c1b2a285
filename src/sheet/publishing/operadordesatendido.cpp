/*
 * Answers every operator request at once and leaves a trace of it in the log, so that a run never
 * waits for a person. Message boxes get their answer from RespuestaPorDefecto; the other requests
 * return the value that stands for a cancelled or closed window. All of them write through
 * Registra, which keeps each entry on one line.
 */
#include "sheet/publishing/operadordesatendido.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

#include "platform/cp1252.h"
#include "platform/sistema.h"

namespace Publicar {

QString RutaRegistro() { return Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("publicar.log")); }

void Registra(const QString& texto)
{
    QString t = texto;
    // The pair goes first; otherwise "\r\n" would leave two separators instead of one.
    t.replace(QLatin1String("\r\n"), QLatin1String(" | "));
    t.replace(QLatin1Char('\r'), QLatin1String(" | "));
    t.replace(QLatin1Char('\n'), QLatin1String(" | "));
    Cp1252::appendLine(RutaRegistro(),
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') + t);
}

}  // namespace Publicar

int OperadorDesatendido::RespuestaPorDefecto(int style)
{
    using namespace Msg;
    // The position is the button set's number in the style and the inner order is that of the
    // buttons, so reordering either changes the answers.
    static const std::vector<int> kBotones[] = {
        {Ok}, {Ok, Cancel}, {Abort, Retry, Ignore}, {Yes, No, Cancel}, {Yes, No}, {Retry, Cancel},
    };
    // A set number beyond the table is treated as a plain OK message.
    const int juego = style & ButtonsMask;
    const std::vector<int>& botones = kBotones[juego < 6 ? juego : 0];
    // The default button: the first, or the one the style's 256 / 512 names.
    const size_t n = std::min<size_t>(size_t((style >> 8) & 3), botones.size() - 1);
    const int r = botones[n];
    if (r != Retry)
        return r;
    // Only two sets hold Retry: Retry/Cancel gives Cancel, and Abort/Retry/Ignore gives Abort.
    return juego == RetryCancel ? int(Cancel) : int(Abort);
}

int OperadorDesatendido::msgBox(const QString& text, int style, const QString& title)
{
    const int r = RespuestaPorDefecto(style);
    // The wording is for the log alone; the caller gets the number.
    const QString respuesta = r == Msg::Ok ? QStringLiteral("Aceptar") : Msg::answerName(r);
    Publicar::Registra((title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text + QStringLiteral(" -> ")
                       + respuesta);
    return r;
}

std::optional<QString> OperadorDesatendido::inputBox(const QString& prompt, const QString& title, const QString&)
{
    // The suggested value is ignored, and nullopt tells the caller that this is not an empty
    // answer.
    Publicar::Registra(title + QStringLiteral(": ") + prompt + QStringLiteral(" -> sin respuesta"));
    return std::nullopt;
}

QString OperadorDesatendido::openFileName(const QString& title, const QString&, const QString&)
{
    Publicar::Registra(title + QStringLiteral(" -> sin archivo"));
    return {};
}

QString OperadorDesatendido::saveFileName(const QString& title, const QString&, const QString&)
{
    Publicar::Registra(title + QStringLiteral(" -> sin archivo"));
    return {};
}

bool OperadorDesatendido::openExternal(const QString& target)
{
    Publicar::Registra(QStringLiteral("No se abre ") + target + QStringLiteral(" en una corrida desatendida"));
    return false;
}

int OperadorDesatendido::runModal(ModalRequest& request, const std::function<int(ModalRequest&)>&)
{
    // The `show` callback is never called, so the window is not built through it and `request` is
    // left as it came.
    Publicar::Registra(QStringLiteral("Ventana ") + request.window + QStringLiteral(" cerrada: corrida desatendida"));
    return 0;
}
