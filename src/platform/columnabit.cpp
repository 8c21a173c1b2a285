/*
 * Reads a bit in three steps: a missing value is false, a number is compared with 0, and any other
 * type is judged by its text.
 */
#include "platform/columnabit.h"

#include "platform/vbconv.h"

namespace Vb {

bool ValorBit(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return false;
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return valor.toLongLong() != 0;
    // Compared as a double so that a fraction counts: 0.4 is true here but would become 0 as a
    // whole number.
    case QMetaType::Double:
    case QMetaType::Float: return valor.toDouble() != 0;
    default: break;
    }
    const QString t = valor.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    return Val(t) != 0;
}

}  // namespace Vb
