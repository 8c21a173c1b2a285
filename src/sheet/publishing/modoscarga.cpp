/*
 * Turns the program's additional parameter into a catalogue number and a set of mode flags by
 * searching the text for markers. Lee fills the whole structure, while EsDesatendido answers a
 * single question from the bare text. Both use the same search, so a marker counts for one exactly
 * when it counts for the other.
 */
#include "sheet/publishing/modoscarga.h"

namespace {

const QString kModoCatalogo = QStringLiteral("|ModoCatalogo");
const QString kAutomatico = QStringLiteral("|AUTOMATICO");
const QString kEsDesdeCatalogo = QStringLiteral("|EsDesdeCatalogo");
const QString kModoLista = QStringLiteral("|ModoLista");
const QString kTablas = QStringLiteral("|Tablas");

// The bar belongs to the marker: "AUTOMATICO" without it is ordinary text.
bool tiene(const QString& p, const QString& marca) { return p.contains(marca, Qt::CaseInsensitive); }

// The trimmed text in front of the first occurrence of `marca`.
QString antesDe(const QString& p, const QString& marca)
{
    const qsizetype i = p.indexOf(marca, 0, Qt::CaseInsensitive);
    return (i < 0 ? p : p.left(i)).trimmed();
}

}  // namespace

ModosCarga ModosCarga::Lee(const QString& parametro, const QString& catalogo)
{
    ModosCarga m;
    m.catalogo = catalogo;
    const QString& p = parametro;
    m.modoCatalogo = tiene(p, kModoCatalogo);
    m.tablas = tiene(p, kTablas);
    if (!catalogo.isEmpty())
        return m;
    const QString barra = QStringLiteral("|");
    // "12|automatico|Tablas" gives catalogue "12" with automatico and tablas both set.
    if (tiene(p, kAutomatico)) {
        m.catalogo = antesDe(p, kAutomatico);
        m.automatico = true;
    } else if (tiene(p, kEsDesdeCatalogo)) {
        // Cut at the first bar, not at this marker, because another may come earlier:
        // "15|ModoCatalogo|EsDesdeCatalogo" gives "15".
        m.catalogo = antesDe(p, barra);
        m.esDesdeCatalogo = true;
        m.modoCatalogo = true;
    } else if (tiene(p, kModoLista)) {
        m.catalogo = antesDe(p, barra);
        m.modoLista = true;
    } else if (!p.trimmed().isEmpty()) {
        m.catalogo = antesDe(p, barra);
    } else {
        m.catalogo = QStringLiteral("0");
    }
    return m;
}

// Agrees with desatendido() when Lee was given an empty catalogue; with one already set, Lee
// leaves automatico off.
bool ModosCarga::EsDesatendido(const QString& parametro)
{
    return tiene(parametro, kAutomatico) || tiene(parametro, kTablas);
}
