#pragma once
// The host window's design data for a control: named values kept with the
// window, matched without regard to case.  A write carries a default and a
// value equal to it is not stored; a read carries a default given when the
// name is not stored.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class DatosDiseno {
public:
    void WriteProperty(const QString& name, const QVariant& value,
                       const QVariant& def = QVariant());
    QVariant ReadProperty(const QString& name, const QVariant& def = QVariant()) const;

    bool contiene(const QString& name) const;
    void fija(const QString& name, const QVariant& value);   // store as given
    QStringList nombres() const;                             // in write order
    int cantidad() const { return int(orden_.size()); }

private:
    QMap<QString, QVariant> valores_;   // key: lower-case name
    QStringList orden_;                 // names as first written
};

namespace UtilVelDiseno {
// The design data every item window keeps for its command bar: ItemHeight
// 600; "NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR" and
// "CERRAR" shown and enabled; the other buttons of the default set hidden;
// "CAJA", "CAMBIAR", "CHANGE" and "CAUS" disabled and hidden.  With
// `iconos42` (quick creation, spreadsheet editor) also IconSize 630 and
// IconPx 42.  A host creates its bar from it with ReadProperties.
DatosDiseno DatosHost(bool iconos42 = false);
}  // namespace UtilVelDiseno
