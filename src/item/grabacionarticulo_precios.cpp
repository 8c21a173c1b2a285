// The item save's price steps: class-1 price, supplier code, memberships, drafts, sale-grid rows, supplier's list.
#include "item/grabacionarticulo_pasos.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <optional>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_proveedor.h"
#include "core/otraestacion.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_sentencias.h"
#include "item/cambioprecios.h"
#include "item/camposarticulo.h"
#include "item/celdasprecio.h"
#include "item/estadoarticulo.h"
#include "item/estadoprecios.h"
#include "item/pasosgrabacion.h"
#include "item/proveedorarticulo.h"
#include "item/recalculaprecios.h"
#include "item/reglasceldaventa.h"
#include "item/rejillaventas.h"
#include "platform/operador.h"
#include "platform/redondeomostrado.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/costoventas.h"
#include "variants/copiavariantes.h"

using namespace Qt::StringLiterals;

namespace GrabacionArticulo {

namespace {

// The display names of classes 1 to 8 as the sale-price grid titles them:
// the window's names (the settings' where it has none), the sale class
// under the window's sale title.
std::array<QString, 8> NombresClase(const EstadoArticulo& e)
{
    std::array<QString, 8> nombres;
    for (int n = 1; n <= 8; ++n) {
        nombres[size_t(n - 1)] = e.nomPClase(n).trimmed();
        if (nombres[size_t(n - 1)].isEmpty())
            nombres[size_t(n - 1)] = ModGlobal::Cfg(u"NOM_PCLASE%1"_s.arg(n)).trimmed();
    }
    bool esNumero = false;
    const int venta = e.mClasePrecioVenta.trimmed().toInt(&esNumero);
    if (esNumero && venta >= 1 && venta <= 8 && !e.mNombreClaseVenta.trimmed().isEmpty()) {
        // The sale title first, so that it names the sale class even when
        // another class carries the same name.
        for (QString& n : nombres)
            if (Igual(n, e.mNombreClaseVenta.trimmed()))
                n.clear();
        nombres[size_t(venta - 1)] = e.mNombreClaseVenta.trimmed();
    }
    return nombres;
}

bool EsColumnaFecha(const QString& columna) { return columna.startsWith(u"FhOferta"_s, Qt::CaseInsensitive); }

// Whether a grid cell's literal (CeldasPrecio::Literal) differs from the
// stored value.  A cell whose text changed since the row was shown
// (`exacta`: typed, or worked out again) is compared at the value it holds,
// so that "169,34" typed over a stored 169,3375 is written; any other
// amount at the decimals its text has, so that a text the load wrote
// rounded and nobody touched is not written back.
bool CeldaCambiada(const QString& columna, const QString& texto, const QString& literal, const QVariant& guardado,
                   bool exacta)
{
    if (EsColumnaFecha(columna)) {
        QDateTime d = guardado.toDateTime();
        if (!d.isValid() && guardado.typeId() == QMetaType::QString)
            d = QDateTime::fromString(guardado.toString().left(19).replace(u' ', u'T'), Qt::ISODate);
        QString antes = u"Null"_s;
        if (!guardado.isNull() && d.isValid())
            antes = DB_Dll::Comillas(d.time() == QTime(0, 0) ? d.toString(u"yyyy-MM-dd"_s)
                                                              : d.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
        return literal != antes;
    }
    const Currency valor = Utilidades::TextoACur(texto);
    const int coma = texto.trimmed().lastIndexOf(u',');
    const int decimales = coma < 0 ? 0 : int(texto.trimmed().size()) - coma - 1;
    const Currency antes = Utilidades::ValorACur(guardado);
    if (texto.trimmed().isEmpty())
        return !antes.isZero();
    return valor != (exacta ? antes : Redondeo::Mostrado(antes, std::min(decimales, 4)));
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

std::optional<Currency> PrecioClase1(const CamposArticulo& c, const Currency& neto, bool fechadosVigentes)
{
    auto lee = [&](const QString& campo) { return Utilidades::TextoACur(c.texto(campo)); };
    Precios::CadenaDescuentos cadena;
    cadena.impuestos = lee(u"Impuestos"_s);
    for (int i = 1; i <= 3; ++i)
        cadena.recargos[size_t(i - 1)] = lee(u"Rec%1"_s.arg(i));
    for (int i = 1; i <= 9; ++i)
        cadena.descuentos[size_t(i - 1)] = lee(u"Dto%1"_s.arg(i));
    cadena.fechadosVigentes = fechadosVigentes;
    return Precios::ListaDeNeto(cadena, neto);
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

// The list memberships follow the ticks of the tab "Listas".  The views'
// sale lists go against their rows as stored now: a list another station
// removed whose prices the view changed is refused by name, and columns
// another station changed that this save writes too are asked about;
// either way nothing of the save is written.
bool Membresias(const CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r)
{
    if (!entrada.compras || !entrada.ventas || e.mBaja)
        return true;
    const EstadoPrecios::Reglas deArticulo = EstadoPrecios::ReglasDe(c, e);
    const Precios::ReglasCosto reglas{deArticulo.datos, deArticulo.decimalesUtilidad};
    if (d.perfil->membresiasDeVistas) {
        ListasPrecios::Cotejo cotejo;
        cotejo.cargadas = d.actualiza ? entrada.ventasCargadas : nullptr;
        if (!r.paso([&] {
                cotejo.pisadas.clear();
                cotejo.quitadas.clear();
                const ListasPrecios::Formato f{d.perfil->listasConCosto, d.perfil->listasConCosto,
                                               d.perfil->separadorProveedor};
                Agrega(r.lista, ListasPrecios::SentenciasGrabarListas(r.db, *entrada.compras, u"C"_s, d.codigo, f),
                       Replica::Precios);
                e.mIdArticuloLista = d.codigo;
                Agrega(r.lista,
                       ListasPrecios::SentenciasGrabarListas(r.db, *entrada.ventas, u"V"_s, d.codigo, f,
                                                             entrada.ventasMostradas, &reglas, &cotejo),
                       Replica::Precios);
            }))
            return false;
        if (!cotejo.quitadas.isEmpty()) {
            AvisaRechazoPrecioVenta(FilaEscrita::PrecioInexistente(d.codigo, cotejo.quitadas.first()));
            e.mError = true;
            return false;
        }
        if (!cotejo.pisadas.isEmpty() && !d.sobreOtraEstacion) {
            d.sobreOtraEstacion = OtraEstacion::ConfirmaSobreOtraEstacion(d.codigo);
            if (!d.sobreOtraEstacion) {
                e.mError = true;
                return false;
            }
        }
        return true;
    }
    return r.paso([&] {
        e.mIdArticuloLista = Utilidades::FormateaCodigo(c.texto(u"IdArticulo"_s), 25);
        ListasPrecios::DatosArticulo a;
        a.articulo25 = d.codigo;
        // A list newly ticked takes the item's exact amounts, not the
        // boxes' rounded texts.
        a.precios = PreciosExactos(c, e);
        a.politica = c.texto(u"PoliticaPrecios"_s);
        a.cuentaProveedor = c.texto(u"CuentaProveedor"_s);
        a.descripcion = c.texto(u"Descripcion"_s);
        a.rubro = c.texto(u"IdRubro"_s);
        a.tipo = c.texto(u"IdTipo"_s);
        a.unidad = c.texto(u"IdUnidad"_s);
        a.utilidad = c.texto(u"Utilidad"_s);
        a.costo = ImporteExacto(c, e, u"Costo"_s);
        a.reglas = reglas;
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
    bool costoNuevo;   // the save changes the item's cost
};

// The key of a row's draft.
struct ClaveBorrador {
    QString idLista, articulo, tipo;
};

// The columns and values of a row's draft: what the operator changed in
// the row (the cells he typed, the item's new cost when the save changes
// it); every other amount stays null, so that applying the draft leaves it
// as it is stored then.  The offer dates travel as the row shows them (a
// null one is an empty date).  No mark-up: the draft's price gets the one
// it gives over the item's cost when the draft is applied.
void ValoresBorrador(const CamposArticulo& c, const Entrada& entrada, const GrillaBorradores& b, int f,
                     AdoRecordset& vivo, const ClaveBorrador& clave, const QSet<int>& cambiadas, QStringList& cols,
                     QStringList& vals)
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
    // The list takes the item's new cost; otherwise the draft carries none.
    pone(u"COSTO"_s, b.costoNuevo ? numero(c.texto(u"Costo"_s)) : u"Null"_s);
    // A cell the operator did not change (a price shown rounded) is not
    // carried.
    const auto deCelda = [&](int k) { return cambiadas.contains(k) ? numero(celda(k)) : u"Null"_s; };
    const QString* deGrilla[] = {&b.clases.venta, &b.clases.compulsa, &b.clases.sugerido, &b.clases.oferta};
    for (int n = 1; n <= 8; ++n) {
        const QString col = u"PRECIO%1"_s.arg(n);
        QString valor = u"Null"_s;
        for (int k = 0; k < 4; ++k)
            if (*deGrilla[k] == QString::number(n))
                valor = deCelda(3 + k);
        pone(col, valor);
    }
    for (int k : {7, 8}) {
        const QString col = k == 7 ? u"FhOfertaDesde"_s : u"FhOfertaHasta"_s;
        if (!cambiadas.contains(k)) {
            const QVariant v = vivo.value(col);
            const QDateTime d = v.isNull() ? QDateTime() : v.toDateTime();
            pone(col, d.isValid() ? DB_Dll::Comillas(d.toString(u"yyyy-MM-ddTHH:mm:ss"_s)) : u"Null"_s);
            continue;
        }
        const auto fecha = LiteralFecha(celda(k));
        if (!fecha)
            throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
        pone(col, *fecha);
    }
    const QVariant descripcion = vivo.value(u"DESCRIPCIONARTICULO"_s);
    pone(u"DESCRIPCIONARTICULO"_s, descripcion.isNull() ? u"Null"_s : DB_Dll::Comillas(descripcion.toString()));
    // The item's taxes and VAT rate go with its base draft.
    pone(u"IMPUESTOS"_s, u"Null"_s);
    pone(u"TASAIVA"_s, u"Null"_s);
    // The quantity offers: a grid without their columns (one group's
    // lists) carries none.
    const auto oferta = [&](int k, const QString& col) { pone(col, b.unGrupo ? u"Null"_s : deCelda(k)); };
    oferta(10, u"PRECIO9"_s);
    oferta(12, u"PRECIO10"_s);
    oferta(9, u"CantidadOf2"_s);
    oferta(11, u"CantidadOf3"_s);
    pone(u"DESDETRIGGER"_s, u"0"_s);
    pone(u"UTILIDAD"_s, u"Null"_s);
    pone(u"TIPOLISTA"_s, DB_Dll::Comillas(tipo));
    pone(u"USUARIO"_s, DB_Dll::Comillas(entrada.usuario.trimmed()));
}

// What a pending draft of the same list takes from this save: what this
// save carries (its amounts not null, the offer dates the operator
// changed) and the draft's name, kind and author; what an earlier save of
// the draft carried and this one does not stays.
QStringList ParesSobreBorrador(const QStringList& cols, const QStringList& vals, const QSet<int>& cambiadas)
{
    QStringList pares;
    for (int i = 0; i < cols.size(); ++i) {
        const QString& col = cols[i];
        if (col == u"FhOfertaDesde"_s || col == u"FhOfertaHasta"_s) {
            if (!cambiadas.contains(col == u"FhOfertaDesde"_s ? 7 : 8))
                continue;
        } else if (vals[i] == u"Null"_s) {
            continue;
        }
        pares << col + u" = "_s + vals[i];
    }
    return pares;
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
    if (!vivo.isOpen() || vivo.EOF_())
        return;
    // Only a list whose cells the operator changed gets a draft.
    QSet<int> cambiadas;
    for (const auto& [columna, campo] : CambioPrecios::CeldasCambiadas(vivo, *g, f, b.clases, b.unGrupo, mostrada))
        cambiadas.insert(columna);
    if (cambiadas.isEmpty())
        return;
    const QString idLista = Utilidades::ValorCampo(vivo.value(u"IDLISTA"_s)).toString();
    const QString articulo = Utilidades::FormateaCodigo(
        Utilidades::ValorCampo(vivo.value(u"IDARTICULO"_s)).toString().trimmed(), 25);
    const QString tipo = RejillaVentas::EsFilaGrupo(*g, f) ? u"G"_s : u"V"_s;
    QStringList cols, vals;
    ValoresBorrador(c, entrada, b, f, vivo, {idLista, articulo, tipo}, cambiadas, cols, vals);
    // Looked up by the kind it is written with: a group row saved twice is
    // one draft.
    const QString clave = u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA = "_s
                          + DB_Dll::Comillas(tipo) + u" AND IDLISTA = "_s + DB_Dll::Comillas(idLista);
    const QString existe = u"(SELECT * FROM V_MA_PRECIOS_BORRADOR"_s + clave + u")"_s;
    const QStringList pares = ParesSobreBorrador(cols, vals, cambiadas);
    Agrega(r.lista, u"IF EXISTS "_s + existe + u" UPDATE V_MA_PRECIOS_BORRADOR SET "_s + pares.join(u", "_s) + clave,
           Replica::Ninguna);
    Agrega(r.lista,
           u"IF NOT EXISTS "_s + existe + u" INSERT INTO V_MA_PRECIOS_BORRADOR ("_s + cols.join(u", "_s)
               + u") VALUES ("_s + vals.join(u", "_s) + u")"_s,
           Replica::Ninguna);
    if (b.compartido
        && operador().msgBox(u"¿Desea actualizar la Empresa Compartida sobre la lista de precios "_s + idLista
                                 + u"?"_s,
                             Msg::YesNo | Msg::Question, entrada.tituloCompartida) == Msg::Yes)
        compartidos << u" IDARTICULO = "_s + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA = "_s
                           + DB_Dll::Comillas(tipo) + u" and idlista ="_s + DB_Dll::Comillas(idLista);
}

}  // namespace

// Price drafts: in draft mode a stored item's sale-list row whose cells
// the operator changed becomes a pending draft of that list (a group row a
// "G" draft), one per item, list and kind, at this database: the cells he
// changed, the stored values of the others (a price shown rounded is not
// one he typed), the item's new cost when the save changes it.  For a
// shared supplier the operator says now which drafts the other databases
// get after the commit.  The item's own price columns go to its base
// draft, and a new cost reaches every list when that draft is applied.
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
    const bool costoNuevo =
        ValorCambiado(c.texto(u"Costo"_s), d.costoCargado, DecimalesMostrados(u"Costo"_s, int(e.mDecimales)));
    for (int f = 1; g && g->Cols() >= 8 && f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 0).trimmed().isEmpty())
            continue;
        r.campoActual = u"MSFlexGrid6"_s;
        const GrillaBorradores b{*g, clases, unGrupo, compartido, costoNuevo};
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
    QSet<QString>* conCosto;         // the lists written with the new cost
    QString articulo;                // the item's stored code
    Precios::ReglasCosto reglas;     // the item's VAT and decimals
    bool* sobreOtraEstacion;         // the clerk chose to write over another station's changes
    int decimales;                   // decimals of the window's amounts
};

// A changed cell of a grid row as the change list holds it, marked when
// it is the real mark-up or the sale price.
struct CambioVenta {
    ModGlobal::CampoValor par;
    bool recalculada;
};

// The changed cells of a grid row, handed one by one to the change list
// (CeldasPrecio::Agrega: the title's column and the cell's literal), then
// the new cost when it changed; the list is taken and left empty.
std::vector<CambioVenta> CambiosFila(const EstadoArticulo& e, const GrillaPrecios& p, int f, AdoRecordset& fila,
                                     const QHash<QString, QString>* comoSeMostro)
{
    const GrillaTexto* g = &p.g;
    const std::array<QString, 8> nombres = NombresClase(e);
    ModGlobal::gCamposValores.clear();
    bool prim = true;
    // Columns 1 to 12, short of the VAT flag, the marker and the identifier.
    const int ultima = e.pBorrador ? 1 : std::min(12, g->Cols() - 4);
    for (int k = 1; k <= ultima; ++k) {
        const QString titulo = g->TextMatrix(0, k);
        const QString columna = CeldasPrecio::Columna(titulo, nombres, p.ofertaPorDescuento);
        if (columna.isEmpty()) {
            operador().msgBox(u"No se puede Actualizar el campo "_s + titulo, Msg::Information,
                              u"Aviso al operador"_s);
            continue;
        }
        const QString texto = g->TextMatrix(f, k);
        const std::optional<QString> lit = CeldasPrecio::Literal(columna, texto);
        if (!lit)
            throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
        // A cell as it was shown is no change; one changed since is
        // compared at its own value.
        const QString* visto = nullptr;
        if (comoSeMostro) {
            const auto antes = comoSeMostro->constFind(titulo.trimmed().toUpper());
            if (antes != comoSeMostro->constEnd())
                visto = &*antes;
        }
        const bool cambia = !(visto && *visto == texto)
                            && CeldaCambiada(columna, texto, *lit, fila.value(columna), visto != nullptr);
        if (!cambia)
            continue;
        CeldasPrecio::Agrega(*g, f, titulo, texto, nombres, prim, p.ofertaPorDescuento);
        prim = false;
    }
    if (!e.pBorrador && p.costoCambiado) {
        ModGlobal::AgregaCampoValor(u"Costo"_s, p.costoNuevo.toString(), QString(), prim);
        prim = false;
    }
    std::vector<CambioVenta> cambios;
    if (!prim)
        for (const ModGlobal::CampoValor& cv : std::as_const(ModGlobal::gCamposValores))
            if (!cv.Campo.isEmpty())
                cambios.push_back({cv, Igual(cv.Campo, u"UTILIDAD"_s) || Igual(cv.Campo, p.columnaVenta)});
    ModGlobal::gCamposValores.clear();
    return cambios;
}

// The sale price of a grid row the save would write computed at 0 or
// below: the message that refuses the save; empty otherwise.
QString VentaFilaNoPositiva(const EstadoArticulo& e, const GrillaPrecios& p, int f, long id,
                            const std::vector<CambioVenta>& cambios, const QString& articulo)
{
    const GrillaTexto* g = &p.g;
    const bool escribe = std::any_of(cambios.begin(), cambios.end(),
                                     [&](const CambioVenta& x) { return Igual(x.par.Campo, p.columnaVenta); });
    if (!escribe)
        return {};
    for (int k = 1; k < g->Cols(); ++k) {
        if (!Igual(g->TextMatrix(0, k).trimmed(), e.mNombreClaseVenta.trimmed()))
            continue;
        const QString texto = g->TextMatrix(f, k);
        const Currency valor = Utilidades::TextoACur(texto);
        const auto tecleado = e.mPreciosTecleados.constFind(u"V:"_s + QString::number(id));
        if (valor > Currency() || (tecleado != e.mPreciosTecleados.constEnd() && *tecleado == texto))
            return {};
        return RechazoPrecioVenta(articulo, valor, int(e.mDecimales), g->TextMatrix(f, 0).trimmed(),
                                  RejillaVentas::EsFilaGrupo(*g, f));
    }
    return {};
}

// A list's row as the grid's change writes it, built by the pricing core:
// the cost and sale price it writes (else the stored ones), the mark-up
// that price gives over that cost, the list's VAT kind, DESDETRIGGER 0.
void CompletaFila(DB_Dll& db, const QString& articulo, const QString& idLista, const QString& columnaVenta,
                  const Precios::ReglasCosto& reglas, std::vector<ModGlobal::CampoValor>& estos)
{
    const auto escrito = [&](const QString& campo) -> std::optional<Currency> {
        for (const ModGlobal::CampoValor& x : estos)
            if (Igual(x.Campo, campo))
                return Currency::fromString(x.Valor.trimmed());
        return std::nullopt;
    };
    const auto pone = [&](const QString& campo, const QString& valor) {
        for (ModGlobal::CampoValor& x : estos)
            if (Igual(x.Campo, campo)) {
                x.Valor = valor;
                return;
            }
        estos.push_back({campo, valor});
    };
    bool esNumero = false;
    const int clase = columnaVenta.mid(6).toInt(&esNumero);
    if (!esNumero)
        return;
    for (const Precios::FilaCosto& g : Precios::FilasVenta(db, articulo, clase)) {
        if (!Igual(g.lista.trimmed(), idLista.trimmed()))
            continue;
        const std::optional<Currency> costo = escrito(u"Costo"_s);
        const Precios::FilaCosto f =
            Precios::Fila(g.lista, Precios::ConIvaDeLista(db, g.lista), costo.value_or(g.costo),
                          escrito(columnaVenta).value_or(g.precio), reglas, escrito(u"UTILIDAD"_s).value_or(g.utilidad));
        for (const auto& [columna, valor] : Precios::Columnas(f, 0))
            if (costo || columna != u"COSTO"_s)
                pone(columna, valor);
        return;
    }
}

// The row as the grid loaded it, when the window remembers it.
const OtraEstacion::Fila* FilaCargada(const MostradoArticulo* m, long id)
{
    if (!m || !m->hay)
        return nullptr;
    const auto f = m->filasVenta.constFind(QString::number(id));
    return f == m->filasVenta.constEnd() ? nullptr : &*f;
}

// Against the row as the grid loaded it and as stored now: the columns this
// row writes that another station changed meanwhile are asked about (the
// real mark-up is what the price gives over the cost, not a value of its
// own); false when the clerk keeps the other station's values.
bool SobreOtraEstacionFila(const GrillaPrecios& p, const OtraEstacion::Fila& cargada,
                           const OtraEstacion::Fila& ahora, const std::vector<CambioVenta>& cambios)
{
    if (*p.sobreOtraEstacion)
        return true;
    QStringList escritas;
    for (const CambioVenta& x : cambios)
        if (!Igual(x.par.Campo, u"UTILIDAD"_s))
            escritas << x.par.Campo.toUpper();
    if (!OtraEstacion::Pisa(escritas, OtraEstacion::Cambiadas(cargada, ahora)))
        return true;
    *p.sobreOtraEstacion = OtraEstacion::ConfirmaSobreOtraEstacion(p.articulo);
    return *p.sobreOtraEstacion;
}

// A sale price or mark-up written over a cost another station stored since
// the grid loaded the row (this save leaving the cost alone): the clerk is
// told the cost stored now and the mark-up the row takes, before the
// write; false when he does not write it.
bool SobreCostoMovido(const GrillaPrecios& p, const QString& lista, const OtraEstacion::Fila& cargada,
                      const OtraEstacion::Fila& ahora, const std::vector<ModGlobal::CampoValor>& estos)
{
    const auto escrito = [&](const QString& campo) -> std::optional<Currency> {
        for (const ModGlobal::CampoValor& x : estos)
            if (Igual(x.Campo, campo))
                return Currency::fromString(x.Valor.trimmed());
        return std::nullopt;
    };
    const std::optional<Currency> utilidad = escrito(u"UTILIDAD"_s);
    if (escrito(u"Costo"_s) || !utilidad || !cargada.contains(u"COSTO"_s))
        return true;
    const Currency antes = Utilidades::ValorACur(cargada.value(u"COSTO"_s));
    const Currency costo = Utilidades::ValorACur(ahora.value(u"COSTO"_s));
    if (antes == costo)
        return true;
    const Currency precio = escrito(p.columnaVenta).value_or(Utilidades::ValorACur(ahora.value(p.columnaVenta.toUpper())));
    const auto importe = [](const Currency& v, int decimales) { return ModGlobal::FmtMoneda(Vb::CStr(v), decimales, 0); };
    return OtraEstacion::ConfirmaCostoMovido(p.articulo, lista, importe(costo, p.decimales),
                                             importe(precio, p.decimales),
                                             importe(*utilidad, p.reglas.decimalesUtilidad));
}

// One row of the sale-price grid into the price rows of its lists.  False
// when the clerk chose not to write over another station's row (nothing of
// the save is written then).
bool FilaVenta(const EstadoArticulo& e, const GrillaPrecios& p, int f, Corrida& r, QString& rechazo)
{
    const GrillaTexto* g = &p.g;
    bool esNumero = false;
    const long id = g->TextMatrix(f, g->Cols() - 1).trimmed().toLong(&esNumero);
    if (!esNumero)
        throw AdoException(kErrorConversion, u"No coinciden los tipos"_s);
    AdoRecordset fila;
    r.db.AbrirRecordset(u"SELECT * FROM V_MA_PRECIOS WHERE ID = "_s + QString::number(id), fila);
    const QHash<QString, QString>* comoSeMostro = ComoSeMostro(p.visto, id);
    if (!fila.isOpen() || fila.EOF_()) {
        // Deleted at another station: a row the operator left as shown has
        // nothing to write, an edited one is refused by name.
        if (!comoSeMostro || !FilaComoSeMostro(*g, f, *comoSeMostro))
            rechazo = FilaEscrita::PrecioInexistente(p.articulo, g->TextMatrix(f, 0));
        return true;
    }
    const std::vector<CambioVenta> cambios = CambiosFila(e, p, f, fila, comoSeMostro);
    if (cambios.empty())
        return true;
    rechazo = VentaFilaNoPositiva(e, p, f, id, cambios,
                                  Utilidades::ValorCampo(fila.value(u"IDARTICULO"_s)).toString());
    if (!rechazo.isEmpty())
        return true;
    const OtraEstacion::Fila* cargada = FilaCargada(p.visto, id);
    const OtraEstacion::Fila ahora = OtraEstacion::FilaDe(fila);
    if (cargada && !SobreOtraEstacionFila(p, *cargada, ahora, cambios))
        return false;
    // The lists a group row does not show take the mark-up and the price
    // only as a pair.
    const auto recalculadas =
        std::count_if(cambios.begin(), cambios.end(), [](const CambioVenta& x) { return x.recalculada; });
    std::vector<ModGlobal::CampoValor> pares, paresOtras;
    for (const CambioVenta& x : cambios) {
        pares.push_back(x.par);
        if (!x.recalculada || recalculadas == 2)
            paresOtras.push_back(x.par);
    }
    const ModGlobal::CampoValor desdeTrigger{u"DesdeTrigger"_s, u"0"_s};
    pares.push_back(desdeTrigger);
    paresOtras.push_back(desdeTrigger);
    const QString articulo = Utilidades::FormateaCodigo(
        Utilidades::ValorCampo(fila.value(u"IDARTICULO"_s)).toString().trimmed(), 25);
    QStringList listas;
    if (RejillaVentas::EsFilaGrupo(*g, f) && !e.pBorrador) {
        // A list of the group whose prices are taken otherwise (with VAT or
        // without it) than the row's own is no list the row stands for: the
        // price typed is not its price.
        const auto conIva = [](const QVariant& v) {
            QString t = Utilidades::ValorCampo(v).toString().trimmed();
            return ModGlobal::TextoABool(t, false);
        };
        const bool ivaPropio = conIva(fila.value(u"CONIVA"_s));
        AdoRecordset cab;
        r.db.AbrirRecordset(u"SELECT c.IDLISTA, p.CONIVA FROM V_MA_PRECIOSCAB c LEFT JOIN V_MA_PRECIOS p ON "
                            u"p.IDLISTA = c.IDLISTA AND p.TIPOLISTA = c.TIPOLISTA AND p.IDARTICULO = "_s
                                + DB_Dll::Comillas(Utilidades::FormateaCodigo(
                                    Utilidades::ValorCampo(fila.value(u"IDARTICULO"_s)).toString().trimmed(), 25))
                                + u" WHERE c.GRUPO = "_s + DB_Dll::Comillas(g->TextMatrix(f, 0).trimmed())
                                + u" AND c.TIPOLISTA = 'V'"_s,
                            cab);
        for (; cab.isOpen() && !cab.EOF_(); cab.MoveNext())
            if (cab.value(1).isNull() || conIva(cab.value(1)) == ivaPropio)
                listas << Utilidades::ValorCampo(cab.value(0)).toString();
    } else {
        listas << Utilidades::ValorCampo(fila.value(u"IDLISTA"_s)).toString();
    }
    const QString tipo = Utilidades::ValorCampo(fila.value(u"TIPOLISTA"_s)).toString().trimmed();
    const QString propia = Utilidades::ValorCampo(fila.value(u"IDLISTA"_s)).toString().trimmed();
    for (const QString& idLista : std::as_const(listas)) {
        std::vector<ModGlobal::CampoValor> estos = Igual(idLista.trimmed(), propia) ? pares : paresOtras;
        if (estos.size() < 2)
            continue;
        // The statement the program's builder makes of the change list,
        // keyed by list, kind and item.
        QString condicion = u"WHERE IDLISTA = "_s + DB_Dll::Comillas(idLista) + u" AND TIPOLISTA = "_s
                            + DB_Dll::Comillas(tipo) + u" AND IDARTICULO = "_s + DB_Dll::Comillas(articulo);
        // A list given the new cost with the grid's mark-up is the grid's.
        const auto escribe = [&](const QString& campo) {
            return std::any_of(estos.begin(), estos.end(),
                               [&](const ModGlobal::CampoValor& x) { return Igual(x.Campo, campo); });
        };
        if (!e.pBorrador && (escribe(u"Costo"_s) || escribe(u"UTILIDAD"_s) || escribe(p.columnaVenta)))
            CompletaFila(r.db, articulo, idLista, p.columnaVenta, p.reglas, estos);
        if (!e.pBorrador && cargada && Igual(idLista.trimmed(), propia)
            && !SobreCostoMovido(p, g->TextMatrix(f, 0), *cargada, ahora, estos))
            return false;
        if (escribe(u"Costo"_s) && escribe(u"UTILIDAD"_s))
            p.conCosto->insert(idLista.trimmed().toUpper());
        QStringList script;
        ModGlobal::ArmaSentencia(estos, script, u"V_MA_PRECIOS"_s, true, condicion, true);
        for (const QString& sentencia : std::as_const(script))
            if (!sentencia.trimmed().isEmpty())
                Agrega(r.lista, sentencia, Replica::Precios);
        // the row shown must still be there when the save runs
        if (Igual(idLista.trimmed(), propia))
            Agrega(r.lista, FilaEscrita::Exige(FilaEscrita::PrecioInexistente(articulo, g->TextMatrix(f, 0))),
                   Replica::Ninguna);
    }
    return true;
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
bool FilasVenta(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, Destino& d, Corrida& r)
{
    if (!entrada.grillaVentas && !e.pBorrador)
        return true;
    const Currency costoNuevo = Utilidades::TextoACur(c.texto(u"Costo"_s));
    const MostradoArticulo* visto = entrada.mostrado && entrada.mostrado->hay ? entrada.mostrado : nullptr;
    // The price rows take the cost the item row writes.
    const bool costoCambiado = d.actualiza ? d.costoEscrito : costoNuevo != d.costoGuardado;
    const QString columnaVenta = u"PRECIO"_s + e.mClasePrecioVenta.trimmed();
    GrillaTexto* g = c.grilla(u"MSFlexGrid6"_s);
    const bool ofertaPorDescuento = Igual(ModGlobal::Cfg(u"OfertaPorDescuento"_s).trimmed(), u"SI"_s);
    for (int f = 1; g && g->Cols() >= 8 && f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 0).trimmed().isEmpty())
            continue;
        r.campoActual = u"MSFlexGrid6"_s;
        const EstadoPrecios::Reglas deArticulo = EstadoPrecios::ReglasDe(c, e);
        const GrillaPrecios p{*g,
                              visto,
                              costoNuevo,
                              costoCambiado,
                              columnaVenta,
                              ofertaPorDescuento,
                              &d.listasConCosto,
                              d.codigo,
                              {deArticulo.datos, deArticulo.decimalesUtilidad},
                              &d.sobreOtraEstacion,
                              int(e.mDecimales)};
        QString rechazo;
        bool sigue = true;
        if (!r.paso([&] { sigue = FilaVenta(e, p, f, r, rechazo); }))
            return false;
        if (!sigue) {
            e.mError = true;
            return false;
        }
        if (!rechazo.isEmpty()) {
            AvisaRechazoPrecioVenta(rechazo);
            e.mError = true;
            return false;
        }
    }
    return true;
}

namespace {
// The sale class the new cost is carried in (1 to 8); 0 when the settings name none.
int ClaseVentaDe(const EstadoArticulo& e)
{
    QString clase = e.mClasePrecioVenta.trimmed();
    if (clase.isEmpty())
        clase = e.mClaseVenta.trimmed();
    bool ok = false;
    const int k = clase.toInt(&ok);
    return ok && k >= 1 && k <= 8 ? k : 0;
}
}  // namespace

bool CostoEnVentas(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d,
                   Corrida& r)
{
    const Currency costo = Utilidades::TextoACur(c.texto(u"Costo"_s));
    const bool costoNuevo = d.inserta ? !costo.isZero() : d.actualiza && d.costoEscrito;
    if (e.pBorrador || e.mBaja || !costoNuevo || d.codigo.trimmed().isEmpty())
        return true;
    const int k = ClaseVentaDe(e);
    if (k == 0)
        return true;
    return r.paso([&] {
        const EstadoPrecios::Reglas reglas = EstadoPrecios::ReglasDe(c, e);
        const QString columna = u"PRECIO"_s + QString::number(k);
        const auto conIva = [](const QVariant& v) {
            QString t = Utilidades::ValorCampo(v).toString().trimmed();
            return ModGlobal::TextoABool(t, false);
        };
        AdoRecordset rs;
        r.db.AbrirRecordset(u"SELECT IDLISTA, CONIVA, COSTO, UTILIDAD, "_s + columna
                                + u" FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = "_s
                                + DB_Dll::Comillas(d.codigo) + u" ORDER BY ID"_s,
                            rs);
        std::vector<EstadoPrecios::Fila> filas;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            EstadoPrecios::Fila f;
            f.lista = Utilidades::ValorCampo(rs.value(u"IDLISTA"_s)).toString();
            f.conIva = conIva(rs.value(u"CONIVA"_s));
            f.costo = Utilidades::ValorACur(rs.value(u"COSTO"_s));
            f.utilidad = Utilidades::ValorACur(rs.value(u"UTILIDAD"_s));
            f.precio = Utilidades::ValorACur(rs.value(columna));
            // A window whose views hold the rows: the price they write.
            if (d.perfil->membresiasDeVistas && entrada.ventas) {
                const auto v = std::find_if(entrada.ventas->begin(), entrada.ventas->end(), [&](const auto& x) {
                    return x.codigo.trimmed().compare(f.lista.trimmed(), Qt::CaseInsensitive) == 0;
                });
                if (v != entrada.ventas->end() && !v->marcada)
                    continue;
                // The view's price where the view changed it; else the
                // row's as stored now (another station's, it may be).
                if (v != entrada.ventas->end())
                    f.precio = ListasPrecios::PrecioDeVista(*v, entrada.ventasMostradas, k).value_or(f.precio);
            }
            if (!d.listasConCosto.contains(f.lista.trimmed().toUpper()))
                filas.push_back(f);
        }
        r.db.CierraRecordset(rs);
        // A list the views tick for the item without its row gets one in
        // this save, with the view's prices and the list's VAT kind.
        const auto nueva = filas.size();
        if (d.perfil->membresiasDeVistas && entrada.ventas)
            for (const ListasPrecios::Fila& v : *entrada.ventas) {
                const bool guardada = std::any_of(filas.begin(), filas.begin() + nueva, [&](const auto& f) {
                    return f.lista.trimmed().compare(v.codigo.trimmed(), Qt::CaseInsensitive) == 0;
                });
                if (!v.marcada || guardada || d.listasConCosto.contains(v.codigo.trimmed().toUpper()))
                    continue;
                EstadoPrecios::Fila f;
                f.lista = v.codigo;
                f.costo = Utilidades::TextoACur(v.costo);
                f.precio = Utilidades::TextoACur(v.precios[size_t(k - 1)]);
                f.conIva = Precios::ConIvaDeLista(r.db, v.codigo);
                filas.push_back(f);
            }
        // The rows as stored, then the new cost: each row as the price
        // state leaves it.
        EstadoPrecios::Estado estado(reglas);
        estado.muestra({d.costoGuardado, Currency(), Currency()});
        estado.costo(costo);
        for (size_t i = 0; i < filas.size(); ++i) {
            const EstadoPrecios::Fila& guardada = filas[i];
            const EstadoPrecios::Fila f = estado.fila(guardada);
            if (i < nueva && f.costo == guardada.costo && f.utilidad == guardada.utilidad)
                continue;
            Agrega(r.lista, Precios::SentenciaCosto(d.codigo, {f.lista, f.conIva, f.costo, f.precio, f.utilidad}),
                   Replica::Precios);
        }
    });
}

bool CostoEnVariantes(const CamposArticulo& c, const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    if (e.pBorrador || e.mBaja || !d.actualiza || !d.costoEscrito)
        return true;
    const int k = ClaseVentaDe(e);
    if (k == 0)
        return true;
    return r.paso([&] {
        const EstadoPrecios::Reglas reglas = EstadoPrecios::ReglasDe(c, e);
        const Currency costo = Utilidades::TextoACur(c.texto(u"Costo"_s));
        for (const QString& hijo : CopiaVariantes::Hijos(r.db, d.codigo))
            for (const Precios::FilaCosto& f :
                 Precios::FilasConCosto(r.db, hijo, costo, k, {reglas.datos, reglas.decimalesUtilidad}))
                Agrega(r.lista, Precios::SentenciaCosto(hijo, f), Replica::Precios);
    });
}

QString RechazoPrecioVenta(const QString& codigo, const Currency& valor, int decimales, const QString& lista,
                           bool grupo)
{
    const QString importe = ModGlobal::FmtMoneda(Vb::CStr(valor), decimales, 0);
    return u"El precio de venta del articulo "_s + codigo.trimmed() + ReglasCeldaVenta::EnFila(lista, grupo)
           + u" quedaria en "_s + importe + u"; no se grabo el cambio."_s;
}

void AvisaRechazoPrecioVenta(const QString& mensaje)
{
    operador().msgBox(mensaje, Msg::Exclamation, u"Aviso al operador"_s);
}

// The item joins its supplier's own cost list with its new cost, at
// this database only.
bool ListaProveedor(const CamposArticulo& c, const Destino& d, Corrida& r)
{
    if ((!d.inserta && !d.actualiza) || c.texto(u"CuentaProveedor"_s).trimmed().isEmpty())
        return true;
    return r.paso([&] {
        // The cost the item row holds once this save is stored.
        QString art = d.codigo, cuenta = c.texto(u"CuentaProveedor"_s).trimmed();
        QString costo = d.inserta || d.costoEscrito ? c.texto(u"Costo"_s) : d.costoGuardado.toString();
        QString codProv = c.texto(u"CodigoArtProveedor"_s), moneda = u"1"_s, mensaje;
        Agrega(r.lista, ModGlobal::SentenciasArticuloListaProveedor(art, costo, cuenta, codProv, moneda, mensaje, true),
               Replica::Ninguna);
    });
}

}  // namespace GrabacionArticulo
