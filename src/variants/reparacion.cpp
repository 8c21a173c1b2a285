// The repair of old colour, size and child codes, for administrators: its
// progress on the busy line, one transaction, the pictures renamed after.
#include "variants/frmarttalles.h"

#include <QPushButton>

#include "core/modglobal_cfg.h"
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
    Renumeracion::Plan plan;
    const bool planeado = Renumeracion::planea(catalogo_, plan, [this](const QString& t) { mensaje(t); });
    mensaje(QString(), true);
    if (!planeado) {
        // A read that failed has been reported by the data layer.
        if (!plan.error.isEmpty())
            MsgBoxTemporal::MensajeTemporal(plan.error, 16, QStringLiteral("Aviso"), 0);
        return;
    }
    QString error;
    if (!Renumeracion::ejecuta(plan, &error)) {
        MsgBoxTemporal::MensajeTemporal(error, 16, QStringLiteral("Aviso"), 0);
        return;
    }
    const QStringList fallidos = Renumeracion::renombraImagenes(plan, ModGlobal::Cfg(QStringLiteral("RutaImagenes")));
    if (!fallidos.isEmpty())
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("No se pudieron renombrar las imagenes:\n") + fallidos.join(u'\n'),
                                        16, QStringLiteral("Aviso"), 0);
    // The window shows the codes as they now are: a grid holding old codes
    // would write them back.
    Form_Load();
}
