/*
 * Prepares the description and batch texts of item lines. Two parallel lists separated by bars are
 * split by the same routine and then matched by position, the amount in one deciding whether the
 * batch number in the other is printed. The list work runs in small steps under the error dialog,
 * so each step can be retried on its own.
 */
#include "printing/text/textosrenglon.h"

#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"

namespace ModGlobal {

namespace {

// Carries no data; it only unwinds to the catch of the function whose step was given up.
struct AbandonaTextosrenglon {};

// Runs `paso` under the data-access class's error dialog: Retry runs it
// again, Ignore goes on, any other answer throws Abandona.
template <typename F>
void pasoConDialogo(const QString& rutina, F&& paso)
{
    EjecutaPaso<AbandonaTextosrenglon>(std::forward<F>(paso), [&rutina](long numero, const QString& descripcion) {
        return gDB().TratamientoErrores(numero, descripcion, QStringLiteral("Articulos"), 18, rutina);
    });
}

}  // namespace

QString QuitaEscapesRTF(QString& texto)
{
    static const char* const escapes[][2] = {
        {"\\e1", "a"}, {"\\e9", "e"}, {"\\ed", "i"}, {"\\f3", "o"}, {"\\fa", "u"},
    };
    for (const auto& e : escapes)
        texto.replace(QLatin1String(e[0]), QLatin1String(e[1]), Qt::CaseInsensitive);
    return texto;
}

void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& partes)
{
    const QString rutina = QStringLiteral("Cuenta_Series_Y_Lotes%");
    QString texto;
    try {
        pasoConDialogo(rutina, [&] {
            // The last element is always the free slot: each part is stored there and a new empty
            // one is appended, which is where the extra element at the end comes from.
            partes = QStringList{QString()};
            texto = lista.trimmed();
            if (texto.startsWith(u'|'))
                texto.remove(0, 1);
        });
        if (!texto.contains(u'|')) {
            pasoConDialogo(rutina, [&] {
                if (!texto.isEmpty()) {
                    partes.last() = texto.trimmed();
                    partes.append(QString());
                }
            });
            return;
        }
        while (true) {
            bool fin = false;
            pasoConDialogo(rutina, [&] {
                const qsizetype barra = texto.indexOf(u'|');
                const QString parte = barra < 0 ? texto : texto.left(barra);
                partes.last() = parte.trimmed();
                partes.append(QString());
                texto = barra < 0 ? QString() : texto.mid(barra + 1);
                // Blanks after the last bar end the list, so "A|B|" gives the same as "A|B", while
                // an empty part in the middle is kept: "A||B" gives A, "", B, "".
                fin = texto.trimmed().isEmpty();
            });
            if (fin)
                return;
        }
    } catch (const AbandonaTextosrenglon&) {
    }
}

QString Cuenta_Series_Lotes(QString& lotes, QString& series)
{
    const QString rutina = QStringLiteral("Cuenta_Series_Lotes");
    QStringList listaSeries, listaLotes;
    QString acumulado;
    try {
        // Done before the split, so that the removed characters cannot end up inside a batch
        // number.
        pasoConDialogo(rutina, [&] { lotes.remove(QChar(0xFF)); });
        pasoConDialogo(rutina, [&] { Cuenta_Series_Y_Lotes(series, listaSeries); });
        pasoConDialogo(rutina, [&] { Cuenta_Series_Y_Lotes(lotes, listaLotes); });
        for (qsizetype i = 0; i < listaLotes.size(); ++i) {
            pasoConDialogo(rutina, [&] {
                // Entries pair by index: with series "1|0|2" and lotes "A|B|C", A and C stay and B
                // is dropped. A batch with no entry at its index is left out.
                if (i < listaSeries.size() && Utilidades::TextoACur(listaSeries.at(i)) > Currency(0))
                    acumulado += listaLotes.at(i) + u' ';
            });
        }
    } catch (const AbandonaTextosrenglon&) {
        // Giving up a step discards the batch numbers gathered so far.
        return QString();
    }
    return acumulado;
}

}  // namespace ModGlobal
