// The display of a stored item: the steps in order over the fields and the
// state, with the profile's switches.
#include "item/muestraarticulo.h"

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/modglobal_db.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/tablacampos.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "replication/posiciones.h"

using namespace Qt::StringLiterals;
namespace PA = PresentacionArticulo;

namespace {

const std::vector<TablaCampos::Campo>& tablaCajas(const PerfilArticulo& p)
{
    return p.tablasFicha ? TablaCampos::Ficha::txtFields() : TablaCampos::txtFields();
}

const std::vector<TablaCampos::Campo>& tablaChecks(const PerfilArticulo& p)
{
    return p.tablasFicha ? TablaCampos::Ficha::chkFields() : TablaCampos::chkFields();
}

// A flag column holds Boolean true: a true boolean or a non-zero number;
// a text (such as a web address) is no Boolean.
bool booleanoVerdadero(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d != 0;
}

}  // namespace

MuestraArticulo::MuestraArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaMuestra& ventana)
    : c_(campos), e_(estado), v_(ventana)
{
}

QVariant MuestraArticulo::col(const QString& nombre) const
{
    const int i = PA::IndiceCampo(*rs_, nombre);
    return i >= 0 ? rs_->Fields(i).Value() : QVariant();
}

QString MuestraArticulo::texto(const QString& nombre) const { return PA::TextoValor(col(nombre)); }

void MuestraArticulo::Muestra(AdoRecordset& rs)
{
    // The supply lines priced while the item is shown pass nothing on.
    struct Mostrando {
        EstadoArticulo& e;
        const bool antes;
        explicit Mostrando(EstadoArticulo& estado) : e(estado), antes(estado.mCargandoArticulo) { e.mCargandoArticulo = true; }
        ~Mostrando() { e.mCargandoArticulo = antes; }
    } mostrando(e_);
    rs_ = &rs;
    const PerfilArticulo& p = e_.perfil();
    e_.mModificacion = true;
    cajas();
    importes();
    condiciones();
    produccion();
    v_.preciosSinIva();

    // Currency: the entry of the item's TA_MONEDAS code.  A display started
    // by the operator's choice leaves that choice in place.
    if (!e_.mCambiandoMoneda)
        v_.seleccionaMoneda(col(u"Moneda"_s));

    v_.talleColorSexo(PA::SeleccionTalleColorSexo(col(u"UsaTalle"_s), col(u"talledefault"_s), col(u"ColorDefault"_s),
                                                  col(u"SexoDefault"_s), e_.mTalles, e_.mColores,
                                                  v_.sexosSonLados()));
    casillas();
    e_.mCostoInicial = Utilidades::ValorACur(col(u"Costo"_s));
    RecuerdaGuardados(e_, rs);
    barras();
    c_.escribeControl(u"TxtDiasCaducidad"_s, texto(u"Largo"_s));

    // Descriptions of the related codes (their messages do not reject the
    // display).
    {
        const bool error = e_.mError;
        v_.leyendas();
        e_.mError = error;
    }

    // The rows that hang from the item, one statement per kind.
    const FichaArticulo ficha = LectorArticulo(ModGlobal::gDB()).Lee(c_.texto(u"IdArticulo"_s), p.insumosPorClase);
    c_.escribeControl(u"ChkInsumosPorPorcentaje"_s,
                      PA::CasillaDeTexto(col(u"InsumosPorPorcentaje"_s)) != 0 ? u"1"_s : u"0"_s);
    v_.insumos(ficha);
    categoriasYTareas(ficha);
    v_.cierreGrillas();
    c_.escribeControl(u"chkCosto"_s, PA::CasillaDeTexto(col(u"ActualizaCosto"_s)) != 0 ? u"1"_s : u"0"_s);
    v_.habilitaPrecios(!e_.mModificacion || e_.mModificaPrecios);
    v_.CalculaCostoConInsumos(false);
    coeficientes(ficha);
    cierre(ficha);
    v_.finMuestra();
    rs_ = nullptr;
}

// Bound boxes, the code box included: a barcode, a supplier's code or a
// scale label typed into it gives way to the item's own code, which
// everything after the display (grid, save, title) works on.
void MuestraArticulo::cajas()
{
    for (const TablaCampos::Campo& k : tablaCajas(e_.perfil())) {
        if (k.dataField.isEmpty())
            continue;
        const int i = PA::IndiceCampo(*rs_, k.dataField);
        if (i >= 0)
            c_.escribe(k.dataField, PA::TextoDe(rs_->Fields(i)));
    }
    // The title names the item shown, also when its description did not
    // change from the item before.
    v_.tituloArticulo();
    c_.escribeControl(u"txtCodigoBarra"_s, c_.texto(u"CodigoBarra"_s));
}

// Cost, prices and mark-up as amounts, as stored (no conversion of
// currency).
void MuestraArticulo::importes()
{
    const int decimales = int(e_.mDecimales);
    QStringList campos{u"Costo"_s};
    for (int n = 1; n <= 8; ++n)
        campos << u"precio"_s + QString::number(n);
    for (const QString& campo : campos) {
        if (!c_.existe(campo))
            continue;
        const QVariant v = col(campo);
        c_.escribe(campo, v.isValid() ? PA::ImporteValor(v, decimales) : PA::Importe(c_.texto(campo), decimales));
    }
    // The mark-up as stored, never cut to the window's decimals (33,333
    // shows "33,333", 40 "40,00"): every price worked out from it later
    // reads the value stored, not a rounded one.
    if (c_.existe(u"Utilidad"_s)) {
        const QVariant v = col(u"Utilidad"_s);
        if (v.isValid() && !v.isNull())
            c_.escribe(u"Utilidad"_s, ModGlobal::ImporteSinCorte(Vb::CStr(Utilidades::ValorACur(v)), decimales));
    }
}

// The item card's VAT-0 box, dates and conditional-price boxes.
void MuestraArticulo::condiciones()
{
    if (!e_.perfil().muestraCondiciones)
        return;
    c_.escribeControl(u"ChkIVA0"_s,
                      texto(u"procedencia"_s).compare(u"EXENTO LEY"_s, Qt::CaseInsensitive) == 0 ? u"1"_s : u"0"_s);
    // The stored date and time as the operator reads them, at most 20
    // characters.
    for (const QString& fecha : {u"fhultimocosto"_s, u"fhAlta"_s})
        if (c_.existe(fecha) && col(fecha).isValid())
            c_.escribe(fecha, PA::FechaHora(col(fecha)).left(20));
    c_.escribeControl(u"TxtCondicionMayor"_s, texto(u"Ancho"_s));
    c_.escribeControl(u"TxtCondicionClase"_s, texto(u"Espesor"_s));
    c_.escribeControl(u"TxtCondicionMayor1"_s, texto(u"ColorDefault"_s));
    c_.escribeControl(u"TxtCondicionClase1"_s, texto(u"SexoDefault"_s));
}

// Production: ticking the box locks the origin box with "PRODUCCION";
// clearing it (its own handling) empties and unlocks it, and the stored
// origin goes back in.
void MuestraArticulo::produccion()
{
    const PA::Produccion prod = PA::MarcaProduccion(col(u"procedencia"_s));
    c_.escribeControl(u"ChkProduccion"_s, prod.marcada ? u"1"_s : u"0"_s);
    c_.escribe(u"procedencia"_s, prod.procedencia);
    if (!prod.habilitada)
        c_.habilita(u"procedencia"_s, false);
}

// Flags, in index order; each box's own handling runs on its change.  The
// item window settles lot, perishable and size first (they exclude one
// another); the item card sets each box from a Boolean true only.
void MuestraArticulo::casillas()
{
    const auto& tabla = tablaChecks(e_.perfil());
    if (e_.perfil().casillasPorIndice) {
        for (const TablaCampos::Campo& k : tabla)
            c_.escribeCheck(k.dataField, booleanoVerdadero(col(k.dataField)) ? 1 : 0);
        return;
    }
    std::array<QVariant, 12> valores;
    std::array<bool, 12> antes{};
    for (size_t i = 0; i < valores.size() && i < tabla.size(); ++i) {
        valores[i] = col(tabla[i].dataField);
        antes[i] = c_.valorCheck(tabla[i].dataField) != 0;
    }
    const PA::Casillas r = PA::AplicaCasillas(valores, antes);
    for (size_t i = 0; i < valores.size() && i < tabla.size(); ++i)
        c_.escribeCheck(tabla[i].dataField, r.marcadas[i] ? 1 : 0);
}

// The stored values later checks compare against, from the item's row.
void MuestraArticulo::RecuerdaGuardados(EstadoArticulo& e, AdoRecordset& rs)
{
    auto col = [&rs](const QString& nombre) -> QVariant {
        const int i = PA::IndiceCampo(rs, nombre);
        return i >= 0 ? rs.Fields(i).Value() : QVariant();
    };
    auto texto = [&col](const QString& nombre) { return PA::TextoValor(col(nombre)); };
    e.mGuardados.clear();
    for (int i = 0; i < rs.fieldCount(); ++i)
        e.mGuardados.insert(rs.Fields(i).Name.toUpper(), rs.Fields(i).Value());
    e.mCodigoArtProveedorOriginal = texto(u"CodigoArtProveedor"_s);
    e.mCostoAnterior = Utilidades::ValorACur(col(u"Costo"_s));
    e.mCostoOriginal = e.mCostoAnterior;
    e.mPoliticaAnterior = texto(u"PoliticaPrecios"_s);
    e.mFamiliaAplicada = texto(u"IdFamilia"_s).trimmed();
    if (const QVariant u = col(u"IdUnidad"_s); u.isValid() && !u.isNull())
        e.mUnidadOriginal = u.toString();
    e.mRubroOriginal = texto(u"idRubro"_s);
    e.mCodigoBarraOriginal = texto(u"codigobarra"_s);
    e.mDescripcionOriginal = texto(u"Descripcion"_s);
}

// The four extra barcodes and their units.
void MuestraArticulo::barras()
{
    for (int n = 1; n <= 4; ++n) {
        const QString s = QString::number(n);
        if (const QVariant u = col(u"UMCB"_s + s); u.isValid() && !u.isNull())
            c_.escribe(u"UMCB"_s + s, Utilidades::FormateaCodigo(u.toString(), 4));
        // Stored right-aligned in their column; shown without the blanks.
        c_.escribe(u"CodigoBarra"_s + s, texto(u"CODIGOBARRA"_s + s).trimmed());
    }
}

void MuestraArticulo::LlenaInsumos(GrillaTexto& g, const std::vector<PA::FilaGrilla>& filas,
                                   const std::vector<QString>& clases,
                                   const std::function<void(const QString&)>& valida)
{
    for (size_t f = 0; f < filas.size(); ++f) {
        const int fila = int(f) + 1;
        if (fila >= g.Rows())
            g.setRows(fila + 1);
        g.setRow(fila);
        for (int c = 0; c < g.Cols() && c < 5; ++c)
            g.setTextMatrix(fila, c, filas[f][size_t(c)]);
        if (g.Cols() > 5 && f < clases.size())
            g.setTextMatrix(fila, 5, clases[f]);
        if (filas[f][0] == u"*"_s)
            continue;
        g.setCol(3);
        valida(filas[f][3]);
    }
}

QString MuestraArticulo::CostoConInsumos(CamposArticulo& c, const EstadoArticulo& e)
{
    auto filas = [&c](const QString& nombre) {
        const GrillaTexto* g = c.grilla(nombre);
        return g ? PA::FilasDe(*g) : std::vector<PA::FilaGrilla>();
    };
    const bool porPorcentaje = c.textoControl(u"ChkInsumosPorPorcentaje"_s) == u"1"_s;
    const Currency suma = PA::SumaCostos(filas(u"MSFlexGrid2"_s), filas(u"MSFlexGrid4"_s), porPorcentaje);
    const QString texto = ModGlobal::FmtMonedaCur(suma.raw(), std::max(0, int(e.mDecimales)));
    c.escribe(u"CostoInsumos"_s, texto);
    return texto;
}

void MuestraArticulo::categoriasYTareas(const FichaArticulo& ficha)
{
    const PA::Categorias cat = PA::MuestraCategorias(ficha.categorias);
    c_.escribe(u"IdCategoria"_s, cat.texto);
    e_.mCategorias = cat.codigos;
    e_.mCategoriasGuardadas = GrabacionArticulo::CodigosCategorias(cat.codigos);

    // Tasks: the grid goes back to its heading and one empty row first, so
    // that a repeated display lists each task once.
    GrillaTexto* g = c_.grilla(u"MSFlexGrid4"_s);
    if (!g)
        return;
    g->setRows(2);
    for (int c = 0; c < 5; ++c)
        g->setTextMatrix(1, c, QString());
    const auto tareas = PA::FilasTareas(ficha.tareas, int(e_.mDecimales));
    if (tareas.empty())
        return;
    g->setRows(int(tareas.size()) + 1);
    for (size_t f = 0; f < tareas.size(); ++f)
        for (int c = 0; c < 5; ++c)
            g->setTextMatrix(int(f) + 1, c, tareas[f][size_t(c)]);
    g->setRow(int(tareas.size()));
    v_.editorGrilla(u"TAREA_MINUTOS"_s, tareas.back()[2]);
    v_.CalculaCostoConInsumos(false);
}

// Unit coefficients: direct, else (the item window for all three units,
// the item card for the purchase unit only) 1 / the reverse one; without
// either the item window shows 1 and the item card an empty box.  The
// barcode units take only the direct one.
void MuestraArticulo::coeficientes(const FichaArticulo& ficha)
{
    PA::UnidadesCoeficiente u;
    u.articulo = c_.texto(u"IdUnidad"_s);
    u.unidades = {c_.texto(u"UD_CPRA"_s), c_.texto(u"UD_STOCK"_s), c_.texto(u"UD_TTE"_s)};
    for (int n = 0; n < 4; ++n)
        u.barras[size_t(n)] = c_.texto(u"UMCB"_s + QString::number(n + 1));
    const PA::Coeficientes r = PA::CalculaCoeficientes(ficha.equivalencias, u, e_.perfil().coeficientesSinSupuesto);
    const QStringList unidades{u"CoefCpra"_s, u"CoefStk"_s, u"CoefTTe"_s};
    for (int i = 0; i < 3; ++i)
        c_.escribe(unidades[i], r.unidades[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        c_.escribe(u"CoefEAN"_s + QString::number(i + 1), r.barras[size_t(i)]);
}

void MuestraArticulo::cierre(const FichaArticulo& ficha)
{
    const PerfilArticulo& p = e_.perfil();
    // Reorder levels summed over the depots; without depot rows the item's
    // own levels stay.
    if (const std::optional<PA::Niveles> n = PA::NivelesDepositos(ficha)) {
        c_.escribe(u"PuntoPedido"_s, n->puntoPedido);
        c_.escribe(u"PuntoMaximo"_s, n->puntoMaximo);
    }
    // The item window keeps the stored policy in mPoliticaAnterior.
    if (p.vaciaPoliticaAlMostrar)
        c_.escribe(u"PoliticaPrecios"_s, QString());
    if (!p.cierreFicha)
        return;
    // The mark-up boxes of the cigarette class and of the supplier-list
    // class; a class without a box hides nothing.
    if (e_.mClaseCigarrillo > 0 && e_.mClaseCigarrillo <= 8)
        v_.ocultaCaja(u"Utl_P"_s + QString::number(e_.mClaseCigarrillo));
    const int lista = int(Vb::Val(e_.mClaseListaProv.trimmed()));
    if (lista > 0 && lista <= 8)
        v_.ocultaCaja(u"Utl_P"_s + QString::number(lista));
    // An empty usual position takes the first position found for the item.
    if (c_.existe(u"Ubicacion_Habitual"_s) && c_.texto(u"Ubicacion_Habitual"_s).trimmed().isEmpty()) {
        QString deposito;
        QStringList posiciones;
        RT_ARTICULOS::BuscaPosicionArticulo(c_.texto(u"IdArticulo"_s), deposito, posiciones, QString());
        if (!posiciones.isEmpty() && !posiciones.first().isEmpty())
            c_.escribe(u"Ubicacion_Habitual"_s, posiciones.first());
    }
}
