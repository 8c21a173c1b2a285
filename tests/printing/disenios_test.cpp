// The layouts that ship with the program fit their pages: every element
// inside the printable width of its page, and every fixed text (a heading,
// a label) inside its own box at its font.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include "printing/reports/disenio.h"

namespace {

TEST(DiseniosPorDefecto, CadaElementoYCadaTituloCabenEnSuPagina)
{
    const auto disenios = Informes::DiseniosPorDefecto();
    ASSERT_TRUE(disenios.contains(QStringLiteral("PreciosHistoricos.rpt")));
    // a device of 300 dots per inch, the PDF's resolution
    QImage dispositivo(1, 1, QImage::Format_RGB32);
    dispositivo.setDotsPerMeterX(11811);
    dispositivo.setDotsPerMeterY(11811);
    for (auto it = disenios.begin(); it != disenios.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QFont base(QStringLiteral("DejaVu Sans"), 9);
        const Informes::Disenio d = Informes::LeeDisenio(it.value(), it.key(), base);
        const QPageLayout pagina(d.medida ? QPageSize(*d.medida, QPageSize::Millimeter) : QPageSize(d.tamano),
                                 d.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(d.margenes[0], d.margenes[1], d.margenes[2], d.margenes[3]),
                                 QPageLayout::Millimeter);
        const double ancho = pagina.paintRect(QPageLayout::Millimeter).width();
        std::vector<const Informes::Banda*> bandas{&d.encabezadoReporte, &d.encabezadoPagina, &d.detalle,
                                                   &d.piePagina, &d.pieReporte};
        for (const auto& [k, b] : d.variantes)
            bandas.push_back(&b);
        for (const Informes::Banda* b : bandas)
            for (const Informes::Elemento& e : b->elementos) {
                const QString que = e.texto.isEmpty() ? QStringLiteral("elemento") : e.texto;
                EXPECT_LE(e.x + std::max(e.ancho, 0.0), ancho + 0.01) << que.toStdString();
                EXPECT_LT(e.x, ancho) << que.toStdString();
                // a fixed text: measured at its font on a 300 dpi device
                if (e.tipo != Informes::Elemento::Texto || e.texto.contains(u'{') || e.ancho <= 0 || e.ajustar)
                    continue;
                const QFontMetricsF fm(e.fuente, &dispositivo);
                const double mm = fm.horizontalAdvance(e.texto) / 300.0 * 25.4;
                EXPECT_LE(mm, e.ancho) << e.texto.toStdString();
            }
    }
}

}  // namespace
