#pragma once
// The descriptions shown beside the coded fields of the item window (type,
// rubro, unit, supplier, accounts, family) and the base mark-up of the
// item's family.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "item/perfilarticulo.h"
#include "platform/currency.h"

class DB_Dll;
class Lib_ClsCons3;

namespace Relaciones {

// A description label: the coded field it describes and the column that
// holds the description.
struct Etiqueta {
    QString dataField;
    QString columna;
    friend bool operator==(const Etiqueta&, const Etiqueta&) = default;
};
// The item window's labels, by index.
const std::vector<Etiqueta>& EtiquetasArticulo();

// A bound box: its column, its look-up table and its text.
struct Caja {
    QString dataField;
    QString tag;
    QString texto;
    friend bool operator==(const Caja&, const Caja&) = default;
};

// Key column searched for a coded field.
QString ColumnaClave(const QString& dataField);

struct Familia {
    QString descripcion;        // "" when the family does not exist
    Currency mkBase;            // own base mark-up, else the nearest ancestor's
};
// The family and its base mark-up: its own when above 0, else the first
// ancestor above 0 going up by exact prefix codes (nearest first).  One
// statement.
Familia LeeFamilia(DB_Dll& db, const QString& codigo);
// The label text of a family: the description, with " (MKBase=" n ")"
// when the mark-up is above 0 (n in the locale's shortest form).
QString TextoFamilia(const Familia& f);

struct Resultado {
    std::vector<std::optional<QString>> leyendas;   // per label; nullopt: untouched
    QStringList mensajes;                           // "Codigo Inexistente, Tabla X", one per missing code
    bool error = false;
    std::optional<Currency> mkBaseFamilia;          // set when a family was looked up
};
// Refreshes every label from the boxes: "..." for an empty field, the
// description otherwise, a message for a code that does not exist.  The
// profile says where supplier accounts are described, whether the family
// carries its base mark-up and when a missing code is reported (the item
// card: only while `validaFamilia` is "NO", never the family).
Resultado VerRelacion(DB_Dll& db, const std::vector<Etiqueta>& etiquetas, const std::vector<Caja>& cajas,
                      const PerfilArticulo& perfil = PerfilArticulo::Ventana(), const QString& validaFamilia = {});

// The boxes whose codes some label describes, in order: the only ones that
// change what VerRelacion answers.
std::vector<Caja> CajasDescritas(const std::vector<Etiqueta>& etiquetas, const std::vector<Caja>& cajas);
// The positions of the labels that describe the code of `caja`.
std::vector<size_t> EtiquetasDe(const std::vector<Etiqueta>& etiquetas, const Caja& caja);

// What the look-up of the focused field opens, by the field's Tag.  The
// price-class column of the supplies ("CLASES_PRECIOS") is the profile's
// (`insumosConClase`): it opens the menu of classes.
enum class Consulta { Ninguna, Fecha, Familias, Categorias, TarifaFlete, Articulos, Cuentas, ClasesPrecio, Tabla };
Consulta ConsultaPara(const QString& tag, const PerfilArticulo& perfil = PerfilArticulo::Ventana());
// The price-class menu "Clases de Precios" ("Costo", "Precio1" to
// "Precio8"): "0" for the cost, the class digit otherwise; "" when nothing
// was chosen.
QString EligeClasePrecio(Lib_ClsCons3& consulta);
// The filter of the account look-up for a field.
QString FiltroCuentas(const QString& dataField);
// The families as the tree look-up lists them.
inline const QString kSentenciaFamilias = QStringLiteral("SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA");
// The ticked categories with their descriptions, in the order ticked (one
// statement).
std::vector<std::pair<QString, QString>> DescribeCategorias(DB_Dll& db, const QStringList& codigos);
// The categories look-up with check boxes, `marcadas` (the box's text)
// ticked at start: the chosen codes in their short form and the text the
// box shows (each description followed by ", "); none when the look-up
// handed back no values.
struct CategoriasElegidas {
    QStringList codigos;
    QString texto;
};
std::optional<CategoriasElegidas> EligeCategorias(Lib_ClsCons3& consulta, DB_Dll& db, const QString& marcadas);
// The categories box as the operator left it: each piece between commas a
// category's code or its description (any case).  The text the item's
// categories (`actuales`, their codes) already show changes nothing; an
// empty box means no category.  `mensaje` says which piece names no
// category, or names more than one; then nothing else is set.
struct CategoriasTecleadas {
    bool cambia = false;       // `elegidas` replaces the item's categories
    CategoriasElegidas elegidas;
    QString mensaje;
};
CategoriasTecleadas ResuelveCategorias(DB_Dll& db, const QString& texto, const QStringList& actuales);
// The look-up boxes whose typed code must name a row of their table (the
// units, rubro, brand, freight tariff and family): a code is resolved
// against the table or refused, never stored as an orphan.  Accounts,
// price policies and categories have rules of their own.
struct TablaCodigo {
    QString dataField;   // the box's column
    QString tabla;       // looked up in
    QString clave;       // its key column, compared trimmed
    int ancho = 0;       // the code's stored width (0: as typed)
    QString nombre;      // what the operator calls the box ("el rubro")
    QString deTabla;     // the table as the operator knows it ("rubros")
    bool femenino = false;
};
// Every such box with its table (the item's unit first).
const std::vector<TablaCodigo>& TablasDeCodigo();
// The table a box's code must name a row of; nullopt for other boxes.
std::optional<TablaCodigo> TablaDeCodigo(const QString& dataField);
// Whether the code names a row of the table.
bool ExisteCodigo(DB_Dll& db, const TablaCodigo& t, const QString& codigo);
// The refusal of a code its table lacks, naming the box.
QString CodigoInexistente(const TablaCodigo& t, const QString& codigo);
// Whether the description refresh (VerRelacion) already refuses a missing
// code of this box as it is typed: a label describes it and the profile
// reports it under `validaFamilia`.
bool RefrescoAvisaFalta(const QString& dataField, const PerfilArticulo& perfil, const QString& validaFamilia);
// Whether a missing code of the box may stand: the item card with
// "ValidaFamilia" "NO" creates a missing family at the save.
bool FaltaAdmitida(const QString& dataField, const PerfilArticulo& perfil, const QString& validaFamilia);
// Whether a unit code names a row of the unit table.
bool ExisteUnidad(DB_Dll& db, const QString& codigo);
// The refusal of a unit code its table lacks.
QString UnidadInexistente(const QString& codigo);

inline const QString kTituloAviso = QStringLiteral("Aviso al operador...");

}  // namespace Relaciones
