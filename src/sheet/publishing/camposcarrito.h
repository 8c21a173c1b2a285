#pragma once
// The statement a web shop cart reads its items with: the columns of the
// item view VT_TARMENO the operator ticks, optionally with the address of
// each item's picture on the shop's site.

#include <QString>
#include <QStringList>

namespace CamposCarrito {

inline const QString kClave = QStringLiteral("SentenciaSQLSHOPCART");

// The shop's web address from its server text: "http://" in front of a
// text without "://"; an empty text stays empty.
QString DireccionWeb(const QString& servidor);
// IDARTICULO and DESCRIPCION (any case) cannot be left out.
bool Obligatorio(const QString& campo);
// The statement shown when none is stored.
QString SentenciaPorDefecto(const QString& direccion);
// "SELECT " + the fields joined by "," (none: the default four) + the
// picture column when asked + " FROM VT_TARMENO".
QString SentenciaCampos(const QStringList& campos, bool imagenes, const QString& direccion);

}  // namespace CamposCarrito
