#pragma once
// A grid written as an HTML table file that a spreadsheet program opens:
// the caption as the page's heading, one heading cell per column, one row
// per item row, all columns in grid order with their texts as shown.  The
// file is Windows-1252 with CR LF line ends; it is written aside and
// renamed, so a failure leaves no half-written file.  "&", "<" and ">" of
// captions, headings and cells are written as entities, so a cell cannot
// break the table.

#include <QString>
#include <QStringList>

class GrillaTexto;

class GrabaHtml {
public:
    // n times "&nbsp;".
    static QString EspaciosHtml(int n);
    // The page's lines; `carpeta` is where the page's background picture
    // "stone.jpg" lives (the program's folder).
    static QStringList Lineas(const GrillaTexto& g, const QString& titulo, const QString& carpeta);
    // Writes the file and leaves the grid's current cell on the last cell.
    // False (and `error`: "No se pudo grabar el archivo " + path) when the
    // file could not be written; an existing file of that name is then as
    // it was.
    static bool Graba(const QString& ruta, GrillaTexto& g, const QString& titulo, const QString& carpeta,
                      QString* error = nullptr);
    // The spreadsheet's name rule: the file name's extension (after the
    // last "." of the name, not of a folder) replaced by ".xls", or ".xls"
    // appended.
    static QString NombreXls(const QString& ruta);
};
