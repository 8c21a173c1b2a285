/*
 * Reads, searches and appends the fixed-width records that tie a station to its kitchen printers.
 * A record is held as an array of full-width texts indexed by Campo, and the width table governs
 * both cutting bytes into fields and padding them back. BuscaComandera is the common search: the
 * print path calls it to fill the shared gComandera, and the set-up path calls it to avoid adding
 * a second record for the same printer.
 */
#include "printing/kitchen/comanderas.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "platform/archivoseguro.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace {
// Thousands of stations and printers fit in a megabyte.
constexpr qint64 kLimiteComanderas = 4 * 1024 * 1024;
}  // namespace

// In the order of Campo. The widths must add up to Largo (910), because the search steps through
// the file by Largo while aBytes writes the sum of the widths.
const std::array<int, RegistroComandera::Cantidad> RegistroComandera::Anchos = {
    254, 150, 5, 2, 1, 150, 1, 150, 1, 1, 1, 150, 1, 20, 20, 1, 2,
};

// The sum of the widths before the field: Puerto starts at 254 + 150 = 404.
int RegistroComandera::desplazamiento(Campo c)
{
    int d = 0;
    for (int i = 0; i < c; ++i)
        d += Anchos[i];
    return d;
}

RegistroComandera RegistroComandera::desdeBytes(const QByteArray& bytes)
{
    RegistroComandera r;
    // Decoding first and cutting afterwards is sound only because Windows-1252 has one character
    // per byte, so the byte widths are also character widths.
    const QString texto = Cp1252::decode(bytes.left(Largo));
    int d = 0;
    for (int i = 0; i < Cantidad; ++i) {
        r.campos[i] = texto.mid(d, Anchos[i]);
        d += Anchos[i];
    }
    return r;
}

QByteArray RegistroComandera::aBytes() const
{
    QByteArray r;
    // The last argument makes longer text be cut, not just shorter text filled: a 160-character
    // printer name is stored as 150. Without it one long field would shift every field and record
    // after it.
    for (int i = 0; i < Cantidad; ++i)
        r += Cp1252::encode(campos[i].leftJustified(Anchos[i], u' ', true));
    return r;
}

QString RegistroComandera::texto(Campo c) const { return Utilidades::TextoDeFijo(campos[c]); }

QString RegistroComandera::limpio(Campo c) const { return texto(c).trimmed(); }

bool RegistroComandera::marca(Campo c) const { return texto(c).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

bool BuscaComandera(const QString& archivo, const QString& estacion, const QString& impresora,
                    RegistroComandera& registro)
{
    QFileInfo fi(archivo);
    // exists() follows links, so a link to a missing target also looks absent; the second test
    // keeps it out of this branch. O_EXCL makes the creation fail if the file has appeared in the
    // meantime.
    if (!fi.exists() && !fi.isSymLink()) {
        // The suite's random-access open leaves an empty file behind.
        const int fd = ArchivoSeguro::abre(archivo, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // A regular file of a reasonable size only: a FIFO at the name would
    // block the print, a huge file fill the memory.
    QByteArray datos;
    if (!ArchivoSeguro::leeTodo(archivo, &datos, kLimiteComanderas))
        return false;
    const QString pedida = impresora.trimmed();
    // Whole division drops an incomplete tail: 1830 bytes give 2 records and the last 10 bytes are
    // not looked at.
    const qsizetype registros = datos.size() / RegistroComandera::Largo;
    for (qsizetype n = 0; n < registros; ++n) {
        // The caller's record is overwritten on each turn, so after a miss it may hold another
        // station's data.
        registro = RegistroComandera::desdeBytes(datos.mid(n * RegistroComandera::Largo, RegistroComandera::Largo));
        if (registro.texto(RegistroComandera::Estacion).compare(estacion, Qt::CaseInsensitive) != 0)
            continue;
        const QString nombre = registro.limpio(RegistroComandera::Impresora);
        if (nombre.isEmpty())
            continue;
        if (pedida.isEmpty() || nombre.compare(pedida, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace ModGlobal {

QString ClaveEstacionComandera()
{
    return (Sistema::NombrePC() + QLatin1Char('|') + Sistema::UsuarioWindows()).trimmed();
}

bool AgregaComanderaEstacion(const QString& impresora, const QString& puerto)
{
    const QString archivo = QDir(Sistema::CarpetaPrograma()).filePath(QStringLiteral("Comanderas.cfg"));
    RegistroComandera r;
    // This search also creates the file when it is missing.
    if (BuscaComandera(archivo, ClaveEstacionComandera(), impresora, r))
        return true;
    // A failed search can leave the last record read in `r`; starting from a blank one keeps its
    // fields out of the new record.
    r = RegistroComandera();
    r.campos[RegistroComandera::Estacion] = ClaveEstacionComandera();
    r.campos[RegistroComandera::Impresora] = impresora;
    r.campos[RegistroComandera::Puerto] = puerto;
    for (auto c : {RegistroComandera::ImprimeNombre, RegistroComandera::ImprimeDomicilio,
                   RegistroComandera::ImprimeComprobante, RegistroComandera::ImprimeCliente,
                   RegistroComandera::ImprimePie})
        r.campos[c] = QStringLiteral("S");
    r.campos[RegistroComandera::Pie] = QStringLiteral("Gracias por su visita");
    r.campos[RegistroComandera::PrecioAparte] = QStringLiteral("S");   // the whole description on its line
    // O_APPEND puts the record after the existing ones without touching them.
    const int fd = ArchivoSeguro::abre(archivo, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0)
        return false;
    const QByteArray bytes = r.aBytes();
    // A write of fewer bytes than the whole record counts as a failure too.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

void EstacionConComandera(bool& encontrada, const QString& impresora)
{
    const QString archivo = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("Comanderas.cfg"));
    // gComandera may change even when nothing is found, so callers must look at the flag before
    // using it. The flag is not cleared here either and has to start as false.
    if (BuscaComandera(archivo, ClaveEstacionComandera(), impresora, gComandera))
        encontrada = true;
}

}  // namespace ModGlobal
