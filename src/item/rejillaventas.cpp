#include "item/rejillaventas.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "pricing/articulos_precios.h"
#include "pricing/costoventas.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace {

bool igualRejillaventas(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QString kGrilla = u"MSFlexGrid6"_s;

struct SalidaRejillaventas {};

// An alias between brackets: a "]" of the name is doubled.
QString alias(const QString& nombre)
{
    QString n = nombre;
    return u"["_s + n.replace(u"]"_s, u"]]"_s);
}

// A column's name as the statement spells it: an engine that folds names
// to lower case ("mkteorico", "lista o grupo") titles the grid as the one
// that keeps them.  A name the statement does not spell stays as given.
QString comoSeEscribe(const QString& sql, const QString& nombre)
{
    if (nombre.isEmpty())
        return nombre;
    const QRegularExpression palabra(u"(?<!\\w)"_s + QRegularExpression::escape(nombre) + u"(?!\\w)"_s,
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // The last spelling in the column list is the alias, when there is one
    // ("a.PRECIO4 AS [Minorista]").
    const qsizetype desde = sql.indexOf(u" FROM "_s, 0, Qt::CaseInsensitive);
    const QString lista = desde < 0 ? sql : sql.left(desde);
    QString r = nombre;
    for (auto it = palabra.globalMatch(lista); it.hasNext();)
        r = it.next().captured(0);
    return r;
}

// A field of a result as the grid shows it: amounts and numbers in their
// plain regional text, dates in the regional short form.
QString textoCelda(AdoField& f)
{
    const QVariant v = f.Value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.Type) {
    case AdoType::Currency:
        return Vb::CStr(f.Moneda());
    case AdoType::Date:
    case AdoType::DBDate:
    case AdoType::DBTimeStamp: {
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            return v.toString().trimmed();
        return d.time() == QTime(0, 0) ? d.toString(u"dd/MM/yyyy"_s) : d.toString(u"dd/MM/yyyy HH:mm:ss"_s);
    }
    default:
        break;
    }
    // A date the engine hands over as text (a column of a view).
    if (v.typeId() == QMetaType::QString) {
        static const QRegularExpression fecha(u"^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?$"_s);
        const QString t = v.toString().trimmed();
        if (fecha.match(t).hasMatch()) {
            const QDateTime d = QDateTime::fromString(t.left(19).replace(u' ', u'T'), Qt::ISODate);
            if (d.isValid())
                return d.time() == QTime(0, 0) ? d.toString(u"dd/MM/yyyy"_s) : d.toString(u"dd/MM/yyyy HH:mm:ss"_s);
        }
    }
    return Utilidades::ValorCampoTexto(v).trimmed();
}

int columna(int col, const QString& titulo)
{
    if (col < 0)
        throw std::runtime_error(("La grilla no tiene la columna " + titulo.trimmed()).toStdString());
    return col;
}

// A row of a load as the grid shows it, with its group's name.
struct Leida {
    QString grupo;
    QStringList celdas;
};

// The rows of the groups `dispares` become list rows: the name of their
// price row's list (by the ID in the last cell) and the marker 'L'.
void nombraListasRejillaventas(DB_Dll& db, std::vector<Leida>& leidas, const QSet<QString>& dispares, int marca)
{
    QStringList ids;
    for (const Leida& l : leidas) {
        bool numero = false;
        const long id = l.celdas.value(marca + 1).trimmed().toLong(&numero);
        if (numero && dispares.contains(l.grupo.toUpper()))
            ids << QString::number(id);
    }
    QHash<QString, QString> nombres;
    if (!ids.isEmpty()) {
        AdoRecordset rs;
        db.AbrirRecordset(u"SELECT ID, NOMBRE FROM V_MA_PRECIOS WHERE ID IN ("_s + ids.join(u","_s) + u")"_s, rs, 0, 1);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            nombres.insert(QString::number(Utilidades::ValorCampo(rs.value(0)).toLongLong()),
                           Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.value(1))).trimmed());
        db.CierraRecordset(rs);
    }
    for (Leida& l : leidas) {
        if (!dispares.contains(l.grupo.toUpper()))
            continue;
        const QString id = QString::number(l.celdas.value(marca + 1).trimmed().toLong());
        l.celdas[0] = nombres.value(id, l.celdas[0]);
        l.celdas[marca] = u"L"_s;
    }
}

}  // namespace

QString RejillaVentas::Alias(const QString& nombre) { return alias(nombre); }

QString RejillaVentas::TextoCelda(AdoField& f) { return textoCelda(f); }

RejillaVentas::RejillaVentas(CamposArticulo& campos, EstadoArticulo& estado)
    : anchoX([](int n) { return 120 * n; }), c_(campos), e_(estado)
{
}

GrillaTexto* RejillaVentas::grilla() const { return c_.grilla(kGrilla); }

RejillaVentas::Perfil RejillaVentas::PerfilEditorPrecios()
{
    Perfil p;
    p.columnasVacia = 14;
    p.anchoNombre = 2500;
    p.ordenListas = u"a.nombre"_s;
    p.ofertaPorDescuento = false;
    p.ventaPorPrefijo = true;
    p.redondeaVenta = false;
    p.gruposDisparesAparte = true;
    return p;
}

QString RejillaVentas::Sentencia(bool agrupada, bool grupos, const Clases& k, const QString& codigo,
                                 const QString& grupo, bool ofertaPorDescuento, const QString& ordenListas)
{
    const QString a = agrupada ? u"a."_s : QString();
    const QString marca = grupos ? u"'G'"_s : u"'L'"_s;
    QString s = u"SELECT "_s + a + (grupos ? u"GRUPO"_s : u"NOMBRE"_s) + u" AS [LISTA O GRUPO],"_s + a + u"MKTEORICO,"_s;
    s += u" "_s + a + u"UTILIDAD, "_s;
    s += u" "_s + a + u"PRECIO"_s + k.venta + u"  AS "_s + alias(k.nombreVenta) + u"], "_s;
    const std::pair<const QString*, const QString*> otras[] = {
        {&k.compulsa, &k.nombreCompulsa}, {&k.sugerido, &k.nombreSugerido}, {&k.oferta, &k.nombreOferta}};
    for (const auto& [clase, nombre] : otras)
        s += u" "_s + a + u"PRECIO"_s + *clase + u"  AS "_s + alias(*nombre) + u" ], "_s;
    const QString codigoSql = DB_Dll::Comillas(codigo);
    if (agrupada) {
        if (ofertaPorDescuento)
            s += u" a.FhOfertaDesde as Oferta_Desde, a.FhOfertaHasta as Oferta_Hasta, b.CantidadOf2 as 'Cant. 1',"
                 u"b.Precio9 as '% Desc. 1',b.CantidadOf3 as 'Cant. 2',b.Precio10 as '% Desc. 2', a.ConIVA as ConIVA,"_s;
        else
            s += u" a.FhOfertaDesde as Oferta_Desde, a.FhOfertaHasta as Oferta_Hasta, b.CantidadOf2 as CantidadOf2,"
                 u"b.Precio9 as Precio9,b.CantidadOf3 as CantidadOf3,b.Precio10 as Precio10, a.ConIVA as ConIVA,"_s;
        s += marca + u", a.ID "_s;
        s += u" FROM VT_MA_PRECIOS2 a LEFT JOIN VT_MA_PRECIOS_ARTICULOS b ON a.IdArticulo = b.IdArticulo AND "
             u"a.IdLista = b.IdLista AND a.TipoLista=b.TipoLista"_s;
        if (grupos)
            s += u"  WHERE a.IDARTICULO = "_s + codigoSql
                + u" AND (NOT a.GRUPO IS NULL AND a.GRUPO <> '') AND a.TIPOLISTA = 'V' AND a.ACTUALIZABASE <> 1 "
                  u"order by a.nombre"_s;
        else
            s += u" WHERE a.IDARTICULO = "_s + codigoSql
                + u" AND (a.GRUPO IS NULL OR a.GRUPO = '') AND a.TIPOLISTA = 'V' AND a.ACTUALIZABASE <> 1 "
                  u"order by "_s
                + ordenListas;
        return s;
    }
    s += u" FhOfertaDesde as Oferta_Desde, FhOfertaHasta as Oferta_Hasta, "_s;
    s += u" ConIVA as ConIVA,"_s + marca + u", ID FROM VT_MA_PRECIOS2 WHERE IDARTICULO = "_s + codigoSql;
    const QString grupoSql = DB_Dll::Comillas(grupo);
    if (grupos)
        s += u" AND (NOT GRUPO IS NULL AND GRUPO <> '' AND GRUPO<>"_s + grupoSql;
    else
        s += u" AND (GRUPO IS NULL OR GRUPO = '' OR GRUPO ="_s + grupoSql;
    s += u") AND TIPOLISTA = 'V' AND ACTUALIZABASE <> 1"_s;
    return s;
}

void RejillaVentas::CargarListasDeVentas(const QString& grupo)
{
    GrillaTexto* g = grilla();
    if (!g)
        return;
    g->Clear();
    g->setRows(2);
    g->setCols(perfil.columnasVacia);
    g->setCol(1);
    titulos_ = false;
    filas_ = false;
    bases_.clear();
    exactas_.clear();
    const QString clases[] = {e_.mClasePrecioVenta.trimmed(), e_.mClaseCompulsa.trimmed(),
                              e_.mClaseSugerido.trimmed(), e_.mClaseOferta.trimmed()};
    for (const QString& k : clases)
        if (k.isEmpty())
            return;
    if (muestraGrilla)
        muestraGrilla();
    g->Clear();
    g->setRows(2);

    const QString codigo = Utilidades::FormateaCodigo(c_.texto(u"IdArticulo"_s), 25);
    const bool ofertaPorDescuento = perfil.ofertaPorDescuento && igualRejillaventas(ModGlobal::Cfg(u"OfertaPorDescuento"_s), u"SI"_s);
    const auto nombre = [](const QString& clase) { return ModGlobal::Cfg(u"NOM_PCLASE"_s + clase).trimmed(); };
    const Clases k{clases[0], clases[1], clases[2], clases[3], e_.mNombreClaseVenta,
                   nombre(clases[1]), nombre(clases[2]), nombre(clases[3])};
    const bool agrupada = grupo.trimmed().isEmpty();
    cargaConsulta(Sentencia(agrupada, false, k, codigo, grupo, ofertaPorDescuento, perfil.ordenListas), false);
    cargaConsulta(Sentencia(agrupada, true, k, codigo, grupo, ofertaPorDescuento, perfil.ordenListas), true);
}

void RejillaVentas::cargaConsulta(const QString& sql, bool agrupando)
{
    GrillaTexto* g = grilla();
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    const auto dialogo = [](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QString::fromLatin1(kRutinaCarga));
    };
    const auto paso = [&](auto&& f) { ModGlobal::EjecutaPaso<SalidaRejillaventas>(f, dialogo); };
    try {
        QString previo;
        paso([&] { db.AbrirRecordset(sql, rs, 0, 1); });
        paso([&] {
            if (filas_)
                g->setRows(g->Rows() - 1);
        });
        // The titles come with the columns, also for an item in no list:
        // its grid shows what each column is.
        const auto titulos = [&] {
            if (titulos_ || !rs.isOpen() || rs.fieldCount() < 2)
                return;
            g->setCols(rs.fieldCount());
            // The marker is an unnamed column: the engines name it
            // after its text, SQL Server leaves it without a name.
            const int marca = rs.fieldCount() - 2;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QString campo = i == marca ? QString() : comoSeEscribe(sql, rs.Fields(i).Name);
                g->setTextMatrix(0, i, igualRejillaventas(campo, u"UTILIDAD"_s) ? QString::fromLatin1(kMkReal) : campo);
            }
            AjustaAnchosGrid6();
            titulos_ = true;
        };
        if (rs.isOpen())
            paso(titulos);
        std::vector<Leida> leidas;
        while (rs.isOpen() && !rs.EOF_()) {
            paso([&] {
                Leida l;
                l.grupo = Utilidades::ValorCampoTexto(Utilidades::ValorCampo(rs.value(u"lista o grupo"_s))).trimmed();
                for (int i = 0; i < rs.fieldCount(); ++i)
                    l.celdas << textoCelda(rs.Fields(i));
                leidas.push_back(std::move(l));
            });
            paso([&] { rs.MoveNext(); });
        }
        // The groups whose lists disagree in the four class prices or in
        // taking them with VAT or without it: their lists are shown one by
        // one, each under its name.  (Offer dates and quantities are
        // written only where the operator changes them.)
        QSet<QString> dispares;
        const int marca = rs.fieldCount() - 2;
        if (agrupando && perfil.gruposDisparesAparte && marca > 7) {
            QHash<QString, QStringList> primera;
            for (const Leida& l : leidas) {
                const QStringList valores = l.celdas.mid(3, 4) << l.celdas.value(marca - 1);
                const QString clave = l.grupo.toUpper();
                const auto p = primera.constFind(clave);
                if (p == primera.constEnd())
                    primera.insert(clave, valores);
                else if (*p != valores)
                    dispares.insert(clave);
            }
        }
        if (!dispares.isEmpty())
            paso([&] { nombraListasRejillaventas(db, leidas, dispares, marca); });
        for (Leida& l : leidas) {
            const bool aparte = dispares.contains(l.grupo.toUpper());
            if (agrupando && !aparte && igualRejillaventas(l.grupo, previo))
                continue;
            paso(titulos);
            filas_ = true;
            paso([&] {
                const int fila = g->Rows() - 1;
                for (int i = 0; i < l.celdas.size(); ++i)
                    g->setTextMatrix(fila, i, l.celdas[i]);
            });
            e_.mRespetarPrecio = e_.mRespetarVentaSobreMKUP;
            CalculaUtilidadGrid();
            e_.mRespetarPrecio = false;
            g->setRows(g->Rows() + 1);
            previo = l.grupo;
        }
        if (!leidas.empty())
            g->setRows(g->Rows() + 1);
    } catch (const SalidaRejillaventas&) {
    }
    db.CierraRecordset(rs);
}

QString RejillaVentas::idFila(int fila) const
{
    const GrillaTexto* g = grilla();
    if (!g || g->Cols() < 1)
        return {};
    bool numero = false;
    const qlonglong id = g->TextMatrix(fila, g->Cols() - 1).trimmed().toLongLong(&numero);
    return numero ? QString::number(id) : QString();
}

int RejillaVentas::ColGrid(const QString& titulo) const
{
    const GrillaTexto* g = grilla();
    if (!g)
        return -1;
    const QString buscado = titulo.trimmed();
    for (int col = 0; col < g->Cols(); ++col)
        if (igualRejillaventas(g->TextMatrix(0, col).trimmed(), buscado))
            return col;
    return -1;
}

bool RejillaVentas::EsFilaGrupo(const GrillaTexto& g, int fila)
{
    const int marca = g.Cols() - 2;
    return marca >= 0 && fila >= 0 && fila < g.Rows()
           && g.TextMatrix(fila, marca).trimmed().compare(u"G"_s, Qt::CaseInsensitive) == 0;
}

int RejillaVentas::IndiceGrid6(const QString& titulo) const
{
    const int col = ColGrid(titulo);
    if (col >= 0)
        return col;
    const GrillaTexto* g = grilla();
    return g ? g->Cols() + 1 : 1;
}

std::vector<int> RejillaVentas::ColumnasImporte() const
{
    std::vector<int> r;
    const GrillaTexto* g = grilla();
    if (!g || !titulos_)
        return r;
    // The load's statement puts the two mark-ups and the four classes right
    // after the name; the offers' discounts come under either title.
    for (int col = 1; col < g->Cols() - 2; ++col) {
        const QString t = g->TextMatrix(0, col).trimmed();
        if (col <= 6 || igualRejillaventas(t, u"Precio9"_s) || igualRejillaventas(t, u"Precio10"_s)
            || igualRejillaventas(t, u"% Desc. 1"_s) || igualRejillaventas(t, u"% Desc. 2"_s))
            r.push_back(col);
    }
    return r;
}

void RejillaVentas::AjustaAnchosGrid6()
{
    GrillaTexto* g = grilla();
    if (!g || g->Cols() < 1)
        return;
    for (int col = 1; col < g->Cols(); ++col) {
        int largo = 0;
        int necesario = 0;
        bool venta = false;
        if (perfil.ventaPorPrefijo) {
            const QString titulo = g->TextMatrix(0, col);
            largo = int(titulo.size()) + (igualRejillaventas(titulo.left(5), u"VENTA"_s) ? 5 : 0);
        }
        for (int fila = 0; fila < g->Rows(); ++fila) {
            const QString t = g->TextMatrix(fila, col);
            largo = std::max(largo, int(t.size()));
            if (anchoTexto)
                necesario = std::max(necesario, anchoTexto(t));
            venta = venta || (!perfil.ventaPorPrefijo && igualRejillaventas(t.trimmed(), u"VENTA"_s));
        }
        if (venta)
            largo = 10;
        g->setColWidth(col, std::max(largo < 20 ? anchoX(largo) + 100 : anchoX(largo) - 100, necesario));
    }
    g->setColWidth(0, perfil.anchoNombre);
    if (g->Cols() >= 2) {
        g->setColWidth(g->Cols() - 1, 0);
        g->setColWidth(g->Cols() - 2, 0);
    }
}

Precios::DatosUtilidad RejillaVentas::datosUtilidad(bool VentaCIVA) const
{
    Precios::DatosUtilidad d;
    d.ivaDefecto = e_.mPIVA;
    d.decimales = e_.mDecimales;
    d.respetarMKUP = e_.mRespetarMKUP;
    // The boxes are read only where the arithmetic needs them.
    if (VentaCIVA) {
        d.exento = c_.valorCheck(u"Exento"_s) != 0;
        if (!d.exento)
            d.tasaIva = float(Utilidades::TextoACur(c_.texto(u"TasaIVA"_s)).toDouble());
    }
    return d;
}

Currency RejillaVentas::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                        bool pCalUtilidad, bool VentaCIVA) const
{
    return Precios::CalPorcUtilidad(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA, datosUtilidad(VentaCIVA));
}

void RejillaVentas::CalculaUtilidadGrid()
{
    if (e_.mGrabando)
        return;
    GrillaTexto* g = grilla();
    if (!g)
        return;
    const auto dialogo = [](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QString::fromLatin1(kRutinaCalculo));
    };
    const auto paso = [&](auto&& f) { ModGlobal::EjecutaPaso<SalidaRejillaventas>(f, dialogo); };
    // The rows brought in line, and among them those whose price was
    // worked out (from a mark-up or the cost): only these go up to the
    // price step.  A price the row holds (stored or typed) stays as it is.
    std::vector<int> derivadas, precios;
    try {
        const QString tituloVenta = e_.mNombreClaseVenta;
        const QString tituloMk = QString::fromLatin1(kMkReal);
        const QString tituloIva = u"ConIVA"_s;
        Currency costo;
        paso([&] { costo = Utilidades::TextoACur(c_.texto(u"Costo"_s)); });
        if (costo.isZero())
            return;
        const auto texto = [](const Currency& v, float decimales) {
            return ModGlobal::FmtMoneda(Vb::CStr(v), int(decimales), 0);
        };
        for (int fila = 1; fila < g->Rows(); ++fila) {
            if (g->TextMatrix(fila, 2).trimmed().isEmpty())
                continue;
            paso([&] {
                const int colVenta = ColGrid(tituloVenta);
                const int colMk = ColGrid(tituloMk);
                const QString id = idFila(fila);
                const QString textoMk = g->TextMatrix(fila, columna(colMk, tituloMk));
                const QString textoVenta = g->TextMatrix(fila, columna(colVenta, tituloVenta));
                // A row whose cost and cells stand as they were last brought
                // in line keeps its pair: nothing is derived again from a
                // partner that may have been rounded.
                const auto base = bases_.constFind(id);
                if (base != bases_.constEnd() && base->costo == costo && base->utilidad == textoMk
                    && base->precio == textoVenta)
                    return;
                // A mark-up cell the recomputation wrote rounded stands for
                // the exact value it was worked out as.
                const auto exacta = exactas_.constFind(id);
                const Currency m = exacta != exactas_.constEnd() && exacta->first == textoMk
                                       ? exacta->second
                                       : Utilidades::TextoACur(textoMk);
                const Currency p = Utilidades::TextoACur(textoVenta);
                QString ivaTexto = g->TextMatrix(fila, columna(ColGrid(tituloIva), tituloIva));
                const bool iva = ModGlobal::TextoABool(ivaTexto, true);
                const bool respetaPrecio = e_.mRespetarPrecio;
                const auto utilidad = [&](const Currency& r, float decimales) {
                    // A mark-up the row holds that already gives its price
                    // (typed, or stored with its price up to the step)
                    // stays as it is: worked back from the price it would
                    // show a rounding away from what was typed or stored.
                    const bool guarda = !textoMk.trimmed().isEmpty() && costo > Currency() && !p.isZero()
                                        && Precios::Concuerdan(costo, p, m, iva,
                                                               {datosUtilidad(iva),
                                                                int(std::max(e_.mDecimales, decimales))});
                    const Currency valor = guarda ? m : r;
                    const QString t = texto(valor, decimales);
                    g->setTextMatrix(fila, colMk, t);
                    exactas_.insert(id, {t, valor});
                };
                if (g->Col() == colMk) {
                    // A typed mark-up gives its row's price, up to the price
                    // step as every price worked out from a mark-up.
                    if (!e_.mEditandoMKReal)
                        return;
                    const Currency r = Precios::RedondeaAlPaso(CalPorcUtilidad(costo, m, p, false, iva));
                    g->setTextMatrix(fila, colVenta, texto(r, e_.mDecimales));
                    precios.push_back(fila);
                } else if (e_.mRespetarMKUP && respetaPrecio) {   // b, d
                    utilidad(CalPorcUtilidad(costo, Currency(), p, true, iva), e_.mDecimalesMarkup);
                } else if (e_.mRespetarMKUP && !m.isZero()) {      // c
                    const Currency r = CalPorcUtilidad(costo, m, p, true, iva);
                    g->setTextMatrix(fila, colVenta, texto(r, e_.mDecimales));
                    precios.push_back(fila);
                } else if (e_.mRespetarMKUP) {                     // e
                    g->setTextMatrix(fila, colVenta, texto(costo, e_.mDecimales));
                    precios.push_back(fila);
                } else {                                           // f
                    utilidad(CalPorcUtilidad(costo, m, p, true, iva), e_.mDecimales);
                }
                derivadas.push_back(fila);
            });
        }
    } catch (const SalidaRejillaventas&) {
        return;
    }
    if (perfil.redondeaVenta)
        redondeaVenta(&precios);
    // What each derived row now stands on.
    const int colVenta = ColGrid(e_.mNombreClaseVenta);
    const int colMk = ColGrid(QString::fromLatin1(kMkReal));
    if (colVenta < 0 || colMk < 0)
        return;
    const Currency costo = Utilidades::TextoACur(c_.texto(u"Costo"_s));
    for (const int fila : derivadas)
        if (const QString id = idFila(fila); !id.isEmpty())
            bases_.insert(id, {costo, g->TextMatrix(fila, colMk), g->TextMatrix(fila, colVenta)});
}

void RejillaVentas::RedondeaColumnaVenta() { redondeaVenta(nullptr); }

void RejillaVentas::redondeaVenta(const std::vector<int>* filas)
{
    GrillaTexto* g = grilla();
    if (!g)
        return;
    const int col = ColGrid(e_.mNombreClaseVenta);
    if (col < 0)
        return;
    for (int fila = 1; fila < g->Rows(); ++fila) {
        if (g->TextMatrix(fila, 2).trimmed().isEmpty())
            continue;
        if (filas && std::find(filas->begin(), filas->end(), fila) == filas->end())
            continue;
        try {
            const Currency v = Utilidades::TextoACur(g->TextMatrix(fila, col));
            g->setTextMatrix(fila, col, Vb::CStr(Precios::RedondeaAlPaso(v)));
        } catch (const std::exception&) {
        }
    }
}
