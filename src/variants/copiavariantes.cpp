#include "variants/copiavariantes.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"

using namespace Qt::StringLiterals;

namespace CopiaVariantes {

namespace {

// Columns each variant keeps as its own: its key, barcodes, state and
// picture, its size, colour and sex (its code names them) and its short
// description.
bool propia(const QString& columna)
{
    for (const char* n : {"ID", "IDARTICULO", "Descripcion", "CodigoBarra", "CodigoBarraDun", "CodigoBarra1",
                          "CodigoBarra2", "CodigoBarra3", "CodigoBarra4", "Suspendido", "imagen", "TalleDefault",
                          "ColorDefault", "SexoDefault", "DescripAbrev", "CodigoArtProveedor"})
        if (columna.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QStringList Hijos(DB_Dll& db, const QString& padre)
{
    const QString codigo = Utilidades::FormateaCodigo(padre.trimmed(), 25);
    QStringList hijos;
    AdoRecordset rs;
    db.gCnn().Execute(u"SELECT IDARTICULO FROM V_TARMENO WHERE "_s + CatalogoTallesColores::armaFiltroHijos(codigo, false)
                          + u" AND NOT TALLEDEFAULT IS NULL ORDER BY IDARTICULO"_s,
                      nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        hijos << rs.value(0).toString();
    return hijos;
}

QStringList Sentencias(DB_Dll& db, const QString& padre)
{
    const QString codigo = Utilidades::FormateaCodigo(padre.trimmed(), 25);
    const QString dePadre = u" FROM V_TARMENO P WHERE P.IDARTICULO = "_s + DB_Dll::Comillas(codigo)
                            + u" AND P.TALLEDEFAULT IS NULL)"_s;
    AdoConnection& cn = db.gCnn();
    QStringList copia;
    {
        AdoRecordset rs;
        cn.Execute(u"SELECT * FROM V_TARMENO WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo)
                       + u" AND TALLEDEFAULT IS NULL"_s,
                   nullptr, &rs);
        if (!rs.isOpen() || rs.EOF_())
            return {};
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString c = rs.Fields(i).Name;
            if (propia(c))
                continue;
            // Each column as the parent holds it, a Null as Null: a copy
            // writes no value the parent does not have.
            copia << c + u" = (SELECT P."_s + c + dePadre;
        }
    }
    const QStringList hijos = Hijos(db, codigo);
    CatalogoTallesColores catalogo(db);
    QStringList r;
    for (const QString& hijo : hijos) {
        const PartesVariante p = CatalogoTallesColores::partes(hijo);
        // The description from the parent's as the statement finds it, like
        // every other column: the caller's own write of the parent (a new
        // description typed in this save) comes before it.
        const QString d = CatalogoTallesColores::descripcionHijoSql(u"(SELECT P.DESCRIPCION"_s + dePadre, p.sexo,
                                                                    catalogo.obtenerTalle(hijo),
                                                                    catalogo.obtenerColor(hijo), true);
        r << u"UPDATE V_TARMENO SET "_s + copia.join(u", "_s) + u", DESCRIPCION = "_s + d
                 + u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(hijo);
    }
    return r;
}

}  // namespace CopiaVariantes
