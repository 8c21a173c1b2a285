// The card's sizes, colours and sexes, and its item's size and colour
// variants outside a save: the copy of a stored item to them and their
// deletion, as one list of their own repeated at the points of sale.
#include "itemcard/frmtarmeno.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "itemcard/bajavariantes.h"
#include "itemwindow/ventanacomun.h"
#include "replication/modgruposemp.h"
#include "variants/copiavariantes.h"

using namespace Qt::StringLiterals;

void frmTarmeno::CargaTallesColores()
{
    VentanaComun::LlenaTallesColores(dpdTalle, dpdColor, dpdSexo, mTalles, mColores, mConfig.SincronizaPrecios);
}

void frmTarmeno::ActualizaTalleColor(bool modificacion)
{
    if (modificacion)
        mModificacion = true;
    const QString codigo = txtFields[0]->text();
    QStringList lista;
    if (mModificacion)
        lista << CopiaVariantes::Sentencias(ModGlobal::gDB(), codigo);
    if (mBaja)
        lista << BajaVariantes::Sentencias(ModGlobal::gDB(), codigo);
    if (lista.isEmpty())
        return;
    bool error = false;
    long nativo = 0;
    QString script, mensaje;
    ModGlobal::GActualizarDatoScript(lista, error, nativo, false, false, script, mensaje, true);
    mError = error;
    if (!error)
        ModGruposEmp::EjecutaGEmpresas(u"V_TARMENO"_s, script);
}
