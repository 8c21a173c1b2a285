// The quick search of items, accounts and the other known tables.
#include "lookup/subconsultalike.h"

#include <QFileInfo>
#include <cmath>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/consultalista.h"
#include "lookup/consultastock.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"

namespace {

bool igualSubconsultalike(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool tiene(const QString& a, const char* b) { return a.contains(QLatin1String(b), Qt::CaseInsensitive); }

const QString kAviso = QStringLiteral("Aviso al Operador");

QString sinCampos(const QString& palabra)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + palabra;
}

}  // namespace

// The range test comes before the cast, so the value always fits a 32-bit long: "250.4" gives 250,
// while "0.5" rounds to 0 and falls back to 1000.
long AjustesConsultaLike::topDe(const QString& valor)
{
    const double n = std::nearbyint(DB_Dll::LeeNumero(valor.trimmed()));
    return n >= 1 && n < 2147483647.0 ? long(n) : 1000;
}

AjustesConsultaLike AjustesConsultaLike::actuales()
{
    AjustesConsultaLike a;
    a.conImagen = igualSubconsultalike(ModGlobal::Cfg(QStringLiteral("ConsultaArticuloConImagen")).trimmed(), "SI");
    a.top = topDe(ModGlobal::Cfg(QStringLiteral("TopConsArt")));
    a.usaLike = igualSubconsultalike(ModGlobal::Cfg(QStringLiteral("UsaConsultaLIKE")).trimmed(), "SI");
    a.exigeClave = ModGlobal::gExigeClaveConsultaLike;
    a.tituloClientes = ModGlobal::gTituloClientes;
    a.tituloProveedores = ModGlobal::gTituloProveedores;
    a.rutaMascaras = ModGlobal::gConsulta().gRutaMascaraConsultas;
    // A path set in the look-up service wins; the file in the program folder is searched for only
    // when that path is empty.
    if (a.rutaMascaras.isEmpty())
        a.rutaMascaras = Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("consultas.vlx"));
    return a;
}

QString ConsultaLike::textoLike(const QString& texto)
{
    return ConsultaLista::escapaComodines(ModGlobal::DuplicaApostrofes(texto.trimmed()));
}

PlanConsultaLike ConsultaLike::arma(const QString& tablaPedida, const QString& textoPedido, bool porCodigo,
                                    const QString& filtroPedido, const AjustesConsultaLike& a, const Paso& pasoDado)
{
    // Without a step runner each read is called directly, so the lambdas below need not test for
    // an empty function.
    const Paso paso = pasoDado ? pasoDado : Paso([](const std::function<void()>& f) { f(); });
    // The column list and search column of a mask; "*" (no mask) when the
    // read was let go without its result.
    const auto leeCampos = [&](const QString& tabla, QString& L, QString& C) {
        // The "no mask" result is set before the step, and the read goes through locals, so a read
        // that fails halfway and is ignored leaves "*" and an empty search column, never half a
        // mask.
        L = QStringLiteral("*");
        C.clear();
        paso([&] {
            QString l, c;
            ModGlobal::LeeCamposMascara(a.rutaMascaras, tabla, l, c);
            L = l;
            C = c;
        });
    };
    PlanConsultaLike p;
    const QString N = QString::number(a.top);
    QString Tabla = tablaPedida;
    QString texto = textoPedido;
    // A text that matches one of the two captions is no search key, so the search runs as if
    // nothing had been typed.
    if (igualSubconsultalike(texto, a.tituloClientes.toUtf8().constData()) || igualSubconsultalike(texto, a.tituloProveedores.toUtf8().constData()))
        texto.clear();
    QString F;
    QString tabla4;
    // At most two passes: the second runs only when the file was read to the end without a record
    // for the table, after the cattle-batch masks have been added. The filter is rebuilt from the
    // caller's in each pass, so nothing is joined to it twice.
    for (bool reinicio = false;; reinicio = true) {
        F = filtroPedido;
        // tabla4 decides which branch and which mask apply, while Tabla keeps the name that goes
        // into the statement: a search of STK_TARMENO is handled as items but still reads from
        // STK_TARMENO.
        tabla4 = igualSubconsultalike(Tabla, "STK_TARMENO") ? QStringLiteral("V_TARMENO") : Tabla;
        bool encontrada = false, leida = false;
        const bool existe = QFileInfo::exists(a.rutaMascaras);
        if (existe) {
            paso([&] {
                for (const MascaraConsulta& m : Mascaras::leeExistente(a.rutaMascaras)) {
                    if (m.tablaLimpia().compare(tabla4.trimmed(), Qt::CaseInsensitive) != 0)
                        continue;
                    QString mf = m.Filtro;
                    // NUL and 0xFF characters are dropped first, so a field holding nothing else
                    // counts as no filter and adds no dangling "and".
                    mf = mf.remove(QChar(0)).remove(QChar(0xFF)).trimmed();
                    // The mask's filter goes in front of the caller's: "A = 1" in the mask and "B
                    // = 2" from the caller give "A = 1 and B = 2".
                    if (F.isEmpty())
                        F = mf;
                    else if (!mf.isEmpty())
                        F = mf + QStringLiteral(" and ") + F;
                    encontrada = true;
                    break;
                }
                // Reached only when the read did not throw; an ignored failure leaves this false,
                // and the loop then ends without touching the mask file.
                leida = true;
            });
        }
        // A file that could not be read is not taken for one without the mask.
        if (!existe || !leida || encontrada || reinicio)
            break;
        ModGlobal::CreaMascarasTropa(a.rutaMascaras, Tabla);
        Tabla = tabla4;   // the second pass counts the stock items as items throughout
    }

    const bool hayTexto = !texto.isEmpty();
    QString T = textoLike(texto);
    // Captures F by reference, so conditions the branches below add to F are included. With F as
    // "X = 1" it gives " AND X = 1" after a LIKE condition and " WHERE X = 1" without one; a blank
    // F adds no keyword.
    const auto parteFiltro = [&](bool conTexto) {
        if (F.trimmed().isEmpty())
            return F;
        return (conTexto ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + F;
    };

    if (igualSubconsultalike(tabla4, "V_TARMENO")) {
        p.entidad = PlanConsultaLike::Articulos;
        const QString T0 = Tabla;
        // The test is on the trimmed text, so blanks alone do not meet the demand for a key. The
        // plan goes back with a message and no statement, which ends the search.
        if (a.exigeClave && texto.trimmed().isEmpty()) {
            p.mensaje = QStringLiteral("Atencion, por la gran cantidad de Articulos existentes al consultar se debe "
                                       "ingresar al menos parte de la clave...");
            p.estiloMensaje = Msg::OkOnly | int(Msg::Question);
            return p;
        }
        p.campoDevuelto = QStringLiteral("IDARTICULO");
        // An empty list is not the same as nullopt: SubConsultaLike then still hands the service
        // its list of returned columns, though this plan adds none.
        p.cmpsDevueltos = QStringList();
        // A filter that mentions idlista needs the price list table, so the join is added just for
        // that case; without it J stays empty and the statements below read the item table alone.
        const bool conLista = tiene(F, "idlista");
        const QString J = conLista ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + T0
                                         + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ")
                                   : QString();
        // A search by code needs a text; without one the plain listing is built and the filter
        // stays as it was.
        const bool porCod = porCodigo && hayTexto;
        // In a search by code the suspended test takes the place of the filter. With a price list
        // the old filter stays in brackets, so an OR inside it cannot get round the test: "idlista
        // = 3" becomes "SUSPENDIDO = 0 AND (idlista = 3)". F is never blank here, which lets the
        // code statements below append " AND " without checking.
        if (porCod)
            // A price list named by the caller still restricts the rows.
            F = conLista ? QStringLiteral("SUSPENDIDO = 0 AND (") + F + QStringLiteral(")")
                         : QStringLiteral("SUSPENDIDO = 0");
        QString L, C;
        leeCampos(T0, L, C);
        // Items can do without a mask: an empty search column becomes DESCRIPCION and a column
        // list of "*" is used as it is, where most other tables would stop with a message.
        if (C.trimmed().isEmpty())
            C = QStringLiteral("DESCRIPCION");
        // The image column carries the table name when the mask's list already uses STK_TARMENO as
        // a prefix.
        if (a.conImagen)
            L += tiene(L, "STK_TARMENO") ? QStringLiteral(",STK_TARMENO.RutaImagen ") : QStringLiteral(",RutaImagen ");
        // With the price join, prices come from the list instead of the item. Only columns written
        // with one of the two table prefixes are swapped, and a search by code keeps the item's
        // own price.
        if (!porCod && conLista) {
            L.replace(QLatin1String("STK_TARMENO.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
            L.replace(QLatin1String("V_TARMENO.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
            L = L.trimmed();
        }
        const QString cab = QStringLiteral("SELECT top ") + N + QLatin1Char(' ') + L + QStringLiteral(" FROM ") + T0;
        // Joins the LIKE condition to F; it must be empty with a blank F, or the statement would
        // end in a loose AND.
        const QString y = F.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
        if (!hayTexto) {
            p.sql = cab + QStringLiteral("  with(nolock) ") + J
                  + (F.trimmed().isEmpty() ? QString() : QStringLiteral(" where ")) + F;
        } else if (porCod) {
            // With the price join the code column is named by its table: the
            // price list has one as well.
            const QString codigo = J.isEmpty() ? QStringLiteral("IdArticulo") : T0 + QStringLiteral(".IdArticulo");
            // The setting chooses between "contains" and "begins with": for "12" the condition is
            // LIKE '%12%' with it and LIKE '12%' without it.
            if (a.usaLike)
                p.sql = cab + QStringLiteral(" with(nolock)  ") + J + QStringLiteral(" WHERE ") + codigo
                      + QStringLiteral(" LIKE '%") + T + QStringLiteral("%'  AND ") + F;
            else
                p.sql = cab + QStringLiteral("  with(nolock) ") + J + QStringLiteral(" WHERE ") + codigo
                      + QStringLiteral(" LIKE '") + T + QStringLiteral("%'  AND ") + F;
        } else if (ModGlobal::UsaConsultaStock(T0, L)) {
            // The flag makes SubConsultaLike run the indexed-view options on the connection before
            // the look-up, which this statement is built to go with.
            p.opcionesVista = true;
            p.sql = ModGlobal::ArmaConsultaStock(a.top, L, J, C, texto, F, a.usaLike);
        } else if (a.usaLike) {
            // Blanks become wildcards so that the words match in order with anything between them:
            // "ca ro" searches '%ca%ro%'. This comes after textoLike has escaped the typed
            // wildcards; done before, these would be escaped too.
            T.replace(QLatin1Char(' '), QLatin1Char('%'));
            p.sql = cab + QStringLiteral(" with(nolock)  ") + J + QStringLiteral(" WHERE ") + C + QStringLiteral(" LIKE '%")
                  + T + QStringLiteral("%' ") + y + F;
        } else {
            p.sql = cab + QStringLiteral("  with(nolock) ") + J + QStringLiteral(" WHERE ") + C + QStringLiteral(" LIKE '")
                  + T + QStringLiteral("%' ") + y + F;
        }
        return p;
    }

    if (igualSubconsultalike(tabla4, "MA_DESTINATARIOS")) {
        p.entidad = PlanConsultaLike::Destinatarios;
        p.campoDevuelto = QStringLiteral("ID");
        p.cmpsDevueltos = QStringList();
        // Id is one string made of three columns; SubConsultaLike cuts it at fixed positions, so
        // the order of the columns here and the cuts there must change together.
        const QString cab = QStringLiteral("SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ");
        p.sql = hayTexto ? cab + QStringLiteral("WHERE Nombre LIKE '%") + T + QStringLiteral("%'  ") + parteFiltro(true)
                         : cab + parteFiltro(false);
        return p;
    }

    // The entities read from a search mask.
    QString mascara = Tabla, palabra = Tabla, P1, P2;
    if (igualSubconsultalike(tabla4, "VT_CLIENTES") || igualSubconsultalike(tabla4, "VT_CLIENTESvs")) {
        p.entidad = PlanConsultaLike::Clientes;
        p.campoDevuelto = QStringLiteral("CODIGO");
        mascara = QStringLiteral("VT_CLIENTES");
        palabra = QStringLiteral("Clientes");
        // Customers get the Dada_De_Baja condition on top of any filter. P1 stays empty, since
        // their statement with a text is written out separately below.
        F = F.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0") : F + QStringLiteral(" and Dada_De_Baja = 0");
        P2 = QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ");
    } else if (igualSubconsultalike(tabla4, "VT_PROVEEDORES")) {
        p.entidad = PlanConsultaLike::Proveedores;
        p.campoDevuelto = QStringLiteral("CODIGO");
        mascara = QStringLiteral("VT_PROVEEDORES");
        palabra = QStringLiteral("Proveedores");
        // For suppliers the condition is only a default: any filter from the mask or the caller
        // takes its place.
        if (F.trimmed().isEmpty())
            F = QStringLiteral("Dada_De_Baja = 0");
        P1 = QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE ");
        P2 = QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) ");
    } else if (igualSubconsultalike(tabla4, "MA_CONTACTOS")) {
        p.entidad = PlanConsultaLike::Contactos;
        p.campoDevuelto = QStringLiteral("idContacto");
        mascara = QStringLiteral("MA_CONTACTOS");
        palabra = QStringLiteral("Contactos");
        P1 = QStringLiteral(" FROM MA_CONTACTOS  with(nolock) WHERE ");
        P2 = QStringLiteral(" FROM MA_CONTACTOS  with(nolock) ");
    } else if (igualSubconsultalike(tabla4, "MA_CUENTAS") || igualSubconsultalike(tabla4, "VT_MAPINFO_CALLES") || igualSubconsultalike(tabla4, "MAPINFO_LOCALIDADES")) {
        p.entidad = igualSubconsultalike(tabla4, "MA_CUENTAS")          ? PlanConsultaLike::Cuentas
                  : igualSubconsultalike(tabla4, "VT_MAPINFO_CALLES") ? PlanConsultaLike::Calles
                                                         : PlanConsultaLike::Localidades;
        p.campoDevuelto = p.entidad == PlanConsultaLike::Cuentas ? QStringLiteral("CODIGO")
                        : p.entidad == PlanConsultaLike::Calles  ? QStringLiteral("STREET")
                                                                 : QStringLiteral("LOCALIDAD");
        palabra = p.entidad == PlanConsultaLike::Cuentas ? QStringLiteral("Cuentas") : Tabla;
        P1 = QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock)   WHERE ");
        P2 = QStringLiteral(" FROM ") + Tabla + QStringLiteral("  with(nolock) ");
    } else if (igualSubconsultalike(tabla4, "V_MA_EMAIL")) {
        p.entidad = PlanConsultaLike::Email;
        p.campoDevuelto = QStringLiteral("EVENTO");
        mascara = QStringLiteral("V_MA_EMAIL");
        P1 = QStringLiteral(" FROM V_MA_EMAIL  with(nolock) WHERE ");
        P2 = QStringLiteral(" FROM V_MA_EMAIL  with(nolock) ");
    } else if (igualSubconsultalike(tabla4, "V_MV_TROPA")) {
        p.entidad = PlanConsultaLike::Tropa;
        p.campoDevuelto = QStringLiteral("DTE");
        // The id column is not left to the mask: P1 and P2 append it to the column list, so that
        // it can come back as the second value and end up in Dato1.
        p.cmpsDevueltos = QStringList{QStringLiteral("DTE"), QStringLiteral("id")};
        mascara = QStringLiteral("V_MV_TROPA");
        palabra = QStringLiteral("Tropas");
        P1 = QStringLiteral(", id FROM ") + Tabla + QStringLiteral("  with(nolock) WHERE ");
        P2 = QStringLiteral(",id FROM ") + Tabla + QStringLiteral("  with(nolock) ");
    } else {
        p.entidad = igualSubconsultalike(tabla4, "V_TA_TECNICOS") ? PlanConsultaLike::Tecnicos : PlanConsultaLike::Otra;
        if (p.entidad == PlanConsultaLike::Tecnicos) {
            p.campoDevuelto = QStringLiteral("IDTECNICO");
            palabra = QStringLiteral("Tecnicos");
        }
        P1 = QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)    WHERE ");
        P2 = QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  ");
    }

    QString L, C;
    leeCampos(mascara, L, C);
    // For a table not known here, the mask's search column is also the key that comes back.
    if (p.entidad == PlanConsultaLike::Otra)
        p.campoDevuelto = C;
    // Streets, localities and e-mail get default columns, so a missing mask does not lead to the
    // message below. For cattle batches only the search column is fixed; their column list must
    // still come from the mask.
    switch (p.entidad) {
    case PlanConsultaLike::Calles:
        if (C.isEmpty())
            C = QStringLiteral(" STREET ");
        if (L.trimmed().isEmpty() || L.trimmed() == QLatin1String("*"))
            L = QStringLiteral(" STREET ");
        break;
    case PlanConsultaLike::Localidades:
        if (C.isEmpty())
            C = QStringLiteral(" LOCALIDAD ");
        if (L.trimmed().isEmpty() || L.trimmed() == QLatin1String("*"))
            L = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        break;
    case PlanConsultaLike::Email:
        if (L.trimmed() == QLatin1String("*"))
            L = QStringLiteral("Evento");
        if (C.isEmpty())
            C = QStringLiteral("Evento");
        break;
    case PlanConsultaLike::Tropa:
        C = QStringLiteral("DTe");
        break;
    default:
        break;
    }
    // A "*" still here means no columns were chosen, whether no mask was read or the mask itself
    // says "*". The search ends with a message, except for customers, who are then shown a plain
    // list that ignores the text and the filter.
    if (L.trimmed() == QLatin1String("*")) {
        p.mensaje = sinCampos(palabra);
        p.estiloMensaje = Msg::OkOnly | int(Msg::Critical);
        if (p.entidad == PlanConsultaLike::Clientes) {
            p.fallback = true;
            p.sql = QStringLiteral("SELECT top ") + N + QLatin1Char(' ') + L
                  + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
        }
        return p;
    }
    const QString cab = QStringLiteral("SELECT top ") + N + QLatin1Char(' ') + L;
    if (!hayTexto)
        p.sql = cab + P2 + parteFiltro(false);
    else if (p.entidad == PlanConsultaLike::Clientes)
        p.sql = cab + QStringLiteral(" FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE (") + C
              + QStringLiteral(" LIKE '%") + T + QStringLiteral("%' OR NUMERO_DOCUMENTO LIKE '%") + T
              + QStringLiteral("%') ") + parteFiltro(true);
    else
        p.sql = cab + P1 + C + QStringLiteral(" LIKE '%") + T + QStringLiteral("%'") + parteFiltro(true);
    return p;
}

namespace ModGlobal {

void SubConsultaLike(const QString& Tabla, const QString& Texto, QString& Resultado, bool /*Reservado*/,
                     bool PorCodigo, const QString& Filtro, QString& Dato1, QString& Dato2, QString& Dato3)
{
    // An empty type local to this function, used to leave the whole search from inside any step;
    // the catch at the end takes it and returns normally.
    struct Fin {};
    const auto paso = [](const std::function<void()>& f) {
        EjecutaPaso<Fin>(f, [](long numero, const QString& descripcion) {
            return TratamientoError(numero, descripcion, QStringLiteral("SubConsultaLike"), 18,
                                    QStringLiteral("SubConsultaLike"));
        });
    };
    try {
        AjustesConsultaLike a;
        // If this step fails and is ignored, the defaults of the struct stand: 1000 rows, no
        // captions and no mask file.
        paso([&] { a = AjustesConsultaLike::actuales(); });
        PlanConsultaLike p;
        // The same runner is passed in, so a failing mask read can be retried or ignored by itself
        // without rebuilding the plan. If the whole step is ignored, the plan stays empty and the
        // search ends below.
        paso([&] { p = ConsultaLike::arma(Tabla, Texto, PorCodigo, Filtro, a, paso); });
        // The message comes before the test for a statement, because the customers' fallback has
        // both.
        if (!p.mensaje.isEmpty())
            operador().msgBox(p.mensaje, p.estiloMensaje, kAviso);
        if (p.sql.isEmpty())
            return;
        if (p.opcionesVista)
            paso([&] { gDB().EjecutaConsultaSQL(OpcionesVistaIndexada()); });

        Lib_ClsCons3& c = gConsulta();
        paso([&] {
            c.CampoDevuelto = p.campoDevuelto;
            std::optional<QStringList>* cmps = nullptr;
            // The service is shared, so columns already asked for in it are kept and the plan's go
            // after them. Without a list in the plan, a null pointer is passed instead.
            if (p.cmpsDevueltos) {
                if (!c.CmpsDevueltos)
                    c.CmpsDevueltos = QStringList();
                *c.CmpsDevueltos += *p.cmpsDevueltos;
                cmps = &c.CmpsDevueltos;
            }
            QString sql = p.sql, campoBusqueda, where;
            c.ConsultaSearch(sql, cmps, QString(), &campoBusqueda, &where, QString(), false, QString());
        });
        // The customers' fallback list leaves the choice in the service only.
        if (p.fallback)
            return;
        paso([&] {
            // Resultado is overwritten even when nothing was chosen, so a cancel gives an empty
            // key; Dato1 to Dato3 then keep what the caller had in them.
            Resultado = DB_Dll::ValorCampo(c.ValorDevuelto).trimmed();
            if (Resultado.isEmpty())
                return;
            if (p.entidad == PlanConsultaLike::Destinatarios) {
                // A copy is needed because Resultado is overwritten first. Counting from 0,
                // characters 0 to 3 go to Dato3, 4 to 19 to Resultado and 20 to 25 to Dato1;
                // shorter strings simply give shorter or empty parts.
                const QString id = Resultado;
                Resultado = id.mid(4, 16).trimmed();
                Dato1 = id.mid(20, 6).trimmed();
                Dato2.clear();
                Dato3 = id.left(4).trimmed();
            } else if (p.entidad == PlanConsultaLike::Tropa) {
                // Takes the second value, as id is second in the plan's list; with fewer than two
                // values Dato1 is emptied.
                const QVariantList v = c.Valores.value_or(QVariantList());
                Dato1 = v.size() > 1 ? DB_Dll::ValorCampo(v.at(1)).trimmed() : QString();
            }
        });
    } catch (const Fin&) {
    }
}

}  // namespace ModGlobal
