#pragma once
// The check every test that writes prices runs around a step: given the
// sale rows (V_MA_PRECIOS, list kind "V") before it, each row the step
// added or changed agrees with itself: its price of the sale class is the
// one its mark-up gives (cost times (1 + mark-up / 100), times (1 + VAT)
// where the row's prices include VAT) rounded up to the price step, or its
// mark-up is the one its price gives within half its last decimal (at
// least the mark-up decimals); its VAT kind is its list's; DESDETRIGGER
// is 0.  Read on the program's connection, so it
// holds on SQLite and on PostgreSQL alike.

#include <QMap>
#include <QStringList>

class DB_Dll;

namespace filasventa {

// The sale rows as stored, by ID, each as the text of all its columns.
using Foto = QMap<qint64, QString>;
Foto Toma(DB_Dll& db);

// One line per row added or changed since `antes` that disagrees with
// itself (list, item and what is wrong); empty when every one agrees.
QStringList Incoherentes(DB_Dll& db, const Foto& antes);

// The rows added or changed since `antes`, by ID.
QList<qint64> Tocadas(DB_Dll& db, const Foto& antes);

}  // namespace filasventa
