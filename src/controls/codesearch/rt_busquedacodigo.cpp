#include "controls/codesearch/rt_busquedacodigo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/spcfg.h"
#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/busqueda.h"
#include "platform/teclas.h"

namespace Rt_BusquedaCodigo {

namespace {
constexpr int kTw = 15;
int pxBusquedacodigo(int twips) { return qRound(double(twips) / kTw); }
bool esFecha(const QString& tag) { return tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0; }
}  // namespace

bool etiquetaIgnorada(const QString& tag)
{
    const QString t = tag.trimmed();
    for (const char* n : {"TA_CODIGOSPOSTALES", "ZONA", "V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES",
                          "MAPINFO_LOCALIDADES", "MAPINFO_LOCALIDADESCP", "AP_COMPROBANTES", "NROPRCOSTO", "REC",
                          "OT_E", "MA_CUENTASSUC"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool teclaRuteada(int k)
{
    return k == 8 || k == 32 || k == 46 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 122)
        || k == 116;
}

Ubicacion calculaUbicacion(const QPoint& campoTw, const QSize& tamCampoTw, const QString& modo, const QString& tag)
{
    Ubicacion u;
    if (modo == QLatin1String("0") || modo == QLatin1String("1"))
        u.posicionTw = QPoint(campoTw.x(), campoTw.y() - 20);
    const int ancho = tamCampoTw.width() > 3900 ? tamCampoTw.width() : (esFecha(tag) ? 2295 : 3900);
    u.tamanoTw = QSize(ancho, tamCampoTw.height() * 10);
    return u;
}

void ActivaBusquedaCodigo(BusquedaCodigo* caja, QLineEdit* campo, int codigoTecla, const QString& modo)
{
    if (!caja || !campo)
        return;
    const QString tagOriginal = campo->property("Tag").toString();
    if (etiquetaIgnorada(tagOriginal))
        return;
    QString tag = tagOriginal;
    if (tag.compare(QLatin1String("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0) {
        tag = QStringLiteral("V_TA_Cpte");
        campo->setProperty("Tag", tag);
    }
    if (teclaRuteada(codigoTecla) && caja->BusquedaDisponible(tag)) {
        if (codigoTecla == Teclas::vbKeyF1 + 4 || caja->isHidden()) {
            // Where the field is, in the coordinates the mode asks for.
            QPoint pos = campo->pos();
            if (modo == QLatin1String("0") && caja->parentWidget()) {
                QWidget* destino = caja->parentWidget();
                pos = destino->isAncestorOf(campo) ? campo->mapTo(destino, QPoint(0, 0))
                                                   : destino->mapFromGlobal(campo->mapToGlobal(QPoint(0, 0)));
            }
            const Ubicacion u = calculaUbicacion(QPoint(pos.x() * kTw, pos.y() * kTw),
                                                 QSize(campo->width() * kTw, campo->height() * kTw), modo, tag);
            caja->setSelStartInicial(campo->cursorPosition());
            caja->move(pxBusquedacodigo(u.posicionTw.x()), pxBusquedacodigo(u.posicionTw.y()));
            caja->resize(pxBusquedacodigo(u.tamanoTw.width()), caja->height());
            caja->CodigoAnt = campo->text();
            // What is typed in the box is typed in the field.
            Busqueda::HablaPor(caja->TxtBusqueda(), campo);
            // The box opens on what this field holds, empty for an empty
            // field: the text of an earlier search is no search of this one.
            if (!esFecha(tag) && caja->TxtBusqueda()->text() != campo->text().trimmed())
                caja->TxtBusqueda()->setText(campo->text().trimmed());
            caja->resize(caja->width(), pxBusquedacodigo(u.tamanoTw.height()));
            caja->show();
            caja->raise();
            caja->TxtBusqueda()->setFocus();
            caja->Buscar = campo->text();
            caja->Busqueda();
            if (!esFecha(tag))
                campo->setText(caja->CodigoAnt);
            caja->show();
        } else {
            caja->Buscar = campo->text();
            caja->Busqueda();
        }
    }
    campo->setProperty("Tag", tagOriginal);
}

QString sp_Cfg(const QString& clave, QString& valorAux)
{
    return SpCfg::lee(ModGlobal::gDB().gCnn(), clave, valorAux,
                      [](long n, const QString& d) {
                          return ModGlobal::TratamientoError(n, d, QStringLiteral("Rt_BusquedaCodigo"), 18,
                                                             QStringLiteral("sp_Cfg"));
                      },
                      SpCfg::clavesMensajePrograma());
}

}  // namespace Rt_BusquedaCodigo

AnfitrionBusquedaCodigo::AnfitrionBusquedaCodigo(BusquedaCodigo* caja, QWidget* ventana)
    : QObject(ventana), mCaja(caja), mVentana(ventana)
{
    mCaja->hide();
    connect(mCaja, &BusquedaCodigo::CodigoObtenido, this, &AnfitrionBusquedaCodigo::alObtenerCodigo);
    connect(mCaja, &BusquedaCodigo::SaleConTab, this, &AnfitrionBusquedaCodigo::alSalirConTab);
    connect(mCaja, &BusquedaCodigo::SaleConEsc, this, &AnfitrionBusquedaCodigo::alSalirConEsc);
    connect(qApp, &QApplication::focusChanged, this, &AnfitrionBusquedaCodigo::alCambiarFoco);
}

void AnfitrionBusquedaCodigo::agregaCampo(QLineEdit* campo)
{
    campo->installEventFilter(this);
}

bool AnfitrionBusquedaCodigo::eventFilter(QObject* obj, QEvent* ev)
{
    auto* campo = qobject_cast<QLineEdit*>(obj);
    if (campo && ev->type() == QEvent::FocusIn) {
        // The box gets ready for the first key typed here, off the window's
        // thread, on the program's database as it is now.
        mCaja->preparaBusqueda(ModGlobal::gDB().gConnString, campo->property("Tag").toString());
    }
    if (campo && !mConfirmando) {
        if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            mCaja->CodigoAnt = campo->text();
            // A key the window took as its own command before the field saw
            // it (F2 saves and clears into the code box) may have moved the
            // cursor to another box: it is no typing here, nor is its
            // release.  The search laid over the field stands for it.
            const QWidget* cursor = campo->window()->focusWidget();
            const bool aqui = !cursor || cursor == campo || cursor == mCaja || mCaja->isAncestorOf(cursor);
            mPulsadaEn = aqui ? campo : nullptr;
            if (!ke->isAutoRepeat()) {
                mTeclaPulsada = ke->key();
                mPulsadaComando = Teclas::esComando(ke);
            }
        } else if (ev->type() == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            if (!ke->isAutoRepeat() && mPulsadaEn == campo) {
                mCampo = campo;
                mCaja->setGConnString(ModGlobal::gDB().gConnString);
                mCaja->Buscar = campo->text();
                // Ctrl+A, Ctrl+V... act on the box; they are no letters to look for.
                const bool comando = Teclas::esComando(ke) || (mPulsadaComando && ke->key() == mTeclaPulsada);
                const int tecla = comando ? 0 : Teclas::codigoTecla(ke);
                Rt_BusquedaCodigo::ActivaBusquedaCodigo(mCaja, campo, tecla, QStringLiteral("0"));
            }
        }
    }
    return QObject::eventFilter(obj, ev);
}

bool AnfitrionBusquedaCodigo::teclaParaVentana(int codigoTecla)
{
    if (mCaja->isHidden())
        return true;
    if (codigoTecla != Teclas::vbKeyF1 + 4)
        return false;
    if (mCampo)
        mCampo->setText(mCaja->TextoIngresado);
    return true;
}

void AnfitrionBusquedaCodigo::alObtenerCodigo()
{
    QLineEdit* campo = mCampo;
    mCaja->hide();
    if (!campo)
        return;
    campo->setText(mCaja->codigo.trimmed());
    campo->setFocus();
    mConfirmando = true;
    if (confirmaCampo) {
        confirmaCampo(campo);
    } else {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(campo, &enter);
    }
    mConfirmando = false;
}

void AnfitrionBusquedaCodigo::alCambiarFoco(QWidget*, QWidget* actual)
{
    // A key still down when the focus moves was pressed for another control.
    if (actual != mPulsadaEn)
        mPulsadaEn = nullptr;
    if (mCaja->isHidden() || !actual || actual == mCaja || mCaja->isAncestorOf(actual))
        return;
    // The focus left the box without a choice: it closes, the field holds
    // what was typed there and keeps the focus.
    const QString texto = mCaja->textoParaCampo();
    mCaja->hide();
    if (mCampo && mCaja->campoSinCambios(mCampo->text()))
        mCampo->setText(texto);
    if (mCampo && actual != mCampo && actual->window() == mCaja->window())
        mCampo->setFocus();
    // Another window took the keyboard (a message about the search): the
    // field has it back when this window is active again, never the
    // control after the box.
    else if (mCampo && actual->window() != mCaja->window())
        mCampo->setFocus();
}

void AnfitrionBusquedaCodigo::alSalirConTab(bool haciaAtras)
{
    QLineEdit* campo = mCampo;
    if (!campo) {
        mCaja->hide();
        return;
    }
    // Tab in the box is Tab in its field, holding what was typed.
    if (mCaja->campoSinCambios(campo->text()))
        campo->setText(mCaja->textoParaCampo());
    campo->setFocus(haciaAtras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    mCaja->hide();
    QKeyEvent tab(QEvent::KeyPress, haciaAtras ? Qt::Key_Backtab : Qt::Key_Tab,
                  haciaAtras ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::sendEvent(campo, &tab);
}

void AnfitrionBusquedaCodigo::alSalirConEsc()
{
    // Esc gives up the search, not the typing.
    mCaja->CierraSobre(mCampo);
}
