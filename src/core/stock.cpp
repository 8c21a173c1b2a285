/*
 * Finds the next free numeric item code, converts amounts between an item's units, and loads files
 * into database fields. For conversions, IdArticuloTieneEquivalencias looks for coefficients in
 * S_TA_EQUIV and returns an operator and a factor, which AplicaCoeficiente can then apply to an
 * amount. Its database reads run as steps under the error dialog, where the operator can retry,
 * ignore or leave. SentenciaUnidadPropia builds the row that relates a unit to itself.
 */
#include "core/stock.h"

#include <QFile>
#include <memory>

#include "core/interno.h"
#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace Stock {

using ModGlobal::Interno::cierraSinFallas;
using ModGlobal::Interno::recorta;
using ModGlobal::Interno::sinFallas;

// ================================================================ free code

namespace {

// Numeric item codes stored right-aligned, and the first gap above a bound.
QString consultaLibre(const QString& desde)
{
    // The CASE lets through only codes that start with a blank and hold nothing but digits; the
    // rest become NULL, so the cast does not fail on them. Eighteen digits fit a BIGINT whatever
    // their value. With 1, 2 and 5 stored and a bound of 0 the answer is 3, the first number whose
    // successor is missing.
    return QStringLiteral(
               "WITH N AS (SELECT DISTINCT CAST(CASE WHEN LEFT(IDARTICULO,1)=' ' AND LTRIM(RTRIM(IDARTICULO))<>'' ")
        + QStringLiteral("AND LTRIM(RTRIM(IDARTICULO)) NOT LIKE '%[^0-9]%' AND LEN(LTRIM(RTRIM(IDARTICULO)))<=18 ")
        + QStringLiteral("THEN LTRIM(RTRIM(IDARTICULO)) END AS BIGINT) AS n FROM V_TARMENO WITH(NOLOCK)) ")
        + QStringLiteral("SELECT TOP 1 a.n + 1 AS libre FROM N a WHERE a.n IS NOT NULL AND a.n >= ") + desde
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM N b WHERE b.n = a.n + 1) ORDER BY a.n");
}

// The bound for the next attempt: the candidate's value as a whole number.
// Codes have up to 19 digits, so they are read exactly, not through a
// double.
QString cotaDe(const QString& candidato)
{
    // Reading as a number also drops the zeros that filled the code, so "00007" gives the bound 7.
    // A text that is no whole number of 64 bits goes through a double, written without exponent.
    bool ok = false;
    const qlonglong n = candidato.toLongLong(&ok);
    if (ok)
        return QString::number(n);
    return QString::number(Utilidades::TextoADbl(candidato), 'f', 0);
}

}  // namespace

QString ProximoCodigoLibre()
{
    try {
        QString desde = QStringLiteral("0");
        // Each round asks for a gap, shapes the candidate and checks it against the items. A
        // candidate that exists becomes the lower bound of the next round.
        for (int intentos = 1;; ++intentos) {
            AdoRecordset rs;
            ModGlobal::gDB().gCnn().Execute(consultaLibre(desde), nullptr, &rs);
            // Stands when no numeric code lies at or above the bound, as in an empty item table.
            QString candidato = QStringLiteral("1");
            if (rs.isOpen() && !rs.EOF_())
                candidato = recorta(Utilidades::ValorCampo(rs.value(QStringLiteral("libre"))).toString());
            if (ModGlobal::Cfg(QStringLiteral("ART_RellenarCodigo")).compare(QLatin1String("SI"), Qt::CaseInsensitive)
                == 0) {
                // With a width of 5 the candidate "7" becomes "00007"; a longer candidate is not
                // cut, and a width of zero or less fills nothing.
                const double ancho = Vb::BankersRound(Vb::Val(ModGlobal::Cfg(QStringLiteral("ART_AnchoCodigo"))));
                if (ancho > 0 && candidato.size() < ancho)
                    candidato = candidato.rightJustified(qsizetype(ancho), u'0');
            }
            QString codigo = Utilidades::FormateaCodigo(candidato, 25);
            std::shared_ptr<AdoRecordset> ninguno;
            bool soloLectura = true, buscaDirecto = false;
            QString descripcion, cuenta, unidad, lista, lote, comprobante;
            double cantidad = 0;
            Currency precio;
            short aviso = 0;
            // The query sees only numeric codes stored with a leading blank, so the finished code
            // is checked once more as an item. The other arguments are needed just for the call,
            // and their values are dropped.
            if (!ModGlobal::ExisteArticulo(codigo, ninguno, soloLectura, buscaDirecto, descripcion, cuenta, unidad,
                                           lista, cantidad, precio, lote, comprobante, aviso))
                return recorta(candidato);
            // Fifty candidates in use end the search with an empty code, so the loop cannot run
            // forever.
            if (intentos >= 50)
                return {};
            desde = cotaDe(candidato);
        }
    } catch (const ProgramaTerminado&) {
        // The end of the program must go on upwards; without this clause the one below would
        // swallow it and answer with an empty code.
        throw;
    } catch (...) {
        return {};
    }
}

// ================================================================ units

QString UnidadArticulo(const QString& idArticulo)
{
    // An item that does not exist and one without a unit both give an empty text.
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    QString sql = QStringLiteral("SELECT IDUNIDAD FROM V_TARMENO WHERE IDARTICULO = ")
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo, 25));
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    QString unidad;
    if (rs.isOpen() && !rs.EOF_())
        unidad = recorta(Utilidades::ValorCampo(rs.value(QStringLiteral("IdUnidad"))).toString());
    cierraSinFallas(db, rs);
    return unidad;
}

namespace {

// Thrown by EjecutaPaso when the dialog's answer is neither Retry nor Ignore;
// IdArticuloTieneEquivalencias catches it and answers false.
struct Salir {};

// One step of IdArticuloTieneEquivalencias, under the data-access error
// dialog.
template <typename F>
void pasoStock(F&& f)
{
    // Retry runs the whole step again, so a step must be repeatable. Ignore goes on with the
    // caller's variables as the failed step left them.
    ModGlobal::EjecutaPaso<Salir>(f, [](long numero, const QString& descripcion) {
        return ModGlobal::gDB().TratamientoErrores(numero, descripcion, Programa::titulo(), 18,
                                                   QStringLiteral("IdArticuloTieneEquivalencias"));
    });
}

// The coefficient of the item's row (origen, destino), when there is one.
bool equivalencia(const QString& item, const QString& origen, const QString& destino, double& coeficiente)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    QString sql = QStringLiteral("SELECT * FROM  S_TA_EQUIV  with(nolock)  WHERE IdArticulo = ")
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(recorta(item), 25)) + QStringLiteral(" AND IDUNIDAD = ")
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(recorta(origen), 4)) + QStringLiteral(" AND IDUNIDAD_EQUIV = ")
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(recorta(destino), 4));
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (rs.BOF())
        return false;
    const QVariant c = rs.value(QStringLiteral("Coeficiente"));
    cierraSinFallas(db, rs);
    if (c.isNull())
        throw AdoException(94, QStringLiteral("Uso no valido de Null"));
    coeficiente = c.toDouble();
    return true;
}

}  // namespace

bool IdArticuloTieneEquivalencias(const QString& idArticulo, const QString& destino, QString& operador,
                                  QString& origen, double& factor, bool& sinUnidad)
{
    // These two are reset before anything can fail. `operador` is set only along with a true
    // answer, so the caller must not read it after false.
    factor = 0;
    sinUnidad = false;
    bool respuesta = false;
    try {
        QString u = origen;
        if (u.isEmpty())
            pasoStock([&] { u = UnidadArticulo(idArticulo); });
        if (recorta(u).isEmpty()) {
            sinUnidad = true;
            return false;
        }
        // The caller gets the unit looked up here even if no equivalence is found afterwards.
        origen = u;
        double c = 0;
        bool hay = false;
        // A row (origin, destination) with 12 means that one origin holds 12 destinations, so an
        // amount per origin is divided: 120 a box gives 10 a unit.
        pasoStock([&] { hay = equivalencia(idArticulo, u, destino, c); });
        if (hay) {
            factor = c;
            operador = QStringLiteral("/");
            return true;
        }
        // The same row read backwards multiplies: 10 a unit gives 120 a box. The direct row is
        // tried first and wins when both exist.
        pasoStock([&] { hay = equivalencia(idArticulo, destino, u, c); });
        if (hay) {
            factor = c;
            operador = QStringLiteral("*");
            return true;
        }
        if (recorta(destino).compare(recorta(ModGlobal::gUnidadKG), Qt::CaseInsensitive) != 0)
            return false;
        // Through the item's own unit S: one origin is c1 of S, one
        // kilogram is c2 of S, so one origin is c1 / c2 kilograms.
        QString base;
        bool fila = false;
        pasoStock([&] {
            DB_Dll& db = ModGlobal::gDB();
            AdoRecordset rs;
            QString sql = QStringLiteral("SELECT IDUNIDAD FROM V_TARMENO  with(nolock)  WHERE IdArticulo = ")
                + DB_Dll::Comillas(Utilidades::FormateaCodigo(recorta(idArticulo), 25));
            db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
            fila = rs.isOpen() && !rs.EOF_();
            if (fila)
                base = Utilidades::ValorCampo(rs.value(QStringLiteral("IdUnidad"))).toString();
            cierraSinFallas(db, rs);
        });
        // When the origin is the item's own unit, the kilogram lookup below would repeat the
        // reverse search that has just failed.
        if (!fila || recorta(u).compare(recorta(base), Qt::CaseInsensitive) == 0)
            return false;
        double c1 = 0, c2 = 0;
        pasoStock([&] { hay = equivalencia(idArticulo, u, base, c1); });
        if (!hay)
            return false;
        pasoStock([&] { hay = equivalencia(idArticulo, destino, base, c2); });
        if (!hay)
            return false;
        // With 24 units in a box and 2 units in a kilogram, a box is 12 kilograms, so 120 a box
        // becomes 10 a kilogram. A zero c2 gives factor 0, which AplicaCoeficiente takes as no
        // conversion.
        factor = c2 == 0 ? 0 : c1 / c2;
        operador = QStringLiteral("/");
        respuesta = true;
    } catch (const Salir&) {
    }
    return respuesta;
}

Currency AplicaCoeficiente(const Currency& monto, const QString& operador, double factor)
{
    // Factor 0 is what a search without result leaves, so the amount comes back unchanged and the
    // division below never meets a zero. With another factor, an operator other than "*" or "/"
    // gives an empty amount.
    if (factor == 0 || monto.isZero())
        return monto;
    if (operador == QLatin1String("*"))
        return Currency::fromDouble(monto.toDouble() * factor);
    if (operador == QLatin1String("/"))
        return Currency::fromDouble(monto.toDouble() / factor);
    return Currency();
}

// ================================================================ files

void CargaArchivoEnCampo(AdoField& campo, const QString& ruta)
{
    // Starts as an empty array that is not null, so a file that is empty or does not open still
    // sets the field to an empty value.
    QByteArray datos("");
    sinFallas([&] {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const qint64 largo = f.size();
        if (largo > 0)
            datos = f.read(largo);
    });
    sinFallas([&] { campo.setValue(QVariant(datos)); });
}

void CargaArchivoPorBloques(const QString& ruta, const std::function<void(const QByteArray&)>& agrega)
{
    sinFallas([&] {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const qint64 largo = f.size();
        // The odd piece goes first and whole blocks follow: 2500 bytes arrive as 452, 1024 and
        // 1024. The pieces keep the file's order, so `agrega` must append them as they come; for
        // an empty file it is not called.
        const qint64 resto = largo % 1024;
        if (resto > 0)
            agrega(f.read(resto));
        for (qint64 b = largo / 1024; b > 0; --b)
            agrega(f.read(1024));
    });
}

void CargaArchivoEnCampoPorBloques(AdoField& campo, const QString& ruta)
{
    // A file that is empty or does not open appends nothing, so the field is not touched, unlike
    // in CargaArchivoEnCampo.
    CargaArchivoPorBloques(ruta, [&](const QByteArray& trozo) { campo.AppendChunk(QVariant(trozo)); });
}

QString SentenciaUnidadPropia(const QString& articulo, const QString& unidad)
{
    // Both arguments go into the text as they are, so they must come as finished SQL literals,
    // already quoted. The coefficient is 1 because a unit equals itself, and the guard lets the
    // statement run again without adding a second row.
    return QStringLiteral("IF NOT EXISTS(SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = ") + articulo
           + QStringLiteral(" AND IDUNIDAD = ") + unidad + QStringLiteral(" AND IDUNIDAD_EQUIV = ") + unidad
           + QStringLiteral(" ) INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) VALUES (")
           + articulo + u',' + unidad + u',' + unidad + QStringLiteral(",1)");
}

}  // namespace Stock
