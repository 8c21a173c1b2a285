#pragma once
// A workbook written to a file: the few things the exports need of a
// spreadsheet file, over libxlsxwriter.  Rows and columns count from 1, as
// the spreadsheet shows them.  Formats are described by value and created
// once per distinct description.  Colours are RGB (0xRRGGBB); fills use the
// spreadsheet's classic palette indices (5 blue, 15 light grey...).

#include <QDateTime>
#include <QString>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Empty when libxlsxwriter can be used; otherwise the export's message
// ("No está instalada la biblioteca libxlsxwriter: no se puede exportar a
// Excel").
QString FaltaXlsx();

struct FormatoCelda {
    bool negrita = false;
    int colorFuente = -1;      // RGB; -1 automatic
    int relleno = 0;           // palette index; 0 none
    bool bordes = false;       // thin lines on all four sides
    QString numero;            // number format code; empty General
    double tamano = 11;

    bool operator==(const FormatoCelda&) const = default;
};

class LibroXlsx {
public:
    // A new workbook of `hojas` sheets (at least 1), written to a fresh
    // temporary file until Guarda moves it.
    explicit LibroXlsx(int hojas = 2);
    ~LibroXlsx();
    LibroXlsx(const LibroXlsx&) = delete;
    LibroXlsx& operator=(const LibroXlsx&) = delete;

    bool ok() const { return libro_ != nullptr; }
    int hojas() const { return int(hojas_.size()); }

    // Cells of the active (first) sheet.
    void texto(int fila, int col, const QString& v, const FormatoCelda& f = {});
    void numero(int fila, int col, double v, const FormatoCelda& f = {});
    void fecha(int fila, int col, const QDateTime& v, const FormatoCelda& f);
    void fecha(int fila, int col, const QDate& d, const QTime& t, const FormatoCelda& f);
    void formula(int fila, int col, const QString& formula, const FormatoCelda& f = {});
    void vacia(int fila, int col, const FormatoCelda& f);

    // Width in characters and, when given, the column's own number format.
    void anchoColumna(int col, double ancho);
    void formatoColumna(int col, const QString& numero);
    QString formatoDeColumna(int col) const;
    // Every written column gets the width of its longest text.
    void ajustaColumnas();

    // Writes the file and moves it whole onto `destino` (replacing it).
    // False when writing or moving failed; nothing is left at `destino`
    // then, and the temporary file is removed.
    bool Guarda(const QString& destino);
    // Writes the file and leaves it at its temporary place; returns that
    // path, empty on failure.
    QString Cierra();

    // RGB of a classic palette index (1..16); -1 for any other.
    static int colorPaleta(int indice);

private:
    lxw_format* formato(const FormatoCelda& f);
    lxw_format* formatoCelda(int col, const FormatoCelda& f);
    void mide(int col, int largo);

    lxw_workbook* libro_ = nullptr;
    std::vector<lxw_worksheet*> hojas_;
    QString ruta_;
    std::vector<std::pair<FormatoCelda, lxw_format*>> formatos_;   // few: searched in order
    struct Columna {
        double ancho = -1;
        QString numero;
        int largo = 0;
    };
    std::vector<Columna> columnas_;   // by column number; element 0 unused
    Columna& columna(int col);
    bool cerrado_ = false;
};
