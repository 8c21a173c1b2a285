#include "sheet/escrituracelda.h"

#include <QSet>

#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal.h"
#include "core/otraestacion.h"
#include "core/pasos.h"
#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "item/recosteoarticulo.h"
#include "platform/programa.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/costoventas.h"
#include "replication/costocompuestos.h"
#include "replication/modgruposemp.h"
#include "variants/catalogotallescolores.h"
#include "variants/copiavariantes.h"

using namespace Qt::StringLiterals;

namespace CeldaPlanilla {

namespace {

// A computed sale price at 0 or below stops the edit.
struct PrecioNoPositivo {
    Currency valor;
};

void exigePositivo(const Currency& precio)
{
    if (precio <= Currency())
        throw PrecioNoPositivo{precio};
}

QString dondeEscrituracelda(qint64 id) { return u" WHERE ID = "_s + QString::number(id); }

// The sale price a typed mark-up gives over `costo`: the mark-up as typed,
// its price up to the price step, as the item window prices it.
Currency precioDeUtilidad(const Currency& costo, const Currency& utilidad, bool exento, const Currency& tasaIva,
                          bool conIva)
{
    return Precios::FilaDeUtilidadTecleada(QString(), conIva, costo, utilidad, Precios::ReglasDe(exento, tasaIva))
        .precio;
}

// The mark-up a sale price gives over `costo`, at the decimals written.
Currency utilidadDePrecio(const QString& codigo, const Currency& costo, const Currency& precio, bool conIva,
                          int decimales)
{
    QString c = codigo;
    const Currency m = RT_ARTICULOS::CalPorcUtilidad(c, costo, Currency(), precio, true, conIva);
    return Utilidades::TextoACur(ModGlobal::FmtMoneda(Vb::CStr(m), decimales, 0));
}

// Margin and sale price after a change of cost, sale price, VAT rate or
// margin (an item with a price policy only follows its margin).
void margen(AdoConnection& cn, const Plan& p, const Ajustes& a, const AjustesEscritura& e, const QString& codigo)
{
    const int s = ClaseVenta(a.clasePrecioVenta);
    const QString venta = u"PRECIO"_s + QString::number(s);
    const bool esVenta = p.columna.compare(venta, Qt::CaseInsensitive) == 0;
    const bool esUtilidad = p.columna.compare(u"UTILIDAD"_s, Qt::CaseInsensitive) == 0;
    const bool esCostoOIva = p.columna.compare(u"COSTO"_s, Qt::CaseInsensitive) == 0
                             || p.columna.compare(u"TASAIVA"_s, Qt::CaseInsensitive) == 0;
    if (!esVenta && !esUtilidad && !esCostoOIva)
        return;
    AdoRecordset rs;
    cn.Execute(u"SELECT COSTO, UTILIDAD, PoliticaPrecios, "_s + venta + u", EXENTO, TASAIVA FROM V_TARMENO"_s
                   + dondeEscrituracelda(p.id),
               nullptr, &rs);
    if (!rs.isOpen() || rs.EOF_())
        return;
    const Currency costo = Currency::fromVariant(rs.value(0));
    const Currency utilidad = esUtilidad ? Currency::fromString(p.valor)
                                         : Currency::fromVariant(rs.value(1));
    const Currency precio = Currency::fromVariant(rs.value(3));
    const bool politica = !Utilidades::ValorCampoTexto(rs.value(2)).trimmed().isEmpty();
    if (politica && !esUtilidad)
        return;
    const QString usuario = u", usuario = "_s + DB_Dll::Comillas(a.usuario);
    if (esUtilidad) {
        // A typed mark-up stays as typed; its price is the one it gives,
        // up to the price step, as the item window prices it.
        const Currency nuevo =
            precioDeUtilidad(costo, utilidad, Vb::ValorBit(rs.value(4)), Utilidades::ValorACur(rs.value(5)), e.conIva);
        exigePositivo(nuevo);
        cn.Execute(u"UPDATE V_TARMENO SET "_s + venta + u" = "_s + nuevo.toString() + usuario + dondeEscrituracelda(p.id));
        return;
    }
    if (esVenta) {
        const Currency m = utilidadDePrecio(codigo, costo, precio, e.conIva, e.decimales);
        cn.Execute(u"UPDATE V_TARMENO SET UTILIDAD = "_s + m.toString() + usuario + dondeEscrituracelda(p.id));
        return;
    }
    QString c = codigo;
    const Currency nuevo = RT_ARTICULOS::CalPorcUtilidad(c, costo, utilidad, precio, false, e.conIva);
    const Currency redondeado = Utilidades::TextoACur(ModGlobal::FmtMoneda(Vb::CStr(nuevo), e.decimales, 0));
    exigePositivo(redondeado);
    cn.Execute(u"UPDATE V_TARMENO SET "_s + venta + u" = "_s + redondeado.toString() + usuario + dondeEscrituracelda(p.id));
}

// The item's sale lists after a new cost outside retail (where the cost
// chain reprices them): each takes the cost the item row now holds, keeps
// its price and stores the mark-up that price gives over it, as every cost
// save of the program leaves a list row; so do the lists of the variants
// that take the cost with it.  The rows it wrote, by list and item.
std::vector<std::pair<QString, QString>> costoEnListas(DB_Dll& db, const Escritura& antes, const QString& codigo,
                                                       bool conVariantes)
{
    AdoConnection& cn = db.gCnn();
    AdoRecordset rs;
    cn.Execute(u"SELECT COSTO, EXENTO, TASAIVA FROM V_TARMENO WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo),
               nullptr, &rs);
    const std::optional<int> clase = Precios::ClaseVenta();
    if (!rs.isOpen() || rs.EOF_() || !clase)
        return {};
    const Currency costo = Utilidades::ValorACur(rs.value(0));
    if (costo == Utilidades::ValorACur(antes.costo))
        return {};
    const Precios::ReglasCosto reglas = Precios::ReglasDe(Vb::ValorBit(rs.value(1)), Utilidades::ValorACur(rs.value(2)));
    QStringList articulos{codigo};
    if (conVariantes)
        articulos << CopiaVariantes::Hijos(db, codigo);
    std::vector<std::pair<QString, QString>> escritas;
    for (const QString& a : std::as_const(articulos))
        for (const Precios::FilaCosto& f : Precios::FilasConCosto(db, a, costo, *clase, reglas)) {
            cn.Execute(Precios::SentenciaCosto(a, f));
            escritas.emplace_back(f.lista, a);
        }
    return escritas;
}

void variantes(DB_Dll& db, const Plan& p, const Ajustes& a, const QString& codigo)
{
    if (p.variantes == Variantes::Nada || !ModGlobal::HayTalleDefault())
        return;
    AdoConnection& cn = db.gCnn();
    if (p.variantes == Variantes::Descripcion) {
        for (const QString& s : CopiaVariantes::Sentencias(db, codigo))
            cn.Execute(s);
        return;
    }
    cn.Execute(u"UPDATE V_TARMENO SET "_s + p.columna + u" = "_s + p.valor + u", usuario = "_s
               + DB_Dll::Comillas(a.usuario) + u" WHERE "_s + CatalogoTallesColores::armaFiltroHijos(codigo, false)
               + u" AND NOT TALLEDEFAULT IS NULL"_s);
}

// The item code the row holds now, a code the write changed included.
QString codigoFila(AdoConnection& cn, qint64 id)
{
    AdoRecordset rs;
    cn.Execute(u"SELECT IDARTICULO FROM V_TARMENO"_s + dondeEscrituracelda(id), nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0).toString() : QString();
}

// The pieces of the item row and of the sale-list rows (list, item) for
// each target that takes them.
QStringList piezasGrupo(const QString& codigo, const std::vector<std::pair<QString, QString>>& precios)
{
    QStringList out = ModGruposEmp::SentenciasFilaPendiente(u"V_TARMENO"_s, 2, {DB_Dll::Comillas(codigo)});
    for (const auto& [lista, articulo] : precios)
        out << ModGruposEmp::SentenciasFilaPendiente(u"V_MA_PRECIOS"_s, 2,
                                                     {DB_Dll::Comillas(lista), u"'V'"_s, DB_Dll::Comillas(articulo)});
    return out;
}

void leeFila(AdoConnection& cn, qint64 id, Escritura& r)
{
    AdoRecordset rs;
    cn.Execute(u"SELECT * FROM V_TARMENO"_s + dondeEscrituracelda(id), nullptr, &rs);
    r.hayFila = rs.isOpen() && !rs.EOF_();
    if (!r.hayFila)
        return;
    r.codigo = rs.value(u"IDARTICULO"_s).toString();
    r.utilidad = rs.value(u"Utilidad"_s);
    r.costo = rs.value(u"Costo"_s);
    for (int n = 0; n < 8; ++n)
        r.precios[n] = rs.value(u"precio"_s + QString::number(n + 1));
}

}  // namespace

QString MensajePrecioNoPositivo(const QString& codigo, double valor)
{
    return u"El precio de venta del articulo "_s + codigo.trimmed() + u" quedaria en "_s
           + ModGlobal::FmtMoneda(Vb::CStr(valor), 2, 0) + u"; no se grabo el cambio."_s;
}

namespace {

bool esColumna(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The sale class's price column ("PRECIO4"); empty without a sale class.
QString columnaVenta(const Ajustes& a)
{
    const int s = ClaseVenta(a.clasePrecioVenta);
    return s >= 1 && s <= 8 ? u"PRECIO"_s + QString::number(s) : QString();
}

bool esImporte(const QString& columna)
{
    return esColumna(columna, u"COSTO"_s) || esColumna(columna, u"UTILIDAD"_s)
           || (columna.startsWith(u"PRECIO"_s, Qt::CaseInsensitive) && columna.size() == 7);
}

// A value of the column as one text, the same whether read from the cell
// the sheet shows (which holds the stored value whole) or from the stored
// row: an amount by its value, a flag as 1 or 0, a text without its
// trailing blanks; nothing as "".
QString comparable(const QString& columna, CeldaPlanilla::Clase clase, const QString& celda, const QVariant* guardado)
{
    const bool importe = clase == Clase::Numerica || clase == Clase::Precio || esImporte(columna);
    if (guardado && (guardado->isNull() || !guardado->isValid()))
        return QString();
    if (!guardado && celda.trimmed().isEmpty())
        return QString();
    if (importe) {
        if (!guardado)
            return QString::number(Utilidades::TextoACur(celda).raw());
        return QString::number(Utilidades::ValorACur(*guardado).raw());
    }
    if (clase == Clase::SiNo) {
        if (guardado)
            return Vb::ValorBit(*guardado) ? u"1"_s : u"0"_s;
        QString t = celda.trimmed();
        return ModGlobal::TextoABool(t, false) ? u"1"_s : u"0"_s;
    }
    QString t = guardado ? Utilidades::ValorCampoTexto(*guardado) : celda;
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

}  // namespace

QStringList ColumnasContrastadas(const Plan& p, const Ajustes& a)
{
    QStringList r{p.columna.toUpper(), u"COSTO"_s, u"UTILIDAD"_s};
    const QString venta = columnaVenta(a);
    if (!venta.isEmpty())
        r << venta;
    r.removeDuplicates();
    return r;
}

Contraste Contrasta(DB_Dll& db, const Plan& p, const Ajustes& a, const AjustesEscritura& e, const Cargada& cargada,
                    const OtraEstacion::Fila* encima)
{
    Contraste c;
    if (p.columna.isEmpty() || p.id < 1)
        return c;
    const QStringList columnas = ColumnasContrastadas(p, a);
    const OtraEstacion::Fila ahora = OtraEstacion::LeeFila(
        db, u"SELECT IDARTICULO, EXENTO, TASAIVA, "_s + columnas.join(u", "_s) + u" FROM V_TARMENO"_s
                + dondeEscrituracelda(p.id));
    if (ahora.isEmpty())
        return c;
    c.codigo = Utilidades::ValorCampoTexto(ahora.value(u"IDARTICULO"_s)).trimmed();
    // The row as loaded and as stored now, column by column, in one form.
    OtraEstacion::Fila antes, guardada;
    for (const QString& col : columnas) {
        const auto celda = cargada.constFind(col);
        if (celda == cargada.constEnd())
            continue;
        const Clase clase = esColumna(col, p.columna) ? p.clase : Clase::Numerica;
        QVariant v = ahora.value(col);
        if (encima)
            if (const auto d = encima->constFind(col); d != encima->constEnd() && d->isValid() && !d->isNull())
                v = *d;
        antes.insert(col, comparable(col, clase, *celda, nullptr));
        guardada.insert(col, comparable(col, clase, *celda, &v));
    }
    QSet<QString> cambiadas = OtraEstacion::Cambiadas(antes, guardada);
    // The column typed, given the value the other station already stored
    // there, changes nothing of its.
    const QString tipeada = p.columna.toUpper();
    if (cambiadas.contains(tipeada)) {
        QString valor;
        if (p.clase == Clase::Numerica || p.clase == Clase::Precio)
            valor = QString::number(ImporteTecleado(p.texto).raw());
        else if (p.clase == Clase::SiNo)
            valor = p.valor;
        else
            valor = comparable(tipeada, p.clase, p.texto, nullptr);
        if (valor == guardada.value(tipeada).toString())
            cambiadas.remove(tipeada);
    }
    // What the edit writes: the column typed, and with a typed mark-up the
    // sale price it gives.  A mark-up worked out from a price, and a price
    // worked out again over a new cost from the stored mark-up, are the
    // stored row's, not values of the edit's own.
    const QString venta = columnaVenta(a);
    const bool esUtilidad = esColumna(p.columna, u"UTILIDAD"_s);
    const bool esVenta = !venta.isEmpty() && esColumna(p.columna, venta);
    QStringList escritas{p.columna.toUpper()};
    if (esUtilidad && p.margen && !venta.isEmpty())
        escritas << venta;
    c.pisa = OtraEstacion::Pisa(escritas, cambiadas);
    // A price or a mark-up priced over a cost that moved meanwhile.
    if (p.margen && (esUtilidad || esVenta) && cambiadas.contains(u"COSTO"_s)) {
        const Currency costo = Utilidades::ValorACur(ahora.value(u"COSTO"_s));
        const Currency tecleado = ImporteTecleado(p.texto);
        Currency precio = tecleado, utilidad = tecleado;
        try {
            if (esUtilidad)
                precio = precioDeUtilidad(costo, tecleado, Vb::ValorBit(ahora.value(u"EXENTO"_s)),
                                          Utilidades::ValorACur(ahora.value(u"TASAIVA"_s)), e.conIva);
            else
                utilidad = utilidadDePrecio(c.codigo, costo, tecleado, e.conIva, e.decimales);
        } catch (const std::exception&) {
            // the write itself tells what fails
            return c;
        }
        const auto importe = [&](const Currency& v) { return ModGlobal::FmtMoneda(Vb::CStr(v), e.decimales, 0); };
        c.costoMovido = true;
        c.lista = a.nombresClase[size_t(ClaseVenta(a.clasePrecioVenta) - 1)].trimmed();
        c.costo = importe(costo);
        c.precio = importe(precio);
        c.utilidad = importe(utilidad);
    }
    return c;
}

Escritura LeeGuardada(DB_Dll& db, qint64 id)
{
    Escritura r;
    leeFila(db.gCnn(), id, r);
    return r;
}

QHash<QString, OtraEstacion::Fila> LeeBorradoresBase(DB_Dll& db, const QString& codigo)
{
    QHash<QString, OtraEstacion::Fila> r;
    QString sql = u"SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B'"_s;
    if (!codigo.trimmed().isEmpty())
        sql += u" AND IDARTICULO = "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25));
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        OtraEstacion::Fila f = OtraEstacion::FilaDe(rs);
        r.insert(Utilidades::ValorCampoTexto(f.value(u"IDARTICULO"_s)).trimmed(), std::move(f));
    }
    db.CierraRecordset(rs);
    return r;
}

std::optional<Currency> CalculaUtilidadGrid(QString& codigo, const Currency& final, bool conIva)
{
    if (codigo.trimmed().isEmpty())
        return std::nullopt;
    std::optional<Currency> r;
    struct Fin {};
    try {
        ModGlobal::EjecutaPaso<Fin>(
            [&] {
                codigo = Utilidades::FormateaCodigo(codigo.trimmed(), 25);
                const QString costo = ModGlobal::gDB()
                                          .DatosTabla(u"V_TARMENO"_s, codigo, u"Costo"_s, u"Idarticulo"_s, 8)
                                          .toString()
                                          .trimmed();
                if (costo.isEmpty())
                    throw AdoException(13, u"No existe el articulo "_s + codigo.trimmed());
                const Currency c = Utilidades::TextoACur(costo);
                if (c.isZero())
                    return;
                r = RT_ARTICULOS::CalPorcUtilidad(codigo, c, Currency(), final, true, conIva);
            },
            [](long numero, const QString& descripcion) {
                return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, u"CalculaUtilidadGrid"_s);
            });
    } catch (const Fin&) {
    }
    return r;
}

Escritura Escribe(DB_Dll& db, const Plan& p, const Ajustes& a, const AjustesEscritura& e)
{
    Escritura r;
    AdoConnection& cn = db.gCnn();
    std::vector<Recosteo::PrecioLista> listas;
    std::vector<std::pair<QString, QString>> otrasListas;
    try {
        Transaccion tx(cn);
        leeFila(cn, p.id, r);
        const QString codigo = r.codigo;
        // the row by its key: gone (deleted at another station), nothing
        // of the edit is kept
        FilaEscrita::Ejecuta(cn, p.escritura,
                             FilaEscrita::ArticuloInexistente(r.hayFila || e.codigo.trimmed().isEmpty()
                                                                  ? r.codigo
                                                                  : e.codigo));
        if (p.costo) {
            if (a.retail) {
                QString clase = ModGlobal::Cfg(u"ClasePrecioListaProv"_s).trimmed();
                if (clase.isEmpty())
                    clase = u"1"_s;
                cn.Execute(u"UPDATE V_TARMENO SET PRECIO"_s + QString::number(Utilidades::TextoALng(clase)) + u" = "_s
                           + p.valor + u", DESDETRIGGER = 0, usuario = "_s + DB_Dll::Comillas(a.usuario) + dondeEscrituracelda(p.id));
            }
            cn.Execute(u"UPDATE V_TARMENO SET FHULTIMOCOSTO = "_s
                       + DB_Dll::Comillas(ModGlobal::FechaServidor().toString(u"yyyy-MM-ddTHH:mm:ss"_s)) + dondeEscrituracelda(p.id));
        }
        if (p.cuentaProveedor && r.hayFila) {
            AdoRecordset rs;
            cn.Execute(u"SELECT * FROM V_TARMENO"_s + dondeEscrituracelda(p.id), nullptr, &rs);
            if (rs.isOpen() && !rs.EOF_()) {
                QString art = codigo, costo = Utilidades::ValorCampoTexto(rs.value(u"Costo"_s));
                QString cuenta = Utilidades::ValorCampoTexto(rs.value(u"CuentaProveedor"_s));
                QString codProv = Utilidades::ValorCampoTexto(rs.value(u"CodigoArtProveedor"_s));
                QString moneda = u"1"_s, mensaje;
                for (const QString& s :
                     ModGlobal::SentenciasArticuloListaProveedor(art, costo, cuenta, codProv, moneda, mensaje, false))
                    cn.Execute(s);
            }
        }
        const int claseVenta = ClaseVenta(a.clasePrecioVenta);
        if (p.recosteo && r.hayFila) {
            const Recosteo::Resultado rc = Recosteo::RecosteoArticulo(cn, codigo, a.usuario, claseVenta);
            for (const Recosteo::PrecioLista& l : rc.listas) {
                exigePositivo(l.precio4);
                if (claseVenta >= 1)
                    exigePositivo(l.precioVenta);
            }
            listas = rc.listas;
        }
        if (p.margen && r.hayFila)
            margen(cn, p, a, e, codigo);

        if (r.hayFila)
            variantes(db, p, a, codigo);
        if (p.costo && !p.recosteo && r.hayFila)
            otrasListas = costoEnListas(db, r, codigo,
                                        p.variantes == Variantes::Escritura && ModGlobal::HayTalleDefault());
        // The item row and the sale-list rows written go to the points of
        // sale and the company group by pieces this same transaction keeps:
        // a change the office keeps never stands without them, whatever
        // happens once it is committed (a message left open, the program
        // ended).
        const QString codigoFinal = codigoFila(cn, p.id);
        if (!codigoFinal.isEmpty()) {
            for (const Recosteo::PrecioLista& l : listas)
                otrasListas.emplace_back(l.idLista, codigoFinal);
            for (const QString& s : piezasGrupo(codigoFinal, otrasListas))
                cn.Execute(s);
        }
        tx.Confirmar();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const PrecioNoPositivo& n) {
        r.estado = Escritura::Estado::Rechazado;
        r.mensaje = MensajePrecioNoPositivo(r.codigo, n.valor.toDouble());
    } catch (const std::exception& ex) {
        r.estado = FilaEscrita::Ausente(cn) ? Escritura::Estado::Ausente : Escritura::Estado::Fallo;
        r.mensaje = ModGlobal::DescripcionError(ex);
    }
    const bool grabado = r.mensaje.isEmpty();
    if (grabado)
        r.estado = Escritura::Estado::Grabado;
    try {
        leeFila(cn, p.id, r);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        r.hayFila = false;
    }
    if (!grabado || r.codigo.isEmpty())
        return r;
    ModGruposEmp::EntregaFilas(u"V_TARMENO"_s);
    if (!otrasListas.empty())
        ModGruposEmp::EntregaFilas(u"V_MA_PRECIOS"_s);
    return r;
}

}  // namespace CeldaPlanilla
