#pragma once
// One mass increase call as a set-based run on the session's database: a
// percentage (or a margin) applied to a sale list, a linked list or a cost
// component of the selected items.  The selected codes go into the work
// table under the run's key, one statement reads every row concerned with
// its item, each row's new values are computed here, and one statement per
// target table applies them by key; all in one transaction, so a cancel or
// a failure changes nothing.  The window is reached only through Avance.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/currency.h"
#include "pricing/costoventas.h"
#include "sheet/aumentos/costonuevo.h"

namespace ModGruposEmp {
class LoteCorrida;
}

namespace modAplicarAumento {

struct Previstos;

// What the caller passes.
struct Pedido {
    double porcentaje = 0;
    QString articulos;       // codes joined by ",", empty for every item
    QString lista;           // "P01".."P03" (cost components) or a sale list id
    bool sobreMarkup = false;
    QString listaDestino;    // linked mode: the destination list
};

// The settings read at every call.
struct AjustesAumento {
    int decimales = 2;            // CantidadDecimalesArticulos
    QString claseVenta;           // ClasePrecioVenta, trimmed
    bool retail = false;
    bool borrador = false;        // PreciosArticulosPorBorrador
    bool maestroConIva = false;
    bool clase2ConIva = false;
    int condIvaEmpresa = 0;
    static AjustesAumento lee();
    // The sale prices go to the price drafts, not live.
    bool porBorrador() const { return retail && borrador; }
};

// Progress and cancel, seen by the window.
class Avance {
public:
    virtual ~Avance() = default;
    virtual void Muestra(bool visible) = 0;
    virtual void Dibuja(double porcentaje, const QString& texto) = 0;
    // Lets the window run its events; true when the operator cancelled.
    virtual bool Cancelado() = 0;
};

// Thrown out of Ejecuta by a cancel (after the rollback).
struct AumentoCancelado {};

class AumentoPrecios {
public:
    AumentoPrecios(const Pedido& pedido, const AjustesAumento& ajustes);

    // The run values.
    Currency P;
    bool modoCosto = false;
    QString componente;        // "Precio1".."Precio3" in cost mode
    QString columnaVenta;      // "precio" + N
    QString listaOrigen;       // 4-character forms; origin empty unless linked
    QString listaDestino;      // the list whose rows change (sale-list modes)
    bool porBorrador() const;  // drafts (sale list) or cost drafts

    // The confirmation question.
    QString Pregunta() const;

    // The run, in one transaction with the pending pieces that carry its
    // rows to the other databases; throws on a failure and AumentoCancelado
    // on a cancel, both with nothing changed.  Then those pieces are
    // delivered and the work rows deleted.
    void Ejecuta(Avance* avance);

    // A sale-list run read and computed without writing anything: the
    // number of rows it would change.  Its source prices are taken from
    // `previstos` where earlier runs of the same series will have changed
    // them, and its own new values are added there.  `avance` only hears a
    // cancel (AumentoCancelado, nothing written).
    long Prevee(Previstos& previstos, Avance* avance = nullptr);

    // Items left out because a sale price would be 0 or below.
    std::vector<Rechazo> rechazos;
    int cambiadas = 0;         // rows (or items) written
    int ausentes = 0;          // selected items no longer stored (deleted at another station)

    // The message naming the items left out (empty when none).
    QString MensajeRechazos() const;

private:
    struct Fila;
    void insertaSeleccion();
    QString seleccion(const QString& columna) const;
    std::vector<Fila> leeFilas(Avance* avance);
    void escribeVenta(const std::vector<Fila>& filas);
    void escribeBorradores(const std::vector<Fila>& filas);
    void escribeCosto(std::vector<Fila>& filas);
    void insertaTrabajo(const QString& tabla, const std::vector<Fila>& filas);
    void replica(ModGruposEmp::LoteCorrida& lote, const std::vector<Fila>& filas);

    void nuevaClave();
    int claseVenta() const;
    // What a live run's sale rows are stored from: the work rows' cost,
    // price and mark-up, the destination list's VAT kind.
    Precios::ValoresFila valoresTrabajo() const;

    Pedido pedido_;
    AjustesAumento a_;
    const Previstos* previstos_ = nullptr;
    QString clave_;          // the run key, a number
    bool conIvaDestino_ = false;   // the destination list's prices include VAT
    QStringList codigos_;
};

// The key columns of a sale-list row, and one row added to a batch by its
// stored item code and list, with the columns the run wrote (empty: the
// whole row).
QStringList ClavesFilaVenta();
void AgregaFilaVenta(ModGruposEmp::LoteCorrida& lote, const QString& articulo, const QString& idLista,
                     const QStringList& columnas = {});

}  // namespace modAplicarAumento
