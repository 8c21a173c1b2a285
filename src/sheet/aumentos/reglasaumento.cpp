/*
 * Turns what the operator typed and checked into calls, words the questions and results, and
 * recalculates the margins of the sale lists. PreparaCorrida yields either a message or the list
 * of calls. PlanMargenes finds the rows whose margin would change and serves two callers:
 * PreveEnlaces gives it the rows that link runs not yet written would leave and only counts the
 * result, while CorrigeMargenes runs it on the stored rows and writes what it returns. Long steps
 * poll a cancel callback, which may be empty.
 */
#include "sheet/aumentos/reglasaumento.h"

#include <QElapsedTimer>
#include <QLocale>
#include <map>
#include <optional>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "platform/columnabit.h"
#include "platform/grilla.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/costoventas.h"
#include "replication/lote.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/margenes.h"

using namespace Qt::StringLiterals;

namespace modAplicarAumento {

QString SeleccionArticulos(const GrillaTexto& grilla)
{
    // Row 0 holds the headings and the first match ends the search. Without that column the result
    // is an empty string, which PreparaCorrida answers with the message about selecting items.
    int columna = -1;
    for (int c = 0; c < grilla.Cols() && columna < 0; ++c)
        if (grilla.TextMatrix(0, c).trimmed().compare(u"IdArticulo"_s, Qt::CaseInsensitive) == 0)
            columna = c;
    QStringList codigos;
    for (int f = 1; columna >= 0 && f < grilla.Rows(); ++f)
        codigos << grilla.TextMatrix(f, columna).trimmed();   // the grid shows the stored, padded form
    return codigos.join(u',');
}

QString SeleccionArticulos(const QStringList& codigos)
{
    QStringList l;
    for (const QString& c : codigos)
        if (!c.trimmed().isEmpty())
            l << c.trimmed();
    return l.join(u',');
}

double PorcentajeTecleado(const QString& texto) { return Utilidades::TextoACur(texto).toDouble(); }

// A link's percentage stays a double as Vb::Val reads it, while the typed one above passes through
// a currency value and so keeps four decimals at most.
double PorcentajeEnlace(const QString& texto) { return Vb::Val(texto); }

Corrida PreparaCorrida(const QString& porcentaje, const QString& seleccion, const std::vector<Destino>& destinos,
                       bool utilidad, bool costos, bool aplicarMarkup)
{
    Corrida c;
    const double p = PorcentajeTecleado(porcentaje);
    // The checks run in order and the first that fails sets the message; a caller gets either a
    // message or at least one call, not both.
    if (!(p > 0)) {
        c.mensaje = utilidad ? u"Debe informar el porcentaje de utilidad."_s : u"Debe informar el porcentaje de aumento."_s;
        return c;
    }
    if (seleccion.trimmed().isEmpty()) {
        c.mensaje = u"Debe seleccionar los articulos a afectar por el aumento."_s;
        return c;
    }
    for (const Destino& d : destinos) {
        if (!d.marcado)
            continue;
        // A cost component keeps its whole key, such as "P01", and never works on the markup. In
        // the other cases the first two characters of the key are dropped, whatever they are:
        // "xx0005" gives "0005". A margin run on components also takes that second path.
        if (costos && !utilidad)
            c.llamadas.push_back({p, d.clave.trimmed(), false});
        else
            c.llamadas.push_back({p, d.clave.mid(2).trimmed(), utilidad || aplicarMarkup});
    }
    if (c.llamadas.empty())
        c.mensaje = u"Debe seleccionar una lista de precios."_s;
    return c;
}

Enlace LeeEnlace(const QString& valor)
{
    // QStringList::value gives an empty string for a part that is not there, so "a|b" leaves the
    // third field empty and an empty setting leaves all three empty. Parts after the third are
    // ignored.
    const QStringList p = valor.trimmed().split(u'|');
    return {p.value(0), p.value(1), p.value(2)};
}

QString ClaveEnlace(int fila) { return u"CFG_LISTA_ENLAZADA_"_s + QString::number(fila); }

// Counts distinct codes without regard to case or outer blanks: "a1, A1,,b2" gives 2. The database
// is not asked, so codes deleted meanwhile still count; ArticulosGuardados is the one that checks
// them.
long CuentaArticulos(const QString& seleccion)
{
    QStringList c;
    for (const QString& t : seleccion.split(u',', Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            c << t.trimmed().toUpper();
    c.removeDuplicates();
    return long(c.size());
}

QString PreguntaCorrida(const AlcanceCorrida& a)
{
    const QLocale l;
    // Passing through Currency shows the percentage as the currency type holds it, with no long
    // binary fraction in the question.
    const QString p = Utilidades::ValorCampoTexto(Currency::fromDouble(a.porcentaje).toDouble());
    QString accion;
    if (!a.utilidad)
        accion = u"Esta por aplicar una variación del "_s + p + u"% a los precios de "_s;
    else if (a.borrador)
        accion = u"Esta por fijar el margen de utilidad en "_s + p + u"% en los borradores de "_s;
    else
        accion = u"Esta por sumar "_s + p + u" puntos al margen de utilidad actual de "_s;
    // With 50 items out of a total of 1200, the text says 50 of 1200, in the plural, and adds that
    // these are the ones on the loaded page. The singular needs one item and a total of at most 1,
    // so 1 of 30 stays plural.
    QString cuantos = l.toString(qlonglong(a.articulos));
    if (a.total > a.articulos)
        cuantos += u" de "_s + l.toString(qlonglong(a.total));
    return accion + cuantos + (a.articulos == 1 && a.total <= 1 ? u" artículo"_s : u" artículos"_s)
         + (a.total > a.articulos ? u" (los de la página cargada de la planilla)"_s : QString())
         + (a.ausentes > 0 ? u"; "_s + l.toString(qlonglong(a.ausentes))
                                 + (a.ausentes == 1 ? u" de los cargados ya no existe (borrado en otra estación)"_s
                                                    : u" de los cargados ya no existen (borrados en otra estación)"_s)
                           : QString())
         + u".\r\n"_s
         + (a.destinos.size() == 1 ? u"Destino: "_s : u"Destinos: "_s) + a.destinos.join(u", "_s)
         + u"\r\n¿Confirma?"_s;
}

namespace {

QString cuenta(long n, const QString& uno, const QString& varios)
{
    return QLocale().toString(qlonglong(n)) + u' ' + (n == 1 ? uno : varios);
}

}  // namespace

long ArticulosGuardados(const QString& seleccion)
{
    QStringList codigos;
    for (const QString& t : seleccion.split(u',', Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty())
            codigos << DB_Dll::Comillas(Utilidades::FormateaCodigo(t.trimmed(), 25));
    // Duplicates go after the codes are in stored form, so two spellings of one code become one.
    // It must happen before the split below, or a code that fell in two batches would be counted
    // twice.
    codigos.removeDuplicates();
    long n = 0;
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // The IN list is kept to 500 codes per query: 1200 codes make batches of 500, 500 and 200,
    // whose counts are added up.
    for (qsizetype i = 0; i < codigos.size(); i += 500) {
        AdoRecordset rs;
        cn.Execute(u"SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO IN ("_s + codigos.mid(i, 500).join(u',')
                       + u")"_s,
                   nullptr, &rs);
        if (rs.isOpen() && !rs.EOF_())
            n += long(Utilidades::ValorCampo(rs.value(0)).toLongLong());
    }
    return n;
}

QString FinCorrida(long aumentadas, int listas, long ausentes, bool terminada)
{
    // With several lists one item can be raised in more than one of them, so the figure is worded
    // as prices; with a single list it is worded as items.
    QString t = (terminada ? u"Finalizado: "_s : u"Aplicando el aumento: "_s)
              + (listas > 1 ? cuenta(aumentadas, u"precio aumentado"_s, u"precios aumentados"_s) + u" en "_s
                                  + QString::number(listas) + u" listas"_s
                            : cuenta(aumentadas, u"artículo aumentado"_s, u"artículos aumentados"_s));
    if (ausentes > 0)
        t += u"; "_s
           + cuenta(ausentes, u"ya no existe (borrado en otra estación)"_s,
                    u"ya no existen (borrados en otra estación)"_s);
    return t + u"."_s;
}

QString PreguntaEnlace(const QString& origen, const QString& destino, double porcentaje, long filas)
{
    return u"Lista "_s + origen + u" a lista "_s + destino + u": "_s
         + Utilidades::ValorCampoTexto(Currency::fromDouble(porcentaje).toDouble()) + u"% ("_s
         + cuenta(filas, u"artículo"_s, u"artículos"_s) + u")"_s;
}

QString PreguntaEnlaces(const QStringList& enlaces, long margenes)
{
    return u"Esta por aplicar estos aumentos a todos los artículos de las listas de destino:\r\n"_s
         + enlaces.join(u"\r\n"_s)
         + u"\r\n\r\nDespués se recalcularán los márgenes de utilidad de todas las listas de venta "
           "a partir de sus precios y del costo de cada artículo: cambia el margen de "_s
         + cuenta(margenes, u"precio"_s, u"precios"_s) + u".\r\n¿Confirma?"_s;
}

namespace {

// One row ready to be written: CorrigeMargenes passes it to the statement as it is, and
// PreveEnlaces only counts such rows.
struct CambioMargen {
    QString articulo;
    Precios::FilaCosto fila;
};

// The rows whose margin the pass changes, each as the pricing core stores
// it (the item's cost, the margin the sale price gives, the list's VAT
// kind), with the prices and margins that `previstos` says earlier runs
// will have left.
std::vector<CambioMargen> PlanMargenes(const Previstos* previstos, const std::function<void(const QString&)>& estado,
                                       const std::function<bool()>& cancelado)
{
    // Class 4 is used when ClaseVenta has no value; the class chooses the price column that is
    // read and compared below.
    const int clase = Precios::ClaseVenta().value_or(4);
    const QString columna = u"PRECIO"_s + QString::number(clase);
    // Expected prices count only if the runs worked on this same column. If they used another, the
    // stored price is kept, but the expected margin and cost are still taken.
    const bool previstoEsVenta = previstos && previstos->columna.compare(columna, Qt::CaseInsensitive) == 0;
    const Precios::ReglasCosto base = Precios::ReglasDe(false, Currency());
    std::map<QString, bool> conIvaListas;
    std::vector<CambioMargen> cambios;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(
        u"SELECT P.IDARTICULO, P.IDLISTA, P."_s + columna
            + u", P.UTILIDAD, P.CONIVA, T.COSTO, T.TASAIVA, T.EXENTO, P.COSTO "
              "FROM V_MA_PRECIOS P INNER JOIN V_TARMENO T ON T.IDARTICULO = P.IDARTICULO "
              "WHERE P.TIPOLISTA = 'V' ORDER BY P.IDARTICULO, P.IDLISTA"_s,
        nullptr, &rs);
    QElapsedTimer reloj;
    reloj.start();
    // the first row is shown at once, then at most every 100 ms
    for (bool primera = true; rs.isOpen() && !rs.EOF_(); rs.MoveNext(), primera = false) {
        const QString articulo = Utilidades::ValorCampoTexto(rs.value(0));
        if (primera || reloj.elapsed() >= 100) {
            if (estado)
                estado(u"Verificando precios "_s + articulo.trimmed());
            reloj.restart();
            // The cancel is polled at the same pace as the status text, at the first row and then
            // at most every 100 ms, so the callback does not slow the reading.
            if (cancelado && cancelado())
                throw AumentoCancelado{};
        }
        const QString lista = Utilidades::ValorCampoTexto(rs.value(1));
        const PrecioPrevisto* previsto = previstos ? previstos->busca(articulo, lista) : nullptr;
        QVariant precioLeido = rs.value(2);
        Currency utilidad = Utilidades::ValorACur(rs.value(3));
        Currency costoFila = Utilidades::ValorACur(rs.value(8));
        if (previsto) {
            if (previstoEsVenta)
                precioLeido = previsto->precio.toDouble();
            utilidad = previsto->utilidad;
            costoFila = previsto->costo;
        }
        // A null price or a null item cost leaves the row out altogether. That is not the same as
        // a cost of 0, which goes on to the branch that may assign 100.
        if (precioLeido.isNull() || rs.value(5).isNull())
            continue;
        const Currency precio = Utilidades::ValorACur(precioLeido), costo = Utilidades::ValorACur(rs.value(5));
        const QString claveLista = lista.trimmed().toUpper();
        // The VAT kind is looked up once per list and kept, since the rows come ordered by item
        // and the same lists return over and over.
        auto enLista = conIvaListas.find(claveLista);
        if (enLista == conIvaListas.end())
            enLista = conIvaListas.emplace(claveLista, Precios::ConIvaDeLista(ModGlobal::gDB(), lista)).first;
        const bool conIva = enLista->second;
        // (a row an earlier run will have written has its list's VAT kind)
        const Precios::FilaCosto guardada{lista, previsto ? conIva : Vb::ValorBit(rs.value(4)), costoFila, precio,
                                          utilidad};
        // the margin the price gives over the item's cost, where it is above
        // 0; 100 for a price without cost or margin; a row already right is
        // not written again
        std::optional<Precios::FilaCosto> fila;
        if (precio > Currency() && costo > Currency()) {
            // A copy for each row, because the item's VAT is put into it and must not carry over
            // to the next item.
            Precios::ReglasCosto r = base;
            r.datos.exento = Vb::ValorBit(rs.value(7));
            r.datos.tasaIva = float(Utilidades::ValorACur(rs.value(6)).toDouble());
            fila = Precios::Fila(lista, conIva, costo, precio, r, utilidad);
            // A calculated margin of 0 or below is dropped, and the row keeps the margin it has.
            if (!(fila->utilidad > Currency()))
                fila.reset();
        } else if (precio > Currency() && costo.isZero() && !(utilidad > Currency())) {
            // Price 50, cost 0 and margin 0 gives a margin of 100; with a margin of 20 the row is
            // left alone. A negative cost matches neither branch.
            fila = Precios::Fila(lista, conIva, costo, precio, base, Currency::fromInt64(100));
        }
        // Whole rows are compared, not just margins, so guardada has to be filled with what the
        // row holds now, or with what an earlier run will leave in it.
        if (fila && *fila != guardada)
            cambios.push_back({articulo, *fila});
    }
    return cambios;
}

}  // namespace

namespace {

// Counting shows no progress of its own: it only hears the cancel.
class AvanceCuenta final : public Avance {
public:
    explicit AvanceCuenta(const std::function<bool()>& cancelado) : cancelado_(cancelado) {}
    void Muestra(bool) override {}
    void Dibuja(double, const QString&) override {}
    bool Cancelado() override { return cancelado_ && cancelado_(); }

private:
    // A reference, not a copy: the function passed in must outlive this object, so it must not be
    // built from a temporary.
    const std::function<bool()>& cancelado_;
};

}  // namespace

AlcanceEnlaces PreveEnlaces(const std::vector<EnlaceAplicado>& enlaces, const std::function<bool()>& cancelado)
{
    // The settings are read once, so every link is forecast under the same ones.
    const AjustesAumento ajustes = AjustesAumento::lee();
    Previstos previstos;
    previstos.columna = u"precio"_s + ajustes.claseVenta;
    AlcanceEnlaces a;
    AvanceCuenta avance(cancelado);
    for (const EnlaceAplicado& e : enlaces) {
        AumentoPrecios run(Pedido{e.porcentaje, QString(), e.origen, false, e.destino}, ajustes);
        // The same previstos goes through all the links in order, so the margin count below sees
        // what the whole series would leave. The results keep the order of `enlaces`.
        a.enlaces.push_back(run.Prevee(previstos, &avance));
        // Asked again after each link, so that a count cut short by a cancel is not handed back as
        // a real figure.
        if (avance.Cancelado())
            throw AumentoCancelado{};
    }
    if (!enlaces.empty())
        a.margenes = long(PlanMargenes(&previstos, {}, cancelado).size());
    if (avance.Cancelado())
        throw AumentoCancelado{};
    return a;
}

// Returns an empty string when the margins were written and the error text when a failure was
// caught.
QString CorrigeMargenes(const std::function<void(const QString&)>& estado, const std::function<bool()>& cancelado)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    std::vector<CambioMargen> cambios;
    // the changed rows go on to the other databases as one batch (the
    // window's, with the links' own rows, when it has one open), its
    // pending pieces committed with the margins
    ModGruposEmp::LoteCorrida lote;
    try {
        // The plan is complete before the transaction opens, so the long reading does not keep one
        // open. With nullptr in place of forecasts, only stored values count.
        cambios = PlanMargenes(nullptr, estado, cancelado);
        Transaccion tx(cn);
        ModGruposEmp::TramoLote tramo(lote);
        QElapsedTimer reloj;
        reloj.start();
        for (const CambioMargen& c : cambios) {
            // The clock is checked first, so the callback runs at most every 100 ms during the
            // writing too.
            if (cancelado && reloj.elapsed() >= 100) {
                reloj.restart();
                if (cancelado())
                    throw AumentoCancelado{};
            }
            cn.Execute(Precios::SentenciaFila(c.articulo, c.fila, 0));
            // The batch notes the same row that was just written. The 0 is given to both
            // SentenciaFila and ColumnasFila; change the two together, so that the noted columns
            // match the statement.
            AgregaFilaVenta(lote, c.articulo, c.fila.lista, Precios::ColumnasFila(0));
        }
        lote.Guarda();
        // the last moment a cancel can still leave every margin as it was
        if (cancelado && cancelado())
            throw AumentoCancelado{};
        tx.Confirmar();
        // Comes after the commit, so a commit that throws never marks the section as confirmed.
        tramo.Confirmado();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& ex) {
        return TextoFallo(ex);
    }
    // Sent only once the margins are committed. It is outside the try, so an exception from here
    // reaches the caller instead of becoming the returned text, and the margins stay written.
    lote.Envia(estado);
    return {};
}

bool ConexionPerdida()
{
    const AdoConnection& cn = ModGlobal::gDB().gCnn();
    return cn.connectionLost() || !cn.isOpen();
}

QString TextoFallo(const std::exception& e)
{
    // With the connection down, the operator is told that, and the exception's own description is
    // not shown.
    if (ConexionPerdida())
        return u"Se perdio la conexion con el servidor de la base de datos."_s;
    return ModGlobal::DescripcionError(e);
}

}  // namespace modAplicarAumento
