#include "itemcard/bajavariantes.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"

using namespace Qt::StringLiterals;

namespace BajaVariantes {

QStringList Sentencias(DB_Dll& db, const QString& padre)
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
        if (hijo.trimmed().split(u'|').size() != 4)
            continue;
        const QString donde = u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(hijo);
        AdoRecordset mov;
        QString sql = u"SELECT TOP 1 IDARTICULO FROM V_MV_STOCK"_s + donde;
        db.AbrirRecordset(sql, mov, nullptr, 0, 1, -1, true);
        const bool movimientos = mov.isOpen() && !mov.EOF_();
        db.CierraRecordset(mov);
        if (movimientos) {
            s << u"update V_TARMENO set SUSPENDIDO = 1"_s + donde;
            continue;
        }
        s << u"delete S_TA_EQUIV"_s + donde << u"delete V_MA_PRECIOS_BORRADOR"_s + donde << u"delete V_TARMENO"_s + donde;
    }
    return s;
}

}  // namespace BajaVariantes
