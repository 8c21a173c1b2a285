#include "media/parametrosftp.h"

std::optional<QString> ParametrosFTP::Valor(const QString& cadena, const QString& clave)
{
    const int p = cadena.indexOf(clave, 0, Qt::CaseInsensitive);
    if (p < 0)
        return QString();
    const int desde = p + int(clave.size());
    const int fin = cadena.indexOf(QLatin1Char(';'), desde);
    if (fin < 0)
        return std::nullopt;
    const int inicio = desde + 1;
    return inicio >= fin ? QString() : cadena.mid(inicio, fin - inicio);
}

QString ParametrosFTP::ArmaSubida(const QString& servidor, const QString& usuario, const QString& clave,
                                  const QString& dirWeb, const QString& dirDestino)
{
    return QStringLiteral("DOWNLOAD=NO;SERVER=") + servidor + QStringLiteral(";USUARIO=") + usuario
           + QStringLiteral(";PASSWORD=") + clave + QStringLiteral(";ARCHIVO=ComandosI.txt;DIRWEB=") + dirWeb
           + QStringLiteral(";DIRDESTINO=") + dirDestino + QStringLiteral(";");
}

QString& ParametrosFTP::campo(int i)
{
    QString* c[] = {&Download, &Server, &Usuario, &Password, &Puerto, &Archivo, &DirWeb, &DirDestino, &Proxy, &ProxyPass};
    return *c[i];
}
