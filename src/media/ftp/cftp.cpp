/*
 * Runs FTP operations through libcurl, one at a time, and leaves the text of a failure in error_.
 * OpenConnection has to succeed first; the operations then check with disponible that the
 * connection is open and idle, raise ocupado while curl works, and turn a bad result into text
 * through registra. The handles, the current folder and the flags live in e_. Uploads and
 * downloads share transfiere, which moves the bytes under a temporary name and gives the file its
 * own name only once it is complete.
 */
#include "media/ftp/cftp.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cstdio>
#include <curl/curl.h>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "media/ftp/modftp.h"
#include "media/ftp/sesion.h"
#include "platform/bibliotecadiferida.h"

namespace {

struct IniciaCurl {
    IniciaCurl() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

// What the refusal of a value names: "El usuario", "El nombre" ...
QString rechazoControl(const QString& op, const QString& que)
{
    return op + QStringLiteral(" error code: 0 Message: ") + cFTP::TextoControl(que);
}

// Lets through letters, digits and the signs . - _ : [ ], enough for host names, IPv4 addresses
// and bracketed IPv6 ones. A slash, an @ or an inner space is refused, and so is an empty host.
bool hostValido(const QString& h)
{
    if (h.isEmpty())
        return false;
    for (const QChar c : h)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')
              || c == QLatin1Char(':') || c == QLatin1Char('[') || c == QLatin1Char(']')))
            return false;
    return true;
}

}  // namespace

bool cFTP::TieneControl(const QString& valor)
{
    // CR and LF would end the command and start another one; no other
    // control character belongs in a name or a login either.
    for (const QChar c : valor)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

QString cFTP::TextoControl(const QString& que)
{
    return que + QStringLiteral(" contiene un salto de linea u otro caracter de control, que no puede ir en una "
                                "orden FTP: no se envio nada.");
}

cFTP::cFTP() : e_(std::make_unique<Estado>())
{
    e_->ftp = this;
}

cFTP::~cFTP() { CloseConnection(); }

bool cFTP::Conectado() const { return e_->c != nullptr; }

namespace {
// "<operation> error code: <n> Message: <text>", or the server's reply
// alone when it refused.
QString textoError(const QString& op, CURLcode rc, long respuesta, const QString& ultima, bool admiteRespuesta,
                   const QString& motivo = QString())
{
    // A motive of our own, such as a cancel, wins over the server's reply. Without one, a reply
    // code from 400 up gives the server's line as it came, and anything else gives curl's text: a
    // timeout in an upload reads "InternetWriteFile error code: 28 Message: El servidor no
    // respondio a tiempo (...)".
    if (motivo.isEmpty() && admiteRespuesta && respuesta >= 400 && !ultima.isEmpty())
        return ultima;
    QString texto = motivo;
    if (texto.isEmpty())
        texto = rc == CURLE_OPERATION_TIMEDOUT
                  ? QStringLiteral("El servidor no respondio a tiempo (") + QString::fromUtf8(curl_easy_strerror(rc))
                        + QLatin1Char(')')
                  : QString::fromUtf8(curl_easy_strerror(rc));
    return op + QStringLiteral(" error code: ") + QString::number(int(rc)) + QStringLiteral(" Message: ") + texto;
}
}  // namespace

bool cFTP::OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                          const QVariant& sPort)
{
    bool ok = false;
    // A port that is no number, empty text included, throws instead of returning false. It is
    // tested first, so a bad port leaves the present connection and error_ as they were.
    const int puerto = sPort.toString().trimmed().toInt(&ok);
    // A 16-bit port: 0 to 65535, or its signed form (-1 is 65535).
    if (!ok || puerto < -32768 || puerto > 65535)
        throw std::invalid_argument("El puerto no es un número de 16 bits");
    // Tested before CloseConnection below, which would otherwise cancel the running transfer.
    if (e_->ocupado) {
        error_ = QStringLiteral("InternetConnect: hay una transferencia en curso en esta conexión");
        return false;
    }
    loginRechazado_ = false;
    valorRechazado_ = false;
    // The former connection goes before the new values are looked at, so a refused value also
    // leaves the object disconnected.
    CloseConnection();
    const std::pair<QString, QString> valores[] = {
        {QStringLiteral("El servidor"), sServer},
        {QStringLiteral("El usuario"), sUser},
        {QStringLiteral("La contraseña"), sPassword},
        {QStringLiteral("El proxy"), pProxyName.toString()},
        {QStringLiteral("La contraseña del proxy"), pProxyPass.toString()},
    };
    for (const auto& [que, valor] : valores)
        if (TieneControl(valor)) {
            error_ = rechazoControl(QStringLiteral("InternetConnect"), que);
            valorRechazado_ = true;
            return false;
        }
    const QString host = sServer.trimmed();
    if (!hostValido(host)) {
        error_ = textoError(QStringLiteral("InternetConnect"), CURLE_URL_MALFORMAT, 0, QString(), false);
        return false;
    }
    // Without libcurl nothing can connect: said, and the program goes on.
    if (const QString falta = BibliotecaDiferida::FaltaCurl(QStringLiteral("no se puede conectar por FTP"));
        !falta.isEmpty()) {
        error_ = QStringLiteral("InternetOpen error code: 0 Message: ") + falta;
        return false;
    }
    // Being static, it runs curl_global_init once, at the first connection, and after the check
    // above that libcurl can be used at all.
    static IniciaCurl inicio;
    e_->c = curl_easy_init();
    if (!e_->c) {
        error_ = textoError(QStringLiteral("InternetOpen"), CURLE_FAILED_INIT, 0, QString(), false);
        return false;
    }
    e_->host = host;
    // Port 0 stands for the usual FTP port, 21. Otherwise the low 16 bits turn the signed form
    // into the real port: -1 becomes 65535 and -32768 becomes 32768.
    e_->puerto = puerto == 0 ? 21 : (puerto & 0xFFFF);
    e_->usuario = sUser.toUtf8();
    e_->clave = sPassword.toUtf8();
    e_->pasivo = pasivo_;
    e_->ascii = ascii_;
    // What was learnt about the former server's commands does not hold for the new one, so both
    // are tried again.
    e_->sinMlsd = false;
    e_->sinSize = false;
    e_->ocupado = true;
    e_->prepara(e_->direccion(QStringLiteral("/"), false));
    e_->textoEspera = QStringLiteral("Conectando con ") + host + QStringLiteral("...");
    // Asks for no body: the run is there to connect and log in, not to list the folder.
    curl_easy_setopt(e_->c, CURLOPT_NOBODY, 1L);
    const CURLcode rc = e_->ejecuta();
    e_->ocupado = false;
    if (rc != CURLE_OK) {
        error_ = textoError(QStringLiteral("InternetConnect"), rc, 0, QString(), false, motivoCorte());
        // Lets a caller tell a refused login from a server that could not be reached.
        loginRechazado_ = rc == CURLE_LOGIN_DENIED;
        CloseConnection();
        return false;
    }
    char* entrada = nullptr;
    // The text belongs to the curl handle, so it is copied into dir at once and not freed here.
    // When the server names no absolute path, the current folder stays "/".
    curl_easy_getinfo(e_->c, CURLINFO_FTP_ENTRY_PATH, &entrada);
    e_->dir = QStringLiteral("/");
    if (entrada && *entrada == '/')
        e_->dir = e_->resuelve(QString::fromUtf8(entrada));
    return true;
}

void cFTP::SetTransferASCII()
{
    // Written twice: e_->ascii serves the connection now open, and ascii_ is what OpenConnection
    // copies into the next one.
    ascii_ = true;
    e_->ascii = true;
}

void cFTP::SetTransferBinary()
{
    ascii_ = false;
    e_->ascii = false;
}

bool cFTP::EnCurso() const { return e_->ocupado; }

// Only raises a flag and returns without waiting; the operation under way ends later, in its own
// call.
void cFTP::Cancela() { e_->cancelar.store(true); }

void cFTP::CloseConnection()
{
    if (e_->ocupado) {
        // From a window event while an operation runs: it is cut short,
        // and the connection closed by a later call.
        Cancela();
        return;
    }
    e_->sonda.reset();   // its second connection with this one
    if (e_->c) {
        curl_easy_cleanup(e_->c);
        // Cleared because Conectado and disponible read this pointer to know whether there is a
        // connection; it also makes a second call, such as the destructor's, harmless.
        e_->c = nullptr;
    }
    // After the easy handle, as libcurl expects the multi handle to be cleaned up last.
    if (e_->m) {
        curl_multi_cleanup(e_->m);   // closes the kept connection
        e_->m = nullptr;
    }
    e_->dir = QStringLiteral("/");
}

QString cFTP::motivoCorte() const
{
    switch (e_->corte) {
    case Corte::Cancelado:
        return QStringLiteral("Transferencia cancelada por el operador");
    case Corte::ListadoGrande:
        return QStringLiteral("Listado demasiado grande (se admiten hasta %1 MB)")
            .arg(e_->limiteListado / (1024 * 1024));
    case Corte::Ninguno:
    case Corte::SinTamano:
        break;
    }
    // Empty when nothing was cut or only the size was missing; textoError then falls back on the
    // server's reply or curl's text.
    return QString();
}

bool cFTP::Cancelado() const { return e_->corte == Corte::Cancelado; }

void cFTP::registra(const QString& op, int rc)
{
    long respuesta = 0;
    if (e_->c)
        curl_easy_getinfo(e_->c, CURLINFO_RESPONSE_CODE, &respuesta);
    error_ = textoError(op, CURLcode(rc), respuesta, e_->ultimaRespuesta, true, motivoCorte());
    // The comparison tells whether textoError chose the server's own reply. Only such a refusal
    // goes to the progress window, and not in quiet mode; cancels, timeouts and the like stay in
    // error_.
    if (respuesta >= 400 && error_ == e_->ultimaRespuesta && !OcultarMsg)
        if (LineaProgreso* l = AvisosFtp::Progreso())
            l->SegundaLinea(error_);
}

bool cFTP::nombreAdmitido(const QString& op, const QString& nombre)
{
    // Written for a good name too, so the flag always speaks of the last name checked.
    valorRechazado_ = TieneControl(nombre);
    if (valorRechazado_)
        error_ = rechazoControl(op, QStringLiteral("El nombre"));
    return !valorRechazado_;
}

bool cFTP::disponible(const QString& op)
{
    // Window events can arrive while an operation runs, and a call made from one of them ends here
    // instead of starting a second operation on the same curl handle.
    if (e_->ocupado) {
        error_ = op + QStringLiteral(": hay una transferencia en curso en esta conexión");
        return false;
    }
    if (!e_->c) {
        error_ = op + QStringLiteral(" error code: 0 Message: No hay conexión con el servidor");
        return false;
    }
    return true;
}

QString cFTP::GetFTPDirectory()
{
    if (!disponible(QStringLiteral("FtpGetCurrentDirectory")))
        return QString();
    // Answers from memory, with no command sent; SetFTPDirectory keeps dir up to date.
    return e_->dir;
}

bool cFTP::SetFTPDirectory(const QString& sDir)
{
    const QString op = QStringLiteral("FtpSetCurrentDirectory");
    if (!disponible(op))
        return false;
    if (!nombreAdmitido(op, sDir))
        return false;
    const QString ruta = e_->resuelve(sDir);
    e_->ocupado = true;
    const CURLcode rc = e_->ordenes({"CWD " + ruta.toUtf8()});
    e_->ocupado = false;
    if (rc != CURLE_OK) {
        registra(op, rc);
        return false;
    }
    // Moved only once the server has accepted the CWD, so a refusal leaves the former folder as
    // the current one.
    e_->dir = ruta;
    return true;
}

void cFTP::FtpCreaArbolDirectorios(const QString& sDir)
{
    // Tries the whole path first; when that works, the loop only walks down it and creates
    // nothing. For "/a/b" on a server without it, p is "/a" and then "/a/b", and each is entered,
    // created and entered again.
    const bool existe = SetFTPDirectory(sDir);
    QString p;
    for (const QString& parte : sDir.split(QLatin1Char('/'))) {
        // Leading, doubled and closing slashes give empty parts, which are skipped: "/a//b/" walks
        // the same levels as "/a/b".
        if (parte.trimmed().isEmpty())
            continue;
        p += QLatin1Char('/') + parte.trimmed();
        SetFTPDirectory(p);
        if (!existe) {
            // An existing level simply fails to be created.
            CreateFTPDirectory(p);
            SetFTPDirectory(p);
        }
    }
}

// Common route of MKD, RMD and DELE. The connection is checked first, then the name, then that it
// is not blank; a command leaves only after all three, and a refusal by the server ends in
// registra.
bool cFTP::ordenSobreRuta(const QString& op, const char* orden, const QString& ruta)
{
    if (!disponible(op))
        return false;
    if (!nombreAdmitido(op, ruta))
        return false;
    if (ruta.trimmed().isEmpty()) {
        registra(op, CURLE_URL_MALFORMAT);
        return false;
    }
    e_->ocupado = true;
    const CURLcode rc = e_->ordenes({QByteArray(orden) + ' ' + e_->resuelve(ruta).toUtf8()});
    e_->ocupado = false;
    if (rc != CURLE_OK)
        registra(op, rc);
    return rc == CURLE_OK;
}

bool cFTP::CreateFTPDirectory(const QString& sDirectory)
{
    return ordenSobreRuta(QStringLiteral("CreateFTPDirectory"), "MKD", sDirectory);
}

bool cFTP::RemoveFTPDirectory(const QString& sDirectory)
{
    return ordenSobreRuta(QStringLiteral("RemoveFTPDirectory"), "RMD", sDirectory);
}

bool cFTP::DeleteFTPFile(const QString& sRemote)
{
    return ordenSobreRuta(QStringLiteral("DeleteFTPFile"), "DELE", sRemote);
}

bool cFTP::RenameFTPFile(const QString& sExisting, const QString& sNewName)
{
    const QString op = QStringLiteral("RenameFTPFile");
    if (!disponible(op))
        return false;
    // Stops at the first bad name: checking the second one as well would set valorRechazado_ back
    // to false if that one were good.
    if (!nombreAdmitido(op, sExisting) || !nombreAdmitido(op, sNewName))
        return false;
    if (sExisting.trimmed().isEmpty() || sNewName.trimmed().isEmpty()) {
        registra(op, CURLE_URL_MALFORMAT);
        return false;
    }
    e_->ocupado = true;
    // Both go in one list because FTP wants RNTO straight after its RNFR.
    const CURLcode rc = e_->ordenes(
        {"RNFR " + e_->resuelve(sExisting).toUtf8(), "RNTO " + e_->resuelve(sNewName).toUtf8()});
    e_->ocupado = false;
    if (rc != CURLE_OK)
        registra(op, rc);
    return rc == CURLE_OK;
}

// Gives -2 when the size could not be asked and -1 when no entry matches; otherwise the low 32
// bits of the first match's size, in listing order.
qint32 cFTP::GetFTPFileSize(const QString& sFile)
{
    const QString op = QStringLiteral("FtpFindFirstFile");
    if (!disponible(op))
        return -2;
    if (!nombreAdmitido(op, sFile))
        return -2;
    QString carpeta = e_->dir;
    QString patron = sFile.trimmed();
    // Splits at the last slash: "sub/datos.txt" lists the folder "sub/" and looks for "datos.txt"
    // in it. Without a slash the current folder is listed.
    const qsizetype barra = patron.lastIndexOf(QLatin1Char('/'));
    if (barra >= 0) {
        carpeta = e_->resuelve(patron.left(barra + 1));
        patron = patron.mid(barra + 1);
    }
    std::vector<modFTP::EntradaListado> entradas;
    CURLcode rc = CURLE_OK;
    e_->ocupado = true;
    const bool ok = e_->lista(carpeta, entradas, rc);
    e_->ocupado = false;
    if (!ok) {
        registra(op, rc);
        return -2;
    }
    for (const auto& en : entradas)
        if (modFTP::CoincideNombre(en.nombre, patron))
            return qint32(quint32(quint64(en.tamano) & 0xFFFFFFFFu));
    return -1;
}

const cDirList* cFTP::GetDirectoryListing(const QString& sFilter)
{
    directorio_.Clear();
    const QString op = QStringLiteral("FtpFindFirstFile");
    // A null result means either a failure or a listing with no match, and this flag tells them
    // apart. It starts as true so that the early return below counts as a failure too.
    listadoFallido_ = true;
    if (!disponible(op))
        return nullptr;
    std::vector<modFTP::EntradaListado> entradas;
    CURLcode rc = CURLE_OK;
    e_->ocupado = true;
    const bool ok = e_->lista(e_->dir, entradas, rc);
    e_->ocupado = false;
    if (!ok) {
        registra(op, rc);
        return nullptr;
    }
    listadoFallido_ = false;
    for (const auto& en : entradas) {
        if (!modFTP::CoincideNombre(en.nombre, sFilter))
            continue;
        quint32 a = en.carpeta ? cDirList::kDirectory : 0;
        if (en.soloLectura)
            a |= cDirList::kReadOnly;
        // An entry that is neither a folder nor read-only gets the "normal" bit, so the attributes
        // are never 0.
        if (a == 0)
            a = cDirList::kNormal;
        const QDateTime escritura = modFTP::ConvierteFileTime(en.modificado);
        // The write time also serves as the access time. Of names that differ only in case, Add
        // keeps the first.
        directorio_.Add(a, modFTP::ConvierteFileTime(en.creado), escritura, escritura,
                        qint32(quint32(quint64(en.tamano) & 0xFFFFFFFFu)), en.nombre);
    }
    // The list belongs to this object and is emptied by the next call, so a caller must not keep
    // the pointer across calls.
    return directorio_.Count() > 0 ? &directorio_ : nullptr;
}

qint32 cFTP::tamanoDescarga(const QString& sRemote)
{
    CURLcode rc = CURLE_OK;
    e_->ocupado = true;
    const qint64 n = e_->tamanoArchivo(e_->resuelve(sRemote), rc);
    // Lowered before GetFTPFileSize is called at the end, since its own disponible check would
    // refuse to run.
    e_->ocupado = false;
    if (n >= 0)
        return qint32(quint32(quint64(n) & 0xFFFFFFFFu));
    // A cancel ends the search here; going on to the listing would start a new operation that the
    // operator had just stopped.
    if (e_->corte == Corte::Cancelado) {
        registra(QStringLiteral("FtpFindFirstFile"), rc);
        return -2;
    }
    // a pattern, a folder, a server without SIZE: the listing says
    return GetFTPFileSize(sRemote);
}

// The four transfer methods end here. With conBloques the transfer has a known size, progress
// reports and window events; without it the bytes are just moved. The steps are: find the size,
// open the files, run curl, rename, then report or clean up.
bool cFTP::transfiere(const QString& opAbrir, QString& sLocal, QString& sRemote, bool subir, bool conBloques)
{
    Estado& e = *e_;
    const QString opDatos = subir ? QStringLiteral("InternetWriteFile") : QStringLiteral("InternetReadFile");
    if (!disponible(opAbrir))
        return false;
    if (!nombreAdmitido(opAbrir, sRemote))
        return false;
    const QString remoto = e.resuelve(sRemote);
    // An upload's bytes go to a temporary name until the server holds them all.
    const QString temporal = subir ? nombreTemporal(remoto) : remoto;
    QFile origen;
    QTemporaryFile destino;
    qint64 tamano = 0;
    if (subir) {
        origen.setFileName(sLocal);
        if (!origen.open(QIODevice::ReadOnly))
            return false;   // nothing reached the server
        tamano = origen.size();
    } else if (conBloques && !e.ascii && !e.sinSize) {
        // Learnt from the SIZE that libcurl sends before RETR, on the same
        // operation (below).
        tamano = -1;
    } else if (conBloques) {
        tamano = tamanoDescarga(sRemote);
        if (tamano <= 0) {
            if (e.corte == Corte::Cancelado)
                descargaCancelada(sRemote, sLocal);
            return false;
        }
    }
    AvisoTransferencia* aviso = conBloques && OcultarMsg ? AvisosFtp::Notificacion() : nullptr;
    if (aviso && tamano >= 0)
        aviso->IniciaBarra(tamano);
    if (!subir) {
        // The new file is written beside the old one and replaces it once
        // complete: a transfer that fails keeps what was there.
        destino.setFileTemplate(QFileInfo(sLocal).absolutePath() + QStringLiteral("/.ftp_XXXXXX.part"));
        while (!destino.open()) {
            const int r = ModGlobal::TratamientoError(
                75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + destino.errorString(),
                QStringLiteral("cFTP"), 18, QStringLiteral("ftpdownloadfile"));
            // Only the answer 4 tries to open the file again; with any other the download is given
            // up.
            if (r != 4)
                return false;
        }
    }
    CURLcode rc = CURLE_OK;
    // Runs once when the size is known beforehand. A binary block download starts with tamano -1;
    // if esperaTamano is still set after the run, the size is taken from the listing and a second
    // pass, now with tamano above 0, leaves at the break.
    for (;;) {
        e.ocupado = true;
        e.prepara(e.direccion(temporal, false));
        e.cuenta.tamano = std::max<qint64>(tamano, 0);
        e.aviso = aviso;
        e.conEventos = conBloques;
        e.esperaTamano = tamano < 0;
        if (subir) {
            e.origen = &origen;
            // A binary block upload: how much of it the server holds is
            // asked on a second connection while its data flows (a text
            // transfer's bytes are not the file's).
            if (conBloques && !e.ascii && !e.sinSize) {
                // Created at the first upload that needs it and used again by later ones;
                // CloseConnection drops it.
                if (!e.sonda)
                    e.sonda = std::make_unique<SondaTamano>();
                e.sonda->Inicia(temporal, tamano, e.msRetencionFinal());
                e.conSonda = true;
            }
            curl_easy_setopt(e.c, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(e.c, CURLOPT_READFUNCTION, &Estado::lee);
            curl_easy_setopt(e.c, CURLOPT_READDATA, &e);
            curl_easy_setopt(e.c, CURLOPT_INFILESIZE_LARGE, curl_off_t(tamano));
        } else {
            e.destino = &destino;
        }
        e.textoEspera = (subir ? QStringLiteral("Subiendo ") : QStringLiteral("Descargando ")) + sRemote;
        if (!subir && e.sinSize)
            curl_easy_setopt(e.c, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);   // it would refuse SIZE again
        rc = e.ejecuta();
        // The probe asks about the temporary name, so it is stopped before that name is renamed or
        // deleted below.
        if (e.conSonda)
            e.sonda->Termina();
        if (!e.esperaTamano)
            break;
        // GetFTPFileSize below would refuse to run while this is set.
        e.ocupado = false;
        // No size came before the data or the end (no SIZE on this
        // server, no such file, no connection): nothing was kept, the
        // listing says, as for a text transfer.
        e.esperaTamano = false;
        e.aviso = nullptr;
        e.destino = nullptr;
        if (e.corte == Corte::Cancelado) {
            destino.remove();
            descargaCancelada(sRemote, sLocal);
            return false;
        }
        // Remembered until the next OpenConnection, so later downloads ask for the size beforehand
        // and uploads do without the probe.
        if (e.corte == Corte::SinTamano)
            e.sinSize = true;
        destino.resize(0);
        tamano = GetFTPFileSize(sRemote);
        // Covers a failed listing (-2), a name not found (-1) and a file of no bytes (0).
        if (tamano <= 0) {
            destino.remove();
            return false;
        }
        if (aviso)
            aviso->IniciaBarra(tamano);
    }
    // A whole upload takes its own name before it is reported complete
    // (the commands of the rename start afresh: the count is kept).
    if (subir && rc == CURLE_OK) {
        // renombraSubida also lowers ocupado on its way out, which is why it is raised again after
        // it.
        const Cuenta cuenta = e.cuenta;
        if (!renombraSubida(temporal, remoto, sRemote)) {
            e.ocupado = false;
            return false;
        }
        e.ocupado = true;   // until its last report
        e.cuenta = cuenta;
        e.origen = &origen;
        e.aviso = aviso;
        e.conEventos = conBloques;
    }
    // The whole blocks not reported yet: of an upload only once the server
    // has answered that it took them all.
    if (conBloques && (!subir || rc == CURLE_OK))
        e.reporta(e.cuenta.movidos);
    const bool empezo = e.cuenta.empezo;
    const bool errorLocal = e.errorLocal;
    // These point to locals of this call and would dangle once it returns.
    e.origen = nullptr;
    e.destino = nullptr;
    e.aviso = nullptr;
    e.ocupado = false;
    if (!subir && conBloques && e.cuenta.tamano <= 0) {
        // A file of no bytes is not downloaded.
        destino.remove();
        return false;
    }
    // Only when data had begun to flow can something be left on the server. The answer may still
    // be true, if the file had arrived whole.
    if (rc != CURLE_OK && subir && empezo && e.corte == Corte::Cancelado)
        return subidaCancelada(temporal, remoto, tamano, sRemote);
    if (rc != CURLE_OK) {
        if (!subir)
            destino.remove();
        if (errorLocal && !subir)
            error_ = opDatos + QStringLiteral(" error code: ") + QString::number(int(rc))
                   + QStringLiteral(" Message: No se pudo escribir el archivo local");
        else if (!subir && e.corte == Corte::Cancelado)
            descargaCancelada(sRemote, sLocal);
        else
            registra(empezo ? opDatos : opAbrir, rc);
        if (subir && empezo) {
            // What arrived of it goes, when the server can still be asked.
            const QString motivo = error_;
            e.ocupado = true;
            e.ordenes({"DELE " + temporal.toUtf8()});
            e.ocupado = false;
            error_ = motivo;
        }
        return false;
    }
    // In place of the old file at once (the rename replaces it), with its
    // permissions, or the usual ones for a new file.
    if (!subir)
        destino.setPermissions(QFile::exists(sLocal) ? QFile::permissions(sLocal)
                                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                                           | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    // The flush comes first so that a full disk shows while the old file is still in place.
    // std::rename is used because QFile::rename does not overwrite an existing file.
    if (!subir && (!destino.flush() || std::rename(QFile::encodeName(destino.fileName()).constData(),
                                                   QFile::encodeName(sLocal).constData()) != 0)) {
        error_ = opDatos + QStringLiteral(" error code: 0 Message: No se pudo reemplazar el archivo local ")
               + QFileInfo(sLocal).fileName();
        return false;
    }
    // Until here an early return let the temporary file go with its object; now it is the finished
    // download, and the destructor must delete nothing.
    if (!subir)
        destino.setAutoRemove(false);
    if (conBloques) {
        // The rest after the whole blocks, reported also when it is empty.
        if (!subir)
            e.cuenta.tamano = std::max(e.cuenta.tamano, e.cuenta.movidos);
        e.informa(e.cuenta.movidos, false);
        if (aviso && subir)
            aviso->TextoProgreso(MuestraMB(e.cuenta.movidos, e.cuenta.tamano));
    }
    return true;
}

QString cFTP::nombreTemporal(const QString& remoto)
{
    // The folder is kept and only the last part changes: "/ventas/dia.txt" with the random number
    // 0xa3f1 becomes "/ventas/.dia.txt.00a3f1.part". The random part keeps two uploads of one name
    // from writing to the same file, save for a rare coincidence.
    const qsizetype barra = remoto.lastIndexOf(QLatin1Char('/'));
    // Within the length a server allows a name.
    const QString nombre = remoto.mid(barra + 1).left(200);
    return remoto.left(barra + 1) + QLatin1Char('.') + nombre + QLatin1Char('.')
         + QString::number(QRandomGenerator::global()->bounded(0x1000000u), 16).rightJustified(6, QLatin1Char('0'))
         + QStringLiteral(".part");
}

bool cFTP::renombraSubida(const QString& temporal, const QString& remoto, const QString& nombre)
{
    const QList<QByteArray> renombre = {"RNFR " + temporal.toUtf8(), "RNTO " + remoto.toUtf8()};
    e_->ocupado = true;
    CURLcode rc = e_->ordenes(renombre);
    if (rc != CURLE_OK) {
        // A server that renames over no existing file: the old one goes first.
        e_->ordenes({"DELE " + remoto.toUtf8()});
        rc = e_->ordenes(renombre);
    }
    if (rc != CURLE_OK) {
        // Copied before the DELE below, whose own reply would take its place in ultimaRespuesta.
        const QString respuesta = e_->ultimaRespuesta;
        e_->ordenes({"DELE " + temporal.toUtf8()});
        error_ = QStringLiteral("RenameFTPFile error code: ") + QString::number(int(rc))
               + QStringLiteral(" Message: No se pudo dar su nombre al archivo subido ") + nombre
               + (respuesta.isEmpty() ? QString() : QStringLiteral(": ") + respuesta);
    }
    e_->ocupado = false;
    return rc == CURLE_OK;
}

// Settles an upload cancelled after its data began, by asking the size of the temporary file. With
// tamano 5000, an answer of 5000 means it is whole: it gets its name and the result is true. With
// 3000, or no answer, the remains are deleted and the result is false.
bool cFTP::subidaCancelada(const QString& temporal, const QString& remoto, qint64 tamano, const QString& nombre)
{
    const QString cancelada = QStringLiteral("Transferencia cancelada por el operador");
    CURLcode rc = CURLE_OK;
    e_->ocupado = true;
    // A binary file whose size the server gives: it may have arrived whole
    // (the cancel came while its last answer was awaited).
    const qint64 enServidor = e_->tamanoArchivo(temporal, rc);
    e_->ocupado = false;
    const bool completo = enServidor == tamano;
    if (completo && !renombraSubida(temporal, remoto, nombre)) {
        // The commands sent since the cancel may have changed corte; it is set again so that
        // Cancelado still answers true.
        e_->corte = Corte::Cancelado;
        return false;
    }
    bool borrado = false;
    QString respuesta;
    e_->ocupado = true;
    if (!completo) {
        borrado = e_->ordenes({"DELE " + temporal.toUtf8()}) == CURLE_OK;
        respuesta = e_->ultimaRespuesta;
    }
    e_->ocupado = false;
    // The operator's cancel stands for whoever asks (a job ends there).
    e_->corte = Corte::Cancelado;
    if (completo) {
        error_ = cancelada + QStringLiteral(" cuando el archivo ") + nombre
               + QStringLiteral(" ya habia llegado completo al servidor.");
        return true;
    }
    // Three outcomes: the remains were deleted; the server gives no size for a binary file
    // although it knows SIZE, so nothing was left; or a part may remain, and the text gives its
    // temporary name for whoever has to look for it.
    if (borrado)
        error_ = cancelada + QStringLiteral(": se borro del servidor el archivo incompleto ") + nombre
               + QLatin1Char('.');
    else if (enServidor < 0 && !e_->ascii && !e_->sinSize)
        error_ = cancelada + QStringLiteral(": el archivo ") + nombre + QStringLiteral(" no quedo en el servidor.");
    else
        error_ = cancelada + QStringLiteral(": puede haber quedado en el servidor una parte de ") + nombre
               + QStringLiteral(", con el nombre ") + temporal.mid(temporal.lastIndexOf(QLatin1Char('/')) + 1)
               + (enServidor >= 0 ? QStringLiteral(" (") + MuestraMB(enServidor, tamano) + QLatin1Char(')') : QString())
               + QStringLiteral("; no se pudo borrar") + (respuesta.isEmpty() ? QString() : QStringLiteral(": ") + respuesta)
               + QLatin1Char('.');
    return false;
}

// The local file can be said to be as it was because a download writes to its own temporary file
// and replaces the old one only at the end.
void cFTP::descargaCancelada(const QString& nombre, const QString& local)
{
    e_->corte = Corte::Cancelado;
    error_ = QStringLiteral("Transferencia cancelada por el operador: no se descargo el archivo ") + nombre
           + (QFileInfo::exists(local) ? QStringLiteral("; el archivo local ") + QFileInfo(local).fileName()
                                             + QStringLiteral(" quedo como estaba.")
                                       : QStringLiteral("."));
}

bool cFTP::SimpleFTPPutFile(const QString& sLocal, const QString& sRemote)
{
    // Copies, because transfiere takes both names by reference and the caller's are const.
    QString l = sLocal, r = sRemote;
    return transfiere(QStringLiteral("SimpleFtpPutFile"), l, r, true, false);
}

bool cFTP::SimpleFTPGetFile(const QString& sLocal, const QString& sRemote)
{
    QString l = sLocal, r = sRemote;
    return transfiere(QStringLiteral("SimpleFtpGetFile"), l, r, false, false);
}

bool cFTP::FTPUploadFile(QString& sLocal, QString& sRemote)
{
    // The trimmed names go back to the caller through the references.
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty())
        return false;
    return transfiere(QStringLiteral("FtpOpenFile:PutFile"), sLocal, sRemote, true, true);
}

bool cFTP::FTPDownloadFile(QString& sLocal, QString& sRemote)
{
    sLocal = sLocal.trimmed();
    sRemote = sRemote.trimmed();
    if (sLocal.isEmpty() || sRemote.isEmpty())
        return false;
    return transfiere(QStringLiteral("FtpOpenFile:GetFile"), sLocal, sRemote, false, true);
}

QString cFTP::MuestraMB(qint64 sum, qint64 size)
{
    const auto mb = [](qint64 v) {
        const double m = double(v) / 1048576.0;
        QString s = QLocale().toString(m, 'f', 2);
        // Half a megabyte, 524288 bytes, is written "0,50" where the locale uses a comma, and
        // comes out as ",50"; 1048576 stays "1,00".
        if (s.startsWith(QLatin1Char('0')) && s.size() > 1 && !s.at(1).isDigit())
            s.remove(0, 1);   // no digit before the decimal separator below 1
        return s;
    };
    return mb(sum) + QStringLiteral(" de ") + mb(size) + QStringLiteral(" MB");
}
