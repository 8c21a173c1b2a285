#include "sheet/grabahtml.h"

#include <QDir>

#include "platform/cp1252.h"
#include "platform/grilla.h"

using namespace Qt::StringLiterals;

namespace {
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
    for (int c = 0; c < cols; ++c)
        l << u"<TH bgcolor = \"yellow\">"_s + EspaciosHtml(6) + escapa(g.TextMatrix(0, c).trimmed()) + EspaciosHtml(6);
    for (int r = 1; r < g.Rows(); ++r) {
        QString fila = u"<TR> "_s;
        for (int c = 0; c < cols; ++c) {
            const QString t = g.TextMatrix(r, c).trimmed();
            fila += u"<TD>"_s + (t.isEmpty() ? u"&nbsp"_s : escapa(t));
        }
        l << fila;
    }
    l << u"</TABLE>"_s << u"</BODY>"_s << u"</HTML>"_s;
    return l;
}

bool GrabaHtml::Graba(const QString& ruta, GrillaTexto& g, const QString& titulo, const QString& carpeta,
                      QString* error)
{
    const bool ok = Cp1252::writeLines(ruta, Lineas(g, titulo, carpeta));
    if (!ok && error)
        *error = u"No se pudo grabar el archivo "_s + ruta;
    if (g.Rows() > 1 && g.Cols() > 0) {
        g.setRow(g.Rows() - 1);
        g.setCol(g.Cols() - 1);
    }
    return ok;
}

QString GrabaHtml::NombreXls(const QString& ruta)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    const qsizetype punto = ruta.lastIndexOf(u'.');
    return (punto > barra ? ruta.left(punto) : ruta) + u".xls"_s;
}
