/*
 * Builds the SQL texts that store an item's unit equivalences in S_TA_EQUIV and leaves running
 * them to the caller; only CopiaGenerales reads the database. Sentencias and CopiaGenerales form
 * item codes at width 25 and unit codes at width 4 through the same helper, so that conditions and
 * written values match. CambioUnidad builds nothing: it records in the shared state whether a
 * stored item's unit moved.
 */
#include "item/equivalenciasgrabacion.h"

#include "core/stock.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "item/estadoarticulo.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace EquivalenciasGrabacion {

namespace {
// The result goes into a statement as it stands, so callers add no quotes of their own.
QString Codigo(const QString& texto, int ancho)
{
    return DB_Dll::Comillas(Utilidades::FormateaCodigo(texto.trimmed(), ancho));
}

// The zero test reads the text the way the written value does.
QString Coeficiente(const QString& texto)
{
    const Currency c = Utilidades::TextoACur(texto);
    // The number stands unquoted in VALUES, so the parsed amount is written, not the typed text.
    return c == Currency() ? u"1"_s : c.toString();
}

// Takes values already quoted and ends in a blank so that the INSERT can follow directly. The test
// runs with the statement, so it also sees rows inserted just before it.
QString Existe(const QString& articulo, const QString& unidad, const QString& equivalente)
{
    return u"IF NOT EXISTS(SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = "_s + articulo + u" AND IDUNIDAD = "_s + unidad
           + u" AND IDUNIDAD_EQUIV = "_s + equivalente + u" ) "_s;
}
}  // namespace

// Each DELETE comes before its INSERT, so saving again replaces the row. When two boxes hold the
// same unit, the second DELETE removes the first box's row and the last coefficient stays.
QStringList Sentencias(const Unidades& u)
{
    const QString articulo = Codigo(u.codigo, 25);
    const QString propia = Codigo(u.unidad, 4);
    QStringList s;
    for (size_t i = 0; i < u.otras.size(); ++i) {
        const OtraUnidad& o = u.otras[i];
        if (o.unidad.compare(u.unidad, Qt::CaseInsensitive) == 0 || o.unidad.trimmed().isEmpty())
            continue;
        const QString otra = Codigo(o.unidad, 4);
        s << u"DELETE FROM S_TA_EQUIV WHERE IDARTICULO = "_s + articulo + u" AND IDUNIDAD_EQUIV = "_s + propia
                 + u" AND IDUNIDAD = "_s + otra;
        const QString cabecera = i < 3 ? u"INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) "_s
                                       : u"INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) "_s;
        s << cabecera + u"VALUES ("_s + articulo + u","_s + propia + u","_s + otra + u","_s + Coeficiente(o.coeficiente)
                 + u")"_s;
    }
    s << Stock::SentenciaUnidadPropia(articulo, propia);
    return s;
}

void CambioUnidad(EstadoArticulo& e, const QString& unidad)
{
    // An item that is not a stored one has no earlier unit to compare; mUnidadNueva keeps its old
    // value here.
    if (!e.mModificacion) {
        e.mCambioUnidad = false;
        return;
    }
    e.mUnidadNueva = Utilidades::FormateaCodigo(unidad, 4);
    e.mCambioUnidad = e.mUnidadNueva.compare(e.mUnidadOriginal, Qt::CaseInsensitive) != 0;
}

QStringList CopiaGenerales(const QString& codigo, const QString& unidad)
{
    const QString articulo = Codigo(codigo, 25);
    const QString propia = Codigo(unidad, 4);
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // Closes the recordset on every way out, exceptions included. Declared after rs, it is
    // destroyed while rs still exists.
    struct Cierre {
        DB_Dll& db;
        AdoRecordset& rs;
        ~Cierre() { db.CierraRecordset(rs); }
    } cierre{db, rs};
    QString sql = u"SELECT IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE FROM S_TA_EQUIV WHERE (IDARTICULO <> "_s + articulo
                  + u" AND IDUNIDAD="_s + propia + u" AND PARATODOS=1) OR (IDARTICULO <> "_s + articulo
                  + u" AND IDUNIDAD_EQUIV="_s + propia + u" AND PARATODOS=1) GROUP BY IDUNIDAD,IDUNIDAD_EQUIV,COEFICIENTE"_s;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    QStringList s;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString uno = rs.Fields(u"IDUNIDAD"_s).Value().toString();
        const QString otro = rs.Fields(u"IDUNIDAD_EQUIV"_s).Value().toString();
        // These calls gather the row's columns in the shared gCamposValores that ArmaSentencia
        // reads, so nothing else may add columns in between.
        ModGlobal::AgregaCampoValor(u"IdArticulo"_s, Utilidades::FormateaCodigo(codigo.trimmed(), 25), u"'"_s, true);
        ModGlobal::AgregaCampoValor(u"IdUnidad"_s, uno, u"'"_s);
        ModGlobal::AgregaCampoValor(u"IDUNIDAD_EQUIV"_s, otro, u"'"_s);
        ModGlobal::AgregaCampoValor(u"Coeficiente"_s, rs.Fields(u"COEFICIENTE"_s).Value(), u"@"_s);
        ModGlobal::AgregaCampoValor(u"PARATODOS"_s, u"1"_s, u"'"_s);
        QStringList una;
        QString condicion;
        ModGlobal::ArmaSentencia(ModGlobal::gCamposValores, una, u"S_TA_EQUIV"_s, false, condicion, false);
        // A blank statement is skipped because the guard alone, an IF with nothing behind it, is
        // not valid SQL.
        for (const QString& sentencia : std::as_const(una))
            if (!sentencia.trimmed().isEmpty())
                s << Existe(articulo, DB_Dll::Comillas(uno), DB_Dll::Comillas(otro)) + sentencia;
    }
    return s;
}

}  // namespace EquivalenciasGrabacion
