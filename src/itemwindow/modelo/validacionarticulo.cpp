/*
 * Validates one box or grid cell of the item window and carries out what follows from its new
 * value. CampoValida is the way in: it finds the rule by field name in tablaB, or by column title
 * in reglaDeA for the sale grid's editor, and the Fin the rule returns decides whether
 * recalculation and the related lookup still run. Rules read and write boxes through c_, ask the
 * window for larger steps through v_, and share e_, where mError, mGrabando and mRevalidando steer
 * most of the flow. Price changes meet in RecalculaPrecios and ActualizaUtilidadVenta.
 */
#include "itemwindow/modelo/validacionarticulo.h"

#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_negocio.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal.h"
#include "core/stock.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "lookup/buscaregistro.h"
#include "itemwindow/modelo/evaluaformula.h"
#include "itemwindow/modelo/fletepolitica.h"
#include "itemwindow/modelo/lanzadores.h"
#include "itemwindow/modelo/edicionrejillas.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "itemwindow/modelo/recalculaprecios.h"
#include "pricing/clstotales.h"
#include "pricing/precios.h"
#include "replication/calculahoras.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace {

// Field names are spelled in several cases here ("Costo", "COSTO"), so comparisons must ignore
// case.
bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QString kFaltaCodigo = u" Debe informar el Codigo!"_s;
const QString kDuplicado =
    u" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"_s;
const QString kNuevo = u"Se dará de alta un nuevo articulo"_s;
const QString kTituloNuevo = u"Altas"_s;

// Codes longer than this that match no item are scanned codes: they open
// the quick creation.
constexpr int kLargoCodigoInterno = 11;

}  // namespace

// Pads an all-digit code with zeros on the left: "123" at width 6 becomes "000123". A code with
// any other character, such as "12A", one already as wide, or a width of 0 or less comes back
// unchanged.
QString RellenaCodigo(const QString& codigo, int ancho)
{
    if (ancho <= 0 || codigo.isEmpty() || codigo.size() >= ancho)
        return codigo;
    // isDigit also accepts digits of other scripts; the limit of 127 leaves only 0 to 9.
    for (const QChar ch : codigo)
        if (!ch.isDigit() || ch.unicode() > 127)
            return codigo;
    return QString(ancho - codigo.size(), QLatin1Char('0')) + codigo;
}

// The date comes through hoy, which RecalculaPrecios hands on to the calculation, so replacing it
// also shifts the day used for the dated discounts.
ValidacionArticulo::ValidacionArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaValidacion& ventana)
    : hoy([] { return QDate::currentDate(); }), c_(campos), e_(estado), v_(ventana)
{
}

// Defined here because clsTotales is a complete type in this unit, which the unique_ptr mTotales
// needs in order to delete it.
ValidacionArticulo::~ValidacionArticulo() = default;

// Table B: the rule of each column, first match wins.
const std::vector<ValidacionArticulo::Fila>& ValidacionArticulo::tablaB() const
{
    // Built once, on the first call, and shared by all instances: it holds member pointers, which
    // CampoValida applies to its own object. A field missing from the table has no rule and is
    // accepted.
    static const std::vector<Fila> tabla = [] {
        std::vector<Fila> t;
        const auto fila = [&t](QStringList nombres, Regla r) { t.push_back({std::move(nombres), r}); };
        fila({u"IDArticulo"_s}, &ValidacionArticulo::Codigo);
        fila({u"CuentaProveedor"_s}, &ValidacionArticulo::Proveedor);
        fila({u"CuentaContable"_s, u"CuentaContableC"_s}, &ValidacionArticulo::CuentaContable);
        fila({u"PuntoMaximo"_s}, &ValidacionArticulo::PuntoMaximo);
        fila({u"IdTarifaFlete"_s}, &ValidacionArticulo::TarifaFlete);
        fila({u"FhDtoDesde"_s}, &ValidacionArticulo::FechaDesde);
        fila({u"FhDtoHasta"_s}, &ValidacionArticulo::FechaHasta);
        fila({u"Costo"_s}, &ValidacionArticulo::Costo);
        // The eight class prices and the taxes share one rule, which tells them apart by the field
        // name in the call.
        QStringList precios;
        for (int k = 1; k <= 8; ++k)
            precios << u"PRECIO"_s + QString::number(k);
        precios << u"IMPUESTOS"_s;
        fila(precios, &ValidacionArticulo::PrecioClase);
        fila({u"PorcSeguro"_s}, &ValidacionArticulo::Seguro);
        fila({u"TasaIVA"_s}, &ValidacionArticulo::TasaIva);
        fila({u"descripcion"_s}, &ValidacionArticulo::Descripcion);
        fila({u"INSUMO_IDArticulo"_s}, &ValidacionArticulo::InsumoCodigo);
        fila({u"INSUMO_IDUnidad"_s}, &ValidacionArticulo::InsumoUnidad);
        fila({u"INSUMO_Cantidad"_s}, &ValidacionArticulo::InsumoCantidad);
        fila({u"IdUnidad"_s}, &ValidacionArticulo::Unidad);
        fila({u"UD_CPRA"_s, u"UD_STOCK"_s, u"UD_TTE"_s}, &ValidacionArticulo::UnidadCoeficiente);
        fila({u"PoliticaPrecios"_s}, &ValidacionArticulo::Politica);
        fila({u"TAREA_IDArticulo"_s}, &ValidacionArticulo::TareaCodigo);
        fila({u"TAREA_MINUTOS"_s}, &ValidacionArticulo::TareaMinutos);
        fila({u"TAREA_SEGUNDOS"_s}, &ValidacionArticulo::TareaSegundos);
        fila({u"UTILIDAD"_s}, &ValidacionArticulo::Utilidad);
        fila({u"CoefCpra"_s, u"CoefStk"_s, u"CoefTTe"_s}, &ValidacionArticulo::Coeficiente);
        fila({u"CoefEAN1"_s, u"CoefEAN2"_s, u"CoefEAN3"_s, u"CoefEAN4"_s}, &ValidacionArticulo::CoeficienteEan);
        fila({u"CodigoBarra"_s, u"CodigoBarraDun"_s, u"CodigoBarra1"_s, u"CodigoBarra2"_s, u"CodigoBarra3"_s,
              u"CodigoBarra4"_s},
             &ValidacionArticulo::CodigoBarra);
        // DTO1 to DTO9 and REC1 to REC3 take the same path: a numeric check, then the
        // recalculation.
        QStringList descuentos;
        for (int k = 1; k <= 9; ++k)
            descuentos << u"DTO"_s + QString::number(k);
        for (int k = 1; k <= 3; ++k)
            descuentos << u"REC"_s + QString::number(k);
        fila(descuentos, &ValidacionArticulo::Descuento);
        fila({u"CodigoArtProveedor"_s}, &ValidacionArticulo::CodigoProveedor);
        fila({u"IdRubro"_s}, &ValidacionArticulo::Rubro);
        // The boxes of the insurance panel (tab "Otras") are no item fields.
        fila({u"Proveedor"_s, u"Cpte_Sucursal"_s, u"cpte_numero"_s, u"cpte_letra"_s, u"FhAlta"_s, u"seguro"_s,
              u"Neto"_s},
             &ValidacionArticulo::SinRegla);
        return t;
    }();
    return tabla;
}

// Table A, the sale grid's editor by column title: the class names, the
// offer dates and the theoretical mark-up; other columns have no rule.
ValidacionArticulo::Regla ValidacionArticulo::reglaDeA(const QString& titulo) const
{
    // Class titles come from the configured names held in e_, so they are compared first and
    // trimmed; the fixed titles follow.
    for (const QString& clase : e_.NOM_PCLASE)
        if (igual(clase.trimmed(), titulo))
            return &ValidacionArticulo::CeldaPrecio;
    if (igual(titulo, u"Oferta_Desde"_s))
        return &ValidacionArticulo::OfertaDesde;
    if (igual(titulo, u"Oferta_Hasta"_s))
        return &ValidacionArticulo::OfertaHasta;
    if (igual(titulo, u"MKTEORICO"_s))
        return &ValidacionArticulo::MkTeorico;
    // CampoValida takes a null rule as acceptance.
    return nullptr;
}

// Sets the flag and the message together, so a rule can refuse in one return. Rules that must let
// the recalculation go on set both by hand and return RechazaSigue.
ValidacionArticulo::Fin ValidacionArticulo::rechaza(Llamada& ll, const QString& mensaje)
{
    e_.mError = true;
    ll.mensaje = mensaje;
    return Fin::Rechaza;
}

// Runs the rule of one control and returns the error flag with its message. Rechaza stops
// everything after the rule, Termina returns at once, RechazaSigue still allows the recalculation,
// and Acepta goes through to the related lookup.
ResultadoValidacion ValidacionArticulo::CampoValida(const ControlValidado& control)
{
    // Cleared on each call: the date rules read mError at their end to choose their result, so a
    // leftover error would make them refuse a good date.
    e_.mError = false;
    // Rules work on the trimmed field name and text; the message starts empty and is returned as
    // it stands at the end.
    Llamada ll{control, control.dataField.trimmed(), control.texto.trimmed(), {}};
    try {
        Fin fin = Fin::Acepta;
        // For the grid's editor the data field carries a column title, not a field name, so tablaB
        // is not consulted and no recalculation follows here.
        if (igual(control.nombre, u"txtEditV"_s)) {
            if (const Regla r = reglaDeA(ll.campo))
                fin = (this->*r)(ll);
        } else {
            for (const Fila& f : tablaB()) {
                if (!f.nombres.contains(ll.campo, Qt::CaseInsensitive))
                    continue;
                if (f.regla)
                    fin = (this->*f.regla)(ll);
                // Leaves at the first row that names the field, so a name listed twice would obey
                // the earlier row.
                break;
            }
            // Returns before both the recalculation and the related lookup, as for an empty item
            // code.
            if (fin == Fin::Termina)
                return {e_.mError, ll.mensaje};
            // During revalidation prices are worked again after each field not refused outright,
            // RechazaSigue included, because fields without a pricing rule pass here too.
            if (fin != Fin::Rechaza && e_.mRevalidando) {
                RecalculaPrecios();
                ActualizaUtilidadVenta(ll.campo);
            }
        }
        // The mError test is needed beside Rechaza: a RechazaSigue result gets this far with the
        // flag set. The lookup also needs a tag and is left out while saving.
        if (fin != Fin::Rechaza && !e_.mError && !control.tag.trimmed().isEmpty() && !e_.mGrabando)
            v_.relacion(control);
    } catch (const ProgramaTerminado&) {
        // Caught first and thrown on, so the handlers below cannot turn the end of the program
        // into a field error.
        throw;
    } catch (const ErrorFormula& ex) {
        // Has to stand before the general handler, which would log it with another number and text
        // if the type derives from std::exception.
        e_.mError = true;
        ll.mensaje = u"No se pudo validar el campo "_s + ll.campo + u": "_s + ex.descripcion();
        ModGlobal::AnotaError(5, ex.descripcion(), u"CampoValida "_s + ll.campo);
    } catch (const std::exception& ex) {
        // A rule may simply throw on a failed read: the exception ends here as the field's message
        // and a log entry, with mError set.
        const QString desc = ModGlobal::DescripcionError(ex);
        e_.mError = true;
        ll.mensaje = u"No se pudo validar el campo "_s + ll.campo + u": "_s + desc;
        ModGlobal::AnotaError(ModGlobal::NumeroError(ex), desc, u"CampoValida "_s + ll.campo);
    }
    return {e_.mError, ll.mensaje};
}

// Prices that PrecioClase works out are written with mDecimales decimals; the results of
// CalPorcUtilidad go to their boxes through Vb::CStr instead.
QString ValidacionArticulo::formatea(const Currency& valor) const
{
    return ModGlobal::FmtMoneda(Vb::CStr(valor), Vb::CInt(double(e_.mDecimales)), 0);
}

bool ValidacionArticulo::mantenerValores() const
{
    return c_.textoControl(u"ChkLimpiar"_s).trimmed() == u"1"_s;
}

// ---- the item code

ValidacionArticulo::Fin ValidacionArticulo::Codigo(Llamada& ll)
{
    // An empty code is an error only when an item with a description is being saved. In other
    // cases it ends quietly with Termina, before any lookup.
    if (e_.mGrabando && !c_.texto(u"DESCRIPCION"_s).trimmed().isEmpty() && ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    if (ll.valor.isEmpty())
        return Fin::Termina;

    // Padding needs both the setting and a positive width; otherwise the code is used as typed.
    const bool rellenar = e_.mRellenarCodigo && e_.mAnchoCodigo > 0;
    QString codigo = ll.valor;
    if (rellenar) {
        // The padded code goes back into the box, since later steps here read the box again;
        // ll.valor keeps the text as typed.
        codigo = RellenaCodigo(c_.texto(ll.campo).trimmed(), e_.mAnchoCodigo);
        c_.escribe(ll.campo, codigo);
    }
    c_.escribeEtiqueta(u"LblArt"_s, codigo);

    // Made on first use and kept in the state, so the row found stays at hand after this rule.
    if (!e_.mRsArticulo)
        e_.mRsArticulo = std::make_shared<AdoRecordset>();
    // Both lookups below go through this lambda and pass a copy, so codigo keeps its text whatever
    // the search does with its argument. Apart from the recordset in the state, the values it
    // fills are dropped.
    const auto resuelve = [this](QString& buscado) {
        bool soloLectura = true, directo = false;
        QString desc, cuenta, unidad, lista, lote, tc;
        double cantidad = 0;
        Currency precio;
        short aviso = 0;
        return ModGlobal::ExisteArticulo(buscado, e_.mRsArticulo, soloLectura, directo, desc, cuenta, unidad, lista,
                                         cantidad, precio, lote, tc, aviso);
    };

    // Saving a new item asks again whether the code exists, as it may have been taken since it was
    // typed. mCodigoDuplicado lets the caller tell this refusal from others.
    if (e_.mAlta && e_.mGrabando) {
        QString buscado = codigo;
        if (resuelve(buscado)) {
            e_.mCodigoDuplicado = true;
            return rechaza(ll, kDuplicado);
        }
    }

    QString buscado = codigo;
    if (resuelve(buscado)) {
        // The description comes from the row the lookup has just left in mRsArticulo.
        c_.escribeEtiqueta(u"LblArt"_s,
                           codigo + u" "_s + Utilidades::ValorCampoTexto(e_.mRsArticulo->value(u"Descripcion"_s)));
        e_.marcaEncontrado();
        // While saving, the boxes hold what is about to be stored, so the stored item is not shown
        // over them.
        if (!e_.mGrabando)
            v_.MostrarArticulo();
    } else {
        // Clearing the detail while saving would save an empty item: the
        // new-item steps belong to typing the code.
        if (!e_.mGrabando) {
            if (rellenar)
                c_.escribe(ll.campo, RellenaCodigo(c_.texto(ll.campo).trimmed(), e_.mAnchoCodigo));
            if (mantenerValores())
                operador().msgBox(kNuevo, Msg::Question | Msg::OkOnly, kTituloNuevo);
            v_.InicializaDetalle();
        }
        // Outside the guard above on purpose: an unknown code is marked as a new item while saving
        // too, though its detail is not reset.
        e_.marcaNuevo();
        // The save and the custom fields need the item table's columns.
        if (!e_.mRsArticulo->isOpen())
            v_.AbrirRecordset(e_.mTabla);
    }

    v_.DetalleOn(true);

    // Codes are brought to the 25-character form before they are compared with a table.
    const QString enForma = Utilidades::FormateaCodigo(c_.texto(ll.campo).trimmed(), 25);
    // An item with rows in this table gets its reorder point and maximum locked. PuntoMaximo
    // relies on that lock: it skips its comparison when PUNTOPEDIDO is disabled.
    if (ModGlobal::gDB().ExisteEnTabla(u"V_TA_DEPOSITO_MM"_s, enForma, u"IdArticulo"_s, nullptr, 8, QString(), true)) {
        c_.habilita(u"PuntoPedido"_s, false);
        c_.habilita(u"PuntoMaximo"_s, false);
    }

    // Comes after the item is shown or reset, because the policy is read from a box those steps
    // may change.
    PoliticaEnabled(e_.PoliticaVigente(c_.texto(u"PoliticaPrecios"_s)));

    // A known item with the second tab open has that tab's data and costs refreshed; a new item
    // goes back to the first tab. Neither happens while saving.
    if (v_.subTab() == 1 && e_.mModificacion && !e_.mGrabando) {
        v_.DatosTab1();
        v_.CalculaCostoConInsumos(false);
        v_.Enfocar(u"TASAIVA"_s);
    } else if (e_.mAlta && !e_.mGrabando) {
        v_.muestraSubTab(0);
    }

    // Compares the length after padding: 12 characters or more on a new item open the quick
    // creation, 11 do not.
    if (codigo.size() > kLargoCodigoInterno && e_.mAlta && !e_.mGrabando) {
        const Lanzadores::ResultadoAltaRapida r = Lanzadores::altaRapida()(false, codigo);
        // A cancelled creation or an empty code changes nothing. Otherwise the new code must be in
        // the box before validaCampo is called for it.
        if (r.pAceptar && !r.CodArtNuevo.isEmpty()) {
            c_.escribe(u"Idarticulo"_s, r.CodArtNuevo);
            v_.Enfocar(u"Descripcion"_s);
            v_.validaCampo(u"Idarticulo"_s);
        }
    }
    return Fin::Acepta;
}

// ---- cost, class prices, taxes and insurance

ValidacionArticulo::Fin ValidacionArticulo::Costo(Llamada& ll)
{
    // Recalculates only if the cost differs from the one remembered and a policy is set, so
    // leaving the box untouched does not rework the prices.
    if (Utilidades::TextoACur(ll.valor) != e_.mCostoAnterior
        && !c_.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
        RecalculaPrecios();
    // Stored after the recalculation: if a formula throws, the old cost stays remembered and the
    // next validation tries again.
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(ll.valor));
    ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::PrecioClase(Llamada& ll)
{
    // Accepts a price or a percentage over the cost, and in one configuration derives class 1 from
    // class 2. In each case the recalculation runs at the end, after the box is written.
    const int porcentaje = ll.valor.indexOf(QLatin1Char('%'));
    if (porcentaje >= 0) {
        // "30%": the cost plus that percentage; anything after "%" clears.
        QString nuevo;
        // With cost 200, "30%" gives 200 + 200 x 30 / 100 = 260. If "%" is not the last character,
        // or the cost or percentage is 0, nuevo stays empty and the box is cleared.
        if (porcentaje == ll.valor.size() - 1) {
            const Currency costo = Utilidades::TextoACur(c_.texto(u"Costo"_s));
            const double pct = Utilidades::TextoADbl(ll.valor.left(porcentaje));
            if (!costo.isZero() && pct != 0.0)
                nuevo = formatea(costo + Currency::fromDouble(costo.toDouble() * pct / 100.0));
        }
        c_.escribe(ll.campo, nuevo);
    } else if (e_.mClase2ConIVA && igual(ll.campo, u"PRECIO2"_s)) {
        // Class 2 holds the price with VAT, class 1 the same without it.
        Currency tasa = Currency::fromDouble(double(e_.mPIVA));
        // The item's own rate wins when it is above 0; otherwise the default rate applies.
        const Currency tasaCaja = Utilidades::TextoACur(c_.texto(u"TASAIVA"_s));
        if (tasaCaja > Currency())
            tasa = tasaCaja;
        const Currency clase2 = Utilidades::TextoACur(ll.valor);
        if (!clase2.isZero() && !tasa.isZero()) {
            // At 21 the divisor is 1.21, so 121 in class 2 writes 100 in class 1. A zero rate or
            // price leaves class 1 alone.
            const Currency divisor = Currency::fromDouble(1.0 + tasa.toDouble() / 100.0);
            c_.escribe(u"PRECIO1"_s, formatea(clase2 / divisor));
        }
    }
    RecalculaPrecios();
    // Only a change of the sale-class price, for instance PRECIO4 when the class is "4", affects
    // the mark-up.
    if (igual(ll.campo, u"PRECIO"_s + e_.mClaseVenta.trimmed()))
        ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::SinRegla(Llamada&)
{
    // Termina rather than Acepta: these boxes must start neither the recalculation nor a related
    // lookup, even while revalidating.
    return Fin::Termina;
}

ValidacionArticulo::Fin ValidacionArticulo::Seguro(Llamada&)
{
    // The insurance is part of the cost, so a change here has to pass through the whole price
    // chain.
    RecalculaPrecios();
    return Fin::Acepta;
}

// ---- shared steps

void ValidacionArticulo::RecalculaPrecios()
{
    // A fresh object per run loses nothing, since what must last is kept in the boxes and in e_.
    // The callback has to be set, as the default leaves the sale grid untouched.
    RecalculoPrecios r(c_, e_);
    r.hoy = hoy;
    r.calculaUtilidadGrid = [this] { CalculaUtilidadGrid(); };
    r.RecalculaPrecios();
}

void ValidacionArticulo::ActualizaUtilidadVenta(const QString& campo)
{
    // During a save only the revalidation may touch the mark-up.
    if (e_.mGrabando && !e_.mRevalidando)
        return;
    const QString clase = e_.mClaseVenta.trimmed();
    if (clase.isEmpty())
        return;
    // The three figures are read from the boxes, not from the call, so they include what a
    // recalculation has just written.
    const Currency costo = Utilidades::TextoACur(c_.texto(u"COSTO"_s));
    const Currency utilidad = Utilidades::TextoACur(c_.texto(u"UTILIDAD"_s));
    const Currency precio = Utilidades::TextoACur(c_.texto(u"PRECIO"_s + clase));
    // With the mark-up respected the routine answers a price, not a
    // mark-up: the field keeps the mark-up it holds.  An item row without
    // a price in the sale class (the class prices live in the sale lists)
    // says nothing of the mark-up: it is not turned into -100.
    if (!(e_.mRespetarMKUP && !utilidad.isZero()) && !precio.isZero())
        c_.escribe(u"Utilidad"_s, Vb::CStr(CalPorcUtilidad(costo, utilidad, precio, true, false)));

    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    // A grid that is missing or hidden is left as it is.
    if (g && g->Visible()) {
        const QString nombre = e_.mNombreClaseVenta.trimmed();
        // Row 0 holds the titles, so items start at row 1.
        for (int fila = 1; fila < g->Rows(); ++fila) {
            bool hay = false;
            // Makes sure the sale class has a column in the title row before ColGrid is asked for
            // it.
            for (int col = 0; col < g->Cols() && !hay; ++col)
                hay = igual(g->TextMatrix(0, col).trimmed(), nombre);
            if (!hay)
                continue;
            // EnterGrillaVentas works on the grid's current cell, so column and row must be set
            // before the call. The grid is left on the last row visited.
            g->setCol(ColGrid(nombre));
            g->setRow(fila);
            const QString texto = g->TextMatrix(fila, g->Col());
            // A price of 0 or less would bring nothing to compute from, so the row is skipped.
            if (Utilidades::TextoACur(texto) > Currency())
                EnterGrillaVentas(texto);
        }
    }
    // The grid steps above may have moved the focus; it goes back to the validated box if that box
    // can take it.
    if (c_.habilitado(campo) && c_.visible(campo))
        v_.Enfocar(campo);
}

void ValidacionArticulo::PoliticaEnabled() { PoliticaEnabled(c_.texto(u"PoliticaPrecios"_s).trimmed()); }

// Reads the policy, keeps its row in the state, even when none is found, and locks the boxes by
// it. A cost or price box is open only if both the policy and the user's right allow it.
void ValidacionArticulo::PoliticaEnabled(const QString& codigo)
{
    const std::optional<CostoTab::FilaPolitica> fila = LeePolitica(codigo);
    e_.mRsPolitica = fila;
    const CostoTab::Habilitados h = CostoTab::DecidePolitica(fila);
    // Without the right to change prices the boxes stay locked.
    const bool derecho = e_.mModificaPrecios;
    c_.habilita(u"Costo"_s, derecho && h.costo);
    // Classes run from 1 to 8 while the array counts from 0, hence k - 1.
    for (int k = 1; k <= 8; ++k)
        c_.habilita(u"Precio"_s + QString::number(k), derecho && h.clase[size_t(k - 1)]);
}

// Column lookup and mark-up arithmetic belong to rejilla_; this and the similar one-line methods
// pass the call on, so the rules have one place to ask.
int ValidacionArticulo::ColGrid(const QString& titulo) { return rejilla_.ColGrid(titulo); }

void ValidacionArticulo::CalculaUtilidadGrid() { rejilla_.CalculaUtilidadGrid(); }

Currency ValidacionArticulo::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                             bool pCalUtilidad, bool VentaCIVA) const
{
    return rejilla_.CalPorcUtilidad(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA);
}

// Puts a text in the current cell as if typed there and recomputes what depends on it. Only the
// sale-class price and the real mark-up columns trigger the recomputation; others just keep the
// text.
void ValidacionArticulo::EnterGrillaVentas(const QString& texto)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (!g)
        return;
    const int col = g->Col();
    // Written first, because the recomputation takes its figures from the grid.
    g->setTextMatrix(g->Row(), col, texto);
    const QString titulo = g->TextMatrix(0, col).trimmed();
    if (igual(titulo, e_.mNombreClaseVenta.trimmed())) {
        // The setting is exchanged for this recomputation alone and then put back, so later ones
        // follow the usual choice.
        const bool antes = e_.mRespetarPrecio;
        e_.mRespetarPrecio = e_.mRespetarVentaSobreMKUP;
        CalculaUtilidadGrid();
        e_.mRespetarPrecio = antes;
    } else if (igual(titulo, QString::fromLatin1(kMkReal))) {
        CalculaUtilidadGrid();
    }
}

int ValidacionArticulo::IndiceGrid6(const QString& titulo) { return rejilla_.IndiceGrid6(titulo); }

// ---- the sale grid's editor

QString ValidacionArticulo::celdaFila(const QString& titulo)
{
    // Works on the grid's current row, so the caller's row must be the selected one. Without a
    // grid the answer is an empty text, which the offer rules treat as an empty date.
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    return g ? g->TextMatrix(g->Row(), IndiceGrid6(titulo)) : QString();
}

void ValidacionArticulo::escribeCeldaFila(const QString& titulo, const QString& texto)
{
    if (GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas)))
        g->setTextMatrix(g->Row(), IndiceGrid6(titulo), texto);
}

static QString incorrecto(const QString& titulo) { return u"El valor del campo "_s + titulo + u" es Incorrecto"_s; }

const QString kDesdeMayor = u"Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo"_s;

ValidacionArticulo::Fin ValidacionArticulo::CeldaPrecio(Llamada& ll)
{
    // An empty price is allowed; a text that is no number is not.
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    if (!Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, incorrecto(ll.campo));
    // A price typed in the offer class while the item's offer runs.
    const QString oferta = ModGlobal::Cfg(u"NOM_PCLASE"_s + e_.mClaseOferta.trimmed()).trimmed();
    // Only a warning: the price is accepted whatever the operator answers. It needs the offer
    // class's column, an amount above 0 in the label and an end date later than the server's
    // clock.
    if (igual(oferta, ll.campo) && Utilidades::TextoACur(c_.etiqueta(u"LblPrecioInsert"_s)) > Currency()) {
        // A cell that reads as no date is no running offer.
        const QDateTime hasta = ModGlobal::LeeFechaRegional(celdaFila(u"Oferta_Hasta"_s).trimmed());
        if (hasta.isValid() && hasta > ModGlobal::FechaServidor())
            operador().msgBox(u"Atencion, el articulo esta en un Insert"_s, Msg::Information | Msg::OkOnly,
                              u"Aviso al Operador!"_s);
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::OfertaDesde(Llamada& ll)
{
    // Clearing the start clears the end as well, so no end date is left without its start;
    // OfertaHasta guards the other side.
    if (ll.valor.isEmpty()) {
        escribeCeldaFila(u"Oferta_Hasta"_s, QString());
        return Fin::Acepta;
    }
    const QDateTime desde = ModGlobal::LeeFechaRegional(ll.valor);
    if (!desde.isValid())
        return rechaza(ll, incorrecto(ll.campo));
    const QString textoHasta = celdaFila(u"Oferta_Hasta"_s).trimmed();
    const QDateTime hasta = ModGlobal::LeeFechaRegional(textoHasta);
    // Only the days are compared, so an offer may start and end on the same day. An end that is
    // empty or unreadable does not block the start; it is judged when its own cell is validated.
    if (!textoHasta.isEmpty() && hasta.isValid() && hasta.date() < desde.date())
        return rechaza(ll, kDesdeMayor);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::OfertaHasta(Llamada& ll)
{
    const QString textoDesde = celdaFila(u"Oferta_Desde"_s).trimmed();
    // The end may be empty only while the start is empty too, so an offer with a start always
    // needs its end.
    if (ll.valor.isEmpty()) {
        if (!textoDesde.isEmpty())
            return rechaza(ll, u"Debe informar la Fecha Hasta"_s);
        return Fin::Acepta;
    }
    const QDateTime hasta = ModGlobal::LeeFechaRegional(ll.valor);
    if (!hasta.isValid())
        return rechaza(ll, incorrecto(ll.campo));
    const QDateTime desde = ModGlobal::LeeFechaRegional(textoDesde);
    // Compared only when the start reads as a date; an end with no start passes.
    if (desde.isValid() && hasta.date() < desde.date())
        return rechaza(ll, kDesdeMayor);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::MkTeorico(Llamada& ll)
{
    const Currency mk = Utilidades::TextoACur(ll.valor);
    // Both limits are accepted: 0 and 100 pass, 100.01 does not.
    if (mk < Currency() || mk > Currency::fromDouble(100))
        return rechaza(ll, u"El valor ingresado para el Mk Teórico debe ser entre 0 y 100."_s);
    return Fin::Acepta;
}

// ---- supplier, accounts, reorder, freight and discount dates

ValidacionArticulo::Fin ValidacionArticulo::Proveedor(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    // The search leaves the account's row in rs, and the code written to the box comes from that
    // row, not from what was typed.
    if (!ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional))
        return rechaza(ll, u"El Codigo Ingresado es inexistente!!!"_s);
    codigo = Utilidades::ValorCampoTexto(rs.value(u"codigo"_s)).trimmed();
    // Written before the type check, so an account of another kind is refused with its stored code
    // already in the box.
    c_.escribe(ll.campo, codigo);
    if (Utilidades::ValorCampoTexto(rs.value(u"TipoVista"_s)).trimmed().compare(u"PR"_s, Qt::CaseInsensitive) != 0)
        return rechaza(ll, u"El Codigo Ingresado no Corresponde a un Proveedor "_s);
    c_.escribe(ll.campo, codigo);
    v_.Enfocar(u"cuentaproveedor"_s);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::CuentaContable(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    QString codigo = ll.valor;
    AdoRecordset rs;
    bool porOpcional = false;
    if (!ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional))
        return rechaza(ll, u"El Codigo Ingresado es inexistente!!!"_s);
    QString titulo = Utilidades::ValorCampoTexto(rs.value(u"Titulo"_s)).trimmed();
    // A title account groups others and takes no entries, so it is refused.
    if (ModGlobal::TextoABool(titulo, true))
        return rechaza(ll, u"El Codigo Ingresado no es imputable"_s);
    // Unlike Proveedor, the box is rewritten only once the account has passed.
    c_.escribe(ll.campo, Utilidades::ValorCampoTexto(rs.value(u"codigo"_s)).trimmed());
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::PuntoMaximo(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    const Currency maximo = Utilidades::TextoACur(ll.valor);
    const Currency pedido = Utilidades::TextoACur(c_.texto(u"PUNTOPEDIDO"_s));
    // With a reorder point of 10 a maximum of 5 is refused, while 0 passes as no maximum. When
    // Codigo has locked the reorder box the two are not compared.
    if (maximo < pedido && maximo > Currency() && c_.habilitado(u"PUNTOPEDIDO"_s))
        return rechaza(ll, u"El Stock Maximo no puede ser inferior al minimo!"_s);
    return Fin::Acepta;
}

void ValidacionArticulo::CalculaFlete()
{
    // The code is formatted to four characters and trimmed again because the query compares it
    // with the trimmed column.
    const QString codigo = Utilidades::FormateaCodigo(c_.texto(u"IdTarifaFlete"_s), 4).trimmed();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_TARIFAFLETE WHERE LTRIM(RTRIM(IdTarifaFlete)) = "_s
                          + DB_Dll::Comillas(codigo),
                      rs);
    // Left empty when no rate is found; CalculoFlete takes that case too and still returns a
    // label.
    std::optional<CostoTab::TarifaFlete> tarifa;
    if (rs.isOpen() && !rs.EOF_())
        tarifa = CostoTab::TarifaFlete{Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s)).trimmed(),
                                       Utilidades::ValorCampoTexto(rs.value(u"Tipo"_s)).trimmed(),
                                       rs.moneda(u"Importe"_s)};
    db.CierraRecordset(rs);
    const CostoTab::Flete f = CostoTab::CalculoFlete(tarifa, c_.texto(u"M3"_s), c_.texto(u"Kilos"_s));
    // The amount is written to class 2 only if there is one, but the label is replaced each time,
    // so it does not keep the name of a former rate.
    if (f.importe)
        c_.escribe(u"precio2"_s, *f.importe);
    c_.escribeEtiqueta(u"LblDescFlete"_s, f.etiqueta);
}

ValidacionArticulo::Fin ValidacionArticulo::TarifaFlete(Llamada& ll)
{
    // The freight writes precio2, so it must come before the recalculation. An emptied code skips
    // the freight and leaves that price as it was.
    if (!ll.valor.isEmpty())
        CalculaFlete();
    RecalculaPrecios();
    return Fin::Acepta;
}

// Sum of the discounts that depend on the offer dates. Both date rules only test it for zero, to
// refuse a date with no discount to apply to.
Currency ValidacionArticulo::dtoFechados() const
{
    return Utilidades::TextoACur(c_.texto(u"dto4"_s)) + Utilidades::TextoACur(c_.texto(u"dto5"_s))
        + Utilidades::TextoACur(c_.texto(u"dto6"_s));
}

// The date rules mark the error and let the recalculation run before the
// message is shown.
ValidacionArticulo::Fin ValidacionArticulo::FechaDesde(Llamada& ll)
{
    // An empty date is accepted; a date that can be read also needs at least one dated discount.
    if (!ll.valor.isEmpty()) {
        if (!ModGlobal::LeeFechaRegional(ll.valor).isValid()) {
            e_.mError = true;
            ll.mensaje = u"Fecha oferta desde, incorrecta!"_s;
        } else if (dtoFechados().isZero()) {
            e_.mError = true;
            ll.mensaje = u"No ha informado bonificaciones!"_s;
        }
    }
    RecalculaPrecios();
    // CampoValida cleared mError before this rule, so the flag tells only of this call.
    // RechazaSigue keeps the message and lets a revalidation go on pricing.
    return e_.mError ? Fin::RechazaSigue : Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::FechaHasta(Llamada& ll)
{
    if (!ll.valor.isEmpty()) {
        const QDateTime hasta = ModGlobal::LeeFechaRegional(ll.valor);
        if (!hasta.isValid()) {
            e_.mError = true;
            ll.mensaje = u"Fecha oferta Hasta, incorrecta!"_s;
        } else {
            // The start is required here: empty or unreadable, it makes the end date an error. The
            // same day for both is valid.
            const QDateTime desde = ModGlobal::LeeFechaRegional(c_.texto(u"FhDtoDesde"_s).trimmed());
            if (!desde.isValid()) {
                e_.mError = true;
                ll.mensaje = u"Fecha desde no informada o incorrecta!"_s;
            } else if (hasta.date() < desde.date()) {
                e_.mError = true;
                ll.mensaje = u"Error de Carga! Fecha Ofera Desde Mayor que Hasta"_s;
            }
            // Tested after the dates, so with no discounts this message replaces one about the
            // start or the order.
            if (dtoFechados().isZero()) {
                e_.mError = true;
                ll.mensaje = u"No ha informado bonificaciones!"_s;
            }
        }
    }
    RecalculaPrecios();
    return e_.mError ? Fin::RechazaSigue : Fin::Acepta;
}

// ---- VAT rate, description, discounts, supplier item code, rubro

ValidacionArticulo::Fin ValidacionArticulo::TasaIva(Llamada& ll)
{
    const Currency tasa = Utilidades::TextoACur(ll.valor);
    // An empty or zero rate skips both checks and goes straight to the recalculation.
    if (!ll.valor.isEmpty() && !tasa.isZero()) {
        if (tasa > Currency::fromDouble(100) || tasa < Currency()) {
            e_.mError = true;
            ll.mensaje = u"Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"_s;
            return Fin::RechazaSigue;
        }
        // Being within 0 to 100 is not enough; the rate must also be one the configuration lists.
        // A refused rate does not recalculate in this rule, though a revalidation still does so
        // afterwards.
        if (!ModGlobal::EsAlicuotaIVA(float(tasa.toDouble()))) {
            e_.mError = true;
            ll.mensaje = u"Alicuota de IVA no habilitada en configuración"_s;
            return Fin::RechazaSigue;
        }
    }
    RecalculaPrecios();
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Descripcion(Llamada& ll)
{
    // The description is demanded only when saving an item that has a code, so the window can be
    // walked through empty.
    if (!c_.texto(u"IdArticulo"_s).trimmed().isEmpty() && e_.mGrabando && ll.valor.isEmpty())
        return rechaza(ll, u" Debe informar la Descripción! "_s);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Descuento(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    if (!Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, u"Debe ingresar un valor numérico."_s);
    RecalculaPrecios();
    // Remembers the cost as recalculated, read from the box, so that validating Costo next does
    // not see a change and work the prices again.
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(c_.texto(u"COSTO"_s)));
    ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

// Another item of the same supplier with this supplier code; the item's
// own row does not count.
ValidacionArticulo::Fin ValidacionArticulo::CodigoProveedor(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    // The supplier is compared trimmed, but the supplier's item code in its 25-character form, so
    // the two sides of the query are prepared differently.
    QString sql = u"SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(RTRIM(CUENTAPROVEEDOR)) = "_s
        + DB_Dll::Comillas(c_.texto(u"cuentaproveedor"_s).trimmed()) + u" AND CODIGOARTPROVEEDOR = "_s
        + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 25));
    const QString propio = c_.texto(u"IdArticulo"_s).trimmed();
    // Without its own code the item cannot be left out, so any match counts as used.
    if (!propio.isEmpty())
        sql += u" AND IDARTICULO <> "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(propio, 25));
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    // A failed read must not pass as "not used"; CampoValida turns the exception into the field's
    // message.
    if (!rs.isOpen())
        throw std::runtime_error("no se pudo leer V_TARMENO");
    const bool usado = !rs.EOF_();
    db.CierraRecordset(rs);
    if (usado) {
        // The box is emptied on refusal, so the repeated code cannot stay in it.
        c_.escribe(ll.campo, QString());
        return rechaza(ll, u"El Codigo Ingresado para ese proveedor ya existe!!!"_s);
    }
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Rubro(Llamada& ll)
{
    // Only a new item takes the flag from its rubro; an existing item keeps its own. An unknown
    // rubro is accepted here and changes nothing.
    if (!e_.mAlta || ll.valor.isEmpty())
        return Fin::Acepta;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM V_TA_RUBROS WHERE IDRUBRO = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 4)),
                      rs);
    if (rs.isOpen() && !rs.EOF_()) {
        QString pesable = Utilidades::ValorCampoTexto(rs.value(u"pesable"_s)).trimmed();
        // This check also decides whether CodigoBarra examines the barcodes at all.
        c_.escribeCheck(u"pesable"_s, ModGlobal::TextoABool(pesable, false) ? 1 : 0);
    }
    db.CierraRecordset(rs);
    return Fin::Acepta;
}

// ---- barcodes

namespace {

// The six barcode boxes and the columns searched in other items, in the
// order every check visits them.
const char* const kBarras[] = {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1",
                               "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"};

}  // namespace

// Checks a barcode unless the item is sold by weight; the main code then has two further effects,
// on a second box and on the picture.
ValidacionArticulo::Fin ValidacionArticulo::CodigoBarra(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return Fin::Acepta;
    // Items sold by weight carry scale labels: no check at all.
    if (c_.valorCheck(u"Pesable"_s) == 0)
        if (PasoBarras(ll) == Fin::Rechaza)
            return Fin::Rechaza;
    // Runs for weighed items too, as it stands outside the check. The picture is asked for only if
    // the window has none.
    if (igual(ll.campo, u"CodigoBarra"_s)) {
        c_.escribeControl(u"txtCodigoBarra"_s, c_.texto(u"CodigoBarra"_s));
        if (!v_.TieneImagen())
            v_.descargaImagen();
    }
    return Fin::Acepta;
}

// Goes from cheap to costly: the form of the code, if the configuration asks for it, then the
// item's other five boxes, then other items in the database.
ValidacionArticulo::Fin ValidacionArticulo::PasoBarras(Llamada& ll)
{
    if (ModGlobal::gValidaCodigoBarra && !ModGlobal::CodigoBarraValido(ll.valor))
        return rechaza(ll, u"El Codigo de barra ingresado no es valido."_s);
    for (const char* otro : kBarras) {
        const QString campo = QString::fromLatin1(otro);
        if (!igual(campo, ll.campo) && igual(c_.texto(campo), ll.valor))
            return rechaza(ll, u"No puede haber dos Codigo de barra iguales."_s);
    }
    // Other items are asked only while saving.
    if (!e_.mGrabando)
        return Fin::Acepta;
    // The message names the item that holds the code, so the operator can find it.
    if (const auto otro = BarraEnOtroArticulo(c_.texto(u"IDARTICULO"_s), ll.valor))
        return rechaza(ll, u"El Codigo de barras se repite en el artículo "_s + otro->idArticulo + u" - "_s
                               + otro->descripcion);
    return Fin::Acepta;
}

// ---- units and coefficients

ValidacionArticulo::Fin ValidacionArticulo::Unidad(Llamada& ll)
{
    // The unit is required at any time, not just when saving.
    if (ll.valor.isEmpty())
        return rechaza(ll, u"Debe Informar la Unidad!!!"_s);
    v_.Enfocar(ll.campo);
    return Fin::Acepta;
}

// Brings the coefficients in line with the units. With KG for the item and for stock, BOX for
// purchase and transport, and a purchase coefficient of 12, stock gets 1 and transport copies 12.
// Two empty unit boxes count as equal.
void ValidacionArticulo::PasoCoeficientes()
{
    const auto unidad = [this](const char* campo) { return c_.texto(QString::fromLatin1(campo)).trimmed(); };
    const QString articulo = unidad("IdUnidad");
    const QString compra = unidad("UD_CPRA"), stock = unidad("UD_STOCK"), transporte = unidad("UD_TTE");
    if (igual(compra, articulo))
        c_.escribe(u"CoefCpra"_s, u"1"_s);
    if (igual(stock, articulo))
        c_.escribe(u"CoefStk"_s, u"1"_s);
    if (igual(transporte, articulo))
        c_.escribe(u"CoefTTe"_s, u"1"_s);
    // The purchase coefficient leads: stock and transport copy from it, never the reverse. These
    // steps read what the ones above wrote, so they must come after them.
    if (igual(stock, compra))
        c_.escribe(u"CoefStk"_s, c_.texto(u"CoefCpra"_s));
    if (igual(transporte, compra))
        c_.escribe(u"CoefTTe"_s, c_.texto(u"CoefCpra"_s));
    // Last, so that transport takes the stock coefficient after it has settled.
    if (igual(transporte, stock))
        c_.escribe(u"CoefTTe"_s, c_.texto(u"CoefStk"_s));
}

ValidacionArticulo::Fin ValidacionArticulo::UnidadCoeficiente(Llamada&)
{
    // A change of unit can make a coefficient fixed or shared, hence the same step as for the
    // coefficients themselves.
    PasoCoeficientes();
    return Fin::Acepta;
}

static const QString kNoNumerico = u"Debe ingresar un valor numérico!!!"_s;

ValidacionArticulo::Fin ValidacionArticulo::Coeficiente(Llamada& ll)
{
    if (!ll.valor.isEmpty() && !Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, kNoNumerico);
    // May overwrite the number just typed: a purchase coefficient of 5 goes back to 1 when the
    // purchase unit is the item's unit.
    PasoCoeficientes();
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::CoeficienteEan(Llamada& ll)
{
    // These coefficients are tied to no unit, so only their form is checked.
    if (!ll.valor.isEmpty() && !Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, kNoNumerico);
    return Fin::Acepta;
}

// ---- mark-up and price policy

// The sale-class price from the cost and the mark-up.  Never while saving
// (the final revalidation brings the mark-up in line with the prices) and
// never from a cost of 0 or less, which would wipe the price.
ValidacionArticulo::Fin ValidacionArticulo::Utilidad(Llamada& ll)
{
    Q_UNUSED(ll);
    const QString clase = e_.mClaseVenta.trimmed();
    if (clase.isEmpty() || e_.mGrabando)
        return Fin::Acepta;
    const Currency costo = Utilidades::TextoACur(c_.texto(u"COSTO"_s));
    if (!(costo > Currency()))
        return Fin::Acepta;
    const QString campoPrecio = u"PRECIO"_s + clase;
    // The fourth argument is false here, asking for a price; ActualizaUtilidadVenta passes true to
    // get a mark-up from the same routine.
    const Currency precio = CalPorcUtilidad(costo, Utilidades::TextoACur(c_.texto(u"UTILIDAD"_s)),
                                            Utilidades::TextoACur(c_.texto(campoPrecio)), false, false);
    // Writes the price without recalculating, unlike a price typed in the box.
    c_.escribe(campoPrecio, Vb::CStr(precio));
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Politica(Llamada& ll)
{
    // A known policy reprices the item before the boxes are locked by it; an empty code goes
    // straight to the lock.
    const QString codigo = c_.texto(u"PoliticaPrecios"_s).trimmed();
    if (!codigo.isEmpty()) {
        // The row found is kept: the recalculation prices by it, and the
        // lock below reads the same code again.  A code refused leaves the
        // kept row (and the lock) as they were.
        std::optional<CostoTab::FilaPolitica> fila = LeePolitica(codigo);
        if (!fila)
            return rechaza(ll, u"La Politica informada no existe"_s);
        // Has to be in the state before the recalculation, which prices by it.
        e_.mRsPolitica = std::move(fila);
        RecalculaPrecios();
    }
    PoliticaEnabled();
    // Reached only when the code was accepted, so a refused one does not become the previous
    // policy.
    e_.mPoliticaAnterior = codigo;
    return Fin::Acepta;
}

// ---- the tasks grid

ValidacionArticulo::Fin ValidacionArticulo::TareaCodigo(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    AdoRecordset rs;
    DB_Dll& db = ModGlobal::gDB();
    if (!db.ExisteEnTabla(u"V_TA_TAREAS"_s, ll.valor, u"IdTAREA"_s, &rs)) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"Codigo Inexistente! "_s);
    }
    // Taken before the recordset is closed, as the row is no longer there to read afterwards.
    const QString descripcion = Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s));
    db.CierraRecordset(rs);
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    // Row 0 is the title row, so at least row 1 must be selected. While saving, only the existence
    // of the task is checked and the cell is not rewritten.
    if (!e_.mGrabando && g && g->Row() >= 1)
        g->setTextMatrix(g->Row(), 1, descripcion);
    return Fin::Acepta;
}

// Minutes and seconds are checked before anything is written: a text that
// is no number is refused, never half taken.
ValidacionArticulo::Fin ValidacionArticulo::TareaMinutos(Llamada& ll)
{
    if (!ll.valor.isEmpty() && !Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, kNoNumerico);
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    // The cell is written first because PasoTarea reads the minutes back from the grid.
    g->setTextMatrix(g->Row(), 2, ll.valor);
    PasoTarea(*g, g->Row());
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::TareaSegundos(Llamada& ll)
{
    if (!ll.valor.isEmpty()) {
        const Currency s = Utilidades::TextoACur(ll.valor);
        // Both 0 and 60 are accepted; the numeric test stands beside the range because the
        // converted value alone does not show that the text was a number.
        if (!Utilidades::EsNumerico(ll.valor) || s < Currency() || s > Currency(60))
            return rechaza(ll, u"Debe ingresar un valor entre 0 y 60 !!!"_s);
    }
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaTareas));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    g->setTextMatrix(g->Row(), 3, ll.valor);
    PasoTarea(*g, g->Row());
    return Fin::Acepta;
}

// Works out the cost of one task row from the grid's own cells: task code in column 0, minutes in
// 2, seconds in 3, result in 4. The window's total follows.
void ValidacionArticulo::PasoTarea(GrillaTexto& g, int fila)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"Select * from v_ta_tareas where IdTarea = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(g.TextMatrix(fila, 0).trimmed(), 4)),
                      rs);
    if (rs.isOpen() && !rs.EOF_()) {
        // Copied so that the recordset can be closed before the check below, which may throw.
        const QVariant valor = rs.value(u"VALORCOSTO"_s);
        db.CierraRecordset(rs);
        const QString minutos = g.TextMatrix(fila, 2).trimmed();
        // A task without a cost, or minutes that are no number, cannot be priced; the exception
        // reaches the operator as the field's message.
        if (valor.isNull() || (!minutos.isEmpty() && !Utilidades::EsNumerico(minutos)))
            throw std::runtime_error("No coinciden los tipos");
        g.setTextMatrix(fila, 4, PresentacionArticulo::CostoTarea(Utilidades::ValorACur(valor), minutos,
                                                                  g.TextMatrix(fila, 3), int(e_.mDecimales)));
    } else {
        db.CierraRecordset(rs);
    }
    // Runs even if the task was not found, in which case the row's cost cell keeps its text.
    v_.CalculaCostoConInsumos(false);
}

// ---- the supplies grid

bool ValidacionArticulo::porPorcentaje() const { return c_.valorCheck(u"InsumosPorPorcentaje"_s) == 1; }

// Fills a supply row from its code. The columns are 0 code, 1 description, 2 unit, 3 quantity and
// 4 cost; the quantity is left for its own rule.
ValidacionArticulo::Fin ValidacionArticulo::InsumoCodigo(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    const int fila = g->Row();
    if (ll.valor.isEmpty()) {
        // An empty code empties the whole row, quantity and cost included, and is accepted.
        for (int col : {1, 2, 3, 0, 4})
            g->setTextMatrix(fila, col, QString());
        return Fin::Acepta;
    }
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // Looks in the window's own table, or in V_TARMENO when none is set.
    db.AbrirRecordset(u"SELECT * FROM "_s + (e_.mTabla.isEmpty() ? u"V_TARMENO"_s : e_.mTabla)
                          + u" WHERE IDARTICULO = "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(ll.valor, 25)),
                      rs);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"Codigo Inexistente! "_s);
    }
    // An item cannot be a supply of itself, since its cost would then depend on itself.
    if (igual(ll.valor, c_.texto(u"IDARTICULO"_s).trimmed())) {
        db.CierraRecordset(rs);
        return rechaza(ll, u"El codigo de Insumo no puede ser el mismo que lo contiene! "_s);
    }
    g->setTextMatrix(fila, 1, Utilidades::ValorCampoTexto(rs.value(u"Descripcion"_s)));
    g->setTextMatrix(fila, 2, Utilidades::ValorCampoTexto(rs.value(u"IdUnidad"_s)));
    g->setTextMatrix(fila, 4, Utilidades::ValorCampoTexto(rs.value(u"Costo"_s)));
    db.CierraRecordset(rs);
    // Looks for the code in the other rows; the row being edited is skipped, or it would match its
    // own code.
    for (int f = 1; f < g->Rows(); ++f)
        if (f != fila && igual(g->TextMatrix(f, 0).trimmed(), ll.valor))
            return rechaza(ll, u"El insumo ya ha sido informado!"_s);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::InsumoUnidad(Llamada& ll)
{
    if (ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // The row itself is not needed, so the recordset is closed before the answer is judged.
    const bool existe = db.ExisteEnTabla(u"V_TA_UNIDAD"_s, ll.valor, u"IdUnidad"_s, &rs);
    db.CierraRecordset(rs);
    if (!existe)
        return rechaza(ll, u"Codigo de Unidad Inexistente! "_s);
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    // PasoInsumo reads the unit from column 2, so the cell must hold the new one before the call;
    // the quantity comes from column 3.
    g->setTextMatrix(g->Row(), 2, ll.valor);
    return PasoInsumo(ll, *g, g->Row(), g->TextMatrix(g->Row(), 3).trimmed());
}

ValidacionArticulo::Fin ValidacionArticulo::InsumoCantidad(Llamada& ll)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaInsumos));
    if (!g || g->Row() < 1)
        return Fin::Acepta;
    const int fila = g->Row();
    // A row without a code is no supply yet, so its quantity is not demanded.
    if (g->TextMatrix(fila, 0).trimmed().isEmpty())
        return Fin::Acepta;
    if (ll.valor.isEmpty())
        return rechaza(ll, u" Debe informar la Cantidad!"_s);
    if (!Utilidades::EsNumerico(ll.valor))
        return rechaza(ll, u" Campo Cantidad: Ingrese un dato numerico!"_s);
    // With 90 in the other rows, typing 20 makes 110 and is refused, while 5 makes 95: accepted
    // when typed, so rows can be entered one by one, but refused when saving, where the sum must
    // be exactly 100.
    if (porPorcentaje()) {
        // Starts from the typed value and skips this row in the loop, because its cell may still
        // hold the old quantity.
        Currency suma = Utilidades::TextoACur(ll.valor);
        for (int f = 1; f < g->Rows(); ++f)
            if (f != fila)
                suma += Utilidades::TextoACur(g->TextMatrix(f, 3));
        if (suma > Currency(100))
            return rechaza(ll, u" La Suma de los porcentajes es Mayor a 100 %"_s);
        if (e_.mGrabando && suma < Currency(100))
            return rechaza(ll, u" La Suma de los porcentajes es Menor a 100 %"_s);
        return Fin::Acepta;
    }
    return PasoInsumo(ll, *g, fila, ll.valor);
}

// The row's cost in its own unit: the supply's cost in the window's
// currency, through the unit equivalence when the row's unit is not the
// supply's, times the quantity; then the total of the bill.
ValidacionArticulo::Fin ValidacionArticulo::PasoInsumo(Llamada& ll, GrillaTexto& g, int fila, const QString& cantidad)
{
    const QString codigo = g.TextMatrix(fila, 0).trimmed();
    const QString unidadFila = g.TextMatrix(fila, 2).trimmed();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"Select * from v_tarmeno where idarticulo = "_s
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)),
                      rs);
    // A supply no longer in the table is accepted without a cost; the row and the total stay as
    // they are.
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return Fin::Acepta;
    }
    const QString unidadInsumo = Utilidades::ValorCampoTexto(rs.value(u"IdUnidad"_s)).trimmed();
    // The price list reads this same row: in the item master the code
    // resolver finds a stored item by its own code before anything else
    // (no quantity or lot in front, no business-unit check), so the row just
    // read is the one it would find; elsewhere the list resolves the code
    // itself.
    const bool mismaFila = ModGlobal::EsMaestroArticulos() && !ModGlobal::EsProgramaVentas()
                        && g.TextMatrix(fila, 0) == codigo;
    // Stays open only when ImporteLista is to read it; in that case it is closed right after that
    // call.
    if (!mismaFila)
        db.CierraRecordset(rs);
    const bool convierte = !igual(unidadInsumo, unidadFila);
    // This local name hides the operador() function used elsewhere for message boxes, so that
    // function cannot be called by its plain name below this line.
    QString operador, origen;
    double coeficiente = 0;
    bool sinUnidad = false;
    // Asked only when the units differ, and before any cost is written, so a missing equivalence
    // leaves the cost cell as it was.
    if (convierte && !Stock::IdArticuloTieneEquivalencias(codigo, unidadFila, operador, origen, coeficiente, sinUnidad))
        return rechaza(ll, u"No tiene equivalencia informada"_s);
    // Created at the first priced supply and kept for the rows that follow.
    if (!mTotales)
        mTotales = std::make_unique<clsTotales>();
    ArgsImporteLista a;
    a.ClasePR = 0;
    a.CodArticulo = g.TextMatrix(fila, 0);
    a.TipoLista = u"V"_s;
    // Prices are asked for today at midnight by the workstation's clock; hoy has no part in it.
    a.FechaCPte = Precios::TextoFechaHora(QDateTime(QDate::currentDate(), QTime(0, 0)));
    a.MonedaCpte = v_.monedaSeleccionada();
    // Lends the local recordset for this one call; a is local too, so the pointer does not outlive
    // it.
    if (mismaFila)
        a.RsArt23 = &rs;
    Currency costo = mTotales->ImporteLista(a);
    if (mismaFila)
        db.CierraRecordset(rs);
    // The equivalence gives an operator and a coefficient, and both are needed to bring the cost
    // to the row's unit. It comes before the quantity, which CostoInsumo takes in.
    if (convierte)
        costo = Stock::AplicaCoeficiente(costo, operador, coeficiente);
    // With percentages the quantity column is a share, not an amount, so the row's cost is not
    // written; the total is still worked out below.
    if (!porPorcentaje())
        g.setTextMatrix(fila, 4, EdicionRejillas::CostoInsumo(costo, cantidad, int(e_.mDecimales)));
    v_.CalculaCostoConInsumos(true);
    return Fin::Acepta;
}
