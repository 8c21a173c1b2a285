/*
 * Does the money arithmetic of the mass increase and keeps the table of expected rows. Both
 * AjustaMargen forms end in Margen, which leaves the calculation to RT_ARTICULOS::MargenConIva;
 * the form that takes an item code first reads the item's VAT from the database. Previstos writes
 * and looks up its rows under one normalised key, so upper or lower case and outer blanks make no
 * difference.
 */
#include "sheet/aumentos/margenes.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "replication/costocompuestos.h"

namespace modAplicarAumento {

Currency AplicaVariacion(const Currency& valor, double porcentaje)
{
    if (porcentaje == 0)
        return valor;
    // 200 at 10 gives 200 + 20 = 220; a negative percentage lowers the amount.
    return valor + Currency::fromDouble(valor.toDouble() * porcentaje / 100.0);
}

Currency Margen(const IvaArticulo& iva, const Currency& costo, const Currency& utilidad, const Currency& precio,
                bool calculaUtilidad, bool conIva)
{
    RT_ARTICULOS::EntradaMargen e;
    e.costo = costo;
    e.utilidad = utilidad;
    e.final = precio;
    e.calculaUtilidad = calculaUtilidad;
    e.conIVA = conIva;
    e.tasa = iva.tasa;
    e.exento = iva.exento;
    return RT_ARTICULOS::MargenConIva(e);
}

Currency AjustaMargen(const IvaArticulo& iva, const Currency& costo, const Currency& precio, Currency utilidad,
                      bool conIva, double aumento, Currency& nuevaUtilidad)
{
    // If the present price gives a margin of 30 and aumento is 5, utilidad becomes 35 and the
    // price is rebuilt from that. With aumento at 0 or below, the caller's utilidad is used as
    // passed.
    if (aumento > 0)
        utilidad = Margen(iva, costo, utilidad, precio, true, conIva) + Currency::fromDouble(aumento);
    nuevaUtilidad = utilidad;
    return Margen(iva, costo, utilidad, precio, false, conIva);
}

Currency AjustaMargen(const QString& IdArticulo, const Currency& costo, const Currency& precio,
                      const Currency& utilidad, bool conIva, double aumento, Currency& nuevaUtilidad)
{
    IvaArticulo iva;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT TASAIVA, EXENTO FROM V_TARMENO WHERE IDARTICULO = ")
                                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(IdArticulo.trimmed(), 25)),
                                    nullptr, &rs);
    // An item that is not found keeps the defaults: tasa 0 and not exempt.
    if (rs.isOpen() && !rs.EOF_()) {
        iva.tasa = Utilidades::ValorACur(rs.value(0));
        iva.exento = Vb::ValorBit(rs.value(1));
    }
    return AjustaMargen(iva, costo, precio, utilidad, conIva, aumento, nuevaUtilidad);
}

namespace {

std::pair<QString, QString> clavePrevista(const QString& articulo, const QString& lista)
{
    return {articulo.trimmed().toUpper(), lista.trimmed().toUpper()};
}

}  // namespace

void Previstos::anota(const QString& articulo, const QString& lista, const PrecioPrevisto& p)
{
    // A second note for the same item and list replaces the first, so the latest run's values
    // stand.
    filas[clavePrevista(articulo, lista)] = p;
}

const PrecioPrevisto* Previstos::busca(const QString& articulo, const QString& lista) const
{
    const auto it = filas.find(clavePrevista(articulo, lista));
    return it == filas.end() ? nullptr : &it->second;
}

}  // namespace modAplicarAumento
