#include "itemwindow/modelo/validacionarticulo.h"

#include "core/modglobal_articulo.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/modelo/evaluaformula.h"
#include "itemwindow/modelo/lanzadores.h"
#include "itemwindow/modelo/recalculaprecios.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace {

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

Currency CalPorcUtilidad(const Currency& costo, const Currency& utilidad, const Currency& precio,
                         bool calcularUtilidad, bool conIva, bool respetarMKUP)
{
    Q_UNUSED(conIva);
    if (!calcularUtilidad) {
        if (utilidad.isZero())
            return costo;
        return Currency::fromDouble(costo.toDouble() * (1.0 + utilidad.toDouble() / 100.0));
    }
    if (respetarMKUP && !utilidad.isZero())
        return costo + Currency::fromDouble((costo * utilidad).toDouble() / 100.0);
    if (costo > Currency())
        return Currency::fromDouble((precio.toDouble() / costo.toDouble() - 1.0) * 100.0);
    return precio > Currency() ? Currency::fromDouble(100) : Currency();
}

QString RellenaCodigo(const QString& codigo, int ancho)
{
    if (ancho <= 0 || codigo.isEmpty() || codigo.size() >= ancho)
        return codigo;
    for (const QChar ch : codigo)
        if (!ch.isDigit() || ch.unicode() > 127)
            return codigo;
    return QString(ancho - codigo.size(), QLatin1Char('0')) + codigo;
}

ValidacionArticulo::ValidacionArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaValidacion& ventana)
    : hoy([] { return QDate::currentDate(); }), c_(campos), e_(estado), v_(ventana)
{
}

// Table B: the rule of each column, first match wins.  Columns whose rules
// are not built yet accept every value.
const std::vector<ValidacionArticulo::Fila>& ValidacionArticulo::tablaB() const
{
    static const std::vector<Fila> tabla = [] {
        std::vector<Fila> t;
        const auto fila = [&t](QStringList nombres, Regla r) { t.push_back({std::move(nombres), r}); };
        fila({u"IDArticulo"_s}, &ValidacionArticulo::Codigo);
        fila({u"CuentaProveedor"_s}, nullptr);
        fila({u"CuentaContable"_s, u"CuentaContableC"_s}, nullptr);
        fila({u"PuntoMaximo"_s}, nullptr);
        fila({u"IdTarifaFlete"_s}, nullptr);
        fila({u"FhDtoDesde"_s}, nullptr);
        fila({u"FhDtoHasta"_s}, nullptr);
        fila({u"Costo"_s}, &ValidacionArticulo::Costo);
        QStringList precios;
        for (int k = 1; k <= 8; ++k)
            precios << u"PRECIO"_s + QString::number(k);
        precios << u"IMPUESTOS"_s;
        fila(precios, &ValidacionArticulo::PrecioClase);
        fila({u"PorcSeguro"_s}, &ValidacionArticulo::Seguro);
        fila({u"TasaIVA"_s}, nullptr);
        fila({u"descripcion"_s}, nullptr);
        fila({u"INSUMO_IDArticulo"_s}, nullptr);
        fila({u"INSUMO_IDUnidad"_s}, nullptr);
        fila({u"INSUMO_Cantidad"_s}, nullptr);
        fila({u"IdUnidad"_s}, nullptr);
        fila({u"UD_CPRA"_s, u"UD_STOCK"_s, u"UD_TTE"_s}, nullptr);
        fila({u"PoliticaPrecios"_s}, nullptr);
        fila({u"TAREA_IDArticulo"_s}, nullptr);
        fila({u"TAREA_MINUTOS"_s}, nullptr);
        fila({u"TAREA_SEGUNDOS"_s}, nullptr);
        fila({u"UTILIDAD"_s}, nullptr);
        fila({u"CoefCpra"_s, u"CoefStk"_s, u"CoefTTe"_s}, nullptr);
        fila({u"CoefEAN1"_s, u"CoefEAN2"_s, u"CoefEAN3"_s, u"CoefEAN4"_s}, nullptr);
        fila({u"CodigoBarra"_s, u"CodigoBarraDun"_s, u"CodigoBarra1"_s, u"CodigoBarra2"_s, u"CodigoBarra3"_s,
              u"CodigoBarra4"_s},
             nullptr);
        QStringList descuentos;
        for (int k = 1; k <= 9; ++k)
            descuentos << u"DTO"_s + QString::number(k);
        for (int k = 1; k <= 3; ++k)
            descuentos << u"REC"_s + QString::number(k);
        fila(descuentos, nullptr);
        fila({u"CodigoArtProveedor"_s}, nullptr);
        fila({u"IdRubro"_s}, nullptr);
        return t;
    }();
    return tabla;
}

// Table A, the sale grid's editor by column title: the class names, the
// offer dates and the theoretical mark-up.  Their rules come with the sale
// grid's validation; until then every value is accepted.
ValidacionArticulo::Regla ValidacionArticulo::reglaDeA(const QString& titulo) const
{
    Q_UNUSED(titulo);
    return nullptr;
}

ValidacionArticulo::Fin ValidacionArticulo::rechaza(Llamada& ll, const QString& mensaje)
{
    e_.mError = true;
    ll.mensaje = mensaje;
    return Fin::Rechaza;
}

ResultadoValidacion ValidacionArticulo::CampoValida(const ControlValidado& control)
{
    e_.mError = false;
    Llamada ll{control, control.dataField.trimmed(), control.texto.trimmed(), {}};
    try {
        Fin fin = Fin::Acepta;
        if (igual(control.nombre, u"txtEditV"_s)) {
            if (const Regla r = reglaDeA(ll.campo))
                fin = (this->*r)(ll);
        } else {
            for (const Fila& f : tablaB()) {
                if (!f.nombres.contains(ll.campo, Qt::CaseInsensitive))
                    continue;
                if (f.regla)
                    fin = (this->*f.regla)(ll);
                break;
            }
            if (fin == Fin::Termina)
                return {e_.mError, ll.mensaje};
            if (fin != Fin::Rechaza && e_.mRevalidando) {
                RecalculaPrecios();
                ActualizaUtilidadVenta(ll.campo);
            }
        }
        if (fin != Fin::Rechaza && !e_.mError && !control.tag.trimmed().isEmpty() && !e_.mGrabando)
            v_.relacion(control);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const ErrorFormula& ex) {
        e_.mError = true;
        ll.mensaje = u"No se pudo validar el campo "_s + ll.campo + u": "_s + ex.descripcion();
        ModGlobal::AnotaError(5, ex.descripcion(), u"CampoValida "_s + ll.campo);
    } catch (const std::exception& ex) {
        const QString desc = ModGlobal::DescripcionError(ex);
        e_.mError = true;
        ll.mensaje = u"No se pudo validar el campo "_s + ll.campo + u": "_s + desc;
        ModGlobal::AnotaError(ModGlobal::NumeroError(ex), desc, u"CampoValida "_s + ll.campo);
    }
    return {e_.mError, ll.mensaje};
}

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
    if (e_.mGrabando && !c_.texto(u"DESCRIPCION"_s).trimmed().isEmpty() && ll.valor.isEmpty())
        return rechaza(ll, kFaltaCodigo);
    if (ll.valor.isEmpty())
        return Fin::Termina;

    const bool rellenar = e_.mRellenarCodigo && e_.mAnchoCodigo > 0;
    QString codigo = ll.valor;
    if (rellenar) {
        codigo = RellenaCodigo(c_.texto(ll.campo).trimmed(), e_.mAnchoCodigo);
        c_.escribe(ll.campo, codigo);
    }
    c_.escribeEtiqueta(u"LblArt"_s, codigo);

    if (!e_.mRsArticulo)
        e_.mRsArticulo = std::make_shared<AdoRecordset>();
    const auto resuelve = [this](QString& buscado) {
        bool soloLectura = true, directo = false;
        QString desc, cuenta, unidad, lista, lote, tc;
        double cantidad = 0;
        Currency precio;
        short aviso = 0;
        return ModGlobal::ExisteArticulo(buscado, e_.mRsArticulo, soloLectura, directo, desc, cuenta, unidad, lista,
                                         cantidad, precio, lote, tc, aviso);
    };

    if (e_.mAlta && e_.mGrabando) {
        QString buscado = codigo;
        if (resuelve(buscado)) {
            e_.mCodigoDuplicado = true;
            return rechaza(ll, kDuplicado);
        }
    }

    QString buscado = codigo;
    if (resuelve(buscado)) {
        c_.escribeEtiqueta(u"LblArt"_s,
                           codigo + u" "_s + Utilidades::ValorCampoTexto(e_.mRsArticulo->value(u"Descripcion"_s)));
        e_.marcaEncontrado();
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
        e_.marcaNuevo();
        // The save and the custom fields need the item table's columns.
        if (!e_.mRsArticulo->isOpen())
            v_.AbrirRecordset(e_.mTabla);
    }

    v_.DetalleOn(true);

    const QString enForma = Utilidades::FormateaCodigo(c_.texto(ll.campo).trimmed(), 25);
    if (ModGlobal::gDB().ExisteEnTabla(u"V_TA_DEPOSITO_MM"_s, enForma, u"IdArticulo"_s, nullptr, 8, QString(), true)) {
        c_.habilita(u"PuntoPedido"_s, false);
        c_.habilita(u"PuntoMaximo"_s, false);
    }

    PoliticaEnabled();

    if (v_.subTab() == 1 && e_.mModificacion && !e_.mGrabando) {
        v_.DatosTab1();
        v_.CalculaCostoConInsumos(false);
        v_.Enfocar(u"TASAIVA"_s);
    } else if (e_.mAlta && !e_.mGrabando) {
        v_.muestraSubTab(0);
    }

    if (codigo.size() > kLargoCodigoInterno && e_.mAlta && !e_.mGrabando) {
        const Lanzadores::ResultadoAltaRapida r = Lanzadores::altaRapida()(false, codigo);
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
    if (Utilidades::TextoACur(ll.valor) != e_.mCostoAnterior
        && !c_.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
        RecalculaPrecios();
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(ll.valor));
    ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::PrecioClase(Llamada& ll)
{
    const int porcentaje = ll.valor.indexOf(QLatin1Char('%'));
    if (porcentaje >= 0) {
        // "30%": the cost plus that percentage; anything after "%" clears.
        QString nuevo;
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
        const Currency tasaCaja = Utilidades::TextoACur(c_.texto(u"TASAIVA"_s));
        if (tasaCaja > Currency())
            tasa = tasaCaja;
        const Currency clase2 = Utilidades::TextoACur(ll.valor);
        if (!clase2.isZero() && !tasa.isZero()) {
            const Currency divisor = Currency::fromDouble(1.0 + tasa.toDouble() / 100.0);
            c_.escribe(u"PRECIO1"_s, formatea(clase2 / divisor));
        }
    }
    RecalculaPrecios();
    if (igual(ll.campo, u"PRECIO"_s + e_.mClaseVenta.trimmed()))
        ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Seguro(Llamada&)
{
    RecalculaPrecios();
    return Fin::Acepta;
}

// ---- shared steps

void ValidacionArticulo::RecalculaPrecios()
{
    RecalculoPrecios r(c_, e_);
    r.hoy = hoy;
    r.calculaUtilidadGrid = [this] { CalculaUtilidadGrid(); };
    r.RecalculaPrecios();
}

void ValidacionArticulo::ActualizaUtilidadVenta(const QString& campo)
{
    if (e_.mGrabando && !e_.mRevalidando)
        return;
    const QString clase = e_.mClaseVenta.trimmed();
    if (clase.isEmpty())
        return;
    const Currency costo = Utilidades::TextoACur(c_.texto(u"COSTO"_s));
    const Currency utilidad = Utilidades::TextoACur(c_.texto(u"UTILIDAD"_s));
    const Currency precio = Utilidades::TextoACur(c_.texto(u"PRECIO"_s + clase));
    // With the mark-up respected the routine answers a price, not a
    // mark-up: the field keeps the mark-up it holds.
    if (!(e_.mRespetarMKUP && !utilidad.isZero()))
        c_.escribe(u"Utilidad"_s, Vb::CStr(CalPorcUtilidad(costo, utilidad, precio, true, false, e_.mRespetarMKUP)));

    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (g && g->Visible()) {
        const QString nombre = e_.mNombreClaseVenta.trimmed();
        for (int fila = 1; fila < g->Rows(); ++fila) {
            bool hay = false;
            for (int col = 0; col < g->Cols() && !hay; ++col)
                hay = igual(g->TextMatrix(0, col).trimmed(), nombre);
            if (!hay)
                continue;
            g->setCol(ColGrid(nombre));
            g->setRow(fila);
            const QString texto = g->TextMatrix(fila, g->Col());
            if (Utilidades::TextoACur(texto) > Currency())
                EnterGrillaVentas(texto);
        }
    }
    if (c_.habilitado(campo) && c_.visible(campo))
        v_.Enfocar(campo);
}

void ValidacionArticulo::PoliticaEnabled()
{
    const QString codigo = c_.texto(u"PoliticaPrecios"_s).trimmed();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(u"SELECT * FROM v_ta_politicaprecios WHERE LTRIM(RTRIM(codigo)) = "_s
                          + DB_Dll::Comillas(codigo),
                      rs);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return;
    }
    const auto formula = [&rs](const QString& col) {
        return Utilidades::ValorCampoTexto(rs.value(col)).trimmed();
    };
    // Without the right to change prices the boxes stay as they are.
    const bool derecho = e_.mModificaPrecios;
    c_.habilita(u"Costo"_s, derecho && igual(formula(u"FCOSTO"_s), u"<COSTO>"_s));
    for (int k = 1; k <= 8; ++k) {
        const QString n = QString::number(k);
        const bool libre = !(rs.moneda(u"clase"_s + n) > Currency())
            && igual(formula(u"fClase"_s + n), u"<CLASE"_s + n + u">"_s);
        c_.habilita(u"Precio"_s + n, derecho && libre);
    }
    db.CierraRecordset(rs);
}

int ValidacionArticulo::ColGrid(const QString& titulo)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (!g)
        return -1;
    for (int col = 0; col < g->Cols(); ++col)
        if (igual(g->TextMatrix(0, col).trimmed(), titulo.trimmed()))
            return col;
    return -1;
}

// Each row's real mark-up from its sale price and the item's cost, or,
// while the real mark-up is being edited, the sale price from it.
void ValidacionArticulo::CalculaUtilidadGrid()
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (!g || g->Rows() <= 1)
        return;
    const int colVenta = ColGrid(e_.mNombreClaseVenta);
    const int colMk = ColGrid(QString::fromLatin1(kMkReal));
    if (colVenta < 0 || colMk < 0)
        return;
    const Currency costo = Utilidades::TextoACur(c_.texto(u"COSTO"_s));
    for (int fila = 1; fila < g->Rows(); ++fila) {
        const QString venta = g->TextMatrix(fila, colVenta).trimmed();
        const QString mk = g->TextMatrix(fila, colMk).trimmed();
        if (venta.isEmpty() && mk.isEmpty())
            continue;
        if (e_.mEditandoMKReal && !e_.mRespetarPrecio) {
            const Currency precio = CalPorcUtilidad(costo, Utilidades::TextoACur(mk), {}, false, false, false);
            g->setTextMatrix(fila, colVenta, formatea(precio));
        } else {
            // A row without a sale price has no mark-up to show.
            if (!(Utilidades::TextoACur(venta) > Currency()))
                continue;
            const Currency m = CalPorcUtilidad(costo, {}, Utilidades::TextoACur(venta), true, false, false);
            g->setTextMatrix(fila, colMk, Vb::CStr(m));
        }
    }
}

void ValidacionArticulo::EnterGrillaVentas(const QString& texto)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (!g)
        return;
    const int col = g->Col();
    g->setTextMatrix(g->Row(), col, texto);
    const QString titulo = g->TextMatrix(0, col).trimmed();
    if (igual(titulo, e_.mNombreClaseVenta.trimmed())) {
        const bool antes = e_.mRespetarPrecio;
        e_.mRespetarPrecio = e_.mRespetarVentaSobreMKUP;
        CalculaUtilidadGrid();
        e_.mRespetarPrecio = antes;
    } else if (igual(titulo, QString::fromLatin1(kMkReal))) {
        CalculaUtilidadGrid();
    }
}
