// The clients: the store's `clientes` from the suite's active customers
// (Vt_Clientes not cancelled and not blocked), with their address, tax and
// price data, their sellers and their key for the shop.

#include "data/ado.h"
#include "sheet/publishing/pasoavisos.h"
#include "sheet/publishing/valoresfila.h"

namespace QOLMySQL {

namespace {

// Supplies the statements and the row values of one full replacement of the table; the base class
// runs them. The column names in Origen, the order in Insercion and the values of ValoresCliente
// belong together and have to change together.
class Clientes final : public PasoAvisos {
public:
    explicit Clientes(Subida& s) : PasoAvisos(s, QStringLiteral("clientes")) {}

protected:
    // There is no condition: the whole table is replaced, so a customer cancelled or blocked since
    // the last run disappears from the store.
    QString Borrado() const override { return QStringLiteral("delete FROM clientes "); }
    QString Origen() const override
    {
        // ISNULL gives each column that can be missing a value, so the store gets no NULL from
        // them: '1' for iva and clase, 0 for numero, an empty text for the others. Seller codes
        // and the key lose their leading blanks, so they compare equal to codes stored without
        // padding. The source has no sixth seller, so idvendedor6 is a constant empty text that
        // fills the store's column.
        return QStringLiteral("select ISNULL( codigo,'') as codigo,"
                              " ISNULL( codigoopcional,'') as codigoopcional, "
                              " ISNULL( razon_social,'') as razon_social,"
                              " ISNULL( calle, '') as calle, "
                              " isnull(numero, 0) as numero,"
                              " ISNULL( piso, '') as piso , "
                              " ISNULL( departamento,'') as departamento,"
                              " ISNULL( localidad, '') as localidad,"
                              " ISNULL( numero_documento, '') as numero_documento,"
                              " ISNULL( iva, '1') as iva ,"
                              " ISNULL( clase, '1') as clase ,"
                              " ISNULL( descuento, '') as descuento,"
                              " LTRIM(ISNULL( idvendedor, '')) as idvendedor,"
                              " ISNULL( TELEFONO, '') as TELEFONO,"
                              " ISNULL( mail, '') as mail,"
                              " ISNULL( idlista, '') as idlista,"
                              " LTRIM(ISNULL(  idvendedor1, '')) as idvendedor1,"
                              " LTRIM(ISNULL(  idvendedor2, '')) as idvendedor2,"
                              " LTRIM(ISNULL(  idvendedor3, '')) as idvendedor3,"
                              " LTRIM(ISNULL(  idvendedor4, '')) as idvendedor4 ,"
                              " LTRIM(ISNULL(  idvendedor5, '')) as idvendedor5,"
                              "  '' as idvendedor6 ,"
                              " LTRIM(isnull(clave,''))  as clave "
                              " From Vt_Clientes"
                              " where dada_de_baja=0 and BLOQUEO=0 ");
    }
    QString Insercion() const override
    {
        // The 23 columns are matched to the values by position, not by name.
        return QStringLiteral("INSERT INTO clientes (codigo, codigoopcional, razon_social, calle, numero, piso, "
                              "departamento, localidad, numero_documento, iva, clase, descuento, idvendedor, telefono, "
                              "mail, idlista, idvendedor1, idvendedor2, idvendedor3, idvendedor4, idvendedor5, "
                              "idvendedor6, clave)  values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?   )");
    }
    QVariantList Valores(AdoRecordset& rs) override { return ValoresCliente(FilaOrigen(rs)); }
    QString TextoProgreso() const override { return QStringLiteral("Enviando clientes, Procesando "); }
};

}  // namespace

// The step object lives for this one run; what it leaves behind is in s.
void EnviaClientes(Subida& s) { Clientes(s).Ejecuta(); }

}  // namespace QOLMySQL
