// DB_Dll: recordsets and statement execution.
#include <QCoreApplication>
#include <QElapsedTimer>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace {
bool hasWord(const QString& text, const char* w)
{
    return text.contains(QLatin1String(w), Qt::CaseInsensitive);
}
// The marker goes where it stands in front of a name; a value that holds
// the same letters is left as it is.
QString removeMarker(const QString& s)
{
    return DB_Dll::QuitaMarcador(s);
}
bool hasMarker(const QString& s)
{
    return DB_Dll::TieneMarcador(s);
}
// Pending events after a recordset opens, so that the windows repaint
// during a run of look-ups; at most every 20 ms (a look-up takes tens of
// microseconds, and asking the event loop each time cost as much again).
void atiendeEventos()
{
    static QElapsedTimer desde;
    if (desde.isValid() && desde.elapsed() < 20)
        return;
    QCoreApplication::processEvents();
    desde.start();
}
}  // namespace

namespace {
// Whether a connection string names Oracle after its start; the answer for
// the last string asked is kept (every open asks it of the same string).
bool nombraOracle(const QString& cs)
{
    static QString ultima;
    static bool nombra = false;
    if (!cs.isSharedWith(ultima) || cs.isNull()) {
        nombra = cs.indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive) > 0;
        ultima = cs;
    }
    return nombra;
}
}  // namespace

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, AdoRecordset& LRCS, int CursorType, int LockType)
{
    QString s = SentenciaSQL;
    AbrirRecordset(s, LRCS, nullptr, CursorType, LockType, -1, true);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, AdoRecordset& LRCS, AdoConnection* Conexionactiva,
                            int CursorType, int LockType, int Options, bool ConvOracle)
{
    int step = 1;
    while (true) {
        try {
            switch (step) {
            case 1:
                CierraRecordset(LRCS);
                step = 2;
                [[fallthrough]];
            case 2:
                LRCS.CursorLocation = 3;
                step = 3;
                [[fallthrough]];
            case 3:
                SentenciaSQL = SS_TSinonimos(SentenciaSQL);
                step = 4;
                [[fallthrough]];
            case 4:
                if (!AsegurarConexion())
                    throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
                step = 5;
                [[fallthrough]];
            case 5: {
                AdoConnection* cn = Conexionactiva ? Conexionactiva : &gCnn();
                const QString text = (ConvOracle && nombraOracle(cn->ConnectionString())) ? ORACLE_Dicc(SentenciaSQL)
                                                                                           : SentenciaSQL;
                LRCS.Open(text, cn, CursorType, LockType, Options);
                step = 6;
                [[fallthrough]];
            }
            case 6:
                atiendeEventos();
                return;
            default:
                return;
            }
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const AdoException& e) {
            const int a = ControlPerdidaConexion(e.number(), mIntentosAbrir, QStringLiteral("AbrirRecordset"));
            if (a == 1)
                continue;
            if (a == 2)
                Programa::Terminar(0);
            if (SinMensajes)
                return;
            const int r = muestraError(e.number(), e.description(), QStringLiteral("AbrirRecordset"));
            if (r == Msg::Retry)
                continue;
            if (r == Msg::Ignore) {
                ++step;
                if (step > 6)
                    return;
                continue;
            }
            return;
        }
    }
}

void DB_Dll::CierraRecordset(AdoRecordset& LrcsTemp)
{
    while (true) {
        try {
            if (LrcsTemp.State() != AdoRecordset::adStateClosed)
                LrcsTemp.Close();
            return;
        } catch (const AdoException& e) {
            if (e.number() == AdoErr::NotAllowedContext) {
                try {
                    LrcsTemp.CancelUpdate();
                    if (LrcsTemp.isOpen())
                        LrcsTemp.Close();
                } catch (...) {
                }
                return;
            }
            const int r = TratamientoErrores(e.number(), e.description(), QStringLiteral("DB_Dll"), 18,
                                             QStringLiteral("CierraRecordset"));
            if (r == Msg::Retry)
                continue;
            return;
        }
    }
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, AdoRecordset* LRCS)
{
    QString s = SentenciaSQL;
    long n = 0;
    EjecutaConsultaSQL(s, n, LRCS);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS)
{
    runStatement(SentenciaSQL, RecordsAffected, LRCS, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS)
{
    runStatement(SentenciaSQL, RecordsAffected, LRCS, true);
}

void DB_Dll::runStatement(QString& SentenciaSQL, long& RecordsAffected, AdoRecordset* LRCS, bool remota)
{
    // Marker and restricted views.
    // (a statement without "CREATE" needs no look for "DROP")
    if (!(hasWord(SentenciaSQL, "CREATE") && hasWord(SentenciaSQL, "DROP"))) {
        SentenciaSQL = removeMarker(SentenciaSQL);
    } else if (hasWord(SentenciaSQL, "DELETE")) {
        if (hasMarker(SentenciaSQL))
            SentenciaSQL = removeMarker(SentenciaSQL);
    } else if (hasMarker(SentenciaSQL)) {
        SentenciaSQL = removeMarker(SentenciaSQL);
    } else {
        SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    }

    // Each object reads the error list of its own connection: a failure on
    // one connection is never blamed on another.
    AdoConnection& cn = gCnn();
    const bool oracle = cn.ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
    const bool trans = hasWord(SentenciaSQL, "TRANS");
    // A statement of an open transaction is never repeated on a new
    // session: the transaction ended with the old one, and the statement
    // would commit there on its own, apart from the rest of its work.
    const bool enTransaccion = cn.transactionDepth() > 0;
    int counter = 0;
    while (true) {
        try {
            if (remota && !oracle && !AsegurarConexion()) {
                if (!SinMensajes)
                    operador().msgBox(QStringLiteral("No hay conexion con el servidor. Intenta de nuevo en unos segundos."),
                                      Msg::Exclamation, Programa::titulo());
                return;
            }
            if (oracle) {
                EjecutaLoteOracle(SentenciaSQL, RecordsAffected);
            } else {
                long n = 0;
                cn.Execute(SentenciaSQL, &n, LRCS);
                RecordsAffected = n;
            }
            auto& errs = cn.Errors();
            if (!errs.empty() && errs.size() <= 2 && !trans && errs.front().nativeError == 8152)
                errs.clear();
            return;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const AdoException& e) {
            auto& errs = cn.Errors();
            if (remota) {
                // A refused value (8152, longer than its column) stays in the
                // list: the statement wrote nothing and its caller must know.
                if (!errs.empty() && !trans && errs.front().nativeError == 8152)
                    return;
                const long n = e.number();
                if (n != AdoErr::Unspecified && n != AdoErr::IntegrityViolation && n != AdoErr::TableNotFound
                    && n != AdoErr::CommandText && !trans)
                    operador().msgBox(e.description(), Msg::Critical, QStringLiteral("Aviso al operador!!!"));
                return;
            }
            if (errs.empty() || trans)
                return;
            // (8152, a value longer than its column, ends here too: the
            // statement wrote nothing, so its error stays for the caller)
            const long native = errs.front().nativeError;
            if (native != 11 || enTransaccion)
                return;
            // The server's network error: reconnect and repeat, a few times.
            bool repeat = false;
            if (ReintentaConectar()) {
                ++counter;
                if (counter < 3)
                    repeat = true;
                else
                    return;
            } else {
                while (counter < 3) {
                    if (ReintentaConectar()) {
                        repeat = true;
                        break;
                    }
                    ++counter;
                }
                // After the silent attempts: each "Si" makes one more attempt.
                while (!repeat) {
                    if (SinMensajes)
                        return;
                    const QString CRLF = QStringLiteral("\r\n");
                    const QString msg = CRLF + CRLF + CRLF + QStringLiteral("Se perdio la conexion con la base de datos ")
                        + ModGlobal::gDB().gDBName + CRLF + QStringLiteral(" Servidor ") + ModGlobal::gDB().gServidor
                        + CRLF + CRLF + QStringLiteral("Elija SI para reintentar conectarse") + CRLF
                        + QStringLiteral("Elija NO para cerrar la aplicacion") + CRLF + CRLF + CRLF;
                    if (operador().msgBox(msg, Msg::YesNo | Msg::Critical, QStringLiteral("AVISO AL OPERADOR")) != Msg::Yes)
                        Programa::Terminar(0);
                    repeat = ReintentaConectar();
                }
            }
            if (!repeat)
                return;
        }
    }
}
