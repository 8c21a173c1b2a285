/*
 * Gathers the storage positions to offer for one item in one deposit, from the closest assignment
 * to the loosest. The searches by item, family, ancestor families, type and rubro run in that
 * order and add to one shared list, so a position found early keeps its place ahead of later ones.
 * The positions assigned to nothing are read last, and only when those searches added none. The
 * queries run as steps through pasoPosiciones, which reports a failure to the operator and can end
 * the whole search by an exception.
 */
#include "replication/posiciones.h"

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "printing/accounting/ast.h"

namespace RT_ARTICULOS {

namespace {

// Carries no data: it unwinds from a step, through the nested lambdas, to the catch at the end of
// BuscaPosicionArticulo. What was gathered by then is already in the caller's arguments.
struct Sale {};

// A retried step runs again from its beginning, so what is passed here must bear repetition: it
// opens its own recordset, or assigns its variables anew.
template <typename F>
void pasoPosiciones(F&& f)
{
    ModGlobal::EjecutaPaso<Sale>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, QStringLiteral("Abrir Recordset"));
    });
}

QString textoPosiciones(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

}  // namespace

void BuscaPosicionArticulo(const QString& codigo, QString& deposito, QStringList& lista, const QString& excluida)
{
    lista = QStringList{QString()};
    DB_Dll& db = ModGlobal::gDB();
    bool encontrado = false;
    // The adding rule: once, without regard to case, never the excluded
    // one; the list keeps its empty last element.
    auto agrega = [&](const QString& posicion, bool marca) {
        if (ModGlobal::IndiceEnArray(lista, posicion) >= 0 || posicion == excluida)
            return;
        // Inserting before the last element keeps the empty one at the end: with A1 and the empty
        // element (size 2), B2 goes in at index 1.
        lista.insert(lista.size() - 1, posicion);
        // Set only when a position was really added, so an item whose sole assigned position is
        // the excluded one still gets the free positions below.
        if (marca)
            encontrado = true;
    };
    try {
        if (deposito.trimmed().isEmpty())
            pasoPosiciones([&] {
                AdoRecordset rs;
                rs.Open(QStringLiteral("select top 1 * from ma_posiciones "), &db.gCnn());
                if (!rs.EOF_())
                    deposito = textoPosiciones(rs, QStringLiteral("IdDeposito"));
            });
        // Done before the item is looked up, so the caller gets the code form back even for an
        // unknown item.
        deposito = Utilidades::FormateaCodigo(deposito, 4);

        AdoRecordset articulo;
        // Stays false when a failed lookup is ignored; the function then ends as it does for an
        // unknown item.
        bool existe = false;
        pasoPosiciones([&] {
            existe = db.ExisteEnTabla(QStringLiteral("V_TARMENO"), codigo.trimmed(), QStringLiteral("IdArticulo"),
                                      &articulo, 8, QString(), true);
        });
        if (!existe)
            return;
        QString idArticulo, familia, tipo, rubro;
        pasoPosiciones([&] {
            idArticulo = textoPosiciones(articulo, QStringLiteral("IdArticulo"));
            familia = textoPosiciones(articulo, QStringLiteral("IdFamilia")).trimmed();
            tipo = textoPosiciones(articulo, QStringLiteral("idTipo")).trimmed();
            rubro = textoPosiciones(articulo, QStringLiteral("idRubro")).trimmed();
        });

        auto busca = [&](const QString& condicion) {
            pasoPosiciones([&] {
                AdoRecordset rs;
                rs.Open(QStringLiteral("SELECT ma_posiciones.idposicion  FROM ma_posiciones   where  ") +
                                      condicion + QStringLiteral("  AND ma_posiciones.idDeposito = ") +
                                      DB_Dll::Comillas(deposito) +
                                      QStringLiteral("   order by ma_posiciones.ordeningreso, "
                                                     "ma_posiciones.idposicion  "),
                        &db.gCnn());
                // A retry reads from the first row again, and agrega turns away the rows already
                // added.
                for (; !rs.EOF_(); rs.MoveNext())
                    agrega(textoPosiciones(rs, QStringLiteral("idposicion")), true);
            });
        };
        // This column is compared as stored, so the code is first brought to its 25-character
        // form; the searches below compare trimmed text on both sides.
        busca(QStringLiteral("ma_posiciones.IdArticulo = ") +
              DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo, 25)));
        busca(QStringLiteral(" ltrim(rtrim(ma_posiciones.IdFamilia)) = ") + DB_Dll::Comillas(familia));
        QString padre;
        // The two level calls come before the first parent lookup and share its step, so a retry
        // repeats them too. If the failure is ignored, padre stays empty and the loop is skipped.
        pasoPosiciones([&] {
            ast::CargaNivelesFamilia();
            ast::CalculaFinNiveles();
            padre = ast::ObtieneFamiliaPadre(familia);
        });
        // Climbs one level per turn until there is no parent: for a family under P, itself under
        // G, it searches P and then G.
        while (!padre.isEmpty()) {
            busca(QStringLiteral("  ltrim(rtrim(ma_posiciones.IdFamilia)) = ") + DB_Dll::Comillas(padre));
            padre = ast::ObtieneFamiliaPadre(padre);
        }
        busca(QStringLiteral(" ltrim(rtrim(ma_posiciones.IdTipo)) = ") + DB_Dll::Comillas(tipo));
        busca(QStringLiteral(" ltrim(rtrim(ma_posiciones.IdRubro))= ") + DB_Dll::Comillas(rubro));

        if (!encontrado)
            pasoPosiciones([&] {
                AdoRecordset rs;
                rs.Open(QStringLiteral(" SELECT iddeposito,idposicion, idunidad ,capacidad  FROM  "
                                                 "ma_posiciones where  idDeposito = ") +
                                      DB_Dll::Comillas(deposito) +
                                      QStringLiteral(" and idarticulo is null and idtipo is null and idrubro is "
                                                     "null and idfamilia is null AND MA_POSICIONES.TITULO=0 order "
                                                     "by ordeningreso, idposicion "),
                        &db.gCnn());
                for (; !rs.EOF_(); rs.MoveNext())
                    agrega(textoPosiciones(rs, QStringLiteral("idposicion")), false);
            });
    } catch (const Sale&) {
    }
}

}  // namespace RT_ARTICULOS
