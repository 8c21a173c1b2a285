#pragma once
// The rows that hang from one item (supplies, categories, labour tasks,
// unit equivalences, depot reorder levels), read with one statement per
// kind into a plain record the item window then shows.  The number of
// statements does not grow with the rows: categories come joined with their
// descriptions, tasks with the task catalogue, and every equivalence of the
// item is read once and matched in memory.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/currency.h"

class DB_Dll;

struct InsumoFicha {
    QString idArticuloInsumo;   // as stored
    QString descripcion;        // of the supply item
    QString idUnidadInsumo;
    QVariant cantidad;
    Currency costo;             // the supply item's stored cost
    QString clasePr;            // price class of the line (trimmed)
};

struct CategoriaFicha {
    QString idCategoria;        // as stored
    QString descripcion;        // "" when the catalogue lacks the code
};

struct TareaFicha {
    QString idTarea;            // as stored
    QString descripcion;        // the item's own text for the task
    QVariant minutos, segundos;
    bool enCatalogo = false;    // the task exists in the task catalogue
    Currency valorCosto;        // cost of one hour, from the catalogue
};

struct EquivalenciaFicha {
    QString idUnidad, idUnidadEquiv;
    QVariant coeficiente;
};

struct FichaArticulo {
    QString idArticulo;         // the item code in its stored form
    std::vector<InsumoFicha> insumos;
    std::vector<CategoriaFicha> categorias;
    std::vector<TareaFicha> tareas;
    std::vector<EquivalenciaFicha> equivalencias;
    int filasDeposito = 0;      // depot rows of the item
    QVariant minimoDepositos, maximoDepositos;   // sums over the depots (0 when all null)
};

class LectorArticulo {
public:
    explicit LectorArticulo(DB_Dll& db);

    // Reads the satellite rows of `codigo` (any form: it is trimmed and put
    // in its 25-character stored form).  A statement that fails is reported
    // by the data layer and leaves its kind empty.  Without `conInsumos`
    // the supplies are left to LeeInsumos (the grid reads them once per
    // item).
    FichaArticulo Lee(const QString& codigo, bool conInsumos = true);

    // The supplies alone.  A statement that fails throws (AdoException),
    // so that the caller decides whether to retry, go on or leave.
    std::vector<InsumoFicha> LeeInsumos(const QString& codigo);
    // The category codes stored for `codigo` (as LeeInsumos reads, and
    // throws).
    QStringList LeeCategorias(const QString& codigo);

    // Statements sent by this reader since it was made.
    int sentenciasEnviadas() const { return enviadas_; }

    // The statements one read sends, for a code in stored form (tests,
    // benchmark).
    static QString SentenciaInsumos(const QString& codigo);
    static QString SentenciaCategorias(const QString& codigo);
    static QString SentenciaTareas(const QString& codigo);
    static QString SentenciaEquivalencias(const QString& codigo);
    static QString SentenciaDepositos(const QString& codigo);

private:
    DB_Dll& db_;
    int enviadas_ = 0;
};
