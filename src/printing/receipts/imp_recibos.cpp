/*
 * Fills the station's rows of AUX_MV_CPTE for one receipt or payment voucher and builds the
 * formula texts that go with them. Ejecuta drives the run: it clears the old rows, opens the
 * applications and the accounting entry, and writes the paired rows, the credit rows, the blank
 * rows and the copies, in that order. The steps share the row under construction in mFila, the
 * recordsets and the running totals, which CargaFormulas reads last. Database work runs inside
 * paso, which decides whether a failure skips the step, repeats it or ends the run.
 */
#include "printing/receipts/imp_recibos.h"

#include "printing/receipts/imp_recibos_comun.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "printing/accounting/cuentas.h"
#include "printing/text/importeenletras.h"
#include "printing/vouchers/generaauxiliar.h"

namespace IMP_Recibos {

using Comun::esUnoDe;
using Comun::igual;
using Comun::monto;

namespace {

const QString kRutinaRecibos = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

QString q(const QString& v) { return DB_Dll::Comillas(v); }

// A statement the database refused (its provider error), as opposed to a
// failure of the program itself.
bool esRechazo(long numero)
{
    return numero == AdoErr::CommandText || numero == AdoErr::Unspecified || numero == AdoErr::IntegrityViolation ||
           numero == AdoErr::TableNotFound;
}

// The result is display text with the configured decimals. BucleFilas reads the same text back to
// add up its totals, so they agree with the amounts shown in the rows.
QString importe(const QVariant& texto) { return ModGlobal::FmtMoneda(texto.toString(), ModGlobal::DecimalesConfigurados, 0); }

}  // namespace

// Two decimals whatever the configured number is, unlike importe() above, which formats the row
// columns.
QString TextoImporte(const Currency& importe, bool miles)
{
    return ModGlobal::FmtMonedaCur(importe.raw(), 2, miles ? 1 : 0);
}

// Sets a capital at the start of each word and small letters elsewhere, so "CIENTO veinte" becomes
// "Ciento Veinte". Any white space starts a new word.
QString ImporteEnLetrasRecibo(const Currency& importe)
{
    QString t = ModGlobal::ImporteEnLetras(importe, 0, QStringLiteral(" Pesos "));
    bool inicio = true;
    for (QChar& c : t) {
        c = inicio ? c.toUpper() : c.toLower();
        inicio = c.isSpace();
    }
    return t;
}

GeneraAuxiliarRecibo_PagoCobranza::GeneraAuxiliarRecibo_PagoCobranza(ParametrosRecibo& parametros) : p_(parametros)
{
}

// Runs one step and returns true when it finished, false when it was passed over; callers that
// need the step's result must test this. A retry calls f again from its beginning, with the
// members as the failed attempt left them.
bool GeneraAuxiliarRecibo_PagoCobranza::paso(const std::function<void()>& f)
{
    while (true) {
        try {
            f();
            return true;
        } catch (const ProgramaTerminado&) {
            // Both of these pass through untouched, so a request to end the program or the run is
            // not logged or shown to the operator as an error.
            throw;
        } catch (const Fin&) {
            throw;
        } catch (const std::exception& e) {
            const long numero = ModGlobal::NumeroError(e);
            const QString descripcion = ModGlobal::DescripcionError(e);
            // Error 401 and statements refused by the database skip the step without asking the
            // operator.
            if (numero == 401 || esRechazo(numero)) {
                // passed over, but not silently: the log keeps it
                ModGlobal::AnotaError(numero, descripcion, kRutinaRecibos);
                return false;
            }
            // The answer decides: 4 repeats the step, 5 skips it, and anything else throws Fin,
            // which Ejecuta catches to close its recordsets and stop.
            const int r = ModGlobal::TratamientoError(numero, descripcion, Programa::titulo(), 18, kRutinaRecibos);
            if (r == 4)
                continue;
            if (r == 5)
                return false;
            throw Fin{};
        }
    }
}

QString GeneraAuxiliarRecibo_PagoCobranza::codigoTipo() const { return Utilidades::FormateaCodigo(p_.TC.trimmed(), 4); }
// The parts are joined as they come, so they must already have their full width: 0001, 00000025
// and A give 000100000025A.
QString GeneraAuxiliarRecibo_PagoCobranza::clave() const { return p_.Sucursal + p_.Numero + p_.Letra; }
// Starts with AND, so it can only follow an existing condition. Without an account it is empty and
// the statement matches the voucher under any account.
QString GeneraAuxiliarRecibo_PagoCobranza::filtroCuenta() const
{
    const QString c = p_.Cuenta.trimmed();
    return c.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + q(c) + u' ';
}

// The order of the steps carries meaning. Blank rows come before the copies so that they are
// copied too, and the withholdings are completed before CargaFormulas prints them. A Fin thrown by
// any step lands in the catch below, so the three recordsets are closed in that case as well.
void GeneraAuxiliarRecibo_PagoCobranza::Ejecuta()
{
    DB_Dll& db = ModGlobal::gDB();
    try {
        paso([&] {
            mIncluirCuitLibrador = igual(ModGlobal::Cfg(QStringLiteral("IncluirCuitLibrador")), QStringLiteral("SI"));
        });
        const QString tc = p_.TC.trimmed();
        // Must be set before the next step, which passes it to CuentaIVADF.
        mRecibo = igual(tc, QStringLiteral("CB")) || igual(tc, QStringLiteral("CBFP")) || igual(tc, QStringLiteral("CBCT"));
        paso([&] {
            QString iva, ib, ganancias;
            ast::CuentaIVADF(iva, ib, ganancias, CuentaDescuento, mRecibo);
        });
        paso([&] {
            // Deletes by station alone, not by voucher: a station holds the rows of one voucher at
            // a time, and the next run replaces them.
            QString s = QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") + q(p_.Estacion);
            long n = 0;
            AdoConnection& cn = db.gCnn();
            // Cleared beforehand so that an error left by an earlier statement is not taken for a
            // failure of this delete.
            cn.Errors().clear();
            db.EjecutaConsultaSQL(s, n, nullptr);
            if (!cn.Errors().empty()) {
                // Copied before the clear, which would discard it. Throwing it turns an error that
                // was merely recorded into one that paso can handle.
                const AdoError e = cn.Errors().front();
                cn.Errors().clear();
                throw AdoException(e.number, e.description);
            }
        });
        paso([&] {
            // The write set: only rows are added to it.
            db.CierraRecordset(mEscritura);
            if (!db.AsegurarConexion())
                throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
            mEscritura.Open(db.SS_TSinonimos(QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE ")), &db.gCnn(), 2, 3, -1);
        });
        paso([&] { AbreAplicaciones(); });
        paso([&] { AbreAsiento(); });
        // Reset here so that a second run on the same object does not add to the totals of the
        // first.
        for (Currency* t : {&TotalComprobantes, &TotalAplicado, &TotalSaldo, &TotalMediosPago, &TotalRetGanancias,
                            &TotalRetIVA, &TotalRetOtras, &TotalRetIBrutos, &TotalRetSUSS, &TotalDescuentos})
            *t = Currency();
        // With neither applications nor entry lines there is nothing to print: no rows are written
        // and the formulas are not built.
        if (mCantAplicaciones == 0 && mCantAsiento == 0) {
            db.CierraRecordset(mAplicaciones);
            db.CierraRecordset(mAsiento);
            db.CierraRecordset(mEscritura);
            return;
        }
        BucleFilas();
        FilasCredito();
        FilasEnBlanco();
        FilasCopias();
        RetencionesDelComprobante();
        CargaFormulas();
    } catch (const Fin&) {
    }
    db.CierraRecordset(mAplicaciones);
    db.CierraRecordset(mAsiento);
    db.CierraRecordset(mEscritura);
}

// Sums the applications to the same origin voucher: two of 100 and 50 to one invoice under one
// account come out as a single row of 150. The account is part of the grouping, so different
// accounts stay apart.
void GeneraAuxiliarRecibo_PagoCobranza::AbreAplicaciones()
{
    // Set to 0 before the query because paso may skip a refused one; the count then says there are
    // no rows.
    mCantAplicaciones = 0;
    QString s = QStringLiteral(
                    "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                    "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  WHERE "
                    "TC_PRINT = ") +
                q(codigoTipo()) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + q(clave()) +
                QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                               "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN");
    ModGlobal::AbreLectura(s, mAplicaciones);
    if (!mAplicaciones.EOF_())
        mCantAplicaciones = mAplicaciones.RecordCount();
}

void GeneraAuxiliarRecibo_PagoCobranza::AbreAsiento()
{
    // Zeroed first for the same reason as in AbreAplicaciones; BucleFilas compares the two counts
    // to choose its leading set.
    mCantAsiento = 0;
    QString s = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + q(codigoTipo()) +
                QStringLiteral(" AND SUCURSAL = ") + q(p_.Sucursal) + QStringLiteral(" AND NUMERO = ") + q(p_.Numero) +
                QStringLiteral(" AND LETRA = ") + q(p_.Letra);
    ModGlobal::AbreLectura(s, mAsiento);
    if (!mAsiento.EOF_())
        mCantAsiento = mAsiento.RecordCount();
}

// Replaces the value when the column is already in the row, ignoring case, so a column is never
// written twice in one insert.
void GeneraAuxiliarRecibo_PagoCobranza::fijaColumna(const QString& nombre, const QVariant& valor)
{
    for (auto& par : mFila)
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0) {
            par.second = valor;
            return;
        }
    mFila.push_back({nombre, valor});
}

// A column that was not set gives an invalid QVariant, whose text is empty.
QVariant GeneraAuxiliarRecibo_PagoCobranza::columna(const QString& nombre) const
{
    for (const auto& par : mFila)
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0)
            return par.second;
    return QVariant();
}

// Writes just the columns present in mFila and leaves mFila as it is, so whoever builds the next
// row must clear it first.
void GeneraAuxiliarRecibo_PagoCobranza::guardaFila()
{
    mEscritura.AddNew();
    for (const auto& [nombre, valor] : mFila)
        mEscritura.Fields(nombre).setValue(valor);
    mEscritura.Update();
}

// Returns the first row as a map from column name to value. An empty map means either no row or a
// refused statement, and callers treat both as not found. Errors other than AdoException go on to
// the surrounding paso.
QVariantMap GeneraAuxiliarRecibo_PagoCobranza::consulta(const QString& sentencia)
{
    // Each look-up starts empty: a refused one never lends its values to
    // the next reads.
    QVariantMap fila;
    AdoRecordset rs;
    try {
        ModGlobal::AbreLectura(sentencia, rs);
        if (!rs.EOF_())
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // Keys are in capitals, so look-ups in the returned map must use capitals too.
                const QString nombre = rs.Fields(i).Name.toUpper();
                fila.insert(nombre, ModGlobal::TextoColumna(rs, rs.Fields(i).Name));
            }
    } catch (const AdoException& e) {
        ModGlobal::AnotaError(e.number(), e.description(), kRutinaRecibos);
        fila.clear();
    }
    ModGlobal::gDB().CierraRecordset(rs);
    return fila;
}

// Fills the voucher half of the row from the current application: COLUMNA2 gets the identifier,
// COLUMNA1 the date, COLUMNA9 the amount and COLUMNA11 the balance. The two variants differ in
// where they look for date and amount. When nothing is found, both stay empty texts.
void GeneraAuxiliarRecibo_PagoCobranza::MitadComprobante(bool varianteA)
{
    const auto v = [&](const char* c) { return mAplicaciones.value(QString::fromLatin1(c)); };
    const QVariant tco = v("TCO_ORIGEN"), suc = v("SUCURSAL_ORIGEN"), num = v("NUMERO_ORIGEN"), let = v("LETRA_ORIGEN");
    // One null part makes the whole identifier null. Otherwise FC, 0001, 00000025 and A give
    // "FC-000100000025A".
    if (tco.isNull() || suc.isNull() || num.isNull() || let.isNull())
        fijaColumna(QStringLiteral("COLUMNA2"), QVariant(QMetaType::fromType<QString>()));
    else
        fijaColumna(QStringLiteral("COLUMNA2"),
                    tco.toString() + u'-' + suc.toString() + num.toString() + let.toString());
    const QString tipo = Utilidades::FormateaCodigo(tco.toString().trimmed(), 4);
    const QString origen = suc.toString() + num.toString() + let.toString();
    const QString cpte = QStringLiteral(" WHERE TC = ") + q(tipo) + QStringLiteral(" AND IDCOMPROBANTE = ") + q(origen) +
                         u' ' + filtroCuenta();
    // This text hides the function Comun::monto for the rest of the method.
    QString fecha, monto;
    if (varianteA) {
        // The system of an origin type is read once per run.
        auto it = mSistemas.constFind(tco.toString());
        if (it == mSistemas.constEnd())
            it = mSistemas.insert(
                tco.toString(),
                Utilidades::ValorCampoTexto(ModGlobal::gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), tco.toString(),
                                                                        QStringLiteral("SISTEMA"),
                                                                        QStringLiteral("Codigo"), 8, QString(), true,
                                                                        false))
                    .trimmed());
        const QString sistema = *it;
        // Any system other than COMPRAS, an empty one included, is looked up in V_MV_CPTE. If the
        // chosen table has no row, the accounting entries are tried with the same key and account.
        const bool compras = igual(sistema, QStringLiteral("COMPRAS"));
        QVariantMap r = consulta(QStringLiteral("SELECT FECHA,IMPORTE FROM ") +
                                 (compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE")) + cpte);
        if (r.isEmpty())
            r = consulta(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + q(tipo) +
                         QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + q(origen) + u' ' + filtroCuenta());
        if (!r.isEmpty()) {
            fecha = r.value(QStringLiteral("FECHA")).toString();
            monto = importe(r.value(QStringLiteral("IMPORTE")));
        }
    } else {
        // This variant does not ask for the system of the type: it tries V_MV_CPTE and then the
        // accounting entry.
        QVariantMap r = consulta(QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE") + cpte);
        if (!r.isEmpty()) {
            fecha = r.value(QStringLiteral("FECHA")).toString();
            monto = importe(r.value(QStringLiteral("IMPORTE")));
        } else {
            r = consulta(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") + q(tipo) +
                         QStringLiteral(" AND SUCURSAL = ") + q(suc.toString()) + QStringLiteral(" AND NUMERO = ") +
                         q(num.toString()) + QStringLiteral(" AND LETRA = ") + q(let.toString()) + u' ' + filtroCuenta());
            if (!r.isEmpty()) {
                const QVariant sub = r.value(QStringLiteral("FECHASUBDIARIO"));
                // The date of the subsidiary journal takes precedence, and FECHA serves when that
                // one is null.
                fecha = sub.isNull() ? r.value(QStringLiteral("FECHA")).toString() : sub.toString();
                monto = importe(r.value(QStringLiteral("CABIMPORTE")));
            }
        }
    }
    fijaColumna(QStringLiteral("COLUMNA1"), fecha);
    fijaColumna(QStringLiteral("COLUMNA9"), monto);
    const QVariantMap s = consulta(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") + q(tipo) +
                                   QStringLiteral(" AND SUCURSAL_ORIGEN = ") + q(suc.toString()) +
                                   QStringLiteral(" AND NUMERO_ORIGEN = ") + q(num.toString()) +
                                   QStringLiteral(" AND LETRA_ORIGEN = ") + q(let.toString()) + u' ' + filtroCuenta());
    // No balance row gives "0", so the column is filled even for a voucher without a stored
    // balance.
    fijaColumna(QStringLiteral("COLUMNA11"), s.isEmpty() ? QStringLiteral("0") : importe(s.value(QStringLiteral("SALDO"))));
}

// Sets applications and entry lines side by side by position, with no other link between them. The
// longer set leads, and on a tie the applications do. With 3 applications and 5 entry lines, five
// rows are written and the last two have no voucher half.
void GeneraAuxiliarRecibo_PagoCobranza::BucleFilas()
{
    const bool varianteA = mCantAplicaciones >= mCantAsiento;
    mVarianteA = varianteA;
    AdoRecordset& guia = varianteA ? mAplicaciones : mAsiento;
    AdoRecordset& otro = varianteA ? mAsiento : mAplicaciones;
    while (!guia.EOF_()) {
        mFila.clear();
        fijaColumna(QStringLiteral("Usuario"), p_.Estacion);
        fijaColumna(QStringLiteral("TC"), p_.TC);
        fijaColumna(QStringLiteral("IdComprobante"), clave());
        fijaColumna(QStringLiteral("IdComplemento"), QStringLiteral("0"));
        fijaColumna(QStringLiteral("Tipo"), QStringLiteral("1"));
        // Each part of the row has its own paso, so a refused query costs its own columns and
        // guardaFila still writes the rest.
        if (!mAplicaciones.EOF_())
            paso([&] { MitadComprobante(varianteA); });
        if (!mAplicaciones.EOF_())
            paso([&] {
                fijaColumna(QStringLiteral("COLUMNA3"),
                            importe(ModGlobal::TextoColumna(mAplicaciones, QStringLiteral("IMPORTE"))));
            });
        paso([&] {
            // Read back from the row just built. On a row without a voucher half these columns are
            // unset and read as empty text.
            TotalComprobantes = TotalComprobantes + Utilidades::TextoACur(columna(QStringLiteral("COLUMNA9")).toString());
            TotalAplicado = TotalAplicado + Utilidades::TextoACur(columna(QStringLiteral("COLUMNA3")).toString());
            TotalSaldo = TotalSaldo + Utilidades::TextoACur(columna(QStringLiteral("COLUMNA11")).toString());
        });
        if (!mAsiento.EOF_())
            paso([&] { CargaLineaPago(); });
        paso([&] { guardaFila(); });
        if (!guia.EOF_())
            guia.MoveNext();
        if (!guia.EOF_() && !otro.EOF_())
            otro.MoveNext();
    }
}

void GeneraAuxiliarRecibo_PagoCobranza::ejecuta(const QString& sentencia)
{
    ModGlobal::gDB().gCnn().Execute(sentencia);
}

// Adds a row for each other voucher applied under this one, such as a credit note, and counts its
// amount as a means of payment in TotalMediosPago. The type of the printed voucher picks the list
// of types accepted; a type in neither group adds nothing.
void GeneraAuxiliarRecibo_PagoCobranza::FilasCredito()
{
    const QString tc = p_.TC.trimmed();
    QString tipos;
    if (esUnoDe(tc, {"CB", "CBCT", "CBFP"}))
        tipos = QStringLiteral(" AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
    else if (esUnoDe(tc, {"PG", "OPG", "PGFP"}))
        tipos = QStringLiteral(" AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' OR "
                               "TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
    else
        return;
    // The printed voucher itself is left out by its type and key (a stored
    // type keeps the blanks of its column, so a joined text never matches).
    const QString s = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = ") + q(codigoTipo()) +
                      QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + q(clave()) + tipos + filtroCuenta() +
                      QStringLiteral(" AND NOT (TC = ") + q(codigoTipo()) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                      q(clave()) + QStringLiteral(") ORDER BY IDCOMPROBANTE_PRINT");
    AdoRecordset rs;
    // When the query is skipped the loop is not entered, since rs may not be open.
    if (paso([&] { ModGlobal::AbreLectura(s, rs); }))
        while (!rs.EOF_()) {
            paso([&] {
                mFila.clear();
                fijaColumna(QStringLiteral("Usuario"), p_.Estacion);
                fijaColumna(QStringLiteral("TC"), p_.TC);
                fijaColumna(QStringLiteral("IdComprobante"), clave());
                fijaColumna(QStringLiteral("IdComplemento"), QStringLiteral("0"));
                fijaColumna(QStringLiteral("Tipo"), QStringLiteral("1"));
                const QString tipo = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("TC")));
                fijaColumna(QStringLiteral("COLUMNA4"), tipo);
                fijaColumna(QStringLiteral("COLUMNA6"),
                            tipo + u' ' + Utilidades::ValorCampoTexto(rs.value(QStringLiteral("IdComprobante"))));
                // A null amount prints and adds 0.
                const Currency m = monto(rs, QStringLiteral("Importe"));
                fijaColumna(QStringLiteral("COLUMNA8"), importe(Vb::CStr(m)));
                fijaColumna(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
                TotalMediosPago += m;
                guardaFila();
            });
            // Outside the step on purpose: a row that paso passes over must still be left behind,
            // or the loop would stay on it.
            rs.MoveNext();
        }
    ModGlobal::gDB().CierraRecordset(rs);
}

// Fills the page up to ItemsPorPagina: 7 rows on a page of 10 get 3 blank ones. A voucher without
// rows, or with a full page or more, gets none, so 12 rows are not filled up to 20. The value -1
// turns filling off.
void GeneraAuxiliarRecibo_PagoCobranza::FilasEnBlanco()
{
    if (p_.ItemsPorPagina == -1)
        return;
    // Only this station's rows: another station printing the same voucher
    // keeps its own page.
    long cuenta = 0;
    if (!paso([&] {
            AdoRecordset rs;
            ModGlobal::AbreLectura(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = ") + q(p_.TC) +
                                       QStringLiteral(" AND IDCOMPROBANTE = ") + q(clave()) +
                                       QStringLiteral(" AND USUARIO = ") + q(p_.Estacion),
                                   rs);
            cuenta = rs.EOF_() ? 0 : rs.value(0).toLongLong();
            ModGlobal::gDB().CierraRecordset(rs);
        }))
        return;
    if (cuenta == 0 || cuenta >= p_.ItemsPorPagina)
        return;
    // Written with TIPO '1' like the real rows, which is what makes FilasCopias repeat them.
    const QString s = QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,TIPO) VALUES (") +
                      q(p_.TC) + u',' + q(clave()) + QStringLiteral(",0,") + q(p_.Estacion) + QStringLiteral(",'  ','1')");
    for (long i = cuenta; i < p_.ItemsPorPagina; ++i)
        paso([&] { ejecuta(s); });
}

void GeneraAuxiliarRecibo_PagoCobranza::FilasCopias()
{
    // Each copy repeats the copy-1 rows of this station, every column
    // named, with the copy number as Tipo.
    static const QString columnas = [] {
        // A column missing from this list stays unfilled in the copies, so a newly printed column
        // must be added here as well.
        QStringList c{QStringLiteral("Seccion"), QStringLiteral("Encabezado"), QStringLiteral("PieDePagina")};
        for (int i = 1; i <= 17; ++i)
            c << QStringLiteral("Columna%1").arg(i);
        c << QStringLiteral("CANTIDAD_ORIGEN") << QStringLiteral("FormaDePago") << QStringLiteral("IMPORTEENLETRAS")
          << QStringLiteral("IDARTICULO");
        return c.join(u',');
    }();
    // Copy 1 already exists, so 3 copies insert Tipo 2 and 3. The source is restricted to Tipo
    // '1'; without that the third copy would also repeat the rows of the second.
    for (int n = 2; n <= p_.Copias; ++n)
        paso([&] {
            ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,") + columnas +
                    QStringLiteral(") SELECT Usuario,TC,IdComprobante,IdComplemento,'") + QString::number(n) +
                    QStringLiteral("',") + columnas + QStringLiteral(" FROM AUX_MV_CPTE WHERE USUARIO = ") +
                    q(p_.Estacion) + QStringLiteral(" AND TC = ") + q(p_.TC) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                    q(clave()) + QStringLiteral(" AND Tipo = '1' ORDER BY ID"));
        });
}

// Falls back on the amounts stored with the voucher in V_MV_CPTE. The first step applies when
// there is no accounting entry and these totals are still zero; the second asks for the SUSS
// amount whenever it is zero, even if entry lines exist.
void GeneraAuxiliarRecibo_PagoCobranza::RetencionesDelComprobante()
{
    const QString s = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = ") + q(codigoTipo()) +
                      QStringLiteral(" AND IDCOMPROBANTE = ") + q(clave());
    const auto valor = [](const QVariantMap& r, const char* c) {
        // Converted to capitals to match the keys that consulta stores, whatever the spelling used
        // in the calls below.
        return Utilidades::TextoACur(r.value(QString::fromLatin1(c).toUpper()).toString());
    };
    if ((TotalRetGanancias + TotalRetIVA + TotalRetIBrutos + TotalDescuentos).isZero() && mCantAsiento == 0)
        paso([&] {
            const QVariantMap r = consulta(s);
            if (r.isEmpty())
                return;
            TotalRetGanancias = valor(r, "RetGan_Importe");
            TotalRetIVA = valor(r, "RetIVA_importe");
            TotalRetIBrutos = valor(r, "RETIBR_Importe");
            TotalDescuentos = valor(r, "ImpDescuento1");
            TotalRetSUSS = valor(r, "retsuss_importe");
        });
    if (TotalRetSUSS.isZero())
        paso([&] {
            const QVariantMap r = consulta(s);
            if (!r.isEmpty())
                TotalRetSUSS = valor(r, "retsuss_importe");
        });
}

// The counter moves first, so from 0 the first text goes to index 1. It also advances when no list
// was given, and the list is resized to counter + 1 so that the index exists.
void GeneraAuxiliarRecibo_PagoCobranza::agregaFormula(const QString& texto)
{
    ++mContadorFormulas;
    if (!p_.Formulas)
        return;
    p_.Formulas->resize(mContadorFormulas + 1);
    (*p_.Formulas)[mContadorFormulas] = texto;
}

// Writes each total as text of the form name = 'value'. The order of the calls fixes the index of
// each formula. The amount in words comes from TotalMediosPago, so it includes the credit rows.
void GeneraAuxiliarRecibo_PagoCobranza::CargaFormulas()
{
    const auto F = [](const Currency& c) { return TextoImporte(c, true); };
    const auto formula = [&](const char* nombre, const QString& valor) {
        paso([&] { agregaFormula(QString::fromLatin1(nombre) + QStringLiteral(" = '") + valor + u'\''); });
    };
    formula("Prm_ImporteCpte", F(TotalComprobantes));
    // Formatted like the others: the regional characters stay.
    formula("Prm_ImporteAplicado", F(TotalAplicado));
    formula("Prm_ImporteSaldo", F(TotalSaldo));
    formula("Prm_ImporteEnLetras", ImporteEnLetrasRecibo(TotalMediosPago));
    formula("Prm_ImporteMP", F(TotalMediosPago));
    formula("Prm_RetGanancias", F(TotalRetGanancias));
    // The other withholdings have no formula of their own and are printed within this one.
    formula("Prm_RetIVA", F(TotalRetIVA + TotalRetOtras));
    formula("Prm_RetIBrtos", F(TotalRetIBrutos));
    formula("Prm_RetSUSS", F(TotalRetSUSS));
    formula("Prm_DescuentosOtorgados", F(TotalDescuentos));
    formula("Prm_Concepto", Utilidades::NormalizaTexto(Concepto));
    // What was received or withheld beyond the amount applied: 900 in means of payment plus 150
    // withheld, less 1000 applied, leaves 50.
    const Currency saldo = TotalMediosPago + TotalDescuentos + TotalRetGanancias + TotalRetIBrutos + TotalRetIVA +
                           TotalRetOtras + TotalRetSUSS - TotalAplicado;
    paso([&] {
        // Types beginning with CB show the difference as TOTAL whatever its sign. The others show
        // it as Anticipo when it is above zero, and '0' when it is zero or negative.
        if (p_.TC.left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
            agregaFormula(QStringLiteral("TOTAL =  '") + F(saldo) + u'\'');
        else if (saldo > Currency())
            agregaFormula(QStringLiteral("Anticipo =  '") + F(saldo) + u'\'');
        else
            agregaFormula(QStringLiteral("Anticipo =  '0'"));
    });
}

}  // namespace IMP_Recibos
