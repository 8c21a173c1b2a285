#pragma once
// The publishing window's station settings, keys of Kestrum.INI in the
// station folder read at each use; a missing or blank key gives the default
// (the values the suite had built in).  Passwords and keys are kept
// encrypted (Secreto::Cifra, or the older encoding) and never written to a
// log or shown.
//
//   [ServidoresCatalogo]  the maker's catalogue servers that "Configurar
//                         servidores Quelta Vel" puts in: SitioWeb,
//                         ServidorMySQL, BaseMySQL, UsuarioMySQL,
//                         ClaveMySQL, UsuarioFTP, ClaveFTP
//   [Catalogo] ClaveEdicion   access code of "Habilitar edicion"
//   [QueltaCore] ClaveApi     key of the central service's public links,
//                             when the statistics database names none
//   [Programas] EditorCatalogo  the catalogue editor beside the program

#include <QString>

namespace AjustesCatalogo {

struct ServidoresCatalogo {
    QString sitioWeb;        // host and path of the catalogue site, no scheme
    QString servidorMySQL;
    QString baseMySQL;
    QString usuarioMySQL;
    QString claveMySQL;
    QString usuarioFTP;
    QString claveFTP;
};
ServidoresCatalogo Servidores();

QString ClaveEdicion();
QString ClaveApiCentral();
QString EditorCatalogo();

}  // namespace AjustesCatalogo
