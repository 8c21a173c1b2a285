#include "printing/reports/composicion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "core/modglobal_fmt.h"
#include "platform/archivoseguro.h"
#include "platform/componentes.h"
#include "platform/currency.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace Informes {

QString ClaveColumna(const QString& tabla, const QString& columna) { return (tabla + u'.' + columna).toUpper(); }

QString CarpetaReportes()
{
    const QString c = Componentes::reportes().carpetaLocal().trimmed();
    return c.isEmpty() ? Sistema::CarpetaPrograma() : c;
}

namespace {

const QRegularExpression& reMarca()
{
    // {T.C}, {@Formula}, {pagina}, {paginas}
    static const QRegularExpression re(QStringLiteral(
        "\\{\\s*(?:([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*([A-Za-z_](?:[A-Za-z0-9_ -]*[A-Za-z0-9_])?)|@([^}]*)|(pagina|"
        "paginas))\\s*\\}"));
    return re;
}

// How amounts are printed: the suite's money format (the configured
// decimals, the regional separators), read once per composition.
struct Formatos {
    QLocale loc;
    ModGlobal::FormatoMoneda moneda{ModGlobal::DecimalesConfigurados, 1};
};

// A voucher's number as the suite shows it: "000100000001A" is
// "0001-00000001 A", a type before it ("FC  -000100000001A") stays in
// front ("FC 0001-00000001 A").  Any other text is left as it is.
QString numeroComprobante(const QString& t)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([A-Za-z0-9]*?)\\s*-?\\s*(\\d{4})(\\d{8})([A-Za-z]?)\\s*$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return t;
    QString out = m.captured(1);
    if (!out.isEmpty())
        out += u' ';
    out += m.captured(2) + u'-' + m.captured(3);
    if (!m.captured(4).isEmpty())
        out += u' ' + m.captured(4);
    return out;
}

// A value as an element prints it.
QString textoComposicion(const QVariant& v, const QString& formato, const Formatos& f)
{
    if (v.isNull())
        return QString();
    const QLocale& loc = f.loc;
    const int tipo = v.typeId();
    // "moneda" is the amount after the peso sign ("$ 1.234,56"), as the
    // totals of a receipt print theirs; a blank cell stays blank.
    const bool moneda = formato == QLatin1String("moneda");
    if (moneda || formato == QLatin1String("importe")) {
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok || tipo == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            d = t.toDouble(&ok);
            if (!ok)
                d = loc.toDouble(t, &ok);
            if (!ok)
                return t;
        }
        const QString importe = f.moneda(Currency::fromDouble(d).raw());
        return moneda ? QStringLiteral("$ ") + importe : importe;
    }
    if (formato == QLatin1String("comprobante")) {
        QString s = numeroComprobante(v.toString());
        while (!s.isEmpty() && s.back() == u' ')
            s.chop(1);
        return s;
    }
    if (tipo == QMetaType::QDateTime || tipo == QMetaType::QDate)
        return loc.toString(v.toDate(), QStringLiteral("dd/MM/yyyy"));
    if (formato == QLatin1String("fecha")) {
        const QDateTime dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        return dt.isValid() ? loc.toString(dt.date(), QStringLiteral("dd/MM/yyyy")) : v.toString().trimmed();
    }
    QString s = v.toString();
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// An element's text read once into its pieces: what it says as written,
// the columns, formulas and page numbers it names.
struct Pieza {
    enum Tipo { Literal, Columna, Formula, Pagina, Paginas };
    Tipo tipo = Literal;
    QString texto;      // Literal: the text; Formula: the formula's value
    int columna = -1;   // Columna: the column of the rows (-1: none)
};
using Plantilla = std::vector<Pieza>;

// What every placement of an element shares, read once per composition.
struct Preparado {
    const Elemento* e = nullptr;
    int fuente = -1;
    int banderas = 0;
    bool plano = false;   // its columns print as plain texts (no format)
    Plantilla plantilla;
    int columna = -1;   // Imagen: its column
    QRectF caja;        // its box in a band placed at the top of the page
    int suma = -1;      // Suma: its total
    bool sola = false;  // its text is one column and nothing else
};

// A band's elements prepared.
struct BandaPreparada {
    std::vector<Preparado> elementos;
};

// A row kept for a band placed after it was stepped (a detail printed in
// the report footer, the row a page footer names): the values and plain
// texts of the columns kept, by column.
struct Guardada {
    std::vector<QVariant> valores;
    std::vector<QString> planos;
};

// Where a placed band reads its columns: the row being stepped, a row
// kept, or no row (every column empty).
struct Origen {
    AdoRecordset* rs = nullptr;
    std::shared_ptr<const Guardada> guardada;
    bool hayFila() const { return rs || guardada; }
};

// The work of one composition: the rows laid out on the pages as they are
// stepped, and what is read once.  What needs every row (the page count,
// the totals) is left as a place in its text and filled after the last.
class Compositor {
public:
    Compositor(const Corrida& c, double ancho, double alto);

    // A row as the statement steps it (row 0 again: read again from the
    // start, what was laid out is dropped).
    void fila(AdoRecordset& rs, long n);
    // The rows done: `ultima` is the last (null when there were none).
    Paginas termina(AdoRecordset* ultima);

private:
    QVariant valor(const Origen& o, int columna) const
    {
        if (columna < 0)
            return QVariant();
        if (o.guardada)
            return o.guardada->valores[size_t(columna)];
        return o.rs ? o.rs->valorDePaso(columna) : QVariant();
    }
    // The text of a cell as an element without a format prints it: a
    // stored text is taken as the recordset hands it (a text equal to the
    // one above in its column is shared), trailing blanks dropped.  Any
    // other value is printed as texto() does, or `comoValor` as its plain
    // text.
    QString textoPlano(AdoRecordset& rs, int columna, bool comoValor = false) const
    {
        if (columna < 0)
            return QString();
        bool hecho = false;
        QString s = rs.textoDePaso(columna, &hecho);
        if (!hecho) {
            const QVariant v = rs.valorDePaso(columna);
            return comoValor ? v.toString() : textoComposicion(v, QString(), fmt_);
        }
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == u' ')
            --n;
        if (n < s.size())
            s.truncate(n);
        return s;
    }
    QString textoPlano(const Origen& o, int columna) const
    {
        if (columna < 0)
            return QString();
        if (o.guardada)
            return o.guardada->planos[size_t(columna)];
        return o.rs ? textoPlano(*o.rs, columna) : QString();
    }
    int columna(const QString& tabla, const QString& col) const
    {
        const auto it = c_.indice.find(ClaveColumna(tabla, col));
        return it == c_.indice.end() ? -1 : *it;
    }
    int columna(const std::optional<Campo>& campo) const { return campo ? columna(campo->tabla, campo->columna) : -1; }

    const Banda& bandaDe(AdoRecordset& rs);
    // The columns of `o` that `columnas` names, kept.
    std::shared_ptr<const Guardada> guarda(const Origen& o, const std::vector<int>& columnas) const;
    // The row a page footer names, from the row of a band just placed.
    Origen paraElPie(const Origen& o);

    void abre(const Origen& o, bool primera);
    void cierra();
    void coloca(const Banda& b, const Origen& o);
    // Makes the elements of a band placed at `y` from row `o`.
    void pon(const Banda& b, const Origen& o, double y);
    void reinicia();

    const BandaPreparada& preparada(const Banda& b);
    Plantilla plantilla(const Elemento& e) const;
    QImage imagenDeArchivo(const Elemento& e);

    const Corrida& c_;
    const Disenio& d_;
    const double ancho_;
    const double limite_;   // where the page footer starts
    const Formatos fmt_;
    std::vector<QFont> fuentes_;   // the fonts the pages use (each element's, once)
    int variante_ = -2;   // the variant's column, once read
    QString ultimaVariante_;   // the last row's variant text, as read, and its band
    const Banda* bandaVariante_ = nullptr;
    std::unordered_map<const Banda*, BandaPreparada> bandas_;
    const Banda* ultimaBanda_ = nullptr;
    const BandaPreparada* ultimaPreparada_ = nullptr;
    std::unordered_map<const Elemento*, QImage> imagenes_;
    // Every total the layout prints, with its columns.
    struct Suma {
        const Elemento* e;
        int si, columna;
        QString siValor;
        Currency total;
    };
    std::vector<Suma> sumas_;
    std::vector<int> todas_;   // every column of the statement
    std::vector<int> columnasPie_;   // the columns the page footer prints

    // The pages as they are laid out.
    std::vector<std::vector<Trazo>> paginas_;
    std::vector<Trazo> actual_;
    double y_ = 0;
    bool empezada_ = false;   // the first row came
    Origen ultima_;           // the last row placed (what the page footer prints)
    std::vector<std::pair<const Banda*, Origen>> alPie_;   // details printed in the report footer
    // Texts still to be filled: a total (`suma` >= 0); the page numbers
    // are left to the run (Paginas::numeros).
    struct Pendiente {
        size_t pagina, trazo;
        int suma = -1;
    };
    std::vector<Pendiente> pendientes_;
    std::vector<Numeracion> numeros_;
};

Compositor::Compositor(const Corrida& c, double ancho, double alto)
    : c_(c), d_(*c.disenio), ancho_(ancho), limite_(alto - c.disenio->piePagina.alto)
{
    // every total of the layout, read along the rows
    const auto sumasDe = [&](const Banda& b) {
        for (const Elemento& e : b.elementos)
            if (e.tipo == Elemento::Suma)
                sumas_.push_back({&e, columna(e.siCampo), columna(e.campoSuma), e.siValor.trimmed(), Currency()});
    };
    for (const Banda* b : {&d_.encabezadoReporte, &d_.encabezadoPagina, &d_.detalle, &d_.piePagina, &d_.pieReporte})
        sumasDe(*b);
    for (const auto& [clave, b] : d_.variantes)
        sumasDe(b);
    for (const Elemento& e : d_.piePagina.elementos) {
        if (e.tipo == Elemento::Texto || e.tipo == Elemento::Pagina)
            for (const Pieza& pieza : plantilla(e))
                if (pieza.tipo == Pieza::Columna && pieza.columna >= 0)
                    columnasPie_.push_back(pieza.columna);
        if (e.tipo == Elemento::Imagen && columna(e.campoImagen) >= 0)
            columnasPie_.push_back(columna(e.campoImagen));
    }
    std::sort(columnasPie_.begin(), columnasPie_.end());
    columnasPie_.erase(std::unique(columnasPie_.begin(), columnasPie_.end()), columnasPie_.end());
}

void Compositor::reinicia()
{
    paginas_.clear();
    actual_.clear();
    y_ = 0;
    empezada_ = false;
    ultima_ = Origen();
    alPie_.clear();
    pendientes_.clear();
    numeros_.clear();
    for (Suma& s : sumas_)
        s.total = Currency();
}

const BandaPreparada& Compositor::preparada(const Banda& b)
{
    // the rows of a page mostly repeat the band of the row above
    if (&b == ultimaBanda_)
        return *ultimaPreparada_;
    const auto hecha = bandas_.find(&b);
    if (hecha != bandas_.end()) {
        ultimaBanda_ = &b;
        ultimaPreparada_ = &hecha->second;
        return hecha->second;
    }
    BandaPreparada out;
    for (const Elemento& e : b.elementos) {
        Preparado p;
        p.e = &e;
        if (e.tipo == Elemento::Texto || e.tipo == Elemento::Pagina || e.tipo == Elemento::Suma) {
            p.fuente = int(fuentes_.size());
            fuentes_.push_back(e.fuente);
            p.banderas = int(e.alineacion) | Qt::AlignTop | (e.ajustar && e.tipo != Elemento::Suma ? Qt::TextWordWrap : 0);
        }
        if (e.tipo == Elemento::Texto || e.tipo == Elemento::Pagina)
            p.plantilla = plantilla(e);
        p.plano = e.formato.isEmpty() || e.formato == QLatin1String("texto");
        p.columna = columna(e.campoImagen);
        p.caja = e.tipo == Elemento::Linea
                     ? QRectF(e.x, e.y, e.ancho, e.alto)
                     : QRectF(e.x, e.y, e.ancho > 0 ? e.ancho : ancho_ - e.x, std::max(e.alto, 0.1));
        for (size_t k = 0; k < sumas_.size(); ++k)
            if (sumas_[k].e == &e)
                p.suma = int(k);
        if (e.tipo == Elemento::Texto && p.plantilla.size() == 1 && p.plantilla.front().tipo == Pieza::Columna)
            p.sola = true;
        out.elementos.push_back(std::move(p));
    }
    const BandaPreparada& nueva = bandas_.emplace(&b, std::move(out)).first->second;
    ultimaBanda_ = &b;
    ultimaPreparada_ = &nueva;
    return nueva;
}

const Banda& Compositor::bandaDe(AdoRecordset& rs)
{
    if (!d_.variantePor)
        return d_.detalle;
    if (variante_ == -2)
        variante_ = columna(d_.variantePor);
    const QString v = textoPlano(rs, variante_, true);
    // the rows mostly repeat the variant of the row above
    if (bandaVariante_ && v == ultimaVariante_)
        return *bandaVariante_;
    const auto it = d_.variantes.find(v.trimmed().toUpper());
    const Banda* b = &d_.detalle;
    if (it != d_.variantes.end()) {
        b = &it->second;
    } else if (const auto otro = d_.variantes.find(QStringLiteral("*")); otro != d_.variantes.end()) {
        b = &otro->second;
    }
    ultimaVariante_ = v;
    bandaVariante_ = b;
    return *b;
}

std::shared_ptr<const Guardada> Compositor::guarda(const Origen& o, const std::vector<int>& columnas) const
{
    auto g = std::make_shared<Guardada>();
    const size_t n = todas_.size();
    g->valores.resize(n);
    g->planos.resize(n);
    for (int col : columnas) {
        g->valores[size_t(col)] = valor(o, col);
        g->planos[size_t(col)] = textoPlano(o, col);
    }
    return g;
}

Origen Compositor::paraElPie(const Origen& o)
{
    // A footer that prints no column is the same for any row.
    if (d_.piePagina.alto <= 0)
        return Origen();
    if (columnasPie_.empty() || o.guardada)
        return Origen{nullptr, o.guardada};
    return Origen{nullptr, guarda(o, columnasPie_)};
}

void Compositor::abre(const Origen& o, bool primera)
{
    actual_.clear();
    y_ = 0;
    if (primera && d_.encabezadoReporte.alto > 0) {
        pon(d_.encabezadoReporte, o, y_);
        y_ += d_.encabezadoReporte.alto;
    }
    if (d_.encabezadoPagina.alto > 0) {
        pon(d_.encabezadoPagina, o, y_);
        y_ += d_.encabezadoPagina.alto;
    }
}

void Compositor::cierra()
{
    if (d_.piePagina.alto > 0)
        pon(d_.piePagina, ultima_, limite_);
    paginas_.push_back(std::move(actual_));
    actual_ = {};
    actual_.reserve(paginas_.back().size());   // the next page mostly holds as many
}

void Compositor::coloca(const Banda& b, const Origen& o)
{
    if (b.alto <= 0)
        return;
    if (y_ + b.alto > limite_ + 1e-6 && y_ > 0) {
        cierra();
        abre(o, false);
    }
    pon(b, o, y_);
    y_ += b.alto;
    if (o.hayFila())
        ultima_ = paraElPie(o);
}

void Compositor::fila(AdoRecordset& rs, long n)
{
    if (n == 0 && empezada_)
        reinicia();
    const Origen o{&rs, nullptr};
    for (Suma& s : sumas_) {
        const Elemento& e = *s.e;
        if (e.siCampo) {
            const QString v = valor(o, s.si).toString().trimmed();
            if ((v.compare(s.siValor, Qt::CaseInsensitive) == 0) != e.siIgual)
                continue;
        }
        s.total += Utilidades::ValorACur(valor(o, s.columna));
    }
    if (!empezada_) {
        empezada_ = true;
        todas_.resize(size_t(rs.fieldCount()));
        std::iota(todas_.begin(), todas_.end(), 0);
        // the first page is opened with the first row; the page footer
        // prints it until another row is placed
        ultima_ = paraElPie(o);
        abre(o, true);
    }
    const Banda& b = bandaDe(rs);
    if (b.alPie)
        alPie_.emplace_back(&b, Origen{nullptr, guarda(o, todas_)});
    else
        coloca(b, o);
}

Paginas Compositor::termina(AdoRecordset* ultima)
{
    if (!empezada_)
        abre(Origen(), true);
    for (const auto& [b, o] : alPie_)
        coloca(*b, o);
    coloca(d_.pieReporte, ultima ? Origen{ultima, nullptr} : Origen());
    cierra();

    for (const Pendiente& p : pendientes_) {
        QString& t = paginas_[p.pagina][p.trazo].texto;
        t = textoComposicion(QVariant(sumas_[size_t(p.suma)].total.toDouble()), sumas_[size_t(p.suma)].e->formato, fmt_);
    }
    Paginas out;
    out.distribucion = c_.distribucion();
    out.paginas = std::move(paginas_);
    out.numeros = std::move(numeros_);
    out.fuentes = fuentes_;
    reinicia();
    return out;
}

// An element's text cut at its marks, as written: what a template is made
// of before the run's columns and formulas are put in.  Kept by the text
// itself (a layout's texts are few), so the same text is cut once.
struct Trozo {
    Pieza::Tipo tipo;
    QString texto;   // Literal: the text; Columna: "TABLE.COLUMN" in capitals; Formula: its name in capitals
};

const std::vector<Trozo>& trozos(const QString& texto)
{
    thread_local QHash<QString, std::vector<Trozo>> cortados;
    const auto hecho = cortados.constFind(texto);
    if (hecho != cortados.constEnd())
        return *hecho;
    if (cortados.size() >= 4096)
        cortados.clear();
    std::vector<Trozo> t;
    qsizetype desde = 0;
    const auto literal = [&](qsizetype hasta) {
        if (hasta > desde)
            t.push_back({Pieza::Literal, texto.mid(desde, hasta - desde)});
    };
    for (auto it = reMarca().globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        literal(m.capturedStart());
        desde = m.capturedEnd();
        if (!m.captured(1).isEmpty())
            t.push_back({Pieza::Columna, ClaveColumna(m.captured(1), m.captured(2))});
        else if (m.capturedStart(3) >= 0)
            t.push_back({Pieza::Formula, m.captured(3).trimmed().toUpper()});
        else if (m.captured(4).compare(QLatin1String("paginas"), Qt::CaseInsensitive) == 0)
            t.push_back({Pieza::Paginas, QString()});
        else
            t.push_back({Pieza::Pagina, QString()});
    }
    literal(texto.size());
    return *cortados.insert(texto, std::move(t));
}

Plantilla Compositor::plantilla(const Elemento& e) const
{
    Plantilla p;
    for (const Trozo& t : trozos(e.texto)) {
        switch (t.tipo) {
        case Pieza::Literal: p.push_back({Pieza::Literal, t.texto, -1}); break;
        case Pieza::Columna: {
            const auto it = c_.indice.find(t.texto);
            p.push_back({Pieza::Columna, QString(), it == c_.indice.end() ? -1 : *it});
            break;
        }
        case Pieza::Formula: p.push_back({Pieza::Formula, c_.formulas.value(t.texto), -1}); break;
        default: p.push_back({t.tipo, QString(), -1}); break;
        }
    }
    return p;
}

QImage Compositor::imagenDeArchivo(const Elemento& e)
{
    const auto hecha = imagenes_.find(&e);
    if (hecha != imagenes_.end())
        return hecha->second;
    QString ruta = Utilidades::RutaLocal(e.archivo);
    if (QFileInfo(ruta).isRelative())
        ruta = Sistema::BuscaArchivo(CarpetaReportes(), ruta);
    return imagenes_.emplace(&e, ArchivoSeguro::leeImagen(ruta)).first->second;
}

void Compositor::pon(const Banda& b, const Origen& o, double y)
{
    const size_t pagina = paginas_.size();
    for (const Preparado& p : preparada(b).elementos) {
        const Elemento& e = *p.e;
        // made in its place on the page (taken back when there is nothing to show)
        Trazo& t = actual_.emplace_back();
        t.caja = p.caja.translated(0, y);
        t.fuente = p.fuente;
        t.banderas = p.banderas;
        switch (e.tipo) {
        case Elemento::Linea: t.tipo = Trazo::Linea; break;
        case Elemento::Imagen: {
            t.tipo = Trazo::Imagen;
            if (e.campoImagen) {
                const QVariant v = valor(o, p.columna);
                QImage imagen;
                if (!v.isNull())
                    imagen.loadFromData(v.toByteArray());
                if (!imagen.isNull())
                    t.imagen = std::move(imagen);
            } else if (!e.archivo.isEmpty()) {
                if (QImage imagen = imagenDeArchivo(e); !imagen.isNull())
                    t.imagen = std::move(imagen);
            }
            if (!t.imagen)
                actual_.pop_back();
            break;
        }
        case Elemento::Suma: pendientes_.push_back({pagina, actual_.size() - 1, p.suma}); break;
        case Elemento::Texto:
        case Elemento::Pagina: {
            if (p.sola) {
                // a text that is one column and nothing else (a detail's cell)
                const int col = p.plantilla.front().columna;
                t.texto = p.plano ? textoPlano(o, col) : textoComposicion(valor(o, col), e.formato, fmt_);
                break;
            }
            Numeracion numeros{pagina, actual_.size() - 1, {}};
            for (const Pieza& pieza : p.plantilla) {
                QString parte;
                switch (pieza.tipo) {
                case Pieza::Literal:
                case Pieza::Formula: parte = pieza.texto; break;
                case Pieza::Columna:
                    parte = p.plano ? textoPlano(o, pieza.columna)
                                    : textoComposicion(valor(o, pieza.columna), e.formato, fmt_);
                    break;
                // known when every report of the run is laid out
                case Pieza::Pagina: numeros.lugares.push_back({t.texto.size(), false}); break;
                case Pieza::Paginas: numeros.lugares.push_back({t.texto.size(), true}); break;
                }
                if (t.texto.isEmpty())
                    t.texto = std::move(parte);
                else
                    t.texto += parte;
            }
            if (!numeros.lugares.empty())
                numeros_.push_back(std::move(numeros));
            break;
        }
        }
    }
}

}  // namespace

QPageLayout Corrida::distribucion() const
{
    const Disenio& d = *disenio;
    return QPageLayout(d.medida ? QPageSize(*d.medida, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                : QPageSize(d.tamano),
                       d.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(d.margenes[0], d.margenes[1], d.margenes[2], d.margenes[3]), QPageLayout::Millimeter);
}

Paginas Corrida::compone(double ancho, double alto) const
{
    Compositor comp(*this, ancho, alto);
    std::optional<Paginas> out;
    AdoRecordset rs;
    rs.leerAlPaso([&](AdoRecordset& r, long n) { comp.fila(r, n); },
                  [&](AdoRecordset& r, long n) { out = comp.termina(n > 0 ? &r : nullptr); });
    rs.Open(sentencia, conexion, 0, 1, -1);
    if (!out)   // (a statement that answers with no rows at all)
        out = comp.termina(nullptr);
    return std::move(*out);
}

void Numera(std::vector<Paginas>& informes)
{
    size_t total = 0;
    for (const Paginas& inf : informes)
        total += inf.paginas.size();
    const QString paginas = QString::number(total);
    size_t antes = 0;   // the pages of the reports before this one
    for (Paginas& inf : informes) {
        for (const Numeracion& n : inf.numeros) {
            QString& t = inf.paginas[n.pagina][n.trazo].texto;
            // from the last place, so the earlier places stay where they were
            for (auto it = n.lugares.rbegin(); it != n.lugares.rend(); ++it)
                t.insert(it->first, it->second ? paginas : QString::number(antes + n.pagina + 1));
        }
        inf.numeros.clear();
        antes += inf.paginas.size();
    }
}

bool Pinta(const std::vector<Paginas>& informes, QPagedPaintDevice& dev, QPainter& p)
{
    bool primera = true;
    for (const Paginas& inf : informes) {
        dev.setPageLayout(inf.distribucion);
        if (primera && !p.begin(&dev))
            return false;
        const double mm = dev.logicalDpiX() / 25.4;
        QPen pluma(Qt::black);
        pluma.setWidthF(0.2 * mm);
        for (const std::vector<Trazo>& pagina : inf.paginas) {
            if (!primera)
                dev.newPage();
            primera = false;
            p.setPen(pluma);
            int fuente = -1;
            for (const Trazo& t : pagina) {
                const QRectF r(t.caja.x() * mm, t.caja.y() * mm, t.caja.width() * mm, t.caja.height() * mm);
                switch (t.tipo) {
                case Trazo::Linea: p.drawLine(r.topLeft(), r.bottomRight()); break;
                case Trazo::Imagen: {
                    const QSizeF s = QSizeF(t.imagen->size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(r.topLeft(), s), *t.imagen);
                    break;
                }
                case Trazo::Texto:
                    if (t.fuente != fuente) {
                        fuente = t.fuente;
                        p.setFont(inf.fuentes[size_t(fuente)]);
                    }
                    p.drawText(r, t.banderas, t.texto);
                    break;
                }
            }
        }
    }
    return true;
}

}  // namespace Informes
