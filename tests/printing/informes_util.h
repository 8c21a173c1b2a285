#pragma once
// Reading back the PDFs of the report engine: their text (pdftotext -layout)
// and their images (pdfimages -list).

#include <QProcess>
#include <QString>
#include <QStringList>

namespace informestest {

inline QString salida(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<%1 no terminó>").arg(programa);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString textoPdf(const QString& pdf)
{
    return salida(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Pages of a PDF's text (pdftotext ends every page with a form feed).
inline QStringList paginasPdf(const QString& pdf)
{
    QStringList p = textoPdf(pdf).split(u'\f');
    if (!p.isEmpty() && p.last().trimmed().isEmpty())
        p.removeLast();
    return p;
}

// Number of images drawn in a PDF.
inline int imagenesPdf(const QString& pdf)
{
    const QStringList lineas = salida(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(u'\n', Qt::SkipEmptyParts);
    return std::max(0, int(lineas.size()) - 2);   // two heading lines
}

}  // namespace informestest
