#pragma once
// src/media: item pictures, the program's FTP client and its notification and
// progress windows.
//
// The item picture store: each item's pictures as plain files named by its
// code in the configured picture folder, and one set of five bitmap
// thumbnails per item (20x24, 60x80, 100x120, 200x240 and 300x360 pixels)
// in the sub-folders thumbs0 to thumbs4.  It keeps no state between calls.

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "platform/rutaimagen.h"

namespace ImagenesArticulo {

inline constexpr std::array<QSize, 5> kMiniaturas = {QSize(20, 24), QSize(60, 80), QSize(100, 120), QSize(200, 240),
                                                     QSize(300, 360)};

using RutaImagen::AjustaProporcion;
using RutaImagen::NormalizaNombreImagen;
using RutaImagen::ReduceDimension;
using RutaImagen::ResuelveRutaImagen;

// Base name of the item's picture `indice` (0 the main picture) in the store:
// the code's file-name stem, with "_" and the number for pictures after 0.
QString NombreImagen(const QString& idArticulo, int indice);

// Stores the picture file `origen` as the item's picture `indice` under the
// picture folder `raiz` (as configured) and remakes the item's thumbnails
// from it.  The file is the root, the name and the source's extension, or
// ".jpg" when `forzarJpg` (a source in another format is then written as
// JPEG); the source's bytes are copied unchanged otherwise, and not at all
// when the source is that very file.  `rutaGuardada` gets the stored path
// as built from the root (relative when the root is).  False with the
// message "No se pudo cargar la imagen <origen>" when the source is no
// picture or cannot be copied; false without a message when a thumbnail
// cannot be made.
bool GuardaImagenArticulo(const QString& raiz, const QString& origen, const QString& idArticulo, int indice,
                          QString& rutaGuardada, bool forzarJpg);

// Deletes the files of the item's picture `indice` (jpg, jpeg, bmp, gif,
// png) and the item's thumbnails whatever the number.  Errors are ignored.
void BorraImagenesArticulo(const QString& raiz, const QString& idArticulo, int indice);

// The item's pictures (every number) and thumbnails given the name of the
// code `nuevo`.  The files that could not be renamed come back.
QStringList RenombraImagenesArticulo(const QString& raiz, const QString& viejo, const QString& nuevo);

bool ExisteCarpeta(const QString& ruta);
// Creates the folder (and missing parents); failures are ignored.
void CreaCarpeta(const QString& ruta);

// Gives the picture `origen` to the item `codigo` and to the items the
// operator picks.  `consulta` shows the multi-select look-up over the
// statement and returns the values of the column it names (none after a
// cancel); `replica` repeats one changed row (table, operation, key literal)
// on the points of sale and the company group.  Each item served has its
// picture stored, its row pointed at the stored file and replicated; an item
// without a row is skipped.  Database errors reach the caller as exceptions.
using ConsultaMultiple = std::function<std::optional<QVariantList>(const QString& sql, const QString& campo)>;
using ReplicaFila = std::function<void(const QString& tabla, int operacion, const QString& clave)>;
void CopiaImagenArticulos(QString& origen, const QString& raiz, const QString& codigo, const ConsultaMultiple& consulta,
                          const ReplicaFila& replica);
// One item of the above: false when it has no row.
bool CopiaImagenArticulo(const QString& origen, const QString& raiz, const QString& codigo,
                         const ReplicaFila& replica);

// A deletion asked for by "Quitar" and carried out only when the item is
// saved: a cancelled edit or another item drops it.
class BorradoPendiente {
public:
    void Solicita(const QString& raiz, const QString& idArticulo, int indice = 0);
    void Descarta() { pedidos_.clear(); }
    // After a successful save: deletes what was asked for.
    void Aplica();
    bool Pendiente() const { return !pedidos_.empty(); }

private:
    struct Pedido {
        QString raiz, idArticulo;
        int indice = 0;
    };
    std::vector<Pedido> pedidos_;
};

}  // namespace ImagenesArticulo

// The store under the name the rest of the suite knows it by.
namespace Rt_ImgThumbs = ImagenesArticulo;
