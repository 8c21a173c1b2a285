#include "variants/suspension.h"

#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "platform/columnabit.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "variants/catalogotallescolores.h"

namespace SuspensionVariantes {

namespace {

bool activo(const QVariant& suspendido)
{
    return !Vb::ValorBit(suspendido);
}

bool entre(const QStringList& objetivos, const QString& segmento)
{
    return objetivos.contains(segmento.trimmed(), Qt::CaseInsensitive);
}

}  // namespace

QStringList aSuspender(const std::vector<Hijo>& hijos, const Objetivos& o)
{
    QStringList r;
    for (const Hijo& h : hijos) {
        const QStringList s = h.codigo.trimmed().split(u'|');
        if (s.size() != 4 || !activo(h.suspendido))
            continue;
        if (entre(o.sexos, s[1]) || entre(o.talles, s[2]) || entre(o.colores, s[3]))
            r << h.codigo.trimmed();
    }
    return r;
}

std::optional<std::vector<Hijo>> leeHijos(DB_Dll& db, const QString& filtro,
                                          const std::function<void(const QString&)>& avance)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("select idarticulo,suspendido from v_tarmeno where ") + filtro, rs);
    if (!rs.isOpen())
        return std::nullopt;
    std::vector<Hijo> r;
    for (; !rs.EOF_(); rs.MoveNext()) {
        r.push_back({Utilidades::ValorCampo(rs.value(0)).toString().trimmed(), rs.value(1)});
        if (avance)
            avance(r.back().codigo);
    }
    // In code order, the same on every engine.
    std::stable_sort(r.begin(), r.end(), [](const Hijo& a, const Hijo& b) {
        return CatalogoTallesColores::comparaTexto(a.codigo, b.codigo) < 0;
    });
    return r;
}

bool suspende(DB_Dll& db, const QStringList& codigos, QString* error, bool compraVenta)
{
    if (error)
        error->clear();
    if (codigos.isEmpty())
        return true;
    QStringList sentencias;
    for (const QString& c : codigos)
        sentencias << QStringLiteral("UPDATE V_TARMENO SET SUSPENDIDO = 1")
                          + (compraVenta ? QStringLiteral(", SuspendidoC = 1, SuspendidoV = 1") : QString())
                          + QStringLiteral(" WHERE IDARTICULO = ")
                          + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(c));
    // As every change of an item: the points of sale and the company group
    // take the row as it now stands, every item of the run as one batch per
    // target, kept pending in the same transaction as the suspensions.
    // Their failures are theirs to report.
    ModGruposEmp::LoteCorrida envio;
    bool ok = false;
    {
        ModGruposEmp::TramoLote tramo(envio);
        ok = EjecutaTodoONada(db, sentencias, false, [&] {
            for (const QString& c : codigos)
                envio.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")},
                             {CatalogoTallesColores::codigoArticulo(c)});
            envio.Guarda();
        });
        if (ok)
            tramo.Confirmado();
    }
    if (!ok) {
        // Rolled back; the failing statement's error stays on the connection.
        const auto& errores = db.gCnn().Errors();
        if (error && !errores.empty())
            *error = errores.front().description;
        return false;
    }
    try {
        envio.Envia();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
    return true;
}

}  // namespace SuspensionVariantes
