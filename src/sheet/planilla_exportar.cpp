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
    GrabaHtml::Exporta(*mGrilla, windowTitle());
}

void Frm_PlanillaEdt::CmdPublicar_Click()
{
    // The program logs in as the operator of this session: the user logged
    // in here, whose password it reads from its standard input ("@Password="
    // stays empty on its command line).
    const DatosSesion d = Sesion::Datos();
    const QString cadena = u"@server="_s + d.servidor + u"; @dbname="_s + d.dbName + u";@usuario="_s
                           + d.usuarioLogeado + u"; @Password="_s + u"; @ParametroAdicional=0 |ModoCatalogo; "_s
                           + CadenaParametros::Marcador();
    QString error;
    if (ModGlobal::IniciaPrograma(kPublicar, {cadena}, CadenaParametros::TraspasoClave(d.passwordUsuario), &error)
        == 0)
        ModGlobal::AvisaOpcionNoImplementada();
}

QString Frm_PlanillaEdt::CrearCatalogo()
{
    return CatalogoPlanilla::Crea(ModGlobal::gDB());
}
