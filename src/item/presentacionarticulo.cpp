/*
 * Turns stored item data into the texts, flags, list positions and grid rows that the item screens
 * show, and some typed texts back into stored forms. Most functions work only on their arguments;
 * CargaMonedas and CargaTallesColores read the database, and EligeImagen may look at the disk.
 * Values pass through TextoValor before they are compared or formatted. The grid functions share
 * one row layout of code, description, unit or minutes, quantity or seconds, and cost, so a row
 * built by FilaInsumo or FilasTareas can be added up by SumaCostos without conversion.
 */
#include "item/presentacionarticulo.h"
#include "platform/columnabit.h"

#include "platform/grilla.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <utility>
#include <vector>

#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/schemacatalog.h"
#include "platform/controles.h"
#include "platform/rutaimagen.h"
#include "replication/calculahoras.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace PresentacionArticulo {

namespace {

// Decimals of an amount: the count given, the program-wide setting for
// DecimalesConfigurados, else the locale's.
int modo(int decimales)
{
    // The marker for the configured setting is tested first so that it reaches the formatter
    // unchanged; any other count of zero or less falls back to the regional decimals.
    if (decimales == ModGlobal::DecimalesConfigurados)
        return decimales;
    return decimales > 0 ? decimales : ModGlobal::DecimalesRegionales;
}

// Unit codes compared as the database does: stored form, any case,
// trailing blanks ignored.
QString unidad(const QString& u) { return Utilidades::FormateaCodigo(u.trimmed(), 4).toUpper(); }

}  // namespace

// ------------------------------------------------------------- amounts

QString Importe(const QString& texto, int decimales) { return ModGlobal::FmtMoneda(texto, modo(decimales), 0); }

QString TextoValor(const QVariant& valor) { return Utilidades::ValorCampoTexto(valor); }

// The row's value as a bound box shows it.
QString TextoDe(const AdoField& f)
{
    // A null gives an empty text. Dates lose their time here, unlike in FechaHora, and a value
    // that does not convert to its column's kind is shown as its trimmed text.
    const QVariant v = f.Value();
    if (v.isNull())
        return {};
    switch (f.Type) {
    case AdoType::Date: case AdoType::DBDate: case AdoType::DBTimeStamp: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString().trimmed();
    }
    case AdoType::Currency: case AdoType::Double: case AdoType::Single: case AdoType::Decimal:
    case AdoType::Numeric: {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (!ok)
            return v.toString().trimmed();
        // QString::number writes a point whatever the locale, so the separator is replaced
        // afterwards. With a comma as separator, 12.5 becomes "12,50" from a Currency column and
        // "12,5" from a Double one.
        return QString::number(n, 'f', f.Type == AdoType::Currency ? 2 : QLocale::FloatingPointShortest)
            .replace(u'.', Controles::SeparadorDecimal());
    }
    default:
        return v.toString().trimmed();
    }
}

QString FechaHora(const QVariant& valor)
{
    // Real date values are taken directly, while text is parsed as ISO, first as it stands and
    // then with its blank turned into "T". Text that parses neither way is returned unchanged, so
    // nothing stored is hidden.
    QDateTime d;
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        d = valor.toDateTime();
    } else {
        const QString t = TextoValor(valor).trimmed();
        d = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!d.isValid())
            d = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODateWithMs);
        if (!d.isValid())
            return TextoValor(valor);
    }
    if (!d.isValid())
        return TextoValor(valor);
    // A time of exactly midnight counts as no time and only the date is printed.
    return d.toString(d.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

int IndiceCampo(AdoRecordset& rs, const QString& nombre)
{
    // Names match in any case and the first match wins; -1 means the recordset has no such column.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}


QString ImporteValor(const QVariant& valor, int decimales) { return Importe(TextoValor(valor), decimales); }

// ------------------------------------------------------------- production

Produccion MarcaProduccion(const QVariant& procedencia)
{
    // The comparison ignores case but not surrounding blanks. A match is rewritten in capitals and
    // disables the field; any other origin keeps its stored text.
    const QString p = TextoValor(procedencia);
    Produccion r;
    if (p.compare(QLatin1String("PRODUCCION"), Qt::CaseInsensitive) == 0) {
        r.marcada = true;
        r.procedencia = QStringLiteral("PRODUCCION");
        r.habilitada = false;
    } else {
        r.procedencia = p;
    }
    return r;
}

// ------------------------------------------------------------- currency

ListaMonedas CargaMonedas(DB_Dll& db)
{
    ListaMonedas l;
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS ORDER BY CODIGO"), rs);
    // Both lists grow by one entry per row, so a position in the names is also the position of its
    // code. IndiceMoneda and MonedaOriginal depend on that pairing.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        l.nombres << Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Descripcion"))).trimmed().toUpper();
        l.codigos << Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Codigo")));
    }
    db.CierraRecordset(rs);
    return l;
}

std::optional<int> IndiceMoneda(const QVariant& moneda, const QStringList& codigos)
{
    // No currency stored reads as the first one (code 1), as the rest of
    // the suite reads it.
    const bool nula = !moneda.isValid() || moneda.isNull() || TextoValor(moneda).trimmed().isEmpty();
    const QString t = nula ? QStringLiteral("1") : TextoValor(moneda).trimmed();
    // Text that is no number, and a code of zero, select no entry: the optional then holds -1
    // rather than being empty.
    if (!Utilidades::EsNumerico(t))
        return -1;
    const Currency c = Utilidades::TextoACur(t);
    if (c.isZero())
        return -1;
    for (int i = 0; i < codigos.size(); ++i) {
        // Codes are compared as amounts, not as text, so a stored "1" finds a listed "01".
        if (Utilidades::TextoACur(codigos[i].trimmed()) == c)
            return i;
    }
    // A code the list lacks: no entry, rather than another item's currency.
    return -1;
}

QString MonedaOriginal(int indice, const QStringList& codigos)
{
    // An index outside the list, such as the -1 of an empty selection, is written as code 0.
    const QString codigo = (indice >= 0 && indice < codigos.size()) ? codigos[indice].trimmed() : QStringLiteral("0");
    const Currency c = Utilidades::TextoACur(codigo);
    // A code that is not negative gets a leading blank in the place of the sign, so code 2 is
    // written as " 2".
    return (c < Currency() ? QString() : QStringLiteral(" ")) + c.toString();
}

// ------------------------------------------------------------- sizes, colours, sexes

QStringList EntradasSexo(bool lados)
{
    // The order of these entries must match the letters in kLetras and kLados of
    // SeleccionTalleColorSexo, which returns positions in this list.
    static const std::vector<std::pair<const char*, const char*>> kSexos = {
        {"H - HOMBRE", "H"}, {"M - MUJER", "M"}, {"U - UNISEX", "U"}, {"J - JUNIOR", "J"}, {"O - OTROS", "O"}};
    static const std::vector<std::pair<const char*, const char*>> kLados = {
        {"D - DERECHA", "D"}, {"I - IZQUIERA", "I"}, {"U - UNICO / INDISTINTO", "U"}};
    QStringList l;
    // The one-letter code stands after 100 blanks, so it is always the last character of the
    // entry.
    for (const auto& [texto, codigo] : lados ? kLados : kSexos)
        l << QString::fromLatin1(texto) + QString(100, QLatin1Char(' ')) + QString::fromLatin1(codigo);
    return l;
}

QStringList DivideLista(const QString& valor)
{
    QString t = valor;
    QStringList partes;
    ModGlobal::DivideTexto(t, QStringLiteral(","), partes);
    return partes;
}

ListasTalles CargaTallesColores(DB_Dll& db)
{
    ListasTalles r;
    AdoRecordset rs;
    // A missing setting gives nullopt, which the caller can tell apart from a setting that exists
    // with an empty value. Both reads use the same recordset, closed once after the second.
    auto lee = [&](const char* clave) -> std::optional<QStringList> {
        db.AbrirRecordset(QStringLiteral("select valor from ta_configuracion where clave=")
                              + DB_Dll::Comillas(QString::fromLatin1(clave)),
                          rs);
        if (!rs.isOpen() || rs.EOF_())
            return std::nullopt;
        return DivideLista(Utilidades::ValorCampoTexto(rs.value(0)));
    };
    r.talles = lee("TallesHabilitados");
    r.colores = lee("ColoresHabilitados");
    db.CierraRecordset(rs);
    return r;
}

std::optional<TalleColorSexo> SeleccionTalleColorSexo(const QVariant& usaTalle, const QVariant& talle,
                                                      const QVariant& color, const QVariant& sexo,
                                                      const QStringList& talles, const QStringList& colores,
                                                      bool lados)
{
    // An item that does not use sizes has no selection at all, which differs from a selection of
    // first entries.
    if (!Vb::ValorBit(usaTalle))
        return std::nullopt;
    TalleColorSexo r;
    // The lists end with an empty element that the combos do not list.
    auto busca = [](const QStringList& lista, const QVariant& v) {
        // A list of fewer than two elements holds at most the closing empty one, so there is
        // nothing to choose and position 0 is returned.
        if (lista.size() < 2 || v.isNull() || !v.isValid())
            return 0;
        const int i = ModGlobal::IndiceEnArray(lista, TextoValor(v), 0);
        // The closing element is not a valid choice. For S, M, L and the empty end the size is 4,
        // so positions 0 to 2 are accepted, while 3 and a failed search become 0.
        return (i < 0 || i >= lista.size() - 1) ? 0 : i;
    };
    r.talle = busca(talles, talle);
    r.color = busca(colores, color);
    const QString s = TextoValor(sexo).trimmed().toUpper();
    static const QString kLetras = QStringLiteral("HMUJO");
    static const QString kLados = QStringLiteral("DIU");
    // The length test is needed because contains() is true for an empty text and would also accept
    // "HM". "U" stands at position 2 in both sets, so finding it here first gives the right entry
    // for sides too.
    if (s.size() == 1 && kLetras.contains(s))
        r.sexo = int(kLetras.indexOf(s));
    else if (s.size() == 1 && kLados.contains(s))
        r.sexo = int(kLados.indexOf(s));
    // The list of sides has three entries; "J" and "O" were found above at 3 and 4 and would point
    // past its end.
    if (lados && r.sexo > 2)
        r.sexo = 0;
    return r;
}

// ------------------------------------------------------------- flags

Casillas AplicaCasillas(const std::array<QVariant, 12>& valores, const std::array<bool, 12>& anteriores)
{
    enum { UsaLote = 2, Exento = 3, Perecedero = 4, UsaTalle = 8 };
    Casillas r;
    // Starts from the boxes' previous state and applies the new values in index order, acting only
    // on boxes that change, as if each were ticked in turn.
    r.marcadas = anteriores;
    for (size_t i = 0; i < valores.size(); ++i) {
        const bool nuevo = Vb::ValorBit(valores[i]);
        // The comparison is with the running result, not with `anteriores`, so a box cleared by an
        // earlier one can be ticked again at its turn. With nothing ticked before and both UsaLote
        // (2) and UsaTalle (8) true, 2 is ticked first, then 8 is ticked and clears 2.
        if (nuevo == r.marcadas[i])
            continue;
        r.marcadas[i] = nuevo;
        if (!nuevo)
            continue;
        // Set only when the box goes from clear to ticked; an item that was already exempt does
        // not raise it again.
        if (i == Exento)
            r.exentoRecienMarcado = true;
        // Lot, perishable and size exclude one another, so ticking one clears the other two.
        // Clearing one leaves the others alone.
        if (i == UsaLote || i == Perecedero || i == UsaTalle) {
            for (size_t otro : {size_t(UsaLote), size_t(Perecedero), size_t(UsaTalle)})
                if (otro != i)
                    r.marcadas[otro] = false;
        }
    }
    return r;
}

int CasillaDeTexto(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return 0;
    // A Boolean is turned into "1" or "0" here, so the result does not depend on how TextoValor
    // words a Boolean.
    QString t = valor.typeId() == QMetaType::Bool ? (valor.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                                  : TextoValor(valor);
    return ModGlobal::TextoABool(t, true) ? 1 : 0;
}

// ------------------------------------------------------------- picture

EleccionImagen EligeImagen(const QVariant& rutaGuardada, const QVariant& idArticulo, const QString& carpeta,
                           const std::function<bool(const QString&)>& existe)
{
    auto hay = [&](const QString& f) {
        // A caller's own test replaces the disk check entirely; without one the file must exist as
        // a file and be readable.
        if (existe)
            return existe(f);
        const QFileInfo fi(f);
        return fi.isFile() && fi.isReadable();
    };
    const QString c = RutaImagen::NormalizaNombreImagen(TextoValor(idArticulo));
    EleccionImagen r;
    // Without a usable code or a folder no file name can be built, and the empty choice is
    // returned.
    if (c.isEmpty() || carpeta.isEmpty())
        return r;
    // The stored path only decides whether the thumbnails are tried; the file name always comes
    // from the item code. In both folders ".bmp" is preferred to ".jpg".
    if (!TextoValor(rutaGuardada).isEmpty()) {
        for (const char* ext : {".bmp", ".jpg"}) {
            const QString f = carpeta + QStringLiteral("thumbs4/") + c + QLatin1String(ext);
            if (hay(f)) {
                r.archivo = f;
                return r;
            }
        }
    }
    const QString g = Utilidades::AgregaBarra(carpeta);
    for (const char* ext : {".bmp", ".jpg"}) {
        const QString f = g + c + QLatin1String(ext);
        if (hay(f)) {
            r.archivo = f;
            // Set only for a picture found in the main folder; one found among the thumbnails
            // leaves the flag as it was.
            r.ponerRuta = true;
            return r;
        }
    }
    return r;
}

// ------------------------------------------------------------- units

Coeficientes CalculaCoeficientes(const std::vector<EquivalenciaFicha>& equivalencias, const UnidadesCoeficiente& u,
                                 bool sinSupuesto)
{
    const QString propia = unidad(u.articulo);
    // The stored coefficient of the first row from `desde` to `hacia`; ""
    // when there is none (a null coefficient counts as none).
    auto busca = [&](const QString& desde, const QString& hacia) -> QString {
        for (const EquivalenciaFicha& e : equivalencias) {
            // The first matching row decides, even when its coefficient is blank; later rows for
            // the same pair are not consulted.
            if (unidad(e.idUnidad) == desde && unidad(e.idUnidadEquiv) == hacia)
                return TextoValor(e.coeficiente).trimmed();
        }
        return {};
    };
    Coeficientes r;
    for (size_t i = 0; i < u.unidades.size(); ++i) {
        const QString x = unidad(u.unidades[i]);
        QString t = busca(x, propia);
        // Without a direct row the opposite one is inverted: if the item's own unit converts to
        // the box's unit with 0.25, the box shows 1 / 0.25 = 4. With sinSupuesto this is done for
        // the first unit only, and the other two stay empty.
        if (t.isEmpty() && (!sinSupuesto || i == 0)) {
            const Currency c = Utilidades::TextoACur(busca(propia, x));
            // A missing, zero or negative reverse coefficient cannot be inverted, and this test
            // also keeps the division below from dividing by zero.
            if (c <= Currency())
                t = sinSupuesto ? QString() : QStringLiteral("1");
            else
                t = Utilidades::ValorCampoTexto((Currency(1) / c).toDouble());
        }
        r.unidades[i] = t;
    }
    // Barcode units use only the direct row: neither the inversion nor the assumed 1 applies, so
    // an unknown pair stays empty.
    for (size_t i = 0; i < u.barras.size(); ++i)
        r.barras[i] = busca(unidad(u.barras[i]), propia);
    return r;
}

// ------------------------------------------------------------- categories

Categorias MuestraCategorias(const std::vector<CategoriaFicha>& categorias)
{
    Categorias r;
    // No categories still give one empty code, so the list is never without elements.
    if (categorias.empty()) {
        r.codigos << QString();
        return r;
    }
    // The empty code in front puts the first category at position 1, and another one closes the
    // list. Two categories therefore give four codes, and a text that ends in ", ".
    r.codigos << QString();
    for (const CategoriaFicha& c : categorias) {
        r.codigos << c.idCategoria;
        r.texto += c.descripcion + QStringLiteral(", ");
    }
    r.codigos << QString();
    return r;
}

// ------------------------------------------------------------- grids

QString CostoTarea(const Currency& valorHora, const QString& minutos, const QString& segundos, int decimales)
{
    Currency min = Utilidades::TextoACur(minutos.trimmed());
    const QString s = segundos.trimmed();
    // Blank seconds count as 0 without going through the number conversion.
    const int16_t seg = s.isEmpty() ? int16_t(0) : Vb::CInt(Utilidades::TextoADbl(s));
    const Currency horas = RT_ARTICULOS::CalculaHoras(min, seg);
    return ModGlobal::FmtMonedaCur((horas * valorHora).raw(), modo(decimales));
}

std::vector<FilaGrilla> FilasTareas(const std::vector<TareaFicha>& tareas, int decimales)
{
    std::vector<FilaGrilla> filas;
    filas.reserve(tareas.size());
    for (const TareaFicha& t : tareas) {
        FilaGrilla f{t.idTarea.trimmed(), t.descripcion.trimmed(), TextoValor(t.minutos).trimmed(),
                     TextoValor(t.segundos).trimmed(), QString()};
        // A task missing from the catalogue has no hourly cost, so its cost cell stays empty
        // rather than showing zero.
        if (t.enCatalogo)
            f[4] = CostoTarea(t.valorCosto, f[2], f[3], decimales);
        filas.push_back(f);
    }
    return filas;
}

std::vector<FilaGrilla> FilasDe(const GrillaTexto& g)
{
    std::vector<FilaGrilla> filas;
    // Row 0 holds the headings and is skipped. Only the first five columns are copied, so the
    // sixth column of a supplies grid with price classes is not carried.
    for (int f = 1; f < g.Rows(); ++f) {
        FilaGrilla fila;
        for (int c = 0; c < 5; ++c)
            fila[size_t(c)] = g.TextMatrix(f, c);
        filas.push_back(fila);
    }
    return filas;
}

std::vector<FilaGrilla> FilasInsumos(const std::vector<InsumoFicha>& insumos, int decimales)
{
    std::vector<FilaGrilla> filas;
    filas.reserve(insumos.size());
    for (const InsumoFicha& i : insumos) {
        const QString cantidad = TextoValor(i.cantidad);
        FilaGrilla f = FilaInsumo(i.idArticuloInsumo, i.descripcion, i.idUnidadInsumo, cantidad);
        // A free line, marked "*", has no supply behind it, so its cost cell stays empty.
        if (f[0] != QLatin1String("*"))
            f[4] = ModGlobal::FmtMonedaCur((i.costo * Utilidades::TextoACur(cantidad)).raw(), modo(decimales));
        filas.push_back(f);
    }
    return filas;
}

Currency SumaCostos(const std::vector<FilaGrilla>& insumos, const std::vector<FilaGrilla>& tareas, bool porPorcentaje)
{
    Currency suma;
    // When supplies are given as percentages their cost column does not count and only the tasks
    // are added. The sum reads the cells' text, so it adds the amounts as rounded for display.
    if (!porPorcentaje)
        for (const FilaGrilla& f : insumos)
            suma = suma + Utilidades::TextoACur(f[4]);
    for (const FilaGrilla& f : tareas)
        suma = suma + Utilidades::TextoACur(f[4]);
    return suma;
}

QString SumaPorcentajes(const std::vector<FilaGrilla>& insumos)
{
    Currency suma;
    // Adds the quantity column, which holds the percentages in this mode: 40 and 60 give "100 %".
    for (const FilaGrilla& f : insumos)
        suma = suma + Utilidades::TextoACur(f[3]);
    return Utilidades::ValorCampoTexto(suma.toDouble()) + QStringLiteral(" %");
}

namespace {

std::vector<ColumnaGrilla> columnas(int anchoTwips, int cuantas, const QStringList& titulos)
{
    // The width is divided by `cuantas`, not by the number of titles, so a four-column grid can
    // keep the widths of a five-column one. With 10000 twips and 5 the share is 2000: the
    // description gets 3500 and each other column 1500.
    const double base = double(anchoTwips) / double(cuantas);
    std::vector<ColumnaGrilla> r;
    for (int c = 0; c < int(titulos.size()); ++c)
        r.push_back({titulos[c], int(Vb::CLng(base + (c == 1 ? 1500.0 : -500.0)))});
    return r;
}

}  // namespace

std::vector<ColumnaGrilla> ColumnasInsumos(int anchoTwips, bool porPorcentaje, const PerfilArticulo& perfil)
{
    const QString codigo = QStringLiteral("Codigo"), descripcion = QStringLiteral("Descripción"),
                  unidad = QStringLiteral("UD");
    if (perfil.insumosConClase) {
        auto r = columnas(anchoTwips, 6,
                          {codigo, descripcion, unidad, porPorcentaje ? QStringLiteral("Porc.") : QStringLiteral("Cant."),
                           QStringLiteral("Costo"), QStringLiteral("ClasePr")});
        // The cost and class columns keep their places with an empty title and a width of -1, so
        // column indexes are the same in both modes. The five-column layout below leaves its last
        // column out instead.
        if (porPorcentaje)
            for (size_t c : {size_t(4), size_t(5)})
                r[c] = {QString(), -1};
        return r;
    }
    if (porPorcentaje)
        return columnas(anchoTwips, 5, {codigo, descripcion, unidad, QStringLiteral("Porc.")});
    return columnas(anchoTwips, 5, {codigo, descripcion, unidad, QStringLiteral("Cant."), QStringLiteral("Importe")});
}

std::vector<ColumnaGrilla> ColumnasTareas(int anchoTwips, const PerfilArticulo& perfil)
{
    // The titles must follow the cell order built by FilasTareas, where the cost is cell 4.
    return columnas(anchoTwips, 5, {perfil.tituloCodigoTarea, QStringLiteral("Descripción"), QStringLiteral("Minutos"),
                                    QStringLiteral("Segundos"), QStringLiteral("Costo")});
}

FilaGrilla FilaInsumo(const QString& codigo, const QString& descripcion, const QString& unidad, const QString& cantidad)
{
    // A code starting with "*" carries its own description: "*Flete" becomes "*" and "Flete", and
    // the description passed in is ignored. The test is made before trimming, so a blank in front
    // makes it an ordinary code. The cost cell is left for the caller.
    if (codigo.startsWith(QLatin1Char('*'))) {
        const QString t = codigo.trimmed();
        return {t.left(1), t.mid(1), unidad.trimmed(), cantidad.trimmed(), QString()};
    }
    return {codigo.trimmed(), descripcion.trimmed(), unidad.trimmed(), cantidad.trimmed(), QString()};
}

bool CostoDistintoDelTotal(const QString& costo, const Currency& total)
{
    // Comparing amounts rather than texts keeps a mere difference in formatting from counting as a
    // change; the match must otherwise be exact.
    return Utilidades::TextoACur(costo.trimmed()) != total;
}

// ------------------------------------------------------------- depots

std::optional<Niveles> NivelesDepositos(const FichaArticulo& ficha)
{
    // No depot rows gives no levels at all, which the caller can tell from levels that are stored
    // blank.
    if (ficha.filasDeposito <= 0)
        return std::nullopt;
    return Niveles{TextoValor(ficha.minimoDepositos), TextoValor(ficha.maximoDepositos)};
}

// ------------------------------------------------------------- custom fields

QString ValorPersonalizado(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    // Booleans and the words for true and false, in Spanish or English and in any case, all become
    // "1" or "0"; other text is returned as it is.
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    const QString t = TextoValor(valor);
    if (t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return t;
}

std::vector<CampoPersonalizado> Personalizados(AdoRecordset& rs, bool conValores, const SchemaCatalog* catalogo)
{
    std::vector<CampoPersonalizado> r;
    // Values need a current row, but the field names are listed even when the recordset has none.
    const bool enFila = rs.isOpen() && !rs.EOF_() && !rs.BOF();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const AdoField& f = rs.Fields(i);
        if (!f.Name.startsWith(QLatin1String("P_"), Qt::CaseInsensitive))
            continue;
        // The column as its table declares it: an engine that folds names
        // would title it in lower case.
        const SchemaCatalog::Column* declarada =
            catalogo && !f.table.isEmpty() ? catalogo->column(f.table, f.Name) : nullptr;
        const QString nombre = declarada ? declarada->name : f.Name;
        // Drops the "P_" prefix, so "P_Color" is titled "Color".
        CampoPersonalizado c{nombre.mid(2).trimmed(), QString()};
        if (conValores && enFila)
            c.valor = ValorPersonalizado(f.Value());
        r.push_back(c);
    }
    return r;
}

std::optional<QChar> CaracterPersonalizado(QChar c, int columna, const QString& texto, const QString& separador)
{
    // An empty result means the key is refused; otherwise the returned character takes the place
    // of the typed one.
    if (c == QLatin1Char('\r'))
        return std::nullopt;
    // Outside column 0 comma and point both become the configured separator, and only one is
    // accepted: with a comma configured, "." typed after "12" gives "," but is refused after
    // "12,5". Column 0 takes both characters as typed.
    if (columna > 0 && (c == QLatin1Char(',') || c == QLatin1Char('.'))) {
        const QChar sep = separador.isEmpty() ? QLatin1Char(',') : separador.at(0);
        if (texto.trimmed().contains(sep))
            return std::nullopt;
        return sep;
    }
    return c;
}

// ------------------------------------------------------------- codes

QString CodigoInterno(const QString& barra)
{
    QString s = barra.trimmed();
    bool esNumero = !s.isEmpty();
    for (const QChar c : s)
        esNumero = esNumero && c.isDigit();
    if (esNumero) {
        QString digitos = s;
        // Stops at the last digit, so a code made only of zeros keeps one.
        while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0')))
            digitos.remove(0, 1);
        // Eleven digits behind a 7 make the twelve that the check digit is computed from: "00123"
        // becomes "700000000123".
        s = QLatin1Char('7') + digitos.rightJustified(11, QLatin1Char('0'));
    }
    // Cuts to twelve characters before the check digit is added, so the result has at most
    // thirteen. Text that is not a number gets no 7 and no padding, only the cut and the digit.
    s = s.left(12);
    return s + ModGlobal::DigitoVerificadorEAN(s);
}

QString RellenaCodigo(const QString& codigo, int ancho)
{
    const QString t = codigo.trimmed();
    bool esNumero = !t.isEmpty() && ancho > 0;
    for (const QChar c : t)
        esNumero = esNumero && c.isDigit();
    // Only digits are padded, so "45" with width 6 gives "000045"; a number already wider is not
    // cut. Anything else, or a width of zero or less, returns the code as received, blanks
    // included.
    return esNumero ? t.rightJustified(ancho, QLatin1Char('0')) : codigo;
}

// ------------------------------------------------------------- picture geometry

void ReduceDimension(float& a, float& b, float delta)
{
    RutaImagen::ReduceDimension(a, b, delta);
}

void AjustaProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& nuevoAncho, float& nuevoAlto)
{
    RutaImagen::AjustaProporcion(ancho, alto, maxAncho, maxAlto, nuevoAncho, nuevoAlto);
}

Rectangulo EscalaImagen(float ancho, float alto, float anchoCaja, float altoCaja)
{
    Rectangulo r;
    AjustaProporcion(ancho, alto, anchoCaja, altoCaja, r.ancho, r.alto);
    // The room left over is split evenly to centre the picture: one fitted to 100 by 50 in a box
    // of 100 by 100 is placed at x 0 and y 25.
    r.x = (anchoCaja - r.ancho) / 2;
    r.y = (altoCaja - r.alto) / 2;
    return r;
}

}  // namespace PresentacionArticulo
