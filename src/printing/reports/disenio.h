#pragma once
// A report layout: data read from a JSON file named like the suite's report
// files ("FC.RPT", "LiqOPG.rpt").  docs/vouchers.md describes the format.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "printing/reports/seleccion.h"

namespace Informes {

struct Elemento {
    enum Tipo { Texto, Imagen, Linea, Pagina, Suma };
    Tipo tipo = Texto;
    double x = 0, y = 0, ancho = 0, alto = 0;   // millimetres from the band's top left
    // Texto: a template; {TABLE.COLUMN} and {@Formula} are replaced.
    // Pagina: "{pagina}" and "{paginas}" are replaced.
    QString texto;
    QString formato;                 // "texto" (default), "importe", "moneda", "fecha"
    Qt::Alignment alineacion = Qt::AlignLeft;
    bool ajustar = false;            // wrap words within the box
    QFont fuente;
    // Imagen: a byte column, or a file (station folder when relative).
    std::optional<Campo> campoImagen;
    QString archivo;
    // Suma: the total of a column over the report's rows, or over the rows
    // whose `siCampo` equals (`siIgual`) or differs from `siValor`
    // (trimmed, case ignored).
    std::optional<Campo> campoSuma, siCampo;
    QString siValor;
    bool siIgual = true;
};

struct Banda {
    double alto = 0;                 // millimetres; 0 prints nothing
    bool alPie = false;              // detail variant printed in the report footer
    std::vector<Elemento> elementos;
};

struct Tabla {
    QString nombre;
    // Join to the main table: (main column, this table's column) pairs; a
    // main column written "TABLE.COLUMN" is a column of a table before
    // this one.
    std::vector<std::pair<QString, QString>> claves;
};

// A formula whose value a run takes from the configuration when the run
// does not give it (the names of the price classes, say).
struct FormulaConfiguracion {
    QString formula;                 // its name, as the layout writes {@name}
    QString clave, grupo;            // the configuration key and its group (DATOS)
    QString porDefecto;              // printed when the key holds nothing
};

struct Disenio {
    QString archivo;                 // the file it was read from
    QPageSize::PageSizeId tamano = QPageSize::A4;
    std::optional<QSizeF> medida;    // width and height in mm ("ancho", "alto"): a roll or a custom page
    bool horizontal = false;
    double margenes[4] = {10, 10, 10, 10};   // left, top, right, bottom (mm)
    std::vector<Tabla> tablas;       // first: the main table
    Banda encabezadoReporte, encabezadoPagina, piePagina, pieReporte;
    Banda detalle;                   // used when no variant matches
    std::optional<Campo> variantePor;
    std::map<QString, Banda> variantes;   // upper-case trimmed value -> band
    QStringList orden;               // sort fields used when a run gives none
    std::vector<FormulaConfiguracion> configuracion;

    // Every field that the layout prints.
    std::vector<Campo> campos() const;
};

// Reads a layout; throws ErrorFormula with a Spanish message naming the
// file when the text is not a layout.
Disenio LeeDisenio(const QByteArray& json, const QString& archivo, const QFont& fuenteBase);

// The layouts that ship with the program: name -> JSON text.
QHash<QString, QByteArray> DiseniosPorDefecto();
// Writes every default layout that the folder lacks (names matched without
// regard to case); a file already there is never replaced.
void EscribeDiseniosFaltantes(const QString& carpeta);

}  // namespace Informes
