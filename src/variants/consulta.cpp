// F5 in the grid: the sex, size or colour columns open the consult panel;
// any other column looks an item up and loads the chosen one into the row.
#include "variants/frmarttalles.h"

#include <QLineEdit>

#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/flexgrid.h"

using namespace FilasVariantes;

void frmArtTalles::consultaCelda()
{
    FlexGrid* g = MSFlexGrid1;
    const int fila = g->Row();
    if (fila == 0)
        return;
    const int col = g->Col();
    const QString texto = txtEdit->isHidden() ? g->Text() : txtEdit->text();
    if (col >= kColSexo && col <= kColColor) {
        txtEdit->hide();
        g->setCol(col);
        // The panel keeps the focus: the operator goes on typing there.
        abreConsulta(fila, col, texto);
        return;
    } else {
        Lib_ClsCons3& consulta = ModGlobal::gConsulta();
        // A look-up that shows no list must not hand back an earlier choice.
        consulta.ValorDevuelto = QVariant();
        QString resultado, d1, d2, d3;
        ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), texto, resultado, false, false, QString(), d1, d2, d3);
        consulta.CampoDevuelto = QStringLiteral("IdArticulo");
        const QString elegido = consulta.ValorDevuelto.toString();
        if (elegido.trimmed().isEmpty())
            return;
        txtEdit->hide();
        cargaFilaArticulo(fila, elegido);
        g->setRow(fila);
    }
    g->setCol(col);
    g->setFocus();
}
