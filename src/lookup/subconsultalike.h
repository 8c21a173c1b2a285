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
    // The plan for a search of `tabla` by `texto`.  May append the
    // cattle-batch masks to the mask file (once) when it has no record for
    // the table.
    static PlanConsultaLike arma(const QString& tabla, const QString& texto, bool porCodigo, const QString& filtro,
                                 const AjustesConsultaLike& a);
    // The operator's text inside a LIKE literal: trimmed, apostrophes
    // doubled, wildcards taken literally.
    static QString textoLike(const QString& texto);
};

// The hand-over to the look-up: shows the statement's rows and gives back
// the chosen row's key value (empty after a cancel) and the values of the
// asked columns.  Replaceable; the default shows the list look-up window.
struct PeticionConsultaLike {
    QString sql;
    QString campoDevuelto;
    std::optional<QStringList> cmpsDevueltos;
    bool usaLike = false;
};
struct RespuestaConsultaLike {
    QVariant valorDevuelto;
    QVariantList valores;
};
using BusquedaConsultaLike = std::function<RespuestaConsultaLike(const PeticionConsultaLike&)>;
BusquedaConsultaLike& busquedaConsultaLike();
RespuestaConsultaLike muestraListaConsulta(const PeticionConsultaLike& p);

namespace ModGlobal {
void SubConsultaLike(const QString& Tabla, const QString& Texto, QString& Resultado, bool Reservado, bool PorCodigo,
                     const QString& Filtro, QString& Dato1, QString& Dato2, QString& Dato3);
}  // namespace ModGlobal
