/*
 * Exports a text grid as an HTML table stored under an .xls name. Exporta drives the whole run: it
 * asks for a file name, has NombreXls set the extension, has Graba write the lines that Lineas
 * builds, and then offers to open the result. Row 0 of the grid supplies the headings and the
 * remaining rows the data.
 */
#include "sheet/grabahtml.h"

#include <QDir>

#include "platform/cp1252.h"
#include "platform/dialogo.h"
#include "platform/grilla.h"
#include "platform/operador.h"
#include "platform/sistema.h"

using namespace Qt::StringLiterals;

namespace {
// Works one character at a time, so the & of an inserted entity is not escaped again: "a<b"
// becomes "a&lt;b".
QString escapa(const QString& t)
{
    QString r;
    r.reserve(t.size());
    for (const QChar c : t) {
        if (c == u'&')
            r += u"&amp;"_s;
        else if (c == u'<')
            r += u"&lt;"_s;
        else if (c == u'>')
            r += u"&gt;"_s;
        else
            r += c;
    }
    return r;
}
}  // namespace

// A zero or negative n gives an empty text.
QString GrabaHtml::EspaciosHtml(int n)
{
    return u"&nbsp;"_s.repeated(std::max(0, n));
}

QStringList GrabaHtml::Lineas(const GrillaTexto& g, const QString& titulo, const QString& carpeta)
{
    QStringList l{u"<html>"_s,
                  QString(),
                  u"</head>"_s,
                  QString(),
                  u"<body background=\""_s + escapa(QDir(carpeta).filePath(u"stone.jpg"_s)) + u"\" text=\"navy\">"_s,
                  u"<br>"_s,
                  u"<H1 ALIGN = CENTER>"_s + escapa(titulo) + u"</H1>"_s,
                  u"<HR>"_s,
                  u"<br>"_s,
                  u"<br>"_s,
                  u"<TABLE Border=2 ALIGN = CENTER>"_s,
                  u"<TR>"_s};
    const int cols = g.Cols();
    // The padding is added outside escapa, which would otherwise turn its & into visible text.
    for (int c = 0; c < cols; ++c)
        l << u"<TH bgcolor = \"yellow\">"_s + EspaciosHtml(6) + escapa(g.TextMatrix(0, c).trimmed()) + EspaciosHtml(6);
    for (int r = 1; r < g.Rows(); ++r) {
        QString fila = u"<TR> "_s;
        for (int c = 0; c < cols; ++c) {
            // as the grid shows it: an amount rounded as on screen
            const QString t = g.TextoMostrado(r, c).trimmed();
            fila += u"<TD>"_s + (t.isEmpty() ? u"&nbsp"_s : escapa(t));
        }
        l << fila;
    }
    l << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return l;
}

// Fills error only when the write fails and the caller passed a pointer.
bool GrabaHtml::Graba(const QString& ruta, GrillaTexto& g, const QString& titulo, const QString& carpeta,
                      QString* error)
{
    const bool ok = Cp1252::writeLines(ruta, Lineas(g, titulo, carpeta));
    if (!ok && error)
        *error = u"No se pudo grabar el archivo "_s + ruta;
    // Written or not, the grid's current cell ends on the last one: 5 rows by 3 columns leave row
    // 4, column 2. A grid with headings only keeps its position.
    if (g.Rows() > 1 && g.Cols() > 0) {
        g.setRow(g.Rows() - 1);
        g.setCol(g.Cols() - 1);
    }
    return ok;
}

QString GrabaHtml::NombreXls(const QString& ruta)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    // A dot counts as an extension only after the last separator: "lista.csv" becomes "lista.xls",
    // while "v1.2/lista" becomes "v1.2/lista.xls".
    const qsizetype punto = ruta.lastIndexOf(u'.');
    return (punto > barra ? ruta.left(punto) : ruta) + u".xls"_s;
}

void GrabaHtml::Exporta(GrillaTexto& g, const QString& titulo)
{
    Dialogo d;
    d.Filtro = u"Ingrese un nombre|*.xls"_s;
    d.Titulo = u"Buscar Archivos"_s;
    d.MuestraGuardar();
    if (d.Cancelado || d.NombreArchivo.isEmpty())
        return;
    const QString ruta = NombreXls(d.NombreArchivo);
    QString error;
    if (!Graba(ruta, g, titulo, Sistema::CarpetaEjecutable(), &error)) {
        operador().msgBox(error, int(Msg::OkOnly) | Msg::Critical, u"Atención"_s);
        return;
    }
    // The file is opened only after a Yes, and the last message appears only if that opening
    // fails.
    if (operador().msgBox(u"Se ha creado la planilla: "_s + ruta + u"\n-Desea abrirla ahora?"_s,
                          int(Msg::Question) | Msg::YesNo, u"Atención"_s)
            == Msg::Yes
        && !Sistema::Ejecuta(u"open"_s, ruta))
        operador().msgBox(u"No se pudo abrir la planilla: ningún programa la abre en este equipo.\n"_s + ruta,
                          int(Msg::OkOnly) | Msg::Exclamation, u"Atención"_s);
}
