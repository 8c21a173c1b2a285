/*
 * Converts search masks to and from fixed-width records, and reads, searches and appends them in a
 * file. aRegistro and deRegistro are a pair and must agree on the order and widths of the fields.
 * lee wraps leeExistente and turns its errors into an empty result, so busca, which relies on lee,
 * reports an unreadable file as not found. CreaMascarasConsultas passes the default set to agrega
 * one record at a time, using the path held in the shared gConsulta object.
 */
#include "lookup/mascaras.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

#include "platform/archivoseguro.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"

namespace {
// The width counts bytes after encoding. Windows-1252 uses one byte per character, so the cut
// cannot split one; a 9-letter title in 100 bytes gets 91 blanks.
QByteArray campo(const QString& text, int width)
{
    QByteArray b = Cp1252::encode(text).left(width);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}
// Takes off the padding at the end only; leading blanks belong to the text.
QString texto(const QByteArray& b)
{
    QString s = Cp1252::decode(b);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}
}  // namespace

QByteArray MascaraConsulta::aRegistro() const
{
    QByteArray b;
    b.reserve(kLargo);
    b += campo(Titulo, kTitulo);
    b += campo(Tabla, kTabla);
    b += campo(Campos, kCampos);
    b += campo(Filtro, kFiltro);
    b += "\r\n";
    return b;
}

// The fields start at bytes 0, 100, 200 and 700. The closing CR LF at 1200 is not checked.
MascaraConsulta MascaraConsulta::deRegistro(const QByteArray& r)
{
    MascaraConsulta m;
    m.Titulo = texto(r.mid(0, kTitulo));
    m.Tabla = texto(r.mid(kTitulo, kTabla));
    m.Campos = texto(r.mid(kTitulo + kTabla, kCampos));
    m.Filtro = texto(r.mid(kTitulo + kTabla + kCampos, kFiltro));
    return m;
}

QString MascaraConsulta::tablaLimpia() const
{
    QString t = Tabla;
    // This comes before the trim because blanks followed by such bytes are not yet at the end of
    // the text.
    t.remove(QChar(0)).remove(QChar(0xFF));
    return t.trimmed();
}

namespace Mascaras {

namespace {
// Records are numbered with the suite's 16-bit integers.
constexpr int kMaximoRegistros = 32767;
}  // namespace

QString archivo(const QString& ruta)
{
    const QFileInfo fi(ruta);
    return ruta.isEmpty() ? ruta : Sistema::BuscaArchivo(fi.path(), fi.fileName());
}

std::vector<MascaraConsulta> leeExistente(const QString& ruta)
{
    std::vector<MascaraConsulta> out;
    const QString nombre = archivo(ruta);
    if (nombre.isEmpty() || !QFileInfo::exists(nombre))
        return out;
    // A regular file of at most the records the suite can number; a FIFO, a
    // device or a huge file in its place is refused with the reason.
    QByteArray bytes;
    QString error;
    if (!ArchivoSeguro::leeTodo(nombre, &bytes, qint64(kMaximoRegistros) * MascaraConsulta::kLargo, &error))
        throw std::runtime_error(QStringLiteral("No se puede leer el archivo %1: %2").arg(nombre, error).toStdString());
    // Only whole records count: a file of 3000 bytes gives two, and the last 596 bytes are
    // ignored.
    for (qsizetype p = 0; p + MascaraConsulta::kLargo <= bytes.size(); p += MascaraConsulta::kLargo)
        out.push_back(MascaraConsulta::deRegistro(bytes.mid(p, MascaraConsulta::kLargo)));
    return out;
}

std::vector<MascaraConsulta> lee(const QString& ruta)
{
    try {
        return leeExistente(ruta);
    } catch (const std::runtime_error&) {
        return {};
    }
}

// Reads the whole file on each call. `out` may be null when only the presence matters, and it is
// left untouched if nothing matches.
bool busca(const QString& ruta, const QString& tabla, MascaraConsulta* out)
{
    const QString want = tabla.trimmed();
    for (const auto& m : lee(ruta))
        if (m.tablaLimpia().compare(want, Qt::CaseInsensitive) == 0) {
            if (out)
                *out = m;
            return true;
        }
    return false;
}

void agrega(const QString& ruta, const MascaraConsulta& m)
{
    // a regular file only, never through a link; created 0600
    const int fd = ArchivoSeguro::abre(archivo(ruta), O_RDWR | O_CREAT);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        // Once open succeeds, f owns the descriptor and closes it; after a failed open it must be
        // closed here.
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(QStringLiteral("No se puede escribir el archivo %1.").arg(ruta).toStdString());
    }
    // A file of 2500 bytes holds two whole records, so the new one is number 3 and is written at
    // byte 2404, over the 96 stray bytes.
    const qint64 numero = f.size() / MascaraConsulta::kLargo + 1;
    if (numero > kMaximoRegistros)
        throw std::runtime_error("El archivo de mascaras de consulta esta lleno.");
    const QByteArray r = m.aRegistro();
    if (!f.seek((numero - 1) * MascaraConsulta::kLargo) || f.write(r) != r.size())
        throw std::runtime_error(QStringLiteral("No se puede escribir el archivo %1: %2")
                                     .arg(ruta, f.errorString()).toStdString());
}

// Each row gives the title, the table or view, and its columns between bars; the filter stays
// empty.
std::vector<MascaraConsulta> porDefecto()
{
    const char* const d[][3] = {
        {"ARTICULOS", "V_TARMENO", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    std::vector<MascaraConsulta> out;
    for (const auto& r : d)
        out.push_back({QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]), QString()});
    return out;
}

}  // namespace Mascaras

namespace ModGlobal {

Lib_ClsCons3& gConsulta()
{
    // Built on the first call and shared by all callers from then on.
    static Lib_ClsCons3 c;
    return c;
}

// Appends without looking at what the file already holds. If a write throws, the records written
// before it remain.
void CreaMascarasConsultas()
{
    const QString ruta = gConsulta().gRutaMascaraConsultas;
    for (const auto& m : Mascaras::porDefecto())
        Mascaras::agrega(ruta, m);
}

}  // namespace ModGlobal
