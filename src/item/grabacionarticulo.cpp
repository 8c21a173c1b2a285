// The item save: what the display left, the key, deletion, categories and units steps, the run and the repetition.
#include "item/grabacionarticulo.h"

#include "item/grabacionarticulo_pasos.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/otraestacion.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "item/camposarticulo.h"
#include "item/equivalenciasgrabacion.h"
#include "item/estadoarticulo.h"
#include "item/insumosgrabacion.h"
#include "item/lectorarticulo.h"
#include "item/pasosgrabacion.h"
#include "item/tablacampos.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/redondeomostrado.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "quickadd/grabacion.h"
#include "variants/copiavariantes.h"
#include "variants/tablasarticulo.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace GrabacionArticulo {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

namespace {

// The item's categories where a save compares them with another station's.
const QString kCategorias = u"V_MA_ARTCATREL"_s;

bool Contiene(const QStringList& codigos, const QString& codigo)
{
    return std::any_of(codigos.begin(), codigos.end(), [&](const QString& c) { return Igual(c, codigo); });
}

// Two lists of category codes name the same categories.
bool MismasCategorias(const QStringList& a, const QStringList& b)
{
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&](const QString& c) { return Contiene(b, c); });
}

}  // namespace

bool ColumnaDerivada(const QString& columna)
{
    const QString c = columna.trimmed().toUpper();
    if (c == u"COSTO"_s)
        return true;
    bool numero = false;
    if (c.startsWith(u"PRECIO"_s) && c.size() == 7) {
        const int n = c.mid(6).toInt(&numero);
        return numero && n >= 1 && n <= 8;
    }
    if (c.startsWith(u"DTO"_s) && c.size() == 4) {
        const int n = c.mid(3).toInt(&numero);
        return numero && n >= 1 && n <= 3;
    }
    return false;
}

int DecimalesMostrados(const QString& columna, int decimales)
{
    const QString c = columna.trimmed().toUpper();
    if (c == u"PRECIO3"_s)
        return 3;
    if (c.startsWith(u"DTO"_s))
        return 4;
    return std::min(decimales > 0 ? decimales : ModGlobal::DecimalesMonedaRegional(), 4);
}

bool ValorCambiado(const QString& texto, const Currency& guardado, int decimalesMostrados)
{
    const Currency valor = Utilidades::TextoACur(texto);
    return valor != guardado && valor != Redondeo::Mostrado(guardado, std::clamp(decimalesMostrados, 0, 4));
}

QString ImporteExacto(const CamposArticulo& c, const EstadoArticulo& e, const QString& columna)
{
    const QString texto = c.texto(columna);
    if (!e.mModificacion)
        return texto;
    const auto g = e.mGuardados.constFind(columna.trimmed().toUpper());
    if (g == e.mGuardados.constEnd() || g->isNull())
        return texto;
    try {
        const Currency guardado = Utilidades::ValorACur(*g);
        if (ValorCambiado(texto, guardado, DecimalesMostrados(columna, int(e.mDecimales)))
            || Utilidades::TextoACur(texto) == guardado)
            return texto;
        return ModGlobal::ImporteSinCorte(Vb::CStr(guardado), int(e.mDecimales));
    } catch (const std::overflow_error&) {
        return texto;
    }
}

std::array<QString, 8> PreciosExactos(const CamposArticulo& c, const EstadoArticulo& e)
{
    std::array<QString, 8> precios;
    for (int p = 0; p < 8; ++p)
        precios[size_t(p)] = ImporteExacto(c, e, u"Precio%1"_s.arg(p + 1));
    return precios;
}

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

MostradoArticulo Recuerda(const CamposArticulo& c, const QString& moneda, const PerfilArticulo& perfil)
{
    MostradoArticulo m;
    m.hay = true;
    for (const TablaCampos::Campo& k : Cajas(perfil)) {
        const QString col = k.dataField.toUpper();
        if (!col.isEmpty() && !m.cajas.contains(col))
            m.cajas.insert(col, c.texto(k.dataField));
    }
    for (const TablaCampos::Campo& k : Checks(perfil))
        if (!k.dataField.isEmpty())
            m.checks.insert(k.dataField.toUpper(), c.valorCheck(k.dataField));
    if (GrillaTexto* g = const_cast<CamposArticulo&>(c).grilla(u"MSFlexGrid5"_s))
        for (int f = 1; f < g->Rows(); ++f)
            m.personalizados << g->TextMatrix(f, 1);
    for (const QString& n : ControlesRecordados())
        m.controles.insert(n, c.textoControl(n));
    m.moneda = moneda;
    RecuerdaVentas(m, c);
    CamposArticulo& campos = const_cast<CamposArticulo&>(c);
    const QString codigo = c.texto(u"IdArticulo"_s);
    if (GrillaTexto* g = campos.grilla(u"MSFlexGrid2"_s))
        m.insumos = InsumosGrabacion::SentenciasInsumos(codigo, *g, perfil.insumosConClase);
    if (GrillaTexto* g = campos.grilla(u"MSFlexGrid4"_s))
        m.tareas = InsumosGrabacion::SentenciasTareas(codigo, *g);
    return m;
}

namespace {
// The same text, or the same number written another way.
bool MismoValor(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    bool okA = false, okB = false;
    const Currency x = Vb::regionalToCurrency(a, &okA);
    const Currency y = Vb::regionalToCurrency(b, &okB);
    return okA && okB && x == y;
}

bool MismosTextos(const QHash<QString, QString>& a, const QHash<QString, QString>& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto otro = b.constFind(it.key());
        if (otro == b.cend() || !MismoValor(it.value(), otro.value()))
            return false;
    }
    return true;
}
}  // namespace

bool Editado(const MostradoArticulo& antes, const MostradoArticulo& ahora)
{
    if (!MismosTextos(antes.cajas, ahora.cajas) || antes.checks != ahora.checks
        || antes.personalizados != ahora.personalizados || !MismosTextos(antes.controles, ahora.controles)
        || antes.moneda != ahora.moneda || antes.insumos != ahora.insumos || antes.tareas != ahora.tareas
        || antes.categorias != ahora.categorias)
        return true;
    // Rows shown after `antes` was taken (a group's lists one by one) are
    // no edit of what was there.
    for (auto it = antes.ventas.cbegin(); it != antes.ventas.cend(); ++it) {
        const auto otra = ahora.ventas.constFind(it.key());
        if (otra != ahora.ventas.cend() && !MismosTextos(it.value(), otra.value()))
            return true;
    }
    return false;
}

void RecuerdaVentas(MostradoArticulo& m, const CamposArticulo& c)
{
    GrillaTexto* g = const_cast<CamposArticulo&>(c).grilla(u"MSFlexGrid6"_s);
    if (!g || g->Cols() < 3)
        return;
    QStringList nuevas;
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
        bool numero = false;
        const long n = id.toLong(&numero);
        if (numero)
            nuevas << QString::number(n);
    }
    if (nuevas.isEmpty() || !ModGlobal::gDB().gOpenFlag)
        return;
    // The rows just shown, as stored: one read for all of them.
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(u"SELECT * FROM V_MA_PRECIOS WHERE ID IN ("_s + nuevas.join(u',') + u")"_s, rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const OtraEstacion::Fila fila = OtraEstacion::FilaDe(rs);
        m.filasVenta.insert(QString::number(Utilidades::ValorCampo(fila.value(u"ID"_s)).toLongLong()), fila);
    }
    ModGlobal::gDB().CierraRecordset(rs);
}

MostradoArticulo SinEditar(const CamposArticulo& c, const EstadoArticulo& e, const QString& moneda)
{
    MostradoArticulo m = Recuerda(c, moneda, e.perfil());
    m.categorias = e.mCategorias;
    return m;
}

bool HayEdicion(const MostradoArticulo& sinEditar, const CamposArticulo& c, const EstadoArticulo& e,
                const QString& moneda)
{
    if (!(e.mAlta || e.mModificacion) || e.mBaja || !sinEditar.hay)
        return false;
    return e.mImagenModificada || Editado(sinEditar, SinEditar(c, e, moneda));
}

namespace {
// The code in its stored form.  A new numeric code is padded as the site
// pads codes: the row and every row hanging from it carry the same code.
QString CodigoGrabado(const CamposArticulo& c, const EstadoArticulo& e)
{
    QString id = c.texto(u"IdArticulo"_s).trimmed();
    bool numero = false;
    id.toLongLong(&numero);
    if (e.mAlta && e.mRellenarCodigo && e.mAnchoCodigo > 0 && numero)
        id = id.rightJustified(e.mAnchoCodigo, u'0');
    return Utilidades::FormateaCodigo(id, 25);
}
}  // namespace

bool Clave(const CamposArticulo& c, EstadoArticulo& e, Corrida& r, Destino& d)
{
    if (!r.paso([&] {
            d.codigo = CodigoGrabado(c, e);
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

// A deletion: an item that a document or another item names (stock
// movements, a composite's supply line, a reservation, a quotation...), or
// a variants parent whose children stay, is only suspended and keeps
// everything it has; one that nothing keeps loses every row that names it
// (the one list of the item-code tables), and its own row.
bool Baja(EstadoArticulo& e, const Destino& d, Corrida& r, const QStringList& conLaBaja,
          const QStringList& hijosConLaBaja)
{
    bool salir = false;   // a failure already reported
    if (!r.paso([&] {
            const std::optional<TablasArticulo::Motivo> motivo
                = TablasArticulo::MotivoSuspension(r.db, d.codigo, hijosConLaBaja);
            if (!motivo) {
                salir = true;
                return;
            }
            if (*motivo != TablasArticulo::Motivo::Ninguno) {
                e.mBajaSuspendida = true;
                e.mAvisoBaja = TablasArticulo::MensajeSuspension(*motivo);
                Agrega(r.lista, TablasArticulo::SentenciaSuspende(d.codigo), Replica::Articulo);
                return;
            }
            for (const QString& s : TablasArticulo::SentenciasBaja(d.codigo))
                Agrega(r.lista, s, TablasArticulo::DeLosPrecios(s) ? Replica::Precios : Replica::Articulo);
            Agrega(r.lista, conLaBaja, Replica::Articulo);
        }))
        return false;
    if (salir)
        e.mError = true;
    return !salir;
}

// The columns of the item table and, for a stored item, its cost as it
// stands before this save; the window's snapshot of the row (taken when it
// showed the item) is what the display is compared with.
bool TablaYCosto(EstadoArticulo& e, Destino& d, Corrida& r)
{
    bool salir = false;        // a failure already reported
    bool inexistente = false;  // the item shown is no longer stored
    const bool mostrado = e.mModificacion && !e.mAlta;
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
            if (existe.EOF_()) {
                inexistente = mostrado;
                return;
            }
            if (e.mAlta) {
                e.mAlta = false;
                e.mModificacion = true;
            }
            d.costoGuardado = Utilidades::ValorACur(existe.value(u"Costo"_s));
            for (int i = 0; i < existe.fieldCount(); ++i) {
                const QString columna = existe.Fields(i).Name.toUpper();
                d.actuales.insert(columna, existe.Fields(i).Value());
                if (ColumnaDerivada(columna))
                    d.guardados.insert(columna, Utilidades::ValorACur(existe.Fields(i).Value()));
            }
        }))
        return false;
    if (inexistente) {
        e.mInexistente = true;
        e.mLimpiarInexistente = OtraEstacion::AvisaInexistente(d.codigo, true);
        salir = true;
    }
    if (salir) {
        e.mError = true;
        return false;
    }
    d.costoCargado = d.costoGuardado;
    const QHash<QString, QVariant>* cargado = mostrado ? Cargado(e, d.codigo) : nullptr;
    if (!cargado)
        return true;
    // What the window loaded, and what another station changed since.
    for (auto it = d.actuales.cbegin(); it != d.actuales.cend(); ++it)
        if (const auto g = cargado->constFind(it.key()); g != cargado->cend() && ColumnaDerivada(it.key()))
            d.guardados.insert(it.key(), Utilidades::ValorACur(*g));
    d.cambiadasFuera = OtraEstacion::Cambiadas(*cargado, d.actuales);
    d.costoCargado = d.guardados.value(u"COSTO"_s, d.costoGuardado);
    QStringList categorias;
    if (!r.paso([&] { categorias = CodigosCategorias(LectorArticulo(r.db).LeeCategorias(d.codigo)); }))
        return false;
    d.categoriasCargadas = e.mCategoriasGuardadas;
    if (!MismasCategorias(*d.categoriasCargadas, categorias))
        d.cambiadasFuera.insert(kCategorias);
    return true;
}

const QHash<QString, QVariant>* Cargado(const EstadoArticulo& e, const QString& codigo)
{
    const QVariant id = e.mGuardados.value(u"IDARTICULO"_s);
    if (!e.mModificacion || id.isNull() || !Igual(id.toString().trimmed(), codigo.trimmed()))
        return nullptr;
    return &e.mGuardados;
}

bool SobreOtraEstacion(EstadoArticulo& e, Destino& d, const ColumnasFila& f)
{
    QStringList escritas = f.nombres;
    if (d.categoriasCargadas && !MismasCategorias(*d.categoriasCargadas, CodigosCategorias(e.mCategorias.mid(1))))
        escritas << kCategorias;
    if (!OtraEstacion::Pisa(escritas, d.cambiadasFuera))
        return true;
    d.sobreOtraEstacion = OtraEstacion::ConfirmaSobreOtraEstacion(d.codigo);
    if (d.sobreOtraEstacion)
        return true;
    e.mError = true;
    return false;
}

QStringList CodigosCategorias(const QStringList& categorias)
{
    QStringList r;
    QSet<QString> vistas;
    for (const QString& c : categorias) {
        const QString codigo = Utilidades::FormateaCodigo(c.trimmed(), 4);
        if (c.trimmed().isEmpty() || vistas.contains(codigo.toUpper()))
            continue;
        vistas.insert(codigo.toUpper());
        r << codigo;
    }
    return r;
}

bool Categorias(const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    return r.paso([&] {
        const QStringList mostradas = CodigosCategorias(e.mCategorias.mid(1));
        const auto fila = [&](const QString& cat) { return d.donde + u" AND IDCATEGORIA = "_s + DB_Dll::Comillas(cat); };
        const auto inserta = [&](const QString& cat) {
            Agrega(r.lista,
                   u"INSERT INTO V_MA_ARTCATREL (IDARTICULO,IDCATEGORIA) VALUES ("_s + DB_Dll::Comillas(d.codigo)
                       + u", "_s + DB_Dll::Comillas(cat) + u")"_s,
                   Replica::Articulo);
        };
        if (!d.categoriasCargadas) {
            Agrega(r.lista, u"DELETE V_MA_ARTCATREL"_s + d.donde, Replica::Articulo);
            for (const QString& cat : mostradas)
                inserta(cat);
            return;
        }
        // Only what this station changed: a category it added goes in once
        // (whoever put it there meanwhile), one it removed goes out.
        for (const QString& cat : *d.categoriasCargadas)
            if (!Contiene(mostradas, cat))
                Agrega(r.lista, u"DELETE V_MA_ARTCATREL"_s + fila(cat), Replica::Articulo);
        for (const QString& cat : mostradas)
            if (!Contiene(*d.categoriasCargadas, cat)) {
                Agrega(r.lista, u"DELETE V_MA_ARTCATREL"_s + fila(cat), Replica::Articulo);
                inserta(cat);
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
        // Each grid is written again only when it differs from what the
        // display showed.
        GrillaTexto* insumos = c.grilla(u"MSFlexGrid2"_s);
        GrillaTexto* tareas = c.grilla(u"MSFlexGrid4"_s);
        if (insumos && tareas) {
            const QStringList si = InsumosGrabacion::SentenciasInsumos(d.codigo, *insumos, d.perfil->insumosConClase);
            const QStringList st = InsumosGrabacion::SentenciasTareas(d.codigo, *tareas);
            if (!(d.mostrado && d.mostrado->insumos == si))
                Agrega(r.lista, si, Replica::Articulo);
            if (!(d.mostrado && d.mostrado->tareas == st))
                Agrega(r.lista, st, Replica::Articulo);
        }
    });
}

bool MovimientosSinCosto(const EstadoArticulo& e, const Destino& d, Corrida& r)
{
    if (!d.perfil->costoAMovimientos || !d.actualiza || !e.mCostoInicial.isZero())
        return true;
    return r.paso([&] {
        const Currency costo = Utilidades::TextoACur(d.costo);
        if (costo > Currency())
            Agrega(r.lista,
                   u"update v_mv_stock set Costo = "_s + costo.toString() + u" where idarticulo = "_s
                       + DB_Dll::Comillas(d.codigo) + u" and Costo = 0"_s,
                   Replica::Articulo);
    });
}

void Marcas(const CamposArticulo& c, const EstadoArticulo& e, const Entrada& entrada, const Destino& d, Lista& lista)
{
    // The picture stored with this save: the row points at it.
    if ((d.inserta || d.actualiza) && !entrada.rutaImagenGuardada.isEmpty() && d.tipos.contains(u"RUTAIMAGEN"_s))
        Agrega(lista,
               u"UPDATE V_TARMENO SET Imagen = Null, desdetrigger = 1, RutaImagen = "_s
                   + DB_Dll::Comillas(entrada.rutaImagenGuardada) + d.donde,
               Replica::Articulo);

    // A blank barcode takes the row's identity, and the row is then copied
    // as stored to the other databases (their identities are their own).
    if ((d.inserta || d.actualiza) && d.perfil->codigoBarraAutomatico && e.mCodigoBarraAutomatico
        && c.texto(u"CodigoBarra"_s).trimmed().isEmpty())
        Agrega(lista, AltaRapida::SentenciaCodigoBarraAutomatico(d.donde), Replica::Fila);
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
    d.perfil = &e.perfil();
    if (!Clave(c, e, r, d))
        return false;
    // Draft mode of the card: the base draft and the closing steps only.
    if (e.pBorrador && d.perfil->borradorSoloBase)
        return BorradorBase(c, e, entrada, d, r, compartidos) && Cierre(c, e, entrada, d, r);
    if (e.mBaja && !e.mAlta && !e.mModificacion)
        return Baja(e, d, r, entrada.conLaBaja, entrada.hijosConLaBaja);
    if (!TablaYCosto(e, d, r) || !PrecioDeClase1(c, e, r))
        return false;
    d.inserta = e.mAlta;
    d.actualiza = !d.inserta && e.mModificacion;
    d.decimales = int(e.mDecimales);
    d.mostrado = d.actualiza && entrada.mostrado && entrada.mostrado->hay ? entrada.mostrado : nullptr;
    Agrega(lista, entrada.previas, Replica::Articulo);

    // The item row: its columns are collected box by box, and its
    // statement goes after the supplier code's.
    ColumnasFila fila;
    // In draft mode a stored item's price data go to its base draft; the
    // row keeps every input of its cost chain as stored.
    if (e.pBorrador && d.actualiza)
        fila.dejaFuera(ColumnasFueraDeLaFilaEnBorrador());
    if (!ReglasCajas(c, e, d, r) || !CajasFila(c, e, d, r, fila) || !CodigoProveedorCambiado(c, e, d, r)
        || !ControlesFila(c, d, r, fila) || !PersonalizadosFila(c, e, d, r, fila)
        || !VentaPositiva(c, e, d, fila) || !SentenciaFila(c, e, entrada, d, r, fila)
        || (d.actualiza && !SobreOtraEstacion(e, d, fila)))
        return false;
    d.costoEscrito = fila.tiene(u"Costo"_s);
    // What hangs from the item, then its prices.
    d.costo = c.texto(u"Costo"_s);
    if (!Categorias(e, d, r) || !UnidadesEInsumos(c, e, d, r) || !MovimientosSinCosto(e, d, r))
        return false;
    if (!Membresias(c, e, entrada, d, r) || !Borradores(c, e, entrada, d, r, compartidos)
        || (d.actualiza && !BorradorBase(c, e, entrada, d, r, compartidos)) || !FilasVenta(c, e, entrada, d, r)
        || !ListaProveedor(c, d, r) || !NuevoEnListasVenta(c, e, entrada, d, r) || !CostoEnVentas(c, e, entrada, d, r)
        || !Cierre(c, e, entrada, d, r))
        return false;
    Marcas(c, e, entrada, d, lista);
    // The variants follow their parent as this list leaves it, when the
    // parent's row changed (an unchanged save rewrites no variant).
    const bool filaCambiada = std::any_of(fila.nombres.begin(), fila.nombres.end(), [](const QString& n) {
        return n.compare(u"Usuario"_s, Qt::CaseInsensitive) != 0 && n.compare(u"DESDETRIGGER"_s, Qt::CaseInsensitive) != 0;
    });
    if (d.actualiza && d.perfil->copiaVariantes && filaCambiada)
        return r.paso([&] { Agrega(lista, CopiaVariantes::Sentencias(r.db, d.codigo), Replica::Articulo); })
               && CostoEnVariantes(c, e, d, r);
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

static bool ConFila(const Resultado& r)
{
    return std::any_of(r.sentencias.begin(), r.sentencias.end(),
                       [](const Sentencia& s) { return s.replica == Replica::Fila; });
}

// The pieces that carry the item script and the price script to each
// point of sale and the company group, then the item's row changed after
// its script (its automatic barcode: the other databases' identities are
// their own) and the drafts the operator chose to share, both copied as
// the office stores them when delivered: statements of the save's own
// transaction.
QStringList PiezasGrupo(const Resultado& r)
{
    QStringList out;
    const QString articulos = Script(r.sentencias, Replica::Articulo);
    const QString precios = Script(r.sentencias, Replica::Precios);
    if (articulos.contains(u'\r'))
        out << ModGruposEmp::SentenciasScriptPendiente(u"V_TARMENO"_s, articulos);
    if (precios.contains(u'\r'))
        out << ModGruposEmp::SentenciasScriptPendiente(u"V_MA_precios"_s, precios);
    if (ConFila(r))
        out << ModGruposEmp::SentenciasFilaPendiente(u"V_TARMENO"_s, 1, {r.clave});
    for (const QString& condicion : std::as_const(r.borradoresCompartidos))
        out << ModGruposEmp::SentenciasFilaPendiente(u"V_MA_PRECIOS_BORRADOR"_s, 1, {}, condicion);
    return out;
}

// The points of sale and the company group repeat what was committed:
// the pieces kept with the save (PiezasGrupo) delivered now.
void RepiteEnGrupo(const Resultado& r, PasosGrabacion& paso)
{
    const QString articulos = Script(r.sentencias, Replica::Articulo);
    const QString precios = Script(r.sentencias, Replica::Precios);
    if (articulos.contains(u'\r'))
        paso([&] { ModGruposEmp::EntregaScripts(u"V_TARMENO"_s); });
    if (precios.contains(u'\r'))
        paso([&] { ModGruposEmp::EntregaScripts(u"V_MA_precios"_s); });
    if (ConFila(r))
        paso([&] { ModGruposEmp::EntregaFilas(u"V_TARMENO"_s); });
    if (!r.borradoresCompartidos.isEmpty())
        paso([&] { ModGruposEmp::EntregaFilas(u"V_MA_PRECIOS_BORRADOR"_s); });
}

namespace {

// The stored item's row updated first, in a transaction of the save's own
// that the list then runs inside: true when the update changed no row and
// the item is not stored (deleted at another station since the list was
// built); the transaction is then rolled back.  A failure here leaves the
// whole list to the runner, which reports it as usual (`propia` false);
// but a lost connection took the transaction with it, and the list is not
// sent again on a new session behind the clerk's back: `perdida` gets the
// driver's text.
bool FilaDesaparecida(const Sentencia& fila, const QString& tabla, const QString& clave, bool& propia,
                      std::optional<QString>& perdida)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    propia = false;
    try {
        cn.BeginTrans();
        propia = true;
        long n = 0;
        cn.Execute(fila.texto, &n);
        if (n > 0)
            return false;
        // a driver that counts no rows: the row itself says
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(u"SELECT IDARTICULO FROM "_s + tabla + u" WHERE IDARTICULO = "_s + clave, rs);
        if (!rs.isOpen() || !rs.EOF_())
            return false;
        cn.RollbackTrans();
        propia = false;
        return true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& ex) {
        if (cn.connectionLost() || !cn.isOpen())
            perdida = ModGlobal::DescripcionError(ex);
        if (propia && cn.transactionDepth() > 0)
            cn.RollbackTrans();
        cn.Errors().clear();
        propia = false;
        return false;
    }
}

// Runs the list built as one transaction and, once committed, repeats it
// on the other databases.  mError ends true when anything failed.  With
// `politicaOcupada`, a duplicate key is told only when the new price
// policy the save carries is not the cause.  The update of a stored item
// must change its row: none changed means another station deleted the
// item, and nothing is written.
void Corre(Resultado& r, EstadoArticulo& e, PasosGrabacion& paso, const std::function<bool()>& politicaOcupada = {})
{
    bool error = false;
    QString lote, mensaje;
    QStringList piezas;
    if (!paso([&] { piezas = PiezasGrupo(r); })) {
        e.mError = true;
        return;
    }
    QStringList sentencias = e.mSentencias;
    bool propia = false;
    const auto fila = std::find_if(r.sentencias.begin(), r.sentencias.end(), [](const Sentencia& s) { return s.unaFila; });
    if (fila != r.sentencias.end()) {
        // Nothing of the item was written: said in Spanish first, the
        // driver's words after.
        const auto sinConexion = [&](const QString& detalle) {
            operador().msgBox(FilaEscrita::ConDetalle(FilaEscrita::ConexionPerdidaArticulo(), detalle),
                              Msg::OkOnly | Msg::Critical, u"Aviso al Operador!"_s);
            e.mError = true;
        };
        // A connection known to be gone is opened again first, through the
        // recovery of the data-access class.
        if (!ModGlobal::gDB().AsegurarConexion()) {
            sinConexion({});
            return;
        }
        std::optional<QString> perdida;
        const bool desaparecida = FilaDesaparecida(*fila, e.mTabla, r.clave, propia, perdida);
        if (perdida) {
            sinConexion(*perdida);
            return;
        }
        if (desaparecida) {
            r.inexistente = e.mInexistente = true;
            e.mLimpiarInexistente = OtraEstacion::AvisaInexistente(r.clave.mid(1, r.clave.size() - 2).replace(u"''"_s, u"'"_s), true);
            e.mError = true;
            return;
        }
        if (propia)
            sentencias.removeAt(int(fila - r.sentencias.begin()));
    }
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // the save's own transaction ends with the list
    const auto cierra = [&] {
        if (!propia || cn.transactionDepth() == 0)
            return;
        propia = false;
        if (error || !paso([&] { cn.CommitTrans(); })) {
            error = true;
            if (cn.transactionDepth() > 0)
                cn.RollbackTrans();
        }
    };
    const bool conPolitica = bool(politicaOcupada);
    const bool corrio = paso([&] {
        ModGlobal::GActualizarDatoScript(sentencias + piezas, error, r.nativo, conPolitica, false, lote, mensaje,
                                         true, FilaEscrita::ConexionPerdidaArticulo());
    });
    if (!corrio)
        error = true;
    cierra();
    if (!corrio) {
        e.mError = true;
        return;
    }
    if (error && conPolitica && r.nativo == 2627) {
        // the duplicate's message was held back: told here unless the
        // policy was stored by another station meanwhile
        bool tomada = false;
        paso([&] { tomada = politicaOcupada(); });
        if (tomada)
            r.politicaTomada = true;
        else
            operador().msgBox(QString::number(r.nativo) + u" : "_s + mensaje + u"\r\n"_s,
                              Msg::OkOnly | Msg::Critical, u"Aviso al Operador!"_s);
    }
    // An error the operator chose to ignore still marks the save as failed,
    // although the statements ran.
    e.mError = error || paso.fallo();
    if (error)
        return;
    r.ejecutada = true;
    RepiteEnGrupo(r, paso);
}

}  // namespace

Resultado Graba(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada)
{
    Resultado r;
    e.mError = false;
    e.mInexistente = e.mLimpiarInexistente = false;
    e.mSentencias.clear();
    const bool baja = e.mBaja;
    QString campoActual = u"IdArticulo"_s;
    PasosGrabacion paso(e, [&] { return campoActual; });
    r.clave = DB_Dll::Comillas(CodigoGrabado(c, e));
    // The deletion path (Construye's own test), before it spends the flag.
    const bool soloBaja = baja && !e.mAlta && !e.mModificacion && !(e.pBorrador && e.perfil().borradorSoloBase);
    if (soloBaja)
        e.mBajaSuspendida = false;
    r.construida = Construye(c, e, entrada, paso, campoActual, r.sentencias, &r.borradoresCompartidos);
    r.borrado = soloBaja && r.construida && !e.mBajaSuspendida;
    r.inexistente = e.mInexistente;
    e.mSentencias = Textos(r.sentencias);
    // A deletion request is spent, whatever came of it: the next save
    // stores the item, it never deletes it.
    if (baja)
        e.mBaja = false;
    if (!r.construida)
        return r;
    Corre(r, e, paso, entrada.politicaOcupada);
    if (!r.ejecutada && r.nativo == 2627 && !r.politicaTomada)
        e.mCodigoDuplicado = true;
    // The row as this save left it is what the window holds from now on: a
    // later save of the same window compares with it.
    if (r.ejecutada && !r.borrado && Cargado(e, CodigoGrabado(c, e)))
        paso([&] {
            AdoRecordset rs;
            ModGlobal::gDB().AbrirRecordset(u"SELECT * FROM "_s + e.mTabla + u" WHERE IDARTICULO = "_s + r.clave, rs);
            if (!rs.isOpen() || rs.EOF_())
                return;
            e.mGuardados = OtraEstacion::FilaDe(rs);
            e.mCategoriasGuardadas = CodigosCategorias(LectorArticulo(ModGlobal::gDB()).LeeCategorias(CodigoGrabado(c, e)));
        });
    return r;
}

Resultado GrabaVentas(CamposArticulo& c, EstadoArticulo& e, const Entrada& entrada, const QString& campoError)
{
    Resultado r;
    e.mError = false;
    e.mSentencias.clear();
    QString campoActual = campoError;
    PasosGrabacion paso(e, [&] { return campoError; });
    Corrida corrida{ModGlobal::gDB(), paso, campoActual, r.sentencias};
    Destino d;
    d.codigo = Utilidades::FormateaCodigo(c.texto(u"IdArticulo"_s).trimmed(), 25);
    if (d.codigo.trimmed().isEmpty())
        return r;
    d.donde = u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(d.codigo);
    d.actualiza = true;
    // The cost is not edited here: it never goes with the rows, nor with
    // their drafts.
    d.costoGuardado = Utilidades::TextoACur(c.texto(u"Costo"_s));
    d.costoCargado = d.costoGuardado;
    d.mostrado = entrada.mostrado && entrada.mostrado->hay ? entrada.mostrado : nullptr;
    r.construida = Borradores(c, e, entrada, d, corrida, r.borradoresCompartidos)
                   && FilasVenta(c, e, entrada, d, corrida);
    e.mSentencias = Textos(r.sentencias);
    if (r.construida)
        Corre(r, e, paso);
    return r;
}

}  // namespace GrabacionArticulo
