#include "printing/receipts/imp_recibos.h"

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "printing/accounting/cuentas.h"
#include "printing/vouchers/generaauxiliar.h"

namespace IMP_Recibos {

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

QString q(const QString& v) { return DB_Dll::Comillas(v); }

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A statement the database refused (its provider error), as opposed to a
// failure of the program itself.
bool esRechazo(long numero)
{
    return numero == AdoErr::CommandText || numero == AdoErr::Unspecified || numero == AdoErr::IntegrityViolation ||
           numero == AdoErr::TableNotFound;
}

QString importe(const QVariant& texto) { return ModGlobal::FmtMoneda(texto.toString(), ModGlobal::DecimalesConfigurados, 0); }

}  // namespace

TipoLineaPago ClasificaLineaPago(const QString& cuentaLinea, bool propia, const QString& cuentaDescuento,
                                 QString& descripcion)
{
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
    if (ast::ValidaCuentaEF(QString(), descripcion, cuentaLinea) && !propia)
        return TipoLineaPago::Efectivo;
    {
        // the three checks are always made: each writes the description
        QString cuenta = cuentaLinea;
        const bool cheque = ast::ValidaCuentaCH(QString(), descripcion, cuentaLinea);
        const bool banco = ast::ValidaCuentaBanco(QString(), cuenta, QString(), descripcion);
        cuenta = cuentaLinea;
        const bool db = ast::ValidaCuentaDB(QString(), cuenta, QString(), descripcion);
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

GeneraAuxiliarRecibo_PagoCobranza::GeneraAuxiliarRecibo_PagoCobranza(ParametrosRecibo& parametros) : p_(parametros)
{
}

bool GeneraAuxiliarRecibo_PagoCobranza::paso(const std::function<void()>& f)
{
    while (true) {
        try {
            f();
            return true;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const Fin&) {
            throw;
        } catch (const std::exception& e) {
            const long numero = ModGlobal::NumeroError(e);
            const QString descripcion = ModGlobal::DescripcionError(e);
            if (numero == 401 || esRechazo(numero)) {
                // passed over, but not silently: the log keeps it
                ModGlobal::AnotaError(numero, descripcion, kRutina);
                return false;
            }
            const int r = ModGlobal::TratamientoError(numero, descripcion, Programa::titulo(), 18, kRutina);
            if (r == 4)
                continue;
            if (r == 5)
                return false;
            throw Fin{};
        }
    }
}

QString GeneraAuxiliarRecibo_PagoCobranza::codigoTipo() const { return Utilidades::FormateaCodigo(p_.TC.trimmed(), 4); }
QString GeneraAuxiliarRecibo_PagoCobranza::clave() const { return p_.Sucursal + p_.Numero + p_.Letra; }
QString GeneraAuxiliarRecibo_PagoCobranza::filtroCuenta() const
{
    const QString c = p_.Cuenta.trimmed();
    return c.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ") + q(c) + u' ';
}

void GeneraAuxiliarRecibo_PagoCobranza::Ejecuta()
{
    DB_Dll& db = ModGlobal::gDB();
    try {
        paso([&] {
            mIncluirCuitLibrador = igual(ModGlobal::Cfg(QStringLiteral("IncluirCuitLibrador")), QStringLiteral("SI"));
        });
        const QString tc = p_.TC.trimmed();
        mRecibo = igual(tc, QStringLiteral("CB")) || igual(tc, QStringLiteral("CBFP")) || igual(tc, QStringLiteral("CBCT"));
        paso([&] {
            QString iva, ib, ganancias;
            ast::CuentaIVADF(iva, ib, ganancias, CuentaDescuento, mRecibo);
        });
        paso([&] {
            QString s = QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = ") + q(p_.Estacion);
            long n = 0;
            AdoConnection& cn = db.gCnn();
            cn.Errors().clear();
            db.EjecutaConsultaSQL(s, n, nullptr);
            if (!cn.Errors().empty()) {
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
        for (Currency* t : {&TotalComprobantes, &TotalAplicado, &TotalSaldo, &TotalMediosPago, &TotalRetGanancias,
                            &TotalRetIVA, &TotalRetOtras, &TotalRetIBrutos, &TotalRetSUSS, &TotalDescuentos})
            *t = Currency();
        if (mCantAplicaciones == 0 && mCantAsiento == 0) {
            db.CierraRecordset(mAplicaciones);
            db.CierraRecordset(mAsiento);
            db.CierraRecordset(mEscritura);
            return;
        }
        BucleFilas();
    } catch (const Fin&) {
    }
    db.CierraRecordset(mAplicaciones);
    db.CierraRecordset(mAsiento);
    db.CierraRecordset(mEscritura);
}

void GeneraAuxiliarRecibo_PagoCobranza::AbreAplicaciones()
{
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
    mCantAsiento = 0;
    QString s = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + q(codigoTipo()) +
                QStringLiteral(" AND SUCURSAL = ") + q(p_.Sucursal) + QStringLiteral(" AND NUMERO = ") + q(p_.Numero) +
                QStringLiteral(" AND LETRA = ") + q(p_.Letra);
    ModGlobal::AbreLectura(s, mAsiento);
    if (!mAsiento.EOF_())
        mCantAsiento = mAsiento.RecordCount();
}

void GeneraAuxiliarRecibo_PagoCobranza::fijaColumna(const QString& nombre, const QVariant& valor)
{
    for (auto& par : mFila)
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0) {
            par.second = valor;
            return;
        }
    mFila.push_back({nombre, valor});
}

QVariant GeneraAuxiliarRecibo_PagoCobranza::columna(const QString& nombre) const
{
    for (const auto& par : mFila)
        if (par.first.compare(nombre, Qt::CaseInsensitive) == 0)
            return par.second;
    return QVariant();
}

void GeneraAuxiliarRecibo_PagoCobranza::guardaFila()
{
    mEscritura.AddNew();
    for (const auto& [nombre, valor] : mFila)
        mEscritura.Fields(nombre).setValue(valor);
    mEscritura.Update();
}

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
                const QString nombre = rs.Fields(i).Name.toUpper();
                fila.insert(nombre, ModGlobal::TextoColumna(rs, rs.Fields(i).Name));
            }
    } catch (const AdoException& e) {
        ModGlobal::AnotaError(e.number(), e.description(), kRutina);
        fila.clear();
    }
    ModGlobal::gDB().CierraRecordset(rs);
    return fila;
}

void GeneraAuxiliarRecibo_PagoCobranza::MitadComprobante(bool varianteA)
{
    const auto v = [&](const char* c) { return mAplicaciones.value(QString::fromLatin1(c)); };
    const QVariant tco = v("TCO_ORIGEN"), suc = v("SUCURSAL_ORIGEN"), num = v("NUMERO_ORIGEN"), let = v("LETRA_ORIGEN");
    if (tco.isNull() || suc.isNull() || num.isNull() || let.isNull())
        fijaColumna(QStringLiteral("COLUMNA2"), QVariant(QMetaType::fromType<QString>()));
    else
        fijaColumna(QStringLiteral("COLUMNA2"),
                    tco.toString() + u'-' + suc.toString() + num.toString() + let.toString());
    const QString tipo = Utilidades::FormateaCodigo(tco.toString().trimmed(), 4);
    const QString origen = suc.toString() + num.toString() + let.toString();
    const QString cpte = QStringLiteral(" WHERE TC = ") + q(tipo) + QStringLiteral(" AND IDCOMPROBANTE = ") + q(origen) +
                         u' ' + filtroCuenta();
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
    fijaColumna(QStringLiteral("COLUMNA11"), s.isEmpty() ? QStringLiteral("0") : importe(s.value(QStringLiteral("SALDO"))));
}

void GeneraAuxiliarRecibo_PagoCobranza::CargaLineaPago()
{
    while (true) {
        const QString cuentaLinea = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("Cuenta")));
        // The voucher's own counterparty line.  Once the applied vouchers
        // are exhausted their account matches no account.
        bool propia = false;
        if (!p_.Cuenta.isEmpty() && !mAplicaciones.EOF_()) {
            const QString cuentaAplicada = Utilidades::ValorCampoTexto(mAplicaciones.value(QStringLiteral("CUENTA")));
            propia = igual(cuentaLinea, cuentaAplicada) && igual(cuentaAplicada, p_.Cuenta);
        }
        if (!propia && ast::ValidaCuentaEF(QString(), mDescripcionCuenta, cuentaLinea) && igual(p_.Cuenta, cuentaLinea))
            propia = true;
        if (!propia && igual(CuentaDescuento, p_.Cuenta))
            CuentaDescuento.clear();
        if (Concepto.isEmpty())
            Concepto = Utilidades::ValorCampoTexto(mAsiento.value(QStringLiteral("Detalle"))).trimmed();
        const TipoLineaPago tipo = ClasificaLineaPago(cuentaLinea, propia, CuentaDescuento, mDescripcionCuenta);
        if (tipo != TipoLineaPago::Ninguno) {
            // The payment half of each kind is written by its own step;
            // until then the row keeps it empty.
            return;
        }
        if (mAsiento.EOF_())
            return;
        mAsiento.MoveNext();
        if (mAsiento.EOF_())
            return;
    }
}

void GeneraAuxiliarRecibo_PagoCobranza::BucleFilas()
{
    const bool varianteA = mCantAplicaciones >= mCantAsiento;
    AdoRecordset& guia = varianteA ? mAplicaciones : mAsiento;
    AdoRecordset& otro = varianteA ? mAsiento : mAplicaciones;
    while (!guia.EOF_()) {
        mFila.clear();
        fijaColumna(QStringLiteral("Usuario"), p_.Estacion);
        fijaColumna(QStringLiteral("TC"), p_.TC);
        fijaColumna(QStringLiteral("IdComprobante"), clave());
        fijaColumna(QStringLiteral("IdComplemento"), QStringLiteral("0"));
        fijaColumna(QStringLiteral("Tipo"), QStringLiteral("1"));
        if (!mAplicaciones.EOF_())
            paso([&] { MitadComprobante(varianteA); });
        if (!mAplicaciones.EOF_())
            paso([&] {
                fijaColumna(QStringLiteral("COLUMNA3"),
                            importe(ModGlobal::TextoColumna(mAplicaciones, QStringLiteral("IMPORTE"))));
            });
        paso([&] {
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

}  // namespace IMP_Recibos
