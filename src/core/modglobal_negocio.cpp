/*
 * Answers business questions from the configuration and a few tables: the company data to show for
 * a business unit, the exchange rate for a date, whether a rate is a configured VAT rate, whether
 * the user's unit is a withholding agent, and whether the price class names are usable. Most
 * answers look for a specific entry first and fall back to a general one. Two functions do more
 * than answer: DatosUnidadNegocio also updates the shared VAT condition, and
 * ValidaNombresClasesPrecio shows a message when it fails.
 */
#include "core/modglobal_negocio.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSet>

#include "core/modglobal.h"
#include "core/interno.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModGlobal {

namespace {

using Interno::esSi;
using Interno::recorta;
using Interno::texto;

// The date-time text as the server would read it: a regional date (and
// time) becomes an ISO literal; anything else goes as it was written.
QString literalFecha(const QString& fechaHora)
{
    // The first pattern that fits wins, and the regional ones come first. A date without a time
    // becomes midnight: "05/03/2024" read as dd/MM/yyyy is sent as 2024-03-05 00:00:00.
    const QLocale loc;
    const QString t = fechaHora.trimmed();
    QDateTime dt;
    for (const QString& f : {loc.dateTimeFormat(QLocale::ShortFormat), loc.dateTimeFormat(QLocale::LongFormat),
                             QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"),
                             QStringLiteral("dd/MM/yy HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                             QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        dt = loc.toDateTime(t, f);
        if (dt.isValid())
            break;
    }
    if (!dt.isValid()) {
        for (const QString& f : {loc.dateFormat(QLocale::ShortFormat), QStringLiteral("dd/MM/yyyy"),
                                 QStringLiteral("dd/MM/yy"), QStringLiteral("yyyy-MM-dd")}) {
            const QDate d = loc.toDate(t, f);
            if (d.isValid()) {
                dt = QDateTime(d, QTime(0, 0));
                break;
            }
        }
    }
    if (!dt.isValid())
        return DB_Dll::SQLValue(fechaHora);
    return DB_Dll::SQLValue(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

}  // namespace

// Fills the fields from the unit's row and settings, then completes each one still empty from the
// company's settings. The references are read as well as written: with no unit, or one not found,
// a value the caller passes in survives. `puntoVenta` has no company fallback.
void DatosUnidadNegocio(const QString& unidad, QString& nombre, QString& cuit, QString& inicioActividades,
                        QString& ingresosBrutos, QString& condicionIva, QString& puntoVenta,
                        QString& domicilio)
{
    if (!unidad.isEmpty()) {
        AdoRecordset rs;
        DB_Dll& db = gDB();
        if (db.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), Utilidades::FormateaCodigo(unidad, 4),
                             QStringLiteral("codigo"), &rs, 8, QString(), true)) {
            nombre = texto(rs, QStringLiteral("razon_social"));
            cuit = texto(rs, QStringLiteral("Cuit"));
            // The setting names end in the unit as the caller gave it, passed through recorta, not
            // in the FormateaCodigo form used for the table search.
            const QString u = recorta(unidad);
            if (!cuit.isEmpty()) {
                inicioActividades = recorta(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + u));
                ingresosBrutos = recorta(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + u));
                condicionIva = recorta(Cfg(QStringLiteral("CONDICIONIVA_UN_") + u));
                domicilio = recorta(Cfg(QStringLiteral("DOMICILIO_UN_") + u));
            } else {
                // A unit without its own cuit gives up its name and the rest too, so that all of
                // them come from the company below and no mixed identity results. Its point of
                // sale is still used.
                nombre.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            puntoVenta = recorta(texto(rs, QStringLiteral("PDV")));
        }
        db.CierraRecordset(rs);
    }
    if (nombre.isEmpty())
        nombre = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty())
        cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty())
        condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty())
        inicioActividades = recorta(Cfg(QStringLiteral("INICIOACTIVIDADES")));
    if (ingresosBrutos.isEmpty())
        ingresosBrutos = recorta(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
    if (domicilio.isEmpty())
        domicilio = Cfg(QStringLiteral("CALLE")) + u' ' + Cfg(QStringLiteral("NUMERO")) + QStringLiteral("  ") +
                    Cfg(QStringLiteral("PISO")) + u' ' + Cfg(QStringLiteral("Departamento"));
    // The shared text is replaced on every call, the shared number only when the condition
    // converts; calling this for another unit therefore changes what later readers of both see.
    gCondIvaTexto = condicionIva;
    // A condition that is not a whole number leaves the company's as it was.
    bool ok = false;
    const double d = Vb::regionalToDouble(condicionIva, &ok);
    if (ok) {
        try {
            gCondIvaEmpresa = Vb::CInt(d);
        } catch (const std::exception&) {
        }
    }
}

// Looks for a row at exactly the given moment, then for the latest one before it, and answers 1
// when there is neither. Both arguments are changed for the caller: the currency goes through
// recorta and a blank date becomes today's.
Currency ObtieneCotizacion(QString& moneda, QString& fechaHora)
{
    moneda = recorta(moneda);
    if (moneda.isEmpty())
        return Currency(1);
    if (recorta(fechaHora).isEmpty())
        fechaHora = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    DB_Dll& db = gDB();
    AdoRecordset rs;
    Currency resultado;
    auto columna = [&](int codigo) -> Currency {
        static const char* const nombres[] = {"Moneda1", "Moneda2", "moneda3", "moneda4", "moneda5"};
        if (codigo < 1 || codigo > 5)
            return Currency(1);   // as the exact-date read answers
        return rs.moneda(QString::fromLatin1(nombres[codigo - 1]));
    };
    try {
        const QString fecha = literalFecha(fechaHora);
        db.AbrirRecordset(QStringLiteral("select * from ta_Cotizacion  with(nolock)  where fecha_hora = ") + fecha,
                          rs);
        if (rs.isOpen() && !rs.EOF_()) {
            // Currency 1 is the local one: an exact row gives 1.
            static const QStringList codigos = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                                QStringLiteral("5")};
            // The list starts at code 2, hence the + 2: "3" is found at index 1 and reads column
            // moneda3.
            const int i = codigos.indexOf(moneda);
            resultado = i < 0 ? Currency(1) : columna(i + 2);
        } else {
            // The exact moment has just been ruled out, so a strict "<" with descending order
            // gives the nearest earlier row.
            db.AbrirRecordset(QStringLiteral("select top 1 * from ta_Cotizacion  with(nolock)  where fecha_hora < ") +
                                  fecha + QStringLiteral(" order by fecha_hora desc"),
                              rs);
            if (!rs.isOpen() || rs.EOF_()) {
                resultado = Currency(1);
            } else {
                bool ok = false;
                const double c = Vb::regionalToDouble(moneda, &ok);
                // Only a whole number selects a column; a code such as 2.5, or one that is no
                // number, counts as 1.
                resultado = (ok && c == std::floor(c)) ? columna(int(c)) : Currency(1);
            }
        }
    } catch (const ProgramaTerminado&) {
        // This clause has to stand before the catch-all, which would otherwise swallow the end of
        // the program. After any other failure the result stays a default-constructed Currency,
        // not the 1 given when no rate exists.
        throw;
    } catch (...) {
    }
    db.CierraRecordset(rs);
    return resultado;
}

// Both sides are compared as Currency, because a float such as 2.7 is not exact in binary and
// would differ from the configured value if compared as a double.
bool EsAlicuotaIVA(float alicuota)
{
    const Currency buscada = Currency::fromDouble(double(alicuota));
    for (const char* k : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        if (Utilidades::AjusteACur(Cfg(QString::fromLatin1(k))) == buscada)
            return true;
    }
    return false;
}

namespace {

// Rows "CLAVE LIKE <prefijo>%" with VALOR "SI": none (-1), the user's unit
// among them (1) or not (0).
int agentePorUnidad(const QString& prefijo)
{
    DB_Dll& db = gDB();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '") + prefijo +
                          QStringLiteral("%' AND VALOR='SI'"),
                      rs);
    int r = -1;
    if (rs.isOpen() && !rs.EOF_()) {
        // From here a row exists for some unit, so the answer is 0 unless the user's own key turns
        // up; callers rely on telling this from -1.
        r = 0;
        const QString propia = prefijo + recorta(gUNegocio);
        for (; !rs.EOF_(); rs.MoveNext()) {
            if (recorta(texto(rs, QStringLiteral("Clave"))).compare(propia, Qt::CaseInsensitive) == 0 &&
                esSi(texto(rs, QStringLiteral("valor")))) {
                r = 1;
                break;
            }
        }
    }
    db.CierraRecordset(rs);
    return r;
}

}  // namespace

// The general setting is required first, and unit rows can only narrow it: with none, every unit
// is an agent; with a row just for unit 2, a user in unit 1 is not.
bool EsAgenteRetPerc()
{
    if (!esSi(Cfg(QStringLiteral("AGENTEDERETENCION"))))
        return false;
    const int r = agentePorUnidad(QStringLiteral("AGENTE_RETPERC_UN_"));
    return r != 0;
}

// Unlike EsAgenteRetPerc, unit rows decide alone here, and the general setting is read only when
// there are none. A unit with its own row is an agent even if the general setting says no.
bool EsAgenteRetGan()
{
    const int r = agentePorUnidad(QStringLiteral("AGENTE_RETGAN_UN_"));
    if (r < 0)
        return esSi(Cfg(QStringLiteral("AGENTEDERETENCIONGAN")));
    return r == 1;
}

bool ValidaNombresClasesPrecio()
{
    QStringList nombres;
    for (int k = 1; k <= 8; ++k) {
        const QString v = Cfg(QStringLiteral("NOM_PCLASE") + QString::number(k));
        // A blank name takes its default before the comparison, so blanks do not clash with each
        // other, but class 1 named "Clase 3" clashes with a blank class 3.
        nombres << (recorta(v).isEmpty() ? QStringLiteral("Clase ") + QString::number(k) : v);
    }
    bool falla = false;
    // Compares each pair once and stops at the first match; case is ignored but surrounding spaces
    // count.
    for (int i = 0; i < 8 && !falla; ++i)
        for (int j = i + 1; j < 8 && !falla; ++j)
            falla = nombres[i].compare(nombres[j], Qt::CaseInsensitive) == 0;
    if (!falla) {
        static const QString prohibidos = QStringLiteral("'\"*[]()");
        for (const QString& n : nombres)
            for (QChar c : n)
                if (prohibidos.contains(c))
                    falla = true;
    }
    if (!falla)
        return true;
    operador().msgBox(QStringLiteral("Debe configurar correctamente el nombre de las Clases de Precios, esto debe "
                                     "hacerlo desde UTILIDADES-CONFIGURACION DEL SISTEMA, solapa ARTICULOS") +
                          QStringLiteral("\r\n") +
                          QStringLiteral("Los nombre de Clases no se pueden repetir y no deben contener caracteres "
                                         "como (* ' '' , [])"),
                      Msg::Critical, QStringLiteral("ERROR EN CONFIGURACION!"));
    return false;
}

}  // namespace ModGlobal
