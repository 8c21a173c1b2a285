/*
 * Tells which columns form a table's key and which columns a table has. ObtieneClavesTabla works
 * from the name alone: first the fixed entries, then the look-up tables whose key is derived from
 * their name, then rules on the first letters. The first match wins, and an empty list means that
 * no key is known. VerificaCampos asks the database instead, and passes its failures to
 * TratamientoError, whose answer decides whether a step is repeated, skipped or given up.
 */
#include "replication/claves.h"

#include <QHash>

#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "replication/familias.h"

namespace ModGruposEmp {

namespace {

// Key columns are split at "|" and not at blanks because a column name may hold a blank itself, as
// [NUMERO ASIENTO] does. Table names are split at blanks, so none of them may contain one.
struct Fija {
    const char* tablas;   // one or more names, separated by blanks
    const char* claves;   // key columns, separated by "|"
};

// The fixed entries, keys as spelled.
const Fija kFijas[] = {
    {"AC_VENTASDIARIA AC_VENTASMES", "UNEGOCIO|FECHA|IDARTICULO"},
    {"C_MV_CPTE", "TC|IDCOMPROBANTE|CUENTA"},
    {"C_MV_CPTEINSUMOS", "TC|IDCOMPROBANTE|CUENTA|IDARTICULO|CANTIDAD"},
    {"C_MV_CPTETAREAS", "TC|IDCOMPROBANTE|CUENTA|IDTAREA|HORAS"},
    {"C_MV_CPTE_OBSERV", "TC|IDCOMPROBANTE|CUENTA|TIPO_OBS|SECUENCIA"},
    {"MA_CALENDARIO", "FECHA"},
    {"MA_CASH_CONTROL MA_CASH_CTAS_PRINCIPALES MA_CASH-DETALLE MA_CASH_PROYECTADO", "ID"},
    {"MA_CASH-GRUPO", "CODIGO_CASH"},
    {"MA_CHOFERES", "CODIGO|NOMBRES"},
    {"MA_ClavePIN", "CUENTA|MOTIVO|FECHASOLICITUD"},
    {"MA_CONTACTOS", "IDCONTACTO"},
    {"MA_CONTACTOS_CUENTAS", "IDCONTACTO|CUENTA"},
    {"MA_CUENTAS", "codigo"},
    {"MA_CUENTASCCOSTO", "CODIGO|CCOSTO"},
    {"MA_CUENTASCCOSTO_UNEG", "CODIGO|CCOSTO|UNEGOCIO"},
    {"MA_CUENTASSUC", "CODIGO|SUCURSAL"},
    {"MA_CUENTAS_AUTOCPTES", "CUENTA|SUCURSALCUENTA"},
    {"MA_CUENTAS_CCDIST", "ID"},
    {"MA_CUENTAS_SALDOS", "CUENTA|IDVENDEDOR"},
    {"MA_CUENTAS_USUARIOS", "GrupoUser|Cuenta"},
    {"MA_DESTINATARIOS", "CODIGO|NOMBRE"},
    {"MA_MODELOS", "TIPO_REG|NOMBRE|SECUENCIA"},
    {"MA_SUBDIARIOSCOMPROBANTES", "SUBDIARIO|TC"},
    {"MA_VEHICULOS", "PATENTE|MODELO"},
    {"MV_APLICACION", "CUENTA|TC|SUCURSAL|NUMERO|LETRA|TCO_ORIGEN|IDCOMPROBANTE_ORIGEN|IDCOMPROBANTE_PRINT"},
    {"MV_ASIENTOS", "CUENTA|SECUENCIA|TC|SUCURSAL|NUMERO|LETRA|[NUMERO ASIENTO]|MES_OPERATIVO"},
    {"MV_ASIENTOSCCOSTO", "PERIODO|MES_OPERATIVO|[NUMERO ASIENTO]|CUENTA|SECUENCIA|CCOSTO|TIPO_REG"},
    {"MV_EJERCICIOS", "PERIODO"},
    {"P_MA_Clientes", "IDCLIENTE"},
    {"P_MA_FAMILIAR", "IDEMPRESA|LEGAJO|APELLIDO|NOMBRE"},
    {"P_MA_LEGAJOS", "IDEMPRESA|LEGAJO"},
    {"P_MV_CTROLHORARIOS", "IDEMPRESA|LEGAJO|FECHAOPERATIVA"},
    {"P_MV_LIQUIDACIONES", "EMPRESA|NRO_LiQ|LEGAJO|PRIORIDAD|CONCEPTO"},
    {"P_MV_LIQUIDACIONESCAB", "EMPRESA|NRO_LiQ|LEGAJO"},
    {"P_SINDICATOS", "IdSindicato"},
    {"s_ta_equiv", "IDARTICULO|IDUNIDAD|IDUNIDAD_EQUIV"},
    {"TARMENO", "IDARTICULO|DESCRIPCION"},
    {"ta_cai", "cuenta|cai|vencimiento|tc|Sucursal|Letra"},
    {"ta_configuracion", "Clave"},
    {"ta_config_form", "Formulario|Usuario|TipoObjeto|Nombre"},
    {"TA_CONFIG_IMP_CPTE", "tc|letra|usuario"},
    {"ta_cotizacion", "FECHA_HORA"},
    {"TA_Cpte", "CODIGO|DESCRIPCION"},
    {"ta_cuentasiva", "CFI_IVARI"},
    {"TA_LOGOS", "IDLOGO"},
    {"ta_menu", "Menu|Clave"},
    {"TA_MONEDAS_BILLETE", "CUENTA|DENOMINACION"},
    {"TA_RANGOS_DATOS_ADIC", "DESCRIPCION"},
    {"TA_REPORTES", "NOMBRE"},
    {"TA_TAREAS", "USUARIO|SISTEMA|TAREA"},
    {"TA_TipoArticulo", "IDTIPO"},
    {"TA_USUARIOS", "NOMBRE|GRUPO"},
    {"TA_VISTAS", "Nombre|Campo|TipoVista"},
    {"V_MA_ARTCATREL", "IDARTICULO|IDCATEGORIA"},
    {"V_MA_INSUMOS", "IDARTICULO|IDARTICULOINSUMO"},
    {"V_MA_PRECIOS", "IDLISTA|TipoLista|IDARTICULO"},
    {"V_MA_PRECIOSCAB", "IDLISTA|TIPOLISTA"},
    {"V_MV_COMANDA", "COMANDA|IDCOMPROBANTE|IDCOMPROBANTEG"},
    {"V_MV_CPTE", "TC|IDCOMPROBANTE|IDCOMPLEMENTO"},
    {"V_MV_CPTEACCIONES", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|TIPO_ACCION|FECHAHORA|SYSTEMUSER"},
    {"V_MV_CPTEDOC", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|DOCUMENTO"},
    {"V_MV_CPTEENCOMISION", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|CUENTA|IMPORTE"},
    {"V_MV_CPTEINSUMOS", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|IDARTICULO|SECUENCIA"},
    {"V_MV_CPTETAREAS", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|IDTAREA|SECUENCIA"},
    {"V_MV_CPTETERCEROS", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|CUENTA|DETALLE"},
    {"V_MV_CPTE_ELECTRONICOS", "TC|IDCOMPROBANTE|IDREQUERIMIENTO"},
    {"V_MV_CPTE_OBSERV", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|SECUENCIA"},
    {"V_MV_PRECIOSHIS", "FECHAHORA|IDARTICULO|USUARIO"},
    {"V_MV_STATUS", "TC|IDCOMPROBANTE|IDTAREA|FECHAHORA"},
    {"V_MV_STOCK", "TC|IDCOMPROBANTE|IDCOMPLEMENTO|SECUENCIA|IDARTICULO|CUENTAPROVEEDOR"},
    {"V_TARMENO", "IDARTICULO"},
    {"V_TA_Cajas", "IDCajas"},
    {"V_TA_CategoriaArticulo", "IdCategoria"},
    {"v_ta_colores", "Color"},
    {"V_TA_CPRA_VTA", "IDCOND_CPRA_VTA"},
    {"V_TA_Cpte", "CODIGO|TALONARIO"},
    {"v_ta_ctrl_chequeras", "idbanco|Serie|Talonario"},
    {"v_ta_cuentascomision", "id"},
    {"V_TA_FAMILIAS", "IdFamilia"},
    {"V_TA_FAMILIAS_USUARIOS", "GrupoUser|IdFamilia"},
    {"v_ta_input_compras", "IdMotivoCpra|CondIva"},
    {"v_ta_input_ventas", "IdMotivoVta|CondIva"},
    {"v_ta_interfaces", "nombre"},
    {"V_TA_Interfaces_asignacionCampos", "INTERFACE|CAMPO_ORIGEN|CAMPO_TABLA|TABLA_ORIGEN|CAMPO"},
    {"V_TA_Interfaces_Detalle", "INTERFACE|NOMBRE_CAMPO"},
    {"V_TA_Interfaces_EquiSueldo", "TIPO|SECUENCIA"},
    {"V_TA_Interfaces_Equivalencia", "INTERFACE|CAMPO_ORIGEN|CAMPO"},
    {"V_TA_INTERFACES_FILTROS", "NOMBRE_INTERFACE|CAMPO"},
    {"V_TA_INTERODBC", "Proveedor"},
    {"V_TA_PERCEPCION", "IDPERCEPCION"},
    {"V_ta_PoliticaPrecios", "codigo"},
    {"V_TA_RETENCIONES", "IDRETENCION"},
    {"V_TA_TarifaFlete", "IdTarifaFlete"},
    {"V_TA_TipoArticulo", "IDTIPO"},
    {"V_TA_UnidadNegocio", "Codigo"},
    {"v_ta_vendedores v_ta_vendedorescm", "idvendedor"},
};

// Look-up tables whose one key is "ID" + the name after `desde` characters,
// a final "S"/"s" dropped when `quitaS`.
struct FamiliaDerivada {
    // Length of the prefix to cut: 5 for "V_TA_", "P_TA_" or "P_MA_", 3 for "TA_". The cut is by
    // position, so a group may only hold names whose prefix has this length.
    int desde;
    // False for P_TA_Areas and P_TA_Funciones, whose keys keep the final letter: IDAreas and
    // IDFunciones.
    bool quitaS;
    // Whole table names separated by blanks, compared without regard to case.
    const char* miembros;
};
const FamiliaDerivada kFamilias[] = {
    {5, true,
     "V_TA_Bancos V_TA_MotivoVta V_TA_MotivoCpra V_TA_Deposito V_TA_Tecnicos V_TA_Tareas V_TA_Unidad V_TA_Rubros "
     "V_TA_MotivoStock V_TA_CATEGORIA V_TA_DESTINO V_TA_ORIGEN P_TA_NIVELESTUDIO P_TA_CONOCIMIENTOS "
     "P_TA_Categorizacion P_TA_CentroMedico P_TA_FormasDePago P_MA_Empresas P_TA_ZONARESIDENCIA P_TA_ObraSocial "
     "P_TA_MotivoEgreso P_TA_Grupos P_TA_EstadoBusqueda P_TA_IDIOMAS P_TA_TITULOs P_TA_ESTADOPOSTULANTE "
     "P_TA_Parentesco P_TA_EstadoCivil"},
    {3, true, "TA_Categoria TA_Deposito TA_MotivoStock TA_Rubros"},
    {5, false, "P_TA_Areas P_TA_Funciones"},
};

// The fixed entries as a map from upper-case table name to key columns. It is built once, on the
// first call, and kept, so the reference returned stays valid; look-ups must use the upper-case
// name.
const QHash<QString, QStringList>& fijas()
{
    static const QHash<QString, QStringList> h = [] {
        QHash<QString, QStringList> r;
        for (const Fija& f : kFijas) {
            const QStringList claves = QString::fromLatin1(f.claves).split(QLatin1Char('|'));
            // Each name of an entry gets its own row: "v_ta_vendedores v_ta_vendedorescm" gives
            // two, both with the key idvendedor. If a name were listed twice, the later entry
            // would replace the earlier one.
            for (const QString& t : QString::fromLatin1(f.tablas).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                r.insert(t.toUpper(), claves);
        }
        return r;
    }();
    return h;
}

bool empieza(const QString& t, const char* prefijo)
{
    return t.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

}  // namespace

// Every test works on the name that QuitaAdmin returns. The spelling of the result varies with the
// rule that matched ("codigo", "Codigo", "CODIGO"), so compare the columns without regard to case.
QStringList ObtieneClavesTabla(const QString& tabla)
{
    const QString t = QuitaAdmin(tabla);
    const QString mayus = t.toUpper();
    // Exact names must come before the prefix rules, which would give some of them another key:
    // MA_CONTACTOS has IDCONTACTO here, but "MA_CON" below would answer "id".
    if (auto it = fijas().find(mayus); it != fijas().end())
        return *it;
    for (const FamiliaDerivada& f : kFamilias) {
        for (const QString& m : QString::fromLatin1(f.miembros).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (m.compare(t, Qt::CaseInsensitive) != 0)
                continue;
            // The tail comes from the name asked for, not from the list, and keeps its case:
            // V_TA_Bancos gives "IDBancos" and then "IDBanco", while v_ta_rubros ends as
            // "IDrubro".
            QString clave = QStringLiteral("ID") + t.mid(f.desde);
            if (f.quitaS && (clave.endsWith(QLatin1Char('S')) || clave.endsWith(QLatin1Char('s'))))
                clave.chop(1);
            return {clave};
        }
    }
    // From here on only the start of the name counts. TA_Rubros and its like have already returned
    // with their ID key, so "CODIGO" is left for the other TA_ names. A V_TA_ name that is not
    // listed matches no rule and gets the empty list.
    const QString seis = mayus.left(6);
    if (empieza(t, "TA_"))
        return {QStringLiteral("CODIGO")};
    // Six characters are the prefix and three letters more, so MA_PROVEEDORES falls under
    // "MA_PRO". A new rule must stand before the last return of this block, which takes every
    // remaining MA_ name.
    if (empieza(t, "MA_")) {
        if (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA")
            || seis == QLatin1String("MA_AGE"))
            return {QStringLiteral("Codigo"), QStringLiteral("Razon_Social")};
        if (seis == QLatin1String("MA_CLI"))
            return {QStringLiteral("Codigo"), QStringLiteral("Codigo_sucursal")};
        if (seis == QLatin1String("MA_CON"))
            return {QStringLiteral("id")};
        if (seis == QLatin1String("MA_CUE"))
            return {QStringLiteral("CODIGO")};
        if (seis == QLatin1String("MA_EST"))
            return {QStringLiteral("ID")};
        return {QStringLiteral("Codigo")};
    }
    // The opening bracket is one of the six characters, which leaves two letters after "[MA_" to
    // decide. The other names that start with "[MA" get no key.
    if (empieza(t, "[MA"))
        return seis == QLatin1String("[MA_CA") ? QStringList{QStringLiteral("Codigo"), QStringLiteral("nombre")}
                                               : QStringList();
    // Unlike the MA_ block this one has no default: another MV_ name falls through to the empty
    // list.
    if (empieza(t, "MV_")) {
        if (seis == QLatin1String("MV_PRO"))
            return {QStringLiteral("ID"), QStringLiteral("ASUNTO")};
        if (seis == QLatin1String("MV_AGE"))
            return {QStringLiteral("ID")};
    }
    return {};
}

// Returns the column names joined by commas, and in `tipos` their type numbers. An empty result
// can mean a closed connection, an absent table, a failure that was given up, or a table whose
// columns are all excluded; the caller cannot tell these apart from the text.
QString VerificaCampos(const QString& tabla, DB_Dll& db, const QString& ex1, const QString& ex2,
                       const QString& ex3, const QString& ex4, bool corchetes, QString& tipos, const QString& ex5)
{
    tipos.clear();
    const QStringList fuera = {ex1, ex2, ex3, ex4, ex5};
    QString lista;
    // The work is cut into numbered steps so that a retry repeats the one that failed and not
    // those before it: 0 checks the table, 1 opens it, 2 reads its columns.
    int paso = 0;
    AdoRecordset rs;
    while (paso < 3) {
        try {
            switch (paso) {
            case 0:
                // A table the database lacks has no columns.
                if (!db.gCnn().isOpen() || !db.ExisteTablaDB(tabla))
                    return QString();
                break;
            case 1:
                // The condition is never true, so no rows travel, but the recordset still
                // describes all the columns.
                db.gCnn().Execute(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), nullptr, &rs);
                break;
            case 2:
                for (int i = 0; i < rs.fieldCount(); ++i) {
                    const AdoField& f = rs.Fields(i);
                    bool excluida = false;
                    // Unused exclusions arrive empty and are passed over. The comparison uses the
                    // bare column name, so exclusions must be given without brackets even when
                    // `corchetes` is set.
                    for (const QString& e : fuera)
                        if (!e.isEmpty() && f.Name.compare(e, Qt::CaseInsensitive) == 0)
                            excluida = true;
                    if (excluida)
                        continue;
                    // Brackets let a name with a blank, such as NUMERO ASIENTO, be used in a
                    // statement as it is.
                    const QString nombre = corchetes ? QLatin1Char('[') + f.Name + QLatin1Char(']') : f.Name;
                    lista += (lista.trimmed().isEmpty() ? QString() : QStringLiteral(",")) + nombre;
                    // Added in the same turn as the name, so that the numbers follow the order of
                    // the names.
                    tipos += (tipos.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(f.Type);
                }
                break;
            }
            // Reached only when the step ended without an exception.
            ++paso;
        } catch (const ProgramaTerminado&) {
            // Passed on untouched, ahead of the general handler, so that the end of the program is
            // not put to the user as a database error.
            throw;
        } catch (const std::exception& e) {
            db.gCnn().Errors().clear();
            const int r = ModGlobal::TratamientoError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e),
                                                      Programa::titulo(), 18, QStringLiteral("VerificaCampos"));
            // Retry leaves `paso` as it is and the loop runs the same step again; Ignore moves on
            // to the next step; any other answer ends with an empty list.
            if (r == Msg::Retry)
                continue;
            if (r != Msg::Ignore)
                return QString();
            ++paso;
        }
    }
    return lista;
}

}  // namespace ModGruposEmp
