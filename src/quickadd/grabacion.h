#pragma once
// The saves of the quick creation: a new item with a new code, or the item
// that already carries the barcode (or the description), written with its
// rubro, brand and unit rows and its price row as one transaction; then
// its picture, its automatic barcode and the replication of both rows.
//
// The statements are built from a snapshot of the window, so they are
// tested without one; the code searches are plain functions over the
// session's database.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

#include "core/otraestacion.h"
#include "quickadd/altarapida.h"

class QImage;

namespace AltaRapida {

// What a save reads of the window.
struct Instantanea {
    std::array<QString, kCampos> textos;   // the boxes by index
    bool exento = false;
    bool pesable = false;
    QString descRubro, descMarca, descUnidad;   // TxtDesc(0..2)
    // Taken as a stored item is shown: its item row and its row in the
    // save's sale list as stored then (LeeFilasGuardadas), what a save
    // tells another station's changes by.
    OtraEstacion::Fila filaArticulo, filaPrecio;
};

// The settings of one save.
struct AjustesGrabacion {
    bool retail = false;
    QString claseVenta = QStringLiteral("1");
    // The supplier's list price class, the start of the item's cost chain
    // (in retail mode "1" when blank); "" for none.
    QString claseProveedor;
    bool maestroConIva = false;   // the item's sale price includes VAT
    QString idLista;          // as configured; blank: no price row
    QString nombreLista;
    // Whether the list's prices include VAT, as its other rows say (a new
    // row is of the list's kind); "1" for a list without rows.
    QString conIvaLista = QStringLiteral("1");
    int digitosPesable = 5;
    bool codigoBarraAutomatico = false;
};
// Read from the configuration ("DATOS"); the purchases program writes no
// price row.
AjustesGrabacion LeeAjustes(int digitosPesable);

// The look-up tables of rubro, brand, unit and family: table and code column.
struct TablaCodigo {
    const char* tabla;
    const char* columna;
};
const TablaCodigo* TablaDe(const QString& tabla);   // nullptr: not one of them

// The description as the look-up rows keep it: no double quotes,
// apostrophes or commas.
QString LimpiaDescripcion(const QString& descripcion);
// The next free code by series, given the greatest code that begins with
// each first character (`maximo`, null when none): the codes that begin
// with a blank continue first (right-aligned numbers, "  12" then "  13");
// then 1000 up to 9999 (1999 is followed by 2000), then A001 up to Z999,
// then a001 up to z999.  A series whose greatest code is not a number
// counts as full; "" when every series is full.
QString CandidatoCodigo(const std::function<QVariant(QChar)>& maximo);
// The next free code of a look-up table (its 4-character form).
QString ProximoCodigoTabla(const QString& tabla);
// The code of the rubro, brand or unit row whose description is
// `descripcion` (cleaned of apostrophes, double quotes and commas, in the
// caller's variable too); without one, a new code and its row: inserted
// at once, or handed in `alta` to the caller's transaction.  A code taken
// meanwhile by another workstation is searched again.  "" when the table is
// none of the three, the description is blank, no code is left (a message
// says so) or the insert failed (its error is shown).
QString ElCodigo(const QString& tabla, QString& descripcion, QString* alta = nullptr);

// The barcode of a weighable item: the code zero-filled to `digitos`
// (a longer number keeps its digits).
QString CodigoPesable(const QString& codigo, int digitos);

// The automatic barcode of a stored item (`donde`: " WHERE IDARTICULO = "
// and its code literal): a blank barcode takes the row's numeric identity
// in the 25-character code form; a barcode the item has is kept.
QString SentenciaCodigoBarraAutomatico(const QString& donde);

// The two statements of one look-up row: created when missing, its
// description updated when one is given (a blank one never overwrites).
QStringList SentenciasDescripcion(const QString& tabla, const QString& codigo, const QString& descripcion,
                                  const QString& descripcionNueva);

// The item row of a new item.
QString SentenciaAltaArticulo(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                              const QString& fechaIso);
// The item row of a stored item.
// With `cargada`, the stored item as the window showed it: a box left as
// shown writes nothing over its stored column.
QString SentenciaModificaArticulo(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                  const Instantanea* cargada = nullptr);
// The price row: INSERT (new row) and the sale price set once more, or UPDATE.
QStringList SentenciasAltaPrecio(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25);
QString SentenciaModificaPrecio(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                const Instantanea* cargada = nullptr);

// ---------------------------------------------------------------- saves
// What a save did.
struct ResultadoGrabacion {
    bool ok = false;
    QString codigo;      // the item's code in its 25-character form
    bool nuevo = false;  // inserted (else updated)
    std::array<QString, 3> codigos;   // rubro, brand, unit as written (4 characters)
    QString codigoBarra;              // the barcode written (weighable or automatic)
    QStringList listasConCosto;       // the item's other sale lists given its new cost
    QStringList tablasCodigo;         // the rubro, brand and unit tables whose rows it wrote
};
// The picture the window holds: its file, or the picture itself (pasted).
struct ImagenGrabacion {
    QString ruta;
    std::function<bool(const QString& archivo)> guardaEn;   // writes the held picture to a file
};
// Updates the stored item `codigo25`; a new cost reaches the item's other
// sale lists as every cost save brings it (Precios::FilasConCosto).
// `cargada`: the item as the window showed it when it was loaded; what
// the operator left as shown stays as stored, and a column it writes that
// another station changed since (its rows in `cargada`) is asked about:
// nothing is written when the clerk keeps the other station's value.
ResultadoGrabacion ActualizarDatos(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                   const ImagenGrabacion& imagen, const QString& rutaImagenes,
                                   const Instantanea* cargada = nullptr);
// The stored rows of item `codigo25` into `v`: its item row and its row in
// the sale list of `a` (none without a list).
void LeeFilasGuardadas(Instantanea& v, const AjustesGrabacion& a, const QString& codigo25);
// The stored item a window shows (`codigo25`) is stored still; false, with
// the clerk told, when another station deleted it: a save then writes
// nothing, and never creates the item again.
bool SigueGuardado(const QString& codigo25);
// Creates a new item with the next free code (taken again when another
// save took it meanwhile, up to five times).
ResultadoGrabacion AltaNueva(const Instantanea& v, const AjustesGrabacion& a, const ImagenGrabacion& imagen,
                             const QString& rutaImagenes);

// Called with each new code between its search and its INSERT (tests take
// the code there as another workstation would); does nothing by default.
std::function<void(const QString& codigo25)>& trasElegirCodigo();

// The window's own search of a free numeric code: the code after the
// first gap over the numeric codes above 1 (also put into `hueco`), else
// the last plus 1; when that resolves to an item, the greatest code plus 1.
QString ProximoCodigoNumerico(QString* hueco = nullptr);

}  // namespace AltaRapida
