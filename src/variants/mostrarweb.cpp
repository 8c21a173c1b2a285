/*
 * Reads and writes the URL1 flag of one parent and its children in V_TARMENO. The read, the UPDATE
 * and the list of codes to replicate all take their rows from one shared WHERE clause, so the
 * three must keep using it to speak of the same items. A save lists the codes, runs the UPDATE and
 * stores the replication pieces as one unit, and sends them only once that has succeeded.
 */
#include "variants/mostrarweb.h"

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "platform/programa.h"
#include "replication/lote.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/grabacionvariantes.h"

namespace MostrarWeb {

namespace {

// The two parts are joined by OR without parentheses, so a caller that adds an AND must first wrap
// the whole condition.
QString condicion(const QString& padre)
{
    return QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(padre))
           + QStringLiteral(" OR ") + CatalogoTallesColores::armaFiltroHijos(padre, true);
}

}  // namespace

Lectura lee(DB_Dll& db, const QString& padre)
{
    Lectura l;
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT URL1 FROM V_TARMENO") + condicion(padre), rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QString t = Utilidades::ValorCampo(rs.value(0)).toString();
        const bool v = ModGlobal::TextoABool(t, false);
        // The first row sets the value and later ones are only compared with it: flags 1, 1, 0
        // give marcado true and mixto true.
        if (!l.hayFilas) {
            l.hayFilas = true;
            l.marcado = v;
        } else if (v != l.marcado) {
            l.mixto = true;
        }
    }
    return l;
}

QString sentencia(const QString& padre, bool mostrar)
{
    return QStringLiteral("UPDATE V_TARMENO SET URL1 = ") + (mostrar ? QStringLiteral("'1'") : QStringLiteral("'0'"))
           + condicion(padre);
}

QStringList filas(DB_Dll& db, const QString& padre)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO") + condicion(padre), rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << Utilidades::ValorCampo(rs.value(0)).toString().trimmed();
    return r;
}

QString graba(DB_Dll& db, const QString& padre, bool mostrar)
{
    // The UPDATE touches only URL1, so it does not change which rows the condition matches and the
    // codes can be listed beforehand.
    const QStringList escritas = filas(db, padre);
    AdoConnection& cn = db.gCnn();
    // Cleared so that the description returned on failure cannot come from an earlier statement.
    cn.Errors().clear();
    // the flag and the pieces that carry its rows to the points of sale,
    // committed together
    ModGruposEmp::LoteCorrida envio;
    bool ok = false;
    {
        ModGruposEmp::TramoLote tramo(envio);
        ok = EjecutaTodoONada(db, {sentencia(padre, mostrar)}, false, [&] {
            for (const QString& c : escritas)
                envio.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")},
                             {CatalogoTallesColores::codigoArticulo(c)});
            envio.Guarda();
        });
        if (ok)
            tramo.Confirmado();
    }
    if (!ok)
        return cn.Errors().empty() ? QStringLiteral("No se pudo grabar la marca de la web.")
                                   : cn.Errors().front().description;
    // The flag is already stored here, so a failed send still returns the empty text that means
    // success; only the end of the program is passed on.
    try {
        envio.Envia();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        // The target's failure is its own to report; the flag stands.
    }
    return QString();
}

}  // namespace MostrarWeb
