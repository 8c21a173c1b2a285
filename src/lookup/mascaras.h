#pragma once
// The search-mask file "consultas.vlx": fixed 1202-byte records, one per
// table or view, naming the columns a look-up of that table shows.

#include <QString>
#include <stdexcept>
#include <vector>

#include "lookup/lib_clscons3.h"

struct MascaraConsulta {
    static constexpr int kTitulo = 100, kTabla = 100, kCampos = 500, kFiltro = 500;
    static constexpr int kLargo = kTitulo + kTabla + kCampos + kFiltro + 2;   // 1202

    QString Titulo, Tabla, Campos, Filtro;

    // The record as stored: Windows-1252, each field blank-padded or cut to
    // its width, then CR LF.
    QByteArray aRegistro() const;
    static MascaraConsulta deRegistro(const QByteArray& bytes);
    // Tabla as readers compare it: bytes 0 and 255 removed, blanks trimmed.
    QString tablaLimpia() const;
};


namespace Mascaras {
// The file as it is on disk: its name is matched without regard to case.
QString archivo(const QString& ruta);
// Every record of the file, in order (empty when the file is missing or
// cannot be read).
std::vector<MascaraConsulta> lee(const QString& ruta);
// The same, but a file that is there and cannot be read throws
// std::runtime_error with a Spanish message.
std::vector<MascaraConsulta> leeExistente(const QString& ruta);
// The first record of `tabla` (compared trimmed, without regard to case).
bool busca(const QString& ruta, const QString& tabla, MascaraConsulta* out);
// Appends a record at number (length / 1202) + 1, overwriting a partial
// record at the end.  Throws std::runtime_error when the file cannot be written.
void agrega(const QString& ruta, const MascaraConsulta& m);
// The eleven default records.
std::vector<MascaraConsulta> porDefecto();
}  // namespace Mascaras

namespace ModGlobal {
Lib_ClsCons3& gConsulta();
// Writes the default records into the file named by gConsulta(); an error
// (a path that cannot be written) reaches the caller as std::runtime_error.
void CreaMascarasConsultas();
}  // namespace ModGlobal
