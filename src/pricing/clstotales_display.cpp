// The display side of the pricing class: an amount on a status bar, the
// perceptions spread over the lines, the card-surcharge rows blanked, the
// exact total handed to the totals window.

#include <QLabel>
#include <QMetaProperty>
#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/clstotales.h"
#include "pricing/grilla.h"
#include "pricing/precios.h"
#include "ui/barraestado.h"

void clsTotales::MuestraImporte(const QString& Importe, BarraEstado* StatB, QLabel* LblBlack, const QString& neto)
{
    if (StatB) {
        const auto monto = [](const QString& texto) { return ModGlobal::FmtMoneda(texto, -1, 0); };
        // Panels count from 1. With a net given, the amount moves to the last panel but one; a
        // missing panel raises an error.
        const auto importe = [&] {
            const int n = StatB->CantidadPaneles();
            QLabel* panel = StatB->PanelEn(neto.trimmed().isEmpty() ? n : n - 1);
            if (!panel)
                throw std::out_of_range("Indice fuera del intervalo");
            panel->setText(monto(Importe));
        };
        // Done before the keyed panels, so a bar without the needed panel fails before any text
        // has changed.
        importe();
        const struct {
            const char* clave;
            QString texto;
        } claves[] = {
            {"M3", QStringLiteral("M3: ") + monto(Vb::CStr(mTotalM3))},
            {"BL", QStringLiteral("BL: ") + monto(Vb::CStr(mTotalBL))},
            {"KG", QStringLiteral("KG: ") + monto(Vb::CStr(mTotalKG))},
            {"NETO", QStringLiteral("NETO: ") + monto(neto)},
        };
        for (int i = 1; i <= StatB->CantidadPaneles(); ++i) {
            QLabel* panel = StatB->PanelEn(i);
            // Keyed panels are matched by identity rather than position, so they may stand
            // anywhere on the bar.
            for (const auto& c : claves)
                if (panel == StatB->Panel(QString::fromLatin1(c.clave)))
                    panel->setText(c.texto);
        }
        // Written again because the amount's panel may also be a keyed one, and the amount has to
        // win.
        importe();
    }
    if (LblBlack)
        LblBlack->setText(ModGlobal::FmtMoneda(Importe, 2, 1));
}

Currency clsTotales::ImporteProporcionalPercep(const GrillaTexto* g1, const GrillaTexto* g2,
                                               const GrillaTexto* g3) const
{
    const Currency total =
        mPercepcionIVA + mPercepcionOTRAS + mPercepcionIBrutos + mRetencionGanancias + mPercepcionGanancias;
    if (total.isZero())
        return {};
    int lineas = 0;
    const auto cuenta = [&](const GrillaTexto* g, int columna) {
        if (!g)
            return;
        // Row 0 is skipped, and lines at zero or below take no share: perceptions of 90 over three
        // positive lines and one negative give 30.
        for (int f = 1; f < g->Rows(); ++f)
            if (Utilidades::TextoACur(g->TextMatrix(f, columna)) > Currency())
                ++lineas;
    };
    // Each grid keeps the amount it is counted by in a different column.
    cuenta(g1, 4);
    cuenta(g2, 18);
    cuenta(g3, 2);
    if (lineas == 0)
        return {};
    return total / lineas;
}

void clsTotales::EliminaRecargoTjt(GrillaTexto* g)
{
    if (!g)
        return;
    QString cuenta;
    try {
        // A failure to read the setting must not stop the clean-up, so the default account stands
        // in.
        cuenta = Precios::CuentaRecargo();
    } catch (...) {
        cuenta = QStringLiteral("43101");
    }
    for (int f = 1; f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 3).trimmed().compare(cuenta, Qt::CaseInsensitive) != 0)
            continue;
        // Clearing the cells keeps the row numbers of the other lines, and SumaOtrosConceptos
        // skips a row whose code is blank.
        for (int c = 0; c < g->Cols(); ++c)
            g->setTextMatrix(f, c, QString());
    }
}

void clsTotales::AsignaTotalExacto(Currency total)
{
    // Only a window that declares the property takes it.
    FrmMvVentasTotales& w = totales();
    // The property is found by name at run time, so renaming it in the window stops the hand-over
    // without any error.
    const int i = w.metaObject()->indexOfProperty("pTotalExacto");
    if (i >= 0)
        w.metaObject()->property(i).write(&w, QVariant::fromValue(total));
}
