#pragma once
// Two stations share the office: what a save tells the clerk when the item
// it shows was deleted at another station, or when a value it changed was
// also changed there since the window loaded it; and the comparison of a
// loaded value with the stored one.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class AdoRecordset;
class DB_Dll;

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

// One stored row by its upper-case column names.
using Fila = QHash<QString, QVariant>;
// The row `rs` stands on (empty at its end or closed).
Fila FilaDe(AdoRecordset& rs);
// The first row `sql` reads on `db` (empty when none).
Fila LeeFila(DB_Dll& db, const QString& sql);
// The columns whose stored value another station changed since the window
// read the row `cargada`: those of `actual` that differ from it (a column
// the window did not read is not compared).
QSet<QString> Cambiadas(const Fila& cargada, const Fila& actual);
// Whether a save that writes the columns `escritas` goes over one of those
// `cambiadas` at another station (the marks every save sets aside; a
// column of another of the item's tables as "TABLE.COLUMN").
bool Pisa(const QStringList& escritas, const QSet<QString>& cambiadas);
// Whether a save of the item `codigo` that writes the columns `escritas`
// goes on: true when none of them (the marks every save sets aside; a
// column of another of the item's tables as "TABLE.COLUMN") is among those
// `cambiadas` at another station, or when the clerk chooses to
// write over them; false when the clerk keeps the other station's values
// (the save then writes nothing).
bool GrabaSobre(const QString& codigo, const QStringList& escritas, const QSet<QString>& cambiadas);

// A save that writes a sale price or mark-up into a row whose cost another
// station changed since the window loaded it: the clerk is told the cost
// stored now (`costo`) and the mark-up the row takes over it with the
// price written, before anything is written (No is the default).  True
// when the clerk writes it.  The amounts come formatted as the window
// shows them; `lista` names the row's list.
QString MensajeCostoMovido(const QString& codigo, const QString& lista, const QString& costo, const QString& precio,
                           const QString& utilidad);
bool ConfirmaCostoMovido(const QString& codigo, const QString& lista, const QString& costo, const QString& precio,
                         const QString& utilidad);

}  // namespace OtraEstacion
