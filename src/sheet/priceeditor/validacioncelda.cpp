#include "sheet/priceeditor/validacioncelda.h"

#include <exception>

#include "item/reglasceldaventa.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "sheet/formulas/cformulas.h"

using namespace Qt::StringLiterals;

namespace ValidacionCelda {

namespace {

constexpr QStringView kOperadores = u"+-*/\\^%";

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

Resultado desde(const ReglasCeldaVenta::Veredicto& v)
{
    Resultado r;
    r.rechazado = v.rechazado;
    r.mensaje = v.mensaje;
    r.vaciaHasta = v.vaciaHasta;
    return r;
}

Resultado rechazo(const QString& mensaje)
{
    Resultado r;
    r.rechazado = true;
    r.mensaje = mensaje;
    return r;
}

// The text the calculator is given: the currency sign and the blanks
// carry no arithmetic.
QString sinAdornos(const QString& texto)
{
    QString t;
    for (QChar c : texto)
        if (c != u'$' && !c.isSpace())
            t += c;
    return t;
}

Resultado precio(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora)
{
    if (!TextoPrecioAdmitido(e.valor))
        return rechazo(ReglasCeldaVenta::Incorrecto(e.columna));
    QString valor = formulas.Calcular(sinAdornos(e.valor));
    if (formulas.DividioPorCero())
        return rechazo(ReglasCeldaVenta::Incorrecto(e.columna));
    // A number as the calculator reads it, in the regional form.
    QString decimal, otro;
    valor = formulas.ConvDecimal(valor, decimal, otro);
    Resultado r = desde(ReglasCeldaVenta::Precio(e.columna, valor));
    if (r.rechazado)
        return r;
    if (!valor.trimmed().isEmpty()) {
        // Beyond an amount's range throws, and so refuses.
        Utilidades::TextoACur(valor);
        r.avisoInsert = ReglasCeldaVenta::AvisoInsert(e.columna, e.nombreOferta, e.precioInsert, e.hasta, ahora);
    }
    r.esPrecio = true;
    r.valor = valor;
    return r;
}

}  // namespace

bool TextoPrecioAdmitido(const QString& texto)
{
    const QString t = sinAdornos(texto);
    for (QChar c : t)
        if (!c.isDigit() && c != u',' && c != u'.' && c != u'(' && c != u')' && !kOperadores.contains(c))
            return false;
    return t.isEmpty() || !kOperadores.contains(t.back());
}

Resultado Valida(const Entrada& e, cFormulas& formulas, const std::function<QDateTime()>& ahora)
{
    const QString columna = e.columna.trimmed();
    const QString valor = e.valor.trimmed();
    try {
        for (const QString& clase : e.nombresClase)
            if (igual(columna, clase.trimmed())) {
                Entrada p = e;
                p.columna = columna;
                p.valor = valor;
                return precio(p, formulas, ahora);
            }
        if (igual(columna, u"Oferta_Desde"_s))
            return desde(ReglasCeldaVenta::OfertaDesde(columna, valor, e.hasta));
        if (igual(columna, u"Oferta_Hasta"_s))
            return desde(ReglasCeldaVenta::OfertaHasta(columna, valor, e.desde));
        if (igual(columna, u"MKTEORICO"_s))
            return desde(ReglasCeldaVenta::MkTeorico(valor));
        return {};
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        return rechazo(ReglasCeldaVenta::Incorrecto(columna));
    }
}

}  // namespace ValidacionCelda
