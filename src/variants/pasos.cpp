// The steps of tabs 0-2: their wording in each mode, the step buttons,
// the suspension of the stored children of unticked values and the guard
// of the renumbering repair.
#include "variants/frmarttalles.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "platform/operador.h"
#include "replication/modgruposemp.h"
#include "ui/convenciones.h"
#include "ui/msgboxtemporal.h"
#include "variants/generacion.h"

using PasosVariantes::avisoSinTilde;

namespace {

// The instructions stand on pale yellow panels, whatever the style.
void panelAmarillo(QLabel* l)
{
    QPalette p = l->palette();
    // The number is in Visual Basic order, blue, green, red: C0 blue, FF green and FF red give the
    // pale yellow.
    p.setColor(QPalette::Window, Convenciones::ColorVB(0xC0FFFF));
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    // QLabel does not paint its Window colour by default, so without this the palette change above
    // would not show. The black text is set with it so that a style with light text stays readable
    // on the panel.
    l->setAutoFillBackground(true);
}

}  // namespace

void frmArtTalles::cargaLabels()
{
    configuraSolapas();
    const PasosVariantes::Redaccion r = PasosVariantes::redaccion(pLados);
    SSTab1->setTabText(0, r.solapaSexo);
    SSTab1->setTabText(1, r.solapaTalle);
    Label6->setText(r.solapaSexo);
    Label2->setText(r.solapaTalle);
    Label8->setText(r.instruccionTalle);
    Label7->setText(r.instruccionSexo);
    for (QLabel* l : {Label7, Label8, Label4})
        panelAmarillo(l);
}

void frmArtTalles::cmdContinuar_Click(int)
{
    const int actual = SSTab1->currentIndex();
    QListWidget* listas[] = {LstSexo, lstTalles, lstColores};
    // Tabs 0 to 2 match the three lists by index, so the order of the array must follow the tab
    // order. From a later tab the move is made without a check.
    if (actual >= 0 && actual <= 2 && tildados(listas[actual], false).isEmpty()) {
        MsgBoxTemporal::MensajeTemporal(avisoSinTilde(actual, pLados), 64, QStringLiteral("Aviso"), 0);
        return;
    }
    SSTab1->setCurrentIndex(actual + 1);
}

void frmArtTalles::cmdVolver_Click(int)
{
    // On tab 0 this asks for index -1, which QTabWidget ignores.
    SSTab1->setCurrentIndex(SSTab1->currentIndex() - 1);
}

// Returns true when there is nothing to suspend, and false when the children could not be read or
// the suspension failed.
bool frmArtTalles::suspenderObjetivos(const SuspensionVariantes::Objetivos& o)
{
    if (o.vacio())
        return true;
    const auto hijos = SuspensionVariantes::leeHijos(catalogo_.db(), armaFiltroHijos(),
                                                     [this](const QString& codigo) { mensaje(codigo); });
    QString error;
    ModGruposEmp::AvisoReplicacion aviso;
    // A failed read leaves `hijos` empty and skips the write; `error` then stays blank, so no
    // message is shown here. `aviso` is created before the write and handed to muestraPendientes
    // after it.
    const bool ok =
        hijos && SuspensionVariantes::suspende(catalogo_.db(), SuspensionVariantes::aSuspender(*hijos, o), &error);
    mensaje(QString(), true);
    muestraPendientes(aviso);
    if (!error.isEmpty())
        MsgBoxTemporal::MensajeTemporal(error, 16, QStringLiteral("Aviso"), 0);
    return ok;
}

void frmArtTalles::suspenderSexo(const QString& sexo)
{
    SuspensionVariantes::Objetivos o;
    o.sexos << sexo.trimmed();
    suspenderObjetivos(o);
}

void frmArtTalles::suspenderTalle(const QString& talle)
{
    SuspensionVariantes::Objetivos o;
    // The caller gives the name on screen; the target needs the catalogue code, unlike the sex,
    // which is passed as it is.
    o.talles << catalogo_.CodigoTalle(talle.trimmed()).trimmed();
    suspenderObjetivos(o);
}

void frmArtTalles::suspenderColor(const QString& color)
{
    SuspensionVariantes::Objetivos o;
    o.colores << catalogo_.CodigoColor(color.trimmed()).trimmed();
    suspenderObjetivos(o);
}

void frmArtTalles::CmdTumbeca_Click()
{
    const std::optional<QString> respuesta =
        operador().inputBox(QStringLiteral("clave"), QStringLiteral("no usar RENUMERAR"), QString());
    // A cancelled box carries no value and is refused like a wrong answer, so Renumerar is not
    // reached.
    if (!PasosVariantes::claveCorrecta(respuesta, PasosVariantes::claveRenumerar())) {
        MsgBoxTemporal::MensajeTemporal(QStringLiteral("CLAVE INCORRECTA"), 0, QStringLiteral("ATENCION"), 0);
        return;
    }
    Renumerar();
}
