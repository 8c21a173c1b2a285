#pragma once
// One statement prepared once on a connection and run many times with its
// values bound, for work that writes many rows of one shape (the rows of a
// bulk run repeated on another database): the engine reads and plans the
// text once, and every value travels bound, never written into the text.
//
// The text is plain SQL that every engine takes as it stands (INSERT,
// UPDATE or DELETE of one table's columns by name, "?" for each value): it
// does not pass through the T-SQL rewriter, so it names only columns and
// uses no T-SQL construct.  Names come from the program, never from
// outside text.
//
//     SentenciaPreparada upd(cn, "UPDATE V_MA_PRECIOS SET UTILIDAD = ? WHERE ID = ?");
//     for (...) upd.Ejecuta({utilidad, id});

#include <QString>
#include <QVariant>
#include <memory>

class AdoConnection;
class QSqlQuery;

class SentenciaPreparada {
public:
    // Prepares `sql` on `cn` (throws AdoException, with the connection's
    // Errors() filled, when the engine refuses it).
    SentenciaPreparada(AdoConnection& cn, const QString& sql);
    ~SentenciaPreparada();
    SentenciaPreparada(const SentenciaPreparada&) = delete;
    SentenciaPreparada& operator=(const SentenciaPreparada&) = delete;

    // Runs it with `valores` bound in order; the rows it changed.  A null
    // QVariant is a database null; Booleans go as 1 and 0, dates and times
    // in the engine's stored form.  Throws AdoException (Errors() filled)
    // when the engine refuses it.
    long Ejecuta(const QVariantList& valores);
    // For a SELECT: runs it so and gives the first column of its first row
    // (a null QVariant when there is none).
    QVariant Valor(const QVariantList& valores);

private:
    void corre(const QVariantList& valores);
    AdoConnection& cn_;
    QString sql_;
    std::unique_ptr<QSqlQuery> q_;
};
