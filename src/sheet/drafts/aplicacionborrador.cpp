#include "sheet/drafts/aplicacionborrador.h"

#include <QCoreApplication>
#include <algorithm>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/otraestacion.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "item/configventanaarticulo.h"
#include "item/grabacionarticulo_pasos.h"
#include "item/recosteoarticulo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace AplicacionBorrador {

namespace {

QString q(const QString& t) { return DB_Dll::Comillas(t); }

Currency importe(AdoRecordset& rs, const QString& campo) { return Utilidades::ValorACur(rs.value(campo)); }

QString texto(AdoRecordset& rs, const QString& campo) { return Utilidades::ValorCampo(rs.value(campo)).toString(); }

QDateTime fecha(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    QDateTime d = v.toDateTime();
    if (!d.isValid())
        d = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return d;
}

QString literalFecha(const QDateTime& d)
{
    return d.isValid() ? q(d.toString(u"yyyy-MM-ddTHH:mm:ss"_s)) : u"Null"_s;
}

// "COLUMNA = valor" pairs joined as a SET list.
struct Set {
    QStringList pares;
    Set& operator()(const QString& columna, const QString& literal)
    {
        pares << columna + u" = "_s + literal;
        return *this;
    }
    Set& operator()(const QString& columna, const Currency& c) { return (*this)(columna, c.toString()); }
    QString texto() const { return pares.join(u", "_s); }
};

bool esTipo(const Borrador& b, QChar t) { return b.tipo.trimmed().compare(QString(t), Qt::CaseInsensitive) == 0; }

QString igualONulo(const QString& columna, const QString& valor, bool nulo)
{
    return nulo ? columna + u" IS NULL"_s : columna + u" = "_s + q(valor);
}

// The draft row itself: item, kind, list, name and author.
QStringList clavesVentaBorrador() { return {u"IDARTICULO"_s, u"TIPOLISTA"_s, u"IDLISTA"_s}; }

QString condicionPropia(const Borrador& b)
{
    return u"IDARTICULO = "_s + q(b.idArticulo) + u" AND TIPOLISTA = "_s + q(b.tipo) + u" AND "_s
           + igualONulo(u"IDLISTA"_s, b.idLista, b.listaNula) + u" AND "_s
           + igualONulo(u"NOMBRE"_s, b.nombre, b.nombreNulo) + u" AND "_s
           + igualONulo(u"USUARIO"_s, b.usuario, b.usuarioNulo);
}

bool igualValor(const QString& columna, const QVariant& a, const QVariant& b);

// The VAT of the item a base draft prices: the draft's rate when it
// carries one, else the stored item's; its exemption as stored.
Precios::ReglasCosto reglasDelArticulo(const Borrador& b)
{
    bool exento = false;
    Currency tasa;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(u"SELECT EXENTO, TASAIVA FROM V_TARMENO WHERE IDARTICULO = "_s + q(b.idArticulo),
                                    nullptr, &rs);
    if (rs.isOpen() && !rs.EOF_()) {
        exento = Vb::ValorBit(rs.value(0));
        tasa = Utilidades::ValorACur(rs.value(1));
    }
    const QVariant propia = b.base.value(u"TASAIVA"_s);
    if (!propia.isNull() && propia.isValid())
        tasa = Utilidades::ValorACur(propia);
    return Precios::ReglasDe(exento, tasa);
}

// The item row of a base draft: the columns the draft carries (those its
// save changed; the others are null and stay as the item holds them),
// stamped with the user who applies it.  A new cost carries its date and
// reaches the item's sale lists, as the item window's own save does.
QList<Cambio> itemBase(const Borrador& b, const QList<FilaLista>& filas)
{
    QList<Cambio> out;
    Set s;
    for (const QString& c : GrabacionArticulo::ColumnasFueraDeLaFilaEnBorrador()) {
        const QVariant v = b.base.value(c);
        if (v.isNull() || !v.isValid())
            continue;
        if (c == u"POLITICAPRECIOS"_s) {
            const QString t = v.toString().trimmed();
            s(c, t.isEmpty() ? u"Null"_s : q(t));
        } else if (c.startsWith(u"FH"_s)) {
            s(c, literalFecha(fecha(v)));
        } else {
            s(c, Utilidades::ValorACur(v));
        }
    }
    if (s.pares.isEmpty())
        return out;
    const bool costo = !b.base.value(u"COSTO"_s).isNull();
    if (costo)
        s(u"FHULTIMOCOSTO"_s, u"GETDATE()"_s);
    s(u"USUARIO"_s, q(ModGlobal::gUsuarioLogeado.trimmed()))(u"DESDETRIGGER"_s, u"0"_s);
    out << Cambio{u"UPDATE V_TARMENO SET "_s + s.texto() + u" WHERE IDARTICULO = "_s + q(b.idArticulo),
                  u"V_TARMENO"_s, 2, q(b.idArticulo), QString(), {u"IDARTICULO"_s}, {b.idArticulo}};
    // Each sale list of the item whose cost differs, a row at a time, so
    // that each reaches the other databases by its own key: the new cost
    // with the mark-up its price gives over it, as every cost save stores.
    if (!costo)
        return out;
    const Currency nuevo = Utilidades::ValorACur(b.base.value(u"COSTO"_s));
    const Precios::ReglasCosto reglas = reglasDelArticulo(b);
    const std::optional<int> clase = Precios::ClaseVenta();
    for (const FilaLista& f : filas) {
        if (igualValor(u"COSTO"_s, b.base.value(u"COSTO"_s), f.valores.value(u"COSTO"_s)))
            continue;
        Precios::FilaCosto guardada{f.idLista, f.conIva, Utilidades::ValorACur(f.valores.value(u"COSTO"_s)),
                                    Currency(), Utilidades::ValorACur(f.valores.value(u"UTILIDAD"_s))};
        if (clase)
            guardada.precio = Utilidades::ValorACur(f.valores.value(u"PRECIO"_s + QString::number(*clase)));
        Precios::FilaCosto fila = Precios::ConCosto(guardada, nuevo, reglas);
        // a cost of 0 or below is still the item's cost; its mark-up stays
        fila.costo = nuevo;
        const QString donde = u"IDARTICULO = "_s + q(b.idArticulo) + u" AND IDLISTA = "_s + q(f.idLista)
                              + u" AND TIPOLISTA = 'V'"_s;
        out << Cambio{Precios::SentenciaCosto(b.idArticulo, fila), u"V_MA_PRECIOS"_s, 2, QString(), donde,
                      clavesVentaBorrador(), {b.idArticulo, u"V"_s, f.idLista}};
    }
    return out;
}

// The item row of a cost run's draft (its name marked "*"): the item's
// cost columns it carries (supplier price, freight, insurance; a null one
// is one the run left alone) put into the item as stored now, and the item
// window's chain run on it, so that the cost agrees with the row and a
// change another station stored meanwhile (freight, a discount) stays.
// Written: those columns and every box the chain changes, where they
// differ from what is stored, with the draft's author; a new cost with its
// date.
struct ItemMarcado {
    QList<Cambio> cambios;
    bool encontrado = false;
    Currency costo, seguro;          // the item's after it
    bool costoNuevo = false, seguroNuevo = false;
};

ItemMarcado itemMarcado(const Borrador& b)
{
    ItemMarcado r;
    CamposMapa campos;
    if (!Recosteo::LeeArticulo(ModGlobal::gDB().gCnn(), b.idArticulo, campos))
        return r;
    r.encontrado = true;
    const CamposMapa guardado = campos;
    QStringList columnas;
    for (int i = 1; i <= 3; ++i) {
        const QString c = u"PRECIO"_s + QString::number(i);
        const QVariant v = b.lista.value(c);
        if (!v.isValid() || v.isNull())
            continue;
        campos.escribe(c, Utilidades::ValorCampoTexto(Utilidades::ValorACur(v).toDouble()));
        columnas << c;
    }
    const Recosteo::Recalculo c = Recosteo::Recalcula(campos, ConfigCargaArticulo::lee());
    for (const auto& cambio : c.cambios)
        if (!columnas.contains(cambio.first))
            columnas << cambio.first;
    const auto importe = [](const CamposMapa& m, const QString& campo) { return Utilidades::TextoACur(m.texto(campo)); };
    Set s;
    for (const QString& columna : std::as_const(columnas)) {
        const Currency nuevo = importe(campos, columna);
        if (nuevo != importe(guardado, columna))
            s(columna, nuevo);
    }
    r.costo = c.costo;
    r.seguro = c.precio3;
    r.costoNuevo = c.costo != importe(guardado, u"COSTO"_s);
    r.seguroNuevo = c.precio3 != importe(guardado, u"PRECIO3"_s);
    if (s.pares.isEmpty())
        return r;
    if (r.costoNuevo)
        s(u"FHULTIMOCOSTO"_s, u"GETDATE()"_s);
    s(u"USUARIO"_s, q(b.usuario))(u"DESDETRIGGER"_s, u"1"_s);
    r.cambios << Cambio{u"UPDATE V_TARMENO SET "_s + s.texto() + u" WHERE IDARTICULO = "_s + q(b.idArticulo),
                        u"V_TARMENO"_s, 2, q(b.idArticulo), QString(), {u"IDARTICULO"_s}, {b.idArticulo}};
    return r;
}

// The columns of a list row that a draft carries: ten prices and the
// quantity offers for a list draft, eight prices for a group's.
QStringList columnasLista(int precios)
{
    QStringList c{u"COSTO"_s};
    for (int i = 0; i < precios; ++i)
        c << u"PRECIO"_s + QString::number(i + 1);
    if (precios == 10)
        c << u"CANTIDADOF2"_s << u"CANTIDADOF3"_s;
    c << u"UTILIDAD"_s << u"FHOFERTADESDE"_s << u"FHOFERTAHASTA"_s;
    return c;
}

bool esFecha(const QString& columna) { return columna.startsWith(u"FHOFERTA"_s); }

// Two stored values of a column are one value: amounts exact (a null is
// 0), dates to the second.
bool igualValor(const QString& columna, const QVariant& a, const QVariant& b)
{
    if (esFecha(columna))
        return fecha(a) == fecha(b);
    return Utilidades::ValorACur(a) == Utilidades::ValorACur(b);
}

QString literal(const QString& columna, const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return u"Null"_s;
    return esFecha(columna) ? literalFecha(fecha(v)) : Utilidades::ValorACur(v).toString();
}

// Whether a draft carries a column: an amount it holds (a null one is a
// column its save did not change); the offer dates always travel.
bool lleva(const Borrador& b, const QString& columna)
{
    const QVariant v = b.lista.value(columna);
    return esFecha(columna) || (v.isValid() && !v.isNull());
}

// The item's row of one sale list: the columns given, as the draft holds
// them.  A draft that changes the row's cost, sale price or mark-up prices
// the row through the pricing core's row: its price (the draft's, else the
// stored one) over its cost (the draft's, else the item's cost as stored
// now), with the mark-up that price gives, whatever mark-up the draft holds.
Cambio fila(const Borrador& b, const FilaLista& f, const QStringList& columnas)
{
    const QString& idLista = f.idLista;
    const std::optional<int> clase = Precios::ClaseVenta();
    const QString venta = clase ? u"PRECIO"_s + QString::number(*clase) : QString();
    const auto toma = [&](const QString& c) {
        return Utilidades::ValorACur(columnas.contains(c) ? b.lista.value(c) : f.valores.value(c));
    };
    const bool deVenta = columnas.contains(u"COSTO"_s) || columnas.contains(u"UTILIDAD"_s)
                         || (!venta.isEmpty() && columnas.contains(venta));
    // the priced row's columns (cost, price, mark-up, VAT kind, trigger
    // mark), as the pricing core stores a sale row
    QList<std::pair<QString, QString>> precio;
    bool mismoCosto = true;
    if (deVenta) {
        Currency costo = Utilidades::ValorACur(f.valores.value(u"COSTO"_s));
        if (lleva(b, u"COSTO"_s))
            costo = Utilidades::ValorACur(b.lista.value(u"COSTO"_s));
        else if (f.costoArticulo.isValid() && !f.costoArticulo.isNull())
            costo = Utilidades::ValorACur(f.costoArticulo);
        const Precios::FilaCosto nueva =
            Precios::Fila(idLista, f.conIva, costo, venta.isEmpty() ? Currency() : toma(venta), reglasDelArticulo(b),
                          toma(u"UTILIDAD"_s));
        for (const auto& [columna, valor] : Precios::Columnas(nueva, clase.value_or(0)))
            precio << std::pair{columna, valor};
        mismoCosto = nueva.costo == Utilidades::ValorACur(f.valores.value(u"COSTO"_s));
    }
    const auto dePrecio = [&](const QString& c) {
        return std::find_if(precio.cbegin(), precio.cend(), [&](const auto& p) { return p.first == c; });
    };
    Set s;
    QStringList puestas;
    for (const QString& c : columnas) {
        if (deVenta && c == u"UTILIDAD"_s)
            continue;
        const auto p = dePrecio(c);
        s(c, p != precio.cend() ? p->second : literal(c, b.lista.value(c)));
        puestas << c;
    }
    for (const auto& [columna, valor] : std::as_const(precio)) {
        if (puestas.contains(columna))
            continue;
        // the row's own price and a cost it already holds stay unwritten
        if (columna == venta || (columna == u"COSTO"_s && mismoCosto))
            continue;
        s(columna, valor);
        puestas << columna;
    }
    if (!puestas.contains(u"DESDETRIGGER"_s))
        s(u"DESDETRIGGER"_s, u"0"_s);
    s(u"USUARIO"_s, q(b.usuario));
    const QString donde =
        u"IDARTICULO = "_s + q(b.idArticulo) + u" AND IDLISTA = "_s + q(idLista) + u" AND TIPOLISTA = 'V'"_s;
    return {u"UPDATE V_MA_PRECIOS SET "_s + s.texto() + u" WHERE "_s + donde, u"V_MA_PRECIOS"_s, 2, QString(), donde,
            clavesVentaBorrador(), {b.idArticulo, u"V"_s, idLista}};
}

// The columns the draft carries where it differs from a stored row.
QStringList difieren(const Borrador& b, const FilaLista& f, int precios)
{
    QStringList out;
    for (const QString& c : columnasLista(precios))
        if (lleva(b, c) && !igualValor(c, b.lista.value(c), f.valores.value(c)))
            out << c;
    // a sale price carried prices the row over the item's cost as it
    // stands, also when the price itself is the stored one
    const std::optional<int> clase = Precios::ClaseVenta();
    const QString venta = clase ? u"PRECIO"_s + QString::number(*clase) : QString();
    if (!venta.isEmpty() && lleva(b, venta) && !out.contains(venta) && f.costoArticulo.isValid()
        && !f.costoArticulo.isNull() && !lleva(b, u"COSTO"_s)
        && !igualValor(u"COSTO"_s, f.costoArticulo, f.valores.value(u"COSTO"_s)))
        out << venta;
    return out;
}

QList<Cambio> filasGrupo(const Borrador& b, const QList<FilaLista>& filas)
{
    QList<Cambio> out;
    if (filas.isEmpty())
        return out;
    const FilaLista& base = filas.first();
    QStringList cambiadas = difieren(b, base, 8);
    if (cambiadas.isEmpty())
        return out;
    // The sale price and its mark-up go as a pair.
    const bool precio = std::any_of(cambiadas.begin(), cambiadas.end(),
                                    [](const QString& c) { return c.startsWith(u"PRECIO"_s); });
    if (precio && !cambiadas.contains(u"UTILIDAD"_s))
        cambiadas << u"UTILIDAD"_s;
    for (const FilaLista& f : filas) {
        // A list priced apart (VAT included or not, other prices) keeps its
        // own prices: the group's row never stood for it.
        bool acuerda = f.conIva == base.conIva;
        for (const QString& c : cambiadas)
            if (c != u"UTILIDAD"_s && c != u"COSTO"_s)
                acuerda = acuerda && igualValor(c, f.valores.value(c), base.valores.value(c));
        if (acuerda)
            out << fila(b, f, cambiadas);
    }
    return out;
}

// The sale lists (IDLISTA) of `tabla` that `condicion` names, in order.
QStringList ListasVenta(const QString& tabla, const QString& condicion)
{
    QStringList out;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(u"SELECT IDLISTA FROM "_s + tabla + u" WHERE "_s + condicion
                                        + u" AND TIPOLISTA = 'V' ORDER BY IDLISTA"_s,
                                    nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        out << Utilidades::ValorCampo(rs.value(0)).toString();
    return out;
}

QStringList ListasDelGrupo(const QString& grupo) { return ListasVenta(u"V_MA_PRECIOSCAB"_s, u"GRUPO = "_s + q(grupo)); }

QStringList ListasDelArticulo(const QString& idArticulo)
{
    return ListasVenta(u"V_MA_PRECIOS"_s, u"IDARTICULO = "_s + q(idArticulo));
}

// Changes named by their keys go into `lote` (the window's batch when one
// is open), whose pieces the caller keeps in its transaction; the others,
// once committed, row by row.
void agrega(ModGruposEmp::LoteCorrida& lote, const Cambio& c)
{
    if (!c.claves.isEmpty())
        lote.Agrega(c.tabla, c.claves, c.valores);
}

void replica(const Cambio& c)
{
    if (!c.claves.isEmpty())
        return;
    QString tabla = c.tabla;
    ModGruposEmp::ActualizaGEmpresas(tabla, c.operacion, c.clave1, {}, {}, {}, {}, {}, c.condicion);
}

bool todos(const QString& autor)
{
    return autor.trimmed().isEmpty() || autor.trimmed().compare(u"Todos"_s, Qt::CaseInsensitive) == 0;
}

}  // namespace

Borrador LeeBorrador(AdoRecordset& rs)
{
    Borrador b;
    b.tipo = texto(rs, u"TipoLista"_s);
    b.idLista = texto(rs, u"idLista"_s);
    b.listaNula = rs.value(u"idLista"_s).isNull();
    b.nombre = texto(rs, u"Nombre"_s);
    b.nombreNulo = rs.value(u"Nombre"_s).isNull();
    b.idArticulo = texto(rs, u"IdArticulo"_s);
    b.usuario = texto(rs, u"Usuario"_s);
    b.usuarioNulo = rs.value(u"Usuario"_s).isNull();
    b.costo = importe(rs, u"Costo"_s);
    for (int i = 0; i < 10; ++i)
        b.precio[i] = importe(rs, u"precio"_s + QString::number(i + 1));
    for (const QString& c : columnasLista(10))
        b.lista.insert(c, rs.value(c));
    for (const QString& c : GrabacionArticulo::ColumnasFueraDeLaFilaEnBorrador())
        b.base.insert(c, rs.value(c));
    return b;
}

QList<FilaLista> FilasDelBorrador(const Borrador& b)
{
    QList<FilaLista> out;
    QStringList listas;
    if (esTipo(b, u'V'))
        listas << b.idLista;
    else if (esTipo(b, u'G'))
        listas = ListasDelGrupo(b.nombre);
    else if (esTipo(b, u'B'))
        listas = ListasDelArticulo(b.idArticulo);
    else
        return out;
    // the item's cost as stored now: a list priced by the draft goes over it
    QVariant costoArticulo;
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(u"SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = "_s + q(b.idArticulo),
                                        nullptr, &rs);
        if (rs.isOpen() && !rs.EOF_())
            costoArticulo = rs.value(0);
    }
    for (const QString& l : std::as_const(listas)) {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(u"SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = "_s + q(b.idArticulo)
                                            + u" AND IDLISTA = "_s + q(l) + u" AND TIPOLISTA = 'V'"_s,
                                        nullptr, &rs);
        if (!rs.isOpen() || rs.EOF_())
            continue;
        FilaLista f;
        f.idLista = l;
        f.costoArticulo = costoArticulo;
        QString iva = Utilidades::ValorCampo(rs.value(u"CONIVA"_s)).toString().trimmed();
        f.conIva = ModGlobal::TextoABool(iva, false);
        for (const QString& c : columnasLista(10))
            f.valores.insert(c, rs.value(c));
        // The group's row stood for the list the draft names.
        if (esTipo(b, u'G') && l.trimmed() == b.idLista.trimmed() && !b.listaNula)
            out.prepend(f);
        else
            out << f;
    }
    return out;
}

QList<Cambio> Cambios(const Borrador& b, const QList<FilaLista>& filas, bool* costoNuevo)
{
    QList<Cambio> out;
    if (esTipo(b, u'B')) {
        out << itemBase(b, filas);
    } else if (esTipo(b, u'V')) {
        Borrador lista = b;
        QList<FilaLista> propias = filas;
        if (b.nombre.startsWith(u'*')) {
            // A cost run's draft: the item first.  Its cost columns are the
            // item's, not the list's: the list row takes the item's cost
            // (and insurance) as the item now holds them, its own price
            // over that cost.
            const ItemMarcado m = itemMarcado(b);
            out << m.cambios;
            if (costoNuevo && m.costoNuevo && !m.cambios.isEmpty())
                *costoNuevo = true;
            lista.lista.insert(u"PRECIO1"_s, QVariant());
            lista.lista.insert(u"PRECIO2"_s, QVariant());
            lista.lista.insert(u"PRECIO3"_s, m.seguroNuevo ? QVariant(m.seguro.toDouble()) : QVariant());
            if (m.encontrado) {
                lista.lista.insert(u"COSTO"_s, m.costo.toDouble());
                for (FilaLista& f : propias)
                    f.costoArticulo = m.costo.toDouble();
            }
        }
        for (const FilaLista& f : std::as_const(propias)) {
            const QStringList cambiadas = difieren(lista, f, 10);
            if (!cambiadas.isEmpty())
                out << fila(lista, f, cambiadas);
        }
    } else if (esTipo(b, u'G')) {
        out << filasGrupo(b, filas);
    }
    const QString propia = condicionPropia(b);
    // the drafts of the item: the other databases keep those the office keeps
    out << Cambio{u"DELETE V_MA_PRECIOS_BORRADOR WHERE "_s + propia, u"V_MA_PRECIOS_BORRADOR"_s, 3, QString(), propia,
                  {u"IDARTICULO"_s}, {b.idArticulo}};
    return out;
}

QString SentenciaBorradores(const QString& idArticulo, const QString& autor)
{
    QString s = u"SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s + q(idArticulo);
    if (!todos(autor))
        s += u" AND USUARIO = "_s + q(autor.trimmed());
    return s + u" ORDER BY ID"_s;
}

Resultado AplicaArticulo(const QString& codigo, const QString& autor)
{
    // Numeric codes in their stored form, whatever the grid shows.
    const QString idArticulo = Utilidades::FormateaCodigo(codigo, 25);
    Resultado r;
    DB_Dll& db = ModGlobal::gDB();
    AdoConnection& cn = db.gCnn();
    QList<Borrador> borradores;
    {
        AdoRecordset rs;
        cn.Execute(SentenciaBorradores(idArticulo, autor), nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            borradores << LeeBorrador(rs);
    }
    // An item deleted at another station takes no draft: its drafts stay,
    // and the clerk is told (also when that deletion took its drafts).
    const auto guardado = [&] {
        AdoRecordset rs;
        cn.Execute(u"SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = "_s + q(idArticulo), nullptr, &rs);
        return rs.isOpen() && !rs.EOF_();
    };
    const auto avisa = [&](const QString& error) {
        r.errores << error;
        operador().msgBox(error, Msg::OkOnly, Programa::titulo());
    };
    if (borradores.isEmpty() && !guardado())
        avisa(OtraEstacion::MensajeInexistente(idArticulo));
    // One author's drafts of the item are one save's (the item's own row
    // and its lists): they are applied together or not at all.
    QList<QList<Borrador>> saves;
    for (const Borrador& b : std::as_const(borradores)) {
        auto mismo = [&](const QList<Borrador>& g) {
            return g.first().usuarioNulo == b.usuarioNulo
                   && g.first().usuario.trimmed().compare(b.usuario.trimmed(), Qt::CaseInsensitive) == 0;
        };
        auto g = std::find_if(saves.begin(), saves.end(), mismo);
        if (g == saves.end())
            saves << QList<Borrador>{b};
        else
            *g << b;
    }
    for (const QList<Borrador>& save : std::as_const(saves)) {
        // The item's own draft goes last, its sale lists read inside the
        // transaction as the lists' drafts of the same save leave them: a
        // new cost then gives each list the mark-up of its final price over
        // that cost, not the one a list's draft worked out over the old.
        // Each draft's rows are read inside the transaction, as stored when
        // it is applied.
        QList<Cambio> cambios;
        bool costo = false;   // a cost run's draft gives the item a new cost
        QList<Borrador> bases, listas;
        for (const Borrador& b : save)
            (esTipo(b, u'B') ? bases : listas) << b;
        ModGruposEmp::LoteCorrida lote;
        try {
            Transaccion tx(cn);
            ModGruposEmp::TramoLote tramo(lote);
            if (!guardado())
                throw std::runtime_error(OtraEstacion::MensajeInexistente(idArticulo).toStdString());
            for (const Borrador& b : std::as_const(listas))
                for (const Cambio& c : Cambios(b, FilasDelBorrador(b), &costo)) {
                    cn.Execute(c.sentencia);
                    agrega(lote, c);
                    cambios << c;
                }
            for (const Borrador& b : std::as_const(bases))
                for (const Cambio& c : Cambios(b, FilasDelBorrador(b))) {
                    cn.Execute(c.sentencia);
                    agrega(lote, c);
                    cambios << c;
                }
            // the pieces that carry them to the other databases go with them
            lote.Guarda();
            tx.Confirmar();
            tramo.Confirmado();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            // The drafts stay for another try; the others go on.
            avisa(ModGlobal::DescripcionError(e));
            continue;
        }
        for (const Cambio& c : std::as_const(cambios))
            replica(c);
        lote.Envia();
        r.aplicados += int(save.size());
        if (costo)
            r.costoNuevo = idArticulo;
        for (const Borrador& b : save)
            if (esTipo(b, u'B') && !b.base.value(u"COSTO"_s).isNull())
                r.costoNuevo = idArticulo;
        QCoreApplication::processEvents();
    }
    return r;
}

void BorraArticulo(const QString& codigo, const QString& autor)
{
    QString condicion = u"IDARTICULO = "_s + q(Utilidades::FormateaCodigo(codigo, 25));
    if (!todos(autor))
        condicion += u" AND USUARIO = "_s + q(autor.trimmed());
    const QString idArticulo = Utilidades::FormateaCodigo(codigo, 25);
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    ModGruposEmp::LoteCorrida lote;
    {
        Transaccion tx(cn);
        ModGruposEmp::TramoLote tramo(lote);
        cn.Execute(u"DELETE V_MA_PRECIOS_BORRADOR WHERE "_s + condicion);
        if (todos(autor))
            agrega(lote, {QString(), u"V_MA_PRECIOS_BORRADOR"_s, 3, QString(), condicion, {u"IDARTICULO"_s}, {idArticulo}});
        else
            agrega(lote, {QString(), u"V_MA_PRECIOS_BORRADOR"_s, 3, QString(), condicion,
                          {u"IDARTICULO"_s, u"USUARIO"_s}, {idArticulo, autor.trimmed()}});
        lote.Guarda();
        tx.Confirmar();
        tramo.Confirmado();
    }
    lote.Envia();
}

}  // namespace AplicacionBorrador
