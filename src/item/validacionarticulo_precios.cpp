// The item validation's price rules (cost, class prices, sale grid editor, mark-up, policy) and recalculation steps.
#include "item/validacionarticulo.h"

#include "item/validacionarticulo_reglas.h"

#include <QDateTime>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/modglobal_fecha.h"
#include "item/fletepolitica.h"
#include "item/estadoprecios.h"
#include "item/grabacionarticulo_pasos.h"
#include "item/recalculaprecios.h"
#include "item/rejillaventas.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/costoventas.h"

using namespace Qt::StringLiterals;

using ReglasValidacion::igual;

// ---- cost, class prices, taxes and insurance

ValidacionArticulo::Fin ValidacionArticulo::Costo(Llamada& ll)
{
    if (e_.perfil().clausulasFicha)
        return CostoFicha(ll);
    if (Utilidades::TextoACur(ll.valor) != e_.mCostoAnterior
        && !c_.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
        RecalculaPrecios();
    e_.mCostoAnterior = Currency::fromDouble(Utilidades::TextoADbl(ll.valor));
    ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

QString ValidacionArticulo::PrecioPorcentaje(const QString& valor, int pos, int decimales) const
{
    if (pos != valor.size() - 1)
        return {};
    const Currency costo = Utilidades::TextoACur(c_.texto(u"Costo"_s));
    const double pct = Utilidades::TextoADbl(valor.left(pos));
    if (costo.isZero() || pct == 0.0)
        return {};
    return ModGlobal::FmtMoneda(Vb::CStr(costo + Currency::fromDouble(costo.toDouble() * pct / 100.0)), decimales, 0);
}

ValidacionArticulo::Fin ValidacionArticulo::PrecioClase(Llamada& ll)
{
    if (e_.perfil().clausulasFicha)
        return PrecioClaseFicha(ll);
    const int porcentaje = ll.valor.indexOf(QLatin1Char('%'));
    if (porcentaje >= 0) {
        // "30%": the cost plus that percentage; anything after "%" clears.
        c_.escribe(ll.campo, PrecioPorcentaje(ll.valor, porcentaje, Vb::CInt(double(e_.mDecimales))));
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
    // The insurance box keeps the form its step gives it.
    if (porcentaje < 0 && !igual(ll.campo, u"PRECIO3"_s))
        MuestraTecleado(ll.campo);
    RecalculaPrecios();
    if (igual(ll.campo, u"PRECIO"_s + e_.mClaseVenta.trimmed()))
        ActualizaUtilidadVenta(ll.campo);
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::SinRegla(Llamada&)
{
    return Fin::Termina;
}

ValidacionArticulo::Fin ValidacionArticulo::Seguro(Llamada&)
{
    RecalculaPrecios();
    return Fin::Acepta;
}

// ---- shared steps

// A typed amount leaves its box in the window's amount form ("120" as
// "120,00"), never cut to fewer decimals than typed ("1,234" stays): the
// value read is the value typed.
void ValidacionArticulo::MuestraTecleado(const QString& campo)
{
    if (e_.mGrabando)
        return;
    const QString tecleado = c_.texto(campo);
    const QString mostrado = ModGlobal::ImporteSinCorte(tecleado, Vb::CInt(double(e_.mDecimales)));
    if (mostrado != tecleado)
        c_.escribe(campo, mostrado);
}

void ValidacionArticulo::RecalculaPrecios(bool sigueVenta)
{
    const Currency costo = Utilidades::TextoACur(c_.texto(u"Costo"_s));
    RecalculoPrecios r(c_, e_);
    r.hoy = hoy;
    r.calculaUtilidadGrid = [this] { CalculaUtilidadGrid(); };
    r.RecalculaPrecios();
    if (sigueVenta && e_.perfil().clausulasFicha && Utilidades::TextoACur(c_.texto(u"Costo"_s)) != costo)
        v_.costoDerivado();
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
    // mark-up: the field keeps the mark-up it holds.  An item row without
    // a price in the sale class (the class prices live in the sale lists)
    // says nothing of the mark-up: it is not turned into -100.
    // A mark-up that already gives the price (typed, or stored a rounding
    // away from it) stays as it is: worked back from the price it would
    // differ only by rounding, and an unchanged save would rewrite it.
    const EstadoPrecios::Reglas reglas = EstadoPrecios::ReglasDe(c_, e_);
    if (!(e_.mRespetarMKUP && !utilidad.isZero()) && !precio.isZero()
        && !Precios::Concuerdan(costo, precio, utilidad, false, {reglas.datos, reglas.decimalesUtilidad}))
        c_.escribe(u"Utilidad"_s, Vb::CStr(CalPorcUtilidad(costo, utilidad, precio, true, false)));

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

void ValidacionArticulo::PoliticaEnabled() { PoliticaEnabled(c_.texto(u"PoliticaPrecios"_s).trimmed()); }

void ValidacionArticulo::PoliticaEnabled(const QString& codigo)
{
    const std::optional<CostoTab::FilaPolitica> fila = LeePolitica(codigo);
    e_.mRsPolitica = fila;
    const CostoTab::Habilitados h = CostoTab::DecidePolitica(fila);
    // Without the right to change prices the boxes stay locked.
    const bool derecho = e_.mModificaPrecios;
    for (int k = 1; k <= 8; ++k)
        c_.habilita(u"Precio"_s + QString::number(k), derecho && h.clase[size_t(k - 1)]);
    if (!e_.perfil().clausulasFicha) {
        c_.habilita(u"Costo"_s, derecho && h.costo);
        return;
    }
    // The item card locks each class mark-up with its price, and the cost
    // only when it comes from the supplier's list price.
    for (int k = 1; k <= 8; ++k)
        c_.habilita(u"Utl_P"_s + QString::number(k), derecho && h.clase[size_t(k - 1)]);
    c_.habilita(u"Costo"_s, derecho && e_.mClaseListaProv.trimmed().isEmpty());
    v_.etiquetasPolitica();
}

int ValidacionArticulo::ColGrid(const QString& titulo) { return rejilla_.ColGrid(titulo); }

void ValidacionArticulo::CalculaUtilidadGrid() { rejilla_.CalculaUtilidadGrid(); }

Currency ValidacionArticulo::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                             bool pCalUtilidad, bool VentaCIVA) const
{
    return rejilla_.CalPorcUtilidad(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA);
}

void ValidacionArticulo::EnterGrillaVentas(const QString& texto)
{
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    if (!g)
        return;
    const int col = g->Col();
    g->setTextMatrix(g->Row(), col, texto);
    const QString titulo = g->TextMatrix(0, col).trimmed();
    // A typed sale price is the operator's; a typed mark-up makes it a
    // computed one.
    const QString fila = u"V:"_s + g->TextMatrix(g->Row(), g->Cols() - 1).trimmed();
    if (igual(titulo, e_.mNombreClaseVenta.trimmed()))
        e_.mPreciosTecleados.insert(fila, texto);
    else if (igual(titulo, QString::fromLatin1(kMkReal)))
        e_.mPreciosTecleados.remove(fila);
    if (igual(titulo, e_.mNombreClaseVenta.trimmed())) {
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
    GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
    return g ? g->TextMatrix(g->Row(), IndiceGrid6(titulo)) : QString();
}

void ValidacionArticulo::escribeCeldaFila(const QString& titulo, const QString& texto)
{
    if (GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas)))
        g->setTextMatrix(g->Row(), IndiceGrid6(titulo), texto);
}

// The shared rules of a sale-grid cell, their verdict applied here.
ValidacionArticulo::Fin ValidacionArticulo::veredicto(Llamada& ll, const ReglasCeldaVenta::Veredicto& v)
{
    if (v.vaciaHasta)
        escribeCeldaFila(u"Oferta_Hasta"_s, QString());
    return v.rechazado ? rechaza(ll, v.mensaje) : Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::CeldaPrecio(Llamada& ll)
{
    if (ReglasCeldaVenta::PrecioVentaVaciado(ll.campo, ll.valor, e_.mNombreClaseVenta)) {
        GrillaTexto* g = c_.grilla(QString::fromLatin1(kGrillaVentas));
        const QString lista = g && g->Row() >= 0 ? g->TextMatrix(g->Row(), 0).trimmed() : QString();
        const bool grupo = g && RejillaVentas::EsFilaGrupo(*g, g->Row());
        return rechaza(ll, GrabacionArticulo::RechazoPrecioVenta(c_.texto(u"IdArticulo"_s), Currency(),
                                                                 int(e_.mDecimales), lista, grupo));
    }
    const Fin fin = veredicto(ll, ReglasCeldaVenta::Precio(ll.campo, ll.valor));
    if (fin == Fin::Acepta && !ll.valor.isEmpty()
        && ReglasCeldaVenta::AvisoInsert(ll.campo, ModGlobal::Cfg(u"NOM_PCLASE"_s + e_.mClaseOferta.trimmed()),
                                         c_.etiqueta(u"LblPrecioInsert"_s), celdaFila(u"Oferta_Hasta"_s),
                                         [] { return ModGlobal::FechaServidor(); }))
        operador().msgBox(ReglasCeldaVenta::kAvisoInsert, Msg::Information, u"Aviso al Operador!"_s);
    return fin;
}

ValidacionArticulo::Fin ValidacionArticulo::OfertaDesde(Llamada& ll)
{
    return veredicto(ll, ReglasCeldaVenta::OfertaDesde(ll.campo, ll.valor, celdaFila(u"Oferta_Hasta"_s)));
}

ValidacionArticulo::Fin ValidacionArticulo::OfertaHasta(Llamada& ll)
{
    return veredicto(ll, ReglasCeldaVenta::OfertaHasta(ll.campo, ll.valor, celdaFila(u"Oferta_Desde"_s)));
}

ValidacionArticulo::Fin ValidacionArticulo::MkTeorico(Llamada& ll) { return veredicto(ll, ReglasCeldaVenta::MkTeorico(ll.valor)); }

ValidacionArticulo::Fin ValidacionArticulo::MkReal(Llamada& ll) { return veredicto(ll, ReglasCeldaVenta::MkRealVacio(ll.valor)); }

// ---- mark-up and price policy

// The sale-class price from the cost and the mark-up.  Never while saving
// (the final revalidation brings the mark-up in line with the prices),
// never from a cost of 0 or less, which would wipe the price, and never
// from an empty mark-up or one left as it was shown (Enter through the
// box): an empty one would make the price the cost, a shown one is
// rounded to its decimals.
ValidacionArticulo::Fin ValidacionArticulo::Utilidad(Llamada& ll)
{
    const QString clase = e_.mClaseVenta.trimmed();
    if (clase.isEmpty() || e_.mGrabando || ll.valor.isEmpty() || e_.dejadoComoEstaba(ll.campo, ll.valor))
        return Fin::Acepta;
    const Currency costo = Utilidades::TextoACur(c_.texto(u"COSTO"_s));
    const QString campoPrecio = u"PRECIO"_s + clase;
    const Currency utilidad = Utilidades::TextoACur(c_.texto(u"UTILIDAD"_s));
    const Currency actual = Utilidades::TextoACur(c_.texto(campoPrecio));
    // The item card: not while its prices follow the percentages or a
    // policy; the price in the master's VAT and with the card's decimals.
    if (e_.perfil().clausulasFicha) {
        if (c_.textoControl(u"ChkRespetaPorcentaje"_s) == u"1"_s || !c_.texto(u"PoliticaPrecios"_s).trimmed().isEmpty())
            return Fin::Acepta;
        // The mark-up stays as typed; its price is the one it gives,
        // rounded to the price step (never the other way round).
        MuestraTecleado(ll.campo);
        const EstadoPrecios::Reglas reglas = EstadoPrecios::ReglasDe(c_, e_);
        c_.escribe(campoPrecio,
                   formatea(Precios::FilaDeUtilidadTecleada({}, e_.mMaestroArticuloConIva, costo, utilidad,
                                                            {reglas.datos, reglas.decimalesUtilidad})
                                .precio));
        // The sale class's own mark-up and net price beside it, at once.
        v_.precioSinIva(campoPrecio, c_.texto(campoPrecio), false);
        return Fin::Acepta;
    }
    if (!(costo > Currency()))
        return Fin::Acepta;
    c_.escribe(campoPrecio, Vb::CStr(CalPorcUtilidad(costo, utilidad, actual, false, false)));
    return Fin::Acepta;
}

ValidacionArticulo::Fin ValidacionArticulo::Politica(Llamada& ll)
{
    const QString codigo = c_.texto(u"PoliticaPrecios"_s).trimmed();
    if (!codigo.isEmpty()) {
        // The row found is kept: the recalculation prices by it, and the
        // lock below reads the same code again.  A code refused leaves the
        // kept row (and the lock) as they were.
        std::optional<CostoTab::FilaPolitica> fila = LeePolitica(codigo);
        if (!fila)
            return rechaza(ll, u"La Politica informada no existe"_s);
        e_.mRsPolitica = std::move(fila);
        RecalculaPrecios();
    }
    PoliticaEnabled();
    e_.mPoliticaAnterior = codigo;
    return Fin::Acepta;
}