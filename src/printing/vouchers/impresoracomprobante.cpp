// The voucher printer's settings: a type's print row for the station, the installed printers, the check before a run.
#include "printing/vouchers/imprimircomprobante.h"

#include <QGuiApplication>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/operador.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/generaauxiliar.h"
#include "printing/vouchers/pasoimpresor.h"
#include "session/modglobal_sesion.h"

namespace ModGlobal {

namespace {

using Impresion::entero16;

// Goes through the field's text, so a numeric column and a text column are read the same way. The
// inner call is the overload from Impresion, brought in by the using line.
int16_t entero16(const QVariant& v) { return entero16(Utilidades::TextoACur(Utilidades::ValorCampoTexto(v))); }

}  // namespace

// ---------------------------------------------------------------- settings

void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, int16_t& copias,
                                 int16_t& lineas, QString& destino, QString& usuario)
{
    // Exit type for the steps below: catching it skips the remaining reads but still reaches the
    // closing of the recordset.
    struct Sale {};
    AdoRecordset rs;
    DB_Dll& db = gDB();
    const auto paso = [](auto&& f) {
        EjecutaPaso<Sale>(f, [](long numero, const QString& descripcion) {
            // An override cursor is taken off before the error is treated, so it does not stay on
            // while the operator is being told.
            if (QGuiApplication::overrideCursor())
                QGuiApplication::restoreOverrideCursor();
            return TratamientoError(numero, descripcion, QStringLiteral("ObtieneImpresoraComprobante"));
        });
    };
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                         DB_Dll::Comillas(tc) + QStringLiteral(" AND LETRA = ") + DB_Dll::Comillas(letra) +
                         QStringLiteral(" AND USUARIO ");
    try {
        paso([&] {
            // usuario goes in and out: a blank one is filled with the owner of the print rows, and
            // the caller sees that value.
            if (usuario.trimmed().isEmpty())
                usuario = DuenoFilasImpresion();
        });
        paso([&] { db.AbrirRecordset(base + QStringLiteral("= ") + DB_Dll::Comillas(usuario), rs); });
        // The row of the user comes first; the row with a null USUARIO serves as the common
        // default when there is none.
        paso([&] {
            if (rs.BOF())
                db.AbrirRecordset(base + QStringLiteral("IS NULL"), rs);
        });
        bool hay = false;
        paso([&] { hay = !rs.BOF(); });
        // Without a row the printer is blank and the copies are 0, which Imprime later raises to
        // 1. lineas and destino keep what the caller had in them.
        if (!hay) {
            impresora.clear();
            copias = 0;
        } else {
            paso([&] { impresora = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("impresora"))).trimmed(); });
            paso([&] { copias = entero16(rs.value(QStringLiteral("CantCopias"))); });
            paso([&] { lineas = entero16(rs.value(QStringLiteral("CantLineas"))); });
            paso([&] { destino = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("DestinoDefault"))).trimmed(); });
        }
    } catch (const Sale&) {
    }
    db.CierraRecordset(rs);
}

QString QuitaSufijoRedir(const QString& nombre)
{
    // Remote sessions add a suffix with a changing number to the printer's name. "Laser
    // (redirected 3)" gives "Laser", while "Laser (2)" stays whole because its last parenthesis
    // holds no "redir".
    const int i = nombre.lastIndexOf(u'(');
    if (i >= 0 && nombre.mid(i).toLower().contains(QLatin1String("redir")))
        return nombre.left(i).trimmed();
    return nombre.trimmed();
}

bool ExisteImpresora(const QString& nombre, QString& dispositivo, QString& puerto,
                     const std::vector<ImpresoraInstalada>& instaladas)
{
    dispositivo = nombre;
    // A blank name stands for no particular printer, so it is enough that one is installed.
    if (nombre.trimmed().isEmpty())
        return !instaladas.empty();
    // The exact name is tried over the whole list before the looser match, and it leaves the
    // caller's port untouched.
    for (const ImpresoraInstalada& i : instaladas)
        if (i.dispositivo.trimmed().compare(nombre.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    const QString buscado = QuitaSufijoRedir(nombre);
    for (const ImpresoraInstalada& i : instaladas)
        if (QuitaSufijoRedir(i.dispositivo.trimmed()).compare(buscado, Qt::CaseInsensitive) == 0) {
            // Here the installed name and port replace the configured ones, as both can differ
            // from one session to the next.
            dispositivo = i.dispositivo.trimmed();
            puerto = i.puerto.trimmed();
            return true;
        }
    return false;
}

ListaImpresoras& impresorasDelEquipo()
{
    // Handed out by reference, so assigning to it changes the source of the list for later
    // lookups.
    static ListaImpresoras f = ImpresorasInstaladas;
    return f;
}

bool ExisteImpresora(const QString& nombre, QString& dispositivo, QString& puerto)
{
    const ListaImpresoras& f = impresorasDelEquipo();
    return ExisteImpresora(nombre, dispositivo, puerto, f ? f() : ImpresorasInstaladas());
}

bool ImpresorComprobante::ChequeaImpresora() { return ChequeaImpresora(mImpresora); }

// Checks the printer and, when it is found, loads it into the motor. For another destination it
// returns true and leaves the motor as it is. A false result means the operator chose not to
// print; callers turn it into Fin.
bool ImpresorComprobante::ChequeaImpresora(const QString& impresora)
{
    auto& motor = gReportes();
    if (motor.Destino != motor.DestinoImpresora())
        return true;
    QString dispositivo, puerto;
    const QString texto = impresora.trimmed();
    if (!texto.isEmpty()) {
        // "Laser|LPT1" gives device "Laser" and port "LPT1"; the split is at the first bar.
        const int barra = texto.indexOf(u'|');
        if (barra < 0)
            throw std::runtime_error(("La impresora configurada no indica su puerto (dispositivo|puerto): " +
                                      texto.toStdString()));
        dispositivo = texto.left(barra).trimmed();
        puerto = texto.mid(barra + 1).trimmed();
    }
    while (true) {
        QString instalada;
        if (ExisteImpresora(dispositivo, instalada, puerto)) {
            dispositivo = instalada;
            break;
        }
        const QString crlf = QStringLiteral("\r\n");
        const int r = operador().msgBox(
            QStringLiteral("La impresora configurada para este comprobante no esta disponible:") + crlf + dispositivo +
                crlf + crlf +
                QStringLiteral("Debe reconfigurarse desde Utilidades > Configuracion de impresion de comprobantes "
                               "(lo debe hacer un administrador).") +
                crlf + crlf + QStringLiteral("Si = Reintentar") + crlf + QStringLiteral("No = Ver el comprobante en pantalla") +
                crlf + QStringLiteral("Cancelar = No imprimir"),
            Msg::YesNoCancel | Msg::Exclamation, QStringLiteral("No se pudo imprimir el comprobante"));
        // Retrying goes through ExisteImpresora again, which asks for the list of printers anew.
        if (r == Msg::Yes)
            continue;
        if (r == Msg::No) {
            // The change stays in the motor, so the checks before later copies of this voucher
            // return at once and do not ask again.
            motor.Destino = motor.DestinoVentana();
            dispositivo.clear();
            puerto.clear();
            break;
        }
        return false;
    }
    motor.Impresora = dispositivo;
    motor.DispositivoImpresora = dispositivo;
    motor.PuertoImpresora = puerto;
    return true;
}

bool ProgramaImpresionDiferida()
{
    const QString programa =
        ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Programas"), QStringLiteral("ImpresionDiferida"))
            .trimmed();
    // The INI entry must name the running executable, in either case of letters; a missing entry
    // gives false. Imprime asks this before printing vouchers meant for the fiscal controller.
    return !programa.isEmpty() && programa.compare(NombreEjecutable(), Qt::CaseInsensitive) == 0;
}

}  // namespace ModGlobal
