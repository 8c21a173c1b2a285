// The quick creation window: opening, load and unload, reset, keys and commands, pictures and the save.

#include "quickadd/frmartalta.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QTreeWidget>
#include <QUrl>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "media/descargaimagen.h"
#include "media/foto.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "quickadd/modeloalta.h"
#include "replication/modgruposemp.h"
#include "session/modglobal_sesion.h"
#include "ui/estadoformulario.h"
#include "ui/estilos.h"

using namespace AltaRapida;

namespace {

FrmArtAlta* gActual = nullptr;

// The focus colours of an entry box: the station's focus background, or
// white, with black text.
QString EstiloFoco(bool conFoco)
{
    const QColor fondo = conFoco ? FlexGrid::colorDe(ModGlobal::gCFondo) : QColor(Qt::white);
    return QStringLiteral("QLineEdit { background-color: %1; color: black; }").arg(fondo.name());
}

}  // namespace

FrmArtAlta* FrmArtAlta::actual()
{
    return gActual;
}

void FrmArtAlta::Fondo(QLabel* l, const QColor& c)
{
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

FrmArtAlta::FrmArtAlta(QWidget* parent) : QDialog(parent)
{
    gActual = this;
    Construye();
    Form_Load();
}

FrmArtAlta::~FrmArtAlta()
{
    if (gActual == this)
        gActual = nullptr;
}

FrmArtAlta::Resultado FrmArtAlta::Muestra(bool desdeConsulta, const QString& codigo)
{
    Estado& e = estado();
    e.DesdeConsulta = desdeConsulta;
    FrmArtAlta w(QApplication::activeWindow());
    if (!desdeConsulta)
        w.Label1->show();
    if (!codigo.isEmpty())
        w.txtFields[kCodigo]->setText(codigo);
    ModalRequest pedido;
    pedido.window = QStringLiteral("FrmArtAlta");
    operador().runModal(pedido, [&w](ModalRequest&) { return w.exec(); });
    w.Form_Unload();
    return {e.pAceptar, e.CodArtNuevo};
}

QString FrmArtAlta::ServidorImagenes()
{
    return AltaRapida::ServidorImagenes();
}

void FrmArtAlta::DescargarImagen()
{
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    QString barra = txtFields[kCodigo]->text();
    if (barra.trimmed().isEmpty())
        barra = operador()
                    .inputBox(QStringLiteral("Ingrese el codigo de barras"), QStringLiteral("Codigo de Barra"), QString())
                    .value_or(QString());
    barra = barra.trimmed();
    if (barra.isEmpty()) {
        lblMensaje->setText(QStringLiteral("para descargar la imagen debe informar el codigo de barras..."));
        return;
    }
    txtFields[kCodigo]->setText(barra);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString archivo = DescargaImagenServidor(barra, txtFields[kIdArticulo]->text());
    QApplication::restoreOverrideCursor();
    if (archivo.isEmpty()) {
        lblMensaje->setText(QStringLiteral("No se encontro la imagen para el Codigo ") + barra);
        return;
    }
    lblMensaje->setText(QStringLiteral("Imagen descargada con exito..."));
    // The file stays as the item's picture: the save stores it.
    if (AsignarFoto(archivo))
        txtFields[kRutaImagen]->setText(archivo);
}

QString FrmArtAlta::CarpetaTemporalDescargas()
{
    return AltaRapida::CarpetaTemporalDescargas();
}

bool FrmArtAlta::TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
{
    return IconoComercio(commerce, iconFile);
}

void FrmArtAlta::CmdGoogle_Click()
{
    Sistema::Ejecuta(QStringLiteral("open"), DescargaImagen::DireccionBusqueda(DescargaImagen::BuscadorWeb(),
                                                                              txtFields[kDescripcion]->text()));
}

void FrmArtAlta::ListView1_DblClick()
{
    QTreeWidgetItem* it = ListView1->currentItem();
    if (!it || !it->isSelected()) {
        operador().msgBox(QStringLiteral("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo"),
                          Msg::Critical, QStringLiteral("Aviso al operador"));
        return;
    }
    // The address comes from an outside service: only a web page is opened,
    // never a file or a program.
    const QUrl url(it->text(5).trimmed());
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        Sistema::Ejecuta(QStringLiteral("open"), url.toString());
}

QString FrmArtAlta::Texto(int indice) const
{
    return txtFields[size_t(indice)]->text();
}

// ---------------------------------------------------------------- load

void FrmArtAlta::Form_Load()
{
    Estado& e = estado();
    if (e.DesdeConsulta)
        Label1->hide();
    Inicializa();
    const Arranque a = LeeArranque();
    if (a.baseMaestra)
        ChkBaseMaestra->setChecked(true);
    if (a.limpiar)
        ChkLimpiar->setChecked(*a.limpiar);
    ModGlobal::AplicaEstiloFormulario(this);
}

void FrmArtAlta::Form_Unload()
{
    // The window's state goes to the session's database (none: nothing to
    // keep it in).
    if (ModGlobal::gDB().gCnn().isOpen())
        ModGlobal::GrabaUltimosValoresDB(this);
    GrabaLimpiar();
}

void FrmArtAlta::GrabaLimpiar()
{
    AltaRapida::GrabaLimpiar(ChkLimpiar->isChecked());
}

// The user's options as they were left, one box at a time.
void FrmArtAlta::Form_Activate()
{
    if (!ModGlobal::gDB().gCnn().isOpen())
        return;
    for (QCheckBox* c : {ChkBuscarImagen, ChkBaseMaestra, ChkOrdenDP, ChkControlPrecios}) {
        try {
            ModGlobal::RecuperaUltimosValoresDB(this, QString(), c->objectName());
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception&) {
        }
    }
}

void FrmArtAlta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mActivada) {
        mActivada = true;
        Form_Activate();
    }
}

// The entry boxes' focus: the focus colours, the whole text selected, and
// in price-control mode the barcode box takes the focus back; a double click
// on the reference prices.
bool FrmArtAlta::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonDblClick && ListView1 && obj == ListView1->viewport()) {
        ListView1_DblClick();
        return true;
    }
    auto* caja = qobject_cast<QLineEdit*>(obj);
    if (caja && (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut)) {
        const int i = Controles::Index(caja);
        if (i >= 0 && i < kCampos && txtFields[size_t(i)] == caja) {
            if (ev->type() == QEvent::FocusIn) {
                mIndiceCampo = i;
                caja->setStyleSheet(EstiloFoco(true));
                caja->selectAll();
                if (ChkControlPrecios && ChkControlPrecios->isChecked() && i != kCodigo)
                    QMetaObject::invokeMethod(txtFields[kCodigo], qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
            } else {
                caja->setStyleSheet(EstiloFoco(false));
            }
        }
    }
    return QDialog::eventFilter(obj, ev);
}

void FrmArtAlta::Inicializa()
{
    Estado& e = estado();
    const Inicio i = DecideInicio(LectorCfgDatos(), ChkLimpiar->isChecked(), e.mTasaIva, EsProgramaCompras(),
                                  [](const QString& c) { return NombreLista(c); });
    e.mRetail = i.retail;
    e.mMaestroArticuloConIva = i.conIva;
    // From here on the window holds a new item, whatever it showed before
    // (the values "Mantener valores al grabar" keeps are the new item's).
    e.mModificacion = false;
    if (i.limpiarTodo) {
        Controles::LimpiaControles(this);
        // the names shown beside the emptied codes (the supplier's among them)
        for (QLabel* l : lblDesc)
            l->clear();
    } else {
        txtFields[kIdArticulo]->clear();
    }
    txtFields[kCodigo]->selectAll();
    txtFields[kCodigo]->setFocus();
    PicLogo->clear();
    lblPreciosIva->setVisible(e.mMaestroArticuloConIva);
    if (e.mRetail) {
        txtFields[kPrecio]->setEnabled(true);
        txtFields[kPrecio]->show();
        txtFields[kUtl_P1]->show();
        lbCampos[kUtl_P1]->show();
        lblPreciosIva->show();
    }
    e.mTasaIva = i.tasaIva;
    e.pIdLista = i.pIdLista;
    LblLista->setText(i.leyendaLista);
    txtFields[kTasaIVA]->setText(Vb::CStr(e.mTasaIva));
    for (QLineEdit* t : TxtDesc)
        t->clear();
    for (QCheckBox* c : ChkFields)
        c->setChecked(false);
    Fondo(LblProceso, Qt::white);
    e.mGrabando = false;
    LblProceso->clear();
    e.mPrecio = Currency();
    e.mPrecioTecleado = false;
    e.mCosto = Currency();
    e.mUtilidad = Currency();
    e.mCostoCargado = {};
    e.mPrecioCargado = {};
    mCodigoCargado.clear();
    mCargada.reset();
}

void FrmArtAlta::PonerCodigo()
{
    Estado& e = estado();
    txtFields[kCodigo]->setText(e.CodArtNuevo.trimmed());
    e.CodArtNuevo.clear();
}

// ---------------------------------------------------------------- keys and commands

void FrmArtAlta::keyPressEvent(QKeyEvent* ev)
{
    switch (ev->key()) {
    case Qt::Key_F2:
        CmdAlta_Click();
        return;
    case Qt::Key_F7:
        CmdMaestro_Click();
        return;
    case Qt::Key_F5:
        Consultar();
        return;
    case Qt::Key_Escape:
        cmdCancelar_Click();
        return;
    default:
        QDialog::keyPressEvent(ev);
    }
}

void FrmArtAlta::reject()
{
    // The close box: the results stay as they are.
    QDialog::reject();
}

void FrmArtAlta::UtilVel1_click(const QString& tag)
{
    if (tag.compare(QStringLiteral("CONSULTAR"), Qt::CaseInsensitive) == 0)
        Consultar();
    else if (tag.compare(QStringLiteral("GRABAR"), Qt::CaseInsensitive) == 0)
        CmdAlta_Click();
    else if (tag.compare(QStringLiteral("CANCELAR"), Qt::CaseInsensitive) == 0)
        cmdCancelar_Click();
}

void FrmArtAlta::cmdCancelar_Click()
{
    estado().pAceptar = false;
    hide();
    done(0);
}

void FrmArtAlta::CmdMaestro_Click()
{
    const QString codigo = txtFields[kCodigo]->text();
    Inicializa();
    txtFields[kCodigo]->setText(codigo);
    CampoValida(kCodigo);
}

void FrmArtAlta::CmdAlta_Click()
{
    Estado& e = estado();
    // A box still being typed in is entered first, as Enter enters it (the
    // price and margin kept in step); refused, nothing is saved and the
    // box keeps what was typed.
    if (!EntraCajaAbierta()) {
        e.pAceptar = false;
        return;
    }
    e.pAceptar = true;
    e.mGrabando = true;
    e.mError = false;
    if (!Texto(kDescripcion).trimmed().isEmpty()) {
        // The points of sale the save could not reach are told once, below.
        ModGruposEmp::AvisoReplicacion aviso;
        AltaArticulos();
        if (!e.mError) {
            Inicializa();
            Fondo(LblProceso, Qt::white);
            QString texto = QStringLiteral("Se ha grabado correctamente el articulo ") + e.CodArtNuevo.trimmed();
            if (!aviso.Texto().isEmpty())
                texto += QStringLiteral("\n") + aviso.Texto();
            LblProceso->setText(texto);
        }
    }
    e.mGrabando = false;
    if (e.mError) {
        // The typed item stays on screen for a correction.
        e.pAceptar = false;
        return;
    }
    e.CodArtNuevo = Label9->property(Controles::kTag).toString().trimmed();
    if (!e.DesdeConsulta) {
        hide();
        done(1);
    }
}

void FrmArtAlta::CmdPegar_Click()
{
    // A picture on the clipboard becomes the item's picture; it has no file
    // until the save stores it (as JPEG) under the item's code.
    const QImage imagen = QApplication::clipboard()->image();
    if (imagen.isNull())
        return;
    imglogo->setPixmap(QPixmap::fromImage(imagen));
    imglogo->setToolTip(QString());
    Foto::Escalar_Imagen(imagen, PicLogo);
    txtFields[kRutaImagen]->clear();
}

void FrmArtAlta::CmdBuscar1_Click()
{
    const QString archivo = operador().openFileName(
        QStringLiteral("Imagen del artículo"),
        QStringLiteral("Imágenes|*.jpg;*.jpeg;*.bmp;*.gif;*.png|Todos los archivos|*.*"));
    if (archivo.isEmpty())
        return;
    // refused: told once, and the picture and its path shown before stay
    if (AsignarFoto(archivo, true))
        txtFields[kRutaImagen]->setText(archivo);
}

// ---------------------------------------------------------------- save

bool FrmArtAlta::EntraCajaAbierta()
{
    for (int i = 0; i < kCampos; ++i) {
        QLineEdit* t = txtFields[size_t(i)];
        if (!t->isModified())
            continue;
        CampoValida(i);
        if (estado().mError)
            return false;
    }
    return true;
}

Instantanea FrmArtAlta::Toma() const
{
    Instantanea v;
    for (int i = 0; i < kCampos; ++i)
        v.textos[size_t(i)] = Texto(i);
    v.textos[kCosto] = ImporteAGrabar(v.textos[kCosto], estado().mCostoCargado);
    v.textos[kPrecio] = ImporteAGrabar(v.textos[kPrecio], estado().mPrecioCargado);
    v.exento = ChkFields[0]->checkState() != Qt::Unchecked;
    v.pesable = ChkFields[1]->checkState() != Qt::Unchecked;
    v.descRubro = TxtDesc[0]->text();
    v.descMarca = TxtDesc[1]->text();
    v.descUnidad = TxtDesc[2]->text();
    return v;
}

void FrmArtAlta::AltaArticulos()
{
    const AjustesGrabacion a = IniciaAlta();
    // A stored item shown that another station deleted is told, and
    // neither written nor created again: the save failed, and the window
    // keeps what was typed.
    if (mCargada && !mCodigoCargado.trimmed().isEmpty() && !SigueGuardado(mCodigoCargado)) {
        estado().mError = true;
        return;
    }
    // The item that already carries the barcode, or (without one) the
    // description, is updated instead of created again.
    const QString existente = ArticuloAActualizar(Texto(kCodigo).trimmed(), Texto(kDescripcion).trimmed());
    // The stored item's code goes into its box before the save reads the window.
    if (!existente.isEmpty())
        txtFields[kIdArticulo]->setText(existente.trimmed());
    // The stored item shown: what the operator left as shown stays as stored.
    const bool mostrado = !existente.isEmpty() && mCargada
                       && Utilidades::FormateaCodigo(existente.trimmed(), 25) == mCodigoCargado;
    // Its picture as loaded is not stored again (nor the row stamped for it).
    const QPixmap foto = imglogo->pixmap();
    const bool fotoComoCargada = mostrado && foto.cacheKey() == mFotoCargada
                              && Texto(kRutaImagen) == mCargada->textos[size_t(kRutaImagen)];
    ImagenGrabacion imagen;
    if (!foto.isNull() && !fotoComoCargada) {
        imagen.ruta = Texto(kRutaImagen).trimmed();
        imagen.guardaEn = [foto](const QString& archivo) { return foto.save(archivo, "JPG"); };
    }
    const ResultadoGrabacion r = GrabaAlta(existente, Toma(), a, imagen, mostrado ? &*mCargada : nullptr);
    estado().mError = !r.ok;
    if (existente.isEmpty() && !r.codigo.trimmed().isEmpty())
        txtFields[kIdArticulo]->setText(r.codigo.trimmed());
    if (!r.ok)
        return;
    txtFields[kIdRubro]->setText(r.codigos[0]);
    txtFields[kIdTipo]->setText(r.codigos[1]);
    txtFields[kIdUnidad]->setText(r.codigos[2]);
    if (!r.codigoBarra.isEmpty())
        txtFields[kCodigo]->setText(r.codigoBarra.trimmed());
}

QString FrmArtAlta::ProximoCodigoNumerico()
{
    QString hueco;
    const QString r = AltaRapida::ProximoCodigoNumerico(&hueco);
    if (!hueco.isEmpty())
        txtFields[kIdArticulo]->setText(hueco);
    return r;
}
