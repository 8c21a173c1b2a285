/*
 * Builds the statements for an item's variants without running them. The child codes are read into
 * a list and the recordset is closed before the first reference check, which uses the same
 * connection. Each child then gets either its suspension or its deletion, and only the deleted
 * ones are appended to `borrados`, which is not cleared here.
 */
#include "itemcard/bajavariantes.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/tablasarticulo.h"

using namespace Qt::StringLiterals;

namespace BajaVariantes {

QStringList Sentencias(DB_Dll& db, const QString& padre, QStringList* borrados)
{
    QStringList hijos;
    {
        AdoRecordset rs;
        QString sql = u"SELECT IDARTICULO FROM V_TARMENO WHERE "_s + CatalogoTallesColores::armaFiltroHijos(padre, false)
                      + u" AND NOT TALLEDEFAULT IS NULL"_s;
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            hijos << Utilidades::ValorCampoTexto(rs.value(0));
        db.CierraRecordset(rs);
    }
    QStringList s;
    for (const QString& hijo : std::as_const(hijos)) {
        // Four parts means three bars: "A1|42|RED|M" passes, while "A1|42" splits into two and
        // gets no statement.
        if (hijo.trimmed().split(u'|').size() != 4)
            continue;
        // A child a document or another item names is only suspended; a
        // child whose references could not be read is left as it is.
        const std::optional<QString> referencia = TablasArticulo::Referencia(db, hijo);
        if (!referencia)
            continue;
        if (!referencia->isEmpty())
            s << TablasArticulo::SentenciaSuspende(hijo);
        else {
            s << TablasArticulo::SentenciasBaja(hijo);
            if (borrados)
                *borrados << hijo;
        }
    }
    return s;
}

}  // namespace BajaVariantes
