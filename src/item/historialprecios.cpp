#include "item/historialprecios.h"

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

// The percentage of a new value against an earlier one, held at four
// decimals (100 - 100 x earlier / new); none without an earlier value, for
// a zero value or for no change.
std::optional<Currency> Cambio(Currency nuevo, std::optional<Currency> anterior)
{
    if (!anterior || nuevo == Currency())
        return std::nullopt;
    const Currency pct = Currency::fromDouble(100.0 - 100.0 * anterior->toDouble() / nuevo.toDouble());
    if (pct == Currency())
        return std::nullopt;
    return pct;
}

// `inicio` followed by a change's text, " (+ 20,00%)", made in one piece
// with the amounts' regional form.
QString ConCambio(const QString& inicio, Currency pct, const ModGlobal::FormatoMoneda& formato)
{
    const QString cifra = formato(pct.raw() < 0 ? -pct.raw() : pct.raw());
    QString t;
    t.reserve(inicio.size() + cifra.size() + 6);
    t += inicio;
    t += QLatin1String(pct.raw() >= 0 ? " (+ " : " (- ");
    t += cifra;
    t += QLatin1String("%)");
    return t;
}

// The texts of one loading, made with the regional forms read once: the
// amounts, and the date of the row above again when a row has the same one
// (the changes of one day come together).
class Textos {
public:
    Textos() : formato_(2, 0) {}

    QString fechaHora(const QVariant& v)
    {
        if (v.typeId() != QMetaType::QDateTime && v.typeId() != QMetaType::QDate)
            return Utilidades::ValorCampoTexto(v).trimmed();
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        if (d != fecha_ || textoFecha_.isNull()) {
            fecha_ = d;
            textoFecha_ = regional_.toString(d, QLocale::ShortFormat);
        }
        const QTime h = dt.time();
        if (h == QTime(0, 0))
            return textoFecha_;
        // " HH:mm:ss"
        QString t = textoFecha_;
        const int partes[3] = {h.hour(), h.minute(), h.second()};
        t.reserve(t.size() + 9);
        for (int k = 0; k < 3; ++k) {
            t += k == 0 ? u' ' : u':';
            t += QChar(u'0' + partes[k] / 10);
            t += QChar(u'0' + partes[k] % 10);
        }
        return t;
    }
    // A stored value as the grid shows it: plain text, trimmed.
    QString valor(const QVariant& v)
    {
        return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate
                   ? fechaHora(v)
                   : Utilidades::ValorCampoTexto(v).trimmed();
    }
    // An amount followed by its change against the earlier one.
    QString conVariacion(Currency v, std::optional<Currency> anterior) const
    {
        const std::optional<Currency> pct = Cambio(v, anterior);
        return pct ? ConCambio(Vb::CStr(v), *pct, formato_) : Vb::CStr(v);
    }

private:
    const QLocale regional_;
    const ModGlobal::FormatoMoneda formato_;
    QDate fecha_;
    QString textoFecha_;
};

// The column of a result by name; -1 when it has none.
int Columna(AdoRecordset& rs, const char* nombre)
{
    for (int k = 0; k < rs.fieldCount(); ++k)
        if (rs.Fields(k).Name.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Column i of the current row as the grid shows it, trimmed: a stored text
// without making a value where the recordset hands it as stored.
QString TextoColumna(AdoRecordset& rs, int i, Textos& textos)
{
    bool hecho = false;
    const QString t = rs.textoDePaso(i, &hecho);
    return hecho ? t.trimmed() : textos.valor(rs.valorDePaso(i));
}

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

const std::array<int, kColumnas>& AnchosXTalCual()
{
    static const std::array<int, kColumnas> k = {20, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 20, 20, 20};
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
    return TextoVariacion(nuevo, anterior);
}

QString TextoVariacion(Currency nuevo, std::optional<Currency> anterior)
{
    const std::optional<Currency> pct = Cambio(nuevo, anterior);
    return pct ? ConCambio(QString(), *pct, ModGlobal::FormatoMoneda(2, 0)) : QString();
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

QString SentenciaMostradas(const QString& codigo)
{
    // the 500 newest by date and time (equal times, the later row first)
    return QStringLiteral("SELECT top %1 ID, FECHAHORA, IMPUESTOS, MONEDA, USUARIO, OBSERVACIONES "
                          "FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ").arg(kMaximoFilas)
           + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25))
           + QStringLiteral(" ORDER BY FECHAHORA DESC, ID DESC");
}

QString SentenciaValores(const QString& codigo)
{
    // oldest first
    return QStringLiteral("SELECT ID, IDLISTA, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, "
                          "PRECIO7, PRECIO8 FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
           + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25)) + QStringLiteral(" ORDER BY ID");
}

std::vector<QStringList> Filas(DB_Dll& db, const QString& codigo)
{
    Textos textos;
    // The rows shown, with the texts that need no earlier row.
    AdoRecordset rs;
    db.AbrirRecordset(SentenciaMostradas(codigo), rs);
    struct Mostrada {
        qint64 id = 0;
        QStringList celdas;
        bool leida = false;   // found again in the read of every row
    };
    std::vector<Mostrada> mostradas;
    if (rs.isOpen() && !rs.EOF_()) {
        mostradas.reserve(size_t(rs.RecordCount()));
        const int cId = Columna(rs, "ID");
        const int cFecha = Columna(rs, "FECHAHORA");
        AdoField* fImpuestos = rs.findField(QStringLiteral("IMPUESTOS"));
        const int cTextos[3] = {Columna(rs, "MONEDA"), Columna(rs, "USUARIO"), Columna(rs, "OBSERVACIONES")};
        const int columnasTexto[3] = {11, 12, 13};
        for (; !rs.EOF_(); rs.MoveNext()) {
            Mostrada m;
            m.id = cId >= 0 ? rs.enteroDePaso(cId) : 0;
            m.celdas = QStringList(kColumnas, QString());
            if (cFecha >= 0)
                m.celdas[0] = textos.fechaHora(rs.valorDePaso(cFecha));
            if (fImpuestos) {
                // the stored amount as plain text
                bool nulo = true;
                try {
                    const Currency v = fImpuestos->Moneda(&nulo);
                    if (!nulo)
                        m.celdas[2] = Vb::CStr(v);
                } catch (const std::exception&) {
                }
            }
            for (int k = 0; k < 3; ++k)
                if (cTextos[k] >= 0)
                    m.celdas[columnasTexto[k]] = TextoColumna(rs, cTextos[k], textos);
            mostradas.push_back(std::move(m));
        }
    }
    db.CierraRecordset(rs);
    if (mostradas.empty())
        return {};
    // The shown rows by key, to meet them in the read below.
    std::vector<size_t> porId(mostradas.size());
    for (size_t i = 0; i < porId.size(); ++i)
        porId[i] = i;
    std::sort(porId.begin(), porId.end(), [&](size_t a, size_t b) { return mostradas[a].id < mostradas[b].id; });

    // Every row of the item, oldest first, with only its list and values:
    // the earlier value of a cell is the last one above 0 seen before it
    // (of the same list for a row with a list), so one pass gives all the
    // variations.  Value texts are made only for the rows shown.
    db.AbrirRecordset(SentenciaValores(codigo), rs);
    const auto& nombres = NombresValor();
    const int cId = rs.isOpen() ? Columna(rs, "ID") : -1;
    const int cLista = rs.isOpen() ? Columna(rs, "IDLISTA") : -1;
    std::array<AdoField*, 9> fValor{};
    for (int k = 0; k < 9; ++k)
        fValor[k] = rs.findField(nombres[k]);
    using Ultimos = std::array<std::optional<Currency>, 9>;
    Ultimos ultimoCualquiera;
    // The lists seen (few): their stored text, trimmed text and last values.
    struct Lista {
        QString guardada;
        QString texto;
        Ultimos ultimos;
    };
    std::vector<Lista> listas;
    size_t anterior = 0;    // the list of the row above, in listas
    size_t siguiente = 0;   // in porId
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const qint64 id = cId >= 0 ? rs.enteroDePaso(cId) : 0;
        Lista* lista = nullptr;
        if (cLista >= 0) {
            // a text equal to the row above's is handed as that same text
            bool hecho = false;
            QString guardada = rs.textoDePaso(cLista, &hecho);
            QVariant v;
            if (!hecho) {
                v = rs.valorDePaso(cLista);
                guardada = v.isNull() ? QString() : v.toString();
            }
            if (anterior < listas.size() && listas[anterior].guardada == guardada)
                lista = &listas[anterior];
            for (size_t k = 0; !lista && k < listas.size(); ++k)
                if (listas[k].guardada == guardada) {
                    lista = &listas[k];
                    anterior = k;
                }
            if (!lista) {
                listas.push_back(
                    {guardada, hecho ? guardada.trimmed() : Utilidades::ValorCampoTexto(v).trimmed(), {}});
                anterior = listas.size() - 1;
                lista = &listas.back();
            }
        }
        const bool conLista = lista && !lista->texto.isEmpty();
        while (siguiente < porId.size() && mostradas[porId[siguiente]].id < id)
            ++siguiente;
        Mostrada* m = siguiente < porId.size() && mostradas[porId[siguiente]].id == id ? &mostradas[porId[siguiente]]
                                                                                       : nullptr;
        for (int k = 0; k < 9; ++k) {
            if (!fValor[k])
                continue;
            Currency v;
            bool nulo = true;
            try {
                v = fValor[k]->Moneda(&nulo);
            } catch (const std::exception&) {
                continue;   // a value that cannot be read leaves its cell empty
            }
            const std::optional<Currency> previo = conLista ? lista->ultimos[k] : ultimoCualquiera[k];
            if (!nulo && v > Currency()) {
                ultimoCualquiera[k] = v;
                if (lista)
                    lista->ultimos[k] = v;
            }
            if (m && (conLista ? k >= 4 : k <= 3) && !nulo)
                m->celdas[ColumnaGrilla(k)] = textos.conVariacion(v, previo);
        }
        if (m) {
            m->celdas[14] = lista ? lista->texto : QString();
            m->leida = true;
        }
    }
    db.CierraRecordset(rs);
    std::vector<QStringList> filas;
    filas.reserve(mostradas.size());
    for (Mostrada& m : mostradas)
        if (m.leida)   // else deleted between the two reads
            filas.push_back(std::move(m.celdas));
    return filas;
}

QString SentenciaTalCual(const QString& codigo)
{
    return QStringLiteral("SELECT * FROM V_MV_PRECIOSHIS WHERE IDARTICULO = ")
           + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25))
           + QStringLiteral(" ORDER BY FECHAHORA DESC, ID DESC");
}

std::vector<QStringList> FilasTalCual(DB_Dll& db, const QString& codigo)
{
    static const std::array<QString, kColumnas> columnas = {
        QStringLiteral("FechaHora"), QStringLiteral("Costo"),   QStringLiteral("Impuestos"), QStringLiteral("precio1"),
        QStringLiteral("precio2"),   QStringLiteral("precio3"), QStringLiteral("precio4"),   QStringLiteral("precio5"),
        QStringLiteral("precio6"),   QStringLiteral("precio7"), QStringLiteral("precio8"),   QStringLiteral("Moneda"),
        QStringLiteral("Usuario"),   QStringLiteral("Observaciones"), QStringLiteral("idLista")};
    AdoRecordset rs;
    db.AbrirRecordset(SentenciaTalCual(codigo), rs);
    std::vector<QStringList> filas;
    if (rs.isOpen() && !rs.EOF_()) {
        // a column the table lacks leaves its cells empty
        std::array<AdoField*, kColumnas> campos{};
        for (int c = 0; c < kColumnas; ++c)
            campos[c] = rs.findField(columnas[c]);
        Textos textos;
        for (; !rs.EOF_(); rs.MoveNext()) {
            QStringList celdas(kColumnas, QString());
            for (int c = 0; c < kColumnas; ++c)
                if (campos[c])
                    celdas[c] = textos.valor(campos[c]->ValorDePaso());
            filas.push_back(std::move(celdas));
        }
    }
    db.CierraRecordset(rs);
    return filas;
}

}  // namespace HistorialPrecios
