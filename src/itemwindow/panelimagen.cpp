/*
 * Runs the picture area of an item window: it shows, picks, pastes, downloads, removes and uploads
 * the item's picture. The panel reaches the item only through its host `a_`, which supplies the
 * code box, the bound boxes and the state. `imglogo` stays hidden and holds the picture that tells
 * whether there is one, while `PicLogo` shows it scaled. The path box RutaImagen joins the steps:
 * choosing, pasting and downloading fill it, and the upload and the viewer read it. Background
 * downloads return to the interface thread and are dropped when their cancel flag, shared through
 * `descargaCancelada_`, is set.
 */
#include "itemwindow/panelimagen.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <utility>

#include "core/modglobal.h"
#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "itemwindow/frmimgnew.h"
#include "item/consultaconimagenes.h"
#include "item/estadoarticulo.h"
#include "item/presentacionarticulo.h"
#include "data/modglobal_db.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "media/foto.h"
#include "media/imagenesarticulo.h"
#include "media/modimagenesac.h"
#include "media/procesaftp.h"
#include "platform/archivoseguro.h"
#include "platform/controles.h"
#include "platform/dialogo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "replication/modgruposemp.h"
#include "session/modglobal_sesion.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAvisoPanelimagen = u"Aviso al operador!!!"_s;
// Stored as the configured folder by subeImagenWeb when the configuration has none.
const QString kRutaImagenesDefecto = u"Imagenes\\ImagenesWeb\\"_s;

// The resolved picture folder, ending in "/"; "" when none is configured.
QString CarpetaImagenes(const QString& configurada)
{
    QString c = RutaImagen::ResuelveRutaImagen(configurada);
    // Callers append a file name directly, so the separator has to be there; an empty result stays
    // empty so that they can tell that no folder is set.
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

// A double click on the picture box opens the viewer.
class DobleClic : public QObject {
public:
    DobleClic(QObject* padre, std::function<void()> f) : QObject(padre), f_(std::move(f)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        // Returning true afterwards consumes the double click; other events go on to the label.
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
    // A strip 34 pixels high along the lower edge: for a box at y 10 with height 200 it starts at
    // 10 + 200 - 34 = 176.
    mensaje->setGeometry(caja->x(), caja->y() + caja->height() - 34, caja->width(), 34);
    mensaje->show();
    mensaje->raise();
}

QLabel* Etiqueta(QWidget* padre, const QString& nombre)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    return l;
}

}  // namespace

// The controls are children of the window, which places them and deletes them. Buttons are built
// from two tables matched by position: the methods here and the names, captions and tooltips of
// the window's profile.
PanelImagen::PanelImagen(QWidget* ventana, Anfitrion& anfitrion) : QObject(ventana), ventana_(ventana), a_(anfitrion)
{
    PicLogo = Etiqueta(ventana, u"PicLogo"_s);
    imglogo = Etiqueta(ventana, u"imglogo"_s);
    imglogo->hide();
    LblMensaje = Etiqueta(ventana, u"LblMensaje"_s);
    LblMensaje->setText(u"Imagen"_s);
    LblMensaje->hide();
    using Metodo = void (PanelImagen::*)();
    // Entry i is run by the button that `botonesImagen` describes at i, so a change of order here
    // needs the same change in the profiles.
    const std::array<Metodo, kBotones> metodos = {
        &PanelImagen::cmdPegar_Click,  &PanelImagen::CmdBuscar_Click,       &PanelImagen::imglogo_DblClick,
        &PanelImagen::cmdQuitar_Click, &PanelImagen::cmdCopiarImagen_Click, &PanelImagen::CmdGoogle_Click,
        &PanelImagen::cmdDescargar_Click, &PanelImagen::subeImagenWeb,      &PanelImagen::CmdImagenes_Click};
    const auto& rotulos = a_.estadoPanel().perfil().botonesImagen;
    for (int i = 0; i < kBotones; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(rotulos[i][1]), ventana);
        b->setObjectName(QString::fromLatin1(rotulos[i][0]));
        if (*rotulos[i][2])
            b->setToolTip(QString::fromUtf8(rotulos[i][2]));
        // `m` is captured by value because `metodos` is gone once the constructor returns.
        connect(b, &QPushButton::clicked, this, [this, m = metodos[i]] { (this->*m)(); });
        botones[i] = b;
    }
    txtCodigoBarra = new QLineEdit(ventana);
    txtCodigoBarra->setObjectName(u"txtCodigoBarra"_s);
    txtCodigoBarra->setMaxLength(25);
    Controles::setDataField(txtCodigoBarra, u"CodigoBarra"_s);
    PicLogo->installEventFilter(new DobleClic(PicLogo, [this] { imglogo_DblClick(); }));
    // Enter, or leaving the box after a change.
    connect(txtCodigoBarra, &QLineEdit::editingFinished, this, [this] { txtCodigoBarra_LostFocus(); });
}

// Tells a running download to stop; its worker shares the flag and can outlive the panel.
PanelImagen::~PanelImagen() { CancelaDescarga(); }

QString PanelImagen::carpeta() const { return CarpetaImagenes(a_.estadoPanel().mRutaImagenes); }

QString PanelImagen::codigo() const
{
    QLineEdit* c = a_.codigoPanel();
    return c ? c->text().trimmed() : QString();
}

QLineEdit* PanelImagen::ruta() const { return a_.cajaPanel(u"RutaImagen"_s); }

// Hides the panel's controls, with those in `tambien`, and later shows again just the ones it hid.
// Controls that were already hidden, as `imglogo` is from the start, are not recorded and so do
// not appear on the way back.
void PanelImagen::Aparta(bool aparta, const QList<QWidget*>& tambien)
{
    if (!aparta) {
        // The list is emptied as it is taken, ready for the next call; a control deleted meanwhile
        // reads as null and is passed over.
        for (const QPointer<QWidget>& c : std::exchange(apartados_, {}))
            if (c)
                c->show();
        return;
    }
    // Already set aside: a second pass would add controls to the record that the first caller did
    // not ask for.
    if (!apartados_.isEmpty())
        return;
    QList<QWidget*> controles{PicLogo, imglogo, LblMensaje, txtCodigoBarra};
    for (QPushButton* b : botones)
        controles << b;
    controles << tambien;
    // isHidden looks at the control's own state, so one whose parent is not visible at the moment
    // can still be recorded.
    for (QWidget* c : controles)
        if (c && !c->isHidden()) {
            apartados_ << c;
            c->hide();
        }
}

// Asks `imglogo`, not the visible box; txtCodigoBarra_LostFocus relies on it to decide whether to
// download.
bool PanelImagen::TieneImagen() const { return !imglogo->pixmap().isNull(); }

bool PanelImagen::AsignarFoto(const QString& ruta, bool elegida)
{
    return Foto::AsignarFoto(ruta, imglogo, PicLogo, elegida);
}

void PanelImagen::Escalar_Imagen(const QImage& imagen, QLabel* caja) { Foto::Escalar_Imagen(imagen, caja); }

void PanelImagen::Limpia()
{
    // Comes first, so that a download still running cannot put its picture on the emptied panel.
    CancelaDescarga();
    imglogo->clear();
    PicLogo->clear();
    LblMensaje->hide();
}

void PanelImagen::MuestraDeArticulo(const QVariant& rutaImagen, const QVariant& idArticulo)
{
    // The choice gets the existence test as a function and returns the file to show and whether
    // the path box should take it. An empty file leaves the panel blank.
    const PresentacionArticulo::EleccionImagen e = PresentacionArticulo::EligeImagen(
        rutaImagen, idArticulo, carpeta(), [](const QString& f) { return ModGlobal::ExisteArchivo(f); });
    // another item's display: nothing of the one shown before stays, even
    // when this one's picture is refused
    imglogo->clear();
    PicLogo->clear();
    if (e.archivo.isEmpty())
        return;
    AsignarFoto(e.archivo);
    // The path box is written only when the choice asks for it; otherwise the item's stored path
    // stays as it was read.
    if (e.ponerRuta && ruta())
        ruta()->setText(e.archivo);
}

void PanelImagen::CmdBuscar_Click()
{
    Dialogo d;
    d.Filtro = a_.estadoPanel().perfil().filtroImagenes;
    d.Titulo = u"Buscar Archivos"_s;
    d.MuestraAbrir();
    const QString elegida = d.NombreArchivo.trimmed();
    if (d.Cancelado || elegida.isEmpty())
        return;
    // A file that is no picture is told once; the panel, its path and the
    // item keep the picture they had, and nothing is stored or sent.
    if (!AsignarFoto(elegida, true))
        return;
    // Must be filled before subeImagenWeb at the end, which takes the picture from this box.
    if (QLineEdit* t = ruta())
        t->setText(elegida);
    a_.estadoPanel().mImagenModificada = true;
    // A new picture replaces a removal asked for earlier.
    a_.imagenNueva();
    subeImagenWeb();
}

// Turns the clipboard's picture into a file first, because the rest of the panel works with a
// path. The file needs both a folder and an item code for its name, so either one missing ends the
// paste with a message.
void PanelImagen::cmdPegar_Click()
{
    const QImage i = QGuiApplication::clipboard()->image();
    if (i.isNull()) {
        operador().msgBox(u"El portapapeles no contiene una imagen."_s, Msg::Exclamation, kAvisoPanelimagen);
        return;
    }
    const QString carpeta = this->carpeta();
    const QString codigo = this->codigo();
    if (carpeta.isEmpty() || codigo.isEmpty()) {
        operador().msgBox(u"Para pegar una imagen debe informar el código del artículo y la carpeta de imágenes."_s,
                          Msg::Exclamation, kAvisoPanelimagen);
        return;
    }
    a_.estadoPanel().mImagenModificada = true;
    // With the folder C:/img/ and a code that normalises to AB1 this gives C:/img/TMP_AB1.jpg;
    // pasting again for the same item uses the same name.
    const QString destino = carpeta + u"TMP_"_s + RutaImagen::NormalizaNombreImagen(codigo) + u".jpg"_s;
    QDir().mkpath(carpeta);
    // JPEG has no transparency, hence the conversion to a format without an alpha channel.
    if (!ArchivoSeguro::guardaImagen(i.convertToFormat(QImage::Format_RGB32), destino, "JPEG", 92)) {
        operador().msgBox(u"No se pudo guardar la imagen "_s + destino, Msg::Critical, kAvisoPanelimagen);
        return;
    }
    if (QLineEdit* t = ruta())
        t->setText(destino);
    // Read back from the file, so the panel shows the picture as it was stored, JPEG compression
    // included.
    const QImage guardada = ArchivoSeguro::leeImagen(destino);
    imglogo->setPixmap(QPixmap::fromImage(guardada));
    imglogo->setToolTip(destino);
    Escalar_Imagen(guardada, PicLogo);
    a_.imagenNueva();
    subeImagenWeb();
}

// Clears the panel and the path; no file is deleted here. The host is told which code lost its
// picture, and a later imagenNueva from choosing, pasting or downloading takes that back. An item
// without a code has nothing to report.
void PanelImagen::cmdQuitar_Click()
{
    imglogo->clear();
    PicLogo->clear();
    if (QLineEdit* t = ruta())
        t->clear();
    if (!codigo().isEmpty())
        a_.imagenQuitada(codigo());
}

void PanelImagen::cmdCopiarImagen_Click()
{
    const QString origen = ruta() ? ruta()->text().trimmed() : QString();
    // Lives across the copy, whose replication calls run inside it, and is shown on the status bar
    // afterwards.
    ModGruposEmp::AvisoReplicacion aviso;
    // An empty function is skipped, so the copy can be switched off through copiaImagenArticulos.
    if (auto& f = copiaImagenArticulos())
        f(origen, a_.estadoPanel().mRutaImagenes, codigo());
    aviso.MuestraEn(a_.barraPanel());
}

// Returns a reference to one function shared by all panels: assigning to it replaces the copy
// everywhere. The default passes two callbacks, one that lets the operator pick the target items
// in the look-up and one that replicates each change.
PanelImagen::CopiaImagenes& PanelImagen::copiaImagenArticulos()
{
    static CopiaImagenes f = [](const QString& ruta, const QString& raiz, const QString& id) {
        QString origen = ruta;
        ImagenesArticulo::CopiaImagenArticulos(
            origen, raiz, id,
            [](const QString& sql, const QString& campo) -> std::optional<QVariantList> {
                // The look-up object is a shared one, so Checks is set just for this search and
                // put back before the chosen values are returned.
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
void PanelImagen::aplicaDescarga(const DescargaImagen::Resultado& r)
{
    Aviso(LblMensaje, PicLogo, r.mensaje);
    // A failed download changes the message alone; picture and path stay as they were.
    if (!r.ok)
        return;
    const QImage i = ArchivoSeguro::leeImagen(r.ruta);
    imglogo->setPixmap(QPixmap::fromImage(i));
    imglogo->setToolTip(r.ruta);
    Escalar_Imagen(i, PicLogo);
    if (QLineEdit* t = ruta())
        t->setText(r.ruta);
    // The downloaded file is the item's picture now: a removal asked for
    // earlier would delete it at the save.
    a_.imagenNueva();
}

// Downloads while the operator waits, unlike DescargaAutomatica. The bar code comes from the
// item's box or, when that is blank, from a question; a cancelled question counts as blank and
// ends with a message.
void PanelImagen::cmdDescargar_Click()
{
    if (a_.estadoPanel().mGrabando)
        return;
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    QLineEdit* barra = a_.cajaPanel(u"CodigoBarra"_s);
    QString bc = barra ? barra->text() : QString();
    if (bc.trimmed().isEmpty())
        bc = operador().inputBox(u"Ingrese el codigo de barras"_s, u"Codigo de Barra"_s).value_or(QString());
    bc = bc.trimmed();
    if (bc.isEmpty()) {
        Aviso(LblMensaje, PicLogo, u"para descargar la imagen debe informar el codigo de barras..."_s);
        return;
    }
    // Puts an answered or trimmed code into the item's box, but leaves the box alone when nothing
    // differs.
    if (barra && barra->text() != bc)
        barra->setText(bc);
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    // The download blocks the event loop, so without an immediate repaint the message would not be
    // seen until it ended.
    LblMensaje->repaint();
    // A background download finishing later would otherwise replace the result of this one.
    CancelaDescarga();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DescargaImagen::Resultado r =
        DescargaImagen::Descarga(DescargaImagen::ServidorImagenes(), bc, codigo(), carpeta());
    QApplication::restoreOverrideCursor();
    aplicaDescarga(r);
}

// Raises the flag for the worker and lets go of it. The worker holds its own reference, so the
// flag stays valid after the reset; with no download pending nothing happens.
void PanelImagen::CancelaDescarga()
{
    if (descargaCancelada_)
        descargaCancelada_->store(true);
    descargaCancelada_.reset();
}

// Downloads on a pool thread so that the window stays usable, and applies the result on the
// interface thread.
void PanelImagen::DescargaAutomatica()
{
    QLineEdit* barra = a_.cajaPanel(u"CodigoBarra"_s);
    const QString bc = barra ? barra->text().trimmed() : QString();
    if (a_.estadoPanel().mGrabando)
        return;
    if (bc.isEmpty()) {   // the operator is asked for it, as the button does
        cmdDescargar_Click();
        return;
    }
    CancelaDescarga();
    Aviso(LblMensaje, PicLogo, u"Descargando imagen..."_s);
    // Each request has a flag of its own. If B starts while A runs, A's flag is raised and its
    // result dropped, while B's stays false.
    auto cancelada = std::make_shared<std::atomic<bool>>(false);
    descargaCancelada_ = cancelada;
    // Server, code and folder are read here, on the interface thread, since the worker must not
    // touch the window's controls.
    const QString base = DescargaImagen::ServidorImagenes();
    const QString id = codigo();
    const QString destino = carpeta();
    QPointer<PanelImagen> panel(this);
    // Captures by value: the worker still runs after this method has returned.
    QThreadPool::globalInstance()->start([=] {
        const DescargaImagen::Resultado r = DescargaImagen::Descarga(base, bc, id, destino, cancelada.get());
        // Queued on the application object, not on the panel, because the panel may be gone by
        // then; the QPointer is tested once the call is back on the interface thread.
        QMetaObject::invokeMethod(
            qApp,
            [=] {
                // only the newest request of a window still showing its item
                if (!panel || cancelada->load() || panel->descargaCancelada_ != cancelada)
                    return;
                // The request is finished, so its flag is released before the result is applied.
                panel->descargaCancelada_.reset();
                panel->aplicaDescarga(r);
            },
            Qt::QueuedConnection);
    });
}

void PanelImagen::CmdGoogle_Click()
{
    // Without a description box the search is opened with an empty text.
    QLineEdit* d = a_.cajaPanel(u"Descripcion"_s);
    Sistema::Ejecuta(u"open"_s,
                     DescargaImagen::DireccionBusqueda(DescargaImagen::BuscadorWeb(), d ? d->text() : QString()));
}

void PanelImagen::CmdImagenes_Click()
{
    // The look-up answers into the code box; the field entered last keeps
    // its text.
    const ConsultaConImagenes conImagenes(ModGlobal::gUsuarioLogeado);
    // `conImagenes` has to be a named object: it stays in force until this look-up returns, and a
    // temporary would have ended before it.
    a_.consultaCodigoPanel();
}

// Stores the picture from the path box under the item's code and then uploads it. Without a code
// it returns silently, because it also runs after a picture is chosen or pasted; without a path
// the operator is told.
void PanelImagen::subeImagenWeb()
{
    const QString id = codigo();
    const QString origen = ruta() ? ruta()->text().trimmed() : QString();
    if (id.isEmpty())
        return;
    if (origen.isEmpty()) {
        operador().msgBox(u"Debe seleccionar una imagen!"_s, Msg::Exclamation, Programa::titulo());
        return;
    }
    const QStringList archivos{RutaImagen::NormalizaNombreImagen(id) + u".jpg"_s};
    // An empty setting is filled with the default and read again below, so storing starts from the
    // configured value in both cases.
    if (ModGlobal::Cfg(u"RutaImagenes"_s).trimmed().isEmpty())
        ModGlobal::GrabaCfg(u"RutaImagenes"_s, kRutaImagenesDefecto);
    const QString raiz = ModGlobal::Cfg(u"RutaImagenes"_s).trimmed();
    QString guardada;
    // If the picture could not be stored there is no upload.
    if (!ImagenesArticulo::GuardaImagenArticulo(raiz, origen, id, 0, guardada, true))
        return;
    bool fallo = false;
    QString mensaje;
    int enviadas = 0;
    // Only the file name is handed over, the normalised code plus .jpg. With an empty function, or
    // with nothing sent and no failure, no notification appears.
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

// The same arrangement as copiaImagenArticulos: one function for all panels, replaceable through
// the reference.
std::function<int(const QStringList&, bool&, QString&)>& PanelImagen::subirImagenesWeb()
{
    static std::function<int(const QStringList&, bool&, QString&)> f = ModImagenesAC::SubirImagenesWeb;
    return f;
}

void PanelImagen::imglogo_DblClick()
{
    QLineEdit* t = ruta();
    if (!t || t->text().trimmed().isEmpty())
        return;
    // The viewer gets the path in the box, not the picture in memory, so a blank path opens
    // nothing.
    FrmImgNew::Muestra(t->text().trimmed(), ventana_);
}

void PanelImagen::txtCodigoBarra_LostFocus()
{
    // Has to come before the download, which reads the code from the item's box and not from this
    // one.
    if (QLineEdit* barra = a_.cajaPanel(u"CodigoBarra"_s); barra && barra->text() != txtCodigoBarra->text())
        barra->setText(txtCodigoBarra->text());
    // A picture already on the panel is not replaced. With a blank code DescargaAutomatica turns
    // to cmdDescargar_Click, which asks for one.
    if (!TieneImagen())
        DescargaAutomatica();
}
