// The card's controls, built from its binding tables and placed by region:
// the command bar on top, the title, the main tabs with the nested tabs of
// the general data, the picture panel on the right and the status bar.
#include "itemcard/frmtarmeno.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "itemwindow/layout_controles.h"
#include "item/entradaarticulo.h"
#include "item/presentacionarticulo.h"
#include "item/tablacampos.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;
using TablaCampos::Campo;
using TablaCampos::Region;
namespace TF = TablaCampos::Ficha;

namespace {

// A page whose controls sit in rows of `pares` label-box pairs.
struct Rejilla {
    QGridLayout* g;
    int pares;
    int n = 0;
    Rejilla(QWidget* pagina, int p) : g(new QGridLayout(pagina)), pares(p)
    {
        g->setContentsMargins(4, 4, 4, 4);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(2);
    }
    // A caption, its box and what follows it (a description) in one cell.
    void pon(QLabel* rotulo, QWidget* caja, QWidget* extra = nullptr)
    {
        const int fila = n / pares, col = (n % pares) * 3;
        if (rotulo)
            g->addWidget(rotulo, fila, col);
        g->addWidget(caja, fila, col + 1, 1, extra ? 1 : 2);
        g->setColumnStretch(col + 1, 1);
        if (extra) {
            g->addWidget(extra, fila, col + 2);
            g->setColumnStretch(col + 2, 1);
        }
        ++n;
    }
    // A control across the whole row; `estira` gives that row the room left.
    void ancho(QWidget* w, int estira = 0)
    {
        const int fila = (n + pares - 1) / pares;
        g->addWidget(w, fila, 0, 1, pares * 3);
        if (estira)
            g->setRowStretch(fila, estira);
        n = (fila + 1) * pares;
    }
    void cierra() { g->setRowStretch(n / pares + 1, 1); }
};

QWidget* pagina(QTabWidget* tabs, const QString& titulo)
{
    auto* p = new QWidget(tabs);
    tabs->addTab(p, titulo);
    return p;
}

}  // namespace

void frmTarmeno::ArmaVentana()
{
    setObjectName(u"frmTarmeno"_s);
    setWindowTitle(u"Zulvera"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    setFixedSize(Disposicion::px(12060), Disposicion::px(7425));

    // Every element first, in index order (the focus moves in that order).
    // The price boxes are captioned by their class labels.
    for (int i = 0; i < 8; ++i) {
        lblClase[i] = new QLabel(this);
        Disposicion::nombra(lblClase[i], u"lblClase"_s, i);
    }
    for (const Campo& c : TF::txtFields()) {
        txtFields[c.indice] =
            perfil().esNotas(c.dataField) ? Disposicion::cajaNotasDe(this, c) : Disposicion::cajaDe(this, c);
        const int clase = c.dataField.startsWith("precio"_L1) ? c.dataField.mid(6).toInt() : 0;
        if (clase >= 1 && clase <= 8) {
            lblLabels[c.indice] = lblClase[clase - 1];
            continue;
        }
        auto* r = new QLabel(c.caption, this);
        Disposicion::nombra(r, u"lblLabels"_s, c.indice);
        Controles::setDataField(r, c.dataField);
        lblLabels[c.indice] = r;
    }
    for (const Campo& c : TF::chkFields()) {
        ChkFields[c.indice] = Disposicion::marcaDe(this, c);
        ChkFields[c.indice]->setVisible(!(c.diseno & TablaCampos::Oculto));
    }
    for (const Campo& c : TF::otrosCampos())
        (c.arreglo == "TxtCoeficiente"_L1 ? TxtCoeficiente : txtCoefEAN)[c.indice] = Disposicion::cajaDe(this, c);
    for (const Campo& c : TF::lblDesc()) {
        lblDesc[c.indice] = Disposicion::leyendaDe(this, c);
        lblDesc[c.indice]->setText(u"..."_s);
    }

    UtilVel1 = new UtilVel(this);
    Disposicion::nombra(UtilVel1, u"UtilVel1"_s);
    UtilVel1->LoadDefaultItems();
    UtilVel1->setItemHeight(600);
    const QStringList visibles{u"NUEVO"_s, u"BORRAR"_s, u"REPORTE"_s, u"CONSULTAR"_s, u"CANCELAR"_s, u"GRABAR"_s, u"CERRAR"_s};
    for (int i = 0; i < UtilVel1->modelo().ItemCount(); ++i) {
        const QString tag = UtilVel1->modelo().boton(i).Tag;
        UtilVel1->SetItemVisible(tag, visibles.contains(tag, Qt::CaseInsensitive));
    }
    UtilVel1->setGeometry(0, 0, Disposicion::px(8400), Disposicion::px(900));

    lbltitulo = new QLabel(u"Actualizacion de articulos"_s, this);
    Disposicion::nombra(lbltitulo, u"lbltitulo"_s);
    QFont f = lbltitulo->font();
    f.setBold(true);
    lbltitulo->setFont(f);
    lbltitulo->setAlignment(Qt::AlignCenter);
    lbltitulo->setWordWrap(true);
    lbltitulo->setGeometry(Disposicion::px(8460), 0, width() - Disposicion::px(8520), Disposicion::px(900));

    SSTab1 = new QTabWidget(this);
    Disposicion::nombra(SSTab1, u"SSTab1"_s);
    SSTab1->setGeometry(Disposicion::px(60), Disposicion::px(930), Disposicion::px(9300), Disposicion::px(6060));
    ArmaPestanas();

    // The picture panel on the right.
    auto* derecha = panelDerecho = new QFrame(this);
    derecha->setGeometry(Disposicion::px(9420), Disposicion::px(930), width() - Disposicion::px(9480),
                         Disposicion::px(6060));
    auto* d = new QVBoxLayout(derecha);
    d->setContentsMargins(2, 2, 2, 2);
    ArmaPanelImagen(derecha, d);
    CmbMoneda = new QComboBox(derecha);
    Disposicion::nombra(CmbMoneda, u"CmbMoneda"_s);
    CmbMoneda->setToolTip(u"Imprime equivalencia en la moneda seleccionada"_s);
    ChkLimpiar = new QCheckBox(u"&Mantener valores"_s, derecha);
    Disposicion::nombra(ChkLimpiar, u"ChkLimpiar"_s);
    ChkLimpiar->setChecked(true);
    LblUsuario = new QLabel(u"."_s, derecha);
    Disposicion::nombra(LblUsuario, u"LblUsuario"_s);
    LblUsuario->setWordWrap(true);
    lblPreciosIva = new QLabel(u"Todos los precios de venta informados incluyen IVA"_s, derecha);
    Disposicion::nombra(lblPreciosIva, u"lblPreciosIva"_s);
    lblPreciosIva->setWordWrap(true);
    lblPreciosIva->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{CmbMoneda, ChkLimpiar, LblUsuario, lblPreciosIva})
        d->addWidget(w);
    d->addStretch(1);

    sbStatusBar = new BarraEstado(this);
    Disposicion::nombra(sbStatusBar, u"sbStatusBar"_s);
    sbStatusBar->setGeometry(0, Disposicion::px(7020), width(), height() - Disposicion::px(7020));
    for (const QString& clave : {u"VERSION"_s, u"SERVER"_s, u"BASEDEDATOS"_s, u"USUARIO"_s, u"CAJA"_s, u"MENSAJE"_s})
        sbStatusBar->AgregaPanel(clave);

    BusquedaCodigo1 = new BusquedaCodigo(this);
    Disposicion::nombra(BusquedaCodigo1, u"BusquedaCodigo1"_s);
    BusquedaCodigo1->hide();

    ArmaLanzadores();

    // Enter belongs to the boxes: no button is the window's default.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

void frmTarmeno::ArmaPestanas()
{
    auto lugar = [this](Region r, Rejilla& rj) {
        for (const Campo& c : TF::txtFields()) {
            if (c.region != r)
                continue;
            QLabel* desc = nullptr;
            for (QLabel* l : lblDesc)
                if (Controles::DataField(l).compare(c.dataField, Qt::CaseInsensitive) == 0)
                    desc = l;
            // A box of several lines under its caption, taking the room left.
            if (c.diseno & TablaCampos::MultiLinea) {
                rj.ancho(lblLabels[c.indice]);
                rj.ancho(txtFields[c.indice], 1);
            } else
                rj.pon(lblLabels[c.indice], txtFields[c.indice], desc);
        }
    };
    auto checks = [this](Region r, Rejilla& rj) {
        for (const Campo& c : TF::chkFields())
            if (c.region == r)
                rj.pon(nullptr, ChkFields[c.indice]);
    };
    // A page with the boxes, then the check boxes, of its regions.
    auto conRegiones = [&](QWidget* p, int pares, std::initializer_list<Region> regiones) {
        Rejilla rj(p, pares);
        for (Region r : regiones) {
            lugar(r, rj);
            checks(r, rj);
        }
        return rj;
    };

    // Tab 0: the nested tabs of the general data, prices and more data.
    QWidget* generales = pagina(SSTab1, u"&Datos Generales"_s);
    SSTab2 = new QTabWidget(generales);
    Disposicion::nombra(SSTab2, u"SSTab2"_s);
    (new QVBoxLayout(generales))->addWidget(SSTab2);
    {
        // The boxes, the flag boxes (the days box beside "Perecedero") and
        // the small tabs below them.
        QWidget* p = pagina(SSTab2, u"Datos &Generales"_s);
        auto* v = new QVBoxLayout(p);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        auto* cajas = new QWidget(p);
        Rejilla rj(cajas, 2);
        lblNombreArticulo = lblLabels[0];
        lbRubro = lblLabels[3];
        lugar(Region::General, rj);
        auto* marcas = new QWidget(p);
        Rejilla rm(marcas, 4);
        TxtDiasCaducidad = new QLineEdit(EntradaArticulo::kTextoDiasCaducidad, marcas);
        Disposicion::nombra(TxtDiasCaducidad, u"TxtDiasCaducidad"_s);
        TxtDiasCaducidad->setToolTip(EntradaArticulo::kAyudaDiasCaducidad);
        for (const Campo& c : TF::chkFields()) {
            if (c.region != Region::General || (c.diseno & TablaCampos::Oculto))
                continue;
            rm.pon(nullptr, ChkFields[c.indice]);
            if (c.dataField == "Perecedero"_L1)
                rm.pon(nullptr, TxtDiasCaducidad);
        }
        // The variants of any item, beside its flags (the item's default
        // size, colour and sex stay on the small tab "Usa Talle").
        cmdTalles = new QPushButton(u"Talles / Colores"_s, marcas);
        Disposicion::nombra(cmdTalles, u"cmdTalles"_s);
        rm.pon(nullptr, cmdTalles);
        SSTab3 = new QTabWidget(p);
        Disposicion::nombra(SSTab3, u"SSTab3"_s);
        SSTab3->setFixedHeight(Disposicion::px(1100));
        v->addWidget(cajas);
        v->addWidget(marcas);
        v->addWidget(SSTab3);
        v->addStretch(1);
        conRegiones(pagina(SSTab3, u"&Imputación Contable"_s), 2, {Region::Imputacion}).cierra();
        QWidget* talles = pagina(SSTab3, u"Usa Talle"_s);
        // The item's default size, colour and sex.
        auto* filaTalles = new QHBoxLayout(talles);
        for (auto [combo, nombre] : {std::pair{&dpdTalle, u"dpdTalle"_s}, std::pair{&dpdColor, u"dpdColor"_s},
                                     std::pair{&dpdSexo, u"dpdSexo"_s}}) {
            *combo = new QComboBox(talles);
            Disposicion::nombra(*combo, nombre);
            filaTalles->addWidget(*combo, 1);
        }
        conRegiones(pagina(SSTab3, u"Pide Medidas"_s), 3, {Region::Medidas}).cierra();
    }
    {
        QWidget* p = pagina(SSTab2, u"Precios  (F12)"_s);
        FrmPrecios = new QFrame(p);
        Disposicion::nombra(FrmPrecios, u"FrmPrecios"_s);
        (new QVBoxLayout(p))->addWidget(FrmPrecios);
        ArmaPrecios();
    }
    {
        // The units, each with its description and coefficient, then the
        // barcodes: the EAN 13 and the DUN 14 under their captions and the
        // optional ones, each beside its unit, under one caption.
        QWidget* p = pagina(SSTab2, u"Mas Datos"_s);
        auto* g = new QGridLayout(p);
        g->setContentsMargins(4, 4, 4, 4);
        g->setHorizontalSpacing(4);
        g->setVerticalSpacing(2);
        auto leyenda = [this](const QString& campo) -> QLabel* {
            for (QLabel* l : lblDesc)
                if (l && Controles::DataField(l).compare(campo, Qt::CaseInsensitive) == 0)
                    return l;
            return nullptr;
        };
        auto unidad = [&](int fila, QWidget* primero, const QString& campo, QLineEdit* coeficiente) {
            if (primero)
                g->addWidget(primero, fila, 0);
            g->addWidget(Txt(campo), fila, 1);
            if (QLabel* d = leyenda(campo))
                g->addWidget(d, fila, 2);
            g->addWidget(coeficiente, fila, 3);
        };
        auto rotulo = [this](const QString& campo) { return lblLabels[IndiceTxt(campo)]; };
        int fila = 0;
        unidad(fila++, rotulo(u"UD_CPRA"_s), u"UD_CPRA"_s, TxtCoeficiente[0]);
        unidad(fila++, rotulo(u"UD_STOCK"_s), u"UD_STOCK"_s, TxtCoeficiente[1]);
        unidad(fila++, rotulo(u"UD_Tte"_s), u"UD_Tte"_s, TxtCoeficiente[2]);
        unidad(fila++, rotulo(u"UMCB4"_s), u"UMCB4"_s, txtCoefEAN[0]);
        for (const QString campo : {u"CodigoBarra"_s, u"CodigoBarraDun"_s}) {
            g->addWidget(rotulo(campo), fila, 0);
            g->addWidget(Txt(campo), fila++, 1, 1, 3);
        }
        QLabel* opcionales = rotulo(u"CodigoBarra2"_s);
        opcionales->setWordWrap(true);
        CmdUnidadesDeMedida = new QPushButton(u"Unidades de &Medida"_s, p);
        Disposicion::nombra(CmdUnidadesDeMedida, u"CmdUnidadesDeMedida"_s);
        g->addWidget(opcionales, fila, 0, 1, 3);
        g->addWidget(CmdUnidadesDeMedida, fila++, 3);
        unidad(fila++, Txt(u"CodigoBarra2"_s), u"UMCB2"_s, txtCoefEAN[1]);
        unidad(fila++, Txt(u"CodigoBarra3"_s), u"UMCB3"_s, txtCoefEAN[2]);
        unidad(fila++, Txt(u"CodigoBarra1"_s), u"UMCB1"_s, txtCoefEAN[3]);
        // The hidden fourth barcode keeps its place on the page.
        QLineEdit* cuarto = Txt(u"CodigoBarra4"_s);
        g->addWidget(cuarto, fila, 0);
        cuarto->hide();
        rotulo(u"CodigoBarra4"_s)->hide();
        for (const QString campo : {u"UMCB2"_s, u"UMCB3"_s, u"UMCB1"_s, u"CodigoBarra3"_s, u"CodigoBarra1"_s})
            rotulo(campo)->hide();
        ++fila;
        // The item's own fields ("P_" columns) in a column of their own
        // beside the units and barcodes, the page's whole height (under
        // them the page leaves room for one line); the value editor lives
        // in the grid.
        MSFlexGrid5 = new FlexGrid(p);
        Disposicion::nombra(MSFlexGrid5, u"MSFlexGrid5"_s);
        // Unit codes and coefficients are short: the descriptions keep the
        // room the grid leaves.
        for (const QString campo : {u"UD_CPRA"_s, u"UD_STOCK"_s, u"UD_Tte"_s, u"UMCB1"_s, u"UMCB2"_s, u"UMCB3"_s,
                                    u"UMCB4"_s})
            Txt(campo)->setMaximumWidth(60);
        for (QLineEdit* c : TxtCoeficiente)
            c->setMaximumWidth(60);
        for (QLineEdit* c : txtCoefEAN)
            c->setMaximumWidth(60);
        MSFlexGrid5->setMinimumWidth(kAnchoPersonalizados);
        MSFlexGrid5->setMaximumWidth(kAnchoPersonalizados);
        g->addWidget(MSFlexGrid5, 0, 4, fila + 1, 1);
        g->setColumnStretch(2, 1);
        g->setRowStretch(fila, 1);
    }
    {
        conRegiones(pagina(SSTab1, u"&Observaciones"_s), 1, {Region::Notas}).cierra();
        Label7 = lblLabels[IndiceTxt(u"URL1"_s)];
    }
    {
        ArmaDatos(pagina(SSTab1, u"Datos"_s));
    }
    {
        QWidget* p = pagina(SSTab1, u"Listas "_s);
        frmNLCFrame = new QFrame(p);
        Disposicion::nombra(frmNLCFrame, u"frmNLCFrame"_s);
        Rejilla rj = conRegiones(frmNLCFrame, 1, {Region::NuevaLista});
        ArmaNuevaLista();
        rj.pon(nullptr, lbldescprov);
        rj.pon(new QLabel(u"Moneda"_s, frmNLCFrame), cmbNLCMoneda);
        rj.pon(nullptr, lblMensajeError);
        rj.pon(nullptr, cmdAltaNLC, cmdNLCCancelar);
        rj.cierra();
        frmNLCFrame->hide();
        ArmaListas(p);
    }
    ArmaInsumos(pagina(SSTab1, u"&Insumos"_s));
    pagina(SSTab1, u"&Planilla"_s);
}

// The price frame: the eight classes (name, price, mark-up) on the left;
// the cost and the item's other price data on the right; discounts,
// surcharges, categories and the frame's commands below.
void frmTarmeno::ArmaPrecios()
{
    auto* g = new QGridLayout(FrmPrecios);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    for (int n = 1; n <= 8; ++n) {
        const QString clase = QString::number(n);
        g->addWidget(lblClase[n - 1], n - 1, 0);
        g->addWidget(Txt(u"precio"_s + clase), n - 1, 1);
        QLineEdit* margen = Txt(u"Utl_P"_s + clase);
        margen->setMaximumWidth(Disposicion::px(900));
        g->addWidget(margen, n - 1, 2);
        lblLabels[IndiceTxt(u"Utl_P"_s + clase)]->hide();
    }
    ArmaPreciosNetos();
    int fila = 0;
    for (const char* campo : {"Costo", "Impuestos", "TasaIVA", "PoliticaPrecios", "UTILIDAD", "ITC", "FhUltimoCosto",
                              "FhAlta"}) {
        const int i = IndiceTxt(QString::fromLatin1(campo));
        g->addWidget(lblLabels[i], fila, 3);
        g->addWidget(txtFields[i], fila, 4);
        for (QLabel* l : lblDesc)
            if (Controles::DataField(l).compare(QString::fromLatin1(campo), Qt::CaseInsensitive) == 0)
                g->addWidget(l, fila, 5);
        ++fila;
    }
    // One row of discounts and one of surcharges, under one caption each.
    auto fila5 = [&](int f, const char* prefijo, int cuantos) {
        auto* h = new QHBoxLayout;
        for (int n = 1; n <= cuantos; ++n) {
            const int i = IndiceTxt(QString::fromLatin1(prefijo) + QString::number(n));
            h->addWidget(txtFields[i]);
            if (n > 1)
                lblLabels[i]->hide();
        }
        h->addStretch(1);
        const int primero = IndiceTxt(QString::fromLatin1(prefijo) + u"1"_s);
        g->addWidget(lblLabels[primero], f, 0);
        g->addLayout(h, f, 1, 1, 5);
        return lblLabels[primero];
    };
    LblDescuentos = fila5(8, "Dto", 5);
    LblRecargos = fila5(9, "Rec", 3);
    const int categorias = IndiceTxt(u"IdCategoria"_s);
    txtFields[categorias]->setMaximumHeight(Disposicion::px(600));
    g->addWidget(lblLabels[categorias], 10, 0);
    g->addWidget(txtFields[categorias], 10, 1, 1, 5);

    ChkRespetaPorcentaje = new QCheckBox(u"Precios segun porcentajes sobre costo"_s, FrmPrecios);
    Disposicion::nombra(ChkRespetaPorcentaje, u"ChkRespetaPorcentaje"_s);
    ChkIVA0 = new QCheckBox(u"IVA 0 Consumidor Final"_s, FrmPrecios);
    Disposicion::nombra(ChkIVA0, u"ChkIVA0"_s);
    CmdCotizar = new QPushButton(u"&Cotizar"_s, FrmPrecios);
    Disposicion::nombra(CmdCotizar, u"CmdCotizar"_s);
    CmdAumentoGlobal = new QPushButton(u"Aumento Global"_s, FrmPrecios);
    Disposicion::nombra(CmdAumentoGlobal, u"CmdAumentoGlobal"_s);
    TxtCondicionMayor = new QLineEdit(FrmPrecios);
    Disposicion::nombra(TxtCondicionMayor, u"TxtCondicionMayor"_s);
    TxtCondicionClase = new QLineEdit(FrmPrecios);
    Disposicion::nombra(TxtCondicionClase, u"TxtCondicionClase"_s);
    g->addWidget(ChkFields[3], 11, 0, 1, 2);   // "Es Exento de IVA"
    g->addWidget(ChkRespetaPorcentaje, 11, 2, 1, 2);
    g->addWidget(ChkIVA0, 11, 4, 1, 2);
    g->addWidget(CmdAumentoGlobal, 12, 0);
    g->addWidget(CmdCotizar, 12, 1);
    g->addWidget(new QLabel(u"Cantidad Mayor a "_s, FrmPrecios), 12, 3);
    g->addWidget(TxtCondicionMayor, 12, 4);
    g->addWidget(TxtCondicionClase, 12, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);
    g->setColumnStretch(5, 1);
    g->setRowStretch(13, 1);
}

void frmTarmeno::ConectaEventos()
{
    for (int i = 0; i < kCajas; ++i)
        connect(txtFields[i], &QLineEdit::textChanged, this, [this, i] { txtFields_Change(i); });
    // What the operator types into a class price is kept as typed: a cost
    // that moves later leaves it as it is.
    for (QLineEdit* t : txtFields)
        connect(t, &QLineEdit::textEdited, this, [this, t](const QString& texto) {
            const QString df = Controles::DataField(t).trimmed().toUpper();
            if (df.startsWith(u"PRECIO"_s))
                mPreciosTecleados.insert(df, texto);
        });
    for (int i = 0; i < kChecks; ++i)
        connect(ChkFields[i], &QCheckBox::toggled, this, [this, i] { ChkFields_Click(i); });
    connect(ChkLimpiar, &QCheckBox::stateChanged, this, [this] { ChkLimpiar_Click(); });
    connect(UtilVel1, &UtilVel::click, this, [this](QString& tag) { UtilVel1_click(tag); });
    connect(cmdTalles, &QPushButton::clicked, this, [this] { CmdTalles(); });
    // The code search box under the coded boxes: a choice is written into
    // the box and confirmed with Enter.
    anfitrion1 = new AnfitrionBusquedaCodigo(BusquedaCodigo1, this);
    for (QLineEdit* t : txtFields)
        if (!Controles::Tag(t).trimmed().isEmpty())
            anfitrion1->agregaCampo(t);
    anfitrion1->confirmaCampo = [this](QLineEdit* campo) {
        int tecla = Teclas::vbKeyReturn;
        txtFields_KeyDown(Controles::Index(campo), tecla, 0);
    };
}

// The card was drawn for a smaller font than the desktop's: where the tabs'
// boxes need more height than the design gives, the card grows by that
// much, tabs, picture panel and status bar alike, so that no box is
// squeezed under its own text.  Measured when the card shows, once its
// controls are polished and the settings have shown or hidden theirs.
void frmTarmeno::AjustaAlto()
{
    const int alto = Disposicion::px(6060);
    const int falta = std::max(0, SSTab1->minimumSizeHint().height() - alto);
    const int total = Disposicion::px(7425) + falta;
    if (height() == total)
        return;
    setFixedSize(width(), total);
    SSTab1->resize(SSTab1->width(), alto + falta);
    panelDerecho->resize(panelDerecho->width(), alto + falta);
    sbStatusBar->setGeometry(0, Disposicion::px(7020) + falta, width(), height() - Disposicion::px(7020) - falta);
}
