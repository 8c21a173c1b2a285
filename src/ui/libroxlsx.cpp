/*
 * Writes a spreadsheet through libxlsxwriter into a temporary file and then hands that file over
 * or copies it to its destination. Cells go to the first sheet, with rows and columns counted from
 * 1 and shifted to the library's 0. Column formats must be set before the cells that rely on them,
 * since each cell takes its format as it is written. The writing methods also record text lengths,
 * which ajustaColumnas turns into widths. Cierra applies the column settings and ends the
 * workbook, and Guarda calls it before copying.
 */
#include "ui/libroxlsx.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>
#include <xlsxwriter.h>

namespace {
// The spreadsheet's classic palette, indices 1 to 16.
constexpr int kPaleta[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                             0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                             0x800080, 0x008080, 0xC0C0C0, 0x808080};

// libxlsxwriter reads 0 as "no colour": black has its own value.
lxw_color_t colorLxw(int rgb) { return rgb == 0 ? LXW_COLOR_BLACK : lxw_color_t(rgb); }

QString tempXlsx()
{
    // Opening creates the file and so reserves a unique name. With auto-removal off it outlives
    // this object, and LibroXlsx must delete it or pass it on.
    QTemporaryFile t(QDir(QDir::tempPath()).filePath(QStringLiteral("articulos_XXXXXX.xlsx")));
    t.setAutoRemove(false);
    if (!t.open())
        return QString();
    return t.fileName();
}
}  // namespace

int LibroXlsx::colorPaleta(int indice)
{
    // Outside 1 to 16 the answer is -1, which formato reads as no fill. Index 3 gives 0xFF0000,
    // red.
    return indice >= 1 && indice <= 16 ? kPaleta[indice - 1] : -1;
}

LibroXlsx::LibroXlsx(int hojas)
{
    if (!FaltaXlsx().isEmpty())
        return;
    ruta_ = tempXlsx();
    if (ruta_.isEmpty())
        return;
    libro_ = workbook_new(QFile::encodeName(ruta_).constData());
    if (!libro_)
        return;
    // At least one sheet is made even for 0 or less, because every writer uses hojas_[0]. A null
    // name lets the library number the sheets.
    for (int i = 0; i < std::max(1, hojas); ++i)
        hojas_.push_back(workbook_add_worksheet(libro_, nullptr));
}

LibroXlsx::~LibroXlsx()
{
    // After Cierra this does nothing: the workbook is already freed, and a file returned by it
    // belongs to the caller.
    if (!cerrado_) {
        if (libro_)
            workbook_close(libro_);   // frees it; the file is not wanted
        if (!ruta_.isEmpty())
            QFile::remove(ruta_);
    }
}

lxw_format* LibroXlsx::formato(const FormatoCelda& f)
{
    // Equal formats share one library object instead of adding one per cell. The workbook owns
    // these objects, so the stored pointers are good only until workbook_close.
    for (const auto& [g, x] : formatos_)
        if (g == f)
            return x;
    lxw_format* x = workbook_add_format(libro_);
    format_set_font_size(x, f.tamano);
    if (f.negrita)
        format_set_bold(x);
    if (f.colorFuente >= 0)
        format_set_font_color(x, colorLxw(f.colorFuente));
    if (const int rgb = colorPaleta(f.relleno); rgb >= 0) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, colorLxw(rgb));
    }
    if (f.bordes)
        format_set_border(x, LXW_BORDER_THIN);
    if (!f.numero.isEmpty())
        format_set_num_format(x, f.numero.toUtf8().constData());
    formatos_.emplace_back(f, x);
    return x;
}

lxw_format* LibroXlsx::formatoCelda(int col, const FormatoCelda& f)
{
    // A cell format hides the column's in a spreadsheet, so the column's number format is copied
    // into it when the cell has none. The cell's own number format wins.
    if (f.numero.isEmpty() && col < int(columnas_.size()) && !columnas_[size_t(col)].numero.isEmpty()) {
        FormatoCelda g = f;
        g.numero = columnas_[size_t(col)].numero;
        return formato(g);
    }
    return formato(f);
}

LibroXlsx::Columna& LibroXlsx::columna(int col)
{
    // Indexed by the column number itself, so slot 0 stays unused. Growing may move the elements:
    // do not keep a returned reference across another call.
    if (col >= int(columnas_.size()))
        columnas_.resize(size_t(col) + 1);
    return columnas_[size_t(col)];
}

void LibroXlsx::mide(int col, int largo)
{
    Columna& c = columna(col);
    c.largo = std::max(c.largo, largo);
}

void LibroXlsx::texto(int fila, int col, const QString& v, const FormatoCelda& f)
{
    if (!ok() || fila < 1 || col < 1)
        return;
    // A cell holds at most 32,767 characters.
    constexpr int kMaxTexto = 32767;
    const QString t = v.size() > kMaxTexto ? v.left(kMaxTexto) : v;
    worksheet_write_string(hojas_[0], lxw_row_t(fila - 1), lxw_col_t(col - 1), t.toUtf8().constData(),
                           formatoCelda(col, f));
    mide(col, int(v.size()));
}

void LibroXlsx::numero(int fila, int col, double v, const FormatoCelda& f)
{
    if (!ok() || fila < 1 || col < 1)
        return;
    worksheet_write_number(hojas_[0], lxw_row_t(fila - 1), lxw_col_t(col - 1), v, formatoCelda(col, f));
    // Shown with grouping and two decimals at most.
    // Shown with grouping and two decimals at most.
    const double a = std::fabs(v);
    // Estimates the shown length: digits, one separator per three digits, three places for the
    // decimals and one for a minus sign. 1234567.5 gives 7 + 2 + 3 = 12, the length of
    // "1,234,567.50". Values under 10 skip the logarithm, which has no finite value at 0.
    const int enteros = a < 10 ? 1 : int(std::log10(a)) + 1;
    mide(col, enteros + enteros / 3 + 3 + (v < 0 ? 1 : 0));
}

void LibroXlsx::fecha(int fila, int col, const QDateTime& v, const FormatoCelda& f)
{
    // Date and time are passed on as the QDateTime shows them, with no time zone conversion.
    if (v.isValid())
        fecha(fila, col, v.date(), v.time(), f);
}

void LibroXlsx::fecha(int fila, int col, const QDate& d, const QTime& t, const FormatoCelda& f)
{
    if (!ok() || fila < 1 || col < 1 || !d.isValid() || !t.isValid())
        return;
    // Milliseconds become a fraction of the seconds: 5 s and 250 ms give 5.25.
    lxw_datetime x{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    lxw_format* fmt = formatoCelda(col, f);
    worksheet_write_datetime(hojas_[0], lxw_row_t(fila - 1), lxw_col_t(col - 1), &x, fmt);
    const QString num = f.numero.isEmpty() ? formatoDeColumna(col) : f.numero;
    mide(col, int(num.section(QLatin1Char(';'), 0, 0).size()));
}

void LibroXlsx::formula(int fila, int col, const QString& formula, const FormatoCelda& f)
{
    if (!ok() || fila < 1 || col < 1)
        return;
    // The result is not known here, so no length is recorded and a formula does not widen its
    // column.
    worksheet_write_formula(hojas_[0], lxw_row_t(fila - 1), lxw_col_t(col - 1), formula.toUtf8().constData(),
                            formatoCelda(col, f));
}

void LibroXlsx::vacia(int fila, int col, const FormatoCelda& f)
{
    if (!ok() || fila < 1 || col < 1)
        return;
    // Needed for empty cells that show a border or fill; the library drops a blank that has no
    // format.
    worksheet_write_blank(hojas_[0], lxw_row_t(fila - 1), lxw_col_t(col - 1), formatoCelda(col, f));
}

void LibroXlsx::anchoColumna(int col, double ancho)
{
    if (col >= 1)
        columna(col).ancho = ancho;
}

void LibroXlsx::formatoColumna(int col, const QString& numero)
{
    if (col >= 1)
        columna(col).numero = numero;
}

QString LibroXlsx::formatoDeColumna(int col) const
{
    return col >= 1 && col < int(columnas_.size()) ? columnas_[size_t(col)].numero : QString();
}

void LibroXlsx::ajustaColumnas()
{
    // Two characters of margin are added, up to the spreadsheet's limit of 255. This replaces a
    // width set earlier in any column with a recorded length, so call it after the cells are
    // written and before setting widths by hand.
    for (Columna& c : columnas_)
        if (c.largo > 0)
            c.ancho = std::min(255.0, c.largo + 2.0);
}

QString LibroXlsx::Cierra()
{
    if (!libro_ || cerrado_)
        return QString();
    for (int col = 1; col < int(columnas_.size()); ++col) {
        const Columna& c = columnas_[size_t(col)];
        // A negative width means none was set. A column with neither width nor format is left to
        // the spreadsheet's default.
        if (c.ancho < 0 && c.numero.isEmpty())
            continue;
        const double ancho = c.ancho < 0 ? LXW_DEF_COL_WIDTH : c.ancho;
        lxw_format* f = c.numero.isEmpty() ? nullptr : formato(FormatoCelda{.numero = c.numero});
        worksheet_set_column(hojas_[0], lxw_col_t(col - 1), lxw_col_t(col - 1), ancho, f);
    }
    // This writes the file and frees the workbook even when it fails, so the pointer is cleared
    // before the error is looked at. The sheets and formats go with it.
    const lxw_error e = workbook_close(libro_);
    libro_ = nullptr;
    cerrado_ = true;
    if (e != LXW_NO_ERROR) {
        QFile::remove(ruta_);
        return QString();
    }
    return ruta_;
}

bool LibroXlsx::Guarda(const QString& destino)
{
    const QString hecho = Cierra();
    if (hecho.isEmpty())
        return false;
    QFile origen(hecho);
    bool ok = false;
    if (origen.open(QIODevice::ReadOnly)) {
        // QSaveFile replaces the destination only at commit, so a failed copy leaves an existing
        // file as it was. After cancelWriting, commit returns false.
        QSaveFile sf(destino);
        if (sf.open(QIODevice::WriteOnly)) {
            while (!origen.atEnd()) {
                const QByteArray b = origen.read(1 << 20);
                if (sf.write(b) != b.size()) {
                    sf.cancelWriting();
                    break;
                }
            }
            ok = sf.commit();
        }
        origen.close();
    }
    // The temporary file goes whether or not the copy succeeded, so a second call has nothing to
    // save and returns false.
    QFile::remove(hecho);
    return ok;
}
