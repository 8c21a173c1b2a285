#include "sheet/bajaplanilla.h"

#include <optional>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "media/imagenesarticulo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace BajaPlanilla {

namespace {

constexpr int kLargoUsuario = 50;   // V_MV_PRECIOSHIS.USUARIO

QString donde(const QString& codigo) { return QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::Comillas(codigo); }

struct Abandono {};
// The connection was lost and is back: the item's transaction went with
// it, so the item is deleted again from its start.
struct Reconectado {};

Resultado BorraUnaVez(DB_Dll& db, qint64 id, const Dialogo& dialogo, QString* codigo, TablasArticulo::Motivo* motivo);

bool conexionPerdida(DB_Dll& db)
{
    const AdoConnection& cn = db.gCnn();
    return cn.connectionLost() || !cn.isOpen();
}

// One statement under the dialog: retry and ignore run it again, any other
// answer abandons the item.  A lost connection is told in Spanish first
// (what was kept: this item whole), the driver's text after; retry and
// ignore connect again through the recovery of the data-access class and
// delete the item anew.
template <typename F>
void paso(DB_Dll& db, const Dialogo& dialogo, const QString& codigo, F&& f)
{
    ModGlobal::EjecutaPaso<Abandono>(f, [&](long numero, const QString& descripcion) {
        const bool perdida = conexionPerdida(db);
        const QString texto =
            perdida ? FilaEscrita::ConDetalle(AvisoConexionPerdida(codigo), descripcion) : descripcion;
        const int r = dialogo(numero, texto);
        if (perdida && (r == Msg::Retry || r == Msg::Ignore)) {
            if (db.AsegurarConexion())
                throw Reconectado{};
            throw Abandono{};
        }
        return r == Msg::Ignore ? int(Msg::Retry) : r;
    });
}

}  // namespace

QString UsuarioBaja()
{
    return (Sistema::UsuarioWindows() + QLatin1Char('|') + Sistema::NombrePC() + QLatin1Char('|')
            + ModGlobal::gUsuarioLogeado)
        .left(kLargoUsuario);
}

QString SentenciaSuspension(const QString& codigo, const QString& usuarioLogeado)
{
    return QStringLiteral("UPDATE V_TARMENO SET SUSPENDIDO = 1, DESDETRIGGER = 0, usuario = ")
           + DB_Dll::Comillas(usuarioLogeado) + donde(codigo);
}

QString SentenciaHistorico(const QString& codigo, const QString& usuario, const QDateTime& momento)
{
    const QString cero = DB_Dll::SQLValue(0, QStringLiteral("@"));
    QStringList numeros;
    for (int i = 0; i < 9; ++i)
        numeros << cero;
    return QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA,IDARTICULO,IDUNIDAD,IDLISTA,OBSERVACIONES,MONEDA, "
                          "USUARIO,COSTO,PRECIO1,PRECIO2,PRECIO3,PRECIO4,PRECIO5,PRECIO6,PRECIO7,PRECIO8) VALUES (")
           + DB_Dll::Comillas(momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))) + QLatin1Char(',')
           + DB_Dll::Comillas(codigo) + QStringLiteral(",'','',") + DB_Dll::Comillas(QStringLiteral("BAJA DESDE LA PLANILLA"))
           + QStringLiteral(",'',") + DB_Dll::Comillas(usuario) + QLatin1Char(',') + numeros.join(QLatin1Char(','))
           + QLatin1Char(')');
}

QString AvisoConexionPerdida(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return u"Se perdio la conexion con el servidor: "_s
           + (c.isEmpty() ? u"el articulo no se borro"_s : u"el articulo "_s + c + u" no se borro"_s)
           + u" y quedo como estaba; los articulos borrados antes quedaron borrados.\r\n"
             u"Reintentar vuelve a conectar y lo borra de nuevo."_s;
}

Resultado BorraArticulo(DB_Dll& db, qint64 id, const Dialogo& dialogo, QString* codigo, TablasArticulo::Motivo* motivo)
{
    for (;;) {
        try {
            return BorraUnaVez(db, id, dialogo, codigo, motivo);
        } catch (const Reconectado&) {
            // connected again: the item from its start
        }
    }
}

namespace {

Resultado BorraUnaVez(DB_Dll& db, qint64 id, const Dialogo& dialogo, QString* codigo, TablasArticulo::Motivo* motivo)
{
    AdoConnection& cn = db.gCnn();
    // into the walk's batch when one is open, else sent when the item is
    // committed
    ModGruposEmp::LoteCorrida lote;
    try {
        // The item by its key: the code as stored.
        QString c;
        bool existe = false;
        paso(db, dialogo, QString::number(id), [&] {
            AdoRecordset rs;
            cn.Execute(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE ID = ") + QString::number(id), nullptr, &rs);
            existe = rs.isOpen() && !rs.EOF_();
            if (existe)
                c = rs.value(0).toString();
        });
        if (!existe)
            return Resultado::NoExiste;
        if (codigo)
            *codigo = c;
        const QString usuario = UsuarioBaja();
        const QDateTime momento = ModGlobal::FechaServidor();

        std::optional<Transaccion> tx;
        paso(db, dialogo, c, [&] { tx.emplace(cn); });
        ModGruposEmp::TramoLote tramo(lote);
        // What keeps the item, read inside the transaction that deletes it.
        std::optional<TablasArticulo::Motivo> queda;
        paso(db, dialogo, c, [&] { queda = TablasArticulo::MotivoSuspension(db, c); });
        if (!queda)
            return Resultado::Abandonado;   // the read failed and was reported: nothing written
        const bool suspende = *queda != TablasArticulo::Motivo::Ninguno;
        if (motivo)
            *motivo = *queda;
        if (suspende) {
            paso(db, dialogo, c, [&] { cn.Execute(SentenciaSuspension(c, ModGlobal::gUsuarioLogeado)); });
        } else {
            for (const QString& s : TablasArticulo::SentenciasBaja(c))
                paso(db, dialogo, c, [&] { cn.Execute(s); });
        }
        paso(db, dialogo, c, [&] { cn.Execute(SentenciaHistorico(c, usuario, momento)); });
        // the pieces that carry it to the other databases go with it
        paso(db, dialogo, c, [&] {
            if (suspende)
                lote.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")}, {c});
            else
                TablasArticulo::AgregaBaja(lote, c);
            lote.Guarda();
        });
        try {
            tx->Confirmar();
            tramo.Confirmado();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            // the transaction is over: nothing of the item was kept
            const bool perdida = conexionPerdida(db);
            const QString texto = perdida ? FilaEscrita::ConDetalle(AvisoConexionPerdida(c), ModGlobal::DescripcionError(e))
                                          : ModGlobal::DescripcionError(e);
            const int r = dialogo(ModGlobal::NumeroError(e), texto);
            // connected again, the item is looked up anew (a commit the
            // server did keep finds it gone)
            if (perdida && (r == Msg::Retry || r == Msg::Ignore) && db.AsegurarConexion())
                throw Reconectado{};
            return Resultado::Abandonado;
        }
        if (suspende)
            return Resultado::Suspendido;
        // A deleted item's pictures go with it: a later item given the same
        // code must not find them as its own.
        ImagenesArticulo::BorraImagenesArticulo(ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed(), c.trimmed(),
                                                0);
        return Resultado::Borrado;
    } catch (const Abandono&) {
        return Resultado::Abandonado;
    }
}

}  // namespace

QString AvisoSuspendidos(const std::vector<std::pair<QString, TablasArticulo::Motivo>>& suspendidos)
{
    // An item the sheet shows on several rows (one per depot) is told once.
    QStringList lineas;
    for (const auto& [codigo, motivo] : suspendidos) {
        const QString linea = codigo.trimmed() + QStringLiteral(": ") + TablasArticulo::MensajeSuspension(motivo);
        if (!lineas.contains(linea))
            lineas << linea;
    }
    return lineas.join(QLatin1Char('\n'));
}

}  // namespace BajaPlanilla
