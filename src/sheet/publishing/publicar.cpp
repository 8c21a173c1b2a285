/*
 * Starts the catalogue publishing window and carries the runs that nobody attends. Main decides
 * from the executable's name and the parameter string whether a run is unattended; if so, it swaps
 * the operator and completes the string with the stored password before the window loads. The open
 * window is held in one shared pointer, which Main sets and TerminaDesatendido reads to hide it.
 * EnviaTodasLasTablas works without that window: it connects to the store, sends the tables and
 * turns the result into a log line and an exit code.
 */
#include "sheet/publishing/publicar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <memory>

#include "core/modglobal.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/cadenaparametros.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "sheet/publishing/configuracionweb.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/modoscarga.h"
#include "sheet/publishing/operadordesatendido.h"
#include "sheet/publishing/qolmysql.h"
#include "ui/dll_display.h"

namespace Publicar {

namespace {

QPointer<FrmSubirWeb>& ventana()
{
    // The window deletes itself on close, and QPointer then turns null, so actual() never returns
    // a dangling pointer.
    static QPointer<FrmSubirWeb> w;
    return w;
}

// The user a parameter string logs in: @UsuarioLogeado, else @Usuario.
QString quienEntra(const QString& linea)
{
    const QString logeado = CadenaParametros::Valor(linea, QStringLiteral("@UsuarioLogeado"));
    return logeado.isEmpty() ? CadenaParametros::Valor(linea, QStringLiteral("@Usuario")) : logeado;
}

}  // namespace

QString ConAccesoGuardado(const QString& linea)
{
    // A password already in the string or the environment wins, and the stored login is not even
    // read.
    if (!CadenaParametros::Valor(linea, QStringLiteral("@Password")).isEmpty()
        || !qEnvironmentVariableIsEmpty("ARTICULOS_CLAVE"))
        return linea;
    const QString usuario = Ajustes::Lee(QStringLiteral("Publicar"), QStringLiteral("Usuario"), QString());
    const QString clave = Ajustes::LeeSecreto(QStringLiteral("Publicar"), QStringLiteral("Clave"), QString());
    // Only the stored user's own password, and only one the string can carry.
    if (usuario.isEmpty() || clave.isEmpty() || clave.contains(QLatin1Char(';'))
        || usuario.compare(quienEntra(linea), Qt::CaseInsensitive) != 0)
        return linea;
    // Matches a password entry without a value, such as "@Password=;" or "@password ;". It is
    // filled in place; a string with no such entry gets a new one at its end.
    static const QRegularExpression entrada(QStringLiteral("@Password\\s*=?\\s*;"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString r = linea;
    if (r.contains(entrada))
        r.replace(entrada, QStringLiteral("@Password=") + clave + QLatin1Char(';'));
    else
        r += QStringLiteral(";@Password=") + clave + QLatin1Char(';');
    return r;
}

std::function<QString()>& nombreEjecutable()
{
    static std::function<QString()> f = [] {
        // completeBaseName drops only the last extension: "articulos-publicar.exe" gives
        // "articulos-publicar".
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    };
    return f;
}

bool EsCargador()
{
    return nombreEjecutable()().compare(QLatin1String("articulos-publicar"), Qt::CaseInsensitive) == 0;
}

FrmSubirWeb* Main(const QString& lineaComando)
{
    Articulos::InstalaServicios();
    // Nobody answers the messages of an unattended run: from its first
    // step (the connection) they go to the log.
    QString linea = lineaComando.isEmpty() ? Ganchos::lineaComando()() : lineaComando;
    const bool desatendido =
        EsCargador() && ModosCarga::EsDesatendido(CadenaParametros::Valor(linea, QStringLiteral("@ParametroAdicional")));
    if (desatendido) {
        setOperador(std::make_shared<OperadorDesatendido>());
        linea = ConAccesoGuardado(linea);
    }

    auto* w = new FrmSubirWeb;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // An attended window gets the argument as it came, even empty; only an unattended one gets the
    // resolved string, which may now hold the password.
    w->mLineaComando = desatendido ? linea : lineaComando;
    // Set before Form_Load, because an unattended run can end inside the load and
    // TerminaDesatendido finds the window through actual().
    ventana() = w;
    w->Form_Load();
    w->show();
    w->activateWindow();
    return w;
}

FrmSubirWeb* actual() { return ventana(); }

int EnviaTodasLasTablas()
{
    const QString titulo = QStringLiteral("Envio de todas las tablas a la tienda en linea: ");
    // The same connection as the catalogue's run, password included.
    const ConfiguracionWeb::DatosTienda t = ConfiguracionWeb::LeeDatosTienda(ModGlobal::gDB());
    const QString servidor = t.server.trimmed();
    if (servidor.isEmpty()) {
        Registra(titulo + QStringLiteral("no hay una fila de la tienda (puerto 3306) con servidor en V_TA_TPV."));
        return 1;
    }
    if (!QOLMySQL::ConectaMySQL(servidor, t.dbname.trimmed(), t.usuario.trimmed(), t.password.trimmed())) {
        Registra(titulo + QStringLiteral("no se pudo conectar con ") + servidor + QStringLiteral("."));
        return 1;
    }
    QString lista;
    // Empty catalogue and mode select the all-tables run, which fills the empty `lista` from the
    // configuration.
    const QOLMySQL::Resultado r = QOLMySQL::EnviaInformacionWeb(QString(), nullptr, QString(), 0, lista);
    // With an empty mode the upload leaves its busy window open, so it is closed here for every
    // outcome.
    ModGlobal::gDisplay().CartelCerrar();
    QStringList enviadas;
    // Guardadas() is 0 for a table that did not commit: 40 rows sent and then undone are logged as
    // 0.
    for (const QOLMySQL::ResultadoTabla& t : r.tablas)
        enviadas << t.tabla + QLatin1Char(' ') + QString::number(t.Guardadas());
    QString estado;
    switch (r.fin) {
    case QOLMySQL::Resultado::Completa: estado = QStringLiteral("completo"); break;
    case QOLMySQL::Resultado::Cancelada: estado = QStringLiteral("cancelado"); break;
    case QOLMySQL::Resultado::Abandonada: estado = QStringLiteral("interrumpido por un error"); break;
    }
    QString linea = titulo + estado + QStringLiteral(" (") + enviadas.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QStringList fallas = r.Fallas();
    if (!fallas.isEmpty())
        linea += QStringLiteral("; rechazos: ") + fallas.join(QStringLiteral("; "));
    Registra(linea);
    // A cancelled run with no refusals logs no "rechazos" but still returns 1, since sinFallas()
    // also requires a complete run and every table confirmed.
    return r.sinFallas() ? 0 : 1;
}

void TerminaDesatendido(const QString& catalogo, bool publicado, const QString& detalle)
{
    // `detalle` replaces only the default text; the exit code follows `publicado` alone. Catalogue
    // " 12 " published without detail logs "Catalogo 12: publicado."
    Registra(QStringLiteral("Catalogo ") + catalogo.trimmed() + QStringLiteral(": ")
             + (detalle.isEmpty() ? (publicado ? QStringLiteral("publicado.") : QStringLiteral("no se publico."))
                                  : detalle));
    if (FrmSubirWeb* w = actual())
        w->hide();
    ModGlobal::FinDeSesion();
    Programa::Terminar(publicado ? 0 : 1);
}

}  // namespace Publicar
