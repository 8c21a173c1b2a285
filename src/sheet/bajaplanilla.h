#pragma once
// Deleting one item of the sheet as the item window deletes it: every row
// that names it (the one list of the item-code tables) and the item row,
// with a price-history row that records who did it, in one transaction;
// then the deletions repeated on the points of sale and the company group.
// An item that a document or another item names, or a variants parent
// whose children stay, is not deleted: it is suspended and keeps its rows,
// as the item save does.  No window here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "variants/tablasarticulo.h"

class DB_Dll;

namespace BajaPlanilla {

// Who deletes, as the history row keeps it: the Windows user, the
// computer and the logged user joined by "|", cut to the column's 50
// characters.
QString UsuarioBaja();

// The statements, the item's code in its stored form.
QString SentenciaSuspension(const QString& codigo, const QString& usuarioLogeado);
QString SentenciaHistorico(const QString& codigo, const QString& usuario, const QDateTime& momento);

enum class Resultado {
    Borrado,      // the item and its rows are gone
    Suspendido,   // something keeps it: marked suspended
    NoExiste,     // no item has that key (already deleted)
    Abandonado,   // a statement failed and the operator gave up: nothing of it stays
};

// What the clerk reads first when the connection was lost while the item
// with that code was deleted: it stayed whole, the items deleted before it
// stay deleted, and Retry connects again and deletes it anew.
QString AvisoConexionPerdida(const QString& codigo);

// A failed statement goes to `dialogo` (error number, description); its
// answer 4 (retry) or 5 (ignore) runs the statement again, any other
// answer rolls the item back.  On a lost connection the text leads with
// AvisoConexionPerdida, and retry or ignore connect again through the
// data-access class's recovery and delete the item from its start (its
// transaction was lost with the session).  `codigo` gets the item's stored code,
// `motivo` why it was only suspended.  The deletions (or the suspension)
// reach the other databases of the company through pending pieces kept in
// the item's own transaction: into the open batch of the walk when there is
// one, else sent once the item is committed.
using Dialogo = std::function<int(long numero, const QString& descripcion)>;
Resultado BorraArticulo(DB_Dll& db, qint64 id, const Dialogo& dialogo, QString* codigo = nullptr,
                        TablasArticulo::Motivo* motivo = nullptr);

// What the clerk is told of the items a deletion only suspended (code and
// why): one line each.  "" when none.
QString AvisoSuspendidos(const std::vector<std::pair<QString, TablasArticulo::Motivo>>& suspendidos);


}  // namespace BajaPlanilla
