// DB_Dll: first forms of the look-ups, literals, schema probes, error
// dialog and reconnection used by the opening and execution members.
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QThread>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"

// Writes values as SQL literals, uses them in look-ups that return a column's text or whether a
// row exists, probes the schema, and deals with error messages and lost connections. The look-ups
// compose their statement with SQLValue, open it through AbrirRecordset and then judge the outcome
// by gOpenFlag or by the recordset itself. After a loss, ControlPerdidaConexion tries
// ReintentaConectar quietly, then asks the operator and hands over to BucleReconexion. SinMensajes
// silences some of the dialogs, and mPreguntando keeps the reconnection question from being asked
// twice at once.
QString DB_Dll::SQLValue(const QVariant& valor, const QString& Tipo)
{
    if (Tipo == QLatin1String("@")) {
        // True for an invalid variant as well, so an amount is never written as NULL.
        if (valor.isNull())
            return QStringLiteral("0");
        bool ok = false;
        // A text is read with "." as the decimal point whatever the workstation's format; "12,5"
        // fails and becomes 0.
        double d = valor.toDouble(&ok);
        if (!ok)
            d = 0;
        QString s = QString::number(d, 'f', 4);
        // Trimming stops once the point is gone, which protects the zeros of whole numbers:
        // "12.5000" gives "12.5", and "100.0000" gives "100", not "1".
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
        return s;
    }
    // Only a valid but null value becomes NULL; an invalid one goes on as empty text, which gives
    // '' when quotes are asked for.
    if (valor.isNull() && valor.isValid())
        return QStringLiteral("NULL");
    const QString mark = Tipo == QLatin1String("'") ? QStringLiteral("'") : QString();
    QString text = valor.toString();
    // Quotes are doubled only inside a quoted literal: d'Or becomes 'd''Or'. Without the mark the
    // text enters the statement as it is.
    if (!mark.isEmpty())
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return mark + text + mark;
}

QString DB_Dll::SQLValue2(const QVariant& valor, const QString& Tipo)
{
    return SQLValue(valor, Tipo);
}

bool DB_Dll::adodate(int t) { return t == 7 || t == 133 || t == 134 || t == 135 || t == 137; }
bool DB_Dll::ADOText(int t) { return t == 8 || t == 129 || t == 130 || t == 200 || t == 201 || t == 202 || t == 203; }
// Codes 6 and 11 are left out, as ADOCurrency and ADOBoolean answer for them.
bool DB_Dll::ADONumeric(int t)
{
    return t == 2 || t == 3 || t == 4 || t == 5 || t == 14 || t == 16 || t == 17 || t == 18 || t == 19
        || t == 20 || t == 21 || t == 131 || t == 139;
}
bool DB_Dll::ADOCurrency(int t) { return t == 6; }
bool DB_Dll::ADOBoolean(int t) { return t == 11; }
// The result fits the Tipo argument of SQLValue: a quote for dates and texts, empty for the rest,
// which are then written bare.
QString DB_Dll::ADOComilla(int t) { return (adodate(t) || ADOText(t)) ? QStringLiteral("'") : QString(); }

QString DB_Dll::SS_TSinonimos(const QString& Sentencia)
{
    QString s = Sentencia;
    // Removes every occurrence in any case, so "@Admin_Clientes" becomes "Clientes". It works on
    // plain text and also reaches inside quoted literals.
    return s.remove(QStringLiteral("@Admin_"), Qt::CaseInsensitive);
}

QString DB_Dll::ORACLE_Dicc(const QString& Sentencia) { return Sentencia; }
QString DB_Dll::FiltraSentenciaOracle(QString& Sentencia) { return Sentencia; }
QString DB_Dll::EjecutaLoteOracle(QString& Script, long&)
{
    Script.clear();
    return {};
}

// Condicion is appended with nothing in between, so it must bring its own leading blank and AND.
// Types other than 8 go through the amount form, where a text that is no number searches for 0. An
// opening that leaves gOpenFlag unset gives an invalid value; no row or a null column gives an
// empty text.
QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, int Tipodato, const QString& Condicion, bool UsaTrim, bool)
{
    const QString v = UsaTrim ? ValorBuscado.trimmed() : ValorBuscado;
    QString sql = QStringLiteral("SELECT ") + CampoDevuelto + QStringLiteral(" FROM ") + Tabla
                + QStringLiteral(" with(nolock) WHERE ") + Campo + QStringLiteral(" = ")
                + (Tipodato == 8 ? SQLValue(v) : SQLValue(v, QStringLiteral("@"))) + Condicion;
    AdoRecordset rs;
    AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (!gOpenFlag)
        return {};
    if (!rs.isOpen() || rs.EOF_())
        return QString();
    // The value is taken out before the recordset is closed.
    const QVariant val = rs.Fields(CampoDevuelto).Value();
    const QString text = val.isNull() ? QString() : val.toString();
    CierraRecordset(rs);
    return text;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool)
{
    QString sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock) WHERE ") + Campo
                + QStringLiteral(" = ") + (Tipodato == 8 ? SQLValue(ValorBuscado) : SQLValue(ValorBuscado, QStringLiteral("@")))
                + Condicion;
    AdoRecordset own;
    // A caller's recordset is used directly, keeps its own lock type and stays open afterwards for
    // reading the row.
    AdoRecordset& rs = LRCS ? *LRCS : own;
    AbrirRecordset(sql, rs, nullptr, 0, LRCS ? rs.LockType : 1, -1, true);
    // Judged by the recordset, so one that did not open gives the same false as a search without
    // rows.
    return rs.isOpen() && !rs.BOF();
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    return ExisteEnTabla(Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

// False can also mean that the connection is closed, not just that the table is missing. Names are
// compared trimmed and without regard to case, over tables, views and system tables.
bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    AdoConnection& cn = gCnn();
    if (!cn.isOpen())
        return false;
    const QString want = Tabla.trimmed();
    for (auto type : {QSql::Tables, QSql::Views, QSql::SystemTables})
        for (const QString& t : cn.db().tables(type))
            if (t.trimmed().compare(want, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Returns false alike for a closed connection, an unknown table and an unknown column. System
// tables are not searched here.
bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    AdoConnection& cn = gCnn();
    if (!cn.isOpen())
        return false;
    QString table = Tabla.trimmed();
    for (auto type : {QSql::Tables, QSql::Views})
        for (const QString& t : cn.db().tables(type))
            if (t.compare(table, Qt::CaseInsensitive) == 0) {
                // Asks with the name as the driver lists it, since the caller's may differ in
                // case.
                const QSqlRecord r = cn.db().record(t);
                for (int i = 0; i < r.count(); ++i)
                    if (r.fieldName(i).trimmed().compare(Campo.trimmed(), Qt::CaseInsensitive) == 0)
                        return true;
            }
    return false;
}

void DB_Dll::AddField(const QString&, const QString&, const QString&, bool, const QVariant&) {}
bool DB_Dll::VerCampoDB(const QString&, const QString&, bool, const QString&, bool, const QVariant&) { return true; }
QVariant DB_Dll::BuscaMaximo(const QString&, const QString&, const QVariant&, const QVariant&) { return {}; }
QVariant DB_Dll::BuscaMinimo(const QString&, const QString&, const QVariant&, const QVariant&) { return {}; }
QVariant DB_Dll::BuscaUltimoCodigo(const QString&, const QString&, int, const QString&) { return {}; }

QString DB_Dll::stSTF(QString& rsName, bool) { return rsName; }
QString DB_Dll::AddBrackets(QString& n) { return n; }
QString DB_Dll::StripConnect(QString& n) { return n; }
QString DB_Dll::StripBrackets(QString& n) { return n; }
QString DB_Dll::StripOwner(QString& n) { return n; }
QString DB_Dll::StripFileName(QString& n) { return n; }

int DB_Dll::TratamientoErrores(long number, const QString& description, const QString& source, int Botones,
                               const QString& Rutina)
{
    // Number 0 stands for "no error". The 0 returned here means that no dialog was shown, so
    // callers must not take it for a button.
    if (SinMensajes || number == 0)
        return 0;
    const QString rut = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
    return operador().msgBox(description, Botones | Msg::Critical,
                             source + rut + QStringLiteral(" Aviso al operador!!! - 5 "));
}

// Does not look at SinMensajes: the dialog appears even on a silent object.
int DB_Dll::muestraError(long number, const QString& description, const QString& rutina)
{
    return operador().msgBox(QStringLiteral("Error %1: %2").arg(number).arg(description),
                             Msg::AbortRetryIgnore | Msg::Critical, rutina);
}

// Returns 0 when the error is not handled here, 1 when the connection is back and the work can be
// repeated, and 2 when it is to be given up. contador is the caller's and must be kept between
// calls.
int DB_Dll::ControlPerdidaConexion(long numero, int& contador, const QString& rutina)
{
    if (numero != AdoErr::ObjectClosed && numero != AdoErr::ConnectionDead && numero != AdoErr::Unspecified)
        return 0;
    // Limits the quiet attempts to two while they keep failing; success sets the count back to 0.
    // A failed attempt goes on to the question in the same call, and from contador 2 on the
    // question comes without trying first.
    if (contador < 2) {
        ++contador;
        if (ReintentaConectar()) {
            contador = 0;
            return 1;
        }
    }
    // A second loss noticed while the question is still on screen returns 0 instead of opening
    // another dialog.
    if (SinMensajes || mPreguntando)
        return 0;
    mPreguntando = true;
    const QString CRLF = QStringLiteral("\r\n");
    const int a = operador().msgBox(QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (") + ModGlobal::gDB().gServidor
                                        + QStringLiteral(") ") + CRLF + CRLF + QStringLiteral("Queres que intentemos reconectar (Si) ")
                                        + CRLF + QStringLiteral("o cerrar la aplicacion (No)?"),
                                    Msg::YesNo | Msg::Critical, QStringLiteral("Conexion a la base de datos"));
    mPreguntando = false;
    // Answering No does not close the program here; the caller learns of it through the 2.
    if (a != Msg::Yes)
        return 2;
    if (BucleReconexion(10, rutina)) {
        contador = 0;
        return 1;
    }
    return 2;
}

// Blocks the calling thread: the pause follows each failed attempt, the last included, so 10
// attempts add at least 5 seconds to the time of the attempts themselves. With intentos at 0 or
// below nothing is tried and the answer is false.
bool DB_Dll::BucleReconexion(int intentos, const QString&)
{
    for (int i = 1; i <= intentos; ++i) {
        if (ReintentaConectar())
            return true;
        QThread::msleep(500);
    }
    return false;
}
