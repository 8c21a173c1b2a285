/*
 * Builds, as text, the SQL that replaces an item's stored supplies and tasks with the rows of two
 * grids; nothing here runs it. Each list starts with a DELETE followed by its INSERTs, so the
 * statements must be run in the order returned. The item code goes through the same formatting in
 * the DELETE and in the INSERTs, which keeps both on the same key.
 */
#include "item/insumosgrabacion.h"

#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "pricing/grilla.h"

using namespace Qt::StringLiterals;

namespace InsumosGrabacion {

namespace {
// A code cell in the form of its column, as a literal.
QString CodigoInsumosgrabacion(const QString& texto, int ancho)
{
    return DB_Dll::Comillas(Utilidades::FormateaCodigo(texto.trimmed(), ancho));
}

// A number cell as a plain number ("." as separator); no number is 0.
QString Numero(const QString& texto)
{
    // The conversion also protects the statement: a decimal comma left in the text would split one
    // number into two entries of the VALUES list.
    return Utilidades::TextoACur(texto).toString();
}

// A line's price class: an empty cell is no class (Null), as the line was
// read, so that saving a bill leaves its untouched lines as they stood.
QString Clase(const QString& texto)
{
    return texto.trimmed().isEmpty() ? u"NULL"_s : Numero(texto);
}
}  // namespace

QStringList Sentencias(const QString& codigo, const GrillaTexto& insumos, const GrillaTexto& tareas)
{
    // `conClase` keeps its default of false here, so this path writes no CLASEPR column.
    return SentenciasInsumos(codigo, insumos) + SentenciasTareas(codigo, tareas);
}

QStringList SentenciasInsumos(const QString& codigo, const GrillaTexto& insumos, bool conClase)
{
    const QString articulo = CodigoInsumosgrabacion(codigo, 25);
    QStringList s;
    // Issued even when the grid has no rows below its titles, in which case the item ends up with
    // no supplies.
    s << u"DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = "_s + articulo;
    for (int f = 1; f < insumos.Rows(); ++f) {
        const QString cantidad = insumos.TextMatrix(f, 3);
        QString insumo = insumos.TextMatrix(f, 0);
        // A row skipped here is also gone from the table, since the DELETE has already covered it.
        if (insumo.trimmed().isEmpty() || Utilidades::TextoACur(cantidad) <= Currency())
            continue;
        // The cell is compared untrimmed, so only a bare "*" takes the description: with "Flete"
        // in column 1 the code becomes "*Flete".
        if (conClase && insumo == u"*"_s)
            insumo += insumos.TextMatrix(f, 1).trimmed();
        const QString unidad = CodigoInsumosgrabacion(insumos.TextMatrix(f, 2), 4);
        // The class column is read only if the grid has more than five columns; a narrower grid
        // stores NULL, just as a blank cell does.
        if (conClase)
            s << u"INSERT INTO V_MA_INSUMOS (IDARTICULO,IDUNIDADinsumo,IDARTICULOINSUMO,CANTIDAD,CLASEPR) VALUES ("_s
                     + articulo + u","_s + unidad + u","_s + CodigoInsumosgrabacion(insumo, 25) + u","_s + Numero(cantidad) + u","_s
                     + Clase(insumos.Cols() > 5 ? insumos.TextMatrix(f, 5) : QString()) + u")"_s;
        else
            s << u"INSERT INTO V_MA_INSUMOS (IDARTICULO,IDUNIDADinsumo,IDARTICULOINSUMO,CANTIDAD) VALUES ("_s
                     + articulo + u","_s + unidad + u","_s + CodigoInsumosgrabacion(insumo, 25) + u","_s + Numero(cantidad) + u")"_s;
    }
    return s;
}

QStringList SentenciasTareas(const QString& codigo, const GrillaTexto& tareas)
{
    const QString articulo = CodigoInsumosgrabacion(codigo, 25);
    QStringList s;
    s << u"DELETE FROM v_mA_insumostareas WHERE IDARTICULO = "_s + articulo;
    for (int f = 1; f < tareas.Rows(); ++f) {
        // Only the code decides here: a task with zero minutes and seconds is still stored,
        // whereas a supply with no quantity is not.
        if (tareas.TextMatrix(f, 0).trimmed().isEmpty())
            continue;
        s << u"INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO,IDTAREA,DESCRIPCION,MINUTOS,SEGUNDOS) VALUES ("_s + articulo
                 + u","_s + CodigoInsumosgrabacion(tareas.TextMatrix(f, 0), 4) + u","_s
                 + DB_Dll::Comillas(tareas.TextMatrix(f, 1).trimmed()) + u","_s + Numero(tareas.TextMatrix(f, 2))
                 + u","_s + Numero(tareas.TextMatrix(f, 3)) + u")"_s;
    }
    return s;
}

}  // namespace InsumosGrabacion
