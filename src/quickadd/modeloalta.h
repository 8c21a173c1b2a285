#pragma once
// The quick creation window's model without widgets: settings, look-ups, stored item, services and save steps.
//
// Its start-up settings, what its boxes look up, the stored item's reads,
// the product and picture services and the save's steps.  The window's
// state is AltaRapida::estado() (altarapida.h); these steps read and write
// it, and the window only binds widgets to them.

#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

#include "quickadd/altarapida.h"
#include "quickadd/basemaestra.h"
#include "quickadd/grabacion.h"

class AdoRecordset;

namespace AltaRapida {

// ---------------------------------------------------------------- start-up
struct Arranque {
    bool baseMaestra = false;     // the master base's service is configured
    std::optional<bool> limpiar;  // "Mantener valores al grabar" as the station left it
};
// Reads the window's settings; keeps the picture folder and the weighable
// barcode's digits in the state.
Arranque LeeArranque();
// The station's "Mantener valores al grabar", kept in the suite's INI file.
void GrabaLimpiar(bool limpiar);
// The master base's address prefix ("" when not configured).
QString PrefijoMaestra();

// ---------------------------------------------------------------- look-ups of the boxes
// The value of a column of the open row; invalid when the row lacks it.
QVariant Columna(AdoRecordset& rs, const QString& nombre);
// A flag column: a number other than 0, or "true" (any case).
bool Verdadero(const QVariant& v);
// The stored item whose `columna` holds `codigo` (in its 25-character form),
// positioned on its row; nullptr when there is none.
std::shared_ptr<AdoRecordset> ArticuloGuardado(const QString& codigo, const QString& columna);
// The description of the rubro, brand or unit code typed in its box (read
// even for a blank code); nullopt for a blank code or one the table lacks.
std::optional<QString> DescripcionDeCodigo(const Relacion& r, const QString& codigo);
// Whether the rubro of a non-blank code is weighable; nullopt without one.
std::optional<bool> RubroPesable(const QString& codigo);
// The account typed as the supplier.
struct CuentaLeida {
    bool existe = false;
    QString codigo;             // as stored
    bool esProveedor = false;   // a supplier or a customer account
};
CuentaLeida LeeCuenta(const QString& codigo);
// Whether another item already carries the supplier's item code.
bool CodigoProveedorUsado(const QString& cuenta, const QString& codigo);
// The VAT rate box checked against the configured rates; "" when right.
QString ValidaTasaIva(const QString& texto);
// Cost, margin and price kept in step (RecalculaPrecio with the default
// rate); the state keeps the new price and margin.
Recalculo AplicaRecalculo(const QString& campo, bool porUtilidad, const Valores& v);

// ---------------------------------------------------------------- stored item
// The sale price class of the configuration, "1" when blank.
QString ClasePrecioVenta();
// The list whose price the stored item shows ("" for the row's own price).
QString ListaPrecioGuardado();
// The stored item's price in the list; nullopt without a row.
std::optional<QString> PrecioDeLista(const QString& clase, const QString& idLista, const QString& idArticulo);
// The VAT rate of the stored item: its own, or the default one when 0.
Currency TasaIvaGuardada(const QString& texto);
// The picture of a stored item under the configured picture folder.
EleccionFoto FotoGuardada(const QString& rutaImagenFila, const QString& codigo);

// ---------------------------------------------------------------- product look-up
// Asks the master base for `codigo` until it answers or the operator gives
// up (nullopt); a failure offers to retry.
std::optional<BaseMaestra::Respuesta> ConsultaMaestra(const QString& prefijo, const QString& codigo);
// Rubro, brand and unit of a master base's reply: the stored code of each
// description, or a new row for a description the tables lack.
struct CodigoRelacion {
    int campo;             // the code's box
    int etiqueta;          // its description label and box
    QString codigo;
    QString descripcion;   // cleaned as stored
};
std::array<CodigoRelacion, 3> CodigosMaestra(const BaseMaestra::Respuesta& r);
// The product service's look-up of `codigo` with the configured client;
// the copies of the last look-up are emptied first.  False when it failed
// (the client's ErrMessage says why).
bool BuscaProducto(const QString& codigo);
// Keeps the copies of the look-up the window filled in.
void GuardaProducto(const QString& descripcion, const QString& marca, const QString& unidad);
// The product's picture file in the cache folder (the service's name
// reduced to a base name); with `descargar`, downloaded when missing.
// "" when there is no file.
QString ImagenProducto(const QString& codigo, bool descargar);

// ---------------------------------------------------------------- pictures
// The picture server ([ProductInfo] ServidorImagenes), ending in "/".
QString ServidorImagenes();
// The barcode's picture from the picture server, kept as a JPEG under the
// item's temporary name; "" when none came.
QString DescargaImagenServidor(const QString& barra, const QString& idArticulo);
// A shop's icon file: true when it exists or the product service gave it
// (as ICO); a failure offers to retry.
bool IconoComercio(const QString& commerce, const QString& iconFile);

// ---------------------------------------------------------------- save
// The save's first step: marked as failed until it ends well; its settings,
// with the list and the sale price class kept in the state.
AjustesGrabacion IniciaAlta();
// The stored item to update instead of creating one: the item that carries
// the barcode, or (without a barcode) the description when the operator
// agrees to update it; "" for a new item.
QString ArticuloAActualizar(const QString& barra, const QString& descripcion);
// The save: the stored item `existente` updated, or a new item with a new
// code; the state keeps the new code and whether it was a new item.
ResultadoGrabacion GrabaAlta(const QString& existente, const Instantanea& v, const AjustesGrabacion& a,
                             const ImagenGrabacion& imagen, const Instantanea* cargada = nullptr);

}  // namespace AltaRapida
