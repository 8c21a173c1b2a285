/*
 * Builds the rows of a generation in a text grid. Codes are read for the ticked names and combined
 * into one row per sex, size and colour, and the children already stored for the parent are then
 * appended. The grid is the only state the two append steps share: agregaGuardados leaves out a
 * stored child whose code is already in the code column, so agregaCombinaciones has to run before
 * it. A failed read stops its step at once and returns false, with the grid part filled for the
 * caller to discard.
 */
#include "variants/generacion.h"

#include <QSet>
#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/grilla.h"
#include "variants/catalogotallescolores.h"

using namespace FilasVariantes;

namespace GeneracionVariantes {

// The count is the product of the non-blank entries: 2 sexes, 3 sizes and 2 colours give 12
// combinations, and one empty list gives none. Only names are tested, so a value whose catalogue
// code is empty is still combined.
std::vector<Combinacion> combinaciones(const QString& padre, const QString& descripcionPadre,
                                       const QStringList& sexos, const QList<Valor>& talles,
                                       const QList<Valor>& colores)
{
    std::vector<Combinacion> r;
    for (const QString& sexo : sexos) {
        if (sexo.isEmpty())
            continue;
        for (const Valor& talle : talles) {
            if (talle.nombre.isEmpty())
                continue;
            for (const Valor& color : colores) {
                if (color.nombre.isEmpty())
                    continue;
                r.push_back({CatalogoTallesColores::CodigoVariante(padre, sexo, talle.codigo, color.codigo),
                             CatalogoTallesColores::descripcionHijo(descripcionPadre, sexo, talle.nombre,
                                                                    color.nombre),
                             sexo, talle.nombre, color.nombre});
            }
        }
    }
    return r;
}

void escribeCombinacion(GrillaTexto& g, int fila, const Combinacion& k, const Contexto& c, const DatosHijo* guardado)
{
    // A stored child keeps what it holds (what the operator typed into it
    // on an earlier visit); only what it lacks comes from the combination.
    const auto propio = [guardado](const QString DatosHijo::*campo, const QString& generado) {
        // The member pointer picks which stored field to try. With sexoDefault empty and a
        // combination for "M" the cell gets "M"; with "F" stored it keeps "F".
        return guardado && !(guardado->*campo).isEmpty() ? guardado->*campo : generado;
    };
    // Sex and size are settled before any cell is written because the Procedencia key below must
    // be built from the same values the row shows.
    const QString sexo = propio(&DatosHijo::sexoDefault, k.sexo);
    const QString talle = propio(&DatosHijo::talleDefault, k.talle);
    // The key column is filled for a new child too, so the save treats the row as generated and
    // not as typed by hand.
    g.setTextMatrix(fila, kColClave, k.codigo);
    g.setTextMatrix(fila, kColCodigo, k.codigo);
    g.setTextMatrix(fila, kColWeb, guardado ? leerMostrarWeb(*guardado) : QStringLiteral("NO"));
    // Unlike sex, size and colour, an empty stored description stays empty; the generated one
    // serves new children only.
    g.setTextMatrix(fila, kColDescripcion, guardado ? guardado->descripcion : k.descripcion);
    g.setTextMatrix(fila, kColColor, propio(&DatosHijo::colorDefault, k.color));
    g.setTextMatrix(fila, kColTalle, talle);
    g.setTextMatrix(fila, kColSexo, sexo);
    g.setTextMatrix(fila, kColBarra, guardado ? guardado->codigoBarra : QString());
    g.setTextMatrix(fila, kColProveedor, guardado ? guardado->codigoArtProveedor : QString());
    g.setTextMatrix(fila, kColProcedencia, armaProcedencia(c, sexo, talle));
    g.setTextMatrix(fila, kColSuspendido, QStringLiteral("0"));
}

std::vector<DatosHijo> faltantes(const GrillaTexto& g, std::vector<DatosHijo> guardados)
{
    QSet<QString> vistos;
    // Row 0 holds the headings. A trailing empty row puts "" in the set, which also keeps out a
    // stored child with a blank code.
    for (int f = 1; f < g.Rows(); ++f)
        vistos.insert(g.TextMatrix(f, kColCodigo).trimmed().toCaseFolded());
    std::vector<DatosHijo> r;
    for (DatosHijo& d : guardados)
        if (!vistos.contains(d.idArticulo.trimmed().toCaseFolded()))
            r.push_back(std::move(d));
    // The stable sort leaves codes that compare equal in the order they were read.
    std::stable_sort(r.begin(), r.end(), [](const DatosHijo& a, const DatosHijo& b) {
        return CatalogoTallesColores::comparaTexto(a.idArticulo, b.idArticulo) < 0;
    });
    return r;
}

// The catalogue is held by reference and must outlive this object; the context is its own copy.
Generador::Generador(const CatalogoTallesColores& catalogo, Contexto contexto)
    : catalogo_(catalogo), contexto_(std::move(contexto))
{
}

bool Generador::codigos(bool talle, const QStringList& nombres, QList<Valor>& valores) const
{
    // Clearing first lets a caller reuse one list for sizes and then colours. After a failed read
    // it holds only the values read before the failure.
    valores.clear();
    for (const QString& n : nombres) {
        bool leido = true;
        const QString codigo = talle ? catalogo_.CodigoTalle(n, &leido) : catalogo_.CodigoColor(n, &leido);
        if (!leido)
            return false;
        valores.push_back({n, codigo});
    }
    return true;
}

bool Generador::codigosTalles(const QStringList& nombres, QList<Valor>& valores) const
{
    return codigos(true, nombres, valores);
}

bool Generador::codigosColores(const QStringList& nombres, QList<Valor>& valores) const
{
    return codigos(false, nombres, valores);
}

bool Generador::agregaCombinaciones(GrillaTexto& g, const std::vector<Combinacion>& lista, const Avance& avance) const
{
    for (const Combinacion& k : lista) {
        if (avance)
            avance(k.codigo.trimmed());
        AdoRecordset rs;
        bool leido = true;
        // The lookup takes the code as generated, untrimmed. `existe` false with `leido` true
        // means a new child, while `leido` false means the answer is unknown and the run must
        // stop.
        const bool existe = catalogo_.buscaArticulo(k.codigo, &rs, &leido);
        if (!leido)
            return false;
        const DatosHijo d = existe ? DatosHijo::de(rs) : DatosHijo();
        // The last row is the free one. With a heading and one empty row (Rows 2), the first
        // combination goes into row 1 and the grid grows to 3, ready for the next.
        const int fila = g.Rows() - 1;
        escribeCombinacion(g, fila, k, contexto_, existe ? &d : nullptr);
        g.setRows(g.Rows() + 1);
    }
    return true;
}

bool Generador::agregaGuardados(GrillaTexto& g, const Avance& avance) const
{
    AdoRecordset rs;
    catalogo_.db().AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE ")
                                      + CatalogoTallesColores::armaFiltroHijos(contexto_.padre, contexto_.procedencia),
                                  rs);
    // A recordset that did not open is the failure; one that opens with no rows is a parent
    // without stored children and succeeds.
    if (!rs.isOpen())
        return false;
    std::vector<DatosHijo> guardados;
    for (; !rs.EOF_(); rs.MoveNext()) {
        guardados.push_back(DatosHijo::de(rs));
        if (avance)
            avance(guardados.back().idArticulo);
    }
    // The children are all read and the recordset closed before the grid is compared, since
    // agregaHijo is handed the catalogue while rows are added.
    rs.Close();
    for (const DatosHijo& d : faltantes(g, std::move(guardados)))
        agregaHijo(g, d, contexto_, catalogo_);
    return true;
}

}  // namespace GeneracionVariantes
