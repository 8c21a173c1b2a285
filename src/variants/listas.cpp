// The sex (side), size (measure) and colour lists: their entries, the
// colour each is drawn in, the colour list's view, the busy line, and what
// a click in a list puts into the tab's edit boxes.
#include "variants/frmarttalles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/modglobal_cfg.h"
#include "replication/modgruposemp.h"
#include "ui/convenciones.h"

namespace {

// The first selected entry, or null when nothing is selected; the click handlers then return
// without touching the edit boxes.
QListWidgetItem* elegido(const QListWidget* lista)
{
    const QList<QListWidgetItem*> s = lista->selectedItems();
    return s.isEmpty() ? nullptr : s.first();
}

}  // namespace

// Building the item with `lista` as its parent already appends it to the list, which then owns it.
// The returned pointer lets the caller add a key or a colour. `tildados` later reads the check
// mark set here.
QListWidgetItem* frmArtTalles::agregaEntrada(QListWidget* lista, const QString& texto)
{
    auto* it = new QListWidgetItem(texto, lista);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    return it;
}

void frmArtTalles::vistaLista(QListWidget* lista)
{
    lista->setViewMode(QListView::ListMode);
    lista->setFlow(QListView::TopToBottom);
    lista->setResizeMode(QListView::Adjust);
    // An empty size switches the fixed grid off, which undoes the cell size that `vistaDetalle`
    // sets when the colour list changes view.
    lista->setGridSize(QSize());
    lista->setWrapping(true);
}

void frmArtTalles::vistaDetalle(QListWidget* lista)
{
    lista->setViewMode(QListView::ListMode);
    lista->setFlow(QListView::TopToBottom);
    lista->setWrapping(false);
    // The width is taken from the list as it is now, less a margin, and never below 40 pixels.
    // With a font 16 pixels high each entry gets a cell of 22.
    const int ancho = std::max(lista->width() - Convenciones::aPixeles(300), 40);
    lista->setGridSize(QSize(ancho, lista->fontMetrics().height() + 6));
}

// The ticked entries in list order, trimmed: their stored keys when `clave` is true, else their
// visible texts. An entry that was given no key yields an empty string, so keys suit the sex list,
// where `cargaSexos` stores them.
QStringList frmArtTalles::tildados(const QListWidget* lista, bool clave)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* it = lista->item(i);
        if (it->checkState() == Qt::Checked)
            r << (clave ? it->data(Qt::UserRole).toString() : it->text()).trimmed();
    }
    return r;
}

// Clearing the list drops the ticks and any entry added since the last load; only the fixed ones
// for `pLados` come back.
void frmArtTalles::cargaSexos()
{
    vistaLista(LstSexo);
    LstSexo->clear();
    for (const EntradaSexo& e : ListaSexos::entradas(pLados))
        agregaEntrada(LstSexo, e.texto)->setData(Qt::UserRole, e.clave);
}

void frmArtTalles::cargaTalles()
{
    vistaLista(lstTalles);
    lstTalles->clear();
    const auto entradas = catalogo_.talles();
    if (!entradas)
        return;   // the data layer has said why
    for (const EntradaCatalogo& e : *entradas)
        agregaEntrada(lstTalles, e.valor);
    // Only a read that succeeded and found nothing creates the single size, and only when working
    // with sides. A failed read has already returned above, so it is never taken for an empty
    // catalogue.
    if (entradas->empty() && pLados) {
        catalogo_.creaTalleUnico();
        agregaEntrada(lstTalles, QStringLiteral("UNICO"));
    }
}

void frmArtTalles::cargaColores()
{
    vistaLista(lstColores);
    lstColores->clear();
    const auto entradas = catalogo_.colores();
    if (entradas) {
        const QColor caraBoton = palette().color(QPalette::Button);
        for (const EntradaCatalogo& e : *entradas) {
            mensaje(e.valor);
            agregaEntrada(lstColores, e.valor)->setForeground(CatalogoTallesColores::colorLista(e.valorAux, caraBoton));
        }
        // The same rule as for sizes: this sits inside the check for a successful read, so a
        // failure creates nothing.
        if (entradas->empty() && pLados) {
            catalogo_.creaColorUnico();
            agregaEntrada(lstColores, QStringLiteral("UNICO"))->setForeground(QColor(Qt::black));
        }
    }
    // Runs after a failed read too, so the busy line does not stay on screen.
    mensaje(QString(), true);
}

bool frmArtTalles::vistaColoresDetalle() const
{
    return cmbVista->currentText().trimmed().compare(QLatin1String("Detalle"), Qt::CaseInsensitive) == 0;
}

void frmArtTalles::aplicaVistaColores()
{
    if (vistaColoresDetalle())
        vistaDetalle(lstColores);
    else
        vistaLista(lstColores);
}

// The choice is stored as "1" for the detail view and "2" for any other text in the combo, the
// same test that `aplicaVistaColores` applies.
void frmArtTalles::cmbVista_Click()
{
    aplicaVistaColores();
    ModGlobal::GrabaCfg(QStringLiteral("TIPO_LISTA_COLORES"), vistaColoresDetalle() ? QStringLiteral("1")
                                                                                     : QStringLiteral("2"));
}

void frmArtTalles::mensaje(const QString& texto, bool ocultar)
{
    const QString linea = lineaEspera_.siguiente(texto);
    // The window repaints; what the operator does waits for the task.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (ocultar) {
        lblmensaje->clear();
        lblmensaje->hide();
    } else {
        lblmensaje->setText(linea);
        lblmensaje->show();
    }
}

// Writes to the label directly instead of through `mensaje`, so the text stays as `aviso` gives it
// and remains visible until something else changes the label. An empty text hides it.
void frmArtTalles::muestraPendientes(const ModGruposEmp::AvisoReplicacion& aviso)
{
    const QString texto = aviso.Texto();
    lblmensaje->setText(texto);
    lblmensaje->setVisible(!texto.isEmpty());
}

void frmArtTalles::LstSexo_Click()
{
    mGrillaModificada = true;
}

// With nothing selected, the boxes keep their contents and the grid is not marked as modified. The
// code is looked up by the trimmed name, while the edit box receives the entry's text unchanged.
void frmArtTalles::lstTalles_Click()
{
    QListWidgetItem* it = elegido(lstTalles);
    if (!it)
        return;
    txtNombreTalle->setText(it->text());
    lblCodTalle->setText(catalogo_.CodigoTalle(it->text().trimmed()).trimmed());
    mGrillaModificada = true;
}

void frmArtTalles::lstColores_Click()
{
    QListWidgetItem* it = elegido(lstColores);
    if (!it)
        return;
    const QString nombre = it->text().trimmed();
    txtNombre->setText(it->text());
    // The stored colour, white included (only the list draws white black).
    ponColor(nombre.isEmpty() ? QString() : catalogo_.valorAuxColor(nombre));
    lblCodColor->setText(catalogo_.CodigoColor(nombre).trimmed());
    mGrillaModificada = true;
}

// Rebuilt from the widget at each call, so the searches below also see entries added while the
// window is open, not just the fixed ones.
QList<EntradaSexo> frmArtTalles::entradasSexo() const
{
    QList<EntradaSexo> r;
    for (int i = 0; i < LstSexo->count(); ++i)
        r.push_back({LstSexo->item(i)->data(Qt::UserRole).toString(), LstSexo->item(i)->text()});
    return r;
}

QString frmArtTalles::buscaCodigoSexo(const QString& texto) const
{
    return ListaSexos::buscaCodigoSexo(entradasSexo(), texto);
}

bool frmArtTalles::existeSexo(const QString& codigo, const QString& texto) const
{
    return ListaSexos::existeSexo(entradasSexo(), codigo, texto);
}

QString frmArtTalles::buscaValorCatalogo(const QString& prefijo, const QString& texto) const
{
    return catalogo_.buscaValorCatalogo(prefijo, texto);
}
