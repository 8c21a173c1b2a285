/*
 * Routes a voucher to the builder that prepares its print rows and then to the common voucher
 * printer. The type alone decides the route: PreparacionDe classifies it, ArgumentosImpresion sets
 * the report and selection by that class, and Imprime uses the same class to choose the builder.
 * The public entry trims the type and goes through a replaceable function object.
 */
#include "printing/imprimirgenerico.h"

#include "core/modglobal_cfg.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "printing/receipts/imp_recibos.h"
#include "printing/vouchers/generaauxiliar.h"
#include "session/modglobal_sesion.h"

namespace ModImprimirGenerico {

namespace {

bool igualImprimirgenerico(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

void Imprime(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento)
{
    // The key is cut by position: "000100001234A" gives "0001", "00001234" and "A". A shorter key
    // raises no error, it just leaves the later parts short or empty.
    const QString sucursal = IdComprobante.left(4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    ModGlobal::ParametrosImpresion p = ArgumentosImpresion(TC, IdComprobante, Cuenta, FechaAsiento);
    switch (PreparacionDe(TC)) {
    case Preparacion::Recibo:
    case Preparacion::OrdenDePago: {
        IMP_Recibos::ParametrosRecibo r;
        r.TC = TC;
        r.Sucursal = sucursal;
        r.Numero = numero;
        r.Letra = letra;
        r.Cuenta = Cuenta;
        // The builder gets a pointer into `p`, so `p` must be built before this switch and outlive
        // the builder's run; it is handed to the printer only afterwards.
        r.Formulas = &p.FormulasExtra;
        r.Copias = 1;
        r.ItemsPorPagina = Vb::CLng(Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("CobranzasItems"))));
        r.Estacion = ModGlobal::gEstacion;
        IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza(r).Ejecuta();
        break;
    }
    // No rows are built: the selection on the account was already set in ArgumentosImpresion.
    case Preparacion::CompraConCuenta:
        break;
    case Preparacion::General: {
        ModGlobal::ParametrosFilasComprobante f;
        f.TC = TC;
        f.SucursalDesde = sucursal;
        f.NumeroDesde = numero;
        f.LetraDesde = letra;
        f.ComplementoDesde = QStringLiteral("0");
        f.FilasTitulo = 3;
        f.ConservarFilas = false;
        ModGlobal::GeneraAuxiliarComprobantes(f).Ejecuta();
        break;
    }
    }
    ModGlobal::ImprimirComprobante(p);
}

}  // namespace

Preparacion PreparacionDe(const QString& tc)
{
    // Whole types are compared without regard to case, so "cbct" is a receipt, while an unlisted
    // type ends up as General.
    for (const char* t : {"CB", "CBCT", "CBFP"})
        if (igualImprimirgenerico(tc, t))
            return Preparacion::Recibo;
    for (const char* t : {"PG", "PGFP", "OPG"})
        if (igualImprimirgenerico(tc, t))
            return Preparacion::OrdenDePago;
    if (igualImprimirgenerico(tc, "FCC"))
        return Preparacion::CompraConCuenta;
    return Preparacion::General;
}

ModGlobal::ParametrosImpresion ArgumentosImpresion(const QString& TC, const QString& IdComprobante,
                                                   const QString& Cuenta, const QString& FechaAsiento)
{
    ModGlobal::ParametrosImpresion p;
    p.TC = TC;
    p.IdComprobante = IdComprobante;
    p.IdComplemento = QStringLiteral("0");
    p.Reporte = TC;
    p.CamposOrden = QStringList{QString()};
    p.FormulasExtra = QStringList{QString()};
    p.CodigoDestino = 0;
    switch (PreparacionDe(TC)) {
    case Preparacion::OrdenDePago:
        // All three payment-order types share this report; the other classes use the report named
        // like their type.
        p.Reporte = QStringLiteral("LiqOPG");
        break;
    case Preparacion::CompraConCuenta:
        p.Seleccion = QStringLiteral("{C_MV_CPTE.CUENTA}= ") + ModGlobal::LiteralFormula(Cuenta.trimmed());
        p.FechaAsiento = FechaAsiento;
        break;
    default:
        break;
    }
    return p;
}

Impresor& impresor()
{
    // Created on the first call and returned by reference, so an assignment to the result replaces
    // the function for all later calls.
    static Impresor f = Imprime;
    return f;
}

void ImprimirComprobanteGenerico(QString& TC, QString& IdComprobante, QString& Cuenta, QString& FechaAsiento)
{
    // Trimmed before the dispatch because the type comparisons are exact: "CB " would otherwise be
    // treated as General.
    TC = TC.trimmed();
    // Calling an empty std::function would throw, hence the test and the direct call.
    if (Impresor& f = impresor())
        f(TC, IdComprobante, Cuenta, FechaAsiento);
    else
        Imprime(TC, IdComprobante, Cuenta, FechaAsiento);
}

}  // namespace ModImprimirGenerico
