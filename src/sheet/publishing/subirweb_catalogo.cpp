// The catalogue's rows, built before they are published.
#include <QCheckBox>
#include <QLabel>

#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "sheet/publishing/constructorcatalogo.h"
#include "sheet/publishing/frmsubirweb.h"
#include "ui/dll_display.h"

// Builds the rows of the current catalogue behind a waiting notice and tells the caller whether
// publishing can go on. The builder calls back with a code, which the notice shows; if the
// operator cancels there, the callback returns false. A complete or empty result returns true, a
// cancelled or failed one false.
bool FrmSubirWeb::CrearCatalogo()
{
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(QStringLiteral("Preparando informacion"), true);
    const ConstructorCatalogo::Resultado r = ConstructorCatalogo::Construye(
        ModGlobal::gDB(), catalogo, chkIgnorarPrecio->isChecked(), [&cartel](const QString& codigo) {
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, codigo, QStringLiteral("Espere por favor"));
            return !cancelado;
        });
    switch (r.fin) {
    case ConstructorCatalogo::Resultado::Completo:
        lblTitulo->setText(r.titulo);
        cartel.CartelCerrar();
        return true;
    // An empty catalogue is not a failure, but the window's title stays as it was.
    case ConstructorCatalogo::Resultado::Vacio:
        cartel.CartelCerrar();
        return true;
    case ConstructorCatalogo::Resultado::Cancelado:
        // The caller opens its next notice over this one.
        return false;
    case ConstructorCatalogo::Resultado::Fallido:
        break;
    }
    // Closed before the message box, so that the notice does not remain behind it.
    cartel.CartelCerrar();
    operador().msgBox(QStringLiteral("No se pudo preparar el catalogo ") + catalogo.trimmed() + QStringLiteral(": ")
                          + r.error,
                      int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("Aviso"));
    return false;
}
