/*
 * Turns a grid or the rows of a query into a workbook, which is then opened or saved. Both exports
 * take the same path: they gather titles and widths behind an unused element 0, NuevoLibroExcel
 * fills gExcel, FormateaRangoExcel writes the heading and leaves its row in gFila, and the data
 * rows go below that row. Titles, header row and workbook are shared through namespace variables,
 * so the exports set the titles and reset gFila to 1 before the heading step. The workbook leaves
 * gExcel before it is opened or its failure is reported.
 */
#include "ui/modexportarexcel.h"

#include "ui/barraestado.h"
#include "ui/dll_display.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/modglobal_archivos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModExportarExcel {

std::unique_ptr<LibroXlsx> gExcel;
QString gTitulo;
QString gTitulo2;
double gFila = 1;

namespace {

const QString kTitulo = QStringLiteral("Exportando a Excel");
const QString kEspere = QStringLiteral("Espere Por Favor");
const QString kFormatoMoneda = QStringLiteral("#,##0.00");
const QString kFormatoFecha = QStringLiteral("dd/mm/yyyy");
const QString kFormatoFechaHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");
constexpr int kRojo = 0xFF0000;
constexpr int kBlancoModexportarexcel = 0xFFFFFF;
constexpr int kRellenoEncabezado = 5;
constexpr int kRellenoSombra = 15;

// Lets window events run during a long export, at most every 50 ms (the
// busy window processes them on its own when it repaints).
void cede()
{
    // One clock serves every caller. It starts invalid, so the first call handles events at once,
    // and it restarts after they ran, so their own duration does not count towards the next 50 ms.
    static QElapsedTimer reloj;
    if (!reloj.isValid() || reloj.elapsed() >= 50) {
        QApplication::processEvents();
        reloj.restart();
    }
}

void avisoInicio(const QString& titulo, bool cancelable)
{
    if (aviso().inicio)
        aviso().inicio(titulo, cancelable);
}
// Without a callback the answer is false, so the export runs on as if nobody had cancelled.
bool avisoMostrar(const QString& l3)
{
    return aviso().mostrar ? aviso().mostrar(kTitulo, kEspere, l3) : false;
}
void avisoCerrar()
{
    if (aviso().cerrar)
        aviso().cerrar();
}

// Booleans count as numbers here, so escribeCampo writes them as numeric cells and not as text.
bool esTipoNumerico(int t)
{
    switch (t) {
    case AdoType::SmallInt: case AdoType::Integer: case AdoType::Single: case AdoType::Double:
    case AdoType::Currency: case AdoType::Decimal: case AdoType::TinyInt:
    case AdoType::UnsignedTinyInt: case AdoType::BigInt: case AdoType::Numeric:
    case AdoType::Boolean:
        return true;
    default:
        return false;
    }
}
bool esTipoFecha(int t)
{
    return t == AdoType::Date || t == AdoType::DBDate || t == AdoType::DBTimeStamp;
}

// Decides whether escribeCampo marks a text cell with the "@" format. Text worth a zero amount
// keeps the General format.
bool textoNoCero(const QString& s)
{
    try {
        return !Utilidades::TextoACur(s).isZero();
    } catch (const std::exception&) {
        return true;   // numeric, beyond the money range
    }
}

// One record field into cell (fila, col) with the row's fill.  True when a
// date was written.
bool escribeCampo(AdoField& campo, int fila, int col, int relleno)
{
    LibroXlsx& x = *gExcel;
    FormatoCelda fmt;
    fmt.relleno = relleno;
    const QVariant v = campo.ValorDePaso();   // each cell is read once
    const bool moneda = campo.Type == AdoType::Numeric || campo.Type == AdoType::Currency;
    // A null still writes an empty formatted cell, since skipping it would leave a hole in the
    // shading of the row. Numeric types other than the money ones stay General.
    if (v.isNull()) {
        if (moneda)
            fmt.numero = kFormatoMoneda;
        else if (!esTipoNumerico(campo.Type))
            fmt.numero = QStringLiteral("@");
        x.vacia(fila, col, fmt);
        return false;
    }
    if (esTipoNumerico(campo.Type)) {
        if (moneda)
            fmt.numero = kFormatoMoneda;
        bool ok = false;
        double d = v.toDouble(&ok);
        // A value that QVariant cannot turn into a double goes through its text form instead.
        if (!ok)
            d = Utilidades::TextoADbl(v.toString());
        x.numero(fila, col, d, fmt);
        return false;
    }
    // The type of the value is tested as well as that of the field, so a date delivered under
    // another field type is still written as a date. One that gives no valid date falls through to
    // the text branch.
    if (esTipoFecha(campo.Type) || v.metaType().id() == QMetaType::QDateTime ||
        v.metaType().id() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid()) {
            const QDate d = dt.date();
            QTime t = dt.time();
            // Midnight counts as "no time". FhUltimoCosto loses its time in any case: 14:30 on a
            // day is written as that day at 00:00 with the date-only format, so the cell holds no
            // hidden fraction of a day.
            const bool soloFecha =
                t == QTime(0, 0) || campo.Name.compare(QLatin1String("FhUltimoCosto"), Qt::CaseInsensitive) == 0;
            if (soloFecha)
                t = QTime(0, 0);
            fmt.numero = soloFecha ? kFormatoFecha : kFormatoFechaHora;
            x.fecha(fila, col, d, t, fmt);
            return true;
        }
    }
    const QString s = Vb::trimBlanks(v.toString());
    if (textoNoCero(s))
        fmt.numero = QStringLiteral("@");
    x.texto(fila, col, s, fmt);
    return false;
}

}  // namespace

// Built on the first call and returned by reference, so assigning to a member changes the notice
// of later exports too. A member may be left empty: the callers test each one before using it.
AvisoExportacion& aviso()
{
    // The program's busy window and progress picture; tests replace them.
    static AvisoExportacion a = [] {
        AvisoExportacion r;
        r.inicio = [](const QString& titulo, bool cancelable) { ModGlobal::gDisplay().CartelInicio(titulo, cancelable); };
        r.mostrar = [](const QString& l1, const QString& l2, const QString& l3) {
            bool cancelado = false;
            ModGlobal::gDisplay().CartelMostrar(cancelado, QVariant(l1), QVariant(l2), QVariant(l3));
            return cancelado;
        };
        r.cerrar = [] { ModGlobal::gDisplay().CartelCerrar(); };
        r.dibujaProgreso = [](QWidget* pic, double porcentaje, int color, const QString& texto) {
            // A widget of another class draws nothing, and the export goes on.
            if (auto* cuadro = qobject_cast<CuadroImagen*>(pic))
                ModGlobal::DibujaProgreso(cuadro, porcentaje, color, texto);
        };
        return r;
    }();
    return a;
}

int NuevoLibroExcel(int& hojas)
{
    if (hojas == 0)
        hojas = 2;
    // Without the spreadsheet library the export says so and writes nothing.
    if (const QString falta = FaltaXlsx(); !falta.isEmpty()) {
        gExcel.reset();
        operador().msgBox(falta, Msg::Critical, QStringLiteral("Aviso al operador"));
        return 1;
    }
    // Assigning destroys a workbook still held here. The 0 returned below does not tell whether
    // the file could be created; FormateaRangoExcel asks ok() for that.
    gExcel = std::make_unique<LibroXlsx>(hojas);
    return 0;
}

// The header row depends on the titles present: with both, they take rows 1 and 2 and the header
// lands on 3; with none it lands on 1. An early return leaves gFila untouched, which is why
// callers reset it first.
int FormateaRangoExcel(int& m, const QStringList& titulos, const std::vector<int>& anchos)
{
    if (!gExcel || !gExcel->ok())
        return 0;
    LibroXlsx& x = *gExcel;
    const int n = m - 1;
    int h = 1;
    FormatoCelda rojo;
    rojo.negrita = true;
    rojo.colorFuente = kRojo;
    if (!gTitulo.isEmpty()) {
        x.texto(h, 2, gTitulo, rojo);
        if (n < 1)
            return 0;   // no column to put the date in: the header step ends here
        x.texto(h, n, QLocale().toString(ModGlobal::FechaServidor().date(), QStringLiteral("dd/MM")), rojo);
        ++h;
    }
    if (!gTitulo2.isEmpty()) {
        x.texto(h, 1, gTitulo2, rojo);
        ++h;
    }
    if (n < 1)
        return 0;
    FormatoCelda encabezado;
    encabezado.negrita = true;
    encabezado.colorFuente = kBlancoModexportarexcel;
    encabezado.relleno = kRellenoEncabezado;
    encabezado.bordes = true;
    // Index and sheet column are the same number because element 0 is skipped. The second bound
    // protects against a title list shorter than m announces.
    for (int i = 1; i <= n && i < titulos.size(); ++i)
        x.texto(h, i, titulos[i], encabezado);
    // A raw width of 1800 becomes 20 characters.
    for (int i = 1; i < int(anchos.size()); ++i)
        x.anchoColumna(i, double(anchos[size_t(i)]) / 90.0);
    gFila = h;
    return 0;
}

// The number test comes before the date test, and text that passes neither keeps the default type
// Texto with its blanks trimmed. Blank input returns as an empty Texto, for which the grid export
// writes no cell.
ValorCelda InterpretaTextoGrilla(const QString& t)
{
    ValorCelda r;
    r.texto = Vb::trimBlanks(t);
    if (r.texto.isEmpty())
        return r;
    bool ok = false;
    // A leading "&" bars the number test, so text such as "&H10" is not taken for an amount.
    if (!r.texto.startsWith(QLatin1Char('&'))) {
        const double d = Vb::regionalToDouble(r.texto, &ok);
        if (ok) {
            r.tipo = ValorCelda::Numero;
            r.numero = d;
            return r;
        }
    }
    // The position counts from 0: "12/03/2024" has its slash at 2 and is tried as a date, while
    // "1/2/2024" has it at 1 and stays text.
    if (r.texto.indexOf(QLatin1Char('/')) >= 2) {
        const QDateTime d = ModGlobal::LeeFechaRegional(r.texto);
        if (d.isValid()) {
            r.tipo = ValorCelda::Fecha;
            r.fecha = d;
        }
    }
    return r;
}

void ExportaExcelHFlexGrid(const GrillaExportable& grilla, bool preview, const QString& titulo1,
                           const QString& titulo2, int columnaFecha1, int columnaFecha2, int columnaFecha3)
{
    Q_UNUSED(preview);   // the finished workbook is always shown
    gTitulo = titulo1;
    gTitulo2 = titulo2;
    gFila = 1;
    const int cols = grilla.Cols();
    std::vector<bool> visible(size_t(std::max(cols, 0)));
    // The placeholder makes list position equal sheet column, as FormateaRangoExcel expects. With
    // three visible columns the lists hold four elements, m is 4 and the header covers columns 1
    // to 3.
    QStringList titulos{QString()};
    std::vector<int> anchos{0};
    for (int c = 0; c < cols; ++c) {
        const int w = grilla.ColWidth(c);
        visible[size_t(c)] = w > 50 || w == -1;
        if (visible[size_t(c)]) {
            titulos << grilla.TextArray(c);
            anchos.push_back(w);
        }
    }
    int hojas = 0;
    if (NuevoLibroExcel(hojas) != 0)
        return;
    int m = int(titulos.size());
    FormateaRangoExcel(m, titulos, anchos);
    const int h = int(gFila);
    LibroXlsx& x = *gExcel;
    // These are sheet columns, counted over the visible ones only. The formats must be set before
    // the rows are written, because the date branch below asks formatoDeColumna.
    for (int col : {columnaFecha1, columnaFecha2, columnaFecha3})
        if (col > 0)
            x.formatoColumna(col, QStringLiteral("d/m/yyyy;@"));

    avisoInicio(kTitulo, false);
    const int filas = grilla.Rows();
    for (int r = 1; r < filas; ++r) {
        int k = 0;
        const QString avance = QStringLiteral("%1 de %2").arg(r).arg(filas - 1);
        for (int c = 0; c < cols; ++c) {
            cede();
            // The answer is ignored because this export is announced as not cancelable.
            avisoMostrar(avance);
            if (!visible[size_t(c)])
                continue;
            ++k;
            const ValorCelda v = InterpretaTextoGrilla(grilla.TextMatrix(r, c));
            switch (v.tipo) {
            case ValorCelda::Numero:
                // Grid row 0 is the header already written at h, so grid row r belongs at h + r:
                // with the header on 3, grid row 1 goes to sheet row 4.
                x.numero(h + r, k, v.numero);
                break;
            case ValorCelda::Fecha: {
                FormatoCelda f;
                // Only a column without its own format gets one chosen per cell, with the time
                // shown when it is not midnight.
                if (x.formatoDeColumna(k).isEmpty())
                    f.numero = v.fecha.time() == QTime(0, 0) ? kFormatoFecha : kFormatoFechaHora;
                x.fecha(h + r, k, v.fecha, f);
                break;
            }
            case ValorCelda::Texto:
                if (!v.texto.isEmpty())
                    x.texto(h + r, k, v.texto);
                break;
            }
        }
    }
    avisoCerrar();
    // The path has to be taken before gExcel is released; an empty one means the file could not be
    // written.
    const QString ruta = x.Cierra();
    gExcel.reset();
    if (ruta.isEmpty())
        operador().msgBox(QStringLiteral("No se pudo escribir el libro de Excel en la carpeta temporal."),
                          Msg::Exclamation, QStringLiteral("Aviso al operador"));
    else
        AbreLibroExcel(ruta, true);
}

void ExportarExcelPorRS(QString& sentencia, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                        const QString& ElNombre, QWidget* PicMsg, int cantHojas, const QString& CamposTotaliza)
{
    Q_UNUSED(cantHojas);
    // The earlier file is removed before the query runs, so this happens even when the query then
    // gives no rows and nothing new is written.
    if (!ElNombre.isEmpty() && ModGlobal::ExisteArchivo(ElNombre))
        QFile::remove(QString(ElNombre).remove(QLatin1Char('"')));
    gTitulo = ElTitulo;
    gTitulo2 = ElTitulo1;

    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    if (rs.BOF())
        return;

    // Fields exported, in order; a field named "ID" is left out.
    gFila = 1;
    // Maps sheet columns to record fields: for ID, Nombre, Importe it holds {1, 2}, which become
    // columns 1 and 2.
    std::vector<int> campos;
    QStringList titulos{QString()};
    std::vector<int> anchos{0};
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const AdoField& f = rs.Fields(i);
        if (f.Name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        campos.push_back(i);
        titulos << f.Name;
        // The floor of 500 gives narrow fields at least about 5.6 characters after the division by
        // 90.
        anchos.push_back(std::max(f.DefinedSize, 500));
    }
    int hojas = 0;
    if (NuevoLibroExcel(hojas) != 0)
        return;
    int m = int(titulos.size());
    FormateaRangoExcel(m, titulos, anchos);
    const int h = int(gFila);

    // Only the busy window can cancel. With PicMsg the loop ends at the last record.
    if (!PicMsg) {
        cede();
        avisoInicio(kTitulo, true);
    }
    const long total = rs.RecordCount();
    bool cancelado = false;
    bool huboFechas = false;
    // Last sheet row written so far, starting at the header. Each record goes to f + 1, and after
    // the loop f is the last data row, which the totals rely on.
    int f = h;
    long leidos = 0;
    while (!rs.EOF_() && !cancelado) {
        ++leidos;
        const QString avance = QStringLiteral("%1 de %2").arg(leidos).arg(total);
        if (PicMsg && aviso().dibujaProgreso) {
            const long pos = rs.AbsolutePosition();
            // Record 250 of 1000 draws 25 percent. A count of zero or less draws 0 and avoids the
            // division.
            aviso().dibujaProgreso(PicMsg, total > 0 ? double(pos) * 100.0 / double(total) : 0.0, 255,
                                   QStringLiteral("%1 Leidos: %2 DE %3 Avance: ").arg(ElTitulo).arg(pos).arg(total));
        }
        // Shading follows the sheet row, not the record: odd rows are shaded. With the header on
        // row 1 the first record, on row 2, is plain; with it on row 2 the first is shaded.
        const int relleno = (f + 1) % 2 == 1 ? kRellenoSombra : 0;
        // The busy notice (and its cancel button) is told once per row: a
        // cancelled export stops between rows, never halfway through one.
        cede();
        if (!PicMsg && avisoMostrar(avance)) {
            cancelado = true;
            break;
        }
        int k = 0;
        for (int j : campos) {
            ++k;
            if (escribeCampo(rs.Fields(j), f + 1, k, relleno))
                huboFechas = true;
        }
        ++f;
        rs.MoveNext();
    }

    if (!cancelado && !CamposTotaliza.isEmpty()) {
        FormatoCelda negrita;
        negrita.negrita = true;
        // Names must equal the field name exactly, case included, and blanks around a comma are
        // not trimmed. A name that matches no exported field is ignored.
        for (const QString& nombre : CamposTotaliza.split(QLatin1Char(','))) {
            for (size_t c = 0; c < campos.size(); ++c) {
                if (rs.Fields(campos[c]).Name != nombre)
                    continue;
                const QString l = LetraColumna(int(c));
                // With the header on row 3 and two records, f is 5, so the second exported field
                // gets =SUM(B4:B5) on row 6.
                gExcel->formula(f + 1, int(c) + 1,
                                QStringLiteral("=SUM(%1%2:%1%3)").arg(l).arg(h + 1).arg(f), negrita);
            }
        }
    }

    if (!PicMsg)
        avisoCerrar();
    // Spreadsheets show a date wider than its column as number signs, and the widths set with the
    // header do not consider the dates.
    if (huboFechas)
        gExcel->ajustaColumnas();
    // Ownership moves to a local, so gExcel is already empty during the messages below and each
    // return path frees the workbook. A cancelled export also comes through here: its complete
    // rows are saved or opened, without totals.
    std::unique_ptr<LibroXlsx> libro = std::move(gExcel);
    if (!ElNombre.isEmpty()) {
        if (!libro->Guarda(ElNombre)) {
            operador().msgBox(QStringLiteral("No se pudo guardar el libro de Excel en\n%1").arg(ElNombre),
                              Msg::Exclamation, QStringLiteral("Aviso al operador"));
            return;
        }
        if (Preview)
            AbreLibroExcel(ElNombre, false);
        return;
    }
    const QString ruta = libro->Cierra();
    if (ruta.isEmpty())
        operador().msgBox(QStringLiteral("No se pudo escribir el libro de Excel en la carpeta temporal."),
                          Msg::Exclamation, QStringLiteral("Aviso al operador"));
    else
        AbreLibroExcel(ruta, true);
}

// The result speaks only of opening: it is false even when the operator has saved a copy.
bool AbreLibroExcel(const QString& ruta, bool temporal)
{
    if (operador().openExternal(ruta))
        return true;
    const QString aviso = QStringLiteral("Aviso al operador");
    const QString texto = QStringLiteral("No hay un programa que abra el libro de Excel.\nEl libro quedó guardado en:\n")
                          + QDir::toNativeSeparators(ruta);
    if (!temporal) {
        operador().msgBox(texto, Msg::Information, aviso);
        return false;
    }
    if (operador().msgBox(texto + QStringLiteral("\n\n¿Desea guardarlo en otra carpeta?"), Msg::YesNo | Msg::Question,
                          aviso)
        != Msg::Yes)
        return false;
    const QString destino = operador().saveFileName(QStringLiteral("Guardar libro de Excel"),
                                                    QStringLiteral("Libro de Excel|*.xlsx"),
                                                    QFileInfo(ruta).fileName());
    if (destino.isEmpty())
        return false;
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    QFile::remove(destino);
    if (!QFile::copy(ruta, destino))
        operador().msgBox(QStringLiteral("No se pudo guardar el libro de Excel en\n%1").arg(QDir::toNativeSeparators(destino)),
                          Msg::Exclamation, aviso);
    return false;
}

QString LetraColumnaExcel(int indice)
{
    return indice >= 0 && indice < 52 ? LetraColumna(indice) : QString();
}

// Letters come from the right in a base 26 without a zero, hence the n - 1 in both steps. Index 27
// starts at n = 28: 27 % 26 gives "B", 27 / 26 leaves 1, which gives "A", so "AB". A negative
// index gives an empty text.
QString LetraColumna(int indice)
{
    QString s;
    for (int n = indice + 1; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

}  // namespace ModExportarExcel
