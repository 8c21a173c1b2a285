/*
 * Resolves ledger accounts for receipts and payment orders, either from the configured withholding
 * row or by checking a code against the chart of accounts. Most account checks share one of two
 * frames that find the row, hand it to a small predicate for the kind test and then fill the
 * output arguments; the cash check has its own search because it accepts several media. The frames
 * differ in which code they try first and in what they write back. The withholding look-ups at the
 * end run their own query and answer with the code itself or an empty string.
 */
#include "printing/accounting/cuentas.h"

#include <functional>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/buscaregistro.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "printing/vouchers/generaauxiliar.h"

namespace ast {

namespace {

QString campo(AdoRecordset& rs, const char* columna)
{
    return Utilidades::ValorCampoTexto(rs.value(QString::fromLatin1(columna))).trimmed();
}

// Case is ignored, so a stored "ch" counts as "CH"; blanks are not, so the caller decides whether
// to trim.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The account row by a column (trimmed comparison); false when missing.
bool busca(const QString& columna, const QString& valor, AdoRecordset& rs)
{
    // The value is trimmed here, so callers may pass a code as typed; a code of blanks only is
    // searched as an empty one.
    return ModGlobal::gDB().ExisteEnTabla(QStringLiteral("ma_cuentas"), valor.trimmed(), columna, &rs, 8, QString(),
                                          true);
}

// The frame of the three-argument checks (cheque, card): the account code
// by Codigo, else the alternative code by CodigoOpcional.
bool validaTres(const QString& alternativo, QString& descripcion, const QString& cuenta,
                const std::function<bool(AdoRecordset&)>& esDelTipo)
{
    AdoRecordset rs;
    bool hallada = false;
    // The account code wins whenever it is not empty, and the alternative code is then not tried
    // even if the search fails. The test does not trim, so an account of blanks only also takes
    // this branch.
    if (!cuenta.isEmpty())
        hallada = busca(QStringLiteral("Codigo"), cuenta, rs);
    else if (alternativo.trimmed().isEmpty())
        return false;
    else
        hallada = busca(QStringLiteral("CodigoOpcional"), alternativo, rs);
    if (!hallada)
        return false;
    const bool es = esDelTipo(rs);
    // Written whatever the kind test said: a caller can get false together with the description of
    // an account of another kind. When no row is found the description keeps its earlier text.
    descripcion = campo(rs, "Descripcion");
    return es;
}

// The frame of the four-argument checks: the alternative code first, then
// the account code; the found account's main code is written back.
// `medioSinRecortar`: in the search by alternative code the stored medium
// is compared as stored.
bool validaCuatro(const QString& alternativo, QString& cuenta, QString& descripcion, bool buscaCuentaVacia,
                  const std::function<bool(AdoRecordset&, bool porAlternativo)>& esDelTipo)
{
    AdoRecordset rs;
    bool hallada = false;
    bool porAlternativo = false;
    // The reverse priority of validaTres: any non-empty alternative code decides the search, and a
    // miss does not fall back to the account code.
    if (!alternativo.isEmpty()) {
        hallada = busca(QStringLiteral("CodigoOpcional"), alternativo, rs);
        porAlternativo = true;
    } else if (buscaCuentaVacia || !cuenta.trimmed().isEmpty()) {
        // With `buscaCuentaVacia` set, an empty account code still goes to the search instead of
        // ending in false at once; only ValidaCuentaDC asks for this.
        hallada = busca(QStringLiteral("Codigo"), cuenta, rs);
    } else {
        return false;
    }
    if (!hallada)
        return false;
    const bool es = esDelTipo(rs, porAlternativo);
    descripcion = campo(rs, "Descripcion");
    // The caller's account is replaced even when the kind does not match, so after a false result
    // `cuenta` may already hold the code of the row that was found. It stays untouched only when
    // there was no row.
    cuenta = campo(rs, "codigo");
    return es;
}

bool medio(AdoRecordset& rs, const char* codigo) { return igual(campo(rs, "MedioDePago"), codigo); }

// Needs to know which search found the row, which is why validaCuatro passes `porAlternativo` on
// to its predicate.
bool medioCuatro(AdoRecordset& rs, bool porAlternativo, const char* codigo)
{
    const QString m = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("MedioDePago")));
    return igual(porAlternativo ? m : m.trimmed(), codigo);
}

}  // namespace

void CuentaIVADF(QString& retIVA, QString& retIB, QString& retGanancias, QString& descuento, bool recibo)
{
    DB_Dll& db = ModGlobal::gDB();
    // Each turn opens a new recordset and reads the row from the start. The loop ends by a return
    // after a complete read, or when the error handling answers anything but 4; the output
    // arguments then keep whatever they held when the error arose.
    while (true) {
        try {
            AdoRecordset rs;
            ModGlobal::AbreLectura(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs);
            if (rs.EOF_()) {
                retIVA.clear();
                retIB.clear();
                retGanancias.clear();
                descuento = ModGlobal::Cfg(QStringLiteral("CuentaDesCuentosObtenidos"));
                db.CierraRecordset(rs);
                return;
            }
            // Picks the receipt or payment-order column and falls back to the shared one only if
            // it is blank: for a receipt with an empty CB_RETIVA the account comes from
            // CFI_RETPERC. A null third name means there is no shared column, and the caller
            // supplies the fallback.
            const auto deColumna = [&](const char* cb, const char* pg, const char* cfi) {
                QString v = campo(rs, recibo ? cb : pg);
                if (v.isEmpty() && cfi)
                    v = campo(rs, cfi);
                return v;
            };
            retIVA = deColumna("CB_RETIVA", "PG_RETIVA", "CFI_RETPERC");
            retGanancias = deColumna("CB_RETGAN", "PG_RETGAN", "CFI_RETIGAN");
            retIB = deColumna("CB_RETIB", "PG_RETIB", "CFI_RETIBTOS");
            descuento = deColumna("CB_DESCUENTO", "PG_DESCUENTO", nullptr);
            if (descuento.trimmed().isEmpty())
                descuento = ModGlobal::Cfg(recibo ? QStringLiteral("CuentaDesCuentosOtorgados")
                                                  : QStringLiteral("CuentaDesCuentosObtenidos"));
            db.CierraRecordset(rs);
            return;
        } catch (const ProgramaTerminado&) {
            // Has to stand before the general handler, so that the end of the program is passed on
            // and not treated as a failed read.
            throw;
        } catch (const std::exception& e) {
            const int r = db.TratamientoErrores(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                                                QStringLiteral("ast"), 18, QStringLiteral("CuentaIVADF"));
            if (r != 4)
                return;
        }
    }
}

bool ValidaCuentaEF(const QString& alternativo, QString& descripcion, const QString& cuenta)
{
    // Emptied before any search, so a miss leaves no old description behind; the other checks
    // leave the caller's text as it was.
    descripcion.clear();
    AdoRecordset rs;
    bool hallada = false;
    if (!cuenta.isEmpty()) {
        hallada = busca(QStringLiteral("Codigo"), cuenta, rs);
    } else if (alternativo.trimmed().isEmpty()) {
        return false;
    } else {
        // A trimmed local copy goes to the look-up, so the caller's alternative code stays as
        // given.
        QString codigo = alternativo.trimmed();
        bool porOpcional = true;
        hallada = ModGlobal::ExisteCuenta(codigo, rs, true, porOpcional);
    }
    if (!hallada)
        return false;
    const QString m = campo(rs, "MedioDePago");
    bool es = false;
    for (const char* c : {"EF", "RI", "RG", "RB", "RO"})
        es = es || igual(m, c);
    descripcion = campo(rs, "Descripcion");
    return es;
}

bool ValidaCuentaCH(const QString& alternativo, QString& descripcion, const QString& cuenta)
{
    return validaTres(alternativo, descripcion, cuenta, [](AdoRecordset& rs) { return medio(rs, "CH"); });
}

bool ValidaCuentaTJ(const QString& alternativo, QString& descripcion, const QString& cuenta)
{
    return validaTres(alternativo, descripcion, cuenta, [](AdoRecordset& rs) { return medio(rs, "TJ"); });
}

bool ValidaCuentaBanco(const QString& alternativo, QString& cuenta, const QString&, QString& descripcion)
{
    // Two conditions must hold together, the view type BC and the medium CH. Both are compared
    // trimmed whichever code found the row, so the search flag is ignored here.
    return validaCuatro(alternativo, cuenta, descripcion, false, [](AdoRecordset& rs, bool) {
        return igual(campo(rs, "TipoVista"), "BC") && medio(rs, "CH");
    });
}

bool ValidaCuentaDB(const QString& alternativo, QString& cuenta, const QString&, QString& descripcion)
{
    return validaCuatro(alternativo, cuenta, descripcion, false,
                        [](AdoRecordset& rs, bool alt) { return medioCuatro(rs, alt, "DB"); });
}

bool ValidaCuentaDC(const QString& alternativo, QString& cuenta, const QString&, QString& descripcion)
{
    return validaCuatro(alternativo, cuenta, descripcion, true,
                        [](AdoRecordset& rs, bool alt) { return medioCuatro(rs, alt, "DC"); });
}

}  // namespace ast

namespace IMP_Recibos {

namespace {

QString buscaRetencion(const QString& cuenta, const char* medio)
{
    if (cuenta.isEmpty())
        return QString();
    AdoRecordset rs;
    // The account is quoted through Comillas because it comes from the caller; the medium is one
    // of the fixed literals passed by the four functions below.
    ModGlobal::AbreLectura(QStringLiteral("select * from ma_cuentas where codigo = ") + DB_Dll::Comillas(cuenta) +
                               QStringLiteral(" and MedioDePago = '") + QLatin1String(medio) + u'\'',
                           rs);
    // The answer is taken before the recordset is closed. What is returned is the caller's own
    // code, not the one stored in the row.
    const bool hay = !rs.EOF_();
    ModGlobal::gDB().CierraRecordset(rs);
    return hay ? cuenta : QString();
}

}  // namespace

QString BuscaCuentaRI(const QString& cuenta) { return buscaRetencion(cuenta, "RI"); }
QString BuscaCuentaRG(const QString& cuenta) { return buscaRetencion(cuenta, "RG"); }
QString BuscaCuentaRB(const QString& cuenta) { return buscaRetencion(cuenta, "RB"); }
QString BuscaCuentaRO(const QString& cuenta) { return buscaRetencion(cuenta, "RO"); }

}  // namespace IMP_Recibos
