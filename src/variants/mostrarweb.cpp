#include "variants/mostrarweb.h"

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/grabacionvariantes.h"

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
    const QStringList escritas = filas(db, padre);
    AdoConnection& cn = db.gCnn();
    cn.Errors().clear();
    db.EjecutaConsultaSQL(sentencia(padre, mostrar));
    if (!cn.Errors().empty())
        return cn.Errors().front().description;
    std::vector<GrabacionVariantes::FilaLote> lote;
    for (const QString& c : escritas) {
        GrabacionVariantes::FilaLote f;
        f.codigo = CatalogoTallesColores::codigoArticulo(c);
        f.existe = true;
        f.escrita = true;
        lote.push_back(f);
    }
    GrabacionVariantes::replica(lote);
    return QString();
}

}  // namespace MostrarWeb
