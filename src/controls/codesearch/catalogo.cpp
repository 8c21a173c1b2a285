/*
 * Turns the table name a field's host gives into what a search needs, and writes the SQL text of
 * that search. prepara picks the description and code columns from the name, then settles the real
 * table and an extra condition; sentenciaBusqueda joins these with the typed text, which
 * patronBusqueda has made into a LIKE pattern. tablaTelefonos supplies a derived table for the one
 * name that has to wait for an account. Nothing here runs a statement or keeps state: columns from
 * an earlier call survive only through the `previa` argument.
 */
#include "controls/codesearch/catalogo.h"

#include <QStringList>

#include "data/db_dll.h"
#include "platform/vbconv.h"

namespace CatalogoBusqueda {

namespace {

bool igualCatalogo(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

bool enLista(const QString& a, std::initializer_list<const char*> l)
{
    for (const char* s : l)
        if (igualCatalogo(a, s))
            return true;
    return false;
}

// "ID" + `resto` without one final "s"/"S".
QString idSinPlural(const QString& resto, bool quitarS = true)
{
    // "Rubros" gives "IDRubro" and "Deposito" gives "IDDeposito". Names whose column keeps its
    // final "s" pass `quitarS` as false.
    QString r = resto;
    if (quitarS && r.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        r.chop(1);
    return QStringLiteral("ID") + r;
}

// The rest of `nombre` after the first occurrence of `prefijo` (any case).
QString restoTras(const QString& nombre, const char* prefijo)
{
    // "V_TA_Origen" without "V_TA_" leaves "Origen"; a name lacking the prefix comes back whole.
    const int i = nombre.indexOf(QLatin1String(prefijo), 0, Qt::CaseInsensitive);
    return i < 0 ? nombre : nombre.mid(i + int(qstrlen(prefijo)));
}

void columnas(Preparacion& p, const QString& desc, const QString& cod)
{
    // The flag is raised together with the two names, so a caller can tell columns chosen in this
    // call from ones carried over from the previous one.
    p.campoDescripcion = desc;
    p.campoCodigo = cod;
    p.columnasElegidas = true;
}

// Keeps telephones that hold no letters and at least six digits. The digits are counted as the
// length lost when all ten are deleted: "4555-1234" has 9 characters, 1 remains, so it has 8
// digits and passes.
const char* const kTelefono =
    "TELEFONO IS NOT NULL AND TELEFONO NOT LIKE '%[a-zA-Z]%' AND "
    "(LEN(TELEFONO) - LEN(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE("
    "REPLACE(TELEFONO,'0',''),'1',''),'2',''),'3',''),'4',''),'5',''),'6',''),'7',''),'8',''),'9',''))) >= 6";

}  // namespace

// Builds a derived table joining the telephones of all customers with those on the vouchers of
// `cuenta`; UNION drops repeated rows. Both halves name their columns CODIGO and TELEFONO, the
// ones prepara chooses for VT_CLIENTES_TEL.
QString tablaTelefonos(const QString& cuenta)
{
    // Inside each WHERE, TELEFONO is the stored column and not the joined text of the same name,
    // so letters in a customer's name do not exclude the row. In that joined text a blank name
    // becomes NULL, which takes the " - " away with it and leaves the telephone alone.
    const QString cond = QLatin1String(kTelefono);
    return QStringLiteral("(SELECT CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(RAZON_SOCIAL)), ''), '')) AS TELEFONO "
                          "FROM VT_CLIENTES WHERE ")
        + cond
        + QStringLiteral(" UNION SELECT DISTINCT IDCOMPROBANTE AS CODIGO, (TELEFONO + ISNULL(' - ' + NULLIF(LTRIM(RTRIM(NOMBRE)), ''), '')) "
                         "AS TELEFONO FROM V_MV_CPTE WHERE CUENTA = ")
        + DB_Dll::Comillas(cuenta) + QStringLiteral(" AND ") + cond + QStringLiteral(") AS X");
}

// Works in two steps: the name given chooses the columns, then the resulting table chooses the
// condition and may replace the table, the columns or the refusal of the first step. Exact names
// are tested before the general "TA_", "MA_" and "MV_" prefixes; a new name with columns of its
// own must go above its prefix or it will get the general ones.
Preparacion prepara(const QString& arg, bool deshabArticulos, bool deshabTodos,
                    const Preparacion& previa)
{
    Preparacion p;
    // A name that chooses no columns keeps those of the previous call, with `columnasElegidas`
    // left as it was.
    p.campoDescripcion = previa.campoDescripcion;
    p.campoCodigo = previa.campoCodigo;
    if (deshabTodos)
        return p;
    p.disponible = true;
    p.tabla = arg.trimmed();
    QString nombre = arg;

    // Column choice by name.
    if (enLista(nombre, {"vt_clientes", "vt_proveedores"})) {
        columnas(p, QStringLiteral("Razon_Social"), QStringLiteral("Codigo"));
    } else if (igualCatalogo(nombre, "VT_CLIENTES_TEL")) {
        columnas(p, QStringLiteral("TELEFONO"), QStringLiteral("CODIGO"));
        p.tabla = QString();   // the derived table needs the account: the box builds it
    } else if (enLista(nombre, {"V_TA_Cpte", "TA_COMPROBANTES"})) {
        columnas(p, QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
    } else if (igualCatalogo(nombre, "V_TA_PERCEPCION")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDPERCEPCION"));
    } else if (igualCatalogo(nombre, "V_TA_RETENCIONES")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDRETENCION"));
    } else if (igualCatalogo(nombre, "V_TA_UNIDADNEGOCIO")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "V_ta_PoliticaPrecios")) {
        columnas(p, QStringLiteral("Descripcion"), QStringLiteral("codigo"));
    } else if (igualCatalogo(nombre, "V_TA_CATEGORIAARTICULO")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("idcategoria"));
    } else if (enLista(nombre, {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA",
                                "V_TA_MotivoStock", "V_TA_Rubros", "V_TA_TipoArticulo", "V_TA_Unidad",
                                "V_TA_Tareas", "V_TA_Tecnicos", "V_TA_Deposito", "V_TA_MotivoCpra",
                                "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"})) {
        // The code column is derived from the name: "V_TA_Rubros" gives "IDRubro" and
        // "V_TA_MotivoVta" gives "IDMotivoVta". The three names below do not follow that pattern
        // and have their column written out; "V_TA_Cajas", for one, would otherwise give "IDCaja".
        QString cod = idSinPlural(restoTras(nombre, "V_TA_"));
        if (igualCatalogo(nombre, "V_TA_CPRA_VTA"))
            cod = QStringLiteral("IDCOND_CPRA_VTA");
        else if (igualCatalogo(nombre, "V_TA_TipoArticulo"))
            cod = QStringLiteral("IDTIPO");
        else if (igualCatalogo(nombre, "V_TA_Cajas"))
            cod = QStringLiteral("IDCajas");
        columnas(p, igualCatalogo(nombre, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"),
                 cod);
    } else if (enLista(nombre, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs",
                                "P_TA_IDIOMAS", "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos",
                                "P_TA_MotivoEgreso", "P_TA_ObraSocial", "P_TA_ZONARESIDENCIA", "P_MA_Empresas",
                                "P_TA_FormasDePago", "P_TA_CentroMedico", "P_TA_Categorizacion",
                                "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"})) {
        // Both prefixes, "P_TA_" and "P_MA_", are five characters long, so one cut serves:
        // "P_MA_Empresas" gives "IDEmpresa", while "P_TA_Areas" keeps its "s" and gives "IDAreas".
        columnas(p, igualCatalogo(nombre, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
                 idSinPlural(nombre.mid(5), !igualCatalogo(nombre, "P_TA_Areas")));
    } else if (igualCatalogo(nombre, "P_SINDICATOS")) {
        columnas(p, QStringLiteral("Descripcion"), QStringLiteral("IdSindicato"));
    } else if (igualCatalogo(nombre, "P_TA_Funciones")) {
        // Like the areas, this one keeps its final "s": "IDFunciones".
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("ID") + nombre.mid(5));
    } else if (enLista(nombre, {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"})) {
        // These must be caught before the general "TA_" branch further down, which would give them
        // CODIGO; here "TA_Deposito" gets "IDDeposito".
        columnas(p, QStringLiteral("DESCRIPCION"),
                 igualCatalogo(nombre, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : idSinPlural(restoTras(nombre, "TA_")));
    } else if (igualCatalogo(nombre, "P_MA_Clientes")) {
        columnas(p, QStringLiteral("RAZON_SOCIAL"), QStringLiteral("IDCLIENTE"));
    } else if (igualCatalogo(nombre, "TA_Cpte")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "V_MA_MANTENIMIENTOS")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "V_TA_VENDEDORES")) {
        columnas(p, QStringLiteral("NOMBRE"), QStringLiteral("idvendedor"));
    } else if (igualCatalogo(nombre, "V_TARMENO")) {
        // Leaves at once, because the second step sets `disponible` to true for V_TARMENO and
        // would undo the refusal.
        if (deshabArticulos) {
            p.disponible = false;
            return p;
        }
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
    } else if (igualCatalogo(nombre, "VT_TARMENO")) {
        // The item view searches as the item table does.
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
    } else if (igualCatalogo(nombre, "V_MV_COTIZAR")) {
        columnas(p, QStringLiteral("COT_OBSERVACIONES"), QStringLiteral("IDARTICULO"));
    } else if (igualCatalogo(nombre, "TARMENO")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDARTICULO"));
    } else if (igualCatalogo(nombre, "MA_MODELOS")) {
        // The name is both description and code; sentenciaBusqueda has a statement of one column
        // for this table.
        columnas(p, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (igualCatalogo(nombre, "MA_CHOFERES")) {
        columnas(p, QStringLiteral("APELLIDO"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "MA_DESTINATARIOS")) {
        columnas(p, QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "MA_VEHICULOS")) {
        // Vehicles are found and shown by their plate.
        columnas(p, QStringLiteral("PATENTE"), QStringLiteral("PATENTE"));
    } else if (igualCatalogo(nombre, "MV_EJERCICIOS")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("PERIODO"));
    } else if (igualCatalogo(nombre, "TA_USUARIOS")) {
        columnas(p, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"));
    } else if (nombre.left(3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0
               || nombre.mid(4, 3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0) {
        // The second test finds "TA_" after a prefix of four characters, as in "FIS_TA_X". Only
        // "FIS_" is cut off, so that name searches TA_X.
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        if (nombre.startsWith(QLatin1String("FIS_"), Qt::CaseInsensitive)) {
            nombre = nombre.mid(4);
            p.tabla = p.tabla.mid(4);
        }
        // Searched in the table TA_COMPROBANTES, also when it came with "FIS_" in front.
        if (igualCatalogo(nombre, "TA_COMPROBANTES_1")) {
            nombre = QStringLiteral("TA_COMPROBANTES");
            p.tabla = nombre;
        }
    } else if (nombre.startsWith(QLatin1String("MA_"), Qt::CaseInsensitive)) {
        // Six characters are enough to tell the tables that use Razon_Social. MA_CUENTAS gives
        // "MA_CUE" and takes Descripcion; MA_CONTACTOS matches "MA_CON", but the second step
        // replaces its columns.
        const QString seis = nombre.left(6);
        const bool razon = enLista(seis, {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE", "MA_CLI"});
        columnas(p, razon ? QStringLiteral("Razon_Social") : QStringLiteral("Descripcion"), QStringLiteral("Codigo"));
    } else if (nombre.startsWith(QLatin1String("[MA"), Qt::CaseInsensitive)) {
        // Only the "[MA_CA..." names have known columns; the others are refused.
        if (igualCatalogo(nombre.left(6), "[MA_CA"))
            columnas(p, QStringLiteral("nombre"), QStringLiteral("Codigo"));
        else
            p.disponible = false;
    } else if (nombre.startsWith(QLatin1String("MV_"), Qt::CaseInsensitive)) {
        // Of the names that reach this prefix, those beginning "MV_PRO" are accepted and the
        // others refused; MV_EJERCICIOS was already taken above.
        if (igualCatalogo(nombre.left(6), "MV_PRO"))
            columnas(p, QStringLiteral("ASUNTO"), QStringLiteral("ID"));
        else
            p.disponible = false;
    } else if (enLista(nombre, {"SERIE", "MPAGO"})) {
        // Both names read the same table, so the name given is replaced by the real one.
        columnas(p, QStringLiteral("Descripcion"), QStringLiteral("CodigoOpcional"));
        p.tabla = QStringLiteral("VT_MP_PAGOS");
    } else if (igualCatalogo(nombre, "TC")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
        p.tabla = QStringLiteral("TA_COMPROBANTES");
    } else if (igualCatalogo(nombre, "V_TA_MOTIVOS")) {
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    } else if (igualCatalogo(nombre, "FECHA")) {
        // Date mode reads no table, so no columns are chosen and `columnasElegidas` is not raised.
        p.calendario = true;
    } else {
        // An unknown name is refused here, though the second step can still accept it, as it does
        // for V_TA_FAMILIAS.
        p.disponible = false;
    }

    // Conditions by the resulting table.
    const QString& t = p.tabla;
    // `t` refers to `p.tabla` itself and changes with it, so a branch that replaces the table must
    // not read `t` afterwards expecting the old name. Each condition starts with "and" because
    // sentenciaBusqueda appends it straight after the parenthesised search test.
    if (igualCatalogo(t, "MA_CUENTAS_CAJAYBANCO")) {
        p.tabla = QStringLiteral("MA_CUENTAS");
        p.condicion = QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        p.disponible = true;
    } else if (igualCatalogo(t, "MA_CUENTAS")) {
        p.condicion = QStringLiteral(" and Dada_De_Baja = 0 ");
        p.disponible = true;
    } else if (igualCatalogo(t, "MA_CUENTAS/SOLOIMPUTABLES")) {
        // The part after the slash only selects this condition and belongs to no table name, so
        // the plain table is put back before the statement is built.
        p.tabla = QStringLiteral("MA_CUENTAS");
        p.condicion = QStringLiteral(" and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR "
                                     "MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ");
        p.disponible = true;
    } else if (enLista(t, {"VT_PROVEEDORES", "VT_CLIENTES"})) {
        // The fixed condition goes in here; the flag leaves it to the box to add the seller's own
        // filter. VT_CLIENTES_TEL does not get this far with a name, its table being empty until
        // the box builds it.
        p.condicion = QStringLiteral("and Dada_De_Baja = 0");
        p.filtroVendedor = true;
    } else if (enLista(t, {"V_TARMENO", "VT_TARMENO"})) {
        p.condicion = QStringLiteral("and SUSPENDIDO = 0");
        p.disponible = true;
    } else if (igualCatalogo(t, "MA_CONTACTOS")) {
        // Replaces the Razon_Social and Codigo that the "MA_CON" test gave in the first step.
        columnas(p, QStringLiteral("Nombre_y_Apellido"), QStringLiteral("IdContacto"));
        p.disponible = true;
    } else if (igualCatalogo(t, "V_TA_FAMILIAS")) {
        // No branch of the first step knows this name, so its columns and its acceptance both come
        // from here.
        columnas(p, QStringLiteral("DESCRIPCION"), QStringLiteral("IDFAMILIA"));
        p.tabla = arg;
        p.disponible = true;
    }
    return p;
}

// Gives the task code for adding a row to `tabla`, or an empty text when the table is not among
// those listed. `largo` may be null; otherwise it receives the code length, 4 unless the table has
// its own, and it is set even when nothing matches.
QString tareaAlta(const QString& tabla, int* largo)
{
    if (largo)
        *largo = 4;
    if (enLista(tabla, {"TA_ESTADOS", "TA_CCOSTO", "TA_CLASIFICACIONES", "TA_TIPOVEHICULO", "TA_MARCAVEHICULO",
                        "TA_PAISES", "TA_TIPICOS", "TA_TIPODOCUMENTO", "V_TA_Bancos", "V_Ta_Cajas",
                        "V_TA_Categoria", "V_TA_Cpra_Vta", "V_TA_DEPOSITO", "V_TA_DESTINO", "V_TA_MotivoCpra",
                        "V_TA_MotivoStock", "V_TA_MotivoVta", "V_TA_Origen", "V_TA_Rubros", "V_TA_STATUS",
                        "V_TA_Tecnicos", "V_TA_TIPOACEITES", "V_TA_TipoArticulo", "V_TA_Unidad",
                        "V_TA_UnidadNegocio"}))
        return QStringLiteral("D010301");
    if (igualCatalogo(tabla, "V_MA_MANTENIMIENTOS")) {
        if (largo)
            *largo = 25;
        return QStringLiteral("D010180");
    }
    if (igualCatalogo(tabla, "V_TA_VENDEDORES"))
        return QStringLiteral("D010160");
    return QString();
}

// Makes the typed text a LIKE pattern. The characters LIKE treats as special are put in brackets
// to stand for themselves, and a space becomes "%", so words match in the order typed with
// anything between them: "a b_c" becomes "a%b[_]c".
QString patronBusqueda(const QString& buscar)
{
    QString r;
    r.reserve(buscar.size() + 8);
    for (QChar c : buscar) {
        if (c == QLatin1Char('[') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('[') + c + QLatin1Char(']');
        else if (c == QLatin1Char(' '))
            r += QLatin1Char('%');
        else
            r += c;
    }
    return r;
}

QString sentenciaBusqueda(const QString& tabla, const QString& desc, const QString& cod, const QString& condicion,
                          const QString& idLista, const QString& buscar)
{
    // The outer "%" signs are added after the typed ones were bracketed, so these two keep their
    // wildcard meaning and the text is found anywhere in the column.
    const QString patron = DB_Dll::Comillas(QLatin1Char('%') + patronBusqueda(buscar) + QLatin1Char('%'));
    // A price list takes precedence over `tabla`, `desc` and `cod`: the search then reads the
    // items, and the inner join keeps those priced in that list. The list code is padded to four
    // places, so "2" is compared as "   2". The parentheses round the two LIKE tests make
    // `condicion` apply to both.
    if (!idLista.trimmed().isEmpty())
        return QStringLiteral("select top 100 DESCRIPCION, v_tarmeno.IDarticulo from v_tarmeno inner join v_ma_precios "
                              "on v_tarmeno.idarticulo = v_ma_precios.idarticulo and idlista = ")
            + DB_Dll::Comillas(FmtLeerCodigo(idLista, 4)) + QStringLiteral("   where (v_tarmeno.idarticulo like ")
            + patron + QStringLiteral(" or Descripcion like ") + patron + QStringLiteral(")  ") + condicion
            + QStringLiteral(" order by DESCRIPCION ");
    // Returns one column, so whoever reads the rows must not expect a separate code. GROUP BY
    // lists a repeated name once, and `condicion` takes no part.
    if (tabla.compare(QLatin1String("MA_MODELOS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("select top 100 NOMBRE from MA_MODELOS where NOMBRE like ") + patron
            + QStringLiteral("  GROUP BY NOMBRE ");
    // Table and columns go in as SQL text, which is why `tabla` can also be the derived table of
    // tablaTelefonos. Ordering by the description makes the 100 rows the first ones
    // alphabetically.
    return QStringLiteral("select top 100 ") + desc + QLatin1Char(',') + cod + QStringLiteral(" from ") + tabla
        + QStringLiteral(" where (") + desc + QStringLiteral(" like ") + patron + QStringLiteral(" or ") + cod
        + QStringLiteral(" like ") + patron + QStringLiteral(" )  ") + condicion + QStringLiteral(" order by ") + desc;
}

// Right-aligns a numeric code with spaces to `largo` places: with 4, "12" becomes "  12" and
// "12345" is cut to "1234". A code that is not numeric is only trimmed, whatever its length.
QString FmtLeerCodigo(const QString& codigo, int largo)
{
    // Without a positive `largo` the width is the code's own length counted before trimming, so "
    // 7 " becomes "  7".
    const int ancho = largo > 0 ? largo : int(codigo.size());
    const QString t = codigo.trimmed();
    if (!Vb::IsNumeric(codigo))
        return t;
    if (t.size() >= ancho)
        return t.left(ancho);
    return QString(ancho - t.size(), QLatin1Char(' ')) + t;
}

}  // namespace CatalogoBusqueda
