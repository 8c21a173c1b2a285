/*
 * Builds the text rows of an item's price history, with the percentage of change after each cost
 * and class price. Filas first reads the IDs to show, then walks the item's rows by ID to learn
 * which earlier value each cell compares with, and makes the texts last.
 * ObtenerPorcentajeVariacion answers the same question for one value with a query of its own. Both
 * leave the arithmetic and the wording to TextoVariacion.
 */
#include "itemwindow/modelo/historialprecios.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace HistorialPrecios {

namespace {

// Cost and the eight classes, in the order of the value columns.
const std::array<QString, 9>& NombresValor()
{
    // These names go into the SQL of ObtenerPorcentajeVariacion and into the field lookup of
    // Filas, so each must match a column of the view. The index matters too: ColumnaGrilla turns
    // it into a cell.
    static const std::array<QString, 9> k = {QStringLiteral("Costo"),   QStringLiteral("Precio1"), QStringLiteral("Precio2"),
                                             QStringLiteral("Precio3"), QStringLiteral("Precio4"), QStringLiteral("Precio5"),
                                             QStringLiteral("Precio6"), QStringLiteral("Precio7"), QStringLiteral("Precio8")};
    return k;
}

// Grid column of value k (0 cost, 1..8 classes).
int ColumnaGrilla(int k) { return k == 0 ? 1 : k + 2; }

// Dates follow the locale's short format; a value that is no date falls back to the trimmed field
// text.
QString TextoFechaHora(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        QString t = QLocale().toString(dt.date(), QLocale::ShortFormat);
        // A time of exactly midnight counts as no time, so a plain date and a stamp at 00:00:00
        // look alike.
        if (dt.time() != QTime(0, 0))
            t += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return t;
    }
    return Utilidades::ValorCampoTexto(v).trimmed();
}

QString TextoCampo(AdoRecordset& rs, const QString& nombre)
{
    const QVariant v = rs.value(nombre);
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate ? TextoFechaHora(v)
                                                                                 : Utilidades::ValorCampoTexto(v).trimmed();
}

}  // namespace

// Three titles, eight class names and four more make 15, in the order of cells 0 to 14 that Filas
// fills.
QStringList Encabezados(const std::array<QString, 8>& nombresClases)
{
    QStringList h = {QStringLiteral("Fecha/Hora"), QStringLiteral("Costo"), QStringLiteral("Impuestos")};
    for (const QString& n : nombresClases)
        h << n;
    h << QStringLiteral("Moneda") << QStringLiteral("Usuario") << QStringLiteral("Observaciones") << QStringLiteral("Lista");
    return h;
}

const std::array<int, kColumnas>& AnchosX()
{
    // Fifteen entries, index by index with the titles of Encabezados: a column moved there must
    // move here as well.
    static const std::array<int, kColumnas> k = {20, 18, 12, 18, 18, 18, 18, 18, 18, 18, 18, 12, 20, 20, 20};
    return k;
}

// The change is measured against the new value, not the earlier one: from 80 to 100 gives 100 -
// 100 x 80 / 100 = 20, and from 100 to 80 gives 100 - 125 = -25. No earlier value means no text.
QString TextoVariacion(const QString& valor, std::optional<Currency> anterior)
{
    if (valor.trimmed().isEmpty() || !anterior)
        return QString();
    Currency nuevo;
    try {
        nuevo = Utilidades::TextoACur(valor);
    } catch (const std::overflow_error&) {
        return QString();
    }
    // The new value is the divisor below, so zero has to leave here.
    if (nuevo == Currency())
        return QString();
    // 100 - 100 x earlier / new, held at four decimals
    const Currency pct = Currency::fromDouble(100.0 - 100.0 * anterior->toDouble() / nuevo.toDouble());
    // Equal values, or a change too small for four decimals, show nothing.
    if (pct == Currency())
        return QString();
    // The sign is written by hand with a space after it, so the formatter gets the size alone.
    const long long tamano = pct.raw() < 0 ? -pct.raw() : pct.raw();
    return QStringLiteral(" (") + (pct.raw() >= 0 ? QLatin1Char('+') : QLatin1Char('-')) + QLatin1Char(' ')
           + ModGlobal::FmtMonedaCur(tamano, 2, 0) + QStringLiteral("%)");
}

QString ObtenerPorcentajeVariacion(DB_Dll& db, const QString& idArticulo, const QString& columna, const QString& id,
                                   const QString& valor, const QString& lista)
{
    // An empty, zero or overflowing value would give no text in the end, so it returns before the
    // query.
    if (valor.trimmed().isEmpty())
        return QString();
    try {
        if (Utilidades::TextoACur(valor) == Currency())
            return QString();
    } catch (const std::overflow_error&) {
        return QString();
    }
    const auto& nombres = NombresValor();
    // The column name is joined into the SQL, so the text used is the array's own entry; a name
    // not found there ends without a query.
    const auto col = std::find_if(nombres.begin(), nombres.end(),
                                  [&](const QString& n) { return n.compare(columna.trimmed(), Qt::CaseInsensitive) == 0; });
    bool esNumero = false;
    const qint64 nId = id.trimmed().toLongLong(&esNumero);
    if (col == nombres.end() || !esNumero)
        return QString();
    QString s = QStringLiteral("SELECT TOP 1 ") + *col + QStringLiteral(" as Valor FROM V_MV_PRECIOSHIS WHERE ") + *col
                + QStringLiteral(">0 AND IDARTICULO=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo.trimmed(), 25))
                + QLatin1Char(' ');
    // Without a list the search covers rows of any list, the same choice Filas makes with
    // ultimoCualquiera.
    if (!lista.trimmed().isEmpty())
        s += QStringLiteral(" AND ltrim(IDLISTA)=") + DB_Dll::Comillas(lista.trimmed());
    // "Earlier" means a lower ID, not an earlier date; descending order makes TOP 1 the nearest
    // such row.
    s += QStringLiteral(" AND ID<") + QString::number(nId) + QStringLiteral(" ORDER BY ID DESC");
    AdoRecordset rs;
    db.AbrirRecordset(s, rs);
    std::optional<Currency> anterior;
    if (rs.isOpen() && !rs.EOF_())
        anterior = rs.moneda(QStringLiteral("Valor"));
    db.CierraRecordset(rs);
    return TextoVariacion(valor, anterior);
}

std::vector<QStringList> Filas(DB_Dll& db, const QString& codigo)
{
    // The rows shown: the 500 newest by date and time (equal times, the
    // later row first).
    const QString c = DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25));
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT top %1 ID FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ").arg(kMaximoFilas) + c
                          + QStringLiteral(" ORDER BY FECHAHORA DESC, ID DESC"),
                      rs);
    // Keeps the display order, newest first, which the second read by ID does not have.
    std::vector<qint64> mostradas;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        mostradas.push_back(rs.value(0).toLongLong());
    db.CierraRecordset(rs);
    if (mostradas.empty())
        return {};
    // Every row of the item, oldest first: the earlier value of a cell is
    // the last one above 0 seen before it (of the same list for a row with
    // a list), so one pass gives all the variations.  Texts are made only
    // for the rows shown.
    db.AbrirRecordset(QStringLiteral("SELECT ID, FECHAHORA, IDLISTA, COSTO, IMPUESTOS, PRECIO1, PRECIO2, PRECIO3, PRECIO4, "
                                     "PRECIO5, PRECIO6, PRECIO7, PRECIO8, MONEDA, USUARIO, OBSERVACIONES FROM V_MV_PRECIOSHIS "
                                     "WHERE IDARTICULO = ")
                          + c + QStringLiteral(" ORDER BY ID"),
                      rs);
    if (!rs.isOpen() || rs.EOF_()) {
        db.CierraRecordset(rs);
        return {};
    }
    const auto& nombres = NombresValor();
    // Looked up once before the loops: the same field pointers give the values of whichever row
    // the recordset stands on. A column not found leaves a null pointer, tested before use.
    AdoField* fId = rs.findField(QStringLiteral("ID"));
    AdoField* fFecha = rs.findField(QStringLiteral("FECHAHORA"));
    AdoField* fLista = rs.findField(QStringLiteral("IDLISTA"));
    std::array<AdoField*, 9> fValor{};
    for (int k = 0; k < 9; ++k)
        fValor[k] = rs.findField(nombres[k]);

    // The defaults describe a cell not read: legible stays false and the cell is left empty.
    struct Valor {
        Currency v;
        bool nulo = true;
        bool legible = false;
        std::optional<Currency> anterior;
    };
    struct Leida {
        long posicion = 0;
        qint64 id = 0;
        QString lista;
        std::array<Valor, 9> valores;
    };
    std::vector<Leida> leidas;
    leidas.reserve(size_t(rs.RecordCount()));
    QHash<qint64, size_t> porId;
    // Last value above 0 of each column, whatever the list; the hash below keeps the same per
    // list.
    std::array<std::optional<Currency>, 9> ultimoCualquiera;
    QHash<QString, std::array<std::optional<Currency>, 9>> ultimoPorLista;
    for (; !rs.EOF_(); rs.MoveNext()) {
        Leida l;
        l.posicion = rs.AbsolutePosition();
        if (fId)
            l.id = fId->Value().toLongLong();
        if (fLista)
            l.lista = Utilidades::ValorCampoTexto(fLista->Value()).trimmed();
        // The reference stays good for this pass only, since a later insertion may move the hash's
        // entries.
        auto& delaLista = ultimoPorLista[l.lista];
        for (int k = 0; k < 9; ++k) {
            Valor& x = l.valores[k];
            if (!fValor[k])
                continue;
            try {
                x.v = fValor[k]->Moneda(&x.nulo);
                x.legible = true;
            } catch (const std::exception&) {
                continue;   // a value that cannot be read leaves its cell empty
            }
            // Taken before the update below, so a row is not compared with itself.
            x.anterior = l.lista.isEmpty() ? ultimoCualquiera[k] : delaLista[k];
            // Null, zero and negative values are passed over: after 100, 0, 120 the last is
            // compared with 100, giving 16.6667.
            if (!x.nulo && x.v > Currency()) {
                ultimoCualquiera[k] = x.v;
                delaLista[k] = x.v;
            }
        }
        // The size before push_back is the index this row is about to get.
        porId.insert(l.id, leidas.size());
        leidas.push_back(std::move(l));
    }
    std::vector<QStringList> filas;
    filas.reserve(mostradas.size());
    for (const qint64 id : mostradas) {
        const auto it = porId.constFind(id);
        if (it == porId.constEnd())
            continue;   // written between the two reads
        const Leida& l = leidas[*it];
        // Moves the recordset back to the row so that the date and the text fields below are read
        // from it.
        rs.setAbsolutePosition(l.posicion);
        QStringList celdas(kColumnas, QString());
        if (fFecha)
            celdas[0] = TextoFechaHora(fFecha->Value());
        for (int k = 0; k < 9; ++k) {
            const Valor& x = l.valores[k];
            // A row without a list shows the cost and classes 1 to 3, a row with a list classes 4
            // to 8.
            if (!x.legible || (l.lista.isEmpty() ? k > 3 : k < 4))
                continue;
            const QString texto = x.nulo ? QString() : Vb::CStr(x.v);
            celdas[ColumnaGrilla(k)] = texto + TextoVariacion(texto, x.anterior);
        }
        // Cells 2 and 11 to 14 are those ColumnaGrilla does not give: it maps k 0 to 8 onto 1 and
        // 3 to 10.
        celdas[2] = TextoCampo(rs, QStringLiteral("IMPUESTOS"));
        celdas[11] = TextoCampo(rs, QStringLiteral("MONEDA"));
        celdas[12] = TextoCampo(rs, QStringLiteral("USUARIO"));
        celdas[13] = TextoCampo(rs, QStringLiteral("OBSERVACIONES"));
        celdas[14] = l.lista;
        filas.push_back(std::move(celdas));
    }
    db.CierraRecordset(rs);
    return filas;
}

}  // namespace HistorialPrecios
