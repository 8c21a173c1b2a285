// The card's set-up and its own events: the settings read into the state,
// the first clearing, the items named on the command line and by the
// additional parameter, the currency list, the keep-values box, the
// activation of an internal call, the keys it sees first and its end.
#include "itemcard/frmtarmeno.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/layout_controles.h"
#include "item/configventanaarticulo.h"
#include "item/presentacionarticulo.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "ui/barraestado.h"
#include "ui/estilos.h"

using namespace Qt::StringLiterals;

frmTarmeno::frmTarmeno(QWidget* parent) : QWidget(parent, Qt::Window)
{
    mPerfil = &PerfilArticulo::Ficha();
    campos_ = std::make_unique<CamposVentana>(*this, [this] {
        CamposVentana::Arreglos a;
        a.cajas.assign(std::begin(txtFields), std::end(txtFields));
        a.cajas.insert(a.cajas.end(), std::begin(TxtCoeficiente), std::end(TxtCoeficiente));
        a.cajas.insert(a.cajas.end(), std::begin(txtCoefEAN), std::end(txtCoefEAN));
        a.checks.assign(std::begin(ChkFields), std::end(ChkFields));
        a.checks.push_back(ChkInsumosPorPorcentaje);
        a.grillas = {MSFlexGrid1, MSFlexGrid2, MSFlexGrid4, MSFlexGrid5};
        a.etiquetas.assign(std::begin(lblPrecioSinIVA) + 1, std::end(lblPrecioSinIVA));
        return a;
    });
    validacion_ = std::make_unique<ValidacionArticulo>(*campos_, *this, *this);
    comandos_ = std::make_unique<ComandosArticulo>(*this);
    ArmaVentana();
    ConectaEventos();
    ConectaRejillas();
    ConectaComandos();
    ArmaPestanaPrecios();
    // The card sees every key before its controls.
    qApp->installEventFilter(this);
    Form_Load();
}

frmTarmeno::~frmTarmeno()
{
    qApp->removeEventFilter(this);
}

CamposArticulo& frmTarmeno::campos() { return *campos_; }

void frmTarmeno::muestraModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    QEventLoop bucle;
    connect(this, &frmTarmeno::cerrada, &bucle, &QEventLoop::quit);
    if (isVisible())
        bucle.exec();
    setWindowModality(Qt::NonModal);
}

void frmTarmeno::Form_Load()
{
    Utilidades::PreparaFormulario(this, 0);
    ModGlobal::AplicaIconoYBarra(this);
    InicializaGrids();
    ModGlobal::ArmaBarraEstado(sbStatusBar, QString());

    // The code search box's switches come from the stored procedure.
    QString aux;
    auto esSi = [](const QString& v) { return v.trimmed().compare("SI"_L1, Qt::CaseInsensitive) == 0; };
    BusquedaCodigo1->DeshabilitarBCArticulos = esSi(Rt_BusquedaCodigo::sp_Cfg(u"DeshabilitaBusquedaCodigoArt"_s, aux));
    BusquedaCodigo1->DeshabilitarBCTodos = esSi(Rt_BusquedaCodigo::sp_Cfg(u"DeshabilitaBusquedaCodigo"_s, aux));
    BusquedaCodigo1->hide();

    const ConfigCargaArticulo c = ConfigCargaArticulo::lee(LectorCfgDatos(), {}, &perfil());
    aplicaConfiguracion(c);
    ModGlobal::gTipoEAN = c.TipoEAN;
    if (mClase2ConIvaNeto) {
        lblPreciosIva->setText(u"Clase 2 con Iva - Clase 1 Neto según Clase 2 (Cálculo Automático)"_s);
        lblPreciosIva->show();
    }
    if (mMaestroArticuloConIva) {
        lblPreciosIva->setText(u"Todos los precios de venta informados incluyen IVA"_s);
        lblPreciosIva->show();
    }

    // No categories yet: set before the first item is shown, never after
    // (the item's categories would be lost by its first save).
    alCargar();
    Inicializa();

    // The item named on the command line, loaded as if typed once the
    // currency list and the item recordset are ready: loaded before them,
    // the reopened recordset would no longer hold the item shown, and a
    // change of currency would show another item.
    CargaTallesColores();
    CargaMoneda();
    AbrirRecordset(mTabla);
    // The custom fields of the item table, names only.
    if (mRsArticulo)
        AsignarPersonalizados(*mRsArticulo, false);
    CargaCodigo(CodigoDeLineaComando(Ganchos::lineaComando()()));
    mConsultaPorCodigo = c.ConsultaPorCodigo;
    DatosUsuario();
    if (!mModificaPrecios)
        SSTab1->setTabEnabled(2, false);
    LblUsuario->setText(ModGlobal::gUsuarioLogeado.isEmpty() ? ModGlobal::gEstacion : ModGlobal::gUsuarioLogeado);

    // Discounts and surcharges only with several discounts and a supplier's
    // list class.
    if (c.SinMultiplesDescuentos || mClaseListaProv.isEmpty()) {
        LblDescuentos->hide();
        LblRecargos->hide();
        for (const char* campo : {"Dto1", "Dto2", "Dto3", "Dto4", "Dto5", "Rec1", "Rec2", "Rec3"})
            Txt(QString::fromLatin1(campo))->hide();
    }
    for (const char* campo : {"CuentaContable", "CuentaContableC"}) {
        const int i = IndiceTxt(QString::fromLatin1(campo));
        txtFields[i]->setVisible(c.ImputacionPorArticulo);
        lblLabels[i]->setEnabled(c.ImputacionPorArticulo);
        for (QLabel* l : lblDesc)
            if (Controles::DataField(l).compare(QString::fromLatin1(campo), Qt::CaseInsensitive) == 0)
                l->setEnabled(c.ImputacionPorArticulo);
    }

    // "PEA" and a code: that item (the last one loaded when both name one).
    CargaCodigo(CodigoDeParametroAdicional(ModGlobal::gParametroAdicional));

    mUsaComodato = c.UsaComodato;
    Chk(u"EnComodato"_s)->setVisible(mUsaComodato);
    UtilVel1->setTheme(c.Theme);
    cmdTalles->setText(c.SincronizaPrecios ? u"Lados"_s : u"Talles / Colores"_s);
    if (UsaProcedenciaComoId) {
        Chk(u"url1"_s)->show();
        Txt(u"URL1"_s)->clear();
        Txt(u"URL1"_s)->hide();
        Label7->hide();
    }
    UtilVel1->setGroupBreakAfterTag(u"CERRAR"_s);
    UtilVel1->setGroupGap(460);
    UtilVel1->AddItem(u"CARGARAPIDA"_s, u"Carga Rapida"_s, u"CARGA RAPIDA"_s);
    UtilVel1->AjustaAlAncho();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void frmTarmeno::EnterEnCodigo()
{
    int tecla = Teclas::vbKeyReturn;
    txtFields_KeyDown(0, tecla, 0);
}

void frmTarmeno::CargaCodigo(const QString& codigo)
{
    if (codigo.isEmpty())
        return;
    txtFields[0]->setText(codigo);
    EnterEnCodigo();
}

// The currency list: each entry keeps its TA_MONEDAS code, so a gap in the
// codes neither selects nor stores another currency.
void frmTarmeno::CargaMoneda()
{
    VentanaComun::CargaMoneda(CmbMoneda, mMonedaCodigos, mConfig.UsaMultiplesMonedas, [this] { CargaMonedaCotizacion(); },
                              [this] { CmbMoneda_Click(); });
}

// The rate and the price in pesos beside the list follow its selection.
void frmTarmeno::CargaMonedaCotizacion()
{
    VentanaComun::CotizacionMoneda(CmbMoneda, mMonedaCodigos, *this);
    ValorEnPesos();
}

// The operator chose a currency: the stored item is shown again in it.
void frmTarmeno::CmbMoneda_Click()
{
    CargaMonedaCotizacion();
    VentanaComun::EligeMoneda(*this, mMostrando, [this] { MostrarArticulo(); });
}

void frmTarmeno::ChkLimpiar_Click()
{
    MantenerValores::graba(ChkLimpiar->isChecked() ? 1 : 0);
}

void frmTarmeno::UtilVel1_click(QString& tag)
{
    // Saving leaves the box being typed in: it is validated first, as
    // leaving it would (its prices recomputed), and a refusal stops there.
    // Only that box's answer counts: an earlier failed save left mError set,
    // and F2 again must save.
    if (tag.compare(u"GRABAR"_s, Qt::CaseInsensitive) == 0)
        for (int i = 0; i < kCajas; ++i)
            if (txtFields[i] && txtFields[i] == QApplication::focusWidget()) {
                mError = false;
                txtFields_Validate(i);
                if (mError)
                    return;
                break;
            }
    comandos_->ejecuta(tag);
}

void frmTarmeno::Form_Activate()
{
    if (mActivada)
        return;
    mActivada = true;
    if (!pLlamadaInterna)
        return;
    try {
        EnterEnCodigo();
        if (pLlamadaPrecios)
            SSTab2->setCurrentIndex(1);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

void frmTarmeno::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    int codigo = KeyCode;
    UtilVel1->KeyAnalisis(codigo);
    if (KeyCode == Teclas::vbKeyF12) {
        SSTab1->setCurrentIndex(0);
        SSTab2->setCurrentIndex(1);
    }
}

// The card's end (the command bar's close, the close box, Esc with nothing
// to cancel).
void frmTarmeno::FormUnload()
{
    VentanaComun::Cierra(*this, *this);
}

void frmTarmeno::Form_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    FormUnload();
}

// ---------------------------------------------------------------- events

bool frmTarmeno::eventFilter(QObject* obj, QEvent* ev)
{
    if (!obj->isWidgetType() || static_cast<QWidget*>(obj)->window() != this)
        return QWidget::eventFilter(obj, ev);
    auto* w = static_cast<QWidget*>(obj);
    // The notes box's editor stands for the box.
    if (auto* notas = Disposicion::CajaNotas::de(obj))
        w = notas;
    const QString nombre = w->objectName();
    const int indice = Controles::Index(w);
    const bool esCaja = nombre == "txtFields"_L1 && indice >= 0 && indice < kCajas && txtFields[indice] == w;
    const bool esCoef = nombre == "TxtCoeficiente"_L1 || nombre == "txtCoefEAN"_L1;
    switch (ev->type()) {
    case QEvent::KeyRelease:
        // F3 ("Nuevo") has already proposed a code, selected in the code
        // box: its release opens no code search over it (typing then
        // replaces the proposal instead of adding to it).
        if (static_cast<QKeyEvent*>(ev)->key() == Qt::Key_F3 && w == txtFields[0])
            return true;
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(ev);
        // A key a control ignores reaches its parents as the same event:
        // only its first delivery counts.
        // A new key may reuse the last one's address (Esc on the grid right
        // after a key in its cell editor): it must also be the same key at
        // the same moment.
        if (ev == tecla_.evento && tecla_.receptor && w != tecla_.receptor && w->isAncestorOf(tecla_.receptor)
            && k->timestamp() == tecla_.momento && k->key() == tecla_.clave)
            break;
        int codigo = Teclas::codigoTecla(k);
        // Esc in an open grid editor only abandons that cell's edit: it is
        // no key of the card's, and the next key (Esc on the grid) is one.
        const bool escEnEditor = Teclas::escEnEditorCelda(w, k);
        if (!escEnEditor)
            tecla_ = {ev, w, k->timestamp(), k->key()};
        if (codigo != 0 && isVisible() && !escEnEditor && anfitrion1->teclaParaVentana(codigo))
            Form_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
        if (TxtCondicion_KeyPress(w, Teclas::caracterTecla(k)))
            return true;
        if (esCaja)
            return TeclaEnCaja(indice, k);
        if (esCoef) {
            int tecla = Teclas::codigoTecla(k);
            Coeficiente_KeyDown(static_cast<QLineEdit*>(w), tecla);
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool entra = ev->type() == QEvent::FocusIn;
        if (esCaja) {
            if (entra) {
                txtFields_GotFocus(indice);
            } else {
                // A message or a question over the card takes the focus
                // without leaving the box: the box stays to be validated
                // when it is left, so that a refusal never comes up over
                // the question that took the focus (one dialog at a time).
                const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
                if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                    txtFields_Validate(indice);
                txtFields_LostFocus(indice);
            }
        } else if (esCoef) {
            Coeficiente_Foco(static_cast<QLineEdit*>(w), entra);
        } else if (w == TxtDiasCaducidad) {
            TxtDiasCaducidad_Foco(entra);
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(obj, ev);
}

// The close box runs the card's end once; hiding ends a modal show; the
// first activation is the card's own.
bool frmTarmeno::event(QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo == QEvent::Close && !cerrando_) {
        cerrando_ = true;
        FormUnload();
        cerrando_ = false;
    }
    if (tipo == QEvent::Show)
        AjustaAlto();
    const bool r = QWidget::event(e);
    if (tipo == QEvent::Hide)
        Q_EMIT cerrada();
    else if (tipo == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    return r;
}
