#pragma once
// Two stations share the office: what a save tells the clerk when the item
// it shows was deleted at another station, or when a value it changed was
// also changed there since the window loaded it; and the comparison of a
// loaded value with the stored one.

#include <QString>
#include <QVariant>

namespace OtraEstacion {

// "El articulo X ya no existe: fue borrado en otra estacion. No se
// grabaron sus cambios."
QString MensajeInexistente(const QString& codigo);
// The clerk told that the item is gone.  With `ofreceLimpiar` the clerk is
// asked whether the window is cleared (No is the default): true when it is
// to be.
bool AvisaInexistente(const QString& codigo, bool ofreceLimpiar);
// The question whether this station's changes go over the ones another
// station stored meanwhile (No is the default): true when they do.
bool ConfirmaSobreOtraEstacion(const QString& codigo);
// Two readings of one column are the same value (nulls equal only to nulls,
// texts without their trailing blanks).
bool MismoValor(const QVariant& a, const QVariant& b);

}  // namespace OtraEstacion
