/*
 * Turns one source row into the ordered values that the store receives for a price, an item or a
 * client. FilaOrigen hides whether the row is a live recordset or a set of named columns, and the
 * three Valores functions read it through valor, monto and texto. Their lists carry no column
 * names: a value's meaning rests on its position alone, so adding, dropping or moving one changes
 * what the store's columns get. Amounts leave through Monto as text.
 */
#include "sheet/publishing/valoresfila.h"

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/utilidades.h"
#include "sheet/publishing/pasotabla.h"

namespace QOLMySQL {

namespace {

const Currency kTasaGeneral = 21;

QString precio(int k) { return QStringLiteral("precio%1").arg(k); }

// A yes/no column as the suite's flag reading takes its text.
bool bandera(const FilaOrigen& fila, const QString& columna)
{
    QString t = fila.texto(columna);
    return ModGlobal::TextoABool(t, false);
}

// Null, yet still typed as a text; it is the counterpart of the empty but not null text made
// below.
QVariant nulo() { return QVariant(QMetaType(QMetaType::QString)); }

// A text that the store must get as a text: an empty one is '' there, not
// NULL (a null QString binds as NULL).
QString noNuloValoresfila(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

}  // namespace

// Names are lowered here and again in valor, and both must stay for the lookup to ignore case. Of
// two names that differ in case alone, the later one wins.
FilaOrigen::FilaOrigen(std::initializer_list<std::pair<QString, QVariant>> columnas)
{
    for (const auto& [nombre, v] : columnas)
        columnas_.insert(nombre.toLower(), v);
}

QVariant FilaOrigen::valor(const QString& columna) const
{
    // The recordset is borrowed, so it must outlive this object, and the answer follows its
    // current row: moving it changes what the same FilaOrigen returns.
    if (rs_)
        return rs_->value(columna);
    const auto it = columnas_.constFind(columna.toLower());
    if (it == columnas_.constEnd())
        throw AdoException(AdoErr::ItemNotFound,
                           QStringLiteral("No se encontro el elemento en la coleccion que corresponde con el nombre o "
                                          "el ordinal pedido: %1")
                               .arg(columna));
    return *it;
}

Currency FilaOrigen::monto(const QString& columna) const
{
    // A recordset converts its own column through moneda; named columns go through the general
    // conversion of their QVariant.
    return rs_ ? rs_->moneda(columna) : Utilidades::ValorACur(valor(columna));
}

QString FilaOrigen::texto(const QString& columna) const { return noNuloValoresfila(DB_Dll::ValorCampo(valor(columna))); }

QVariant Monto(const Currency& monto) { return monto.toString(); }

Currency TasaPrecio(const FilaOrigen& fila)
{
    const Currency tasa = fila.monto(QStringLiteral("TasaIVA"));
    return tasa.isZero() ? kTasaGeneral : tasa;
}

Currency MasIva(const Currency& precio, const Currency& tasa)
{
    if (precio.sign() <= 0)
        return precio;
    // For 99.99 at 21 the product is 2099.79, a hundredth of it 20.9979, and the result 120.9879.
    return precio + Currency::fromDouble((precio * tasa).toDouble() / 100.0);
}

QVariantList ValoresPrecio(const FilaOrigen& fila)
{
    QVariantList v{SinBlancosIzquierda(fila.valor(QStringLiteral("idLista"))),
                   SinBlancosIzquierda(fila.valor(QStringLiteral("Nombre"))),
                   SinBlancosIzquierda(fila.valor(QStringLiteral("IdArticulo")))};
    const Currency tasa = TasaPrecio(fila);
    const bool conIva = bandera(fila, QStringLiteral("ConIva"));
    // Whether VAT is added is decided once for the row: with ConIva set, the eight prices go out
    // as read.
    for (int k = 1; k <= 8; ++k) {
        const Currency p = fila.monto(precio(k));
        v << Monto(conIva ? p : MasIva(p, tasa));
    }
    // These two are percentages, not prices, so they stay outside the loop that adds VAT.
    v << Monto(fila.monto(precio(9))) << Monto(fila.monto(precio(10)));
    return v;
}

QVariantList ValoresArticulo(const FilaOrigen& fila)
{
    // The blank between the two texts is added even when one is empty: "Tornillo" without a
    // presentation goes out as "Tornillo " with a blank at its end.
    QVariantList v{SinBlancosIzquierda(fila.valor(QStringLiteral("IdArticulo"))),
                   fila.texto(QStringLiteral("Descripcion")) + QLatin1Char(' ') + fila.texto(QStringLiteral("Presentacion")),
                   SinBlancosIzquierda(fila.valor(QStringLiteral("idRubro"))),
                   Monto(0),
                   Monto(0)};
    // Three cases: a null stays null, a boolean becomes "1" or "0", and anything else goes as its
    // text. The boolean needs its own branch because QVariant would write it as "true" or "false".
    const QVariant exento = fila.valor(QStringLiteral("Exento"));
    if (exento.isNull() || !exento.isValid())
        v << nulo();
    else if (exento.typeId() == QMetaType::Bool)
        v << QString(exento.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    else
        v << exento.toString();
    // Unlike ValoresPrecio, these prices go as read, without adding VAT.
    for (int k = 1; k <= 8; ++k)
        v << Monto(fila.monto(precio(k)));
    // Copied before the list grows, since appending may move its elements. The eighth price fills
    // the next two positions as well: a precio8 of 50 is sent three times, and the row's ninth and
    // tenth prices are not read.
    const QVariant octavo = v.last();
    v << octavo << octavo << noNuloValoresfila(QString()) << Monto(fila.monto(QStringLiteral("cantidadpropuesta")))
      << fila.texto(QStringLiteral("fhultimocosto")) << fila.texto(QStringLiteral("codigobarra"));
    return v;
}

QVariantList ValoresCliente(const FilaOrigen& fila)
{
    auto t = [&](const char* columna) { return QVariant(fila.texto(QLatin1String(columna))); };
    auto normal = [&](const char* columna) { return QVariant(Utilidades::NormalizaTexto(fila.texto(QLatin1String(columna)))); };
    auto numero = [&](const char* columna) { return Monto(fila.monto(QLatin1String(columna))); };
    // Names and address parts pass through NormalizaTexto, codes and contact data go as read. A
    // null column arrives as an empty text or a zero amount, not as NULL. The last value but one
    // is a fixed empty text that holds its position, so Clave stays the twenty-third.
    return {t("codigo"),           t("CodigoOpcional"), normal("razon_social"), normal("Calle"),
            numero("Numero"),      t("piso"),           t("departamento"),      normal("Localidad"),
            t("numero_documento"), t("Iva"),            numero("clase"),        numero("Descuento"),
            t("IdVendedor"),       t("Telefono"),       t("mail"),              t("idLista"),
            t("idvendedor1"),      t("idvendedor2"),    t("idvendedor3"),       t("idvendedor4"),
            t("idvendedor5"),      noNuloValoresfila(QString()),   t("Clave")};
}

}  // namespace QOLMySQL
