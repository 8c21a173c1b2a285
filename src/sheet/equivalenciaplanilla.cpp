/*
 * Reads an item with its pair of units and saves a new pair with its coefficient. Lee gives the
 * Articulo that HayCambio later compares with the boxes, and Graba uses its code as the key of
 * every write. Graba checks neither that the units exist nor that equal units carry 1;
 * UnidadInexistente and UnidadesIguales answer those questions and have to be asked beforehand.
 * Errors thrown inside the transaction come back as text, except the program's own ending, which
 * passes through.
 */
#include "sheet/equivalenciaplanilla.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/transaccion.h"
#include "platform/currency.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace EquivalenciaPlanilla {

namespace {
QString textoEquivalenciaplanilla(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

// The text starts with a space so that it can follow a table name or a SET value directly. The
// pair has a direction: the purchase unit goes in idunidad and the sale unit in idunidad_equiv, so
// swapping the arguments addresses another row.
QString condicionPar(const QString& codigo, const QString& udCompra, const QString& udVenta)
{
    return u" where idarticulo = "_s + DB_Dll::Comillas(codigo) + u" and idunidad = "_s + DB_Dll::Comillas(udCompra)
           + u" and idunidad_equiv = "_s + DB_Dll::Comillas(udVenta);
}

// The statements that keep, for each point of sale and the company group,
// the pair's equivalence row (added when `nueva`) and the item row.
QStringList PiezasGrupo(const QString& codigo, const QString& udCompra, const QString& udVenta, bool nueva)
{
    // The equivalence row is announced with 1 when Graba inserts it and 2 when it updates it; the
    // item row is only ever updated, hence its fixed 2. Key values are passed already quoted, in
    // the order of the key columns.
    return ModGruposEmp::SentenciasFilaPendiente(
               u"S_TA_EQUIV"_s, nueva ? 1 : 2,
               {DB_Dll::Comillas(codigo), DB_Dll::Comillas(udCompra), DB_Dll::Comillas(udVenta)})
           + ModGruposEmp::SentenciasFilaPendiente(u"V_TARMENO"_s, 2, {DB_Dll::Comillas(codigo)});
}
}  // namespace

std::optional<Articulo> Lee(AdoConnection& cn, qint64 id)
{
    AdoRecordset rs;
    cn.Execute(u"select * from v_tarmeno where id = "_s + QString::number(id), nullptr, &rs);
    if (!rs.isOpen() || rs.EOF_())
        return std::nullopt;
    Articulo a;
    a.id = id;
    a.codigo = textoEquivalenciaplanilla(rs, u"IdArticulo"_s);
    a.descripcion = textoEquivalenciaplanilla(rs, u"Descripcion"_s);
    a.udCompra = textoEquivalenciaplanilla(rs, u"Ud_Cpra"_s);
    a.udVenta = textoEquivalenciaplanilla(rs, u"IdUnidad"_s);
    rs.Close();
    // Set before the look-up, so an item without a purchase unit keeps "1" and no query is made
    // for it.
    a.coeficiente = u"1"_s;
    if (!a.udCompra.isEmpty()) {
        AdoRecordset eq;
        cn.Execute(u"select * from s_ta_equiv"_s + condicionPar(a.codigo, a.udCompra, a.udVenta), nullptr, &eq);
        a.coeficiente = eq.isOpen() && !eq.EOF_() ? Utilidades::ValorCampoTexto(eq.value(u"Coeficiente"_s)) : u"1"_s;
    }
    return a;
}

bool HayCambio(const Articulo& mostrado, const QString& coeficiente, const QString& udCompra,
               const QString& udVenta)
{
    // The coefficient is compared as a number, so "2" against "2,0" is no change where the comma
    // is the decimal mark.
    return Utilidades::TextoADbl(coeficiente) != Utilidades::TextoADbl(mostrado.coeficiente)
           || udCompra.trimmed().compare(mostrado.udCompra.trimmed(), Qt::CaseInsensitive) != 0
           || udVenta.trimmed().compare(mostrado.udVenta.trimmed(), Qt::CaseInsensitive) != 0;
}

QString UnidadInexistente(AdoConnection& cn, const QString& udCompra, const QString& udVenta)
{
    // The purchase unit is looked up first, so it is the one returned when both are missing.
    for (const QString& u : {udCompra, udVenta}) {
        AdoRecordset rs;
        cn.Execute(u"select idunidad from v_ta_unidad where idunidad = "_s + DB_Dll::Comillas(u), nullptr, &rs);
        if (!rs.isOpen() || rs.EOF_())
            return u;
    }
    return {};
}

bool UnidadesIguales(const QString& udCompra, const QString& udVenta)
{
    // This only compares; setting the coefficient to 1 is left to the caller.
    return udCompra.trimmed().compare(udVenta.trimmed(), Qt::CaseInsensitive) == 0;
}

QString Literal(const QString& coeficiente)
{
    // The result goes into the SQL without quotes, so the typed text is turned into a Currency
    // first and only a number reaches the statement.
    return Utilidades::TextoACur(coeficiente).toString();
}

QString Graba(AdoConnection& cn, const Articulo& a, const QString& udCompra, const QString& udVenta,
              const QString& coeficiente, const QString& usuario)
{
    // Built from the new units, not those in `a`: after a change of units, the old pair's row
    // stays as it was.
    const QString par = condicionPar(a.codigo, udCompra, udVenta);
    try {
        Transaccion tx(cn);
        AdoRecordset rs;
        cn.Execute(u"select coeficiente from s_ta_equiv"_s + par, nullptr, &rs);
        // Read inside the transaction; it chooses between INSERT and UPDATE here and also the kind
        // of piece kept further down.
        const bool nueva = !rs.isOpen() || rs.EOF_();
        rs.Close();
        if (nueva)
            cn.Execute(u"INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ("_s
                       + DB_Dll::Comillas(a.codigo) + u", "_s + DB_Dll::Comillas(udCompra) + u", "_s
                       + DB_Dll::Comillas(udVenta) + u", "_s + Literal(coeficiente) + u")"_s);
        else
            cn.Execute(u"UPDATE S_TA_EQUIV SET COEFICIENTE = "_s + Literal(coeficiente) + par);
        // the item by its key: gone (deleted at another station), the pair
        // goes with nothing else
        FilaEscrita::Ejecuta(cn,
                             u"UPDATE V_TARMENO SET UD_CPRA = "_s + DB_Dll::Comillas(udCompra) + u", IDUNIDAD = "_s
                                 + DB_Dll::Comillas(udVenta) + u", usuario = "_s + DB_Dll::Comillas(usuario)
                                 + u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(a.codigo),
                             FilaEscrita::ArticuloInexistente(a.codigo));
        // The pieces that carry both rows to the points of sale and the
        // company group are kept by this same transaction: whatever happens
        // after the commit (a target that does not answer, a message left
        // open, the program ended), the change never stands without them.
        for (const QString& s : PiezasGrupo(a.codigo, udCompra, udVenta, nueva))
            cn.Execute(s);
        tx.Confirmar();
    } catch (const ProgramaTerminado&) {
        // Caught ahead of the general handlers so that the program's ending is not reported as a
        // failed save.
        throw;
    } catch (const AdoException& e) {
        // An empty result means stored, so an error without a description needs a text of its own.
        return e.description().isEmpty() ? u"No se pudo grabar la equivalencia."_s : e.description();
    } catch (const std::exception& e) {
        const QString t = QString::fromUtf8(e.what());
        return t.isEmpty() ? u"No se pudo grabar la equivalencia."_s : t;
    }
    // Delivery comes after the commit and outside the try, so a problem here is not returned as a
    // failed save. Both tables are named because PiezasGrupo keeps pieces for both.
    ModGruposEmp::EntregaFilas(u"S_TA_EQUIV"_s);
    ModGruposEmp::EntregaFilas(u"V_TARMENO"_s);
    return {};
}

}  // namespace EquivalenciaPlanilla
