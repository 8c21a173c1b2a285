#include "variants/mostrarweb.h"

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"

namespace MostrarWeb {

namespace {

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

QString graba(DB_Dll& db, const QString& padre, bool mostrar)
{
    AdoConnection& cn = db.gCnn();
    cn.Errors().clear();
    db.EjecutaConsultaSQL(sentencia(padre, mostrar));
    return cn.Errors().empty() ? QString() : cn.Errors().front().description;
}

}  // namespace MostrarWeb
