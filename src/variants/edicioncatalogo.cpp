/*
 * Maintains the catalogue of sizes and colours, kept as rows of the settings table: the key is a
 * prefix plus the name, the value is the name, the description holds the code, and a colour also
 * has an auxiliary value. Entries can be added, renamed, checked for use and deleted. Items store
 * the name in a column and may carry the code inside their own code, so a rename has to rewrite
 * items as well, in the same transaction. The writing functions report failure as text, with an
 * empty string for success. Deleting does not look for items in use; a caller has to ask uso
 * first.
 */
#include "variants/edicioncatalogo.h"

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "platform/programa.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "lookup/subconsultalike.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"

namespace EdicionCatalogo {

namespace {

const QString kBlancoEdicioncatalogo = QStringLiteral("16777215");

// A stored entry has its own name as value, so a blank value is taken as no entry.
bool existe(const QString& clave)
{
    return !ModGlobal::Cfg(clave).trimmed().isEmpty();
}

QString texto(AdoRecordset& rs, int col)
{
    return Utilidades::ValorCampo(rs.value(col)).toString().trimmed();
}

// Codes that are both whole numbers are compared as numbers, so "007" equals "7". Otherwise the
// trimmed text decides, ignoring case: "7" and "7A" differ. A blank code matches nothing, not even
// another blank.
bool mismoCodigo(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const qlonglong na = a.trimmed().toLongLong(&okA);
    const qlonglong nb = b.trimmed().toLongLong(&okB);
    if (okA && okB)
        return na == nb;
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Both prefixes are exactly 10 characters long, and renombra relies on it when it compares
// LEFT(CLAVE,10).
QString prefijo(Tipo t)
{
    return t == Tipo::Talle ? QStringLiteral("TALLE_ART_") : QStringLiteral("COLOR_ART_");
}

// The error list is cleared first so that an earlier failure on this connection is not reported as
// this statement's.
QString ejecuta(DB_Dll& db, const QString& sql)
{
    AdoConnection& cn = db.gCnn();
    cn.Errors().clear();
    db.EjecutaConsultaSQL(sql);
    return cn.Errors().empty() ? QString() : cn.Errors().front().description;
}

// For a name already in the catalogue this only rewrites the value and, for a colour, valorAux;
// its code stays, as variants may carry it. A new name is stored first and numbered afterwards.
// creada is set before anything is written, so it tells that the name was absent, not that the
// entry was completed.
QString alta(const CatalogoTallesColores& c, Tipo t, const QString& nombre, const QString& valorAux, bool* creada)
{
    const QString n = nombre.trimmed();
    const QString clave = prefijo(t) + n;
    const bool habia = existe(clave);
    if (creada)
        *creada = !habia;
    ModGlobal::GrabaCfg(clave, n, t == Tipo::Color ? valorAux.trimmed() : QString());
    if (habia)
        return QString();
    // The code is taken once the row is there.
    const QString codigo = t == Tipo::Talle ? c.NuevoTalle() : c.NuevoColor();
    return ejecuta(c.db(), QStringLiteral("update ta_configuracion set descripcion = ") + DB_Dll::Comillas(codigo)
                               + QStringLiteral(" where clave = ") + DB_Dll::Comillas(clave));
}

// The entry is located by its code, while viejo serves to find the items that hold the former
// name. Everything is read first, then the catalogue row and the items are written together, and
// the batch is sent last. cambiados is emptied at the start and filled only on success.
QString renombra(const CatalogoTallesColores& c, Tipo t, const QString& codigo, const QString& nombre,
                 const QString& valorAux, const QString& viejo, QStringList* cambiados)
{
    if (cambiados)
        cambiados->clear();
    DB_Dll& db = c.db();
    const QString n = nombre.trimmed();
    const QString cod = Utilidades::FormateaCodigo(codigo.trimmed(), CatalogoTallesColores::kAnchoCodigo);
    const bool talle = t == Tipo::Talle;

    // Two entries under one name would share one key.
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = ")
                          + DB_Dll::Comillas(prefijo(t) + n),
                      rs);
    if (!rs.isOpen())
        return QStringLiteral("No se pudo leer el catalogo.");
    // A row already under the new key is accepted when it has this same code: it is the entry
    // itself, as when only the colour's auxiliary value changes.
    for (; !rs.EOF_(); rs.MoveNext())
        if (!mismoCodigo(texto(rs, 0), cod))
            return (talle ? QStringLiteral("Ya existe el talle ") : QStringLiteral("Ya existe el color ")) + n
                   + QStringLiteral(".");
    rs.Close();

    QStringList sentencias;
    QString sql = QStringLiteral("UPDATE TA_CONFIGURACION SET CLAVE = ") + DB_Dll::Comillas(prefijo(t) + n)
                  + QStringLiteral(", VALOR = ") + DB_Dll::Comillas(n);
    if (t == Tipo::Color)
        sql += QStringLiteral(", VALORAUX = ") + DB_Dll::Comillas(valorAux.trimmed());
    // The code alone is not enough: a size and a colour may have the same one, so the key's prefix
    // picks the right catalogue.
    sentencias << sql + QStringLiteral(" WHERE DESCRIPCION = ") + DB_Dll::Comillas(cod)
                          + QStringLiteral(" AND LEFT(CLAVE,10) = ") + DB_Dll::Comillas(prefijo(t));

    // Every item that names the entry, whichever parent it belongs to.
    const QString columna = talle ? QStringLiteral("TALLEDEFAULT") : QStringLiteral("COLORDEFAULT");
    const QString v = viejo.trimmed();
    AdoRecordset hijos;
    // Deliberately broad: it also brings every item with three bars in its code and a name in the
    // column. The loop below decides which of them really belong to the entry.
    db.AbrirRecordset(QStringLiteral("SELECT IDARTICULO, ") + columna + QStringLiteral(" FROM V_TARMENO WHERE LTRIM(RTRIM(")
                          + columna + QStringLiteral(")) = ") + DB_Dll::Comillas(v)
                          + QStringLiteral(" OR (IDARTICULO LIKE '%|%|%|%' AND ") + columna
                          + QStringLiteral(" IS NOT NULL)"),
                      hijos);
    if (!hijos.isOpen())
        return QStringLiteral("No se pudieron leer los articulos.");
    // Codes are collected first, so the recordset over V_TARMENO is closed before that table is
    // updated.
    QStringList codigos;
    for (; !hijos.EOF_(); hijos.MoveNext()) {
        const QString id = texto(hijos, 0);
        const QString guardado = texto(hijos, 1);
        // Items without a name, or already holding the new one, need neither an update nor
        // replication. The comparison is exact, so a change from "rojo" to "Rojo" is still
        // written.
        if (guardado.isEmpty() || guardado == n)
            continue;
        // The old name in any case is enough. Failing that, the code inside the item's own code
        // decides: renaming "Rojo" to "Bordo" takes an item holding "ROJO", and also one holding
        // "Colorado" if its colour part is this entry's code.
        bool usa = !v.isEmpty() && guardado.compare(v, Qt::CaseInsensitive) == 0;
        if (!usa && id.count(u'|') == 3) {
            const PartesVariante p = CatalogoTallesColores::partes(id);
            usa = mismoCodigo(talle ? p.talle : p.color, cod);
        }
        if (usa)
            codigos << id;
    }
    hijos.Close();
    for (const QString& id : std::as_const(codigos))
        sentencias << QStringLiteral("UPDATE V_TARMENO SET ") + columna + QStringLiteral(" = ") + DB_Dll::Comillas(n)
                          + QStringLiteral(" WHERE IDARTICULO = ")
                          + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(id));

    // Cleared so that the first error found after a failure belongs to this transaction.
    db.gCnn().Errors().clear();
    // Every renamed item as one batch per point of sale, kept pending in
    // the same transaction as the rename.
    ModGruposEmp::LoteCorrida envio;
    bool ok = false;
    {
        ModGruposEmp::TramoLote tramo(envio);
        ok = EjecutaTodoONada(db, sentencias, false, [&] {
            for (const QString& id : std::as_const(codigos))
                envio.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")},
                             {CatalogoTallesColores::codigoArticulo(id)}, {columna});
            envio.Guarda();
        });
        // The stretch is confirmed only once the transaction has succeeded, and Envia runs later
        // still, so nothing is sent for a rename that did not take place.
        if (ok)
            tramo.Confirmado();
    }
    // Keys were renamed behind the settings' cache.
    ModGlobal::BorraCacheCfg(QString());
    // The fixed text covers a failure that left nothing in the error list.
    if (!ok) {
        const auto& errores = db.gCnn().Errors();
        return errores.empty() ? QStringLiteral("No se pudo grabar el cambio de nombre.") : errores.front().description;
    }
    try {
        envio.Envia();
    } catch (const ProgramaTerminado&) {
        // The end of the program must keep travelling upwards; the catch-all below would swallow
        // it.
        throw;
    } catch (...) {
        // The target's failure is its own to report; the rename stands.
    }
    if (cambiados)
        *cambiados = codigos;
    return QString();
}

// The query gathers candidates and the loop confirms them by name or by code. A failed read gives
// NoLeida rather than Libre, so a caller does not take an entry as free when the items could not
// be examined.
Uso uso(const CatalogoTallesColores& c, Tipo t, const QString& nombre, const QString& codigo)
{
    const QString n = nombre.trimmed();
    const QString cod = codigo.trimmed();
    const QString columna = t == Tipo::Talle ? QStringLiteral("TALLEDEFAULT") : QStringLiteral("COLORDEFAULT");
    QString sql = QStringLiteral("SELECT IDARTICULO, ") + columna + QStringLiteral(" FROM V_TARMENO WHERE UPPER(LTRIM(RTRIM(")
                  + columna + QStringLiteral("))) = ") + DB_Dll::Comillas(n.toUpper());
    if (t == Tipo::Color)
        sql += QStringLiteral(" OR UPPER(IDARTICULO) LIKE '%|") + ConsultaLike::textoLike(n.toUpper())
               + QStringLiteral("%'");
    if (!cod.isEmpty())
        sql += QStringLiteral(" OR IDARTICULO LIKE '%|%|%") + ConsultaLike::textoLike(cod) + QStringLiteral("%'");
    AdoRecordset rs;
    c.db().AbrirRecordset(sql, rs);
    if (!rs.isOpen())
        return Uso::NoLeida;
    const QString marca = u'|' + n.toUpper();
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString id = texto(rs, 0);
        if (texto(rs, 1).compare(n, Qt::CaseInsensitive) == 0)
            return Uso::Usada;
        // A colour's name may also stand in the item's code. Only its beginning after a bar is
        // compared, so "ROJO" counts as used by "A1|ROJO OSCURO", which errs on the side of
        // keeping the entry.
        if (t == Tipo::Color && id.toUpper().contains(marca))
            return Uso::Usada;
        if (id.count(u'|') < 3)
            continue;
        const PartesVariante p = CatalogoTallesColores::partes(id);
        // With a blank cod this never matches, and only the names decide.
        if (mismoCodigo(t == Tipo::Talle ? p.talle : p.color, cod))
            return Uso::Usada;
    }
    return Uso::Libre;
}

// Deletes by key, so a name that is not stored is no error. The settings cache is dropped whatever
// the result, because the row was removed without going through it.
QString elimina(DB_Dll& db, Tipo t, const QString& nombre)
{
    const QString error = ejecuta(db, QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ")
                                          + DB_Dll::Comillas(prefijo(t) + nombre.trimmed()));
    ModGlobal::BorraCacheCfg(QString());
    return error;
}

// Returns the text to use, storing it first if it is new. Blank input and a failed write both
// return an empty string, and only error tells them apart. A prefix of neither catalogue returns
// the trimmed text with nothing stored.
QString altaCatalogo(const CatalogoTallesColores& c, const QString& prefijoClave, const QString& texto,
                     QString* error, bool* creada)
{
    if (error)
        error->clear();
    if (creada)
        *creada = false;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QString();
    // Leaves before alta, which would replace an existing colour's auxiliary value with the
    // default passed below.
    if (existe(prefijoClave + t))
        return t;
    Tipo tipo;
    if (prefijoClave == prefijo(Tipo::Talle))
        tipo = Tipo::Talle;
    else if (prefijoClave == prefijo(Tipo::Color))
        tipo = Tipo::Color;
    else
        return t;
    const QString e = alta(c, tipo, t, kBlancoEdicioncatalogo, creada);
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return QString();
    }
    return t;
}

}  // namespace EdicionCatalogo
