/*
 * Replaces one table of the store with the rows of a local query, inside a single transaction.
 * Ejecuta repeats envia until the table is sent or skipped, and envia asks the subclass for its
 * statements and for each row's values. Store statements run through enTienda, which turns a lost
 * connection into a private exception: OtraVez to start the table over, SaltaTabla to leave it.
 * The counts go to the table's entry in the shared Subida, where the steps of one upload leave
 * their results.
 */
#include "sheet/publishing/pasotabla.h"

#include <QCoreApplication>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/conexiontienda.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "ui/dll_display.h"

namespace QOLMySQL {

namespace {

// The store's connection came back after a loss: the table again from its
// delete.
struct OtraVez {};
// The operator ignored a lost connection: the table keeps its rows.
struct SaltaTabla {};

// Rolls back what the table did when the step ends without committing.
struct Guarda {
    // The destructor runs after a commit and after an explicit rollback too, so DeshaceTransaccion
    // has to accept having nothing to undo.
    ConexionTienda& cn;
    ~Guarda() { cn.DeshaceTransaccion(); }
};

}  // namespace

int MuestraError(long numero, const QString& descripcion)
{
    return ModGlobal::gUtil().MuestraError(int(numero ? numero : AdoErr::Unspecified), descripcion);
}

QVariant SinBlancosIzquierda(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    // Only spaces in front are removed: "  12 " becomes "12 ", and a text of blanks becomes empty,
    // not null.
    const QString t = valor.toString();
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == QLatin1Char(' '))
        ++i;
    return t.mid(i);
}

PasoTabla::PasoTabla(Subida& subida, const QString& nombre) : s(subida), tabla(nombre) {}

void PasoTabla::Leyenda(const QString& texto)
{
    if (s.ventana)
        s.ventana->LblInfo(s.indice, texto);
}

// CartelMostrar gets s.cancelado itself, the flag that envia reads right after showing a row's
// progress.
void PasoTabla::Cartel(const QString& texto) { ModGlobal::gDisplay().CartelMostrar(s.cancelado, QVariant(texto)); }

void PasoTabla::Anuncia()
{
    if (s.modoVentana())
        Leyenda(QStringLiteral("Enviando..."));
    else if (!TextoInicio().isEmpty())
        Cartel(TextoInicio());
}

void PasoTabla::Progreso(long n, long m)
{
    const QString cuenta = QStringLiteral("%1 de %2").arg(n).arg(m);
    if (s.modoVentana())
        Leyenda(QStringLiteral("Procesando ") + cuenta);
    else
        Cartel(TextoProgreso() + cuenta);
}

void PasoTabla::Termina()
{
    if (s.modoVentana())
        Leyenda(QStringLiteral("Listo."));
}

// Finds the entry by table name or adds it, so steps with the same name share one. Ask for it
// again instead of keeping the reference, since a later addition may move the entries.
ResultadoTabla& PasoTabla::resultado()
{
    for (ResultadoTabla& r : s.resultado.tablas)
        if (r.tabla == tabla)
            return r;
    s.resultado.tablas.push_back(ResultadoTabla{tabla});
    return s.resultado.tablas.back();
}

void PasoTabla::anotaFalla(const QString& texto)
{
    ResultadoTabla& r = resultado();
    // Only the first failure leaves its text; later ones just raise the count.
    if (r.fallidas++ == 0)
        r.primerError = texto;
}

template <typename F>
void PasoTabla::enTienda(F&& f)
{
    bool ignorado = false;
    ModGlobal::EjecutaPaso<Abandono>(std::forward<F>(f), [&](long numero, const QString& descripcion) {
        ConexionTienda& cn = s.tienda();
        // Undone before the dialog opens, so the transaction does not stay open while the operator
        // decides.
        cn.DeshaceTransaccion();
        int r = MuestraError(numero, descripcion);
        // Retry needs the connection back; one that does not open is asked
        // about again with its own error.
        while (r == Msg::Retry && !cn.isOpen() && !cn.Reabre())
            r = MuestraError(cn.Errores().empty() ? 0 : cn.Errores().front().nativeError, cn.PrimerError());
        // Running just the failed statement again would not do: the rollback has also undone the
        // delete and the earlier rows. The exception leaves envia so that Ejecuta starts the table
        // over, and the loss is not counted as a failure.
        if (r == Msg::Retry)
            throw OtraVez{};
        anotaFalla(descripcion);
        ignorado = r == Msg::Ignore;
        return r;
    });
    // Without this, envia would go on to its next statement after the rollback.
    if (ignorado)
        throw SaltaTabla{};
}

void PasoTabla::Ejecuta()
{
    // There is no limit on retries; the operator ends them. Cancelacion and Abandono are not
    // caught here and reach the caller.
    for (;;) {
        try {
            envia();
            return;
        } catch (const OtraVez&) {
            continue;
        } catch (const SaltaTabla&) {
            return;
        }
    }
}

void PasoTabla::envia()
{
    ResultadoTabla& r = resultado();
    // A repeated send starts from zero: 40 rows sent before a lost connection are not added to
    // those of the second try.
    r = ResultadoTabla{tabla};
    ConexionTienda& cn = s.tienda();
    Anuncia();
    Guarda guarda{cn};
    enTienda([&] { cn.IniciaTransaccion(); });
    bool ok = false;
    // A false result is a refusal by the store, handled below; a lost connection does not come
    // back here, since enTienda throws.
    enTienda([&] { ok = cn.Ejecuta(Borrado()); });
    if (!ok) {
        anotaFalla(cn.PrimerError());
        cn.DeshaceTransaccion();
        ErrorAlBorrar();
        Termina();
        return;
    }
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(Origen(), rs);
    if (!rs.isOpen()) {
        // The data layer has shown why; the table keeps its rows.
        anotaFalla(QStringLiteral("No se pudieron leer los datos de origen."));
        cn.DeshaceTransaccion();
        Termina();
        return;
    }
    resultado().total = int(rs.RecordCount());
    const QString insercion = Insercion();
    while (!rs.EOF_()) {
        QCoreApplication::processEvents();
        Progreso(rs.AbsolutePosition(), rs.RecordCount());
        // The events processed above and the busy window's caption are the chances for a cancel
        // request to arrive before the row is worked out.
        if (s.cancelado)
            PreguntaCancelar(s);
        QVariantList valores;
        // Stays false when the operator ignores an error in the values, and the insert is then
        // skipped.
        bool hechos = false;
        ModGlobal::EjecutaPaso<Abandono>(
            [&] {
                valores = Valores(rs);
                hechos = true;
            },
            [&](long numero, const QString& descripcion) {
                const int respuesta = MuestraError(numero, descripcion);
                if (respuesta != Msg::Retry)
                    anotaFalla(descripcion);
                return respuesta;
            });
        if (hechos) {
            // A refused row does not stop the table: with 10 rows and one refusal, 9 are sent, one
            // is counted as failed, and the commit still follows.
            enTienda([&] { ok = cn.Ejecuta(insercion, valores); });
            if (ok) {
                ++resultado().enviadas;
            } else {
                anotaFalla(cn.PrimerError());
                ErrorAlInsertar();
            }
        }
        // Called before MoveNext, so the subclass still sees the row just handled.
        TrasFila(rs);
        QCoreApplication::processEvents();
        rs.MoveNext();
    }
    rs.Close();
    enTienda([&] { cn.ConfirmaTransaccion(); });
    // Reached only when the commit went through. Until then `enviadas` counts rows the store
    // accepted but may still lose in a rollback.
    resultado().confirmada = true;
    Termina();
}

}  // namespace QOLMySQL
