// Selective printing of order vouchers: after each copy, one more run per
// configured group of item families and business units, on the group's
// printer, showing the voucher's lines of the group's items.

#include <stdexcept>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "printing/vouchers/pasoimpresor.h"
#include "session/modglobal_sesion.h"

namespace ModGlobal {

// Turns a group's setting, "families|units", into an SQL condition. "1,2|3" gives two idrubro
// tests joined by "or" in parentheses, then "and", then one unegocio test. A text with no bar, or
// with both lists blank, gives an empty result, which the caller takes as a group to skip.
QString CondicionGrupoImpresion(const QString& valorAux)
{
    const QString texto = valorAux.trimmed();
    const int barra = texto.indexOf(u'|');
    if (texto.isEmpty() || barra < 0)
        return QString();
    // Blank entries are dropped, so "1,,2" gives two terms and an empty list gives an empty
    // string.
    const auto condicion = [](const QString& lista, const char* columna) {
        QStringList partes;
        for (const QString& codigo : lista.split(u','))
            if (!codigo.trimmed().isEmpty())
                partes << u' ' + QLatin1String(columna) + u'=' +
                              DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 4));
        return partes.join(QStringLiteral(" or "));
    };
    QString familias = condicion(texto.left(barra), "idrubro");
    if (!familias.trimmed().isEmpty())
        familias = QStringLiteral(" (") + familias + QStringLiteral(") ");
    const QString unidades = condicion(texto.mid(barra + 1), "unegocio");
    // One side may be missing: "1|" leaves the families alone and "|3" the units alone, without a
    // dangling "and".
    if (unidades.trimmed().isEmpty())
        return familias;
    if (!familias.trimmed().isEmpty())
        return familias + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
    return QStringLiteral(" (") + unidades + QStringLiteral(") ");
}

// Narrows a copy of the selection, so the caller's own text stays as it was for the next group and
// copy. The item tests are joined by OR inside one pair of parentheses, because the AND put before
// them must bind to the whole list. An empty list would leave "()", so groups without items are
// skipped before this call.
QString RestringeArticulos(const QString& seleccion, const QStringList& articulos)
{
    QStringList clausulas;
    for (const QString& a : articulos)
        clausulas << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}=") + LiteralFormula(a) + u' ';
    QString s = seleccion;
    AgregaClausula(s, u'(' + clausulas.join(QStringLiteral(" OR ")) + u')');
    return s;
}

void ImpresorComprobante::ImpresionSelectiva(const QString& archivo, const QString& leyenda)
{
    DB_Dll& db = gDB();
    AdoRecordset grupos;
    bool hay = false;
    paso([&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS_IMPRESION_%'"), grupos);
        hay = !grupos.EOF_();
    });
    if (!hay)
        return;
    for (; !grupos.EOF_(); grupos.MoveNext()) {
        QString condicion;
        paso([&] { condicion = CondicionGrupoImpresion(Utilidades::ValorCampoTexto(grupos.value(QStringLiteral("ValorAux")))); });
        // The condition is pasted after "and" in the query below, so an empty one would break the
        // SQL.
        if (condicion.trimmed().isEmpty())
            continue;
        // The items of the group on this voucher, in the code's stored form
        // (numeric codes keep their leading blanks, as the print rows hold
        // them).
        QStringList articulos;
        paso([&] {
            // Cleared inside the step, so running the step again would not keep items of an
            // earlier pass.
            articulos.clear();
            AdoRecordset rs;
            db.AbrirRecordset(
                QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro "
                               " from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
                               "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO  LEFT JOIN V_TARMENO c ON "
                               "b.IDARTICULO=c.IDARTICULO WHERE a.TC=") +
                    DB_Dll::Comillas(mTC) + QStringLiteral(" and a.IDCOMPROBANTE=") + DB_Dll::Comillas(mIdComprobante) +
                    QStringLiteral("  and ") + condicion,
                rs);
            for (; !rs.EOF_(); rs.MoveNext()) {
                QString codigo = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("IdArticulo")));
                while (!codigo.isEmpty() && codigo.back() == u' ')
                    codigo.chop(1);
                // An item on two lines is listed once, since one clause already matches both of
                // its rows.
                if (!codigo.isEmpty() && !articulos.contains(codigo))
                    articulos << codigo;
            }
            db.CierraRecordset(rs);
        });
        if (articulos.isEmpty())
            continue;
        QString impresora;
        // ChequeaImpresora has the same test for the bar, but it returns before it when the
        // destination is not the printer. Testing here reports a bad setting for a screen run too.
        // A blank setting passes.
        paso([&] {
            impresora = Utilidades::ValorCampoTexto(grupos.value(QStringLiteral("valor")));
            if (!impresora.trimmed().isEmpty() && !impresora.contains(u'|'))
                throw std::runtime_error(("La impresora configurada no indica su puerto (dispositivo|puerto): " +
                                          impresora.trimmed().toStdString()));
        });
        // Also loads the group's printer into the motor, which is why Copias checks the voucher's
        // own printer again before its next copy. Fin leaves for Ejecuta, so giving up here drops
        // the remaining groups and copies as well.
        paso([&] {
            if (!ChequeaImpresora(impresora))
                throw Fin{};
        });
        paso([&] {
            // Same layout and copy legend as the copy just printed; the selection is what differs.
            gReportes().ImprimeReporte(archivo, p_.CamposOrden, RestringeArticulos(p_.Seleccion, articulos), gDSN,
                                       QString(), QString(), QString(),
                                       QStringLiteral("Encabezado = '") + leyenda + u'\'', QString(), QString(),
                                       QString(), QString());
        });
    }
    db.CierraRecordset(grupos);
}

}  // namespace ModGlobal
