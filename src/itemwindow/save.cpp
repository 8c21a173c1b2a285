// The save of the window's item: the fields and state of the window go to
// GrabacionArticulo, which builds the one statement list, runs it as one
// transaction and repeats it at the other databases of the company; the
// window adds what only it knows (the item it showed, the chosen currency,
// the list views loaded for the item) and, after a commit, removes the
// pictures "Quitar" left pending.  A deletion request clears the window.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/modelo/grabacionarticulo.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::GrabarArticulo()
{
    CamposVentana campos(*this);
    GrabacionArticulo::Entrada entrada;
    entrada.mostrado = mHayMostrado ? &mMostrado : nullptr;
    entrada.monedaVisible = !CmbMoneda->isHidden();
    const int moneda = CmbMoneda->currentIndex();
    if (moneda >= 0 && moneda < mMonedaCodigos.size())
        entrada.moneda = mMonedaCodigos[moneda];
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
    const bool baja = mBaja;
    const GrabacionArticulo::Resultado r = GrabacionArticulo::Graba(campos, *this, entrada);
    // The pictures removed with "Quitar" go once the item is saved.
    if (r.ejecutada)
        mBorradoImagen.Aplica();
    if (baja && r.construida)
        Inicializa();
}

void FrmTarmenoSuper::RecuerdaMostrado(bool moneda)
{
    const QString anterior = mMostrado.moneda;
    const int i = CmbMoneda->currentIndex();
    mMostrado = GrabacionArticulo::Recuerda(CamposVentana(*this),
                                            i >= 0 && i < mMonedaCodigos.size() ? mMonedaCodigos[i] : QString());
    if (!moneda)
        mMostrado.moneda = anterior;
    mHayMostrado = true;
}
