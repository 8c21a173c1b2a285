#pragma once
// The sale-price grid of the item window without a window: one row per
// sale list of the item, or per group of lists, with the list's theoretical
// and real mark-up, the sale, competitor, suggested and offer prices, the
// offer dates and quantities, whether the prices include VAT, and hidden
// at the end the row's marker ("L" a list, "G" a group) and the ID of its
// price row.  Columns are found by their titles; the recomputation keeps
// every row in line with the item's cost.  The window binds it to its grid
// "MSFlexGrid6" and gives it the measure of its font.

#include <QHash>
#include <QString>
#include <utility>
#include <vector>
#include <functional>

#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "pricing/utilidad.h"

class AdoField;

class RejillaVentas {
public:
    RejillaVentas(CamposArticulo& campos, EstadoArticulo& estado);

    // Twips of `n` capital "X" in the window's font (default 120 a letter).
    std::function<int(int n)> anchoX;
    // Twips a cell needs to show `texto` whole (default: none); no column
    // is made narrower than its widest cell.
    std::function<int(const QString& texto)> anchoTexto;
    // Shows the grid (the window's grid; nothing by default).
    std::function<void()> muestraGrilla;

    GrillaTexto* grilla() const;

    // What the item window's grid and the sale price editor's grid do
    // differently; the item window's by default.
    struct Perfil {
        int columnasVacia = 10;        // columns of a grid left without titles
        int anchoNombre = 2000;        // twips of the name column
        QString ordenListas = QStringLiteral("a.idlista, a.nombre");   // order of the lists without group
        bool ofertaPorDescuento = true;   // "OfertaPorDescuento" may retitle the quantity offers
        // Widths: a title beginning with "VENTA" counts five letters more
        // (otherwise a text equal to "VENTA" counts ten).
        bool ventaPorPrefijo = false;
        // A sale price a recomputation worked out goes up to the price step.
        bool redondeaVenta = true;
        // A group whose lists disagree (VAT treatment or the four class
        // prices) shows each list on a row of its own, under the
        // list's name, instead of one group row that would stand for
        // lists it does not show.
        bool gruposDisparesAparte = false;
    };
    // The sale price editor's grid: 14 empty columns, a name column of 2500
    // twips, the lists by name, plain quantity titles, no rounding, the
    // lists of a group that disagree shown apart.
    static Perfil PerfilEditorPrecios();
    Perfil perfil;

    // The four statements of a load.  `agrupada`: the grouped layout (an
    // empty group name); `grupos`: the query of the group rows.  Names
    // are the class titles as the grid shows them.
    struct Clases {
        QString venta, compulsa, sugerido, oferta;                  // class numbers
        QString nombreVenta, nombreCompulsa, nombreSugerido, nombreOferta;
    };
    static QString Sentencia(bool agrupada, bool grupos, const Clases& clases, const QString& codigo,
                             const QString& grupo, bool ofertaPorDescuento,
                             const QString& ordenListas = QStringLiteral("a.idlista, a.nombre"));
    // An alias between brackets, a "]" of the name doubled; the text of a
    // field as a cell of the grid shows it.
    static QString Alias(const QString& nombre);
    static QString TextoCelda(AdoField& f);

    // Rebuilds the grid: with an empty group name every list without a
    // group and one row per group; with a group name the lists of that
    // group one by one and one row per other group.  With the profile's
    // `gruposDisparesAparte` a group whose lists disagree gets one 'L' row
    // per list instead of its group row.  A blank class setting
    // leaves 2 rows and the profile's empty columns without titles.
    void CargarListasDeVentas(const QString& grupo);
    // The first column whose title matches (trimmed, any case); -1 /
    // the column count plus one when none does.
    int ColGrid(const QString& titulo) const;
    int IndiceGrid6(const QString& titulo) const;
    // Whether row `fila` of a sale grid stands for a group of lists (its
    // marker "G" in the column before the last).
    static bool EsFilaGrupo(const GrillaTexto& g, int fila);
    // Column widths from the titles just written.
    void AjustaAnchosGrid6();
    // The columns that hold amounts and percentages: the two mark-ups, the
    // four class prices and the offers' discounts (not the dates, the
    // quantities, the VAT mark, the row kind nor the key).
    std::vector<int> ColumnasImporte() const;

    // The mark-up and price arithmetic with the item's VAT boxes ("Exento",
    // "TasaIVA") and the window's settings.
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                             bool pCalUtilidad, bool VentaCIVA) const;
    Precios::DatosUtilidad datosUtilidad(bool VentaCIVA) const;
    // Every row brought in line with the cost, then (by the profile) the
    // sale prices it worked out rounded to the price step; a price a row
    // holds, stored or typed, keeps every decimal it has.
    void CalculaUtilidadGrid();
    void RedondeaColumnaVenta();

    static constexpr const char* kMkReal = "MK REAL";
    static constexpr const char* kRutinaCarga = "CargarListasDeVentas";
    static constexpr const char* kRutinaCalculo = "CalculaUtilidadGrid";

private:
    void cargaConsulta(const QString& sql, bool agrupando);
    // What a row's mark-up and price were last brought in line with: the
    // cost, and the two cells as they were left (the load's recomputation
    // sets it).  The recomputation derives a row again only where one of
    // these changed (the cost, or a cell the clerk typed), so a row nobody
    // touched keeps what it shows and stores.
    struct Base {
        Currency costo;
        QString utilidad, precio;
    };
    QHash<QString, Base> bases_;   // by the row's price-row ID
    // The exact mark-up behind a mark-up cell written at its decimals, by
    // ID: the text written and the value it stands for.  A later
    // derivation reads the value, never the rounded text.
    QHash<QString, std::pair<QString, Currency>> exactas_;
    QString idFila(int fila) const;
    // The sale column rounded to the price step in `filas` (every row when
    // null).
    void redondeaVenta(const std::vector<int>* filas);
    CamposArticulo& c_;
    EstadoArticulo& e_;
    bool titulos_ = false;
    bool filas_ = false;   // a load put rows in the grid
};
