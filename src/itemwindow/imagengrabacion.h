#pragma once
// The picture that goes with an item's save.  A picture chosen for the
// item is copied, with its thumbnails, under a temporary folder of the
// picture store before the run and takes its place only after the commit;
// a picture removed is deleted only after the commit.  A failed save
// leaves the stored pictures as they were.  The item window and the item
// card share it.

#include <QString>
#include <memory>

class QTemporaryDir;

class ImagenGrabacion {
public:
    // `rutaImagenes` the configured picture folder, `codigo` the item's.
    ImagenGrabacion(const QString& rutaImagenes, const QString& codigo);
    ~ImagenGrabacion();
    // Copies `origen` for the save; false (nothing prepared) when it
    // cannot be stored.
    bool Prepara(const QString& origen);
    // The item's pictures are removed once the save commits.
    void QuitaAlGrabar() { quitar_ = true; }
    // The stored path the item row points at; "" when nothing was prepared.
    QString rutaGuardada() const { return ruta_; }
    // After the save: the prepared picture in place of the earlier ones,
    // or the pictures removed; nothing when the save did not commit.
    void TrasGrabar(bool ejecutada);

private:
    QString rutaImagenes_, carpeta_, codigo_, ruta_;
    std::unique_ptr<QTemporaryDir> preparada_;
    bool quitar_ = false;
};
