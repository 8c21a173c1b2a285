#include "printing/reports/composicion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>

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

// A value as an element prints it.
QString texto(const QVariant& v, const QString& formato, const QLocale& loc)
{
    if (v.isNull())
        return QString();
    const int tipo = v.typeId();
    if (formato == QLatin1String("importe")) {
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
        return loc.toString(d, 'f', 2);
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
};

// Where a band is placed: its row (-1: none) and its top (mm from the
// printable area's top).
struct Colocacion {
    const Banda* banda;
    int fila;
    double y;
};

// The work of one composition: the run's rows and what is read once.
class Compositor {
public:
    explicit Compositor(const Corrida& c) : c_(c) {}

    QVariant valor(int fila, int columna) const
    {
        if (fila < 0 || fila >= c_.cantidad || columna < 0)
            return QVariant();
        if (c_.filas.AbsolutePosition() != fila + 1)
            c_.filas.setAbsolutePosition(fila + 1);
        return c_.filas.valorDePaso(columna);
    }
    // The text of a cell as an element without a format prints it: a
    // stored text is taken as the recordset hands it (a text equal to the
    // one above in its column is shared), trailing blanks dropped.  Any
    // other value is printed as texto() does, or `comoValor` as its plain
    // text.
    QString textoPlano(int fila, int columna, bool comoValor = false) const
    {
        if (fila < 0 || fila >= c_.cantidad || columna < 0)
            return QString();
        if (c_.filas.AbsolutePosition() != fila + 1)
            c_.filas.setAbsolutePosition(fila + 1);
        bool hecho = false;
        QString s = c_.filas.textoDePaso(columna, &hecho);
        if (!hecho) {
            const QVariant v = c_.filas.valorDePaso(columna);
            return comoValor ? v.toString() : texto(v, QString(), loc_);
        }
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == u' ')
            --n;
        if (n < s.size())
            s.truncate(n);
        return s;
    }
    int columna(const QString& tabla, const QString& col) const
    {
        const auto it = c_.indice.find(ClaveColumna(tabla, col));
        return it == c_.indice.end() ? -1 : *it;
    }
    int columna(const std::optional<Campo>& campo) const { return campo ? columna(campo->tabla, campo->columna) : -1; }

    const Banda& bandaDe(int fila) const
    {
        const Disenio& d = *c_.disenio;
        if (!d.variantePor)
            return d.detalle;
        if (variante_ == -2)
            variante_ = columna(d.variantePor);
        const auto it = d.variantes.find(textoPlano(fila, variante_, true).trimmed().toUpper());
        if (it != d.variantes.end())
            return it->second;
        const auto otro = d.variantes.find(QStringLiteral("*"));
        return otro != d.variantes.end() ? otro->second : d.detalle;
    }

    std::vector<std::vector<Colocacion>> pagina(double alto) const;
    void coloca(const Colocacion& c, int pagina, int total, double anchoUtil, std::vector<Trazo>& out);
    // The fonts the pages use (each element's, once).
    std::vector<QFont> fuentes;

private:
    const std::vector<Preparado>& preparada(const Banda& b);
    Plantilla plantilla(const Elemento& e) const;
    QString suma(const Elemento& e);
    QImage imagenDeArchivo(const Elemento& e);

    const Corrida& c_;
    const QLocale loc_;
    mutable int variante_ = -2;   // the variant's column, once read
    std::unordered_map<const Banda*, std::vector<Preparado>> bandas_;
    const Banda* ultimaBanda_ = nullptr;
    const std::vector<Preparado>* ultimaPreparada_ = nullptr;
    std::unordered_map<const Elemento*, QString> sumas_;
    std::unordered_map<const Elemento*, QImage> imagenes_;
};

const std::vector<Preparado>& Compositor::preparada(const Banda& b)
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
    std::vector<Preparado> out;
    for (const Elemento& e : b.elementos) {
        Preparado p;
        p.e = &e;
        if (e.tipo == Elemento::Texto || e.tipo == Elemento::Pagina || e.tipo == Elemento::Suma) {
            p.fuente = int(fuentes.size());
            fuentes.push_back(e.fuente);
            p.banderas = int(e.alineacion) | Qt::AlignTop | (e.ajustar && e.tipo != Elemento::Suma ? Qt::TextWordWrap : 0);
        }
        if (e.tipo == Elemento::Texto || e.tipo == Elemento::Pagina)
            p.plantilla = plantilla(e);
        p.plano = e.formato.isEmpty() || e.formato == QLatin1String("texto");
        p.columna = columna(e.campoImagen);
        out.push_back(std::move(p));
    }
    const std::vector<Preparado>& nueva = bandas_.emplace(&b, std::move(out)).first->second;
    ultimaBanda_ = &b;
    ultimaPreparada_ = &nueva;
    return nueva;
}

std::vector<std::vector<Colocacion>> Compositor::pagina(double alto) const
{
    std::vector<std::vector<Colocacion>> paginas;
    const Disenio& d = *c_.disenio;
    const double limite = alto - d.piePagina.alto;
    std::vector<Colocacion> actual;
    double y = 0;
    int ultima = c_.cantidad == 0 ? -1 : 0;
    const auto abre = [&](int fila, bool primera) {
        actual.clear();
        y = 0;
        if (primera && d.encabezadoReporte.alto > 0) {
            actual.push_back({&d.encabezadoReporte, fila, y});
            y += d.encabezadoReporte.alto;
        }
        if (d.encabezadoPagina.alto > 0) {
            actual.push_back({&d.encabezadoPagina, fila, y});
            y += d.encabezadoPagina.alto;
        }
    };
    const auto cierra = [&] {
        if (d.piePagina.alto > 0)
            actual.push_back({&d.piePagina, ultima, limite});
        paginas.push_back(actual);
    };
    const auto coloca = [&](const Banda& b, int fila) {
        if (b.alto <= 0)
            return;
        if (y + b.alto > limite + 1e-6 && y > 0) {
            cierra();
            abre(fila, false);
        }
        actual.push_back({&b, fila, y});
        y += b.alto;
        if (fila >= 0)
            ultima = fila;
    };
    abre(ultima, true);
    std::vector<int> alPie;
    for (int i = 0; i < c_.cantidad; ++i) {
        const Banda& b = bandaDe(i);
        if (b.alPie)
            alPie.push_back(i);
        else
            coloca(b, i);
    }
    for (int i : alPie)
        coloca(bandaDe(i), i);
    coloca(d.pieReporte, c_.cantidad - 1);
    cierra();
    return paginas;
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

QString Compositor::suma(const Elemento& e)
{
    const auto hecha = sumas_.find(&e);
    if (hecha != sumas_.end())
        return hecha->second;
    const int si = columna(e.siCampo);
    const int col = columna(e.campoSuma);
    Currency total;
    for (int fila = 0; fila < c_.cantidad; ++fila) {
        if (e.siCampo) {
            const QString v = valor(fila, si).toString().trimmed();
            if ((v.compare(e.siValor.trimmed(), Qt::CaseInsensitive) == 0) != e.siIgual)
                continue;
        }
        total += Utilidades::ValorACur(valor(fila, col));
    }
    return sumas_.emplace(&e, texto(QVariant(total.toDouble()), e.formato, loc_)).first->second;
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

void Compositor::coloca(const Colocacion& c, int pagina, int total, double anchoUtil, std::vector<Trazo>& out)
{
    for (const Preparado& p : preparada(*c.banda)) {
        const Elemento& e = *p.e;
        const double ancho = e.ancho > 0 ? e.ancho : anchoUtil - e.x;
        Trazo t;
        t.caja = QRectF(e.x, c.y + e.y, ancho, std::max(e.alto, 0.1));
        t.fuente = p.fuente;
        t.banderas = p.banderas;
        switch (e.tipo) {
        case Elemento::Linea:
            t.tipo = Trazo::Linea;
            t.caja = QRectF(e.x, c.y + e.y, e.ancho, e.alto);
            break;
        case Elemento::Imagen: {
            t.tipo = Trazo::Imagen;
            if (e.campoImagen) {
                const QVariant v = valor(c.fila, p.columna);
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
                continue;
            break;
        }
        case Elemento::Suma: t.texto = suma(e); break;
        case Elemento::Texto:
        case Elemento::Pagina:
            for (const Pieza& pieza : p.plantilla) {
                QString parte;
                switch (pieza.tipo) {
                case Pieza::Literal:
                case Pieza::Formula: parte = pieza.texto; break;
                case Pieza::Columna:
                    parte = p.plano ? textoPlano(c.fila, pieza.columna)
                                : texto(valor(c.fila, pieza.columna), e.formato, loc_);
                    break;
                case Pieza::Pagina: parte = QString::number(pagina + 1); break;
                case Pieza::Paginas: parte = QString::number(total); break;
                }
                if (t.texto.isEmpty())
                    t.texto = std::move(parte);
                else
                    t.texto += parte;
            }
            break;
        }
        out.push_back(std::move(t));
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
    Compositor comp(*this);
    Paginas out;
    out.distribucion = distribucion();
    const std::vector<std::vector<Colocacion>> paginas = comp.pagina(alto);
    const int total = int(paginas.size());
    out.paginas.resize(paginas.size());
    for (int n = 0; n < total; ++n) {
        size_t trazos = 0;
        for (const Colocacion& c : paginas[size_t(n)])
            trazos += c.banda->elementos.size();
        out.paginas[size_t(n)].reserve(trazos);
        for (const Colocacion& c : paginas[size_t(n)])
            comp.coloca(c, n, total, ancho, out.paginas[size_t(n)]);
    }
    out.fuentes = std::move(comp.fuentes);
    return out;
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
