// The item window's picture panel (PanelImagen) and what it asks of the
// window: the item's picture at the display, and "Quitar", which deletes
// the stored pictures only when the item is saved.
#include "itemwindow/frmtarmenosuper.h"

#include <QLabel>
#include <QLineEdit>

#include "data/ado.h"
#include "item/presentacionarticulo.h"

using namespace Qt::StringLiterals;

bool FrmTarmenoSuper::TieneImagen() const { return panelImagen_->TieneImagen(); }

void FrmTarmenoSuper::AsignarFoto(const QString& ruta) { panelImagen_->AsignarFoto(ruta); }

void FrmTarmenoSuper::cmdDescargar_Click() { panelImagen_->cmdDescargar_Click(); }

void FrmTarmenoSuper::CancelaDescarga() { panelImagen_->CancelaDescarga(); }

void FrmTarmenoSuper::MuestraImagenArticulo()
{
    CancelaDescarga();   // another item: the earlier one's download is not wanted
    if (!mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    AdoRecordset& rs = *mRsArticulo;
    auto columna = [&rs](const QString& nombre) -> QVariant {
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
                return rs.Fields(i).Value();
        return {};
    };
    LblMensaje->hide();
    const QVariant id = columna(u"IdArticulo"_s);
    // The pictures of this item are to be removed at the save: a repeated
    // display shows none; another item drops the request.
    if (mBorradoImagen.Pendiente()) {
        if (mCodigoImagenQuitada == PresentacionArticulo::TextoValor(id).trimmed()) {
            imglogo->clear();
            PicLogo->clear();
            if (QLineEdit* ruta = Txt(u"RutaImagen"_s))
                ruta->clear();
            return;
        }
        mBorradoImagen.Descarta();
        mCodigoImagenQuitada.clear();
    }
    panelImagen_->MuestraDeArticulo(columna(u"RutaImagen"_s), id);
}

void FrmTarmenoSuper::consultaCodigoPanel()
{
    mControlActivo = txtFields[0];
    ConsultaCampo();
}

void FrmTarmenoSuper::imagenQuitada(const QString& codigo)
{
    // The stored files go only when the item is saved.
    mBorradoImagen.Descarta();
    mBorradoImagen.Solicita(mRutaImagenes, codigo, 0);
    mCodigoImagenQuitada = codigo;
}
