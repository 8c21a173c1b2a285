#pragma once
// The pages of a report run before they are painted: its rows laid out in
// the layout's bands, page by page, and every element turned into what a
// painter draws (a text with its box and font, a line, an image), in
// millimetres.  The same pages are painted on each device a run asks for.

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/ado.h"
#include "printing/reports/disenio.h"

class QPagedPaintDevice;
class QPainter;

namespace Informes {

// One thing drawn on a page.
struct Trazo {
    enum Tipo { Texto, Linea, Imagen };
    Tipo tipo = Texto;
    QRectF caja;                     // mm from the printable area's top left; a line runs corner to corner
    int fuente = -1;                 // Texto: the font, in Paginas::fuentes
    int banderas = 0;                // Texto: alignment and wrapping
    QString texto;
    std::optional<QImage> imagen;    // Imagen: never a null image
};

// A text that prints page numbers: its page and place on the page, and
// where in its text the numbers go (true: the page count, false: the
// page's own number), in the order they come.
struct Numeracion {
    size_t pagina = 0, trazo = 0;
    std::vector<std::pair<qsizetype, bool>> lugares;
};

// The pages of one report of a run, for one printable area.
struct Paginas {
    QPageLayout distribucion;
    std::vector<QFont> fuentes;
    std::vector<std::vector<Trazo>> paginas;
    std::vector<Numeracion> numeros;   // filled by Numera
};

// One report of a run: its layout, the statement of its rows and the
// formula values.
struct Corrida {
    std::shared_ptr<const Disenio> disenio;
    QHash<QString, int> indice;      // "TABLE.COLUMN" (upper case) -> column of the statement
    QString sentencia;               // the SELECT of its rows
    AdoConnection* conexion = nullptr;
    QHash<QString, QString> formulas;   // upper-case name -> value

    // The page layout of the layout's page size, orientation and margins.
    QPageLayout distribucion() const;
    // The pages for a printable area of `ancho` x `alto` mm: the rows are
    // laid out as the statement steps them (none is kept), and what needs
    // them all (the totals) is filled in after the last; the page numbers
    // are left to Numera.
    Paginas compone(double ancho, double alto) const;
};

// The key of a column in Corrida::indice.
QString ClaveColumna(const QString& tabla, const QString& columna);
// The folder of the report files (and of the files a layout's images name).
QString CarpetaReportes();

// Puts the page numbers into the pages of a run: the reports of one run
// (a report and its sub-reports) are numbered as one document, "Página 2
// de 4" on the second page of four.
void Numera(std::vector<Paginas>& informes);

// Paints the pages of a run's reports on `dev` (each report with its own
// page layout); `p` is begun on the device here.  False when the device
// cannot be painted on.
bool Pinta(const std::vector<Paginas>& informes, QPagedPaintDevice& dev, QPainter& p);

}  // namespace Informes
