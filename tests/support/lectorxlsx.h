#pragma once
// Reads back a workbook file for tests: cells of one sheet with their
// type, value, number-format code, fill colour, font and column widths.

#include <QHash>
#include <QString>
#include <QVariant>

struct CeldaXlsx {
    enum Tipo { Ninguna, Numero, Texto, Formula, Vacia, Logico } tipo = Ninguna;
    QVariant valor;          // double for numbers, text for texts
    QString formula;         // without "="
    QString formato;         // number-format code ("General" when none)
    QString relleno;         // fill RGB "RRGGBB", empty when none
    bool negrita = false;
    QString colorFuente;     // "RRGGBB", empty when automatic
    double tamano = 0;
};

class LectorXlsx {
public:
    // Opens the file and reads sheet `hoja` (1 = the first).
    explicit LectorXlsx(const QString& ruta, int hoja = 1);
    bool ok() const { return ok_; }
    int hojas() const { return hojas_; }
    // Cell at "B3" form, or by row and column from 1.
    CeldaXlsx celda(const QString& ref) const;
    CeldaXlsx celda(int fila, int col) const;
    int ultimaFila() const { return ultimaFila_; }
    int ultimaColumna() const { return ultimaCol_; }
    // Width of a column from 1; -1 when the sheet does not set it.
    double ancho(int col) const;
    // A date serial of the sheet as a date and time.
    static QDateTime fecha(double serie);

private:
    bool ok_ = false;
    int hojas_ = 0;
    int ultimaFila_ = 0;
    int ultimaCol_ = 0;
    QHash<QString, CeldaXlsx> celdas_;
    QHash<int, double> anchos_;
};
