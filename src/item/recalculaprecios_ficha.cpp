// The item card's run of the price recalculation: the cost from the
// supplier's list price and its chain of discounts, then the eight classes
// by the item's policy (percentages with VAT, or three formula passes), and
// the card's rounding at the end of every run.
#include "item/recalculaprecios.h"

#include "core/modglobal_cfg.h"
#include "item/evaluaformula.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace {

// a x p / 100: the product as an amount, the division in double precision.
Currency porcentaje(const Currency& a, const Currency& p) { return Currency::fromDouble((a * p).toDouble() / 100.0); }

constexpr int kPasadas = 3;

}  // namespace

float RecalculoPrecios::ivaDefecto() const
{
    if (!e_.perfil().recalculoFicha)
        return e_.mPIVA;
    return float(Utilidades::TextoACur(ModGlobal::Cfg(u"PIVA"_s)).toDouble());
}

int RecalculoPrecios::claseListaFicha() const
{
    bool ok = false;
    const int k = e_.mClaseListaProv.trimmed().toInt(&ok);
    return ok && k >= 1 && k <= 8 ? k : 0;
}

void RecalculoPrecios::recalculaFicha()
{
    const Currency impuestos = lee(u"Impuestos"_s);
    Currency tasa = lee(u"TasaIVA"_s);
    if (tasa.isZero())
        tasa = Currency::fromDouble(double(ivaDefecto()));
    if (c_.valorCheck(u"Exento"_s) == 1)
        tasa = Currency();

    // A list class that names no price box takes no part: no chain, and the
    // cost is not rewritten from a price that does not exist.
    Currency descuento;
    if (const int k = claseListaFicha()) {
        const QString lista = u"precio"_s + QString::number(k);
        descuento = lee(lista) - EvaluaFormula(formulaDescuentos(), c_, ivaDefecto());
        if (e_.mPasadasRecalculo < kPasadas)
            escribe(u"Costo"_s, lee(lista) - descuento + impuestos, decimales());
    }
    const QString codigo = c_.texto(u"PoliticaPrecios"_s).trimmed();
    if (!codigo.isEmpty())
        politicaFicha(codigo, descuento, impuestos, tasa);
    redondeaPrecios();
}

void RecalculoPrecios::politicaFicha(const QString& codigo, const Currency& descuento, const Currency& impuestos,
                                     const Currency& tasa)
{
    // A code whose policy is gone prices nothing: its prices are not wiped
    // out by formulas that no longer exist.
    const std::optional<CostoTab::FilaPolitica> fila = LeePolitica(codigo);
    if (!fila)
        return;
    Currency porcentajes[9];
    const Currency suma = RecalculoPrecios::porcentajes(*fila, porcentajes);
    const auto precio = [](int k) { return u"precio"_s + QString::number(k); };

    if (!suma.isZero()) {
        // Percentages over the cost, then the VAT on the price less the
        // internal taxes when prices are typed with VAT and the cost has none.
        for (int k = 1; k <= 8; ++k) {
            if (!(porcentajes[k] > Currency()))
                continue;
            const Currency costo = lee(u"Costo"_s);
            escribe(precio(k), costo + porcentaje(costo, porcentajes[k]), decimales());
        }
        if (c_.valorCheck(u"Exento"_s) == 0 && e_.mMaestroArticuloConIva && !e_.mMaestroArticuloCostoConIVA) {
            for (int k = 1; k <= 8; ++k) {
                if (!(porcentajes[k] > Currency()))
                    continue;
                const Currency p = lee(precio(k));
                escribe(precio(k), p + porcentaje(p - impuestos, tasa), decimales());
            }
        }
        for (int k = 1; k <= 8; ++k)
            escribe(u"Utl_P"_s + QString::number(k), porcentajes[k], decimales());
        return;
    }

    // Formulas: three passes, each writing the cost and every class (an
    // empty formula gives 0), so that a class built on a class written
    // after it settles; then no pass until the counter is reset.
    if (e_.mPasadasRecalculo >= kPasadas)
        return;
    const QString fcosto = Utilidades::ValorCampo(fila->fcosto).toString();
    for (int pasada = 0; pasada < kPasadas; ++pasada) {
        ++e_.mPasadasRecalculo;
        escribe(u"Costo"_s, EvaluaFormula(fcosto, c_, ivaDefecto()) - descuento, decimales());
        for (int k = 1; k <= 8; ++k)
            escribe(precio(k), EvaluaFormula(Utilidades::ValorCampo(fila->fclase[size_t(k - 1)]).toString(), c_,
                                             ivaDefecto()),
                    decimales());
    }
    e_.mRecalculandoCosto = true;
    validaCosto();
}
