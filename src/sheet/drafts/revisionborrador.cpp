/*
 * Turns pending price drafts into one review row per item, kept in AUX_BORRADOR_PRECIOS under the
 * reviewing user's name, and supplies what a grid needs to show those rows. GeneraAuxiliarBorrador
 * must run first: it numbers the list groups as it meets them, and SentenciaGrilla relies on that
 * numbering, by position, to pair each title with its GRUPOLISTA column. ColumnasGrupo and
 * CodigoArticulo then read the filled grid back through the column titles that the statement
 * produced, so titles have to stay the same on both sides. Usuarios stands apart and decides whose
 * drafts a user may pick.
 */
#include "sheet/drafts/revisionborrador.h"

#include <QCoreApplication>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/buscaregistro.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "ui/dll_display.h"

namespace RevisionBorrador {

namespace {

QString qRevisionborrador(const QString& t) { return DB_Dll::Comillas(t); }

// Passes through the currency type before it is formatted, and the result goes into statements
// without quotes, so it must only be used for numeric columns.
QString numero(const QVariant& v) { return DB_Dll::FormaNumero(Utilidades::ValorACur(v).toDouble()); }

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The value of the last field called `nombre`: the item's columns follow
// the draft's in the joined row, and both carry DTO1 to DTO9.
QVariant ultimo(AdoRecordset& rs, const QString& nombre)
{
    // Walks backwards so that the later of two equal names wins. For DTO1 the draft's column comes
    // from the leading V_MA_PRECIOS_BORRADOR.* and the item's from v_tarmeno.dto1 after it, so
    // this returns the item's.
    for (int i = rs.fieldCount() - 1; i >= 0; --i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return Utilidades::ValorCampo(rs.value(i));
    return QString();
}

QVariant campo(AdoRecordset& rs, const char* nombre) { return Utilidades::ValorCampo(rs.value(QLatin1String(nombre))); }

// The first field called `nombre`, as stored: the draft's own column.
QVariant delBorrador(AdoRecordset& rs, const QString& nombre)
{
    // Returns the raw value, without ValorCampo, so that the caller can still tell a null from a
    // stored price. A name that is not in the row gives an invalid QVariant, which callers have to
    // treat like null.
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
            return rs.value(i);
    return QVariant();
}

// A price column as the draft has it, or, where the draft leaves it null
// (a column its save did not change), as the item holds it.
QVariant propio(AdoRecordset& rs, const QString& nombre)
{
    for (int i = 0; i < rs.fieldCount(); ++i)
        if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0) {
            const QVariant v = rs.value(i);
            // The null test must come before ValorCampo. With a draft DTO1 of null and an item
            // DTO1 of 10 the result is 10; with a draft DTO1 of 0 it stays 0, because a stored
            // zero is a value of the draft.
            return v.isNull() || !v.isValid() ? ultimo(rs, nombre) : Utilidades::ValorCampo(v);
        }
    return QString();
}
QVariant propio(AdoRecordset& rs, const char* nombre) { return propio(rs, QLatin1String(nombre)); }
QString textoRevisionborrador(AdoRecordset& rs, const char* nombre) { return campo(rs, nombre).toString(); }

// No value is dropped, so a position in the text matches the number of the discount or surcharge:
// nine discounts give eight separators even when some are zero.
QString une(const QList<QVariant>& valores)
{
    QStringList t;
    for (const QVariant& v : valores)
        t << Utilidades::ValorCampoTexto(v);
    return t.join(QStringLiteral(" + "));
}

// The column order matters: the draft's columns come first and the item's after them, which is
// what delBorrador and ultimo depend on. The inner join drops drafts whose item is not in
// V_TARMENO, while the left join keeps items without a type. The text ends inside the WHERE so
// that an author condition can be appended with AND. There is no ORDER BY, so the code that reads
// it must accept an item's drafts in any order.
const char* const kLecturaBorradores =
    "SELECT V_MA_PRECIOS_BORRADOR.*,v_tarmeno.dto1, v_tarmeno.dto2,v_tarmeno.dto3,v_tarmeno.dto4,v_tarmeno.dto5,"
    "v_tarmeno.dto6,v_tarmeno.dto7,v_tarmeno.dto8,v_tarmeno.dto9,v_tarmeno.rec1,v_tarmeno.rec2,v_tarmeno.rec3,v_tarmeno.costo,v_tarmeno.precio1,v_tarmeno.precio2,"
    "v_tarmeno.precio3,v_tarmeno.precio4,v_tarmeno.precio5,v_tarmeno.precio6,v_tarmeno.precio7,v_tarmeno.precio8,"
    "v_tarmeno.Descripcion,CodigoBarra,Presentacion,"
    "CodigoArtProveedor,V_TA_TIPOARTICULO.DESCRIPCION AS MARCA FROM V_MA_PRECIOS_BORRADOR inner join V_TARMENO ON "
    "V_MA_PRECIOS_BORRADOR.IDARTICULO = V_TARMENO.IDARTICULO LEFT JOIN V_TA_TIPOARTICULO ON V_TARMENO.IDTIPO = "
    "V_TA_TIPOARTICULO.IDTIPO WHERE TIPOLISTA <> 'M'";

}  // namespace

ListaUsuarios Usuarios(const QString& usuario)
{
    ListaUsuarios out;
    AdoRecordset rs;
    // A user without a record in TA_Usuarios stays a non-administrator, because the flag is only
    // read when the lookup succeeds.
    if (ModGlobal::BuscaRegistro(QStringLiteral("TA_Usuarios"), usuario, QStringLiteral("Nombre"), &rs, 8, QString(),
                                 true)) {
        QString adm = Utilidades::ValorCampo(rs.value(QStringLiteral("Administrador"))).toString();
        out.administrador = ModGlobal::TextoABool(adm, true);
    }
    // Closed here because the same recordset is opened again below for the list of authors.
    ModGlobal::gDB().CierraRecordset(rs);
    QString sql;
    if (out.administrador) {
        out.entradas << QStringLiteral("Todos");
        sql = QStringLiteral("SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE NOT USUARIO IS NULL GROUP BY USUARIO");
    } else {
        // Returns nothing when the user has no drafts, which leaves the list empty and the
        // selection at -1.
        sql = "SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE USUARIO = " + qRevisionborrador(usuario) + " GROUP BY USUARIO";
    }
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    int propia = -1;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString u = Utilidades::ValorCampo(rs.value(0)).toString();
        out.entradas << u;
        if (u.compare(usuario, Qt::CaseInsensitive) == 0)
            propia = int(out.entradas.size()) - 1;
    }
    ModGlobal::gDB().CierraRecordset(rs);
    out.seleccion = propia >= 0 ? propia : (out.entradas.isEmpty() ? -1 : 0);
    return out;
}

// Empties the user's review rows, then walks the drafts once: the first draft of an item inserts
// its row and each later one updates it. Group numbers are given in order of first appearance, so
// they can differ from one rebuild to the next and the returned titles belong only to the rows
// written in the same run.
Reconstruccion GeneraAuxiliarBorrador(const QString& autor, const QString& usuario)
{
    Reconstruccion r;
    QStringList todos{QString()};  // every group met, the table's and those left out
    // Chooses which PRECIOn column is compared, in the drafts and in the live lists alike: a
    // setting of "2" reads PRECIO2, and a blank one falls back to PRECIO1.
    QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    if (clase.isEmpty())
        clase = QStringLiteral("1");
    const QString precioClase = QStringLiteral("PRECIO") + clase;
    DB_Dll& db = ModGlobal::gDB();
    // Limited to the reviewing user, not the draft's author, so that reviews of other users in the
    // same table are left alone.
    db.EjecutaConsultaSQL("DELETE AUX_BORRADOR_PRECIOS WHERE USUARIO = " + qRevisionborrador(usuario));

    QString sql = QString::fromLatin1(kLecturaBorradores);
    if (autor.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) != 0)
        sql += " AND V_MA_PRECIOS_BORRADOR.USUARIO=" + qRevisionborrador(autor);
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(QStringLiteral("Generando Borrador"), false);
    const long total = rs.isOpen() ? rs.RecordCount() : 0;
    long pos = 0;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        ++pos;
        // Keeps the windows responsive during the walk. Other event handlers can therefore run
        // while this recordset is open and the review rows are half built.
        QCoreApplication::processEvents();
        bool cancelado = false;
        // Percentage of drafts read, not of items written: the third of 8 drafts gives 37.5. The
        // division is only reached with a row at hand.
        const QString avance = DB_Dll::FormaNumero(Utilidades::TextoACur(
            Utilidades::ValorCampoTexto(double(pos) * 100.0 / double(total))).toDouble()) + QStringLiteral(" %");
        cartel.CartelMostrar(cancelado, QVariant(QStringLiteral("Generando Borrador")), rs.value(0), QVariant(avance));

        const QString idArticulo = textoRevisionborrador(rs, "IDARTICULO");
        const QString idLista = textoRevisionborrador(rs, "IDLISTA");
        // The group is identified by code and name together, so one list code under two names
        // takes two group numbers.
        const QString grupo = idLista + QStringLiteral(" - ") + textoRevisionborrador(rs, "NOMBRE");
        int n = 0;
        // Starts at 1 because element 0 is the blank placeholder, which also lets n == 0 mean "not
        // found".
        for (int i = 1; i < todos.size() && n == 0; ++i)
            if (todos[i].compare(grupo, Qt::CaseInsensitive) == 0)
                n = i;
        const bool nuevo = n == 0;
        if (nuevo) {
            todos << grupo;
            n = int(todos.size()) - 1;
            if (n <= kGruposTabla)
                r.grupos << grupo;
            else
                r.omitidos << grupo;
        }
        const bool cabe = n <= kGruposTabla;
        const QString vivo = numero(db.DatosTabla(
            QStringLiteral("V_MA_PRECIOS"), idLista, precioClase, QStringLiteral("IDLISTA"), 8,
            " idlista = " + qRevisionborrador(idLista) + " and idarticulo = " + qRevisionborrador(idArticulo), true, false));
        // Identifies the review row, both for the existence check and for the update.
        const QString clave = " WHERE IDARTICULO = " + qRevisionborrador(idArticulo) + " AND USUARIO = " + qRevisionborrador(usuario);
        const bool base = igual(textoRevisionborrador(rs, "TIPOLISTA").trimmed(), "B");
        // The draft's price; where it carries none, the item's (its base
        // draft) or the list's as it stands.
        const QVariant propioClase = delBorrador(rs, precioClase);
        // A list draft without a price takes the live one, so with a live price of 120 both
        // columns hold 120 and the threshold filter sees a difference of 0. The null has to be
        // tested through delBorrador, since propio would already have replaced it with the item's
        // price.
        const QString nuevoPrecio = base || (propioClase.isValid() && !propioClase.isNull())
                                        ? numero(propio(rs, precioClase))
                                        : vivo;

        // Asked of the table for each draft, as the drafts of one item need not arrive together.
        AdoRecordset existe;
        db.AbrirRecordset("SELECT * FROM AUX_BORRADOR_PRECIOS" + clave, existe);
        const bool hay = existe.isOpen() && !existe.EOF_();
        db.CierraRecordset(existe);

        // The item's cost build-up: its base draft's where the item has one
        // (the item's where that draft leaves a column null), whichever
        // draft comes first; else the item's, the cost a list draft carries
        // (a new cost) in its place.  A list draft's class prices are the
        // list's, never the supplier's.
        const auto costeo = [&](const char* nombre) {
            // The names are matched exactly here, so COSTO must be passed in capitals for a list
            // draft's new cost to be taken.
            const QString n = QLatin1String(nombre);
            return base || n == QLatin1String("COSTO") ? propio(rs, n) : ultimo(rs, n);
        };
        // Runs parallel to valoresCosteo: the insert and the update pair the two lists by index,
        // so an entry added or moved in one needs the same change in the other.
        const QStringList columnasCosteo{QStringLiteral("COSTO"), QStringLiteral("PRECIO_PROVEEDOR"),
                                         QStringLiteral("DESCUENTOS"), QStringLiteral("RECARGOS"),
                                         QStringLiteral("PRECIO_FLETE"), QStringLiteral("PRECIO_SEGURO")};
        const QStringList valoresCosteo{
            numero(costeo("COSTO")), numero(costeo("PRECIO1")),
            qRevisionborrador(une({costeo("DTO1"), costeo("DTO2"), costeo("DTO3"), costeo("DTO4"), costeo("DTO5"),
                                   costeo("DTO6"), costeo("DTO7"), costeo("DTO8"), costeo("DTO9")})),
            qRevisionborrador(une({costeo("REC1"), costeo("REC2"), costeo("REC3")})), numero(costeo("PRECIO2")),
            numero(costeo("PRECIO3"))};

        if (!hay) {
            // Cut before quoting, since a cut afterwards could remove the closing quote.
            const QString descripcion = ultimo(rs, QStringLiteral("Descripcion")).toString().left(50);
            QStringList columnas{QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("EAN"),
                                 QStringLiteral("PRESENTACION"), QStringLiteral("CODIGOPROVEEDOR"),
                                 QStringLiteral("CODIGOARTPROVEEDOR"), QStringLiteral("MARCA"),
                                 QStringLiteral("USUARIO")};
            QStringList valores{qRevisionborrador(idArticulo),
                                qRevisionborrador(descripcion),
                                qRevisionborrador(textoRevisionborrador(rs, "CodigoBarra")),
                                qRevisionborrador(textoRevisionborrador(rs, "Presentacion")),
                                qRevisionborrador(textoRevisionborrador(rs, "IDARTICULOPROVEEDOR")),
                                qRevisionborrador(textoRevisionborrador(rs, "CodigoArtProveedor")),
                                qRevisionborrador(Utilidades::NormalizaTexto(ultimo(rs, QStringLiteral("MARCA")).toString())),
                                qRevisionborrador(usuario)};
            // When the item's first draft belongs to a group beyond the eighth, the row is still
            // created, with its descriptive and cost columns only; a later draft of a group that
            // fits fills in its prices.
            if (cabe) {
                const QString g = QString::number(n);
                columnas << "GRUPOLISTA" + g << "GRUPOLISTA" + g + "ANT" << "GRUPOLISTA" + g + "OFR"
                         << "GRUPOLISTA" + g + "FHOFR" << "PRECIOOFERTA9_" + g << "PRECIOOFERTA9ANT_" + g
                         << "PRECIOOFERTA10_" + g << "PRECIOOFERTA10ANT_" + g;
                valores << nuevoPrecio << vivo << QStringLiteral("0") << QStringLiteral("''") << QStringLiteral("0")
                        << numero(campo(rs, "PRECIO9")) << QStringLiteral("0") << numero(campo(rs, "PRECIO10"));
            }
            columnas << columnasCosteo;
            valores << valoresCosteo;
            db.EjecutaConsultaSQL("INSERT INTO AUX_BORRADOR_PRECIOS (" + columnas.join(QLatin1Char(','))
                                  + ") VALUES (" + valores.join(QLatin1Char(',')) + ")");
            // The notice is closed before the message opens. The walk then continues, and if the
            // row was not stored the item's next draft finds none and tries the insert again.
            const auto& errores = db.gCnn().Errors();
            if (!errores.empty()) {
                const QString descripcionError = errores.front().description;
                cartel.CartelCerrar();
                operador().msgBox(descripcionError, Msg::OkOnly, QString());
            }
        } else {
            QStringList pares;
            // An item with drafts in groups 1 and 2 gets GRUPOLISTA1 from the insert and
            // GRUPOLISTA2 from this update, which leaves the first pair untouched.
            if (cabe) {
                const QString g = QString::number(n);
                pares << "GRUPOLISTA" + g + " = " + nuevoPrecio << "GRUPOLISTA" + g + "ANT = " + vivo;
            }
            // the base draft's build-up over what a list draft left
            if (base)
                for (int i = 0; i < columnasCosteo.size(); ++i)
                    pares << columnasCosteo[i] + " = " + valoresCosteo[i];
            // A list draft of a group that does not fit leaves no pairs, and an UPDATE with an
            // empty SET would be invalid.
            if (!pares.isEmpty())
                db.EjecutaConsultaSQL("UPDATE AUX_BORRADOR_PRECIOS SET " + pares.join(QStringLiteral(", ")) + clave);
        }
    }
    db.CierraRecordset(rs);
    cartel.CartelCerrar();
    if (!r.omitidos.isEmpty())
        operador().msgBox("Hay borradores en mas de 8 grupos de listas; no se muestran: "
                              + r.omitidos.join(QStringLiteral(", ")),
                          int(Msg::OkOnly) | Msg::Information, QStringLiteral("Aviso al Operador"));
    return r;
}

QString SentenciaGrilla(TipoCodigo tipo, const QStringList& grupos, const QString& umbral, const QString& usuario)
{
    // These three names are also the titles CodigoArticulo searches for, so both places must
    // change together.
    const char* codigo = tipo == TipoCodigo::Interno ? "IDARTICULO" : tipo == TipoCodigo::EAN ? "EAN" : "CODIGOPROVEEDOR";
    QString s = QStringLiteral("SELECT ") + QLatin1String(codigo)
        + QStringLiteral(",DESCRIPCION,PRESENTACION,MARCA,CODIGOARTPROVEEDOR,PRECIO_PROVEEDOR,DESCUENTOS,RECARGOS,"
                         "PRECIO_FLETE,PRECIO_SEGURO,COSTO");
    const QString orden = QStringLiteral(" [") + QLatin1String(codigo) + QStringLiteral("] ASC");
    // The index is the number of the GRUPOLISTA column, so blank entries are skipped but must not
    // be removed from the list: dropping element 0 would put every title over its neighbour's
    // prices.
    for (int n = 0; n < grupos.size(); ++n) {
        const QString& t = grupos[n];
        if (t.trimmed().isEmpty())
            continue;
        // the title without the blanks of a padded list code: the grid and
        // its column chooser name the column trimmed
        const QString nuevo = ",GRUPOLISTA" + QString::number(n) + " AS [" + t.trimmed() + "] ";
        if (!s.contains(nuevo, Qt::CaseInsensitive))
            s += nuevo;
        // ColumnasGrupo builds this title again with the same expression; a change here alone
        // would leave the previous-price columns unrecognised there.
        const QString ant = ",GRUPOLISTA" + QString::number(n) + "ANT AS [ANT_"
            + Utilidades::AlineaIzquierda(t, 4).trimmed() + "] ";
        if (!s.contains(ant, Qt::CaseInsensitive))
            s += ant;
    }
    QString filtro;
    const double v = Utilidades::TextoACur(umbral).toDouble();
    // A threshold of zero or less adds no filter, so unchanged items are listed too.
    if (v > 0) {
        const QString vt = DB_Dll::FormaNumero(v);
        // The outer parenthesis holds the whole OR chain; without it, AND would bind first and
        // rows of other users could pass. With a threshold of 5, an item going from 100 to 110 in
        // one group is shown, and one going from 100 to 103 only if another group differs by more
        // than 5.
        filtro = " and ((ABS(GrupoLista1-GrupoLista1Ant) > " + vt + ")";
        for (int n = 2; n <= kGruposTabla; ++n) {
            const QString g = QString::number(n);
            filtro += " OR (ABS(GrupoLista" + g + "-GrupoLista" + g + "Ant) > " + vt + " AND ABS(GrupoLista" + g
                + "-GrupoLista" + g + "Ant)  <> 0)";
        }
        filtro += QLatin1Char(')');
    }
    return s + " FROM AUX_BORRADOR_PRECIOS WHERE USUARIO = " + qRevisionborrador(usuario) + filtro + "  ORDER BY " + orden;
}

QString CodigoArticulo(TipoCodigo tipo, const FlexGrid& grilla, int fila)
{
    QStringList titulos;
    for (int c = 0; c < grilla.Cols(); ++c)
        titulos << grilla.TextMatrix(0, c);
    const char* titulo = tipo == TipoCodigo::Interno ? "IDARTICULO" : tipo == TipoCodigo::EAN ? "EAN" : "CODIGOPROVEEDOR";
    const int col = ModGlobal::ColumnaGrilla(titulos, QLatin1String(titulo));
    // Row 0 holds the titles, so it is refused like a row past the end; callers must be ready for
    // the exception in both cases, not just for a missing column.
    if (col < 0 || fila < 1 || fila >= grilla.Rows())
        throw std::out_of_range("La columna del código no está en la grilla");
    const QString celda = grilla.TextMatrix(fila, col);
    if (tipo == TipoCodigo::Interno)
        return celda;
    // Returns before the lookup, so an item without a barcode or supplier code is never searched
    // for by a blank key.
    if (celda.trimmed().isEmpty())
        return QString();
    // Barcodes are resolved against the items, supplier codes against the price lists, where the
    // supplier's code for an item is kept.
    const bool ean = tipo == TipoCodigo::EAN;
    return ModGlobal::gDB()
        .DatosTabla(ean ? QStringLiteral("V_TARMENO") : QStringLiteral("V_MA_PRECIOS"), celda,
                    QStringLiteral("IDARTICULO"), ean ? QStringLiteral("CODIGOBARRA") : QStringLiteral("IDARTICULOPROVEEDOR"),
                    8, QString(), true, false)
        .toString();
}

std::vector<int> ColumnasGrupo(const FlexGrid& grilla, const QStringList& grupos)
{
    QStringList titulos;
    for (const QString& t : grupos)
        if (!t.trimmed().isEmpty())
            titulos << t.trimmed() << "ANT_" + Utilidades::AlineaIzquierda(t, 4).trimmed();
    std::vector<int> r;
    // Starting at 1 loses no group, because SentenciaGrilla places the code column ahead of them.
    // Titles are compared trimmed and without regard to case.
    for (int c = 1; c < grilla.Cols(); ++c)
        if (titulos.contains(grilla.TextMatrix(0, c).trimmed(), Qt::CaseInsensitive))
            r.push_back(c);
    return r;
}

}  // namespace RevisionBorrador
