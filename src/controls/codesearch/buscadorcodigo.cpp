#include "controls/codesearch/buscadorcodigo.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDriver>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <vector>

#include "data/ado.h"
#include "data/memorialecturas.h"
#include "data/interruptor.h"
#include "platform/utilidades.h"

namespace {
std::atomic<int> g_vivos{0};
std::atomic<int> g_abiertas{0};
std::atomic<long long> g_memoria{0};

// Every searcher alive, so that the program's end can stop their threads
// while Qt and the database drivers are still whole: a window never closed
// before the program leaves keeps its searcher until then.
std::mutex g_registroM;
std::vector<BuscadorCodigo*>& registro()
{
    static std::vector<BuscadorCodigo*> r;
    return r;
}
bool g_rutinaPuesta = false;

// Made with the first searcher, after the connections' registry: gone
// before it when the process ends without the application's end running
// (no application, or one never destroyed).
struct FinDeBuscadores {
    ~FinDeBuscadores() { BuscadorCodigo::terminaTodos(); }
};
}  // namespace

struct BuscadorCodigo::Estado {
    std::mutex m;
    std::condition_variable cv;
    bool fin = false;
    QString cadena;
    QString base;
    QString tabla;   // the one searched, for the memory readied ahead
    // The newest search asked for; the one the thread runs; the last one
    // answered (0: none).
    quint64 ultima = 0;
    QString sql;
    int columnaCodigo = 1;
    int columnaExtra = -1;
    quint64 enCurso = 0;
    quint64 respondida = 0;
    bool respuestaValida = false;
    Filas filas;
    Interruptor corte;
    // A preparation asked for (on `cadena`), with a connection for the
    // owner; the owner's connection while the thread opens it, and once
    // opened (for `repuestoCadena`, already living in the owner's thread:
    // only the owner closes it).
    bool preparar = false;
    bool repuestoPedido = false;
    bool abriendoRepuesto = false;
    QThread* dueno = nullptr;
    std::unique_ptr<AdoConnection> repuesto;
    QString repuestoCadena;
};

namespace {

// A connection opened by the searcher closed on the owner's thread.
void cierraRepuesto(std::unique_ptr<AdoConnection>& cn)
{
    if (!cn)
        return;
    cn.reset();
    --g_abiertas;
}

}  // namespace

std::function<QString(const QString&)>& BuscadorCodigo::ganchoSentencia()
{
    static std::function<QString(const QString&)> g = [](const QString& sql) { return sql; };
    return g;
}

int BuscadorCodigo::hilosVivos()
{
    return g_vivos.load();
}

int BuscadorCodigo::conexionesAbiertas()
{
    return g_abiertas.load();
}

long long BuscadorCodigo::memoriaPreparada()
{
    return g_memoria.load();
}

BuscadorCodigo::BuscadorCodigo(QObject* parent) : QObject(parent), e_(std::make_shared<Estado>())
{
    qRegisterMetaType<BuscadorCodigo::Filas>("BuscadorCodigo::Filas");
    std::lock_guard<std::mutex> l(g_registroM);
    registro().push_back(this);
    // after the registry, so gone before it
    static FinDeBuscadores fin;
    (void)fin;
    // The application's end runs its routines once: a new one is put for
    // the searchers made after it.
    if (!g_rutinaPuesta && QCoreApplication::instance()) {
        qAddPostRoutine(&BuscadorCodigo::terminaTodos);
        g_rutinaPuesta = true;
    }
}

BuscadorCodigo::~BuscadorCodigo()
{
    {
        std::lock_guard<std::mutex> l(g_registroM);
        auto& r = registro();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    termina();
}

void BuscadorCodigo::terminaTodos()
{
    std::vector<BuscadorCodigo*> vivos;
    {
        std::lock_guard<std::mutex> l(g_registroM);
        vivos = registro();
        g_rutinaPuesta = false;
    }
    for (BuscadorCodigo* b : vivos)
        b->termina();
}

void BuscadorCodigo::termina()
{
    {
        std::lock_guard<std::mutex> l(e_->m);
        e_->fin = true;
        ++e_->ultima;
        if (e_->enCurso)
            e_->corte.interrumpe();
    }
    e_->cv.notify_all();
    if (hilo_.joinable())
        hilo_.join();
    cierraRepuesto(e_->repuesto);
}

void BuscadorCodigo::arranca()
{
    if (hilo_.joinable())
        return;
    ++g_vivos;
    hilo_ = std::thread([this] { bucle(); });
}

void BuscadorCodigo::prepara(const QString& cadena, const QString& base, bool paraDueno, const QString& tabla)
{
    if (cadena.trimmed().isEmpty())
        return;
    std::unique_ptr<AdoConnection> otra;
    {
        std::lock_guard<std::mutex> l(e_->m);
        // one opened for another database is of no use any more
        if (e_->repuesto && e_->repuestoCadena != cadena)
            otra = std::move(e_->repuesto);
        e_->cadena = cadena;
        e_->base = base;
        e_->tabla = tabla;
        e_->preparar = true;
        e_->repuestoPedido = paraDueno;
        e_->dueno = thread();
    }
    cierraRepuesto(otra);
    arranca();
    e_->cv.notify_all();
}

std::unique_ptr<AdoConnection> BuscadorCodigo::tomaConexion(const QString& cadena)
{
    std::unique_ptr<AdoConnection> cn;
    QString para;
    {
        std::unique_lock<std::mutex> l(e_->m);
        e_->cv.wait(l, [&] {
            return e_->fin || !(e_->abriendoRepuesto || (e_->preparar && e_->repuestoPedido && !e_->repuesto));
        });
        e_->repuestoPedido = false;
        cn = std::move(e_->repuesto);
        para = e_->repuestoCadena;
    }
    if (cn && (para != cadena || !cn->isOpen()))
        cierraRepuesto(cn);
    if (cn)
        --g_abiertas;   // the owner's from now on
    return cn;
}

void BuscadorCodigo::setConexion(const QString& cadena, const QString& base)
{
    std::lock_guard<std::mutex> l(e_->m);
    e_->cadena = cadena;
    e_->base = base;
}

quint64 BuscadorCodigo::pide(const QString& sql, int columnaCodigo, int columnaExtra)
{
    quint64 n = 0;
    {
        std::lock_guard<std::mutex> l(e_->m);
        n = ++e_->ultima;
        e_->sql = sql;
        e_->columnaCodigo = columnaCodigo;
        e_->columnaExtra = columnaExtra;
        if (e_->enCurso && e_->enCurso < n)
            e_->corte.interrumpe();
    }
    arranca();
    e_->cv.notify_all();
    return n;
}

void BuscadorCodigo::cancela()
{
    std::lock_guard<std::mutex> l(e_->m);
    ++e_->ultima;
    e_->sql.clear();
    if (e_->enCurso)
        e_->corte.interrumpe();
    e_->cv.notify_all();
}

bool BuscadorCodigo::espera(quint64 n, Filas* filas)
{
    std::unique_lock<std::mutex> l(e_->m);
    e_->cv.wait(l, [&] { return e_->respondida >= n || e_->ultima != n || e_->fin; });
    if (e_->respondida != n || !e_->respuestaValida)
        return false;
    if (filas)
        *filas = e_->filas;
    return true;
}

void BuscadorCodigo::bucle()
{
    Estado& e = *e_;
    // The connection is made and closed in this thread.
    auto cn = std::make_unique<AdoConnection>();
    QString abierta;
    bool contada = false;
    bool memoriaLista = false;   // for this thread, once
    auto cierra = [&] {
        e.corte.suelta();
        cn->Close();
        abierta.clear();
        if (contada)
            --g_abiertas;
        contada = false;
    };
    // The searches' connection open on `cadena` (again when it was open
    // on another text: the program changed its database).
    auto asegura = [&](const QString& cadena, const QString& base) {
        if (cn->isOpen() && abierta == cadena)
            return;
        cierra();
        cn->Open(cadena);
        ++g_abiertas;
        contada = true;
        // only a slower first read if refused
        cn->paraLecturasSueltas();
        cn->CommandTimeout = 60;
        if (!base.isEmpty())
            cn->setDefaultDatabase(base);
        e.corte.toma(*cn);
        abierta = cadena;
    };
    for (;;) {
        quint64 n = 0;
        QString sql;
        int colCodigo = 1;
        int colExtra = -1;
        QString cadena;
        QString base;
        {
            std::unique_lock<std::mutex> l(e.m);
            e.cv.wait(l, [&] { return e.fin || !e.sql.isEmpty() || e.preparar; });
            if (e.fin)
                break;
            if (e.sql.isEmpty()) {
                // Ready ahead of the first search: the owner's connection
                // first (the owner waits for it at its first key), then the
                // searches' own.
                cadena = e.cadena;
                base = e.base;
                const QString tabla = e.tabla;
                e.preparar = false;
                const bool paraDueno = e.repuestoPedido && !e.repuesto;
                e.abriendoRepuesto = paraDueno;
                QThread* dueno = e.dueno;
                l.unlock();
                std::unique_ptr<AdoConnection> repuesto;
                if (paraDueno) {
                    try {
                        repuesto = std::make_unique<AdoConnection>();
                        repuesto->Open(cadena);
                        ++g_abiertas;
                        // from here on it is the owner's thread's
                        if (QSqlDriver* d = repuesto->db().driver())
                            d->moveToThread(dueno);
                    } catch (const AdoException&) {
                        repuesto.reset();   // the owner opens it and reports the failure
                    }
                }
                l.lock();
                e.abriendoRepuesto = false;
                if (repuesto) {
                    e.repuesto = std::move(repuesto);
                    e.repuestoCadena = cadena;
                }
                const bool seguir = !e.fin && e.sql.isEmpty() && !e.preparar;
                l.unlock();
                e.cv.notify_all();
                if (seguir) {
                    try {
                        asegura(cadena, base);
                        if (!memoriaLista && !tabla.isEmpty()) {
                            const long long listos = MemoriaLecturas::preparaPara(*cn, tabla);
                            g_memoria += listos;
                            memoriaLista = listos > 0;
                        }
                    } catch (const AdoException&) {
                        cn->Errors().clear();   // the search tries again and fails on its own
                    }
                }
                continue;
            }
            n = e.ultima;
            sql = e.sql;
            colCodigo = e.columnaCodigo;
            colExtra = e.columnaExtra;
            cadena = e.cadena;
            base = e.base;
            e.sql.clear();
            e.enCurso = n;
        }
        Filas filas;
        bool ok = false;
        try {
            asegura(cadena, base);
            // A cancel request that reaches the server late may stop the
            // search after the one it was meant for: the newest runs again.
            for (int intento = 0; intento < 2 && !ok; ++intento) {
                const unsigned antes = e.corte.enviadas();
                try {
                    AdoRecordset rs;
                    cn->Execute(ganchoSentencia()(sql), nullptr, &rs);
                    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
                        filas.push_back({Utilidades::ValorCampoTexto(rs.value(0)),
                                         Utilidades::ValorCampoTexto(rs.value(colCodigo)),
                                         colExtra >= 0 ? Utilidades::ValorCampoTexto(rs.value(colExtra))
                                                       : QString()});
                    ok = true;
                } catch (const AdoException&) {
                    cn->Errors().clear();
                    std::lock_guard<std::mutex> l(e.m);
                    if (e.ultima != n || e.fin || e.corte.enviadas() == antes)
                        break;
                    filas.clear();
                }
            }
        } catch (const AdoException&) {
            cn->Errors().clear();
        }
        bool entregar = false;
        {
            std::lock_guard<std::mutex> l(e.m);
            e.enCurso = 0;
            if (e.ultima == n && !e.fin) {
                e.respondida = n;
                e.respuestaValida = ok;
                e.filas = filas;
                entregar = ok;
            }
        }
        e.cv.notify_all();
        if (entregar) {
            // Handed over on the owner's thread, only if no newer search was
            // asked for meanwhile (and dropped when the owner is gone).
            QMetaObject::invokeMethod(
                this,
                [this, n, filas] {
                    quint64 ultima;
                    {
                        std::lock_guard<std::mutex> l(e_->m);
                        ultima = e_->ultima;
                    }
                    if (ultima == n)
                        Q_EMIT Respuesta(n, filas);
                },
                Qt::QueuedConnection);
        }
    }
    cierra();
    cn.reset();
    --g_vivos;
}
