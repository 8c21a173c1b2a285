// The save of the window's item: the fields and state of the window go to
// GrabacionArticulo, which builds the one statement list, runs it as one
// transaction and repeats it at the other databases of the company; the
// window adds what only it knows (the item it showed, the chosen currency,
// the list views loaded for the item, a picture copied for the save) and,
// after a commit, puts the new picture in place and removes the pictures
// "Quitar" left pending, and writes the purchase row "Crear" kept.  A
// deletion request clears the window.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/imagengrabacion.h"
#include "itemwindow/nuevalistacompras.h"
#include "item/grabacionarticulo.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::GrabarArticulo()
{
    CamposVentana campos(*this);
    GrabacionArticulo::Entrada entrada;
    entrada.mostrado = mHayMostrado ? &mMostrado : nullptr;
    entrada.monedaVisible = !CmbMoneda->isHidden();
    entrada.moneda = codigoMoneda();
    entrada.usuario = ModGlobal::gUsuarioLogeado;
    entrada.grillaVentas = !MSFlexGrid6->isHidden() && MSFlexGrid6->isEnabled();
    // Only views loaded for the item being saved speak for it.
    ListasPrecios::Filas compras, ventas;
    const QString articulo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    if (mListasCargadas && !mListasDe.isEmpty() && articulo.compare(mListasDe, Qt::CaseInsensitive) == 0) {
        compras = FilasLista(LvwCompras);
        ventas = FilasLista(LvwVentas);
        entrada.compras = &compras;
        entrada.ventas = &ventas;
    }
    // A picture chosen for the item is stored with the save.
    const QString origen = Txt(u"RutaImagen"_s) ? Txt(u"RutaImagen"_s)->text().trimmed() : QString();
    const QString codigo = txtFields[0]->text().trimmed();
    ImagenGrabacion imagen(mRutaImagenes, codigo);
    if (mImagenModificada && TieneImagen() && !mBaja && imagen.Prepara(origen))
        entrada.rutaImagenGuardada = imagen.rutaGuardada();
    // The points of sale the save could not reach are told once, in the
    // status bar, and not in a box per row or script.
    ModGruposEmp::AvisoReplicacion aviso;
    const bool baja = mBaja;
    const GrabacionArticulo::Resultado r = GrabacionArticulo::Graba(campos, *this, entrada);
    if (r.ejecutada)
        aviso.MuestraEn(sbStatusBar);
    // A deleted item's pictures go with it: a later item given the same
    // code must not find them as its own.
    if (r.borrado)
        imagen.QuitaAlGrabar();
    imagen.TrasGrabar(r.ejecutada);
    // The pictures removed with "Quitar" go once the item is saved.
    if (r.ejecutada)
        mBorradoImagen.Aplica();
    // "Crear" of "Nueva Lista de Compras": its row once the item is stored.
    NuevaListaCompras::TrasGrabar(*this, r.ejecutada, baja, codigo, sbStatusBar);
}

void FrmTarmenoSuper::RecuerdaMostrado(bool moneda)
{
    const QString anterior = mMostrado.moneda;
    mMostrado = GrabacionArticulo::Recuerda(CamposVentana(*this), codigoMoneda());
    if (!moneda)
        mMostrado.moneda = anterior;
    mHayMostrado = true;
}
