#pragma once
// Named templates of a window: shared snapshots of its controls kept as
// form-state rows under the key suffix "@" + group + "@" + name.  The
// window's combo box "CboPlantilla" holds the name (its text) and the
// group's template names (its list).  None of these shows a message.

#include <QString>

class QWidget;

namespace ModGlobal {

// The key suffix of a template; the name is trimmed the same way for every
// routine.
QString SufijoPlantilla(const QString& grupo, const QString& nombre);
// The LIKE pattern of the listing: the group's wildcards escaped with "!".
QString PatronPlantillas(const QString& grupo);

void GuardaPlantilla(const QString& grupo, QWidget* ventana);
void AplicaPlantilla(const QString& grupo, QWidget* ventana);
void BorraPlantilla(const QString& grupo, QWidget* ventana);
void ListaPlantillas(const QString& grupo, QWidget* ventana);

}  // namespace ModGlobal
