/*
 * Holds one session with the MySQL store database and runs statements on it, keeping the reported
 * errors and the affected-row count between calls. Opening registers a fresh Qt connection;
 * Ejecuta then checks that it is open, clears the previous results and hands the text to
 * sentencia, which runs it directly or through a cache of prepared queries. A refused statement
 * leaves the session open, while a lost one is torn down before AdoException is thrown. Closing
 * goes through quitaConexion, which also drops the prepared queries and the transaction flag.
 */
#include "data/conexiontienda.h"

#include <QAtomicInt>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "data/db_dll.h"

namespace {

// Qt registers connections by name, and adding a repeated name replaces the earlier one, so each
// opening takes the next number: tienda_0, then tienda_1.
QAtomicInt g_secuencia;

const QString kDriver = QStringLiteral("QMYSQL");

// Client errors (the 2000s: no server, link lost, time-out) and the
// server's own ends of a session: the connection, or at least its
// transaction, is gone.
constexpr int kServidorCerrando = 1053;   // server shutdown in progress
constexpr int kAbrazoMortal = 1213;       // deadlock: the transaction was rolled back
constexpr int kConexionCortada = 1927;    // connection killed
constexpr int kInactividad = 4031;        // disconnected for inactivity

// Prepared statements kept for the rows of a table: a handful per upload.
constexpr int kMaxPreparadas = 32;

}  // namespace

// The header only declares this type, so the constructor and destructor have to stay in this file,
// where unique_ptr can see it whole.
struct ConexionTienda::Preparadas {
    QHash<QString, QSqlQuery> porTexto;
};

ConexionTienda::ConexionTienda() : preparadas_(std::make_unique<Preparadas>()) {}

ConexionTienda::~ConexionTienda() { quitaConexion(); }

bool ConexionTienda::ControladorInstalado() { return QSqlDatabase::isDriverAvailable(kDriver); }

QString ConexionTienda::TextoSinControlador()
{
    return QStringLiteral("No esta instalado el controlador MySQL de Qt (paquete libqt6sql6-mysql).");
}

QString ConexionTienda::Literal(const QString& texto) { return DB_Dll::Comillas(texto); }

QString ConexionTienda::PrimerError() const
{
    return errores_.empty() ? QString() : errores_.front().description;
}

bool ConexionTienda::isOpen() const { return db_.isValid() && db_.isOpen(); }

// The order matters: queries go before the connection they use, and db_ is emptied before
// removeDatabase, since Qt complains of a connection still in use while a handle or query refers
// to it. errores_ is left alone, so the reason for closing can still be read afterwards.
void ConexionTienda::quitaConexion()
{
    preparadas_->porTexto.clear();
    enTransaccion_ = false;
    if (nombre_.isEmpty())
        return;
    if (db_.isValid())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre_);
    nombre_.clear();
}

void ConexionTienda::Cierra() { quitaConexion(); }

bool ConexionTienda::Abre(const Datos& datos)
{
    datos_ = datos;
    return abre();
}

bool ConexionTienda::Reabre() { return abre(); }

bool ConexionTienda::abre()
{
    quitaConexion();
    errores_.clear();
    afectadas_ = 0;
    auto falla = [this](const QString& texto, long nativo) {
        errores_ = {AdoError{QStringLiteral("08001"), AdoErr::Unspecified, texto, nativo, QStringLiteral("MySQL")}};
        quitaConexion();
        return false;
    };
    if (!ControladorInstalado())
        return falla(TextoSinControlador(), 0);
    nombre_ = QStringLiteral("tienda_%1").arg(g_secuencia.fetchAndAddRelaxed(1));
    db_ = QSqlDatabase::addDatabase(kDriver, nombre_);
    if (!db_.isValid())
        return falla(TextoSinControlador(), 0);
    db_.setHostName(datos_.servidor);
    db_.setPort(datos_.puerto);
    db_.setDatabaseName(datos_.base);
    db_.setUserName(datos_.usuario);
    db_.setPassword(datos_.clave);
    // Both %2 marks take the second number, giving 15 seconds to connect and 40 for reads and for
    // writes. The options count only if set before open().
    db_.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%2;"
                                         "MYSQL_OPT_WRITE_TIMEOUT=%2")
                              .arg(kSegundosConexion)
                              .arg(kSegundosComando));
    if (!db_.open()) {
        const QSqlError e = db_.lastError();
        QString texto = e.databaseText().trimmed();
        if (texto.isEmpty())
            texto = e.text().trimmed();
        if (texto.isEmpty())
            texto = QStringLiteral("No se pudo conectar con la tienda en linea.");
        return falla(texto, e.nativeErrorCode().toLong());
    }
    // Literals that cannot be bound (a filter of codes) are written with
    // doubled apostrophes only: a backslash in them must stay a backslash.
    QSqlQuery q(db_);
    // NULLIF turns an empty mode into NULL, which CONCAT_WS skips, so no stray comma appears: ''
    // gives 'NO_BACKSLASH_ESCAPES', and 'ANSI_QUOTES' gives 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES'. A
    // failure here closes the connection, because Literal's output depends on this mode.
    if (!q.exec(QStringLiteral("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), "
                               "'NO_BACKSLASH_ESCAPES')"))) {
        const QSqlError e = q.lastError();
        return falla(e.text().trimmed(), e.nativeErrorCode().toLong());
    }
    return true;
}

// A deadlock counts as a loss although the session itself survives it: the transaction is gone,
// and going on would run the remaining statements outside it. An error without a numeric code
// arrives as 0 and is no loss.
bool ConexionTienda::esPerdida(int numero)
{
    return (numero >= 2000 && numero < 3000) || numero == kServidorCerrando || numero == kAbrazoMortal
        || numero == kConexionCortada || numero == kInactividad;
}

void ConexionTienda::anotaError(const QSqlError& e)
{
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty())
        texto = e.text().trimmed();
    errores_.push_back(AdoError{QString(), AdoErr::Unspecified, texto, e.nativeErrorCode().toLong(),
                                QStringLiteral("MySQL")});
}

// Closes first, so a caller that catches the exception finds isOpen() false and can try Reabre.
// `texto` may refer to an entry of errores_, which is why quitaConexion must not clear that list.
void ConexionTienda::lanza(const QString& texto, long numero)
{
    quitaConexion();
    throw AdoException(numero ? numero : AdoErr::ConnectionDead, texto);
}

void ConexionTienda::exigeAbierta()
{
    errores_.clear();
    afectadas_ = 0;
    if (!isOpen()) {
        errores_ = {AdoError{QStringLiteral("08003"), AdoErr::ConnectionDead,
                             QStringLiteral("No hay conexion con la tienda en linea."), 0, QStringLiteral("MySQL")}};
        lanza(errores_.front().description, AdoErr::ConnectionDead);
    }
}

// Never throws for a lost link; it reports it in `perdida` and leaves the decision to the caller,
// which lets the rollback use it too. Text without values runs unprepared. With values, the query
// is looked up by its exact SQL text, so a row loop prepares once and then only binds and runs.
bool ConexionTienda::sentencia(const QString& sql, const QVariantList& valores, bool& perdida)
{
    perdida = false;
    QSqlError error;
    bool ok = false;
    if (valores.isEmpty()) {
        QSqlQuery q(db_);
        ok = q.exec(sql);
        if (ok)
            afectadas_ = q.numRowsAffected();
        else
            error = q.lastError();
    } else {
        auto& kept = preparadas_->porTexto;
        auto it = kept.find(sql);
        if (it == kept.end()) {
            // A full cache is emptied whole rather than by age: the 33rd distinct text drops the
            // 32 kept, and those still needed are prepared again.
            if (kept.size() >= kMaxPreparadas)
                kept.clear();
            QSqlQuery q(db_);
            if (!q.prepare(sql)) {
                error = q.lastError();
            } else {
                it = kept.insert(sql, q);
            }
        }
        // When prepare failed there is no entry, so execution is skipped and its error is reported
        // below.
        if (it != kept.end()) {
            QSqlQuery& q = it.value();
            for (int i = 0; i < valores.size(); ++i)
                q.bindValue(i, valores.at(i));
            ok = q.exec();
            if (ok) {
                afectadas_ = q.numRowsAffected();
            } else {
                // The error is copied before the erase, because q lives inside the entry. Dropping
                // the entry makes the next call with this text prepare it anew.
                error = q.lastError();
                kept.erase(it);
            }
        }
    }
    if (!ok) {
        anotaError(error);
        perdida = esPerdida(error.nativeErrorCode().toInt());
    }
    return ok;
}

bool ConexionTienda::Ejecuta(const QString& sql, const QVariantList& valores)
{
    exigeAbierta();
    bool perdida = false;
    const bool ok = sentencia(sql, valores, perdida);
    if (perdida)
        lanza(PrimerError(), errores_.front().nativeError);
    return ok;
}

void ConexionTienda::IniciaTransaccion()
{
    if (enTransaccion_)
        return;
    // A refusal without loss also throws and closes, so no caller goes on believing it has a
    // transaction. The flag is set only once the server has accepted.
    if (!Ejecuta(QStringLiteral("START TRANSACTION")))
        lanza(PrimerError(), errores_.front().nativeError);
    enTransaccion_ = true;
}

void ConexionTienda::ConfirmaTransaccion()
{
    if (!enTransaccion_)
        return;
    enTransaccion_ = false;
    if (!Ejecuta(QStringLiteral("COMMIT")))
        lanza(PrimerError(), errores_.front().nativeError);
}

void ConexionTienda::DeshaceTransaccion() noexcept
{
    if (!enTransaccion_)
        return;
    enTransaccion_ = false;
    if (!isOpen())
        return;
    bool perdida = false;
    // sentencia is called directly because Ejecuta would clear this list and could throw out of a
    // noexcept method.
    const std::vector<AdoError> antes = errores_;
    if (!sentencia(QStringLiteral("ROLLBACK"), {}, perdida) && perdida)
        quitaConexion();
    // The errors shown are those of the statement that led to the rollback.
    errores_ = antes;
}
