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
    static const std::array<QString, 9> k = {QStringLiteral("Costo"),   QStringLiteral("Precio1"), QStringLiteral("Precio2"),
                                             QStringLiteral("Precio3"), QStringLiteral("Precio4"), QStringLiteral("Precio5"),
                                             QStringLiteral("Precio6"), QStringLiteral("Precio7"), QStringLiteral("Precio8")};
    return k;
}

// Grid column of value k (0 cost, 1..8 classes).
int ColumnaGrilla(int k) { return k == 0 ? 1 : k + 2; }

QString TextoFechaHora(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime dt = v.toDateTime();
        QString t = QLocale().toString(dt.date(), QLocale::ShortFormat);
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

struct Leida {
    qint64 id = 0;
    QDateTime fecha;
    QStringList celdas;
};

}  // namespace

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
    static const std::array<int, kColumnas> k = {20, 18, 12, 18, 18, 18, 18, 18, 18, 18, 18, 12, 20, 20, 20};
    return k;
}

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
    if (nuevo == Currency())
        return QString();
    // 100 - 100 x earlier / new, held at four decimals
    const Currency pct = Currency::fromDouble(100.0 - 100.0 * anterior->toDouble() / nuevo.toDouble());
    if (pct == Currency())
        return QString();
    const long long tamano = pct.raw() < 0 ? -pct.raw() : pct.raw();
    return QStringLiteral(" (") + (pct.raw() >= 0 ? QLatin1Char('+') : QLatin1Char('-')) + QLatin1Char(' ')
           + ModGlobal::FmtMonedaCur(tamano, 2, 0) + QStringLiteral("%)");
}

QString ObtenerPorcentajeVariacion(DB_Dll& db, const QString& idArticulo, const QString& columna, const QString& id,
                                   const QString& valor, const QString& lista)
{
    if (valor.trimmed().isEmpty())
        return QString();
    try {
        if (Utilidades::TextoACur(valor) == Currency())
            return QString();
    } catch (const std::overflow_error&) {
        return QString();
    }
    const auto& nombres = NombresValor();
    const auto col = std::find_if(nombres.begin(), nombres.end(),
                                  [&](const QString& n) { return n.compare(columna.trimmed(), Qt::CaseInsensitive) == 0; });
    bool esNumero = false;
    const qint64 nId = id.trimmed().toLongLong(&esNumero);
    if (col == nombres.end() || !esNumero)
        return QString();
    QString s = QStringLiteral("SELECT TOP 1 ") + *col + QStringLiteral(" as Valor FROM V_MV_PRECIOSHIS WHERE ") + *col
                + QStringLiteral(">0 AND IDARTICULO=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo.trimmed(), 25))
                + QLatin1Char(' ');
    if (!lista.trimmed().isEmpty())
        s += QStringLiteral(" AND ltrim(IDLISTA)=") + DB_Dll::Comillas(lista.trimmed());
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
    // Every row of the item, oldest first: the earlier value of a cell is
    // the last one above 0 seen before it (of the same list for a row with
    // a list), so one pass gives all the variations.
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25))
                          + QStringLiteral(" ORDER BY ID"),
                      rs);
    std::vector<Leida> leidas;
    std::array<std::optional<Currency>, 9> ultimoCualquiera;
    QHash<QString, std::array<std::optional<Currency>, 9>> ultimoPorLista;
    const auto& nombres = NombresValor();
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        Leida l;
        l.celdas = QStringList(kColumnas, QString());
        try {
            l.id = rs.value(QStringLiteral("ID")).toLongLong();
            const QVariant f = rs.value(QStringLiteral("FECHAHORA"));
            l.fecha = f.toDateTime();
            l.celdas[0] = TextoFechaHora(f);
        } catch (const std::exception&) {
        }
        const QString lista = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("IDLISTA"))).trimmed();
        auto& delaLista = ultimoPorLista[lista];
        for (int k = 0; k < 9; ++k) {
            bool nulo = false;
            Currency v;
            try {
                v = rs.moneda(nombres[k], &nulo);
            } catch (const std::exception&) {
                continue;   // a value that cannot be read leaves its cell empty
            }
            const bool visible = lista.isEmpty() ? k <= 3 : k >= 4;
            if (visible) {
                const QString texto = nulo ? QString() : Vb::CStr(v);
                l.celdas[ColumnaGrilla(k)] = texto + TextoVariacion(texto, lista.isEmpty() ? ultimoCualquiera[k] : delaLista[k]);
            }
            if (!nulo && v > Currency()) {
                ultimoCualquiera[k] = v;
                delaLista[k] = v;
            }
        }
        l.celdas[2] = TextoCampo(rs, QStringLiteral("IMPUESTOS"));
        l.celdas[11] = TextoCampo(rs, QStringLiteral("MONEDA"));
        l.celdas[12] = TextoCampo(rs, QStringLiteral("USUARIO"));
        l.celdas[13] = TextoCampo(rs, QStringLiteral("OBSERVACIONES"));
        l.celdas[14] = lista;
        leidas.push_back(std::move(l));
    }
    db.CierraRecordset(rs);
    // newest first by date and time; equal times the later row first
    std::stable_sort(leidas.begin(), leidas.end(), [](const Leida& a, const Leida& b) {
        return a.fecha != b.fecha ? a.fecha > b.fecha : a.id > b.id;
    });
    std::vector<QStringList> filas;
    const size_t n = std::min<size_t>(leidas.size(), kMaximoFilas);
    filas.reserve(n);
    for (size_t i = 0; i < n; ++i)
        filas.push_back(std::move(leidas[i].celdas));
    return filas;
}

}  // namespace HistorialPrecios
