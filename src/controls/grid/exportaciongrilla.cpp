/*
 * Writes the rows of a query to an Excel workbook, with shaded alternate rows, a format chosen per
 * value and sum formulas under the requested fields. Exporta drives the work: it opens the
 * recordset, has ModExportarExcel create the book and its header, and passes each field value
 * through ReglaCelda, whose Celda says what kind of cell to write. The book sits in the global
 * gExcel while it is filled, then is moved out and either saved under the given name or written to
 * a temporary file and opened.
 */
#include "controls/grid/exportaciongrilla.h"

#include <QFile>

#include "core/modglobal_archivos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "ui/libroxlsx.h"
#include "ui/modexportarexcel.h"

namespace ExportacionGrilla {

namespace {

const QString kMoneda = QStringLiteral("#,##0.00");
const QString kTexto = QStringLiteral("@");
const QString kDia = QStringLiteral("dd/mm/yyyy");
const QString kHora = QStringLiteral("hh:mm:ss");
const QString kDiaYHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");
constexpr int kSombra = 15;   // light grey of the classic palette

// Goes by the stored type, not the content: a QString holding "12" is not a number here, and
// neither is a bool.
bool esNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The value as a number: numbers as they are, texts in the database's own
// form first ("1234.50"), then in the regional one.
double comoNumero(const QVariant& v)
{
    if (esNumero(v))
        return v.toDouble();
    const QString t = v.toString().trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? d : Vb::regionalToDouble(t);
}

// Decides whether ReglaCelda treats the value as a non-zero one, written by its field type, or
// goes on to try it as a date. Texts are read as a plain number first and then as a regional
// amount.
bool leeNoCero(const QVariant& v, const QString& texto)
{
    if (esNumero(v))
        return v.toDouble() != 0;
    bool ok = false;
    if (const double d = texto.toDouble(&ok); ok)
        return d != 0;
    try {
        return !Utilidades::TextoACur(texto).isZero();
    } catch (const std::exception&) {
        return true;   // a number beyond the money range
    }
}

// A date value, or a text that reads as a date or as a bare time.
bool leeFecha(const QVariant& v, QDateTime* fecha, bool* soloHora)
{
    *soloHora = false;
    const int t = v.typeId();
    if (t == QMetaType::QDateTime || t == QMetaType::QDate) {
        *fecha = v.toDateTime();
        return fecha->isValid();
    }
    // A bare time needs a day to fit in a QDateTime. It gets 1899-12-30, day zero of OLE dates,
    // which is also the day ReglaCelda checks to recognise a time.
    if (t == QMetaType::QTime) {
        *fecha = QDateTime(QDate(1899, 12, 30), v.toTime());
        *soloHora = fecha->isValid();
        return *soloHora;
    }
    if (t != QMetaType::QString)
        return false;
    const QString s = v.toString().trimmed();
    if (s.isEmpty())
        return false;
    *fecha = ModGlobal::LeeFechaRegional(s);
    if (fecha->isValid())
        return true;
    // The whole text has to match the form, so "8:30" fails the first and is read by the second.
    for (const char* forma : {"H:mm:ss", "H:mm"}) {
        const QTime h = QTime::fromString(s, QLatin1String(forma));
        if (h.isValid()) {
            *fecha = QDateTime(QDate(1899, 12, 30), h);
            *soloHora = true;
            return true;
        }
    }
    return false;
}

}  // namespace

// The order of the tests decides the cell: null gives an untouched Celda, a non-zero value goes by
// the ADO type of its field, then come dates and times, and last the zeros and remaining texts.
// formatoColumna is filled in for dates and times alone.
Celda ReglaCelda(const QString& campo, int tipoAdo, const QVariant& v)
{
    Celda c;
    if (!v.isValid() || v.isNull())
        return c;
    const QString texto = Vb::trimBlanks(Utilidades::ValorCampoTexto(v));
    const bool fechaValor = v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate
                            || v.typeId() == QMetaType::QTime;
    // Date and time values are kept out so that they reach the date branch below, whatever their
    // text reads as.
    if (!fechaValor && !texto.isEmpty() && leeNoCero(v, texto)) {
        if (tipoAdo == AdoType::Integer) {
            c.tipo = Celda::Numero;
            c.numero = comoNumero(v);
        } else if (tipoAdo == AdoType::Numeric || tipoAdo == AdoType::Currency) {
            c.tipo = Celda::Numero;
            c.numero = comoNumero(v);
            c.formato = kMoneda;
        } else {
            // Any other field type is written as text, so a code such as "00123", which reads as
            // 123 and not as zero, keeps its leading zeros.
            c.tipo = Celda::Texto;
            c.texto = texto;
            c.formato = kTexto;
        }
        return c;
    }
    QDateTime f;
    bool soloHora = false;
    if (leeFecha(v, &f, &soloHora)) {
        const QTime h = f.time();
        // Tested first, so this field keeps its day and drops the time even where the branches
        // below would show it.
        if (campo.compare(QLatin1String("FhUltimoCosto"), Qt::CaseInsensitive) == 0) {
            c.tipo = Celda::Fecha;
            c.fecha = QDateTime(f.date(), QTime(0, 0));
            c.formato = c.formatoColumna = kDia;
        } else if (soloHora || f.date() == QDate(1899, 12, 30)) {
            c.tipo = Celda::Hora;
            // Excel holds a time as a fraction of a day: 06:00 is 21600000 / 86400000 = 0.25.
            c.numero = double(h.msecsSinceStartOfDay()) / 86400000.0;
            c.formato = c.formatoColumna = kHora;
        } else if (h != QTime(0, 0)) {
            // the day stays with its time
            c.tipo = Celda::Fecha;
            c.fecha = f;
            c.formato = c.formatoColumna = kDiaYHora;
        } else {
            c.tipo = Celda::Fecha;
            c.fecha = f;
            c.formato = c.formatoColumna = kDia;
        }
        return c;
    }
    if (texto.isEmpty())
        return c;
    // A numeric value that gets here is zero. It is written as a number without the money format
    // that non-zero amounts receive.
    if (esNumero(v)) {
        c.tipo = Celda::Numero;
        c.numero = 0;
        return c;
    }
    c.tipo = Celda::Texto;
    c.texto = texto;
    return c;
}

// Returns positions in the recordset. Exporta writes the k-th of them (from 0) to sheet column k +
// 1, so a skipped ID leaves no gap.
std::vector<int> CamposExportados(AdoRecordset& rs)
{
    std::vector<int> r;
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
            r.push_back(i);
    return r;
}

// Returns SinFilas when the query does not open or has no rows, NoEscrita when the book cannot be
// created or written, and otherwise Completa or Cancelada. ruta may be null and is set once the
// file has been written. The functions in avance and titulos may be empty; a field without a title
// from titulos shows its own name.
Resultado Exporta(DB_Dll& db, QString& sql, bool preview, const QString& titulo, const QString& titulo1,
                  const QString& nombre, const QString& camposTotaliza, Avance& avance, QString* ruta,
                  const std::function<QString(const QString&)>& titulos)
{
    namespace X = ModExportarExcel;
    // Done before the query runs, so an earlier file of that name is removed even when there turn
    // out to be no rows, and in a preview too.
    if (!nombre.isEmpty() && ModGlobal::ExisteArchivo(nombre))
        QFile::remove(QString(nombre).remove(QLatin1Char('"')));
    X::gTitulo = titulo;
    X::gTitulo2 = titulo1;

    AdoRecordset rs;
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return Resultado::SinFilas;
    }

    // the header and the widths by the exported fields
    X::gFila = 1;
    const std::vector<int> campos = CamposExportados(rs);
    // Both lists start with a filler so that an index equals the sheet column, counted from 1. m
    // is therefore one more than the number of fields.
    QStringList nombres{QString()};
    std::vector<int> anchos{0};
    for (int j : campos) {
        const AdoField& f = rs.Fields(j);
        QString t = titulos ? titulos(f.Name) : QString();
        nombres << (t.isEmpty() ? f.Name : t);
        anchos.push_back(std::max(f.DefinedSize, 500));
    }
    int hojas = 2;
    if (X::NuevoLibroExcel(hojas) != 0)
        return Resultado::NoEscrita;
    int m = int(nombres.size());
    X::FormateaRangoExcel(m, nombres, anchos);
    LibroXlsx& x = *X::gExcel;
    // Read once the header is laid out: the data starts on the row below, and so do the sums.
    const int encabezado = int(X::gFila);

    if (avance.inicio)
        avance.inicio();
    const long total = rs.RecordCount();
    // A record count of zero or less reports 0 percent instead of dividing by it.
    auto dibuja = [&](long pos) {
        if (avance.progreso)
            avance.progreso(total > 0 ? double(pos) * 100.0 / double(total) : 0.0,
                            titulo + QStringLiteral(" Leidos: ") + QString::number(pos) + QStringLiteral(" DE ")
                                + QString::number(total) + QStringLiteral(" Avance: "));
    };
    bool cancelada = false;
    bool huboFechas = false;
    int r = encabezado;
    while (!rs.EOF_() && !cancelada) {
        const long pos = rs.AbsolutePosition();
        const int fila = r + 1;
        FormatoCelda base;
        base.relleno = fila % 2 == 1 ? kSombra : 0;
        for (size_t k = 0; k < campos.size(); ++k) {
            dibuja(pos);
            // Asked before each cell, so cancelling can leave a row half filled; r does not count
            // that row.
            if (avance.cancelado && avance.cancelado()) {
                if (avance.progreso)
                    avance.progreso(total > 0 ? double(pos) * 100.0 / double(total) : 0.0,
                                    titulo + QStringLiteral(" *** CANCELADO *** "));
                cancelada = true;
                break;
            }
            AdoField& campo = rs.Fields(campos[k]);
            const Celda c = ReglaCelda(campo.Name, campo.Type, campo.Value());
            const int col = int(k) + 1;
            FormatoCelda fmt = base;
            fmt.numero = c.formato;
            if (!c.formatoColumna.isEmpty())
                x.formatoColumna(col, c.formatoColumna);
            switch (c.tipo) {
            case Celda::Vacia:
                x.vacia(fila, col, fmt);
                break;
            case Celda::Numero:
            case Celda::Hora:
                x.numero(fila, col, c.numero, fmt);
                break;
            case Celda::Texto:
                x.texto(fila, col, c.texto, fmt);
                break;
            case Celda::Fecha:
                x.fecha(fila, col, c.fecha, fmt);
                break;
            }
            huboFechas = huboFechas || c.esFecha();
            dibuja(pos);
        }
        if (cancelada)
            break;
        ++r;
        rs.MoveNext();
    }

    if (!cancelada && r > encabezado) {
        // sums from the first data row to the last
        FormatoCelda negrita;
        negrita.negrita = true;
        for (const QString& n : camposTotaliza.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString buscado = n.trimmed();
            for (size_t k = 0; k < campos.size(); ++k) {
                if (rs.Fields(campos[k]).Name.compare(buscado, Qt::CaseInsensitive) != 0)
                    continue;
                // The letter is asked for with k counted from 0, the cell with k + 1. With the
                // header on row 3 and two data rows, r is 5 and row 6 gets the sum of rows 4 to 5.
                const QString l = X::LetraColumna(int(k));
                x.formula(r + 1, int(k) + 1,
                          QStringLiteral("=SUM(%1%2:%1%3)").arg(l).arg(encabezado + 1).arg(r), negrita);
            }
        }
    }
    db.CierraRecordset(rs);
    if (huboFechas)
        x.ajustaColumnas();

    // Moving the book out leaves gExcel null and makes this function its owner, so it is freed at
    // whichever return follows.
    std::unique_ptr<LibroXlsx> libro = std::move(X::gExcel);
    // A cancelled export is still saved or opened with what was written, but without sums; the
    // result tells it apart.
    const Resultado hecho = cancelada ? Resultado::Cancelada : Resultado::Completa;
    if (!preview && !nombre.isEmpty()) {
        if (!libro->Guarda(nombre)) {
            operador().msgBox(QStringLiteral("No se pudo guardar el libro de Excel en\n%1").arg(nombre),
                              Msg::Exclamation, QStringLiteral("Aviso al operador"));
            return Resultado::NoEscrita;
        }
        if (ruta)
            *ruta = nombre;
        return hecho;
    }
    // Reached for a preview or when no name was given. An empty path means that the temporary file
    // could not be written.
    const QString temporal = libro->Cierra();
    if (temporal.isEmpty()) {
        operador().msgBox(QStringLiteral("No se pudo escribir el libro de Excel en la carpeta temporal."),
                          Msg::Exclamation, QStringLiteral("Aviso al operador"));
        return Resultado::NoEscrita;
    }
    if (ruta)
        *ruta = temporal;
    ModExportarExcel::AbreLibroExcel(temporal, true);
    return hecho;
}

}  // namespace ExportacionGrilla
