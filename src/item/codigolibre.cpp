#include "item/codigolibre.h"

#include "data/db_dll.h"
#include "item/presentacionarticulo.h"
#include "platform/utilidades.h"

namespace {

// The value of a numeric code; false for any other text.
bool valorCodigo(const QString& codigo, qint64& valor)
{
    const QString t = codigo.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    valor = t.toLongLong();
    return true;
}

}  // namespace

BuscadorCodigoLibre::BuscadorCodigoLibre(DB_Dll& db) : db_(db) {}

QString BuscadorCodigoLibre::FormaDelSitio(const QString& codigo) const
{
    return rellenar && ancho > 0 ? PresentacionArticulo::RellenaCodigo(codigo, ancho) : codigo.trimmed();
}

bool BuscadorCodigoLibre::existe(const QString& codigo)
{
    ++enviadas_;
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO where idarticulo = ")
                           + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)),
                       rs);
    const bool hay = rs.isOpen() && !rs.EOF_();
    db_.CierraRecordset(rs);
    return hay;
}

std::optional<QString> BuscadorCodigoLibre::PrimeroLibre() { return busca(QStringLiteral("1"), true); }

std::optional<QString> BuscadorCodigoLibre::PrimeroLibreMayor(const QString& cota) { return busca(cota, false); }

std::optional<QString> BuscadorCodigoLibre::busca(const QString& cota, bool verifica)
{
    // The search from 1 starts at the plain code 1; the search above a bound
    // puts the bound in the site's code form, so that padded codes compare
    // with it as stored.
    QString desde = Utilidades::FormateaCodigo(verifica ? cota : FormaDelSitio(cota), 25);
    QString anterior;           // previous code read ("" before the first)
    qint64 valorAnterior = 0;   // its value (0 for a code that is no number)
    qint64 cotaValor = 0;
    valorCodigo(cota, cotaValor);
    std::optional<qint64> propuesta;
    std::optional<qint64> respaldo;   // the first row's proposal, kept while no gap follows
    bool quedan = true;
    while (quedan && !propuesta) {
        AdoRecordset rs;
        ++enviadas_;
        db_.AbrirRecordset(QStringLiteral("SELECT TOP %1 IDARTICULO FROM V_TARMENO where idarticulo > ").arg(lote)
                               + DB_Dll::Comillas(desde)
                               + QStringLiteral(" and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                           rs);
        int leidos = 0;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            ++leidos;
            const QString codigo = Utilidades::ValorCampoTexto(rs.value(0));
            desde = codigo;
            if (avance && !avance(anterior.trimmed(), codigo.trimmed())) {
                db_.CierraRecordset(rs);
                return std::nullopt;
            }
            qint64 valor = 0;
            if (valorCodigo(codigo, valor)) {
                const qint64 esperado = valorAnterior + 1;
                if (valor != esperado && anterior.isEmpty()) {
                    if (respaldoPrimeraFila && !respaldo)
                        respaldo = esperado;
                } else if (valor != esperado && (!verifica || !existe(QString::number(esperado)))) {
                    propuesta = esperado;
                    break;
                }
            } else {
                valor = 0;
            }
            anterior = codigo;
            valorAnterior = valor;
        }
        db_.CierraRecordset(rs);
        quedan = leidos == lote;
    }
    // No gap: the code after the last one read, or after the bound.
    if (!propuesta && respaldo) {
        propuesta = respaldo;
        if (verifica && existe(QString::number(*respaldo)))
            propuesta = valorAnterior + 1;
    } else if (!propuesta) {
        if (!anterior.isEmpty())
            propuesta = valorAnterior + 1;
        else if (verifica && !existe(QString::number(cotaValor)))
            propuesta = cotaValor;
        else
            propuesta = cotaValor + 1;
    }
    return FormaDelSitio(QString::number(*propuesta));
}
