/*
 * Turns a changed item cost into new sale-list prices and into what has to be written for them.
 * FilaVenta::lee copies each list row out of a recordset, CambiaComponente may overwrite one cost
 * box, and CalculaCostoNuevo then recalculates the item and prices its rows. The vectors it
 * returns run parallel to the rows it was given, so SentenciasCostoDirecto needs that same vector
 * in the same order. Neither it nor BorradorCosto looks at the refusal: a caller has to test
 * rechazo before writing anything.
 */
#include "sheet/aumentos/costonuevo.h"

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"
#include "replication/costocompuestos.h"

using namespace Qt::StringLiterals;

namespace modAplicarAumento {

namespace {

Currency importe(AdoRecordset& rs, const QString& campo)
{
    // A column absent from the query reads as a zero amount instead of failing, so a misspelt name
    // shows up as a 0 price.
    AdoField* f = rs.findField(campo);
    return f ? Utilidades::ValorACur(f->Value()) : Currency();
}

QVariant valor(AdoRecordset& rs, const QString& campo)
{
    AdoField* f = rs.findField(campo);
    return f ? f->Value() : QVariant();
}

Currency caja(const CamposMapa& articulo, const QString& campo)
{
    return Utilidades::TextoACur(articulo.texto(campo));
}

QString numero(const Currency& c) { return DB_Dll::SQLValue(c.toDouble(), u"@"_s); }

}  // namespace

FilaVenta FilaVenta::lee(AdoRecordset& rs)
{
    FilaVenta f;
    f.idArticulo = Utilidades::ValorCampoTexto(valor(rs, u"IdArticulo"_s));
    f.idLista = Utilidades::ValorCampoTexto(valor(rs, u"IdLista"_s));
    f.idMoneda = valor(rs, u"IdMoneda"_s);
    f.descripcion = valor(rs, u"DescripcionArticulo"_s);
    f.ofertaDesde = valor(rs, u"FhOfertaDesde"_s);
    f.ofertaHasta = valor(rs, u"FhOfertaHasta"_s);
    f.costo = importe(rs, u"Costo"_s);
    f.utilidad = importe(rs, u"Utilidad"_s);
    f.precio4 = importe(rs, u"precio4"_s);
    f.precio9 = importe(rs, u"precio9"_s);
    f.precio10 = importe(rs, u"precio10"_s);
    f.cantidadOf2 = valor(rs, u"CantidadOf2"_s).toDouble();
    f.cantidadOf3 = valor(rs, u"CantidadOf3"_s).toDouble();
    f.conIva = Vb::ValorBit(valor(rs, u"ConIva"_s));
    return f;
}

AjustesCosto AjustesCosto::lee()
{
    AjustesCosto a;
    // Case and outer blanks are ignored: " si " keeps the mark-ups, while "S" or an empty setting
    // does not.
    a.respetarMkup = ModGlobal::Cfg(u"RespetarMKUP"_s).trimmed().compare(u"SI"_s, Qt::CaseInsensitive) == 0;
    // Text that is not a whole number gives 0, which leaves the insurance check for class 3 off.
    a.claseVenta = ModGlobal::Cfg(u"ClasePrecioVenta"_s).trimmed().toInt();
    a.ventana = ConfigCargaArticulo::lee();
    return a;
}

void CambiaComponente(CamposMapa& articulo, const QString& componente, const Currency& valor)
{
    // Only the last character decides: "Precio2" and "P02" both reach the box precio2, and an
    // empty name leaves the boxes untouched.
    const QString n = componente.right(1);
    if (n != u"1"_s && n != u"2"_s && n != u"3"_s)
        return;
    articulo.escribe(u"precio"_s + n, Utilidades::ValorCampoTexto(valor.toDouble()));
}

CostoNuevo CalculaCostoNuevo(CamposMapa& articulo, const std::vector<FilaVenta>& listas, const AjustesCosto& a)
{
    CostoNuevo c;
    c.recalculo = Recosteo::Recalcula(articulo, a.ventana);
    const Currency costo = c.recalculo.costo;
    const QString codigo = articulo.texto(u"IdArticulo"_s).trimmed();
    const Precios::ReglasCosto reglas =
        Precios::ReglasDe(Vb::ValorBit(articulo.texto(u"Exento"_s)), caja(articulo, u"TasaIVA"_s));
    for (const FilaVenta& f : listas) {
        // This mark-up comes from keeping the stored price4 over the new cost, whichever way the
        // setting stands.
        c.utilidades.push_back(
            Precios::ConCosto({f.idLista, f.conIva, f.costo, f.precio4, f.utilidad}, costo, reglas).utilidad);
        // With mark-ups kept the price comes from the row's mark-up, which
        // stays as it is; otherwise the kept price gives the mark-up.
        const Precios::FilaCosto deMargen = Precios::FilaDeUtilidad(f.idLista, f.conIva, costo, f.utilidad, reglas);
        const Currency precio = deMargen.precio;
        // The price here is the one the mark-up gives, even with respetarMkup off; only filas
        // follows the setting.
        c.precios.push_back(precio);
        c.filas.push_back(a.respetarMkup ? deMargen
                                         : Precios::Fila(f.idLista, f.conIva, costo, f.precio4, reglas, f.utilidad));
        // The first refusal is kept, but the loop goes on so that the vectors stay as long as
        // listas.
        if (c.rechazo)
            continue;
        // With mark-ups kept, a price of 0 refuses the item with that 0. With a price of 12, sale
        // class 3 and insurance 0, the second test refuses it with the insurance. An item without
        // list rows is never refused.
        if (a.respetarMkup && precio <= Currency())
            c.rechazo = Rechazo{codigo, f.idLista.trimmed(), precio};
        else if (a.claseVenta == 3 && c.recalculo.precio3 <= Currency())
            c.rechazo = Rechazo{codigo, f.idLista.trimmed(), c.recalculo.precio3};
    }
    return c;
}

RT_ARTICULOS::PrecioBorrador BorradorCosto(const CamposMapa& guardado, const CamposMapa& calculado,
                                           const CostoNuevo& c, const FilaVenta& fila, const Currency& precio)
{
    RT_ARTICULOS::PrecioBorrador b;
    // The cost is taken from the recalculation result, while the three components below are
    // compared box against box.
    if (c.recalculo.costo != caja(guardado, u"Costo"_s))
        b.costo.push_back({u"Costo"_s, c.recalculo.costo});
    for (const QString& campo : {u"precio1"_s, u"precio2"_s, u"precio3"_s}) {
        const Currency nuevo = caja(calculado, campo);
        if (nuevo != caja(guardado, campo))
            b.costo.push_back({campo, nuevo});
    }
    // When the price is unchanged, columna and precio keep their defaults, so the draft carries no
    // price.
    if (precio != fila.precio4) {
        b.columna = u"precio4"_s;
        b.precio = precio;
    }
    b.desde = fila.ofertaDesde;
    b.hasta = fila.ofertaHasta;
    b.descripcion = fila.descripcion;
    return b;
}

QStringList SentenciasCostoDirecto(const QString& codigo, const CostoNuevo& c, const std::vector<FilaVenta>& listas,
                                   bool respetarMkup, const QDateTime& fecha, const QString& usuario)
{
    const QString donde = u" WHERE IDARTICULO =  "_s + DB_Dll::Comillas(codigo);
    const QString costo = numero(c.recalculo.costo), seguro = numero(c.recalculo.precio3);
    const QString quien = u", usuario = "_s + DB_Dll::SQLValue(usuario, u"'"_s);
    QString otros;
    // COSTO and PRECIO3 already stand in the SET below, and SQL rejects a column assigned twice.
    // The comparison is case-sensitive.
    for (const auto& [campo, importe] : c.recalculo.cambios)
        if (campo != u"COSTO"_s && campo != u"PRECIO3"_s)
            otros += u", "_s + campo + u" = "_s + numero(importe);
    QStringList r;
    r << u"UPDATE V_TARMENO SET DESDETRIGGER = 1, COSTO = "_s + costo + u", PRECIO3="_s + seguro + otros
             + u",FHULTIMOCOSTO="_s + DB_Dll::Comillas(fecha.toString(u"yyyy-MM-ddTHH:mm:ss"_s)) + quien + donde;
    // The insurance belongs to the item, so one statement covers all its sale lists; the list type
    // keeps other lists out.
    r << u"UPDATE V_MA_PRECIOS SET PRECIO3="_s + seguro + quien + donde + u" AND TIPOLISTA='V'"_s;
    // Each list's row as the pricing core builds it (the new cost with it):
    // with mark-ups kept the price the mark-up gives, otherwise the price
    // kept; the mark-up the price stored gives either way.
    for (size_t i = 0; i < listas.size() && i < c.filas.size(); ++i)
        r << Precios::SentenciaFila(codigo, c.filas[i], respetarMkup ? 4 : 0);
    return r;
}

}  // namespace modAplicarAumento
