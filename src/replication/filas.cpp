// Row replication: one changed local row repeated on the targets.
#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "replication/claves.h"
#include "replication/interno.h"
#include "replication/modgruposemp.h"
#include "replication/sentenciafila.h"
#include "ui/dll_display.h"

namespace ModGruposEmp {

namespace {

QStringList valoresClave(const Trabajo& t)
{
    return QStringList(std::begin(t.claves), std::end(t.claves));
}

bool nombraFila(const QStringList& valores, const QString& condicion)
{
    for (const QString& v : valores)
        if (!v.isEmpty())
            return true;
    return !condicion.trimmed().isEmpty();
}

// A refused UPDATE or DELETE goes to AUX_ERR; the clerk is told by the
// delivery, which knows what was kept.
void informaRechazo(const QString& sql, const QString& descripcion, long nativo)
{
    QString proceso;
    ModGlobal::RegistraErrorSQL(sql, proceso, nativo, descripcion);
}

}  // namespace

bool EntregaFila(const Trabajo& t, const Destino& d, QString& error, long& nativo)
{
    const QStringList valores = valoresClave(t);
    if (!nombraFila(valores, t.condicion))
        return true;   // never stored: such a call sends nothing
    const QStringList claves = ObtieneClavesTabla(t.tabla).mid(0, 6);
    const QString condicion = SentenciasFila::Condicion(t.condicion, claves, valores);
    DB_Dll& destino = gDBDestino();

    if (t.operacion == 3) {
        if (!MascaraPermite(d.mascara, 2))
            return true;
        const QString sql = SentenciasFila::Delete(t.tabla, condicion);
        if (EjecutaEnDestino(sql, &error, &nativo))
            return true;
        informaRechazo(sql, error, nativo);
        return false;
    }
    if (t.operacion != 1 && t.operacion != 2)
        return true;

    // The target's row, then the local row as it is now (a row deleted
    // since has nothing left to send).
    AdoRecordset enDestino;
    destino.gCnn().Execute(QStringLiteral("SELECT * FROM ") + t.tabla + condicion, nullptr, &enDestino);
    AdoRecordset local;
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("SELECT * FROM ") + t.tabla + condicion, nullptr, &local);
    if (!local.isOpen() || local.EOF_())
        return true;
    local.MoveLast();
    const Fila filaLocal = SentenciasFila::LeeFila(local);

    if (!enDestino.isOpen() || enDestino.EOF_()) {
        if (!MascaraPermite(d.mascara, 0))
            return true;
        QString tipos;
        const QString columnas = VerificaCampos(t.tabla, destino, QStringLiteral("ID"), QStringLiteral("IMAGEN"),
                                                QStringLiteral("TRANSMISION"), QStringLiteral("RECEPCION"), false,
                                                tipos, QStringLiteral("OBSERVACIONES"));
        const QString sql = SentenciasFila::Insert(t.tabla, columnas.split(QLatin1Char(',')), filaLocal);
        if (sql.isEmpty()) {
            error = QStringLiteral("La tabla ") + t.tabla + QStringLiteral(" no existe en la base de datos ")
                  + destino.gDBName;
            return false;
        }
        return EjecutaEnDestino(sql, &error, &nativo);
    }
    if (!MascaraPermite(d.mascara, 1))
        return true;
    const QString sql = SentenciasFila::Update(t.tabla, SentenciasFila::LeeFila(enDestino), filaLocal, condicion);
    if (sql.isEmpty())
        return true;
    if (EjecutaEnDestino(sql, &error, &nativo))
        return true;
    informaRechazo(sql, error, nativo);
    return false;
}

namespace {

// The targets of a changed row of `tabla`: the points of sale (BAJA = 0)
// that take its family (TA_CONFIGURACION: every point), and the company
// group when it takes the table.
struct DestinosFila {
    std::vector<PuntoVenta> puntos;
    std::vector<size_t> servidos;   // into puntos
    QStringList destinos;
    bool grupo = false;
};

DestinosFila destinosFila(const QString& tabla)
{
    DestinosFila ds;
    ds.puntos = LeePuntosVenta(Replicacion::Fila);
    const auto familia = FamiliaTabla(tabla, Replicacion::Fila);
    const bool configuracion = tabla.compare(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0;
    ds.grupo = TablaReplicaGrupo(tabla);
    for (size_t i = 0; i < ds.puntos.size(); ++i) {
        const PuntoVenta& p = ds.puntos[i];
        if (familia ? p.exceptuadas.contains(familia->excepcion) : !configuracion)
            continue;
        ds.servidos.push_back(i);
        ds.destinos << p.codigo;
    }
    if (ds.grupo)
        ds.destinos << kDestinoGrupo;
    return ds;
}

// Serves each target of the row: its pending work (the row among it),
// then `suelto`, work the office could not keep.
void sirveFila(const DestinosFila& ds, const Trabajo* suelto)
{
    for (size_t i : ds.servidos) {
        const PuntoVenta* p = &ds.puntos[i];
        Destino d;
        d.codigo = p->codigo;
        d.punto = p;
        if (!suelto && DemoradoEnEstaGrabacion(d)) {
            AplazaDestino(d);
            continue;
        }
        Alcance a = Alcance::SinConexion;
        try {
            a = ConectaPuntoVenta(*p);
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& e) {
            ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                                  QStringLiteral("ActualizaGEmpresas"));
        }
        // During a window's save the point is told once, in its
        // status line, with the rest of the save's pending work.
        if (a == Alcance::SinRespuesta && !AvisoReplicacion::Activo())
            operador().msgBox(QStringLiteral("No se pudo conectar al Punto de ventas ") + p->descripcion,
                              Msg::Information, QStringLiteral("Aviso al operador"));
        SirveDestino(d, a == Alcance::Conectado, suelto);
    }
    if (ds.grupo)
        SirveGrupo(suelto, QStringLiteral("ActualizaGEmpresas"));
}

// The work of one row change; empty table when it names no row or its
// operation is none of 1 to 3 (nothing is then sent).
Trabajo trabajoFila(const QString& tabla, long operacion, const QStringList& claves, const QString& condicion)
{
    Trabajo t;
    t.tabla = QuitaAdmin(tabla);
    t.tipo = QStringLiteral("F");
    t.operacion = int(operacion);
    for (int i = 0; i < 6 && i < claves.size(); ++i)
        t.claves[i] = claves[i];
    t.condicion = condicion;
    return t;
}

bool enviable(const Trabajo& t)
{
    if (!nombraFila(valoresClave(t), t.condicion)) {
        // It would address every row of the table on every target.
        ModGlobal::AnotaError(5, QStringLiteral("Replicacion de ") + t.tabla
                                     + QStringLiteral(" sin clave ni condicion: no se envio"),
                              QStringLiteral("ActualizaGEmpresas"));
        return false;
    }
    return t.operacion >= 1 && t.operacion <= 3;
}

}  // namespace

void ActualizaGEmpresas(QString& tabla, long operacion, const QString& clave1, const QString& clave2,
                        const QString& clave3, const QString& clave4, const QString& clave5, const QString& clave6,
                        const QString& condicion, const QString&, bool)
{
    const Trabajo t = trabajoFila(tabla, operacion, {clave1, clave2, clave3, clave4, clave5, clave6}, condicion);
    tabla = t.tabla;
    if (!enviable(t))
        return;
    try {
        const DestinosFila ds = destinosFila(t.tabla);
        sirveFila(ds, GuardaTrabajos(ds.destinos, t) ? nullptr : &t);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                              QStringLiteral("ActualizaGEmpresas"));
    }
}

QStringList SentenciasFilaPendiente(const QString& tabla, long operacion, const QStringList& claves,
                                    const QString& condicion)
{
    QStringList out;
    const Trabajo t = trabajoFila(tabla, operacion, claves, condicion);
    if (!enviable(t))
        return out;
    for (const QString& d : destinosFila(t.tabla).destinos)
        out << SentenciaTrabajo(d, t);
    return out;
}

void EntregaFilas(const QString& tabla)
{
    try {
        sirveFila(destinosFila(QuitaAdmin(tabla)), nullptr);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                              QStringLiteral("ActualizaGEmpresas"));
    }
}

}  // namespace ModGruposEmp
