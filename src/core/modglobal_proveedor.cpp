/*
 * Finds the cost list that an item of a supplier belongs to, builds the SQL that adds the item
 * there, and asks about large cost changes. SentenciasArticuloListaProveedor only reads the
 * database and returns statements; AgregaArticuloListaProveedor runs them as one batch and turns
 * the connection's errors into the message. The list is settled before the row, because the
 * duplicate check, the guard and the inserted values use its code. The row's values pass through
 * the shared gCamposValores. VerificaCambioCosto stands apart and writes nothing.
 */
#include "core/modglobal_proveedor.h"

#include <QSet>

#include "core/interno.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

using Interno::cierraSinFallas;
using Interno::recorta;

namespace {

// Format(texto, "0000"): a number zero-filled to four digits, any other
// text as it is.
QString cuatroCifras(const QString& texto)
{
    // Four is a minimum width: "45" gives "0045" and "12345" stays whole. Text such as "12A" does
    // not parse, and it comes back untouched, as does a negative number.
    bool ok = false;
    const qlonglong n = recorta(texto).toLongLong(&ok);
    if (!ok || n < 0)
        return texto;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// The first of "LC00" to "LC99" that no supplier cost list uses; "" when
// all are taken.
QString listaLibre(DB_Dll& db)
{
    // The codes in use are read once, then the hundred candidates are tried in memory; with LC00
    // and LC01 taken the answer is "LC02". Trimming and upper-casing matter because the set
    // compares exactly, while the stored code may carry blanks or lower case.
    AdoRecordset rs;
    QString sql = QStringLiteral("SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE TipoLista='C' AND IdLista LIKE 'LC%'");
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    QSet<QString> usadas;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        usadas.insert(recorta(Utilidades::ValorCampo(rs.value(0)).toString()).toUpper());
    cierraSinFallas(db, rs);
    for (int i = 0; i < 100; ++i) {
        const QString codigo = QStringLiteral("LC%1").arg(i, 2, 10, QLatin1Char('0'));
        if (!usadas.contains(codigo))
            return codigo;
    }
    return {};
}

}  // namespace

QStringList SentenciasArticuloListaProveedor(QString& idArticulo, QString& costo, QString& cuentaProveedor,
                                             QString& idArticuloProveedor, QString& idMoneda, QString& mensaje,
                                             bool soloListaPropia)
{
    // Every way out with an empty list means that nothing is to be written. Several arguments are
    // references that get reformatted on the way, so the caller may see them changed even then.
    DB_Dll& db = gDB();
    QString lista, nombre;
    {
        // A supplier that is not found leaves both texts empty, and the search goes on with the
        // rows already stored for the account.
        AdoRecordset rs;
        if (db.ExisteEnTabla(QStringLiteral("VT_PROVEEDORES"), cuentaProveedor, QStringLiteral("Codigo"), &rs, 8,
                             QString(), true)) {
            lista = recorta(Utilidades::ValorCampo(rs.value(QStringLiteral("idLista"))).toString());
            nombre = recorta(Utilidades::ValorCampo(rs.value(QStringLiteral("razon_social"))).toString());
        }
        cierraSinFallas(db, rs);
    }
    // This test stands before the search in earlier rows, since a list found there would not be
    // the supplier's own. Leaving here also keeps the item codes and the account as they came.
    if (soloListaPropia && recorta(lista).isEmpty())
        return {};
    if (lista.isEmpty()) {
        AdoRecordset rs;
        QString sql = QStringLiteral("select top 1 * from V_MA_PRECIOS where cuentaproveedor = ")
            + DB_Dll::Comillas(cuentaProveedor) + QStringLiteral(" and TipoLista = 'C'");
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        if (rs.isOpen() && !rs.EOF_())
            lista = Utilidades::ValorCampo(rs.value(QStringLiteral("idLista"))).toString();
        cierraSinFallas(db, rs);
    }
    // The codes take their fixed widths before they go into any condition or value below, so that
    // the check, the guard and the insert all name the same row.
    lista = Utilidades::FormateaCodigo(recorta(lista), 4);
    idArticulo = Utilidades::FormateaCodigo(recorta(idArticulo), 25);
    idArticuloProveedor = Utilidades::FormateaCodigo(recorta(idArticuloProveedor), 25);
    cuentaProveedor = recorta(cuentaProveedor);

    QString cabecera;
    if (recorta(lista).isEmpty()) {
        // A new list: the last four characters of the account, or the first
        // free "LCnn" code when a list has that code already.
        const QString propia = cuentaProveedor.right(4);
        AdoRecordset rs;
        QString sql = QStringLiteral("SELECT * FROM V_MA_PRECIOSCAB WHERE TipoLista='C' AND IdLista=")
            + DB_Dll::Comillas(propia);
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        const bool existe = rs.isOpen() && !rs.EOF_();
        cierraSinFallas(db, rs);
        // An account ending in "0457" gets list "0457"; if a cost list has that code already, the
        // first free one from "LC00" on is used. An empty answer from listaLibre ends in the
        // message below.
        lista = existe ? listaLibre(db) : cuatroCifras(propia);
        if (recorta(lista).isEmpty()) {
            mensaje = QStringLiteral("No queda un codigo libre para una lista nueva del proveedor ") + cuentaProveedor;
            return {};
        }
        lista = Utilidades::FormateaCodigo(lista, 4);
        // The header is guarded again inside the statement, because another station may create the
        // list between the check above and the moment the batch runs.
        cabecera = QStringLiteral("IF NOT EXISTS (SELECT * FROM V_MA_PRECIOSCAB WHERE TipoLista='C' AND IdLista=")
            + DB_Dll::Comillas(lista) + QStringLiteral(") INSERT INTO V_MA_PRECIOSCAB (IDLISTA,NOMBRE,TIPOLISTA) VALUES (")
            + DB_Dll::Comillas(lista) + QLatin1Char(',') + DB_Dll::Comillas(nombre) + QStringLiteral(",'C')");
    }

    // One condition serves both the check that follows and the guard in the final statement. It
    // starts with a blank because it is joined directly after WHERE.
    const QString condicion = QStringLiteral(" IDLISTA=") + DB_Dll::Comillas(lista)
        + QStringLiteral(" AND TipoLista='C' AND CUENTAPROVEEDOR=") + DB_Dll::Comillas(cuentaProveedor)
        + QStringLiteral(" and idarticulo=") + DB_Dll::Comillas(idArticulo);
    // This check exists to give the operator a reason. The guard in the statement covers a row
    // added later, but it skips the insert silently.
    if (db.ExisteEnTabla(QStringLiteral("V_MA_PRECIOS"), idArticulo, QStringLiteral("IdArticulo"), nullptr, 8, condicion,
                         true)) {
        mensaje = QStringLiteral("El articulo ya existe en la lista ") + recorta(lista) + QStringLiteral(" del proveedor ")
            + cuentaProveedor;
        return {};
    }

    const QString q = QStringLiteral("'");
    // The pairs gather in gCamposValores until ArmaSentencia takes them, so no other statement may
    // be assembled in between.
    AgregaCampoValor(QStringLiteral("IDLISTA"), lista, q, true);
    AgregaCampoValor(QStringLiteral("NOMBRE"), nombre, q);
    AgregaCampoValor(QStringLiteral("IDARTICULO"), idArticulo, q);
    AgregaCampoValor(QStringLiteral("CONIVA"), 0, QStringLiteral("@"));
    AgregaCampoValor(QStringLiteral("TIPOLISTA"), QStringLiteral("C"), q);
    AgregaCampoValor(QStringLiteral("COSTO"), costo, QStringLiteral("@"));
    // No currency chosen: NULL, as the item's own list rows store it.
    if (recorta(idMoneda).isEmpty())
        AgregaCampoValor(QStringLiteral("IDMONEDA"), Nulo(), q);
    else
        AgregaCampoValor(QStringLiteral("IDMONEDA"), Utilidades::FormateaCodigo(idMoneda, 4), q);
    AgregaCampoValor(QStringLiteral("CUENTAPROVEEDOR"), cuentaProveedor, q);
    AgregaCampoValor(QStringLiteral("IDARTICULOPROVEEDOR"), idArticuloProveedor, q);
    QStringList sentencias;
    QString sinCondicion;
    ArmaSentencia(gCamposValores, sentencias, QStringLiteral("V_MA_PRECIOS"), false, sinCondicion);
    // Of the statements assembled the last one that is not blank is kept as the row's insert; with
    // none, not even a new header is returned.
    QString fila;
    for (const QString& s : sentencias)
        if (!recorta(s).isEmpty())
            fila = s;
    if (fila.isEmpty())
        return {};
    QStringList r;
    if (!cabecera.isEmpty())
        r << cabecera;
    // The header, when there is one, goes before the row, so the list exists by the time its first
    // item is added.
    r << QStringLiteral("IF NOT EXISTS (SELECT * FROM V_MA_PRECIOS WHERE") + condicion + QStringLiteral(") ") + fila;
    return r;
}

bool AgregaArticuloListaProveedor(QString& idArticulo, QString& costo, QString& cuentaProveedor,
                                  QString& idArticuloProveedor, QString& idMoneda, QString& mensaje,
                                  bool soloListaPropia)
{
    const QStringList sentencias = SentenciasArticuloListaProveedor(idArticulo, costo, cuentaProveedor,
                                                                    idArticuloProveedor, idMoneda, mensaje,
                                                                    soloListaPropia);
    if (sentencias.isEmpty())
        return false;
    // Header and row in one batch: a refused row takes the new header back
    // with it.
    DB_Dll& db = gDB();
    long filas = 0;
    QString lote = sentencias.join(QStringLiteral("\r\n"));
    db.EjecutaConsultaSQL(lote, filas, nullptr);
    // Success is judged by the connection's error collection alone. The row count is not
    // consulted, so a batch whose guards skipped the insert still answers "OK".
    const auto& errores = db.gCnn().Errors();
    if (errores.empty()) {
        mensaje = QStringLiteral("OK");
        return true;
    }
    mensaje = errores.front().description;
    return false;
}

void VerificaCambioCosto(Currency& costoAnterior, QString& costoNuevo, bool& cancelar, const QString&)
{
    const QString configurado = Cfg(QStringLiteral("cfgVerificaCambioCosto"));
    // A setting that is empty or not a number reads as 0 and turns the check off.
    const double porcentaje = Vb::Val(configurado);
    if (!(porcentaje > 0))
        return;
    bool sube = false, baja = false;
    try {
        // With a previous cost of 100 and 10 percent the margin is 10: 110 and 90 pass without a
        // question, 110.01 and 89.99 ask.
        const Currency diferencia = Currency::fromDouble(costoAnterior.toDouble() * porcentaje / 100.0);
        Currency nuevo;
        try {
            nuevo = Utilidades::TextoACur(costoNuevo);
        } catch (const std::exception&) {
            // a number out of range counts as no number
        }
        // The second comparison matters when the previous cost is negative, as the margin is then
        // negative too: at -100 and 10 percent the bounds cross at -110 and -90, and an unchanged
        // -100 would otherwise count as a change.
        sube = nuevo > costoAnterior + diferencia && nuevo > costoAnterior;
        baja = nuevo < costoAnterior - diferencia && nuevo < costoAnterior;
    } catch (const std::exception&) {
        return;   // bounds out of range: nothing to compare with
    }
    if (!sube && !baja)
        return;
    const QString crlf = QStringLiteral("\r\n");
    const QString texto = QStringLiteral("El costo a actualizar difiere mas de ") + configurado
        + QStringLiteral("% del costo anterior.") + crlf + QStringLiteral("Desea confirmar la modificacion?") + crlf
        + QStringLiteral("Costo Actual : ") + Vb::CStr(costoAnterior) + crlf + QStringLiteral("Costo Informado : ")
        + costoNuevo;
    // Only No touches `cancelar`, and it is not reset here, so the caller must bring it in as
    // false.
    if (operador().msgBox(texto, Msg::YesNo | Msg::Information, QStringLiteral("Aviso")) == Msg::No)
        cancelar = true;
}

}  // namespace ModGlobal
