#include "printing/reports/motor.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <memory>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/schemacatalog.h"
#include "platform/archivoseguro.h"
#include "platform/componentes.h"
#include "platform/currency.h"
#include "platform/impresoras.h"
#include "platform/operador.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/reports/disenio.h"

namespace Informes {

namespace {

QString clave(const QString& tabla, const QString& columna) { return (tabla + u'.' + columna).toUpper(); }

QString carpetaReportes()
{
    const QString c = Componentes::reportes().carpetaLocal().trimmed();
    return c.isEmpty() ? Sistema::CarpetaPrograma() : c;
}

const QRegularExpression& reMarca()
{
    // {T.C}, {@Formula}, {pagina}, {paginas}
    static const QRegularExpression re(QStringLiteral(
        "\\{\\s*(?:([A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*([A-Za-z_](?:[A-Za-z0-9_ -]*[A-Za-z0-9_])?)|@([^}]*)|(pagina|"
        "paginas))\\s*\\}"));
    return re;
}

}  // namespace

// One report of a run: its layout, its rows and the formula values.
struct Corrida {
    Disenio disenio;
    QHash<QString, int> indice;                    // "TABLE.COLUMN" -> column of `filas`
    // The rows as the data layer read them; a row is read where it prints.
    mutable AdoRecordset filas;
    int cantidad = 0;
    QHash<QString, QString> formulas;              // upper-case name -> value

    struct Colocacion {
        const Banda* banda;
        int fila;      // -1: no row
        double y;      // mm from the top of the printable area
    };
    std::vector<std::vector<Colocacion>> paginas;

    const Banda& bandaDe(int fila) const
    {
        if (!disenio.variantePor)
            return disenio.detalle;
        const QVariant v = valor(fila, disenio.variantePor->tabla, disenio.variantePor->columna);
        const auto it = disenio.variantes.find(v.toString().trimmed().toUpper());
        if (it != disenio.variantes.end())
            return it->second;
        const auto otro = disenio.variantes.find(QStringLiteral("*"));
        return otro != disenio.variantes.end() ? otro->second : disenio.detalle;
    }
    QVariant valor(int fila, const QString& tabla, const QString& columna) const
    {
        if (fila < 0 || fila >= cantidad)
            return QVariant();
        const auto it = indice.find(clave(tabla, columna));
        if (it == indice.end())
            return QVariant();
        if (filas.AbsolutePosition() != fila + 1)
            filas.setAbsolutePosition(fila + 1);
        return filas.value(*it);
    }

    void pagina(double alto);
    void pinta(QPagedPaintDevice& dev, QPainter& p, bool primera) const;
};

namespace {

QString texto(const QVariant& v, const QString& formato)
{
    if (v.isNull())
        return QString();
    const QLocale loc;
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

}  // namespace

void Corrida::pagina(double alto)
{
    paginas.clear();
    const Disenio& d = disenio;
    const double limite = alto - d.piePagina.alto;
    std::vector<Colocacion> actual;
    double y = 0;
    int ultima = cantidad == 0 ? -1 : 0;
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
    for (int i = 0; i < cantidad; ++i) {
        const Banda& b = bandaDe(i);
        if (b.alPie)
            alPie.push_back(i);
        else
            coloca(b, i);
    }
    for (int i : alPie)
        coloca(bandaDe(i), i);
    coloca(d.pieReporte, cantidad - 1);
    cierra();
}

void Corrida::pinta(QPagedPaintDevice& dev, QPainter& p, bool primera) const
{
    const double mm = dev.logicalDpiX() / 25.4;
    const double anchoUtil = dev.width() / mm;
    const int total = int(paginas.size());
    for (int n = 0; n < total; ++n) {
        if (!(primera && n == 0))
            dev.newPage();
        for (const Colocacion& c : paginas[size_t(n)]) {
            for (const Elemento& e : c.banda->elementos) {
                const double ancho = e.ancho > 0 ? e.ancho : anchoUtil - e.x;
                const QRectF r(e.x * mm, (c.y + e.y) * mm, ancho * mm, std::max(e.alto, 0.1) * mm);
                switch (e.tipo) {
                case Elemento::Linea: {
                    QPen pen(Qt::black);
                    pen.setWidthF(0.2 * mm);
                    p.setPen(pen);
                    p.drawLine(QPointF(e.x * mm, (c.y + e.y) * mm),
                               QPointF((e.x + e.ancho) * mm, (c.y + e.y + e.alto) * mm));
                    break;
                }
                case Elemento::Imagen: {
                    QImage img;
                    if (e.campoImagen) {
                        const QVariant v = valor(c.fila, e.campoImagen->tabla, e.campoImagen->columna);
                        if (!v.isNull())
                            img.loadFromData(v.toByteArray());
                    } else if (!e.archivo.isEmpty()) {
                        QString ruta = Utilidades::RutaLocal(e.archivo);
                        if (QFileInfo(ruta).isRelative())
                            ruta = Sistema::BuscaArchivo(carpetaReportes(), ruta);
                        img = ArchivoSeguro::leeImagen(ruta);
                    }
                    if (!img.isNull()) {
                        const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                        p.drawImage(QRectF(r.topLeft(), s), img);
                    }
                    break;
                }
                case Elemento::Suma: {
                    Currency total;
                    for (int fila = 0; fila < cantidad; ++fila) {
                        if (e.siCampo) {
                            const QString v = valor(fila, e.siCampo->tabla, e.siCampo->columna).toString().trimmed();
                            if ((v.compare(e.siValor.trimmed(), Qt::CaseInsensitive) == 0) != e.siIgual)
                                continue;
                        }
                        total += Utilidades::ValorACur(valor(fila, e.campoSuma->tabla, e.campoSuma->columna));
                    }
                    p.setPen(Qt::black);
                    p.setFont(e.fuente);
                    p.drawText(r, int(e.alineacion) | Qt::AlignTop, texto(QVariant(total.toDouble()), e.formato));
                    break;
                }
                case Elemento::Texto:
                case Elemento::Pagina: {
                    QString out;
                    qsizetype desde = 0;
                    for (auto it = reMarca().globalMatch(e.texto); it.hasNext();) {
                        const auto m = it.next();
                        out += e.texto.mid(desde, m.capturedStart() - desde);
                        desde = m.capturedEnd();
                        if (!m.captured(1).isEmpty())
                            out += texto(valor(c.fila, m.captured(1), m.captured(2)), e.formato);
                        else if (m.capturedStart(3) >= 0)
                            out += formulas.value(m.captured(3).trimmed().toUpper());
                        else if (m.captured(4).compare(QLatin1String("paginas"), Qt::CaseInsensitive) == 0)
                            out += QString::number(total);
                        else
                            out += QString::number(n + 1);
                    }
                    out += e.texto.mid(desde);
                    p.setPen(Qt::black);
                    p.setFont(e.fuente);
                    p.drawText(r, int(e.alineacion) | Qt::AlignTop | (e.ajustar ? Qt::TextWordWrap : 0), out);
                    break;
                }
                }
            }
        }
    }
}

MotorReportes::MotorReportes() = default;
MotorReportes::~MotorReportes() { borraPdfAnterior(); }

void MotorReportes::borraPdfAnterior()
{
    if (!ultimoPdf_.isEmpty() && !conservarPdf_)
        QFile::remove(ultimoPdf_);
    ultimoPdf_.clear();
    conservarPdf_ = false;
}

void MotorReportes::Formulas(const QStringList& lista, int16_t opcion)
{
    Q_UNUSED(opcion);
    formulas_ = lista;
}

QString MotorReportes::RutaArchivo(const QString& archivo)
{
    const QString local = Utilidades::RutaLocal(archivo.trimmed());
    if (local.isEmpty())
        return local;
    if (local.contains(u'/'))
        return local;
    const QString carpeta = carpetaReportes();
    EscribeDiseniosFaltantes(carpeta);
    const QString ruta = Sistema::BuscaArchivo(carpeta, local);
    // A report named without its extension ("Asientos") is its ".rpt" file.
    if (!QFileInfo::exists(ruta) && QFileInfo(local).suffix().isEmpty()) {
        const QString rpt = Sistema::BuscaArchivo(carpeta, local + QStringLiteral(".rpt"));
        if (QFileInfo::exists(rpt))
            return rpt;
    }
    return ruta;
}

void MotorReportes::carga(Corrida& c, const QString& archivo, const QStringList& camposOrden,
                          const QString& seleccion)
{
    const QString ruta = RutaArchivo(archivo);
    // A regular file of a report's size only: a FIFO named by a row of
    // TA_REPORTES would block the print, a huge file fill the memory.
    QByteArray texto;
    QString motivo;
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        throw ErrorFormula(QStringLiteral("No se encuentra el archivo de reporte ") +
                           (ruta.isEmpty() ? archivo : ruta) + u'.');
    if (!ArchivoSeguro::leeTodo(ruta, &texto, ArchivoSeguro::kLimiteReporte, &motivo))
        throw ErrorFormula(motivo);
    const QFont base(QStringLiteral("DejaVu Sans"), 9);
    c.disenio = LeeDisenio(texto, QFileInfo(ruta).fileName(), base);
    const Disenio& d = c.disenio;

    DB_Dll& db = ModGlobal::gDB();
    if (!db.AsegurarConexion())
        throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
    const SchemaCatalog& catalogo = db.gCnn().catalog();

    // Tables of the layout by upper-case name -> alias.
    QHash<QString, int> tablas;
    for (int i = 0; i < int(d.tablas.size()); ++i)
        tablas.insert(d.tablas[size_t(i)].nombre.toUpper(), i);
    const auto alias = [](int i) { return QStringLiteral("t") + QString::number(i); };
    const ResuelveCampo resuelve = [&](Campo& campo) -> QString {
        const auto it = tablas.find(campo.tabla.toUpper());
        if (it == tablas.end())
            throw ErrorFormula(QStringLiteral("La tabla ") + campo.tabla +
                               QStringLiteral(" no es una de las que lee el reporte ") + d.archivo + u'.');
        campo.tabla = d.tablas[size_t(*it)].nombre;
        const SchemaCatalog::Table* t = catalogo.table(campo.tabla);
        const SchemaCatalog::Column* col = t ? t->column(campo.columna) : nullptr;
        if (!col)
            throw ErrorFormula(QStringLiteral("La columna ") + campo.tabla + u'.' + campo.columna +
                               QStringLiteral(" no existe."));
        campo.columna = col->name;
        return alias(*it);
    };

    const QString condicion = CondicionSeleccion(seleccion, resuelve);
    std::vector<CampoOrden> orden = LeeCamposOrden(camposOrden);
    if (orden.empty())
        orden = LeeCamposOrden(d.orden);   // the layout's own order when the run gives none
    QStringList ordenSql;
    for (CampoOrden& o : orden)
        ordenSql << resuelve(o.campo) + u'.' + ColumnaSql(o.campo.columna) + (o.descendente ? QStringLiteral(" DESC") : QString());

    QStringList columnas;
    c.indice.clear();
    for (Campo campo : d.campos()) {
        const QString a = resuelve(campo);
        const QString k = clave(campo.tabla, campo.columna);
        if (c.indice.contains(k))
            continue;
        c.indice.insert(k, int(columnas.size()));
        columnas << a + u'.' + ColumnaSql(campo.columna) + QStringLiteral(" AS c") + QString::number(columnas.size());
    }
    if (columnas.isEmpty())
        columnas << QStringLiteral("1 AS c0");

    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  d.tablas.front().nombre + QStringLiteral(" t0");
    for (int i = 1; i < int(d.tablas.size()); ++i) {
        const Tabla& t = d.tablas[size_t(i)];
        sql += QStringLiteral(" LEFT JOIN ") + t.nombre + u' ' + alias(i) + QStringLiteral(" ON ");
        QStringList on;
        for (const auto& [principal, propia] : t.claves)
            on << QStringLiteral("t0.") + principal + QStringLiteral(" = ") + alias(i) + u'.' + propia;
        sql += on.join(QStringLiteral(" AND "));
    }
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    if (!ordenSql.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordenSql.join(QStringLiteral(", "));
    ultimaSentencia_ = sql;

    c.filas.Open(sql, &db.gCnn(), 0, 1, -1);
    c.cantidad = int(std::max<long>(c.filas.RecordCount(), 0));
}

int MotorReportes::LeeFilas(const QString& archivo, const QStringList& camposOrden, const QString& seleccion)
{
    Corrida c;
    carga(c, archivo, camposOrden, seleccion);
    return c.cantidad;
}

void MotorReportes::ImprimeReporte(const QString& archivo, const QStringList& camposOrden, const QString& seleccion,
                                   const QString& conexion, const QString& formula1, const QString& formula2,
                                   const QString& formula3, const QString& formula4, const QString& formula5,
                                   const QString& subReporte1, const QString& subReporte2,
                                   const QString& subReporte3)
{
    Q_UNUSED(conexion);
    QHash<QString, QString> formulas;
    QStringList asignaciones = formulas_;
    for (const QString* v : {&formula1, &formula2, &formula3, &formula4, &formula5})
        if (!v->isNull())
            asignaciones << *v;
    for (const QString& a : asignaciones) {
        QString nombre, valor;
        if (LeeAsignacion(a, nombre, valor))
            formulas.insert(nombre.toUpper(), valor);
    }

    std::vector<std::unique_ptr<Corrida>> corridas;
    for (const QString* nombre : {&archivo, &subReporte1, &subReporte2, &subReporte3}) {
        if (nombre != &archivo && nombre->trimmed().isEmpty())
            continue;
        auto c = std::make_unique<Corrida>();
        carga(*c, *nombre, camposOrden, seleccion);
        c->formulas = formulas;
        corridas.push_back(std::move(c));
    }

    const auto distribucion = [](const Disenio& d) {
        return QPageLayout(d.medida ? QPageSize(*d.medida, QPageSize::Millimeter, QString(), QPageSize::ExactMatch)
                                    : QPageSize(d.tamano), d.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(d.margenes[0], d.margenes[1], d.margenes[2], d.margenes[3]),
                           QPageLayout::Millimeter);
    };
    // Lays out every report for the device's page, then paints it.
    const auto imprime = [&](QPagedPaintDevice& dev) {
        QPainter p;
        bool primera = true;
        for (auto& c : corridas) {
            dev.setPageLayout(distribucion(c->disenio));
            if (primera && !p.begin(&dev))
                throw ErrorFormula(QStringLiteral("No se puede imprimir el reporte ") + archivo + u'.');
            const double mm = dev.logicalDpiY() / 25.4;
            c->pagina(dev.height() / mm);
            c->pinta(dev, p, primera);
            primera = false;
        }
        p.end();
    };

    const QString documento = Titulo.trimmed().isEmpty() ? QFileInfo(archivo).fileName() : Titulo.trimmed();
    borraPdfAnterior();
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/Reporte_") + QFileInfo(archivo).completeBaseName() +
                       QStringLiteral("_XXXXXX.pdf"));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw ErrorFormula(QStringLiteral("No se puede crear el archivo del reporte en la carpeta temporal."));
    const QString pdf = tmp.fileName();
    tmp.close();
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Articulos"));
        writer.setTitle(documento);
        imprime(writer);
    }
    ultimoPdf_ = pdf;

    if (Destino == DestinoImpresora()) {
        std::unique_ptr<QPrinter> impresora = CreaImpresora(Impresora);
        if (!impresora)
            throw ErrorFormula(QStringLiteral("No se puede usar la impresora ") + Impresora + u'.');
        impresora->setDocName(documento);
        imprime(*impresora);
    } else if (Destino == DestinoCorreo()) {
        conservarPdf_ = true;   // the mail program reads it later
        if (!EnviaPorCorreo(pdf))
            operador().msgBox(QStringLiteral("No hay un programa de correo en este equipo. El reporte quedó en ") +
                                  QDir::toNativeSeparators(pdf),
                              int(Msg::OkOnly) | int(Msg::Information), QStringLiteral("Aviso al Operador"));
    } else {
        ModalRequest pedido;
        pedido.window = QStringLiteral("VistaPreviaReporte");
        pedido.fields.insert(QStringLiteral("archivo"), pdf);
        pedido.fields.insert(QStringLiteral("reporte"), QFileInfo(archivo).fileName());
        operador().runModal(pedido, [&](ModalRequest&) {
            QPrintPreviewDialog vista(QApplication::activeWindow());
            vista.setWindowTitle(QStringLiteral("Vista previa - ") + documento);
            QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                             [&](QPrinter* impresora) { imprime(*impresora); });
            return vista.exec();
        });
    }
}

}  // namespace Informes

namespace ModGlobal {

namespace {
std::unique_ptr<Informes::MotorReportes>& instancia()
{
    static std::unique_ptr<Informes::MotorReportes> m;
    return m;
}
}  // namespace

Informes::MotorReportes& gReportes()
{
    if (!instancia())
        instancia() = std::make_unique<Informes::MotorReportes>();
    return *instancia();
}

void liberaReportes() { instancia().reset(); }

}  // namespace ModGlobal
