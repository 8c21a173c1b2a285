#pragma once
// The item picture fetched by barcode from the image server (base address
// + "UPC/" + barcode + ".png"), and the web search of an item's
// description.  The server and the search page are settings of the
// station: Kestrum.INI [Imagenes] Servidor and Buscador.

#include <QByteArray>
#include <QString>
#include <atomic>

#include "platform/clientehttp.h"

namespace DescargaImagen {

// [Imagenes] Servidor: base address of the image server ("" none).
QString ServidorImagenes();
// [Imagenes] Buscador: the search page (a page that takes the key "q").
QString BuscadorWeb();

// base + "UPC/" + barcode + ".png" (the barcode percent-encoded).
QString DireccionImagen(const QString& base, const QString& codigoBarra);
// The search address of a description: trimmed, URL-encoded, blanks as "+".
QString DireccionBusqueda(const QString& buscador, const QString& descripcion);

// The program's HTTP client (platform/clientehttp.h).
using RespuestaHttp = ClienteHttp::Respuesta;
RespuestaHttp Obtiene(const QString& direccion, int segundosConexion = 10, int segundosTotal = 30);

struct Resultado {
    bool ok = false;
    QString mensaje;        // for the panel's status label
    QString ruta;           // the stored picture when ok
};
// Fetches the picture of `codigoBarra` and stores it as `carpeta` +
// the item code + ".jpg" (written as JPEG).  An answer that is no picture
// stores nothing.  `carpeta` is a resolved folder ending in "/".
// `cancelada`, when given, is looked at before the picture is stored: a
// download the window no longer wants stores nothing.
Resultado Descarga(const QString& base, const QString& codigoBarra, const QString& idArticulo,
                   const QString& carpeta, const std::atomic<bool>* cancelada = nullptr);

}  // namespace DescargaImagen
