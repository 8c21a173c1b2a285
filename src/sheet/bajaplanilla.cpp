#include "sheet/bajaplanilla.h"

#include <optional>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/modglobal_db.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "media/imagenesarticulo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"

namespace BajaPlanilla {

namespace {

constexpr int kLargoUsuario = 50;   // V_MV_PRECIOSHIS.USUARIO

QString donde(const QString& codigo) { return QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::Comillas(codigo); }

struct Abandono {};

// One statement under the dialog: retry and ignore run it again, any other
// answer abandons the item.
template <typename F>
void paso(const Dialogo& dialogo, F&& f)
{
    ModGlobal::EjecutaPaso<Abandono>(f, [&dialogo](long numero, const QString& descripcion) {
        const int r = dialogo(numero, descripcion);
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

Resultado BorraArticulo(DB_Dll& db, qint64 id, const Dialogo& dialogo, QString* codigo, TablasArticulo::Motivo* motivo)
{
    AdoConnection& cn = db.gCnn();
    // into the walk's batch when one is open, else sent when the item is
    // committed
    ModGruposEmp::LoteCorrida lote;
    try {
        // The item by its key: the code as stored.
        QString c;
        bool existe = false;
        paso(dialogo, [&] {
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
        paso(dialogo, [&] { tx.emplace(cn); });
        ModGruposEmp::TramoLote tramo(lote);
        // What keeps the item, read inside the transaction that deletes it.
        std::optional<TablasArticulo::Motivo> queda;
        paso(dialogo, [&] { queda = TablasArticulo::MotivoSuspension(db, c); });
        if (!queda)
            return Resultado::Abandonado;   // the read failed and was reported: nothing written
        const bool suspende = *queda != TablasArticulo::Motivo::Ninguno;
        if (motivo)
            *motivo = *queda;
        if (suspende) {
            paso(dialogo, [&] { cn.Execute(SentenciaSuspension(c, ModGlobal::gUsuarioLogeado)); });
        } else {
            for (const QString& s : TablasArticulo::SentenciasBaja(c))
                paso(dialogo, [&] { cn.Execute(s); });
        }
        paso(dialogo, [&] { cn.Execute(SentenciaHistorico(c, usuario, momento)); });
        // the pieces that carry it to the other databases go with it
        paso(dialogo, [&] {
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
            dialogo(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e));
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
