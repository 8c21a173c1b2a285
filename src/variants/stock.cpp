// Tab "STOCK": the children's stock as a matrix of colours by sizes.
#include "variants/frmarttalles.h"

#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "ui/dll_display.h"
#include "variants/matrizstock.h"

// Fills the grid through MatrizStock::arma, which also returns the row colours in `fondos`, then
// applies colours and sizes once the rows exist.
void frmArtTalles::MostrarStock()
{
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(QStringLiteral("Cargando Stock"), false);
    FlexGrid* g = MSFlexGrid2;
    std::vector<long> fondos;
    bool cancelado = false;
    // The busy window closes on every end, a failed read included.
    struct Cierra {
        Dll_Display& c;
        ~Cierra() { c.CartelCerrar(); }
    } cierra{cartel};
    g->setFixedRows(1);
    g->setFixedCols(1);
    MatrizStock::arma(catalogo_, armaFiltroHijos(), *g, fondos,
                      [&](const QString& codigo, const QString& descripcion) {
                          cartel.CartelMostrar(cancelado, QStringLiteral("Cargando Stock"), codigo, descripcion);
                      });
    for (int f = 1; f < g->Rows(); ++f) {
        // The cell's style is read, changed and put back, so its other attributes are kept. Row 0
        // is the heading and is skipped; a row beyond the end of `fondos` gets -1.
        FlexGridModel::Estilo e = g->modelo().estilo(f, 0);
        e.backColor = f < int(fondos.size()) ? fondos[f] : -1;
        g->modelo().setEstilo(f, 0, e);
    }
    g->setColWidth(0, 1500);
    for (int f = 0; f < g->Rows(); ++f)
        if (g->RowHeight(f) < 250)
            g->setRowHeight(f, 250);
    g->setWordWrap(true);
}
