/*
 * Runs a stored procedure for one key and repeats the read as long as the caller's error handler
 * answers Retry. The caller also picks which key list permits an empty value to be replaced by the
 * auxiliary one.
 */
#include "controls/codesearch/spcfg.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

namespace SpCfg {

const QStringList& clavesMensajeCaja()
{
    static const QStringList k{QStringLiteral("Mensaje_Respuesta"), QStringLiteral("Mensaje_Recibido"),
                               QStringLiteral("Mensaje_Bienvenida"), QStringLiteral("Mensaje_FueraHorario"),
                               QStringLiteral("Mensaje_ContactosIgnorados")};
    return k;
}

const QStringList& clavesMensajePrograma()
{
    // Built on the first call, which builds the shorter list first, so neither depends on static
    // initialisation order.
    static const QStringList k = clavesMensajeCaja()
        + QStringList{QStringLiteral("TEXTOCONEXION_DEFAULT"), QStringLiteral("TEXTOCONEXION_DEFAULT2")};
    return k;
}

QString lee(AdoConnection& cn, const QString& clave, QString& valorAux, const Errores& errores,
            const QStringList& clavesMensaje)
{
    for (;;) {
        try {
            AdoRecordset rs;
            cn.Execute(QStringLiteral("EXEC sp1_getCfg @Campo = ") + DB_Dll::Comillas(clave), nullptr, &rs);
            QString valor;
            if (!rs.isOpen() || rs.EOF_()) {
                // One blank is not empty, so a key without a row skips the fallback below.
                valor = QStringLiteral(" ");
                valorAux.clear();
            } else {
                valor = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Valor")));
                valorAux = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("ValorAux")));
            }
            // With "mensaje_recibido", an empty Valor and ValorAux "Hola", both outputs hold
            // "Hola".
            if (valor.isEmpty() && !valorAux.isEmpty() && clavesMensaje.contains(clave, Qt::CaseInsensitive))
                valor = valorAux;
            return valor;
        } catch (const AdoException& e) {
            cn.Errors().clear();
            // Without a handler the first failure ends the loop.
            if (errores && errores(e.number(), e.description()) == Msg::Retry)
                continue;
            return QString();
        }
    }
}

}  // namespace SpCfg
