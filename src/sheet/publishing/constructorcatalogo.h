#pragma once
// The rows of a web catalogue (V_MV_INSERT, IdInsert the catalogue's
// number): one per published item of a price list, or of the item master
// when no list is set.  The build replaces the catalogue's rows in one
// transaction, so that a cancel or a failure leaves its previous rows.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "platform/currency.h"

class DB_Dll;

namespace ConstructorCatalogo {

// One item line of a catalogue.
struct FilaCatalogo {
    int idInsert = 0;
    QDateTime fechaCarga;
    QDateTime vigenciaDesde;
    QDate vigenciaHasta = QDate(9999, 12, 31);
    QString idLista;      // as given, unpadded
    QString marca;        // the item's type
    QString idArticulo;
    QString descripcion;
    Currency costo;
    Currency precio;
};

// The INSERT of one line: dates in ISO form, amounts with a point, texts
// quoted, whatever the workstation's regional settings.
QString SentenciaFila(const FilaCatalogo& f);

// The price column of a price class: "precio1" .. "precio8" for the class
// "1" .. "8" exactly; any other text "precio1".
QString ColumnaPrecio(const QString& clase);
// Whether a line with this price is written: above 0, or always with
// "Ignorar precio 0" ticked.
bool SePublica(const Currency& precio, bool ignorarPrecio0);

struct Resultado {
    enum Fin { Completo, Vacio, Cancelado, Fallido };
    Fin fin = Completo;
    int filas = 0;        // lines written (kept only when Completo)
    QString lista;        // L
    QString clase;        // C
    QString titulo;       // the window's title after a complete build
    QString error;        // why it failed
};

// Builds catalogue `catalogo`: list L (the catalogue's number when it is
// not 0, else PELK_LISTAPR), class C (PELK_ClasePr, "1" when empty).
// `avance` is told each item's code before its line and answers false to
// cancel.  Every failure (a catalogue number that is no number, a source
// that cannot be read, a line the database refuses) leaves the
// catalogue's previous rows.
Resultado Construye(DB_Dll& db, const QString& catalogo, bool ignorarPrecio0,
                    const std::function<bool(const QString& codigo)>& avance);

}  // namespace ConstructorCatalogo
