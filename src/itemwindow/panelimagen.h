#pragma once
// The picture panel beside an item window (the item window and the item
// card host the same one): the item's picture shown fitted in its box, and
// the operations on it (pick a file, paste, remove, copy to other items,
// download by barcode, web search, look-up with pictures, publish to the
// web shop, viewer).  The panel makes its controls as children of the
// window, which places them; the captions, names and file filter follow
// the window's profile.  Every picture folder is the configured one made
// a full path; file names made from codes stay inside it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "media/descargaimagen.h"

class BarraEstado;
class QImage;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct EstadoArticulo;

class PanelImagen : public QObject {
    Q_OBJECT
public:
    // What the panel asks of the window that hosts it.
    class Anfitrion {
    public:
        virtual ~Anfitrion() = default;
        // mRutaImagenes, mGrabando, mImagenModificada and the profile.
        virtual EstadoArticulo& estadoPanel() = 0;
        // The bound box of a column (RutaImagen, CodigoBarra, Descripcion);
        // nullptr when the window has none.
        virtual QLineEdit* cajaPanel(const QString& campo) const = 0;
        // The code box.
        virtual QLineEdit* codigoPanel() const = 0;
        // Opens the look-up of the code box (a chosen item is loaded).
        virtual void consultaCodigoPanel() = 0;
        // Where the notice of the copy to the group's databases goes.
        virtual BarraEstado* barraPanel() const = 0;
        // A picture was chosen, pasted or downloaded; and the picture was
        // removed from an item (its code).
        virtual void imagenNueva() {}
        virtual void imagenQuitada(const QString& codigo) { (void)codigo; }
    };

    enum Boton { Pegar, Buscar, Abrir, Quitar, Copiar, Google, Descargar, SubirWeb, Imagenes, kBotones };

    PanelImagen(QWidget* ventana, Anfitrion& anfitrion);
    ~PanelImagen() override;

    // The controls, children of the window (the window places them).
    QLabel* PicLogo = nullptr;      // the visible box, the picture drawn fitted
    QLabel* imglogo = nullptr;      // hidden holder of the current picture
    QLabel* LblMensaje = nullptr;   // the download's status
    QLineEdit* txtCodigoBarra = nullptr;
    std::array<QPushButton*, kBotones> botones{};

    // The panel steps aside while something the window shows lies over
    // it (its controls and `tambien` hidden), and comes back as it was.
    void Aparta(bool aparta, const QList<QWidget*>& tambien = {});

    bool TieneImagen() const;   // imglogo holds a picture
    // Shows a picture file; a missing one empties the panel with its
    // tooltip (a file just chosen, `elegida`, is refused instead), one that
    // cannot be read is told once and the panel keeps its last good picture.
    bool AsignarFoto(const QString& ruta, bool elegida = false);
    void Escalar_Imagen(const QImage& imagen, QLabel* caja);
    // The picture of a stored item: its RutaImagen, else its picture in the
    // store; the path box gets a store file it did not name.  Nothing for
    // an item without one.
    void MuestraDeArticulo(const QVariant& rutaImagen, const QVariant& idArticulo);
    // The picture and its box emptied, the status hidden.
    void Limpia();

    void CmdBuscar_Click();
    void cmdPegar_Click();
    void cmdQuitar_Click();
    void cmdCopiarImagen_Click();
    void cmdDescargar_Click();
    // The download when a barcode is settled: off the window's thread; the
    // picture shows when it arrives, unless another item came first.
    void DescargaAutomatica();
    void CancelaDescarga();
    void CmdGoogle_Click();
    void CmdImagenes_Click();
    // The item's picture to the web shop, the outcome told beside the panel.
    void subeImagenWeb();
    void imglogo_DblClick();
    void txtCodigoBarra_LostFocus();

    // Copies a picture to this item and to the items the operator picks
    // (path, picture folder, item code).
    using CopiaImagenes = std::function<void(const QString&, const QString&, const QString&)>;
    static CopiaImagenes& copiaImagenArticulos();
    // Uploads files of the picture folder to the web shop (file names, error
    // flag, error text; the count sent); ModImagenesAC::SubirImagenesWeb by
    // default.
    static std::function<int(const QStringList&, bool&, QString&)>& subirImagenesWeb();

private:
    void aplicaDescarga(const DescargaImagen::Resultado& r);
    QString carpeta() const;
    QString codigo() const;
    QLineEdit* ruta() const;

    QWidget* ventana_;
    Anfitrion& a_;
    std::shared_ptr<std::atomic<bool>> descargaCancelada_;   // of the download under way
    QList<QPointer<QWidget>> apartados_;   // hidden by Aparta, shown again by it
};
