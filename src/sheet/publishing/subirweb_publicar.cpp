// "PUBLICAR" and "PUBLICAR TODO": the command's steps (comandopublicar.h)
// over this window, and what the window does with the outcome.
#include <QLineEdit>

#include "session/lanzador.h"
#include "sheet/publishing/frmsubirweb.h"
#include "ui/dll_display.h"
#include "ui/estilos.h"

ComandoPublicar::Resultado FrmSubirWeb::Publica()
{
    ComandoPublicar c(*this, catalogo, mPublicarTodo, mAutomatico, mEsDesdeCatalogo);
    c.Server = Server;
    c.Dbname = Dbname;
    c.User = User;
    c.Pass = Pass;
    const ComandoPublicar::Resultado r = c.Ejecuta();
    Server = c.Server;
    Dbname = c.Dbname;
    User = c.User;
    Pass = c.Pass;
    mPublicado = r.completo();
    mResumenPublicacion = r.Resumen();
    // Only a command that reached its end forgets "PUBLICAR TODO".
    if (r.fin == ComandoPublicar::Resultado::Enviado || r.fin == ComandoPublicar::Resultado::SinTienda) {
        // The unattended run's end (with its exit code) is the load's.
        if (!mAutomatico && !txtLink->text().trimmed().isEmpty()) {
            ModGlobal::EjecutaPrograma(txtLink->text(), true);
            ModGlobal::AplicaEstiloFormulario(this, true, -1);
        }
        mPublicarTodo = false;
    }
    return r;
}

void FrmSubirWeb::CmdPublicar_Click() { Publica(); }

void FrmSubirWeb::cmdPublicarTodo_Click()
{
    mPublicarTodo = true;
    CmdPublicar_Click();
}

void FrmSubirWeb::LimpiaEnlace() { txtLink->clear(); }

QString FrmSubirWeb::GeneraEnlace()
{
    GeneraLink(false);
    return txtLink->text();
}
