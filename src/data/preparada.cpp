/*
 * Runs one statement many times with fresh values on an open connection. The constructor prepares
 * the text; Ejecuta and Valor both go through corre, which binds and executes, and then finish the
 * query so that it can run again. A refusal is first recorded in the connection's Errors() and
 * then thrown as AdoException, and that list is cleared when construction or a run begins.
 */
#include "data/preparada.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "data/ado.h"

namespace {

// The engine's refusal as the connection reports its own.
[[noreturn]] void rechazaPreparada(AdoConnection& cn, const QSqlError& e, const QString& sql)
{
    AdoError err;
    SqlDialect* d = cn.dialect();
    // A lost connection takes precedence over the driver's own code, and without a dialect the
    // code is 0.
    err.nativeError = d && d->lostConnection(e) ? 11 : d ? d->nativeCode(e) : 0;
    err.number = AdoErr::Unspecified;
    err.description = e.text().trimmed();
    if (err.description.isEmpty())
        err.description = QStringLiteral("Error al ejecutar: ") + sql.left(200);
    err.source = QStringLiteral("Articulos");
    cn.Errors().push_back(err);
    throw AdoException(err.number, err.description);
}

}  // namespace

SentenciaPreparada::SentenciaPreparada(AdoConnection& cn, const QString& sql) : cn_(cn), sql_(sql)
{
    cn_.Errors().clear();
    if (!cn_.isOpen()) {
        cn_.Errors().push_back(AdoError{QString(), AdoErr::ConnectionDead, QStringLiteral("La conexion no esta abierta."), 0,
                                        QStringLiteral("Articulos")});
        throw AdoException(AdoErr::ConnectionDead, cn_.Errors().back().description);
    }
    q_ = std::make_unique<QSqlQuery>(cn_.db());
    q_->setForwardOnly(true);
    if (!q_->prepare(sql_)) {
        // The error is copied before reset() destroys the query it comes from.
        const QSqlError e = q_->lastError();
        q_.reset();
        rechazaPreparada(cn_, e, sql_);
    }
}

// Defined here because unique_ptr needs the complete QSqlQuery, which the header only forward
// declares.
SentenciaPreparada::~SentenciaPreparada() = default;

void SentenciaPreparada::corre(const QVariantList& valores)
{
    cn_.Errors().clear();
    const bool sqlite = cn_.engine() == Engine::SQLite;
    for (int i = 0; i < valores.size(); ++i) {
        QVariant v = valores[i];
        if (!v.isValid() || v.isNull()) {
            v = QVariant(QMetaType::fromType<QString>());
        } else if (v.typeId() == QMetaType::Bool) {
            v = QVariant(v.toBool() ? 1 : 0);
        } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
            // A bare date becomes the start of its day, so both types share one text form below.
            const QDateTime d = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            // the embedded engine keeps one text form; the server reads ISO
            v = sqlite ? sqlDateTimeText(d) : d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        }
        q_->bindValue(i, v);
    }
    if (!q_->exec()) {
        const QSqlError e = q_->lastError();
        rechazaPreparada(cn_, e, sql_);
    }
}

long SentenciaPreparada::Ejecuta(const QVariantList& valores)
{
    corre(valores);
    const int n = q_->numRowsAffected();
    q_->finish();
    // QSqlQuery reports -1 when the count is unknown; callers see 0.
    return n > 0 ? n : 0;
}

QVariant SentenciaPreparada::Valor(const QVariantList& valores)
{
    corre(valores);
    // The value is copied out while the query still stands on the row.
    QVariant v = q_->next() ? q_->value(0) : QVariant();
    q_->finish();
    return v;
}
