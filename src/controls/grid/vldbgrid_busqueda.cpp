// The paged grid's search (highlighted in the page or narrowed on the server) and its sort commands.

#include "controls/grid/vldbgrid.h"

#include <QComboBox>
#include <QLineEdit>

#include "controls/grid/vldbgrid_comun.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/busqueda.h"

using namespace VlDbGridComun;

namespace {
constexpr long kResaltado = 0xE8E8C0;     // RGB 192,232,232
}  // namespace

// --- search and sort ---------------------------------------------------------

void VlDbGrid::placeholder()
{
    txtBuscar_->setText(kPlaceholder);
    // Read from its start, whatever room the box has.
    txtBuscar_->setCursorPosition(0);
    QPalette p = txtBuscar_->palette();
    p.setColor(QPalette::Text, QColor(2, 0, 0));
    txtBuscar_->setPalette(p);
}

// Recognises the hint by its text alone, so Buscar treats a box holding exactly this text as
// empty.
bool VlDbGrid::esPlaceholder() const { return txtBuscar_->text() == kPlaceholder; }

// With Find at 1 it only colours matching cells of the loaded page; otherwise it adds a condition
// to the filter and loads the pages again. Each way out puts the hint back in the box.
void VlDbGrid::Buscar()
{
    QString texto = esPlaceholder() ? QString() : txtBuscar_->text().trimmed();
    if (texto.isEmpty()) {
        const auto r = operador().inputBox(
            QStringLiteral("Campo seleccionado: ") + cboFiltroCampo_->currentText() + QLatin1Char('\n')
                + QStringLiteral("Ingrese el texto que desea buscar para el campo seleccionado: "),
            QString(), QString());
        // A cancelled input box counts as an empty text, and Admite decides whether the search
        // goes on.
        texto = r ? r->trimmed() : QString();
        if (!Busqueda::Admite(texto, QStringLiteral("Buscar"))) {
            placeholder();
            return;
        }
    }
    const QString campo = cboFiltroCampo_->currentText();
    if (s_.Find == 1) {
        if (!texto.isEmpty()) {
            FlexGridModel& m = MsFlexGrid->modelo();
            // Starts at 1 because column 0 holds the ordinals; rows start at 1 below to skip the
            // headings.
            int desde = 1, hasta = m.columnCount() - 1;
            if (campo.compare(QLatin1String("Todos"), CI) != 0) {
                const int c = GrillaLogica::IndexColGrid(campo, m);
                // An index past the last column or 0 means there is no data column to search, so
                // the page stays as it is.
                if (c >= m.columnCount() || c == 0) {
                    placeholder();
                    return;
                }
                desde = hasta = c;
            }
            for (int r = 1; r < m.rowCount(); ++r)
                for (int c = desde; c <= hasta; ++c)
                    if (m.texto(r, c).contains(texto, CI)) {
                        // The cell's style is copied and only its background replaced, which keeps
                        // its other attributes.
                        FlexGridModel::Estilo e = m.estilo(r, c);
                        e.backColor = kResaltado;
                        m.setEstilo(r, c, e);
                    }
        }
        placeholder();
        return;
    }
    if (!texto.isEmpty()) {
        bool cortado = false;
        texto = Busqueda::Acota(texto, &cortado);
        if (cortado)
            operador().msgBox(Busqueda::AvisoCortada(), Msg::Information, kAviso);
        QStringList titulos;
        for (int c = 1; c < MsFlexGrid->Cols(); ++c)
            titulos << MsFlexGrid->TextMatrix(0, c);
        const GrillaLogica::Busqueda b =
            GrillaLogica::CondicionBusqueda(texto, campo, cboFiltroCampo_->currentIndex(), titulos, s_);
        // Checked before the filter is touched, so a wrong date leaves the former search in force.
        if (b.fechaInvalida) {
            operador().msgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), Msg::Information, kAviso);
            placeholder();
            return;
        }
        // Searches add up: after one giving A, another giving B leaves "A and B", narrowing the
        // earlier result. Refrescar drops the filter.
        if (!b.condicion.isEmpty())
            s_.mFiltroBusqueda += (s_.mFiltroBusqueda.trimmed().isEmpty() ? QString() : QStringLiteral(" and "))
                                  + b.condicion;
    }
    // The former count belongs to the former filter, so it is cleared before the pages are loaded.
    mTotalRegistros_ = 0;
    mCancelarCarga_ = false;
    CargarPaginas();
    placeholder();
}

// The direction is stored first because CargarGrid takes no argument for it.
void VlDbGrid::Ordenar(int sentido)
{
    ordenSent_ = sentido;
    CargarGrid();
}
