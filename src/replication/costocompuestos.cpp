#include "replication/costocompuestos.h"

#include "pricing/costoventas.h"
#include "platform/columnabit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <functional>
#include <memory>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "core/stock.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/clstotales.h"
#include "pricing/precios.h"
#include "pricing/utilidad.h"
#include "replication/borradorventa.h"
#include "replication/lote.h"

namespace RT_ARTICULOS {

// ------------------------------------------------------------ arithmetic

Currency MargenArticulo(const EntradaMargen& e)
{
    // The window's mark-up arithmetic, with the item's VAT and the
    // configured decimals.
    Precios::DatosUtilidad d;
    d.exento = e.exento;
    d.tasaIva = float(e.tasa.toDouble());
    d.ivaDefecto = float(e.piva.toDouble());
    d.decimales = float(ModGlobal::DecimalesConfigurados);
    return Precios::CalPorcUtilidad(e.costo, e.utilidad, e.final, e.calculaUtilidad, e.conIVA, d);
}

Currency RedondeaImporte(const Currency& importe)
{
    return Utilidades::TextoACur(ModGlobal::FmtMonedaCur(importe.raw(), ModGlobal::DecimalesConfigurados, 0));
}

Currency CostoLinea(const Currency& costoInsumo, double cantidad, const std::optional<Conversion>& conversion)
{
    const Currency unitario =
        conversion ? Stock::AplicaCoeficiente(costoInsumo, conversion->operador, conversion->coeficiente) : costoInsumo;
    return RedondeaImporte(Currency::fromDouble(unitario.toDouble() * cantidad));
}

Currency CostoTareas(const std::vector<LineaTarea>& tareas)
{
    Currency total;
    for (LineaTarea t : tareas) {
        const Currency horas = CalculaHoras(t.minutos, t.segundos);
        total = total + Currency::fromDouble(t.valorHora.toDouble() * horas.toDouble());
    }
    return total;
}

// ------------------------------------------------------- database routines

namespace {

// Ends the current call of the roll-up (an answer other than retry or
// ignore in the error dialog).
struct FinLlamada {};

// The office's session was lost: the whole walk ends there.  What it
// committed before is kept with the pieces that carry it, and the batch's
// delivery tells the clerk that the points of sale get it at their next
// replication.
struct OficinaPerdida {};

bool oficinaPerdida()
{
    const AdoConnection& cn = ModGlobal::gDB().gCnn();
    return cn.connectionLost() || !cn.isOpen();
}

template <typename F>
void paso(F&& f)
{
    ModGlobal::EjecutaPaso<FinLlamada>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        if (oficinaPerdida())
            throw OficinaPerdida{};
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QStringLiteral("ActualizaCostoCompuestos"));
    });
}

QString texto(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

// A Null number reads as 0.
double numero(AdoRecordset& rs, const QString& campo)
{
    const QVariant v = rs.value(campo);
    return v.isNull() ? 0.0 : v.toDouble();
}

Currency importe(AdoRecordset& rs, const QString& campo)
{
    return rs.moneda(campo);
}

QString codigo25(const QString& codigo)
{
    return Utilidades::FormateaCodigo(codigo.trimmed(), 25);
}

QString cfg(const QString& clave)
{
    return ModGlobal::Cfg(clave, QStringLiteral("DATOS"));
}

// A statement on the main connection; a refusal is shown (the walk goes on).
bool ejecuta(const QString& sql)
{
    DB_Dll& db = ModGlobal::gDB();
    db.gCnn().Errors().clear();
    db.EjecutaConsultaSQL(sql);
    if (db.gCnn().Errors().empty())
        return true;
    const QString descripcion = db.gCnn().Errors().front().description;
    db.gCnn().Errors().clear();
    if (oficinaPerdida())
        throw OficinaPerdida{};
    operador().msgBox(descripcion, Msg::OkOnly, Programa::titulo());
    return false;
}

// The rows the roll-up writes go to the points of sale and the company
// group as one batch per target, sent when the outermost call ends (or
// with the batch of the run that called it); each write commits the
// pending pieces that carry it (escribeYGuarda).

// One write of the roll-up and the pending pieces that carry its row to
// the other databases, committed together: false, with the refusal shown
// and nothing written, when the office refused either.
bool escribeYGuarda(const std::function<bool()>& escribe, const QString& tabla, const QStringList& claves,
                    const QStringList& valores, const QStringList& columnas = {})
{
    DB_Dll& db = ModGlobal::gDB();
    ModGruposEmp::LoteCorrida lote;
    try {
        Transaccion tx(db.gCnn());
        ModGruposEmp::TramoLote tramo(lote);
        if (!escribe())
            return false;
        lote.Agrega(tabla, claves, valores, columnas);
        lote.Guarda();
        tx.Confirmar();
        tramo.Confirmado();
        return true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        db.gCnn().Errors().clear();
        if (oficinaPerdida())
            throw OficinaPerdida{};
        operador().msgBox(ModGlobal::DescripcionError(e), Msg::OkOnly, Programa::titulo());
        return false;
    }
}

const QStringList& clavesVenta()
{
    static const QStringList c{QStringLiteral("IDARTICULO"), QStringLiteral("TIPOLISTA"), QStringLiteral("IDLISTA")};
    return c;
}

}  // namespace

Currency CalPorcUtilidad(QString& codigo, const Currency& costo, const Currency& utilidad, const Currency& final,
                         bool calculaUtilidad, bool conIVA)
{
    codigo = Utilidades::FormateaCodigo(codigo, 25);
    EntradaMargen e;
    e.costo = costo;
    e.utilidad = utilidad;
    e.final = final;
    e.calculaUtilidad = calculaUtilidad;
    e.conIVA = conIVA;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO=") + DB_Dll::Comillas(codigo), rs, 0, 1);
    if (rs.isOpen() && !rs.EOF_()) {
        e.tasa = Utilidades::TextoACur(Utilidades::ValorCampoTexto(rs.value(QStringLiteral("TasaIVA"))));
        e.exento = Vb::ValorBit(rs.value(QStringLiteral("Exento")));
    }
    db.CierraRecordset(rs);
    return MargenConIva(e);
}

Currency MargenConIva(EntradaMargen e)
{
    if (e.conIVA && !e.exento && e.tasa.isZero())
        e.piva = Utilidades::AjusteACur(cfg(QStringLiteral("piva")));
    return MargenArticulo(e);
}

namespace {

// The composite's new sale price in one list, left for review: the price
// its kept mark-up gives over the new cost, and nothing else (the new cost
// is the item's already; applied, the draft prices the list over the cost
// the item holds then).
void escribeBorrador(const QString& forma, const QString& lista, const PrecioBorrador& precio)
{
    // the whole draft row: it may be new there
    escribeYGuarda(
        [&] {
            paso([&] { GrabaPrecioBorrador(ModGlobal::gDB().gCnn(), forma, lista, precio); });
            return true;
        },
        QStringLiteral("V_MA_PRECIOS_BORRADOR"), clavesVenta(), {forma, QStringLiteral("V"), lista});
}

// The re-pricing; an operator's "end" in the error dialog leaves by
// FinLlamada, which ends the roll-up's call that asked for it.
void repreciaCompuesto(const QString& codigo, const Currency& costo, bool borrador)
{
    const QString forma = codigo25(codigo);
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    paso([&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO=") + DB_Dll::Comillas(forma)
                              + QStringLiteral(" AND TIPOLISTA='V'"),
                          rs, 0, 1);
    });
    if (!rs.isOpen())
        return;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QCoreApplication::processEvents();
        QString idLista;
        Currency utilidad;
        bool conIva = false;
        PrecioBorrador enBorrador;
        paso([&] {
            idLista = texto(rs, QStringLiteral("idLista"));
            utilidad = importe(rs, QStringLiteral("Utilidad"));
            conIva = Vb::ValorBit(rs.value(QStringLiteral("ConIva")));
            enBorrador.desde = rs.value(QStringLiteral("FhOfertaDesde"));
            enBorrador.hasta = rs.value(QStringLiteral("FhOfertaHasta"));
            enBorrador.descripcion = rs.value(QStringLiteral("DescripcionArticulo"));
        });
        // The row as the pricing core builds it: the new cost, the price
        // its kept mark-up gives.
        Precios::FilaCosto fila;
        paso([&] {
            fila = Precios::FilaDeUtilidad(idLista, conIva, costo, utilidad, Precios::ReglasDeArticulo(db, forma));
        });
        if (!borrador) {
            const QString sql = Precios::SentenciaFila(forma, fila, 4);
            const QString usuario = QStringLiteral("UPDATE V_MA_PRECIOS SET usuario = ")
                                    + DB_Dll::SQLValue(ModGlobal::gUsuarioLogeado, QStringLiteral("'"))
                                    + QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::Comillas(forma)
                                    + QStringLiteral(" AND TIPOLISTA='V' AND IDLISTA=") + DB_Dll::Comillas(idLista);
            escribeYGuarda([&] { return ejecuta(sql) && ejecuta(usuario); }, QStringLiteral("V_MA_PRECIOS"),
                           clavesVenta(), {forma, QStringLiteral("V"), idLista},
                           {QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO"), QStringLiteral("COSTO"),
                            QStringLiteral("PRECIO4"), QStringLiteral("UTILIDAD"), QStringLiteral("CONIVA")});
        } else {
            enBorrador.columna = QStringLiteral("precio4");
            enBorrador.precio = fila.precio;
            escribeBorrador(forma, Utilidades::FormateaCodigo(idLista.trimmed(), 4), enBorrador);
        }
    }
    db.CierraRecordset(rs);
}

}  // namespace

void ActualizaPreciosCompuesto(const QString& codigo, const Currency& costo, bool borrador)
{
    ModGruposEmp::LoteCorrida lote;
    try {
        repreciaCompuesto(codigo, costo, borrador);
    } catch (const FinLlamada&) {
    } catch (const OficinaPerdida&) {
    }
    lote.Envia();
}

clsTotales& TotalesCompuestos()
{
    static std::unique_ptr<clsTotales> totales;
    if (!totales)
        totales = std::make_unique<clsTotales>();
    return *totales;
}

namespace {

struct Ajustes {
    QString clase;          // supplier-list price class, "" none
    bool respetarMkup = false;
    bool borrador = false;
};

Ajustes leeAjustes()
{
    Ajustes a;
    a.clase = cfg(QStringLiteral("CLASEPRECIOLISTAPROV")).trimmed();
    if (cfg(QStringLiteral("RETAIL")) == QLatin1String("SI") && a.clase.isEmpty())
        a.clase = QStringLiteral("1");
    a.respetarMkup = cfg(QStringLiteral("RespetarMKUP")) == QLatin1String("SI");
    a.borrador = cfg(QStringLiteral("PreciosArticulosPorBorrador")) == QLatin1String("SI");
    return a;
}

// One supply line of a composite: 0 when the supply does not exist, or
// (after the message) when its unit has no equivalence to the line's.
Currency costoLinea(AdoRecordset& linea, const QString& moneda)
{
    const QString insumo = texto(linea, QStringLiteral("IdArticuloInsumo"));
    const QString unidadLinea = texto(linea, QStringLiteral("IdUnidadInsumo")).trimmed();
    const double cantidad = numero(linea, QStringLiteral("Cantidad"));
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset articulo;
    db.AbrirRecordset(QStringLiteral("Select * from v_tarmeno where idarticulo = ") + DB_Dll::Comillas(codigo25(insumo)),
                      articulo, 0, 1);
    if (!articulo.isOpen() || articulo.EOF_())
        return Currency();
    const QString unidadArticulo = texto(articulo, QStringLiteral("IdUnidad")).trimmed();
    db.CierraRecordset(articulo);

    ArgsImporteLista a;
    a.ClasePR = 0;
    a.CodArticulo = insumo;
    a.TipoLista = QStringLiteral("V");
    a.FechaCPte = Precios::TextoFechaHora(QDateTime(QDate::currentDate(), QTime()));
    a.MonedaCpte = moneda;
    const Currency costo = TotalesCompuestos().ImporteLista(a);

    std::optional<Conversion> conversion;
    if (unidadArticulo != unidadLinea) {
        Conversion c;
        QString origen;
        bool sinUnidad = false;
        if (!Stock::IdArticuloTieneEquivalencias(insumo.trimmed(), unidadLinea, c.operador, origen, c.coeficiente,
                                                 sinUnidad)) {
            operador().msgBox(QStringLiteral("No tiene equivalencia informada"), Msg::Information,
                              QStringLiteral("ATENCION"));
            return RedondeaImporte(Currency());
        }
        conversion = c;
    }
    return CostoLinea(costo, cantidad, conversion);
}

Currency costoTareas(const QString& forma)
{
    std::vector<LineaTarea> tareas;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT V_MA_INSUMOSTAREAS.*, V_TA_Tareas.ValorCosto AS ValorCosto "
                                     "FROM V_MA_INSUMOSTAREAS INNER JOIN V_TA_Tareas ON "
                                     "V_MA_INSUMOSTAREAS.IdTarea = V_TA_Tareas.IdTarea "
                                     "WHERE V_MA_INSUMOSTAREAS.IDARTICULO = ")
                          + DB_Dll::Comillas(forma),
                      rs, 0, 1);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        LineaTarea t;
        t.minutos = importe(rs, QStringLiteral("Minutos"));
        t.segundos = int16_t(numero(rs, QStringLiteral("Segundos")));
        t.valorHora = importe(rs, QStringLiteral("ValorCosto"));
        tareas.push_back(t);
    }
    db.CierraRecordset(rs);
    return CostoTareas(tareas);
}

bool escribeCosto(const Ajustes& a, const QString& codigo, const QString& forma, const Currency& costo)
{
    const QString usuario = DB_Dll::SQLValue(ModGlobal::gUsuarioLogeado, QStringLiteral("'"));
    const QString importe = DB_Dll::SQLValue(costo.toDouble(), QStringLiteral("@"));
    QString sql;
    if (!a.clase.isEmpty())
        sql = QStringLiteral("update v_tarmeno set desdetrigger = 0,usuario = ") + usuario
            + QStringLiteral(", OBSERVACIONES = ") + DB_Dll::Comillas(QStringLiteral("CAMBIA COSTO ") + codigo.trimmed())
            + QStringLiteral(",Precio") + QString::number(a.clase.toInt()) + QStringLiteral(" = ") + importe
            + QStringLiteral(",Costo = ") + importe + QStringLiteral(" where idarticulo = ") + DB_Dll::Comillas(forma);
    else
        sql = QStringLiteral("update v_tarmeno set desdetrigger = 0, usuario = ") + usuario + QStringLiteral(",Costo = ")
            + importe + QStringLiteral(" where idarticulo = ") + DB_Dll::Comillas(forma);
    QStringList columnas{QStringLiteral("DESDETRIGGER"), QStringLiteral("USUARIO"), QStringLiteral("COSTO")};
    if (!a.clase.isEmpty())
        columnas << QStringLiteral("PRECIO") + QString::number(a.clase.toInt());
    return escribeYGuarda([&] { return ejecuta(sql); }, QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")},
                          {forma}, columnas);
}

// The composite's sale rows take its new cost with the mark-up their kept
// prices give, as every cost change leaves them (re-pricing from the
// mark-up is the RespetarMKUP road).
void costoEnVentas(const QString& forma, const Currency& costo)
{
    const std::optional<int> clase = Precios::ClaseVenta();
    if (!clase)
        return;
    DB_Dll& db = ModGlobal::gDB();
    std::vector<Precios::FilaCosto> filas;
    paso([&] { filas = Precios::FilasConCosto(db, forma, costo, *clase, Precios::ReglasDeArticulo(db, forma)); });
    for (const Precios::FilaCosto& f : filas) {
        const QString sql = Precios::SentenciaCosto(forma, f);
        escribeYGuarda([&] { return ejecuta(sql); }, QStringLiteral("V_MA_PRECIOS"), clavesVenta(),
                       {forma, QStringLiteral("V"), f.lista},
                       {QStringLiteral("COSTO"), QStringLiteral("UTILIDAD"), QStringLiteral("CONIVA"),
                        QStringLiteral("DESDETRIGGER")});
    }
}

}  // namespace

namespace {

// The composites (ActualizaCosto = 1) that use the item, one row per line
// that names it: their code as stored and their description.
std::vector<std::pair<QString, QString>> usanItem(const QString& forma)
{
    std::vector<std::pair<QString, QString>> out;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT v_ma_insumos.*, V_TARMENO.DESCRIPCION AS Descripcion, V_TARMENO.COSTO AS Costo "
                       "FROM V_MA_INSUMOS INNER JOIN V_TARMENO ON "
                       "V_MA_INSUMOS.IdArticulo = V_Tarmeno.IDARTICULO where V_MA_INSUMOS.idarticuloINSUMO = ")
            + DB_Dll::Comillas(forma) + QStringLiteral(" and v_tarmeno.ActualizaCosto = 1"),
        rs, 0, 1);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        out.emplace_back(texto(rs, QStringLiteral("IdArticulo")), texto(rs, QStringLiteral("Descripcion")).trimmed());
    return out;
}

// The walk of a first-level call: the composites it means to reach (read
// before it writes, so that a lost session can still name them), those
// whose new cost was committed, and the one whose sale rows are being
// written.
struct Recorrido {
    std::vector<std::pair<QString, QString>> previstos;   // code form, "CODE (Description)"
    QStringList escritos;                                  // code forms
    QString enPrecios;                                     // "CODE (Description)"
};
Recorrido* g_recorrido = nullptr;

QStringList& pasesDetenidos()
{
    static QStringList p;
    return p;
}

QString nombreCompuesto(const QString& codigo, const QString& descripcion)
{
    return descripcion.isEmpty() ? codigo.trimmed() : codigo.trimmed() + QStringLiteral(" (") + descripcion + QLatin1Char(')');
}

}  // namespace

bool PaseCompuestosDetenido(const QString& codigo)
{
    return pasesDetenidos().contains(codigo25(codigo));
}

QString AvisoPaseDetenido(const QString& codigo, const ResultadoCompuestos& r)
{
    QString t = QStringLiteral("Se perdio la conexion con el servidor de la base de datos: la actualización de los "
                               "artículos compuestos que usan el artículo ")
              + codigo.trimmed() + QStringLiteral(" se detuvo antes de terminar.");
    if (!r.sinCosto.isEmpty())
        t += (r.sinCosto.size() == 1 ? QStringLiteral(" Quedó con su costo anterior: ")
                                     : QStringLiteral(" Quedaron con su costo anterior: "))
           + r.sinCosto.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!r.sinPrecios.isEmpty())
        t += QStringLiteral(" ") + r.sinPrecios
           + QStringLiteral(" tiene su nuevo costo, pero sus precios de venta pueden no estar actualizados.");
    t += QStringLiteral(" Cuando vuelva la conexión, grabe otra vez el artículo ") + codigo.trimmed()
       + QStringLiteral(": se le ofrecerá de nuevo esta actualización.");
    return t;
}

ResultadoCompuestos ActualizaCostoCompuestos(ProgresoActualizacion& ventana, const QString& codigo,
                                             const QString& moneda, bool primerNivel)
{
    ResultadoCompuestos resultado;
    // Every level's rows in one batch (the outermost call sends it).
    ModGruposEmp::LoteCorrida lote;
    Recorrido recorrido;
    Recorrido* anterior = g_recorrido;
    if (primerNivel)
        g_recorrido = &recorrido;
    try {
        Ajustes a;
        paso([&] { a = leeAjustes(); });
        const QString forma = codigo25(codigo);

        std::vector<std::pair<QString, QString>> compuestos;
        paso([&] { compuestos = usanItem(forma); });
        // what the walk means to reach: the first level, and for each the
        // composites built from it
        if (primerNivel) {
            const auto prevee = [&](const std::pair<QString, QString>& c) {
                const QString f = codigo25(c.first);
                for (const auto& p : recorrido.previstos)
                    if (p.first == f)
                        return;
                recorrido.previstos.emplace_back(f, nombreCompuesto(c.first, c.second));
            };
            for (const auto& c : compuestos)
                prevee(c);
            for (const auto& c : compuestos) {
                std::vector<std::pair<QString, QString>> arriba;
                paso([&] { arriba = usanItem(codigo25(c.first)); });
                for (const auto& x : arriba)
                    prevee(x);
            }
        }

        if (primerNivel) {
            ventana.Min(0);
            ventana.Max(100);
        }
        int empezados = 1;
        for (const auto& [compuesto, descripcion] : compuestos) {
            if (primerNivel) {
                ventana.Value(int(empezados * 100 / int(compuestos.size())));
                ++empezados;
            }
            const QString formaCompuesto = codigo25(compuesto);
            Currency costo;
            bool tieneLineas = false;
            paso([&] {
                costo = Currency();
                AdoRecordset lineas;
                ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_MA_INSUMOS where V_MA_INSUMOS.idarticulo = ")
                                                    + DB_Dll::Comillas(formaCompuesto),
                                                lineas, 0, 1);
                tieneLineas = lineas.isOpen() && !lineas.EOF_();
                for (; tieneLineas && !lineas.EOF_(); lineas.MoveNext())
                    costo = costo + costoLinea(lineas, moneda);
            });
            if (tieneLineas) {
                paso([&] { costo = costo + costoTareas(formaCompuesto); });
                bool escrito = false;
                paso([&] { escrito = escribeCosto(a, codigo, formaCompuesto, costo); });
                if (escrito && g_recorrido) {
                    g_recorrido->escritos << formaCompuesto;
                    g_recorrido->enPrecios = nombreCompuesto(compuesto, descripcion);
                }
                if (a.respetarMkup)
                    repreciaCompuesto(compuesto, costo, a.borrador);
                else
                    costoEnVentas(formaCompuesto, costo);
                if (g_recorrido)
                    g_recorrido->enPrecios.clear();
            }
            if (primerNivel)
                ActualizaCostoCompuestos(ventana, compuesto, moneda, false);
        }
        if (primerNivel)
            pasesDetenidos().removeAll(forma);
    } catch (const FinLlamada&) {
        // The operator ended this call; what was written stays written
        // and goes to the other databases.
        if (primerNivel)
            pasesDetenidos().removeAll(codigo25(codigo));
    } catch (const OficinaPerdida&) {
        // The whole walk ends at its first level, which tells what it left.
        if (!primerNivel) {
            g_recorrido = anterior;
            throw;
        }
        resultado.detenido = true;
        for (const auto& [f, nombre] : recorrido.previstos)
            if (!recorrido.escritos.contains(f))
                resultado.sinCosto << nombre;
        resultado.sinPrecios = recorrido.enPrecios;
        if (!pasesDetenidos().contains(codigo25(codigo)))
            pasesDetenidos() << codigo25(codigo);
    }
    g_recorrido = anterior;
    lote.Envia();
    return resultado;
}

}  // namespace RT_ARTICULOS
