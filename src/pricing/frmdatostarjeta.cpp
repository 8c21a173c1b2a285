/*
 * Builds the card payment window and carries its data between five public strings and the five
 * entry fields. Loading the window copies the strings into the fields; accepting copies the fields
 * back, and cancelling empties the strings, so edits stay in the widgets until one of the two
 * buttons is used. The fields share one object name, which the key and focus handlers use to tell
 * them from the buttons, and are looked up by column name. An advance key pressed in the card
 * number field also decides whether its text is a stripe read or a typed number. Both buttons only
 * hide the window, so its strings can still be read afterwards.
 */
#include "pricing/frmdatostarjeta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "pricing/bandamagnetica.h"
#include "ui/barraestado.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

using Convenciones::Twips;

namespace {
// QPlainTextEdit has no maximum length of its own, so the textChanged handler in the constructor
// enforces this limit.
constexpr int kLargoObservaciones = 254;

bool esCampoFrmdatostarjeta(const QWidget* w) { return w && w->objectName() == QLatin1String("TxtFields"); }
}  // namespace

const QString FrmDatosTarjeta::kPreguntaObligatorios = QStringLiteral(
    "Los Campos Nro de Socio, Nro de Cupon, Cantidad de Cuotas y Autorizacion son Obligatorios, debera "
    "completarlos antes de iniciar la grabacion en caso contrario se abortara la misma. Desea completarlos ahora?");

FrmDatosTarjeta::FrmDatosTarjeta(QWidget* parent) : DialogoVenta(parent)
{
    setObjectName(QStringLiteral("FrmDatosTarjeta"));
    setWindowTitle(QStringLiteral("Datos Tarjeta de Credito"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(0, 0, 5460, 4020).size());
    setFont(ModGlobal::FuenteSuite(QStringLiteral("Segoe UI"), 9));

    lblTarjeta = new QLabel(QStringLiteral("Tarjeta de Credito - MASTER CARD"), this);
    lblTarjeta->setObjectName(QStringLiteral("lblTarjeta"));
    lblTarjeta->setGeometry(Twips(0, 0, 5460, 480));
    lblTarjeta->setAlignment(Qt::AlignCenter);
    QFont titulo = ModGlobal::FuenteSuite(QStringLiteral("Times New Roman"), 14);
    titulo.setBold(true);
    titulo.setItalic(true);
    lblTarjeta->setFont(titulo);
    lblTarjeta->setStyleSheet(QStringLiteral("background: rgb(192, 192, 255); color: black;"));

    // In the order of tabs: index, column, label, top, height, width, length.
    struct Def {
        int indice;
        const char* campo;
        const char* etiqueta;
        int arriba, alto, ancho, largo;
    };
    // The order of the rows is the order of creation, from which Qt takes the default tab order;
    // the index is independent of it. SOCIO is the first row, yet it goes to position 1 of
    // TxtFields.
    const Def defs[] = {
        {1, "SOCIO", "Tarjeta Nro", 630, 315, 3855, 20},
        {3, "OBSERVACIONES", "Observaciones", 1050, 855, 3855, kLargoObservaciones},
        {0, "CUPONNRO", "Cupon Nro", 2010, 315, 1935, 20},
        {4, "CUOTAS", "Cuotas", 2430, 315, 855, 0},
        {2, "AUTORIZACION", "Autorizacion", 2850, 315, 1935, 20},
    };
    // Filled by index rather than appended, since the rows do not come in index order. The table
    // must use each index from 0 to 4 once: a skipped one would leave a null pointer in TxtFields.
    QList<QWidget*> porIndice(5, nullptr);
    for (const Def& d : defs) {
        auto* etiqueta = new QLabel(QString::fromLatin1(d.etiqueta), this);
        etiqueta->setGeometry(Twips(120, d.arriba + 30, 1215, 255));
        QWidget* campo;
        if (d.indice == 3) {
            auto* obs = new QPlainTextEdit(this);
            obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Without this, Tab would be typed into the text instead of leaving the box.
            obs->setTabChangesFocus(true);
            connect(obs, &QPlainTextEdit::textChanged, this, [obs] {
                // At most 254 characters, as the column holds.
                const QString t = obs->toPlainText();
                // setPlainText emits textChanged again, so this handler re-enters itself, and the
                // size test is what ends the recursion. A paste that makes 300 characters is cut
                // to 254, and the nested call finds 254 and does nothing. Replacing the text also
                // sends the cursor to the start, hence the move to the end.
                if (t.size() > kLargoObservaciones) {
                    obs->setPlainText(t.left(kLargoObservaciones));
                    obs->moveCursor(QTextCursor::End);
                }
            });
            campo = obs;
        } else {
            auto* e = new QLineEdit(this);
            // A length of 0 in the table means that no limit is set; passing it on would make the
            // field refuse all text.
            if (d.largo > 0)
                e->setMaxLength(d.largo);
            campo = e;
        }
        campo->setObjectName(QStringLiteral("TxtFields"));
        Controles::setIndex(campo, d.indice);
        Controles::setDataField(campo, QString::fromLatin1(d.campo));
        campo->setGeometry(Twips(1440, d.arriba, d.ancho, d.alto));
        etiqueta->setBuddy(campo);
        ColoresFoco(campo, false);
        porIndice[d.indice] = campo;
    }
    TxtFields = porIndice;

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(Twips(1800, 3420, 1575, 420));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setGeometry(Twips(3600, 3420, 1575, 420));
    CmdCancelar->setProperty("CausesValidation", false);
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);   // Enter presses only the focused button
        b->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmDatosTarjeta::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmDatosTarjeta::CmdCancelar_Click);
    VigilaControles();
}

// Gives null for a column that no field is bound to. The callers here use the result unchecked, so
// a column renamed in the constructor's table must be renamed in them too.
QWidget* FrmDatosTarjeta::Campo(const QString& dataField) const
{
    const int i = Controles::IndiceControl(dataField, TxtFields);
    return i < 0 ? nullptr : TxtFields.value(i);
}

// The account code and name must be set before the window is shown, because the title band is
// written here, over the constructor's text. Focus starts on the card number so that a stripe read
// lands in it.
void FrmDatosTarjeta::Form_Load()
{
    Utilidades::PreparaFormulario(this, 0);
    ModGlobal::AplicaIconoYBarra(this);
    lblTarjeta->setText(pCodigoCta + QStringLiteral(" - ") + pDescripcionCta);
    AsignarDatos();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    Campo(QStringLiteral("SOCIO"))->setFocus();
}

// The limit of SOCIO is raised last, from the 20 characters set by the constructor to 200. The
// cast there holds because OBSERVACIONES is the one field that is not a QLineEdit.
void FrmDatosTarjeta::AsignarDatos()
{
    PoneTexto(Campo(QStringLiteral("SOCIO")), SocioNro.trimmed());
    PoneTexto(Campo(QStringLiteral("CUPONNRO")), CuponNro.trimmed());
    PoneTexto(Campo(QStringLiteral("CUOTAS")), Cuotas.trimmed());
    PoneTexto(Campo(QStringLiteral("AUTORIZACION")), Autorizacion.trimmed());
    PoneTexto(Campo(QStringLiteral("OBSERVACIONES")), Observaciones.trimmed());
    // A stripe read is longer than a card number.
    static_cast<QLineEdit*>(Campo(QStringLiteral("SOCIO")))->setMaxLength(200);
}

// Trimming makes a field with nothing but spaces count as empty in the check on accept.
void FrmDatosTarjeta::TomarDatos()
{
    SocioNro = Texto(Campo(QStringLiteral("SOCIO"))).trimmed();
    CuponNro = Texto(Campo(QStringLiteral("CUPONNRO"))).trimmed();
    Cuotas = Texto(Campo(QStringLiteral("CUOTAS"))).trimmed();
    Autorizacion = Texto(Campo(QStringLiteral("AUTORIZACION"))).trimmed();
    Observaciones = Texto(Campo(QStringLiteral("OBSERVACIONES"))).trimmed();
}

// The account code and name are left alone, as they are input for the title band and not payment
// data.
void FrmDatosTarjeta::InicializaDatos()
{
    SocioNro.clear();
    CuponNro.clear();
    Cuotas.clear();
    Autorizacion.clear();
    Observaciones.clear();
}

void FrmDatosTarjeta::CampoValida(QWidget*) { mError = false; }

void FrmDatosTarjeta::CmdAceptar_Click()
{
    // Must come before the check below, which looks at the strings and not at the fields.
    // Observaciones is not among the required ones.
    TomarDatos();
    CampoValida(Campo(QStringLiteral("SOCIO")));
    if (CuponNro.isEmpty() || SocioNro.isEmpty() || Cuotas.isEmpty() || Autorizacion.isEmpty()) {
        const int r = operador().msgBox(kPreguntaObligatorios, int(Msg::YesNo) | int(Msg::Question), QStringLiteral("Confirmacion"));
        // Yes keeps the window open for completing the data, with the strings already holding what
        // was typed. With another answer the window is accepted with the gaps: an empty coupon
        // gives Accepted and an empty CuponNro, so the caller has to expect that.
        if (r == Msg::Yes)
            return;
    }
    setResult(Accepted);
    hide();
}

void FrmDatosTarjeta::CmdCancelar_Click()
{
    // Values pre-filled by the caller are lost as well, not just what was typed.
    InicializaDatos();
    setResult(Rejected);
    hide();
}

// keyCode is an in-out argument: setting it to 0 consumes the key, and leaving it lets the key
// reach the control.
void FrmDatosTarjeta::Control_KeyDown(QWidget* control, int& keyCode, int)
{
    if (!esCampoFrmdatostarjeta(control) || !Controles::EsTeclaDeAvance(keyCode))
        return;
    const QString campo = Controles::DataField(control);
    if (campo.compare(QLatin1String("OBSERVACIONES"), Qt::CaseInsensitive) == 0) {
        // The key goes on to the multi-line box; the focus stays.
        CampoValida(control);
        return;
    }
    if (campo.compare(QLatin1String("SOCIO"), Qt::CaseInsensitive) == 0) {
        const QString t = Texto(control);
        const BandaMagnetica::Lectura banda = BandaMagnetica::Lee(t);
        if (banda.esBanda) {
            keyCode = 0;
            // A stripe read that could not be split keeps its raw text in the field, and the key
            // is already consumed, so the user stays there and can correct it or swipe again.
            if (!banda.partida)
                return;   // left as read; the focus stays
            // The holder's name replaces whatever OBSERVACIONES held. Focus then jumps to
            // CUPONNRO, passing over OBSERVACIONES, which is next in tab order but has just been
            // filled.
            PoneTexto(control, banda.numero);
            PoneTexto(Campo(QStringLiteral("OBSERVACIONES")), banda.titular);
            Campo(QStringLiteral("CUPONNRO"))->setFocus(Qt::TabFocusReason);
            return;
        }
        // Without a value the text stays as typed, and the focus still advances below.
        if (const auto numero = BandaMagnetica::NumeroTecleado(t))
            PoneTexto(control, *numero);
    }
    CampoValida(control);
    // AvanzaFoco needs the original key, so it is cleared only afterwards.
    Controles::AvanzaFoco(keyCode, control);
    keyCode = 0;
}

void FrmDatosTarjeta::Control_KeyPress(QWidget* control, int& keyAscii)
{
    if (esCampoFrmdatostarjeta(control))
        keyAscii = Controles::FiltraTecla(control, keyAscii);
}

void FrmDatosTarjeta::Control_GotFocus(QWidget* control)
{
    if (esCampoFrmdatostarjeta(control))
        ColoresFoco(control, true);
}

void FrmDatosTarjeta::Control_LostFocus(QWidget* control, QWidget*)
{
    if (esCampoFrmdatostarjeta(control))
        ColoresFoco(control, false);
}
