/*
 * Reads the rows that hang from one item out of the database and turns them into plain structs.
 * The Sentencia functions only build SQL text and expect the code already in its 25-character
 * form, which the reading methods produce with FormateaCodigo before calling them. Lee runs the
 * statements one after another through a single recordset, while LeeInsumos and LeeCategorias each
 * open their own and let errors out as exceptions. The attempts of all three add to the same
 * counter, enviadas_.
 */
#include "item/lectorarticulo.h"

#include "data/db_dll.h"
#include "platform/utilidades.h"

namespace {

// Gives the code as a quoted SQL literal. The statements are built by joining text, so a code has
// to pass through here before it goes into one.
QString claveLectorarticulo(const QString& codigo) { return DB_Dll::Comillas(codigo); }

QString textoLectorarticulo(AdoRecordset& rs, const char* campo)
{
    return Utilidades::ValorCampo(rs.value(QString::fromLatin1(campo))).toString();
}

// Reads from the current row to the end and leaves the recordset there, still open. A recordset
// that did not open gives an empty vector, so the result alone does not tell a failure from an
// item without supplies.
std::vector<InsumoFicha> insumosDe(AdoRecordset& rs)
{
    std::vector<InsumoFicha> r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        InsumoFicha i;
        i.idArticuloInsumo = textoLectorarticulo(rs, "IdArticuloInsumo");
        i.descripcion = textoLectorarticulo(rs, "Descripcion");
        i.idUnidadInsumo = textoLectorarticulo(rs, "IdUnidadInsumo");
        // Kept as the raw variant, so a null quantity stays distinct from zero. The cost on the
        // next line is converted to an amount at once.
        i.cantidad = rs.value(QStringLiteral("Cantidad"));
        i.costo = Utilidades::ValorACur(rs.value(QStringLiteral("Costo")));
        i.clasePr = textoLectorarticulo(rs, "ClasePR").trimmed();
        r.push_back(std::move(i));
    }
    return r;
}

}  // namespace

LectorArticulo::LectorArticulo(DB_Dll& db) : db_(db) {}

// Supplies with the description and cost of each supply item.  Rows come in
// the order of the table's key.  The supply's code (varchar) is compared as
// the item code's type, which every engine can match through its index.
QString LectorArticulo::SentenciaInsumos(const QString& codigo)
{
    // The left join keeps a supply line whose item is not in V_TARMENO; its description and cost
    // then come back null.
    return QStringLiteral("SELECT v_ma_insumos.*, V_TARMENO.DESCRIPCION AS Descripcion, V_TARMENO.COSTO AS Costo "
                          "FROM V_MA_INSUMOS LEFT JOIN V_TARMENO ON CAST(V_MA_INSUMOS.IdArticuloInsumo AS char(25)) = V_Tarmeno.IDARTICULO "
                          "WHERE V_MA_INSUMOS.idarticulo = ")
         + claveLectorarticulo(codigo) + QStringLiteral(" ORDER BY V_MA_INSUMOS.IdArticuloInsumo");
}

std::vector<InsumoFicha> LectorArticulo::LeeInsumos(const QString& codigo)
{
    // Counted before the connection check, so an attempt that throws for lack of a connection is
    // in the total too.
    ++enviadas_;
    if (!db_.AsegurarConexion())
        throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
    AdoRecordset rs;
    rs.CursorLocation = 3;
    // Opened directly instead of through AbrirRecordset as Lee does, so a failure here reaches the
    // caller as an exception.
    rs.Open(db_.SS_TSinonimos(SentenciaInsumos(Utilidades::FormateaCodigo(codigo.trimmed(), 25))), &db_.gCnn(), 0, 1,
            -1);
    return insumosDe(rs);
}

QStringList LectorArticulo::LeeCategorias(const QString& codigo)
{
    ++enviadas_;
    if (!db_.AsegurarConexion())
        throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
    AdoRecordset rs;
    rs.CursorLocation = 3;
    rs.Open(db_.SS_TSinonimos(SentenciaCategorias(Utilidades::FormateaCodigo(codigo.trimmed(), 25))), &db_.gCnn(), 0,
            1, -1);
    // Only the codes are kept, in the statement's IDCATEGORIA order; the joined description is
    // read by Lee alone.
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << textoLectorarticulo(rs, "IDCATEGORIA");
    return r;
}

QString LectorArticulo::SentenciaCategorias(const QString& codigo)
{
    return QStringLiteral("SELECT V_MA_ARTCATREL.IDCATEGORIA AS IDCATEGORIA, V_TA_CATEGORIAARTICULO.DESCRIPCION AS DESCRIPCION "
                          "FROM V_MA_ARTCATREL LEFT JOIN V_TA_CATEGORIAARTICULO "
                          "ON V_TA_CATEGORIAARTICULO.IDCATEGORIA = V_MA_ARTCATREL.IDCATEGORIA "
                          "WHERE V_MA_ARTCATREL.IDARTICULO = ")
         + claveLectorarticulo(codigo) + QStringLiteral(" ORDER BY V_MA_ARTCATREL.IDCATEGORIA");
}

QString LectorArticulo::SentenciaTareas(const QString& codigo)
{
    // TAREACATALOGO repeats the task code from the catalogue side of the left join. It is null
    // exactly when the catalogue has no such task, which is how Lee sets enCatalogo.
    return QStringLiteral("SELECT V_MA_INSUMOSTAREAS.IDTAREA AS IDTAREA, V_MA_INSUMOSTAREAS.DESCRIPCION AS DESCRIPCION, "
                          "V_MA_INSUMOSTAREAS.MINUTOS AS MINUTOS, V_MA_INSUMOSTAREAS.SEGUNDOS AS SEGUNDOS, "
                          "v_ta_tareas.IDTAREA AS TAREACATALOGO, v_ta_tareas.VALORCOSTO AS VALORCOSTO "
                          "FROM V_MA_INSUMOSTAREAS LEFT JOIN v_ta_tareas ON v_ta_tareas.IDTAREA = V_MA_INSUMOSTAREAS.IDTAREA "
                          "WHERE V_MA_INSUMOSTAREAS.idarticulo = ")
         + claveLectorarticulo(codigo) + QStringLiteral(" ORDER BY V_MA_INSUMOSTAREAS.IDTAREA, V_MA_INSUMOSTAREAS.Renglon");
}

QString LectorArticulo::SentenciaEquivalencias(const QString& codigo)
{
    return QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = ")
         + claveLectorarticulo(codigo);
}

QString LectorArticulo::SentenciaDepositos(const QString& codigo)
{
    // An aggregate without GROUP BY returns one row even when nothing matches: an item without
    // depot rows gives Filas 0 and, through isnull, 0 for both sums.
    return QStringLiteral("select count(*) as Filas, isnull(sum (minimo),0) as Minimo, isnull(sum (Maximo),0) as Maximo "
                          "from V_TA_DEPOSITO_MM where idarticulo=")
         + claveLectorarticulo(codigo);
}

// Sends five statements, or four without the supplies. Each block is independent, so a kind that
// cannot be read stays empty and the following ones are still tried.
FichaArticulo LectorArticulo::Lee(const QString& codigo, bool conInsumos)
{
    FichaArticulo f;
    f.idArticulo = Utilidades::FormateaCodigo(codigo.trimmed(), 25);
    AdoRecordset rs;
    // Every statement shares rs, so a block must finish with its rows before the next call to abre
    // replaces them.
    auto abre = [&](const QString& sql) {
        ++enviadas_;
        db_.AbrirRecordset(sql, rs);
        return rs.isOpen();
    };

    // The flag is tested first, so with conInsumos false the statement is neither sent nor
    // counted.
    if (conInsumos && abre(SentenciaInsumos(f.idArticulo)))
        f.insumos = insumosDe(rs);
    if (abre(SentenciaCategorias(f.idArticulo))) {
        for (; !rs.EOF_(); rs.MoveNext())
            f.categorias.push_back({textoLectorarticulo(rs, "IDCATEGORIA"), textoLectorarticulo(rs, "DESCRIPCION").trimmed()});
    }
    if (abre(SentenciaTareas(f.idArticulo))) {
        for (; !rs.EOF_(); rs.MoveNext()) {
            TareaFicha t;
            t.idTarea = textoLectorarticulo(rs, "IDTAREA");
            t.descripcion = textoLectorarticulo(rs, "DESCRIPCION");
            t.minutos = rs.value(QStringLiteral("MINUTOS"));
            t.segundos = rs.value(QStringLiteral("SEGUNDOS"));
            t.enCatalogo = !rs.value(QStringLiteral("TAREACATALOGO")).isNull();
            t.valorCosto = Utilidades::ValorACur(rs.value(QStringLiteral("VALORCOSTO")));
            f.tareas.push_back(std::move(t));
        }
    }
    if (abre(SentenciaEquivalencias(f.idArticulo))) {
        for (; !rs.EOF_(); rs.MoveNext())
            f.equivalencias.push_back({textoLectorarticulo(rs, "IDUNIDAD"), textoLectorarticulo(rs, "IDUNIDAD_EQUIV"),
                                       rs.value(QStringLiteral("COEFICIENTE"))});
    }
    if (abre(SentenciaDepositos(f.idArticulo)) && !rs.EOF_()) {
        f.filasDeposito = int(Utilidades::ValorACur(rs.value(QStringLiteral("Filas"))).toInt64());
        f.minimoDepositos = rs.value(QStringLiteral("Minimo"));
        f.maximoDepositos = rs.value(QStringLiteral("Maximo"));
    }
    db_.CierraRecordset(rs);
    return f;
}
