// Generation: the grid rebuilt from the ticks of tabs 0-2, with the
// stored children of unticked values suspended first, and the export of
// the stock matrix.
#include "variants/frmarttalles.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "platform/flexgrid.h"
#include "ui/dll_display.h"
#include "ui/modexportarexcel.h"
#include "ui/msgboxtemporal.h"
#include "variants/generacion.h"

using namespace GeneracionVariantes;

namespace {

// While a generation runs the busy window lets events through: the tabs
// and "&Salir" wait for it to end.
class Ocupada {
public:
    // The focused widget is noted in the initialiser list, before the body disables anything,
    // because disabling a widget takes the focus from it.
    Ocupada(frmArtTalles& w, std::initializer_list<QWidget*> controles)
        : w_(w), controles_(controles), foco_(QApplication::focusWidget())
    {
        w_.mGenerando = true;
        for (QWidget* c : controles_)
            c->setEnabled(false);
    }
    ~Ocupada()
    {
        // Controls are enabled before the focus goes back, as a disabled widget cannot take it.
        // The QPointer is null if that widget was destroyed meanwhile.
        for (QWidget* c : controles_)
            c->setEnabled(true);
        if (foco_)
            foco_->setFocus();
        w_.mGenerando = false;
    }
    // A copy's destructor would enable the controls and clear the flag while the generation was
    // still running.
    Ocupada(const Ocupada&) = delete;
    Ocupada& operator=(const Ocupada&) = delete;

private:
    frmArtTalles& w_;
    std::vector<QWidget*> controles_;
    QPointer<QWidget> foco_;
};

// The unticked entries of a list, each turning the busy line's spinner.
template <typename F>
QStringList recorre(QListWidget* lista, F&& paso, bool clave, QStringList& tildadas)
{
    // Ticked entries are appended to `tildadas`, which is not cleared here, and the others are
    // returned, both in list order. `clave` picks the entry's UserRole data in place of its
    // visible text.
    QStringList otras;
    for (int i = 0; i < lista->count(); ++i) {
        paso();
        const QListWidgetItem* it = lista->item(i);
        const QString t = clave ? it->data(Qt::UserRole).toString() : it->text();
        (it->checkState() == Qt::Checked ? tildadas : otras) << t;
    }
    return otras;
}

QStringList recortados(QStringList l)
{
    for (QString& s : l)
        s = s.trimmed();
    return l;
}

}  // namespace

// Regenerates in two stages: the optional suspension of unticked values, then the new rows. A
// failed read in either skips what follows, but the tab change and the closing of the busy window
// still run.
void frmArtTalles::generar(bool suspende)
{
    if (mGenerando || usaProcedencia())
        return;
    // Only colours are checked here; without one there would be no combination to build.
    if (tildados(lstColores, false).isEmpty()) {
        MsgBoxTemporal::MensajeTemporal(PasosVariantes::avisoSinTilde(2, pLados), 64, QStringLiteral("Aviso"), 0);
        return;
    }
    // Lives to the end of the method, so the controls come back on whichever path leaves it. It is
    // made after the early returns, which need no lock.
    const Ocupada ocupada(*this, {SSTab1, cmdSalir});
    const auto gira = [this] { mensaje(QString()); };
    QStringList sexos, talles, colores;
    const QStringList sexosNo = recorre(LstSexo, gira, true, sexos);
    QStringList tallesNo = recorre(lstTalles, gira, false, talles);
    const QStringList coloresNo = recorre(lstColores, gira, false, colores);
    for (QString& t : tallesNo)
        t.remove(QStringLiteral("TALLE "), Qt::CaseInsensitive);

    const Generador generador(catalogo_, contexto());
    bool ok = true;
    if (suspende) {
        // The unticked values' codes, then their children, in one go.
        SuspensionVariantes::Objetivos o;
        o.sexos = recortados(sexosNo);
        QList<Valor> v;
        ok = generador.codigosTalles(recortados(tallesNo), v);
        for (const Valor& x : std::as_const(v))
            o.talles << x.codigo.trimmed();
        // Short-circuiting matters: when a read has failed, `v` may be part filled, and `ok` keeps
        // suspenderObjetivos from acting on such a list.
        ok = ok && generador.codigosColores(recortados(coloresNo), v);
        for (const Valor& x : std::as_const(v))
            o.colores << x.codigo.trimmed();
        // Suspension comes before the generation so that cargarArticulos reads the stored children
        // after it.
        ok = ok && suspenderObjetivos(o);
    }

    Dll_Display& cartel = ModGlobal::gDisplay();
    if (ok) {
        cartel.CartelInicio(QStringLiteral("Generando"), false);
        // Rows are gathered in a memory grid, and the window's grid is replaced only once every
        // read has succeeded.
        GrillaMemoria filas;
        FilasVariantes::inicializa(filas, contexto());
        QList<Valor> t, c;
        const auto avance = [&cartel](const QString& codigo) {
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Generando ") + codigo));
        };
        // The && chain fixes the order: `t` and `c` are filled before combinaciones reads them,
        // and stored children come last so they can be checked against the generated rows.
        ok = generador.codigosTalles(recortados(talles), t) && generador.codigosColores(recortados(colores), c)
             && generador.agregaCombinaciones(filas, combinaciones(pCodArtPadre, pDescPadre, sexos, t, c), avance)
             && cargarArticulos(filas);
        if (ok)
            tomaFilas(filas);
    }
    if (SSTab1->currentIndex() != 3) {
        // setCurrentIndex signals only a real change of tab, so the flag is raised only when one
        // follows.
        mSaltarClickTab = true;
        SSTab1->setCurrentIndex(3);
    }
    cartel.CartelCerrar();
    mensaje(QString(), true);
}

void frmArtTalles::cmdGenerar_Click()
{
    // The button generates without suspending the children of unticked values.
    generar(false);
}

bool frmArtTalles::cargarArticulos(GrillaTexto& filas)
{
    // Expects `filas` to hold the generated rows already, since the stored children are matched
    // against them. The busy line is cleared whether or not the read succeeded.
    const bool ok = Generador(catalogo_, contexto()).agregaGuardados(filas, [this](const QString& c) { mensaje(c); });
    mensaje(QString(), true);
    return ok;
}

void frmArtTalles::tomaFilas(const GrillaTexto& filas)
{
    FlexGrid* g = MSFlexGrid1;
    InicializaGrid();
    FlexGridModel& m = g->modelo();
    m.silencioso = true;
    g->setRows(filas.Rows());
    // Row 0 is not copied and stays as InicializaGrid left it.
    for (int f = 1; f < filas.Rows(); ++f)
        for (int c = 0; c < filas.Cols(); ++c)
            g->setTextMatrix(f, c, filas.TextMatrix(f, c));
    // The model is silent for the whole copy; the flag must be off again before the single notice
    // that follows.
    m.silencioso = false;
    m.avisaCambios();
    pintaFilas();
    // the stored children as the generation read them
    mCargados.clear();
    // recuerdaGrilla skips codes the map already holds, so without the clear above old values
    // would survive. Generated children not yet in the database are not remembered.
    GrabacionVariantes::recuerdaGrilla(mCargados, catalogo_, *g, contexto());
}

void frmArtTalles::cmdExcel_Click()
{
    // Exports the second grid, not the one tomaFilas fills.
    ModExportarExcel::ExportaExcelHFlexGrid(GrillaTextoExportable(*MSFlexGrid2), true, QString(), QString(), -1, -1,
                                            -1);
}
