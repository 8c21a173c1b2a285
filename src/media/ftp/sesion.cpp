// The libcurl session of the FTP client: options, callbacks and the wait.
#include "media/ftp/sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <unistd.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#endif

#include "media/ftp/avisos.h"
#include "platform/ajustes.h"

namespace {

constexpr qint64 kBloque = 255;
constexpr int kMsEntreEventos = 15;   // a window stays live, a transfer stays fast
// An operation still running after this long shows the progress window
// with its "Cancelar".
constexpr int kMsVentanaEspera = 800;
// The send buffer of an upload's data connection: what the bar cannot
// follow once the connection is closed and the server's answer awaited.
constexpr int kBufferSubida = 64 * 1024;

int segundosSesion(const QString& clave, int defecto)
{
    bool ok = false;
    const int v = Ajustes::Lee(QStringLiteral("FTP"), clave, QString()).toInt(&ok);
    return ok && v > 0 ? v : defecto;
}

qint64 megabytes(const QString& clave, int defecto)
{
    return qint64(segundosSesion(clave, defecto)) * 1024 * 1024;
}

}  // namespace

size_t cFTP::Estado::cabecera(char* b, size_t s, size_t n, void* p)
{
    auto* e = static_cast<Estado*>(p);
    e->parcial.append(b, qsizetype(s * n));
    qsizetype fin;
    while ((fin = e->parcial.indexOf('\n')) >= 0) {
        const QByteArray linea = e->parcial.left(fin).trimmed();
        e->parcial.remove(0, fin + 1);
        // The last line of a reply: three digits and a blank.
        if (linea.size() >= 4 && std::isdigit(static_cast<unsigned char>(linea[0])) && linea[3] == ' ')
            e->ultimaRespuesta = QString::fromUtf8(linea);
        if (e->esperaTamano && linea.startsWith("213 ")) {
            bool ok = false;
            const qint64 n = linea.mid(4).trimmed().toLongLong(&ok);
            if (ok && n >= 0)
                e->conoceTamano(n);
        }
    }
    return s * n;
}

size_t cFTP::Estado::lee(char* b, size_t s, size_t n, void* p)
{
    auto* e = static_cast<Estado*>(p);
    e->cuenta.empezo = true;
    qint64 pedido = qint64(s * n);
    if (e->conSonda && e->sonda->GuardaFinal()) {
        // The last byte waits while the server takes the rest (see
        // SondaTamano); the loop of realiza lets it go.  (Other uploads
        // are read as they always were.)
        const qint64 antesDelUltimo = e->cuenta.tamano - 1 - e->cuenta.movidos;
        if (antesDelUltimo > 0) {
            pedido = std::min(pedido, antesDelUltimo);
        } else if (antesDelUltimo == 0) {
            if (e->cancelar.load()) {
                e->corte = Corte::Cancelado;
                return CURL_READFUNC_ABORT;
            }
            if (e->sonda->RetieneFinal()) {
                e->enPausa = true;
                return CURL_READFUNC_PAUSE;
            }
        }
    }
    const qint64 r = e->origen->read(b, pedido);
    if (r < 0) {
        e->errorLocal = true;
        return CURL_READFUNC_ABORT;
    }
    e->avanza(r);
    return size_t(r);
}

size_t cFTP::Estado::escribe(char* b, size_t s, size_t n, void* p)
{
    auto* e = static_cast<Estado*>(p);
    if (e->esperaTamano) {
        e->corte = Corte::SinTamano;
        return 0;
    }
    if (e->rehusado)
        return 0;
    e->cuenta.empezo = true;
    const qint64 total = qint64(s * n);
    if (e->listado) {
        // A listing that never ends must not fill the memory.
        if (e->listado->size() + total > e->limiteListado) {
            e->corte = Corte::ListadoGrande;
            return 0;
        }
        e->listado->append(b, total);
        return size_t(total);
    }
    if (e->destino->write(b, total) != total) {
        e->errorLocal = true;
        return 0;
    }
    e->avanza(total);
    return size_t(total);
}

int cFTP::Estado::progreso(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* e = static_cast<Estado*>(p);
    // libcurl also calls here while it waits inside a step (a server's
    // last answer after a transfer, at least once a second): the window
    // events keep their turns there too.
    e->turnoEventos();
    if (e->cancelar.load()) {
        e->corte = Corte::Cancelado;
        return 1;
    }
    return 0;
}

int cFTP::Estado::abreSocket(void* p, curl_socket_t s, curlsocktype)
{
    auto* e = static_cast<Estado*>(p);
    // Each connection an upload opens: the control connection (when it is
    // opened again) comes first, its data connection last.
    if (e->origen) {
#ifdef __linux__
        const int b = kBufferSubida;
        setsockopt(s, SOL_SOCKET, SO_SNDBUF, &b, sizeof b);
#endif
        e->datos.store(s);
    }
    return CURL_SOCKOPT_OK;
}

int cFTP::Estado::cierraSocket(void* p, curl_socket_t s)
{
    auto* e = static_cast<Estado*>(p);
    curl_socket_t abierto = s;
    e->datos.compare_exchange_strong(abierto, CURL_SOCKET_BAD);
    return ::close(s);
}

qint64 cFTP::Estado::recibidos() const
{
    const qint64 movidos = movidosVistos.load();
    if (!origen)
        return movidos;
    qint64 r = movidos;
#ifdef __linux__
    const curl_socket_t s = datos.load();
    int pendientes = 0;
    if (s != CURL_SOCKET_BAD && ioctl(s, SIOCOUTQ, &pendientes) == 0)
        r = movidos - pendientes;
#endif
    // The server's system acknowledges what the server has not read yet:
    // what it answered it holds is the most there is.
    if (conSonda && sonda)
        if (const std::optional<qint64> tope = sonda->Tope())
            r = std::min(r, *tope);
    // The whole file only once the server says it took it all.
    if (cuenta.tamano > 0)
        r = std::min(r, cuenta.tamano - 1);
    return std::clamp<qint64>(r, 0, movidos);
}

// `n` more bytes moved (libcurl's side).
void cFTP::Estado::avanza(qint64 n)
{
    cuenta.movidos += n;
    movidosVistos.store(cuenta.movidos);
    if (conEventos && sincronico)
        reporta(recibidos());
}

void cFTP::Estado::conoceTamano(qint64 n)
{
    // As the listing gives it: the low 32 bits, signed.  A size that
    // reads as none is not downloaded: its first bytes end the transfer.
    esperaTamano = false;
    cuenta.tamano = qint32(quint32(quint64(n) & 0xFFFFFFFFu));
    rehusado = cuenta.tamano <= 0;
    if (aviso && !rehusado)
        aviso->IniciaBarra(cuenta.tamano);
}

// One report per whole block up to `movidos` (the caller's side).
void cFTP::Estado::reporta(qint64 movidos)
{
    while (cuenta.contados + kBloque <= movidos) {
        cuenta.contados += kBloque;
        informa(cuenta.contados, origen != nullptr);
    }
}

void cFTP::Estado::informa(qint64 n, bool conTexto)
{
    if (ftp->FileTransferProgress)
        ftp->FileTransferProgress(qint32(n), qint32(cuenta.tamano));
    if (aviso) {
        aviso->ValorBarra(n);
        if (conTexto)
            aviso->TextoProgreso(cFTP::MuestraMB(n, cuenta.tamano));
    }
    bombea();
}

void cFTP::Estado::bombea()
{
    if (!QCoreApplication::instance() || !sincronico)
        return;
    if (!eventos.isValid() || eventos.elapsed() >= kMsEntreEventos) {
        QCoreApplication::processEvents();
        eventos.restart();
    }
}

QString cFTP::Estado::resuelve(const QString& nombre) const
{
    QStringList partes;
    const QString base = nombre.startsWith(QLatin1Char('/')) ? QString() : dir;
    for (const QString& p : (base + QLatin1Char('/') + nombre).split(QLatin1Char('/'))) {
        if (p.isEmpty() || p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (!partes.isEmpty())
                partes.removeLast();
            continue;
        }
        partes << p;
    }
    return QLatin1Char('/') + partes.join(QLatin1Char('/'));
}

// The address of an absolute path; the path is taken from the root
// whatever the login folder.
QByteArray cFTP::Estado::direccion(const QString& ruta, bool carpeta) const
{
    QByteArray u = "ftp://";
    u += host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
             ? "[" + host.toUtf8() + "]"
             : host.toUtf8();
    u += ':' + QByteArray::number(puerto) + "/%2F";
    const QStringList partes = ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        if (i > 0)
            u += '/';
        u += QUrl::toPercentEncoding(partes[i]);
    }
    if (carpeta && !partes.isEmpty())
        u += '/';
    return u;
}

void cFTP::Estado::conexion(CURL* h, const QByteArray& url)
{
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, clave.constData());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(segundosSesion(QStringLiteral("SegundosConexion"), 15)));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, long(segundosSesion(QStringLiteral("SegundosTotal"), 600)));
    // A server that stops sending (a data connection that carries
    // nothing, a reply that never comes) ends the operation well before
    // the total time-out.
    const long quieto = long(segundosSesion(QStringLiteral("SegundosSinDatos"), 30));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, quieto);
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, quieto);
    // Through a proxy (this client's or the system's variables) the FTP
    // session goes inside a tunnel: an HTTP proxy only ever sees
    // "CONNECT host:port", never a request whose address carries the
    // login.
    curl_easy_setopt(h, CURLOPT_HTTPPROXYTUNNEL, 1L);
    const QString proxy = ftp->pProxyName.toString().trimmed();
    if (!proxy.isEmpty()) {
        proxyNombre = proxy.toUtf8();
        proxyClave = ftp->pProxyPass.toString().toUtf8();
        curl_easy_setopt(h, CURLOPT_PROXY, proxyNombre.constData());
        if (!proxyClave.isEmpty())
            curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, proxyClave.constData());
    }
}

qint64 cFTP::Estado::msRetencionFinal()
{
    return qint64(segundosSesion(QStringLiteral("SegundosSinDatos"), 30)) * 1000 / 2;
}

// Options of every call on the handle; the connection stays.
void cFTP::Estado::prepara(const QByteArray& url)
{
    curl_easy_reset(c);
    conexion(c, url);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Estado::progreso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_FTPPORT, pasivo ? nullptr : "-");
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Estado::cabecera);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Estado::escribe);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, &Estado::abreSocket);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, &Estado::cierraSocket);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, this);
    origen = nullptr;
    destino = nullptr;
    listado = nullptr;
    cuenta = Cuenta{};
    movidosVistos.store(0);
    datos.store(CURL_SOCKET_BAD);
    conSonda = false;
    enPausa = false;
    aviso = nullptr;
    conEventos = false;
    esperaTamano = false;
    rehusado = false;
    errorLocal = false;
    corte = Corte::Ninguno;
    limiteListado = megabytes(QStringLiteral("LimiteListadoMB"), 16);
    textoEspera.clear();
    parcial.clear();
}

// The prepared operation.  On the program's main thread, libcurl's steps
// and the caller's window events take turns (events at least every
// kMsEntreEventos): the windows stay live, the blocks moved are reported
// and, once the operation takes a while, the progress window shows it with
// a "Cancelar" that ends it.  Elsewhere libcurl's steps run alone.
CURLcode cFTP::Estado::ejecuta()
{
    cancelar.store(false);
    QCoreApplication* app = QCoreApplication::instance();
    sincronico = !app || QThread::currentThread() != app->thread();
    if (sincronico)
        return realiza({});
    QElapsedTimer reloj;
    reloj.start();
    LineaProgreso* ventana = nullptr;
    const CURLcode rc = realiza([&] {
        QCoreApplication::processEvents();
        // The program is ending (its loops were told to stop): the
        // operation is cut short rather than waited for.
        if (QCoreApplication::closingDown())
            cancelar.store(true);
        if (conEventos)
            reporta(recibidos());
        if (!ventana && reloj.elapsed() >= kMsVentanaEspera) {
            LineaProgreso* v = AvisosFtp::Progreso();
            if (v && v->AbreEspera(textoEspera, [this] { cancelar.store(true); }))
                ventana = v;
        }
        if (ventana && conEventos)
            ventana->ValorEspera(recibidos(), cuenta.tamano);
    });
    if (ventana)
        ventana->CierraEspera();
    return rc;
}

// curl_easy_perform's work, driven here on `m`: libcurl (7.88) can read a
// reply before it starts to wait for it (the passive address of the data
// connection, on a quick server) and then waits its whole second before
// acting on it, so its waits here last at most kMsPaso (a socket that
// wakes it still ends a wait at once).  `entreEventos`, when given, runs
// every kMsEntreEventos between libcurl's steps.
CURLcode cFTP::Estado::realiza(const std::function<void()>& entreEventos)
{
    constexpr long kMsPaso = 1;
    if (!m)
        m = curl_multi_init();
    if (!m || curl_multi_add_handle(m, c) != CURLM_OK)
        return CURLE_FAILED_INIT;
    turno = entreEventos ? &entreEventos : nullptr;
    relojTurno.start();
    std::function<void(CURL*)> conexionSonda;
    if (conSonda)
        conexionSonda = [this](CURL* h) { conexion(h, direccion(QStringLiteral("/"), false)); };
    CURLcode rc = CURLE_OK;
    int vivos = 1;
    while (vivos > 0) {
        if (curl_multi_perform(m, &vivos) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (vivos == 0)
            break;
        long espera = -1;
        curl_multi_timeout(m, &espera);
        if (espera < 0 || espera > kMsPaso)
            espera = kMsPaso;
        curl_multi_poll(m, nullptr, 0, int(espera), nullptr);
        if (conSonda) {
            sonda->Paso(conexionSonda, cuenta.empezo);
            // The last byte goes (or the cancel is heard) once it need wait
            // no more.
            if (enPausa && (cancelar.load() || !sonda->RetieneFinal())) {
                enPausa = false;
                curl_easy_pause(c, CURLPAUSE_CONT);
            }
        }
        turnoEventos();
    }
    turno = nullptr;
    int quedan = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &quedan))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c)
            rc = msg->data.result;
    curl_multi_remove_handle(m, c);
    return rc;
}

void cFTP::Estado::turnoEventos()
{
    if (!turno || relojTurno.elapsed() < kMsEntreEventos)
        return;
    const std::function<void()>* t = turno;
    turno = nullptr;   // not again from inside its own events
    (*t)();
    turno = t;
    relojTurno.restart();
}

// Commands sent one after the other (the first refusal stops them).
CURLcode cFTP::Estado::ordenes(const QList<QByteArray>& lista)
{
    prepara(direccion(QStringLiteral("/"), false));
    textoEspera = QStringLiteral("Esperando la respuesta del servidor FTP...");
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_slist* q = nullptr;
    for (const QByteArray& o : lista)
        q = curl_slist_append(q, o.constData());
    curl_easy_setopt(c, CURLOPT_QUOTE, q);
    const CURLcode rc = ejecuta();
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(q);
    return rc;
}

// The entries of an absolute folder; false on failure.
bool cFTP::Estado::lista(const QString& carpeta, std::vector<modFTP::EntradaListado>& salida, CURLcode& rc)
{
    QByteArray texto;
    for (int intento = 0; intento < 2; ++intento) {
        prepara(direccion(carpeta, true));
        textoEspera = QStringLiteral("Leyendo la carpeta ") + carpeta + QStringLiteral("...");
        texto.clear();
        listado = &texto;
        if (!sinMlsd)
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
        rc = ejecuta();
        listado = nullptr;
        long codigo = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigo);
        if (rc != CURLE_OK && !sinMlsd && (codigo == 500 || codigo == 501 || codigo == 502)) {
            sinMlsd = true;   // the server has no MLSD: its LIST then
            continue;
        }
        break;
    }
    if (rc != CURLE_OK)
        return false;
    const QDate hoy = QDate::currentDate();
    for (const QByteArray& l : texto.split('\n')) {
        const QString linea = QString::fromUtf8(l);
        const auto e = sinMlsd ? modFTP::LeeLineaList(linea, hoy) : modFTP::LeeLineaMlsd(linea);
        if (e)
            salida.push_back(*e);
    }
    return true;
}

qint64 cFTP::Estado::tamanoArchivo(const QString& ruta, CURLcode& rc)
{
    // Commands on the control connection, the last answering "213 <bytes>";
    // the size of a binary transfer is asked in binary mode (a text
    // transfer's bytes are not the file's: its listing says).
    if (ascii || sinSize) {
        rc = CURLE_OK;
        return -1;
    }
    rc = ordenes({"TYPE I", "SIZE " + ruta.toUtf8()});
    if (rc != CURLE_OK || !ultimaRespuesta.startsWith(QLatin1String("213 ")))
        return -1;
    bool ok = false;
    const qint64 n = QStringView(ultimaRespuesta).mid(4).trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}
