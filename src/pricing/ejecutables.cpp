/*
 * Reads three comma-separated lists of program names from the station's INI file on first use,
 * keeps them in memory and tests a name against a list. The public functions for those lists share
 * one cached record filled in a single pass, so a changed file takes effect only after Relee
 * empties it.
 */
#include "pricing/ejecutables.h"

#include <optional>

#include "platform/archivoini.h"

namespace ProgramasSuite {
namespace {

struct Nombres {
    QStringList compras, puntosDeVenta, planillas;
};

std::optional<Nombres>& cache()
{
    static std::optional<Nombres> c;
    return c;
}

QStringList lista(const QString& clave)
{
    const QString valor = ArchivoIni().LeeIni(QStringLiteral("Kestrum.INI"), QStringLiteral("Programas"), clave);
    QStringList out;
    // Blank pieces are dropped and the rest put in capitals: "a, ,b" gives A and B, and an empty
    // value gives an empty list.
    for (const QString& p : valor.split(QLatin1Char(','))) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            out << t.toUpper();
    }
    return out;
}

const Nombres& nombres()
{
    if (!cache())
        cache() = Nombres{lista(QStringLiteral("Compras")), lista(QStringLiteral("PuntoDeVenta")),
                          lista(QStringLiteral("Planillas"))};
    return *cache();
}

}  // namespace

QStringList Compras() { return nombres().compras; }
QStringList PuntosDeVenta() { return nombres().puntosDeVenta; }
QStringList Planillas() { return nombres().planillas; }

QStringList MaestroArticulos()
{
    return {QStringLiteral("ARTICULOS"), QStringLiteral("V_TARMENO2"), QStringLiteral("V_TARMENO")};
}

bool Es(const QString& nombre, const QStringList& nombres)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return false;
    for (const QString& x : nombres)
        if (x.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Relee() { cache().reset(); }

}  // namespace ProgramasSuite
