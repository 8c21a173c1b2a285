#pragma once
// What the list look-up window's files share: its twips as pixels and a value's text.

#include <QString>
#include <QVariant>

#include "platform/vbconv.h"

namespace ConsultaComun {

constexpr int kTw = 15;
inline int px(int twips) { return qRound(double(twips) / kTw); }

inline QString textoValor(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Vb::CStr(v.toDouble());
    return v.toString();
}

}  // namespace ConsultaComun
