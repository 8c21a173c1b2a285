/*
 * Reads and writes the KEY=VALUE; string that carries the settings of an FTP job. Arma refuses any
 * value that would break the format, and ArmaSubida uses it to produce the fixed set of pairs for
 * an upload by commands file. Valor scans pair by pair for one key, and campo maps a key's index
 * to its member.
 */
#include "media/parametrosftp.h"

#include "media/ftp/cftp.h"

std::optional<QString> ParametrosFTP::Valor(const QString& cadena, const QString& clave)
{
    qsizetype inicio = 0;
    while (inicio <= cadena.size()) {
        qsizetype p = inicio;
        while (p < cadena.size() && cadena.at(p).isSpace())
            ++p;
        // The "=" must stand right where the key would end, so PROXY does not match "PROXYPASS=x":
        // the character there is "P".
        const qsizetype igual = p + clave.size();
        if (igual < cadena.size() && cadena.at(igual) == QLatin1Char('=')
            && QStringView(cadena).mid(p, clave.size()).compare(clave, Qt::CaseInsensitive) == 0) {
            const qsizetype fin = cadena.indexOf(QLatin1Char(';'), igual + 1);
            if (fin < 0)
                return std::nullopt;
            return cadena.mid(igual + 1, fin - igual - 1);
        }
        // the next pair begins after this pair's ";"
        const qsizetype fin = cadena.indexOf(QLatin1Char(';'), inicio);
        // A last pair without its ";" ends the scan; since it was not the wanted key, the answer
        // is "" and not nullopt.
        if (fin < 0)
            break;
        inicio = fin + 1;
    }
    return QString();
}

std::optional<QString> ParametrosFTP::Arma(const std::vector<std::pair<QString, QString>>& pares, QString* error)
{
    QString s;
    for (const auto& [clave, valor] : pares) {
        if (valor.contains(QLatin1Char(';')) || valor.contains(QLatin1Char('='))) {
            if (error)
                *error = QStringLiteral("El valor de %1 contiene \";\" o \"=\", que la cadena de parametros del FTP "
                                        "no admite: no se envio nada.")
                             .arg(clave);
            return std::nullopt;
        }
        if (cFTP::TieneControl(valor)) {
            if (error)
                *error = cFTP::TextoControl(QStringLiteral("El valor de ") + clave);
            return std::nullopt;
        }
        s += clave + QLatin1Char('=') + valor + QLatin1Char(';');
    }
    return s;
}

std::optional<QString> ParametrosFTP::ArmaSubida(const QString& servidor, const QString& usuario,
                                                 const QString& clave, const QString& dirWeb,
                                                 const QString& dirDestino, QString* error, const QString& puerto)
{
    // This ARCHIVO value is what makes the job take its commands-file branch.
    std::vector<std::pair<QString, QString>> pares = {
        {QStringLiteral("DOWNLOAD"), QStringLiteral("NO")},       {QStringLiteral("SERVER"), servidor},
        {QStringLiteral("USUARIO"), usuario},                     {QStringLiteral("PASSWORD"), clave},
        {QStringLiteral("ARCHIVO"), QStringLiteral("ComandosI.txt")}, {QStringLiteral("DIRWEB"), dirWeb},
        {QStringLiteral("DIRDESTINO"), dirDestino}};
    // Without the pair the job reads an empty port and uses 21.
    if (!puerto.isEmpty())
        pares.emplace_back(QStringLiteral("PUERTO"), puerto);
    return Arma(pares, error);
}

QString& ParametrosFTP::campo(int i)
{
    // The order must match kClaves entry by entry, since the job reads key i into campo(i). The
    // index is not checked and must be 0 to 9.
    QString* c[] = {&Download, &Server, &Usuario, &Password, &Puerto, &Archivo, &DirWeb, &DirDestino, &Proxy, &ProxyPass};
    return *c[i];
}
