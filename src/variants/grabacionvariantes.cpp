/*
 * Turns the rows of the variants grid into INSERT and UPDATE statements on V_TARMENO, runs them
 * and sends the written rows on to the replication targets. `filas` makes one FilaLote per usable
 * row, buscaExistentes adds what the database holds for it, and sentencias writes the SQL and
 * marks which rows and cells it touches. That order is needed: ajena, borrada, pisaOtraEstacion
 * and sentencias rely on fields buscaExistentes sets, while replica and comoGrabada rely on those
 * sentencias sets. The Cargados map keeps each child's cells as the window read them, which lets
 * an update set only changed columns and lets another station's change be noticed. Barcode checks
 * stand apart and look at the grid before the database.
 */
#include "variants/grabacionvariantes.h"

#include <QSet>
#include <algorithm>

#include "core/barrasarticulo.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "core/modglobal_error.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "data/transaccion.h"
#include "platform/grilla.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "variants/catalogotallescolores.h"

using namespace FilasVariantes;

namespace GrabacionVariantes {

namespace {

constexpr int kAncho = CatalogoTallesColores::kAnchoCodigo;

QString celda(const GrillaTexto& g, int fila, int col)
{
    return g.TextMatrix(fila, col).trimmed();
}

// A text in exactly n characters, blank-padded or cut.
QString ancho(const QString& t, int n)
{
    return Utilidades::AlineaIzquierda(t, n);
}

QString textoGrabacionvariantes(const QString& t)
{
    return DB_Dll::Comillas(t);
}

QString codigo(const QString& t)
{
    return CatalogoTallesColores::codigoArticulo(t);
}

// The columns of a new child, as the parent has them.
const char* const kCopiadas =
    "cuentaproveedor,IDUNIDAD,IDRUBRO,IDTIPO,EXENTO,COSTO,impuestos,precio1,precio2,precio3,precio4,PRECIO5,"
    "PUNTOMAXIMO,PoliticaPrecios,TasaIVA,Moneda,IdPercepcion,Usuario,CuentaContable,CuentaContableC,IdFamilia,"
    "UD_CPRA,UD_STOCK,UD_TTE,Presentacion,PRECIO6,PRECIO7,UTILIDAD,PRECIO8,KILOS,M3,SuspendidoC,SuspendidoV,Dto1,"
    "Dto2,Dto3,dto4,Dto5,rec1,rec2,rec3,idtarifaflete,porcseguro,Dto6,Dto7,Dto8,Dto9,Espesor,Ancho,Largo,"
    "PideMedidas,ITC,InsertaObserv,NO_CONTROLA_STOCK,pidedescripcionadicional,cantidadpropuesta";

// A cell trimmed and cut to its column.
QString recorte(const GrillaTexto& g, int fila, int col, int n)
{
    // The second trim is for a blank left at the cut: "AB CD" cut to 3 is "AB ", stored as "AB".
    return celda(g, fila, col).left(n).trimmed();
}

// A text, or NULL when it is empty.
QString textoONulo(const QString& t)
{
    return t.isEmpty() ? QStringLiteral("NULL") : textoGrabacionvariantes(t);
}

// What a row sets in sex, size, colour and web flag, in the order of both
// statements.
struct Atributos {
    QString sexo, talle, color, web;
};

Atributos atributos(const GrillaTexto& g, int fila)
{
    // The values must follow the field order of Atributos. Sex keeps one letter, so "Fem" becomes
    // "F", and the web flag is already coded, which matters when it is compared later.
    return {recorte(g, fila, kColSexo, 1), recorte(g, fila, kColTalle, 50), recorte(g, fila, kColColor, 50),
            codificaSiNo(g.TextMatrix(fila, kColWeb))};
}

// Barcodes and supplier codes are stored as typed, trimmed, as the item
// window stores them.
QString barra(const GrillaTexto& g, int fila)
{
    return recorte(g, fila, kColBarra, kAncho);
}

QString proveedor(const GrillaTexto& g, int fila)
{
    return recorte(g, fila, kColProveedor, kAncho);
}

// A row with nothing typed into its code, sex, size or colour.
bool vacia(const GrillaTexto& g, int fila)
{
    // A description, barcode or supplier code alone does not count, so a row holding only those is
    // still empty.
    for (int col : {kColCodigo, kColSexo, kColTalle, kColColor})
        if (!celda(g, fila, col).isEmpty())
            return false;
    return true;
}

}  // namespace

std::vector<FilaLote> filas(GrillaTexto& g, const Contexto& c, const std::function<void(const QString&)>& avance)
{
    std::vector<FilaLote> r;
    // Which column identifies a row depends on the mode: the Procedencia key, or the child's code.
    const int colClave = c.procedencia ? kColProcedencia : kColCodigo;
    for (int f = 1; f < g.Rows(); ++f) {
        FilaLote l;
        l.fila = f;
        l.clave = ancho(celda(g, f, colClave), kAncho).trimmed();
        if (avance)
            avance(l.clave);
        const QString guardado = celda(g, f, kColClave);
        // In Procedencia mode a key alone does not make a row: without a stored code, something
        // must have been typed in code, sex, size or colour. In code mode an empty code is enough
        // to skip it.
        if (l.clave.isEmpty() || (guardado.isEmpty() && vacia(g, f)))
            continue;
        QString nuevo = l.clave;
        if (c.procedencia) {
            // A typed child: its own code, else one per sex, size and colour.
            nuevo = celda(g, f, kColCodigo);
            // Without a typed code the key stands in, with the colour added because the key is
            // built from parent, sex and size only: key K with colour "ROJO" gives "K|ROJO", then
            // fitted to the code width.
            if (nuevo.isEmpty()) {
                nuevo = l.clave;
                if (const QString color = celda(g, f, kColColor); !color.isEmpty())
                    nuevo += u'|' + color;
            }
            nuevo = ancho(nuevo, kAncho).trimmed();
            // Runs after l.clave was taken, so the lot keeps the key as it stood in the grid. The
            // grid is passed non-const for this call.
            actualizaProcedenciaFila(g, f, c);
        }
        // `id` is the code to look the child up by, `codigo` the one it will have. In code mode a
        // row stored as "A1" whose code cell now says "B1" gets id "A1" and codigo "B1", and the
        // UPDATE renames it.
        l.id = guardado.isEmpty() ? nuevo : guardado;
        l.tecleada = guardado.isEmpty();
        // Procedencia mode never changes a stored child's code.
        l.codigo = codigo(c.procedencia && !guardado.isEmpty() ? guardado : nuevo);
        r.push_back(l);
    }
    return r;
}

const FilaLote* ajena(const CatalogoTallesColores& cat, const std::vector<FilaLote>& filas, const Contexto& c,
                      QString* descripcion, bool* leido)
{
    // Needs buscaExistentes to have run. A null result has two meanings: with `leido` true no row
    // clashes, with false a check could not be read. A returned pointer is into `filas` and lasts
    // only while that vector is unchanged.
    if (leido)
        *leido = true;
    for (const FilaLote& f : filas) {
        // Only a hand-typed code can name somebody else's item, so generated and loaded rows are
        // passed over, as are codes not stored yet.
        if (!f.tecleada || !f.existe)
            continue;
        bool ok = true;
        if (cat.esHijo(c.padre, c.procedencia, f.id, &ok))
            continue;
        if (!ok) {
            if (leido)
                *leido = false;
            return nullptr;
        }
        if (descripcion)
            *descripcion = f.mostrado ? f.mostrado->value(kColDescripcion).trimmed() : QString();
        return &f;
    }
    return nullptr;
}

QString mensajeAjena(const FilaLote& f, const QString& descripcion)
{
    return QStringLiteral("El codigo ") + f.id.trimmed() + QStringLiteral(" es del articulo ") + descripcion
           + QStringLiteral(", que no es de este padre.");
}

const FilaLote* repetida(const std::vector<FilaLote>& filas)
{
    QSet<QString> vistos;
    for (const FilaLote& f : filas) {
        // Compares the codes the rows will have after the save, trimmed and in any case: "ab1" and
        // "AB1 " clash, and the later row is returned.
        const QString k = f.codigo.trimmed().toCaseFolded();
        if (vistos.contains(k))
            return &f;
        vistos.insert(k);
    }
    return nullptr;
}

namespace {

// What the UPDATE of a stored child sets: each assignment with the grid
// column it comes from (-1 for the Procedencia, which no cell shows).
std::vector<std::pair<int, QString>> asignaciones(const GrillaTexto& g, const FilaLote& f, const Contexto& c)
{
    const int n = f.fila;
    const Atributos a = atributos(g, n);
    // A column is set when its cell is not what the stored row shows.
    // A new row typed over a stored child changes only what it fills.
    const auto cambia = [&f](int col, const QString& ahora) {
        // In a loaded row an emptied colour cell over a stored "ROJO" gives ColorDefault=NULL; in
        // a typed row the same blank leaves "ROJO" alone.
        if (f.tecleada && ahora.isEmpty())
            return false;
        // `ahora` is already trimmed and cut, so only the shown value needs trimming. With nothing
        // to compare against, the column is set.
        return !f.mostrado || f.mostrado->value(col).trimmed() != ahora;
    };
    std::vector<std::pair<int, QString>> s;
    // Both codes are compared in code form, so a difference in padding alone is no rename.
    // Procedencia mode skips this because it never renames.
    if (!c.procedencia && (!f.mostrado || codigo(f.mostrado->value(kColCodigo)).trimmed() != f.codigo.trimmed()))
        s.emplace_back(kColCodigo, QStringLiteral("IDARTICULO=") + textoGrabacionvariantes(f.codigo));
    if (const QString d = recorte(g, n, kColDescripcion, 100); cambia(kColDescripcion, d))
        s.emplace_back(kColDescripcion, QStringLiteral("DESCRIPCION=") + textoONulo(d));
    if (const QString b = barra(g, n); cambia(kColBarra, b))
        s.emplace_back(kColBarra, QStringLiteral("CODIGOBARRA=") + textoONulo(b));
    // The mark is compared as a number, so "" and "0" are both not suspended and give no
    // assignment between them.
    const bool suspendido = Vb::Val(g.TextMatrix(n, kColSuspendido)) != 0;
    const bool sinMarca = f.tecleada && celda(g, n, kColSuspendido).isEmpty();
    // Lifting a suspension also clears SuspendidoC and SuspendidoV; setting one touches SUSPENDIDO
    // alone.
    if (!sinMarca && (!f.mostrado || (Vb::Val(f.mostrado->value(kColSuspendido)) != 0) != suspendido))
        s.emplace_back(kColSuspendido, suspendido ? QStringLiteral("SUSPENDIDO=1")
                                                  : QStringLiteral("SUSPENDIDO=0, SuspendidoC=0, SuspendidoV=0"));
    if (cambia(kColSexo, a.sexo))
        s.emplace_back(kColSexo, QStringLiteral("SexoDefault=") + textoONulo(a.sexo));
    if (cambia(kColTalle, a.talle))
        s.emplace_back(kColTalle, QStringLiteral("TalleDefault=") + textoONulo(a.talle));
    if (cambia(kColColor, a.color))
        s.emplace_back(kColColor, QStringLiteral("ColorDefault=") + textoONulo(a.color));
    if (const QString p = proveedor(g, n); cambia(kColProveedor, p))
        s.emplace_back(kColProveedor, QStringLiteral("CodigoArtProveedor=") + textoONulo(p));
    // Both sides are compared coded, since a.web already is. A typed row with a blank web cell
    // leaves the stored flag as it is.
    if (!(f.tecleada && celda(g, n, kColWeb).isEmpty())
        && (!f.mostrado || codificaSiNo(f.mostrado->value(kColWeb)) != a.web))
        s.emplace_back(kColWeb, QStringLiteral("URL1=") + textoGrabacionvariantes(a.web));
    if (c.procedencia) {
        const QString padre = codigo(c.padre).trimmed();
        // Compared with the value read from the database, because the grid's Procedencia column
        // shows a computed key and not the stored parent. The -1 keeps it out of the list of
        // written cells.
        if (!f.mostrado || f.procedencia.trimmed().compare(padre, Qt::CaseInsensitive) != 0)
            s.emplace_back(-1, QStringLiteral("Procedencia=") + textoGrabacionvariantes(codigo(c.padre)));
    }
    return s;
}

}  // namespace

QString actualizacion(const GrillaTexto& g, const FilaLote& f, const Contexto& c)
{
    QStringList s;
    for (const auto& [col, asignacion] : asignaciones(g, f, c))
        s << asignacion;
    // An empty text means nothing changed, and sentencias then counts the row as not written.
    if (s.isEmpty())
        return QString();
    // The WHERE uses the code the row is stored under, while the SET may carry the new one.
    return QStringLiteral("UPDATE V_TARMENO SET ") + s.join(QStringLiteral(", ")) + QStringLiteral(" WHERE IDARTICULO=")
           + textoGrabacionvariantes(codigo(f.id));
}

QString alta(const GrillaTexto& g, const FilaLote& f, const Contexto& c)
{
    const int n = f.fila;
    const Atributos a = atributos(g, n);
    const QString padre = textoGrabacionvariantes(codigo(c.padre));
    const QString copiadas = QLatin1String(kCopiadas);
    // The child is selected from the parent's own row, so the copied columns take the parent's
    // values. The same list stands in the INSERT and in the SELECT, and every value must keep the
    // position of its column. `procedencia` is added on both sides or on neither.
    return QStringLiteral("INSERT INTO V_TARMENO (idarticulo,DESCRIPCION,codigobarra,CodigoArtProveedor,") + copiadas
           + QStringLiteral(",sexodefault,talledefault,colordefault,")
           + (c.procedencia ? QStringLiteral("procedencia,") : QString()) + QStringLiteral("url1) SELECT ")
           + textoGrabacionvariantes(f.codigo) + u',' + textoONulo(recorte(g, n, kColDescripcion, 100)) + u',' + textoONulo(barra(g, n))
           + u',' + textoONulo(proveedor(g, n)) + u',' + copiadas + u',' + textoONulo(a.sexo) + u','
           + textoONulo(a.talle) + u',' + textoONulo(a.color) + u',' + (c.procedencia ? padre + u',' : QString())
           + textoGrabacionvariantes(a.web) + QStringLiteral(" FROM V_TARMENO WHERE idarticulo=") + padre;
}

QStringList sentencias(const GrillaTexto& g, std::vector<FilaLote>& filas, const Contexto& c)
{
    QStringList r;
    for (FilaLote& f : filas) {
        // a child another station deleted is not inserted again
        const QString s = f.borrada ? QString() : f.existe ? actualizacion(g, f, c) : alta(g, f, c);
        // Set afresh for each row: an unchanged or deleted one is left out of both the statements
        // and the replication.
        f.escrita = !s.isEmpty();
        f.celdas.clear();
        // Only updates list their cells; a new child is read back whole by comoGrabada. Negative
        // columns have no cell and are skipped.
        if (f.escrita && f.existe)
            for (const auto& a : asignaciones(g, f, c))
                if (a.first >= 0)
                    f.celdas << a.first;
        if (f.escrita)
            r << s;
    }
    return r;
}

// ---- barcodes

QString codigoPropio(const GrillaTexto& g, int fila)
{
    // The stored key comes first, so that a row being renamed is still known by the code its own
    // barcode is stored under.
    const QString clave = celda(g, fila, kColClave);
    return clave.isEmpty() ? celda(g, fila, kColCodigo) : clave;
}

std::optional<BarraUsada> barraEnGrilla(const GrillaTexto& g, int fila, const QString& barra)
{
    if (barra.trimmed().isEmpty())
        return std::nullopt;
    // The grid as it will be once the barcode is in its row.
    const QString nueva = barra.trimmed().toCaseFolded();
    // Indexed by grid row, with entry 0 left empty for the heading; the size is at least 1 even
    // for a grid without rows.
    std::vector<QString> barras(size_t(std::max(g.Rows(), 1)));
    // The row being checked takes the new barcode here, whether or not its cell holds it yet.
    for (int f = 1; f < g.Rows(); ++f)
        barras[size_t(f)] = f == fila ? nueva : g.TextMatrix(f, kColBarra).trimmed().toCaseFolded();
    // A barcode being typed is reported against the row that has it.
    const bool tecleada = fila >= 1 && fila < g.Rows() && nueva != celda(g, fila, kColBarra).toCaseFolded();
    // Any equal pair counts, so two other rows that share a barcode are reported even when row
    // `fila` is not one of them. Empty barcodes never match.
    for (int i = 1; i < g.Rows(); ++i) {
        if (barras[size_t(i)].isEmpty())
            continue;
        for (int j = 1; j < g.Rows(); ++j)
            if (j != i && barras[size_t(j)] == barras[size_t(i)]) {
                // The message should name the other row. With a barcode typed in row 3 that row 5
                // already has, i is 3 and j is 5, so row 5 is reported; had row 1 held it, i would
                // be 1 and be reported itself.
                const int r = i == fila && tecleada ? j : i;
                return BarraUsada{celda(g, r, kColCodigo), celda(g, r, kColDescripcion)};
            }
    }
    return std::nullopt;
}

std::optional<BarraUsada> barraUsada(const GrillaTexto& g, int fila, const QString& barra)
{
    if (barra.trimmed().isEmpty())
        return std::nullopt;
    // The grid goes first because it holds barcodes not saved yet, which a database search would
    // miss.
    if (auto enGrilla = barraEnGrilla(g, fila, barra))
        return enGrilla;
    // The row's own code is passed along so that the search is for a different item.
    if (const auto otro = BarraEnOtroArticulo(codigoPropio(g, fila), barra))
        return BarraUsada{otro->idArticulo.trimmed(), otro->descripcion.trimmed()};
    return std::nullopt;
}

QString mensajeBarra(const BarraUsada& b, const QString& barra)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Ya se informo el codigo de barras ingresado.") + crlf + QStringLiteral("Articulo : ")
           + b.codigo + QStringLiteral(" - ") + b.descripcion + crlf + QStringLiteral("Codigo de Barra : ")
           + barra.trimmed();
}

// ---- the database

QString claveCargado(const QString& codigo) { return codigo.trimmed().toCaseFolded(); }

std::optional<QStringList> celdasGuardadas(const CatalogoTallesColores& cat, const QString& id, const Contexto& c,
                                          bool* leido, QString* procedencia)
{
    AdoRecordset rs;
    // Gives no value both when the child is not stored and when the read failed; only `leido`
    // tells them apart.
    if (!cat.buscaArticulo(id, &rs, leido))
        return std::nullopt;
    const DatosHijo d = DatosHijo::de(rs);
    // The child is written into a one-row memory grid so its cells take the form the window shows,
    // which makes them comparable with grid cells column by column.
    GrillaMemoria m(2, kColumnas);
    escribeHijo(m, 1, d, c, cat);
    QStringList celdas;
    for (int col = 0; col < kColumnas; ++col)
        celdas << m.TextMatrix(1, col);
    if (procedencia)
        *procedencia = d.procedencia;
    return celdas;
}

void recuerdaGrilla(Cargados& m, const CatalogoTallesColores& cat, const GrillaTexto& g, const Contexto& c)
{
    for (int f = 1; f < g.Rows(); ++f) {
        const QString id = g.TextMatrix(f, kColClave).trimmed();
        // A child already remembered is not read again: its first reading is the base for later
        // comparisons, and replacing it would hide a change made elsewhere.
        if (id.isEmpty() || m.contains(claveCargado(id)))
            continue;
        // A child that is not stored, or could not be read, is simply left out of the map.
        if (const std::optional<QStringList> celdas = celdasGuardadas(cat, id, c, nullptr))
            m.insert(claveCargado(id), *celdas);
    }
}

QStringList comoGrabada(const CatalogoTallesColores& cat, const FilaLote& f, const Contexto& c)
{
    // Looks for the new code, as a rename has taken effect by the time the row is saved. If
    // nothing comes back, what was shown before is kept.
    const std::optional<QStringList> guardada = celdasGuardadas(cat, f.codigo, c, nullptr);
    if (!guardada)
        return f.mostrado.value_or(QStringList());
    // a new child, or one whose row the window had not read: all of it
    if (!f.existe || !f.mostrado)
        return *guardada;
    // Only the columns this save wrote are refreshed. A column that another station changed keeps
    // the value the window had read, instead of silently taking the newer one.
    QStringList r = *f.mostrado;
    for (int col : f.celdas)
        if (col < r.size() && col < guardada->size())
            r[col] = guardada->at(col);
    return r;
}

bool buscaExistentes(const CatalogoTallesColores& cat, std::vector<FilaLote>& filas, const Contexto& c,
                     const Cargados* cargados)
{
    // Each field is reset before it is set, so the function can be run again on the same rows. A
    // failed read returns at once, leaving the later rows as they were.
    for (FilaLote& f : filas) {
        bool leido = true;
        f.procedencia.clear();
        const std::optional<QStringList> celdas = celdasGuardadas(cat, f.id, c, &leido, &f.procedencia);
        if (!leido)
            return false;
        f.existe = celdas.has_value();
        const auto leida = cargados ? cargados->constFind(claveCargado(f.id)) : Cargados::const_iterator();
        // The iterator is compared only when there is a map; without one it is default-made and
        // must not be used.
        const bool enVentana = cargados && leida != cargados->cend();
        // Deleted elsewhere: the window had read this child but the database no longer has it. A
        // code the window never read is just new.
        f.borrada = enVentana && !f.existe;
        f.mostrado.reset();
        f.actual.reset();
        if (!f.existe)
            continue;
        // What the window read is the base for changes; for a child it had not read, the current
        // database row serves.
        f.mostrado = enVentana ? *leida : *celdas;
        // Set only when there is an earlier reading to compare with, so pisaOtraEstacion passes
        // over the other rows.
        if (enVentana)
            f.actual = celdas;
    }
    return true;
}

const FilaLote* borrada(const std::vector<FilaLote>& filas)
{
    // Returns the first such row, as a pointer into the caller's vector.
    const auto i = std::find_if(filas.begin(), filas.end(), [](const FilaLote& f) { return f.borrada; });
    return i == filas.end() ? nullptr : &*i;
}

const FilaLote* pisaOtraEstacion(const GrillaTexto& g, const std::vector<FilaLote>& filas)
{
    for (const FilaLote& f : filas) {
        if (!f.actual || !f.mostrado)
            continue;
        // the cells that stand for stored columns (the Procedencia key is
        // worked out from the parent and the row)
        for (int col : {kColWeb, kColCodigo, kColDescripcion, kColSexo, kColTalle, kColColor, kColBarra, kColProveedor,
                        kColSuspendido}) {
            const QString leida = f.mostrado->value(col).trimmed();
            // A conflict needs two changes to the same cell. Read as "ROJO", now "AZUL" in the
            // database and "VERDE" in the grid, it is reported; if the grid still says "ROJO" it
            // is not, because the update leaves that column alone.
            if (f.actual->value(col).trimmed() != leida && g.TextMatrix(f.fila, col).trimmed() != leida)
                return &f;
        }
    }
    return nullptr;
}

bool ejecuta(const QStringList& sentencias, QString* error, QString* script)
{
    bool fallo = false;
    long nativo = 0;
    QString lote, mensaje;
    ModGlobal::GActualizarDatoScript(sentencias, fallo, nativo, false, false, lote, mensaje, false);
    // Both outputs are written on every run: success empties the error and gives the script,
    // failure does the reverse.
    if (error)
        *error = fallo ? mensaje.trimmed() : QString();
    if (script)
        *script = fallo ? QString() : lote;
    return !fallo;
}

void replica(const std::vector<FilaLote>& filas)
{
    // The rows go with the save's batch when one is open, else as one
    // batch of their own: one connection and one transaction per target.
    ModGruposEmp::LoteCorrida envio;
    for (const FilaLote& f : filas)
        if (f.escrita)
            envio.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")}, {f.codigo});
    try {
        // Program termination has its own handler ahead of the catch-all, which would otherwise
        // swallow it.
        envio.Envia();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        // The target's failure is its own to report; the save stands.
    }
}

bool ejecutaYReplica(const QStringList& sentencias, const std::vector<FilaLote>& filas, QString* error)
{
    DB_Dll& db = ModGlobal::gDB();
    // a connection known to be gone is opened again, or told, by the run
    if (!db.AsegurarConexion())
        return ejecuta(sentencias, error);
    // Declared outside the try block so that it outlives the transaction: rows are added while it
    // is open and sent after it has been confirmed.
    ModGruposEmp::LoteCorrida envio;
    bool ok = false;
    try {
        Transaccion tx(db.gCnn());
        ModGruposEmp::TramoLote tramo(envio);
        ok = ejecuta(sentencias, error);
        if (ok) {
            for (const FilaLote& f : filas)
                if (f.escrita)
                    envio.Agrega(QStringLiteral("V_TARMENO"), {QStringLiteral("IDARTICULO")}, {f.codigo});
            // Stored before the confirmation, so the batch and the rows stand or fall together: if
            // this throws, Confirmar is never reached.
            envio.Guarda();
            tx.Confirmar();
            tramo.Confirmado();
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        // `ok` can already be true here, when the statements ran but storing the batch or
        // confirming threw.
        ok = false;
        db.gCnn().Errors().clear();
        // A message from ejecuta is kept as the closer cause; the exception's text is used only
        // when there is none.
        if (error && error->isEmpty())
            *error = ModGlobal::DescripcionError(e);
    }
    if (!ok)
        return false;
    try {
        // Reached only after the confirmation, so a failure here does not change the result: the
        // local save is done and true is returned.
        envio.Envia();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        // The target's failure is its own to report; the save stands.
    }
    return true;
}

}  // namespace GrabacionVariantes
