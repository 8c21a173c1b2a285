/*
 * Adds a missing row to a small table from a typed description and reports the outcome in a
 * Resultado. agrega cleans the text, looks for a row that already has it, then opens a
 * transaction, takes the number after the highest code and inserts, moving on when a code is
 * taken. For the two reason tables it also writes eight input rows copied from an existing one, in
 * the same transaction. The other functions build the text and numbers for those statements.
 */
#include "controls/codesearch/altadirecta.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace AltaDirecta {

namespace {

const QString kErrorAlta = QStringLiteral("ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENU CORRESPONDIENTE.");
const QString kDuplicado = QStringLiteral("El detalle ingresado ya existe, seleccionelo de la lista");
// Codes found taken by the lookup and inserts refused for a repeated key both count toward this
// limit.
constexpr int kIntentos = 100;

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Columns of the accounting input rows after the reason code, in order.
const QStringList& columnasCompras()
{
    // CondIva must stay first: filasDeEntrada generates its value and copies the names after it
    // from the reference row, in this order.
    static const QStringList c = {
        "CondIva", "Repuestos", "Servicios", "Otros", "V_DFI_CTAVTA", "V_DFI_IMPINT", "V_DFI_PERCIB",
        "V_DFI_PERCIVA", "V_DFI_PERCGAN", "V_DFI_DESCUENTO", "C_CFI_CTACPRA", "C_CFI_IMPINT", "C_CFI_PERCIB",
        "C_CFI_PERCIVA", "C_CFI_PERCGAN", "C_CFI_DESCUENTO", "PG_DESCUENTO", "PG_RETGAN", "PG_RETIB", "PG_RETIVA",
        "PG_ANTICIPOS", "CB_DESCUENTO", "CB_RETGAN", "CB_RETIB", "CB_RETIVA", "CB_ANTICIPOS", "CFI_IVARI",
        "CFI_IVARNI", "C_CFI_IMPITC", "CFI_IVARI1", "CFI_IVARI2"};
    return c;
}

const QStringList& columnasVentas()
{
    static const QStringList c = {
        "CondIva", "Repuestos", "Servicios", "Otros", "V_DFI_CTAVTA", "V_DFI_IMPINT", "V_DFI_PERCIB",
        "V_DFI_PERCIVA", "V_DFI_PERCGAN", "V_DFI_DESCUENTO", "C_CFI_CTACPRA", "C_CFI_IMPINT", "C_CFI_PERCIB",
        "C_CFI_PERCIVA", "C_CFI_PERCGAN", "C_CFI_DESCUENTO", "PG_DESCUENTO", "PG_RETGAN", "PG_RETIB", "PG_RETIVA",
        "PG_ANTICIPOS", "CB_DESCUENTO", "CB_RETGAN", "CB_RETIB", "CB_RETIVA", "CB_ANTICIPOS", "DFI_IVARI",
        "DFI_IVARNI", "COSTO_MERCADERIA", "V_DFI_IMPITC"};
    return c;
}

// Doubles apostrophes so the value can stand inside a quoted SQL literal; the caller adds the
// outer quotes. D'Or becomes D''Or.
QString lit(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

// The eight input rows of a new reason, one batch, each statement after a
// line break; empty when the table has no reference row.
QString filasDeEntrada(AdoConnection& cn, bool compras, const QString& codigo)
{
    AdoRecordset ref;
    cn.Execute(compras ? QStringLiteral("SELECT top 1 * FROM V_TA_Input_compras order by idMotivoCpra asc")
                       : QStringLiteral("SELECT top 1 * FROM V_TA_Input_Ventas order by idMotivoVta asc"),
               nullptr, &ref);
    // With no row to copy from, the empty text makes agrega skip the batch and still commit the
    // reason.
    if (!ref.isOpen() || ref.EOF_())
        return QString();
    const QStringList& cols = compras ? columnasCompras() : columnasVentas();
    QStringList copiados;
    for (int i = 1; i < cols.size(); ++i)
        copiados << lit(Utilidades::ValorCampoTexto(ref.value(cols[i])));
    QString lote;
    for (int c = 1; c <= 8; ++c) {
        // Three blanks and a digit, 1 to 8: the new rows share the copied values and differ only
        // in CondIva.
        const QString cond = QString(3, QLatin1Char(' ')) + QString::number(c);
        QString s;
        if (compras) {
            s = QStringLiteral("INSERT INTO V_TA_Input_Compras                   ([IdMotivoCpra]");
            for (int i = 0; i < cols.size(); ++i)
                s += QStringLiteral("  ,[") + cols[i] + QLatin1Char(']');
            s += QStringLiteral(") vALUES           (  '") + lit(codigo) + QLatin1Char('\'');
            s += QStringLiteral("  ,'") + cond + QLatin1Char('\'');
            for (const QString& v : copiados)
                s += QStringLiteral("  ,'") + v + QLatin1Char('\'');
            s += QStringLiteral("  )");
        } else {
            s = QStringLiteral("INSERT INTO [dbo].[V_TA_Input_Ventas] ( [IdMotivoVta]");
            for (int i = 0; i < cols.size(); ++i)
                s += (i < 10 ? QStringLiteral(" , [") : QStringLiteral(" ,[")) + cols[i] + QLatin1Char(']');
            s += QStringLiteral(") Values  ( '") + lit(codigo) + QLatin1Char('\'');
            s += QStringLiteral(" ,'") + cond + QLatin1Char('\'');
            for (const QString& v : copiados)
                s += QStringLiteral(" ,'") + v + QLatin1Char('\'');
            s += QLatin1Char(')');
        }
        lote += QStringLiteral("\r\n") + s;
    }
    return lote;
}

bool existeCodigo(AdoConnection& cn, const Pedido& p, const QString& codigo)
{
    AdoRecordset rs;
    cn.Execute(QStringLiteral("SELECT ") + p.campoCodigo + QStringLiteral(" FROM ") + p.tabla + QStringLiteral(" WHERE ")
                   + p.campoCodigo + QStringLiteral(" = ") + DB_Dll::Comillas(codigo),
               nullptr, &rs);
    return rs.isOpen() && !rs.EOF_();
}

// SQL Server reports 2627 for a violated key constraint and 2601 for a duplicate in a unique
// index. An insert that fails for another reason is not retried.
bool esClaveRepetida(const AdoConnection& cn)
{
    for (const AdoError& e : cn.Errors())
        if (e.nativeError == 2627 || e.nativeError == 2601)
            return true;
    return false;
}

}  // namespace

QString descripcionGuardada(const QString& texto)
{
    // The fit to 50 comes before commas and apostrophes are dropped, so those characters still
    // count toward the limit.
    return Utilidades::QuitaCaracteres(Utilidades::AlineaIzquierda(texto.trimmed(), 50), QStringLiteral(","),
                                       QStringLiteral("'"));
}

QString codigoNuevo(long numero, int largo)
{
    // With largo 4, 13 gets two leading blanks and 12345 comes back whole. The blanks keep the
    // code among those the MAX query in agrega reads.
    const QString n = QString::number(numero);
    return n.size() >= largo ? n : QString(largo - n.size(), QLatin1Char(' ')) + n;
}

long siguienteNumero(const QVariant& maximo)
{
    // MAX over no rows gives null, so numbering starts at 1.
    if (maximo.isNull() || !maximo.isValid())
        return 1;
    // A highest code of 12 gives 13; a fractional 11.5 becomes 12.5 and rounds to 12.
    const double v = std::nearbyint(Vb::Val(maximo.toString()) + 1.0);   // halves to even
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        throw AdoException(6, QStringLiteral("Desbordamiento"));
    return long(v);
}

Resultado agrega(AdoConnection& cn, const Pedido& p)
{
    Resultado r;
    // Blank text or table returns Nada with no message, before the database is touched.
    if (p.texto.trimmed().isEmpty() || p.tabla.trimmed().isEmpty())
        return r;
    const QString descripcion = descripcionGuardada(p.texto);
    // Declared outside the try so the catch can quote the last INSERT built; it is empty if the
    // failure came earlier.
    QString insert;
    try {
        // Compared as it will be stored, so "A, B" finds a stored "A B".
        {
            // Both sides are compared trimmed, so padding does not hide a match. This runs before
            // the transaction opens, so a duplicate leaves nothing to undo.
            AdoRecordset rs;
            cn.Execute(QStringLiteral("SELECT ") + p.campoDescripcion + QStringLiteral(" FROM ") + p.tabla
                           + QStringLiteral(" where ltrim(rtrim(") + p.campoDescripcion + QStringLiteral(")) = ")
                           + DB_Dll::Comillas(descripcion.trimmed()) + QLatin1Char(' '),
                       nullptr, &rs);
            if (rs.isOpen() && !rs.EOF_()) {
                r.estado = Resultado::Duplicado;
                r.mensaje = kDuplicado;
                return r;
            }
        }
        Transaccion tx(cn);   // rolled back on every way out but the commit below
        long numero;
        {
            AdoRecordset rs;
            // Codes with another first character do not raise the number. The maximum is one of
            // text, and the left padding makes it follow the numbers: among codes of width 4, 12
            // with two blanks sorts after 9 with three.
            cn.Execute(QStringLiteral("SELECT MAX(") + p.campoCodigo + QStringLiteral(") as ") + p.campoCodigo
                           + QStringLiteral(" FROM ") + p.tabla + QStringLiteral(" where (left(") + p.campoCodigo
                           + QStringLiteral(",1) = ' ' or left(") + p.campoCodigo + QStringLiteral(",1) = '9') "),
                       nullptr, &rs);
            numero = siguienteNumero(rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant());
        }
        long afectados = 0;
        for (int intento = 0;; ++intento, ++numero) {
            const QString codigo = codigoNuevo(numero, p.largoCodigo);
            // A code taken already (by the rule's blind spots, or by another
            // station meanwhile) moves on to the next number.
            if (existeCodigo(cn, p, codigo)) {
                // The hundredth taken code gives up; the empty exception only leads to the catch,
                // which writes its own message.
                if (intento + 1 >= kIntentos)
                    throw AdoException(0, QString());
                continue;
            }
            const QString cols = p.campoCodigo + QLatin1Char(',') + p.campoDescripcion;
            const QString vals = DB_Dll::Comillas(codigo) + QLatin1Char(',') + DB_Dll::Comillas(descripcion);
            // The T form of the date reads the same under any SQL Server language or date order
            // setting.
            if (igual(p.tabla.trimmed(), "V_TA_Cpra_Vta"))
                insert = QStringLiteral("INSERT INTO ") + p.tabla + QLatin1Char('(') + cols
                    + QStringLiteral(",CantidadDias,HabilitadoPara,DtoMaximo,FechaHora_Grabacion) VALUES (") + vals
                    + QStringLiteral(",1,'VC',100,'") + p.hoy.toString(QStringLiteral("yyyy-MM-dd"))
                    + QStringLiteral("T00:00:00')");
            else if (igual(p.tabla.trimmed(), "V_MA_MANTENIMIENTOS"))
                insert = QStringLiteral("INSERT INTO ") + p.tabla + QLatin1Char('(') + cols + QStringLiteral(", CUENTA) VALUES (")
                    + vals + QLatin1Char(',') + DB_Dll::Comillas(p.cuenta.trimmed()) + QLatin1Char(')');
            else
                insert = QStringLiteral("INSERT INTO ") + p.tabla + QLatin1Char('(') + cols + QStringLiteral(") VALUES (") + vals
                    + QLatin1Char(')');
            try {
                cn.Execute(insert, &afectados);
            } catch (const AdoException&) {
                // Another station can take the code between the lookup and the insert. The error
                // list is emptied before the retry because esClaveRepetida scans all of it, and an
                // old entry could pass for the next failure.
                if (esClaveRepetida(cn) && intento + 1 < kIntentos) {
                    cn.Errors().clear();
                    continue;
                }
                throw;
            }
            r.codigo = codigo;
            break;
        }
        // An insert that raises no error but reports no rows also counts as failed.
        if (afectados <= 0) {
            tx.Deshacer();
            r.estado = Resultado::Error;
            r.mensaje = kErrorAlta + QStringLiteral("\r\n") + p.tabla + QStringLiteral("\r\n") + insert;
            r.codigo.clear();
            return r;
        }
        const bool compras = igual(p.tabla.trimmed(), "V_TA_MotivoCpra");
        if (compras || igual(p.tabla.trimmed(), "V_TA_MotivoVta")) {
            // A failure from here on undoes the reason row too, and the message then shows the
            // reason's INSERT, not this batch.
            const QString lote = filasDeEntrada(cn, compras, r.codigo);
            if (!lote.isEmpty())
                cn.Execute(lote);
        }
        tx.Confirmar();
        r.estado = Resultado::Hecho;
        return r;
    } catch (const std::exception&) {
        // Leaving the try has already destroyed tx, so the rollback comes before this point. The
        // code is cleared because it may have been set before the input rows failed.
        cn.Errors().clear();
        r.estado = Resultado::Error;
        r.codigo.clear();
        r.mensaje = kErrorAlta + QStringLiteral("\r\n") + p.tabla + insert;
        return r;
    }
}

}  // namespace AltaDirecta
