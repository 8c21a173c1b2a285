// Item look-up statements with stock columns.
#include "lookup/consultastock.h"

#include <QFileInfo>
#include <QStringList>

#include "core/modglobal.h"
#include "lookup/consultalista.h"
#include "lookup/mascaras.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ModGlobal {

namespace {

// Position of the deposit condition "(DEPOSITO ... )" and its length, up to
// the parenthesis that closes it; -1 when there is none.
std::pair<qsizetype, qsizetype> condicionDeposito(const QString& filtro)
{
    const qsizetype i = filtro.indexOf(QLatin1String("(DEPOSITO"), 0, Qt::CaseInsensitive);
    if (i < 0)
        return {-1, 0};
    // Counting depth lets the condition hold its own parentheses: "(DEPOSITO IN (1,2)) AND x"
    // yields start 0 and length 19. One that never closes counts as absent.
    int nivel = 0;
    for (qsizetype k = i; k < filtro.size(); ++k) {
        if (filtro[k] == QLatin1Char('('))
            ++nivel;
        else if (filtro[k] == QLatin1Char(')') && --nivel == 0)
            return {i, k - i + 1};
    }
    return {-1, 0};
}

QString camposDeRegistro(const MascaraConsulta& m, const QString& pedida)
{
    QString c = Utilidades::TextoDeFijo(m.Campos);
    const bool stk = pedida.compare(QLatin1String("STK_TARMENO"), Qt::CaseInsensitive) == 0;
    const bool tar = pedida.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0;
    if (stk || tar) {
        // The last bar goes before the replacement, since it would otherwise leave a prefix with
        // no column behind. For V_TARMENO "|x|y|" becomes ",V_TARMENO.x,V_TARMENO.y", and the
        // leading comma is removed below. A first column without a bar before it gets no prefix.
        if (c.endsWith(QLatin1Char('|')))
            c.chop(1);
        c.replace(QLatin1Char('|'), stk ? QStringLiteral(",STK_TARMENO.") : QStringLiteral(",V_TARMENO."));
    } else {
        c.replace(QLatin1Char('|'), QLatin1Char(','));
    }
    c = c.trimmed();
    if (c.startsWith(QLatin1Char(',')))
        c.remove(0, 1);
    if (c.endsWith(QLatin1Char(',')))
        c.chop(1);
    return c;
}

QString rutaMascaras()
{
    const QString r = gConsulta().gRutaMascaraConsultas;
    return r.isEmpty() ? Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("consultas.vlx")) : r;
}

}  // namespace

void LeeCamposMascara(const QString& tabla, QString& Campos, QString& CampoBusqueda)
{
    LeeCamposMascara(rutaMascaras(), tabla, Campos, CampoBusqueda);
}

void LeeCamposMascara(const QString& ruta, const QString& tabla, QString& Campos, QString& CampoBusqueda)
{
    // The outputs may still hold another table's answer; an absent mask file is no error and must
    // not leave it there.
    CampoBusqueda.clear();
    Campos.clear();
    const QString pedida = tabla.trimmed();
    if (QFileInfo::exists(ruta)) {
        for (const MascaraConsulta& m : Mascaras::leeExistente(ruta)) {
            const QString t = m.tablaLimpia();
            const bool propia = t.compare(pedida, Qt::CaseInsensitive) == 0;
            // The record of V_TARMENO stands in for STK_TARMENO, and not the other way round. The
            // first record that fits, in file order, ends the search.
            const bool deArticulos = !propia && t.compare(QLatin1String("V_TARMENO"), Qt::CaseInsensitive) == 0
                                  && pedida.compare(QLatin1String("STK_TARMENO"), Qt::CaseInsensitive) == 0;
            if (!propia && !deArticulos)
                continue;
            Campos = camposDeRegistro(m, pedida);
            // A single column is the search column as well.
            CampoBusqueda = Campos.section(QLatin1Char(','), 0, 0);
            // Added after the search column was taken, and without a prefix, because
            // ArmaColumnasStock knows these names by their bare spelling.
            if (deArticulos)
                Campos += gMostrarStockEnConsultas ? QStringLiteral(",Deposito,Stock,PuntoPedido")
                                                   : QStringLiteral(",Deposito");
            break;
        }
    }
    if (Campos.trimmed().isEmpty())
        Campos = QStringLiteral("*");
}

void CreaMascarasTropa(const QString& tabla)
{
    CreaMascarasTropa(Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("CONSULTAS.VLX")), tabla);
}

void CreaMascarasTropa(const QString& ruta, const QString& tabla)
{
    MascaraConsulta m;
    QString anchos;
    // Campos and anchos run in parallel, seven columns and seven widths here and nine of each for
    // the other view; change both together.
    if (tabla.compare(QLatin1String("v_mv_tropa"), Qt::CaseInsensitive) == 0) {
        m.Titulo = QStringLiteral("TROPA");
        m.Campos = QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|");
        anchos = QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    } else if (tabla.compare(QLatin1String("V_MV_TROPA_STOCK"), Qt::CaseInsensitive) == 0) {
        m.Titulo = QStringLiteral("TROPA_STOCK");
        m.Campos = QStringLiteral("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|");
        anchos = QStringLiteral("1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
    } else {
        return;
    }
    m.Tabla = tabla;
    try {
        Mascaras::agrega(ruta, m);
    } catch (const std::exception&) {
        return;
    }
    // Reached only when agrega returned without an exception, so a failed mask leaves no widths on
    // their own. They go to the file named by rutaAnchos, not to ruta.
    GrabaAnchosConsulta(tabla, anchos);
}

QString DuplicaApostrofes(const QString& texto)
{
    QString r = texto;
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// SQL Server refuses the NOEXPAND hint used by ArmaConsultaStock when one of these settings
// differs. The text ends in a separator, so a statement can follow it directly.
QString OpcionesVistaIndexada()
{
    return QStringLiteral("SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; "
                          "SET ARITHABORT ON; SET CONCAT_NULL_YIELDS_NULL ON; SET NUMERIC_ROUNDABORT OFF; ");
}

bool UsaConsultaStock(const QString& tabla, const QString& campos)
{
    if (tabla.trimmed().compare(QLatin1String("STK_TARMENO"), Qt::CaseInsensitive) != 0)
        return false;
    // A list naming one of these columns, even inside a longer name, rules the stock statement
    // out.
    for (const char* c : {"DescFamilia", "DescRubro", "DescMarca", "DescProveedor"})
        if (campos.contains(QLatin1String(c), Qt::CaseInsensitive))
            return false;
    return true;
}

QString AliasTablaArticulos(const QString& texto)
{
    // The dot is part of the match, so a table name standing alone is kept; "STK_TARMENO.Precio1"
    // becomes "A.Precio1".
    QString r = texto;
    r.replace(QLatin1String("STK_TARMENO."), QLatin1String("A."), Qt::CaseInsensitive);
    r.replace(QLatin1String("V_TARMENO."), QLatin1String("A."), Qt::CaseInsensitive);
    return r;
}

// Qualifies plain columns with A for the item or S for the stock view. From
// "STK_TARMENO.DESCRIPCION,Deposito,*" comes "A.DESCRIPCION,S.IdDeposito AS Deposito,A.*"; a piece
// with a dot or an opening parenthesis is taken as already complete.
QString ArmaColumnasStock(const QString& campos)
{
    QStringList salida;
    for (const QString& pieza : campos.split(QLatin1Char(','))) {
        const QString e = AliasTablaArticulos(pieza.trimmed()).trimmed();
        if (e.isEmpty())
            continue;
        if (e.compare(QLatin1String("Deposito"), Qt::CaseInsensitive) == 0)
            salida << QStringLiteral("S.IdDeposito AS Deposito");
        else if (e.compare(QLatin1String("Stock"), Qt::CaseInsensitive) == 0)
            salida << QStringLiteral("ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock");
        else if (e.compare(QLatin1String("PuntoPedido"), Qt::CaseInsensitive) == 0)
            salida << QStringLiteral("A.PuntoPedido AS PuntoPedido");
        else if (!e.contains(QLatin1Char('(')) && !e.contains(QLatin1Char('.')))
            salida << QStringLiteral("A.") + e;
        else
            salida << e;
    }
    return salida.join(QLatin1Char(','));
}

QString QuitaFiltroDeposito(const QString& filtro)
{
    QString f = filtro;
    const auto [i, n] = condicionDeposito(f);
    if (i >= 0) {
        f = (f.left(i) + f.mid(i + n)).trimmed();
        // Taking the condition out may leave its AND at either end: "(DEPOSITO = 1) AND x = 2"
        // first becomes "AND x = 2" and then "x = 2".
        if (f.startsWith(QLatin1String("AND "), Qt::CaseInsensitive))
            f = f.mid(4).trimmed();
        if (f.endsWith(QLatin1String(" AND"), Qt::CaseInsensitive))
            f = f.left(f.size() - 4).trimmed();
    }
    return AliasTablaArticulos(f);
}

// The deposit goes into the ON part of the left join and not into WHERE, where it would drop items
// that have no stock row. "(DEPOSITO = 2)" becomes " AND (S.IdDeposito = 2)".
QString FiltroDepositoStock(const QString& filtro)
{
    const auto [i, n] = condicionDeposito(filtro);
    if (i < 0)
        return QString();
    QString c = filtro.mid(i, n);
    c.replace(QLatin1String("Deposito"), QLatin1String("S.IdDeposito"), Qt::CaseInsensitive);
    return QStringLiteral(" AND ") + c;
}

QString PatronLike(const QString& texto, bool enCualquierParte)
{
    // Wildcards are escaped before the function adds its own. "50% d'a" gives "%50[%]%d''a%"
    // anywhere and "50[%] d''a%" at the start; the enclosing quotes are left to the caller.
    QString p = ConsultaLista::escapaComodines(DuplicaApostrofes(texto.trimmed()));
    if (enCualquierParte)
        return QLatin1Char('%') + p.replace(QLatin1Char(' '), QLatin1Char('%')) + QLatin1Char('%');
    return p + QLatin1Char('%');
}

QString ArmaConsultaStock(long top, const QString& campos, const QString& join, const QString& campoBusqueda,
                          const QString& texto, const QString& filtro, bool enCualquierParte)
{
    QString columna = AliasTablaArticulos(campoBusqueda);
    if (!columna.contains(QLatin1Char('.')))
        columna = QStringLiteral("A.") + columna;
    const QString donde = QuitaFiltroDeposito(filtro);
    // The left join keeps items with no stock row; their Stock, when asked for, shows 0 through
    // ISNULL and their Deposito is null. An empty text gives LIKE '%', which matches all but null
    // values.
    QString s = QStringLiteral("SELECT TOP ") + QString::number(top) + QLatin1Char(' ') + ArmaColumnasStock(campos)
              + QStringLiteral(" FROM V_TARMENO A WITH(NOLOCK) ") + AliasTablaArticulos(join)
              + QStringLiteral(" LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo")
              + FiltroDepositoStock(filtro) + QStringLiteral(" WHERE ") + columna + QStringLiteral(" LIKE '")
              + PatronLike(texto, enCualquierParte) + QLatin1Char('\'');
    // Added only when something is left, so that a filter made of the deposit alone leaves no
    // loose AND.
    if (!donde.trimmed().isEmpty())
        s += QStringLiteral(" AND ") + donde;
    return s;
}

}  // namespace ModGlobal
