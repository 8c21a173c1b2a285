/*
 * Makes a new parent by copying the row of an existing one inside the database. The typed code and
 * description are checked first, then the table's columns are read at run time and turned into one
 * INSERT ... SELECT, so a column added to the table is copied without a change here. Preparing
 * only returns the statement; creating runs it and, if that succeeds, hands the new code to
 * replication.
 */
#include "variants/padrenuevo.h"

#include <memory>

#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/edicioncatalogo.h"
#include "variants/grabacionvariantes.h"

namespace PadreNuevo {

namespace {

// Columns the new row gets a value of its own for, by upper-cased name.
QString valorPropio(const QString& columna, const QString& codigo, const QString& descripcion)
{
    // An empty return means that the column is copied from the base item. A blank value must
    // therefore be given as SQL text, two quotes or NULL, which is not an empty string here.
    const QString c = columna.trimmed().toUpper();
    if (c == QLatin1String("IDARTICULO"))
        return DB_Dll::Comillas(codigo);
    if (c == QLatin1String("DESCRIPCION"))
        return DB_Dll::Comillas(descripcion);
    if (c == QLatin1String("CODIGOBARRA") || c == QLatin1String("SEXODEFAULT") || c == QLatin1String("TALLEDEFAULT")
        || c == QLatin1String("COLORDEFAULT") || c == QLatin1String("PRESENTACION"))
        return QStringLiteral("''");
    if (c == QLatin1String("PROCEDENCIA") || c == QLatin1String("CODIGOBARRADUN") || c == QLatin1String("CODIGOBARRA1")
        || c == QLatin1String("CODIGOBARRA2") || c == QLatin1String("CODIGOBARRA3")
        || c == QLatin1String("CODIGOBARRA4"))
        return QStringLiteral("NULL");
    return QString();
}

// The condition matches no row but the recordset still carries its field names. A failed read
// gives an empty list, which prepara reports as an error.
QStringList columnasArticulos(DB_Dll& db)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE 1 = 0"), rs);
    QStringList r;
    for (int i = 0; rs.isOpen() && i < rs.fieldCount(); ++i)
        r << rs.Fields(i).Name;
    return r;
}

}  // namespace

bool resuelve(const QString& codigo, QString* id, QString* descripcion)
{
    QString c = codigo;
    std::shared_ptr<AdoRecordset> rs;
    bool soloLectura = true, directo = false;
    QString desc, cuenta, unidad, lista, lote, comprobante;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    if (c.trimmed().isEmpty()
        || !ModGlobal::ExisteArticulo(c, rs, soloLectura, directo, desc, cuenta, unidad, lista, cantidad, precio,
                                      lote, comprobante, aviso))
        return false;
    // The stored code and description come from the row found. When the item exists but no row is
    // open, the code used in the search is given instead and the description is left as the caller
    // had it.
    if (rs && rs->isOpen() && !rs->EOF_()) {
        if (id)
            *id = Utilidades::ValorCampo(rs->value(QStringLiteral("IDARTICULO"))).toString().trimmed();
        if (descripcion)
            *descripcion = Utilidades::ValorCampo(rs->value(QStringLiteral("DESCRIPCION"))).toString().trimmed();
    } else if (id) {
        *id = c.trimmed();
    }
    return true;
}

QString sentencia(const QStringList& columnas, const QString& base, const QString& codigo,
                  const QString& descripcion)
{
    // Both lists grow in step, since the INSERT pairs them by position. Columns ID, IDARTICULO and
    // UNIDAD give (IDARTICULO, UNIDAD) filled from the quoted new code and UNIDAD of the base row.
    QStringList destino, origen;
    for (const QString& col : columnas) {
        // The identity numbers itself.
        if (col.trimmed().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        destino << col;
        const QString propio = valorPropio(col, codigo, descripcion);
        origen << (propio.isEmpty() ? col : propio);
    }
    return QStringLiteral("INSERT INTO V_TARMENO (") + destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ")
           + origen.join(QStringLiteral(", ")) + QStringLiteral(" FROM V_TARMENO WHERE IDARTICULO = ")
           + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(base));
}

Resultado prepara(DB_Dll& db, const QString& base, const QString& codigo, const QString& descripcion,
                  QString* insercion)
{
    Resultado r;
    const QString c = codigo.trimmed();
    const QString d = descripcion.trimmed();
    if (c.isEmpty()) {
        r.estado = Resultado::SinCodigo;
        return r;
    }
    if (d.isEmpty()) {
        r.estado = Resultado::SinDescripcion;
        return r;
    }
    QString idBase;
    // The base goes through the resolver too, so the statement copies from the stored code even if
    // the text given was another code of the item.
    if (!resuelve(base, &idBase)) {
        r.estado = Resultado::SinBase;
        return r;
    }
    // The resolver also knows barcodes and supplier codes, so a new code equal to one of those is
    // refused as existing.
    if (resuelve(c)) {
        r.estado = Resultado::Existe;
        return r;
    }
    const QStringList columnas = columnasArticulos(db);
    if (columnas.isEmpty()) {
        r.estado = Resultado::Error;
        r.error = QStringLiteral("No se pudo leer la tabla de articulos.");
        return r;
    }
    // Creado is set before anything is written; a caller that runs the statement itself has to
    // deal with its failure, as crea does below.
    r.estado = Resultado::Creado;
    r.codigo = CatalogoTallesColores::codigoArticulo(c);
    if (insercion)
        *insercion = sentencia(columnas, idBase, r.codigo, d);
    return r;
}

Resultado crea(DB_Dll& db, const QString& base, const QString& codigo, const QString& descripcion)
{
    QString insercion;
    Resultado r = prepara(db, base, codigo, descripcion, &insercion);
    if (r.estado != Resultado::Creado)
        return r;
    r.error = EdicionCatalogo::ejecuta(db, insercion);
    // The code is emptied again, so that it is filled only together with Creado.
    if (!r.error.isEmpty()) {
        r.estado = Resultado::Error;
        r.codigo.clear();
        return r;
    }
    // Reached only after the row was stored, so no code is replicated for an item that does not
    // exist.
    GrabacionVariantes::FilaLote fila;
    fila.codigo = r.codigo;
    fila.escrita = true;
    GrabacionVariantes::replica({fila});
    return r;
}

}  // namespace PadreNuevo
