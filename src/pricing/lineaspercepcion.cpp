/*
 * Splits and joins the province entries of a list, and adds up amounts that stay stored as typed
 * text. Agrega takes an entry apart, checks the amount and only then writes to lineas; a refusal
 * comes back as the message of its Alta. Amounts go through Importe whenever a number is needed,
 * so Agrega and Total read the stored texts alike.
 */
#include "pricing/lineaspercepcion.h"

#include <stdexcept>

#include <QLocale>

#include "platform/utilidades.h"
#include "platform/vbconv.h"

const QString LineasPercepcion::kSinProvincia =
    QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!");
const QString LineasPercepcion::kSinImporte = QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!");

QString LineasPercepcion::ImporteAmbiguo(const QString& importe)
{
    const QLocale l;
    return QStringLiteral("El importe %1 no es claro: \"%2\" separa los miles y \"%3\" los decimales "
                          "(por ejemplo 12%350), verifiquelo y vuelva a intentarlo!!!")
        .arg(importe.trimmed(), l.groupSeparator(), l.decimalPoint());
}

QString LineasPercepcion::Entrada(const QString& descripcion, const QString& codigo)
{
    return descripcion + QString(200, u' ') + codigo;
}

// A code shorter than 4 characters is cut together with blanks of the padding, which the trim
// drops; a longer one would lose its beginning.
QString LineasPercepcion::CodigoDeEntrada(const QString& entrada) { return entrada.right(4).trimmed(); }

QString LineasPercepcion::DescripcionDeEntrada(const QString& entrada) { return entrada.left(200).trimmed(); }

Currency LineasPercepcion::Importe(const QString& texto) { return Utilidades::TextoACur(texto); }

LineasPercepcion::Alta LineasPercepcion::Agrega(const QString& entrada, const QString& importe)
{
    Alta a;
    if (entrada.isEmpty()) {
        a.mensaje = kSinProvincia;
        return a;
    }
    const QString codigo = CodigoDeEntrada(entrada);
    int linea = -1;
    for (int i = 0; i < int(lineas.size()) && linea < 0; ++i)
        if (lineas[size_t(i)].provincia.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
            linea = i;
    if (!Vb::regionalGroupingClear(importe)) {
        a.mensaje = ImporteAmbiguo(importe);
        return a;
    }
    try {
        const Currency valor = Importe(importe);
        // Zero leaves by the same path as an overflow, so both end in kSinImporte.
        if (valor == Currency())
            throw std::domain_error("importe 0");
        // The new total must stay an amount.
        Currency total;
        // The line to be replaced is left out: with lines of 100 and 50, changing the 50 to 70
        // checks 100 + 70, not 220.
        for (int i = 0; i < int(lineas.size()); ++i)
            if (i != linea)
                total += Importe(lineas[size_t(i)].percepcion);
        total += valor;
    } catch (const std::exception&) {
        a.mensaje = kSinImporte;
        return a;
    }
    // Nothing is refused from here on, so a refused call leaves lineas as it was.
    if (linea < 0) {
        lineas.push_back({codigo, QString(), QString()});
        linea = int(lineas.size()) - 1;
        a.nueva = true;
    }
    lineas[size_t(linea)].descripcion = DescripcionDeEntrada(entrada);
    lineas[size_t(linea)].percepcion = importe;
    a.linea = linea;
    return a;
}

Currency LineasPercepcion::Total() const
{
    Currency total;
    for (const LineaPercepcion& l : lineas)
        total += Importe(l.percepcion);
    return total;
}
