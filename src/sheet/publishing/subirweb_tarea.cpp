// The scheduled task's frame ("&Crear Tarea Programada", "&Aceptar") and
// the shop cart's statement ("Campos del carrito").
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>

#include "core/modglobal_cfg.h"
#include "platform/archivoini.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/secreto.h"
#include "platform/sistema.h"
#include "session/cadenaparametros.h"
#include "session/datossesion.h"
#include "sheet/publishing/camposcarrito.h"
#include "sheet/publishing/frmcampossel.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/tareaprogramada.h"

namespace {

// articulos-publicar beside the running program.
QString rutaPublicador()
{
    // Built from the executable's own folder, so the path does not depend on the working directory
    // of whoever started the program; it becomes the first token of the unit's ExecStart.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("articulos-publicar"));
}

// The station's login for the unattended run: the unit holds no password.
void guardaAcceso(const QString& usuario, const QString& clave)
{
    // Both values go to the same [Publicar] section, the password through Secreto::Cifra. The
    // permissions set afterwards replace the whole set, so group and others lose any access they
    // had; the owner keeps the execute bit because a folder cannot be entered without it.
    ArchivoIni ini;
    ini.GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Publicar"), QStringLiteral("Usuario"), usuario);
    ini.GrabaIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Publicar"), QStringLiteral("Clave"),
                 Secreto::Cifra(clave));
    // The station folder is its owner's only.
    QFile::setPermissions(Sistema::CarpetaPrograma(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

// The preset name passes NombreValido, so the operator can accept it without typing. Each click
// puts it back, replacing a name typed before.
void FrmSubirWeb::cmdCrearTarea_Click()
{
    frmTareaProgramada->show();
    FijaAnchoTwips(kAnchoConTareaTwips);
    campo(QStringLiteral("Nombre"))->setText(QStringLiteral("CATALOGO"));
}

// Both checks come before anything is written, because the name becomes part of a file name and
// the catalogue part of the parameter string. After them the order is unit files, stored login,
// systemctl. A failure returns at once and undoes nothing: a failed enable leaves the files and
// the login in place, and another click writes them again.
void FrmSubirWeb::CmdAceptar_Click()
{
    const QString nombre = campo(QStringLiteral("Nombre"))->text().trimmed();
    if (!TareaProgramada::NombreValido(nombre)) {
        operador().msgBox(TareaProgramada::kNombreInvalido, int(Msg::OkOnly) | int(Msg::Exclamation),
                          QStringLiteral("Aviso"));
        return;
    }
    if (!TareaProgramada::CatalogoValido(campo(QStringLiteral("Parametros"))->text())) {
        operador().msgBox(TareaProgramada::kCatalogoInvalido, int(Msg::OkOnly) | int(Msg::Exclamation),
                          QStringLiteral("Aviso"));
        return;
    }
    const DatosSesion s = Sesion::Datos();
    TareaProgramada::Datos d;
    d.nombre = nombre;
    d.catalogo = campo(QStringLiteral("Parametros"))->text().trimmed();
    // Two users travel here: usuarioSql belongs to the connection, usuarioLogeado is the one who
    // logs in. They fill different keys of the parameter string and must not be swapped.
    d.servidor = s.servidor;
    d.base = s.dbName;
    d.usuario = s.usuarioSql;
    d.usuarioLogeado = s.usuarioLogeado;
    d.programa = rutaPublicador();
    d.carpetaEstacion = Sistema::CarpetaPrograma();
    QString error;
    if (!TareaProgramada::Escribe(d, &error)) {
        operador().msgBox(error, int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
        return;
    }
    // The user's own password, unless the session was handed over without it.
    const bool propia = !s.passwordUsuario.isEmpty() && s.passwordUsuario != CadenaParametros::PlaceholderClave();
    // Stored once both unit files are written, so a failed Escribe leaves the previous login as it
    // was.
    guardaAcceso(s.usuarioLogeado, propia ? s.passwordUsuario : s.passwordSql);
    // Each command must end well before the next; a failure is told with
    // its reason, and nothing is reported as done.
    for (const QStringList& argumentos : TareaProgramada::Comandos(nombre)) {
        const TareaProgramada::Salida r = TareaProgramada::ejecutor()(QStringLiteral("systemctl"), argumentos);
        // A command that never started keeps codigo at -1, and so does one that crashed; arranco
        // is what lets MensajeFallo tell the two apart.
        if (!r.arranco || r.codigo != 0) {
            operador().msgBox(TareaProgramada::MensajeFallo(nombre, argumentos, r, qEnvironmentVariable("USER")),
                              int(Msg::OkOnly) | int(Msg::Critical), Programa::titulo());
            return;
        }
    }
    // Reached when both commands returned 0. It confirms the registration, not that a publication
    // has run.
    operador().msgBox(QStringLiteral("Proceso ejecutado. Por favor verifique con systemctl --user list-timers la tarea ")
                          + nombre,
                      int(Msg::OkOnly), Programa::titulo());
}

void FrmSubirWeb::cmdCamposCarrito_Click()
{
    FrmCamposSel sel(this);
    sel.Form_Load();
    ModalRequest req{QStringLiteral("FrmCamposSel"), {}};
    // The callback holds sel by reference, so it must not outlive this method. The answer is read
    // from the dialog's own jAceptar and Consulta, not from the request.
    operador().runModal(req, [&sel](ModalRequest&) { return sel.exec(); });
    if (!sel.jAceptar)
        return;
    QString error;
    // A cancelled dialog has already returned, so the setting is touched after an acceptance
    // alone. The call gets the key's present value, trimmed, beside the new statement.
    if (!ModGlobal::GrabaCfg(CamposCarrito::kClave, ModGlobal::Cfg(CamposCarrito::kClave).trimmed(), sel.Consulta, false,
                             QStringLiteral("DATOS"), false, false, &error))
        operador().msgBox(QStringLiteral("No se grabaron los campos del carrito: ") + error,
                          int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
}
