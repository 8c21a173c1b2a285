#pragma once
// Item look-up statements built from the search masks, with deposit, stock
// and reorder point read from the indexed stock view.

#include <QString>

namespace ModGlobal {

// The select list and search column of `tabla` from the search-mask file
// (comma-separated, "STK_TARMENO." / "V_TARMENO." prefixes for the item
// tables); "*" and an empty search column when no record applies.  A
// request for "STK_TARMENO" may take the "V_TARMENO" record and then gets
// the stock columns appended.  A file that is there and cannot be read
// throws std::runtime_error.
void LeeCamposMascara(const QString& tabla, QString& Campos, QString& CampoBusqueda);
// The same over a given file (the start-up names the real one).
void LeeCamposMascara(const QString& ruta, const QString& tabla, QString& Campos, QString& CampoBusqueda);

// Appends the masks and column widths of the two cattle-batch views when
// `tabla` is one of them; any error leaves silently.
void CreaMascarasTropa(const QString& tabla);
void CreaMascarasTropa(const QString& ruta, const QString& tabla);

QString DuplicaApostrofes(const QString& texto);
// The connection options a statement over the indexed stock view needs.
QString OpcionesVistaIndexada();
bool UsaConsultaStock(const QString& tabla, const QString& campos);
QString ArmaColumnasStock(const QString& campos);
QString QuitaFiltroDeposito(const QString& filtro);
QString FiltroDepositoStock(const QString& filtro);
QString AliasTablaArticulos(const QString& texto);
// The LIKE pattern of an operator's search text: apostrophes doubled and
// wildcards taken literally; anywhere: blanks match anything and the text
// may stand anywhere, otherwise it stands at the start.
QString PatronLike(const QString& texto, bool enCualquierParte);
QString ArmaConsultaStock(long top, const QString& campos, const QString& join, const QString& campoBusqueda,
                          const QString& texto, const QString& filtro, bool enCualquierParte);

}  // namespace ModGlobal
