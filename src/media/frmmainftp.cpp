/*
 * Runs a remote file browser on one cFTP session owned by the window. Buttons, the path box and
 * double clicks go through a wrapper that counts running handlers; a handler asks the session to
 * act, reports a failure and in most cases reads the folder again with RefrescaLista. Transfers
 * keep the window responsive, so reject and closeEvent look at the session and at that counter
 * before letting the window go. Connection data is loaded when the window is built and stored
 * after a successful connection, and a snapshot of the boxes tells whether closing would lose
 * typed text.
 */
#include "media/frmmainftp.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/archivoseguro.h"
#include "platform/dialogo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/secreto.h"
#include "platform/utilidades.h"
#include "ui/estilos.h"

namespace {
// Turns null by itself when the window is destroyed, which is how MuestraSinEsperar knows that a
// new one has to be built.
QPointer<FrmMainFTP> g_abierta;
const QString kDirectorio = QStringLiteral("< DIRECTORIO >");

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    return b;
}
QLineEdit* caja(QWidget* padre, const char* nombre, bool oculta = false)
{
    auto* t = new QLineEdit(padre);
    t->setObjectName(QLatin1String(nombre));
    if (oculta)
        t->setEchoMode(QLineEdit::Password);
    return t;
}
// Two decimals with the locale's decimal sign: 1534 ms becomes 1.53 or 1,53.
QString segundos(qint64 ms)
{
    return QLocale().toString(double(ms) / 1000.0, 'f', 2);
}
}  // namespace

FrmMainFTP::FrmMainFTP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), mFTP(std::make_unique<cFTP>())
{
    setObjectName(QStringLiteral("frmMainFTP"));
    // The measures are divided by 15 to get pixels: 595 wide and 479 high.
    setFixedSize(8925 / 15, 7185 / 15);
    auto* raiz = new QVBoxLayout(this);
    auto* marco = new QGroupBox(QStringLiteral("Propiedades de Conexion"), this);
    auto* g = new QGridLayout(marco);
    txtServer = caja(marco, "txtServer");
    txtUser = caja(marco, "txtUser");
    txtPassword = caja(marco, "txtPassword", true);
    TxtProxy = caja(marco, "TxtProxy", true);
    TxtProxyPass = caja(marco, "TxtProxyPass", true);
    g->addWidget(new QLabel(QStringLiteral("Server:")), 0, 0);
    g->addWidget(txtServer, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Usuario:")), 1, 0);
    g->addWidget(txtUser, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Password:")), 2, 0);
    g->addWidget(txtPassword, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Proxy:")), 0, 2);
    g->addWidget(TxtProxy, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Password:")), 1, 2);
    g->addWidget(TxtProxyPass, 1, 3);
    auto* modoArch = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), marco);
    auto* l1 = new QVBoxLayout(modoArch);
    optBin = new QRadioButton(QStringLiteral("Transferencia de archivos binarios"), modoArch);
    optAscii = new QRadioButton(QStringLiteral("Transferencia de archivos ASCII"), modoArch);
    optBin->setObjectName(QStringLiteral("optBin"));
    optAscii->setObjectName(QStringLiteral("optAscii"));
    optBin->setChecked(true);
    l1->addWidget(optBin);
    l1->addWidget(optAscii);
    auto* modoCon = new QGroupBox(QStringLiteral("Modo de conexion"), marco);
    auto* l2 = new QVBoxLayout(modoCon);
    optActive = new QRadioButton(QStringLiteral("Conexion Activa"), modoCon);
    optPassive = new QRadioButton(QStringLiteral("Conexion Pasiva"), modoCon);
    optActive->setObjectName(QStringLiteral("optActive"));
    optPassive->setObjectName(QStringLiteral("optPassive"));
    optActive->setChecked(true);
    l2->addWidget(optActive);
    l2->addWidget(optPassive);
    g->addWidget(modoArch, 3, 0, 1, 2);
    g->addWidget(modoCon, 3, 2, 1, 2);
    cmdConnect = boton(marco, "cmdConnect", QStringLiteral("&Conectar"));
    cmdDisconnect = boton(marco, "cmdDisconnect", QStringLiteral("&Desconectar"));
    g->addWidget(cmdConnect, 2, 2);
    g->addWidget(cmdDisconnect, 2, 3);
    raiz->addWidget(marco);
    TxtDir = caja(this, "TxtDir");
    raiz->addWidget(TxtDir);
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"),
                         QStringLiteral("Attributes")});
    lv->setRootIsDecorated(false);
    raiz->addWidget(lv, 1);
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->hide();
    raiz->addWidget(pb);
    auto* botones = new QGridLayout;
    cmdDownload = boton(this, "cmdDownload", QStringLiteral("Bajar Archivo del Servidor"));
    cmdDelete = boton(this, "cmdDelete", QStringLiteral("Eliminar Item"));
    cmdRefresh = boton(this, "cmdRefresh", QStringLiteral("Refrescar Lista"));
    cmdUpload = boton(this, "cmdUpload", QStringLiteral("Subir Archivo al Server"));
    cmdRename = boton(this, "cmdRename", QStringLiteral("Renombrar Archivo"));
    cmdCreateDir = boton(this, "cmdCreateDir", QStringLiteral("Crear un Directorio"));
    botones->addWidget(cmdDownload, 0, 0);
    botones->addWidget(cmdDelete, 0, 1);
    botones->addWidget(cmdRefresh, 0, 2);
    botones->addWidget(cmdUpload, 1, 0);
    botones->addWidget(cmdRename, 1, 1);
    botones->addWidget(cmdCreateDir, 1, 2);
    raiz->addLayout(botones);

    // While a handler runs (a transfer, its closing message) the window is
    // not destroyed under it.
    const auto accion = [this](void (FrmMainFTP::*f)()) {
        return [this, f] {
            // A count and not a flag: if a second handler starts from the event loop of a first,
            // its return must not mark the window as idle while the first is still on the stack.
            // reject and closeEvent both test for a value above zero.
            ++enAccion_;
            (this->*f)();
            --enAccion_;
        };
    };
    connect(cmdConnect, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdConnect_Click));
    connect(cmdDisconnect, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdDisconnect_Click));
    connect(cmdRefresh, &QPushButton::clicked, this, accion(&FrmMainFTP::RefrescaLista));
    connect(cmdDownload, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdDownload_Click));
    connect(cmdUpload, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdUpload_Click));
    connect(cmdDelete, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdDelete_Click));
    connect(cmdRename, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdRename_Click));
    connect(cmdCreateDir, &QPushButton::clicked, this, accion(&FrmMainFTP::cmdCreateDir_Click));
    connect(TxtDir, &QLineEdit::returnPressed, this, accion(&FrmMainFTP::TxtDir_Enter));
    // The signal's item and column are dropped because the wrapped lambda takes no arguments;
    // lv_DblClick works from the current row.
    connect(lv, &QTreeWidget::itemDoubleClicked, this, accion(&FrmMainFTP::lv_DblClick));
    // These four use clicked, which Qt emits for the operator's action and not for setChecked, so
    // setting a button from code does not reach the session.
    connect(optActive, &QRadioButton::clicked, this, [this] { mFTP->SetModeActive(); });
    connect(optPassive, &QRadioButton::clicked, this, [this] { mFTP->SetModePassive(); });
    connect(optAscii, &QRadioButton::clicked, this, [this] { mFTP->SetTransferASCII(); });
    connect(optBin, &QRadioButton::clicked, this, [this] { mFTP->SetTransferBinary(); });
    // A total of 0 gives the range 0 to 0, which QProgressBar draws as a busy indicator instead of
    // a percentage.
    mFTP->FileTransferProgress = [this](qint32 actual, qint32 total) {
        pb->setMinimum(0);
        pb->setMaximum(total);
        // the last block fills the bar
        if (actual <= total)
            pb->setValue(actual);
    };

    // Form_Load
    txtServer->setText(LeeAjuste(QStringLiteral("Server")));
    txtUser->setText(LeeAjuste(QStringLiteral("User")));
    // The stored text is kept apart from the decoded one because the check below needs both: the
    // stored form tells whether it must be written again, and the box tells whether decoding gave
    // anything. A value that decodes to nothing is left as it is in the settings.
    const QString guardada = LeeAjuste(QStringLiteral("Password"));
    txtPassword->setText(Secreto::Descifra(guardada));
    // A password kept by an older version in the reversible encoding is
    // stored again encrypted.
    if (!guardada.trimmed().isEmpty() && !Secreto::EsCifrado(guardada) && !txtPassword->text().isEmpty())
        GrabaAjuste(QStringLiteral("Password"), Secreto::Cifra(txtPassword->text()));
    mFTP->SetModePassive();
    mFTP->SetTransferBinary();
    setWindowTitle(QStringLiteral("No Conectado."));
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    // Taken once the loaded values are in the boxes; earlier, they would count as typed text and
    // closing the window would ask about them.
    guardaEscrito();
}

FrmMainFTP::~FrmMainFTP() = default;

namespace {
// The window's settings file and its folder are this user's alone.
void cierraAjustes(const QSettings& s)
{
    // The folder is closed first and regardless of the file, which may not exist until the first
    // value is written.
    ArchivoSeguro::carpetaPrivada(QFileInfo(s.fileName()).absolutePath());
    if (QFileInfo::exists(s.fileName()))
        ArchivoSeguro::soloDueno(s.fileName());
}
}  // namespace

// A key that was never stored gives an empty string, so the boxes simply start blank.
QString FrmMainFTP::LeeAjuste(const QString& clave)
{
    QSettings s(QStringLiteral("DARIDIzidiva"), QStringLiteral("DARIDIzidiva"));
    cierraAjustes(s);
    return s.value(QStringLiteral("Settings/") + clave).toString();
}

void FrmMainFTP::GrabaAjuste(const QString& clave, const QString& valor)
{
    QSettings s(QStringLiteral("DARIDIzidiva"), QStringLiteral("DARIDIzidiva"));
    // Access is narrowed before the write, so a password does not go into a file that others can
    // already open, and again afterwards, because writing can create the file or put a new one in
    // its place.
    cierraAjustes(s);
    s.setValue(QStringLiteral("Settings/") + clave, valor);
    // Forces the write now; left to the destructor of s, it would come after the second
    // cierraAjustes and miss its restrictions.
    s.sync();
    cierraAjustes(s);
}

// Shows whatever the session holds as its last error, so callers use it straight after the failed
// call, before another FTP call such as a new listing can replace that text.
void FrmMainFTP::informaError()
{
    operador().msgBox(mFTP->GetLastErrorMessage(), Msg::OkOnly, Programa::titulo());
}

void FrmMainFTP::cmdConnect_Click()
{
    // For a refused value the operator sees just what follows the first " Message: " in the error
    // text; other failures get the general sentence. The early return also keeps the settings as
    // they were, so a failed attempt does not replace data that worked before.
    if (!mFTP->OpenConnection(txtServer->text(), txtUser->text(), txtPassword->text(), Puerto)) {
        // A box holding a line break (pasted) was refused before anything was sent.
        operador().msgBox(mFTP->ValorRechazado() ? mFTP->GetLastErrorMessage().section(QStringLiteral(" Message: "), 1)
                                                 : QStringLiteral("No se pudo conectar"),
                          Msg::Critical, QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP->SetFTPDirectory(QStringLiteral("/"));
    setWindowTitle(QStringLiteral("Conectado a ") + txtServer->text() + QStringLiteral(" como ") + txtUser->text()
                   + QStringLiteral(" a la hora: ") + QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    RefrescaLista();
    GrabaAjuste(QStringLiteral("Server"), txtServer->text());
    GrabaAjuste(QStringLiteral("User"), txtUser->text());
    GrabaAjuste(QStringLiteral("Password"), Secreto::Cifra(txtPassword->text()));
    // From here the boxes match what was kept, so closing does not ask until one of them is
    // changed again.
    guardaEscrito();
}

void FrmMainFTP::cmdDisconnect_Click()
{
    mFTP->CloseConnection();
    lv->clear();
    setWindowTitle(QStringLiteral("No Conectado"));
}

// Builds nine cells of three characters in a fixed order, so a flag is found by its position. An
// entry that is Archive and ReadOnly gives " A " first, " R " seventh and " - " in the other seven
// cells.
QString FrmMainFTP::TextoAtributos(const cDirItem& it)
{
    const std::pair<bool, const char*> banderas[] = {
        {it.Archive, " A "}, {it.Compressed, " C "}, {it.Directory, " D "}, {it.Hidden, " H "},    {it.Normal, " N "},
        {it.Offline, " O "}, {it.ReadOnly, " R "},   {it.System, " S "},    {it.Temporary, " T "},
    };
    QString s;
    for (const auto& [b, t] : banderas)
        s += b ? QLatin1String(t) : QLatin1String(" - ");
    return s;
}

void FrmMainFTP::RefrescaLista()
{
    // The box takes the folder the session reports, replacing whatever the operator typed there.
    TxtDir->setText(mFTP->GetFTPDirectory().trimmed());
    mFTP->GetDirectoryListing(QStringLiteral("*.*"));
    lv->clear();
    const QIcon dir = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
    // The ".." row goes in before the failure check, so a folder that cannot be read still offers
    // a way out.
    auto* arriba = new QTreeWidgetItem(lv, {QStringLiteral("..")});
    arriba->setIcon(0, dir);
    arriba->setData(0, Qt::UserRole, true);
    // A listing that failed is no empty folder.
    if (mFTP->ListadoFallido()) {
        operador().msgBox(QStringLiteral("No se pudo leer la carpeta ") + TxtDir->text() + QStringLiteral(": ")
                              + mFTP->GetLastErrorMessage(),
                          Msg::Exclamation, Programa::titulo());
        return;
    }
    for (const cDirItem& it : mFTP->Directory()) {
        auto* fila = new QTreeWidgetItem(lv, {it.Filename});
        // The kind of the row travels in UserRole; seleccion and lv_DblClick read it from there
        // and do not depend on the icon or the size text.
        fila->setData(0, Qt::UserRole, it.Directory);
        if (it.Directory) {
            fila->setIcon(0, dir);
            fila->setText(1, kDirectorio);
        } else {
            fila->setIcon(0, archivo);
            fila->setText(1, QString::number(it.FileSize));
            fila->setText(2, QLocale().toString(it.LastWriteTime, QLocale::ShortFormat));
            fila->setText(3, TextoAtributos(it));
        }
    }
}

void FrmMainFTP::TxtDir_Enter()
{
    // When the change is refused, the list and the typed path stay as they are, so the operator
    // can correct the path and press Enter again.
    if (mFTP->SetFTPDirectory(TxtDir->text()))
        RefrescaLista();
}

bool FrmMainFTP::seleccion(QString& nombre, bool& carpeta) const
{
    const QTreeWidgetItem* it = lv->currentItem();
    // Leaving out ".." here keeps the parent folder from being deleted, renamed or downloaded as
    // if it were an entry. On false neither output is written, so callers must not use them.
    if (!it || it->text(0) == QLatin1String(".."))
        return false;
    nombre = it->text(0);
    carpeta = it->data(0, Qt::UserRole).toBool();
    return true;
}

void FrmMainFTP::lv_DblClick()
{
    if (const QTreeWidgetItem* it = lv->currentItem()) {
        if (it->text(0) == QLatin1String(".."))
            mFTP->SetFTPDirectory(QStringLiteral(".."));
        else if (it->data(0, Qt::UserRole).toBool())
            mFTP->SetFTPDirectory(it->text(0));
        else
            cmdDownload_Click();
    }
    // Runs after a refused folder change too, which puts the session's real folder back on show.
    RefrescaLista();
}

void FrmMainFTP::cmdDownload_Click()
{
    QString nombre;
    bool carpeta = false;
    // Folders end here without a message: the download works on single files.
    if (!seleccion(nombre, carpeta) || carpeta)
        return;
    Dialogo d;
    d.Titulo = QStringLiteral("Guardar como");
    d.NombreArchivo = nombre;
    d.MuestraGuardar();
    pb->show();
    QElapsedTimer t;
    // Started after the dialog has closed, so the time the operator spent choosing a name is not
    // counted in the seconds reported.
    t.start();
    if (!d.NombreArchivo.trimmed().isEmpty()) {
        QString local = d.NombreArchivo, remoto = nombre;
        if (mFTP->FTPDownloadFile(local, remoto))
            operador().msgBox(QStringLiteral("Bajada completada en ") + segundos(t.elapsed())
                                  + QStringLiteral(" Segundos."),
                              Msg::OkOnly, Programa::titulo());
        else
            informaError();
    }
    pb->hide();
    RefrescaLista();
}

void FrmMainFTP::cmdUpload_Click()
{
    Dialogo d;
    d.Titulo = QStringLiteral("Subir archivo");
    d.MuestraAbrir();
    pb->show();
    QElapsedTimer t;
    t.start();
    if (!d.NombreArchivo.trimmed().isEmpty()) {
        // The remote name is the last part of the local path, with no folder: "C:/fotos/a.png" is
        // sent as "a.png", which puts it in the session's current folder.
        QString local = d.NombreArchivo, remoto = QFileInfo(d.NombreArchivo).fileName();
        // Failure is tested before the cancel, so a cancelled upload that did not complete is
        // reported as an error, and Cancelado is consulted just for one that succeeded.
        if (!mFTP->FTPUploadFile(local, remoto))
            informaError();
        else if (mFTP->Cancelado())   // it had arrived whole before the cancel
            operador().msgBox(mFTP->GetLastErrorMessage(), Msg::OkOnly, Programa::titulo());
        else
            operador().msgBox(QStringLiteral("Subida de archivos completa en ") + segundos(t.elapsed())
                                  + QStringLiteral(" segundos."),
                              Msg::OkOnly, Programa::titulo());
    }
    pb->hide();
    RefrescaLista();
}

void FrmMainFTP::cmdDelete_Click()
{
    QString nombre;
    bool carpeta = false;
    if (!seleccion(nombre, carpeta))
        return;
    if (operador().msgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
                          Msg::YesNo | Msg::Question, QStringLiteral("Delete?"))
        != Msg::Yes)
        return;
    // FTP has separate commands for removing a folder and a file, so the kind stored in the row
    // decides which call is made.
    const bool ok = carpeta ? mFTP->RemoveFTPDirectory(nombre) : mFTP->DeleteFTPFile(nombre);
    if (!ok) {
        informaError();
        return;
    }
    operador().msgBox(carpeta ? QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente")
                              : QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
                      Msg::Information, Programa::titulo());
    RefrescaLista();
}

void FrmMainFTP::cmdRename_Click()
{
    QString nombre;
    bool carpeta = false;
    if (!seleccion(nombre, carpeta) || carpeta)
        return;
    // A dismissed input box gives no value; value_or turns that into an empty text, so dismissing
    // it and accepting a blank name both end without a rename.
    const QString nuevo =
        operador().inputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:"), Programa::titulo())
            .value_or(QString());
    if (nuevo.trimmed().isEmpty())
        return;
    if (!mFTP->RenameFTPFile(nombre, nuevo)) {
        informaError();
        return;
    }
    operador().msgBox(QStringLiteral("Se ha renombrado al archivo correctamente"), Msg::OkOnly, Programa::titulo());
    RefrescaLista();
}

void FrmMainFTP::cmdCreateDir_Click()
{
    const QString nombre =
        operador().inputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:"), Programa::titulo())
            .value_or(QString());
    // Trimming is for this test alone: a name typed with blanks around it is passed on as typed.
    if (nombre.trimmed().isEmpty())
        return;
    if (!mFTP->CreateFTPDirectory(nombre)) {
        informaError();
        return;
    }
    operador().msgBox(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
                      Msg::Information, Programa::titulo());
    RefrescaLista();
}

// The texts hayEscrito compares with the snapshot. A box added here takes part in the closing
// question; TxtDir is left out because it holds a place in the server and not connection data.
QStringList FrmMainFTP::escritoActual() const
{
    return {txtServer->text(), txtUser->text(), txtPassword->text(), TxtProxy->text(), TxtProxyPass->text()};
}

void FrmMainFTP::guardaEscrito() { escrito_ = escritoActual(); }

// Compares contents and not an edited mark, so text changed and then typed back to what it was
// counts as unchanged.
bool FrmMainFTP::hayEscrito() const { return escritoActual() != escrito_; }

// The question appears just when the boxes differ, since || stops at the first true side.
bool FrmMainFTP::dejaCerrar()
{
    return !hayEscrito()
        || operador().msgBox(QStringLiteral("Se perderan los datos de conexion escritos. ¿Desea cerrar la ventana?"),
                             Msg::YesNo | Msg::Question | Msg::DefaultButton2, Programa::titulo())
               == Msg::Yes;
}

bool FrmMainFTP::cancelaTransferencia()
{
    if (operador().msgBox(QStringLiteral("Hay una transferencia en curso. ¿Desea cancelarla?"),
                          Msg::YesNo | Msg::Question | Msg::DefaultButton2, Programa::titulo())
        != Msg::Yes)
        return false;
    // (it may have ended while the question was open)
    if (mFTP->EnCurso())
        mFTP->Cancela();
    // True means that the operator agreed, even if the transfer had already ended and nothing was
    // cancelled; closeEvent goes on with the close on that answer.
    return true;
}

void FrmMainFTP::reject()
{
    if (mFTP->EnCurso()) {
        // The window stays: the transfer ends as "Cancelar" ends it, and
        // says what became of the file.
        cancelaTransferencia();
        return;
    }
    // Reached with no transfer running: a handler is still waiting, for example in a message box,
    // and Esc is ignored until it returns.
    if (enAccion_ > 0)
        return;
    if (!dejaCerrar())
        return;
    // Tells closeEvent that the question about typed text has been answered, should the base class
    // close the window through it.
    cerrando_ = true;
    QDialog::reject();
    // Members can still be touched here with WA_DeleteOnClose set, because Qt deletes such a
    // window later, from the event loop.
    cerrando_ = false;
}

void FrmMainFTP::closeEvent(QCloseEvent* e)
{
    if (mFTP->EnCurso() || enAccion_ > 0) {
        // The window waits inside one of its handlers: it closes once that
        // has returned, a transfer cancelled first when the operator says so.
        e->ignore();
        // The flag makes the question appear once: after a Yes, the repeated attempts skip it and
        // just wait. With a No, or with a handler running but no transfer, the close is dropped
        // and has to be requested again.
        if (!cerrarAlTerminar_) {
            if (!mFTP->EnCurso() || !cancelaTransferencia())
                return;
            cerrarAlTerminar_ = true;
        }
        // Tries again every 50 ms until the handler has returned. With this as context object, Qt
        // discards the pending call if the window is destroyed first.
        QTimer::singleShot(50, this, [this] { close(); });
        return;
    }
    // spontaneous() is true for a close that comes from the window system, such as the title bar
    // button. A close() from code, as in CierraAbierta or the timer above, does not ask about
    // typed text.
    if (!cerrando_ && !cerrarAlTerminar_ && e->spontaneous() && !dejaCerrar()) {
        e->ignore();
        return;
    }
    mFTP->CloseConnection();
    QDialog::closeEvent(e);
}

FrmMainFTP* FrmMainFTP::MuestraSinEsperar()
{
    if (!g_abierta) {
        g_abierta = new FrmMainFTP;
        // The window has no parent to delete it, so it deletes itself on closing, and g_abierta is
        // cleared with it.
        g_abierta->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_abierta->show();
    return g_abierta;
}

FrmMainFTP* FrmMainFTP::Abierta()
{
    return g_abierta;
}

void FrmMainFTP::CierraAbierta()
{
    // May leave the window open: during a transfer closeEvent still asks, and while a handler runs
    // it refuses or postpones the close.
    if (g_abierta)
        g_abierta->close();
}
