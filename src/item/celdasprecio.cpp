/*
 * Turns one edited cell of the sale-price grid into a column and literal pair for the statement
 * that saves its price row. The title picks the column, the column decides whether the text is
 * read as a date or an amount, and the pair then goes into the shared list
 * ModGlobal::gCamposValores. The caller passes the cells of a row one after another, with prim set
 * on the first, because the list carries over between calls.
 */
#include "item/celdasprecio.h"

#include <QCoreApplication>
#include <QDateTime>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_sentencias.h"
#include "item/grabacionarticulo_pasos.h"
#include "platform/grilla.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace CeldasPrecio {

QString Columna(const QString& titulo, const std::array<QString, 8>& nombresClase, bool ofertaPorDescuento)
{
    const QString t = titulo.trimmed();
    const auto igual = [&t](const QString& otro) { return t.compare(otro, Qt::CaseInsensitive) == 0; };
    // Without this exit an empty title would match the first class with a blank name and be given
    // that class's price column.
    if (t.isEmpty())
        return QString();
    if (ofertaPorDescuento) {
        static const std::pair<const char*, const char*> descuentos[] = {
            {"Cant. 1", "CantidadOf2"}, {"Cant. 2", "CantidadOf3"}, {"% Desc. 1", "precio9"}, {"% Desc. 2", "precio10"}};
        for (const auto& [a, b] : descuentos)
            if (igual(QString::fromLatin1(a)))
                return QString::fromLatin1(b);
    }
    if (igual(u"Oferta_Desde"_s))
        return u"FhOfertaDesde"_s;
    if (igual(u"Oferta_Hasta"_s))
        return u"FhOfertaHasta"_s;
    if (igual(u"MK REAL"_s))
        return u"UTILIDAD"_s;
    for (const char* c : {"COSTO", "MKTEORICO", "CantidadOf2", "CantidadOf3", "Precio9", "Precio10"})
        if (igual(QString::fromLatin1(c)))
            return QString::fromLatin1(c);
    // Class names come last, so a class called "Costo" is shadowed by the fixed column above. The
    // index is zero-based: a match at k = 2 gives PRECIO3.
    for (size_t k = 0; k < nombresClase.size(); ++k)
        if (igual(nombresClase[k].trimmed()))
            return u"PRECIO"_s + QString::number(k + 1);
    return QString();
}

std::optional<QString> Literal(const QString& columna, const QString& texto)
{
    const QString valor = texto.trimmed();
    if (columna.startsWith(u"FhOferta"_s, Qt::CaseInsensitive)) {
        // The grid shows a date, or a date and time when the time is not
        // midnight; the operator types the date.
        const QDateTime conHora = QDateTime::fromString(valor, u"dd/MM/yyyy HH:mm:ss"_s);
        // Only a text with a full time parses here, and it is rewritten year first; a date alone
        // falls through to LiteralFecha.
        if (conHora.isValid())
            return DB_Dll::Comillas(conHora.toString(u"yyyy-MM-ddTHH:mm:ss"_s));
        return GrabacionArticulo::LiteralFecha(valor);
    }
    if (valor.isEmpty())
        return u"0"_s;
    return Utilidades::TextoACur(valor).toString();
}

Resultado UpdateaCampo(const QString& titulo, const QString& texto, const std::array<QString, 8>& nombresClase,
                       bool ofertaPorDescuento)
{
    const QString columna = Columna(titulo, nombresClase, ofertaPorDescuento);
    if (columna.isEmpty())
        return Resultado{std::nullopt, u"No se puede Actualizar el campo "_s + titulo.trimmed()};
    const std::optional<QString> literal = Literal(columna, texto);
    // Both members stay empty, so Agrega skips the cell without a message.
    if (!literal)
        return {};
    return Resultado{Par{columna, *literal, QString()}, {}};
}

void Agrega(const GrillaTexto& g, const QString& titulo, const QString& texto,
            const std::array<QString, 8>& nombresClase, bool prim)
{
    // The discount flag keeps its default of false here, so "Cant. 1" finds a column only if a
    // class has that name.
    Agrega(g, g.Row(), titulo, texto, nombresClase, prim);
}

void Agrega(const GrillaTexto& g, int fila, const QString& titulo, const QString& texto,
            const std::array<QString, 8>& nombresClase, bool prim, bool ofertaPorDescuento)
{
    struct Salida {};
    bool agregado = false;
    // Row 0 is excluded, and the last column holds the price row's ID.
    if (fila >= 1 && g.Cols() >= 1 && !g.TextMatrix(fila, g.Cols() - 1).trimmed().isEmpty()) {
        try {
            ModGlobal::EjecutaPaso<Salida>(
                [&] {
                    const Resultado r = UpdateaCampo(titulo, texto, nombresClase, ofertaPorDescuento);
                    if (!r.mensaje.isEmpty())
                        operador().msgBox(r.mensaje, Msg::Information | Msg::OkOnly, u"Aviso al operador"_s);
                    if (r.par) {
                        ModGlobal::AgregaCampoValor(r.par->columna, r.par->valor, r.par->delimitador, prim);
                        // Set only after the add returns, so an error thrown by it still counts as
                        // nothing added.
                        agregado = true;
                    }
                },
                [](long numero, const QString& descripcion) {
                    return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, u"UpdateaCampo"_s);
                });
        } catch (const Salida&) {
        }
    }
    // Reached after a skipped row, an ignored error or a leave alike. A later cell that fails
    // keeps the pairs already gathered.
    if (prim && !agregado)
        ModGlobal::gCamposValores.clear();
    // Pending events run inside this call, so other handlers can run while the shared list is half
    // built.
    QCoreApplication::processEvents();
}

}  // namespace CeldasPrecio
