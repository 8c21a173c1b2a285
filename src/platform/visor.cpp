/*
 * Builds a top-level window with a read-only grid and a row count beneath it; the rows come from a
 * replaceable function held in one shared slot, looked up again for each window.
 */
#include "platform/visor.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace Visor {

Fuente& fuenteVisor()
{
    // Starts empty, at the first call; the reference lets callers assign a reader that later
    // windows will use.
    static Fuente f;
    return f;
}

QWidget* MuestraConsulta(const QString& sql, const QString& conexion, const QString& titulo,
                         const QString& entidad)
{
    auto* ventana = new QWidget(nullptr, Qt::Window);
    ventana->setObjectName(QStringLiteral("Visor"));
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->setWindowTitle(titulo);
    ventana->setProperty("Entidad", entidad);
    auto* capa = new QVBoxLayout(ventana);
    auto* grilla = new QTableView(ventana);
    grilla->setObjectName(QStringLiteral("Grilla"));
    grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla->setAlternatingRowColors(true);
    grilla->setSortingEnabled(false);
    std::unique_ptr<QAbstractItemModel> modelo;
    if (fuenteVisor())
        modelo = fuenteVisor()(sql, conexion);
    int filas = 0;
    if (modelo) {
        // setModel takes no ownership, so the grid becomes the parent before release() empties the
        // pointer, and closing the window frees the model too.
        modelo->setParent(grilla);
        filas = modelo->rowCount();
        grilla->setModel(modelo.release());
    }
    // Counted once, when the window is built: 1 gives "1 Articulo", 0 gives "0 Articulos".
    auto* pie = new QLabel(QString::number(filas) + QLatin1Char(' ') + entidad
                               + (filas == 1 ? QString() : QStringLiteral("s")),
                           ventana);
    pie->setObjectName(QStringLiteral("LblCantidad"));
    capa->addWidget(grilla);
    capa->addWidget(pie);
    ventana->resize(800, 500);
    ventana->show();
    return ventana;
}

}  // namespace Visor
