// The save of the window's item: the fields and state of the window go to
// GrabacionArticulo, which builds the one statement list, runs it as one
// transaction and repeats it at the other databases of the company; the
// window adds what only it knows (the item it showed, the chosen currency,
// the list views loaded for the item, a picture copied for the save) and,
// after a commit, puts the new picture in place and removes the pictures
// "Quitar" left pending.  A deletion request clears the window.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/modelo/grabacionarticulo.h"
#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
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
    // A picture chosen for the item is copied, with its thumbnails, under a
    // temporary folder of the picture store before the run, and takes its
    // place only after the commit: a failed save leaves the stored picture
    // as it was.
    std::unique_ptr<QTemporaryDir> preparada;
    const QString origen = Txt(u"RutaImagen"_s) ? Txt(u"RutaImagen"_s)->text().trimmed() : QString();
    const QString carpeta = RutaImagen::ResuelveRutaImagen(mRutaImagenes);
    const QString codigo = txtFields[0]->text().trimmed();
    if (mImagenModificada && TieneImagen() && !mBaja && !origen.isEmpty() && !carpeta.isEmpty() && !codigo.isEmpty()) {
        QDir().mkpath(carpeta);
        preparada = std::make_unique<QTemporaryDir>(Utilidades::AgregaBarra(carpeta) + u".grabando-XXXXXX"_s);
        QString provisoria;
        if (preparada->isValid()
            && ImagenesArticulo::GuardaImagenArticulo(preparada->path() + u'/', origen, codigo, 0, provisoria, true))
            entrada.rutaImagenGuardada = Utilidades::AgregaBarra(mRutaImagenes.trimmed())
                                         + ImagenesArticulo::NombreImagen(codigo, 0) + u".jpg"_s;
        else
            preparada.reset();
    }
    const bool baja = mBaja;
    // The points of sale the save could not reach are told once, in the
    // status bar, and not in a box per row or script.
    ModGruposEmp::AvisoReplicacion aviso;
    const GrabacionArticulo::Resultado r = GrabacionArticulo::Graba(campos, *this, entrada);
    if (r.ejecutada)
        aviso.MuestraEn(sbStatusBar);
    if (r.ejecutada && preparada) {
        // The item's earlier pictures give way to the new one.
        ImagenesArticulo::BorraImagenesArticulo(mRutaImagenes, codigo, 0);
        QDirIterator it(preparada->path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString destino = Utilidades::AgregaBarra(carpeta) + QDir(preparada->path()).relativeFilePath(f);
            QDir().mkpath(QFileInfo(destino).absolutePath());
            QFile::remove(destino);
            QFile::rename(f, destino);
        }
    }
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
