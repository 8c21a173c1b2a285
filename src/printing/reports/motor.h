#pragma once
// The report engine of the program: the operations the voucher printing
// calls (formulas, destination, printer, run of a report file) on layouts
// that are data files named like the suite's report files.  Every run
// renders its pages once to a PDF in the temporary folder, then shows them
// (preview through the operator), prints them or hands them to the mail
// program.
//
// A failure of a run (a missing or unreadable file, a selection formula or
// sort field that cannot be read, a database error) is thrown to the
// caller's error trap.

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/cacheporsello.h"

class QPagedPaintDevice;

namespace Informes {

struct Campo;
struct Corrida;
struct Disenio;
struct Paginas;

class MotorReportes {
public:
    MotorReportes();
    ~MotorReportes();

    // The formula assignments of the next runs ("Name = 'value'").  The
    // second argument is accepted as the suite passes it.
    void Formulas(const QStringList& lista, int16_t opcion = 0);

    int16_t DestinoVentana() const { return 0; }
    int16_t DestinoImpresora() const { return 1; }
    int16_t DestinoCorreo() const { return 2; }
    int16_t Destino = 0;

    // The document's name in the preview's caption, the PDF and the print
    // queue ("FC 0001-00000001 A"); empty: the report file's name.
    QString Titulo;
    QString Impresora;              // device name of the printer
    QString DispositivoImpresora;   // kept as given
    QString PuertoImpresora;        // kept as given
    int16_t OpcionVentana = 0;      // kept as given
    int16_t OpcionNumerica = 0;     // kept as given

    // Runs one report file: sort fields "+{T.C}"/"-{T.C}", the selection
    // formula, the connection text (accepted; reads go through the
    // program's database), formula values 1 to 5 (null = missing) and the
    // names of up to three sub-reports printed after the report over the
    // same selection.
    void ImprimeReporte(const QString& archivo, const QStringList& camposOrden, const QString& seleccion,
                        const QString& conexion, const QString& formula1 = QString(),
                        const QString& formula2 = QString(), const QString& formula3 = QString(),
                        const QString& formula4 = QString(), const QString& formula5 = QString(),
                        const QString& subReporte1 = QString(), const QString& subReporte2 = QString(),
                        const QString& subReporte3 = QString());

    // The PDF of the last run ("" before the first).  It is deleted by the
    // next run and with the engine, unless it went to the mail program.
    QString UltimoPdf() const { return ultimoPdf_; }
    // The SELECT statement of the last run (for the benchmark and tests).
    QString UltimaSentencia() const { return ultimaSentencia_; }

    // The file a report name stands for: a path as given (backslashes
    // converted), or a bare name in the report folder found without regard
    // to case.
    static QString RutaArchivo(const QString& archivo);

    // Reads the rows of a layout for a selection (no rendering): the number
    // of rows.  The statement is left in UltimaSentencia.
    int LeeFilas(const QString& archivo, const QStringList& camposOrden, const QString& seleccion);
    // The pages of a report for the pages of `dev` (its rows read and laid
    // out, every element's text made), not painted: what a run paints with
    // Informes::Pinta.
    std::vector<Paginas> Compone(const QString& archivo, const QStringList& camposOrden, const QString& seleccion,
                                 QPagedPaintDevice& dev);

private:
    void carga(Corrida& c, const QString& archivo, const QStringList& camposOrden, const QString& seleccion);
    std::vector<std::unique_ptr<Corrida>> cargaCorridas(const QString& archivo, const QStringList& camposOrden,
                                                        const QString& seleccion,
                                                        const QHash<QString, QString>& formulas,
                                                        std::initializer_list<const QString*> subReportes);
    static std::vector<Paginas> compone(const std::vector<std::unique_ptr<Corrida>>& corridas, QPagedPaintDevice& dev);
    QStringList formulas_;
    QString ultimoPdf_;
    bool conservarPdf_ = false;
    void borraPdfAnterior();
    QString ultimaSentencia_;
    // The layouts read, by file: the text they were read from, and the
    // file's seal when it was read (none when too recent to be trusted).
    struct Leido {
        QByteArray texto;
        std::shared_ptr<const Disenio> disenio;
        std::vector<Campo> campos;   // every field it prints, once
    };
    // by the file's path, while the file keeps its seal
    ArchivoSeguro::CachePorSello<Leido> disenios_;
    // The layout of a report file read from the file (parsed again only
    // when its text changed).
    Leido& lee(const QString& ruta, const QString& archivo);
};

}  // namespace Informes

namespace ModGlobal {
// The program-wide report engine, created on first use.
Informes::MotorReportes& gReportes();
void liberaReportes();
}  // namespace ModGlobal
