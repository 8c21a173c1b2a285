#pragma once
// The item picture store: each item's picture named by its code in the
// configured picture folder, with bitmap thumbnails of 20x24, 60x80,
// 100x120, 200x240 and 300x360 pixels in the sub-folders thumbs0 to thumbs4.

#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace ImagenesArticulo {

inline constexpr std::array<QSize, 5> kMiniaturas = {QSize(20, 24), QSize(60, 80), QSize(100, 120), QSize(200, 240),
                                                     QSize(300, 360)};

// Base name of the item's picture `indice` (0 the main picture) in the store.
QString NombreImagen(const QString& idArticulo, int indice);

// Stores the picture file `origen` as the item's picture under the picture
// folder `raiz` (as configured; resolved here), with the extension jpg when
// `forzarJpg` (written as JPEG) or the source's own, and writes the five
// thumbnails.  False, with the message "No se pudo cargar la imagen <file>",
// when the picture cannot be read; false without a message when it cannot
// be written.
bool GuardaImagenArticulo(const QString& raiz, const QString& origen, const QString& idArticulo, int indice,
                          QString& rutaGuardada, bool forzarJpg);

// Deletes the item's stored picture (every picture extension) and its
// thumbnails.  Errors are ignored.
void BorraImagenesArticulo(const QString& raiz, const QString& idArticulo, int indice);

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
