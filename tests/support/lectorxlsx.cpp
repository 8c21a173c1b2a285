/*
 * Unpacks the XML parts of a workbook with minizip and turns one sheet into a table of cells by
 * reference. The constructor does all the reading: it loads the parts into memory, closes the
 * file, then parses shared strings and styles before the sheet, because cells point into both by
 * index. The other methods only look up what was stored, so the object needs no file afterwards.
 * ok() stays false when the file cannot be opened or the sheet part is absent or empty.
 */
#include "lectorxlsx.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>
#include <minizip/unzip.h>
#include <vector>

namespace {

// An entry that is missing or cannot be opened gives an empty array, the same as an empty entry.
QByteArray leeEntrada(unzFile z, const char* nombre)
{
    QByteArray r;
    if (unzLocateFile(z, nombre, 0) != UNZ_OK || unzOpenCurrentFile(z) != UNZ_OK)
        return r;
    char buf[65536];
    int n;
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0)
        r.append(buf, n);
    unzCloseCurrentFile(z);
    return r;
}

// Built-in format ids usually have no code of their own in styles.xml, so the codes are spelled
// out here. An id outside the list comes back as "builtin:N", which still tells it apart in a
// test.
QString formatoIncorporado(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 14: return QStringLiteral("m/d/yyyy");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("builtin:%1").arg(id);
    }
}

// "FF0000FF" -> "0000FF"
QString rgb(const QString& argb) { return argb.size() == 8 ? argb.mid(2).toUpper() : argb.toUpper(); }

// Letters count in base 26 with digits 1 to 26 and no zero: in "AB12", A gives 1, B gives 1 * 26 +
// 2 = 28, and the rest is row 12.
void refACoord(const QString& ref, int& fila, int& col)
{
    col = 0;
    int i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    fila = ref.mid(i).toInt();
}

struct Fuente {
    bool negrita = false;
    QString color;
    double tamano = 0;
};
struct Xf {
    int numFmt = 0, fuente = 0, relleno = 0;
};

}  // namespace

LectorXlsx::LectorXlsx(const QString& ruta, int hoja)
{
    unzFile z = unzOpen(QFile::encodeName(ruta).constData());
    if (!z)
        return;
    const QByteArray wb = leeEntrada(z, "xl/workbook.xml");
    const QByteArray ss = leeEntrada(z, "xl/sharedStrings.xml");
    const QByteArray st = leeEntrada(z, "xl/styles.xml");
    const QByteArray sh = leeEntrada(z, QStringLiteral("xl/worksheets/sheet%1.xml").arg(hoja).toUtf8().constData());
    unzClose(z);
    // The sheet is the only part required; without styles the cells fall back to "General".
    if (sh.isEmpty())
        return;

    for (QXmlStreamReader r(wb); !r.atEnd();)
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("sheet"))
            ++hojas_;

    // The position in this list is the index that cells of type "s" carry, so every `si` must add
    // one entry, even an empty one.
    QStringList cadenas;
    {
        QXmlStreamReader r(ss);
        QString actual;
        bool dentro = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                actual.clear();
                dentro = true;
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && dentro) {
                // A text with mixed formatting is split over several `t` elements; they are joined
                // into one.
                actual += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                cadenas << actual;
                dentro = false;
            }
        }
    }

    QHash<int, QString> numFmts;
    std::vector<Fuente> fuentes;
    std::vector<QString> rellenos;
    std::vector<Xf> xfs;
    {
        QXmlStreamReader r(st);
        // Tracks the section being read, because the same element names occur in several. Cells
        // index `cellXfs`, so the `xf` entries of `cellStyleXfs` must not be collected.
        enum { Nada, Fuentes, Rellenos, CellXfs } zona = Nada;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const auto n = r.name();
                const auto a = r.attributes();
                if (n == QLatin1String("numFmt"))
                    numFmts.insert(a.value("numFmtId").toInt(), a.value("formatCode").toString());
                else if (n == QLatin1String("fonts"))
                    zona = Fuentes;
                else if (n == QLatin1String("fills"))
                    zona = Rellenos;
                else if (n == QLatin1String("cellXfs"))
                    zona = CellXfs;
                else if (n == QLatin1String("cellStyleXfs"))
                    zona = Nada;
                else if (zona == Fuentes && n == QLatin1String("font"))
                    fuentes.emplace_back();
                else if (zona == Fuentes && n == QLatin1String("b") && !fuentes.empty())
                    fuentes.back().negrita = true;
                else if (zona == Fuentes && n == QLatin1String("sz") && !fuentes.empty())
                    fuentes.back().tamano = a.value("val").toDouble();
                else if (zona == Fuentes && n == QLatin1String("color") && !fuentes.empty() && a.hasAttribute("rgb"))
                    fuentes.back().color = rgb(a.value("rgb").toString());
                else if (zona == Rellenos && n == QLatin1String("fill"))
                    rellenos.emplace_back();
                else if (zona == Rellenos && n == QLatin1String("fgColor") && !rellenos.empty() && a.hasAttribute("rgb"))
                    rellenos.back() = rgb(a.value("rgb").toString());
                else if (zona == CellXfs && n == QLatin1String("xf"))
                    xfs.push_back({a.value("numFmtId").toInt(), a.value("fontId").toInt(), a.value("fillId").toInt()});
            } else if (r.isEndElement()) {
                // Leaving the section keeps later `font` and `fill` elements, such as those of
                // conditional formats, from being added to the lists.
                const auto n = r.name();
                if (n == QLatin1String("fonts") || n == QLatin1String("fills") || n == QLatin1String("cellXfs"))
                    zona = Nada;
            }
        }
    }

    QXmlStreamReader r(sh);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("col")) {
            const auto a = r.attributes();
            // One `col` element can cover a range: min 2, max 4 sets the width of columns 2, 3 and
            // 4.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                anchos_.insert(c, a.value("width").toDouble());
            continue;
        }
        if (r.name() != QLatin1String("c"))
            continue;
        const auto a = r.attributes();
        const QString ref = a.value("r").toString();
        const QString t = a.value("t").toString();
        // A cell without the attribute gets 0, the first format.
        const int s = a.value("s").toInt();
        CeldaXlsx c;
        if (s >= 0 && s < int(xfs.size())) {
            const Xf& x = xfs[size_t(s)];
            // A code defined in the workbook wins over the built-in one of the same id.
            c.formato = numFmts.contains(x.numFmt) ? numFmts.value(x.numFmt) : formatoIncorporado(x.numFmt);
            if (x.fuente < int(fuentes.size())) {
                c.negrita = fuentes[size_t(x.fuente)].negrita;
                c.colorFuente = fuentes[size_t(x.fuente)].color;
                c.tamano = fuentes[size_t(x.fuente)].tamano;
            }
            if (x.relleno < int(rellenos.size()))
                c.relleno = rellenos[size_t(x.relleno)];
        } else {
            c.formato = QStringLiteral("General");
        }
        QString v;
        bool hayValor = false;
        // Walks the children of the cell until its end tag. Each branch must consume its child
        // whole, or the loop would stop at that child's end tag instead.
        while (r.readNextStartElement()) {
            if (r.name() == QLatin1String("v")) {
                v = r.readElementText();
                hayValor = true;
            } else if (r.name() == QLatin1String("f")) {
                c.formula = r.readElementText();
            } else if (r.name() == QLatin1String("is")) {
                while (r.readNextStartElement())
                    if (r.name() == QLatin1String("t")) {
                        v += r.readElementText();
                        hayValor = true;
                    } else {
                        r.skipCurrentElement();
                    }
            } else {
                r.skipCurrentElement();
            }
        }
        // Tested before the type attribute, so a formula is reported as one whatever its result;
        // `valor` then holds the stored result as plain text.
        if (!c.formula.isEmpty()) {
            c.tipo = CeldaXlsx::Formula;
            c.valor = v;
        } else if (t == QLatin1String("s")) {
            c.tipo = CeldaXlsx::Texto;
            // Here `v` is an index into the shared strings; one out of range gives an empty text.
            c.valor = cadenas.value(v.toInt());
        } else if (t == QLatin1String("str") || t == QLatin1String("inlineStr")) {
            c.tipo = CeldaXlsx::Texto;
            c.valor = v;
        } else if (t == QLatin1String("b")) {
            c.tipo = CeldaXlsx::Logico;
            c.valor = v == QLatin1String("1");
        } else if (hayValor) {
            c.tipo = CeldaXlsx::Numero;
            c.valor = v.toDouble();
        } else {
            // A cell can be in the file for its format alone. It is Vacia, while a cell absent
            // from the file is Ninguna.
            c.tipo = CeldaXlsx::Vacia;
        }
        int fila, col;
        refACoord(ref, fila, col);
        // Cells without a value count too, so the last row and column may lie beyond the last
        // data.
        ultimaFila_ = std::max(ultimaFila_, fila);
        ultimaCol_ = std::max(ultimaCol_, col);
        celdas_.insert(ref, c);
    }
    ok_ = true;
}

CeldaXlsx LectorXlsx::celda(const QString& ref) const { return celdas_.value(ref); }

CeldaXlsx LectorXlsx::celda(int fila, int col) const
{
    QString letras;
    // The reverse of refACoord: 28 gives 27 % 26 = 1, a B, then 27 / 26 = 1, an A in front, so
    // "AB". The minus one is there because no letter stands for zero.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return celda(letras + QString::number(fila));
}

double LectorXlsx::ancho(int col) const { return anchos_.value(col, -1); }

QDateTime LectorXlsx::fecha(double serie)
{
    // With this base, serial 61 is 1 March 1900, as in spreadsheets, which count a 29 February
    // 1900. The fraction is the time of day, so 61.5 is noon; the added 0.5 rounds to the nearest
    // millisecond.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return base.addMSecs(qint64(serie * 86400000.0 + 0.5));
}
