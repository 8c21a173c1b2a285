/*
 * Reads the competitor survey and the offer tied to one price row and turns their columns into
 * label texts. Lee runs the two statements one after the other on a single recordset and hands the
 * raw values to TextosCompulsa and TextosOferta. The survey and the offer are independent, so
 * either can be absent from the result. CompulsaVacia and OfertaVacia supply the texts a refresh
 * writes first.
 */
#include "item/panelcompulsa.h"

#include <QDateTime>
#include <QLocale>

#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace PanelCompulsa {

namespace {

QString textoFecha(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    QDateTime d = v.toDateTime();
    // Text the variant cannot convert gets a second reading as ISO. The first 19 characters reach
    // to the seconds, so "2024-03-05 14:30:00.000" is tried as "2024-03-05T14:30:00" with the
    // fraction dropped.
    if (!d.isValid() && v.typeId() == QMetaType::QString)
        d = QDateTime::fromString(v.toString().trimmed().left(19).replace(u' ', u'T'), Qt::ISODate);
    // Text that is no date in either reading is shown as stored, not blanked.
    if (!d.isValid())
        return v.toString().trimmed();
    // Exactly midnight counts as "no time", so a value really stamped 00:00:00 shows its date
    // alone.
    const QLocale l;
    return d.time() == QTime(0, 0) ? l.toString(d.date(), QLocale::ShortFormat)
                                   : l.toString(d, QLocale::ShortFormat);
}

}  // namespace

std::optional<qint64> IdFila(const QString& celda)
{
    const QString t = celda.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The conversion takes the whole text or nothing: "12.5", "12a" and a number beyond 64 bits
    // all give nullopt.
    const qint64 id = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QString SentenciaCompulsa(qint64 id)
{
    // The join needs both the survey number and the item to match, so a price row whose survey has
    // no line for its item returns no row. The id is already an integer and needs no quoting.
    return u"SELECT V_MA_PRECIOS.idcompulsa,v_mv_compulsa.fechacarga,v_mv_compulsa.usuario,v_mv_compulsa.competidor1,"
           u"v_mv_compulsa.competidor2,v_mv_compulsa.competidor3,v_mv_compulsa.compulsa1,v_mv_compulsa.compulsa2,"
           u"v_mv_compulsa.compulsa3,v_mv_compulsa.observaciones FROM V_MA_PRECIOS inner join v_mv_compulsa on "
           u"v_ma_precios.idcompulsa= v_mv_compulsa.idcompulsa and v_ma_precios.idarticulo= v_mv_compulsa.idarticulo "
           u"WHERE V_MA_PRECIOS.ID="_s
        + QString::number(id);
}

QString SentenciaOferta(qint64 id)
{
    return u"SELECT V_MA_PRECIOS.idInsert,v_mv_insert.VigenciaDesde,v_mv_insert.VigenciaHasta ,v_mv_insert.PrecioOferta "
           u" FROM V_MA_PRECIOS inner join v_mv_insert on v_ma_precios.idinsert= v_mv_insert.idinsert and "
           u"v_ma_precios.idarticulo= v_mv_insert.idarticulo WHERE V_MA_PRECIOS.ID="_s
        + QString::number(id);
}

Compulsa CompulsaVacia()
{
    Compulsa c;
    c.numero = c.fecha = c.usuario = c.observaciones = u"..."_s;
    for (int n = 0; n < 3; ++n) {
        // n starts at 0 and the captions at 1. These design captions carry dots; the fallback for
        // a blank name in TextosCompulsa does not.
        c.competidor[size_t(n)] = u"Competidor %1....:"_s.arg(n + 1);
        c.precio[size_t(n)] = u"..."_s;
    }
    return c;
}

Compulsa TextosCompulsa(const QVariant& numero, const QVariant& fecha, const QVariant& usuario,
                        const std::array<QVariant, 3>& competidores, const std::array<QVariant, 3>& precios,
                        const QVariant& observaciones)
{
    Compulsa c;
    // Eight is a minimum width filled with zeros: 42 gives "00000042", and a longer number keeps
    // all its digits.
    c.numero = u"%1"_s.arg(Utilidades::ValorACur(numero).toDouble(), 8, 'f', 0, u'0');
    c.fecha = textoFecha(fecha);
    c.usuario = Utilidades::ValorCampoTexto(usuario);
    for (size_t n = 0; n < 3; ++n) {
        const QString nombre = Utilidades::ValorCampoTexto(competidores[n]).trimmed();
        c.competidor[n] = nombre.isEmpty() ? u"Competidor %1"_s.arg(n + 1) : nombre;
        c.precio[n] = ModGlobal::FmtMonedaCur(Utilidades::ValorACur(precios[n]).raw(), ModGlobal::DecimalesConfigurados);
    }
    c.observaciones = Utilidades::ValorCampoTexto(observaciones);
    return c;
}

Oferta OfertaVacia() { return {u"Oferta Desde....:"_s, u"Oferta Hasta....:"_s, u"0.00"_s}; }

Oferta TextosOferta(const QVariant& desde, const QVariant& hasta, const QVariant& precio)
{
    // The second text ends with the caption of the price, while the price itself goes alone into
    // the third, so the two labels read as one line.
    return {u"Oferta Desde....: "_s + textoFecha(desde),
            u"Oferta Hasta....: "_s + textoFecha(hasta) + u"    Precio Oferta ..: "_s,
            Vb::CStr(Utilidades::TextoACur(Utilidades::ValorCampoTexto(precio)))};
}

Lectura Lee(qint64 id)
{
    Lectura out;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // A recordset left closed becomes an exception; otherwise a failed read would look like a
    // price row without survey or offer.
    const auto abre = [&](const QString& sql) {
        db.AbrirRecordset(sql, rs, 0, 1);
        if (!rs.isOpen())
            throw std::runtime_error("No se pudo leer la compulsa del precio");
    };
    try {
        abre(SentenciaCompulsa(id));
        if (!rs.EOF_() && !Utilidades::ValorACur(rs.value(u"idcompulsa"_s)).isZero())
            out.compulsa = TextosCompulsa(
                rs.value(u"idcompulsa"_s), rs.value(u"fechacarga"_s), rs.value(u"usuario"_s),
                {rs.value(u"competidor1"_s), rs.value(u"competidor2"_s), rs.value(u"competidor3"_s)},
                {rs.value(u"compulsa1"_s), rs.value(u"compulsa2"_s), rs.value(u"compulsa3"_s)}, rs.value(u"observaciones"_s));
        // The same recordset serves the offer statement next, so the survey's is closed first.
        db.CierraRecordset(rs);
        abre(SentenciaOferta(id));
        if (!rs.EOF_() && !Utilidades::ValorACur(rs.value(u"idInsert"_s)).isZero())
            out.oferta = TextosOferta(rs.value(u"VigenciaDesde"_s), rs.value(u"VigenciaHasta"_s),
                                      rs.value(u"PrecioOferta"_s));
    } catch (...) {
        // Closes the recordset on the failure path too, then passes the original exception on to
        // the caller.
        db.CierraRecordset(rs);
        throw;
    }
    db.CierraRecordset(rs);
    return out;
}

}  // namespace PanelCompulsa
