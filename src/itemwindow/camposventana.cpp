/*
 * Turns the control arrays of a window into the look-ups its base class works with. The first
 * look-up of any kind asks the source for the arrays and indexes boxes and check boxes by bound
 * column; once that index has an entry it is kept for good. Labels and grids are instead scanned
 * by object name each time. A control added or bound to another column afterwards is therefore not
 * found.
 */
#include "itemwindow/camposventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "itemwindow/frmtarmenosuper.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

// The base is built before fuente_ and the index, which works because it only stores these
// lambdas. They hold this object's address, so a copy would go on asking the original.
CamposVentana::CamposVentana(QWidget& ventana, std::function<Arreglos()> arreglos)
    : CamposControles(ventana, Busqueda{[this](const QString& c) { return buscaControl(c); },
                                        [this](const QString& n) { return buscaEtiqueta(n); },
                                        [this](const QString& n) { return buscaGrilla(n); }}),
      fuente_(std::move(arreglos))
{
}

namespace {

template <typename T, size_t N>
void agrega(std::vector<T*>& v, T* const (&arreglo)[N])
{
    v.insert(v.end(), std::begin(arreglo), std::end(arreglo));
}

}  // namespace

CamposVentana::CamposVentana(FrmTarmenoSuper& w)
    : CamposVentana(w, [&w] {
          // This runs at the first look-up, not at construction, so the pointers are read as they
          // stand by then.
          Arreglos a;
          agrega(a.cajas, w.txtFields);
          agrega(a.cajas, w.TxtCoeficiente);
          agrega(a.cajas, w.txtCoefEAN);
          agrega(a.cajas, w.TxtAux1);
          agrega(a.checks, w.ChkFields);
          a.checks.push_back(w.ChkInsumosPorPorcentaje);
          a.etiquetas = {w.PrecioNeto, w.LblArt, w.LblPrecioInsert, w.LblDescFlete};
          a.grillas = {w.MSFlexGrid1, w.MSFlexGrid2, w.MSFlexGrid3, w.MSFlexGrid4, w.MSFlexGrid5, w.MSFlexGrid6};
          return a;
      })
{
}

// Every look-up must come through here, since this is what fills the index.
const CamposVentana::Arreglos& CamposVentana::arreglos()
{
    if (listos_)
        return arreglos_;
    // While no bound control has turned up, each look-up asks the source again and replaces the
    // arrays.
    arreglos_ = fuente_();
    porCampo_.clear();
    auto indexa = [this](QWidget* c) {
        if (!c)
            return;
        // The key is formed as in buscaControl: " IdArticulo " and "IDARTICULO" both become
        // "IDARTICULO". The first control on a column keeps it, so the order of the loops below
        // decides between duplicates.
        const QString clave = Controles::DataField(c).trimmed().toUpper();
        if (!clave.isEmpty() && !porCampo_.contains(clave))
            porCampo_.insert(clave, c);
    };
    for (QLineEdit* t : arreglos_.cajas)
        indexa(t);
    for (QCheckBox* k : arreglos_.checks)
        indexa(k);
    // Until the window has built its controls nothing is kept.
    listos_ = !porCampo_.isEmpty();
    return arreglos_;
}

QWidget* CamposVentana::buscaControl(const QString& campo)
{
    arreglos();
    // A column without a control gives nullptr, the hash's default for a pointer.
    return porCampo_.value(campo.trimmed().toUpper());
}

QLabel* CamposVentana::buscaEtiqueta(const QString& nombre)
{
    for (QLabel* l : arreglos().etiquetas)
        if (l && l->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return l;
    return nullptr;
}

GrillaTexto* CamposVentana::buscaGrilla(const QString& nombre)
{
    for (FlexGrid* g : arreglos().grillas)
        if (g && g->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}
