// DB_Dll: single-row look-ups (is there a row with this value, and what
// does one of its columns hold?).
//
// The searched value always reaches the server as a literal quoted by the
// class's one quoting routine (or as a number), never pasted as it came.
#include <QDateTime>
#include <QLocale>

#include "data/abrefila.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace {

// Composes single-row SELECT statements and runs them as numbered steps, so that a failure can
// repeat the failed step, skip it or give up. The Sentencia methods only build text; existeFila
// runs it through AbreFila, handing over one callback for the statement and one for failures,
// while DatosTabla has its own loop of the same shape. Failures end in falloConsulta, which may
// reconnect or ask the operator, and whose retry count lives as long as one look-up. SinMensajes
// is shared state: two methods change it for the length of one call and must put it back even when
// that call throws.
const QString kCRLF = QStringLiteral("\r\n");

// Narrower than ADONumeric: codes such as 2 or 131 are not taken here, so literalValor quotes
// their values as text.
bool esNumerico(int tipo) { return tipo == 3 || tipo == 4 || tipo == 5; }

// A date value as the literal every engine accepts; a text that is no date
// is compared as it is, quoted.
QString literalFecha(const QString& v)
{
    // ISO is tried first because it reads the same on any workstation: "2024-03-05" becomes
    // '2024-03-05T00:00:00'.
    const QString t = v.trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QLocale loc;
        // The order decides ambiguous dates. The workstation's own formats come before the
        // day-first ones, so where the short date is M/d/yy, "3/4/24" is read as 4 March and
        // d/M/yy is never reached.
        for (const QString& f : {loc.dateTimeFormat(QLocale::ShortFormat), loc.dateFormat(QLocale::ShortFormat),
                                 QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy H:mm"),
                                 QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy")}) {
            d = loc.toDateTime(t, f);
            if (d.isValid())
                break;
        }
    }
    if (!d.isValid())
        return DB_Dll::Comillas(t);
    return DB_Dll::Comillas(d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

// The names come from the main object, whichever object lost its connection.
QString mensajeConexionPerdida()
{
    DB_Dll& g = ModGlobal::gDB();
    return kCRLF + kCRLF + kCRLF + QStringLiteral("Se perdio la conexion con la base de datos ") + g.gDBName + kCRLF
         + QStringLiteral(" Servidor ") + g.gServidor + kCRLF + kCRLF
         + QStringLiteral("Elija SI para reintentar conectarse") + kCRLF
         + QStringLiteral("Elija NO para cerrar la aplicacion") + kCRLF + kCRLF + kCRLF;
}

}  // namespace

namespace {

// The searched value as the look-up statements write it after "= ": a date
// as an ISO literal followed by a blank, a number as a plain number, any
// other value quoted.
QString literalValor(const QString& ValorBuscado, int Tipodato)
{
    // The text passes through a double, so no character of the caller's reaches the statement: "
    // 12.50 " becomes 12.5 and "1E3" becomes 1000. Reading stops at a comma, which makes "12,5"
    // search for 12, and a text without digits searches for 0.
    if (Tipodato == 7)
        return literalFecha(ValorBuscado) + QStringLiteral(" ");
    if (esNumerico(Tipodato))
        return DB_Dll::FormaNumero(DB_Dll::LeeNumero(ValorBuscado));
    return DB_Dll::Comillas(ValorBuscado);
}

// A caller's condition after the table: it brings its own WHERE or gets one.
QString condicionWhere(const QString& Condicion)
{
    // The word is found in any case but needs a blank on both sides. "Id = 5" becomes " WHERE Id =
    // 5", whereas "A INNER JOIN B ON A.Id = B.Id WHERE B.Id = 5" gets just a blank in front. A
    // condition that begins directly with "WHERE" is not recognised and would receive a second
    // one.
    const bool where = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
    return (where ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
}

}  // namespace

// A condition replaces the search by value: ValorBuscado, Campo and Tipodato are then ignored. The
// condition enters the statement as written, so quoting inside it is the caller's job.
QString DB_Dll::SentenciaExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                       int Tipodato, const QString& Condicion)
{
    const QString base = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ");
    if (!Condicion.isEmpty())
        return base + condicionWhere(Condicion);
    // Both sides are trimmed, so a column padded with blanks still matches; the other types
    // compare the column as stored.
    if (Tipodato == 8)
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(")
             + Campo + QStringLiteral(")) =") + Comillas(ValorBuscado.trimmed());
    return base + QStringLiteral(" WHERE ") + Campo + QStringLiteral(" = ") + literalValor(ValorBuscado, Tipodato);
}

// Differs from SentenciaExisteEnTabla in two ways: there is no TOP 1, so a caller's recordset can
// hold more than one row, and text is compared without trimming either side.
QString DB_Dll::SentenciaExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                         int Tipodato, const QString& Condicion)
{
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") + condicionWhere(Condicion);
    const QString pre = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
    if (Tipodato == 8)
        return pre + QStringLiteral(" =") + Comillas(ValorBuscado);
    return pre + QStringLiteral(" = ") + literalValor(ValorBuscado, Tipodato);
}

// Here the condition narrows the search by value instead of replacing it, and the joining AND is
// supplied: "Activo = 1" gives "... = 5 AND Activo = 1". A condition containing OR needs its own
// parentheses, since AND binds tighter.
QString DB_Dll::SentenciaDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                    int Tipodato, const QString& Condicion, bool UsaTrim)
{
    const QString y = (Condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ")) + Condicion;
    const QString base = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
    if (Tipodato == 8) {
        if (UsaTrim)
            return base + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =")
                 + Comillas(ValorBuscado.trimmed()) + QStringLiteral(" ") + y;
        return base + Campo + QStringLiteral(" =") + Comillas(ValorBuscado) + QStringLiteral(" ") + y;
    }
    return base + Campo + QStringLiteral(" = ") + literalValor(ValorBuscado, Tipodato) + y;
}

// Decides what the caller's step loop does next: Repetir runs the failed step again, Seguir goes
// on to the following one, Volver ends with the result so far. cuenta belongs to the caller and
// must survive between calls, or the limit on repeats would never be reached.
DB_Dll::TrasFallo DB_Dll::falloConsulta(const AdoException& e, int& cuenta, bool esDatosTabla)
{
    // Each object reads the error list of its own connection.
    const auto& errs = gCnn().Errors();
    // Native error 11 at the head of the list takes the lost-connection path; other errors go
    // straight to the report below.
    if (!errs.empty() && errs.front().nativeError == 11) {
        bool alInforme = false;
        if (ReintentaConectar()) {
            // Successful reconnections are counted too. With cuenta starting at 0, the first and
            // second return Repetir; the third reaches 3 and the error is reported, which stops a
            // statement that keeps failing from looping for ever.
            ++cuenta;
            if (cuenta < 3)
                return TrasFallo::Repetir;
            alInforme = true;
        }
        while (!alInforme) {
            const bool ok = ReintentaConectar();
            // The two kinds of look-up count differently. DatosTabla repeats after any success and
            // counts failures, so from 0 it tries three times in this loop before asking. The
            // others count successes and ask after each failure.
            if (esDatosTabla) {
                if (ok)
                    return TrasFallo::Repetir;
                ++cuenta;
                if (cuenta < 3)
                    continue;
            } else if (ok) {
                ++cuenta;
                if (cuenta < 3)
                    return TrasFallo::Repetir;
                alInforme = true;
                break;
            }
            // Without messages nobody can answer, so the loop has to end here instead of trying
            // without limit.
            if (SinMensajes)
                return TrasFallo::Volver;
            if (operador().msgBox(mensajeConexionPerdida(), Msg::YesNo | Msg::Critical,
                                  QStringLiteral("AVISO AL OPERADOR")) != Msg::Yes)
                Programa::Terminar(0);
        }
    }
    if (SinMensajes)
        return TrasFallo::Volver;
    // Retry does not touch cuenta, so the operator may repeat as often as wanted. Abort falls
    // through to Volver.
    const int r = operador().msgBox(e.description(), Msg::AbortRetryIgnore | Msg::Critical,
                                    QStringLiteral("Aviso al Operador"));
    if (r == Msg::Retry)
        return TrasFallo::Repetir;
    if (r == Msg::Ignore)
        return TrasFallo::Seguir;
    return TrasFallo::Volver;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    return existeFila(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    return existeFila(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
}

// paso moves on only when a step succeeds or fallo answers Seguir, so Repetir reruns just the
// failed step with the earlier results kept: a failed opening reuses the sql already built. If
// closing fails and the answer is Volver, the row test of step 3 is still returned.
bool AbreFila(const std::function<QString()>& sentencia, AdoConnection& cn, AdoRecordset* LRCS, bool SoloLectura,
              const std::function<TrasFalloFila(const AdoException&)>& fallo)
{
    bool resultado = false;
    QString sql;
    AdoRecordset propio;
    int paso = 1;
    while (paso <= 4) {
        try {
            switch (paso) {
            case 1:
                sql = sentencia();
                break;
            case 2:
                if (LRCS) {
                    // A recordset left open by an earlier look-up has to be closed before it can
                    // be opened again.
                    if (LRCS->State() != AdoRecordset::adStateClosed)
                        LRCS->Close();
                    // Read-only use forces cursor 0 and lock 1; otherwise the types the caller set
                    // on the recordset beforehand are respected.
                    if (SoloLectura)
                        LRCS->Open(sql, &cn, 0, 1, -1);
                    else
                        LRCS->Open(sql, &cn, LRCS->CursorType, LRCS->LockType, -1);
                } else {
                    propio.Open(sql, &cn, 0, 1, -1);
                }
                break;
            case 3: {
                AdoRecordset& rs = LRCS ? *LRCS : propio;
                // Reached with a closed recordset when the opening failed and was skipped by
                // Seguir. Throwing sends this through fallo like any other failure.
                if (!rs.isOpen())
                    throw AdoException(AdoErr::ObjectClosed,
                                       QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
                // Straight after opening, BOF is true only when there are no rows.
                resultado = !rs.BOF();
                break;
            }
            case 4:
                // Only the local recordset is closed; the caller's stays open so that its row can
                // be read.
                if (propio.isOpen())
                    propio.Close();
                break;
            }
            ++paso;
        } catch (const ProgramaTerminado&) {
            // The end of the program must not be treated as a failed step, so it bypasses fallo.
            throw;
        } catch (const AdoException& e) {
            switch (fallo(e)) {
            case TrasFalloFila::Repetir: break;
            case TrasFalloFila::Seguir: ++paso; break;
            case TrasFalloFila::Volver: return resultado;
            }
        }
    }
    return resultado;
}

bool DB_Dll::existeFila(bool enPrincipal, const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                        AdoRecordset* LRCS, int Tipodato, const QString& Condicion, bool SoloLectura)
{
    // On this object's connection the statement goes through the synonyms
    // (and, on its own recordset, the Oracle dictionary); on the main
    // database it runs as written.
    int cuenta = 0;
    // Built inside step 1 rather than beforehand, so an AdoException raised while translating the
    // statement also reaches the failure callback.
    const auto sentencia = [&] {
        if (enPrincipal)
            return SentenciaExisteEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion);
        const QString sql = SS_TSinonimos(SentenciaExisteEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion));
        return LRCS ? sql : ORACLE_Dicc(sql);
    };
    // The connection is bound once by reference. Repeats after a reconnection use the same
    // AdoConnection object, so it must stay alive throughout the look-up.
    return AbreFila(sentencia, enPrincipal ? ModGlobal::gDB().gCnn() : gCnn(), LRCS, SoloLectura,
                    [&](const AdoException& e) {
                        switch (enPrincipal ? falloEnPrincipal(e, cuenta) : falloConsulta(e, cuenta, false)) {
                        case TrasFallo::Repetir: return TrasFalloFila::Repetir;
                        case TrasFallo::Seguir: return TrasFalloFila::Seguir;
                        default: return TrasFalloFila::Volver;
                        }
                    });
}

DB_Dll::TrasFallo DB_Dll::falloEnPrincipal(const AdoException& e, int& cuenta)
{
    // The look-up ran on the main connection: its errors are there, told
    // with this object's SinMensajes.
    DB_Dll& principal = ModGlobal::gDB();
    if (&principal == this)
        return falloConsulta(e, cuenta, false);
    // The main object's own setting is put back afterwards.
    const bool antesPrincipal = principal.SinMensajes;
    // The main object's falloConsulta looks at its own SinMensajes, hence the loan of this
    // object's value; it is given back on the throwing path as well.
    principal.SinMensajes = SinMensajes;
    TrasFallo t;
    try {
        t = principal.falloConsulta(e, cuenta, false);
    } catch (...) {
        principal.SinMensajes = antesPrincipal;
        throw;
    }
    principal.SinMensajes = antesPrincipal;
    return t;
}

// An invalid QVariant means no value was obtained, an empty text means no row or a null column, so
// callers can tell them apart with isValid(). With IgnoraError an AdoException also gives the
// empty text.
QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, int Tipodato, const QString& Condicion, bool UsaTrim,
                            bool IgnoraError)
{
    QVariant resultado;   // no value
    int cuenta = 0;
    QString sql;
    AdoRecordset rs;
    int paso = 1;
    while (paso <= 4) {
        try {
            switch (paso) {
            case 1:
                // Type 39 is searched as type 8, which makes it obey UsaTrim.
                sql = SentenciaDatosTabla(Tabla, ValorBuscado, Campo, Tipodato == 39 ? 8 : Tipodato, Condicion,
                                          UsaTrim);
                break;
            case 2: {
                // With IgnoraError the opening stays quiet as well.
                const bool antes = SinMensajes;
                if (IgnoraError)
                    SinMensajes = true;
                try {
                    AbrirRecordset(sql, rs, &gCnn(), 0, 1, -1, true);
                } catch (...) {
                    // Restored before rethrowing; otherwise the object would stay silent for all
                    // later work.
                    SinMensajes = antes;
                    throw;
                }
                SinMensajes = antes;
                if (!gOpenFlag)
                    return QVariant();
                break;
            }
            case 3:
                if (!rs.isOpen())
                    throw AdoException(AdoErr::ObjectClosed,
                                       QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
                if (rs.BOF()) {
                    resultado = QString();
                } else {
                    const QVariant v = rs.Fields(CampoDevuelto).ValorDePaso();
                    resultado = ValorCampo(v);
                }
                break;
            case 4:
                if (rs.isOpen())
                    rs.Close();
                break;
            }
            ++paso;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const AdoException& e) {
            // Leaves before falloConsulta, so neither a reconnection nor a question takes place.
            if (IgnoraError)
                return QString();
            switch (falloConsulta(e, cuenta, true)) {
            case TrasFallo::Repetir: break;
            case TrasFallo::Seguir: ++paso; break;
            // If only the closing failed, resultado already holds the column's text.
            case TrasFallo::Volver: return resultado;
            }
        }
    }
    return resultado;
}

QString DB_Dll::ValorCampo(const QVariant& v)
{
    // The text of a column as the workstation writes it; null is empty.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Uses the workstation's decimal sign with up to 15 significant digits and no grouping:
        // 1234.5 gives "1234,5" where the comma is decimal. Such a text is not fit for a numeric
        // ValorBuscado, as LeeNumero would stop at the comma and read 1234.
        QString s = QLocale().toString(v.toDouble(), 'g', 15);
        return s.remove(QLocale().groupSeparator());
    }
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        const QLocale loc;
        // Midnight counts as "no time": 5 March 2024 00:00:00 gives "05/03/2024", the same as a
        // plain date, while 08:30 keeps its time part.
        if (d.time() == QTime(0, 0))
            return loc.toString(d.date(), QStringLiteral("dd/MM/yyyy"));
        return loc.toString(d, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return QLocale().toString(v.toDate(), QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return v.toString();
    }
}
