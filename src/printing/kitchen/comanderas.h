#pragma once
// The kitchen printers of the stations: "Comanderas.cfg" in the station
// folder holds one fixed 910-byte record per station and printer (written
// by the suite's set-up tool; this program only reads it).  A record says
// on which serial port the printer hangs and what its order tickets show
// above and below the items.

#include <QByteArray>
#include <QString>
#include <array>

struct RegistroComandera {
    enum Campo {
        Estacion,            // computer name + "|" + user name
        Impresora,           // printer name; a record without one is never used
        Puerto,              // "COM" + port number
        Reservado1,
        ImprimeNombre,       // flag: business name line, double width
        Nombre,              // blank: configuration "NOMBRE"
        ImprimeDomicilio,    // flag: address line
        Domicilio,           // blank: configuration street, number, locality
        ImprimeComprobante,  // flag: voucher type and number
        ImprimeCliente,      // flag: customer name
        ImprimePie,          // flag: footer (tickets with prices only)
        Pie,
        Reservado2,
        Reservado3,
        Reservado4,
        PrecioAparte,        // flag: quantity and price on a line of their own
        Reservado5,
        Cantidad
    };
    static constexpr int Largo = 910;
    static const std::array<int, Cantidad> Anchos;

    // The fields as stored, each its full width.
    std::array<QString, Cantidad> campos;

    // One record from its 910 bytes (Windows-1252); a shorter block leaves
    // the missing fields short.
    static RegistroComandera desdeBytes(const QByteArray& bytes);
    static int desplazamiento(Campo c);

    // The field without its filler (trailing blanks and NULs).
    QString texto(Campo c) const;
    // texto() trimmed on both sides.
    QString limpio(Campo c) const;
    // A flag is on for "S" or "s".
    bool marca(Campo c) const;
    // The field exactly as stored (the port error shows it so).
    const QString& crudo(Campo c) const { return campos[c]; }
    // The record's 910 bytes, each field blank-filled to its width.
    QByteArray aBytes() const;
};

// Searches `archivo` for the first record of `estacion` (compared without
// regard to case) that names a printer and, when `impresora` is not blank,
// that printer (trimmed, without regard to case).  True and the record in
// `registro` when found; otherwise `registro` holds the last record read.
// A missing file is created empty; a file that cannot be read holds no
// records.  Bytes after the last whole record are ignored.
bool BuscaComandera(const QString& archivo, const QString& estacion, const QString& impresora,
                    RegistroComandera& registro);

namespace ModGlobal {

// The record of the last search.
inline RegistroComandera gComandera;

// The key of this station: computer name, "|" and user name, trimmed.
QString ClaveEstacionComandera();

// Adds to the station folder's Comanderas.cfg a record of this station for
// the printer `impresora` on port `puerto` ("COM1"), with its business name,
// address, voucher and customer lines, unless the station already has one
// for that printer.  False when the file cannot be written.
bool AgregaComanderaEstacion(const QString& impresora, const QString& puerto);

// Searches the station folder's Comanderas.cfg for this station's record of
// `impresora` (any printer when blank) into gComandera.  Sets `encontrada`
// when found and never clears it.
void EstacionConComandera(bool& encontrada, const QString& impresora);

}  // namespace ModGlobal
