/*
 * Prices one quotation row from its stored columns and a callback that gives the unit cost of a
 * component. Dimensions are checked first, so a row that lacks one fails before a cost is looked
 * up. Material, extrusion and others 1 and 2 are then charged by weight, printing and others 3 and
 * 4 by the length of the run, and others 5 to 7 by quantity; surcharge and margin go on top, in
 * that order. Nothing is kept between calls.
 */
#include "replication/cotizar.h"

#include <stdexcept>

#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "replication/costocompuestos.h"

namespace RT_ARTICULOS {

namespace {

// A stored number as it is; a text by its leading number ("." decimals).
double numeroCotizar(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return 0;
    if (DB_Dll::EsTipoNumerico(v))
        return v.toDouble();
    return DB_Dll::LeeNumero(v.toString());
}

Currency importeCotizar(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? Currency() : Utilidades::ValorACur(v);
}

double dimension(const QVariant& v, const char* nombre)
{
    if (v.isNull() || !v.isValid())
        throw std::invalid_argument(std::string("La cotizacion no tiene ") + nombre);
    return v.toDouble();
}

Currency porCiento(const Currency& base, double porcentaje)
{
    return Currency::fromDouble(base.toDouble() * porcentaje / 100.0);
}

}  // namespace

ResultadoCotizacion Totaliza_Cotizar(const FilaCotizacion& f, QString& moneda, const CostoComponente& costo,
                                     const QString& metrosImpresion, const QString& porcentajeImpresion)
{
    // Settled before the lookups below, because each of them receives this currency.
    if (moneda.trimmed().isEmpty())
        moneda = QStringLiteral("1");
    const double ancho = dimension(f.ancho, "ancho");
    const double largo = dimension(f.largo, "largo");
    const double micrones = dimension(f.micrones, "micrones");
    const double pesoesp = dimension(f.pesoesp, "peso especifico");
    const double bolsas = dimension(f.bolsas, "cantidad de bolsas");

    // Weight of one unit, metres per price unit, run length.
    const Currency peso = Currency::fromDouble(ancho * largo * micrones * pesoesp / 10000.0);
    const QString lista = f.lista.isNull() ? QString() : f.lista.toString();
    Currency metros = Currency::fromDouble(DB_Dll::LeeNumero(metrosImpresion));
    // Zero would divide the printing costs below; 1 leaves them as they are.
    if (metros.isZero())
        metros = 1;
    // With a length of 50 and 1000 bags the run is 50 * 1000 / 100 = 500.
    const Currency largoTirada = RedondeaImporte(Currency::fromDouble(largo * bolsas / 100.0));

    std::array<Currency, 10> c;
    for (size_t k = 0; k < c.size(); ++k)
        if (!f.componentes[k].trimmed().isEmpty())
            c[k] = costo(f.componentes[k], lista, f.fecha, moneda);
    const Currency& material = c[0];
    const Currency& impresion = c[1];
    const Currency& extrusion = c[2];

    ResultadoCotizacion r;
    Currency a = RedondeaImporte(material * peso);
    Currency color;
    const double colorpor = numeroCotizar(f.colorpor);
    // Colour takes the place of part of the material: at 10 percent a material cost of 100 drops
    // to 90, and with a colour value of 5 and a weight of 2 the colour adds 5 * 2 * 10 / 100 = 1.
    if (colorpor > 0) {
        a = a - porCiento(a, colorpor);
        color = Currency::fromDouble((importeCotizar(f.colorValorKg) * peso * importeCotizar(f.colorpor)).toDouble() / 100.0);
    }
    const Currency e = RedondeaImporte(extrusion * peso);
    const Currency o1 = c[3] * peso;
    const Currency o2 = c[4] * peso;
    r.costoExtrusion = extrusion;
    r.costoOtros1 = c[3];
    r.costoOtros2 = c[4];
    const Currency base = RedondeaImporte(a + e + color + o1 + o2);

    // Printing and others 3 and 4 are priced per metre run.
    const Currency p1 = Currency::fromDouble(impresion.toDouble() / metros.toDouble());
    const Currency q3 = Currency::fromDouble(c[5].toDouble() / metros.toDouble());
    const Currency q4 = Currency::fromDouble(c[6].toDouble() / metros.toDouble());
    const Currency i = p1 * largoTirada;
    const Currency o3 = q3 * largoTirada;
    const Currency o4 = q4 * largoTirada;
    r.costoImp = p1;
    Currency segundaCara;
    // The second face costs the first plus the percentage: with i = 200 and 25 it is 250, so both
    // come to 450 before others 3 and 4.
    if (numeroCotizar(f.caras) == 2)
        segundaCara = i + porCiento(i, Currency::fromDouble(DB_Dll::LeeNumero(porcentajeImpresion)).toDouble());
    r.costoImpresion = RedondeaImporte(i + segundaCara + o3 + o4);

    const Currency o5 = c[7] * importeCotizar(f.cant5);
    const Currency o6 = c[8] * importeCotizar(f.cant6);
    const Currency o7 = c[9] * importeCotizar(f.cant7);
    r.costoOtros5 = c[7];
    r.costoOtros6 = c[8];
    r.costoOtros7 = c[9];

    // The second face and others 3 and 4 count only in the printing cost.
    const Currency total = base + i + o5 + o6 + o7;
    r.costo = total + porCiento(total, numeroCotizar(f.porRecargo));
    const Currency margen = importeCotizar(f.porUtilidad);
    // The margin applies to the cost with its surcharge: a total of 100 with 5 and 20 gives a cost
    // of 105 and a price of 126. A margin of zero or less leaves the price equal to the cost.
    r.precio = margen > Currency() ? r.costo + Currency::fromDouble((r.costo * margen).toDouble() / 100.0) : r.costo;
    return r;
}

}  // namespace RT_ARTICULOS
