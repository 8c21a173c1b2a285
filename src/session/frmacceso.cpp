/*
 * Builds the login dialog in code and moves values between its boxes, the list of registered
 * connections and the caller. Pide is the way in: it packs the caller's data into a request, runs
 * the dialog through the operator service and copies the fields back only after acceptance. Inside
 * the dialog, choosing a row overwrites the boxes, and accepting may first register the
 * connection, which refills the list and so overwrites them again. The flag llenando_ silences row
 * changes during a refill, and puerto_ carries the port of the last registration into later row
 * choices.
 */
#include "session/frmacceso.h"
#include "ui/convenciones.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "core/modglobal_error.h"
#include "platform/operador.h"
#include "platform/programa.h"

#include "session/acceso.h"
#include "session/basesregistradas.h"
#include "session/lanzador.h"
#include "ui/estilos.h"

namespace {
// Positions in the suite's units: 15 per pixel.

QLabel* encabezado(QWidget* p, const QString& texto, const QRect& r, const QString& estilo)
{
    auto* l = new QLabel(texto, p);
    l->setGeometry(r);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(estilo);
    return l;
}

// Error number of a file that ends inside a record (input past end of file).
constexpr long kFinDeArchivo = 62;

// A read failure of "BASES.TXT" through the common error dialog (abort,
// retry, ignore; logged in VLERR.LOG).  Returns the answer; 0 when there
// was no failure.
int reportaLectura(const QString& error, const QString& rutina)
{
    if (error.isEmpty())
        return 0;
    return ModGlobal::TratamientoError(kFinDeArchivo, error, Programa::titulo(),
                                       int(Msg::AbortRetryIgnore) | int(Msg::Critical), rutina);
}
}  // namespace

// Widgets come first, then the signal connections, and last the list, because filling it writes
// into the boxes and relies on the row handler. Widgets are children of the dialog or of its frame
// and are deleted with it.
frmAcceso::frmAcceso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    // 8685 / 15 by 4695 / 15 gives a fixed 579 by 313 pixels.
    setFixedSize(8685 / 15, 4695 / 15);
    // The suite's window font; the positions below are measured for it.
    setFont(ModGlobal::FuenteSuite(QStringLiteral("Segoe UI"), 9));

    const QString cabecera = QStringLiteral("color: white; font-weight: bold; background: #235FB9;");
    encabezado(this, QStringLiteral("Control de Acceso"), Convenciones::Twips(0, 0, 8775, 375),
               QStringLiteral("color: white; font-weight: bold; background: black;"));
    encabezado(this, QStringLiteral("QUELTA VEL"), Convenciones::Twips(0, 360, 8775, 735),
               QStringLiteral("color: #232323; font: bold 24pt;"));
    Label8 = encabezado(this, Acceso::DireccionWeb(), Convenciones::Twips(0, 900, 8775, 255),
                        QStringLiteral("color: blue; text-decoration: underline;"));
    Label8->setCursor(Qt::UpArrowCursor);
    Label8->installEventFilter(this);
    encabezado(this, QStringLiteral("AUTENTICACION"), Convenciones::Twips(240, 1200, 4575, 255), cabecera);
    encabezado(this, QStringLiteral("Conexiones registradas"), Convenciones::Twips(5040, 1200, 3375, 255), cabecera);

    // Boxes and captions created on this frame are placed relative to it: a box at left 1440, top
    // 240 sits at 1560, 1680 in the dialog, which is 104, 112 in pixels.
    auto* marco = new QFrame(this);
    marco->setGeometry(Convenciones::Twips(120, 1440, 4695, 2340));
    auto etiqueta = [&](const QString& t, int top) {
        auto* l = new QLabel(t, marco);
        l->setGeometry(Convenciones::Twips(240, top, 1200, 255));
    };
    auto caja = [&](const char* nombre, int top, const QString& tip) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setGeometry(Convenciones::Twips(1440, top, 3135, 285));
        e->setToolTip(tip);
        e->setFrame(false);
        e->setStyleSheet(QStringLiteral("background: white; color: black;"));
        return e;
    };
    etiqueta(QStringLiteral("Usuario"), 240);
    TxtUserId = caja("TxtUserId", 240, QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserId->setText(QStringLiteral(" "));
    etiqueta(QStringLiteral("Contrasena"), 600);
    TxtUserPassword = caja("TxtUserPassword", 600, QStringLiteral("Ingrese la contrasena"));
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    etiqueta(QStringLiteral("Base de datos"), 960);
    TxtDbName = caja("TxtDbName", 960, QStringLiteral("ingrese el nombre de la base de datos"));
    etiqueta(QStringLiteral("Servidor"), 1320);
    TxtServidor = caja("TxtServidor", 1320, QStringLiteral("ingrese el nombre del servidor e instancia"));
    etiqueta(QStringLiteral("Plataforma"), 1920);
    CboPlataformaDB = new QComboBox(marco);
    CboPlataformaDB->setGeometry(Convenciones::Twips(1425, 1890, 2190, 315));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = new QLineEdit(QStringLiteral("1433"), marco);
    TxtPuerto->setObjectName(QStringLiteral("TxtPuerto"));
    TxtPuerto->setGeometry(Convenciones::Twips(3840, 1920, 735, 285));
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto "));

    lstBases = new QListWidget(this);
    lstBases->setGeometry(Convenciones::Twips(5040, 1440, 3375, 1830));
    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setGeometry(Convenciones::Twips(5040, 3480, 1095, 255));
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setGeometry(Convenciones::Twips(6360, 3480, 1950, 255));
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setGeometry(Convenciones::Twips(240, 3960, 8160, 15));
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setGeometry(Convenciones::Twips(2527, 4200, 1590, 375));
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setGeometry(Convenciones::Twips(4567, 4200, 1590, 372));
    // QDialog makes an auto-default button react to Enter in a line edit. Turning this off keeps
    // Enter free for the focus chain set up below, so that it does not press a button halfway
    // through the form.
    for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QFont negrita = bcAceptar->font();
    negrita.setBold(true);
    bcAceptar->setFont(negrita);
    bcCancelar->setFont(negrita);

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    // Covers moves by keyboard and by code. While llenarlist rebuilds the list the current row
    // changes as well, and those changes must not reach the boxes.
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int) {
        if (!llenando_)
            AsignarDatosBase();
    });
    // A click on the row that is already current emits no row change, so this is what lets the
    // operator restore the boxes from it after editing them.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        lstBases->setCurrentItem(it);
        AsignarDatosBase();
        bcAceptar_Click();
    });
    // The user box is left out here; its cue is refreshed when it gains focus, through the event
    // filter.
    for (QLineEdit* e : {TxtUserPassword, TxtDbName, TxtServidor})
        connect(e, &QLineEdit::textChanged, this, [this, e] { MensajeInicial(e); });
    TxtUserId->installEventFilter(this);
    connect(TxtUserId, &QLineEdit::returnPressed, TxtUserPassword, [this] { TxtUserPassword->setFocus(); });
    connect(TxtUserPassword, &QLineEdit::returnPressed, this, [this] { TxtDbName->setFocus(); });
    connect(TxtDbName, &QLineEdit::returnPressed, this, [this] { TxtServidor->setFocus(); });
    connect(TxtServidor, &QLineEdit::returnPressed, this, [this] { bcAceptar->setFocus(); });

    // Form_Load
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // Centred on the primary screen: at 1920 by 1080 the corner goes to 960 - 289 = 671 and
        // 540 - 156 = 384.
        const QRect g = s->geometry();
        move(g.width() / 2 - width() / 2, g.height() / 2 - height() / 2);
    }
    // The first registered connection is loaded before the cues are applied, so a cue is
    // considered against the final text of each box.
    llenarlist();
    for (QLineEdit* e : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(e);
}

// Puts the cue text into a box when Acceso::PideCue asks for it, judged by the box's object name
// and current text. The object names are therefore part of the logic: renaming a box changes which
// cue it gets and how Lee reads it.
void frmAcceso::MensajeInicial(QLineEdit* caja)
{
    const QString nombre = caja->objectName();
    if (!Acceso::PideCue(nombre, caja->text()))
        return;
    const QString cue = Acceso::Cue(nombre);
    // setText emits textChanged, which calls this method again for the connected boxes. The nested
    // call finds the cue already in place and does not set it again, so the recursion ends there.
    if (caja->text() != cue)
        caja->setText(cue);
    QPalette p = caja->palette();
    p.setColor(QPalette::Text, QColor(2, 0, 0));
    caja->setPalette(p);
    caja->setSelection(0, int(cue.trimmed().size()));
    caja->update();
}

// Reads the registered connections into the list and selects the first. Retry clears the list and
// reads again from the start; Ignore keeps the lines read so far. With any other answer to a
// failure those lines stay listed, but no row is selected here and the boxes keep their text.
void frmAcceso::llenarlist()
{
    for (;;) {
        llenando_ = true;
        lstBases->clear();
        const BasesRegistradas::Lectura l = BasesRegistradas::Lee();
        for (const auto& lb : l.lineas)
            if (!lb.nombre.trimmed().isEmpty())
                lstBases->addItem(lb.nombre);
        llenando_ = false;
        const int r = reportaLectura(l.error, QStringLiteral("FormLoad"));
        if (r == Msg::Retry)
            continue;
        // Ignore goes on with what was read; any other answer leaves.
        if (r != 0 && r != Msg::Ignore)
            return;
        break;
    }
    if (lstBases->count() > 0) {
        lstBases->setCurrentRow(0);
        // Called directly as well, since setCurrentRow emits nothing when row 0 is already the
        // current one.
        AsignarDatosBase();
    }
}

// Looks the selected name up again instead of keeping the data in the list item, so the boxes show
// what is registered now. If the name is not found the boxes stay as they are, and a dialog
// appears only when the lookup reported an error.
void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* it = lstBases->currentItem();
    if (!it)
        return;
    QString error;
    const auto lb = BasesRegistradas::Busca(it->text().trimmed(), &error);
    if (!lb) {
        reportaLectura(error, QStringLiteral("DatosBase"));
        return;
    }
    // puerto_ is empty until a registration has been attempted in this dialog.
    const Acceso::Casillas c = Acceso::DesdeLinea(*lb, puerto_);
    TxtServidor->setText(c.servidor);
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(c.dbName);
    TxtPuerto->setText(c.puerto);
}

// Pide calls this after the constructor has loaded the first registered connection, so the
// caller's values win. The port box is not part of DatosAcceso and keeps its text. A platform
// other than 1 selects SQL Server.
void frmAcceso::Llena(const DatosAcceso& d)
{
    TxtDbName->setText(d.dbName);
    TxtServidor->setText(d.servidor);
    TxtUserId->setText(d.usuario);
    TxtUserPassword->setText(d.password);
    CboPlataformaDB->setCurrentIndex(d.plataforma == 1 ? 1 : 0);
}

// Acceso::Valor interprets the user, database and server by box name, so that a cue is not taken
// for input; the password is returned as it stands in the box.
DatosAcceso frmAcceso::Lee() const
{
    DatosAcceso d;
    d.usuario = Acceso::Valor(TxtUserId->objectName(), TxtUserId->text());
    d.password = TxtUserPassword->text();
    d.dbName = Acceso::Valor(TxtDbName->objectName(), TxtDbName->text());
    d.servidor = Acceso::Valor(TxtServidor->objectName(), TxtServidor->text());
    d.plataforma = CboPlataformaDB->currentIndex();
    return d;
}

void frmAcceso::bcAceptar_Click()
{
    // Taken before anything else, because registering below can change the boxes.
    const DatosAcceso d = Lee();
    QString error;
    // Run only for its error text; the connection found is not used here.
    BasesRegistradas::Busca(BasesRegistradas::NombreConexion(d.servidor, d.dbName), &error);
    reportaLectura(error, QStringLiteral("DatosBase"));
    Aceptar = true;
    RegistrarBases();
    // A first registration refills the list, which copies the registered
    // connection into the boxes and empties user and password: the caller
    // gets what the operator typed.
    if (Lee().usuario != d.usuario || Lee().password != d.password) {
        TxtUserId->setText(d.usuario);
        TxtUserPassword->setText(d.password);
        TxtDbName->setText(d.dbName);
        TxtServidor->setText(d.servidor);
    }
    // done() ends the exec() in Pide, which then reads the boxes; hiding the dialog does not alter
    // their contents.
    hide();
    done(QDialog::Accepted);
}

void frmAcceso::bcCancelar_Click()
{
    Aceptar = false;
    hide();
    done(QDialog::Rejected);
}

// Escape and a window close reach QDialog through reject(), so sending them to the cancel handler
// leaves Aceptar false on these paths too.
void frmAcceso::reject() { bcCancelar_Click(); }

// Registers on acceptance only while no list of connections exists yet; later additions need the
// "Registrar" button.
void frmAcceso::RegistrarBases()
{
    if (!BasesRegistradas::Existe())
        CmdRegistrar_Click();
}

// Takes one of two paths. A connection already listed with a server is registered again with the
// current values, leaving list and boxes alone. Otherwise the boxes are trimmed and read again,
// the port is remembered and the list is refilled, which replaces what the boxes hold.
void frmAcceso::CmdRegistrar_Click()
{
    const DatosAcceso antes = Lee();
    const QString nombre = BasesRegistradas::NombreConexion(antes.servidor, antes.dbName);
    const auto existente = BasesRegistradas::Busca(nombre);
    if (existente && !existente->servidor.trimmed().isEmpty()) {
        Acceso::Registrar({antes.servidor, antes.dbName, antes.usuario, antes.password, TxtPuerto->text()});
        return;
    }
    for (QLineEdit* e : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
        e->setText(e->text().trimmed());
    const DatosAcceso d = Lee();
    int puerto = 1433;
    const auto r = Acceso::Registrar({d.servidor, d.dbName, d.usuario, d.password, TxtPuerto->text()}, &puerto);
    // Must precede llenarlist, whose row selection passes puerto_ on to Acceso::DesdeLinea. It is
    // stored whatever the result, and stays 1433 if Registrar does not write to it.
    puerto_ = puerto;
    if (r != Acceso::ResultadoRegistro::SinConexion)
        llenarlist();
}

void frmAcceso::CmdLineaComando_Click()
{
    Acceso::CrearAccesoDirecto(TxtServidor->text(), TxtDbName->text(), TxtUserId->text());
}

// A QLabel has no clicked signal, so the web address is opened on mouse release over the label.
// Both events are only observed: they go on to the base class and keep their normal effect.
bool frmAcceso::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == TxtUserId && ev->type() == QEvent::FocusIn)
        MensajeInicial(TxtUserId);
    if (obj == Label8 && ev->type() == QEvent::MouseButtonRelease)
        ModGlobal::EjecutaPrograma(Acceso::DireccionWeb(), true);
    return QDialog::eventFilter(obj, ev);
}

// The request carries the values both ways under the box names, so the keys here, in the lambda
// and in the reads after it must match. On cancel `d` is left untouched.
bool frmAcceso::Pide(DatosAcceso& d)
{
    ModalRequest req;
    req.window = QStringLiteral("frmAcceso");
    req.fields = {
        {QStringLiteral("TxtUserId"), d.usuario},
        {QStringLiteral("TxtUserPassword"), d.password},
        {QStringLiteral("TxtDbName"), d.dbName},
        {QStringLiteral("TxtServidor"), d.servidor},
        {QStringLiteral("CboPlataformaDB"), d.plataforma},
    };
    const int r = operador().runModal(req, [](ModalRequest& rq) {
        frmAcceso w;
        w.Llena({rq.fields.value(QStringLiteral("TxtUserId")).toString(),
                 rq.fields.value(QStringLiteral("TxtUserPassword")).toString(),
                 rq.fields.value(QStringLiteral("TxtDbName")).toString(),
                 rq.fields.value(QStringLiteral("TxtServidor")).toString(),
                 rq.fields.value(QStringLiteral("CboPlataformaDB")).toInt()});
        w.exec();
        // Read while the dialog still exists, as it is destroyed when the lambda returns. The
        // fields are written back after a cancel too; the return value decides whether they are
        // used.
        const DatosAcceso leidos = w.Lee();
        rq.fields[QStringLiteral("TxtUserId")] = leidos.usuario;
        rq.fields[QStringLiteral("TxtUserPassword")] = leidos.password;
        rq.fields[QStringLiteral("TxtDbName")] = leidos.dbName;
        rq.fields[QStringLiteral("TxtServidor")] = leidos.servidor;
        rq.fields[QStringLiteral("CboPlataformaDB")] = leidos.plataforma;
        return w.Aceptar ? 1 : 0;
    });
    if (r != 1)
        return false;
    // The cue filter is applied to the fields themselves, so it holds for whatever text the
    // request brings back.
    d.usuario = Acceso::Valor(QStringLiteral("TxtUserId"), req.fields.value(QStringLiteral("TxtUserId")).toString());
    d.password = req.fields.value(QStringLiteral("TxtUserPassword")).toString();
    d.dbName = Acceso::Valor(QStringLiteral("TxtDbName"), req.fields.value(QStringLiteral("TxtDbName")).toString());
    d.servidor = Acceso::Valor(QStringLiteral("TxtServidor"), req.fields.value(QStringLiteral("TxtServidor")).toString());
    d.plataforma = req.fields.value(QStringLiteral("CboPlataformaDB")).toInt();
    return true;
}
