#pragma once
// The picture transfer to the online store's web site: the names go, one
// a line, to the list file ComandosI.txt of the station folder, and the FTP
// job (SWFTPc::ProcesaFTP, in this process) sends them.  Three entries:
// - SubeMiniaturas: writes the list itself (the account's logo);
// - SubeMiniaturasArticulos: sends the list its caller wrote (the item
//   thumbnails);
// - SubeImagenesRubros: writes the list itself and sends from the picture
//   folder unchanged (the category pictures).
// The two thumbnail entries send from SHOPCART_CARPETAIMG's "thumbs3",
// repair a single thumbnail under 10 pixels high first, and cut the site's
// server at its first "/" for every later transfer.  The remote folder is
// DIR_WEB_IMG_TMP, else DIR_WEB_IMG, else a built-in default.  The job's
// port is the station's Kestrum.INI [TiendaOnline] PuertoFTP when set
// (else the job's 21).

#include <QString>
#include <QStringList>

#include "media/procesaftp.h"

namespace QOLMySQL {

// The working texts, kept for the whole run of the program: set by the
// publishing window's load and by its settings save, read (and changed as
// said above) by the transfers.
inline QString gRutaImagenes;   // local folder of the pictures to send
inline QString gServidorFTP;    // the site's (FTP) server
inline QString gUsuarioFTP;
inline QString gPasswordFTP;

inline const QString kListaArchivosFTP = QStringLiteral("ComandosI.txt");
// The list file in the station folder.
QString RutaListaArchivos();

// Deletes the working files older transfers left in the station folder
// ("TMPCMD.CMD", "tmpcomandos.txt", "imagenesactuales.txt").
void BorraArchivosTrabajo();

// One line (and CR LF) to the file: a new file with `nuevo`, else
// appended.  Failures are ignored.
void GrabaLinea(const QString& ruta, const QString& texto, bool nuevo);
QString CopiaTexto(const QString& texto);
// A name made safe for the web: trimmed, normalised, and each "/", blank,
// ",", ".", "%", "&" and "@" made "_".
QString LimpiaNombreArchivo(const QString& texto);
QString ObtieneNombreArchivo(const QString& texto);

// The folder the item thumbnails go from: SHOPCART_CARPETAIMG (under the
// program folder when relative) and "thumbs3", without a trailing slash.
QString CarpetaMiniaturas();

// `ok` is true when the job sent every file.  The result names the files
// sent.
SWFTPc::ResultadoFTP SubeMiniaturas(const QStringList& archivos, bool& ok);
SWFTPc::ResultadoFTP SubeMiniaturasArticulos(const QStringList& archivos, bool& ok);
SWFTPc::ResultadoFTP SubeImagenesRubros(const QStringList& archivos, bool& ok);

// One family's picture, "Rubro_" + the trimmed code + ".bmp" of
// gRutaImagenes, sent with SubeImagenesRubros when it exists; the working
// files of older transfers are deleted first.  The result names what went
// (nothing when there is no picture).
SWFTPc::ResultadoFTP SubeImagenRubro(const QString& idRubro);

}  // namespace QOLMySQL
