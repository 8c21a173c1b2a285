/*
 * Turns the JSON text of a report layout into a Disenio, and hands out the layouts built into the
 * program. LeeDisenio reads page, tables, order, configuration formulas and bands in turn and
 * throws an ErrorFormula through noEsDisenio at the first thing it rejects, so a caller gets a
 * finished Disenio or an exception, not a partial one. Fonts pass down as defaults from the
 * caller's base font to the layout, the band and the element. Field elements are stored as
 * "{TABLE.COLUMN}" inside plain text, the form that Disenio::campos later searches for to list the
 * columns used. The built-in layouts are kept as raw bytes and written to a folder without being
 * parsed here.
 */
#include "printing/reports/disenio.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/sistema.h"

namespace Informes {

namespace {

// Being [[noreturn]] lets leeCampo end in a call to it without a return value, and lets the checks
// in LeeDisenio go on as if the condition held.
[[noreturn]] void noEsDisenio(const QString& archivo, const QString& porque)
{
    throw ErrorFormula(QStringLiteral("El archivo de reporte ") + archivo +
                       QStringLiteral(" no es un formulario que este programa pueda imprimir (") + porque +
                       QStringLiteral(")."));
}

// Reads one field reference by wrapping it as a one-item order list for LeeCamposOrden, so fields
// and order entries share one syntax. The braces are optional: "VENTAS.TOTAL" is parsed as
// "{VENTAS.TOTAL}".
Campo leeCampo(const QString& texto, const QString& archivo)
{
    QString t = texto.trimmed();
    if (!t.startsWith(u'{'))
        t = u'{' + t + u'}';
    // A parse error is swallowed here on purpose: both it and a result that is not exactly one
    // field fall through to noEsDisenio below, which names the layout file and quotes the text as
    // it was written.
    try {
        const std::vector<CampoOrden> c = LeeCamposOrden({t});
        if (c.size() == 1)
            return c.front().campo;
    } catch (const ErrorFormula&) {
    }
    noEsDisenio(archivo, QStringLiteral("campo no válido ") + texto);
}

// Starts from a copy of `base` and changes only the keys that are present, so {"negrita": true}
// keeps the inherited family and size. A value that is not an object, a missing one included,
// gives `base` back.
QFont leeFuente(const QJsonValue& v, const QFont& base)
{
    QFont f = base;
    if (!v.isObject())
        return f;
    const QJsonObject o = v.toObject();
    if (o.contains(QLatin1String("familia")))
        f.setFamily(o.value(QLatin1String("familia")).toString());
    // A size that is not a number falls back to the inherited one.
    if (o.contains(QLatin1String("tamano")))
        f.setPointSizeF(o.value(QLatin1String("tamano")).toDouble(base.pointSizeF()));
    if (o.contains(QLatin1String("negrita")))
        f.setBold(o.value(QLatin1String("negrita")).toBool());
    if (o.contains(QLatin1String("cursiva")))
        f.setItalic(o.value(QLatin1String("cursiva")).toBool());
    return f;
}

// Reads a band and its elements. `fuente` is the font that the band inherits and passes on to
// elements that name none.
Banda leeBanda(const QJsonValue& v, const QFont& fuente, const QString& archivo)
{
    Banda b;
    // A band left out of the layout is a default Banda, not an error; any other value that is not
    // an object is rejected.
    if (v.isUndefined() || v.isNull())
        return b;
    if (!v.isObject())
        noEsDisenio(archivo, QStringLiteral("banda no válida"));
    const QJsonObject o = v.toObject();
    b.alto = o.value(QLatin1String("alto")).toDouble();
    b.alPie = o.value(QLatin1String("alPie")).toBool();
    const QFont fb = leeFuente(o.value(QLatin1String("fuente")), fuente);
    for (const QJsonValue& ev : o.value(QLatin1String("elementos")).toArray()) {
        const QJsonObject e = ev.toObject();
        Elemento el;
        const QString tipo = e.value(QLatin1String("tipo")).toString(QStringLiteral("texto")).toLower();
        el.x = e.value(QLatin1String("x")).toDouble();
        el.y = e.value(QLatin1String("y")).toDouble();
        el.ancho = e.value(QLatin1String("ancho")).toDouble();
        // Without a height of its own the element reaches the bottom of the band: y = 5 in a band
        // 20 high gives 15. This needs b.alto and el.y to be read already.
        el.alto = e.value(QLatin1String("alto")).toDouble(b.alto - el.y);
        el.formato = e.value(QLatin1String("formato")).toString(QStringLiteral("texto")).toLower();
        el.ajustar = e.value(QLatin1String("ajustar")).toBool();
        el.fuente = leeFuente(e.value(QLatin1String("fuente")), fb);
        const QString al = e.value(QLatin1String("alineacion")).toString().toLower();
        // Any other value, or none, aligns left.
        el.alineacion = al == QLatin1String("derecha")  ? Qt::AlignRight
                        : al == QLatin1String("centro") ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
        if (tipo == QLatin1String("texto")) {
            el.texto = e.value(QLatin1String("texto")).toString();
        } else if (tipo == QLatin1String("campo")) {
            // Rebuilt from the parsed table and column, so the stored text has the braces whether
            // or not the layout wrote them. The element keeps its default type, as plain text
            // does.
            el.texto = u'{' + leeCampo(e.value(QLatin1String("campo")).toString(), archivo).tabla + u'.' +
                       leeCampo(e.value(QLatin1String("campo")).toString(), archivo).columna + u'}';
        } else if (tipo == QLatin1String("formula")) {
            // The name may come bare or already as "{@NAME}". For "{@TOTAL}", 8 characters long,
            // mid(2, 5) leaves "TOTAL", and the wrapper is put back once below.
            QString n = e.value(QLatin1String("formula")).toString().trimmed();
            if (n.startsWith(QLatin1String("{@")) && n.endsWith(u'}'))
                n = n.mid(2, n.size() - 3);
            el.texto = QStringLiteral("{@") + n + u'}';
        } else if (tipo == QLatin1String("imagen")) {
            el.tipo = Elemento::Imagen;
            if (e.contains(QLatin1String("campo")))
                el.campoImagen = leeCampo(e.value(QLatin1String("campo")).toString(), archivo);
            el.archivo = e.value(QLatin1String("archivo")).toString();
        } else if (tipo == QLatin1String("suma")) {
            el.tipo = Elemento::Suma;
            el.campoSuma = leeCampo(e.value(QLatin1String("campo")).toString(), archivo);
            // Optional condition of the sum: a field compared with a fixed value. "distinto" makes
            // it an inequality and wins over "igual" when both are given.
            if (e.contains(QLatin1String("si"))) {
                const QJsonObject si = e.value(QLatin1String("si")).toObject();
                el.siCampo = leeCampo(si.value(QLatin1String("campo")).toString(), archivo);
                el.siIgual = !si.contains(QLatin1String("distinto"));
                el.siValor = si.value(el.siIgual ? QLatin1String("igual") : QLatin1String("distinto")).toString();
            }
        } else if (tipo == QLatin1String("linea")) {
            el.tipo = Elemento::Linea;
        } else if (tipo == QLatin1String("pagina")) {
            el.tipo = Elemento::Pagina;
            // {pagina} and {paginas} have no dot, so they cannot be taken for a table's field.
            el.texto = e.value(QLatin1String("texto")).toString(QStringLiteral("Página {pagina} de {paginas}"));
        } else {
            noEsDisenio(archivo, QStringLiteral("elemento desconocido ") + tipo);
        }
        b.elementos.push_back(el);
    }
    return b;
}

// Matches "{TABLE.COLUMN}" and captures both names. Blanks around either name are left out, but a
// column may hold spaces or hyphens inside: "{ VENTAS . PRECIO NETO }" gives "VENTAS" and "PRECIO
// NETO". A formula such as "{@TOTAL}" does not match, since a name cannot start with "@". The
// expression is compiled once and shared.
const QRegularExpression& reCampo()
{
    static const QRegularExpression re(QStringLiteral(
        "\\{\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*([A-Za-z_](?:[A-Za-z0-9_ -]*[A-Za-z0-9_])?)\\s*\\}"));
    return re;
}

// Appends the fields a band refers to, in element order and with repeats kept.
void camposDe(const Banda& b, std::vector<Campo>& out)
{
    for (const Elemento& e : b.elementos) {
        // These are checked whatever the element's type, since each one is set only if the layout
        // gave it.
        for (const std::optional<Campo>* c : {&e.campoImagen, &e.campoSuma, &e.siCampo})
            if (*c)
                out.push_back(**c);
        if (e.tipo != Elemento::Texto)
            continue;
        // One text may hold several fields: "{VENTAS.SERIE}-{VENTAS.NUMERO}" adds two entries.
        for (auto it = reCampo().globalMatch(e.texto); it.hasNext();) {
            const auto m = it.next();
            out.push_back({m.captured(1), m.captured(2)});
        }
    }
}

}  // namespace

// Gathers the fields of the five fixed bands, of every detail variant and the one that picks the
// variant. A field used twice is listed twice, so a caller that needs distinct columns must remove
// the repeats.
std::vector<Campo> Disenio::campos() const
{
    std::vector<Campo> out;
    for (const Banda* b : {&encabezadoReporte, &encabezadoPagina, &detalle, &piePagina, &pieReporte})
        camposDe(*b, out);
    for (const auto& [k, b] : variantes)
        camposDe(b, out);
    if (variantePor)
        out.push_back(*variantePor);
    return out;
}

// Parses and checks a whole layout. `archivo` is kept in the result and named in the error
// messages; `fuenteBase` supplies whatever the layout's own font leaves out.
Disenio LeeDisenio(const QByteArray& json, const QString& archivo, const QFont& fuenteBase)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (doc.isNull() || !doc.isObject())
        noEsDisenio(archivo, QStringLiteral("no tiene el formato de un formulario"));
    const QJsonObject o = doc.object();
    if (!o.value(QLatin1String("tablas")).isArray())
        noEsDisenio(archivo, QStringLiteral("no dice qué tablas lee"));
    Disenio d;
    d.archivo = archivo;
    const QJsonObject pag = o.value(QLatin1String("pagina")).toObject();
    // The name is compared in upper case, and an unknown one gives A4.
    const QString tam = pag.value(QLatin1String("tamano")).toString(QStringLiteral("A4")).toUpper();
    d.tamano = tam == QLatin1String("CARTA") || tam == QLatin1String("LETTER") ? QPageSize::Letter
               : tam == QLatin1String("OFICIO") || tam == QLatin1String("LEGAL") ? QPageSize::Legal
               : tam == QLatin1String("A5")                                      ? QPageSize::A5
                                                                                 : QPageSize::A4;
    // An explicit measure counts only when both sides are given, and both must be above zero. It
    // is stored beside the named size, which stays set.
    if (pag.contains(QLatin1String("ancho")) && pag.contains(QLatin1String("alto"))) {
        const QSizeF m(pag.value(QLatin1String("ancho")).toDouble(), pag.value(QLatin1String("alto")).toDouble());
        if (m.width() <= 0 || m.height() <= 0)
            noEsDisenio(archivo, QStringLiteral("medida de página no válida"));
        d.medida = m;
    }
    d.horizontal = pag.value(QLatin1String("orientacion")).toString().compare(QLatin1String("horizontal"),
                                                                                Qt::CaseInsensitive) == 0;
    const QJsonArray mar = pag.value(QLatin1String("margenes")).toArray();
    // With fewer than four margins the remaining ones keep the defaults of Disenio; entries past
    // the fourth are ignored.
    for (int i = 0; i < 4 && i < mar.size(); ++i)
        d.margenes[i] = mar.at(i).toDouble();

    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The first column of a key pair may carry a table prefix, as in "VENTAS.CLIENTE"; the second
    // must be a bare name.
    static const QRegularExpression identDeTabla(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    for (const QJsonValue& tv : o.value(QLatin1String("tablas")).toArray()) {
        const QJsonObject t = tv.toObject();
        Tabla tabla;
        tabla.nombre = t.value(QLatin1String("nombre")).toString().trimmed();
        if (!ident.match(tabla.nombre).hasMatch())
            noEsDisenio(archivo, QStringLiteral("tabla no válida ") + tabla.nombre);
        for (const QJsonValue& kv : t.value(QLatin1String("claves")).toArray()) {
            const QJsonArray par = kv.toArray();
            // QJsonArray::at gives an undefined value past the end, which becomes an empty string
            // here, so a pair with a missing side fails the check below.
            const QString a = par.at(0).toString().trimmed(), b = par.at(1).toString().trimmed();
            if (!identDeTabla.match(a).hasMatch() || !ident.match(b).hasMatch())
                noEsDisenio(archivo, QStringLiteral("clave no válida de ") + tabla.nombre);
            tabla.claves.emplace_back(a, b);
        }
        // The first table has nothing before it to join to, so only the later ones must bring
        // keys.
        if (!d.tablas.empty() && tabla.claves.empty())
            noEsDisenio(archivo, QStringLiteral("la tabla ") + tabla.nombre + QStringLiteral(" no dice cómo se une"));
        d.tablas.push_back(tabla);
    }
    // The earlier check only proved that "tablas" is an array; this one rejects an empty array.
    if (d.tablas.empty())
        noEsDisenio(archivo, QStringLiteral("no dice qué tablas lee"));

    for (const QJsonValue& ov : o.value(QLatin1String("orden")).toArray())
        d.orden << ov.toString();
    try {
        // Called only to check the syntax: the result is dropped, and d.orden keeps the texts as
        // written.
        LeeCamposOrden(d.orden);
    } catch (const ErrorFormula&) {
        noEsDisenio(archivo, QStringLiteral("orden no válido"));
    }
    for (const QJsonValue& cv : o.value(QLatin1String("configuracion")).toArray()) {
        const QJsonObject c = cv.toObject();
        FormulaConfiguracion f;
        f.formula = c.value(QLatin1String("formula")).toString().trimmed();
        f.clave = c.value(QLatin1String("clave")).toString().trimmed();
        // The default group applies when the key is missing or is not a string; an empty string is
        // kept as empty.
        f.grupo = c.value(QLatin1String("grupo")).toString(QStringLiteral("DATOS")).trimmed();
        f.porDefecto = c.value(QLatin1String("porDefecto")).toString();
        if (f.formula.isEmpty() || f.clave.isEmpty())
            noEsDisenio(archivo, QStringLiteral("fórmula de configuración sin nombre o sin clave"));
        d.configuracion.push_back(f);
    }
    const QFont fuente = leeFuente(o.value(QLatin1String("fuente")), fuenteBase);
    const QJsonObject bandas = o.value(QLatin1String("bandas")).toObject();
    d.encabezadoReporte = leeBanda(bandas.value(QLatin1String("encabezadoReporte")), fuente, archivo);
    d.encabezadoPagina = leeBanda(bandas.value(QLatin1String("encabezadoPagina")), fuente, archivo);
    d.piePagina = leeBanda(bandas.value(QLatin1String("piePagina")), fuente, archivo);
    d.pieReporte = leeBanda(bandas.value(QLatin1String("pieReporte")), fuente, archivo);
    const QJsonObject det = bandas.value(QLatin1String("detalle")).toObject();
    // With no "detalle", `det` is an empty object, which leeBanda reads as a band of zero height
    // without elements.
    d.detalle = leeBanda(det, fuente, archivo);
    // Variants are read only when a field is named to choose among them.
    if (det.contains(QLatin1String("variantePor"))) {
        d.variantePor = leeCampo(det.value(QLatin1String("variantePor")).toString(), archivo);
        const QJsonObject vs = det.value(QLatin1String("variantes")).toObject();
        // Keys are stored trimmed and in upper case, so "a " and "A" are the same variant and a
        // lookup must use that form. A variant inherits the layout's font, not the one set on
        // "detalle".
        for (auto it = vs.begin(); it != vs.end(); ++it)
            d.variantes[it.key().trimmed().toUpper()] = leeBanda(it.value(), fuente, archivo);
    }
    return d;
}

namespace {

// Loads the layouts compiled in as Qt resources, keyed by report file name. Many names may map to
// one layout, and their QByteArrays share a single buffer. The keys are case sensitive in this
// hash.
QHash<QString, QByteArray> leeDiseniosPorDefecto()
{
    QHash<QString, QByteArray> out;
    QFile f(QStringLiteral(":/informes/comprobante.json"));
    // Without the general voucher layout the result is empty and none of the others is tried; each
    // later resource that cannot be opened leaves out just its own names.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QByteArray generico = f.readAll();
    for (const char* n : {"FC.RPT", "FCE.RPT", "NC.RPT", "ND.RPT", "RM.RPT", "NP.RPT", "PE.RPT", "OT.RPT", "PR.RPT",
                          "FP.RPT", "TK.RPT", "ParteConsumoPE.rpt"})
        out.insert(QString::fromLatin1(n), generico);
    // Receipts and payment orders: the settled vouchers beside the means of
    // payment, and the totals of the print-row formulas.
    QFile recibo(QStringLiteral(":/informes/recibo.json")), orden(QStringLiteral(":/informes/ordenpago.json"));
    if (recibo.open(QIODevice::ReadOnly)) {
        const QByteArray r = recibo.readAll();
        for (const char* n : {"CB.RPT", "CBCT.RPT", "CBFP.RPT"})
            out.insert(QString::fromLatin1(n), r);
    }
    if (orden.open(QIODevice::ReadOnly))
        out.insert(QStringLiteral("LiqOPG.rpt"), orden.readAll());
    // Stock vouchers and purchase vouchers.
    // Accounting entries: plain, on an 80 mm roll, and with cost centres.
    for (const auto& [nombre, recurso] : {std::pair{"STK5.rpt", ":/informes/stock.json"},
                                          std::pair{"CpteCompras.RPT", ":/informes/compras.json"},
                                          std::pair{"Asientos.rpt", ":/informes/asientos.json"},
                                          std::pair{"Asientos_80mm.rpt", ":/informes/asientos80.json"},
                                          std::pair{"AsientoCCosto.rpt", ":/informes/asientoccosto.json"},
                                          std::pair{"AsientoSueldosCC.rpt", ":/informes/asientosueldoscc.json"},
                                          // The item report and its sub-reports.
                                          std::pair{"Articulo.rpt", ":/informes/articulo.json"},
                                          std::pair{"PreciosHistoricos.rpt", ":/informes/precioshistoricos.json"},
                                          std::pair{"Saldos.rpt", ":/informes/saldos.json"},
                                          std::pair{"Lista de Precios.rpt", ":/informes/listaprecios.json"}}) {
        QFile r(QString::fromLatin1(recurso));
        if (r.open(QIODevice::ReadOnly))
            out.insert(QString::fromLatin1(nombre), r.readAll());
    }
    return out;
}

}  // namespace

// The static is filled by the first call, and later calls return the same set. Returning by value
// is cheap because QHash shares its data until one copy is changed.
QHash<QString, QByteArray> DiseniosPorDefecto()
{
    // the program's own files: read once
    static const QHash<QString, QByteArray> todos = leeDiseniosPorDefecto();
    return todos;
}

// Puts the built-in layouts into `carpeta` where they are missing. A blank folder name does
// nothing, and the folder is created if needed.
void EscribeDiseniosFaltantes(const QString& carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return;
    QDir().mkpath(carpeta);
    const auto defectos = DiseniosPorDefecto();
    for (auto it = defectos.begin(); it != defectos.end(); ++it) {
        // The check and the write below use this same path, so a file found there is left as it is
        // and a layout edited by the user is not overwritten.
        const QString ruta = Sistema::BuscaArchivo(carpeta, it.key());
        if (QFile::exists(ruta))
            continue;
        QFile f(ruta);
        // A file that cannot be opened for writing is passed over, and the loop goes on with the
        // next.
        if (f.open(QIODevice::WriteOnly))
            f.write(it.value());
    }
}

}  // namespace Informes
