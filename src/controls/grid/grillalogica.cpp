/*
 * Turns the operator's sort, search, page size and column choices into SQL fragments and stored
 * strings, and completes a loaded page with ordinals and totals. For a page, AsignarOrdinal
 * numbers the rows and appends the totals row, then TotalizadorFinal combines values of the row
 * that is last at that moment. TextosPagina writes cell texts and remembers one value per column.
 * SeleccionColumnas parses the grid's lists into entries and writes them back, with the key column
 * kept apart from the entries and put last.
 */
#include "controls/grid/grillalogica.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

#include "controls/grid/sentenciagrilla.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/currency.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace {
constexpr Qt::CaseSensitivity CIGrillalogica = Qt::CaseInsensitive;
constexpr long kAmarillo = 0xFFFF;      // RGB 255,255,0 as a Windows colour
constexpr long kCian = 0xFFFF00;        // RGB 0,255,255

QString fmtTotal(const QString& v)
{
    return Utilidades::AlineaDerecha(ModGlobal::FmtMoneda(v, 2, 1, 0), 15);
}

// Reads the cell's style first and changes only the background, so the other attributes stay as
// they were.
void pinta(FlexGridModel& m, int f, int c, long color)
{
    FlexGridModel::Estilo e = m.estilo(f, c);
    e.backColor = color;
    m.setEstilo(f, c, e);
}
}  // namespace

namespace GrillaLogica {

QString ArmarOrden(const QString& orderBy, const QString& sql, int ordenSent, int order, const QString& clave)
{
    if (ordenSent == 3)
        return orderBy;
    if (ordenSent == 0) {
        // The clause is taken from the first " Order by" to the end of the statement, in any case.
        const qsizetype i = sql.indexOf(QStringLiteral(" Order by"), 0, CIGrillalogica);
        return i >= 0 ? sql.mid(i) : QString();
    }
    const QString dir = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (order == 1 || orderBy.trimmed().isEmpty())
        return QStringLiteral(" Order by ") + clave + dir;
    // several columns: an earlier mention of the key goes, the key comes last
    static const char* const kQuitar[][2] = {
        {"", " Asc ,"},  {", ", " Asc "},  {", ", " Asc"},  {" ", " Asc "},  {" ", " Asc"},
        {"", " Desc ,"}, {", ", " Desc "}, {", ", " Desc"}, {" ", " Desc "}, {" ", " Desc"},
    };
    // The patterns with a trailing comma come first, so a leading key takes its comma along.
    // Sorting " Order by [A] Asc , [B] Desc " by [A] descending drops "[A] Asc ," and ends in "[B]
    // Desc , [A] Desc ".
    QString ob = orderBy;
    for (const auto& q : kQuitar)
        ob.remove(QLatin1String(q[0]) + clave + QLatin1String(q[1]), CIGrillalogica);
    // When the key was the only column, just "Order by" is left; a comma there would give a broken
    // clause.
    if (ob.trimmed().compare(QLatin1String("Order by"), CIGrillalogica) == 0)
        ob += QLatin1Char(' ');
    else
        ob += QStringLiteral(", ");
    return ob + clave + dir;
}

// Asks the statement for the expression behind each item; one that comes back unchanged is no
// alias and stays. With [Total] standing for a*b, "[Id], [Total]" becomes "[Id], a*b as [Total]".
QString ExpandirAlias(const QString& lista, const SentenciaGrilla& s)
{
    QString out = lista;
    QString resto = lista;
    // Only a comma followed by a blank separates items. The bar added at the end closes the last
    // item, so the search in the loop always finds one.
    resto.replace(QStringLiteral(", "), QStringLiteral("|"));
    resto += QLatin1Char('|');
    while (!resto.trimmed().isEmpty()) {
        const qsizetype p = resto.indexOf(QLatin1Char('|'));
        const QString item = resto.left(p);
        resto = resto.mid(p + 1);
        if (item.isEmpty())
            continue;
        const QString expr = s.EquiCampo(item, false);
        if (expr.compare(item, CIGrillalogica) != 0)
            out.replace(item, expr + QStringLiteral(" as ") + item, CIGrillalogica);
    }
    return out;
}

QString EscapaLike(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        // The escape sign is escaped as well, otherwise a typed "!" would swallow the character
        // after it. "10%" becomes "10!%" and matches a real percent sign.
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            out += u'!';
        out += c;
    }
    return out;
}

namespace {
// One column's term; empty when the column is left out.  `invalida` tells a
// date column given a text that is no date.
QString termino(const QString& texto, const QString& titulo, int indiceCampo, const SentenciaGrilla& s,
                bool* invalida)
{
    const QString expr = s.EquiCampo(QLatin1Char('[') + titulo + QLatin1Char(']'), false);
    // The bars on both sides keep index 1 from matching inside "|11|".
    const QString marca = QLatin1Char('|') + QString::number(indiceCampo) + QLatin1Char('|');
    if (s.mColumnasFecha.contains(marca)) {
        const QDateTime f = ModGlobal::LeeFechaRegional(texto);
        if (!f.isValid()) {
            *invalida = true;
            return {};
        }
        // the whole day, as ISO literals
        const QDate d = f.date();
        // The upper limit is the start of the next day and is itself excluded, so a value with any
        // time of that day is found: 5 March runs from the 5th at 00:00 to before the 6th at
        // 00:00.
        return QStringLiteral(" (") + expr + QStringLiteral(" >= ")
               + DB_Dll::Comillas(d.toString(QStringLiteral("yyyy-MM-ddT00:00:00"))) + QStringLiteral(" AND ")
               + expr + QStringLiteral(" < ")
               + DB_Dll::Comillas(d.addDays(1).toString(QStringLiteral("yyyy-MM-ddT00:00:00")))
               + QStringLiteral(")");
    }
    // The column is converted to text so that LIKE also works on numbers; the ESCAPE sign must
    // stay the one EscapaLike puts in.
    return QStringLiteral(" CONVERT(NVARCHAR,") + expr + QStringLiteral(") LIKE ")
           + DB_Dll::Comillas(QLatin1Char('%') + EscapaLike(texto) + QLatin1Char('%'))
           + QStringLiteral(" ESCAPE '!'");
}
}  // namespace

// Blank text gives no condition at all. A single column reports a bad date, while the search over
// all columns merely leaves that date column out, so "abc" still looks in the others.
Busqueda CondicionBusqueda(const QString& texto, const QString& campoCombo, int indiceCombo,
                           const QStringList& titulos, const SentenciaGrilla& s)
{
    Busqueda b;
    if (texto.trimmed().isEmpty())
        return b;
    if (campoCombo.compare(QLatin1String("Todos"), CIGrillalogica) != 0) {
        bool invalida = false;
        // Entry 0 of the box is not a column, so entry 1 is field 0, the same numbering the loop
        // over the headings uses.
        const QString t = termino(texto, campoCombo, indiceCombo - 1, s, &invalida);
        if (invalida)
            b.fechaInvalida = true;
        else
            b.condicion = t;
        return b;
    }
    QStringList partes;
    for (int i = 0; i < titulos.size(); ++i) {
        bool invalida = false;
        const QString t = termino(texto, titulos[i], i, s, &invalida);
        if (!invalida)
            partes << t;
    }
    if (partes.isEmpty())
        return b;
    b.condicion = QStringLiteral(" (") + partes.join(QStringLiteral(" or ")) + QStringLiteral(") ");
    return b;
}

// The limits are tested on the number before it is cut to a whole one: 0.5 gives 1 with a message,
// 25.9 gives 25 without. The conversion to int therefore only sees values from 1 to 2000.
// `mensaje` may be null, and is cleared first so no earlier text remains.
int TamanoPagina(const QString& texto, QString* mensaje)
{
    const double v = Vb::Val(texto);
    if (mensaje)
        mensaje->clear();
    if (v < 1) {
        if (mensaje)
            *mensaje = QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página.");
        return 1;
    }
    if (v > 2000) {
        if (mensaje)
            *mensaje = QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página.");
        return 2000;
    }
    return int(v);
}

int IndexColGrid(const QString& titulo, const FlexGridModel& m)
{
    const QString t = titulo.trimmed();
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.texto(0, c).trimmed().compare(t, CIGrillalogica) == 0)
            return c;
    return m.columnCount();
}

int AsignarOrdinal(FlexGridModel& m, Totales& t)
{
    // the totalled columns: the last column headed by each name; names
    // that head no column are left out
    std::vector<std::pair<int, Currency>> totales;   // column, sum
    const bool conTotales = !t.camposTotalizar.trimmed().isEmpty();
    if (conTotales) {
        for (const QString& nombre : t.camposTotalizar.split(QLatin1Char(','))) {
            // Column 0 holds the ordinals, so 0 can mean "not found". Names are compared with
            // their blanks, so one after a comma in the list counts as part of the name.
            int col = 0;
            for (int c = 1; c < m.columnCount(); ++c)
                if (m.texto(0, c).compare(nombre, CIGrillalogica) == 0)
                    col = c;
            if (col > 0)
                totales.emplace_back(col, Currency());
        }
    }
    const int filas = m.rowCount();
    // Widened before the product so that high page numbers don't overflow an int. Page 3 with 50
    // rows has base 100, and its first row gets 101.
    const qlonglong base = qlonglong(t.paginaActual - 1) * t.pageSize;
    for (int r = 1; r < filas; ++r) {
        for (auto& [col, suma] : totales) {
            // The sum is taken from the formatted text just put in the cell, so the total agrees
            // with the amounts the operator sees.
            const QString v = fmtTotal(m.texto(r, col));
            m.setTexto(r, col, v);
            suma += Utilidades::TextoACur(v);
        }
        m.setTexto(r, 0, QString::number(r + base));
    }
    // Set before any totals row is added, with the row count of the page alone.
    if (t.colorIntercalado)
        m.fijaFranjas(t.colorFilaPar, filas);
    if (conTotales && !totales.empty()) {
        const int f = m.rowCount();
        m.insertarFila(f, {});
        for (const auto& [col, suma] : totales) {
            m.setTexto(f, col, Utilidades::AlineaDerecha(ModGlobal::FmtMonedaCur(suma.raw(), 2, 1), 15));
            pinta(m, f, col, kAmarillo);
        }
    }
    // Must follow the totals row, because the final total reads its values from the last row of
    // the grid.
    if (t.totalFinal)
        TotalizadorFinal(m, t);
    // The count includes the heading row: 50 records return 51.
    return filas;
}

// Appends one row with a single result computed from the last row. Empty settings are filled in
// within `t` itself, so the caller sees the defaults afterwards and a second call reuses them.
void TotalizadorFinal(FlexGridModel& m, Totales& t)
{
    QStringList nombres;
    if (!t.camposSum.isEmpty())
        nombres = t.camposSum.split(QLatin1Char(','));
    else if (!t.camposTotalizar.isEmpty())
        nombres = t.camposTotalizar.split(QLatin1Char(','));
    else
        nombres = QStringList{QStringLiteral("Importe")};
    const int ultima = m.rowCount() - 1;
    std::vector<Currency> valores;
    // Values are collected in column order, not in the order of the names. For "-" and "/" the
    // leftmost column is therefore the first operand, and a name given twice counts twice.
    for (int c = 0; c < m.columnCount(); ++c)
        for (const QString& n : nombres)
            if (m.texto(0, c).compare(n, CIGrillalogica) == 0)
                valores.push_back(Utilidades::TextoACur(m.texto(ultima, c)));
    // 0 means "not set", so black cannot be chosen as the colour.
    if (t.colorTot == 0)
        t.colorTot = kCian;
    if (t.operacion.isEmpty())
        t.operacion = QStringLiteral("+");
    if (t.columnaTotalF.isEmpty())
        t.columnaTotalF = m.texto(0, 2);
    const int destino = IndexColGrid(t.columnaTotalF, m);
    // a target or names that head no column leave no final row
    if (destino >= m.columnCount() || valores.empty() || ultima < 1)
        return;
    const int f = m.rowCount();
    m.insertarFila(f, {});
    pinta(m, f, destino, t.colorTot);
    bool vacia = true;
    Currency celda;
    double cociente = 0;
    bool esCociente = false;
    for (const Currency& v : valores) {
        // The first value starts the result instead of being combined with zero, which would spoil
        // "-", "*" and "/": 100 and 30 with "-" give 70.
        if (vacia) {
            celda = v;
            vacia = false;
            continue;
        }
        const QString& op = t.operacion;
        if (op == QLatin1String("+"))
            celda += v;
        else if (op == QLatin1String("-"))
            celda -= v;
        else if (op == QLatin1String("*"))
            celda *= v;
        else if (op == QLatin1String("/") && v != Currency()) {
            // The quotient is carried on as a double, so a chain such as 100 / 3 / 7 does not
            // continue from a value already rounded to Currency. A zero divisor is passed over and
            // leaves the result as it is.
            cociente = (esCociente ? cociente : celda.toDouble()) / v.toDouble();
            esCociente = true;
            celda = Currency::fromDouble(cociente);
        }
    }
    m.setTexto(f, destino, ModGlobal::FmtMonedaCur(celda.raw(), ModGlobal::DecimalesConfigurados, 0));
    if (t.leyendaTot.isEmpty())
        t.leyendaTot = QStringLiteral("Saldo");
    // The caption goes left of the total, except for columns 0 and 1, where it goes right so as
    // not to cover the ordinal column. If there is no such column it is left out.
    const int cl = destino <= 1 ? destino + 1 : destino - 1;
    if (cl < m.columnCount()) {
        m.setTexto(f, cl, t.leyendaTot);
        pinta(m, f, cl, t.colorTot);
    }
    if (t.pintarFila)
        for (int c = 0; c < m.columnCount(); ++c)
            pinta(m, f, c, t.colorTot);
}

QString FormularioGuardado(const QString& ejecutable, const QString& argumentos)
{
    // the session's password never goes into the key: it is a secret and
    // it changes with every login
    static const QRegularExpression clave(QStringLiteral("@Password\\s*=[^;]*;?"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString args = argumentos;
    // Cuts the entry up to and including its semicolon, wherever it stands:
    // "@A=1;@Password=x;@B=2" gives "@A=1;@B=2".
    args.remove(clave);
    return ejecutable + args.trimmed();
}

// Blanks inside brackets belong to a column name and are kept: "[Fecha Alta], [Id]" is stored as
// "[Fecha Alta]|[Id]". Commas are changed at any depth, brackets included.
QString ValorGuardado(const QString& camposSel)
{
    QString out;
    int corchetes = 0;
    for (const QChar c : camposSel) {
        if (c == u'[')
            ++corchetes;
        else if (c == u']' && corchetes > 0)
            --corchetes;
        if (c == u',') {
            out += u'|';
            continue;
        }
        if (c == u' ' && corchetes == 0)
            continue;
        out += c;
    }
    return out;
}

// Only the commas come back; blanks dropped when storing stay dropped, so "[A], [B]" returns as
// "[A],[B]".
QString CamposDeValor(const QString& valor)
{
    QString v = valor;
    return v.replace(QLatin1Char('|'), QLatin1Char(','));
}

QString ElegidasDeGuardado(const QString& camposSel, const QString& listaCampos, const QString& clave, int* cuantas)
{
    *cuantas = 0;
    // the items of the list: its commas outside parentheses and brackets
    QStringList items;
    QString actual;
    int nivel = 0;
    // Counting the depth keeps a conversion in one piece: "CONVERT(VARCHAR,[F],103) AS
    // [Fecha],[Id]" is two items, not four. An unmatched closing sign never takes the depth below
    // 0.
    for (const QChar c : camposSel) {
        if (c == u'(' || c == u'[')
            ++nivel;
        else if ((c == u')' || c == u']') && nivel > 0)
            --nivel;
        if (c == u',' && nivel == 0) {
            items << actual.trimmed();
            actual.clear();
            continue;
        }
        actual += c;
    }
    items << actual.trimmed();
    // One item alone is just the key, which means no column was chosen.
    if (items.size() < 2)
        return QString();
    // the last item is the key; each other one shows the column named by its
    // last bracketed name (a date column is its conversion "AS [name]")
    QStringList elegidas;
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& it = items[i];
        const qsizetype fin = it.lastIndexOf(u']');
        // The guard is needed because lastIndexOf takes a start of -1 as the end of the text and
        // could find an unrelated "[".
        const qsizetype ini = fin < 0 ? -1 : it.lastIndexOf(u'[', fin);
        if (ini < 0)
            return QString();
        const QString nombre = it.mid(ini, fin - ini + 1);
        bool esta = false;
        // The name is compared with its brackets on, so the entries of `listaCampos` must carry
        // them too.
        for (const QString& c : listaCampos.split(u','))
            esta = esta || c.trimmed().compare(nombre, Qt::CaseInsensitive) == 0;
        // One unknown column rejects the whole saved choice, and `cuantas` is still 0 then.
        if (!esta)
            return QString();
        elegidas << nombre;
    }
    *cuantas = int(elegidas.size());
    return elegidas.join(QStringLiteral(", ")) + QStringLiteral(", ") + clave;
}

// A double holding a whole number of cents is written straight away, digit
// for digit as the general form with 15 digits writes it.
QString TextoValor(const QVariant& v, const QString& coma)
{
    const int tipo = v.typeId();
    if (tipo == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());   // a text as it is
    if (tipo == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (tipo == QMetaType::Double) {
        const double d = v.toDouble();
        const double c = std::nearbyint(d * 100.0);
        // Dividing back proves that no decimals were lost: 12.5 gives 1250 cents and passes, 0.125
        // gives 12 cents and goes the general way. The limit keeps the cents within 15 digits,
        // which also fits a qint64.
        if (d != 0 && std::fabs(c) < 1e15 && c / 100.0 == d) {
            const qint64 n = qint64(c);
            const qint64 a = n < 0 ? -n : n;
            QString s = QString::number(a / 100);
            // The sign is taken from the cents, since the whole part of -0.5 is 0 and would lose
            // it.
            if (n < 0)
                s.prepend(QLatin1Char('-'));
            if (const int centavos = int(a % 100)) {
                s += coma;
                s += QChar(u'0' + centavos / 10);
                // A closing zero is not written: 1250 cents read "12,5" with a decimal comma, and
                // 105 read "1,05".
                if (centavos % 10)
                    s += QChar(u'0' + centavos % 10);
            }
            return s;
        }
    }
    return Utilidades::ValorCampoTexto(v);
}

// `ultimos_` is sized from the member, not from the parameter that has been moved from. This
// relies on `importe_` being declared before it.
TextosPagina::TextosPagina(std::vector<char> importe, bool completos)
    : importe_(std::move(importe)), ultimos_(importe_.size()), coma_(QLocale().decimalPoint()), completos_(completos)
{
}

QString TextosPagina::operator()(int columna, const QVariant& v)
{
    const size_t c = size_t(columna);
    // A column beyond the flags has no memory slot and is written directly.
    if (c >= importe_.size())
        return TextoValor(v, coma_);
    int tipo = v.typeId();
    qint64 valor = 0;
    if (importe_[c] && !v.isNull()) {
        // The marker keeps an amount's raw value apart from a plain whole number that happens to
        // have the same digits.
        tipo = -2;
        valor = Currency::fromVariant(v).raw();
    } else {
        switch (tipo) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            // A null would convert to 0 and be shown as a zero, so it goes straight to TextoValor.
            // A null in a money column also ends up in this switch.
            if (v.isNull())
                return TextoValor(v, coma_);
            valor = v.toLongLong();
            break;
        default:
            return TextoValor(v, coma_);
        }
    }
    Ultimo& u = ultimos_[c];
    // Only the last value is kept: 21, 21, 0 formats twice, 21, 0, 21 three times. The type is
    // compared too, so a flag and a number 1 are not mixed up. The starting type -1 makes a
    // column's first value always format.
    if (u.tipo != tipo || u.valor != valor) {
        u.tipo = tipo;
        u.valor = valor;
        u.texto = tipo != -2 ? TextoValor(v, coma_) : completos_ ? moneda_.completo(valor) : moneda_(valor);
    }
    return u.texto;
}

}  // namespace GrillaLogica

// --- column chooser ----------------------------------------------------------

void SeleccionColumnas::Cargar()
{
    Cancelar = false;
    lista.clear();
    QString resto = gCamposSel;
    if (!gCamposSel.trimmed().isEmpty()) {
        // Only the number of ordinals matters here, not their values: it tells how many leading
        // items are chosen columns, and what remains after them is the key.
        const int n = int(gOrdinalSel.split(QLatin1Char('|'), Qt::SkipEmptyParts).size());
        for (int i = 0; i < n; ++i) {
            const qsizetype p = resto.indexOf(QLatin1Char(','));
            QString e = p < 0 ? resto : resto.left(p);
            resto = p < 0 ? QString() : resto.mid(p + 1);
            e.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            if (!e.trimmed().isEmpty())
                lista.push_back({e.trimmed(), true});
        }
    }
    QString clave = resto.trimmed();
    clave.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (const QString& e : gCampos.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString limpia = e;
        limpia.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        limpia = limpia.trimmed();
        if (limpia.isEmpty())
            continue;
        const bool elegida = std::any_of(lista.begin(), lista.end(),
                                         [&](const Entrada& x) { return x.titulo.compare(limpia, CIGrillalogica) == 0; });
        // The key is added even if already ticked, so that it can be taken off the end below. With
        // "[B], [A], [Id]", ordinals "1|2|" and columns A, B, C, Id, the list becomes B, A, C and
        // the key Id. This needs the key to be last in gCampos.
        if (!elegida || (!clave.isEmpty() && limpia.compare(clave, CIGrillalogica) == 0))
            lista.push_back({limpia, false});
    }
    // The input is used up, so the grid has to fill it again before another load.
    gCampos.clear();
    if (!lista.empty()) {
        mCampoClave = lista.back().titulo;
        lista.pop_back();
    }
}

void SeleccionColumnas::Aplicar()
{
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    gCamposOrden.clear();
    // With B ticked, A not, C ticked and key Id, the selection is "[B], [C], [Id]", the ordinals
    // "1|3|" and the order "[B], [A], [C], [Id]". Ordinals are places in the list as now arranged,
    // counted from 1.
    for (size_t i = 0; i < lista.size(); ++i) {
        const QString c = QLatin1Char('[') + lista[i].titulo + QLatin1Char(']');
        if (lista[i].marcada) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + c;
            gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(i + 1);
        }
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + c;
    }
    const QString k = QLatin1Char('[') + mCampoClave + QLatin1Char(']');
    // With nothing ticked the selection stays empty, without even the key, while the order list
    // still names every column.
    if (!gCamposSel.trimmed().isEmpty())
        gCamposSel += QStringLiteral(", ") + k;
    gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + k;
    if (!gOrdinalSel.isEmpty())
        gOrdinalSel += QLatin1Char('|');
}

void SeleccionColumnas::Todos()
{
    for (Entrada& e : lista)
        e.marcada = true;
    Aplicar();
}

int SeleccionColumnas::Sube(int i)
{
    if (i < 1 || i >= int(lista.size()))
        return i;
    // Copied before the erase, which would leave a reference pointing at another entry.
    const Entrada e = lista[i];
    lista.erase(lista.begin() + i);
    lista.insert(lista.begin() + i - 1, e);
    return i - 1;
}

int SeleccionColumnas::Baja(int i)
{
    if (i < 0 || i + 1 >= int(lista.size()))
        return i;
    const Entrada e = lista[i];
    lista.erase(lista.begin() + i);
    // After the erase the next entry has slid to i, so i + 1 is the place behind it: moving A in
    // A, B, C gives B, A, C.
    lista.insert(lista.begin() + i + 1, e);
    return i + 1;
}
