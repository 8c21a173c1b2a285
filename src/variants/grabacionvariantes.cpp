#include "variants/grabacionvariantes.h"

#include <QSet>
#include <algorithm>

#include "core/barrasarticulo.h"
#include "data/db_dll.h"
#include "data/modglobal_sentencias.h"
#include "platform/grilla.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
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

QString texto(const QString& t)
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

// What a row sets in sex, size, colour and web flag, in the order of both
// statements.
struct Atributos {
    QString sexo, talle, color, web;
};

Atributos atributos(const GrillaTexto& g, int fila)
{
    return {ancho(celda(g, fila, kColSexo), 1), ancho(celda(g, fila, kColTalle), 50),
            ancho(celda(g, fila, kColColor), 50), codificaSiNo(g.TextMatrix(fila, kColWeb))};
}

QString barra(const GrillaTexto& g, int fila)
{
    return codigo(celda(g, fila, kColBarra));
}

// A row with nothing typed into its code, sex, size or colour.
bool vacia(const GrillaTexto& g, int fila)
{
    for (int col : {kColCodigo, kColSexo, kColTalle, kColColor})
        if (!celda(g, fila, col).isEmpty())
            return false;
    return true;
}

}  // namespace

std::vector<FilaLote> filas(GrillaTexto& g, const Contexto& c, const std::function<void(const QString&)>& avance)
{
    std::vector<FilaLote> r;
    const int colClave = c.procedencia ? kColProcedencia : kColCodigo;
    for (int f = 1; f < g.Rows(); ++f) {
        FilaLote l;
        l.fila = f;
        l.clave = ancho(celda(g, f, colClave), kAncho).trimmed();
        if (avance)
            avance(l.clave);
        const QString guardado = celda(g, f, kColClave);
        if (l.clave.isEmpty() || (guardado.isEmpty() && vacia(g, f)))
            continue;
        QString nuevo = l.clave;
        if (c.procedencia) {
            // A typed child: its own code, else one per sex, size and colour.
            nuevo = celda(g, f, kColCodigo);
            if (nuevo.isEmpty()) {
                nuevo = l.clave;
                if (const QString color = celda(g, f, kColColor); !color.isEmpty())
                    nuevo += u'|' + color;
            }
            nuevo = ancho(nuevo, kAncho).trimmed();
            actualizaProcedenciaFila(g, f, c);
        }
        l.id = guardado.isEmpty() ? nuevo : guardado;
        // Procedencia mode never changes a stored child's code.
        l.codigo = codigo(c.procedencia && !guardado.isEmpty() ? guardado : nuevo);
        r.push_back(l);
    }
    return r;
}

const FilaLote* repetida(const std::vector<FilaLote>& filas)
{
    QSet<QString> vistos;
    for (const FilaLote& f : filas) {
        const QString k = f.codigo.trimmed().toCaseFolded();
        if (vistos.contains(k))
            return &f;
        vistos.insert(k);
    }
    return nullptr;
}

QString actualizacion(const GrillaTexto& g, const FilaLote& f, const Contexto& c)
{
    const int n = f.fila;
    const Atributos a = atributos(g, n);
    QString s = QStringLiteral("UPDATE V_TARMENO SET ");
    if (!c.procedencia)
        s += QStringLiteral("IDARTICULO=") + texto(f.codigo) + QStringLiteral(", ");
    s += QStringLiteral("DESCRIPCION=") + texto(ancho(celda(g, n, kColDescripcion), 100))
         + QStringLiteral(", CODIGOBARRA=") + texto(barra(g, n)) + QStringLiteral(", SUSPENDIDO=")
         + (Vb::Val(g.TextMatrix(n, kColSuspendido)) != 0 ? QStringLiteral("1") : QStringLiteral("0"))
         + QStringLiteral(", SexoDefault=") + texto(a.sexo) + QStringLiteral(", TalleDefault=") + texto(a.talle)
         + QStringLiteral(", ColorDefault=") + texto(a.color) + QStringLiteral(", CodigoArtProveedor=")
         + texto(ancho(celda(g, n, kColProveedor), 50)) + QStringLiteral(", URL1=") + texto(a.web);
    if (c.procedencia)
        s += QStringLiteral(", Procedencia=") + texto(codigo(c.padre));
    return s + QStringLiteral(" WHERE IDARTICULO=") + texto(codigo(f.id));
}

QString alta(const GrillaTexto& g, const FilaLote& f, const Contexto& c)
{
    const int n = f.fila;
    const Atributos a = atributos(g, n);
    const QString padre = texto(codigo(c.padre));
    const QString copiadas = QLatin1String(kCopiadas);
    return QStringLiteral("INSERT INTO V_TARMENO (idarticulo,DESCRIPCION,codigobarra,") + copiadas
           + QStringLiteral(",sexodefault,talledefault,colordefault,")
           + (c.procedencia ? QStringLiteral("procedencia,") : QString()) + QStringLiteral("url1) SELECT ")
           + texto(f.codigo) + u',' + texto(celda(g, n, kColDescripcion).left(100).trimmed()) + u',' + texto(barra(g, n)) + u','
           + copiadas + u',' + texto(a.sexo) + u',' + texto(a.talle) + u',' + texto(a.color) + u','
           + (c.procedencia ? padre + u',' : QString()) + texto(a.web)
           + QStringLiteral(" FROM V_TARMENO WHERE idarticulo=") + padre;
}

QStringList sentencias(const GrillaTexto& g, const std::vector<FilaLote>& filas, const Contexto& c)
{
    QStringList r;
    for (const FilaLote& f : filas)
        r << (f.existe ? actualizacion(g, f, c) : alta(g, f, c));
    return r;
}

// ---- barcodes

QString codigoPropio(const GrillaTexto& g, int fila)
{
    const QString clave = celda(g, fila, kColClave);
    return clave.isEmpty() ? celda(g, fila, kColCodigo) : clave;
}

std::optional<BarraUsada> barraEnGrilla(const GrillaTexto& g, int fila, const QString& barra)
{
    if (barra.trimmed().isEmpty())
        return std::nullopt;
    // The grid as it will be once the barcode is in its row.
    const QString nueva = barra.trimmed().toCaseFolded();
    std::vector<QString> barras(size_t(std::max(g.Rows(), 1)));
    for (int f = 1; f < g.Rows(); ++f)
        barras[size_t(f)] = f == fila ? nueva : g.TextMatrix(f, kColBarra).trimmed().toCaseFolded();
    // A barcode being typed is reported against the row that has it.
    const bool tecleada = fila >= 1 && fila < g.Rows() && nueva != celda(g, fila, kColBarra).toCaseFolded();
    for (int i = 1; i < g.Rows(); ++i) {
        if (barras[size_t(i)].isEmpty())
            continue;
        for (int j = 1; j < g.Rows(); ++j)
            if (j != i && barras[size_t(j)] == barras[size_t(i)]) {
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
    if (auto enGrilla = barraEnGrilla(g, fila, barra))
        return enGrilla;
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

bool buscaExistentes(const CatalogoTallesColores& cat, std::vector<FilaLote>& filas)
{
    for (FilaLote& f : filas) {
        bool leido = true;
        f.existe = cat.buscaArticulo(f.id, nullptr, &leido);
        if (!leido)
            return false;
    }
    return true;
}

bool ejecuta(const QStringList& sentencias, QString* error)
{
    bool fallo = false;
    long nativo = 0;
    QString lote, mensaje;
    ModGlobal::GActualizarDatoScript(sentencias, fallo, nativo, false, false, lote, mensaje, false);
    if (error)
        *error = fallo ? mensaje.trimmed() : QString();
    return !fallo;
}

void replica(const std::vector<FilaLote>& filas)
{
    for (const FilaLote& f : filas) {
        try {
            QString tabla = QStringLiteral("V_TARMENO");
            ModGruposEmp::ActualizaGEmpresas(tabla, f.existe ? 2 : 1, texto(f.codigo), QString(), QString(),
                                             QString(), QString(), QString(), QString());
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
            // The target's failure is its own to report; the save stands.
        }
    }
}

}  // namespace GrabacionVariantes
