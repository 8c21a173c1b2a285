/*
 * Works out the cost, price and mark-up that an item's sale rows are to hold, and writes the SQL
 * text that stores them. FilasVenta reads the rows, ConCosto passes each one to Fila, and Fila
 * asks Concuerdan whether the mark-up may stay before working out a new one. ReglasCosto carries
 * VAT and decimals through these steps, while the price step is read from settings inside
 * RedondeaAlPaso. The database is only read here: an UPDATE is returned as text for the caller to
 * run.
 */
#include "pricing/costoventas.h"

#include <algorithm>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/articulos_precios.h"

using namespace Qt::StringLiterals;

namespace Precios {

namespace {

// A number of the settings, written with '.' whatever the locale.
double numeroCfg(const QString& clave) { return Utilidades::TextoACur(ModGlobal::Cfg(clave)).toDouble(); }

}  // namespace

ReglasCosto ReglasDe(bool exento, const Currency& tasaIva)
{
    ReglasCosto r;
    r.datos.exento = exento;
    r.datos.tasaIva = float(tasaIva.toDouble());
    r.datos.ivaDefecto = float(numeroCfg(u"piva"_s));
    r.datos.decimales = float(numeroCfg(u"CantidadDecimalesArticulos"_s));
    // Mark-ups take the same number of decimals as prices, replacing the default of 2 in
    // ReglasCosto.
    r.decimalesUtilidad = int(r.datos.decimales);
    return r;
}

Currency UtilidadSobreCosto(const Currency& costo, const Currency& precio, bool conIva, const ReglasCosto& r)
{
    try {
        DatosUtilidad d = r.datos;
        // The flag is cleared on a copy, so the caller's rules keep it for PrecioDeUtilidad.
        // Concuerdan clears it the same way, so both measure a mark-up alike.
        d.respetarMKUP = false;
        return RedondeaUtilidad(CalPorcUtilidad(costo, Currency(), precio, true, conIva, d), r);
    } catch (const std::exception&) {
        // A calculation that throws also ends as 0, so a caller cannot tell it from a real mark-up
        // of 0.
        return Currency();
    }
}

Currency RedondeaUtilidad(const Currency& utilidad, const ReglasCosto& r)
{
    // The formatter does the rounding: the value becomes text with the mark-up decimals and is
    // read back as an amount.
    return Utilidades::TextoACur(ModGlobal::FmtMoneda(Vb::CStr(utilidad), r.decimalesUtilidad, 0));
}

FilaCosto Fila(const QString& lista, bool conIva, const Currency& costo, const Currency& precio,
               const ReglasCosto& r, const Currency& utilidad)
{
    FilaCosto f{lista, conIva, costo, precio, utilidad};
    // Concuerdan also answers false when its arithmetic throws, so the mark-up is then worked out
    // again and becomes 0 if that throws too.
    if (costo > Currency() && !precio.isZero() && !Concuerdan(costo, precio, utilidad, conIva, r))
        f.utilidad = UtilidadSobreCosto(costo, precio, conIva, r);
    return f;
}

FilaCosto ConCosto(const FilaCosto& guardada, const Currency& costo, const ReglasCosto& r)
{
    // Returning the row untouched lets FilasConCosto see it as equal and leave it out.
    if (costo <= Currency())
        return guardada;
    return Fila(guardada.lista, guardada.conIva, costo, guardada.precio, r, guardada.utilidad);
}

FilaCosto FilaDeUtilidad(const QString& lista, bool conIva, const Currency& costo, const Currency& utilidad,
                         const ReglasCosto& r)
{
    // Nothing is caught here, so an exception from PrecioDeUtilidad reaches the caller.
    return {lista, conIva, costo, PrecioDeUtilidad(costo, utilidad, conIva, r.datos), utilidad};
}

Currency RedondeaAlPaso(const Currency& precio)
{
    // The item window reads the step once at its start; the other programs
    // read the setting as it is remembered for the connection.
    if (Articulos::gRedondeo > Currency())
        return Articulos::RedondeaPrecio(precio);
    const Currency paso = Utilidades::AjusteACur(ModGlobal::CfgRecordada(u"RedondeoDecimalesArticulos"_s));
    // With a step of 0 or less the price comes back as it is, not even cut to the price decimals.
    if (!(paso > Currency()))
        return precio;
    const double decimales = Utilidades::AjusteACur(ModGlobal::CfgRecordada(u"CantidadDecimalesArticulos"_s)).toDouble();
    return Articulos::RedondeaPaso(precio, Vb::CInt(decimales), paso);
}

FilaCosto FilaDeUtilidadTecleada(const QString& lista, bool conIva, const Currency& costo,
                                 const Currency& utilidad, const ReglasCosto& r)
{
    return {lista, conIva, costo, RedondeaAlPaso(PrecioDeUtilidad(costo, utilidad, conIva, r.datos)), utilidad};
}

namespace {

// Decimals a stored amount is written with (0 to 4).
int decimalesDe(const Currency& v)
{
    // The raw value counts ten-thousandths, so trailing zeros are unused decimals. For 12.5 the
    // raw 125000 loses three zeros and d drops from 4 to 1. The test on d also ends the loop for
    // an amount of 0, which gives 0 decimals.
    int64_t raw = v.raw() < 0 ? -v.raw() : v.raw();
    int d = 4;
    while (d > 0 && raw % 10 == 0) {
        raw /= 10;
        --d;
    }
    return d;
}

}  // namespace

bool Concuerdan(const Currency& costo, const Currency& precio, const Currency& utilidad, bool conIva,
                const ReglasCosto& r)
{
    if (!(costo > Currency()) || precio.isZero())
        return true;
    try {
        // First reading: the mark-up was typed and the price came from it. The step must be
        // applied before comparing, or a price rounded up to the step would look like a
        // disagreement.
        if (RedondeaAlPaso(PrecioDeUtilidad(costo, utilidad, conIva, r.datos)) == precio)
            return true;
        // Second reading: the price was typed, so its unrounded mark-up is compared with the one
        // given.
        DatosUtilidad d = r.datos;
        d.respetarMKUP = false;
        const Currency exacta = CalPorcUtilidad(costo, Currency(), precio, true, conIva, d);
        // A mark-up written with more decimals than the rules ask for is held to its own finer
        // precision.
        const int decimales = std::clamp(std::max(decimalesDe(utilidad), r.decimalesUtilidad), 0, 4);
        // Half a unit of the last decimal, in ten-thousandths. With 2 decimals 5000 falls to 50,
        // so 33.33 agrees with an exact 33.3333, which is 33 away. With 4 decimals it reaches 0
        // and the two must be equal.
        int64_t medio = 5000;
        for (int i = 0; i < decimales; ++i)
            medio /= 10;
        const int64_t diferencia = (exacta - utilidad).raw();
        return (diferencia < 0 ? -diferencia : diferencia) <= medio;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::pair<QString, QString>> Asignaciones(const ValoresFila& v, int clase)
{
    // The one list of columns behind the SET text, the column names and the literals, so a column
    // added here reaches all three. Values go in verbatim, so text must arrive already quoted.
    std::vector<std::pair<QString, QString>> c;
    c.emplace_back(u"COSTO"_s, v.costo);
    if (clase >= 1 && clase <= 8)
        c.emplace_back(u"PRECIO"_s + QString::number(clase), v.precio);
    c.emplace_back(u"UTILIDAD"_s, v.utilidad);
    c.emplace_back(u"CONIVA"_s, v.conIva);
    c.emplace_back(u"DESDETRIGGER"_s, u"0"_s);
    return c;
}

QString ListaAsignaciones(const ValoresFila& v, int clase)
{
    QStringList pares;
    for (const auto& [columna, valor] : Asignaciones(v, clase))
        pares << columna + u" = "_s + valor;
    return pares.join(u", "_s);
}

QStringList ColumnasFila(int clase)
{
    QStringList nombres;
    // Empty values will do, since only the names are used.
    for (const auto& [columna, valor] : Asignaciones({}, clase))
        nombres << columna;
    return nombres;
}

namespace {

ValoresFila literales(const FilaCosto& fila)
{
    // All four fields are strings, so a swapped order would still compile: it must follow
    // ValoresFila.
    return {fila.costo.toString(), fila.precio.toString(), fila.utilidad.toString(), fila.conIva ? u"1"_s : u"0"_s};
}

}  // namespace

std::vector<std::pair<QString, QString>> Columnas(const FilaCosto& fila, int clase)
{
    return Asignaciones(literales(fila), clase);
}

QString SentenciaFila(const QString& codigo25, const FilaCosto& fila, int clase)
{
    // List, list type and item pick the row, with the list code compared as held in the row. Where
    // no row matches, the UPDATE changes nothing.
    return u"UPDATE V_MA_PRECIOS SET "_s + ListaAsignaciones(literales(fila), clase) + u" WHERE IDLISTA = "_s
           + DB_Dll::Comillas(fila.lista) + u" AND TIPOLISTA = 'V' AND IDARTICULO = "_s + DB_Dll::Comillas(codigo25);
}

bool ConIvaDeLista(DB_Dll& db, const QString& lista)
{
    const QString codigo = DB_Dll::Comillas(Utilidades::FormateaCodigo(lista.trimmed(), 4));
    // Stays empty when the header is absent or its CONIVA is null, which differs from a header
    // that says 0: only the empty case goes on to the rows.
    std::optional<bool> conIva;
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT CONIVA FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V' AND IDLISTA = "_s + codigo, rs);
    if (rs.isOpen() && !rs.EOF_() && !rs.value(0).isNull())
        conIva = Vb::ValorBit(rs.value(0));
    db.CierraRecordset(rs);
    if (conIva)
        return *conIva;
    AdoRecordset otra;
    // Sorting by ID makes the row with the lowest ID that has a CONIVA decide for the list.
    db.AbrirRecordset(u"SELECT CONIVA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND CONIVA IS NOT NULL AND IDLISTA = "_s
                          + codigo + u" ORDER BY ID"_s,
                      otra);
    const bool r = otra.isOpen() && !otra.EOF_() && Vb::ValorBit(otra.value(0));
    db.CierraRecordset(otra);
    return r;
}

ReglasCosto ReglasDeArticulo(DB_Dll& db, const QString& codigo25)
{
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT EXENTO, TASAIVA FROM V_TARMENO WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo25), rs);
    const bool hay = rs.isOpen() && !rs.EOF_();
    // The values are read before the recordset is closed. Without a row the rate passed is 0.
    const ReglasCosto r =
        hay ? ReglasDe(Vb::ValorBit(rs.value(0)), Utilidades::ValorACur(rs.value(1))) : ReglasDe(false, Currency());
    db.CierraRecordset(rs);
    return r;
}

std::optional<int> ClaseVenta()
{
    bool ok = false;
    // Blank or non-numeric text clears ok; "3" with spaces around gives 3, and "9" gives nothing.
    const int k = ModGlobal::Cfg(u"ClasePrecioVenta"_s).trimmed().toInt(&ok);
    if (!ok || k < 1 || k > 8)
        return std::nullopt;
    return k;
}

std::vector<FilaCosto> FilasVenta(DB_Dll& db, const QString& codigo25, int clase)
{
    std::vector<FilaCosto> filas;
    // The class becomes part of a column name, so it is checked before the query is built.
    if (clase < 1 || clase > 8)
        return filas;
    const QString columna = u"PRECIO"_s + QString::number(clase);
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT IDLISTA, CONIVA, COSTO, UTILIDAD, "_s + columna
                          + u" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = "_s
                          + DB_Dll::Comillas(codigo25) + u" ORDER BY ID"_s,
                      rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        FilaCosto f;
        f.lista = Utilidades::ValorCampo(rs.value(u"IDLISTA"_s)).toString();
        f.conIva = Vb::ValorBit(rs.value(u"CONIVA"_s));
        f.costo = Utilidades::ValorACur(rs.value(u"COSTO"_s));
        f.utilidad = Utilidades::ValorACur(rs.value(u"UTILIDAD"_s));
        f.precio = Utilidades::ValorACur(rs.value(columna));
        filas.push_back(f);
    }
    db.CierraRecordset(rs);
    return filas;
}

QString SentenciaCosto(const QString& codigo25, const FilaCosto& fila) { return SentenciaFila(codigo25, fila, 0); }

std::vector<FilaCosto> FilasConCosto(DB_Dll& db, const QString& codigo25, const Currency& costo, int clase,
                                     const ReglasCosto& r, const QStringList& salvo)
{
    std::vector<FilaCosto> out;
    for (const FilaCosto& guardada : FilasVenta(db, codigo25, clase)) {
        // Only this comparison trims and raises the code; the row keeps its list as stored, which
        // SentenciaFila needs to match it.
        if (salvo.contains(guardada.lista.trimmed().toUpper()))
            continue;
        const FilaCosto f = ConCosto(guardada, costo, r);
        // The comparison covers every field, so a row already in line with the cost produces no
        // update.
        if (f != guardada)
            out.push_back(f);
    }
    return out;
}

std::optional<Currency> ListaDeNeto(const CadenaDescuentos& c, const Currency& neto)
{
    // Undoes the chain from its end. With a net of 104, taxes 5, Rec1 10 and Dto1 10: 104 - 5 =
    // 99, 99 / 1.1 = 90, and 90 * 100 / 90 = 100.
    Currency x = neto - c.impuestos;
    for (int i = 2; i >= 0; --i) {
        const Currency r = c.recargos[size_t(i)];
        if (r > Currency())
            x = Currency::fromDouble(x.toDouble() / (r.toDouble() / 100.0 + 1.0));
    }
    // Indexes 3 to 5 are the dated discounts Dto4 to Dto6.
    const auto toma = [&](int i) { return c.fechadosVigentes || i < 3 || i > 5; };
    // Checked before any division: 100 would divide by zero and more would turn the price
    // negative. A dated discount that is not taking part does not block the result.
    for (int i = 0; i < 9; ++i)
        if (toma(i) && c.descuentos[size_t(i)] >= Currency(100))
            return std::nullopt;
    for (int i = 8; i >= 0; --i) {
        const Currency d = c.descuentos[size_t(i)];
        if (toma(i) && d > Currency())
            x = Currency::fromDouble((x * 100).toDouble() / (100.0 - d.toDouble()));
    }
    return x;
}

bool FechadosVigentes(const QDate& desde, const QDate& hasta, const QDate& hoy)
{
    // Both end days count, so a range of a single day holds on that day; a reversed range never
    // holds.
    if (desde.isValid() && hasta.isValid())
        return !(hasta < desde) && !(desde > hoy) && !(hasta < hoy);
    return !desde.isValid() && !hasta.isValid();
}

}  // namespace Precios
