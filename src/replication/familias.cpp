/*
 * Decides which targets receive a changed table. One fixed table of families, each with a member
 * list for script replication and another for row replication, answers for the points of sale; the
 * company group is judged apart, from its settings and the start parameter. Table names are
 * compared without regard to case. The two answers do not depend on each other, so a table may go
 * to either, both or neither.
 */
#include "replication/familias.h"

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"

namespace ModGruposEmp {

namespace {

struct Entrada {
    Familia familia;
    QStringList script;
    QStringList fila;
};

const std::vector<Entrada>& familias()
{
    // Built on the first call and kept for the life of the program, so callers may hold references
    // into it.
    static const std::vector<Entrada> t = [] {
        const QStringList articulos = {"V_TARMENO", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"};
        const QStringList precios = {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"};
        const QStringList cuentas = {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES"};
        const QStringList tablas = {
            "TA_CCOSTO",        "TA_CONDIVA",        "TA_CUENTASIVA",    "TA_ESTADOS",         "TA_MONEDAS",
            "TA_PAISES",        "TA_TAREAS",         "TA_TIPODOCUMENTO", "TA_TIPOVEHICULO",    "TA_USUARIOS",
            "V_TA_BANCOS",      "V_TA_CAJAS",        "V_TA_CATEGORIA",   "V_TA_COLORES",       "V_TA_CPRA_VTA",
            "V_TA_CPRA_VTADIAS", "V_TA_DEPOSITO",    "V_TA_FAMILIAS",    "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
            "V_TA_MOTIVOCPRA",  "V_TA_MOTIVOVTA",    "V_TA_MOTIVOSTOCK", "V_TA_PERCEPCION",    "V_TA_ORIGEN",
            "V_TA_RUBROS",      "V_TA_STATUS",       "V_TA_TAREAS",      "V_TA_TECNICOS",      "V_TA_UNIDAD",
            "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"};
        // The small tables have no script members, and the accounts have two more for rows:
        // MA_CUENTASADIC is in CUENTAS under Fila and in no family under Script.
        return std::vector<Entrada>{
            {{"ARTICULOS", "OL_ExceptoArticulos", {"PEND_ARTICULOS"}}, articulos, articulos},
            {{"PRECIOS", "OL_ExceptoPrecios", {"PEND_PRECIOS"}}, precios, precios},
            {{"CUENTAS", "OL_ExceptoCuentas", {"PEND_CLIENTES", "PEND_PROVEEDORES"}},
             cuentas,
             cuentas + QStringList{"MA_CUENTASADIC", "MA_CLAVEPIN"}},
            {{"TABLAS", "OL_ExceptoTablas", {"PEND_TABLAS"}}, {}, tablas},
        };
    }();
    return t;
}

bool igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<Familia> FamiliaTabla(const QString& tabla, Replicacion r)
{
    for (const Entrada& e : familias()) {
        const QStringList& miembros = r == Replicacion::Script ? e.script : e.fila;
        if (miembros.contains(tabla, Qt::CaseInsensitive))
            return e.familia;
    }
    return std::nullopt;
}

QString QuitaAdmin(const QString& tabla)
{
    QString t = tabla;
    return t.remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

AjustesGrupo LeeAjustesGrupo()
{
    using ModGlobal::Cfg;
    AjustesGrupo a;
    a.deshabilitado = Cfg(QStringLiteral("GRP_Deshabilitado"));
    Cfg(QStringLiteral("GRP_Tablas"), a.tablas);
    a.checks = Cfg(QStringLiteral("GRP_CHECKS"));
    a.servidor = Cfg(QStringLiteral("GRP_Server"));
    a.base = Cfg(QStringLiteral("GRP_Base"));
    a.tipos = Cfg(QStringLiteral("GRP_Tipos"));
    return a;
}

bool TablaReplicaGrupo(const QString& tabla, const AjustesGrupo& a, const QString& parametroAdicional)
{
    if (a.deshabilitado != QLatin1String("0"))
        return false;
    bool replica = false;
    if (!a.tablas.trimmed().isEmpty()) {
        // Bars on both sides make whole names match: "A|B|" becomes "|A|B|", where "|B|" is found
        // but a table named "AB" is not. The last name needs its closing bar.
        QString lista = a.tablas;
        if (!lista.startsWith(QLatin1Char('|')))
            lista.prepend(QLatin1Char('|'));
        if (lista.contains(QLatin1Char('|') + QuitaAdmin(tabla) + QLatin1Char('|'), Qt::CaseInsensitive))
            replica = true;
        if (tabla.contains(QLatin1String("V_MV_STATUS"), Qt::CaseInsensitive)
            || tabla.contains(QLatin1String("V_MV_CPTE"), Qt::CaseInsensitive))
            replica = true;
    }
    // These go even when the list is empty, once the group is on.
    if (igual(tabla, "ma_contactos_cuentas") || igual(tabla, "ma_cuentas_servicios"))
        replica = true;
    if (igual(tabla, "MA_CUENTAS") || igual(tabla, "MA_CUENTASADIC")) {
        // The checks can only withdraw the accounts, not add them. With "110" a start parameter of
        // "1" reads the first mark and lets them through, while another value reads the third and
        // stops them. Blank checks withdraw nothing.
        const QString c = a.checks.trimmed();
        if (!c.isEmpty()) {
            const bool uno = parametroAdicional == QLatin1String("1");
            if (uno && c.at(0) == QLatin1Char('0'))
                replica = false;
            else if (!uno && c.size() >= 3 && c.at(2) == QLatin1Char('0'))
                replica = false;
        }
    }
    return replica;
}

bool TablaReplicaGrupo(const QString& tabla)
{
    return TablaReplicaGrupo(tabla, LeeAjustesGrupo(), ModGlobal::gParametroAdicional);
}

bool MascaraPermite(const QString& mascara, int posicion)
{
    // A mask that is too short denies: "11" allows insert and update, but position 2 is past its
    // end, so no delete.
    return posicion >= 0 && posicion < mascara.size() && mascara.at(posicion) == QLatin1Char('1');
}

}  // namespace ModGruposEmp
