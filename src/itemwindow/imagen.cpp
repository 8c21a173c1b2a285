// The picture panel on the right of the item window: the item's picture
// shown fitted, and the operations on it (pick a file, paste, remove, copy
// to other items, download by barcode, web search, look-up with pictures,
// publish to the web shop, viewer).  Every picture folder is the configured
// one made a full path; file names made from codes stay inside it.
#include "itemwindow/frmtarmenosuper.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QThreadPool>

#include "core/modglobal.h"
#include "platform/archivoseguro.h"
#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmimgnew.h"
#include "itemwindow/modelo/consultaconimagenes.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "media/descargaimagen.h"
#include "media/foto.h"
#include "media/imagenesarticulo.h"
#include "media/modimagenesac.h"
#include "media/procesaftp.h"
#include "platform/dialogo.h"
#include "replication/modgruposemp.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "session/modglobal_sesion.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAviso = u"Aviso al operador!!!"_s;
const QString kRutaImagenesDefecto = u"Imagenes\\ImagenesWeb\\"_s;

// The resolved picture folder, ending in "/"; "" when none is configured.
QString CarpetaImagenes(const QString& configurada)
{
    QString c = RutaImagen::ResuelveRutaImagen(configurada);
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

QImage LeeImagen(const QString& ruta, QString* error = nullptr)
{
    return ArchivoSeguro::leeImagen(ruta, error);
}

// A double click on the picture box opens the viewer.
class DobleClic : public QObject {
public:
    DobleClic(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        f_();
        return true;
    }

private:
    std::function<void()> f_;
};

// The download's status over the foot of the picture box.
void Aviso(QLabel* mensaje, const QLabel* caja, const QString& texto)
{
    mensaje->setText(texto);
    mensaje->setWordWrap(true);
    mensaje->setAlignment(Qt::AlignCenter);
    mensaje->setGeometry(caja->x(), caja->y() + caja->height() - 34, caja->width(), 34);
    mensaje->show();
    mensaje->raise();
}

}  // namespace

bool FrmTarmenoSuper::TieneImagen() const
{
    return !imglogo->pixmap().isNull();
}

void FrmTarmenoSuper::ConectaImagen()
{
    auto boton = [this](const char* nombre) { return findChild<QPushButton*>(QString::fromLatin1(nombre)); };
    const std::pair<const char*, void (FrmTarmenoSuper::*)()> botones[] = {
        {"CmdPegar", &FrmTarmenoSuper::cmdPegar_Click},
        {"CmdBuscar", &FrmTarmenoSuper::CmdBuscar_Click},
        {"CmdAbrir", &FrmTarmenoSuper::CmdAbrir_Click},
        {"cmdQuitar", &FrmTarmenoSuper::cmdQuitar_Click},
        {"cmdCopiarImagen", &FrmTarmenoSuper::cmdCopiarImagen_Click},
        {"CmdGoogle", &FrmTarmenoSuper::CmdGoogle_Click},
        {"cmdDescargar", &FrmTarmenoSuper::cmdDescargar_Click},
        {"CmdSubirWeb", &FrmTarmenoSuper::CmdSubirWeb_Click},
        {"CmdImagenes", &FrmTarmenoSuper::CmdImagenes_Click},
    };
    for (const auto& [nombre, metodo] : botones)
        if (QPushButton* b = boton(nombre))
            connect(b, &QPushButton::clicked, this, [this, m = metodo] { (this->*m)(); });
    PicLogo->installEventFilter(new DobleClic(PicLogo, [this] { imglogo_DblClick(); }));
    // Enter, or leaving the box after a change.
    connect(txtCodigoBarra, &QLineEdit::editingFinished, this, [this] { txtCodigoBarra_LostFocus(); });
}

void FrmTarmenoSuper::AsignarFoto(const QString& ruta)
{
    Foto::AsignarFoto(ruta, imglogo, PicLogo);
}

void FrmTarmenoSuper::Escalar_Imagen(const QImage& imagen, QLabel* caja)
{
    Foto::Escalar_Imagen(imagen, caja);
}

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
    QLineEdit* ruta = Txt(u"RutaImagen"_s);
    // The pictures of this item are to be removed at the save: a repeated
    // display shows none; another item drops the request.
    if (mBorradoImagen.Pendiente()) {
        if (mCodigoImagenQuitada == PresentacionArticulo::TextoValor(id).trimmed()) {
            imglogo->clear();
            PicLogo->clear();
            if (ruta)
                ruta->clear();
            return;
        }
        mBorradoImagen.Descarta();
        mCodigoImagenQuitada.clear();
    }
    const PresentacionArticulo::EleccionImagen e =
        PresentacionArticulo::EligeImagen(columna(u"RutaImagen"_s), id, CarpetaImagenes(mRutaImagenes),
                                          [](const QString& f) { return ModGlobal::ExisteArchivo(f); });
    if (e.archivo.isEmpty()) {
        imglogo->clear();
        PicLogo->clear();
        return;
    }
    AsignarFoto(e.archivo);
    if (e.ponerRuta && ruta)
        ruta->setText(e.archivo);
}

void FrmTarmenoSuper::CmdBuscar_Click()
{
    Dialogo d;
    d.Filtro = u"Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Jpeg;*.Gif;*.Png;*.ico"_s;
    d.Titulo = u"Buscar Archivos"_s;
    d.MuestraAbrir();
    const QString ruta = d.NombreArchivo.trimmed();
    if (d.Cancelado || ruta.isEmpty())
        return;
    if (QLineEdit* t = Txt(u"RutaImagen"_s))
        t->setText(ruta);
    AsignarFoto(ruta);
    mImagenModificada = true;
    // A new picture replaces a removal asked for earlier.
    mBorradoImagen.Descarta();
    subeImagenWeb();
}

void FrmTarmenoSuper::cmdPegar_Click()
{
    const QImage i = QGuiApplication::clipboard()->image();
    if (i.isNull()) {
        operador().msgBox(u"El portapapeles no contiene una imagen."_s, Msg::Exclamation, kAviso);
        return;
    }
    const QString carpeta = CarpetaImagenes(mRutaImagenes);
    const QString codigo = txtFields[0]->text().trimmed();
    if (carpeta.isEmpty() || codigo.isEmpty()) {
        operador().msgBox(u"Para pegar una imagen debe informar el código del artículo y la carpeta de imágenes."_s,
                          Msg::Exclamation, kAviso);
        return;
    }
    mImagenModificada = true;
    const QString destino = carpeta + u"TMP_"_s + RutaImagen::NormalizaNombreImagen(codigo) + u".jpg"_s;
    QDir().mkpath(carpeta);
    if (!ArchivoSeguro::guardaImagen(i.convertToFormat(QImage::Format_RGB32), destino, "JPEG", 92)) {
        operador().msgBox(u"No se pudo guardar la imagen "_s + destino, Msg::Critical, kAviso);
        return;
    }
    if (QLineEdit* t = Txt(u"RutaImagen"_s))
        t->setText(destino);
    const QImage guardada = LeeImagen(destino);
    imglogo->setPixmap(QPixmap::fromImage(guardada));
    imglogo->setToolTip(destino);
    Escalar_Imagen(guardada, PicLogo);
    mBorradoImagen.Descarta();
    subeImagenWeb();
}

void FrmTarmenoSuper::cmdQuitar_Click()
{
    imglogo->clear();
    PicLogo->clear();
    if (QLineEdit* t = Txt(u"RutaImagen"_s))
        t->clear();
    const QString codigo = txtFields[0]->text().trimmed();
    if (codigo.isEmpty())
        return;
    // The stored files go only when the item is saved.
    mBorradoImagen.Descarta();
    mBorradoImagen.Solicita(mRutaImagenes, codigo, 0);
    mCodigoImagenQuitada = codigo;
}

void FrmTarmenoSuper::cmdCopiarImagen_Click()
{
    const QString ruta = Txt(u"RutaImagen"_s) ? Txt(u"RutaImagen"_s)->text().trimmed() : QString();
    ModGruposEmp::AvisoReplicacion aviso;
    if (auto& f = copiaImagenArticulos())
        f(*this, ruta, mRutaImagenes, txtFields[0]->text().trimmed());
    aviso.MuestraEn(sbStatusBar);
}

std::function<void(FrmTarmenoSuper&, const QString&, const QString&, const QString&)>&
FrmTarmenoSuper::copiaImagenArticulos()
{
    static std::function<void(FrmTarmenoSuper&, const QString&, const QString&, const QString&)> f =
        [](FrmTarmenoSuper&, const QString& ruta, const QString& raiz, const QString& id) {
            QString origen = ruta;
            ImagenesArticulo::CopiaImagenArticulos(
                origen, raiz, id,
                [](const QString& sql, const QString& campo) -> std::optional<QVariantList> {
                    Lib_ClsCons3& c = ModGlobal::gConsulta();
                    c.Checks = true;
                    c.CampoDevuelto = campo;
                    QString s = sql;
                    c.ConsultaSearch(s);
                    c.Checks = false;
                    return c.Valores;
                },
                [](const QString& tabla, int operacion, const QString& clave) {
                    QString t = tabla;
                    ModGruposEmp::ActualizaGEmpresas(t, operacion, clave, QString(), QString(), QString(), QString(),
                                                     QString(), QString(), QString(), false);
                });
        };
    return f;
}

// A finished download on the panel: its message, and the picture when one
// was stored.
void FrmTarmenoSuper::aplicaDescarga(FrmTarmenoSuper& w, const DescargaImagen::Resultado& r)
{
    Aviso(w.LblMensaje, w.PicLogo, r.mensaje);
    if (!r.ok)
        return;
    const QImage i = LeeImagen(r.ruta);
    w.imglogo->setPixmap(QPixmap::fromImage(i));
    w.imglogo->setToolTip(r.ruta);
    w.Escalar_Imagen(i, w.PicLogo);
    if (QLineEdit* t = w.Txt(u"RutaImagen"_s))
        t->setText(r.ruta);
    // The downloaded file is the item's picture now: a removal asked for
    // earlier would delete it at the save.
    w.mBorradoImagen.Descarta();
}

void FrmTarmenoSuper::cmdDescargar_Click()
{
    if (mGrabando)
        return;
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    QLineEdit* barra = Txt(u"CodigoBarra"_s);
    QString bc = barra ? barra->text() : QString();
    if (bc.trimmed().isEmpty())
        bc = operador().inputBox(u"Ingrese el codigo de barras"_s, u"Codigo de Barra"_s).value_or(QString());
    bc = bc.trimmed();
    if (bc.isEmpty()) {
        Aviso(LblMensaje, PicLogo, u"para descargar la imagen debe informar el codigo de barras..."_s);
        return;
    }
    if (barra && barra->text() != bc)
        barra->setText(bc);
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    LblMensaje->repaint();
    CancelaDescarga();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DescargaImagen::Resultado r = DescargaImagen::Descarga(
        DescargaImagen::ServidorImagenes(), bc, txtFields[0]->text().trimmed(), CarpetaImagenes(mRutaImagenes));
    QApplication::restoreOverrideCursor();
    aplicaDescarga(*this, r);
}

void FrmTarmenoSuper::CancelaDescarga()
{
    if (mDescargaCancelada)
        mDescargaCancelada->store(true);
    mDescargaCancelada.reset();
}

void FrmTarmenoSuper::DescargaAutomatica()
{
    QLineEdit* barra = Txt(u"CodigoBarra"_s);
    const QString bc = barra ? barra->text().trimmed() : QString();
    if (mGrabando)
        return;
    if (bc.isEmpty()) {   // the operator is asked for it, as the button does
        cmdDescargar_Click();
        return;
    }
    CancelaDescarga();
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    auto cancelada = std::make_shared<std::atomic<bool>>(false);
    mDescargaCancelada = cancelada;
    const QString base = DescargaImagen::ServidorImagenes();
    const QString id = txtFields[0]->text().trimmed();
    const QString carpeta = CarpetaImagenes(mRutaImagenes);
    QPointer<FrmTarmenoSuper> ventana(this);
    QThreadPool::globalInstance()->start([=] {
        const DescargaImagen::Resultado r = DescargaImagen::Descarga(base, bc, id, carpeta, cancelada.get());
        QMetaObject::invokeMethod(
            qApp,
            [=] {
                // only the newest request of a window still showing its item
                if (!ventana || cancelada->load() || ventana->mDescargaCancelada != cancelada)
                    return;
                ventana->mDescargaCancelada.reset();
                aplicaDescarga(*ventana, r);
            },
            Qt::QueuedConnection);
    });
}

void FrmTarmenoSuper::CmdGoogle_Click()
{
    QLineEdit* d = Txt(u"Descripcion"_s);
    Sistema::Ejecuta(u"open"_s,
                     DescargaImagen::DireccionBusqueda(DescargaImagen::BuscadorWeb(), d ? d->text() : QString()));
}

void FrmTarmenoSuper::CmdImagenes_Click()
{
    // The look-up answers into the code box.
    mControlActivo = txtFields[0];
    const ConsultaConImagenes conImagenes(ModGlobal::gUsuarioLogeado);
    ConsultaCampo();
}

void FrmTarmenoSuper::CmdSubirWeb_Click()
{
    subeImagenWeb();
}

void FrmTarmenoSuper::subeImagenWeb()
{
    const QString id = txtFields[0]->text().trimmed();
    QLineEdit* rutaCampo = Txt(u"RutaImagen"_s);
    const QString origen = rutaCampo ? rutaCampo->text().trimmed() : QString();
    if (id.isEmpty())
        return;
    if (origen.isEmpty()) {
        operador().msgBox(u"Debe seleccionar una imagen!"_s, Msg::Exclamation, Programa::titulo());
        return;
    }
    const QStringList archivos{RutaImagen::NormalizaNombreImagen(id) + u".jpg"_s};
    if (ModGlobal::Cfg(u"RutaImagenes"_s).trimmed().isEmpty())
        ModGlobal::GrabaCfg(u"RutaImagenes"_s, kRutaImagenesDefecto);
    const QString raiz = ModGlobal::Cfg(u"RutaImagenes"_s).trimmed();
    QString guardada;
    if (!ImagenesArticulo::GuardaImagenArticulo(raiz, origen, id, 0, guardada, true))
        return;
    bool fallo = false;
    QString mensaje;
    int enviadas = 0;
    if (auto& f = subirImagenesWeb())
        enviadas = f(archivos, fallo, mensaje);
    // How the upload ended goes to the notification window beside the
    // panel, whether asked for with "Subir Carrito" or after a picture was
    // chosen: a failure with its reason, a success with the count sent.
    if (fallo)
        SWFTPc::AvisaResultado(u"No se subio la imagen a la tienda web"_s,
                               mensaje.isEmpty() ? u"No se subio ninguna imagen"_s : mensaje);
    else if (enviadas > 0)
        SWFTPc::AvisaResultado(u"Imagenes subidas a la tienda web"_s,
                               enviadas == 1 ? u"Se subio 1 imagen"_s : u"Se subieron %1 imagenes"_s.arg(enviadas));
}

std::function<int(const QStringList&, bool&, QString&)>& FrmTarmenoSuper::subirImagenesWeb()
{
    static std::function<int(const QStringList&, bool&, QString&)> f = ModImagenesAC::SubirImagenesWeb;
    return f;
}

void FrmTarmenoSuper::CmdAbrir_Click()
{
    imglogo_DblClick();
}

void FrmTarmenoSuper::imglogo_DblClick()
{
    QLineEdit* t = Txt(u"RutaImagen"_s);
    if (!t || t->text().trimmed().isEmpty())
        return;
    FrmImgNew::Muestra(t->text().trimmed(), this);
}

void FrmTarmenoSuper::txtCodigoBarra_LostFocus()
{
    if (QLineEdit* barra = Txt(u"CodigoBarra"_s); barra && barra->text() != txtCodigoBarra->text())
        barra->setText(txtCodigoBarra->text());
    if (!TieneImagen())
        DescargaAutomatica();
}
