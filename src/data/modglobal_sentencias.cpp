/*
 * Builds SQL statements out of column and literal pairs and runs them as one transaction on gDB().
 * Values become literals when they enter gCamposValores, so the builders only join strings and
 * quote nothing themselves. The runner ignores what the batch raises and judges it by the
 * connection's error list, which it empties after each reading so that the next step is judged
 * alone. Failures of the other steps go to a replaceable dialog, whose answer decides whether the
 * save goes on.
 */
#include "data/modglobal_sentencias.h"

#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ModGlobal {

// One list serves all callers, so the first field of a statement should be added with `reiniciar`
// true; otherwise pairs left by an earlier statement would join it.
std::vector<CampoValor> gCamposValores;

QVariant Nulo()
{
    // A typed QVariant without a value is valid and null at once, which is the pair of conditions
    // AgregaCampoValor tests for.
    return QVariant(QMetaType::fromType<QString>());
}

void AgregaCampoValor(const QString& campo, const QVariant& valor, const QString& tipo, bool reiniciar)
{
    if (reiniciar)
        gCamposValores.assign(1, CampoValor{});
    else
        gCamposValores.push_back(CampoValor{});
    CampoValor& cv = gCamposValores.back();
    cv.Campo = campo;
    // Only a valid null gives the bare word Null. An invalid QVariant, or one holding an empty
    // QString, goes on to SQLValue with its `tipo`.
    if (valor.isValid() && valor.isNull())
        cv.Valor = QStringLiteral("Null");
    else
        cv.Valor = DB_Dll::SQLValue(valor, tipo);
}

namespace {

// Anything outside the listed words counts as true, whatever its letter case: "n" and " 0 " are
// false, "S" and "-1" are true.
bool textoABool(const QString& v)
{
    const QString t = v.trimmed().toUpper();
    return !(t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("FALSO") || t == QLatin1String("0")
             || t == QLatin1String("NO") || t == QLatin1String("N"));
}

}  // namespace

void AgregaCampoControl(AdoRecordset& rs, QString& campo, const QString& valor, bool reiniciar)
{
    // The brackets are removed from the caller's own string, and the bare name is used both to
    // find the field and as the column of the pair.
    campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const AdoField& f = rs.Fields(campo);
    const int t = f.Type;
    // A blank text is stored as Null, not as an empty text. Columns defined under 30 characters
    // are treated as codes and shaped to their width by FormateaCodigo; wider ones are only
    // trimmed.
    if (DB_Dll::ADOText(t)) {
        if (valor.trimmed().isEmpty())
            AgregaCampoValor(campo, Nulo(), QStringLiteral("'"), reiniciar);
        else if (f.DefinedSize < 30)
            AgregaCampoValor(campo, Utilidades::FormateaCodigo(valor.trimmed(), f.DefinedSize), QStringLiteral("'"),
                             reiniciar);
        else
            AgregaCampoValor(campo, valor.trimmed(), QStringLiteral("'"), reiniciar);
    } else if (DB_Dll::ADONumeric(t)) {
        AgregaCampoValor(campo, valor, QStringLiteral("@"), reiniciar);
    } else if (DB_Dll::ADOBoolean(t)) {
        // The truth value is reduced to 1 or 0 first, so the words the operator may type never
        // reach the statement.
        AgregaCampoValor(campo, textoABool(valor) ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("'"),
                         reiniciar);
    } else if (DB_Dll::ADOCurrency(t)) {
        AgregaCampoValor(campo, valor, QStringLiteral("@"), reiniciar);
    } else if (DB_Dll::adodate(t)) {
        // The text is read by the workstation's rules and passed on as a QDateTime, so the form of
        // the literal does not depend on how the date was typed. A text that is no date is stored
        // as Null.
        const QDateTime d = LeeFechaRegional(valor);
        if (d.isValid())
            AgregaCampoValor(campo, d, QStringLiteral("'"), reiniciar);
        else
            AgregaCampoValor(campo, Nulo(), QStringLiteral("'"), reiniciar);
    } else {
        AgregaCampoValor(campo, valor, QStringLiteral("'"), reiniciar);
    }
}

void ArmaSentencia(std::vector<CampoValor>& campos, QStringList& script, const QString& tabla, bool actualizar,
                   QString& condicion, bool conservar)
{
    QString sentencia;
    // Columns and literals are gathered in the same pass, which keeps their positions matched:
    // pairs A/1 and B/'x' on table T give INSERT INTO T (A,B) VALUES (1,'x').
    if (!actualizar) {
        QStringList cols, vals;
        for (const CampoValor& cv : campos) {
            cols << cv.Campo;
            vals << cv.Valor;
        }
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + cols.join(QLatin1Char(','))
                  + QStringLiteral(") VALUES (") + vals.join(QLatin1Char(',')) + QStringLiteral(")");
    } else {
        QStringList asignaciones;
        for (const CampoValor& cv : campos)
            asignaciones << cv.Campo + QStringLiteral(" = ") + cv.Valor;
        // The word is looked for anywhere in the condition, in any letter case, and the caller's
        // string is changed: "ID = 5" comes back as " WHERE ID = 5". The condition must not be
        // empty, since the UPDATE would then end in a bare WHERE.
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(','))
                  + QStringLiteral(" ") + condicion;
    }
    // A new script begins with an empty element, so two statements give five elements with the
    // statements at indexes 1 and 3. The runner skips the blank ones.
    if (script.isEmpty())
        script << QString();
    script << sentencia << QString();
    // The reset leaves one blank pair rather than an empty list. The next statement has to begin
    // with `reiniciar` true, or that blank pair would lead its columns.
    if (!conservar)
        campos.assign(1, CampoValor{});
}

void ArmaValues(QString& texto, std::vector<CampoValor>& campos, bool limpiar)
{
    QStringList cols, vals;
    for (const CampoValor& cv : campos) {
        cols << cv.Campo;
        vals << cv.Valor;
    }
    // The table is not written here: the caller's text must already hold the INSERT INTO part, to
    // which this adds, for example, (A,B) VALUES (1,'x').
    texto += QStringLiteral("(") + cols.join(QLatin1Char(',')) + QStringLiteral(")") + QStringLiteral(" VALUES (")
           + vals.join(QLatin1Char(',')) + QStringLiteral(")");
    // Unlike ArmaSentencia, this leaves no blank pair behind, so the next field can be appended
    // directly.
    if (limpiar)
        campos.clear();
}

std::function<void(const QString&, const QString&, long, const QString&)>& registroErrorSQL()
{
    static std::function<void(const QString&, const QString&, long, const QString&)> f =
        [](const QString& sentencia, const QString& proceso, long nativo, const QString& descripcion) {
            // One row of AUX_ERR written with bound values; a row that cannot
            // be written is lost without notice.
            try {
                DB_Dll& db = gDB();
                AdoRecordset rs;
                // The condition is never true, so no rows are fetched: the recordset is opened
                // just for its columns, as the base for AddNew. Since the values go in through
                // fields, the refused statement can be stored with its apostrophes as they are.
                rs.Open(QStringLiteral("SELECT * FROM AUX_ERR WHERE 1 = 0"), &db.gCnn(), 2, 3, -1);
                rs.AddNew();
                rs.Fields(QStringLiteral("Proceso")).setValue(proceso.isEmpty() ? Programa::nombreProceso() : proceso);
                rs.Fields(QStringLiteral("Fecha")).setValue(QDateTime::currentDateTime());
                rs.Fields(QStringLiteral("Error")).setValue(QVariant::fromValue<int>(int(nativo)));
                // Padded or cut to exactly 250 characters, so a long server message does not
                // exceed that length.
                rs.Fields(QStringLiteral("Descripcion")).setValue(descripcion.leftJustified(250, QLatin1Char(' '), true));
                rs.Fields(QStringLiteral("sql")).setValue(sentencia);
                rs.Fields(QStringLiteral("PC")).setValue(Sistema::NombrePC());
                rs.Fields(QStringLiteral("Usuario")).setValue(gUsuarioLogeado);
                rs.Update();
                rs.Close();
            } catch (const ProgramaTerminado&) {
                throw;
            } catch (const std::exception&) {
            }
        };
    return f;
}

std::function<int(long, const QString&, const QString&, const QString&)>& tratamientoErrorSentencias()
{
    // gDB() is looked up when an error is handled, not when this default is built.
    static std::function<int(long, const QString&, const QString&, const QString&)> f =
        [](long numero, const QString& descripcion, const QString& origen, const QString& rutina) {
            return gDB().TratamientoErrores(numero, descripcion, origen, 18, rutina);
        };
    return f;
}

namespace {

// The batch and the rollback: whatever they raise is left aside; the
// connection's error list tells the outcome.
void ejecutar(DB_Dll& db, const QString& texto)
{
    // EjecutaConsultaSQL takes its text by non-const reference; the copy keeps the batch intact
    // for a second sending and for the AUX_ERR row.
    QString s = texto;
    long n = 0;
    try {
        db.EjecutaConsultaSQL(s, n, nullptr);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
}

// Any other step: an unexpected failure goes to the common error dialog;
// retry repeats the step, ignore goes on after it, any other answer leaves
// the runner (false).
template <class F>
bool paso(F&& f)
{
    // Retry calls `f` again from its beginning, so a step handed to this function must bear being
    // run more than once.
    for (;;) {
        try {
            f();
            return true;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            // An exception that is no AdoException, or one carrying number 0, is reported to the
            // dialog as number 5.
            const auto* ado = dynamic_cast<const AdoException*>(&e);
            const long numero = ado && ado->number() != 0 ? ado->number() : 5;
            const int r = tratamientoErrorSentencias()(numero, QString::fromUtf8(e.what()), Programa::titulo(),
                                                       QStringLiteral("GActualizarDatoScript"));
            if (r == Msg::Retry)
                continue;
            return r == Msg::Ignore;
        }
    }
}

}  // namespace

void GActualizarDatoScript(const QStringList& script, bool& error, long& nativo, bool duplicados,
                           bool restriccion, QString& lote, QString& mensaje, bool mostrar, const QString& perdida)
{
    error = false;
    QString recogido;
    for (const QString& s : script)
        if (!s.trimmed().isEmpty())
            recogido += QLatin1Char('\r') + s;
    // With nothing to run, the function leaves `error` false and does not touch `nativo`, `lote`
    // or `mensaje`.
    if (recogido.isEmpty())
        return;

    const QString CR = QStringLiteral("\r");
    // The batch opens the transaction but does not close it. The commit is sent apart, once the
    // error list has shown that the statements went through.
    lote = QStringLiteral("BEGIN TRANSACTION ") + CR + CR + recogido + CR;

    DB_Dll& db = gDB();
    long numero = 0;
    QString texto;
    const QString mensajeAntes = mensaje;
    // Reads the connection's errors into the message; true when there were any.
    auto leerErrores = [&]() {
        auto& errs = db.gCnn().Errors();
        if (errs.empty())
            return false;
        // The first error of the list decides how the whole batch is treated; the rest only add to
        // the text.
        numero = errs.front().nativeError;
        error = true;
        texto.clear();
        // With several errors the last one is left out of the text: three errors give the first
        // two, while a single error is kept.
        const size_t hasta = errs.size() == 1 ? 1 : errs.size() - 1;
        for (size_t i = 0; i < hasta; ++i)
            // a row the save found gone is told in words alone
            texto += (errs[i].nativeError == FilaEscrita::NumeroAusente
                          ? QString()
                          : QString::number(errs[i].nativeError) + QStringLiteral(" : "))
                   + errs[i].description + QStringLiteral("\r\n");
        // A duplicate key or a restriction the caller has declared it will handle leaves its
        // description in `mensaje` and empties `texto`. `error` stays true and the batch is still
        // rolled back and recorded, but informa then has nothing to show.
        if ((duplicados && numero == 2627) || (restriccion && numero == 547)) {
            mensaje = errs.front().description;
            texto.clear();
        } else {
            mensaje = texto;
        }
        // Emptied so that the reading after a second sending or after the commit does not find
        // these errors again.
        errs.clear();
        return true;
    };

    // The message of a lost connection: the caller's sentence and the
    // driver's `detalle`, or the runner's own text.
    auto textoPerdida = [&](const QString& propio, const QString& detalle) {
        return perdida.isEmpty() ? propio : FilaEscrita::ConDetalle(perdida, detalle);
    };
    // A save never starts on a connection known to be gone: it is opened
    // again first, through the recovery of the data-access class (a silent
    // attempt, then the operator's question and the reconnect window).
    auto sinConexion = [&]() {
        // Gives the outcome the same number, 11, that marks a lost link further down, so callers
        // see one number for both cases.
        error = true;
        numero = 11;
        texto = textoPerdida(QStringLiteral("11 : No hay conexion con la base de datos. Los datos no se grabaron.\r\n"), {});
        mensaje = texto;
        db.gCnn().Errors().clear();
        if (mostrar)
            operador().msgBox(texto, Msg::OkOnly | Msg::Critical, QStringLiteral("Aviso al Operador!"));
        nativo = numero;
    };
    if (!db.AsegurarConexion()) {
        sinConexion();
        return;
    }

    // A batch inside the caller's own transaction is part of that work: a
    // lost link ends it all, and the batch alone is never sent again on a
    // new session (it would commit there apart from the rest).
    const bool enTransaccion = db.gCnn().transactionDepth() > 0;
    // The caller's transaction had to be looked for before this call, because the batch begins one
    // itself.
    ejecutar(db, lote);
    bool fallo = false;
    if (!paso([&] { fallo = leerErrores(); }))
        return;
    // Number 11 alone does not prove a lost link; the connection must also be closed. With it
    // still open, the error takes the ordinary path of rollback and report.
    if (fallo && numero == 11 && !db.gCnn().isOpen() && enTransaccion) {
        error = true;
        texto = textoPerdida(QStringLiteral("11 : Se perdio la conexion con la base de datos. Los datos no se grabaron.\r\n"),
                             texto);
        mensaje = texto;
        db.gCnn().Errors().clear();
        if (mostrar)
            operador().msgBox(texto, Msg::OkOnly | Msg::Critical, QStringLiteral("Aviso al Operador!"));
        nativo = numero;
        return;
    }
    bool perdidaOtraVez = false;
    if (fallo && numero == 11 && !db.gCnn().isOpen()) {
        // The link dropped while the session was idle: the server has rolled
        // the batch back.  Connect again and send it once more.
        if (!db.AsegurarConexion()) {
            sinConexion();
            return;
        }
        // The first attempt's outcome is wiped, including the caller's `mensaje`, so a second
        // sending that succeeds ends like a save that never failed.
        error = false;
        numero = 0;
        texto.clear();
        mensaje = mensajeAntes;
        ejecutar(db, lote);
        if (!paso([&] { fallo = leerErrores(); }))
            return;
        // lost again: told as a lost connection, and not sent a third time
        perdidaOtraVez = fallo && numero == 11 && !db.gCnn().isOpen();
    }
    // A failed batch: rolled back, one AUX_ERR row, the message.
    auto informa = [&]() {
        error = true;
        // The AUX_ERR row keeps the driver's own text even when the operator is shown the caller's
        // sentence for a link lost twice. A false return means the operator chose to leave, and
        // the runner stops there.
        if (!paso([&] { registroErrorSQL()(lote, Programa::nombreProceso(), numero, texto); }))
            return false;
        const QString aviso = perdidaOtraVez ? textoPerdida(texto, texto) : texto;
        if (!texto.trimmed().isEmpty() && mostrar
            && !paso([&] { operador().msgBox(aviso, Msg::OkOnly | Msg::Critical, QStringLiteral("Aviso al Operador!")); }))
            return false;
        return true;
    };
    if (!fallo) {
        // The commit is a step of its own: what it raises reaches the dialog.
        if (!paso([&] {
                QString s = QStringLiteral("COMMIT TRANSACTION");
                long n = 0;
                db.EjecutaConsultaSQL(s, n, nullptr);
            }))
            return;
        // A commit the server refuses leaves nothing saved: a failed batch.
        if (!paso([&] { fallo = leerErrores(); }))
            return;
        // When the refused commit has left no transaction open there is nothing to roll back, so
        // it is only reported. If one is still open, control falls to the rollback below.
        if (fallo && db.gCnn().transactionDepth() == 0) {
            informa();
            nativo = numero;
            return;
        }
    }
    if (fallo) {
        // The rollback has to come before informa: an AUX_ERR row written inside the failed
        // transaction would be undone with it.
        ejecutar(db, QStringLiteral("ROLLBACK TRANSACTION"));
        if (!informa())
            return;
    }
    // Still 0 here when the batch and its commit raised no errors.
    nativo = numero;
}

int MensajeErrorGrabacion(long numero, const QString& descripcion, const QString& source, const QString& campo)
{
    const QString CRLF = QStringLiteral("\r\n");
    const QString ayuda = QStringLiteral("Verifique las siguientes opciones: ") + CRLF + CRLF
                        + QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + CRLF + CRLF
                        + QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + CRLF + CRLF
                        + QStringLiteral("En el campo: ");
    const int estilo = Msg::OkOnly | Msg::Critical;
    // This number is settled from the argument alone, before the connection's error list is looked
    // at.
    if (numero == 3421) {
        operador().msgBox(ayuda + campo, estilo, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    DB_Dll& db = gDB();
    auto& errs = db.gCnn().Errors();
    // The recognised server errors show their own message, empty the list and return 0. Any other
    // leaves the list filled and goes on to the common dialog.
    if (!errs.empty()) {
        const long nat = errs.front().nativeError;
        const QString desc = errs.front().description;
        if (nat == 1010) {
            operador().msgBox(ayuda + campo, estilo, QStringLiteral("Error en conversion de datos "));
            errs.clear();
            return 0;
        }
        if (nat == 515) {
            operador().msgBox(QStringLiteral("Descripcion del Error: ") + QString::number(nat) + QStringLiteral(" - ")
                                  + desc,
                              estilo, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            errs.clear();
            return 0;
        }
        if (nat == 2627) {
            operador().msgBox(QStringLiteral("Descripcion del Error: ") + QString::number(nat) + QStringLiteral(" - ")
                                  + desc + CRLF + CRLF
                                  + QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e "
                                                   "intente grabar nuevamente"),
                              estilo, QStringLiteral("Clave Duplicada"));
            errs.clear();
            return 0;
        }
    }
    const int r = tratamientoErrorSentencias()(numero, descripcion, source, QStringLiteral("Actualizar Datos"));
    // An answer other than retry, ignore or abort is returned as 0, so callers have only those
    // four values to handle.
    return (r == Msg::Retry || r == Msg::Ignore || r == Msg::Abort) ? r : 0;
}

}  // namespace ModGlobal
