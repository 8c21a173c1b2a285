#include "itemwindow/camposventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "itemwindow/frmtarmenosuper.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

namespace {

template <size_t N, typename T>
T* porCampo(T* const (&arreglo)[N], const QString& campo)
{
    for (T* c : arreglo)
        if (c && Controles::DataField(c).trimmed().compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

}  // namespace

namespace {

QWidget* controlDe(const FrmTarmenoSuper& w, const QString& campo)
{
    if (QLineEdit* t = w.Txt(campo))
        return t;
    if (QLineEdit* t = porCampo(w.TxtCoeficiente, campo))
        return t;
    if (QLineEdit* t = porCampo(w.txtCoefEAN, campo))
        return t;
    if (QLineEdit* t = porCampo(w.TxtAux1, campo))
        return t;
    if (QCheckBox* k = w.Chk(campo))
        return k;
    if (w.ChkInsumosPorPorcentaje
        && Controles::DataField(w.ChkInsumosPorPorcentaje).compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
        return w.ChkInsumosPorPorcentaje;
    return nullptr;
}

QLabel* etiquetaDe(const FrmTarmenoSuper& w, const QString& nombre)
{
    for (QLabel* l : {w.PrecioNeto, w.LblArt, w.LblPrecioInsert, w.LblDescFlete})
        if (l && l->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

GrillaTexto* grillaDe(const FrmTarmenoSuper& w, const QString& nombre)
{
    for (FlexGrid* g : {w.MSFlexGrid1, w.MSFlexGrid2, w.MSFlexGrid3, w.MSFlexGrid4, w.MSFlexGrid5, w.MSFlexGrid6})
        if (g && g->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

}  // namespace

CamposVentana::CamposVentana(FrmTarmenoSuper& w)
    : CamposControles(w, Busqueda{[&w](const QString& c) { return controlDe(w, c); },
                                  [&w](const QString& n) { return etiquetaDe(w, n); },
                                  [&w](const QString& n) { return grillaDe(w, n); }})
{
}
