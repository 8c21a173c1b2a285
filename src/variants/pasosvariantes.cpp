/*
 * Supplies the texts and small decisions of the variants steps without touching a widget. The
 * wording functions choose by the `lados` flag alone, while the busy line keeps a counter between
 * calls, so one LineaEspera must live as long as its animation. The access check takes two calls:
 * one reads the configured code, the other compares the answer with it.
 */
#include "variants/pasosvariantes.h"

#include "platform/ajustes.h"

namespace PasosVariantes {

Redaccion redaccion(bool lados)
{
    if (lados)
        return {QStringLiteral("LADO"), QStringLiteral("MEDIDAS"),
                QStringLiteral("Tilde los lados deseados y presione siguiente."),
                QStringLiteral("Tilde las medidas deseados y presione siguiente.")};
    return {QStringLiteral("SEXO"), QStringLiteral("TALLE"),
            QStringLiteral("Tilde los sexos deseados y presione siguiente."),
            QStringLiteral("Tilde los talles deseados y presione siguiente.")};
}

QString avisoSinTilde(int solapa, bool lados)
{
    switch (solapa) {
    case 0:
        return lados ? QStringLiteral("Debe seleccionar al menos un lado.")
                     : QStringLiteral("Debe seleccionar al menos un sexo.");
    case 1:
        return lados ? QStringLiteral("Debe seleccionar al menos una medida.")
                     : QStringLiteral("Debe seleccionar al menos un talle.");
    default:
        return QStringLiteral("Debe seleccionar al menos un color.");
    }
}

QString LineaEspera::siguiente(const QString& texto)
{
    static const char* const kGiro[] = {"@", "0", "O", "o"};
    // Calls 1 to 4 show kGiro[0] to kGiro[3]. The fifth finds 5, shows no character and resets to
    // 1, so the sixth counts to 2 and shows kGiro[1].
    ++contador_;
    QString c;
    if (contador_ >= 1 && contador_ <= 4)
        c = QLatin1String(kGiro[contador_ - 1]);
    else
        contador_ = 1;
    return QStringLiteral("Espere (") + c + QStringLiteral(") ") + texto;
}

QString claveRenumerar()
{
    return Ajustes::LeeSecreto(QStringLiteral("Variantes"), QStringLiteral("ClaveRenumerar"), QStringLiteral("KUPE@"));
}

bool claveCorrecta(const std::optional<QString>& respuesta, const QString& clave)
{
    // The emptiness test comes first, so an empty answer fails whatever the code is.
    const QString r = respuesta.value_or(QString());
    return !r.isEmpty() && r.compare(clave, Qt::CaseInsensitive) == 0;
}

}  // namespace PasosVariantes
