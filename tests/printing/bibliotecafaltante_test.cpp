// A library opened on first use that is missing or broken: the feature says
// so in Spanish and the program goes on (no abort).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "testsupport.h"

#include "platform/bibliotecadiferida.h"
#include "platform/clientehttp.h"
#include "printing/vouchers/generadorqr.h"
#include "ui/modexportarexcel.h"

namespace {

using namespace ModGlobal;

// A grid of one header row.
class UnaFila final : public GrillaExportable {
public:
    int Rows() const override { return 1; }
    int Cols() const override { return 1; }
    int ColWidth(int) const override { return 1500; }
    QString TextMatrix(int, int) const override { return QStringLiteral("Codigo"); }
};

QString archivoRoto()
{
    const QString ruta = QDir(testsupport::scratchDir(QStringLiteral("rota"))).filePath(QStringLiteral("rota.so"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write("no es una biblioteca");
    return ruta;
}

TEST(BibliotecaFaltante, CadaFuncionDiceQueFaltaYElProgramaSigue)
{
    const QByteArray rota = archivoRoto().toLocal8Bit();
    const struct {
        const char* caso;
        const char* biblioteca;
        const char* sustituto;  // missing file, a file that is no library, a library without the functions
        std::function<QString()> usa;
        const char* mensaje;
    } casos[] = {
        {"QR sin biblioteca", "libqrencode.so.4", "libqrencode-no-instalada.so.4",
         [] {
             GeneradorQR g;
             const QString archivo = g.crearArchivo();
             QVariant v[13] = {1, "2024-03-05", "1", "1", "1", "1", "100", "PES", 1, 80, "1", "A", ""};
             const QString r =
                 g.GenerarImagen(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]);
             QFile::remove(archivo);
             return r;
         },
         "No está instalada la biblioteca libqrencode: no se puede generar el código QR"},
        {"QR con un archivo que no es biblioteca", "libqrencode.so.4", rota.constData(),
         [] { return GeneradorQR::FaltaBiblioteca(); },
         "No está instalada la biblioteca libqrencode: no se puede generar el código QR"},
        {"Excel con otra biblioteca", "libxlsxwriter.so.4", "libz.so.1",
         [] {
             ModExportarExcel::ExportaExcelHFlexGrid(UnaFila(), true, QString(), QString(), -1);
             return QString();
         },
         "No está instalada la biblioteca libxlsxwriter: no se puede exportar a Excel"},
        {"servicio sin libcurl", "libcurl.so.4", "libcurl-no-instalada.so.4",
         [] { return ClienteHttp::Obtiene(QStringLiteral("http://127.0.0.1:1/")).error; },
         "No está instalada la biblioteca libcurl: no se puede consultar el servicio"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::op().clear();
        BibliotecaDiferida::sustituye(c.biblioteca, c.sustituto);
        const QString devuelto = c.usa();
        BibliotecaDiferida::sustituye(c.biblioteca, nullptr);
        const auto mensajes = testsupport::op().messages();
        // Told once, either as a message to the operator or as the error the caller shows.
        if (mensajes.empty())
            EXPECT_EQ(devuelto, QString::fromUtf8(c.mensaje));
        else {
            EXPECT_EQ(mensajes, std::vector<QString>{QString::fromUtf8(c.mensaje)});
            EXPECT_TRUE(devuelto.isEmpty()) << "nothing is produced without the library";
        }
        EXPECT_TRUE(testsupport::op().prompts().size() <= 1u) << "no workbook opened";
    }
    // With the real libraries back everything works again.
    EXPECT_TRUE(GeneradorQR::FaltaBiblioteca().isEmpty());
    EXPECT_TRUE(BibliotecaDiferida::FaltaCurl(QStringLiteral("x")).isEmpty());
    testsupport::op().clear();
}

}  // namespace
