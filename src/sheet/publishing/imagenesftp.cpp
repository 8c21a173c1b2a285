/*
 * Uploads the pictures of a list of item codes over one FTP session and counts the outcome.
 * Publica takes a code list such as ArticulosCatalogo returns and a login such as
 * CuentaFtpImagenes reads. It walks the codes twice, first to count the items that have a picture
 * and then to send them, and both passes build the file name with the same two helpers so that
 * they look for the same files. Resumen turns the counters into the closing text.
 */
#include "sheet/publishing/imagenesftp.h"

#include "core/modglobal_archivos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "media/ftp/cftp.h"
#include "platform/ajustes.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"

namespace ImagenesFtp {

namespace {

const QString kBmp = QStringLiteral(".bmp");
const QString kJpg = QStringLiteral(".jpg");

// The file name of an item's pictures: its code without the blanks around
// it, kept inside the picture folder.
QString nombre(const QString& codigo) { return RutaImagen::NombreEnCarpeta(codigo.trimmed()); }

// The extension of the item's main picture (".bmp" before ".jpg"), "" when
// it has none.
QString principal(const QString& carpeta, const QString& nombre)
{
    // With an empty folder the path would shrink to a bare file name, so it counts as having no
    // picture.
    if (carpeta.isEmpty())
        return QString();
    if (ModGlobal::ExisteArchivo(carpeta + nombre + kBmp))
        return kBmp;
    if (ModGlobal::ExisteArchivo(carpeta + nombre + kJpg))
        return kJpg;
    return QString();
}

// Hides the progress window however the run ends.
struct Oculta {
    Progreso& p;
    ~Oculta() { p.Oculta(); }
};

}  // namespace

// Nothing is checked here: a missing server or user comes back as an empty text, and the port
// stays text because OpenConnection is given it in that form.
Cuenta CuentaFtpImagenes()
{
    const QString s = QStringLiteral("ImagenesFTP");
    Cuenta c;
    c.servidor = Ajustes::Lee(s, QStringLiteral("Servidor"), QString());
    c.usuario = Ajustes::Lee(s, QStringLiteral("Usuario"), QString());
    c.clave = Ajustes::LeeSecreto(s, QStringLiteral("Clave"), QStringLiteral("59307364"));
    c.puerto = Ajustes::Lee(s, QStringLiteral("Puerto"), QStringLiteral("21"));
    return c;
}

std::optional<QStringList> ArticulosCatalogo(double catalogo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT DISTINCT IDARTICULO FROM CATALOGOS_DETALLE WHERE idcatalogo = ")
                                        + DB_Dll::SQLValue(catalogo, QStringLiteral("@"))
                                        + QStringLiteral(" ORDER BY IDARTICULO"),
                                    rs);
    // Keeps a failed query apart from a catalogue without items, which gives an empty list.
    if (!rs.isOpen())
        return std::nullopt;
    QStringList codigos;
    for (; !rs.EOF_(); rs.MoveNext())
        codigos << Utilidades::ValorCampoTexto(rs.Fields(0).Value());
    rs.Close();
    return codigos;
}

// Account "0012" and base "norte" give "/Clientes/0012/norte/imagenes"; there is no separator at
// the end, so Publica adds "/thumbs4" with its own.
QString CarpetaRemota(const QString& cuenta, const QString& base)
{
    return QStringLiteral("/Clientes/") + cuenta + QLatin1Char('/') + base + QStringLiteral("/imagenes");
}

int Porcentaje(int actual, int total)
{
    // An empty total gives 0 instead of a division by zero.
    if (total <= 0)
        return 0;
    // Worked out in 64 bits, since an int times 100 overflows above 21,474,836.
    const qint64 n = qint64(actual) * 100;
    qint64 q = n / total;
    // Twice the remainder is compared with the total to round without fractions. 2 of 3 is 66
    // remainder 2, and 4 > 3 gives 67; 1 of 8 is an exact half over 12, which stays, while 3 of 8
    // is a half over 37, which goes up to 38.
    const qint64 r2 = (n % total) * 2;
    if (r2 > total || (r2 == total && q % 2 != 0))
        ++q;
    return int(q);
}

QString Resumen(const Resultado& r)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Publicacion de imagenes finalizada.") + crlf + QStringLiteral("Articulos en el catalogo: ")
         + QString::number(r.articulos) + crlf + QStringLiteral("Imagenes subidas OK: ") + QString::number(r.subidas)
         + crlf + QStringLiteral("Sin imagen local: ") + QString::number(r.sinImagen) + crlf
         + QStringLiteral("Con error al subir: ") + QString::number(r.errores);
}

Resultado Publicacion::Publica(const QStringList& codigos, const QString& carpeta, const QString& cuenta,
                               const QString& base, const Cuenta& servidor)
{
    Resultado r;
    const QString remota = CarpetaRemota(cuenta, base);
    const QString remotaMiniaturas = remota + QStringLiteral("/thumbs4");

    Oculta oculta{progreso_};
    progreso_.Lineas(QStringLiteral("Conectando al FTP..."), QString());
    progreso_.Muestra();

    ftp_.SetModePassive();
    ftp_.SetTransferBinary();
    if (!ftp_.OpenConnection(servidor.servidor, servidor.usuario, servidor.clave, servidor.puerto)) {
        r.fin = Resultado::SinConexion;
        return r;
    }
    // The remote folder is made before the pictures are counted, so it is asked for even when the
    // run then ends with SinImagenes.
    ftp_.FtpCreaArbolDirectorios(remota);
    progreso_.Lineas(QStringLiteral("Conexion exitosa"), QString());
    progreso_.Barra(0);

    progreso_.Lineas(QStringLiteral("Contando articulos, por favor espere..."), QString());
    // This pass exists for conImagen, the total that the captions and the bar need before the
    // first upload.
    for (const QString& codigo : codigos) {
        ++r.articulos;
        if (!principal(carpeta, nombre(codigo)).isEmpty())
            ++r.conImagen;
    }
    if (r.conImagen == 0) {
        ftp_.CloseConnection();
        r.fin = Resultado::SinImagenes;
        return r;
    }

    // The counting pass has already counted the items; without the reset each would count twice.
    // conImagen keeps its value as the total.
    r.articulos = 0;
    int actual = 0;
    for (const QString& codigo : codigos) {
        ++r.articulos;
        const QString n = nombre(codigo);
        // Looked up again rather than remembered, so a picture deleted since the count goes to
        // sinImagen instead of failing as an upload.
        const QString extension = principal(carpeta, n);
        if (extension.isEmpty()) {
            ++r.sinImagen;
            continue;
        }
        // Counts attempts, not successes, so the bar moves on after a failed upload too.
        ++actual;
        progreso_.Lineas(QStringLiteral("Subiendo ") + QString::number(actual) + QStringLiteral(" de ")
                             + QString::number(r.conImagen),
                         n + extension);
        progreso_.Barra(Porcentaje(actual, r.conImagen));

        // Set again for each item because the previous one may have left the session in the
        // thumbnail folder.
        ftp_.SetFTPDirectory(remota);
        QString local = carpeta + n + extension;
        QString destino = n + extension;
        if (!ftp_.FTPUploadFile(local, destino)) {
            ++r.errores;
            continue;
        }
        ++r.subidas;
        QString miniatura = carpeta + QStringLiteral("thumbs4/") + n + kBmp;
        // The thumbnail is optional and its upload touches no counter: subidas and errores speak
        // of main pictures alone.
        if (ModGlobal::ExisteArchivo(miniatura)) {
            ftp_.FtpCreaArbolDirectorios(remotaMiniaturas);
            ftp_.SetFTPDirectory(remotaMiniaturas);
            QString destinoMiniatura = n + kBmp;
            ftp_.FTPUploadFile(miniatura, destinoMiniatura);
        }
    }
    ftp_.CloseConnection();
    r.fin = Resultado::Terminado;
    return r;
}

}  // namespace ImagenesFtp
