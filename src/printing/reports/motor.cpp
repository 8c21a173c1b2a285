/*
 * Turns a report layout and a selection formula into a SELECT statement, lays the rows out in
 * pages and writes them to a PDF, which is then previewed, printed or mailed. ImprimeReporte goes
 * through cargaCorridas, which calls carga for the report and each named sub-report; carga takes
 * the layout from the cache or from lee and builds the statement, and compone makes the pages for
 * a device's printable area. The engine keeps the layout cache, the last statement and the last
 * PDF from one run to the next. The Formulas list, Destino, Titulo and Impresora must be set
 * before ImprimeReporte is called, since it reads them as it goes.
 */
#include "printing/reports/motor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <memory>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/schemacatalog.h"
#include "platform/archivoseguro.h"
#include "platform/componentes.h"
#include "platform/impresoras.h"
#include "platform/operador.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "printing/reports/composicion.h"
#include "printing/reports/disenio.h"

namespace Informes {

MotorReportes::MotorReportes() : disenios_(256) {}
MotorReportes::~MotorReportes() { borraPdfAnterior(); }

// Forgets the last PDF, and deletes it unless it was kept for the mail program. The keep flag
// belongs to that one file, so it is cleared too; left set, it would make the next run's PDF stay
// in the temporary folder.
void MotorReportes::borraPdfAnterior()
{
    if (!ultimoPdf_.isEmpty() && !conservarPdf_)
        QFile::remove(ultimoPdf_);
    ultimoPdf_.clear();
    conservarPdf_ = false;
}

// Replaces the whole list rather than adding to it. A run does not empty the list, so the
// assignments hold for later runs until the next call.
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
    const QString carpeta = CarpetaReportes();
    // Done before the search, so that a default layout the folder lacks is already there to be
    // found. A name with a slash has returned above and never causes this write.
    EscribeDiseniosFaltantes(carpeta);
    const QString ruta = Sistema::BuscaArchivo(carpeta, local);
    // A report named without its extension ("Asientos") is its ".rpt" file.
    if (!QFileInfo::exists(ruta) && QFileInfo(local).suffix().isEmpty()) {
        const QString rpt = Sistema::BuscaArchivo(carpeta, local + QStringLiteral(".rpt"));
        if (QFileInfo::exists(rpt))
            return rpt;
    }
    // When neither name exists, the path of the name as given is returned, and lee reports that
    // path as missing.
    return ruta;
}

// Reads the file each time it is called but parses it only when the text differs from the cached
// one. The result is a reference into the cache, and its seal is the one taken with this same
// read.
MotorReportes::Leido& MotorReportes::lee(const QString& ruta, const QString& archivo)
{
    // A regular file of a report's size only: a FIFO named by a row of
    // TA_REPORTES would block the print, a huge file fill the memory.
    QByteArray texto;
    QString motivo;
    ArchivoSeguro::Sello sello;
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        throw ErrorFormula(QStringLiteral("No se encuentra el archivo de reporte ") +
                           (ruta.isEmpty() ? archivo : ruta) + u'.');
    if (!ArchivoSeguro::leeTodo(ruta, &texto, ArchivoSeguro::kLimiteReporte, &motivo, &sello))
        throw ErrorFormula(motivo);
    // The same text read again is not parsed again.
    Leido& leido = disenios_.valor(ruta);
    if (!leido.disenio || leido.texto != texto) {
        const QFont base(QStringLiteral("DejaVu Sans"), 9);
        // The layout is shared and constant: a Corrida holding the old one keeps it intact when a
        // changed file puts a new one here.
        leido.disenio = std::make_shared<const Disenio>(LeeDisenio(texto, QFileInfo(ruta).fileName(), base));
        // each field once, in the order it first comes
        leido.campos.clear();
        QSet<QString> vistos;
        for (const Campo& campo : leido.disenio->campos())
            if (const QString k = ClaveColumna(campo.tabla, campo.columna); !vistos.contains(k)) {
                vistos.insert(k);
                leido.campos.push_back(campo);
            }
        // Stored after the parse, so a text that LeeDisenio refuses is not taken for the parsed
        // one and is tried again on the next call.
        leido.texto = texto;
    }
    disenios_.sella(ruta, {sello});
    return leido;
}

// Fills one Corrida with its layout, its column index and its SELECT. No row is read here; names
// are checked against the schema catalogue first, so an unknown table or column throws before any
// statement is kept.
void MotorReportes::carga(Corrida& c, const QString& archivo, const QStringList& camposOrden,
                          const QString& seleccion)
{
    const QString ruta = RutaArchivo(archivo);
    // A layout read before is not read again while its file keeps the seal
    // it had then (a file changed since, or changed too recently for its
    // seal to tell, is read again).
    Leido* previo = disenios_.busca(ruta) ? disenios_.vigente(ruta, {ArchivoSeguro::sello(ruta)}) : nullptr;
    Leido& leido = previo && previo->disenio ? *previo : lee(ruta, archivo);
    c.disenio = leido.disenio;
    const Disenio& d = *c.disenio;

    DB_Dll& db = ModGlobal::gDB();
    if (!db.AsegurarConexion())
        throw AdoException(AdoErr::NoConnection, QStringLiteral("No hay conexion con la base de datos."));
    const SchemaCatalog& catalogo = db.gCnn().catalog();

    // A table of the layout (few) by its name in any case -> its alias; a
    // name the layout gives twice is its last table of that name.
    const auto alias = [](int i) { return QStringLiteral("t") + QString::number(i); };
    // Checks a field against the layout's tables and the catalogue, and returns its table's alias:
    // t0 for the main table, t1 for the first joined one. It also rewrites the field with the
    // layout's spelling of the table and the catalogue's spelling of the column. With no match the
    // index falls to -1 and the run ends with an error.
    const ResuelveCampo resuelve = [&](Campo& campo) -> QString {
        int tabla = int(d.tablas.size()) - 1;
        while (tabla >= 0 && d.tablas[size_t(tabla)].nombre.compare(campo.tabla, Qt::CaseInsensitive) != 0)
            --tabla;
        if (tabla < 0)
            throw ErrorFormula(QStringLiteral("La tabla ") + campo.tabla +
                               QStringLiteral(" no es una de las que lee el reporte ") + d.archivo + u'.');
        campo.tabla = d.tablas[size_t(tabla)].nombre;
        const SchemaCatalog::Table* t = catalogo.table(campo.tabla);
        const SchemaCatalog::Column* col = t ? t->column(campo.columna) : nullptr;
        if (!col)
            throw ErrorFormula(QStringLiteral("La columna ") + campo.tabla + u'.' + campo.columna +
                               QStringLiteral(" no existe."));
        campo.columna = col->name;
        return alias(tabla);
    };

    // The resolver is handed to the formula reader, so the condition uses the same aliases as the
    // column list and the joins.
    const QString condicion = CondicionSeleccion(seleccion, resuelve);
    std::vector<CampoOrden> orden = LeeCamposOrden(camposOrden);
    if (orden.empty())
        orden = LeeCamposOrden(d.orden);   // the layout's own order when the run gives none
    QStringList ordenSql;
    for (CampoOrden& o : orden)
        ordenSql << resuelve(o.campo) + u'.' + ColumnaSql(o.campo.columna) + (o.descendente ? QStringLiteral(" DESC") : QString());

    QStringList columnas;
    // Maps each column key to its position in the SELECT. Two fields, A and B of the main table,
    // give "t0.A AS c0, t0.B AS c1" and the positions 0 and 1.
    c.indice.clear();
    // Taken by value, because resuelve rewrites the field and the cached list must stay as the
    // layout wrote it.
    for (Campo campo : leido.campos) {
        const QString a = resuelve(campo);
        const QString k = ClaveColumna(campo.tabla, campo.columna);
        // lee removed repeats by the names as written; after resolving, two spellings may turn out
        // to be the same column, which is selected once.
        if (c.indice.contains(k))
            continue;
        c.indice.insert(k, int(columnas.size()));
        columnas << a + u'.' + ColumnaSql(campo.columna) + QStringLiteral(" AS c") + QString::number(columnas.size());
    }
    // A layout that prints no field still needs one row per record, and a SELECT needs at least
    // one column.
    if (columnas.isEmpty())
        columnas << QStringLiteral("1 AS c0");

    QString sql = QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  d.tablas.front().nombre + QStringLiteral(" t0");
    // A left join keeps a main row that has no match in the other table. For table 1 the pair
    // (CLIENTE, CODIGO) becomes "t0.CLIENTE = t1.CODIGO", and several pairs are joined with AND.
    for (int i = 1; i < int(d.tablas.size()); ++i) {
        const Tabla& t = d.tablas[size_t(i)];
        sql += QStringLiteral(" LEFT JOIN ") + t.nombre + u' ' + alias(i) + QStringLiteral(" ON ");
        QStringList on;
        for (const auto& [principal, propia] : t.claves) {
            QString izquierda = QStringLiteral("t0.") + principal;
            // "TABLE.COLUMN": a column of a table joined before this one
            if (const qsizetype punto = principal.indexOf(u'.'); punto > 0) {
                const QString nombre = principal.left(punto);
                // The search starts just before this table and goes back, because an ON clause can
                // name only tables already joined. If ART is table 1, "ART.RUBRO" in table 2
                // becomes "t1.RUBRO"; mid(punto) keeps the dot.
                int j = i - 1;
                while (j >= 0 && d.tablas[size_t(j)].nombre.compare(nombre, Qt::CaseInsensitive) != 0)
                    --j;
                if (j < 0)
                    throw ErrorFormula(QStringLiteral("La tabla ") + nombre + QStringLiteral(" no se lee antes de ") +
                                       t.nombre + QStringLiteral(" en el reporte ") + d.archivo + u'.');
                izquierda = alias(j) + principal.mid(punto);
            }
            on << izquierda + QStringLiteral(" = ") + alias(i) + u'.' + propia;
        }
        sql += on.join(QStringLiteral(" AND "));
    }
    if (!condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion;
    if (!ordenSql.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordenSql.join(QStringLiteral(", "));
    // Each call overwrites it, so after a run with sub-reports it holds the statement of the last
    // one.
    ultimaSentencia_ = sql;
    c.sentencia = sql;
    c.conexion = &db.gCnn();
}

// Builds the same statement as a run and opens it only for its count; a negative count is returned
// as 0.
int MotorReportes::LeeFilas(const QString& archivo, const QStringList& camposOrden, const QString& seleccion)
{
    Corrida c;
    carga(c, archivo, camposOrden, seleccion);
    AdoRecordset filas;
    filas.Open(c.sentencia, c.conexion, 0, 1, -1);
    return int(std::max<long>(filas.RecordCount(), 0));
}

// Makes one Corrida for the report and one for each sub-report whose name is not blank, in the
// order they are printed. All of them share the selection, the sort fields and the given formulas.
std::vector<std::unique_ptr<Corrida>> MotorReportes::cargaCorridas(const QString& archivo,
                                                                   const QStringList& camposOrden,
                                                                   const QString& seleccion,
                                                                   const QHash<QString, QString>& formulas,
                                                                   std::initializer_list<const QString*> subReportes)
{
    std::vector<std::unique_ptr<Corrida>> corridas;
    std::vector<const QString*> nombres{&archivo};
    for (const QString* s : subReportes)
        if (!s->trimmed().isEmpty())
            nombres.push_back(s);
    for (const QString* nombre : nombres) {
        auto c = std::make_unique<Corrida>();
        carga(*c, *nombre, camposOrden, seleccion);
        c->formulas = formulas;
        // what the layout reads from the configuration, unless the run gives it
        for (const FormulaConfiguracion& f : c->disenio->configuracion) {
            // Upper case matches the keys ImprimeReporte inserts, so a name is found however the
            // layout writes it. A formula the run gives wins even when its value is empty; only an
            // absent one is read from the configuration.
            const QString nombreFormula = f.formula.toUpper();
            if (c->formulas.contains(nombreFormula))
                continue;
            const QString valor = ModGlobal::Cfg(f.clave, f.grupo).trimmed();
            c->formulas.insert(nombreFormula, valor.isEmpty() ? f.porDefecto : valor);
        }
        corridas.push_back(std::move(c));
    }
    return corridas;
}

// The printable area of a device's page, in mm.
static QSizeF areaUtil(const QPagedPaintDevice& dev)
{
    // Dots divided by dots per millimetre: at 300 dpi there are 300 / 25.4 = 11.81 dots in a
    // millimetre, so a width of 2244 dots is 190 mm.
    return {dev.width() / (dev.logicalDpiX() / 25.4), dev.height() / (dev.logicalDpiY() / 25.4)};
}

std::vector<Paginas> MotorReportes::compone(const std::vector<std::unique_ptr<Corrida>>& corridas,
                                            QPagedPaintDevice& dev)
{
    std::vector<Paginas> informes;
    for (const auto& c : corridas) {
        // The page layout must be set before the area is measured, since paper size, orientation
        // and margins change it, and each report may have its own.
        dev.setPageLayout(c->distribucion());
        const QSizeF area = areaUtil(dev);
        informes.push_back(c->compone(area.width(), area.height()));
    }
    // Called once with the whole list, after the last report is laid out, because the number of
    // pages is not known earlier.
    Numera(informes);
    return informes;
}

// Uses neither the list set with Formulas nor any given value; formulas the layout takes from the
// configuration are still filled in.
std::vector<Paginas> MotorReportes::Compone(const QString& archivo, const QStringList& camposOrden,
                                            const QString& seleccion, QPagedPaintDevice& dev)
{
    return compone(cargaCorridas(archivo, camposOrden, seleccion, {}, {}), dev);
}

// Collects the formulas, prepares the statements, writes the PDF and only then looks at Destino. A
// failure while the statements are prepared leaves the previous PDF and UltimoPdf as they were.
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
    // Values 1 to 5 come after the Formulas list, so for a repeated name the later assignment
    // replaces the earlier one. Text without "=" or without a name is skipped.
    for (const QString& a : asignaciones) {
        QString nombre, valor;
        if (LeeAsignacion(a, nombre, valor))
            formulas.insert(nombre.toUpper(), valor);
    }

    std::vector<std::unique_ptr<Corrida>> corridas = cargaCorridas(archivo, camposOrden, seleccion, formulas,
                                                                   {&subReporte1, &subReporte2, &subReporte3});
    // The pages of every report for the device's page, then painted.  The
    // pages of one printable area are made once in a run: the printer and
    // the preview print the pages of the run's PDF.
    std::vector<std::pair<std::vector<QSizeF>, std::vector<Paginas>>> hechas;
    // Paints the run on a device. It measures the area each report gets there and lays the reports
    // out again only if no earlier device had the same areas; a preview may ask for painting many
    // times.
    const auto imprime = [&](QPagedPaintDevice& dev) {
        std::vector<QSizeF> areas;
        for (const auto& c : corridas) {
            dev.setPageLayout(c->distribucion());
            areas.push_back(areaUtil(dev));
        }
        auto hecha = std::find_if(hechas.begin(), hechas.end(), [&](const auto& h) { return h.first == areas; });
        if (hecha == hechas.end()) {
            hechas.emplace_back(areas, compone(corridas, dev));
            // Looked up again because emplace_back may move the vector's storage and leave the old
            // iterator invalid.
            hecha = hechas.end() - 1;
        }
        QPainter p;
        if (!Pinta(hecha->second, dev, p))
            throw ErrorFormula(QStringLiteral("No se puede imprimir el reporte ") + archivo + u'.');
        p.end();
    };

    const QString documento = Titulo.trimmed().isEmpty() ? QFileInfo(archivo).fileName() : Titulo.trimmed();
    // From here the earlier PDF is gone and UltimoPdf is empty until the new file is complete.
    borraPdfAnterior();
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/Reporte_") + QFileInfo(archivo).completeBaseName() +
                       QStringLiteral("_XXXXXX.pdf"));
    // The file must outlive this object, which only reserves a unique name; the catch block below
    // or borraPdfAnterior deletes it later.
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw ErrorFormula(QStringLiteral("No se puede crear el archivo del reporte en la carpeta temporal."));
    const QString pdf = tmp.fileName();
    tmp.close();
    try {
        // Declared inside the try block, so the writer is destroyed before the file is removed on
        // failure or handed on after success.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Articulos"));
        writer.setTitle(documento);
        imprime(writer);
    } catch (...) {
        // (the rows are read here: a statement that fails leaves no file)
        QFile::remove(pdf);
        throw;
    }
    // Recorded before delivery: if the printer cannot be used, the PDF is still known and the next
    // run deletes it.
    ultimoPdf_ = pdf;

    if (Destino == DestinoImpresora()) {
        std::unique_ptr<QPrinter> impresora = CreaImpresora(Impresora);
        if (!impresora)
            throw ErrorFormula(QStringLiteral("No se puede usar la impresora ") + Impresora + u'.');
        impresora->setDocName(documento);
        imprime(*impresora);
    } else if (Destino == DestinoCorreo()) {
        // Set before the attempt and left set when it fails, because the message then tells the
        // operator where to find the file.
        conservarPdf_ = true;   // the mail program reads it later
        if (!EnviaPorCorreo(pdf))
            operador().msgBox(QStringLiteral("No hay un programa de correo en este equipo. El reporte quedó en ") +
                                  QDir::toNativeSeparators(pdf),
                              int(Msg::OkOnly) | int(Msg::Information), QStringLiteral("Aviso al Operador"));
    } else {
        // Any Destino other than printer or mail comes here. The function passed to runModal holds
        // references to this call's locals, so it must run before ImprimeReporte returns.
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
// Holds the single engine. It returns the pointer itself by reference, so that gReportes can fill
// it and liberaReportes can empty it.
std::unique_ptr<Informes::MotorReportes>& instancia()
{
    static std::unique_ptr<Informes::MotorReportes> m;
    return m;
}
}  // namespace

// After liberaReportes the next call makes a new engine with no formulas, cache or last PDF, so a
// reference must not be kept across that call.
Informes::MotorReportes& gReportes()
{
    if (!instancia())
        instancia() = std::make_unique<Informes::MotorReportes>();
    return *instancia();
}

// Destroying the engine also deletes its last PDF unless it was kept for mail. With no engine it
// does nothing.
void liberaReportes() { instancia().reset(); }

}  // namespace ModGlobal
