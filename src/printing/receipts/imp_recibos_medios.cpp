// The receipt builder's means of payment: each entry line's kind and the payment half of its print row.
#include "printing/receipts/imp_recibos.h"

#include "printing/receipts/imp_recibos_comun.h"

#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "printing/accounting/cuentas.h"
#include "printing/vouchers/generaauxiliar.h"

namespace IMP_Recibos {

using Comun::esUnoDe;
using Comun::igual;
using Comun::monto;

namespace {

// A null text, not an empty one, for a column that must stay without a value. textoMedios below
// does the opposite and turns null into empty text.
QVariant textoNulo() { return QVariant(QMetaType::fromType<QString>()); }

// The text of a value for a text column: a null value gives empty text.
QString textoMedios(const QVariant& v)
{
    const QString t = v.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

// The kinds that ClasificaLineaPago returns before its first Valida call, so for them the
// description argument is left untouched. A kind moved to either side of that point must be moved
// here too, because CargaLineaPago relies on this to decide whether a remembered description is
// valid.
bool esRetencionODescuento(TipoLineaPago t)
{
    return t == TipoLineaPago::RetencionOtra || t == TipoLineaPago::RetencionIVA || t == TipoLineaPago::RetencionIBrutos
        || t == TipoLineaPago::RetencionGanancias || t == TipoLineaPago::Descuento;
}

}  // namespace

TipoLineaPago ClasificaLineaPago(const QString& cuentaLinea, bool propia, const QString& cuentaDescuento,
                                 QString& descripcion)
{
    // A look-up is a hit only when it hands back the line's own account, ignoring case. Blanks are
    // not trimmed, so "4101 " and "4101" are different accounts.
    const auto es = [&](const QString& hallada) { return igual(hallada, cuentaLinea) && hallada.size() == cuentaLinea.size(); };
    if (es(BuscaCuentaRO(cuentaLinea)))
        return TipoLineaPago::RetencionOtra;
    if (es(BuscaCuentaRI(cuentaLinea)))
        return TipoLineaPago::RetencionIVA;
    if (es(BuscaCuentaRB(cuentaLinea)))
        return TipoLineaPago::RetencionIBrutos;
    if (es(BuscaCuentaRG(cuentaLinea)))
        return TipoLineaPago::RetencionGanancias;
    if (es(cuentaDescuento))
        return TipoLineaPago::Descuento;
    // The check stands before the test of propia, so it runs for the voucher's own line too and
    // can still set the description there. The card and DC tests below keep the same order.
    if (ast::ValidaCuentaEF(QString(), descripcion, cuentaLinea) && !propia)
        return TipoLineaPago::Efectivo;
    {
        // the three checks are always made: each writes the description
        QString cuenta = cuentaLinea;
        const bool cheque = ast::ValidaCuentaCH(QString(), descripcion, cuentaLinea);
        const bool banco = ast::ValidaCuentaBanco(QString(), cuenta, QString(), descripcion);
        // Set back so that the DB check starts from the line's account, whatever the bank check
        // did with its argument.
        cuenta = cuentaLinea;
        const bool db = ast::ValidaCuentaDB(QString(), cuenta, QString(), descripcion);
        // Only DB is refused for the voucher's own line; a cheque or bank account is accepted even
        // there.
        if (cheque || banco || (db && !propia))
            return TipoLineaPago::ChequeBanco;
    }
    if (ast::ValidaCuentaTJ(QString(), descripcion, cuentaLinea) && !propia)
        return TipoLineaPago::Tarjeta;
    QString cuenta = cuentaLinea;
    if (ast::ValidaCuentaDC(QString(), cuenta, QString(), descripcion) && !propia)
        return TipoLineaPago::DC;
    return TipoLineaPago::Ninguno;
}

// Returns with mAsiento still on the line it used; only lines of no kind are stepped over here.
// When the entry runs out during that search, the payment half of the row stays unset.
void GeneraAuxiliarRecibo_PagoCobranza::CargaLineaPago()
{
    while (true) {
        const QString cuentaLinea = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("Cuenta")));
        // The voucher's own counterparty line.  Once the applied vouchers
        // are exhausted their account matches no account.
        bool propia = false;
        // Three accounts must agree: the line's, the applied voucher's and the one the run was
        // asked for. With a blank p_.Cuenta this test marks no line.
        if (!p_.Cuenta.isEmpty() && !mAplicaciones.EOF_()) {
            const QString cuentaAplicada = Utilidades::ValorCampoTexto(mAplicaciones.value(QStringLiteral("CUENTA")));
            propia = igual(cuentaLinea, cuentaAplicada) && igual(cuentaAplicada, p_.Cuenta);
        }
        // A cash line on the run's own account is also the counterparty, even when the applied
        // vouchers are exhausted.
        if (!propia && ast::ValidaCuentaEF(QString(), mDescripcionCuenta, cuentaLinea) && igual(p_.Cuenta, cuentaLinea))
            propia = true;
        // A discount account equal to the run's account would make its lines count as discounts,
        // so it is dropped, and stays dropped for the lines that follow. This must come before the
        // key below is built, since the key includes it.
        if (!propia && igual(CuentaDescuento, p_.Cuenta))
            CuentaDescuento.clear();
        // The first line with a non-blank Detalle gives the concept, even if that line turns out
        // to be of no kind and is passed over.
        if (Concepto.isEmpty())
            Concepto = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("Detalle"))).trimmed();
        // The zero character keeps the parts apart. Without it, account 41, flag 0, discount 15
        // and account 410, flag 1, discount 5 would both give "41015" and share one kind.
        const QString clase = cuentaLinea + QChar(0) + QChar(propia ? u'1' : u'0') + CuentaDescuento;
        TipoLineaPago tipo;
        if (const auto hallada = mClases.constFind(clase); hallada != mClases.constEnd()) {
            tipo = hallada->first;
            // A withholding or discount line is known before any account
            // is read: the description stays as it was.
            if (!esRetencionODescuento(tipo))
                mDescripcionCuenta = hallada->second;
        } else {
            tipo = ClasificaLineaPago(cuentaLinea, propia, CuentaDescuento, mDescripcionCuenta);
            // For a withholding or discount the stored description is just whatever an earlier
            // check left, which is why a later hit does not restore it.
            mClases.insert(clase, {tipo, mDescripcionCuenta});
        }
        switch (tipo) {
        case TipoLineaPago::RetencionOtra:
        case TipoLineaPago::RetencionIVA:
        case TipoLineaPago::RetencionIBrutos:
        case TipoLineaPago::RetencionGanancias:
        case TipoLineaPago::Descuento:
            LineaRetencion(tipo, cuentaLinea);
            return;
        case TipoLineaPago::Efectivo:
        case TipoLineaPago::DC:
            LineaEfectivoDC();
            return;
        case TipoLineaPago::ChequeBanco:
            LineaChequeBanco();
            return;
        case TipoLineaPago::Tarjeta:
            LineaTarjeta();
            return;
        case TipoLineaPago::Ninguno:
            break;
        }
        // The first test avoids moving past an entry already at its end; the second stops when the
        // line passed over was the last.
        if (mAsiento.EOF_())
            return;
        mAsiento.MoveNext();
        if (mAsiento.EOF_())
            return;
    }
}

// The amount is added as stored, without looking at the debit or credit side, and no column of the
// row is set.
void GeneraAuxiliarRecibo_PagoCobranza::LineaRetencion(TipoLineaPago tipo, const QString& cuentaLinea)
{
    const Currency m = monto(mAsiento, QStringLiteral("Importe"));
    switch (tipo) {
    // Account 2105 reads the setting CTA_RET_OTRA_2105: the value SU, in either case, sends the
    // amount to TotalRetSUSS, and anything else to TotalRetOtras.
    case TipoLineaPago::RetencionOtra:
        // The key is made with the account as read, blanks included.
        if (igual(ModGlobal::Cfg(QStringLiteral("CTA_RET_OTRA_") + cuentaLinea), QStringLiteral("SU")))
            TotalRetSUSS += m;
        else
            TotalRetOtras += m;
        break;
    case TipoLineaPago::RetencionIVA:
        TotalRetIVA += m;
        break;
    case TipoLineaPago::RetencionIBrutos:
        TotalRetIBrutos += m;
        break;
    case TipoLineaPago::RetencionGanancias:
        TotalRetGanancias += m;
        break;
    // The caller sends only five kinds, so this is the discount. A new kind routed here without
    // its own case would be added to the discounts.
    default:
        TotalDescuentos += m;
        break;
    }
}

void GeneraAuxiliarRecibo_PagoCobranza::LineaEfectivoDC()
{
    fijaColumna(QStringLiteral("COLUMNA4"), mDescripcionCuenta);
    const QString lado = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("Debe-Haber")));
    const bool debe = igual(lado, QStringLiteral("D")), haber = igual(lado, QStringLiteral("H"));
    const QString tc = p_.TC;
    // In a CB or CBFP, a credit of 1500 prints and totals as -1500. In a payment order a debit is
    // negated instead, but only while the applied vouchers drive the rows.
    bool negado = esUnoDe(tc, {"CB", "CBFP"}) && haber;
    if (mVarianteA && esUnoDe(tc, {"PGFP", "OPG", "PG"}) && debe)
        negado = true;
    const Currency importeLinea = monto(mAsiento, QStringLiteral("Importe"));
    const Currency firmado = negado ? -importeLinea : importeLinea;
    fijaColumna(QStringLiteral("COLUMNA8"), TextoImporte(firmado, false));
    // The total takes the same signed amount that was printed, so the column and the total agree.
    TotalMediosPago += firmado;
    const QVariant moneda = ModGlobal::TextoColumna(mAsiento, QStringLiteral("Moneda"));
    const QVariant cotizacion = ModGlobal::TextoColumna(mAsiento, QStringLiteral("Cotizacion"));
    fijaColumna(QStringLiteral("COLUMNA10"), textoMedios(moneda));
    fijaColumna(QStringLiteral("COLUMNA12"), textoMedios(cotizacion));
    if (mVarianteA)
        return;
    // Moneda is compared as a number; null or non-numeric text reads as 0 and takes the other
    // branch. With currency 2, amount 3000 and rate 1000, the quantity is 3 and COLUMNA6 reads
    // "Cotiz: 1000 Cant: 3".
    if (Utilidades::TextoACur(moneda.toString()) > Currency(1)) {
        // The amount in the line's currency, unsigned and unrounded.
        QString cantidad = QStringLiteral("");
        if (!cotizacion.isNull()) {
            const Currency c = Utilidades::TextoACur(cotizacion.toString());
            // A null rate only leaves the quantity blank, while a zero or non-numeric one ends the
            // step with an exception.
            if (c.isZero())
                throw std::domain_error("División por cero");
            cantidad = Vb::CStr(importeLinea.toDouble() / c.toDouble());
        }
        fijaColumna(QStringLiteral("COLUMNA13"), cantidad);
        fijaColumna(QStringLiteral("COLUMNA6"),
                    QStringLiteral("Cotiz: ") + cotizacion.toString() + QStringLiteral(" Cant: ") + cantidad);
    } else {
        // Unsigned, unlike COLUMNA8, which may hold the same amount negated.
        fijaColumna(QStringLiteral("COLUMNA13"), Vb::CStr(importeLinea));
    }
}

// The amount is neither negated nor dependent on the debit or credit side, unlike cash.
void GeneraAuxiliarRecibo_PagoCobranza::LineaChequeBanco()
{
    const bool propio = Utilidades::ValorCampo(mAsiento.value(QStringLiteral("ChPropio"))).toBool();
    fijaColumna(QStringLiteral("COLUMNA4"), propio ? mDescripcionCuenta + QStringLiteral("(Propio)") : mDescripcionCuenta);
    QString numero = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("NROCOMPROBANTEBANCARIO"))).toUpper();
    if (mIncluirCuitLibrador) {
        const QString cuit = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("tj_observaciones"))).trimmed();
        // A blank value adds nothing, so the number is never followed by empty brackets.
        if (!cuit.isEmpty())
            numero += QStringLiteral(" (") + Utilidades::QuitaCaracteres(cuit, QStringLiteral("-"), QStringLiteral("/")) +
                      u')';
    }
    fijaColumna(QStringLiteral("COLUMNA5"), numero);
    const QString banco = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("IdBanco")));
    const QString nombre = Utilidades::ValorCampoTexto(
        ModGlobal::gDB().DatosTabla(QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                                    QStringLiteral("IDBANCO"), 8, QString(), true, false));
    fijaColumna(QStringLiteral("COLUMNA6"), banco + u'-' + nombre);
    fijaColumna(QStringLiteral("COLUMNA7"), textoMedios(ModGlobal::TextoColumna(mAsiento, QStringLiteral("vencimiento"))));
    const Currency m = monto(mAsiento, QStringLiteral("Importe"));
    fijaColumna(QStringLiteral("COLUMNA8"), TextoImporte(m, false));
    TotalMediosPago += m;
    // Fixed text, blanks included: the line's own Moneda is not read here, whereas cash and DC
    // lines print theirs in this column.
    fijaColumna(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
}

void GeneraAuxiliarRecibo_PagoCobranza::LineaTarjeta()
{
    // The suffix is unconditional for cards; for cheques it depends on ChPropio.
    fijaColumna(QStringLiteral("COLUMNA4"), mDescripcionCuenta + QStringLiteral("(Propio)"));
    fijaColumna(QStringLiteral("COLUMNA5"),
                Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("TJ_NroCupon"))).toUpper());
    const QVariant socio = ModGlobal::TextoColumna(mAsiento, QStringLiteral("TJ_NroSocio"));
    // Without a member number the column is set to null, so the label does not appear alone. The
    // instalments below keep their label even when the value is null.
    fijaColumna(QStringLiteral("COLUMNA6"), socio.isNull() ? textoNulo() : QVariant(QStringLiteral("Socio: ") + socio.toString()));
    fijaColumna(QStringLiteral("COLUMNA7"),
                QStringLiteral(" Nro Cuotas ") + ModGlobal::TextoColumna(mAsiento, QStringLiteral("TJ_cuotas")).toString());
    const Currency m = monto(mAsiento, QStringLiteral("Importe"));
    fijaColumna(QStringLiteral("COLUMNA8"), TextoImporte(m, false));
    TotalMediosPago += m;
    fijaColumna(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
}

}  // namespace IMP_Recibos
