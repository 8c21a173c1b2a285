/*
 * Compares supplier codes and builds the cost-list update as text without running it, while the
 * shared-supplier check queries the global connection itself.
 */
#include "item/proveedorarticulo.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace ProveedorArticulo {

bool CambioCodigo(const QString& texto, const QString& original)
{
    // Only outer blanks are dropped: " ab1 " against "AB1" is no change, but "AB 1" is one.
    return texto.trimmed().compare(original.trimmed(), Qt::CaseInsensitive) != 0;
}

QString UpdatearListasP(const QString& codigo, const QString& codProvArt)
{
    const QString proveedor = Utilidades::FormateaCodigo(codProvArt, 25);
    const QString articulo = Utilidades::FormateaCodigo(codigo, 25);
    return u"UPDATE V_MA_PRECIOS SET IDARTICULOPROVEEDOR="_s + DB_Dll::Comillas(proveedor)
           + u" WHERE IDARTICULO="_s + DB_Dll::Comillas(articulo) + u" AND TIPOLISTA='C'"_s;
}

bool EsProveedorCompartido(const QString& cuentaProveedor)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    // Closes the recordset on every return below; being declared after `rs`, it is destroyed
    // first, while `rs` still exists.
    struct Cierre {
        DB_Dll& db;
        AdoRecordset& rs;
        ~Cierre() { db.CierraRecordset(rs); }
    } cierre{db, rs};
    QString sql = u"SELECT * FROM MA_CUENTASADIC WHERE CODIGO="_s + DB_Dll::Comillas(cuentaProveedor);
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    if (rs.EOF_())
        return false;
    const QVariant marca = Utilidades::ValorCampo(rs.Fields(u"ProveedorCompartido"_s).Value());
    if (marca.toString().trimmed().isEmpty())
        return false;
    // A nonzero number such as -1 marks the account as shared; toBool also accepts text such as
    // "true".
    return Utilidades::ValorACur(marca) != Currency() || marca.toBool();
}

}  // namespace ProveedorArticulo
