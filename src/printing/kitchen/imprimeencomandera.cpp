/*
 * Prints a voucher's order ticket on the kitchen printer configured for this station. The entry
 * finds the printer's record, opens its serial port, collects header, lines, business data and
 * waiter into one DatosComanda, and sends the blocks that ArmaTicketComanda builds from it. The
 * port is opened before the database is read, so an unavailable printer ends the job early. Work
 * that can fail runs inside `paso`, which ties it to the common error handling; Abandona leaves
 * the whole sequence and still passes through the closing of the port.
 */
#include "printing/kitchen/imprimeencomandera.h"

#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "printing/kitchen/comanderas.h"
#include "printing/kitchen/puertocomandera.h"
#include "printing/kitchen/ticketcomanda.h"

namespace ModImprimeEnComandera {

namespace {

const QString kRutina = QStringLiteral("ImprimeEnComandera");

// Carries no data because the error has already been handled by then; ImprimeEnComandera catches
// it only to skip the remaining steps.
struct Abandona {};

// Wraps one unit of work so that an error in it is reported under this routine's name. Keep each
// step self-contained, setting its results afresh, so that running it again does no harm.
template <typename F>
void paso(F&& f)
{
    ModGlobal::EjecutaPaso<Abandona>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        return ModGlobal::TratamientoError(numero, descripcion, kRutina, 18, kRutina);
    });
}

QString texto(AdoRecordset& rs, const char* campo)
{
    return Utilidades::ValorCampo(rs.value(QLatin1String(campo))).toString();
}

// An absent or blank quantity stays distinct from 0: null, invalid and empty values give nullopt,
// while a stored 0 gives 0.
std::optional<double> cantidad(AdoRecordset& rs, const char* campo)
{
    const QVariant v = rs.value(QLatin1String(campo));
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return Utilidades::ValorACur(v).toDouble();
}

// Accepts the flag as text or as a native value. For text, "True" in any case and whole numbers
// other than 0 are true, so "-1" is true; "0", "" and "abc" are false because toInt gives 0 for
// them.
bool esVerdadero(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               v.toString().trimmed().toInt() != 0;
    return v.toBool();
}

// "COM3" gives 3 and "com 12" gives 12. A field with no number left, such as a bare "COM", or one
// outside the 16-bit range throws; the caller runs this inside a step, so the error goes to the
// usual handling.
int numeroPuerto(const QString& campo)
{
    QString n = campo;
    n.remove(QStringLiteral("COM"), Qt::CaseInsensitive);
    bool ok = false;
    const int v = n.trimmed().toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        throw std::invalid_argument("No coinciden los tipos");
    return v;
}

}  // namespace

QString SentenciaCabecera(const QString& tc, const QString& idComprobante)
{
    return QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ") + DB_Dll::Comillas(tc) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + DB_Dll::Comillas(idComprobante);
}

QString SentenciaRenglones(const QString& tc, const QString& idComprobante)
{
    // The outer join keeps lines whose article is not in V_TARMENO; their Pesable is then null and
    // reads as false. Ordering by ID gives the ticket lines a fixed order.
    return QStringLiteral(
               "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
               "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, "
               "V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_tarmeno.Pesable, "
               "v_tarmeno.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_TARMENO ON "
               "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_TARMENO.IDARTICULO WHERE TC = ") +
           DB_Dll::Comillas(tc) + QStringLiteral(" AND IDCOMPROBANTE = ") + DB_Dll::Comillas(idComprobante) +
           QStringLiteral(" ORDER BY V_MV_CpteInsumos.ID");
}

void ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& destino, bool cocina,
                        bool barra)
{
    using R = RegistroComandera;
    // The destination may carry a label: "Comandera : BAR" is searched as "BAR". If nothing
    // remains after the label, the first record of this station that names a printer is used.
    QString impresora = destino;
    impresora.remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive);
    bool encontrada = false;
    ModGlobal::EstacionConComandera(encontrada, impresora.trimmed());
    if (!encontrada) {
        operador().msgBox(
            QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            Msg::OkOnly | int(Msg::Critical), QStringLiteral("Aviso al operador!!! - 7"));
        return;
    }

    DatosComanda d;
    d.tc = tc;
    d.idComprobante = idComprobante;
    d.cocina = cocina;
    d.barra = barra;
    // A copy, so a later search that overwrites the shared gComandera cannot change the ticket in
    // progress.
    d.registro = ModGlobal::gComandera;
    try {
        int numero = 0;
        // The port is converted from the field as stored, blanks included, which numeroPuerto
        // trims itself.
        paso([&] { numero = numeroPuerto(d.registro.crudo(R::Puerto)); });
        QString motivo;
        if (!PuertoComandera::Abre(numero, &motivo)) {
            operador().msgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") +
                                  d.registro.crudo(R::Puerto) +
                                  QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA "
                                                 "IMPRESO"),
                              Msg::OkOnly | int(Msg::Critical), QStringLiteral("Aviso al operador!!"));
            // Leaves before any query has run and without reaching the Cierra at the end.
            return;
        }

        AdoConnection& cn = ModGlobal::gDB().gCnn();
        // Declared outside the steps because the header step fills it and the waiter look-up
        // further down needs it.
        QString idVendedor;
        paso([&] {
            AdoRecordset rs;
            rs.Open(SentenciaCabecera(tc, idComprobante), &cn);
            d.mesa = texto(rs, "transporte");
            idVendedor = texto(rs, "IdVendedor").trimmed();
            d.cliente = texto(rs, "Nombre");
            d.total = Utilidades::ValorACur(rs.value(QStringLiteral("Importe")));
        });
        paso([&] {
            // Emptied inside the step, so a second run after an error halfway through would not
            // list the first lines twice.
            d.renglones.clear();
            AdoRecordset rs;
            rs.Open(SentenciaRenglones(tc, idComprobante), &cn);
            for (; !rs.EOF_(); rs.MoveNext()) {
                RenglonComanda r;
                r.descripcion = texto(rs, "Descripcion");
                r.cantidad = cantidad(rs, "Cantidad");
                r.preparada = cantidad(rs, "Cantidadpreparada");
                r.aFacturar = cantidad(rs, "CANTIDADAFACTURAR");
                r.precio = Utilidades::ValorACur(rs.value(QStringLiteral("Importe")));
                r.pesable = esVerdadero(rs.value(QStringLiteral("pesable")));
                r.marcas = texto(rs, "talledefault");
                d.renglones << r;
            }
        });
        paso([&] {
            // The printer's own record takes precedence; the general configuration is read only
            // when its field is blank. The address below follows the same rule.
            d.nombreNegocio = d.registro.limpio(R::Nombre);
            if (d.nombreNegocio.isEmpty())
                d.nombreNegocio = ModGlobal::Cfg(QStringLiteral("NOMBRE"));
            d.domicilio = d.registro.limpio(R::Domicilio);
            if (d.domicilio.isEmpty()) {
                // Street, number and locality, each only when set: no dangling " - ".
                const QString calle = (ModGlobal::Cfg(QStringLiteral("CALLE")).trimmed() + QLatin1Char(' ') +
                                       ModGlobal::Cfg(QStringLiteral("NUMERO")).trimmed())
                                          .trimmed();
                const QString localidad = ModGlobal::Cfg(QStringLiteral("LOCALIDAD")).trimmed();
                // When either part is empty, joining them simply yields the other one, or nothing
                // if both are empty; the separator appears only between two real parts.
                d.domicilio = calle.isEmpty() || localidad.isEmpty() ? calle + localidad
                                                                     : calle + QStringLiteral(" - ") + localidad;
            }
        });
        paso([&] {
            const QString nombre = ModGlobal::gDB()
                                       .DatosTabla(QStringLiteral("V_TA_VENDEDORES"), idVendedor,
                                                   QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor"), 8,
                                                   QString(), true, false)
                                       .toString();
            // Cut to 15 characters first and trimmed afterwards, so a blank left at the cut does
            // not stay at the end.
            d.mozo = nombre.left(15).trimmed();
        });
        // Taken once before the ticket is built, so all its blocks work from the same time.
        d.momento = QDateTime::currentDateTime();
        // Each block is a step of its own: handling an error in one does not involve sending the
        // earlier ones again.
        for (const QByteArray& escritura : ArmaTicketComanda(d))
            paso([&] { PuertoComandera::Escribe(escritura); });
    } catch (const Abandona&) {
    }
    // Reached after a full ticket and after an abandoned one. An error in the port number also
    // leads here before Abre has run, so Cierra has to cope with a port that was not opened.
    PuertoComandera::Cierra();
}

}  // namespace ModImprimeEnComandera
