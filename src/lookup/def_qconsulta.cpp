/*
 * Turns a table name into the columns a look-up needs, then asks the operator for a row. Define
 * tries exact names before general prefixes, ignoring case, with one overriding rule at the end.
 * QConsulta writes the definition back into its reference arguments, builds a select from it and
 * runs it on the shared service of ModGlobal::gConsulta(). After a search campoDevuelto has
 * changed meaning: it came in as a column name and goes out as the chosen key. The service's
 * CampoDevuelto and CmpsDevueltos have to be set before ConsultaSearch, and its results read after
 * it.
 */
#include "lookup/def_qconsulta.h"

#include <QFileInfo>
#include <QStringList>

#include "lookup/mascaras.h"

namespace Def_QConsulta {

namespace {
bool igualQconsulta(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool empieza(const QString& a, const char* p) { return a.startsWith(QLatin1String(p), Qt::CaseInsensitive); }
bool enLista(const QString& t, std::initializer_list<const char*> l)
{
    for (const char* n : l)
        if (igualQconsulta(t, QLatin1String(n)))
            return true;
    return false;
}
// Drops one final s of either case, to get a key name from a plural table name: "Bancos" gives
// "Banco", "Unidad" stays as it is.
QString sinS(QString s)
{
    if (s.endsWith(u's', Qt::CaseInsensitive))
        s.chop(1);
    return s;
}
}  // namespace

// Starts from the caller's texts, so a table that meets no rule returns them untouched. The first
// matching branch wins, so an exact name must stand above the prefix that also covers it:
// TA_USUARIOS would otherwise take the CODIGO key of the TA_ rule.
Definicion Define(const QString& tablaIn, const QString& descripcion, const QString& devuelto,
                       const QString& extra)
{
    Definicion d{tablaIn, descripcion, devuelto, extra};
    // Stays bound to the name asked for, so the tests below don't see a change made to d.tabla.
    const QString& t = tablaIn;
    // Replaces all three texts at once: a matching rule discards what the caller passed, and an
    // empty ext clears the caller's extra column too.
    auto pone = [&](const char* desc, const QString& key, const char* ext) {
        d.descripcion = QLatin1String(desc);
        d.devuelto = key;
        d.extra = QLatin1String(ext);
    };
    auto k = [](const char* s) { return QString::fromLatin1(s); };
    if (enLista(t, {"vt_proveedores", "vt_clientes"})) {
        pone("Razon_Social", k("Codigo"), "");
    } else if (enLista(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        // The one rule that reads another table than the one asked for.
        d.tabla = QStringLiteral("VT_TA_Cpte");
        pone("Descripcion", k("Codigo"), "");
    } else if (igualQconsulta(t, k("V_TA_PERCEPCION"))) {
        pone("DESCRIPCION", k("IDPERCEPCION"), "");
    } else if (igualQconsulta(t, k("V_TA_RETENCIONES"))) {
        pone("DESCRIPCION", k("IDRETENCION"), "");
    } else if (igualQconsulta(t, k("V_TA_UNIDADNEGOCIO"))) {
        pone("DESCRIPCION", k("CODIGO"), "");
    } else if (igualQconsulta(t, k("V_ta_PoliticaPrecios"))) {
        pone("Descripcion", k("codigo"), "");
    } else if (igualQconsulta(t, k("V_TA_CATEGORIAARTICULO"))) {
        pone("DESCRIPCION", k("idcategoria"), "");
    } else if (enLista(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                           "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                           "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO",
                           "V_TA_ORIGEN"})) {
        // The key is ID plus the name after the five characters of "V_TA_", without its final s:
        // V_TA_Rubros gives IDRubro. The three tables tested next don't follow that pattern and
        // get their key by hand.
        QString key = QStringLiteral("ID") + sinS(t.mid(5));
        if (igualQconsulta(t, k("V_TA_CPRA_VTA")))
            key = k("IDCOND_CPRA_VTA");
        else if (igualQconsulta(t, k("V_TA_TipoArticulo")))
            key = k("IDTIPO");
        else if (igualQconsulta(t, k("V_TA_Cajas")))
            key = k("IDCajas");
        pone(igualQconsulta(t, k("V_TA_Tecnicos")) ? "NOMBRE" : "DESCRIPCION", key, "");
    } else if (enLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                           "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                           "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas",
                           "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco",
                           "P_TA_EstadoCivil"})) {
        const QString resto = t.mid(5);
        // Same derivation after "P_TA_" or "P_MA_": P_TA_Grupos gives IDGrupo and P_MA_Empresas
        // gives IDEmpresa. P_TA_Areas keeps its s and gives IDAreas.
        pone(igualQconsulta(t, k("P_MA_Empresas")) ? "NombreEmpresa" : "Descripcion",
             QStringLiteral("ID") + (igualQconsulta(t, k("P_TA_Areas")) ? resto : sinS(resto)), "");
    } else if (igualQconsulta(t, k("P_SINDICATOS"))) {
        pone("Descripcion", k("IdSindicato"), "");
    } else if (igualQconsulta(t, k("P_TA_Funciones"))) {
        // The plural stays in this key: IDFunciones.
        pone("DESCRIPCION", QStringLiteral("ID") + t.mid(5), "");
    } else if (enLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // Here the prefix "TA_" has three characters, so TA_Rubros gives IDRubro. These names must
        // be caught before the general TA_ rule, which would give CODIGO.
        pone("DESCRIPCION", igualQconsulta(t, k("TA_TipoArticulo")) ? k("IDTIPO") : QStringLiteral("ID") + sinS(t.mid(3)), "");
    } else if (igualQconsulta(t, k("P_MA_Clientes"))) {
        pone("RAZON_SOCIAL", k("IDCLIENTE"), "");
    } else if (igualQconsulta(t, k("TA_Cpte"))) {
        pone("DESCRIPCION", k("CODIGO"), "DESCRIPCION");
    } else if (igualQconsulta(t, k("V_TA_VENDEDORES"))) {
        pone("NOMBRE", k("idvendedor"), "NOMBRE");
    } else if (igualQconsulta(t, k("V_TARMENO")) || igualQconsulta(t, k("TARMENO"))) {
        pone("DESCRIPCION", k("IDARTICULO"), "DESCRIPCION");
    } else if (igualQconsulta(t, k("V_MV_COTIZAR"))) {
        pone("COT_OBSERVACIONES", k("IDARTICULO"), "COT_OBSERVACIONES");
    } else if (igualQconsulta(t, k("MA_MODELOS"))) {
        pone("NOMBRE", k("NOMBRE"), "NOMBRE");
    } else if (igualQconsulta(t, k("MA_CHOFERES"))) {
        // The display text may hold several columns, since it goes into the select list as it
        // stands: "select APELLIDO, NOMBRES,CODIGO from MA_CHOFERES".
        pone("APELLIDO, NOMBRES", k("CODIGO"), "NOMBRES");
    } else if (igualQconsulta(t, k("MA_DESTINATARIOS"))) {
        pone("NOMBRE", k("CODIGO"), "NOMBRE");
    } else if (igualQconsulta(t, k("MA_VEHICULOS"))) {
        pone("PATENTE,TIPO_VEHICULO,MODELO,TIPO", k("PATENTE"), "MODELO");
    } else if (igualQconsulta(t, k("MV_EJERCICIOS"))) {
        pone("DESCRIPCION", k("PERIODO"), "DESCRIPCION");
    } else if (igualQconsulta(t, k("TA_USUARIOS"))) {
        pone("NOMBRE", k("NOMBRE"), "");
    } else if (empieza(t, "TA_")) {
        // General rule for the TA_ tables that no exact name above has taken.
        pone("DESCRIPCION", k("CODIGO"), "DESCRIPCION");
    } else if (empieza(t, "MA_PRO") || empieza(t, "MA_VEN") || empieza(t, "MA_TRA") || empieza(t, "MA_CON") ||
               empieza(t, "MA_AGE")) {
        // These longer prefixes must come before the plain MA_ rule, which would show Descripcion
        // instead of Razon_Social.
        pone("Razon_Social", k("Codigo"), "Razon_Social");
    } else if (empieza(t, "MA_CLI")) {
        pone("Razon_Social", k("Codigo"), "Codigo_sucursal");
    } else if (empieza(t, "MA_")) {
        pone("Descripcion", k("Codigo"), "Descripcion");
    } else if (empieza(t, "[MA_CA")) {
        // The bracket is part of the prefix: a name written without it falls under the MA_ rule
        // above.
        pone("nombre", k("Codigo"), "nombre");
    } else if (empieza(t, "MV_PRO")) {
        pone("ASUNTO", k("ID"), "ASUNTO");
    }
    // Stands outside the chain because the TA_ rule has already matched this name; its texts are
    // overwritten here.
    if (igualQconsulta(t, k("ta_codigospostales")))
        pone("LOCALIDAD", k("cp"), "LOCALIDAD");
    return d;
}

void QConsulta(QString& tabla, QString& campoDescripcion, QString& campoDevuelto, QString& valorExtra,
               bool aunSinMascaras, QString& where)
{
    const Definicion d = Define(tabla, campoDescripcion, campoDevuelto, valorExtra);
    tabla = d.tabla;
    campoDescripcion = d.descripcion;
    campoDevuelto = d.devuelto;
    valorExtra = d.extra;
    // A table without display or key columns gets the service's own default
    // statement instead of a broken one.
    const bool completa = !campoDescripcion.trimmed().isEmpty() && !campoDevuelto.trimmed().isEmpty();
    Lib_ClsCons3& s = ModGlobal::gConsulta();

    if (QFileInfo::exists(Mascaras::archivo(s.gRutaMascaraConsultas))) {
        // Define already gives Codigo as the key of both tables, so just the letter case changes,
        // in the statement and in CampoDevuelto alike.
        if (igualQconsulta(tabla, QStringLiteral("VT_CLIENTES")) || igualQconsulta(tabla, QStringLiteral("VT_PROVEEDORES")))
            campoDevuelto = QStringLiteral("CODIGO");
        // The where text is appended as it stands, so it has to bring its own keyword. For
        // vt_clientes the result is "select Razon_Social,CODIGO from vt_clientes " followed by
        // that text.
        const QString sentencia = completa ? QStringLiteral("select ") + campoDescripcion + u',' + campoDevuelto +
                                                 QStringLiteral(" from ") + tabla + u' ' + where
                                           : QString();
        // Needed before every search, because the service clears CampoDevuelto when a look-up
        // ends.
        s.CampoDevuelto = campoDevuelto;
        if (!valorExtra.isEmpty()) {
            // The collection is optional and may hold no list, so one is created before appending.
            if (!s.CmpsDevueltos)
                s.CmpsDevueltos = QStringList();
            s.CmpsDevueltos->append(valorExtra);
        }
        QString consulta = tabla, campoBusqueda;
        // The table name goes in as the query and the select as the optional statement. The
        // caller's where is passed by address and may come back changed.
        s.ConsultaSearch(consulta, &s.CmpsDevueltos, QString(), &campoBusqueda, &where, sentencia);
        // An empty value means that nothing was chosen; both outputs are then cleared so that the
        // column names in them aren't taken for data.
        if (!s.ValorDevuelto.toString().isEmpty()) {
            campoDevuelto = s.ValorDevuelto.toString();
            // The extra column was appended to the collection the service leaves empty after a
            // look-up, so its value is the first one.
            if (s.Valores && !s.Valores->isEmpty())
                valorExtra = s.Valores->first().toString();
        } else {
            campoDevuelto.clear();
            valorExtra.clear();
        }
    } else if (aunSinMascaras) {
        if (campoDescripcion.trimmed().isEmpty())
            campoDescripcion = QStringLiteral(" * ");
        // Without display or key columns the bare table name is passed, and the service makes the
        // statement.
        QString consulta = completa ? QStringLiteral("select ") + campoDescripcion + u',' + campoDevuelto +
                                          QStringLiteral(" from ") + tabla + u' ' + where
                                    : tabla;
        s.CampoDevuelto = campoDevuelto;
        QString campoBusqueda, w;
        // The where text is already inside the statement, so an empty one is passed here; no
        // further columns are asked for.
        s.ConsultaSearch(consulta, nullptr, QString(), &campoBusqueda, &w);
        const QString v = s.ValorDevuelto.toString();
        campoDevuelto = v.isEmpty() ? QString() : v;
    }
}

}  // namespace Def_QConsulta
