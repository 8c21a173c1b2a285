#pragma once
// The quick search: one statement with a LIKE condition for a known table
// (items, customers, suppliers, accounts, contacts...) built from the
// search masks, shown in the list look-up window.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What the quick search reads from the settings and the start-up.
struct AjustesConsultaLike {
    bool conImagen = false;         // "ConsultaArticuloConImagen"
    long top = 1000;                // "TopConsArt"
    bool usaLike = false;           // "UsaConsultaLIKE"
    bool exigeClave = false;        // gExigeClaveConsultaLike
    QString tituloClientes;
    QString tituloProveedores;
    QString rutaMascaras;           // the search-mask file

    // The settings as they stand now.
    static AjustesConsultaLike actuales();
    // Row limit of a "TopConsArt" text: its leading number rounded (halves
    // to the even one); blank, zero or no number gives 1000.
    static long topDe(const QString& valor);
};

// What one quick search does: a message, a statement for the look-up, or both.
struct PlanConsultaLike {
    enum Entidad { Clientes, Proveedores, Articulos, Contactos, Cuentas, Calles, Localidades, Destinatarios, Email,
                   Tropa, Tecnicos, Otra };
    Entidad entidad = Otra;
    QString mensaje;            // shown first when not empty
    int estiloMensaje = 0;
    QString sql;                // empty: no look-up
    QString campoDevuelto;
    // Columns whose values come back besides the key; nullopt: none asked.
    std::optional<QStringList> cmpsDevueltos;
    bool opcionesVista = false; // run the indexed-view options first
    bool fallback = false;      // the customers' fallback list: Resultado stays
};

class ConsultaLike {
public:
    // Runs one step of the plan that may fail (reading the mask file).  The
    // default runs it as it is: a failure reaches the caller.
    using Paso = std::function<void(const std::function<void()>&)>;

    // The plan for a search of `tabla` by `texto`.  May append the
    // cattle-batch masks to the mask file (once) when it has no record for
    // the table.  A read of the mask file that `paso` lets go on without
    // its result counts as no mask.
    static PlanConsultaLike arma(const QString& tabla, const QString& texto, bool porCodigo, const QString& filtro,
                                 const AjustesConsultaLike& a, const Paso& paso = Paso());
    // The operator's text inside a LIKE literal: trimmed, apostrophes
    // doubled, wildcards taken literally.
    static QString textoLike(const QString& texto);
};

namespace ModGlobal {
// Shows the rows of `Tabla` that match `Texto` through the look-up service
// gConsulta() and gives back the chosen key in `Resultado` (empty after a
// cancel, unchanged when a message ends the search).  A failing step goes to
// the error dialog: retry runs that step again, ignore goes on with the next.
void SubConsultaLike(const QString& Tabla, const QString& Texto, QString& Resultado, bool Reservado, bool PorCodigo,
                     const QString& Filtro, QString& Dato1, QString& Dato2, QString& Dato3);
}  // namespace ModGlobal
