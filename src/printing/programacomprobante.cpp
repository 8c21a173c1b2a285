/*
 * Resolves a typed voucher type and number to the stored key and account, then hands them to the
 * generic print entry. Main runs the sequence: hide the password, check the arguments, connect,
 * find the key with Clave, find the account with Cuenta, print. Both look-ups go through primero,
 * which reduces a query to its first value. A missing key ends the program with a message, while a
 * missing account does not stop the printing.
 */
#include "printing/programacomprobante.h"

#include <QRegularExpression>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/argumentos.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "printing/imprimirgenerico.h"
#include "session/articulos.h"
#include "session/modglobal_sesion.h"

namespace ProgramaComprobante {

namespace {

// First column of the first row as text, or empty when there is no row. Callers depend on ORDER BY
// in their statement when several rows can match.
QString primero(DB_Dll& db, const QString& sql)
{
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    QString r;
    if (rs.isOpen() && !rs.EOF_())
        r = Utilidades::ValorCampoTexto(rs.value(0));
    db.CierraRecordset(rs);
    return r;
}

}  // namespace

// Pads the parts and completes the letter from the database: "1-25" becomes 0001 and 00000025, so
// the search is for 000100000025 plus a letter. Without a dash the first four digits are the point
// of sale, so "12345" reads as 1234 and 5.
QString Clave(DB_Dll& db, const QString& tc, const QString& numero)
{
    // Point of sale, number and an optional letter; only digits and one
    // letter reach the statements.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,4})\\s*-?\\s*(\\d{1,8})\\s*[- ]?\\s*([A-Za-z])?\\s*$"));
    static const QRegularExpression junto(QStringLiteral("^\\s*(\\d{4})(\\d{8})([A-Za-z])?\\s*$"));
    QRegularExpressionMatch m = junto.match(numero);
    if (!m.hasMatch())
        m = forma.match(numero);
    if (!m.hasMatch() || tc.trimmed().isEmpty())
        return {};
    const QString prefijo = m.captured(1).rightJustified(4, u'0') + m.captured(2).rightJustified(8, u'0');
    const QString letra = m.captured(3).toUpper();
    const QString t = DB_Dll::Comillas(tc.trimmed());
    for (const char* tabla : {"V_MV_CPTE", "C_MV_CPTE"}) {
        // Without a letter the lowest stored one wins: if keys ending in A and B both exist, the
        // order returns A. V_MV_CPTE is asked first, and C_MV_CPTE only when it has no match.
        const QString condicion = letra.isEmpty()
                                      ? QStringLiteral("IdComprobante LIKE ") + DB_Dll::Comillas(prefijo + u'%')
                                      : QStringLiteral("IdComprobante = ") + DB_Dll::Comillas(prefijo + letra);
        const QString clave = primero(db, QStringLiteral("SELECT IdComprobante FROM ") + QLatin1String(tabla) +
                                              QStringLiteral(" WHERE TC = ") + t + QStringLiteral(" AND ") +
                                              condicion + QStringLiteral(" ORDER BY IdComprobante"));
        if (!clave.trimmed().isEmpty())
            return clave.trimmed();
    }
    // A voucher that is only an accounting entry.
    const QString l = primero(db, QStringLiteral("SELECT LETRA FROM MV_ASIENTOS WHERE TC = ") + t +
                                      QStringLiteral(" AND SUCURSAL = ") + DB_Dll::Comillas(prefijo.left(4)) +
                                      QStringLiteral(" AND NUMERO = ") + DB_Dll::Comillas(prefijo.mid(4)) +
                                      (letra.isEmpty() ? QString() : QStringLiteral(" AND LETRA = ") + DB_Dll::Comillas(letra)) +
                                      QStringLiteral(" ORDER BY LETRA"));
    // An entry with a blank letter gives the same empty result as no entry, since the key would
    // lack its last character.
    return l.trimmed().isEmpty() ? QString() : prefijo + l.trimmed();
}

QString Cuenta(DB_Dll& db, const QString& tc, const QString& clave)
{
    // A blank account in the first table counts as not found and the second is tried. A voucher
    // that exists only in MV_ASIENTOS therefore has no account here.
    for (const char* tabla : {"V_MV_CPTE", "C_MV_CPTE"}) {
        const QString c = primero(db, QStringLiteral("SELECT Cuenta FROM ") + QLatin1String(tabla) +
                                          QStringLiteral(" WHERE TC = ") + DB_Dll::Comillas(tc.trimmed()) +
                                          QStringLiteral(" AND IdComprobante = ") + DB_Dll::Comillas(clave));
        if (!c.trimmed().isEmpty())
            return c.trimmed();
    }
    return {};
}

int Main(const QStringList& argumentos)
{
    // The parameter string is in hand: its password leaves the process's
    // argument memory before anything is shown, the usage message included.
    Argumentos::OcultaValor("@Password");
    if (argumentos.size() < 3) {
        operador().msgBox(QStringLiteral("Indique la cadena de parámetros de la suite, el tipo y el número del "
                                         "comprobante, por ejemplo: '@Server=...;' CB 0001-00000001"),
                          Msg::OkOnly | Msg::Exclamation, Programa::titulo());
        return 1;
    }
    Articulos::InstalaServicios();
    QString cadena;
    ModGlobal::VerificaConexion(false, argumentos[0], cadena, 3);
    // The session's row gets its exit time however the program ends.
    struct Egreso {
        // Declared after the connection is made, so the return for missing arguments does not
        // reach it; the later returns do.
        ~Egreso() { ModGlobal::RegistraEgreso(); }
    } egreso;
    DB_Dll& db = ModGlobal::gDB();
    QString tc = argumentos[1].trimmed().toUpper();
    // Joined again because an unquoted "0001-00000001 X" arrives as two arguments.
    const QString numero = argumentos.mid(2).join(u' ');
    QString clave;
    // A query that throws leaves the key empty and ends in the same message as an unknown voucher.
    try {
        clave = Clave(db, tc, numero);
    } catch (const std::exception&) {
    }
    if (clave.isEmpty()) {
        operador().msgBox(QStringLiteral("No se encuentra el comprobante ") + tc + u' ' + numero.trimmed(),
                          Msg::OkOnly | Msg::Exclamation, Programa::titulo());
        return 1;
    }
    QString cuenta;
    // The account is optional: if the query throws, printing goes ahead with an empty one.
    try {
        cuenta = Cuenta(db, tc, clave);
    } catch (const std::exception&) {
    }
    QString fecha;
    ModImprimirGenerico::ImprimirComprobanteGenerico(tc, clave, cuenta, fecha);
    return 0;
}

}  // namespace ProgramaComprobante
