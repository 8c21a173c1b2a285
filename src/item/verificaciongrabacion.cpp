/*
 * Decides whether an article can be saved, by running the window's field checks and then the
 * checks that span several cells or boxes. The grid and condition checks change nothing: each
 * gives back the first notice it finds, or nothing when the data passes. DatosValidos runs them in
 * order, shows the notice and records the failure in the shared state's mError, which the field
 * validations also use to report theirs.
 */
#include "item/verificaciongrabacion.h"

#include "item/estadoarticulo.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/grilla.h"

using namespace Qt::StringLiterals;

namespace VerificacionGrabacion {

// Row 0 holds the titles; the first match wins, ignoring case and outer spaces. Callers must test
// for -1 before using the result as a column.
int ColGrid(const GrillaTexto& grilla, const QString& titulo)
{
    const QString t = titulo.trimmed();
    for (int c = 0; c < grilla.Cols(); ++c)
        if (grilla.TextMatrix(0, c).trimmed().compare(t, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// A grid without the MK REAL column passes, and so does a row whose column 2 is empty. A mark-up
// equal to the base is accepted: with base 30, 30 passes and 29,99 gives the notice.
std::optional<Aviso> MarkUpBajoBase(const GrillaTexto& ventas, const Currency& base)
{
    const int columna = ColGrid(ventas, u"MK REAL"_s);
    if (columna < 0)
        return std::nullopt;
    for (int f = 1; f < ventas.Rows(); ++f) {
        if (ventas.TextMatrix(f, 2).trimmed().isEmpty())
            continue;
        const Currency mk = Utilidades::TextoACur(ventas.TextMatrix(f, columna));
        if (mk < base)
            return Aviso{u"El Mark UP Real informado ("_s + Vb::CStr(mk)
                             + u") esta por debajo del Mark Up base informado para la familia del producto! ("_s
                             + Vb::CStr(base) + u")"_s,
                         u"Aviso al Operador!"_s};
    }
    return std::nullopt;
}

// The total must be exactly 100, with no tolerance: three lines of 33,33 add up to 99,99 and are
// refused. A grid with only its title row passes.
std::optional<Aviso> SumaInsumos(const GrillaTexto& insumos, bool porPorcentaje)
{
    if (!porPorcentaje || insumos.Rows() <= 1)
        return std::nullopt;
    Currency suma;
    for (int f = 1; f < insumos.Rows(); ++f)
        suma = suma + Utilidades::TextoACur(insumos.TextMatrix(f, 3));
    const Currency cien = Currency::fromInt64(100);
    if (suma > cien)
        return Aviso{u" La Suma de los porcentajes de Insumos es Mayor a 100 %"_s, u"Aviso al operador..."_s};
    if (suma < cien)
        return Aviso{u" La Suma de los porcentajes de Insumos es Menor a 100 %"_s, u"Aviso al operador..."_s};
    return std::nullopt;
}

std::optional<Aviso> InsumoSinCantidad(const GrillaTexto& insumos)
{
    for (int f = 1; f < insumos.Rows(); ++f) {
        const QString codigo = insumos.TextMatrix(f, 0).trimmed();
        if (codigo.isEmpty())
            continue;
        bool ok = false;
        // The amount is read first, which sets ok for the second test, so text that can't be read
        // is refused like a 0.
        if (Vb::typedAmount(insumos.TextMatrix(f, 3).trimmed(), &ok) <= Currency() || !ok)
            return Aviso{u"El insumo "_s + codigo + u" no tiene una cantidad mayor a 0: informela o quite la linea."_s,
                         u"Aviso al operador..."_s};
    }
    return std::nullopt;
}

// A quantity of 0 or less counts as not in use. The second must be strictly above the first: 10
// and 10 is refused, 10 and 20 goes on to the class checks.
std::optional<Aviso> CondicionesPrecio(const Condicionales& c)
{
    const Currency cero;
    const QString titulo = u"Aviso al operador..."_s;
    const Currency mayor = Utilidades::TextoACur(c.mayor), mayor1 = Utilidades::TextoACur(c.mayor1);
    if (mayor1 > cero) {
        if (mayor >= mayor1)
            return Aviso{u" La cantidad condicional 1  debe ser mayor a la anterior"_s, titulo};
        if (Utilidades::TextoACur(c.clase1) <= cero)
            return Aviso{u" La cantidad condicional 1  debe tener una clase de precios asociada"_s, titulo};
    }
    if (mayor > cero && Utilidades::TextoACur(c.clase) <= cero)
        return Aviso{u" La cantidad condicional   debe tener una clase de precios asociada"_s, titulo};
    return std::nullopt;
}

namespace {
void muestra(const Aviso& a)
{
    operador().msgBox(a.texto, Msg::Information, a.titulo);
}
}  // namespace

// Whenever this returns false, mError is left true.
bool DatosValidos(VentanaVerificacion& v)
{
    EstadoArticulo& e = v.estado;
    e.mError = false;
    // Stops at the first failure, so a later field's validation can't run over it.
    for (int i = 0; i < v.campos; ++i) {
        v.validaCampo(i);
        if (e.mError)
            break;
    }
    const bool ficha = e.perfil().verificaCondicionales;
    if (ficha) {
        if (const auto aviso = CondicionesPrecio(v.condicionales)) {
            muestra(*aviso);
            e.mError = true;
            return false;
        }
    }
    if (!ficha && !e.mError && v.campos > 0) {
        // The last box once more: its validation ends with the price
        // recomputation that the field checks leave out while saving.
        struct Revalidando {
            // The destructor clears the flag even if the validation throws; left set, it would let
            // later field checks recompute while saving.
            EstadoArticulo& e;
            ~Revalidando() { e.mRevalidando = false; }
        } fin{e};
        e.mRevalidando = true;
        v.validaCampo(v.campos - 1);
    }
    if (!ficha && v.markUpBase && e.mMKBaseFamilia > Currency() && v.ventas) {
        if (const auto aviso = MarkUpBajoBase(*v.ventas, e.mMKBaseFamilia)) {
            muestra(*aviso);
            e.mError = true;
        }
        if (e.mError)
            return false;
    }
    if (v.insumos) {
        // Quantities are looked at only once the sum passes, so the operator gets one supplies
        // notice at a time.
        std::optional<Aviso> aviso = SumaInsumos(*v.insumos, v.insumosPorPorcentaje);
        if (!aviso)
            aviso = InsumoSinCantidad(*v.insumos);
        if (aviso) {
            muestra(*aviso);
            e.mError = true;
            return false;
        }
    }
    return !e.mError;
}

}  // namespace VerificacionGrabacion
