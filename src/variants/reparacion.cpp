// The repair of old colour, size and child codes, for administrators: its
// progress on the busy line, one transaction, the pictures renamed after.
#include "variants/frmarttalles.h"

#include <QPushButton>

#include "core/modglobal_cfg.h"
#include "platform/operador.h"
#include "replication/modgruposemp.h"
#include "session/modglobal_sesion.h"
#include "ui/msgboxtemporal.h"
#include "variants/renumeracion.h"

void frmArtTalles::muestraReparacion()
{
    CmdTumbeca->setVisible(ModGlobal::gEsAdministrador);
    CmdTumbeca->raise();
}

void frmArtTalles::Renumerar()
{
    // The window is loaded again at the end: changes not saved would go.
    if (mGrillaModificada
        && operador().msgBox(QStringLiteral("Hay cambios sin grabar. Desea continuar?"),
                             int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2),
                             QStringLiteral("Aviso"))
               != Msg::Yes)
        return;
    Renumeracion::Plan plan;
    const bool planeado = Renumeracion::planea(catalogo_, plan, [this](const QString& t) { mensaje(t); });
    mensaje(QString(), true);
    if (!planeado) {
        // A read that failed has been reported by the data layer.
        if (!plan.error.isEmpty())
            MsgBoxTemporal::MensajeTemporal(plan.error, 16, QStringLiteral("Aviso"), 0);
        return;
    }
    QString error, script;
    if (!Renumeracion::ejecuta(plan, &error, &script)) {
        MsgBoxTemporal::MensajeTemporal(error, 16, QStringLiteral("Aviso"), 0);
        return;
    }
    {
        ModGruposEmp::AvisoReplicacion aviso;
        Renumeracion::replica(script);
        muestraPendientes(aviso);
    }
    const QStringList fallidos = Renumeracion::renombraImagenes(plan, ModGlobal::Cfg(QStringLiteral("RutaImagenes")));
    if (!fallidos.isEmpty())
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("No se pudieron renombrar las imagenes:\n") + fallidos.join(u'\n'),
                                        16, QStringLiteral("Aviso"), 0);
    // The window shows the codes as they now are: a grid holding old codes
    // would write them back.
    Form_Load();
}
