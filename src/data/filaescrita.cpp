/*
 * Runs single-row writes that fail when they touch no row, and words the messages for it. Ejecuta
 * sends the write and the check from Exige as one script, and Ausente recognises that failure by
 * its error number.
 */
#include "data/filaescrita.h"

#include "data/ado.h"
#include "data/sqltokenizer.h"

namespace FilaEscrita {

QString Exige(const QString& aviso)
{
    // the text as an argument: a "%" in it is no format
    return QStringLiteral("IF @@ROWCOUNT = 0 RAISERROR('%s', 16, 1, ") + sqltok::quote(aviso) + QStringLiteral(")");
}

void Ejecuta(AdoConnection& cn, const QString& sql, const QString& aviso)
{
    // The check must follow the write directly: @@ROWCOUNT holds the last statement's count, so
    // one in between would replace it.
    cn.Execute(sql + QStringLiteral("\r\n") + Exige(aviso));
}

bool Ausente(const AdoConnection& cn)
{
    // RAISERROR with a text instead of a message number reports 50000.
    return !cn.Errors().empty() && cn.Errors().back().nativeError == NumeroAusente;
}

QString ArticuloInexistente(const QString& codigo)
{
    return QStringLiteral("El articulo ") + codigo.trimmed() + QStringLiteral(" ya no existe: no se grabo el cambio.");
}

QString PrecioInexistente(const QString& codigo, const QString& lista)
{
    return QStringLiteral("El articulo ") + codigo.trimmed() + QStringLiteral(" ya no esta en la lista ") + lista.trimmed()
           + QStringLiteral(": se quito en otra estacion y no se grabo el cambio.");
}

QString ConexionPerdidaArticulo()
{
    return QStringLiteral("Se perdio la conexion con el servidor: el articulo no se grabo.");
}

QString ConDetalle(const QString& frase, const QString& detalle)
{
    const QString d = detalle.trimmed();
    if (d.isEmpty() || d == frase.trimmed())
        return frase;
    return frase + QStringLiteral("\r\n\r\n") + d;
}

}  // namespace FilaEscrita
