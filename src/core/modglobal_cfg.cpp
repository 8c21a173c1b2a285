/*
 * Keeps settings in a database table and remembers them in memory at two levels. A getter builds
 * its SELECT and runs it through leeConfiguracion, whose failures go to the error dialog; a setter
 * runs grabaConfiguracion, whose failures stay silent and come back as text. The cache serves only
 * the programs listed in CacheCfgHabilitada, while CfgRecordada keeps its own values in any
 * program and drops them when gVersionCfg or the connection changes. At start-up CfgMasUsadas
 * fixes the table name, loads the cache and then copies settings into module variables.
 */
#include "core/modglobal_cfg.h"

#include <QHash>
#include <QTime>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/interno.h"
#include "core/modglobal.h"
#include "core/modglobal_error.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

namespace {

QString gNombreEjecutable;

using Interno::cierraSinFallas;
using Interno::esSi;
using Interno::recorta;
using Interno::sinFallas;
using Interno::texto;

// Decides whether a query is narrowed by group: for DATOS, leeCfg and GrabaCfg add no GRUPO
// condition.
bool esDatos(const QString& grupo) { return grupo.compare(QLatin1String("DATOS"), Qt::CaseInsensitive) == 0; }

// Must run before gTablaCfg goes into a statement or a cache key; a name already set is kept.
void tablaPorDefecto()
{
    if (recorta(gTablaCfg).isEmpty())
        gTablaCfg = QStringLiteral("TA_CONFIGURACION");
}

[[noreturn]] void objetoCerrado()
{
    throw AdoException(AdoErr::ObjectClosed,
                       QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
}

// An open can fail without throwing and leave the recordset closed; this turns that into a failure
// the step runners can handle.
void requiereAbierto(const AdoRecordset& rs)
{
    if (!rs.isOpen())
        objetoCerrado();
}

// Runs the steps of a getter: a failing step goes to the error dialog; on
// Ignore the next step runs, on Retry (when honoured) the same step again;
// any other answer ends the run (false).
template <typename F>
bool pasos(int cuantos, const QString& rutina, bool reintenta, F&& paso)
{
    // The index moves only on success or Ignore, so a Retry runs the same step again.
    for (int i = 0; i < cuantos;) {
        long numero = 0;
        QString descripcion;
        try {
            paso(i);
            ++i;
            continue;
        } catch (const ProgramaTerminado&) {
            // The end of the program must go straight up and not become a failed step with a
            // dialog.
            throw;
        } catch (const AdoException& e) {
            numero = e.number();
            descripcion = e.description();
        } catch (const std::exception& e) {
            numero = NumeroError(e);
            descripcion = QString::fromLocal8Bit(e.what());
        }
        const int r = TratamientoError(numero, descripcion, QStringLiteral("Articulos"), 18, rutina);
        // With `reintenta` false a Retry ends the run too; Cfg and CfgAux pass false, CfgVL passes
        // true.
        if (r == Msg::Ignore)
            ++i;
        else if (!(r == Msg::Retry && reintenta))
            return false;
    }
    // Reached when the last step is done or ignored, so true does not mean that no dialog was
    // shown.
    return true;
}

// A setter's steps: each failure is skipped silently; the first one's
// text is kept in `primerFallo`.
template <typename F>
void pasosSilenciosos(int cuantos, QString& primerFallo, F&& paso)
{
    // GrabaCfg takes an empty `primerFallo` for success, so a failure without text is given one
    // here. Later failures, such as a closed recordset after a failed open, do not replace the
    // first.
    const auto anota = [&](const QString& texto) {
        if (primerFallo.isEmpty())
            primerFallo = texto.trimmed().isEmpty() ? QStringLiteral("error desconocido") : texto.trimmed();
    };
    for (int i = 0; i < cuantos; ++i) {
        try {
            // Returning false means the job is finished early. A step that throws does not stop
            // the loop: the next one still runs.
            if (!paso(i))
                return;
        } catch (const ProgramaTerminado&) {
            // Without this the catch-all below would swallow the end of the program.
            throw;
        } catch (const AdoException& e) {
            anota(e.description());
        } catch (const std::exception& e) {
            anota(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            anota(QString());
        }
    }
}

// For the two date keys the whole statement goes to capitals, quoted values included: [Fecha
// Desde] is searched as [FECHA DESDE], the form in which grabaConfiguracion stores it.
QString capitalesSiFecha(const QString& clave, const QString& sql)
{
    const QString k = recorta(clave);
    if (k.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
        k.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
        return sql.toUpper();
    return sql;
}

// Gives the text stored in VALOR: false becomes "Falso", the integer 16774118 becomes "16774118",
// and floating values go through Vb::CStr.
QString textoValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Vb::CStr(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

// Getter shared by the main and the statistics database.
QString leeConfiguracion(DB_Dll& db, const QString& sql, const QString& clave, QString& valorAux,
                         const QString& rutina, bool reintenta, bool* completo)
{
    // The four steps (open, read, close, default) share these locals, so what one step obtained
    // survives a failure in a later one.
    AdoRecordset rs;
    QString valor;
    // Starts as the caller's text, so a run that fails before the row is read hands it back
    // unchanged.
    QString aux = valorAux;
    QString sentencia = sql;
    const bool ok = pasos(4, rutina, reintenta, [&](int paso) {
        switch (paso) {
        case 0:
            db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
            requiereAbierto(rs);   // the open failed: Retry opens again
            break;
        case 1:
            requiereAbierto(rs);
            // A missing key answers a single space, which tells it apart from the empty text of an
            // abandoned read.
            if (rs.EOF_()) {
                valor = QStringLiteral(" ");
                aux.clear();
            } else {
                valor = texto(rs, QStringLiteral("VALOR"));
                aux = texto(rs, QStringLiteral("VALORAUX"));
            }
            break;
        case 2:
            db.CierraRecordset(rs);
            break;
        case 3:
            // A missing THEME has the value " " by now, which trims to empty and becomes "1".
            if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && recorta(valor).isEmpty())
                valor = QStringLiteral("1");
            break;
        }
    });
    valorAux = aux;
    *completo = ok;
    // An abandoned run can leave the recordset open, because closing it is itself one of the
    // steps.
    if (!ok) {
        cierraSinFallas(db, rs);
        return QString();
    }
    return valor;
}

// Setter shared by the main and the statistics database.
// Returns the first failure's text, "" when the row was written.
QString grabaConfiguracion(DB_Dll& db, const QString& sql, const QString& clave, const QVariant& valor,
                           const QString& valorAux, bool politicaNegocio, const QString& grupo,
                           bool recortar, bool recortarAux, bool borrar)
{
    // Opens the row for writing, adds it when missing, fills it and updates it. After a failed
    // open the later steps fail as well, but `fallo` keeps the first text.
    AdoRecordset rs;
    QString sentencia = sql;
    QString fallo;
    pasosSilenciosos(5, fallo, [&](int paso) {
        switch (paso) {
        case 0:
            db.AbrirRecordset(sentencia, rs, &db.gCnn(), 2, 3, -1, true);
            return true;
        case 1:
            // A refused read says why in the connection's errors.
            if (!rs.isOpen() && !db.gCnn().Errors().empty())
                throw AdoException(db.gCnn().Errors().front().number, db.gCnn().Errors().front().description);
            requiereAbierto(rs);
            if (rs.EOF_()) {
                // Deleting a key that is not there leaves it not there.
                if (borrar)
                    return false;
                rs.AddNew();
            } else if (borrar) {
                // Deletion ends the run here; going on would write fields into the row just
                // removed.
                rs.Delete();
                return false;
            }
            return true;
        case 2: {
            requiereAbierto(rs);
            rs.Fields(QStringLiteral("GRUPO")).setValue(grupo);
            // Stored in capitals whatever the caller typed: cFondo is written as CFONDO.
            rs.Fields(QStringLiteral("CLAVE")).setValue(recorta(clave).toUpper());
            const QString v = textoValor(valor);
            rs.Fields(QStringLiteral("VALOR")).setValue(recortar ? recorta(v) : v);
            rs.Fields(QStringLiteral("PoliticaNegocio")).setValue(politicaNegocio);
            // An empty `valorAux` leaves the stored VALORAUX as it is instead of clearing it.
            if (!valorAux.isEmpty())
                rs.Fields(QStringLiteral("VALORAUX")).setValue(recortarAux ? recorta(valorAux) : valorAux);
            return true;
        }
        case 3:
            rs.Update();
            return true;
        default:
            return true;
        }
    });
    // Closing is not one of the steps, so it also happens after a deletion or a failure.
    cierraSinFallas(db, rs);
    return fallo;
}

// No value means the cache does not exist, which differs from an empty one: EntradasCacheCfg
// answers -1 for the first and 0 for the second. Each pair holds VALOR, then VALORAUX.
std::optional<QHash<QString, std::pair<QString, QString>>>& cache()
{
    static std::optional<QHash<QString, std::pair<QString, QString>>> c;
    return c;
}

}  // namespace

QString NombreEjecutable()
{
    return gNombreEjecutable.isEmpty() ? Programa::nombreEjecutable().toUpper() : gNombreEjecutable;
}

// Put in capitals like the names in the program lists. A blank name makes NombreEjecutable answer
// with the running program's own again.
void setNombreEjecutable(const QString& nombre) { gNombreEjecutable = nombre.trimmed().toUpper(); }

// ---------------------------------------------------------------- getters

namespace {

// Bumped by every write of a setting from this program and by every
// emptying of the cache: what was read before may be stale.
quint64 gVersionCfg = 0;

// Cfg, telling whether the read completed (a failed read answers "").
QString leeCfg(const QString& clave, QString& valorAux, const QString& grupo, bool* completo)
{
    *completo = false;
    // A closed connection leaves `completo` false, so CfgRecordada does not keep the empty answer
    // and asks again next time.
    DB_Dll& db = gDB();
    if (!db.gOpenFlag)
        return QString();
    tablaPorDefecto();
    const bool conCache = CacheCfgHabilitada();
    if (conCache) {
        QString v, a;
        if (LeeCacheCfg(clave, v, a, grupo)) {
            valorAux = a;
            *completo = true;
            return v;
        }
    }
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaCfg +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::SQLValue(recorta(clave));
    // Under DATOS the key is searched in all groups, so a row filed under another group also
    // answers, and is then cached under DATOS.
    if (!esDatos(grupo))
        sql += QStringLiteral(" AND GRUPO =") + DB_Dll::SQLValue(grupo);
    sql = capitalesSiFecha(clave, sql);
    const QString valor = leeConfiguracion(db, sql, clave, valorAux, QStringLiteral("Cfg"), false, completo);
    // The single space of a missing key is cached too, so asking for it again costs no query.
    // Writing the key with GrabaCfg removes the entry.
    if (*completo && conCache)
        GrabaCacheCfg(clave, valor, valorAux, grupo);
    return valor;
}

}  // namespace

QString Cfg(const QString& clave, QString& valorAux, const QString& grupo)
{
    bool completo = false;
    return leeCfg(clave, valorAux, grupo, &completo);
}

// Holds one set of values at a time. A new connection or a raised gVersionCfg discards the whole
// set, even when only one key was written.
QString CfgRecordada(const QString& clave)
{
    struct Recordadas {
        QString conexion;
        quint64 version = 0;
        QHash<QString, QString> valores;
    };
    static Recordadas r;
    DB_Dll& db = gDB();
    if (!db.gOpenFlag)
        return QString();
    // Another connection (even to the same database) reads afresh.
    const QString conexion = db.gCnn().db().connectionName();
    if (r.conexion != conexion || r.version != gVersionCfg) {
        r.valores.clear();
        r.conexion = conexion;
        r.version = gVersionCfg;
    }
    // The key carries the table name, so a value read from one configuration table is not given
    // out for another.
    const QString k = ClaveCacheCfg(clave, QStringLiteral("DATOS"));
    const auto it = r.valores.constFind(k);
    if (it != r.valores.constEnd())
        return *it;
    QString aux;
    bool completo = false;
    const QString v = leeCfg(clave, aux, QStringLiteral("DATOS"), &completo);
    // A failed read is returned but not remembered, so the next call tries again.
    if (completo)
        r.valores.insert(k, v);
    return v;
}

QString Cfg(const QString& clave, const QString& grupo)
{
    QString aux;
    return Cfg(clave, aux, grupo);
}

// Queries the table on each call, past the cache. A missing row gives " ", an abandoned run "".
QString CfgAux(const QString& clave, const QString& valor)
{
    tablaPorDefecto();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + gTablaCfg +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::SQLValue(recorta(clave));
    if (!valor.isEmpty())
        sql += QStringLiteral(" AND VALOR = ") + DB_Dll::SQLValue(valor);
    sql = capitalesSiFecha(clave, sql);
    DB_Dll& db = gDB();
    AdoRecordset rs;
    QString resultado;
    const bool ok = pasos(3, QStringLiteral("CfgAux"), false, [&](int paso) {
        switch (paso) {
        case 0:
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
            break;
        case 1:
            requiereAbierto(rs);
            resultado = rs.EOF_() ? QStringLiteral(" ") : texto(rs, QStringLiteral("VALORAUX"));
            break;
        case 2:
            db.CierraRecordset(rs);
            break;
        }
    });
    if (!ok) {
        db.CierraRecordset(rs);
        return QString();
    }
    return resultado;
}

// Finds the row by the same group rule as leeCfg, so under DATOS a row of another group can be the
// one changed. `recortar` governs both VALOR and VALORAUX.
bool GrabaCfg(const QString& clave, const QVariant& valor, const QString& valorAux,
              bool politicaNegocio, const QString& grupo, bool recortar, bool borrar, QString* error)
{
    // A write before the first read still finds the table.
    tablaPorDefecto();
    QString sql = QStringLiteral("SELECT * FROM ") + gTablaCfg +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::SQLValue(clave);
    if (!esDatos(grupo))
        sql += QStringLiteral(" AND GRUPO = ") + DB_Dll::SQLValue(grupo);
    const QString fallo = grabaConfiguracion(gDB(), sql, clave, valor, valorAux, politicaNegocio, grupo, recortar,
                                             recortar, borrar);
    // Done after a failed write too. It removes the entry and raises gVersionCfg, so leeCfg and
    // CfgRecordada both go back to the table.
    BorraCacheCfg(clave, grupo);
    if (error)
        *error = fallo;
    return fallo.isEmpty();
}

// Uses the fixed table name, not gTablaCfg, and no cache. A Retry in the error dialog is honoured
// here.
QString CfgVL(const QString& clave, QString& valorAux)
{
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + QStringLiteral("TA_CONFIGURACION") +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::SQLValue(recorta(clave));
    sql = capitalesSiFecha(clave, sql);
    bool completo = false;
    return leeConfiguracion(gDBVL(), sql, clave, valorAux, QStringLiteral("CfgVL"), true, &completo);
}

QString CfgVL(const QString& clave)
{
    QString aux;
    return CfgVL(clave, aux);
}

// The row is found by key alone and `grupo` is written into it. No remembered value is dropped,
// because the cache and CfgRecordada hold readings of the main database. Failures are neither
// shown nor returned.
void GrabaCfgVL(const QString& clave, const QVariant& valor, const QString& valorAux,
                bool politicaNegocio, const QString& grupo, bool recortar)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + QStringLiteral("TA_CONFIGURACION") +
                        QStringLiteral(" with(nolock)  WHERE CLAVE = ") + DB_Dll::SQLValue(clave);
    grabaConfiguracion(gDBVL(), sql, clave, valor, valorAux, politicaNegocio, grupo, recortar, true,
                       false);
}

// ---------------------------------------------------------------- cache

bool CacheCfgHabilitada()
{
    // The sales, point-of-sale and automatic-invoicing programs of the suite.
    static const QStringList programas = {
        QStringLiteral("V_VENTAS"),      QStringLiteral("V_PUNTOVENTA"), QStringLiteral("V_POS"),
        QStringLiteral("V_FACTAUTO"),    QStringLiteral("V_FACTURADOR"), QStringLiteral("V_MOSTRADOR"),
        QStringLiteral("V_PEDIDOSRESTO"),
    };
    // In other programs leeCfg neither reads nor fills the cache, and the preload does nothing.
    return Utilidades::EstaEnLista(NombreEjecutable(), programas);
}

// Builds keys such as TA_CONFIGURACION|DATOS|CFONDO. Readers and writers must both use it, or one
// setting would be filed under two keys.
QString ClaveCacheCfg(const QString& clave, const QString& grupo)
{
    tablaPorDefecto();
    return recorta(gTablaCfg).toUpper() + u'|' + recorta(grupo).toUpper() + u'|' + recorta(clave).toUpper();
}

void InicializaCacheCfg()
{
    if (!cache())
        cache().emplace();
}

void CfgCachePrecargarConfiguracion(bool forzar)
{
    if (!CacheCfgHabilitada() || !gDB().gOpenFlag)
        return;
    tablaPorDefecto();
    InicializaCacheCfg();
    if (gCacheCfgPrecargada && !forzar)
        return;
    cache()->clear();
    // The limit is in bytes. A VALOR of 8000 is loaded; one of 8001 comes back as NULL with
    // Excedido 1. A NULL column has a NULL length, fails the comparison and does not count as
    // exceeded.
    const QString limite = QStringLiteral("8000");
    QString sql = QStringLiteral("SELECT CLAVE, GRUPO,") + QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") +
                  limite + QStringLiteral(" THEN NULL ELSE VALOR END AS VALOR,") +
                  QStringLiteral(" CASE WHEN DATALENGTH(VALORAUX) > ") + limite +
                  QStringLiteral(" THEN NULL ELSE VALORAUX END AS VALORAUX,") +
                  QStringLiteral(" CASE WHEN DATALENGTH(VALOR) > ") + limite +
                  QStringLiteral(" OR DATALENGTH(VALORAUX) > ") + limite +
                  QStringLiteral(" THEN 1 ELSE 0 END AS Excedido,") +
                  QStringLiteral(" DATALENGTH(VALOR) AS BytesValor, DATALENGTH(VALORAUX) AS BytesValorAux") +
                  QStringLiteral(" FROM ") + gTablaCfg + QStringLiteral(" with(nolock)");
    AdoRecordset rs;
    DB_Dll& db = gDB();
    try {
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        requiereAbierto(rs);
        while (!rs.EOF_()) {
            QString grupo = recorta(texto(rs, QStringLiteral("GRUPO")));
            // Cfg asks for DATOS by default, so a row without a group is filed where that lookup
            // finds it.
            if (grupo.isEmpty())
                grupo = QStringLiteral("DATOS");
            // An oversized row must not be cached with its text missing; leeCfg then finds no
            // entry and reads the table.
            if (Utilidades::ValorCampoNum(rs.value(QStringLiteral("Excedido"))).toInt() != 1)
                GrabaCacheCfg(texto(rs, QStringLiteral("CLAVE")), texto(rs, QStringLiteral("VALOR")),
                              texto(rs, QStringLiteral("VALORAUX")), grupo);
            rs.MoveNext();
        }
        db.CierraRecordset(rs);
        gCacheCfgPrecargada = true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        // Rows entered before the failure stay in use; leeCfg reads the others from the table when
        // asked.
        cierraSinFallas(db, rs);
    }
}

// On a miss the two output arguments are left untouched.
bool LeeCacheCfg(const QString& clave, QString& valor, QString& valorAux, const QString& grupo)
{
    InicializaCacheCfg();
    const auto it = cache()->constFind(ClaveCacheCfg(clave, grupo));
    if (it == cache()->constEnd())
        return false;
    valor = it->first;
    valorAux = it->second;
    return true;
}

// Replaces an earlier entry for the key. It does not check CacheCfgHabilitada; leeCfg and the
// preload do so before calling.
void GrabaCacheCfg(const QString& clave, const QString& valor, const QString& valorAux, const QString& grupo)
{
    InicializaCacheCfg();
    cache()->insert(ClaveCacheCfg(clave, grupo), {valor, valorAux});
}

void BorraCacheCfg(const QString& clave, const QString& grupo)
{
    // Raised before the test for a cache, because CfgRecordada keeps values even in programs that
    // have none.
    ++gVersionCfg;
    if (!cache())
        return;
    if (!recorta(clave).isEmpty()) {
        cache()->remove(ClaveCacheCfg(clave, grupo));
        return;
    }
    cache()->clear();
    // With the entries gone, a preload without `forzar` has to load again.
    gCacheCfgPrecargada = false;
}

int EntradasCacheCfg() { return cache() ? int(cache()->size()) : -1; }

// Unlike a blank key in BorraCacheCfg, this destroys the cache, so EntradasCacheCfg answers -1
// until the next use creates it.
void LiberaCacheCfg()
{
    ++gVersionCfg;
    cache().reset();
    gCacheCfgPrecargada = false;
}

// ---------------------------------------------------------------- start-up

namespace {

long aEntero(const QString& v) { return long(Vb::CLng(Utilidades::AjusteACur(v))); }

// Each step runs on its own: a failing one leaves its variable as it was.
template <typename F>
void paso(F&& f)
{
    sinFallas(std::forward<F>(f));
}

}  // namespace

// Expects the main connection to be open, without which Cfg answers "", and gUsuarioLogeado to be
// set, since the business unit is looked up by it.
void CfgMasUsadas()
{
    std::srand(unsigned(QTime::currentTime().msecsSinceStartOfDay()));
    // Replaces any earlier table name and must precede the preload, whose statement and keys use
    // it. Small letters do not matter to the keys, which are in capitals.
    gTablaCfg = QStringLiteral("ta_configuracion");
    // Forced, so that entries loaded earlier are not carried on.
    paso([] { CfgCachePrecargarConfiguracion(true); });
    paso([] { gMostrarStockEnConsultas = esSi(Cfg(QStringLiteral("MostrarStockenConsultas"))); });
    paso([] { gTituloClientes = recorta(Cfg(QStringLiteral("TituloClientes"))); });
    paso([] { gTituloProveedores = recorta(Cfg(QStringLiteral("TituloProveedores"))); });
    paso([] { gExigeClaveConsultaLike = esSi(Cfg(QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"))); });
    paso([] { gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); });
    paso([] {
        // The sales-side programs of the suite keep their own decimals.
        static const QStringList ventas = {
            QStringLiteral("V_VENTAS"),     QStringLiteral("V_PUNTOVENTA"),  QStringLiteral("V_POS"),
            QStringLiteral("V_FACTAUTO"),   QStringLiteral("V_FACTURADOR"),  QStringLiteral("V_MOSTRADOR"),
            QStringLiteral("V_PEDIDOSRESTO"), QStringLiteral("V_ORDENTRABAJO"), QStringLiteral("V_PRESUPUESTOS"),
            QStringLiteral("V_REMITOS"),
        };
        if (!Utilidades::EstaEnLista(NombreEjecutable(), ventas))
            return;
        // Must follow the general CantidadDecimales. With 2 there and 3 here the result is 3; a 0
        // here leaves the 2.
        const QString v = Cfg(QStringLiteral("CantidadDecimalesVentas"));
        if (Utilidades::AjusteACur(v) > Currency(0))
            gCantidadDecimales = v;
    });
    paso([] { gConfidencialidad = esSi(Cfg(QStringLiteral("SS_CONFIDENCIALIDAD"))); });
    paso([] { gUsaMultilesMonedas = esSi(Cfg(QStringLiteral("UsaMultilesMonedas"))); });
    {
        DB_Dll& db = gDB();
        AdoRecordset rs;
        paso([&] {
            QString sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                          DB_Dll::SQLValue(gUsuarioLogeado);
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
            requiereAbierto(rs);
            if (!rs.EOF_())
                gUNegocio = texto(rs, QStringLiteral("UNegocio"));
        });
        // Stands outside the step so that it also covers a failed query. The default is
        // right-aligned in four characters.
        if (gUNegocio.isEmpty())
            gUNegocio = QStringLiteral("   1");
        paso([&] { db.CierraRecordset(rs); });
    }
    paso([] { gUnidadM3 = recorta(Cfg(QStringLiteral("UNIDADDEMEDIDA_M3"))); });
    paso([] { gUnidadBL = recorta(Cfg(QStringLiteral("UNIDADDEMEDIDA_BL"))); });
    paso([] { gUnidadKG = recorta(Cfg(QStringLiteral("UNIDADDEMEDIDA_KG"))); });
    paso([] { gRazonSocialPorUneg = esSi(recorta(Cfg(QStringLiteral("RazonSocialPorUneg")))); });
    paso([] { gValidaCodigoBarra = esSi(recorta(Cfg(QStringLiteral("VALIDACODIGOBARRA")))); });
    paso([] { gCFondo = aEntero(Cfg(QStringLiteral("CFondo"))); });
    paso([] { gCLetra = aEntero(Cfg(QStringLiteral("CLetra"))); });
    paso([] {
        // Equal values are not accepted: with both at 0, CFondo is stored and set as 16774118 and
        // CLetra is stored as 0.
        if (gCFondo == gCLetra) {
            GrabaCfg(QStringLiteral("CFondo"), 16774118);
            gCFondo = 16774118;
            GrabaCfg(QStringLiteral("CLetra"), 0);
        }
    });
    // This correction and the next change only the variable; the stored setting keeps its value.
    if (gCFondo == 16776960)
        gCFondo = 16774118;
    if (gCFondo == 0)
        gCFondo = 15072511;
    paso([] {
        const QString v = Cfg(QStringLiteral("MADERERA"));
        // Any text other than blank or NO switches it on; a missing key gives " " and leaves it
        // off.
        gMaderera = !(recorta(v).isEmpty() || v.compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0);
    });
    paso([] { gUtilizarFechaDia = esSi(Cfg(QStringLiteral("UTILIZARFECHADIA"))); });
    paso([] { gAsignaLoteIng = esSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteING"))); });
    paso([] { gAsignaLoteIngOP = esSi(Cfg(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"))); });
    paso([] { gCondIvaEmpresa = Vb::CInt(Utilidades::AjusteACur(Cfg(QStringLiteral("CONDIVAEMPRESA"))).toDouble()); });
    paso([] {
        QString nombre, cuit, inicio, iibb, cond, pdv, domicilio;
        DatosUnidadNegocio(gUNegocio, nombre, cuit, inicio, iibb, cond, pdv, domicilio);
    });
    // Outside the steps, so it also covers a variable left at 0 by a failed read.
    if (gCondIvaEmpresa == 0)
        gCondIvaEmpresa = 1;
}

}  // namespace ModGlobal
