// The functions of libxlsxwriter the spreadsheet export calls, opening the
// library on the first call (see platform/bibliotecadiferida.h): the start
// does not load it.  Each one hands its arguments on unchanged.
#include <xlsxwriter.h>

#include "platform/bibliotecadiferida.h"
#include "ui/libroxlsx.h"

// Opens each wrapper and has to leave `f` declared there, the library's function of the same name,
// which the next line calls. The library's file name is repeated in FaltaXlsx and must be the same
// in both.
#define XLSX_DIFERIDA(nombre) BIBLIOTECA_DIFERIDA("libxlsxwriter.so.4", nombre)

extern "C" {

// Has the library's own name, signature and C linkage, so the export calls it as declared in
// xlsxwriter.h and arrives here. The workbook returned has to end in workbook_close.
lxw_workbook* workbook_new(const char* filename)
{
    XLSX_DIFERIDA(workbook_new);
    return f(filename);
}

// The sheet belongs to the workbook and is released with it; a null name lets the library choose
// one.
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname)
{
    XLSX_DIFERIDA(workbook_add_worksheet);
    return f(workbook, sheetname);
}

// The format also belongs to the workbook, so the caller does not free it.
lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    XLSX_DIFERIDA(workbook_add_format);
    return f(workbook);
}

// The file is written here, so a disk or path error shows up in this result and not in the earlier
// calls. The workbook, its sheets and its formats must not be used afterwards.
lxw_error workbook_close(lxw_workbook* workbook)
{
    XLSX_DIFERIDA(workbook_close);
    return f(workbook);
}

// Columns count from 0 and last_col is included: 0 and 2 set three columns.
lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col, double width,
                               lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_set_column);
    return f(worksheet, first_col, last_col, width, format);
}

// Useful only with a format: the library skips a blank cell that has none.
lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_write_blank);
    return f(worksheet, row, col, format);
}

// The date is stored as a number, so without a date format the cell shows that number.
lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, lxw_datetime* datetime,
                                   lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_write_datetime);
    return f(worksheet, row, col, datetime, format);
}

// The library does not calculate the formula; the result comes from the program that opens the
// file.
lxw_error worksheet_write_formula(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* formula,
                                  lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_write_formula);
    return f(worksheet, row, col, formula, format);
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_write_number);
    return f(worksheet, row, col, number, format);
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format)
{
    XLSX_DIFERIDA(worksheet_write_string);
    return f(worksheet, row, col, string, format);
}

// The colour is 0xRRGGBB, so red is 0xFF0000; the colour numbers of the windows hold red in the
// low byte instead.
void format_set_bg_color(lxw_format* format, lxw_color_t color)
{
    XLSX_DIFERIDA(format_set_bg_color);
    f(format, color);
}

// Like the other format setters it returns nothing, so no error can be seen here.
void format_set_bold(lxw_format* format)
{
    XLSX_DIFERIDA(format_set_bold);
    f(format);
}

void format_set_border(lxw_format* format, uint8_t style)
{
    XLSX_DIFERIDA(format_set_border);
    f(format, style);
}

void format_set_font_color(lxw_format* format, lxw_color_t color)
{
    XLSX_DIFERIDA(format_set_font_color);
    f(format, color);
}

void format_set_font_size(lxw_format* format, double size)
{
    XLSX_DIFERIDA(format_set_font_size);
    f(format, size);
}

void format_set_num_format(lxw_format* format, const char* num_format)
{
    XLSX_DIFERIDA(format_set_num_format);
    f(format, num_format);
}

void format_set_pattern(lxw_format* format, uint8_t index)
{
    XLSX_DIFERIDA(format_set_pattern);
    f(format, index);
}

}  // extern "C"

// Names the same seventeen functions as the wrappers above; a new wrapper needs its name added to
// this list too.
QString FaltaXlsx()
{
    return BibliotecaDiferida::falta(
        "libxlsxwriter.so.4", "libxlsxwriter",
        {"workbook_new", "workbook_add_worksheet", "workbook_add_format", "workbook_close", "worksheet_set_column",
         "worksheet_write_blank", "worksheet_write_datetime", "worksheet_write_formula", "worksheet_write_number",
         "worksheet_write_string", "format_set_bg_color", "format_set_bold", "format_set_border",
         "format_set_font_color", "format_set_font_size", "format_set_num_format", "format_set_pattern"},
        QStringLiteral("no se puede exportar a Excel"));
}
