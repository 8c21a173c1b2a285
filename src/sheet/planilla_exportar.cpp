// The sheet exported as an HTML table file (".xls"), and the catalogue:
// "Publicar Lista" starts the catalogue publishing program on catalogue 0,
// and CrearCatalogo (which no command calls) rebuilds that catalogue.
#include "sheet/frm_planillaedt.h"

#include <QPushButton>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/dialogo.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/sistema.h"
#include "session/cadenaparametros.h"
#include "session/datossesion.h"
#include "session/lanzador.h"
#include "sheet/catalogoplanilla.h"
#include "sheet/grabahtml.h"

using namespace Qt::StringLiterals;

namespace {
// The catalogue publishing program, beside this one.
const QString kPublicar = u"articulos-publicar"_s;
}  // namespace

void Frm_PlanillaEdt::ConectaExportar()
{
    connect(CmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdPublicar, &QPushButton::clicked, this, [this] { CmdPublicar_Click(); });
}

void Frm_PlanillaEdt::cmdExcel_Click()
{
    Dialogo d;
    d.Filtro = u"Ingrese un nombre|*.xls"_s;
    d.Titulo = u"Buscar Archivos"_s;
    d.MuestraGuardar();
    if (d.Cancelado || d.NombreArchivo.isEmpty())
        return;
    const QString ruta = GrabaHtml::NombreXls(d.NombreArchivo);
    QString error;
    if (!GrabaHtml::Graba(ruta, *mGrilla, windowTitle(), Sistema::CarpetaEjecutable(), &error)) {
        operador().msgBox(error, int(Msg::OkOnly) | Msg::Critical, u"Atención"_s);
        return;
    }
    if (operador().msgBox(u"Se ha creado la planilla: "_s + ruta + u"\n-Desea abrirla ahora?"_s,
                          int(Msg::Question) | Msg::YesNo, u"Atención"_s)
        == Msg::Yes)
        Sistema::Ejecuta(u"open"_s, ruta);
}

void Frm_PlanillaEdt::CmdPublicar_Click()
{
    // The program logs in as the operator of this session: the user logged
    // in here, whose password travels in its environment ("@Password="
    // stays empty on its command line).
    const DatosSesion d = Sesion::Datos();
    const QString cadena = u"@server="_s + d.servidor + u"; @dbname="_s + d.dbName + u";@usuario="_s
                           + d.usuarioLogeado + u"; @Password="_s + u"; @ParametroAdicional=0 |ModoCatalogo; "_s
                           + CadenaParametros::Marcador();
    QString error;
    if (ModGlobal::IniciaPrograma(kPublicar, {cadena}, CadenaParametros::EntornoClave(d.passwordUsuario), &error)
        == 0)
        ModGlobal::AvisaOpcionNoImplementada();
}

QString Frm_PlanillaEdt::CrearCatalogo()
{
    return CatalogoPlanilla::Crea(ModGlobal::gDB());
}
