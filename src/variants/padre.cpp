// The parent: which item it is in Procedencia mode, its caption and panel,
// and the web-shop flag kept for it and its children.
#include "variants/frmarttalles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "data/ado.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "ui/convenciones.h"
#include "ui/msgboxtemporal.h"
#include "variants/mostrarweb.h"

namespace {

QString campo(AdoRecordset& rs, const char* nombre)
{
    return Utilidades::ValorCampo(rs.value(QLatin1String(nombre))).toString().trimmed();
}

void colorTexto(QWidget* w, long color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Convenciones::ColorVB(color));
    w->setPalette(p);
}

}  // namespace

// Settles pCodArtPadre and pDescPadre, so it has to run before the caption is built or the web
// flag is read: both work on the parent's code, not on the item opened. When it returns early the
// two fields keep the values they had.
void frmArtTalles::cargaArticuloPadre()
{
    if (!usaProcedencia() || pCodArtPadre.trimmed().isEmpty())
        return;
    AdoRecordset rs;
    if (!catalogo_.buscaArticulo(pCodArtPadre, &rs))
        return;
    const QString procedencia = campo(rs, "PROCEDENCIA");
    // Only a stored item's code names a parent: a marker such as
    // "PRODUCCION" leaves the item opened as the parent.
    AdoRecordset padre;
    // The tests run from cheap to costly: the second lookup is made only for a code that is not
    // empty and differs from the item's own. An item whose PROCEDENCIA repeats its own code, in
    // whatever case, therefore counts as a parent.
    const bool esHijo =
        !procedencia.isEmpty()
        && CatalogoTallesColores::codigoArticulo(procedencia).compare(CatalogoTallesColores::codigoArticulo(pCodArtPadre),
                                                                       Qt::CaseInsensitive)
               != 0
        && catalogo_.buscaArticulo(procedencia, &padre);
    if (!esHijo) {
        pCodArtSeleccionado.clear();
        pDescPadre = campo(rs, "DESCRIPCION");
        return;
    }
    // The item opened is a child: its parent is the one shown.
    pCodArtSeleccionado = campo(rs, "IDARTICULO");
    // Only one level is climbed: the PROCEDENCIA of the parent found is not looked at.
    pCodArtPadre = campo(padre, "IDARTICULO");
    pDescPadre = campo(padre, "DESCRIPCION");
}

void frmArtTalles::muestraDatosPadre()
{
    setWindowTitle((pLados ? QStringLiteral("Detalle de Lado, Medida y Colores del articulo ")
                           : QStringLiteral("Detalle de Sexo, Talles y Colores del articulo "))
                   + pCodArtPadre + QStringLiteral(" - ") + pDescPadre);
    const bool procedencia = usaProcedencia();
    frmInfo->setVisible(procedencia);
    if (procedencia) {
        lblIdarticulo->setText(pCodArtPadre);
        lblDetalle->setText(pDescPadre);
        cmdBuscarart->setVisible(true);
    }
    ubicaSolapas();
}

void frmArtTalles::cargaMostrarWeb()
{
    const bool procedencia = usaProcedencia();
    chkMostrarWeb->setVisible(procedencia);
    if (!procedencia)
        return;
    // setChecked can emit signals; mCargandoWeb stays up until the end so that loading can be told
    // from a click by the user.
    mCargandoWeb = true;
    colorTexto(chkMostrarWeb, 0);
    chkMostrarWeb->setChecked(false);
    mWebModificado = false;
    const MostrarWeb::Lectura l = MostrarWeb::lee(ModGlobal::gDB(), pCodArtPadre);
    if (l.hayFilas) {
        chkMostrarWeb->setChecked(l.marcado);
        // Red warns that the tick stands for the first row read and that some other row differs.
        // Without rows the box stays unticked and black.
        colorTexto(chkMostrarWeb, l.mixto ? FilasVariantes::kRojo : 0);
    }
    mCargandoWeb = false;
}

void frmArtTalles::marcaWebTodos(bool mostrar)
{
    FilasVariantes::marcaWebTodos(*MSFlexGrid1, mostrar);
    // Row 0 holds the headings, and rows without a code have no item to show a flag for.
    for (int f = 1; f < MSFlexGrid1->Rows(); ++f)
        if (!MSFlexGrid1->TextMatrix(f, FilasVariantes::kColCodigo).trimmed().isEmpty())
            pintaCeldaWeb(f);
}

// Writes only after a change. A failed write leaves mWebModificado set, so the next save tries
// again.
void frmArtTalles::grabaMostrarWeb()
{
    if (!usaProcedencia() || !mWebModificado)
        return;
    const QString error = MostrarWeb::graba(ModGlobal::gDB(), pCodArtPadre, chkMostrarWeb->isChecked());
    if (!error.isEmpty()) {
        MsgBoxTemporal::MensajeTemporal(error, 16, QStringLiteral("Aviso"), 0);
        return;
    }
    webGrabado();
}

// Once the UPDATE has run, the parent and its children hold one value, so the red of mixed flags
// no longer applies.
void frmArtTalles::webGrabado()
{
    colorTexto(chkMostrarWeb, 0);
    mWebModificado = false;
}
