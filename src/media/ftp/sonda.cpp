// The second control connection that asks the server how much of an
// upload it holds.
#include "media/ftp/sonda.h"

#include <algorithm>

namespace {

// A few questions a second: the bar stays within a fifth of a second of
// the server, and the server is not kept busy answering.
constexpr qint64 kMsEntrePreguntas = 200;
// A question (with its login, the first time) answered later than this is
// not awaited any more.
constexpr long kMsRespuestaSonda = 5000;
// From this size on a file's last byte waits for the server, and the
// server is asked as soon as the data flows.  A smaller file goes at once
// (a batch of pictures pays for no question); one that takes a while is
// asked about all the same.
constexpr qint64 kRetieneDesde = 512 * 1024;
// The server holds all but this tail: what a server keeps in its own
// buffers until the data ends; the last byte goes.
constexpr qint64 kColaFinal = 64 * 1024;
// The size has not grown for this long while the last byte waits: the
// server writes only once the data ends, and the last byte goes.  (A
// throttled server reads in bursts, with pauses of a second or two.)
constexpr qint64 kMsSinCrecer = 4000;

}  // namespace

SondaTamano::~SondaTamano()
{
    Termina();
    if (m_)
        curl_multi_cleanup(m_);   // closes the kept connection
    if (c_)
        curl_easy_cleanup(c_);
    curl_slist_free_all(ordenes_);
}

void SondaTamano::Inicia(const QString& ruta, qint64 tamano, qint64 msRetencion)
{
    Termina();
    ruta_ = ruta.toUtf8();
    tamano_ = tamano;
    msRetencion_ = msRetencion;
    confirmado_ = -1;
    abandonada_ = rehusada_;
    retiene_ = tamano >= kRetieneDesde;
    desdeDatos_.invalidate();
    desdePregunta_.invalidate();
    desdeRetencion_.invalidate();
    desdeCrecio_.invalidate();
}

std::optional<qint64> SondaTamano::Tope() const
{
    if (confirmado_ >= 0)
        return confirmado_;
    if (abandonada_)
        return std::nullopt;
    return 0;
}

bool SondaTamano::RetieneFinal()
{
    if (!retiene_ || abandonada_ || confirmado_ >= tamano_ - 1 - kColaFinal)
        return false;
    if (!desdeRetencion_.isValid()) {
        desdeRetencion_.start();
        desdeCrecio_.start();
    }
    if (desdeRetencion_.elapsed() >= msRetencion_ || desdeCrecio_.elapsed() >= kMsSinCrecer)
        retiene_ = false;
    return retiene_;
}

void SondaTamano::Termina()
{
    if (enCurso_) {
        // Removed before its end, libcurl closes the connection at once.
        curl_multi_remove_handle(m_, c_);
        enCurso_ = false;
    }
}

void SondaTamano::Paso(const std::function<void(CURL*)>& conexion, bool datosEnCurso)
{
    if (abandonada_ || !datosEnCurso)
        return;
    if (!desdeDatos_.isValid())
        desdeDatos_.start();
    if (enCurso_) {
        int vivos = 0;
        if (curl_multi_perform(m_, &vivos) != CURLM_OK) {
            Termina();
            abandonada_ = true;
            return;
        }
        int quedan = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_, &quedan))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c_) {
                const CURLcode rc = msg->data.result;
                curl_multi_remove_handle(m_, c_);
                enCurso_ = false;
                responde(rc);
                return;
            }
        return;
    }
    // One question every kMsEntrePreguntas; the first at once for a file
    // whose last byte waits, after a moment for a smaller one.
    if (desdePregunta_.isValid() ? desdePregunta_.elapsed() >= kMsEntrePreguntas
                                 : retiene_ || desdeDatos_.elapsed() >= kMsEntrePreguntas)
        pregunta(conexion);
}

void SondaTamano::pregunta(const std::function<void(CURL*)>& conexion)
{
    if (!c_) {
        m_ = curl_multi_init();
        c_ = curl_easy_init();
        if (!m_ || !c_) {
            abandonada_ = rehusada_ = true;
            return;
        }
    }
    // The options of every question: the session's may have changed
    // (a proxy set) since the last upload.
    curl_easy_reset(c_);
    conexion(c_);
    curl_slist_free_all(ordenes_);
    ordenes_ = curl_slist_append(nullptr, "TYPE I");
    ordenes_ = curl_slist_append(ordenes_, ("SIZE " + ruta_).constData());
    curl_easy_setopt(c_, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c_, CURLOPT_QUOTE, ordenes_);
    curl_easy_setopt(c_, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c_, CURLOPT_CONNECTTIMEOUT_MS, kMsRespuestaSonda);
    curl_easy_setopt(c_, CURLOPT_TIMEOUT_MS, kMsRespuestaSonda);
    curl_easy_setopt(c_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kMsRespuestaSonda / 1000);
    curl_easy_setopt(c_, CURLOPT_HEADERFUNCTION, &SondaTamano::cabecera);
    curl_easy_setopt(c_, CURLOPT_HEADERDATA, this);
    parcial_.clear();
    respuesta_ = -1;
    if (curl_multi_add_handle(m_, c_) != CURLM_OK) {
        abandonada_ = true;
        return;
    }
    enCurso_ = true;
    desdePregunta_.start();
    int vivos = 0;
    curl_multi_perform(m_, &vivos);
}

size_t SondaTamano::cabecera(char* b, size_t s, size_t n, void* p)
{
    auto* e = static_cast<SondaTamano*>(p);
    e->parcial_.append(b, qsizetype(s * n));
    qsizetype fin;
    while ((fin = e->parcial_.indexOf('\n')) >= 0) {
        const QByteArray linea = e->parcial_.left(fin).trimmed();
        e->parcial_.remove(0, fin + 1);
        if (linea.startsWith("213 ")) {
            bool ok = false;
            const qint64 v = linea.mid(4).trimmed().toLongLong(&ok);
            if (ok && v >= 0)
                e->respuesta_ = v;
        }
    }
    return s * n;
}

void SondaTamano::responde(CURLcode rc)
{
    if (rc == CURLE_OK && respuesta_ >= 0) {
        if (respuesta_ > confirmado_) {
            confirmado_ = respuesta_;
            desdeCrecio_.start();
        }
        return;
    }
    // Asked no more on this upload; a server that refused (the second
    // login, SIZE on this file) or could not be reached, on this session.
    abandonada_ = true;
    if (rc != CURLE_OPERATION_TIMEDOUT)
        rehusada_ = true;
}
