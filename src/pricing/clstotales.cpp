/*
 * Takes the settings snapshot, works out which VAT rates apply and does the per-amount arithmetic
 * that the totals are built from. The constructor and Inicializa both go through VerAlicIVA, which
 * leaves the general rate and the surcharge rate in members that the amount helpers fall back on
 * when they are given a rate of 0. The surcharge helper also depends on the customer's VAT
 * condition held by the totals window, so that has to be set before amounts are worked out. The
 * static helpers depend on their arguments alone.
 */
#include "pricing/clstotales.h"

#include <stdexcept>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/ejecutables.h"

namespace {

bool esSi(const QString& clave)
{
    return ModGlobal::Cfg(clave).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

bool esCompras()
{
    return ProgramasSuite::Es(ModGlobal::NombreEjecutable(), ProgramasSuite::Compras());
}

}  // namespace

clsTotales::clsTotales()
{
    mClaseOferta = Vb::CInt(Vb::Val(ModGlobal::Cfg(QStringLiteral("ClasePrecioOferta"))));
    mOfertaCantidadPrecioUnitario = esSi(QStringLiteral("OfertaCantidadPrecioUnitario"));
    mOfertaPorDescuento = esSi(QStringLiteral("OfertaPorDescuento"));
    // Runs here with an empty business unit and the supplier flag off. A caller that sets
    // mUnegocio or mEsProveedores afterwards needs Inicializa or VerAlicIVA again, or the rates
    // stay those of the company.
    VerAlicIVA();
    mUsaMultiplesDescuentosCompras = esSi(QStringLiteral("UsaMultiplesDescuentosCompras"));
    mClase2ConIVA = esSi(QStringLiteral("Clase2ConIVA"));
    mMaestroArticuloConIva = esSi(QStringLiteral("MaestroArticuloConIVA"));
    mCompraSoloLoDeLista = esSi(QStringLiteral("CompraSoloLoDeLista"));
    mPreciosFinales = esSi(QStringLiteral("PreciosFinales"));
    mPreciosFinalesPerc = esSi(QStringLiteral("PreciosFinalesPerc"));
    mPreciosFinalesNeto = esSi(QStringLiteral("PreciosFinalesNeto"));
    const QString exe = ModGlobal::NombreEjecutable();
    // The running program outranks the setting: purchases work without final prices, points of
    // sale with them, and other programs keep what was configured.
    if (ProgramasSuite::Es(exe, ProgramasSuite::Compras()))
        mPreciosFinales = false;
    else if (ProgramasSuite::Es(exe, ProgramasSuite::PuntosDeVenta()))
        mPreciosFinales = true;
    mCompraImporteListaBruto = esSi(QStringLiteral("CompraImporteListaBruto"));
}

clsTotales::~clsTotales() = default;

FrmMvVentasTotales& clsTotales::totales()
{
    if (!FrmMvVTotales)
        FrmMvVTotales = std::make_unique<FrmMvVentasTotales>();
    return *FrmMvVTotales;
}

void clsTotales::VerAlicIVA()
{
    bool deUnidad = false;
    const QString unidad = mUnegocio.trimmed();
    if (!unidad.isEmpty()) {
        DB_Dll& db = ModGlobal::gDB();
        AdoRecordset rs;
        if (db.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), Utilidades::FormateaCodigo(mUnegocio, 4),
                             QStringLiteral("codigo"), &rs, 8, QString(), true)) {
            const QString cuit = rs.isOpen() && !rs.EOF_()
                ? Utilidades::ValorCampo(rs.value(QStringLiteral("Cuit"))).toString()
                : QString();
            // A unit has a VAT condition of its own when its row carries a Cuit; otherwise the
            // company's condition applies.
            deUnidad = !cuit.isEmpty();
        }
        db.CierraRecordset(rs);
    }
    if (deUnidad)
        mCondicionIvaEmpresa = ModGlobal::Cfg(QStringLiteral("CONDICIONIVA_UN_") + unidad).trimmed();
    else
        mCondicionIvaEmpresa = ModGlobal::Cfg(QStringLiteral("CONDIVAEMPRESA"));
    gAlicIVA = Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("PIVA"))).toDouble();
    gAlicIvaRec = Utilidades::AjusteACur(ModGlobal::Cfg(QStringLiteral("PIVARec"))).toDouble();
    const double condicion = Vb::Val(mCondicionIvaEmpresa);
    // The condition is compared as a number, so "05" and "5" are the same. The zero rates apply to
    // sales alone; supplier documents and the purchases program keep the configured ones.
    if ((condicion == 5.0 || condicion == 7.0) && !mEsProveedores && !esCompras()) {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
    }
}

void clsTotales::Inicializa()
{
    // Comes first because the business unit or the supplier flag may have changed since the last
    // document. The rate texts such as mAlicIVARec and the payment totals are not reset here.
    VerAlicIVA();
    mDescuento = mDescuento1 = mDescuento2 = mDescuento3 = 0;
    mImporteFCAnticipo = {};
    mImporteDescuento = mImporteDescuento1 = mImporteDescuento2 = mImporteDescuento3 = {};
    mSubtotal = {};
    mImporteIVA = mImporteIVARec = mImporteIVA2 = mImporteIVA3 = {};
    mImporteNetoDelIVA = mImporteNetoDelIVA1 = mImporteNetoDelIVA2 = mImporteNetoDelIVA3 = {};
    mImporteIVAInsumos = mImporteIVAOtros = {};
    mPercepcionIVA = mPercepcionOTRAS = mPercepcionIBrutos = mPercepcionGanancias = {};
    mRetencionGanancias = {};
    mImpuestoInterno = mImpuestoITC = {};
    mNetoGravado = mNetoNoGravado = mNetoNOGravadoInsumos = {};
    mTotal = {};
    mServiciosSinIVA = mRepuestosSinIVA = mOtrosSinIVA = {};
    mTotalM3 = mTotalBL = mTotalKG = {};
    mCtaPercepcionesOTRAS.clear();
}

// ---------------------------------------------------------------- amount helpers

double clsTotales::ImporteIVA(const Currency& Importe, double TasaIVA) const
{
    // Zero means the general rate, not untaxed, so callers must leave exempt lines out themselves.
    // An amount of 200 at 10.5 gives 21, not yet rounded to an amount.
    const double tasa = TasaIVA == 0 ? gAlicIVA : TasaIVA;
    return Importe.toDouble() * tasa / 100.0;
}

Currency clsTotales::ImporteIVAREC(const Currency& Importe, const Currency& AlicuotaIREC)
{
    // Read from the totals window, which is created here if need be; conditions other than "2" and
    // "6" bear no surcharge.
    const QString cond = totales().pCondicionIVA;
    if (cond != QLatin1String("2") && cond != QLatin1String("6"))
        return {};
    if (AlicuotaIREC > Currency())
        return Currency::fromDouble((Importe * AlicuotaIREC).toDouble() / 100.0);
    return Currency::fromDouble(Importe.toDouble() * gAlicIvaRec / 100.0);
}

Currency clsTotales::ImporteSinIvaSegunLetra(const Currency& Importe, QString& Letra, bool Exento,
                                             bool ClienteExento, double Alic)
{
    VerAlicIVA();
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    const bool bc = Letra.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
        || Letra.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    // With final prices any letter but B or C becomes B, and the caller sees the change through
    // the reference.
    if (!bc && mPreciosFinales)
        Letra = QStringLiteral("B");
    const bool bc2 = Letra.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
        || Letra.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
    // An exempt customer still has the VAT taken out when prices are final, since those prices
    // include it: 121 at 21 returns 100.
    if (bc2 && !Exento && !mPreciosFinalesNeto && (!ClienteExento || mPreciosFinales))
        return ImporteSinAlicIva(Importe, tasa);
    return Importe;
}

Currency clsTotales::ImporteConIvaSegunLetra(const Currency& Importe, const QString& Letra, bool,
                                             bool ClienteExentoIVA, double Alic) const
{
    const double tasa = Alic == 0 ? gAlicIVA : Alic;
    if (Letra.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 && !ClienteExentoIVA)
        return ImporteConIva(Importe, tasa);
    return Importe;
}

Currency clsTotales::ImporteConIva(const Currency& Importe, double Alic)
{
    return Importe + Currency::fromDouble(Importe.toDouble() * Alic / 100.0);
}

Currency clsTotales::ImporteSinAlicIva(const Currency& Importe, double Alic)
{
    const double divisor = Alic / 100.0 + 1.0;
    // Reached with a rate of -100 only.
    if (divisor == 0)
        throw std::domain_error("División por cero");
    return Currency::fromDouble(Importe.toDouble() / divisor);
}

Currency clsTotales::ImportePorcentajeDto(const Currency& Importe, double PorcDto)
{
    if (PorcDto == 0 || Importe.isZero())
        return {};
    return Currency::fromDouble(Importe.toDouble() * PorcDto / 100.0);
}

Currency clsTotales::ImporteMenosPorcDto(const Currency& Importe, double PorcDto)
{
    if (PorcDto == 0 || Importe.isZero())
        return Importe;
    return Importe - Currency::fromDouble(Importe.toDouble() * PorcDto / 100.0);
}
