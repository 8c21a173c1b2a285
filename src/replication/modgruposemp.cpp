/*
 * Brings other databases, the points of sale and a company group, up to date with the changes made
 * in the main one. A saved script is kept as pending work per target, then each target is
 * connected in turn and its stored work is run in order, by the routine that fits the kind of
 * piece. All targets share one connection, reopened for each, so work for two of them cannot
 * overlap. Success is judged by that connection's error list, which has to be emptied before a
 * statement runs. What is not delivered stays pending with a reason, and the notice object
 * collects the points left waiting during one save.
 */
#include "replication/modgruposemp.h"
#include "platform/columnabit.h"

#include <QLabel>
#include <QRegularExpression>
#include <memory>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "replication/claves.h"
#include "replication/interno.h"
#include "replication/lote.h"
#include "session/basesauxiliares.h"
#include "session/conexion.h"
#include "ui/barraestado.h"
#include "ui/dll_display.h"

namespace ModGruposEmp {

namespace {

// Holds the single target connection and hands out the pointer itself, so that closing can see
// that none was ever made without creating one.
std::unique_ptr<DB_Dll>& destino()
{
    static std::unique_ptr<DB_Dll> d;
    return d;
}

void anota(const std::exception& e, const QString& rutina)
{
    ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e), rutina);
}

// Both must agree: the flag belongs to the wrapper and the other to the connection, and either
// alone can be out of date after a failed open or a drop.
bool conectado(DB_Dll& d)
{
    return d.gOpenFlag && d.gCnn().isOpen();
}

// One statement or batch on the target; what it raises is left in the
// connection's error list.
void ejecutaModgruposemp(DB_Dll& d, const QString& sql)
{
    // Callers look only at the error list, so nothing but the program's own termination leaves
    // here. They clear the list first; otherwise an older error would be read as this statement's.
    try {
        QString s = sql;
        long n = 0;
        d.EjecutaConsultaSQL(s, n, nullptr);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        // An exception that left no entry gets one made here, since an empty list would be taken
        // as success. Entries already there are kept, because they hold the target's own number
        // and words.
        if (d.gCnn().Errors().empty())
            d.gCnn().Errors().push_back(AdoError{QString(), 5, ModGlobal::DescripcionError(e), 5, QString()});
    }
}

QString q(const QString& s) { return DB_Dll::Comillas(s); }

// The existence test lets this run again without harm. The primary key admits a delivery key once,
// so a second INSERT of the same key fails and takes its script's open transaction back with it.
const QString kCreaRecibidos = QStringLiteral(
    "IF OBJECT_ID('AUX_REPLICACION_RECIBIDA') IS NULL\n"
    "CREATE TABLE AUX_REPLICACION_RECIBIDA (CLAVE_ENVIO varchar(40) NOT NULL, TABLA varchar(100) NULL, "
    "FECHA datetime NULL, CONSTRAINT PK_AUX_REPLICACION_RECIBIDA PRIMARY KEY (CLAVE_ENVIO))");

// Whether the connected target applied the script `clave` already: 1 yes,
// 0 no, -1 it keeps no record of applied scripts and cannot make one (the
// script then goes without it, as before such records).
int yaAplicado(DB_Dll& d, const QString& clave)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION_RECIBIDA WHERE CLAVE_ENVIO = ") + q(clave);
    // The first failure is taken to mean that the table is missing: it is created and the count
    // tried again. With no table, pass 0 throws, the table is made, pass 1 counts 0 rows and the
    // answer is 0. If pass 1 throws too, the loop ends and the answer is -1.
    for (int intento = 0; intento < 2; ++intento) {
        try {
            AdoRecordset rs;
            d.gCnn().Execute(sql, nullptr, &rs);
            d.gCnn().Errors().clear();
            return rs.isOpen() && !rs.EOF_() && rs.value(0).toInt() > 0 ? 1 : 0;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception&) {
            d.gCnn().Errors().clear();
            if (intento == 0) {
                ejecutaModgruposemp(d, kCreaRecibidos);
                d.gCnn().Errors().clear();
            }
        }
    }
    return -1;
}

// A script on the connected target, closed by a commit or, when the target
// reported an error, by a rollback, the AUX_ERR row and the message.  The
// script's name goes into the target's record of applied scripts inside
// the script's own transaction: a script the target has already applied
// (its row here outlived the delivery) is not run again.
bool entregaScript(const Trabajo& t, QString& error, long& nativo)
{
    DB_Dll& d = gDBDestino();
    auto& errs = d.gCnn().Errors();
    errs.clear();
    // A script without a delivery key is never looked up or recorded, so it is run each time it is
    // delivered.
    const int aplicado = t.claveEnvio.isEmpty() ? -1 : yaAplicado(d, t.claveEnvio);
    if (aplicado == 1)
        return true;
    ejecutaModgruposemp(d, t.script);
    if (errs.empty()) {
        // Read after the script and before the INSERT: scripts are expected to open a transaction
        // and leave it open, and the commit below closes it together with the record row. With
        // depth 0 the script's statements have already taken effect by themselves and no commit is
        // sent.
        const bool abierta = d.gCnn().transactionDepth() > 0;
        if (aplicado == 0)
            ejecutaModgruposemp(d, QStringLiteral("INSERT INTO AUX_REPLICACION_RECIBIDA (CLAVE_ENVIO, TABLA, FECHA) VALUES (")
                           + q(t.claveEnvio) + QStringLiteral(", ") + q(t.tabla.left(100))
                           + QStringLiteral(", GETDATE())"));
        // A script without its own transaction has nothing to commit.
        if (errs.empty() && abierta)
            ejecutaModgruposemp(d, QStringLiteral("Commit transaction"));
        // Checked again because the INSERT or the commit may have failed after a clean script;
        // such a failure goes through the same rollback and report as one in the script.
        if (errs.empty())
            return true;
    }
    // The first error is copied before the list is cleared, as it is the cause and later ones tend
    // to follow from it. The rollback can raise an error of its own, for example when no
    // transaction is open, and that one is dropped.
    error = SinClave(errs.front().description, d);
    nativo = errs.front().nativeError;
    errs.clear();
    ejecutaModgruposemp(d, QStringLiteral("Rollback transaction"));
    errs.clear();
    QString proceso;
    ModGlobal::RegistraErrorSQL(t.script, proceso, nativo, error);
    return false;
}

}  // namespace

// Begins with a colon because it is a tail, joined directly to a sentence that has already named
// the target.
QString MotivoSinRespuesta()
{
    return QStringLiteral(": no respondio a tiempo (estaba ocupada por otro programa o se perdio la conexion)");
}

namespace {

// A piece the target did not take, told once per save: what was kept is
// said first (kept pending for the next replication, or, when this
// database could not keep the piece, not sent), then why in the clerk's
// words (refused, or busy), the target's own words last.
void avisaRechazo(const Destino& d, const QString& error, bool pendiente, bool espera)
{
    // The progress sign is closed before the message box opens, so that it does not stay up while
    // the operator reads.
    ModGlobal::gDisplay().CartelCerrar();
    // The name starts with "el", and cutting its first two letters after "del" gives the right
    // contraction: "el grupo de empresas" becomes "del grupo de empresas". A change to the wording
    // of NombreDestino has to keep that two-letter start.
    const QString frase =
        QStringLiteral("No se pudo actualizar la base de datos ") + gDBDestino().gDBName + QStringLiteral(" del")
        + NombreDestino(d).mid(2)
        + (espera ? MotivoSinRespuesta() : QString())
        + (pendiente ? QStringLiteral(". Los cambios quedaron grabados en esta base y quedan pendientes para ese "
                                      "destino: se enviarán en la próxima replicación.")
                     : QStringLiteral(". Los cambios quedaron grabados en esta base, pero no se enviarán a ese "
                                      "destino: no se pudieron dejar pendientes."));
    operador().msgBox(FilaEscrita::ConDetalle(frase, error), Msg::Critical, QStringLiteral("Atencion"));
}

// An item code as a piece names it: a SQL literal ('  12') or the stored
// form, trimmed.
QString codigoDePieza(const QString& v)
{
    // Trimmed twice because the padding may be outside or inside the quotes: '  12' with its
    // quotes loses them first, then the two blanks, and gives 12. Doubled quotes become single
    // ones only when the value was a quoted literal.
    QString c = v.trimmed();
    if (c.size() >= 2 && c.startsWith(QLatin1Char('\'')) && c.endsWith(QLatin1Char('\'')))
        c = c.mid(1, c.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return c.trimmed();
}

// The items a piece of work carries, in its order (the codes its rows or
// statements name by IDARTICULO), and whether it carries prices.
void articulosDePieza(const Trabajo& t, QStringList& codigos, bool& precios)
{
    // Codes are compared after unquoting and trimming, so the same item written as a literal in
    // one place and as a stored value in another is listed once, where it first appeared.
    const auto agrega = [&](const QString& v) {
        const QString c = codigoDePieza(v);
        if (!c.isEmpty() && !codigos.contains(c))
            codigos << c;
    };
    // A table counts as prices when its family is the one a point of sale can decline through
    // OL_ExceptoPrecios; a table with no family does not.
    const auto dePrecios = [](const QString& tabla, Replicacion r) {
        const auto f = FamiliaTabla(tabla, r);
        return f && f->excepcion == QLatin1String("OL_ExceptoPrecios");
    };
    // Captures the whole literal with its quotes, taking a doubled quote as part of the value.
    // Codes compared in another way, such as an IN list or an unquoted number, are not found, and
    // the notice then uses its general wording.
    static const QRegularExpression enTexto(QStringLiteral("IDARTICULO\\s*=\\s*('(?:[^']|'')*')"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto enSql = [&](const QString& sql) {
        for (auto it = enTexto.globalMatch(sql); it.hasNext();)
            agrega(it.next().captured(1));
    };
    if (t.tipo == QLatin1String("L")) {
        for (const ParteLote& p : LeeLote(t.script)) {
            // Parts that delete or clear are judged by the table whose script family chose their
            // targets, not by the table they touch. One price part is enough to call the whole
            // batch prices.
            precios = precios || dePrecios(p.forma == FormaLote::Fila ? p.tabla : p.familia,
                                           p.forma == FormaLote::Fila ? Replicacion::Fila : Replicacion::Script);
            // Only the first key column is looked at, matching the f.value(0) below. A part keyed
            // by something else adds no codes, though its price flag has already been counted.
            if (p.claves.isEmpty() || p.claves.front().compare(QLatin1String("IDARTICULO"), Qt::CaseInsensitive) != 0)
                continue;
            for (const QStringList& f : p.filas)
                agrega(f.value(0));
        }
        return;
    }
    if (t.tipo == QLatin1String("F")) {
        precios = dePrecios(t.tabla, Replicacion::Fila);
        const QStringList claves = ObtieneClavesTabla(t.tabla);
        if (!claves.isEmpty() && claves.front().compare(QLatin1String("IDARTICULO"), Qt::CaseInsensitive) == 0)
            agrega(t.claves[0]);
        // The row's condition may name further items in its SQL text, so it is searched as well as
        // the key value.
        enSql(t.condicion);
        return;
    }
    precios = dePrecios(t.tabla, Replicacion::Script);
    enSql(t.script);
}

// "10, 11 y 12" (the first ten, then how many more).
QString listaCodigos(const QStringList& codigos)
{
    constexpr int kNombrados = 10;
    // Twelve codes give the first ten and then "2 más", which takes the last place: "1, 2, ... 10
    // y 2 más". Exactly ten are all named with no remainder.
    QStringList n = codigos.mid(0, kNombrados);
    if (codigos.size() > kNombrados)
        n << QStringLiteral("%1 más").arg(codigos.size() - kNombrados);
    if (n.size() < 2)
        return n.join(QString());
    return n.mid(0, n.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + n.back();
}

// The notice of a piece of work set aside, in the clerk's words: which
// items' prices (or data) at which point are now old, and what to do; the
// target's own words after it.
void avisaApartado(const Destino& d, const Trabajo& t, const QString& error, int intentos)
{
    const QString destino = NombreDestino(d);
    // Written to the error log before the box is shown, so there is a trace of the piece even if
    // the program ends while the notice is open.
    ModGlobal::AnotaError(5, QStringLiteral("Replicacion apartada para ") + destino + QStringLiteral(": ") + t.tabla
                                 + QStringLiteral(" - ") + error,
                          QStringLiteral("SirveDestino"));
    ModGlobal::gDisplay().CartelCerrar();
    QStringList codigos;
    bool precios = false;
    articulosDePieza(t, codigos, precios);
    // With no code found the sentence stays general; with one it reads "los precios del artículo
    // 12", and with several it turns plural and uses the shortened list.
    const QString que = codigos.isEmpty()
                            ? (precios ? QStringLiteral("precios de artículos") : QStringLiteral("datos de artículos"))
                            : (precios ? QStringLiteral("los precios") : QStringLiteral("los datos"))
                                  + (codigos.size() == 1 ? QStringLiteral(" del artículo ")
                                                         : QStringLiteral(" de los artículos "))
                                  + listaCodigos(codigos);
    const QString frase =
        QStringLiteral("En ") + destino + QStringLiteral(" quedaron desactualizados ") + que
        + QStringLiteral(": ese punto rechazó el cambio ") + QString::number(intentos)
        + QStringLiteral(" veces y ya no se le envía (los demás cambios le siguen llegando). "
                         "Hasta que se corrija, ese punto de venta trabaja con los valores anteriores. "
                         "Avise al administrador: debe corregir en el punto de venta lo que dice el error de abajo "
                         "y volver a enviar los cambios apartados (articulos-datos --reenviar-apartados).");
    operador().msgBox(FilaEscrita::ConDetalle(frase, error), Msg::Exclamation, QStringLiteral("Aviso al operador"));
}

// The flags to raise at a point while this piece waits. A batch may cover several tables, so its
// flags are the union over its parts, each named once; a table without a family adds none.
QStringList pendientesDe(const Trabajo& t)
{
    if (t.tipo == QLatin1String("L")) {
        QStringList out;
        for (const ParteLote& p : LeeLote(t.script))
            if (const auto f = p.forma == FormaLote::Fila ? FamiliaTabla(p.tabla, Replicacion::Fila)
                                                           : FamiliaTabla(p.familia, Replicacion::Script))
                for (const QString& b : f->pendientes)
                    if (!out.contains(b))
                        out << b;
        return out;
    }
    const auto f = FamiliaTabla(t.tabla, t.tipo == QLatin1String("F") ? Replicacion::Fila : Replicacion::Script);
    return f ? f->pendientes : QStringList();
}

}  // namespace

namespace {
// The outermost living notice. Inner ones read through it, so nested windows or runs share one
// list of waiting points.
AvisoReplicacion* g_aviso = nullptr;
}

AvisoReplicacion::AvisoReplicacion()
{
    if (!g_aviso) {
        g_aviso = this;
        propio_ = true;
    }
}

AvisoReplicacion::~AvisoReplicacion()
{
    // Only the notice that registered itself clears the pointer; an inner one ending must leave
    // the outer one collecting.
    if (propio_)
        g_aviso = nullptr;
}

int AvisoReplicacion::Pendientes() const
{
    // The owner answers from its own list, an inner notice from the outer's. If the outer one is
    // already gone, the inner falls back to its own list.
    return int((propio_ ? this : g_aviso ? g_aviso : this)->puntos_.size());
}

QString AvisoReplicacion::Texto() const
{
    const int n = Pendientes();
    if (n == 0)
        return {};
    return n == 1 ? QStringLiteral("Pendiente de envío a 1 punto de venta")
                  : QStringLiteral("Pendiente de envío a %1 puntos de venta").arg(n);
}

void AvisoReplicacion::MuestraEn(BarraEstado* barra) const
{
    if (QLabel* mensaje = barra ? barra->Panel(QStringLiteral("MENSAJE")) : nullptr)
        mensaje->setText(Texto());
}

AvisoReplicacion* AvisoReplicacion::Activo()
{
    return g_aviso;
}

bool AvisoReplicacion::Demorado(const QString& codigo) const
{
    return (propio_ ? this : g_aviso ? g_aviso : this)->puntos_.contains(codigo.trimmed());
}

// Without an open notice nothing is noted. Codes are trimmed here and in Demorado, so a padded
// code from the database and a bare one count as the same point.
void AvisoReplicacion::AnotaPendiente(const QString& codigo)
{
    if (g_aviso && !g_aviso->puntos_.contains(codigo.trimmed()))
        g_aviso->puntos_ << codigo.trimmed();
}

DB_Dll& gDBDestino()
{
    auto& d = destino();
    if (!d) {
        d = std::make_unique<DB_Dll>();
        // A target that drops out must not stop the program: its work stays
        // pending instead of the main connection's recovery questions.
        d->SinMensajes = true;
    }
    return *d;
}

// Does not create the connection if none exists. A failure to close a dropped connection is
// ignored, and the flag is cleared regardless so that the target no longer counts as connected.
void CierraDestino()
{
    auto& d = destino();
    if (!d)
        return;
    try {
        if (d->gCnn().isOpen())
            d->gCnn().Close();
    } catch (const std::exception&) {
    }
    d->gOpenFlag = false;
}

// Takes the password out of an error text before it is shown or stored. The empty test matters:
// replacing an empty string in Qt would put the asterisks between all the characters.
QString SinClave(const QString& texto, const DB_Dll& d)
{
    QString t = texto;
    if (!d.gUserPassWord.isEmpty())
        t.replace(d.gUserPassWord, QStringLiteral("****"));
    return t;
}

// Blank arguments are filled from the group's settings and written back to the caller, so whoever
// wants another database must pass both. Failure is not returned: callers look at the connection
// afterwards.
void ConectaGrupoEmpresas(QString& servidor, QString& base)
{
    if (servidor.trimmed().isEmpty())
        servidor = ModGlobal::Cfg(QStringLiteral("GRP_Server"));
    if (base.trimmed().isEmpty())
        base = ModGlobal::Cfg(QStringLiteral("GRP_Base"));
    DB_Dll& d = gDBDestino();
    CierraDestino();
    const QString nombre = base.trimmed();
    // Keeps what comes before the first colon: "PC1:abc" becomes "PC1", and a name without a colon
    // stays whole.
    d.gServidor = servidor.section(QLatin1Char(':'), 0, 0).trimmed();
    d.gDBName = nombre;
    d.gUsuario = Ajustes::LoginBase(nombre);
    d.gUserPassWord = Ajustes::ClaveBase(nombre);
    // The connection object is reused from target to target, so the text built for the previous
    // one is emptied before opening.
    d.gConnString.clear();
    // a busy file (a point of sale's own till writing) is waited for
    d.gCnn().setEsperaEscritura(EsperaDestino());
    d.OpenServerADODB(false, 3, QString(), true, true);
    if (!d.gCnn().isOpen())
        d.gOpenFlag = false;
}

std::vector<PuntoVenta> LeePuntosVenta(Replicacion r)
{
    // Scripts go to suspended points too (BAJA is not tested), while rows go only to those not
    // suspended. Both leave out the points marked INTERNET.
    const QString sql = r == Replicacion::Script
        ? QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock) WHERE INTERNET = 0  ORDER BY CODIGO ")
        : QStringLiteral("SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ");
    static const char* const kExcepciones[] = {"OL_ExceptoArticulos", "OL_ExceptoPrecios", "OL_ExceptoCuentas",
                                               "OL_ExceptoTablas"};
    std::vector<PuntoVenta> r2;
    DB_Dll& db = ModGlobal::gDB();
    try {
        AdoRecordset rs;
        db.gCnn().Execute(sql, nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            PuntoVenta p;
            // A column the view lacks gives an empty text instead of an error.
            auto texto = [&](const char* c) {
                AdoField* f = rs.findField(QLatin1String(c));
                return f ? Utilidades::ValorCampoTexto(f->Value()) : QString();
            };
            p.codigo = texto("CODIGO");
            p.servidor = texto("Server");
            p.dbname = texto("Dbname").trimmed();
            p.descripcion = texto("Descripcion").trimmed();
            // Keeps the names of the exception columns that are set; a family is later refused by
            // looking for its own column name in this list.
            for (const char* c : kExcepciones) {
                AdoField* f = rs.findField(QLatin1String(c));
                if (f && Vb::ValorBit(f->Value()))
                    p.exceptuadas << QLatin1String(c);
            }
            r2.push_back(std::move(p));
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        db.gCnn().Errors().clear();
        anota(e, QStringLiteral("LeePuntosVenta"));
        // A failure halfway drops the points already read, so callers get the full list or none.
        // An empty result can therefore mean an error as well as no points.
        r2.clear();
    }
    return r2;
}

Alcance ConectaPuntoVenta(const PuntoVenta& p)
{
    const QString login = Ajustes::LoginBase(p.dbname);
    const QString clave = Ajustes::ClaveBase(p.dbname);
    // The point is first tried through the remote connection. If that fails the result is
    // SinRespuesta and the target connection is not touched; if it works, it is closed again and
    // the same database is opened as the target, where a failure gives SinConexion.
    if (!ModGlobal::ConexionBaseRemota(p.servidor, p.dbname, login, clave, p.codigo, QVariant(QString())))
        return Alcance::SinRespuesta;
    DB_Dll& r = ModGlobal::gDBRemota();
    if (r.gCnn().isOpen())
        r.gCnn().Close();
    r.gOpenFlag = false;
    QString servidor = ModGlobal::ObtieneIP(p.servidor).trimmed();
    QString base = p.dbname;
    ConectaGrupoEmpresas(servidor, base);
    return conectado(gDBDestino()) ? Alcance::Conectado : Alcance::SinConexion;
}

bool EjecutaEnDestino(const QString& sql, QString* descripcion, long* nativo)
{
    DB_Dll& d = gDBDestino();
    auto& errs = d.gCnn().Errors();
    // Emptied before and after: before, so that an old error is not blamed on this statement;
    // after, so that this one is not blamed on the next. The output arguments are written only on
    // failure and may be null.
    errs.clear();
    ejecutaModgruposemp(d, sql);
    if (errs.empty())
        return true;
    if (descripcion)
        *descripcion = SinClave(errs.front().description, d);
    if (nativo)
        *nativo = errs.front().nativeError;
    errs.clear();
    return false;
}

QString NombreDestino(const Destino& d)
{
    if (d.grupo)
        return QStringLiteral("el grupo de empresas");
    // Without a description the code stands in for it, so the code then appears twice: "el punto
    // de venta 3 (3)".
    const QString desc = d.punto && !d.punto->descripcion.isEmpty() ? d.punto->descripcion : d.codigo.trimmed();
    return QStringLiteral("el punto de venta ") + desc + QStringLiteral(" (") + d.codigo.trimmed() + QLatin1Char(')');
}

void SirveGrupo(const Trabajo* suelto, const QString& rutina)
{
    Destino d;
    d.codigo = kDestinoGrupo;
    d.grupo = true;
    d.mascara = LeeAjustesGrupo().tipos;
    // A failed or throwing connection still goes on to SirveDestino with false, which is what
    // records the reason on the waiting work.
    bool hay = false;
    try {
        hay = ConectaGrupo();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        anota(e, rutina);
    }
    SirveDestino(d, hay, suelto);
}

bool ConectaGrupo()
{
    QString servidor, base;
    ConectaGrupoEmpresas(servidor, base);
    return conectado(gDBDestino());
}

// Tells a target that could not answer from one that refused the data. It reads the live state of
// the shared connection, so it must be asked before that connection is closed or opened for
// another target.
bool SinRespuestaDestino(long nativo)
{
    const AdoConnection& cn = gDBDestino().gCnn();
    return nativo == 11 || nativo == 1222 || nativo == 1205 || !cn.isOpen() || cn.connectionLost();
}

int EsperaDestino()
{
    bool ok = false;
    int n = 0;
    try {
        n = ModGlobal::Cfg(QStringLiteral("REPLICACION_ESPERA")).trimmed().toInt(&ok);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
    // A setting of 20 gives 20000 and 90 is held to 60000; a blank, zero, negative or unreadable
    // one gives 5000.
    return (ok && n > 0 ? std::min(n, 60) : 5) * 1000;
}

// Lets one save skip a point it has already found waiting, so that the clerk does not sit through
// the same wait for each table. The group is never skipped.
bool DemoradoEnEstaGrabacion(const Destino& d)
{
    return !d.grupo && AvisoReplicacion::Activo() && AvisoReplicacion::Activo()->Demorado(d.codigo);
}

namespace {

// The pending flags of the families of a target's work from `desde` on.
void marcaFamilias(const Destino& d, const std::vector<Trabajo>& lista, size_t desde)
{
    if (d.grupo)
        return;
    // Flags are gathered from the stopped piece onwards, since the earlier ones were delivered or
    // set aside. Noting the point as well makes later deliveries of the same save put it off.
    QStringList banderas;
    for (size_t i = desde; i < lista.size(); ++i)
        for (const QString& b : pendientesDe(lista[i]))
            if (!banderas.contains(b))
                banderas << b;
    MarcaPendiente(d.codigo, banderas);
    AvisoReplicacion::AnotaPendiente(d.codigo);
}

}  // namespace

// Puts the target off without connecting: the whole of its pending work is flagged, from the first
// piece.
void AplazaDestino(const Destino& d)
{
    marcaFamilias(d, TrabajosPendientes(d.codigo), 0);
}

// Pieces go in stored order, and the first one that fails without being set aside stops the rest,
// so later changes do not overtake it. True means only that the target stopped answering during
// delivery; no connection, a refusal and complete delivery all give false.
bool SirveDestino(const Destino& d, bool hayConexion, const Trabajo* suelto)
{
    std::vector<Trabajo> lista = TrabajosPendientes(d.codigo);
    // Work that could not be stored goes last, behind the older pieces, and exists only for this
    // call.
    if (suelto)
        lista.push_back(*suelto);
    if (lista.empty())
        return false;
    // `contado` says that the reason was already recorded on the piece by the caller; recording it
    // again here would be a repeat.
    auto demora = [&](size_t desde, const QString& motivo, bool contado) {
        if (!contado)
            TrabajoDemorado(lista[desde].id, motivo);
        // Work the local database could not keep is lost for this target.
        if (suelto)
            ModGlobal::AnotaError(5, QStringLiteral("Replicacion no entregada a ") + d.codigo + QStringLiteral(": ")
                                         + suelto->tabla + QStringLiteral(" - ") + motivo,
                                  QStringLiteral("SirveDestino"));
        marcaFamilias(d, lista, desde);
    };
    if (!hayConexion) {
        demora(0, d.grupo ? QStringLiteral("Sin conexion con el grupo de empresas")
                          : QStringLiteral("Sin conexion con el punto de venta"), false);
        return false;
    }
    const int maximo = IntentosMaximos();
    bool apartado = false;   // a notice of work set aside was shown: it says the point refuses
    for (size_t i = 0; i < lista.size(); ++i) {
        const Trabajo& t = lista[i];
        QString error;
        long nativo = 0;
        bool entregado = false;
        try {
            // Type F is a row and L a batch; anything else is run as a script.
            entregado = t.tipo == QLatin1String("F")   ? EntregaFila(t, d, error, nativo)
                      : t.tipo == QLatin1String("L") ? EntregaLote(t, d, error, nativo)
                                                     : entregaScript(t, error, nativo);
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            anota(e, QStringLiteral("SirveDestino"));
            error = SinClave(ModGlobal::DescripcionError(e), gDBDestino());
            // The native number is read before the list is cleared, because it decides below
            // whether this was a refusal or a lack of answer.
            auto& errs = gDBDestino().gCnn().Errors();
            nativo = errs.empty() ? 0 : errs.front().nativeError;
            errs.clear();
        }
        if (entregado) {
            // Marked piece by piece, so if the next one fails this one is not sent again.
            TrabajoEntregado(t.id);
            continue;
        }
        // A target that did not answer (busy, its connection lost) refused
        // nothing: the piece keeps its place and its count, and waits with
        // the rest.  Only a refusal of the target's data counts; a piece
        // refused too often is set aside, told, and the rest goes on.
        const bool espera = SinRespuestaDestino(nativo);
        // The order of the test matters: the counting call runs only for a refusal and returns the
        // new count. With a maximum of 3, the first two refusals stop the delivery here, and the
        // third sets the piece aside and goes on to the next.
        if (!espera && TrabajoDemorado(t.id, error, true) >= maximo) {
            TrabajoApartado(t.id);
            avisaApartado(d, t, error, maximo);
            apartado = true;
            continue;
        }
        if (espera)
            TrabajoDemorado(t.id, error);
        // (a batch tells its own, once per run)
        if (t.tipo != QLatin1String("L") && !apartado)
            avisaRechazo(d, error, t.id > 0, espera);
        demora(i, error, true);
        return espera;
    }
    return false;
}

namespace {

// The targets of a saved script of `tabla`: the points of sale that take
// its family, and the company group when it takes the table.
struct DestinosScript {
    std::vector<PuntoVenta> puntos;
    // Indexes rather than copies, in the same order as the codes in `destinos`; they hold as long
    // as `puntos` is not changed.
    std::vector<size_t> servidos;   // into puntos
    QStringList destinos;
    bool grupo = false;
};

DestinosScript destinosScript(const QString& tabla)
{
    DestinosScript ds;
    ds.puntos = LeePuntosVenta(Replicacion::Script);
    const auto familia = FamiliaTabla(tabla, Replicacion::Script);
    ds.grupo = TablaReplicaGrupo(tabla);
    // A table without a family goes to no point of sale, but may still go to the group.
    if (familia)
        for (size_t i = 0; i < ds.puntos.size(); ++i)
            if (!ds.puntos[i].exceptuadas.contains(familia->excepcion)) {
                ds.servidos.push_back(i);
                ds.destinos << ds.puntos[i].codigo;
            }
    if (ds.grupo)
        ds.destinos << kDestinoGrupo;
    return ds;
}

// Serves each target of the script: its pending work (the script among
// it), then `suelto`, work the office could not keep.
void sirveScript(const DestinosScript& ds, const QString& tabla, const Trabajo* suelto)
{
    Dll_Display& cartel = ModGlobal::gDisplay();
    if (!ds.puntos.empty())
        cartel.CartelInicio(kTituloCartel, false);
    for (size_t i : ds.servidos) {
        const PuntoVenta* p = &ds.puntos[i];
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Servidor remoto:") + p->servidor),
                             QVariant(QStringLiteral("Base:") + p->dbname), QVariant(tabla));
        Destino d;
        d.codigo = p->codigo;
        d.punto = p;
        // A point already waiting in this save is put off without a connection, but only when the
        // work is stored. Unstored work has no later chance, so it is tried anyway.
        if (!suelto && DemoradoEnEstaGrabacion(d)) {
            AplazaDestino(d);
            continue;
        }
        bool hay = false;
        try {
            hay = ConectaPuntoVenta(*p) == Alcance::Conectado;
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            anota(e, QStringLiteral("EjecutaGEmpresas"));
        }
        SirveDestino(d, hay, suelto);
    }
    cartel.CartelCerrar();

    if (ds.grupo)
        SirveGrupo(suelto, QStringLiteral("EjecutaGEmpresas"));
}

// The delivery key is left empty, for the caller to set when the target should remember the
// script.
Trabajo trabajoScript(const QString& tabla, const QString& script)
{
    Trabajo t;
    t.tabla = tabla;
    t.tipo = QStringLiteral("S");
    t.script = script;
    return t;
}

}  // namespace

void EjecutaGEmpresas(const QString& tabla, const QString& script)
{
    if (script.trimmed().isEmpty())
        return;
    try {
        const DestinosScript ds = destinosScript(tabla);
        Trabajo t = trabajoScript(tabla, script);
        // One key serves all the targets, as each keeps its own record of what it applied.
        t.claveEnvio = NuevaClaveEnvio();
        // Stored before any delivery, so a failure on the way leaves it pending. Once stored it is
        // read back among the target's pending work; passing it along as well would deliver it
        // twice.
        const bool guardado = GuardaTrabajos(ds.destinos, t);
        sirveScript(ds, tabla, guardado ? nullptr : &t);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        // The error is logged and not passed on: the local change stands whether or not the
        // targets were reached.
        ModGlobal::gDisplay().CartelCerrar();
        anota(e, QStringLiteral("EjecutaGEmpresas"));
    }
}

// Gives the caller one statement per target that would store the script as pending, and delivers
// nothing. A blank script, or a table that nobody takes, gives an empty list.
QStringList SentenciasScriptPendiente(const QString& tabla, const QString& script)
{
    QStringList out;
    if (script.trimmed().isEmpty())
        return out;
    const Trabajo t = trabajoScript(tabla, script);
    for (const QString& d : destinosScript(tabla).destinos)
        out << SentenciaTrabajo(d, t);
    return out;
}

// Passes no loose work, so only what is already stored as pending is sent. The targets are worked
// out again from the table by the same rule used when storing.
void EntregaScripts(const QString& tabla)
{
    try {
        sirveScript(destinosScript(tabla), tabla, nullptr);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gDisplay().CartelCerrar();
        anota(e, QStringLiteral("EjecutaGEmpresas"));
    }
}

}  // namespace ModGruposEmp
