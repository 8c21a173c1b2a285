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

// A refused UPDATE or DELETE: AUX_ERR, the notice closed, the message.
void informaRechazo(const QString& sql, const QString& descripcion, long nativo)
{
    DB_Dll& d = gDBDestino();
    QString proceso;
    ModGlobal::RegistraErrorSQL(sql, proceso, nativo, descripcion);
    ModGlobal::gDisplay().CartelCerrar();
    operador().msgBox(descripcion + QStringLiteral("\r\n") + QStringLiteral("No se pudo actualizar la base de datos ")
                          + d.gDBName + QStringLiteral(" Server: ") + d.gServidor,
                      Msg::Critical, QStringLiteral("Atencion"));
}

}  // namespace

bool EntregaFila(const Trabajo& t, const Destino& d, QString& error)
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
        long nativo = 0;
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
        if (EjecutaEnDestino(sql, &error))
            return true;
        ModGlobal::gDisplay().CartelCerrar();
        operador().msgBox(QStringLiteral("Error en base de datos ") + error, Msg::Information, QStringLiteral("Atencion"));
        return false;
    }
    if (!MascaraPermite(d.mascara, 1))
        return true;
    const QString sql = SentenciasFila::Update(t.tabla, SentenciasFila::LeeFila(enDestino), filaLocal, condicion);
    if (sql.isEmpty())
        return true;
    long nativo = 0;
    if (EjecutaEnDestino(sql, &error, &nativo))
        return true;
    informaRechazo(sql, error, nativo);
    return false;
}

void ActualizaGEmpresas(QString& tabla, long operacion, const QString& clave1, const QString& clave2,
                        const QString& clave3, const QString& clave4, const QString& clave5, const QString& clave6,
                        const QString& condicion, const QString&, bool)
{
    tabla = QuitaAdmin(tabla);
    Trabajo t;
    t.tabla = tabla;
    t.tipo = QStringLiteral("F");
    t.operacion = int(operacion);
    const QString claves[6] = {clave1, clave2, clave3, clave4, clave5, clave6};
    std::copy(std::begin(claves), std::end(claves), std::begin(t.claves));
    t.condicion = condicion;
    if (!nombraFila(valoresClave(t), condicion)) {
        // It would address every row of the table on every target.
        ModGlobal::AnotaError(5, QStringLiteral("Replicacion de ") + tabla + QStringLiteral(" sin clave ni condicion: no se envio"),
                              QStringLiteral("ActualizaGEmpresas"));
        return;
    }
    if (operacion < 1 || operacion > 3)
        return;
    try {
        const std::vector<PuntoVenta> puntos = LeePuntosVenta(Replicacion::Fila);
        const auto familia = FamiliaTabla(tabla, Replicacion::Fila);
        const bool configuracion = tabla.compare(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive) == 0;
        const bool grupo = TablaReplicaGrupo(tabla);

        std::vector<const PuntoVenta*> servidos;
        QStringList destinos;
        for (const PuntoVenta& p : puntos) {
            if (familia ? p.exceptuadas.contains(familia->excepcion) : !configuracion)
                continue;
            servidos.push_back(&p);
            destinos << p.codigo;
        }
        if (grupo)
            destinos << kDestinoGrupo;
        const Trabajo* suelto = GuardaTrabajos(destinos, t) ? nullptr : &t;

        for (const PuntoVenta* p : servidos) {
            Destino d;
            d.codigo = p->codigo;
            d.punto = p;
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
        if (grupo)
            SirveGrupo(suelto, QStringLiteral("ActualizaGEmpresas"));
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                              QStringLiteral("ActualizaGEmpresas"));
    }
}

}  // namespace ModGruposEmp
