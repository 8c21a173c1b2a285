#pragma once
// The consult panel of the variants grid without its window: the values a
// sex, size or colour cell may take from a typed text, the search of items
// that resemble the parent, and where items passed from it go in the grid.

#include <QList>
#include <QString>
#include <QStringList>

#include "variants/listasexos.h"

class GrillaTexto;

namespace ConsultaVariantes {

// A size word ("XS" ... "XXXL", any case) or a number.
bool esPalabraTalle(const QString& palabra);

// The likeness conditions of a parent description: one " AND DESCRIPCION
// LIKE" for each word that is not a size word or a number; the whole
// description when no word is left.  Words are taken literally.
QString armaFiltroSimilares(const QString& descripcionPadre);

// The search of items: IDARTICULO, DESCRIPCION and CODIGOBARRA of the
// items (other than the parent) that resemble it, or whose code,
// description or barcode holds the typed text (taken literally), by
// description and code.
QString sentenciaSimilares(const QString& padre, const QString& descripcionPadre, const QString& texto);
// The same with the description first and the code second, as the code
// box's searcher reads its rows (barcode third).
QString sentenciaBuscador(const QString& padre, const QString& descripcionPadre, const QString& texto);

// The entries a catalogue cell's panel lists for a typed text: column 4
// the sex (side) entries whose text or key holds the text's letter
// (`traduceSexo`), columns 5 and 6 the size or colour entries that hold
// the text; every entry for a blank text; texts trimmed, in list order.
QStringList valoresCatalogo(int columna, const QList<EntradaSexo>& sexos, const QStringList& talles,
                            const QStringList& colores, const QString& texto);

// True when a data row holds the code in column 2 (trimmed, any case).
bool existeEnGrilla(const GrillaTexto& g, const QString& codigo);
// The first data row whose code is blank; a row appended when none is.
int filaLibre(GrillaTexto& g);

}  // namespace ConsultaVariantes
