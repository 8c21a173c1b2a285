#pragma once
// Where the item card differs from the item window while both run on the
// same item core: each switch or table names one difference, and the core
// routines read the profile of the state they work on.  Ventana() keeps
// the item window's behaviour and is the default of every state; Ficha()
// is the item card's.  A later difference is one more member here.

#include <QString>
#include <QStringList>
#include <array>

#include "controls/grid/edicionrejillas.h"

struct PerfilArticulo {
    // ---- field entry
    // Separator of the title between the code and the description.
    QString separadorTitulo;
    // Notes boxes: an advance key does not validate them.
    QStringList cajasNotas;
    // The notes boxes take every character as typed, Enter included.
    bool notasSinFiltro = false;
    // Ticking "Exento" writes a VAT rate of 0 and "Pesable" enables the
    // unit box.
    bool efectosExentoPesable = true;
    // The flag boxes move the small tab strip of the general data
    // (imputation, sizes, measures) as they are ticked.
    bool pestanasPorCheck = false;
    // Tooltip of the cost box while the cost is computed from supplies.
    QString avisoCostoAutomatico;
    // The cost box is read-only only while the cost is computed from
    // supplies, and an unlocked box keeps its tooltip (false: the cost box
    // never takes typing, and the notice goes once the cost is typed).
    bool costoBloqueadoSoloAutomatico = false;
    // An accepted unit only gets its text selected; the focus stays where
    // the operator put it (the item window brings the focus to the unit).
    bool unidadSoloSelecciona = false;

    // A failure a field's rules noted on the way (mError) stands even when
    // their answer accepts the value.
    bool errorAcumulado = false;

    // "DV" gives the check digit to a number only (other text stays).
    bool dvSoloNumeros = false;

    // ---- clearing and locking between two items
    // A typed code of a new item, the values not kept, puts the default
    // unit into the emptied unit box.
    bool unidadAlCodigoNuevo = true;
    // "NoModPreciosDesdeMaestro" locks the prices in draft mode too.
    bool preciosBloqueadosEnBorrador = false;
    // The eight price-class captions read "1: " to "8: " and the class
    // name (false: the first two only, the name alone).
    bool clasesNumeradas = false;
    // Without tasks the supplies grid takes the window's height less the
    // tasks' room (false: a fixed height).
    bool insumosAltoVentana = false;

    // ---- settings
    // Price-class names as stored (blanks kept) rather than trimmed.
    bool nombresClaseTalCual = false;
    // Supplier's list-price class when the setting is blank.
    QString claseListaProvDefecto;
    // Caption of the code's name when "NombreArticulos" is blank.
    QString nombreArticulosDefecto;

    // ---- descriptions of coded fields
    // Supplier accounts ("VT_PROVEEDORES") described from "MA_CUENTAS".
    bool proveedorEnCuentas = false;
    // The family described with its base mark-up (nearest ancestor's).
    bool familiaConMarkup = true;
    // Missing codes reported only while "ValidaFamilia" is "NO", and the
    // family never (the save checks it then).
    bool avisoSoloSinValidaFamilia = false;

    // ---- save
    // An item without sizes and measures keeps its first conditional price
    // (TxtCondicionMayor/TxtCondicionClase) in Ancho and Espesor and, without
    // sizes, its second one (TxtCondicionMayor1/TxtCondicionClase1) in
    // ColorDefault and SexoDefault.
    bool condicionesEnMedidas = false;
    // Largo holds the days to expiry only for a perishable item; any other
    // item stores the box's own text.
    bool largoSoloPerecedero = false;
    // The URL1 box is left out in Procedencia mode, and the web-shop check
    // box is never written.
    bool url1SinProcedencia = false;
    // Bound boxes the save never writes, besides the common ones.
    QStringList cajasSinGrabar;
    // A stored item that had no cost gives its first cost to its stock
    // movements recorded without one.
    bool costoAMovimientos = false;
    // With "CodigoBarraAutomatico" a blank barcode takes the row's numeric
    // identity in the save.
    bool codigoBarraAutomatico = false;
    // A save of a stored item copies it to its size and colour variants in
    // the same list.
    bool copiaVariantes = false;
    // A new item saved without a chosen currency (the list off or empty)
    // is stored in the first currency rather than in none.
    bool monedaAlAlta = false;

    // ---- display of a stored item and the item code
    // The card's control tables (TablaCampos::Ficha) rather than the
    // window's.
    bool tablasFicha = false;
    // Flags set in index order, each from a Boolean true only (false: the
    // window's rule, lot, perishable and size excluding one another).
    bool casillasPorIndice = false;
    // "IVA 0 Consumidor Final" from a Procedencia "EXENTO LEY", the dates
    // as stored and the four conditional-price boxes.
    bool muestraCondiciones = false;
    // The display empties the policy box (the stored code kept apart).
    bool vaciaPoliticaAlMostrar = true;
    // Coefficients: the reverse equivalence only for the purchase unit, an
    // empty box without one (false: reverse for all three, else 1).
    bool coeficientesSinSupuesto = false;
    // The mark-up boxes of the cigarette and supplier-list classes hidden,
    // an empty usual position filled from the depot positions.
    bool cierreFicha = false;
    // Supplies read with the other rows, each line priced in its class.
    bool insumosPorClase = false;
    // The item code: an empty code is refused while saving whatever the
    // description; a variant's code ("A|H|38|10") is refused; zeros are
    // added only after a failed look-up; a new code asks the web service
    // for its description; the prices are recalculated; no sub-tab moves.
    bool codigoDeFicha = false;
    // Quick creation of a code longer than this that matches no item
    // (the card: only with the web service configured).
    int largoAltaRapida = 11;
    bool altaRapidaConServicio = false;
    // The rule of a control chosen by its column as it stands (a trailing
    // blank chooses none) rather than trimmed.
    bool campoTalCual = false;
    // A failure inside a rule opens the common error dialog (retry, ignore,
    // abandon) rather than refusing the value with its description.
    bool fallaConDialogo = false;

    // ---- supplies, tasks and custom-field grids
    // The rules of the supplies and tasks grids' editor.
    EdicionRejillas::Rejilla rejillaInsumos = EdicionRejillas::Rejilla::Insumos;
    EdicionRejillas::Rejilla rejillaTareas = EdicionRejillas::Rejilla::Tareas;
    // The supplies grid has a sixth column, the price class of the supply,
    // and its columns share the width by six; the save stores that class
    // and a "*" line as a free line.
    bool insumosConClase = false;
    // Title of the tasks' code column.
    QString tituloCodigoTarea;
    // Delete on the only data row empties it (rather than keeping it), and
    // the row keys recompute the totals.
    bool filaUnicaVaciable = true;

    // ---- command bar and pre-save check
    // Title of the deletion question.
    QString tituloBaja;
    // A changed cost (compared exactly, none in draft mode) is confirmed
    // for the quotations before the save (a refusal stops it) and for the
    // composites after it (rather than both after, as shown rounded).
    bool cotizacionesAntesDeGrabar = false;
    // CANCELAR asks "¿Realmente desea abandonar la carga de datos?".
    bool preguntaAlCancelar = false;
    // Entity of the item sheet (PLANILLA).
    QString entidadPlanilla;
    // REPORTE prints the item report (else "Opcion no habilitada!!").
    bool reporteArticulo = false;
    // The pre-save check: the conditional prices are checked; the last box
    // is not revalidated, nor the real mark-ups against the family's.
    bool verificaCondicionales = false;

    // ---- field clauses
    // A supplier account of kind "CL" is a supplier too (kinds in any case).
    bool proveedorTambienCliente = false;
    // Barcodes: a wrong check digit refused only with "VALIDACODIGOBARRA",
    // else asked about; the card's wording of the three messages.
    bool barrasConPregunta = false;
    // The description refused whenever empty (false: while saving an item
    // that has a code).
    bool descripcionSiempre = false;
    // The card's own clauses and steps: the supply description and price
    // class, the new purchase-list supplier, the family's policy; the
    // class-2-with-VAT step and the sale-class synchronisation after the
    // VAT rate, the discounts and the cost; the mark-up box only without a
    // policy and "ChkRespetaPorcentaje"; empty task seconds as 0, task
    // costs with the program-wide decimals, and a task's validated time
    // passes the bill's total on to the cost as a supply's quantity does
    // (the item window shows it until "Aplicar").
    bool clausulasFicha = false;

    // ---- price lists and the rest of the save
    // The list views: a cost column after the list code and a hidden last
    // column; prices the row lacks (null) shown empty; the separator of a
    // purchase row's list name and the supplier's code.
    bool listasConCosto = false;
    QString separadorProveedor = QStringLiteral(" \u2013 ");
    // The save follows the views as the card keeps them: an unticked
    // purchase row loses the item's row of that list and supplier code, a
    // ticked sale list without the item gets the row's own cost and prices,
    // a ticked one holding it is updated where the view changed it, an
    // unticked one loses it (false: the item window's memberships).
    bool membresiasDeVistas = false;
    // A new item (outside draft mode) is offered to every sale list.
    bool nuevoEnListasVenta = false;
    // Draft mode stores the item's base draft alone (and the closing
    // steps): no item row, no deletion (false: the item row without its
    // price data, the sale lists' drafts and the base draft).
    bool borradorSoloBase = false;
    // Closing steps of the save: the missing family (with "ValidaFamilia"
    // "NO"), the new cost into the item's sale rows, the related documents.
    bool pasosDeCierre = false;

    // ---- tab "Datos", picture panel and launchers
    // The price history lists every row with its values as stored, without
    // variations (false: the newest 500 with the variation of each value).
    bool historialTalCual = false;
    // The free-code searches propose the number after the bound when the
    // first code read does not follow it (BuscadorCodigoLibre).
    bool huecoDesdePrimeraFila = false;
    // The picture panel's buttons in its order (paste, file, viewer,
    // remove, copy, web search, download, upload, look-up): object name,
    // caption and tooltip; and the file filter of the file choice.
    using BotonPanel = std::array<const char*, 3>;
    std::array<BotonPanel, 9> botonesImagen = {{{"CmdPegar", "PEGAR", ""},
                                                {"CmdBuscar", "Especificar Ubicación", ""},
                                                {"CmdAbrir", "Abrir", "Abrir URL"},
                                                {"cmdQuitar", "Quitar", ""},
                                                {"cmdCopiarImagen", "Copiar a otros articulos", ""},
                                                {"CmdGoogle", "Buscar en Google", ""},
                                                {"cmdDescargar", "Descargar", ""},
                                                {"CmdSubirWeb", "Subir Carrito", ""},
                                                {"CmdImagenes", "Ver Imagenes", "Consultar imagenes"}}};
    QString filtroImagenes = QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Jpeg;*.Gif;*.Png;*.ico");

    static const PerfilArticulo& Ventana();
    static const PerfilArticulo& Ficha();

    bool esNotas(const QString& dataField) const;
};
