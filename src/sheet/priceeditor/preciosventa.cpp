/*
 * Holds the one editor window in a self-clearing pointer and decides, when an item is opened,
 * whether that window reloads or keeps its item.
 */
#include "sheet/priceeditor/preciosventa.h"

#include <QPointer>

#include "core/modglobal.h"
#include "session/articulos.h"
#include "sheet/priceeditor/frmpreciosventa.h"

namespace PreciosVenta {

namespace {

QPointer<FrmPreciosVenta>& ventana()
{
    static QPointer<FrmPreciosVenta> v;
    return v;
}

}  // namespace

FrmPreciosVenta& Ventana()
{
    if (!ventana())
        ventana() = new FrmPreciosVenta();
    return *ventana();
}

FrmPreciosVenta& Abrir(const QString& codigo)
{
    Articulos::gCod = codigo;
    Articulos::gBorrador = ModGlobal::gParametroAdicional.compare(QStringLiteral("borrador"), Qt::CaseInsensitive) == 0;
    FrmPreciosVenta& w = Ventana();
    // The codes are not compared, so reopening the same unedited item reloads it too.
    const bool otroArticulo = w.cargada() && !w.editado();
    // An open window keeps the item of its load while edits are pending.
    if (!w.cargada() || otroArticulo)
        w.pIdArticulo = codigo.trimmed();
    // Show loads only a window that is not loaded.
    if (otroArticulo)
        w.Unload();
    w.Show();
    return w;
}

// With no window this deletes null, which does nothing; otherwise the QPointer clears itself.
void Libera() { delete ventana().data(); }

}  // namespace PreciosVenta
