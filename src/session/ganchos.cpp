#include "session/ganchos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QtDebug>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/cp1252.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "session/basesauxiliares.h"
#include "session/cadenaparametros.h"
#include "session/datossesion.h"
#include "session/modglobal_sesion.h"

namespace {

// The main window until the item window takes its place.
class VentanaPrincipal : public QMainWindow {
public:
    VentanaPrincipal()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("VentanaPrincipal"));
        const DB_Dll& db = ModGlobal::gDB();
        setWindowTitle(QStringLiteral("%1 - %2").arg(Programa::titulo(), db.gDBName));
        auto* label = new QLabel(QStringLiteral("Conectado a la base %1 (%2) como %3")
                                     .arg(db.gDBName, db.gServidor, ModGlobal::gUsuarioLogeado));
        label->setObjectName(QStringLiteral("lblConexion"));
        label->setMargin(24);
        setCentralWidget(label);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ModGlobal::FinDeSesion();
        e->accept();
        QCoreApplication::quit();
    }
};

QString defCfg(const QString&, const QString&, const QString&) { return QStringLiteral(" "); }

void defRegistraError(const QString& rutina, const QString& descripcion)
{
    qWarning().noquote() << rutina << ":" << descripcion;
    const QString linea = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char('\t')
        + rutina + QLatin1Char('\t') + QString(descripcion).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Cp1252::appendLine(QDir(Sistema::CarpetaPrograma()).filePath(QStringLiteral("errores.log")), linea);
}

void defRegistraAccion(const QString& tc, const QString& idComprobante, const QString& complemento,
                       const QString& tipoAccion, const QString& systemUser, const QString& cuenta,
                       bool)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString sql = QStringLiteral(
        "INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, "
        "Usuario, PC, SYSTEMUSER, Proceso, Cuenta) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)")
        .arg(DB_Dll::SQLValue(tc), DB_Dll::SQLValue(idComprobante),
             QString::number(complemento.trimmed().toInt()), DB_Dll::SQLValue(tipoAccion),
             DB_Dll::SQLValue(ModGlobal::AhoraSql()),
             DB_Dll::SQLValue(ModGlobal::gUsuarioLogeado.trimmed().left(50)),
             DB_Dll::SQLValue(Sistema::NombrePC().left(50)), DB_Dll::SQLValue(systemUser),
             DB_Dll::SQLValue(Programa::nombreProceso()))
        .arg(DB_Dll::SQLValue(cuenta));
    try {
        db.gCnn().Execute(sql);
    } catch (const std::exception& e) {
        Ganchos::registraError()(QStringLiteral("RegistraAccionComprobante"), QString::fromUtf8(e.what()));
    }
}

QString defCfgVL(const QString& clave)
{
    try {
        DB_Dll& vl = ModGlobal::gDBVL();
        if (!vl.gOpenFlag)
            return QStringLiteral(" ");
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = %1").arg(DB_Dll::SQLValue(clave)),
                &vl.gCnn(), 0, 1);
        if (rs.EOF_())
            return QStringLiteral(" ");
        return rs.value(0).toString();
    } catch (const std::exception&) {
        return QStringLiteral(" ");
    }
}

void defGrabaCfgVL(const QString& clave, const QString& valor, const QString& grupo)
{
    try {
        DB_Dll& vl = ModGlobal::gDBVL();
        if (!vl.gOpenFlag)
            return;
        AdoConnection& cn = vl.gCnn();
        const QString donde = QStringLiteral(" WHERE CLAVE = %1").arg(DB_Dll::SQLValue(clave));
        long n = 0;
        cn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = %1, GRUPO = %2")
                       .arg(DB_Dll::SQLValue(valor.trimmed()), DB_Dll::SQLValue(grupo)) + donde, &n);
        if (n == 0)
            cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio)"
                                      " VALUES (%1, %2, %3, '', 0)")
                           .arg(DB_Dll::SQLValue(clave), DB_Dll::SQLValue(grupo), DB_Dll::SQLValue(valor.trimmed())));
    } catch (const std::exception& e) {
        Ganchos::registraError()(QStringLiteral("GrabaCfgVL"), QString::fromUtf8(e.what()));
    }
}

bool defTraspaso()
{
    const QString valor = ArchivoIni().LeeIni(
        QStringLiteral("Kestrum.INI"),
        ModGlobal::SeccionEstacion(Sistema::NombrePC(), Sistema::UsuarioWindows()),
        QStringLiteral("PermiteTraspasoClave"), QStringLiteral("0"));
    return valor.trimmed() == QLatin1String("1");
}

QString defLinea()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return CadenaParametros::DesdeArgumentos(args);
}

void defVentana(const Ganchos::LlamadaVentana& v)
{
    if (v.interna) {
        operador().msgBox(QStringLiteral("La ventana de artículos no está disponible en esta versión."),
                          Msg::Information, Programa::titulo());
        return;
    }
    auto* w = new VentanaPrincipal;
    w->show();
}

}  // namespace

namespace Ganchos {

Cfg& cfg()
{
    static Cfg f = defCfg;
    return f;
}
RegistraError& registraError()
{
    static RegistraError f = defRegistraError;
    return f;
}
std::function<void()>& verificaConexionVL()
{
    static std::function<void()> f = ModGlobal::VerificaConexionVL;
    return f;
}
std::function<QString(const QString&)>& cfgVL()
{
    static std::function<QString(const QString&)> f = defCfgVL;
    return f;
}
std::function<void(const QString&, const QString&, const QString&)>& grabaCfgVL()
{
    static std::function<void(const QString&, const QString&, const QString&)> f = defGrabaCfgVL;
    return f;
}
std::function<void()>& cfgMasUsadas()
{
    static std::function<void()> f = [] {};
    return f;
}
RegistraAccion& registraAccionComprobante()
{
    static RegistraAccion f = defRegistraAccion;
    return f;
}
std::function<bool()>& permiteTraspasoClave()
{
    static std::function<bool()> f = defTraspaso;
    return f;
}
std::function<QString()>& lineaComando()
{
    static std::function<QString()> f = defLinea;
    return f;
}
std::function<void(const LlamadaVentana&)>& ventanaArticulos()
{
    static std::function<void(const LlamadaVentana&)> f = defVentana;
    return f;
}

void restablece()
{
    cfg() = defCfg;
    registraError() = defRegistraError;
    verificaConexionVL() = ModGlobal::VerificaConexionVL;
    cfgVL() = defCfgVL;
    grabaCfgVL() = defGrabaCfgVL;
    cfgMasUsadas() = [] {};
    registraAccionComprobante() = defRegistraAccion;
    permiteTraspasoClave() = defTraspaso;
    lineaComando() = defLinea;
    ventanaArticulos() = defVentana;
}

}  // namespace Ganchos
