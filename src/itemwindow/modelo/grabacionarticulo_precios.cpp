#include "itemwindow/modelo/grabacionarticulo.h"

#include "itemwindow/modelo/grabacionarticulo_pasos.h"
#include "itemwindow/modelo/celdasprecio.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "itemwindow/modelo/cambioprecios.h"
#include "itemwindow/modelo/camposarticulo.h"
#include "itemwindow/modelo/equivalenciasgrabacion.h"
#include "itemwindow/modelo/estadoarticulo.h"
#include "itemwindow/modelo/insumosgrabacion.h"
#include "itemwindow/modelo/pasosgrabacion.h"
#include "itemwindow/modelo/proveedorarticulo.h"
#include "itemwindow/modelo/recalculaprecios.h"
#include "itemwindow/modelo/tablacampos.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace GrabacionArticulo {

namespace {

// A price-row column of the sale-price grid by the grid's title: the
// class names to their class price, the offer dates, the real mark-up, and
// with offers by discount the quantity titles; "" for a title that names
// no column of the price row.
QString ColumnaDeTitulo(const QString& titulo, const EstadoArticulo& e, bool ofertaPorDescuento)
{
    const QString t = titulo.trimmed();
    const QString fija = CeldasPrecio::Columna(t, {}, ofertaPorDescuento);
    if (!fija.isEmpty())
        return fija;
    if (!t.isEmpty() && Igual(t, e.mNombreClaseVenta.trimmed()) && !e.mClasePrecioVenta.trimmed().isEmpty())
        return u"PRECIO"_s + e.mClasePrecioVenta.trimmed();
    std::array<QString, 8> nombres;
    for (int n = 1; n <= 8; ++n) {
        nombres[size_t(n - 1)] = e.nomPClase(n).trimmed();
        if (nombres[size_t(n - 1)].isEmpty())
            nombres[size_t(n - 1)] = ModGlobal::Cfg(u"NOM_PCLASE%1"_s.arg(n)).trimmed();
    }
    return CeldasPrecio::Columna(t, nombres);
}

bool EsColumnaFecha(const QString& columna) { return columna.startsWith(u"FhOferta"_s, Qt::CaseInsensitive); }

// The literal of a grid cell for its column, and whether it differs from
// the stored value: an amount is compared at the decimals the cell shows,
// so that a price shown rounded and left alone is not written back.
std::optional<QString> LiteralCelda(const QString& columna, const QString& texto, const QVariant& guardado,
                                    bool& cambia)
{
    if (EsColumnaFecha(columna)) {
        // The grid shows a date, or a date and time when the time is not
        // midnight.
        std::optional<QString> lit;
        const QDateTime conHora = QDateTime::fromString(texto.trimmed(), u"dd/MM/yyyy HH:mm:ss"_s);
        if (conHora.isValid())
            lit = DB_Dll::Comillas(conHora.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
        else
            lit = LiteralFecha(texto);
        if (!lit)
            return std::nullopt;
        QDateTime d = guardado.toDateTime();
        if (!d.isValid() && guardado.typeId() == QMetaType::QString)
            d = QDateTime::fromString(guardado.toString().left(19).replace(u' ', u'T'), Qt::ISODate);
        QString antes = u"Null"_s;
        if (!guardado.isNull() && d.isValid())
            antes = DB_Dll::Comillas(d.time() == QTime(0, 0) ? d.toString(u"yyyy-MM-dd"_s)
                                                              : d.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
        cambia = *lit != antes;
        return lit;
    }
    const Currency valor = Utilidades::TextoACur(texto);
    const int coma = texto.trimmed().lastIndexOf(u',');
    const int decimales = coma < 0 ? 0 : int(texto.trimmed().size()) - coma - 1;
    const Currency antes = Utilidades::ValorACur(guardado);
    cambia = texto.trimmed().isEmpty() ? !antes.isZero() : valor != antes.round(std::min(decimales, 4));
    return valor.toString();
}

// The cells of a sale-price grid row as the display showed them, by
// title; nullptr when the row was not shown since the item was displayed.
const QHash<QString, QString>* ComoSeMostro(const MostradoArticulo* m, long id)
{
    if (!m || !m->hay)
        return nullptr;
    const auto f = m->ventas.constFind(QString::number(id));
    return f == m->ventas.constEnd() ? nullptr : &*f;
}

// Every cell of the row still shows what the display put there.
bool FilaComoSeMostro(const GrillaTexto& g, int fila, const QHash<QString, QString>& mostrada)
{
    for (int k = 1; k < g.Cols(); ++k) {
        const auto antes = mostrada.constFind(g.TextMatrix(0, k).trimmed().toUpper());
        if (antes == mostrada.constEnd() || *antes != g.TextMatrix(fila, k))
            return false;
    }
    return true;
}

}  // namespace

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void Agrega(Lista& l, const QString& texto, Replica r)
{
    if (!texto.trimmed().isEmpty())
        l.push_back({texto, r});
}
void Agrega(Lista& l, const QStringList& textos, Replica r)
{
    for (const QString& t : textos)
        Agrega(l, t, r);
}

MostradoArticulo Recuerda(const CamposArticulo& c, const QString& moneda)
{
    MostradoArticulo m;
    m.hay = true;
    for (const TablaCampos::Campo& k : Cajas()) {
        const QString col = k.dataField.toUpper();
        if (!col.isEmpty() && !m.cajas.contains(col))
            m.cajas.insert(col, c.texto(k.dataField));
    }
    for (const TablaCampos::Campo& k : TablaCampos::chkFields())
        if (!k.dataField.isEmpty())
            m.checks.insert(k.dataField.toUpper(), c.valorCheck(k.dataField));
    if (GrillaTexto* g = const_cast<CamposArticulo&>(c).grilla(u"MSFlexGrid5"_s))
        for (int f = 1; f < g->Rows(); ++f)
            m.personalizados << g->TextMatrix(f, 1);
    for (const QString& n : ControlesRecordados())
        m.controles.insert(n, c.textoControl(n));
    m.moneda = moneda;
    RecuerdaVentas(m, c);
    return m;
}

void RecuerdaVentas(MostradoArticulo& m, const CamposArticulo& c)
{
    GrillaTexto* g = const_cast<CamposArticulo&>(c).grilla(u"MSFlexGrid6"_s);
    if (!g || g->Cols() < 3)
        return;
    for (int f = 1; f < g->Rows(); ++f) {
        const QString id = g->TextMatrix(f, g->Cols() - 1).trimmed();
        if (g->TextMatrix(f, 0).trimmed().isEmpty() || id.isEmpty() || m.ventas.contains(id))
            continue;
        QHash<QString, QString>& celdas = m.ventas[id];
        for (int k = 1; k < g->Cols(); ++k) {
            const QString titulo = g->TextMatrix(0, k).trimmed().toUpper();
            if (!celdas.contains(titulo))
                celdas.insert(titulo, g->TextMatrix(f, k));
        }
    }
}

std::optional<Currency> PrecioClase1(const CamposArticulo& c, const Currency& neto, bool fechadosVigentes)
{
    auto lee = [&](const QString& campo) { return Utilidades::TextoACur(c.texto(campo)); };
    Currency x = neto - lee(u"Impuestos"_s);
    for (int i = 3; i >= 1; --i) {
        const Currency r = lee(u"Rec%1"_s.arg(i));
        if (r > Currency())
            x = Currency::fromDouble(x.toDouble() / (r.toDouble() / 100.0 + 1.0));
    }
    auto deshace = [&](int i) {
        const Currency d = lee(u"Dto%1"_s.arg(i));
        if (d > Currency())
            x = Currency::fromDouble((x * 100).toDouble() / (100.0 - d.toDouble()));
    };
    for (int i = 1; i <= 9; ++i)
        if (lee(u"Dto%1"_s.arg(i)) >= Currency(100) && (fechadosVigentes || i < 4 || i > 6))
            return std::nullopt;
    for (int i = 9; i >= 7; --i)
        deshace(i);
    if (fechadosVigentes)
        for (int i = 6; i >= 4; --i)
            deshace(i);
    for (int i = 3; i >= 1; --i)
        deshace(i);
    return x;
}

bool Clave(const CamposArticulo& c, EstadoArticulo& e, Corrida& r, Destino& d)
{
    if (!r.paso([&] {
            d.codigo = Utilidades::FormateaCodigo(c.texto(u"IdArticulo"_s).trimmed(), 25);
            d.donde = u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(d.codigo);
        }))
        return false;
    if (d.codigo.trimmed().isEmpty()) {
        operador().msgBox(u"Debe informar el codigo"_s, Msg::Information, u"ATENCION"_s);
        e.mError = true;
        return false;
    }
    return true;
}

// A deletion: an item with stock movements is only suspended and keeps
// everything it has; one without loses its rows of the five tables.
bool Baja(EstadoArticulo& e, const Destino& d, Corrida& r)
{
    bool salir = false;   // a failure already reported
    if (!r.paso([&] {
            AdoRecordset mov;
            r.db.AbrirRecordset(u"SELECT TOP 1 * FROM V_MV_stock"_s + d.donde, mov);
            if (!mov.isOpen()) {
                salir = true;
                return;
            }
            const QString item = u"  WHERE IDARTICULO = "_s + DB_Dll::Comillas(d.codigo);
            if (!mov.EOF_()) {
                Agrega(r.lista, u"update V_TARMENO  set SUSPENDIDO = 1"_s + item, Replica::Articulo);
                return;
            }
            Agrega(r.lista, u"Delete S_TA_EQUIV"_s + item, Replica::Articulo);
            Agrega(r.lista, u"Delete V_Ma_PRECIOS"_s + item, Replica::Precios);
            Agrega(r.lista, u"Delete V_MA_ARTCATREL"_s + item, Replica::Articulo);
            Agrega(r.lista, u"Delete V_MA_PRECIOS_BORRADOR"_s + item, Replica::Precios);
            Agrega(r.lista, u"Delete V_TARMENO"_s + item, Replica::Articulo);
        }))
        return false;
    if (salir)
        e.mError = true;
    return !salir;
}

// The columns of the item table and, for a stored item, its cost as it
// stands before this save.
bool TablaYCosto(EstadoArticulo& e, Destino& d, Corrida& r)
{
    bool salir = false;   // a failure already reported
    if (!r.paso([&] {
            AdoRecordset cols;
            r.db.AbrirRecordset(u"SELECT TOP 1 * FROM "_s + e.mTabla, cols);
            if (!cols.isOpen()) {
                salir = true;
                return;
            }
            for (int i = 0; i < cols.fieldCount(); ++i)
                d.tipos.insert(cols.Fields(i).Name.toUpper(), cols.Fields(i).Type);
            // A new item whose code is stored already is a change of it.
            AdoRecordset existe;
            r.db.AbrirRecordset(u"SELECT TOP 1 * FROM "_s + e.mTabla + d.donde, existe);
            if (!existe.isOpen()) {
                salir = true;
                return;
            }
            if (!existe.EOF_()) {
                if (e.mAlta) {
                    e.mAlta = false;
                    e.mModificacion = true;
                }
                d.costoGuardado = Utilidades::ValorACur(existe.value(u"Costo"_s));
            }
        }))
        return false;
    if (salir) {
        e.mError = true;
        return false;
    }
    return true;
}

// The class-1 price from the exact net price of the item shown, when
// the supplier's list price is that class.
bool PrecioDeClase1(CamposArticulo& c, EstadoArticulo& e, Corrida& r)
{
    if (e.mBaja || !e.precioNetoCalculado || e.mClaseListaProv.trimmed() != u"1"_s)
        return true;
    return r.paso([&] {
        const bool fechados = RecalculoPrecios(c, e).descuentosFechadosVigentes();
        if (const auto p = PrecioClase1(c, e.precioNetoExacto, fechados))
            c.escribe(u"precio1"_s, ModGlobal::FmtMoneda(Vb::CStr(*p), Vb::CInt(double(e.mDecimales)), 0));
    });
}

// A supplier code changed since the item was shown reaches every
// supplier cost list of the item.
bool CodigoProveedorCambiado(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    return r.paso([&] {
        const QString prov = c.texto(u"CodigoArtProveedor"_s);
        if (ProveedorArticulo::CambioCodigo(prov, e.mCodigoArtProveedorOriginal))
            Agrega(r.lista, ProveedorArticulo::UpdatearListasP(d.codigo, prov.trimmed()), Replica::Precios);
    });
}

// The categories, each once.
bool Categorias(const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    return r.paso([&] {
        Agrega(r.lista, u"DELETE V_MA_ARTCATREL"_s + d.donde, Replica::Articulo);
        QSet<QString> puestas;
        for (int i = 1; i < e.mCategorias.size(); ++i) {
            const QString cat = Utilidades::FormateaCodigo(e.mCategorias[i].trimmed(), 4);
            if (e.mCategorias[i].trimmed().isEmpty() || puestas.contains(cat.toUpper()))
                continue;
            puestas.insert(cat.toUpper());
            Agrega(r.lista,
                   u"INSERT INTO V_MA_ARTCATREL (IDARTICULO,IDCATEGORIA) VALUES ("_s + DB_Dll::Comillas(d.codigo)
                       + u", "_s + DB_Dll::Comillas(cat) + u")"_s,
                   Replica::Articulo);
        }
    });
}

// The unit equivalences (and, for a new item or a changed unit, the
// general ones of its unit), then the supplies and tasks as the grids
// hold them.
bool UnidadesEInsumos(CamposArticulo& c, EstadoArticulo& e, const Destino& d, Corrida& r)
{
    return r.paso([&] {
        EquivalenciasGrabacion::Unidades u;
        u.codigo = d.codigo;
        u.unidad = c.texto(u"IdUnidad"_s);
        // A unit whose boxes and the item's unit still show what the display
        // put there keeps its stored rows: a coefficient shown as the
        // inverse of the reverse row is not stored as a row of its own.
        const bool unidadComoSeMostro = d.mostrado && d.mostrado->cajas.value(u"IDUNIDAD"_s) == u.unidad;
        for (size_t i = 0; i < EquivalenciasGrabacion::kOtrasUnidades.size(); ++i) {
            const QString unidad = QString::fromLatin1(EquivalenciasGrabacion::kOtrasUnidades[i].unidad);
            const QString coeficiente = QString::fromLatin1(EquivalenciasGrabacion::kOtrasUnidades[i].coeficiente);
            u.otras[i] = {c.texto(unidad), c.texto(coeficiente)};
            if (unidadComoSeMostro && d.mostrado->cajas.value(unidad.toUpper()) == u.otras[i].unidad
                && d.mostrado->cajas.value(coeficiente.toUpper()) == u.otras[i].coeficiente)
                u.otras[i] = {};
        }
        Agrega(r.lista, EquivalenciasGrabacion::Sentencias(u), Replica::Articulo);
        if (d.actualiza)
            EquivalenciasGrabacion::CambioUnidad(e, u.unidad);
        else
            e.mCambioUnidad = false;
        if ((d.inserta || e.mCambioUnidad) && !u.unidad.trimmed().isEmpty())
            Agrega(r.lista, EquivalenciasGrabacion::CopiaGenerales(d.codigo, u.unidad), Replica::Articulo);
        GrillaTexto* insumos = c.grilla(u"MSFlexGrid2"_s);
        GrillaTexto* tareas = c.grilla(u"MSFlexGrid4"_s);
        if (insumos && tareas)
            Agrega(r.lista, InsumosGrabacion::Sentencias(d.codigo, *insumos, *tareas), Replica::Articulo);
    });
}

// The list memberships follow the ticks of the tab "Listas".
bool Membresias(const CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r)
{
    if (!entrada.compras || !entrada.ventas || e.mBaja)
        return true;
    return r.paso([&] {
        e.mIdArticuloLista = Utilidades::FormateaCodigo(c.texto(u"IdArticulo"_s), 25);
        ListasPrecios::DatosArticulo a;
        a.articulo25 = d.codigo;
        for (int p = 0; p < 8; ++p)
            a.precios[size_t(p)] = c.texto(u"Precio%1"_s.arg(p + 1));
        a.politica = c.texto(u"PoliticaPrecios"_s);
        a.cuentaProveedor = c.texto(u"CuentaProveedor"_s);
        a.descripcion = c.texto(u"Descripcion"_s);
        a.rubro = c.texto(u"IdRubro"_s);
        a.tipo = c.texto(u"IdTipo"_s);
        a.unidad = c.texto(u"IdUnidad"_s);
        a.utilidad = c.texto(u"Utilidad"_s);
        a.codigoProveedor = c.texto(u"CodigoArtProveedor"_s);
        for (int i = 0; i < 9; ++i)
            a.dtos[size_t(i)] = c.texto(u"Dto%1"_s.arg(i + 1));
        for (int i = 0; i < 3; ++i)
            a.recs[size_t(i)] = c.texto(u"Rec%1"_s.arg(i + 1));
        Agrega(r.lista, ListasPrecios::SentenciasMembresias(r.db, *entrada.compras, *entrada.ventas, a),
               Replica::Precios);
    });
}

namespace {

// The sale-price grid as the draft step reads it.
struct GrillaBorradores {
    GrillaTexto& g;
    CambioPrecios::ClasesVenta clases;
    bool unGrupo;
    bool compartido;   // the supplier's drafts may reach the other databases
};

// The key of a row's draft.
struct ClaveBorrador {
    QString idLista, articulo, tipo;
};

// The columns and values of a row's draft: the grid's classes, offer
// dates and quantities over the price row as stored.
void ValoresBorrador(const CamposArticulo& c, const Entrada& entrada, const GrillaBorradores& b, int f,
                     AdoRecordset& vivo, const ClaveBorrador& clave, QStringList& cols, QStringList& vals)
{
    const QString& idLista = clave.idLista;
    const QString& articulo = clave.articulo;
    const QString& tipo = clave.tipo;
    const GrillaTexto* g = &b.g;
    const auto celda = [&](int k) { return k < g->Cols() - 3 ? g->TextMatrix(f, k) : QString(); };
    const auto numero = [](const QString& t) { return Utilidades::TextoACur(t).toString(); };
    auto pone = [&](const QString& col, const QString& val) {
        cols << col;
        vals << val;
    };
    pone(u"IDLISTA"_s, DB_Dll::Comillas(idLista));
    pone(u"NOMBRE"_s, DB_Dll::Comillas(g->TextMatrix(f, 0)));
    pone(u"IDARTICULO"_s, DB_Dll::Comillas(articulo));
    pone(u"COSTO"_s, numero(c.texto(u"Costo"_s)));
    const QString* deGrilla[] = {&b.clases.venta, &b.clases.compulsa, &b.clases.sugerido, &b.clases.oferta};
    for (int n = 1; n <= 8; ++n) {
        QString valor = Utilidades::ValorACur(vivo.value(u"PRECIO%1"_s.arg(n))).toString();
        for (int k = 0; k < 4; ++k)
            if (*deGrilla[k] == QString::number(n))
                valor = numero(celda(3 + k));
        pone(u"PRECIO%1"_s.arg(n), valor);
    }
    for (int k : {7, 8}) {
        const auto fecha = LiteralFecha(celda(k));
        if (!fecha)
            throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
        pone(k == 7 ? u"FhOfertaDesde"_s : u"FhOfertaHasta"_s, *fecha);
    }
    const QVariant descripcion = vivo.value(u"DESCRIPCIONARTICULO"_s);
    pone(u"DESCRIPCIONARTICULO"_s, descripcion.isNull() ? u"Null"_s : DB_Dll::Comillas(descripcion.toString()));
    pone(u"IMPUESTOS"_s, numero(c.texto(u"Impuestos"_s)));
    pone(u"TASAIVA"_s, numero(c.texto(u"TasaIva"_s)));
    pone(u"PRECIO9"_s, numero(celda(10)));
    pone(u"PRECIO10"_s, numero(celda(12)));
    pone(u"CantidadOf2"_s, numero(celda(9)));
    pone(u"CantidadOf3"_s, numero(celda(11)));
    pone(u"DESDETRIGGER"_s, u"0"_s);
    pone(u"UTILIDAD"_s, numero(celda(2)));
    pone(u"TIPOLISTA"_s, DB_Dll::Comillas(tipo));
    pone(u"USUARIO"_s, DB_Dll::Comillas(entrada.usuario.trimmed()));
}

// One row of the sale-price grid into its draft, when it changed.
void BorradorFila(const CamposArticulo& c, const Entrada& entrada, const GrillaBorradores& b, int f, Corrida& r,
                  QStringList& compartidos)
{
    const GrillaTexto* g = &b.g;
    bool esNumero = false;
    const long id = g->TextMatrix(f, g->Cols() - 1).trimmed().toLong(&esNumero);
    if (!esNumero)
        throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
    // A row left as the display showed it (a price shown rounded) is no
    // change of prices.
    const QHash<QString, QString>* mostrada = ComoSeMostro(entrada.mostrado, id);
    if (mostrada && FilaComoSeMostro(*g, f, *mostrada))
        return;
    AdoRecordset vivo;
    r.db.AbrirRecordset(u"SELECT * FROM V_MA_PRECIOS WHERE ID = "_s + QString::number(id), vivo);
    if (!vivo.isOpen() || vivo.EOF_() || !CambioPrecios::CambioFila(vivo, *g, f, b.clases, b.unGrupo))
        return;
    const QString idLista = Utilidades::ValorCampo(vivo.value(u"IDLISTA"_s)).toString();
    const QString articulo = Utilidades::FormateaCodigo(
        Utilidades::ValorCampo(vivo.value(u"IDARTICULO"_s)).toString().trimmed(), 25);
    const QString tipo = Igual(g->TextMatrix(f, g->Cols() - 2).trimmed(), u"G"_s) ? u"G"_s : u"V"_s;
    QStringList cols, vals;
    ValoresBorrador(c, entrada, b, f, vivo, {idLista, articulo, tipo}, cols, vals);
    // Looked up by the kind it is written with: a group row saved twice is
    // one draft.
    const QString clave = u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA = "_s
                          + DB_Dll::Comillas(tipo) + u" AND IDLISTA = "_s + DB_Dll::Comillas(idLista);
    const QString existe = u"(SELECT * FROM V_MA_PRECIOS_BORRADOR"_s + clave + u")"_s;
    QStringList pares;
    for (int i = 0; i < cols.size(); ++i)
        pares << cols[i] + u" = "_s + vals[i];
    Agrega(r.lista, u"IF EXISTS "_s + existe + u" UPDATE V_MA_PRECIOS_BORRADOR SET "_s + pares.join(u", "_s) + clave,
           Replica::Ninguna);
    Agrega(r.lista,
           u"IF NOT EXISTS "_s + existe + u" INSERT INTO V_MA_PRECIOS_BORRADOR ("_s + cols.join(u", "_s)
               + u") VALUES ("_s + vals.join(u", "_s) + u")"_s,
           Replica::Ninguna);
    if (b.compartido
        && operador().msgBox(u"¿Desea actualizar la Empresa Compartida sobre la lista de precios "_s + idLista
                                 + u"?"_s,
                             Msg::YesNo | Msg::Question, u"ATENCION"_s) == Msg::Yes)
        compartidos << u" IDARTICULO = "_s + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA = "_s
                           + DB_Dll::Comillas(tipo) + u" and idlista ="_s + DB_Dll::Comillas(idLista);
}

}  // namespace

// Price drafts: in draft mode a stored item's changed sale-list row
// becomes a pending draft of that list (a group row a "G" draft), one
// per item, list and kind, at this database; for a shared supplier the
// operator says now which drafts the other databases get after the
// commit.  The item's own price columns go with its row (above).
bool Borradores(CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r,
                QStringList& compartidos)
{
    if (!d.actualiza || !e.pBorrador)
        return true;
    GrillaTexto* g = c.grilla(u"MSFlexGrid6"_s);
    const CambioPrecios::ClasesVenta clases{e.mClasePrecioVenta.trimmed(), e.mClaseCompulsa.trimmed(),
                                            e.mClaseSugerido.trimmed(), e.mClaseOferta.trimmed()};
    // Without its four classes the window shows no sale-price grid.
    if (clases.venta.isEmpty() || clases.compulsa.isEmpty() || clases.sugerido.isEmpty() || clases.oferta.isEmpty())
        g = nullptr;
    const bool unGrupo = g && g->Cols() < 16;
    bool compartido = false;
    if (g && !r.paso([&] { compartido = ProveedorArticulo::EsProveedorCompartido(c.texto(u"CuentaProveedor"_s)); }))
        return false;
    for (int f = 1; g && g->Cols() >= 8 && f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 0).trimmed().isEmpty())
            continue;
        r.campoActual = u"MSFlexGrid6"_s;
        const GrillaBorradores b{*g, clases, unGrupo, compartido};
        if (!r.paso([&] { BorradorFila(c, entrada, b, f, r, compartidos); }))
            return false;
    }
    return true;
}

namespace {

// The sale-price grid as the step of its rows reads it.
struct GrillaPrecios {
    GrillaTexto& g;
    const MostradoArticulo* visto;   // the item shown, when one is
    Currency costoNuevo;
    bool costoCambiado;
    QString columnaVenta;            // the price row's column of the sale class
    bool ofertaPorDescuento;
};

// The changed cells of a grid row, each marked when it is the real
// mark-up or the sale price; the new cost when it changed.
std::vector<std::pair<QString, bool>> CambiosFila(const EstadoArticulo& e, const GrillaPrecios& p, int f,
                                                  AdoRecordset& fila, const QHash<QString, QString>* comoSeMostro)
{
    const GrillaTexto* g = &p.g;
    std::vector<std::pair<QString, bool>> cambios;
    // Columns 1 to 12, short of the VAT flag, the marker and the identifier.
    const int ultima = e.pBorrador ? 1 : std::min(12, g->Cols() - 4);
    for (int k = 1; k <= ultima; ++k) {
        const QString titulo = g->TextMatrix(0, k);
        const QString columna = ColumnaDeTitulo(titulo, e, p.ofertaPorDescuento);
        if (columna.isEmpty()) {
            operador().msgBox(u"No se puede Actualizar el campo "_s + titulo, Msg::Information,
                              u"Aviso al operador"_s);
            continue;
        }
        bool cambia = false;
        const QString texto = g->TextMatrix(f, k);
        const auto lit = LiteralCelda(columna, texto, fila.value(columna), cambia);
        if (!lit)
            throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
        if (comoSeMostro) {
            const auto antes = comoSeMostro->constFind(titulo.trimmed().toUpper());
            if (antes != comoSeMostro->constEnd() && *antes == texto)
                cambia = false;
        }
        if (!cambia)
            continue;
        cambios.emplace_back(columna + u" = "_s + *lit,
                             Igual(columna, u"UTILIDAD"_s) || Igual(columna, p.columnaVenta));
    }
    if (!e.pBorrador && p.costoCambiado)
        cambios.emplace_back(u"Costo = "_s + p.costoNuevo.toString(), false);
    return cambios;
}

// One row of the sale-price grid into the price rows of its lists.
void FilaVenta(const EstadoArticulo& e, const GrillaPrecios& p, int f, Corrida& r)
{
    const GrillaTexto* g = &p.g;
    bool esNumero = false;
    const long id = g->TextMatrix(f, g->Cols() - 1).trimmed().toLong(&esNumero);
    if (!esNumero)
        throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
    AdoRecordset fila;
    r.db.AbrirRecordset(u"SELECT * FROM V_MA_PRECIOS WHERE ID = "_s + QString::number(id), fila);
    if (!fila.isOpen() || fila.EOF_())
        return;
    const QHash<QString, QString>* comoSeMostro = ComoSeMostro(p.visto, id);
    const std::vector<std::pair<QString, bool>> cambios = CambiosFila(e, p, f, fila, comoSeMostro);
    if (cambios.empty())
        return;
    // The lists a group row does not show take the mark-up and the price
    // only as a pair.
    const auto recalculadas = std::count_if(cambios.begin(), cambios.end(), [](const auto& x) { return x.second; });
    QStringList pares, paresOtras;
    for (const auto& [par, recalculada] : cambios) {
        pares << par;
        if (!recalculada || recalculadas == 2)
            paresOtras << par;
    }
    pares << u"DesdeTrigger = 0"_s;
    paresOtras << u"DesdeTrigger = 0"_s;
    const QString articulo = Utilidades::FormateaCodigo(
        Utilidades::ValorCampo(fila.value(u"IDARTICULO"_s)).toString().trimmed(), 25);
    QStringList listas;
    if (Igual(g->TextMatrix(f, g->Cols() - 2).trimmed(), u"G"_s) && !e.pBorrador) {
        AdoRecordset cab;
        r.db.AbrirRecordset(u"SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE GRUPO = "_s
                                + DB_Dll::Comillas(g->TextMatrix(f, 0).trimmed()) + u" AND TIPOLISTA = 'V'"_s,
                            cab);
        for (; cab.isOpen() && !cab.EOF_(); cab.MoveNext())
            listas << Utilidades::ValorCampo(cab.value(0)).toString();
    } else {
        listas << Utilidades::ValorCampo(fila.value(u"IDLISTA"_s)).toString();
    }
    const QString tipo = Utilidades::ValorCampo(fila.value(u"TIPOLISTA"_s)).toString().trimmed();
    const QString propia = Utilidades::ValorCampo(fila.value(u"IDLISTA"_s)).toString().trimmed();
    for (const QString& idLista : std::as_const(listas)) {
        const QStringList& estos = Igual(idLista.trimmed(), propia) ? pares : paresOtras;
        if (estos.size() < 2)
            continue;
        Agrega(r.lista,
               u"UPDATE V_MA_PRECIOS SET "_s + estos.join(u", "_s) + u" WHERE IDLISTA = "_s
                   + DB_Dll::Comillas(idLista) + u" AND TIPOLISTA = "_s + DB_Dll::Comillas(tipo)
                   + u" AND IDARTICULO = "_s + DB_Dll::Comillas(articulo),
               Replica::Precios);
    }
}

}  // namespace

// The rows of the sale-price grid: the cells the operator changed (in
// draft mode the theoretical mark-up only), and the new cost when it
// changed, keyed by list, kind and item.  A cell still showing what the
// display put there (a mark-up recomputed from the cost, a price shown
// rounded) is left alone, and so is one that shows the stored value at
// its decimals.  A group row reaches every sale list of its group; the
// lists it does not show get the real mark-up and the sale price only
// together, so that a new cost does not put one list's mark-up over
// another list's price.
bool FilasVenta(CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Corrida& r)
{
    if (!entrada.grillaVentas && !e.pBorrador)
        return true;
    const Currency costoNuevo = Utilidades::TextoACur(c.texto(u"Costo"_s));
    const MostradoArticulo* visto = entrada.mostrado && entrada.mostrado->hay ? entrada.mostrado : nullptr;
    const bool costoCambiado =
        costoNuevo != d.costoGuardado && !(visto && visto->cajas.value(u"COSTO"_s) == c.texto(u"Costo"_s));
    const QString columnaVenta = u"PRECIO"_s + e.mClasePrecioVenta.trimmed();
    GrillaTexto* g = c.grilla(u"MSFlexGrid6"_s);
    const bool ofertaPorDescuento = Igual(ModGlobal::Cfg(u"OfertaPorDescuento"_s).trimmed(), u"SI"_s);
    for (int f = 1; g && g->Cols() >= 8 && f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 0).trimmed().isEmpty())
            continue;
        r.campoActual = u"MSFlexGrid6"_s;
        const GrillaPrecios p{*g, visto, costoNuevo, costoCambiado, columnaVenta, ofertaPorDescuento};
        if (!r.paso([&] { FilaVenta(e, p, f, r); }))
            return false;
    }
    return true;
}

// The item joins its supplier's own cost list with its new cost, at
// this database only.
bool ListaProveedor(const CamposArticulo& c, const Destino& d, Corrida& r)
{
    if ((!d.inserta && !d.actualiza) || c.texto(u"CuentaProveedor"_s).trimmed().isEmpty())
        return true;
    return r.paso([&] {
        QString art = d.codigo, costo = c.texto(u"Costo"_s), cuenta = c.texto(u"CuentaProveedor"_s).trimmed();
        QString codProv = c.texto(u"CodigoArtProveedor"_s), moneda = u"1"_s, mensaje;
        Agrega(r.lista, ModGlobal::SentenciasArticuloListaProveedor(art, costo, cuenta, codProv, moneda, mensaje, true),
               Replica::Ninguna);
    });
}

void Marcas(const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Lista& lista)
{
    // The picture stored with this save: the row points at it.
    if ((d.inserta || d.actualiza) && !entrada.rutaImagenGuardada.isEmpty() && d.tipos.contains(u"RUTAIMAGEN"_s))
        Agrega(lista,
               u"UPDATE V_TARMENO SET Imagen = Null, desdetrigger = 1, RutaImagen = "_s
                   + DB_Dll::Comillas(entrada.rutaImagenGuardada) + d.donde,
               Replica::Articulo);

    // A deletion asked while the item was being entered or changed leaves
    // the item suspended once it is stored.
    if (e.mBaja)
        Agrega(lista, u"update V_TARMENO  set SUSPENDIDO = 1  WHERE IDARTICULO = "_s + DB_Dll::Comillas(d.codigo),
               Replica::Articulo);
    // The picture changed in the window: a mark of this database only.
    if (e.mImagenModificada && d.tipos.contains(u"MODIFICOIMAGEN"_s))
        Agrega(lista, u"UPDATE V_TARMENO SET ModificoImagen = 1"_s + d.donde, Replica::Ninguna);
}

bool Construye(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, PasosGrabacion& paso,
               QString& campoActual, Lista& lista, QStringList* borradoresCompartidos)
{
    lista.clear();
    QStringList sinUso;
    QStringList& compartidos = borradoresCompartidos ? *borradoresCompartidos : sinUso;
    compartidos.clear();
    Corrida r{ModGlobal::gDB(), paso, campoActual, lista};
    campoActual = u"IdArticulo"_s;
    Destino d;
    if (!Clave(c, e, r, d))
        return false;
    if (e.mBaja && !e.mAlta && !e.mModificacion)
        return Baja(e, d, r);
    if (!TablaYCosto(e, d, r) || !PrecioDeClase1(c, e, r))
        return false;
    d.inserta = e.mAlta;
    d.actualiza = !d.inserta && e.mModificacion;
    d.mostrado = d.actualiza && entrada.mostrado && entrada.mostrado->hay ? entrada.mostrado : nullptr;

    // The item row: its columns are collected box by box, and its
    // statement goes after the supplier code's.
    ColumnasFila fila;
    if (!ReglasCajas(c, e, d, r) || !CajasFila(c, e, d, r, fila) || !CodigoProveedorCambiado(c, e, d, r)
        || !ControlesFila(c, d, r, fila) || !PersonalizadosFila(c, e, d, r, fila)
        || !SentenciaFila(c, e, entrada, d, r, fila))
        return false;
    // What hangs from the item, then its prices.
    if (!Categorias(e, d, r) || !UnidadesEInsumos(c, e, d, r))
        return false;
    if (!Membresias(c, e, entrada, d, r) || !Borradores(c, e, entrada, d, r, compartidos)
        || !FilasVenta(c, e, entrada, d, r) || !ListaProveedor(c, d, r))
        return false;
    Marcas(e, entrada, d, lista);
    return true;
}

QStringList Textos(const Lista& lista)
{
    QStringList r;
    for (const Sentencia& s : lista)
        r << s.texto;
    return r;
}

QString Script(const Lista& lista, Replica replica)
{
    QString r = u"BEGIN TRANSACTION"_s;
    for (const Sentencia& s : lista)
        if (s.replica == replica && !s.texto.trimmed().isEmpty())
            r += u'\r' + s.texto;
    return r;
}

// The points of sale and the company group repeat what was committed:
// the item's tables with the item script, the price rows with the
// price script.
void RepiteEnGrupo(const Resultado& r, PasosGrabacion& paso)
{
    const QString articulos = Script(r.sentencias, Replica::Articulo);
    const QString precios = Script(r.sentencias, Replica::Precios);
    if (articulos.contains(u'\r'))
        paso([&] { ModGruposEmp::EjecutaGEmpresas(u"V_TARMENO"_s, articulos); });
    if (precios.contains(u'\r'))
        paso([&] { ModGruposEmp::EjecutaGEmpresas(u"V_MA_precios"_s, precios); });
    // The drafts the operator chose to share, copied as stored now.
    for (const QString& condicion : std::as_const(r.borradoresCompartidos))
        paso([&] {
            QString tabla = u"V_MA_PRECIOS_BORRADOR"_s;
            ModGruposEmp::ActualizaGEmpresas(tabla, 1, QString(), QString(), QString(), QString(), QString(),
                                             QString(), condicion, QString(), true);
        });
}

Resultado Graba(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada)
{
    Resultado r;
    e.mError = false;
    e.mSentencias.clear();
    const bool baja = e.mBaja;
    QString campoActual = u"IdArticulo"_s;
    PasosGrabacion paso(e, [&] { return campoActual; });
    r.construida = Construye(c, e, entrada, paso, campoActual, r.sentencias, &r.borradoresCompartidos);
    e.mSentencias = Textos(r.sentencias);
    if (!r.construida) {
        // A deletion request is spent also when the save was left.
        if (baja)
            e.mBaja = false;
        return r;
    }
    bool error = false;
    QString lote, mensaje;
    const bool corrio = paso([&] {
        ModGlobal::GActualizarDatoScript(e.mSentencias, error, r.nativo, false, false, lote, mensaje, true);
    });
    // A deletion request is spent, whatever came of it: the next save
    // stores the item, it never deletes it.
    if (baja)
        e.mBaja = false;
    if (!corrio) {
        e.mError = true;
        return r;
    }
    // An error the operator chose to ignore still marks the save as failed,
    // although the statements ran.
    e.mError = error || paso.fallo();
    if (error) {
        if (r.nativo == 2627)
            e.mCodigoDuplicado = true;
        return r;
    }
    r.ejecutada = true;
    RepiteEnGrupo(r, paso);
    return r;
}

}  // namespace GrabacionArticulo
