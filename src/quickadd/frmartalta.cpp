// The quick creation window: its controls, load and unload, reset, keys
// and commands, field validation, product look-up and the load of a
// stored item.  The decisions are AltaRapida's; this file binds widgets.
#include "quickadd/frmartalta.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QUrl>

#include "controls/toolbar/utilvel.h"
#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/def_qconsulta.h"
#include "lookup/subconsultalike.h"
#include "media/descargaimagen.h"
#include "media/foto.h"
#include "platform/archivoini.h"
#include "platform/archivoseguro.h"
#include "platform/rutaimagen.h"
#include "platform/clientehttp.h"
#include "platform/ajustes.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "quickadd/altarapida.h"
#include "quickadd/basemaestra.h"
#include "quickadd/grabacion.h"
#include "session/modglobal_sesion.h"
#include "ui/convenciones.h"
#include "ui/estadoformulario.h"
#include "ui/estilos.h"

using namespace AltaRapida;

namespace {

FrmArtAlta* gActual = nullptr;
const QString kIni = QStringLiteral("Kestrum.INI");

QString SeccionLimpiar()
{
    return ModGlobal::gEstacion + QStringLiteral("LimpiarPantallaDeArticulos");
}

void Fondo(QLabel* l, const QColor& c)
{
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

// The value of a column of the open row; invalid when the row lacks it.
QVariant Columna(AdoRecordset& rs, const QString& nombre)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return rs.Fields(i).Value();
    return {};
}

bool Verdadero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (ok)
        return n != 0;
    return v.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

// Height of the status line: three lines of its font (a heading, a blank
// line and a reason of one line), with room for the label's margins.
int AltoLineasProceso(const QFontMetrics& fm)
{
    return 3 * fm.lineSpacing() + fm.height();
}

// The window's size in twips.
constexpr int kAnchoTwips = 11190;
constexpr int kAltoTwips = 9390;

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

// ---------------------------------------------------------------- controls

void FrmArtAlta::Construye()
{
    setObjectName(QStringLiteral("FrmArtAlta"));
    setWindowTitle(QStringLiteral("Articulos"));
    // 11190 x 9390 twips, fixed, no minimise or maximise button.
    setFixedSize(Convenciones::aPixeles(kAnchoTwips), Convenciones::aPixeles(kAltoTwips));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    const int anchoVentana = width();
    const int fila = 27;   // between two entry boxes

    auto etiqueta = [this](const QString& texto, int x, int y, int ancho = 135) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(x, y, ancho, 24);
        return l;
    };
    auto caja = [this, &etiqueta](int indice, int x, int y, int ancho) {
        const DefCampo& d = Definicion(indice);
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("txtFields"));
        Controles::setIndex(t, indice);
        Controles::setDataField(t, QString::fromLatin1(d.columna));
        Controles::setTag(t, QString::fromUtf8(d.tag));
        if (d.largo > 0)
            t->setMaxLength(d.largo);
        t->setGeometry(x, y, ancho, 24);
        t->installEventFilter(this);
        txtFields[size_t(indice)] = t;
        if (*d.etiqueta) {
            lbCampos[size_t(indice)] = etiqueta(QString::fromUtf8(d.etiqueta), x - 140, y);
        }
        return t;
    };

    UtilVel1 = new UtilVel(this);
    UtilVel1->setObjectName(QStringLiteral("UtilVel1"));
    UtilVel1->setGeometry(0, 0, anchoVentana, 56);
    UtilVel1->ClearItems();
    UtilVel1->AddItem(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"), QStringLiteral("F5 Consultar"));
    UtilVel1->AddItem(QStringLiteral("CANCELAR"), QStringLiteral("Cancelar"), QStringLiteral("ESC Cancelar"));
    UtilVel1->AddItem(QStringLiteral("GRABAR"), QStringLiteral("Grabar"), QStringLiteral("F2 Grabar"));
    connect(UtilVel1, &UtilVel::click, this, [this](QString& tag) { UtilVel1_click(tag); });

    Label1 = new QLabel(QStringLiteral("Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(10, 58, 520, 22);
    Label1->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    const int x = 150;
    int y = 84;
    caja(kCodigo, x, y, 200);
    Label9 = lbCampos[kCodigo];
    Label9->setObjectName(QStringLiteral("Label9"));
    CmdMaestro = new QPushButton(QStringLiteral("Obtener de Base Maestra"), this);
    CmdMaestro->setGeometry(x + 206, y - 1, 184, 26);
    y += fila;
    auto negrita = [](QWidget* w) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    };
    negrita(caja(kDescripcion, x, y, 390));
    y += fila;
    caja(kIdArticulo, x, y, 250);
    y += fila;
    const std::array<int, 4> codigos = {kIdRubro, kIdTipo, kIdUnidad, kIdFamilia};
    for (size_t k = 0; k < codigos.size(); ++k) {
        caja(codigos[k], x, y, 60);
        TxtDesc[k] = new QLineEdit(this);
        TxtDesc[k]->setObjectName(QStringLiteral("TxtDesc"));
        Controles::setIndex(TxtDesc[k], int(k));
        TxtDesc[k]->setGeometry(x + 70, y, 320, 24);
        if (codigos[k] == kIdFamilia) {
            txtFields[kIdFamilia]->hide();
            txtFields[kIdFamilia]->setEnabled(false);
            lbCampos[kIdFamilia]->hide();
            TxtDesc[k]->hide();
        } else {
            y += fila;
        }
    }
    for (int k = 0; k < 5; ++k) {
        lblDesc[size_t(k)] = new QLabel(this);
        lblDesc[size_t(k)]->setObjectName(QStringLiteral("lblDesc"));
        Controles::setIndex(lblDesc[size_t(k)], k);
        lblDesc[size_t(k)]->hide();
    }
    caja(kCosto, x, y, 120);
    y += fila;
    caja(kUtl_P1, x, y, 120);
    lbCampos[kUtl_P1]->setObjectName(QStringLiteral("lbRubro"));
    Controles::setIndex(lbCampos[kUtl_P1], 4);
    y += fila;
    negrita(caja(kPrecio, x, y, 120));
    lblPreciosIva = etiqueta(QStringLiteral("El precios de Venta informado incluye IVA"), x + 130, y, 260);
    lblPreciosIva->setObjectName(QStringLiteral("lblPreciosIva"));
    lblPreciosIva->hide();
    y += fila;
    caja(kTasaIVA, x, y, 120);
    y += fila;
    ChkFields[0] = new QCheckBox(QStringLiteral("Exento de IVA"), this);
    ChkFields[1] = new QCheckBox(QStringLiteral("Balanza"), this);
    for (int k = 0; k < 2; ++k) {
        ChkFields[size_t(k)]->setObjectName(QStringLiteral("ChkFields"));
        Controles::setIndex(ChkFields[size_t(k)], k);
        ChkFields[size_t(k)]->setGeometry(x + 150 * k, y, 140, 24);
    }
    Controles::setDataField(ChkFields[0], QStringLiteral("Exento"));
    Controles::setDataField(ChkFields[1], QStringLiteral("Pesable"));
    y += fila;
    caja(kCodigoArtProveedor, x, y, 250);
    y += fila;
    caja(kCuentaProveedor, x, y, 120);
    lblDesc[4]->setGeometry(x + 130, y, 260, 24);
    lblDesc[4]->show();
    caja(kRutaImagen, x, y, 10)->hide();

    // Options and picture on the right.
    const int xd = 550;
    const int anchoDerecha = anchoVentana - xd - 8;
    auto opcion = [this, xd, anchoDerecha](QCheckBox*& c, const char* nombre, const QString& texto, int yy) {
        c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setGeometry(xd, yy, anchoDerecha, 22);
    };
    opcion(ChkLimpiar, "ChkLimpiar", QStringLiteral("&Mantener valores al grabar"), 58);
    ChkLimpiar->setChecked(true);
    opcion(ChkBaseMaestra, "ChkBaseMaestra", QStringLiteral("Buscar en Base Maestra"), 80);
    opcion(ChkBuscarImagen, "ChkBuscarImagen", QStringLiteral("Descargar imagen "), 102);
    opcion(ChkOrdenDP, "ChkOrdenDP", QStringLiteral("Descripcion y precio"), 124);
    opcion(ChkControlPrecios, "ChkControlPrecios", QStringLiteral("Modo control de precio. "), 146);
    ChkControlPrecios->setToolTip(QStringLiteral("solo pide codigo de barra"));

    imglogo = new QLabel(this);
    imglogo->setObjectName(QStringLiteral("imglogo"));
    imglogo->hide();
    PicLogo = new QLabel(this);
    PicLogo->setObjectName(QStringLiteral("PicLogo"));
    PicLogo->setGeometry(xd, 172, anchoDerecha, 160);
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->setAlignment(Qt::AlignCenter);
    auto boton = [this](QPushButton*& b, const char* nombre, const QString& texto, int xx, int yy, int ancho) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(xx, yy, ancho, 26);
    };
    const int anchoBoton = (anchoDerecha - 6) / 2;
    boton(CmdBuscar1, "CmdBuscar1", QStringLiteral("Buscar"), xd, 336, anchoBoton);
    boton(CmdGoogle, "CmdGoogle", QStringLiteral("Google"), xd + anchoBoton + 6, 336, anchoBoton);
    boton(CmdQuitar1, "CmdQuitar1", QStringLiteral("Quitar"), xd, 364, anchoBoton);
    boton(CmdPegar, "CmdPegar", QStringLiteral("PEGAR"), xd + anchoBoton + 6, 364, anchoBoton);
    CmdMaestro->setObjectName(QStringLiteral("CmdMaestro"));
    boton(CmdAlta, "CmdAlta", QStringLiteral("[F2] Grabar"), 0, 0, 10);
    boton(CmdConsultar, "CmdConsultar", QStringLiteral("[F5] Consultar"), 0, 0, 10);
    boton(CmdCancelar, "CmdCancelar", QStringLiteral("[ESC] Cancelar"), 0, 0, 10);
    CmdAlta->hide();
    CmdConsultar->hide();
    CmdCancelar->hide();

    LblLista = etiqueta(QStringLiteral("LISTA:"), xd, 394, anchoDerecha);
    LblLista->setObjectName(QStringLiteral("LblLista"));
    LblLista->setStyleSheet(QStringLiteral("font-weight: bold;"));

    lblMensaje = etiqueta(QString(), xd, 416, anchoDerecha);
    lblMensaje->setWordWrap(true);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));

    LblProceso = new QLabel(this);
    LblProceso->setObjectName(QStringLiteral("LblProceso"));
    // Room for the look-up's error: a heading, a blank line and the reason.
    y += fila + 4;
    LblProceso->setGeometry(10, y, anchoVentana - 20, AltoLineasProceso(LblProceso->fontMetrics()));
    LblProceso->setWordWrap(true);
    LblProceso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    y += LblProceso->height() + 2;
    Fondo(LblProceso, Qt::white);

    auto* titulo = etiqueta(QStringLiteral("PRECIOS DE REFERENCIA"), 10, y, 200);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"), QStringLiteral("Precio"),
                                QStringLiteral("Cantidad Disponible"), QStringLiteral("Disponible"),
                                QStringLiteral(" URL")});
    auto* pista = etiqueta(QStringLiteral("<Haga doble click en un item para abrir la oferta>"), 220, y, 400);
    pista->setObjectName(QStringLiteral("LblPista"));
    y += 20;
    ListView1->setGeometry(10, y, anchoVentana - 20, height() - y - 8);
    ListView1->header()->resizeSection(0, 160);
    ListView1->header()->resizeSection(1, 70);
    ListView1->header()->resizeSection(2, 90);
    ListView1->header()->resizeSection(3, 120);
    ListView1->header()->resizeSection(4, 70);
    // A double click anywhere in the list, on a row or not.
    ListView1->viewport()->installEventFilter(this);

    // Enter validates a box and moves on; leaving a changed box validates it.
    for (int i = 0; i < kCampos; ++i) {
        QLineEdit* t = txtFields[size_t(i)];
        connect(t, &QLineEdit::returnPressed, this, [this, i] {
            CampoValida(i);
            if (estado().mError)
                return;
            if (i == kDescripcion && ChkOrdenDP->isChecked())
                txtFields[kPrecio]->setFocus();
            else
                Controles::AvanzaFoco(Qt::Key_Return, txtFields[size_t(i)]);
        });
        connect(t, &QLineEdit::editingFinished, this, [this, i] {
            if (txtFields[size_t(i)]->isModified())
                CampoValida(i);
        });
    }
    connect(CmdAlta, &QPushButton::clicked, this, [this] { CmdAlta_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(CmdMaestro, &QPushButton::clicked, this, [this] { CmdMaestro_Click(); });
    connect(CmdBuscar1, &QPushButton::clicked, this, [this] { CmdBuscar1_Click(); });
    connect(CmdPegar, &QPushButton::clicked, this, [this] { CmdPegar_Click(); });
    connect(CmdGoogle, &QPushButton::clicked, this, [this] { CmdGoogle_Click(); });
    // The options kept per user: each click stores its own box.
    for (QCheckBox* c : {ChkBaseMaestra, ChkBuscarImagen, ChkControlPrecios, ChkOrdenDP})
        connect(c, &QCheckBox::clicked, this, [this, c] { ModGlobal::GrabaUltimosValoresDB(this, QString(), c->objectName()); });
    connect(ChkLimpiar, &QCheckBox::clicked, this, [this] { GrabaLimpiar(); });
    connect(CmdQuitar1, &QPushButton::clicked, this, [this] {
        imglogo->clear();
        PicLogo->clear();
        txtFields[kRutaImagen]->clear();
    });
}

QString FrmArtAlta::ServidorImagenes()
{
    QString s = Ajustes::Lee(QStringLiteral("ProductInfo"), QStringLiteral("ServidorImagenes"),
                             QStringLiteral("http://localhost:5712/imagenes/"));
    if (!s.endsWith(u'/'))
        s += u'/';
    return s;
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
    const QString direccion = ServidorImagenes() + QStringLiteral("UPC/")
                            + QString::fromLatin1(QUrl::toPercentEncoding(barra)) + QStringLiteral(".png");
    const QString carpeta = RutaImagen::ResuelveRutaImagen(estado().mRutaImagenes);
    const QString archivo = (carpeta.isEmpty() ? QDir::tempPath() + u'/' : carpeta) + QStringLiteral("TMP_")
                          + RutaImagen::NombreEnCarpeta(txtFields[kIdArticulo]->text().trimmed()) + QStringLiteral(".jpg");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ClienteHttp::Tiempos t = ClienteHttp::TiemposServicios();
    const ClienteHttp::Respuesta r = ClienteHttp::Obtiene(direccion, t.conexion, t.total);
    QApplication::restoreOverrideCursor();
    // Only a picture is kept, as a JPEG under the item's temporary name.
    QImage imagen;
    if (r.status == 200)
        imagen.loadFromData(r.cuerpo);
    // A new file renamed over the name: a link planted there is replaced,
    // never written through.
    if (imagen.isNull() || !ArchivoSeguro::guardaImagen(imagen, archivo, "JPEG")) {
        lblMensaje->setText(QStringLiteral("No se encontro la imagen para el Codigo ") + barra);
        return;
    }
    lblMensaje->setText(QStringLiteral("Imagen descargada con exito..."));
    // The file stays as the item's picture: the save stores it.
    AsignarFoto(archivo);
    txtFields[kRutaImagen]->setText(archivo);
}

QString FrmArtAlta::CarpetaTemporalDescargas()
{
    return AltaRapida::CarpetaTemporalDescargas();
}

bool FrmArtAlta::TryGetFavIconCommerce(const QString& commerce, const QString& iconFile)
{
    for (;;) {
        try {
            if (QFileInfo::exists(iconFile))
                return true;
            QString mensaje;
            if (estado().cliente.URL_SERVICE.isEmpty())
                estado().cliente.CargaConfiguracion();
            return estado().cliente.DownloadCommerceFavIcon(commerce, iconFile, mensaje, QStringLiteral("ICO"));
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& ex) {
            const int r = ModGlobal::gUtil().MuestraError(int(ModGlobal::NumeroError(ex)),
                                                          ModGlobal::DescripcionError(ex), 18,
                                                          QStringLiteral("TryGetFavIconCommerce"));
            if (r != Msg::Retry)
                return false;
        }
    }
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
    e.mRutaImagenes = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (!ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed().isEmpty())
        ChkBaseMaestra->setChecked(true);
    const QString guardado = ArchivoIni().LeeIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"), QString());
    if (!guardado.trimmed().isEmpty())
        ChkLimpiar->setChecked(guardado.trimmed() == QStringLiteral("1"));
    e.mDigitosCodigoPesable = DigitosCodigoPesable(ModGlobal::Cfg(QStringLiteral("TIPOEAN")));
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
    ArchivoIni().GrabaIni(kIni, SeccionLimpiar(), QStringLiteral("Valor"),
                          ChkLimpiar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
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
    if (i.limpiarTodo) {
        Controles::LimpiaControles(this);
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
    e.mCosto = Currency();
    e.mUtilidad = Currency();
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
    e.pAceptar = true;
    e.mGrabando = true;
    e.mError = false;
    if (!Texto(kDescripcion).trimmed().isEmpty()) {
        AltaArticulos();
        if (!e.mError) {
            Inicializa();
            Fondo(LblProceso, Qt::white);
            LblProceso->setText(QStringLiteral("Se ha grabado correctamente el articulo ") + e.CodArtNuevo);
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
    AsignarFoto(archivo);
    txtFields[kRutaImagen]->setText(archivo);
}

// ---------------------------------------------------------------- validation

void FrmArtAlta::VerRelacion()
{
    for (const Relacion& r : Relaciones()) {
        QLabel* l = lblDesc[size_t(r.etiqueta)];
        const QString codigo = txtFields[size_t(r.campo)]->text();
        const QString texto = DescripcionRelacion(r, codigo);
        l->setText(texto);
        if (!codigo.trimmed().isEmpty())
            l->setToolTip(texto);
    }
}

void FrmArtAlta::EnfocaProveedor()
{
    txtFields[kCuentaProveedor]->setFocus();
}

void FrmArtAlta::Consultar()
{
    int indice = -1;
    for (int i = 0; i < kCampos; ++i)
        if (txtFields[size_t(i)] == focusWidget())
            indice = i;
    if (indice < 0)
        return;
    // A box without a table (or with a blank one) has no look-up.
    QString tabla = QString::fromLatin1(Definicion(indice).tag).trimmed();
    if (tabla.isEmpty())
        return;
    Estado& e = estado();
    QLineEdit* t = txtFields[size_t(indice)];
    QString elegido;
    try {
        if (tabla.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0) {
            QString d1, d2, d3;
            ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), QString(), elegido, false, false, QString(), d1, d2,
                                       d3);
            if (elegido.trimmed().isEmpty())
                return;
            auto rs = std::make_shared<AdoRecordset>();
            const bool existe = ModGlobal::gDB().ExisteEnTabla(
                QStringLiteral("V_TARMENO"), Utilidades::FormateaCodigo(elegido.trimmed(), 25),
                QStringLiteral("IDARTICULO"), rs.get());
            if (existe && rs->isOpen() && !rs->EOF_()) {
                e.mRsArticulo = rs;
                const QString barra = Utilidades::ValorCampoTexto(Columna(*rs, QStringLiteral("codigobarra")));
                txtFields[kCodigo]->setText(barra);
                AsignarDatos();
                VerRelacion();
                for (int k = 0; k < 3; ++k)
                    TxtDesc[size_t(k)]->setText(lblDesc[size_t(k)]->text());
                e.mAlta = false;
                e.mModificacion = true;
                t->setText(barra.trimmed());
                t->setModified(false);
                return;
            }
        } else {
            QString desc, extra, where;
            Def_QConsulta::QConsulta(tabla, desc, elegido, extra, true, where);
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const AdoException& ex) {
        ModGlobal::gDB().TratamientoErrores(ex.number(), ex.description(), QStringLiteral("Consultar"), 18,
                                            QStringLiteral("Consultar"));
        return;
    }
    if (elegido.trimmed().isEmpty())
        return;
    t->setText(elegido.trimmed());
    // As if the operator had typed the code and pressed Enter.
    CampoValida(indice);
    if (!e.mError)
        Controles::AvanzaFoco(Qt::Key_Return, t);
}

void FrmArtAlta::CampoValida(int indice)
{
    Estado& e = estado();
    e.mError = false;
    QLineEdit* t = txtFields[size_t(indice)];
    t->setModified(false);
    const QString texto = t->text();
    QString rechazo;
    try {
        switch (indice) {
        case kCodigo: {
            if (texto.trimmed().isEmpty()) {
                e.mAlta = true;
                e.mModificacion = false;
            } else {
                auto rs = std::make_shared<AdoRecordset>();
                const bool existe = ModGlobal::gDB().ExisteEnTabla(
                    QStringLiteral("V_TARMENO"), Utilidades::FormateaCodigo(texto.trimmed(), 25),
                    QStringLiteral("codigobarra"), rs.get());
                if (existe && rs->isOpen() && !rs->EOF_()) {
                    e.mRsArticulo = rs;
                    AsignarDatos();
                    VerRelacion();
                    for (int k = 0; k < 3; ++k)
                        TxtDesc[size_t(k)]->setText(lblDesc[size_t(k)]->text());
                    e.mAlta = false;
                    e.mModificacion = true;
                } else {
                    bool error = false;
                    QString mensaje;
                    e.pDescription.clear();
                    QString desc = ObtenerDescMaestra(texto, error, mensaje);
                    // A barcode the master base holds without description was
                    // filled by the product look-up: its description counts.
                    if (desc.isEmpty())
                        desc = e.pDescription;
                    if (!ChkLimpiar->isChecked() || !desc.isEmpty()) {
                        txtFields[kDescripcion]->setText(desc);
                    } else {
                        txtFields[kIdArticulo]->clear();
                        operador().msgBox(QStringLiteral("El producto no existe, complete la descripcion para darlo de alta!"),
                                          Msg::Information, QStringLiteral("Atenciòn"));
                    }
                    e.mAlta = true;
                    e.mModificacion = false;
                }
            }
            // No picture yet: the picture server's, when asked for.
            if (PicLogo->pixmap().isNull() && ChkBuscarImagen->isChecked())
                DescargarImagen();
            txtFields[kPrecio]->setFocus();
            break;
        }
        case kUtl_P1:
            if (!e.mGrabando)
                RecalculaPrecio(QString::fromLatin1(Definicion(indice).columna), Vb::CStr(Utilidades::TextoACur(texto)),
                                true);
            break;
        case kTasaIVA:
            rechazo = ValidaTasa(texto, [](const Currency& c) {
                return ModGlobal::EsAlicuotaIVA(float(c.toDouble()));
            });
            break;
        case kCosto:
        case kPrecio: {
            // An over-long text is told; the price is recomputed all the same.
            rechazo = ValidaLargo(indice, texto);
            if (e.mGrabando)
                break;
            const Currency v = Utilidades::TextoACur(texto);
            Currency& previo = indice == kCosto ? e.mCosto : e.mPrecio;
            if (v != previo)
                RecalculaPrecio(QString::fromLatin1(Definicion(indice).columna), texto, false);
            previo = v;
            break;
        }
        case kIdUnidad:
        case kIdTipo:
        case kIdRubro: {
            const int k = indice == kIdRubro ? 0 : indice == kIdTipo ? 1 : 2;
            const Relacion& r = Relaciones()[size_t(k)];
            AdoRecordset rs;
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT Descripcion FROM ") + QLatin1String(r.tabla)
                                                + QStringLiteral(" WHERE LTRIM(RTRIM(") + QLatin1String(r.columna)
                                                + QStringLiteral(")) = ") + DB_Dll::Comillas(texto.trimmed()),
                                            rs);
            if (!texto.trimmed().isEmpty() && rs.isOpen() && !rs.EOF_()) {
                const QString d = Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed();
                lblDesc[size_t(k)]->setText(d);
                TxtDesc[size_t(k)]->setText(d);
            } else {
                // The description typed there becomes a new code at the save.
                TxtDesc[size_t(k)]->setFocus();
            }
            if (indice == kIdRubro && !texto.trimmed().isEmpty()) {
                AdoRecordset rubro;
                ModGlobal::gDB().AbrirRecordset(QStringLiteral("select * from v_ta_rubros where idrubro = ")
                                                    + DB_Dll::Comillas(Utilidades::FormateaCodigo(texto.trimmed(), 4)),
                                                rubro);
                if (rubro.isOpen() && !rubro.EOF_())
                    ChkFields[1]->setChecked(Verdadero(Columna(rubro, QStringLiteral("pesable"))));
            }
            break;
        }
        case kCuentaProveedor: {
            const QString c = texto.trimmed();
            if (c.isEmpty())
                break;
            AdoRecordset rs;
            ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT CODIGO, TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = ")
                                                + DB_Dll::Comillas(c),
                                            rs);
            if (!rs.isOpen() || rs.EOF_()) {
                rechazo = QStringLiteral("El Codigo Ingresado es inexistente!!!");
                break;
            }
            const QString codigo = Utilidades::ValorCampoTexto(rs.Fields(0).Value());
            const QString tipo = Utilidades::ValorCampoTexto(rs.Fields(1).Value()).trimmed().toUpper();
            t->setText(codigo);
            if (tipo != QLatin1String("PR") && tipo != QLatin1String("CL")) {
                rechazo = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
                break;
            }
            VerRelacion();
            t->setText(codigo);
            EnfocaProveedor();
            break;
        }
        case kCodigoArtProveedor: {
            const QString c = texto.trimmed();
            if (c.isEmpty())
                break;
            AdoRecordset rs;
            ModGlobal::gDB().AbrirRecordset(
                QStringLiteral("select idarticulo from v_tarmeno where cuentaproveedor= ")
                    + DB_Dll::Comillas(txtFields[kCuentaProveedor]->text())
                    + QStringLiteral(" and codigoartproveedor=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(c, 25)),
                rs);
            if (rs.isOpen() && !rs.EOF_() && !e.mModificacion)
                operador().msgBox(QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!\n"
                                                 "Es solo un aviso, puede continuar"),
                                  Msg::Information, QStringLiteral("Atencion"));
            break;
        }
        default:
            break;
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const AdoException& ex) {
        // A failed read rejects the value (it was not checked).
        e.mError = true;
        ModGlobal::gDB().TratamientoErrores(ex.number(), ex.description(), QStringLiteral("CAMPO_VALIDA"), 18,
                                            QStringLiteral("CAMPO_VALIDA"));
        return;
    }
    if (!rechazo.isEmpty()) {
        e.mError = true;
        operador().msgBox(rechazo, Msg::Critical, QStringLiteral("Aviso al operador..."));
    }
}

void FrmArtAlta::RecalculaPrecio(const QString& campo, const QString&, bool porUtilidad)
{
    Estado& e = estado();
    Valores v;
    v.costo = Texto(kCosto);
    v.precio = Texto(kPrecio);
    v.tasa = Texto(kTasaIVA);
    v.margen = Texto(kUtl_P1);
    v.exento = ChkFields[0]->isChecked();
    v.conIva = e.mMaestroArticuloConIva;
    const Recalculo r = AltaRapida::RecalculaPrecio(campo, porUtilidad, v, ModGlobal::Cfg(QStringLiteral("PIVA")));
    if (r.cambiaPrecio) {
        txtFields[kPrecio]->setText(r.textoPrecio);
        e.mPrecio = r.mPrecio;
    }
    if (r.cambiaMargen) {
        e.mUtilidad = r.mUtilidad;
        txtFields[kUtl_P1]->setText(r.textoMargen);
    }
}

// ---------------------------------------------------------------- product look-up

QString FrmArtAlta::ObtenerDescMaestra(const QString& codigo, bool& error, QString& mensaje)
{
    auto proceso = [this](const QString& texto, const QColor& fondo) {
        Fondo(LblProceso, fondo);
        LblProceso->setText(texto);
        LblProceso->repaint();
    };
    if (!ChkBaseMaestra->isChecked()) {
        proceso(QStringLiteral("Consultando Base Maestra DESACTIVADA..."), Qt::yellow);
        return QString();
    }
    proceso(QStringLiteral("Consultando Base Maestra..."), Qt::yellow);
    const QString prefijo = ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed();
    if (prefijo.isEmpty()) {
        LblProceso->setText(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, "
                                           "Configuracion del Sistema, Solapa Articulos"));
        error = false;
        return QString();
    }
    if (codigo.trimmed().isEmpty()) {
        mensaje = QStringLiteral("Debe informar el codigo.");
        operador().msgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), Msg::Critical,
                          QStringLiteral("Aviso al Operador"));
        error = true;
        return QString();
    }
    LblProceso->setText(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));
    BaseMaestra::Respuesta r;
    for (;;) {
        r = BaseMaestra::Consulta(prefijo, codigo);
        if (r.tipo == BaseMaestra::Respuesta::Tipo::SinConexion) {
            // A base out of reach: the product look-up fills the window.
            bool e2 = false;
            QString m2;
            return ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, false);
        }
        if (r.tipo != BaseMaestra::Respuesta::Tipo::Error)
            break;
        // Retry asks again; any other answer leaves with nothing found.
        if (ModGlobal::TratamientoError(5, r.error, QStringLiteral("AltaArticulos")) != 4)
            return QString();
    }
    const QString noExiste = QStringLiteral("Actualmente el codigo informado no existe en la base maestra");
    if (r.tipo == BaseMaestra::Respuesta::Tipo::Vacia) {
        LblProceso->setText(QStringLiteral("NO HAY INFO"));
        error = true;
        mensaje = noExiste;
        proceso(mensaje, Qt::white);
        return QString();
    }
    if (!r.descripcion.trimmed().isEmpty()) {
        // Rubro, brand and unit by their descriptions: the stored code, or a
        // new row for a description the tables lack.
        const struct {
            const char* tabla;
            int campo;
            int etiqueta;
            QString descripcion;
        } relaciones[] = {{"v_ta_rubros", kIdRubro, 0, r.descRubro},
                          {"V_TA_TipoArticulo", kIdTipo, 1, r.descMarca},
                          {"v_ta_unidad", kIdUnidad, 2, r.descUnidad}};
        for (auto rel : relaciones) {
            const QString c = ElCodigo(QString::fromLatin1(rel.tabla), rel.descripcion);
            txtFields[size_t(rel.campo)]->setText(c);
            lblDesc[size_t(rel.etiqueta)]->setText(rel.descripcion);
            TxtDesc[size_t(rel.etiqueta)]->setText(rel.descripcion);
        }
        proceso(QStringLiteral("Encontrado..."), Qt::green);
        bool e2 = false;
        QString m2;
        ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, true);
        return r.descripcion;
    }
    // The base has the barcode without a description: the product look-up
    // fills the window, and the operator is told.
    {
        bool e2 = false;
        QString m2;
        ObtenerDescMaestra2025(codigo.trimmed(), e2, m2, false);
    }
    error = true;
    mensaje = noExiste;
    proceso(mensaje, Qt::white);
    return QString();
}

QString FrmArtAlta::ObtenerDescMaestra2025(const QString& codigo, bool& error, QString& mensaje, bool soloLista)
{
    Estado& e = estado();
    ClienteProductInfo& c = e.cliente;
    if (!soloLista) {
        Inicializa();
        txtFields[kCodigo]->setText(codigo);
    }
    Label9->setProperty(Controles::kTag, codigo);
    c.CargaConfiguracion();
    ListView1->clear();
    LblProceso->clear();
    e.pDescription.clear();
    e.pDescriptionBrand.clear();
    e.pDescriptionUnitOfMeasurement.clear();
    e.pImageLinkToDownload.clear();
    e.pImageName.clear();
    Fondo(LblProceso, Qt::yellow);
    LblProceso->setText(QStringLiteral("Consultando Base Maestra..."));
    LblProceso->repaint();
    error = !c.GetProductInfo(codigo);
    if (error) {
        mensaje = c.ErrMessage;
        LblProceso->setText(TextoErrorConsulta(c.ErrMessage));
        return e.pDescription;
    }
    Fondo(LblProceso, Qt::white);
    LblProceso->clear();
    if (!soloLista) {
        txtFields[kDescripcion]->setText(c.Description.toUpper());
        TxtDesc[1]->setText(c.DescriptionBrand.toUpper());
        TxtDesc[2]->setText(c.DescriptionUnitOfMeasurement.toUpper());
        e.pDescription = txtFields[kDescripcion]->text();
        e.pDescriptionBrand = TxtDesc[1]->text();
        e.pDescriptionUnitOfMeasurement = TxtDesc[2]->text();
        e.pImageLinkToDownload = c.ImageLinkToDownload;
        e.pImageName = c.ImageName;
    }
    // The picture file is named by the service: only its base name is used,
    // inside the cache folder.
    c.ImageName = NombreImagenProducto(c.ImageName, codigo);
    if (ChkBaseMaestra->isChecked()) {
        const QString archivo = CarpetaCacheImagenes(LectorCfgDatos()) + c.ImageName;
        bool hay = QFileInfo::exists(archivo);
        if (!hay) {
            QString err;
            hay = c.DownloadProductImage(codigo, archivo, err, QStringLiteral("JPG"));
        }
        if (hay) {
            AsignarFoto(archivo);
            txtFields[kRutaImagen]->setText(archivo);
        }
    }
    MuestraPreciosReferencia();
    return e.pDescription;
}

void FrmArtAlta::MuestraPreciosReferencia()
{
    const std::vector<PrecioReferencia>& precios = estado().cliente.mPreciosReferencia;
    const std::vector<MarcaPrecio> marcas = MarcasPreciosReferencia(precios, QDate::currentDate());
    for (size_t i = 0; i < precios.size(); ++i) {
        QTreeWidgetItem* it = AddGetPriceListItem(ListView1, precios[i]);
        // The lowest current offer in bold green; stale or unavailable ones
        // in red.
        if (marcas[i] == MarcaPrecio::Ninguna)
            continue;
        for (int k = 0; k < it->columnCount(); ++k) {
            it->setForeground(k, marcas[i] == MarcaPrecio::Mejor ? QColor(0, 160, 0) : QColor(255, 0, 0));
            QFont f = it->font(k);
            f.setBold(marcas[i] == MarcaPrecio::Mejor);
            it->setFont(k, f);
        }
    }
}

QTreeWidgetItem* FrmArtAlta::AddGetPriceListItem(QTreeWidget* lista, const PrecioReferencia& p)
{
    auto* it = new QTreeWidgetItem(lista, TextosPrecioReferencia(p));
    it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    return it;
}

// ---------------------------------------------------------------- stored item

void FrmArtAlta::AsignarDatos()
{
    Estado& e = estado();
    if (!e.mRsArticulo || !e.mRsArticulo->isOpen() || e.mRsArticulo->EOF_())
        return;
    AdoRecordset& rs = *e.mRsArticulo;
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    };
    paso([&] {
        e.mClasePrecioVenta = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
        if (e.mClasePrecioVenta.isEmpty())
            e.mClasePrecioVenta = QStringLiteral("1");
    });
    e.mModificacion = true;
    paso([&] {
        for (int i = 0; i < kCampos; ++i) {
            const QVariant v = Columna(rs, QString::fromLatin1(Definicion(i).columna));
            if (v.isValid())
                txtFields[size_t(i)]->setText(Utilidades::ValorCampoTexto(v));
        }
        txtFields[kDescripcion]->setText(Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("Descripcion"))));
    });
    paso([&] {
        for (QCheckBox* c : ChkFields)
            c->setChecked(Verdadero(Columna(rs, Controles::DataField(c))));
    });
    Fondo(LblProceso, Qt::white);
    LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
    LblProceso->repaint();
    e.CodArtNuevo = Texto(kIdArticulo);
    paso([&] { e.pIdLista = ModGlobal::Cfg(QStringLiteral("Pelk_ListaPR")); });
    paso([&] {
        const QString columna = QStringLiteral("Precio") + e.mClasePrecioVenta;
        if (!e.pIdLista.isEmpty()) {
            AdoRecordset precio;
            ModGlobal::gDB().AbrirRecordset(SentenciaPrecioLista(e.mClasePrecioVenta, e.pIdLista, Texto(kIdArticulo)),
                                            precio);
            if (precio.isOpen() && !precio.EOF_())
                txtFields[kPrecio]->setText(Utilidades::ValorCampoTexto(precio.Fields(0).Value()));
        } else {
            const QVariant v = Columna(rs, columna);
            if (v.isValid())
                txtFields[kPrecio]->setText(Utilidades::ValorCampoTexto(v));
        }
    });
    paso([&] {
        const Currency t = Utilidades::TextoACur(Texto(kTasaIVA));
        e.mTasaIva = t.isZero() ? Utilidades::TextoACur(ModGlobal::Cfg(QStringLiteral("PIVA"))) : t;
        txtFields[kTasaIVA]->setText(Vb::CStr(e.mTasaIva));
    });
    paso([&] {
        e.mPrecio = Utilidades::TextoACur(Texto(kPrecio));
        e.mCosto = Utilidades::TextoACur(Texto(kCosto));
    });
    paso([&] { RecalculaPrecio(QStringLiteral("Precio"), Texto(kPrecio), false); });
    paso([&] {
        const QString codigo = Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("IdArticulo"))).trimmed();
        const QString ruta = Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("RutaImagen")));
        if (ruta.trimmed().isEmpty())
            imglogo->clear();
        const EleccionFoto f = EligeFoto(ruta, codigo, RaizImagenes(e.mRutaImagenes),
                                 [](const QString& a) { return ModGlobal::ExisteArchivo(a); });
        if (f.archivo.isEmpty()) {
            imglogo->clear();
            PicLogo->clear();
            return;
        }
        AsignarFoto(f.archivo);
        if (f.ponerRuta)
            txtFields[kRutaImagen]->setText(f.archivo);
    });
    paso([&] {
        bool error = false;
        QString mensaje;
        ObtenerDescMaestra2025(Utilidades::ValorCampoTexto(Columna(rs, QStringLiteral("codigobarra"))).trimmed(), error,
                               mensaje, true);
    });
}

void FrmArtAlta::AsignarFoto(const QString& ruta)
{
    Foto::AsignarFoto(ruta, imglogo, PicLogo);
}

// ---------------------------------------------------------------- save

Instantanea FrmArtAlta::Toma() const
{
    Instantanea v;
    for (int i = 0; i < kCampos; ++i)
        v.textos[size_t(i)] = Texto(i);
    v.exento = ChkFields[0]->checkState() != Qt::Unchecked;
    v.pesable = ChkFields[1]->checkState() != Qt::Unchecked;
    v.descRubro = TxtDesc[0]->text();
    v.descMarca = TxtDesc[1]->text();
    v.descUnidad = TxtDesc[2]->text();
    return v;
}

void FrmArtAlta::AltaArticulos()
{
    Estado& e = estado();
    e.mError = true;
    const AjustesGrabacion a = LeeAjustes(e.mDigitosCodigoPesable);
    e.pIdLista = a.idLista;
    e.mIdLista = a.idLista;
    e.mClasePrecioVenta = a.claseVenta;
    const QString barra = Texto(kCodigo).trimmed();
    const QString descripcion = Texto(kDescripcion).trimmed();

    // The item that already carries the barcode, or (without one) the
    // description, is updated instead of created again.
    QString existente;
    if (!barra.isEmpty()) {
        const QVariant id = ModGlobal::gDB().DatosTabla(QStringLiteral("V_TARMENO"), Utilidades::FormateaCodigo(barra, 25),
                                                        QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra"));
        if (id.isValid() && !id.isNull() && !id.toString().trimmed().isEmpty())
            existente = id.toString();
    } else if (!descripcion.isEmpty()) {
        const QVariant id = ModGlobal::gDB().DatosTabla(QStringLiteral("V_TARMENO"), descripcion,
                                                        QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"));
        if (id.isValid() && !id.isNull() && !id.toString().trimmed().isEmpty()) {
            const int r = operador().msgBox(QStringLiteral("Ya existe el artículo ") + id.toString().trimmed()
                                                + u' ' + descripcion + QStringLiteral(". ¿Desea actualizarlo?"),
                                            int(Msg::YesNo) | int(Msg::Question), QStringLiteral("Atención"));
            if (r == Msg::Yes)
                existente = id.toString();
        }
        e.mAlta = existente.isEmpty();
        e.mModificacion = !existente.isEmpty();
    }
    ImagenGrabacion imagen;
    if (!imglogo->pixmap().isNull()) {
        imagen.ruta = Texto(kRutaImagen).trimmed();
        const QPixmap foto = imglogo->pixmap();
        imagen.guardaEn = [foto](const QString& archivo) { return foto.save(archivo, "JPG"); };
    }
    ResultadoGrabacion r;
    if (!existente.isEmpty()) {
        e.mAlta = false;
        e.mModificacion = true;
        txtFields[kIdArticulo]->setText(existente.trimmed());
        r = ActualizarDatos(Toma(), a, existente, imagen, e.mRutaImagenes);
    } else {
        e.CodArtNuevo.clear();
        r = AltaNueva(Toma(), a, imagen, e.mRutaImagenes);
        if (!r.codigo.trimmed().isEmpty())
            txtFields[kIdArticulo]->setText(r.codigo.trimmed());
        if (r.ok)
            e.CodArtNuevo = r.codigo;
    }
    if (!r.ok)
        return;
    txtFields[kIdRubro]->setText(r.codigos[0]);
    txtFields[kIdTipo]->setText(r.codigos[1]);
    txtFields[kIdUnidad]->setText(r.codigos[2]);
    if (!r.codigoBarra.isEmpty())
        txtFields[kCodigo]->setText(r.codigoBarra.trimmed());
    e.mError = false;
}

QString FrmArtAlta::ProximoCodigoNumerico()
{
    QString hueco;
    const QString r = AltaRapida::ProximoCodigoNumerico(&hueco);
    if (!hueco.isEmpty())
        txtFields[kIdArticulo]->setText(hueco);
    return r;
}
