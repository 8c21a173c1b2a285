/*
 * Turns the codes held by an item's boxes into the descriptions shown beside them, and checks or
 * resolves codes that are typed or picked. A refresh goes through VerRelacion, which pairs labels
 * with boxes by field name, finds the key column with ColumnaClave and reads one description per
 * filled box. Families take a separate path, because their base mark-up can come from a shorter
 * family code. Categories are handled as lists, either picked in the search window or parsed from
 * typed text. Static tables of labels and code fields drive the lookups, and the functions keep no
 * other state between calls.
 */
#include "item/relaciones.h"

#include <algorithm>
#include <stdexcept>

#include "data/db_dll.h"
#include "lookup/lib_clscons3.h"
#include "platform/utilidades.h"

namespace Relaciones {

// Pairs each field with the column that describes its code. The list also decides, through
// RefrescoAvisaFalta, which fields can have a missing code reported, so adding an entry here
// changes that answer too.
const std::vector<Etiqueta>& EtiquetasArticulo()
{
    static const std::vector<Etiqueta> k = {
        {"IdTipo", "descripcion"},        {"IdRubro", "Descripcion"},      {"IdUnidad", "descripcion"},
        {"CuentaProveedor", "Razon_Social"}, {"UMCB4", "Descripcion"},     {"CuentaContable", "Descripcion"},
        {"CuentaContableC", "Descripcion"}, {"IdFamilia", "Descripcion"},  {"UD_CPRA", "descripcion"},
        {"UD_STOCK", "descripcion"},      {"UD_TTE", "descripcion"},       {"UMCB1", "Descripcion"},
        {"UMCB2", "Descripcion"},         {"UMCB3", "Descripcion"},
    };
    return k;
}

// Gives the column to search by when the field is not named like the key of its table: "UD_CPRA"
// is looked up by IDUNIDAD and "CuentaProveedor" by CODIGO. Any other field, such as "IdRubro", is
// its own key and comes back trimmed in the case it was given.
QString ColumnaClave(const QString& dataField)
{
    const QString d = dataField.trimmed().toUpper();
    static const QStringList kUnidades = {"UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"};
    static const QStringList kCodigo = {"CUENTAPROVEEDOR", "CUENTACONTABLE", "CUENTACONTABLEC", "POLITICAPRECIOS"};
    if (kUnidades.contains(d))
        return QStringLiteral("IDUNIDAD");
    if (kCodigo.contains(d))
        return QStringLiteral("CODIGO");
    return dataField.trimmed();
}

// Reads a family together with the mark-up it inherits. A blank code, an unknown code or a
// recordset that did not open all give the default Familia, so callers recognise a missing family
// by its empty description.
Familia LeeFamilia(DB_Dll& db, const QString& codigo)
{
    Familia f;
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return f;
    // The family and each exact prefix of its code, in one statement.
    QStringList claves;
    // For code "0102" the keys are "0102", "010", "01" and "0", so the whole ancestry comes in one
    // query.
    for (qsizetype n = c.size(); n >= 1; --n)
        claves << DB_Dll::Comillas(c.left(n));
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("select * from v_ta_familias where idfamilia IN (") + claves.join(QLatin1Char(','))
                          + QLatin1Char(')'),
                      rs);
    // Keys are trimmed and upper-cased, which lets the lookups below ignore the case of the typed
    // code and any padding of the stored one.
    QHash<QString, std::pair<QString, Currency>> filas;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        filas.insert(Utilidades::ValorCampoTexto(rs.value(QStringLiteral("idfamilia"))).trimmed().toUpper(),
                     {Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Descripcion"))),
                      Utilidades::ValorACur(rs.value(QStringLiteral("MKBase")))});
    db.CierraRecordset(rs);
    // The family's own row must exist; finding only its prefixes does not count as finding the
    // family.
    const auto propia = filas.constFind(c.toUpper());
    if (propia == filas.constEnd())
        return f;
    f.descripcion = propia->first;
    f.mkBase = propia->second;
    // Walks from the longest prefix to the shortest and stops at the first positive mark-up. With
    // "0102" at 0, no row for "010" and "01" at 35, the result is 35. A prefix without a row is
    // skipped.
    for (qsizetype n = c.size() - 1; n >= 1 && f.mkBase <= Currency(); --n) {
        const auto a = filas.constFind(c.left(n).toUpper());
        if (a != filas.constEnd())
            f.mkBase = a->second;
    }
    // When no level is positive the last one read may be negative, and it is brought up to zero.
    if (f.mkBase < Currency())
        f.mkBase = Currency();
    return f;
}

// The mark-up is appended only when positive, so a family that neither has nor inherits one shows
// its plain description.
QString TextoFamilia(const Familia& f)
{
    if (f.mkBase <= Currency())
        return f.descripcion;
    return f.descripcion + QStringLiteral(" (MKBase=") + Utilidades::ValorCampoTexto(f.mkBase.toDouble())
         + QLatin1Char(')');
}

namespace {

// Whether the label of field `campo` is described from the box.
bool describe(const QString& campo, const Caja& caja)
{
    // A blank field name is refused before the comparison, since a blank label and a blank box
    // would otherwise match. A tag of "FECHA" marks a box that has no table to describe it.
    const QString tag = caja.tag.trimmed();
    return !caja.dataField.trimmed().isEmpty() && !tag.isEmpty()
        && tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) != 0
        && caja.dataField.trimmed().compare(campo, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Keeps the order of the boxes and returns each one once, even when several labels share its
// field.
std::vector<Caja> CajasDescritas(const std::vector<Etiqueta>& etiquetas, const std::vector<Caja>& cajas)
{
    std::vector<Caja> r;
    for (const Caja& caja : cajas)
        if (std::any_of(etiquetas.begin(), etiquetas.end(),
                        [&](const Etiqueta& e) { return describe(e.dataField.trimmed(), caja); }))
            r.push_back(caja);
    return r;
}

// The reverse lookup: the indexes returned point into `etiquetas`, and so also into the `leyendas`
// of VerRelacion when it is given the same list.
std::vector<size_t> EtiquetasDe(const std::vector<Etiqueta>& etiquetas, const Caja& caja)
{
    std::vector<size_t> r;
    for (size_t i = 0; i < etiquetas.size(); ++i)
        if (describe(etiquetas[i].dataField.trimmed(), caja))
            r.push_back(i);
    return r;
}

namespace {

// Whether a code missing from its table is reported.
bool avisaFalta(const PerfilArticulo& perfil, const QString& campo, const QString& validaFamilia)
{
    // Without the profile's flag every missing code is reported. With it, the report needs the
    // setting to be "NO" and the field to be other than IdFamilia; a blank setting therefore
    // silences it.
    if (!perfil.avisoSoloSinValidaFamilia)
        return true;
    return validaFamilia.trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0
        && ColumnaClave(campo).compare(QLatin1String("IdFamilia"), Qt::CaseInsensitive) != 0;
}

}  // namespace

// Fills one legend per label, at the same index. When several boxes match a label, each is looked
// up and the last one sets the legend, while errors and messages accumulate from all of them.
Resultado VerRelacion(DB_Dll& db, const std::vector<Etiqueta>& etiquetas, const std::vector<Caja>& cajas,
                      const PerfilArticulo& perfil, const QString& validaFamilia)
{
    Resultado r;
    // Sized up front so that a label without a matching box keeps an empty legend and the indexes
    // stay aligned.
    r.leyendas.resize(etiquetas.size());
    for (size_t i = 0; i < etiquetas.size(); ++i) {
        const QString campo = etiquetas[i].dataField.trimmed();
        for (const Caja& caja : cajas) {
            if (!describe(campo, caja))
                continue;
            const QString tag = caja.tag.trimmed();
            const QString codigo = caja.texto.trimmed();
            // An empty box is not an error: it shows "..." and costs no query.
            if (codigo.isEmpty()) {
                r.leyendas[i] = QStringLiteral("...");
                continue;
            }
            QString descripcion;
            if (perfil.familiaConMarkup
                && ColumnaClave(campo).compare(QLatin1String("IdFamilia"), Qt::CaseInsensitive) == 0) {
                const Familia f = LeeFamilia(db, codigo);
                // Set only when a filled family box is read, so otherwise it keeps its initial
                // value.
                r.mkBaseFamilia = f.mkBase;
                // An unknown family must yield an empty text here, because that is what the
                // missing-code test below looks at.
                descripcion = f.descripcion.isEmpty() ? QString() : TextoFamilia(f);
            } else {
                // With this profile setting the supplier is read from the accounts table, so both
                // the table and the description column are replaced; the key column stays the one
                // ColumnaClave gives.
                const bool enCuentas = perfil.proveedorEnCuentas
                                    && tag.compare(QLatin1String("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0;
                const QString tabla = enCuentas ? QStringLiteral("MA_CUENTAS") : tag;
                const QString columna = enCuentas ? QStringLiteral("DESCRIPCION") : etiquetas[i].columna;
                descripcion = Utilidades::ValorCampoTexto(
                    db.DatosTabla(tabla, codigo, columna, ColumnaClave(campo), 8, QString(), true, false));
            }
            r.leyendas[i] = descripcion;
            // The legend is already blank at this point, so a code whose absence is not reported
            // still clears the old description.
            if (descripcion.trimmed().isEmpty() && avisaFalta(perfil, campo, validaFamilia)) {
                r.error = true;
                r.mensajes << QStringLiteral("Codigo Inexistente, Tabla ") + caja.tag;
            }
        }
    }
    return r;
}

// Chooses the lookup from the box's tag, in any case. Without `insumosConClase`, "CLASES_PRECIOS"
// passes every test and ends as an ordinary table; a tag not named here does the same.
Consulta ConsultaPara(const QString& tag, const PerfilArticulo& perfil)
{
    const QString t = tag.trimmed().toUpper();
    if (perfil.insumosConClase && t == QLatin1String("CLASES_PRECIOS"))
        return Consulta::ClasesPrecio;
    if (t.isEmpty() || t == QLatin1String("CONSLOTES"))
        return Consulta::Ninguna;
    if (t == QLatin1String("FECHA"))
        return Consulta::Fecha;
    if (t == QLatin1String("V_TA_FAMILIAS"))
        return Consulta::Familias;
    if (t == QLatin1String("V_TA_CATEGORIAARTICULO"))
        return Consulta::Categorias;
    if (t == QLatin1String("V_TA_TARIFAFLETE"))
        return Consulta::TarifaFlete;
    if (t == QLatin1String("V_TARMENO") || t == QLatin1String("V_TARMENO_INSUMOS"))
        return Consulta::Articulos;
    if (t == QLatin1String("MA_CUENTAS"))
        return Consulta::Cuentas;
    return Consulta::Tabla;
}

// Returns "0" for the cost, "1" to "8" for a price, or an empty string when nothing was chosen.
QString EligeClasePrecio(Lib_ClsCons3& consulta)
{
    consulta.CampoDevuelto.clear();
    QVariantList opciones{QStringLiteral("Costo")};
    for (int n = 1; n <= 8; ++n)
        opciones << QStringLiteral("Precio") + QString::number(n);
    const QString elegida = consulta.MenuOpciones(QStringLiteral("Clases de Precios"), opciones).trimmed();
    if (elegida.isEmpty())
        return {};
    // The last character is the class number, "Precio3" giving "3". This holds only while the menu
    // stays within single digits.
    return elegida.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : elegida.right(1);
}

// The two ledger account fields are limited to accounts with TITULO = 0; any other field gets the
// 'PR' view.
QString FiltroCuentas(const QString& dataField)
{
    const QString d = dataField.trimmed().toUpper();
    return d == QLatin1String("CUENTACONTABLE") || d == QLatin1String("CUENTACONTABLEC") ? QStringLiteral("  TITULO = 0 ")
                                                                                          : QStringLiteral("  TIPOVISTA = 'PR' ");
}

// Returns one pair per requested code, in the caller's order and with repeats kept; a code without
// a row gets an empty description. An empty list returns early, as "IN ()" is not valid SQL.
std::vector<std::pair<QString, QString>> DescribeCategorias(DB_Dll& db, const QStringList& codigos)
{
    std::vector<std::pair<QString, QString>> r;
    if (codigos.isEmpty())
        return r;
    // Category codes are stored in their short code form (numbers
    // right-aligned in four characters), whatever form the caller has.
    QStringList claves;
    for (const QString& c : codigos)
        claves << DB_Dll::Comillas(Utilidades::FormateaCodigo(c, 4));
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT idcategoria, descripcion FROM v_ta_categoriaarticulo WHERE idcategoria IN (")
                          + claves.join(QLatin1Char(',')) + QLatin1Char(')'),
                      rs);
    QHash<QString, QString> desc;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        desc.insert(Utilidades::ValorCampoTexto(rs.value(0)).trimmed().toUpper(),
                    Utilidades::ValorCampoTexto(rs.value(1)).trimmed());
    db.CierraRecordset(rs);
    // The SQL rows come in no set order, so the result is rebuilt from `codigos`. Both sides are
    // compared trimmed, which cancels the padding of the stored code.
    for (const QString& c : codigos)
        r.emplace_back(c, desc.value(c.trimmed().toUpper()));
    return r;
}

// No value means the search returned no selection at all, whereas an empty selection gives an
// empty CategoriasElegidas. Callers can thus tell "leave as is" from "clear".
std::optional<CategoriasElegidas> EligeCategorias(Lib_ClsCons3& consulta, DB_Dll& db, const QString& marcadas)
{
    consulta.CampoDevuelto = QStringLiteral("IDCATEGORIA");
    consulta.Checks = true;
    QString tabla = QStringLiteral("V_TA_CATEGORIAarticulo");
    consulta.ConsultaSearch(tabla, nullptr, QString(), nullptr, nullptr, QString(), false, marcadas);
    if (!consulta.Valores)
        return std::nullopt;
    QStringList codigos;
    for (const QVariant& v : *consulta.Valores)
        codigos << Utilidades::FormateaCodigo(v.toString(), 4);
    CategoriasElegidas e;
    for (const auto& [codigo, descripcion] : DescribeCategorias(db, codigos)) {
        // Each description is followed by ", ", the last included; ResuelveCategorias builds its
        // comparison text the same way.
        e.texto += descripcion + QStringLiteral(", ");
        e.codigos << codigo;
    }
    return e;
}

// Resolves the typed, comma-separated categories against the current ones. It is all or nothing:
// the first piece that is unknown or ambiguous returns a message and drops the pieces already
// resolved.
CategoriasTecleadas ResuelveCategorias(DB_Dll& db, const QString& texto, const QStringList& actuales)
{
    // Every category, read once: a piece is matched here, never sent.
    struct Fila {
        QString codigo, descripcion;
    };
    std::vector<Fila> filas;
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT idcategoria, descripcion FROM v_ta_categoriaarticulo ORDER BY idcategoria"),
                      rs);
    // An unreadable table throws, since going on with no rows would report every typed category as
    // nonexistent.
    if (!rs.isOpen())
        throw std::runtime_error("no se pudo leer V_TA_CATEGORIAARTICULO");
    for (; !rs.EOF_(); rs.MoveNext())
        filas.push_back({Utilidades::ValorCampoTexto(rs.value(0)), Utilidades::ValorCampoTexto(rs.value(1)).trimmed()});
    db.CierraRecordset(rs);
    const auto descripcion = [&filas](const QString& codigo) {
        const QString c = Utilidades::FormateaCodigo(codigo.trimmed(), 4).trimmed();
        for (const Fila& f : filas)
            if (f.codigo.trimmed().compare(c, Qt::CaseInsensitive) == 0)
                return f.descripcion;
        return QString();
    };

    CategoriasTecleadas r;
    QString mostrado;
    // Rebuilds the text that the current codes would show. If it equals the box's text, nothing
    // was edited and the function leaves before splitting, which also protects descriptions that
    // contain a comma.
    for (const QString& c : actuales)
        if (!c.trimmed().isEmpty())
            mostrado += descripcion(c) + QStringLiteral(", ");
    // Trimming leaves the final comma: the current text is "A, B,", so "A, B" counts as a change
    // and is resolved again.
    if (texto.trimmed() == mostrado.trimmed())
        return r;
    r.cambia = true;
    for (QString pieza : texto.split(QLatin1Char(','))) {
        pieza = pieza.trimmed();
        if (pieza.isEmpty())
            continue;
        const Fila* hallada = nullptr;
        // A piece is tried as a code first and as a description only if no code matches, so a
        // category described as "12" cannot be reached by that text while a code 12 exists.
        const QString codigo = Utilidades::FormateaCodigo(pieza, 4).trimmed();
        for (const Fila& f : filas)
            if (f.codigo.trimmed().compare(codigo, Qt::CaseInsensitive) == 0)
                hallada = &f;
        if (!hallada) {
            int veces = 0;
            // Keeps the first row with that description but counts them all, because two
            // categories may share one and the choice must then be made by code.
            for (const Fila& f : filas)
                if (f.descripcion.compare(pieza, Qt::CaseInsensitive) == 0 && veces++ == 0)
                    hallada = &f;
            if (veces > 1)
                return {false, {}, QStringLiteral("Hay más de una categoría \"") + pieza
                                       + QStringLiteral("\": ingrese su código o elíjala con F5.")};
        }
        if (!hallada)
            return {false, {}, QStringLiteral("No existe la categoría \"") + pieza
                                   + QStringLiteral("\": ingrese un código o una descripción de la tabla de categorías, o elíjala con F5.")};
        const QString corto = Utilidades::FormateaCodigo(hallada->codigo.trimmed(), 4);
        // The same category typed twice, or once by code and once by description, is kept once.
        if (r.elegidas.codigos.contains(corto))
            continue;
        r.elegidas.codigos << corto;
        r.elegidas.texto += hallada->descripcion + QStringLiteral(", ");
    }
    return r;
}

// The fields whose typed code can be checked, each with its table, key column, code width and the
// words for its message. The last flag is the gender that CodigoInexistente needs. Built once, on
// first use.
const std::vector<TablaCodigo>& TablasDeCodigo()
{
    static const std::vector<TablaCodigo> k = [] {
        std::vector<TablaCodigo> v;
        const auto unidad = [&v](const char* campo) {
            v.push_back({QString::fromLatin1(campo), QStringLiteral("v_Ta_unidad"), QStringLiteral("IdUnidad"), 4,
                         QStringLiteral("la unidad de medida"), QStringLiteral("unidades"), true});
        };
        // All eight unit fields share one table and the key IdUnidad, whatever their own names
        // are.
        for (const char* campo : {"IdUnidad", "UD_CPRA", "UD_STOCK", "UD_TTE", "UMCB1", "UMCB2", "UMCB3", "UMCB4"})
            unidad(campo);
        v.push_back({QStringLiteral("IdRubro"), QStringLiteral("v_ta_rubros"), QStringLiteral("IdRubro"), 4,
                     QStringLiteral("el rubro"), QStringLiteral("rubros"), false});
        v.push_back({QStringLiteral("IdTipo"), QStringLiteral("V_ta_tipoarticulo"), QStringLiteral("IdTipo"), 4,
                     QStringLiteral("la marca"), QStringLiteral("marcas"), true});
        v.push_back({QStringLiteral("IdTarifaFlete"), QStringLiteral("V_TA_TARIFAFLETE"),
                     QStringLiteral("IdTarifaFlete"), 4, QStringLiteral("la tarifa de flete"),
                     QStringLiteral("tarifas de flete"), true});
        // Width 0 means the code is only trimmed, not formatted to a fixed width as the
        // four-character codes are.
        v.push_back({QStringLiteral("IdFamilia"), QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("IdFamilia"), 0,
                     QStringLiteral("la familia"), QStringLiteral("familias"), true});
        return v;
    }();
    return k;
}

// Fields outside the table, such as CuentaProveedor, give no value, so the caller must test the
// result before using it.
std::optional<TablaCodigo> TablaDeCodigo(const QString& dataField)
{
    const QString d = dataField.trimmed();
    for (const TablaCodigo& t : TablasDeCodigo())
        if (t.dataField.compare(d, Qt::CaseInsensitive) == 0)
            return t;
    return std::nullopt;
}

// The code is brought to its stored form before the search, so a number typed without padding
// still finds its row.
bool ExisteCodigo(DB_Dll& db, const TablaCodigo& t, const QString& codigo)
{
    const QString c = t.ancho > 0 ? Utilidades::FormateaCodigo(codigo.trimmed(), t.ancho) : codigo.trimmed();
    return db.ExisteEnTabla(t.tabla, c, t.clave, nullptr, 8, QString(), true);
}

// For IdTipo and "7" this gives: No existe la marca "7": ingrese un código de la tabla de marcas o
// elíjala con F5.
QString CodigoInexistente(const TablaCodigo& t, const QString& codigo)
{
    return QStringLiteral("No existe ") + t.nombre + QStringLiteral(" \"") + codigo.trimmed()
         + QStringLiteral("\": ingrese un código de la tabla de ") + t.deTabla
         + (t.femenino ? QStringLiteral(" o elíjala con F5.") : QStringLiteral(" o elíjalo con F5."));
}

// Applies the reporting rule of VerRelacion to a single field, without a query. A field with no
// label in EtiquetasArticulo, such as IdTarifaFlete, answers false because a refresh does not
// describe it.
bool RefrescoAvisaFalta(const QString& dataField, const PerfilArticulo& perfil, const QString& validaFamilia)
{
    const QString d = dataField.trimmed();
    const auto& e = EtiquetasArticulo();
    const bool descrita = std::any_of(e.begin(), e.end(), [&d](const Etiqueta& x) {
        return x.dataField.compare(d, Qt::CaseInsensitive) == 0;
    });
    return descrita && avisaFalta(perfil, d, validaFamilia);
}

// True just for a family code under the profile's flag with the setting at "NO", one of the cases
// where avisaFalta stays silent.
bool FaltaAdmitida(const QString& dataField, const PerfilArticulo& perfil, const QString& validaFamilia)
{
    return perfil.avisoSoloSinValidaFamilia && dataField.trimmed().compare(QLatin1String("IdFamilia"), Qt::CaseInsensitive) == 0
        && validaFamilia.trimmed().compare(QLatin1String("NO"), Qt::CaseInsensitive) == 0;
}

bool ExisteUnidad(DB_Dll& db, const QString& codigo)
{
    // The optional is dereferenced directly, so the IdUnidad entry must remain in TablasDeCodigo.
    return ExisteCodigo(db, *TablaDeCodigo(QStringLiteral("IdUnidad")), codigo);
}

QString UnidadInexistente(const QString& codigo)
{
    return CodigoInexistente(*TablaDeCodigo(QStringLiteral("IdUnidad")), codigo);
}

}  // namespace Relaciones
