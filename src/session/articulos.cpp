/*
 * Turns a parameter string and the preset flags into one showing of the item window. Stand-alone,
 * the path is services, flags, connection, rounding settings, window; an internal call skips the
 * connection and works on the caller's session. The namespace variables carry the caller's wishes
 * into Main, which does not reset them, so a flag or code set once still holds for the next call
 * in the process.
 */
#include "session/articulos.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_inicio.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/precios.h"
#include "ui/dll_display.h"
#include "lookup/lib_frmcons3.h"
#include "session/cadenaparametros.h"
#include "session/frmreconectar.h"
#include "session/lanzador.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"

namespace Articulos {

bool gLlamadaInterna = false;
bool gBorrador = false;
bool gLlamadaPrecios = false;
QString gCod;

namespace {
void leeRedondeo()
{
    gRedondeo = Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("RedondeoDecimalesArticulos")));
    gDecimales =
        float(Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("CantidadDecimalesArticulos"))).toDouble());
}
}  // namespace

void Main() { Main(QString()); }

void InstalaServicios()
{
    ModGlobal::InstalaModuloComun();
    // the windows the lower layers show
    frmReconectar::instala();
    // The look-up window starts sibling programs through the session's launcher.
    Lib_FrmCons3::lanzador() = [](const QString& comando, const QString& parametro) {
        // MenuExes is handed its own copies, and the process id stays here: the look-up window
        // learns nothing about the program started.
        QString c = comando, p = parametro;
        qint64 pid = 0;
        ModGlobal::MenuExes(c, p, pid);
    };
}

void Main(const QString& lineaComando)
{
    InstalaServicios();
    const QString linea = lineaComando.isEmpty() ? Ganchos::lineaComando()() : lineaComando;
    // Taken before the string is read: further down it tells a flag preset by a caller in this
    // process, which is accepted, from one that came only with the string, which is refused.
    const bool internaPrevia = gLlamadaInterna;
    if (!gLlamadaInterna)
        gLlamadaInterna = CadenaParametros::Bandera(linea, QStringLiteral("@LlamadaInterna"));
    if (!gBorrador)
        gBorrador = CadenaParametros::Bandera(linea, QStringLiteral("@Borrador"));
    if (!gLlamadaPrecios)
        gLlamadaPrecios = CadenaParametros::Bandera(linea, QStringLiteral("@LlamadaPrecios"));
    if (gCod.isEmpty())
        gCod = CadenaParametros::Valor(linea, QStringLiteral("@Cod"));

    if (gLlamadaInterna && !internaPrevia) {
        // A new process holds no session to work on.
        operador().msgBox(QStringLiteral("El parámetro @LlamadaInterna=1 sólo lo usan los programas de la "
                                         "suite que ya tienen una sesión abierta.\n"
                                         "Inicie el programa sin ese parámetro."),
                          Msg::OkOnly | Msg::Exclamation, Programa::titulo());
        Programa::Terminar(1);
    }

    Ganchos::LlamadaVentana v;
    if (!gLlamadaInterna) {
        QString cadena;
        ModGlobal::VerificaConexion(false, linea, cadena, 3);
        leeRedondeo();
        // Only the code goes into the call here; borrador and llamadaPrecios stay at the
        // structure's defaults even when the string set their flags.
        v.cod = gCod.trimmed();
        Ganchos::ventanaArticulos()(v);
        return;
    }
    leeRedondeo();
    v.interna = true;
    v.borrador = gBorrador;
    v.llamadaPrecios = gLlamadaPrecios;
    v.cod = gCod.trimmed();
    Ganchos::ventanaArticulos()(v);
}

}  // namespace Articulos
