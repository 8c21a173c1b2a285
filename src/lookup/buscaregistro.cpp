// Row and account look-ups on the suite's database.
//
// Every code or value reaches the server through the one quoting routine
// (or as a number); only the caller's own condition is pasted as written.
#include "lookup/buscaregistro.h"

#include "core/modglobal.h"
#include "data/abrefila.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace ModGlobal {

// A condition, when given, decides the whole statement, and Valor, Campo and Tipodato go unused;
// otherwise Tipodato chooses how the value is written next to the column.
QString SentenciaBuscaRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, int Tipodato,
                               const QString& Condicion)
{
    if (!Condicion.isEmpty()) {
        // The keyword is looked for with a blank on both sides, so a condition that brings its own
        // WHERE, say after a join, must have both blanks; a plain "x = 1" gets the keyword put in
        // front.
        const bool where = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ")
             + (where ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
    }
    const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
    switch (Tipodato) {
    case 8:
        // The column is stripped of blanks on the server, so a stored '  12' is found by the value
        // 12; the value itself is not trimmed here.
        return cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") + DB_Dll::Comillas(Valor);
    case 7:
        // The caller writes the date's delimiters inside the value.
        return cabeza + Campo + QStringLiteral(" = ") + Valor.trimmed() + QStringLiteral(" ");
    case 3:
    case 4:
    case 5:
        return cabeza + Campo + QStringLiteral(" = ") + DB_Dll::FormaNumero(DB_Dll::LeeNumero(Valor));
    default:
        return cabeza + Campo + QStringLiteral(" = ") + DB_Dll::Comillas(Valor);
    }
}

bool BuscaRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, AdoRecordset* Rs,
                   int Tipodato, const QString& Condicion, bool SoloLectura)
{
    DB_Dll& db = gDB();
    return AbreFila(
        [&] { return db.SS_TSinonimos(SentenciaBuscaRegistro(Tabla, Valor, Campo, Tipodato, Condicion)); },
        db.gCnn(), Rs, SoloLectura, [](const AdoException& e) {
            const int r = operador().msgBox(e.description(), Msg::AbortRetryIgnore | Msg::Critical,
                                            QStringLiteral("Aviso al Operador"));
            // Every answer besides Retry and Ignore, Abort included, gives up the look-up.
            return r == Msg::Retry    ? TrasFalloFila::Repetir
                 : r == Msg::Ignore ? TrasFalloFila::Seguir
                                    : TrasFalloFila::Volver;
        });
}

namespace {

// Opens a statement of the account look-ups on `rs`; true when it found a row.
bool abre(AdoRecordset& rs, const QString& sql, bool SoloLectura)
{
    QString s = sql;
    if (SoloLectura)
        gDB().AbrirRecordset(s, rs, nullptr, 0, 1, -1, true);
    else
        gDB().AbrirRecordset(s, rs, nullptr, 2, 3, -1, true);
    // A recordset that stayed closed has no position to ask for, so it becomes an exception here
    // instead of passing for "not found".
    if (!rs.isOpen())
        throw AdoException(AdoErr::ObjectClosed,
                           QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
    // A recordset just opened stands on its first row, so BOF is true here only when the result is
    // empty.
    return !rs.BOF();
}

QString codigoDe(AdoRecordset& rs) { return DB_Dll::ValorCampo(rs.value(QStringLiteral("codigo"))); }

}  // namespace

// Goes from the main code to the optional one and stops at the first hit. Rs is reused by each
// attempt, so what a failed attempt left there is replaced; Codigo changes only on a hit by the
// optional code.
bool ExisteCliPro(const QString& Tabla, QString& Codigo, AdoRecordset& Rs, bool SoloLectura, int Sucursal)
{
    const QString cod = Codigo.trimmed();
    const QString q = DB_Dll::Comillas(cod);
    // A branch request is settled by this one statement: Tabla is not used and no optional code is
    // tried.
    if (Sucursal > 0)
        return abre(Rs, QStringLiteral("SELECT * FROM ma_cuentassuc  with(nolock)  WHERE CODIGO = ") + q
                            + QStringLiteral(" and SUCURSAL = ") + QString::number(Sucursal),
                    SoloLectura);

    QString tabla = Tabla;
    if (tabla.compare(QLatin1String("MA_CUENTASSUC"), Qt::CaseInsensitive) == 0)
        tabla = QStringLiteral("MA_CUENTAS");
    if (abre(Rs, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral("  with (nolock)  WHERE CODIGO = ") + q,
             SoloLectura))
        return true;

    // A code under the customers' heading that the customer view does not
    // show yet: mark the account as a customer's and look again.
    if (cod.size() > 3 && tabla.compare(QLatin1String("vt_clientes"), Qt::CaseInsensitive) == 0
        && !gTituloClientes.isEmpty()
        && Codigo.left(3).compare(gTituloClientes.left(3), Qt::CaseInsensitive) == 0) {
        // Reached by codes over three characters that share the first three with the heading:
        // 1120045 fits a heading 11201, both giving 112. The account must exist before its view
        // mark is changed.
        if (abre(Rs, QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock)   WHERE CODIGO = ") + q, SoloLectura)) {
            AdoConnection& cn = gDB().gCnn();
            // Emptied first, so that the test after the update sees no error left from earlier
            // work.
            cn.Errors().clear();
            QString upd = QStringLiteral("UPDATE MA_CUENTAS SET TIPOVISTA = 'CL' WHERE CODIGO = ")
                        + DB_Dll::Comillas(Codigo) + QStringLiteral(" ");
            long n = 0;
            gDB().EjecutaConsultaSQL(upd, n);
            // An error, or a view that still lacks the code, does not end the search; it goes on
            // to the optional code.
            if (cn.Errors().empty()
                && abre(Rs, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)   WHERE CODIGO = ") + q,
                        SoloLectura))
                return true;
        }
    }

    if (abre(Rs, QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)   WHERE CODIGOOPCIONAL = ") + q,
             SoloLectura)) {
        Codigo = codigoDe(Rs);
        return true;
    }
    return false;
}

// On entry PorCodigoOpcional says which column is tried first; the other is tried when that one
// finds nothing.
bool ExisteCuenta(QString& Codigo, AdoRecordset& Rs, bool SoloLectura, bool& PorCodigoOpcional)
{
    const auto porCodigo = [&] {
        return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  ") + DB_Dll::Comillas(Codigo);
    };
    const auto porOpcional = [&] {
        return QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  ")
             + DB_Dll::Comillas(Codigo);
    };
    if (abre(Rs, PorCodigoOpcional ? porOpcional() : porCodigo(), SoloLectura)) {
        Codigo = codigoDe(Rs);
        return true;
    }
    if (PorCodigoOpcional)
        return abre(Rs, porCodigo(), SoloLectura);
    if (abre(Rs, porOpcional(), SoloLectura)) {
        PorCodigoOpcional = true;
        Codigo = codigoDe(Rs);
        return true;
    }
    return false;
}

}  // namespace ModGlobal
