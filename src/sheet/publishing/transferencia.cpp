/*
 * Sends pictures to the store's web site by FTP. The three public entries differ in the Clase they
 * pass to sube, which settles the local and remote folders, prepares the list file and hands a
 * ParametrosFTP to the job. Server, login and picture folder are shared globals that must be
 * filled before a transfer. For the item thumbnails the caller must first have written the list at
 * RutaListaArchivos, since sube leaves that file alone.
 */
#include "sheet/publishing/transferencia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "media/imagenesarticulo.h"
#include "media/modimagenesac.h"
#include "media/parametrosftp.h"
#include "platform/ajustes.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/dll_display.h"

namespace QOLMySQL {

namespace {

// Rubros stands apart in the folders, the repair and the server name; MiniaturasArticulos differs
// from Miniaturas in the list file alone.
enum class Clase { Miniaturas, MiniaturasArticulos, Rubros };

QString cfgTransferencia(const char* clave) { return ModGlobal::Cfg(QLatin1String(clave)); }

QString carpetaRemota(Clase c)
{
    // With DIR_WEB_IMG_TMP holding two blanks, a thumbnail goes on to read DIR_WEB_IMG, while a
    // category keeps the blanks, skips DIR_WEB_IMG and ends at the built-in folder below.
    QString r = cfgTransferencia("DIR_WEB_IMG_TMP");
    // The categories go on to DIR_WEB_IMG only from an empty value; blanks
    // take the default at once.
    if (c == Clase::Rubros ? r.isEmpty() : r.trimmed().isEmpty())
        r = cfgTransferencia("DIR_WEB_IMG");
    if (r.trimmed().isEmpty())
        r = c == Clase::Rubros ? QStringLiteral("public_html/wp-content/uploads/QueltaShopCart")
                               : QStringLiteral("dariduzovadav/assets/images/");
    return r;
}

// A thumbnail under 10 pixels high is made again from its item's picture
// before it goes; one still broken goes as it is.
void reparaMiniatura(const QString& carpeta, const QString& nombre)
{
    // A missing or unreadable file loads as a null image, so it is repaired just like one that is
    // too low.
    const QImage imagen(QDir(carpeta).filePath(nombre));
    if (!imagen.isNull() && imagen.height() >= 10)
        return;
    // The file name is the item code: "00123.bmp" gives "00123". Another extension would stay in
    // the code and be searched with it.
    QString codigo = nombre;
    if (codigo.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        codigo.chop(4);
    // A database error ends the repair quietly, so the transfer still goes on with the picture as
    // it stands.
    try {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO=")
                                            + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)),
                                        rs);
        if (!rs.isOpen() || rs.EOF_())
            return;
        QString ruta = Utilidades::ValorCampoTexto(rs.Fields(QStringLiteral("RutaImagen")).Value());
        rs.Close();
        // Quotes stored around the path are not part of it and would keep the file from being
        // found.
        ruta.remove(QLatin1Char('"'));
        if (ruta.trimmed().isEmpty())
            return;
        QString guardada;
        ImagenesArticulo::GuardaImagenArticulo(cfgTransferencia("RutaImagenes").trimmed(), ruta.trimmed(), codigo.trimmed(), 0, guardada, true);
    } catch (const AdoException&) {
    }
}

// ok starts false, so each early return, a cancellation or a single picture that is missing,
// reports failure with an empty result.
SWFTPc::ResultadoFTP sube(Clase c, const QStringList& archivos, bool& ok)
{
    ok = false;
    Dll_Display& cartel = ModGlobal::gDisplay();
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes"));
    // This overwrites the global and not a local copy. A later category transfer reads it as it
    // then stands, so it has to be set again before one.
    if (c != Clase::Rubros)
        gRutaImagenes = CarpetaMiniaturas();
    const QString local = Utilidades::AgregaBarra(CopiaTexto(gRutaImagenes));
    const QString remota = carpetaRemota(c);
    cartel.CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    QCoreApplication::processEvents();
    // Names from the database become file names: each stays in its folder.
    QStringList nombres;
    for (const QString& a : archivos)
        nombres << RutaImagen::NombreEnCarpeta(a.trimmed());
    if (c != Clase::MiniaturasArticulos) {
        // GrabaLinea appends here, so without this removal the names of an earlier transfer would
        // be sent again.
        QFile::remove(RutaListaArchivos());
        cancelado = false;
        for (const QString& n : nombres) {
            GrabaLinea(RutaListaArchivos(), n, false);
            cartel.CartelMostrar(cancelado, QStringLiteral("Preparando para subir ") + n);
            // A cancellation leaves a partial list on disk; the next transfer that writes its own
            // list deletes it first.
            if (cancelado)
                return {};
        }
    }
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes "),
                         QStringLiteral("Total a subir ") + QString::number(nombres.size()));
    // A lone picture is checked before the job starts; with several, no file is looked at here.
    // For MiniaturasArticulos the names serve just this check and the total shown, as the list
    // file says what is sent.
    if (nombres.size() == 1) {
        if (!QFile::exists(local + nombres.front()))
            return {};
        if (c != Clase::Rubros)
            reparaMiniatura(local, nombres.front());
    }
    // "servidor/tienda" becomes "servidor"; a name without "/" is left as it is.
    if (c != Clase::Rubros && gServidorFTP.contains(QLatin1Char('/')))
        gServidorFTP = gServidorFTP.section(QLatin1Char('/'), 0, 0);
    // The values go to the job as they are: a password, user, server or
    // folder may hold any character (";" and "=" too).
    ParametrosFTP parametros;
    parametros.Download = QStringLiteral("NO");
    parametros.Server = gServidorFTP;
    parametros.Usuario = gUsuarioFTP;
    parametros.Password = gPasswordFTP;
    parametros.Archivo = kListaArchivosFTP;
    parametros.DirWeb = remota;
    parametros.DirDestino = local;
    parametros.Puerto = Ajustes::Lee(QStringLiteral("TiendaOnline"), QStringLiteral("PuertoFTP"), QString()).trimmed();
    // Starts as a failure, so a job that returns without clearing it is not taken for a success.
    bool falla = true;
    QString carpeta;
    const SWFTPc::ResultadoFTP r = SWFTPc::ProcesaFTP(parametros, falla, carpeta);
    ok = !falla;
    QCoreApplication::processEvents();
    return r;
}

}  // namespace

QString CarpetaMiniaturas()
{
    return Utilidades::AgregaBarra(RutaImagen::ResuelveRutaImagen(cfgTransferencia("SHOPCART_CARPETAIMG"))) + QStringLiteral("thumbs3");
}

void BorraArchivosTrabajo()
{
    // Nothing here writes them any more.
    for (const char* nombre : {"TMPCMD.CMD", "tmpcomandos.txt", "imagenesactuales.txt"}) {
        const QString ruta = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QLatin1String(nombre));
        if (QFile::exists(ruta))
            QFile::remove(ruta);
    }
}

QString RutaListaArchivos() { return QDir(Sistema::CarpetaPrograma()).filePath(kListaArchivosFTP); }

void GrabaLinea(const QString& ruta, const QString& texto, bool nuevo)
{
    ModImagenesAC::EscribeLineaArchivo(ruta, texto, nuevo);
    // Lets the window repaint during a long list; its handlers can therefore run between two
    // lines.
    QCoreApplication::processEvents();
}

QString CopiaTexto(const QString& texto) { return texto; }

QString LimpiaNombreArchivo(const QString& texto)
{
    // The point is replaced too, so an extension must be added after the cleaning: "a.bmp" would
    // come out as "a_bmp". Different texts can meet in one name, as "a b" and "a_b" do.
    QString t = Utilidades::NormalizaTexto(texto.trimmed());
    for (const QChar c : {u'/', u' ', u',', u'.', u'%', u'&', u'@'})
        t.replace(c, QLatin1Char('_'));
    return t;
}

QString ObtieneNombreArchivo(const QString& texto) { return LimpiaNombreArchivo(texto); }

SWFTPc::ResultadoFTP SubeMiniaturas(const QStringList& archivos, bool& ok)
{
    return sube(Clase::Miniaturas, archivos, ok);
}

SWFTPc::ResultadoFTP SubeMiniaturasArticulos(const QStringList& archivos, bool& ok)
{
    return sube(Clase::MiniaturasArticulos, archivos, ok);
}

SWFTPc::ResultadoFTP SubeImagenesRubros(const QStringList& archivos, bool& ok)
{
    return sube(Clase::Rubros, archivos, ok);
}

}  // namespace QOLMySQL
