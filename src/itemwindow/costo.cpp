// The cost tab ("Precios"): its refresh (the lines that name the item, the
// supplier's standard discounts, the freight, the sale lists recomputed
// from the cost chain, the focus), the change of sub-tab, and in price-
// draft mode the marks that show where the pending draft differs.
#include "itemwindow/frmtarmenosuper.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/borradorprecios.h"
#include "lookup/buscaregistro.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/articulos.h"

using namespace Qt::StringLiterals;

namespace {

struct Salida {};

// Dark red of the marks: RGB 192,0,0 as a Windows colour value.
constexpr long kRojoBorrador = 192;

}  // namespace

void FrmTarmenoSuper::DatosTab1()
{
    const auto dialogo = [](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion);
    };
    const auto paso = [&](auto&& f) { ModGlobal::EjecutaPaso<Salida>(f, dialogo); };
    auto texto = [this](const QString& campo) {
        const QLineEdit* t = Txt(campo);
        return t ? t->text().trimmed() : QString();
    };
    // The boxes validated below are the refresh's own, not the operator's.
    struct Refresco {
        EstadoArticulo& e;
        const bool antes;
        explicit Refresco(EstadoArticulo& estado) : e(estado), antes(estado.mRefrescando) { e.mRefrescando = true; }
        ~Refresco() { e.mRefrescando = antes; }
    } refresco(*this);
    try {
        paso([&] {
            LblDesc1[0]->setText(u"Cod: "_s + texto(u"IdArticulo"_s));
            LblDesc1[2]->setText(texto(u"Descripcion"_s));
            LblDesc1[1]->setText(u"EAN: "_s + texto(u"CodigoBarra"_s));
            LblDesc1[3]->setText(u"("_s + texto(u"IdUnidad"_s) + u") "_s + texto(u"Presentacion"_s));
            // The brand: the description of the item type.
            LblDesc1[4]->setText(lblDesc[0] ? lblDesc[0]->text().trimmed() : QString());
        });
        // The supplier's standard discounts are never typed here.
        paso([&] {
            for (const QString& d : {u"DTO1"_s, u"DTO2"_s, u"DTO3"_s})
                if (QLineEdit* t = Txt(d))
                    t->setEnabled(false);
        });
        paso([&] { validacion().CalculaFlete(); });
        paso([&] {
            QString cuenta = texto(u"CuentaProveedor"_s);
            if (cuenta.isEmpty())
                return;
            AdoRecordset rs;
            if (!ModGlobal::ExisteCliPro(u"VT_PROVEEDORES"_s, cuenta, rs, true, 0))
                return;
            // A discount the account does not record (null) leaves the
            // item's own: an account kept before the discounts existed
            // must not wipe them.
            for (int k = 1; k <= 3; ++k) {
                const QVariant v = rs.value(u"Dto"_s + QString::number(k));
                QLineEdit* t = Txt(u"DTO"_s + QString::number(k));
                if (t && v.isValid() && !v.isNull())
                    t->setText(Utilidades::ValorCampoTexto(v));
            }
        });
        paso([&] { CargarListasDeVentas(QString()); });
        // The cost chain from the supplier's list price as the boxes stand.
        paso([&] { CampoValida(Txt(u"PRECIO1"_s)); });
        paso([&] { CalculaUtilidadGrid(); });
        paso([&] {
            QLineEdit* iva = Txt(u"TasaIVA"_s);
            QLineEdit* destino = iva && iva->isEnabled() ? iva : Txt(u"DTO4"_s);
            if (destino)
                destino->setFocus();
        });
        paso([&] {
            if (QLineEdit* t = Txt(u"Costo"_s))
                t->setReadOnly(true);
        });
        paso([&] { QuitaMarcasBorrador(); });
        if (Articulos::gBorrador) {
            paso([&] { Articulos::gCod = Utilidades::FormateaCodigo(texto(u"IdArticulo"_s), 25); });
            MarcasBorrador();
        }
        paso([&] {
            if (!FrmCosto->isEnabled()) {
                MSFlexGrid6->setFocus();
                return;
            }
            // Enter on the VAT rate validates it and moves on; the focus
            // then goes back one field.
            const int iva = IndiceTxt(u"TasaIVA"_s);
            if (iva < 0)
                return;
            int tecla = 13;
            txtFields_KeyDown(iva, tecla, 0);
            focusPreviousChild();
        });
    } catch (const Salida&) {
    }
}

void FrmTarmenoSuper::SSTab2_Click(int PreviousTab)
{
    Q_UNUSED(PreviousTab);
    try {
        switch (SSTab2->currentIndex()) {
        case 0:
            Enfocar(u"DESCRIPCION"_s);
            break;
        case 1:
            DatosTab1();
            break;
        case 2:
            Enfocar(u"UD_CPRA"_s);
            break;
        default:
            break;
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

void FrmTarmenoSuper::QuitaMarcasBorrador()
{
    for (const MarcaCampo& m : mCamposBorrador) {
        if (!m.caja)
            continue;
        QPalette p = m.caja->palette();
        p.setColor(QPalette::Text, m.color);
        m.caja->setPalette(p);
        QFont f = m.caja->font();
        f.setBold(m.negrita);
        m.caja->setFont(f);
        m.caja->setToolTip(m.tooltip);
    }
    mCamposBorrador.clear();
    for (const auto& [fila, col] : mCeldasBorrador) {
        if (fila >= MSFlexGrid6->Rows() || col >= MSFlexGrid6->Cols())
            continue;
        FlexGridModel::Estilo e = MSFlexGrid6->modelo().estilo(fila, col);
        e.foreColor = -1;
        e.bold = false;
        MSFlexGrid6->modelo().setEstilo(fila, col, e);
    }
    mCeldasBorrador.clear();
    txtToolsTips->clear();
    txtToolsTips->hide();
    ImgToolTips->hide();
}

void FrmTarmenoSuper::MarcasBorrador()
{
    namespace BP = BorradorPrecios;
    const BP::Marcas marcas = BP::LeeMarcas(
        Articulos::gCod, *MSFlexGrid6,
        [this](const QString& c) {
            const QLineEdit* t = Txt(c);
            return t ? t->text() : QString();
        },
        mRespetarMKUP,
        [](long numero, const QString& descripcion) { return ModGlobal::gUtil().MuestraError(int(numero), descripcion); });
    for (const BP::Marca& m : marcas.campos) {
        QLineEdit* t = Txt(m.campo);
        if (!t)
            continue;
        mCamposBorrador.push_back({t, t->palette().color(QPalette::Text), t->font().bold(), t->toolTip()});
        QPalette p = t->palette();
        p.setColor(QPalette::Text, FlexGrid::colorDe(kRojoBorrador));
        t->setPalette(p);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        t->setToolTip(m.tooltip);
    }
    FlexGrid* g = MSFlexGrid6;
    for (const auto& [fila, col] : marcas.celdas) {
        FlexGridModel::Estilo e = g->modelo().estilo(fila, col);
        e.foreColor = kRojoBorrador;
        e.bold = true;
        g->modelo().setEstilo(fila, col, e);
        mCeldasBorrador.emplace_back(fila, col);
    }
    txtToolsTips->setPlainText(BP::Resumen(marcas.lineas));
    ImgToolTips->setVisible(!mCeldasBorrador.empty());
}
