// Block transfers of the FTP client (255-byte accounting, progress events,
// window events) against the same bytes moved with bare libcurl, both on
// one loopback FTP server (Debian's pyftpdlib) in the same run: a file of
// 10 MB up and down, and 200 files of 20 KB down, one call each.
//
//   ./build/bench/ftp_bench
// (velocidad_bench runs the same cases.)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <curl/curl.h>

#include "media/ftp/cftp.h"

namespace {

// Each case moves the same bytes once through cFTP and once through plain libcurl, against one FTP
// server child process that is started on first use. listo() comes first in each case: it starts
// the server, skips the case when no port answered, and writes the upload source. Both sides keep
// one client object for the whole run, a static curl handle driven by realiza() and a static cFTP.
// Options set on the curl handle therefore carry over from one bare case to the next.
constexpr int kTamano = 10 * 1024 * 1024;
constexpr int kArchivos = 200;
constexpr int kTamanoChico = 20 * 1024;
const char* const kUsuario = "bench";
const char* const kClave = "bench";

struct Servidor {
    // Declared before proceso, so it is destroyed after it: the folder is removed only once the
    // process object that serves it is gone.
    QTemporaryDir dir;
    QProcess proceso;
    int puerto = 0;
    QString raiz() const { return dir.path() + QStringLiteral("/raiz"); }
    QString local() const { return dir.path() + QStringLiteral("/local"); }

    Servidor()
    {
        QDir().mkpath(raiz());
        QDir().mkpath(local());
        {
            // Listening on port 0 makes the system pick a free port. The inner block closes this
            // socket before Python starts, since the server has to bind the same number.
            QTcpServer libre;
            libre.listen(QHostAddress::LocalHost, 0);
            puerto = libre.serverPort();
        }
        proceso.setProgram(QStringLiteral("/usr/bin/python3"));
        // The served root is raiz(), so local() stays outside what the server shows; -w grants the
        // write permission that the upload cases need.
        proceso.setArguments({"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", QString::number(puerto), "-u",
                              kUsuario, "-P", kClave, "-d", raiz(), "-w"});
        proceso.setStandardErrorFile(QProcess::nullDevice());
        proceso.setStandardOutputFile(QProcess::nullDevice());
        proceso.start();
        QElapsedTimer t;
        t.start();
        // The server needs time to start, so the port is probed until a connection succeeds: up to
        // 200 ms per attempt, a 100 ms pause between attempts, about 20 s in total.
        while (t.elapsed() < 20000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(puerto));
            if (s.waitForConnected(200))
                return;
            QThread::msleep(100);
        }
        // Port 0 is the mark of a server that never answered; listo() tests for it.
        puerto = 0;
    }
    ~Servidor()
    {
        proceso.terminate();
        proceso.waitForFinished(5000);
    }
};

// Stopped when the application ends (before the statics go: the server's
// process object needs it).
Servidor* gServidor = nullptr;
void paraServidor()
{
    delete gServidor;
    gServidor = nullptr;
}

Servidor& servidor()
{
    // Created on the first call, which must come after the application object exists. The post
    // routine is registered along with it, so it runs when that object is destroyed.
    if (!gServidor) {
        gServidor = new Servidor;
        qAddPostRoutine(paraServidor);
    }
    return *gServidor;
}

void preparaArchivo(const QString& ruta, int tamano = kTamano)
{
    // A file of the right size is kept as it is, so repeated calls cost one size check. A missing
    // file reports size 0 and is written.
    if (QFile(ruta).size() == tamano)
        return;
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    QByteArray b(tamano, '\0');
    // Byte i is the low byte of i * 7, a fixed pattern that repeats every 256 bytes; for i = 37,
    // 259 & 0xFF gives 3.
    for (int i = 0; i < tamano; ++i)
        b[i] = char((i * 7) & 0xFF);
    f.write(b);
}

// Pads the number to three digits, so 7 gives "a007.bin" and 199 gives "a199.bin".
QString nombreChico(int i) { return QStringLiteral("a%1.bin").arg(i, 3, 10, QLatin1Char('0')); }

// The 200 small files in the served folder "muchos" and a local folder
// for each side.
void preparaChicos()
{
    const QString remota = servidor().raiz() + QStringLiteral("/muchos");
    QDir().mkpath(remota);
    QDir().mkpath(servidor().local() + QStringLiteral("/muchos_bare"));
    QDir().mkpath(servidor().local() + QStringLiteral("/muchos"));
    for (int i = 0; i < kArchivos; ++i)
        preparaArchivo(remota + u'/' + nombreChico(i), kTamanoChico);
}

// At the end of the file read() gives 0, which is how libcurl learns that the upload data is over.
size_t leeArchivo(char* b, size_t s, size_t n, void* p) { return size_t(static_cast<QFile*>(p)->read(b, qint64(s * n))); }
// libcurl takes a return value other than s * n as a write error and ends the transfer.
size_t escribeArchivo(char* b, size_t s, size_t n, void* p)
{
    return size_t(static_cast<QFile*>(p)->write(b, qint64(s * n)));
}

QByteArray direccion(const char* nombre)
{
    // The encoded slash makes the path absolute from the server's root, so "bajar.bin" is
    // requested as "/bajar.bin" whatever the session's current folder is.
    return "ftp://127.0.0.1:" + QByteArray::number(servidor().puerto) + "/%2F" + nombre;
}

// libcurl's transfer as the client drives it: its steps on a multi handle
// with waits of at most 1 ms (curl_easy_perform itself can sleep a whole
// second on a kept connection, a fault of libcurl 7.88 the client works
// around; the bare side gets the same, so that only the client's own work
// is compared).
CURLcode realiza(CURL* c)
{
    // The multi handle owns the connection pool. Being static, it lets the next transfer reuse the
    // logged-in control connection.
    static CURLM* m = curl_multi_init();
    curl_multi_add_handle(m, c);
    int vivos = 1;
    while (vivos > 0 && curl_multi_perform(m, &vivos) == CURLM_OK && vivos > 0) {
        long espera = -1;
        curl_multi_timeout(m, &espera);
        // A timeout of -1 (none set) or above 1 becomes 1 ms, and 0 stays 0, so 250 waits 1 ms and
        // 0 polls without waiting.
        curl_multi_poll(m, nullptr, 0, int(espera < 0 || espera > 1 ? 1 : espera), nullptr);
    }
    CURLcode rc = CURLE_OK;
    int quedan = 0;
    // The result is read before the handle is removed, because removal discards its pending
    // messages.
    while (CURLMsg* msg = curl_multi_info_read(m, &quedan))
        if (msg->msg == CURLMSG_DONE)
            rc = msg->data.result;
    // A handle still attached to the multi handle would be refused by the next
    // curl_multi_add_handle.
    curl_multi_remove_handle(m, c);
    return rc;
}

CURL* curlBase()
{
    static CURL* c = [] {
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_USERNAME, kUsuario);
        curl_easy_setopt(h, CURLOPT_PASSWORD, kClave);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        // NOCWD sends the full path in the transfer command itself, with no CWD steps before it.
        curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
        return h;
    }();
    return c;
}

cFTP& cliente()
{
    // Built on the first call with the server's port, so listo() must have succeeded before.
    static cFTP* f = [] {
        auto* c = new cFTP;
        c->SetModePassive();
        c->SetTransferBinary();
        c->OpenConnection(QStringLiteral("127.0.0.1"), QString::fromLatin1(kUsuario), QString::fromLatin1(kClave),
                          servidor().puerto);
        c->FileTransferProgress = [](qint32, qint32) {};
        return c;
    }();
    return *f;
}

bool listo(benchmark::State& state)
{
    if (servidor().puerto == 0) {
        state.SkipWithError("no FTP server (python3-pyftpdlib)");
        return false;
    }
    preparaArchivo(servidor().local() + QStringLiteral("/origen.bin"));
    return true;
}

void BM_Upload_Bare(benchmark::State& state)
{
    if (!listo(state))
        return;
    CURL* c = curlBase();
    for (auto _ : state) {
        // Opened anew in each iteration so that reading starts at byte 0. The handle keeps the
        // address of f, which dies with the iteration, so READDATA has to be set again every time.
        QFile f(servidor().local() + QStringLiteral("/origen.bin"));
        f.open(QIODevice::ReadOnly);
        const QByteArray url = direccion("subido_bare.bin");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &leeArchivo);
        curl_easy_setopt(c, CURLOPT_READDATA, &f);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(kTamano));
        if (realiza(c) != CURLE_OK)
            state.SkipWithError("upload failed");
        // The download cases share this handle and do not set the direction themselves; without
        // this reset they would start as uploads.
        curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    }
    // The cast comes first so that the product is 64-bit: 205 iterations of 10,485,760 bytes
    // already exceed a 32-bit int.
    state.SetBytesProcessed(int64_t(state.iterations()) * kTamano);
}

void BM_Upload_cFTP(benchmark::State& state)
{
    if (!listo(state))
        return;
    for (auto _ : state) {
        QString l = servidor().local() + QStringLiteral("/origen.bin"), r = QStringLiteral("subido.bin");
        if (!cliente().FTPUploadFile(l, r))
            state.SkipWithError(qPrintable(cliente().GetLastErrorMessage()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTamano);
}

void BM_Download_Bare(benchmark::State& state)
{
    if (!listo(state))
        return;
    // QFile::copy does not overwrite, so the copy happens once per server folder. The cFTP case
    // repeats the call so that it can also run alone under a filter.
    QFile::copy(servidor().local() + QStringLiteral("/origen.bin"), servidor().raiz() + QStringLiteral("/bajar.bin"));
    CURL* c = curlBase();
    for (auto _ : state) {
        QFile f(servidor().local() + QStringLiteral("/bajado_bare.bin"));
        f.open(QIODevice::WriteOnly);
        const QByteArray url = direccion("bajar.bin");
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &escribeArchivo);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &f);
        if (realiza(c) != CURLE_OK)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTamano);
}

void BM_Download_cFTP(benchmark::State& state)
{
    if (!listo(state))
        return;
    QFile::copy(servidor().local() + QStringLiteral("/origen.bin"), servidor().raiz() + QStringLiteral("/bajar.bin"));
    for (auto _ : state) {
        QString l = servidor().local() + QStringLiteral("/bajado.bin"), r = QStringLiteral("bajar.bin");
        if (!cliente().FTPDownloadFile(l, r))
            state.SkipWithError(qPrintable(cliente().GetLastErrorMessage()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kTamano);
}

void BM_DownloadMany_Bare(benchmark::State& state)
{
    if (!listo(state))
        return;
    preparaChicos();
    CURL* c = curlBase();
    for (auto _ : state) {
        for (int i = 0; i < kArchivos; ++i) {
            QFile f(servidor().local() + QStringLiteral("/muchos_bare/") + nombreChico(i));
            f.open(QIODevice::WriteOnly);
            // For i = 7 the URL path is "/%2Fmuchos/a007.bin". The temporary Latin-1 text lives
            // until the statement ends, and direccion() has copied it by then.
            const QByteArray url = direccion(("muchos/" + nombreChico(i)).toLatin1().constData());
            curl_easy_setopt(c, CURLOPT_URL, url.constData());
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &escribeArchivo);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &f);
            if (realiza(c) != CURLE_OK)
                state.SkipWithError("download failed");
        }
    }
    // One iteration is the whole batch: 200 * 20,480 = 4,096,000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchivos * kTamanoChico);
}

void BM_DownloadMany_cFTP(benchmark::State& state)
{
    if (!listo(state))
        return;
    preparaChicos();
    for (auto _ : state) {
        for (int i = 0; i < kArchivos; ++i) {
            // The local folder differs from the bare side's "muchos_bare", so neither side writes
            // over the other's files.
            QString l = servidor().local() + QStringLiteral("/muchos/") + nombreChico(i),
                    r = QStringLiteral("muchos/") + nombreChico(i);
            if (!cliente().FTPDownloadFile(l, r)) {
                state.SkipWithError(qPrintable(cliente().GetLastErrorMessage()));
                break;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kArchivos * kTamanoChico);
}

// Rates use wall-clock time, since much of a transfer is spent waiting on sockets and in the
// server process, which this process's CPU time leaves out.
BENCHMARK(BM_Upload_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Upload_cFTP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Download_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Download_cFTP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadMany_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadMany_cFTP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#ifndef ARTICULOS_BENCH_JUNTOS
int main(int argc, char** argv)
{
    // Must exist before a case starts the server, and its destruction on return from main runs the
    // post routine that stops it.
    QCoreApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
#endif
