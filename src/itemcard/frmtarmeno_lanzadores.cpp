// The aids beside the card's fields and the buttons that open something
// outside the card: the free code searches and the stock card by the code
// field, "DV" by the barcode, ".." by the web address, the similar items,
// the global increase, the units of measure and the quick creation.  Each
// calls the item window's routine where the two windows agree.
#include "itemcard/frmtarmeno.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include "data/modglobal_db.h"
#include "itemwindow/layout_controles.h"
#include "item/codigolibre.h"
#include "item/presentacionarticulo.h"
#include "itemwindow/ventanacomun.h"
#include "platform/operador.h"
#include "platform/sistema.h"

using namespace Qt::StringLiterals;

namespace {

// The layout that holds `w` itself, under `l`.
QLayout* LayoutDe(QLayout* l, QWidget* w)
{
    if (!l)
        return nullptr;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() == w)
            return l;
        if (QLayout* dentro = LayoutDe(it->layout(), w))
            return dentro;
    }
    return nullptr;
}

// `caja` and the controls after it share its place in its page's layout.
void AlLado(QLineEdit* caja, std::initializer_list<QWidget*> controles)
{
    QLayout* l = LayoutDe(caja->parentWidget()->layout(), caja);
    if (!l)
        return;
    auto* fila = new QWidget(caja->parentWidget());
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    delete l->replaceWidget(caja, fila);
    h->addWidget(caja, 1);
    for (QWidget* c : controles) {
        c->setParent(fila);
        h->addWidget(c);
    }
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& tip = {})
{
    auto* b = new QPushButton(texto, padre);
    Disposicion::nombra(b, nombre);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

}  // namespace

void frmTarmeno::ArmaLanzadores()
{
    // Beside the code field: the searches of a free code and the stock card.
    ToolbarCodigo = new QToolBar(this);
    Disposicion::nombra(ToolbarCodigo, u"ToolbarCodigo"_s);
    ToolbarCodigo->setIconSize(QSize(14, 14));
    ToolbarCodigo->setStyleSheet(u"QToolBar { border: 0; padding: 0; spacing: 0; }"_s);
    QAction* hueco = ToolbarCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    hueco->setToolTip(u"Buscar hueco en numeración"_s);
    ToolbarCodigo->addSeparator();
    QAction* stock = ToolbarCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogInfoView), QString());
    stock->setToolTip(u"Consulta de Ficha de Stock del Articulo"_s);
    connect(hueco, &QAction::triggered, this, [this] { ToolbarCodigo_ButtonClick(1); });
    connect(stock, &QAction::triggered, this, [this] { ToolbarCodigo_ButtonClick(3); });
    cmdLibre = Boton(this, u"cmdLibre"_s, u"1 libre"_s, u"Buscar el primer numero disponible"_s);
    cmdLibre->setMaximumWidth(cmdLibre->fontMetrics().horizontalAdvance(cmdLibre->text()) + 12);
    // It proposes a code: a click presses it, Enter from the code box passes it by.
    cmdLibre->setFocusPolicy(Qt::ClickFocus);
    connect(cmdLibre, &QPushButton::clicked, this, [this] { BuscaNumeroDisponible(); });
    AlLado(txtFields[0], {ToolbarCodigo, cmdLibre});

    cmdDV = Boton(this, u"cmdDV"_s, u"DV"_s);
    cmdDV->setMaximumWidth(cmdDV->fontMetrics().horizontalAdvance(cmdDV->text()) + 14);
    cmdDV->setFocusPolicy(Qt::NoFocus);   // the barcode field is not validated by the click
    connect(cmdDV, &QPushButton::clicked, this, [this] { cmdDV_Click(); });
    AlLado(Txt(u"CodigoBarra"_s), {cmdDV});

    CmdAbreURL1 = Boton(this, u"CmdAbreURL1"_s, u".."_s, u"Abrir URL"_s);
    CmdAbreURL1->setMaximumWidth(CmdAbreURL1->fontMetrics().horizontalAdvance(CmdAbreURL1->text()) + 14);
    connect(CmdAbreURL1, &QPushButton::clicked, this, [this] { AbreURL(1); });
    AlLado(Txt(u"URL1"_s), {CmdAbreURL1});

    // Below the nested tabs of the general data.
    CmdArtSimilares = Boton(this, u"CmdArtSimilares"_s, u"Art Similares"_s);
    if (QLayout* l = SSTab2->parentWidget()->layout()) {
        CmdArtSimilares->setParent(SSTab2->parentWidget());
        l->addWidget(CmdArtSimilares);
        l->setAlignment(CmdArtSimilares, Qt::AlignLeft);
    }
    connect(CmdArtSimilares, &QPushButton::clicked, this, [this] { CmdArtSimilares_Click(); });
    connect(CmdAumentoGlobal, &QPushButton::clicked, this, [this] { CmdAumentoGlobal_Click(); });
    connect(CmdUnidadesDeMedida, &QPushButton::clicked, this, [this] { CmdUnidadesDeMedida_Click(); });
    // "&Cotizar" does nothing.

    btnBaseMaestra = Boton(this, u"CmdBaseMaestra"_s, u"CARGA RAPIDA"_s,
                           u"Busca base de datos de codigos de barra Maestra- Requiere conexion a internet"_s);
    btnBaseMaestra->move(Disposicion::px(8280), Disposicion::px(120));
    btnBaseMaestra->hide();
    connect(btnBaseMaestra, &QPushButton::clicked, this, [this] { CmdBaseMaestra(); });
}

void frmTarmeno::ToolbarCodigo_ButtonClick(int Index)
{
    if (Index == 1)
        cmdBuscaHuecos();
    else if (Index == 3)
        ConsultaFichaStock();
}

void frmTarmeno::cmdBuscaHuecos()
{
    if (operador().msgBox(u"Esta opcion busca el primer numero disponible para un Alta, no el ultimo. "
                          "(hueco en la numeracion)\nEsta seguro de continuar...!"_s,
                          Msg::Question | Msg::YesNo, u"Aviso al operador"_s)
        != Msg::Yes)
        // its own question already asks before the card is cleared
        return;
    VentanaComun::ProponeCodigoLibre(txtFields[0], [this] { Inicializa(); }, [this] {
        BuscadorCodigoLibre buscador(ModGlobal::gDB());
        buscador.rellenar = mRellenarCodigo;
        buscador.ancho = mAnchoCodigo;
        buscador.respaldoPrimeraFila = perfil().huecoDesdePrimeraFila;
        return buscador.PrimeroLibre();
    });
}

void frmTarmeno::BuscaNumeroDisponible()
{
    // The proposed code starts a new item: an edit of the one shown goes
    // only with the clerk's Yes, as with Esc.
    if (!DejaArticulo(*this))
        return;
    VentanaComun::ProponeCodigoLibre(txtFields[0], [this] { Inicializa(); }, [this] {
        BuscadorCodigoLibre buscador(ModGlobal::gDB());
        buscador.respaldoPrimeraFila = perfil().huecoDesdePrimeraFila;
        return VentanaComun::BuscaCodigoConCartel(buscador,
                                                  [](BuscadorCodigoLibre& b) { return b.PrimeroLibre(); });
    });
}

void frmTarmeno::cmdDV_Click() { VentanaComun::DigitoVerificador(Txt(u"CodigoBarra"_s), perfil()); }

void frmTarmeno::AbreURL(int numero)
{
    QLineEdit* caja = Txt(u"URL%1"_s.arg(numero));
    if (!caja || caja->text().isEmpty())
        return;
    const std::optional<QString> direccion = Lanzadores::DireccionWeb(caja->text());
    if (!direccion) {
        operador().msgBox(u"Solo se abren direcciones web (http o https):\n"_s + caja->text(), Msg::Exclamation,
                          u"Aviso al operador"_s);
        return;
    }
    if (!direccion->isEmpty())
        Sistema::Ejecuta(u"open"_s, *direccion);
}

void frmTarmeno::CmdArtSimilares_Click() { Lanzadores::ArticulosSimilares(Txt(u"Idarticulo"_s)->text()); }

void frmTarmeno::CmdAumentoGlobal_Click() { Lanzadores::AumentoGlobal(); }

void frmTarmeno::CmdUnidadesDeMedida_Click() { Lanzadores::UnidadesDeMedida(Txt(u"IDARTICULO"_s)->text()); }

void frmTarmeno::ConsultaFichaStock() { Lanzadores::FichaStock(txtFields[0]->text()); }
