/*
 * Decides whether an item code can be deleted, and builds the statements that delete or suspend
 * it, from one static table of columns. Referencia and MotivoSuspension only read, and both answer
 * nullopt on a failed read, so that a failed check is not taken for a free item. PasosBaja turns
 * the same table into ordered steps, from which SentenciasBaja writes SQL and AgregaBaja fills a
 * batch. The local deletion is not executed here: the caller runs the statements, and
 * RepiteEnGrupo passes a list of them on to the other companies.
 */
#include "variants/tablasarticulo.h"

#include <QSet>

#include "data/ado.h"
#include "data/db_dll.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "variants/catalogotallescolores.h"

using namespace Qt::StringLiterals;

namespace TablasArticulo {

const std::vector<Columna>& columnas()
{
    // Built on the first call and shared by reference afterwards. A row with two names leaves both
    // flags false and is the item's own; a lone true marks a reference, and false, true a column
    // to clear. The order counts twice: Referencia reports the first hit, and PasosBaja deletes in
    // this sequence.
    static const std::vector<Columna> c = {
        // The item's own rows.
        {"V_MA_PRECIOS", "IDARTICULO"},
        {"V_MA_PRECIOS_BORRADOR", "IDARTICULO"},
        {"S_TA_EQUIV", "IDARTICULO"},
        {"V_MA_ARTCATREL", "IDARTICULO"},
        {"V_TA_DEPOSITO_MM", "IDARTICULO"},
        {"V_MA_INSUMOS", "IDARTICULO"},
        {"V_MA_INSUMOSTAREAS", "IDARTICULO"},
        {"V_MA_INSUMOSTAREAS_ANT", "IDARTICULO"},
        {"b_articulos_equivalencias", "IDARTICULO1"},
        {"b_articulos_equivalencias", "IDARTICULO2"},
        {"V_TARMENO_REL", "IDARTICULO"},
        {"v_mv_compulsa", "idarticulo"},
        {"V_MV_INSERT", "IdArticulo"},
        {"CATALOGOS_DETALLE", "IDARTICULO"},
        {"AUX_AUMENTO_PRECIOS", "IDARTICULO"},
        {"AUX_BORRADOR_PRECIOS", "IDARTICULO"},
        // A warehouse position assigned to it: free again once it goes.
        {"MA_POSICIONES", "IdArticulo", false, true},
        // Documents and other items that name it.
        {"V_MA_INSUMOS", "IDARTICULOINSUMO", true},
        {"V_MV_STOCK", "IDARTICULO", true},
        {"V_MV_PRECIOSHIS", "IDARTICULO", true},
        {"STK_Reservas", "IDARTICULO", true},
        {"AUX_MV_CPTE", "IDARTICULO", true},
        {"v_mv_cotizar", "IdArticulo", true},
        {"v_mv_cotizar", "Cot_Material", true},
        {"v_mv_cotizar", "Cot_CodImpresion", true},
        {"v_mv_cotizar", "Cot_Extrusion", true},
        {"v_mv_cotizar", "Cot_Otros1", true},
        {"v_mv_cotizar", "Cot_Otros2", true},
        {"v_mv_cotizar", "Cot_Otros3", true},
        {"v_mv_cotizar", "Cot_Otros4", true},
        {"v_mv_cotizar", "Cot_Otros5", true},
        {"v_mv_cotizar", "Cot_Otros6", true},
        {"v_mv_cotizar", "Cot_Otros7", true},
        {"V_MV_CPTEINSUMOS", "IdArticulo", true},
        {"c_mv_cpteinsumos", "IDARTICULO", true},
        {"V_MV_FALTANTES", "IdArticulo", true},
    };
    return c;
}

std::optional<QString> Referencia(DB_Dll& db, const QString& codigo)
{
    const QString q = DB_Dll::Comillas(codigo);
    for (const Columna& c : columnas()) {
        // Own rows and freed columns do not keep the item alive, so they are not queried.
        if (!c.referencia)
            continue;
        const QString tabla = QLatin1String(c.tabla);
        const QString columna = QLatin1String(c.columna);
        QString sql = u"SELECT TOP 1 "_s + columna + u" FROM "_s + tabla + u" WHERE "_s + columna + u" = "_s + q;
        // A composite listing itself among its supplies is its own row.
        if (tabla.compare(u"V_MA_INSUMOS"_s, Qt::CaseInsensitive) == 0)
            sql += u" AND NOT IDARTICULO = "_s + q;
        AdoRecordset rs;
        db.AbrirRecordset(sql, rs);
        // An unreadable table cannot count as "no reference": the search ends here instead of
        // going on to the next one.
        if (!rs.isOpen())
            return std::nullopt;
        const bool hay = !rs.EOF_();
        db.CierraRecordset(rs);
        if (hay)
            return tabla + u'.' + columna;
    }
    // Empty text in a filled optional: the reference columns were all read and none holds the
    // code. Callers test the optional first, then the text.
    return QString();
}

std::optional<Motivo> MotivoSuspension(DB_Dll& db, const QString& codigo, const QStringList& seVanConEl)
{
    // References come first, so an item with both a reference and remaining children gives
    // Motivo::Referencia and its children are not read.
    const std::optional<QString> referencia = Referencia(db, codigo);
    if (!referencia)
        return std::nullopt;
    if (!referencia->isEmpty())
        return Motivo::Referencia;
    // Both sides are compared trimmed and in upper case: "ab|m" in the list matches a stored "AB|M
    // ".
    QSet<QString> van;
    for (const QString& h : seVanConEl)
        van.insert(h.trimmed().toUpper());
    QString filtro = CatalogoTallesColores::armaFiltroHijos(codigo, false);
    // The parentheses are needed because AND binds tighter than OR: without them the exclusion of
    // the item itself, added below, would apply to the second condition alone.
    if (CatalogoTallesColores::usaProcedencia())
        filtro = u"("_s + filtro + u" OR "_s + CatalogoTallesColores::armaFiltroHijos(codigo, true) + u')';
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT IDARTICULO FROM V_TARMENO WHERE "_s + filtro + u" AND NOT IDARTICULO = "_s
                          + DB_Dll::Comillas(codigo),
                      rs);
    if (!rs.isOpen())
        return std::nullopt;
    bool quedan = false;
    // One child outside the set settles it. With A|1 and A|2 stored and only A|1 in the list, A|2
    // sets quedan and the loop ends.
    for (; !rs.EOF_() && !quedan; rs.MoveNext())
        quedan = !van.contains(rs.value(0).toString().trimmed().toUpper());
    db.CierraRecordset(rs);
    return quedan ? Motivo::Variantes : Motivo::Ninguno;
}

QString MensajeSuspension(Motivo motivo)
{
    if (motivo == Motivo::Variantes)
        return u"El articulo no se borro porque tiene variantes de talle y color que siguen en uso: quedo "
               u"suspendido."_s;
    return u"El articulo no se borro porque tiene movimientos o esta en uso en otros registros: quedo suspendido."_s;
}

// The reference columns become delete steps as well, so these steps suit only an item for which
// MotivoSuspension gave Ninguno; for another, document rows would go too.
std::vector<PasoBaja> PasosBaja()
{
    std::vector<PasoBaja> p;
    for (const Columna& c : columnas())
        p.push_back({QLatin1String(c.tabla), QLatin1String(c.columna), c.seLibera});
    p.push_back({u"V_TARMENO"_s, u"IDARTICULO"_s, false});
    return p;
}

QStringList SentenciasBaja(const QString& codigo)
{
    const QString q = DB_Dll::Comillas(codigo);
    QStringList s;
    for (const PasoBaja& p : PasosBaja()) {
        // A freed column is set to NULL and its row stays, as with MA_POSICIONES; in the other
        // steps the whole row goes.
        if (p.libera)
            s << u"UPDATE "_s + p.tabla + u" SET "_s + p.columna + u" = NULL WHERE "_s + p.columna + u" = "_s + q;
        else
            s << u"DELETE FROM "_s + p.tabla + u" WHERE "_s + p.columna + u" = "_s + q;
    }
    return s;
}

void AgregaBaja(ModGruposEmp::LoteCorrida& lote, const QString& codigo)
{
    for (const PasoBaja& p : PasosBaja())
        lote.AgregaBaja(p.tabla, p.columna, codigo, DeLosPrecios(p.tabla) ? u"V_MA_precios"_s : u"V_TARMENO"_s,
                        p.libera);
}

QString SentenciaSuspende(const QString& codigo)
{
    return u"UPDATE V_TARMENO SET SUSPENDIDO = 1 WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo);
}

bool DeLosPrecios(const QString& sentencia)
{
    // Takes a bare table name or a full statement. V_MA_PRECIOS_BORRADOR matches as well, while
    // V_MV_PRECIOSHIS does not.
    return sentencia.contains(u"V_MA_PRECIOS"_s, Qt::CaseInsensitive);
}

void RepiteEnGrupo(const QStringList& sentencias)
{
    // Statements are appended after a '\r', so a script without one holds just its opening line
    // and is not sent.
    QString articulos = u"BEGIN TRANSACTION"_s;
    QString precios = articulos;
    for (const QString& s : sentencias)
        if (!s.trimmed().isEmpty())
            (DeLosPrecios(s) ? precios : articulos) += u'\r' + s;
    if (articulos.contains(u'\r'))
        ModGruposEmp::EjecutaGEmpresas(u"V_TARMENO"_s, articulos);
    if (precios.contains(u'\r'))
        ModGruposEmp::EjecutaGEmpresas(u"V_MA_precios"_s, precios);
}

}  // namespace TablasArticulo
