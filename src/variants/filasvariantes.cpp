/*
 * Turns stored child items into rows of a text grid and answers questions about those rows:
 * colours, selection, web flag and fill range. Data flows from a recordset row into a DatosHijo,
 * through the reading functions that choose between a stored default and the code, and then into
 * the cells. The grid itself is the shared state, so later rules read the cells back rather than
 * the record. inicializa must come before agregaHijo, which relies on the empty last row and
 * leaves a new one behind it.
 */
#include "variants/filasvariantes.h"

#include <algorithm>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "variants/catalogotallescolores.h"

namespace FilasVariantes {

namespace {

// A column absent from the recordset reads as an empty text, so a narrower query still loads.
QString textoFilasvariantes(AdoRecordset& rs, const char* columna)
{
    AdoField* f = rs.findField(QLatin1String(columna));
    return f ? Utilidades::ValorCampo(f->Value()).toString() : QString();
}

}  // namespace

DatosHijo DatosHijo::de(AdoRecordset& rs)
{
    DatosHijo d;
    d.idArticulo = textoFilasvariantes(rs, "IdArticulo").trimmed();
    d.descripcion = textoFilasvariantes(rs, "Descripcion").trimmed();
    d.sexoDefault = textoFilasvariantes(rs, "SexoDefault").trimmed();
    d.talleDefault = textoFilasvariantes(rs, "TalleDefault").trimmed();
    d.colorDefault = textoFilasvariantes(rs, "ColorDefault").trimmed();
    d.procedencia = textoFilasvariantes(rs, "Procedencia").trimmed();
    // Kept untrimmed; normalizaSiNo trims it when the web flag is read.
    d.url1 = textoFilasvariantes(rs, "URL1");
    d.codigoBarra = textoFilasvariantes(rs, "CodigoBarra").trimmed();
    d.codigoArtProveedor = textoFilasvariantes(rs, "CodigoArtProveedor").trimmed();
    // Stays an invalid QVariant when the column is absent; estaSuspendido turns the value into
    // text before judging it.
    if (AdoField* f = rs.findField(QStringLiteral("Suspendido")))
        d.suspendido = f->Value();
    return d;
}

bool DatosHijo::estaSuspendido() const
{
    QString t = Utilidades::ValorCampo(suspendido).toString().trimmed();
    return ModGlobal::TextoABool(t, false);
}

QString normalizaSiNo(const QString& texto)
{
    static const QStringList si{QStringLiteral("1"), QStringLiteral("SI"), QStringLiteral("S"), QStringLiteral("TRUE"),
                                QStringLiteral("VERDADERO")};
    return si.contains(texto.trimmed(), Qt::CaseInsensitive) ? QStringLiteral("SI") : QStringLiteral("NO");
}

QString codificaSiNo(const QString& texto)
{
    return normalizaSiNo(texto) == QLatin1String("SI") ? QStringLiteral("1") : QStringLiteral("0");
}

QString leerSexo(const DatosHijo& d)
{
    if (!d.sexoDefault.isEmpty())
        return d.sexoDefault;
    QString sexo;
    // No break after a match, so a later letter in this list overwrites an earlier one, wherever
    // each stands in the code. With "X|U|M|", M matches first and then U, and the answer is "U".
    for (const char* letra : {"H", "M", "D", "I", "J", "U", "O"}) {
        // Both bars are required: "X|M|40" gives M, but "X|M" gives nothing.
        const QString marca = u'|' + QLatin1String(letra) + u'|';
        if (d.idArticulo.contains(marca, Qt::CaseInsensitive))
            sexo = QLatin1String(letra);
    }
    return sexo;
}

QString leerTalle(const DatosHijo& d, const CatalogoTallesColores& c)
{
    return d.talleDefault.isEmpty() ? c.obtenerTalle(d.idArticulo) : d.talleDefault;
}

QString leerColor(const DatosHijo& d, const CatalogoTallesColores& c)
{
    return d.colorDefault.isEmpty() ? c.obtenerColor(d.idArticulo) : d.colorDefault;
}

QString leerProcedencia(const DatosHijo& d)
{
    return d.procedencia;
}

QString leerMostrarWeb(const DatosHijo& d)
{
    return normalizaSiNo(d.url1);
}

QString armaProcedencia(const Contexto& c, const QString& sexo, const QString& talle)
{
    if (!c.procedencia)
        return QString();
    // A blank part leaves no empty slot: parent "A1", no sex and size "40" give "A1|40".
    QString k = c.padre.trimmed();
    if (!sexo.trimmed().isEmpty())
        k += u'|' + sexo.trimmed();
    if (!talle.trimmed().isEmpty())
        k += u'|' + talle.trimmed();
    return k;
}

void actualizaProcedenciaFila(GrillaTexto& g, int fila, const Contexto& c)
{
    if (fila < 1 || fila > g.Rows() - 1)
        return;
    // Reads the sex and size from the cells, so a change to either must be written to the grid
    // before this call.
    g.setTextMatrix(fila, kColProcedencia,
                    armaProcedencia(c, g.TextMatrix(fila, kColSexo).trimmed(), g.TextMatrix(fila, kColTalle).trimmed()));
}

void inicializa(GrillaTexto& g, const Contexto& c)
{
    g.Clear();
    g.setRows(1);   // drops every row of a previous load with its colours
    g.setCols(kColumnas);
    g.setRows(2);
    struct Titulo {
        const char* texto;
        int ancho;
    };
    // The order must follow the Columna values, since the index is the column number. A width of 0
    // hides a column while its text stays usable.
    const Titulo titulos[kColumnas] = {
        {"", 0},
        {"Mostrar en web", c.procedencia ? 1300 : 0},
        {"Codigo", kAnchoCodigo},
        {"Descripcion", 2500},
        {c.lados ? "Lado" : "Sexo", 900},
        {c.lados ? "Medida" : "Talle", 900},
        {"Color", 900},
        {"Codigo Barra", 2000},
        {"Codigo Art. Proveedor", 2000},
        {"Procedencia", c.procedencia ? 2200 : 0},
        {"SUSPENDIDO", 0},
    };
    for (int i = 0; i < kColumnas; ++i) {
        g.setTextMatrix(0, i, QLatin1String(titulos[i].texto));
        g.setColWidth(i, titulos[i].ancho);
    }
}

void escribeHijo(GrillaTexto& g, int fila, const DatosHijo& d, const Contexto& c, const CatalogoTallesColores& cat)
{
    // Worked out once so that the key in the Procedencia cell matches the sex and size shown
    // beside it.
    const QString sexo = leerSexo(d);
    const QString talle = leerTalle(d, cat);
    g.setTextMatrix(fila, kColClave, d.idArticulo);
    g.setTextMatrix(fila, kColWeb, leerMostrarWeb(d));
    g.setTextMatrix(fila, kColCodigo, d.idArticulo);
    g.setTextMatrix(fila, kColDescripcion, d.descripcion);
    g.setTextMatrix(fila, kColSexo, sexo);
    g.setTextMatrix(fila, kColTalle, talle);
    g.setTextMatrix(fila, kColColor, leerColor(d, cat));
    g.setTextMatrix(fila, kColBarra, d.codigoBarra);
    g.setTextMatrix(fila, kColProveedor, d.codigoArtProveedor);
    g.setTextMatrix(fila, kColProcedencia, c.procedencia ? armaProcedencia(c, sexo, talle) : leerProcedencia(d));
    g.setTextMatrix(fila, kColSuspendido, d.estaSuspendido() ? QStringLiteral("1") : QStringLiteral("0"));
}

int agregaHijo(GrillaTexto& g, const DatosHijo& d, const Contexto& c, const CatalogoTallesColores& cat)
{
    // After inicializa there are two rows, so the first child goes to row 1 and the grid grows to
    // three.
    const int fila = g.Rows() - 1;
    escribeHijo(g, fila, d, c, cat);
    g.setRows(g.Rows() + 1);
    return fila;
}

bool filaSuspendida(const GrillaTexto& g, int fila)
{
    return Vb::Val(g.TextMatrix(fila, kColSuspendido)) == 1;
}

long colorFila(const GrillaTexto& g, int fila, const Contexto& c)
{
    // Tested first, so a suspended child stays red even when it is the selected one.
    if (filaSuspendida(g, fila))
        return kRojo;
    const QString sel = c.seleccionado.trimmed();
    // Without the empty test, a blank selection would match the empty bottom row and paint it
    // yellow.
    if (!sel.isEmpty() && sel.compare(g.TextMatrix(fila, kColCodigo).trimmed(), Qt::CaseInsensitive) == 0)
        return kAmarillo;
    return kBlanco;
}

long colorWeb(const QString& texto)
{
    return normalizaSiNo(texto) == QLatin1String("SI") ? kVerde : kRojo;
}

int filaSeleccionada(const GrillaTexto& g, const Contexto& c)
{
    const QString sel = c.seleccionado.trimmed();
    if (sel.isEmpty())
        return 0;
    // Row 0 holds the titles, so 0 can stand for no match.
    int encontrada = 0;
    for (int f = 1; f < g.Rows(); ++f)
        if (sel.compare(g.TextMatrix(f, kColCodigo).trimmed(), Qt::CaseInsensitive) == 0)
            encontrada = f;
    return encontrada;
}

void marcaWebTodos(GrillaTexto& g, bool mostrar)
{
    for (int f = 1; f < g.Rows(); ++f)
        if (!g.TextMatrix(f, kColCodigo).trimmed().isEmpty())
            g.setTextMatrix(f, kColWeb, mostrar ? QStringLiteral("SI") : QStringLiteral("NO"));
}

bool permiteRelleno(int col, const Contexto& c)
{
    return c.procedencia && (col == kColSexo || col == kColColor);
}

int filaDeDatos(const GrillaTexto& g, int fila)
{
    // The inner max keeps the upper limit at 1 or more, as std::clamp needs. With five rows, 0
    // becomes 1 and 9 becomes 4, the empty bottom row.
    return std::clamp(fila, 1, std::max(1, g.Rows() - 1));
}

bool rellena(GrillaTexto& g, int col, int desde, int hasta, const QString& texto, const Contexto& c)
{
    if (!permiteRelleno(col, c) || desde == hasta)
        return false;
    // A drag upwards works too: 5 to 2 fills rows 2 to 5. Both ends must already lie within the
    // grid, as filaDeDatos gives them.
    for (int f = std::min(desde, hasta); f <= std::max(desde, hasta); ++f) {
        g.setTextMatrix(f, col, texto);
        // Runs after the cell is written, so the key takes up a new sex; a colour fill leaves the
        // key's parts unchanged.
        actualizaProcedenciaFila(g, f, c);
    }
    return true;
}

}  // namespace FilasVariantes
