#include "itemwindow/frmtarmenosuper.h"

#include "itemwindow/layout_controles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "controls/grid/vldbgrid.h"
#include "data/ado.h"
#include "itemwindow/camposventana.h"
#include "item/entradaarticulo.h"
#include "item/perfilarticulo.h"
#include "item/tablacampos.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

FrmTarmenoSuper::FrmTarmenoSuper(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    comandos_ = std::make_unique<ComandosArticulo>(*this);
    campos_ = std::make_unique<CamposVentana>(*this);
    validacion_ = std::make_unique<ValidacionArticulo>(*campos_, *this, *this);
    ArmaVentana();
    ConectaEventos();
    // Key preview: the window sees every key before the focused control.
    qApp->installEventFilter(this);
    Form_Load();
}

FrmTarmenoSuper::~FrmTarmenoSuper()
{
    qApp->removeEventFilter(this);
}

void FrmTarmenoSuper::muestraModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    if (!isVisible())
        return;
    QEventLoop bucle;
    connect(this, &FrmTarmenoSuper::cerrada, &bucle, &QEventLoop::quit);
    bucle.exec();
    setWindowModality(Qt::NonModal);
}

int FrmTarmenoSuper::IndiceTxt(const QString& campo) const
{
    return TablaCampos::indice(TablaCampos::txtFields(), campo);
}

QLineEdit* FrmTarmenoSuper::Txt(const QString& campo) const
{
    const int i = IndiceTxt(campo);
    return i >= 0 ? txtFields[i] : nullptr;
}

QCheckBox* FrmTarmenoSuper::Chk(const QString& campo) const
{
    const int i = TablaCampos::indice(TablaCampos::chkFields(), campo);
    return i >= 0 ? ChkFields[i] : nullptr;
}

bool FrmTarmenoSuper::keepValues() const
{
    return ChkLimpiar->checkState() != Qt::Unchecked;
}

void FrmTarmenoSuper::ConectaEventos()
{
    for (int i = 0; i < 70; ++i) {
        QLineEdit* t = txtFields[i];
        connect(t, &QLineEdit::textChanged, this, [this, i] { txtFields_Change(i); });
        // What the operator types into a class price is kept as typed.
        connect(t, &QLineEdit::textEdited, this, [this, t](const QString& texto) {
            const QString df = Controles::DataField(t).trimmed().toUpper();
            if (df.startsWith(u"PRECIO"_s))
                mPreciosTecleados.insert(df, texto);
        });
    }
    for (int i = 0; i < 12; ++i)
        connect(ChkFields[i], &QCheckBox::toggled, this, [this, i] { ChkFields_Click(i); });
    connect(ChkLimpiar, &QCheckBox::stateChanged, this, [this] { ChkLimpiar_Click(); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this, previo = 0](int) mutable {
        SSTab1_Click(previo);
        previo = SSTab1->currentIndex();
    });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this, previo = 0](int) mutable {
        SSTab2_Click(previo);
        previo = SSTab2->currentIndex();
    });
    connect(UtilVel1, &UtilVel::click, this, [this](QString& tag) { UtilVel1_click(tag); });
    connect(VlDbGrid1, &VlDbGrid::MsFlexGridDblClick, this, [this] { VlDbGrid1_MsFlexGridDblClick(); });
    connect(VlDbGrid1, &VlDbGrid::MSFlexGridKeyPress, this,
            [this](int& k) { VlDbGrid1_MSFlexGridKeyPress(k); });
    connect(CmdArtSimilares, &QPushButton::clicked, this, [this] { CmdArtSimilares_Click(); });
    connect(CmdAumentoGlobal, &QPushButton::clicked, this, [this] { CmdAumentoGlobal_Click(); });
    connect(CmdUnidadesDeMedida, &QPushButton::clicked, this, [this] { CmdUnidadesDeMedida_Click(); });
    connect(btnBaseMaestra, &QPushButton::clicked, this, [this] { CmdBaseMaestra_Click(); });
    connect(ImgToolTips, &QToolButton::clicked, this, [this] { ImgToolTips_Click(); });
    connect(cmdDesagrupar, &QPushButton::clicked, this, [this] { cmdDesagrupar_Click(); });
    ConectaEditores();
    ConectaCodigos();
    ConectaDatos();
    ConectaListas();
    ConectaSeguro();
    anfitrion1 = new AnfitrionBusquedaCodigo(BusquedaCodigo1, this);
    for (const TablaCampos::Campo& c : TablaCampos::txtFields())
        if (!c.tag.isEmpty())
            anfitrion1->agregaCampo(txtFields[c.indice]);
    // After a choice in the search box the field runs its Enter handling.
    anfitrion1->confirmaCampo = [this](QLineEdit* campo) {
        const int i = Controles::Index(campo);
        int tecla = Teclas::vbKeyReturn;
        if (i >= 0 && campo->objectName() == "txtFields"_L1)
            txtFields_KeyDown(i, tecla, 0);
    };
}

// ---------------------------------------------------------------- events

bool FrmTarmenoSuper::esCoeficiente(const QObject* obj) const
{
    for (QLineEdit* t : TxtCoeficiente)
        if (t == obj)
            return true;
    for (QLineEdit* t : txtCoefEAN)
        if (t == obj)
            return true;
    return false;
}

bool FrmTarmenoSuper::eventFilter(QObject* obj, QEvent* ev)
{
    // The notes box's editor stands for the box.
    if (QObject* notas = Disposicion::CajaNotas::de(obj))
        obj = notas;
    if (ev->type() == QEvent::KeyPress && obj->isWidgetType()) {
        auto* w = static_cast<QWidget*>(obj);
        auto* k = static_cast<QKeyEvent*>(ev);
        // Window level first, once per key (the key then also reaches the
        // control, as with key preview).
        // A key the focused control ignores travels on to its parents as the
        // same event: only its first delivery counts.  A new key may reuse
        // the last one's address (F2 on the grid right after Enter in its
        // cell editor), so it must also be the same key at the same moment.
        const bool propagada = ev == ultimaTecla_ && ultimoReceptor_ && w != ultimoReceptor_
                            && k->key() == ultimaClave_ && k->timestamp() == ultimoMomento_
                            && w->isAncestorOf(ultimoReceptor_);
        // Esc in an open grid editor only abandons that cell's edit.
        const bool escEnEditor = Teclas::escEnEditorCelda(obj, k);
        if (!propagada && !escEnEditor && w->window() == this && isVisible()) {
            ultimaTecla_ = ev;
            ultimoReceptor_ = w;
            ultimaClave_ = k->key();
            ultimoMomento_ = k->timestamp();
            int codigo = Teclas::codigoTecla(k);
            if (codigo != 0)
                Form_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
        }
        if (!propagada && esCoeficiente(obj)) {
            int codigo = Teclas::codigoTecla(k);
            Coeficiente_KeyDown(static_cast<QLineEdit*>(obj), codigo);
        }
        if (obj->objectName() == "txtFields"_L1 && w->parent() && w->window() == this) {
            const int i = Controles::Index(w);
            if (i >= 0 && i < 70 && txtFields[i] == w) {
                int codigo = Teclas::codigoTecla(k);
                if (codigo != 0) {
                    txtFields_KeyDown(i, codigo, Teclas::estadoShift(k->modifiers()));
                    if (codigo == 0)
                        return true;
                }
                // Enter goes into no box but the notes, where it makes a new
                // line; the price boxes filter what is typed.
                if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                    && !PerfilArticulo::Ventana().esNotas(Controles::DataField(w)))
                    return true;
                // A control character (Ctrl+C, Ctrl+V...) is the box's own
                // command, never typing.
                const int tecleado = Teclas::caracterTecla(k);
                if (tecleado >= 32) {
                    auto* box = txtFields[i];
                    const int ascii = EntradaArticulo::TeclaCampo(
                        Controles::DataField(box), box->text(), tecleado, Controles::SeparadorDecimal(),
                        [box](int c) { return Controles::FiltraTecla(box, c); });
                    if (ascii == 0)
                        return true;
                    if (ascii != tecleado) {
                        box->insert(QString(QChar(ascii)));
                        return true;
                    }
                }
            }
        }
    } else if (ev->type() == QEvent::FocusIn || ev->type() == QEvent::FocusOut) {
        const bool entra = ev->type() == QEvent::FocusIn;
        const QString nombre = obj->objectName();
        if (nombre == "txtFields"_L1)
            ItemFoco(static_cast<QWidget*>(obj), entra);
        else if ((nombre == "TxtCoeficiente"_L1 || nombre == "txtCoefEAN"_L1) && esCoeficiente(obj))
            CoeficienteFoco(static_cast<QLineEdit*>(obj), entra);
        else if (obj == TxtDiasCaducidad)
            DiasCaducidadFoco(entra);
    }
    if (EventoSeguro(obj, ev))
        return true;
    return QWidget::eventFilter(obj, ev);
}

void FrmTarmenoSuper::closeEvent(QCloseEvent* e)
{
    int cancel = 0;
    if (!cerrando_) {
        // The close box throws typed work away only on the clerk's Yes, as
        // Esc and "Cancelar" do; on No the window stays with what he typed.
        if (!DejaArticulo(*this)) {
            e->ignore();
            return;
        }
        cerrando_ = true;
        Form_Unload(cancel);
        cerrando_ = false;
    }
    e->accept();
}

void FrmTarmenoSuper::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    Q_EMIT cerrada();
}

void FrmTarmenoSuper::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
}

void FrmTarmenoSuper::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}
