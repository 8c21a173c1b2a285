#pragma once
// The common course of a table step of the store upload: the table's delete
// and one insert per source row, in one transaction on the store; the
// captions of the calling window or of the busy window; the cancel request
// once per row; the store's refusals counted.
//
// A step is a subclass that gives its statements and the values of a row,
// and changes the captions where its table differs.  Errors:
// - a statement the store refuses: counted; after the delete, no row is
//   read and the table keeps its rows;
// - a lost store connection (or a closed one): the error dialog.  Retry
//   opens the connection again and sends the table again from its delete;
//   ignore leaves the table with its previous rows and goes on with the
//   next step; any other answer ends the upload;
// - any other error (working out a row's values): the error dialog.  Retry
//   works the row out again, ignore leaves the row out (counted), any other
//   answer ends the upload.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "sheet/publishing/qolmysql.h"

class AdoRecordset;

namespace QOLMySQL {

// The upload ends: the operator cancelled, or left an error.
struct Cancelacion {};
struct Abandono {};

// The upload's error dialog ("Ha ocurrido el Siguiente Error"), without a
// routine label: 4 retry, 5 ignore, anything else leave.
int MuestraError(long numero, const QString& descripcion);

// A text value with its leading blanks removed; a null stays null.
QVariant SinBlancosIzquierda(const QVariant& valor);

class PasoTabla {
public:
    PasoTabla(Subida& subida, const QString& tabla);
    virtual ~PasoTabla() = default;
    PasoTabla(const PasoTabla&) = delete;
    PasoTabla& operator=(const PasoTabla&) = delete;

    // Sends the table.  Throws Cancelacion or Abandono to end the upload.
    void Ejecuta();

protected:
    // The statements: the store's delete, the suite's source query and the
    // store's insert with one "?" per value.
    virtual QString Borrado() const = 0;
    virtual QString Origen() const = 0;
    virtual QString Insercion() const = 0;
    // The values of the current source row for the insert.
    virtual QVariantList Valores(AdoRecordset& rs) = 0;

    // Before the delete: "Enviando..." in window mode, TextoInicio() on the
    // busy window otherwise (nothing when it is empty).
    virtual void Anuncia();
    virtual QString TextoInicio() const { return QString(); }
    // Each row, before its insert: "Procesando n de m" in window mode,
    // TextoProgreso() + "n de m" on the busy window otherwise.
    virtual void Progreso(long n, long m);
    virtual QString TextoProgreso() const { return QString(); }
    // The store refused the delete, or a row.
    virtual void ErrorAlBorrar() {}
    virtual void ErrorAlInsertar() {}
    // After each row, sent or not.
    virtual void TrasFila(AdoRecordset& rs) { Q_UNUSED(rs); }
    // At the end, also after a refused delete: "Listo." in window mode.
    virtual void Termina();

    // The calling window's caption (LblInfo of the call's index), when
    // there is a window.
    void Leyenda(const QString& texto);
    // The busy window's first line; takes note of its cancel button.
    void Cartel(const QString& texto);

    Subida& s;
    const QString tabla;

private:
    void envia();
    ResultadoTabla& resultado();
    void anotaFalla(const QString& texto);
    // Runs a statement of the store under the rules above.
    template <typename F>
    void enTienda(F&& f);
};

}  // namespace QOLMySQL
