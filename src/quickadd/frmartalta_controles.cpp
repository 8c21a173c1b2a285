// The quick creation window's controls: boxes and labels by their columns, options, picture, buttons and lists.

#include "quickadd/frmartalta.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/toolbar/utilvel.h"
#include "platform/controles.h"
#include "platform/teclas.h"
#include "quickadd/altarapida.h"
#include "session/modglobal_sesion.h"
#include "ui/convenciones.h"
#include "ui/estadoformulario.h"
#include "platform/busqueda.h"

using namespace AltaRapida;

namespace {

// The status panel's first height: three lines of its font (a heading, a
// blank line and a reason of one line), with room for the label's
// margins; a longer text makes it grow.
int AltoLineasProceso(const QFontMetrics& fm)
{
    // With a line spacing of 16 and a font height of 15 this gives 3 * 16 + 15 = 63 pixels; the
    // last term is the room for the margins.
    return 3 * fm.lineSpacing() + fm.height();
}

// The window's size in twips.
constexpr int kAnchoTwips = 11190;
constexpr int kAltoTwips = 9390;

}  // namespace

// ---------------------------------------------------------------- controls

void FrmArtAlta::Construye()
{
    setObjectName(QStringLiteral("FrmArtAlta"));
    setWindowTitle(QStringLiteral("Articulos"));
    // 11190 x 9390 twips, fixed, no minimise or maximise button.
    setFixedSize(Convenciones::aPixeles(kAnchoTwips), Convenciones::aPixeles(kAltoTwips));
    // setWindowFlags replaces the whole set of flags, so the title bar, the system menu and the
    // close button have to be named along with Dialog.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // setFixedSize has already resized the window, so width() gives the final width here, before
    // the window is shown; height() is relied on in the same way for the lower panel.
    const int anchoVentana = width();
    // The boxes are 24 pixels high, which leaves 3 between two rows.
    const int fila = 27;   // between two entry boxes

    // The default width fits the column to the left of the boxes: caja puts a label at x - 140, so
    // with x = 150 it runs from 10 to 145 and stops 5 pixels before its box.
    auto etiqueta = [this](const QString& texto, int x, int y, int ancho = 135) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(x, y, ancho, 24);
        return l;
    };
    // Builds one entry box from its definition and files it under its index. The signal loop at
    // the end of Construye goes over all indices below kCampos, so a new field needs its caja call
    // before that loop.
    auto caja = [this, &etiqueta](int indice, int x, int y, int ancho) {
        const DefCampo& d = Definicion(indice);
        auto* t = new QLineEdit(this);
        // The entry boxes share this object name; the index set next tells them apart.
        t->setObjectName(QStringLiteral("txtFields"));
        Controles::setIndex(t, indice);
        Controles::setDataField(t, QString::fromLatin1(d.columna));
        Controles::setTag(t, QString::fromUtf8(d.tag));
        // A length of zero or less means no limit of its own, and Qt's default stays.
        if (d.largo > 0)
            t->setMaxLength(d.largo);
        t->setGeometry(x, y, ancho, 24);
        t->installEventFilter(this);
        txtFields[size_t(indice)] = t;
        // A definition without a label leaves its lbCampos entry unset. The code, family and
        // margin fields must have one, because their entries are dereferenced further down.
        if (*d.etiqueta) {
            lbCampos[size_t(indice)] = etiqueta(QString::fromUtf8(d.etiqueta), x - 140, y);
        }
        // a box that looks its code up searches with what it is given
        if (*d.tag)
            Busqueda::VigilaCaja(t, QString::fromUtf8(d.etiqueta).trimmed().remove(u':'));
        // Handed back so that a caller can make the box bold or hide it in the same statement.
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
    // From here y is the top of the current row and grows by fila: the barcode is at 84, the
    // description at 111, the item's code at 138, and so on down to the supplier's account at 408.
    int y = 84;
    caja(kCodigo, x, y, 200);
    // Label9 is a second pointer to the barcode's label, not another widget, so a change through
    // either shows in both.
    Label9 = lbCampos[kCodigo];
    Label9->setObjectName(QStringLiteral("Label9"));
    // Created here because it shares the barcode's row and needs its y; its object name is set
    // later, with the other buttons.
    CmdMaestro = new QPushButton(QStringLiteral("Obtener de Base Maestra"), this);
    CmdMaestro->setGeometry(x + 206, y - 1, 184, 26);
    y += fila;
    // Works on a copy of the widget's font, so its size and family are kept and its neighbours
    // stay as they are.
    auto negrita = [](QWidget* w) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    };
    negrita(caja(kDescripcion, x, y, 390));
    y += fila;
    caja(kIdArticulo, x, y, 250);
    y += fila;
    // The order is a contract with CampoValida, which uses 0 for kIdRubro, 1 for kIdTipo and 2 for
    // kIdUnidad as the index into TxtDesc. Reordering this list would put descriptions beside the
    // wrong code.
    const std::array<int, 4> codigos = {kIdRubro, kIdTipo, kIdUnidad, kIdFamilia};
    for (size_t k = 0; k < codigos.size(); ++k) {
        caja(codigos[k], x, y, 60);
        TxtDesc[k] = new QLineEdit(this);
        TxtDesc[k]->setObjectName(QStringLiteral("TxtDesc"));
        Controles::setIndex(TxtDesc[k], int(k));
        TxtDesc[k]->setGeometry(x + 70, y, 320, 24);
        // The family's box, label and description exist but are hidden, so code that goes over the
        // fields still finds them. y does not advance, and the cost takes the row at 246.
        if (codigos[k] == kIdFamilia) {
            txtFields[kIdFamilia]->hide();
            txtFields[kIdFamilia]->setEnabled(false);
            lbCampos[kIdFamilia]->hide();
            TxtDesc[k]->hide();
        } else {
            y += fila;
        }
    }
    // The labels start hidden and without a place. Number 4 is placed and shown beside the
    // supplier's account below; the others can still be filled by VerRelacion and CampoValida,
    // while TxtDesc is what the operator sees.
    for (int k = 0; k < 5; ++k) {
        lblDesc[size_t(k)] = new QLabel(this);
        lblDesc[size_t(k)]->setObjectName(QStringLiteral("lblDesc"));
        Controles::setIndex(lblDesc[size_t(k)], k);
        lblDesc[size_t(k)]->hide();
    }
    caja(kCosto, x, y, 120);
    y += fila;
    caja(kUtl_P1, x, y, 120);
    // The margin's label goes by this name and index 4, so a search by object name has to use them
    // and not the field's own name.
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
    // RecalculaPrecio reads box 0, and the check of kIdRubro sets box 1. They share one row, at x
    // = 150 and x = 300.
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
    // The picture's path is kept in a box that is not shown, so it can be read and cleared like
    // the other fields; its position does not matter.
    caja(kRutaImagen, x, y, 10)->hide();

    // Options and picture on the right.
    const int xd = 550;
    // In a window 746 pixels wide this leaves 746 - 550 - 8 = 188 pixels for the right column.
    const int anchoDerecha = anchoVentana - xd - 8;
    // The pointer is taken by reference so that the member itself is set. The object name matters
    // too: the click handlers below pass it on as the name of the option to store.
    auto opcion = [this, xd, anchoDerecha](QCheckBox*& c, const char* nombre, const QString& texto, int yy) {
        c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setGeometry(xd, yy, anchoDerecha, 22);
    };
    opcion(ChkLimpiar, "ChkLimpiar", QStringLiteral("&Mantener valores al grabar"), 58);
    // Set before the signals are connected, and setChecked does not emit clicked in any case, so
    // this starting value is not stored as if the operator had chosen it.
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
    // CampoValida looks at this label's pixmap to decide whether a picture has still to be
    // fetched.
    PicLogo->setGeometry(xd, 172, anchoDerecha, 160);
    PicLogo->setFrameShape(QFrame::Box);
    PicLogo->setAlignment(Qt::AlignCenter);
    auto boton = [this](QPushButton*& b, const char* nombre, const QString& texto, int xx, int yy, int ancho) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(xx, yy, ancho, 26);
    };
    // Two buttons with a gap of 6 fill the column: for a width of 188 each gets (188 - 6) / 2 = 91
    // pixels.
    const int anchoBoton = (anchoDerecha - 6) / 2;
    boton(CmdBuscar1, "CmdBuscar1", QStringLiteral("Buscar"), xd, 336, anchoBoton);
    boton(CmdGoogle, "CmdGoogle", QStringLiteral("Google"), xd + anchoBoton + 6, 336, anchoBoton);
    boton(CmdQuitar1, "CmdQuitar1", QStringLiteral("Quitar"), xd, 364, anchoBoton);
    boton(CmdPegar, "CmdPegar", QStringLiteral("PEGAR"), xd + anchoBoton + 6, 364, anchoBoton);
    CmdMaestro->setObjectName(QStringLiteral("CmdMaestro"));
    // These three are hidden straight away, so their geometry is only a token one; the toolbar at
    // the top offers the same actions.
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

    // The status panel and the shops' prices below it share what is left
    // of the window: the panel grows with its text (a look-up's error: a
    // heading, a blank line and the reason, after "EL PRODUCTO YA EXISTE
    // ..." for a stored item), never below its first height, and the list
    // takes the rest.
    y += fila + 4;
    auto* abajo = new QWidget(this);
    abajo->setObjectName(QStringLiteral("FrameProceso"));
    // y is now 408 + 27 + 4 = 439. In a window 626 pixels high the panel gets 626 - 439 - 8 = 179
    // pixels, which the label, the heading and the list have to share.
    abajo->setGeometry(10, y, anchoVentana - 20, height() - y - 8);
    auto* columna = new QVBoxLayout(abajo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(2);
    LblProceso = new QLabel(abajo);
    LblProceso->setObjectName(QStringLiteral("LblProceso"));
    LblProceso->setWordWrap(true);
    LblProceso->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblProceso->setMinimumHeight(AltoLineasProceso(LblProceso->fontMetrics()));
    // With Minimum the label's size hint is also its lower limit, so the layout cannot squeeze a
    // long text to give the list more room.
    LblProceso->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    Fondo(LblProceso, Qt::white);
    columna->addWidget(LblProceso);

    auto* encabezado = new QHBoxLayout;
    encabezado->setSpacing(10);
    auto* titulo = new QLabel(QStringLiteral("PRECIOS DE REFERENCIA"), abajo);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    titulo->setFixedWidth(200);
    encabezado->addWidget(titulo);
    auto* pista = new QLabel(QStringLiteral("<Haga doble click en un item para abrir la oferta>"), abajo);
    pista->setObjectName(QStringLiteral("LblPista"));
    encabezado->addWidget(pista, 1);
    columna->addLayout(encabezado);

    ListView1 = new QTreeWidget(abajo);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The rows have no children, so the space for the expand arrows is dropped.
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Comencio"), QStringLiteral("Fecha"), QStringLiteral("Precio"),
                                QStringLiteral("Cantidad Disponible"), QStringLiteral("Disponible"),
                                QStringLiteral(" URL")});
    // the header and two shops stay in sight whatever the panel says
    ListView1->setMinimumHeight(ListView1->header()->sizeHint().height() + 2 * ListView1->fontMetrics().height()
                                + 2 * ListView1->frameWidth() + 8);
    // The stretch of 1 gives the height left over to the list and not to the status label, which
    // has none.
    columna->addWidget(ListView1, 1);
    // Lays the panel out now instead of at the first show, so the list already has its size when
    // the columns are set.
    columna->activate();
    // The first five columns take 160 + 70 + 90 + 120 + 70 = 510 pixels; the last one, the URL,
    // stretches over the rest, as a tree's header does by default.
    ListView1->header()->resizeSection(0, 160);
    ListView1->header()->resizeSection(1, 70);
    ListView1->header()->resizeSection(2, 90);
    ListView1->header()->resizeSection(3, 120);
    ListView1->header()->resizeSection(4, 70);
    // A double click anywhere in the list, on a row or not.
    ListView1->viewport()->installEventFilter(this);

    // Enter validates a box and moves on (unless the validation put the
    // focus elsewhere itself: a scanned barcode goes to the price); leaving
    // a changed box validates it.
    for (int i = 0; i < kCampos; ++i) {
        QLineEdit* t = txtFields[size_t(i)];
        connect(t, &QLineEdit::returnPressed, this, [this, i] {
            CampoValida(i);
            if (estado().mError)
                return;
            if (i == kDescripcion && ChkOrdenDP->isChecked())
                txtFields[kPrecio]->setFocus();
            else if (focusWidget() == txtFields[size_t(i)])
                Controles::AvanzaFoco(Teclas::vbKeyReturn, txtFields[size_t(i)]);
        });
        // Not while F2 saves: a message the save shows takes the focus, and
        // the save's own outcome must not be replaced by a box's check.
        connect(t, &QLineEdit::editingFinished, this, [this, i] {
            // Enter emits returnPressed and then editingFinished. CampoValida clears the modified
            // mark at its start, so the second signal finds it clear and the box is not checked
            // twice. Text set by code leaves the mark clear as well.
            if (txtFields[size_t(i)]->isModified() && !estado().mGrabando)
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
    // The options listen to clicked and not to toggled, so a setChecked from code does not write
    // anything back.
    connect(ChkLimpiar, &QCheckBox::clicked, this, [this] { GrabaLimpiar(); });
    // The path goes together with both pictures, so no path is left without its picture. With the
    // display empty, the next barcode check may download a picture again if that option is on.
    connect(CmdQuitar1, &QPushButton::clicked, this, [this] {
        imglogo->clear();
        PicLogo->clear();
        txtFields[kRutaImagen]->clear();
    });
}
