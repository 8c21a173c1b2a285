// The catalogues as the window's lists show them: their entries by name,
// the single entry of the side wording, the look-up of a typed text and
// the colour an entry is drawn in.
#include <algorithm>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "lookup/subconsultalike.h"
#include "platform/utilidades.h"
#include "ui/convenciones.h"
#include "variants/catalogotallescolores.h"

namespace {

// Both prefixes are ten characters long, which the LEFT(CLAVE,10) in entradas relies on.
QString prefijo(bool talle)
{
    return talle ? QStringLiteral("TALLE_ART_") : QStringLiteral("COLOR_ART_");
}

// The system colour of button faces (8000000F) as a signed number.
const QString kCaraBoton = QStringLiteral("-2147483633");

}  // namespace

// Ignores case and outer blanks. The sort of the lists and the choice in buscaValorCatalogo both
// use it, so they agree on which name comes first.
int CatalogoTallesColores::comparaTexto(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive);
}

// No value means that the query did not open; an empty vector means that the catalogue has no
// entries. Callers can tell the two apart.
std::optional<std::vector<EntradaCatalogo>> CatalogoTallesColores::entradas(Tipo t) const
{
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) = '")
                           + prefijo(t == Tipo::Talle) + u'\'',
                       rs);
    if (!rs.isOpen())
        return std::nullopt;
    std::vector<EntradaCatalogo> r;
    for (; !rs.EOF_(); rs.MoveNext())
        r.push_back({Utilidades::ValorCampo(rs.value(0)).toString(), Utilidades::ValorCampo(rs.value(1)).toString()});
    // Sorted here, so the order does not depend on the database's collation; names that compare
    // equal keep the order of the rows.
    std::stable_sort(r.begin(), r.end(), [](const EntradaCatalogo& a, const EntradaCatalogo& b) {
        return comparaTexto(a.valor, b.valor) < 0;
    });
    return r;
}

std::optional<std::vector<EntradaCatalogo>> CatalogoTallesColores::talles() const
{
    return entradas(Tipo::Talle);
}

std::optional<std::vector<EntradaCatalogo>> CatalogoTallesColores::colores() const
{
    return entradas(Tipo::Color);
}

// Writes the entry in two steps, first the row and then its code in descripcion. For a colour the
// key is "COLOR_ART_UNICO", the value "UNICO" and the auxiliary value the button-face colour; a
// size has an empty auxiliary value.
void CatalogoTallesColores::creaUnico(Tipo t) const
{
    const bool talle = t == Tipo::Talle;
    const QString clave = prefijo(talle) + QStringLiteral("UNICO");
    ModGlobal::GrabaCfg(clave, QStringLiteral("UNICO"), talle ? QString() : kCaraBoton);
    // The code is taken once the row is there: a row without a code does
    // not count for the next one.
    db_.EjecutaConsultaSQL(QStringLiteral("update ta_configuracion set descripcion = ")
                           + DB_Dll::Comillas(nuevoCodigo(t)) + QStringLiteral(" where clave = ")
                           + DB_Dll::Comillas(clave));
}

void CatalogoTallesColores::creaTalleUnico() const
{
    creaUnico(Tipo::Talle);
}

void CatalogoTallesColores::creaColorUnico() const
{
    creaUnico(Tipo::Color);
}

// Finds the catalogue name for a typed text, which may be the whole name or code or a part of
// either: " roj " is searched as "ROJ" and finds "Rojo". The result is empty when nothing matches
// or the query does not open.
QString CatalogoTallesColores::buscaValorCatalogo(const QString& prefijoClave, const QString& texto) const
{
    // A blank text has to stop here: its pattern would be "%%", which matches every name.
    if (texto.trimmed().isEmpty())
        return QString();
    const QString t = texto.trimmed().toUpper();
    const QString igual = DB_Dll::Comillas(t);
    const QString parecido = QStringLiteral("'%") + ConsultaLike::textoLike(t) + QStringLiteral("%'");
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE LEFT(CLAVE,")
                           + QString::number(prefijoClave.size()) + QStringLiteral(") = ")
                           + DB_Dll::Comillas(prefijoClave) + QStringLiteral(" AND (UPPER(VALOR) = ") + igual
                           + QStringLiteral(" OR UPPER(DESCRIPCION) = ") + igual
                           + QStringLiteral(" OR UPPER(VALOR) LIKE ") + parecido
                           + QStringLiteral(" OR UPPER(DESCRIPCION) LIKE ") + parecido + u')',
                       rs);
    // The first by name, the same on every engine.
    QString primero;
    // Needed beside primero, because an empty primero could also be a blank name that was read.
    bool hay = false;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString v = Utilidades::ValorCampo(rs.value(0)).toString().trimmed();
        if (!hay || comparaTexto(v, primero) < 0)
            primero = v;
        hay = true;
    }
    return primero;
}

// Looks for the exact key, prefix plus trimmed name; a missing row and a query that did not open
// both give an empty text.
QString CatalogoTallesColores::valorAuxColor(const QString& nombre) const
{
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("select VALORAUX from ta_configuracion where clave = ")
                           + DB_Dll::Comillas(prefijo(false) + nombre.trimmed()),
                       rs);
    return rs.isOpen() && !rs.EOF_() ? Utilidades::ValorCampo(rs.value(0)).toString() : QString();
}

// A negative number is a system colour and takes the caller's button face. White, 16777215 (255 +
// 256 x 255 + 65536 x 255), and anything above it become black. An unreadable text counts as 0,
// and the rest, such as 255, goes through ColorVB.
QColor CatalogoTallesColores::colorLista(const QString& valorAux, const QColor& caraBoton)
{
    long n = 0;
    try {
        n = Utilidades::TextoALng(valorAux);
    } catch (const std::exception&) {
        n = 0;
    }
    if (n < 0)
        return caraBoton;
    if (n >= 16777215)
        return QColor(Qt::black);
    return Convenciones::ColorVB(n);
}
