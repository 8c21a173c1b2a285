/*
 * Works out, as plain text and numbers, what a list look-up needs to know about its statement,
 * columns and rows, and writes the further statements it runs. Filtering cuts the tail off the
 * running statement, adds a LIKE condition whose text went through escapaComodines, and puts the
 * tail back. Saved column widths make a round trip: rutaAnchos names the file, leeAnchos reads its
 * lines, GrabaAnchosConsulta writes them back with one table replaced, and piezasAnchos turns one
 * line's text into numbers. Apart from that file and the path remembered by rutaAnchos, the
 * functions keep nothing between calls.
 */
#include "lookup/consultalista.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include "data/db_dll.h"
#include "data/sqltokenizer.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/busqueda.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ConsultaLista {

namespace {
bool contieneConsultalista(const QString& s, const char* t) { return s.contains(QLatin1String(t), Qt::CaseInsensitive); }

}  // namespace

QString tablaDeSentencia(const QString& sql)
{
    const qsizetype p = sqltok::findKeyword(sql, QLatin1StringView("FROM"), {}, false);
    if (p < 0)
        return {};
    qsizetype i = p + 4;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    qsizetype j = i;
    // A closing parenthesis or a comma ends the name as a blank does: "(select x from t) a" and
    // "from t,u" both give t.
    while (j < sql.size() && !sql[j].isSpace() && sql[j] != QLatin1Char(')') && sql[j] != QLatin1Char(','))
        ++j;
    return sql.mid(i, j - i).trimmed();
}

bool esConsultaArticulos(const QString& sql) { return contieneConsultalista(sql, "articulos") || contieneConsultalista(sql, "TARMENO"); }

// Narrower than esConsultaArticulos: a statement on VT_TARMENO, or one that merely names
// "articulos", passes there and not here.
bool esConsultaArticulosColumnas(const QString& sql)
{
    return contieneConsultalista(sql, "V_TARMENO") || contieneConsultalista(sql, "STK_TARMENO");
}

bool alineaDerecha(int tipo, const QString& nombre)
{
    return tipo == 6 || tipo == 131 || tipo == 3 || nombre.compare(QLatin1String("idPlanillaMatanza"), Qt::CaseInsensitive) == 0;
}

// The rules run in order and a later one overrides: idtropa of type 3 gets 16 and then 12. The cap
// comes before the extra 10, so a size of 200 becomes 60, and 70 when the defaults are "@10"
// outside an item look-up.
int anchoCaracteres(int tipo, const QString& nombre, int definedSize, bool consultaArticulos,
                    const QString& valoresDefault)
{
    int w = definedSize;
    if (tipo == 6 || tipo == 131 || tipo == 3)
        w = 16;
    if (nombre.compare(QLatin1String("idtropa"), Qt::CaseInsensitive) == 0
        || nombre.compare(QLatin1String("idPlanillaMatanza"), Qt::CaseInsensitive) == 0)
        w = 12;
    if (nombre.compare(QLatin1String("idCOMPROBANTE"), Qt::CaseInsensitive) == 0)
        w = 18;
    if (w >= 60)
        w = 60;
    if (!consultaArticulos && valoresDefault.compare(QLatin1String("@10"), Qt::CaseInsensitive) == 0)
        w += 10;
    return w;
}

bool marcado(const QString& valoresDefault, const QString& clave, bool claveNula)
{
    const QString k = clave.trimmed();
    // Splitting an empty list, or one such as "12,,15", yields an empty entry, which an empty key
    // would match; hence the early way out.
    if (claveNula || k.isEmpty())
        return false;
    for (const QString& v : valoresDefault.split(QLatin1Char(',')))
        if (v.trimmed().compare(k, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// With reorder point and stock of 0 and 5 the level is 1, with 10 and 12 it is 2, with 10 and 4 it
// is 3. What is left gets 4, for instance 10 and 10, or 0 and 0.
int nivelStock(Currency r, Currency s)
{
    const Currency cero;
    if (r == cero && s > cero)
        return 1;
    if (r > cero && s > r)
        return 2;
    if (r > cero && s < r)
        return 3;
    return 4;
}

Filtro filtroF5(const QString& sql, const QString& sqlBase, const QString& columna, const QString& texto,
                bool usaLike)
{
    Filtro f;
    QString base = sqlBase;
    // The tail is cut where the statement itself says ORDER BY or GROUP BY:
    // the same words inside a literal (an earlier filter's text) are data.
    const qsizetype ob = sqltok::findKeyword(sql, QLatin1StringView("ORDER"), QLatin1StringView("BY"));
    const qsizetype gb = sqltok::findKeyword(sql, QLatin1StringView("GROUP"), QLatin1StringView("BY"));
    // GROUP BY goes first because it stands before ORDER BY, so a tail cut there carries both.
    // With either tail the base comes from sql; sqlBase counts only when there is none.
    if (gb >= 0) {
        f.cola = sql.mid(gb);
        base = sql.left(gb);
    } else if (ob >= 0) {
        f.cola = sql.mid(ob);
        base = sql.left(ob);
    }
    QString prefijo;
    if (contieneConsultalista(base, "v_tarmeno."))
        prefijo = QStringLiteral("v_tarmeno.");
    else if (contieneConsultalista(base, "stk_tarmeno."))
        prefijo = QStringLiteral("stk_tarmeno.");
    const QString conector =
        sqltok::findKeyword(base, QLatin1StringView("WHERE")) >= 0 ? QStringLiteral(" and ") : QStringLiteral(" where ");
    // Escaping comes before the function's own wildcards go in, else those would be bracketed as
    // well. The text "50% a" becomes "%50[%]%a%" with usaLike; without it "ab*c" becomes "ab%c%".
    QString patron = escapaComodines(Busqueda::Acota(texto, &f.cortado));
    if (usaLike) {
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        patron = QLatin1Char('%') + patron + QLatin1Char('%');
    } else {
        patron.replace(QLatin1Char('*'), QLatin1Char('%'));
        patron += QLatin1Char('%');
    }
    f.sql = base + conector + prefijo + columna + QStringLiteral(" like ") + DB_Dll::Comillas(patron)
        + QLatin1Char(' ') + f.cola;
    return f;
}

QString ordenPorFecha(const QString& sql, const QString& columna)
{
    if (sqltok::findKeyword(sql, QLatin1StringView("ORDER"), {}, false) >= 0)
        return {};
    QString s = sql + QStringLiteral(" order by ") + columna;
    if (columna.compare(QLatin1String("fechaDte"), Qt::CaseInsensitive) == 0
        || columna.compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
        s += QStringLiteral(" desc ");
    return s;
}

double leeCantidad(const QString& texto) { return Vb::Val(texto); }

QString cantidadUnDecimal(double v) { return QLocale().toString(v, 'f', 1); }
QString cantidadDosDecimales(double v) { return QLocale().toString(v, 'f', 2); }

// The code may stand on either side of a pair, yet the first column is what comes back, so the
// rows tell that pairs exist rather than who the partner is.
QString sentenciaParesSimilares(const QString& codigo)
{
    const QString c = DB_Dll::Comillas(codigo);
    return QStringLiteral("select idarticulo1 from b_articulos_equivalencias where idarticulo1 = ") + c
        + QStringLiteral(" OR  idArticulo2 = ") + c;
}

// A pair (A, B) asked for A joins to both item rows, and the test m.IDARTICULO <> A leaves B; the
// same holds with A in second place.
QString sentenciaSimilares(const QString& codigo)
{
    const QString c = DB_Dll::Comillas(codigo);
    // This collation ignores case and accents; the joins name it on both sides, so that columns of
    // differing collations compare without a conflict.
    const QString ci = QStringLiteral("  COLLATE Latin1_General_CI_AI ");
    // The item's own rows are left out before the limit of 50, so that an
    // item with many pairs still shows 50 partners.
    return QStringLiteral("SELECT IDARTICULO,DESCRIPCION,DescripAbrev,DescrTipo as Marca,isnull(CANTIDADUD,0) AS CANTIDADUD,"
                          "CodigoArtProveedor,Precio1 AS PRECIO FROM(")
        + QStringLiteral(" SELECT TOP 50 m.IDARTICULO, m.DESCRIPCION, m.DescripAbrev, s.CantidadUD, DescrTipo,"
                         "m.CodigoArtProveedor, dbo.VT_RubroTipoArtDesc.Precio1")
        + QStringLiteral(" FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN")
        + QStringLiteral(" dbo.V_TARMENO AS m ON dbo.VT_RubroTipoArtDesc.IDARTICULO") + ci + QStringLiteral("= m.IDARTICULO")
        + ci + QStringLiteral(" RIGHT OUTER JOIN")
        + QStringLiteral(" dbo.b_articulos_equivalencias AS e ON ")
        + QStringLiteral(" e.IdArticulo1") + ci + QStringLiteral("= m.IDARTICULO") + ci + QStringLiteral("OR e.IdArticulo2") + ci
        + QStringLiteral("= m.IDARTICULO") + ci + QStringLiteral(" LEFT OUTER JOIN")
        + QStringLiteral(" dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO") + ci + QStringLiteral("= s.IDArticulo COLLATE Latin1_General_CI_AI ")
        + QStringLiteral(" WHERE (e.IdArticulo1 = ") + c + QStringLiteral(" OR e.IdArticulo2 = ") + c
        + QStringLiteral(") AND m.IDARTICULO <> ") + c + QStringLiteral(" ")
        + QStringLiteral("  ) AS A WHERE IDARTICULO <> ") + c;
}

Lanzamiento programaNuevo(const QString& tabla)
{
    const QString t = tabla.trimmed();
    auto es = [&](const char* n) { return t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (es("V_TA_RUBROS") || es("V_TA_UNIDAD"))
        return {QStringLiteral("tablas"), t};
    if (es("VT_CLIENTES"))
        return {QStringLiteral("cuentas"), QStringLiteral("1")};
    if (es("VT_PROVEEDORES"))
        return {QStringLiteral("cuentas"), QStringLiteral("0")};
    if (es("V_TA_Tecnicos"))
        return {QStringLiteral("tecnicos"), QString()};
    if (es("V_TA_VENDEDORES"))
        return {QStringLiteral("vendedores"), QString()};
    if (es("V_TARMENO") || es("VT_TARMENO"))
        return {QStringLiteral("articulos"), QString()};
    return {QStringLiteral("tablas"), t};
}

Lanzamiento programaConfigurar(const QString& tabla)
{
    return {QStringLiteral("configconsultas"), tabla + QLatin1Char('*')};
}

QString rutaAnchos()
{
    static const QString nombre = QStringLiteral("CONSULTASLEN.VLX");
    const QString carpeta = Sistema::CarpetaPrograma();
    const QString exacta = QDir(Utilidades::RutaLocal(carpeta)).filePath(nombre);
    if (QFileInfo::exists(exacta))
        return exacta;
    // Under another spelling of its name: the folder is listed once per
    // run; the program itself writes the file where this answer says.
    static QHash<QString, QString> otraGrafia;
    // The exact name is tested on each call before this, so the remembered path serves only while
    // no file has the exact spelling.
    const auto it = otraGrafia.constFind(carpeta);
    if (it != otraGrafia.constEnd())
        return *it;
    const QString ruta = Sistema::BuscaArchivo(carpeta, nombre);
    otraGrafia.insert(carpeta, ruta);
    return ruta;
}

std::vector<LineaAnchos> leeAnchos(const QString& ruta)
{
    std::vector<LineaAnchos> r;
    QStringList lineas;
    if (!Cp1252::readLines(ruta, &lineas))
        return r;
    for (const QString& l : lineas) {
        // "tabla","w|w|...|"
        const int a1 = l.indexOf(QLatin1Char('"'));
        const int a2 = a1 < 0 ? -1 : l.indexOf(QLatin1Char('"'), a1 + 1);
        const int b1 = a2 < 0 ? -1 : l.indexOf(QLatin1Char('"'), a2 + 1);
        const int b2 = b1 < 0 ? -1 : l.indexOf(QLatin1Char('"'), b1 + 1);
        // A quote not found gives -1, which passes down to b2, so this one test covers a line with
        // fewer than four quotes.
        if (b2 < 0)
            continue;
        r.push_back({l.mid(a1 + 1, a2 - a1 - 1), l.mid(b1 + 1, b2 - b1 - 1)});
    }
    return r;
}

QVector<double> piezasAnchos(const QString& anchos)
{
    QVector<double> v;
    QString resto = anchos;
    for (;;) {
        const int p = resto.indexOf(QLatin1Char('|'));
        if (p < 0)
            break;
        bool ok = false;
        const double d = resto.left(p).trimmed().toDouble(&ok);
        // A zero in place of an unreadable piece keeps the later widths at their own column. Text
        // after the last bar is dropped: "10|x|5" gives 10 and 0.
        v << (ok ? d : 0.0);
        resto = resto.mid(p + 1);
    }
    return v;
}

}  // namespace ConsultaLista

namespace ModGlobal {

bool GrabaAnchosConsulta(const QString& tabla, const QString& anchos)
{
    const QString ruta = ConsultaLista::rutaAnchos();
    QStringList lineas;
    // Lines of the same table, in whatever case, are left out, so the new one added at the end is
    // its only line.
    for (const auto& l : ConsultaLista::leeAnchos(ruta))
        if (l.tabla.compare(tabla, Qt::CaseInsensitive) != 0)
            lineas << QStringLiteral("\"%1\",\"%2\"").arg(l.tabla, l.anchos);
    lineas << QStringLiteral("\"%1\",\"%2\"").arg(tabla, anchos);
    // Written next to the file and renamed over it in one step.
    return Cp1252::writeLines(ruta, lineas);
}

}  // namespace ModGlobal

namespace ConsultaLista {
QString escapaComodines(const QString& t)
{
    QString r;
    for (QChar c : t) {
        // A pair of brackets makes LIKE read the character as itself: "a_[b]" becomes "a[_][[]b]".
        // The closing bracket needs nothing, having no meaning without an opening one.
        if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else
            r += c;
    }
    return r;
}
}  // namespace ConsultaLista
