/*
 * Turns a minutes value into the hour text of a printed line. The value is first reduced to a
 * double; the configured separator then picks between whole minutes split by 60 and decimal hours.
 * Only the first way hands figures back through the two reference parameters.
 */
#include "printing/text/formatohoras.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

namespace {

double minutosComoNumero(const QVariant& minutos)
{
    // An invalid QVariant also answers true to isNull(), so this test has to come first; otherwise
    // a missing value would throw instead of counting as 0.
    if (!minutos.isValid())
        return 0;
    if (minutos.isNull())
        throw std::invalid_argument("Uso no valido de Null");
    switch (minutos.typeId()) {
    case QMetaType::QString:
        return Vb::CDbl(minutos.toString());
    // True counts as -1 and so prints as "00:-01".
    case QMetaType::Bool:
        return minutos.toBool() ? -1 : 0;
    default:
        break;
    }
    bool ok = false;
    const double d = minutos.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("No coinciden los tipos");
    return d;
}

// "#####00": at least two digits, the sign in front.
QString dosDigitos(int32_t n)
{
    const QString digitos = QString::number(std::abs(int64_t(n))).rightJustified(2, u'0');
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

}  // namespace

QString FormatoHoras(const QVariant& minutos, int32_t& horas, int32_t& resto, bool fuerzaDosPuntos)
{
    QString separador = Cfg(QStringLiteral("SeparadorHora"));
    if (fuerzaDosPuntos || separador.trimmed().isEmpty())
        separador = QStringLiteral(":");
    const double valor = minutosComoNumero(minutos);
    if (separador != QLatin1String(".")) {
        const int32_t enteros = Vb::CLng(valor);
        // Division and remainder both cut toward zero, so -90 gives -1 and -30.
        horas = enteros / 60;
        resto = enteros % 60;
        return dosDigitos(horas) + separador + dosDigitos(resto);
    }
    // "#####.00" in the regional form, then the decimal comma made a point.
    QLocale loc;
    // Commas become points at the end, so a grouping comma would leave a second point in the text.
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString texto = loc.toString(valor / 60.0, 'f', 2);
    // No digit before the separator below one hour: ".50", "-.50".
    const qsizetype inicio = texto.startsWith(loc.negativeSign()) ? loc.negativeSign().size() : 0;
    if (texto.mid(inicio, 1) == QLatin1String("0") && texto.size() > inicio + 1 && !texto.at(inicio + 1).isDigit())
        texto.remove(inicio, 1);
    return Utilidades::Reemplaza(texto, QStringLiteral(","), QStringLiteral("."));
}

}  // namespace ModGlobal
