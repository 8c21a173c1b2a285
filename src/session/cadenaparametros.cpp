/*
 * Builds and takes apart the parameter string as plain text. Lee searches for one entry; Valor,
 * Bandera and LeeSesion build on it and differ in how they treat an entry that is absent or has no
 * ";" after it. The writers pass their values through limpio so that none can split an entry. The
 * password may travel apart from the string: TraspasoClave prepares it for a child, and
 * TomaClaveDelEntorno, which must run after LeeSesion, puts it into the Sesion.
 */
#include "session/cadenaparametros.h"

#include "platform/argumentos.h"

#include <QtGlobal>

namespace CadenaParametros {

namespace {
// A value never carries ";": it would end the entry early and let the rest
// of the value pose as further entries.
QString limpio(const QString& valor)
{
    QString v = valor;
    v.remove(QLatin1Char(';'));
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

QString sinIgual(QString v)
{
    v.remove(QLatin1Char('='));
    return v.trimmed();
}
}  // namespace

QString Marcador() { return QStringLiteral("vlnq@"); }
QString PlaceholderClave() { return QStringLiteral("~ ~"); }

Entrada Lee(const QString& linea, const QString& nombre)
{
    Entrada e;
    if (nombre.isEmpty())
        return e;
    // The first occurrence wins, even inside a longer name: a search for "@Usuario" would stop at
    // "@UsuarioLogeado" if that stood earlier, so a writer must keep "@usuario" ahead of it.
    const qsizetype p = linea.indexOf(nombre, 0, Qt::CaseInsensitive);
    if (p < 0)
        return e;
    e.presente = true;
    const qsizetype desde = p + nombre.size();
    e.resto = linea.mid(desde);
    const qsizetype q = linea.indexOf(QLatin1Char(';'), desde);
    if (q >= 0) {
        e.cerrada = true;
        e.valor = sinIgual(linea.mid(desde, q - desde));
    }
    return e;
}

QString Valor(const QString& linea, const QString& nombre)
{
    const Entrada e = Lee(linea, nombre);
    if (!e.presente)
        return {};
    // For "@Borrador=1 @Cod=5" without any ";" the value is "1 @Cod5", so Bandera answers false; a
    // lone "@Borrador=1" at the end of the line gives true.
    return e.cerrada ? e.valor : sinIgual(e.resto);
}

bool ValorLegible(const QString& valor)
{
    if (valor.isEmpty() || valor.trimmed() != valor)
        return false;
    for (const QChar c : valor)
        if (c == u';' || c == u'=' || c == u'@' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool Bandera(const QString& linea, const QString& nombre)
{
    return Valor(linea, nombre).compare(QLatin1String("1"), Qt::CaseInsensitive) == 0;
}

QString VariableClave() { return QStringLiteral("ARTICULOS_CLAVE"); }

Traspaso TraspasoClave(const QString& password)
{
    if (password.isEmpty())
        return {};
    // The line feed ends the one line the child reads. With an empty password neither variable nor
    // input is produced, so the child is not told to read.
    return {{{VariableClave(), QStringLiteral("-")}}, password.toUtf8() + '\n'};
}

std::optional<QString> ClaveTraspasada(const QString& variable)
{
    if (variable != QLatin1String("-"))
        return variable;
    return Argumentos::LineaDeEntrada("Clave: ");
}

void TomaClaveDelEntorno(Sesion& s, bool permiteTraspasoClave)
{
    const QByteArray nombre = VariableClave().toLatin1();
    // Taken before the tests below, so the variable leaves the environment even when its password
    // goes unused; with "-" the line of standard input is consumed too.
    const QString clave = ClaveTraspasada(Argumentos::TomaDelEntorno(nombre.constData())).value_or(QString());
    if (!s.hayPassword || !s.password.isEmpty() || clave.isEmpty())
        return;
    s.password = clave;
    const bool traspaso = permiteTraspasoClave && !s.dbName.isEmpty()
        && s.password.compare(s.dbName, Qt::CaseInsensitive) == 0;
    s.passwordUsuario = traspaso ? PlaceholderClave() : s.password;
}

Sesion LeeSesion(const QString& linea, bool permiteTraspasoClave)
{
    Sesion s;
    {
        // An open "@ParametroAdicional" gives at most as many characters as
        // its name has.
        const QString nombre = QStringLiteral("@ParametroAdicional");
        const Entrada e = Lee(linea, nombre);
        if (e.presente)
            s.parametroAdicional = e.cerrada ? e.valor : sinIgual(e.resto.left(nombre.size()));
    }
    s.menu = Lee(linea, QStringLiteral("@Menu")).valor;
    s.servidor = Lee(linea, QStringLiteral("@Server")).valor;
    s.dbName = Lee(linea, QStringLiteral("@DbName")).valor;
    s.usuario = Lee(linea, QStringLiteral("@Usuario")).valor;
    s.usuarioLogeado = Lee(linea, QStringLiteral("@UsuarioLogeado")).valor;
    if (s.usuarioLogeado.trimmed().isEmpty())
        s.usuarioLogeado = s.usuario.trimmed();
    const Entrada pw = Lee(linea, QStringLiteral("@Password"));
    if (pw.presente) {
        s.hayPassword = true;
        s.password = pw.valor;
        // With dbName "VENTAS", a password "ventas" puts "~ ~" in passwordUsuario while password
        // keeps the text. The dbName test stops an empty password from matching an empty name.
        const bool traspaso = permiteTraspasoClave && !s.dbName.isEmpty()
            && s.password.compare(s.dbName, Qt::CaseInsensitive) == 0;
        s.passwordUsuario = traspaso ? PlaceholderClave() : s.password;
    }
    const Entrada caja = Lee(linea, QStringLiteral("@Caja"));
    // Only a missing entry means "1": the shortcut's "@Caja=;" gives an empty text.
    s.caja = caja.presente ? caja.valor : QStringLiteral("1");
    const QString srv = s.servidor.trimmed();
    if (!srv.isEmpty() && srv.at(0) == QLatin1Char('#')) {
        s.oracle = true;
        s.servidor = srv.mid(1);
    }
    return s;
}

QString ParaLanzador(const QString& servidor, const QString& dbName, const QString& usuario,
                     const QString& password, const QString& parametroAdicional,
                     const QString& caja)
{
    // The closing ";" matters: Lee leaves the value empty when none follows, so "@Caja" would be
    // lost to LeeSesion without it.
    return QStringLiteral(" ; @server=") + limpio(servidor) + QStringLiteral("; @dbname=")
        + limpio(dbName) + QStringLiteral("; @usuario=") + limpio(usuario)
        + QStringLiteral("; @Password=") + limpio(password)
        + QStringLiteral("; @ParametroAdicional=") + limpio(parametroAdicional)
        + QStringLiteral("; ") + Marcador() + QStringLiteral(" ; @UsuarioLogeado = ")
        + limpio(usuario) + QStringLiteral("; @Caja=") + limpio(caja) + QStringLiteral(";");
}

QString ParaAccesoDirecto(const QString& servidor, const QString& dbName, const QString& usuario)
{
    // Empty entries are still written: an "@Password" that is present but empty is what lets
    // TomaClaveDelEntorno supply one.
    return QStringLiteral(" ; @server=") + limpio(servidor) + QStringLiteral("; @dbname=")
        + limpio(dbName) + QStringLiteral("; @usuario=") + limpio(usuario)
        + QStringLiteral("; @Password=; @ParametroAdicional=; ") + Marcador()
        + QStringLiteral(" ; @UsuarioLogeado = ; @Caja=;");
}

QString DesdeIni(const QString& servidor, const QString& dbName, const QString& usuario,
                 const QString& password)
{
    // No "@UsuarioLogeado" is written, so LeeSesion falls back to the user. The ";" before the
    // marker keeps the marker out of the "@Caja" value.
    return QStringLiteral("@server=") + limpio(servidor) + QStringLiteral("; @dbname= ")
        + limpio(dbName) + QStringLiteral("; @usuario= ") + limpio(usuario)
        + QStringLiteral("; @Password= ") + limpio(password)
        + QStringLiteral("; @ParametroAdicional=; @Caja=1;") + Marcador();
}

QString DesdeArgumentos(const QStringList& argumentos)
{
    return argumentos.join(QLatin1Char(' '));
}

}  // namespace CadenaParametros
