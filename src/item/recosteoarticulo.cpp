/*
 * Recalculates one stored item and carries the result to its sale lists. RecosteoArticulo drives
 * the run: the row is read into a CamposMapa, Recalcula works on those boxes in memory and reports
 * the amounts that moved, and one UPDATE stores them. PreciosListasVenta then takes the new cost
 * and class-3 price and rewrites each sale list. The steps depend on that order, because the list
 * prices are derived from the cost the recalculation has just left.
 */
#include "item/recosteoarticulo.h"
#include "platform/columnabit.h"

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "item/camposarticulo.h"
#include "item/configventanaarticulo.h"
#include "item/estadoarticulo.h"
#include "item/recalculaprecios.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"
#include "replication/costocompuestos.h"

using namespace Qt::StringLiterals;

namespace Recosteo {

namespace {

// Starts with a space and ends after the quoted code, so callers can glue it to a statement and
// add further AND conditions.
QString donde(const QString& codigo) { return u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo); }

// The boxes the recalculation writes, with their columns.
const char* const kEscritos[] = {"Costo", "PorcSeguro", "precio1", "precio2", "precio3", "precio4",
                                 "precio5", "precio6",  "precio7", "precio8"};

}  // namespace

std::vector<PrecioLista> PreciosListasVenta(AdoConnection& cn, const QString& codigo, const Currency& costo,
                                            const Currency& precio3, int claseVenta, const QString& usuario)
{
    // Shared by the statements below, so the rows read and the rows given PRECIO3 and PRECIO4 are
    // the same item's sale lists.
    const QString w = donde(codigo) + u" AND TIPOLISTA = 'V'"_s;
    cn.Execute(u"UPDATE V_MA_PRECIOS SET PRECIO3 = "_s + precio3.toString() + u", usuario = "_s
               + DB_Dll::Comillas(usuario) + w);
    struct Fila {
        QString lista;
        Currency utilidad;
        QVariant venta;
    };
    // The rows are copied out first, so the recordset is already gone when the loop below updates
    // the same table on the same connection.
    std::vector<Fila> filas;
    {
        AdoRecordset rs;
        cn.Execute(u"SELECT * FROM V_MA_PRECIOS"_s + w + u" ORDER BY IDLISTA"_s, nullptr, &rs);
        // The class number becomes part of a column name, so it is checked here: 5 reads PRECIO5,
        // while 0 or 9 reads no column and leaves the sale price empty.
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            filas.push_back({rs.value(u"IDLISTA"_s).toString(), Currency::fromVariant(rs.value(u"UTILIDAD"_s)),
                             claseVenta >= 1 && claseVenta <= 8 ? rs.value(u"PRECIO"_s + QString::number(claseVenta))
                                                                : QVariant()});
    }
    const Precios::ReglasCosto reglas = Precios::ReglasDeArticulo(ModGlobal::gDB(), codigo);
    std::vector<PrecioLista> r;
    for (const Fila& f : filas) {
        // The class-4 price from the list's mark-up, the row built by the
        // pricing core: with class 4 for sale the kept mark-up gives that
        // price; with another class the mark-up is the one the sale price
        // gives, and class 4 is one more price of the row.
        const bool conIva = Precios::ConIvaDeLista(ModGlobal::gDB(), f.lista);
        const Precios::FilaCosto deMargen = Precios::FilaDeUtilidad(f.lista, conIva, costo, f.utilidad, reglas);
        const Currency p4 = deMargen.precio;
        // The price read from the row serves for the other classes. Classes 3 and 4 are replaced,
        // since this run sets both: 3 from the recalculated item, 4 from the list's mark-up.
        Currency venta = Currency::fromVariant(f.venta);
        if (claseVenta == 3)
            venta = precio3;
        else if (claseVenta == 4)
            venta = p4;
        if (claseVenta == 4) {
            cn.Execute(Precios::SentenciaFila(codigo, deMargen, 4));
        } else {
            // The class-4 price needs its own statement here, because the row written next is
            // built around the sale price of another class.
            cn.Execute(u"UPDATE V_MA_PRECIOS SET PRECIO4 = "_s + p4.toString() + w + u" AND IDLISTA = "_s
                       + DB_Dll::Comillas(f.lista));
            cn.Execute(
                Precios::SentenciaFila(codigo, Precios::Fila(f.lista, conIva, costo, venta, reglas, f.utilidad), 0));
        }
        r.push_back({f.lista, p4, venta});
    }
    return r;
}

bool LeeArticulo(AdoConnection& cn, const QString& codigo, CamposMapa& campos)
{
    // When no row comes back, campos is left as the caller passed it.
    AdoRecordset rs;
    cn.Execute(u"SELECT * FROM V_TARMENO"_s + donde(codigo), nullptr, &rs);
    if (!rs.isOpen() || rs.EOF_())
        return false;
    CamposDeFila(rs, campos);
    return true;
}

void CamposDeFila(AdoRecordset& rs, CamposMapa& campos, int desde, int hasta)
{
    // Any negative end means up to the last column. The end is exclusive: 2 and 5 copy columns 2,
    // 3 and 4.
    if (hasta < 0)
        hasta = rs.fieldCount();
    for (int i = desde; i < hasta; ++i)
        campos.escribe(rs.Fields(i).Name, Utilidades::ValorCampoTexto(rs.value(i)).trimmed());
}

Recalculo Recalcula(CamposMapa& campos, const ConfigCargaArticulo& config)
{
    // The recalculation overwrites campos itself, so the amounts to compare with have to be copied
    // before it runs.
    const CamposMapa antes = campos;
    // The window's state as its load leaves it for a stored item.
    EstadoArticulo estado;
    estado.aplicaConfiguracion(config);
    estado.mModificacion = true;
    // The item's current policy is also given as the previous one, so both are equal when the run
    // starts.
    estado.mPoliticaAnterior = campos.texto(u"PoliticaPrecios"_s);
    RecalculoPrecios recalculo(campos, estado);
    recalculo.RecalculaPrecios();

    Recalculo r;
    for (const char* n : kEscritos) {
        const QString campo = QLatin1String(n);
        const Currency nuevo = Utilidades::TextoACur(campos.texto(campo));
        // Amounts are compared, not texts, so a box rewritten in another format with the same
        // value is no change. Costo goes in regardless, which also keeps the list from being
        // empty: the UPDATE in RecosteoArticulo joins it between two commas.
        if (nuevo != Utilidades::TextoACur(antes.texto(campo)) || campo == u"Costo"_s)
            r.cambios.push_back({campo.toUpper(), nuevo});
    }
    // Both are returned even when unchanged, as the sale lists need them in either case.
    r.costo = Utilidades::TextoACur(campos.texto(u"Costo"_s));
    r.precio3 = Utilidades::TextoACur(campos.texto(u"precio3"_s));
    return r;
}

Resultado RecosteoArticulo(AdoConnection& cn, const QString& codigo, const QString& usuario, int claseVenta)
{
    Resultado r;
    CamposMapa campos;
    if (!LeeArticulo(cn, codigo, campos))
        return r;
    r.encontrado = true;
    const Recalculo c = Recalcula(campos, ConfigCargaArticulo::lee());
    // With a cost going from 100 to 120 and precio1 from 150 to 180, the rest unchanged, this
    // holds COSTO = 120 and PRECIO1 = 180, and the other price columns are not touched.
    QStringList cambios;
    for (const auto& [campo, valor] : c.cambios)
        cambios << campo + u" = "_s + valor.toString();
    r.costo = c.costo;
    r.precio3 = c.precio3;
    cn.Execute(u"UPDATE V_TARMENO SET DESDETRIGGER = 0, "_s + cambios.join(u", "_s) + u", usuario = "_s
               + DB_Dll::Comillas(usuario) + donde(codigo));
    // The lists get the amounts still in memory; the item row is not read again.
    r.listas = PreciosListasVenta(cn, codigo, r.costo, r.precio3, claseVenta, usuario);
    return r;
}

}  // namespace Recosteo
