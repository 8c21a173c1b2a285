#pragma once
// The catalogue's pictures on the picture FTP server: each item's main
// picture (its code and ".bmp", else ".jpg", in the picture folder) goes to
// "/Clientes/<account>/<base>/imagenes", and, once it is there, its largest
// thumbnail (thumbs4/<code>.bmp) to the folder "thumbs4" inside it.  The run
// works over an FTP client and tells a progress sink what it does; the
// window shows the sink and the outcome.

#include <QString>
#include <QStringList>
#include <optional>

class cFTP;

namespace ImagenesFtp {

// The picture FTP account, station settings of Kestrum.INI [ImagenesFTP]:
// Servidor (no default), Usuario (none), Clave (kept encoded; the suite's
// own password by default) and Puerto (21).
struct Cuenta {
    QString servidor;
    QString usuario;
    QString clave;
    QString puerto;
};
Cuenta CuentaFtpImagenes();

// What the run shows while it works: a window with the step, the file and
// a bar from 0 to 100.  Each call lets the program's events run.
class Progreso {
public:
    virtual ~Progreso() = default;
    virtual void Muestra() = 0;
    virtual void Lineas(const QString& paso, const QString& archivo) = 0;
    virtual void Barra(int porcentaje) = 0;
    virtual void Oculta() = 0;
};

// The item codes of a catalogue, each once in ascending order, as stored
// (numeric codes right-aligned with blanks); nullopt when the query could
// not be read (the data layer has already said why).
std::optional<QStringList> ArticulosCatalogo(double catalogo);

// The remote folder of the main pictures; the thumbnails go to its
// sub-folder "thumbs4".
QString CarpetaRemota(const QString& cuenta, const QString& base);
// The whole number nearest to actual * 100 / total, halves to the even one.
int Porcentaje(int actual, int total);

struct Resultado {
    enum Fin { Interrumpido, SinConexion, SinImagenes, Terminado };
    Fin fin = Interrumpido;
    int articulos = 0;
    int conImagen = 0;
    int subidas = 0;
    int sinImagen = 0;
    int errores = 0;
};
// The closing message of a finished run.
QString Resumen(const Resultado& r);

class Publicacion {
public:
    Publicacion(cFTP& ftp, Progreso& progreso) : ftp_(ftp), progreso_(progreso) {}
    // Sends the pictures of `codigos` found in `carpeta` (a folder ending
    // in its separator; "" has no pictures).  The progress window is shown
    // from the connection on and hidden on every way out.
    Resultado Publica(const QStringList& codigos, const QString& carpeta, const QString& cuenta,
                      const QString& base, const Cuenta& servidor);

private:
    cFTP& ftp_;
    Progreso& progreso_;
};

}  // namespace ImagenesFtp
