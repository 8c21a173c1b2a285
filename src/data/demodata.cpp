/*
 * Fills the tables of an existing database with a made-up shop: settings, users, accounts, items,
 * prices, vouchers and stock. The loader builds its SQL as text and runs it in stages, most of
 * them in a transaction of their own; the first stage that fails ends the load with false and the
 * exception's text, and later stages do not run. Their order matters, because later rows refer to
 * accounts, items and columns that earlier stages put in. Items are derived from their number
 * alone, so they come out the same on each load, while many dates count from today. A separate
 * check tells whether a database already holds this set of data.
 */
#include "data/demodata.h"

#include <QDate>
#include <QStringList>
#include <tuple>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodatavariantes.h"
#include "data/transaccion.h"

namespace DemoData {

namespace {
// The result is placed in the statements with no apostrophes around its marker, so the quoting has
// to come from SQLValue. Markers that do stand between apostrophes, such as '%1', take plain text
// instead.
QString q(const QString& s) { return DB_Dll::SQLValue(s); }
// Right-aligned codes of four characters: 5 becomes three blanks and "5", and 10 becomes two
// blanks and "10". The literals such as '   1' in the statements below are written in this same
// form and have to match it.
QString code4(int n) { return QString::number(n).rightJustified(4, QLatin1Char(' ')); }

// The position gives the code: entry 0 is rubro 1 and entry 9 is rubro 10. The loops that insert
// rubros and families run to a fixed 10, so a shorter list would be read past its end.
const char* const kRubros[] = {"ALMACEN", "BEBIDAS", "LIMPIEZA", "PERFUMERIA", "FIAMBRERIA", "PANADERIA",
                               "VERDULERIA", "CONGELADOS", "GOLOSINAS", "LIBRERIA"};
// Four neighbouring entries share a rubro, so these 40 names cover rubros 1 to 10. A 41st name
// would give items the rubro 11, which has no row in V_TA_RUBROS or V_TA_FAMILIAS.
const char* const kProductos[] = {"YERBA MATE", "AZUCAR", "ARROZ", "FIDEOS", "ACEITE GIRASOL", "HARINA 000",
                                  "GASEOSA COLA", "AGUA MINERAL", "CERVEZA", "VINO TINTO", "LAVANDINA",
                                  "DETERGENTE", "JABON EN POLVO", "SHAMPOO", "DESODORANTE", "JAMON COCIDO",
                                  "QUESO CREMOSO", "SALAME", "PAN FRANCES", "FACTURAS", "TOMATE", "PAPA",
                                  "HELADO", "HAMBURGUESAS", "ALFAJOR", "CHOCOLATE", "CARAMELOS", "CUADERNO",
                                  "LAPICERA", "GALLETITAS", "DULCE DE LECHE", "LECHE ENTERA", "MANTECA",
                                  "YOGUR", "CAFE", "TE EN SAQUITOS", "MERMELADA", "PURE DE TOMATE",
                                  "ARVEJAS", "ATUN"};
// The demo's own brands, made up for it.
const char* const kMarcas[] = {"ALTOQUIRU", "TAMBERIA", "VELMORA", "CORINDA", "PAMPALIA", "SURQUERO",
                               "MANZARIA", "LUCENTA", "ORVALIA", "TREVINO SUR", "QUILARES", "BRAMONTE",
                               "NUBALIA", "ESTIVA"};
// char(25): written already padded, as the column keeps it.
QString codigoProveedor(int n)
{
    // Item 42 gives "P-000042", 8 characters, followed by 17 blanks. The item row and the
    // supplier's price row both take the code from here, so the two agree to the last blank.
    return QStringLiteral("P-%1").arg(n, 6, 10, QLatin1Char('0')).leftJustified(25, QLatin1Char(' '));
}
const char* const kPresentaciones[] = {"500 G", "1 KG", "1 L", "2.25 L", "750 ML", "UNIDAD", "X 6", "200 G"};
// Runs the statements in one transaction; false, with the reason, when one fails.
bool enTransaccion(AdoConnection& cn, const QStringList& sentencias, QString* error)
{
    // Confirmar is reached after the last statement has run; an exception from any of them leaves
    // the block with tx unconfirmed. An empty list opens and confirms a transaction without doing
    // anything else.
    try {
        Transaccion tx(cn);
        for (const QString& x : sentencias)
            cn.Execute(x);
        tx.Confirmar();
    } catch (const AdoException& e) {
        // The caller may pass no place for the text; the result is false all the same.
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

}  // namespace

// Appends the EAN-13 check digit. body12 must hold at least 12 digits: fewer would be read past
// the end.
QString ean13(const QString& body12)
{
    // Digits in even positions, counted from 0, weigh 1 and the others 3. For "779000000002" that
    // is 7 + 9 = 16 and (7 + 2) * 3 = 27, together 43, so the check digit is 7.
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int d = body12.at(i).digitValue();
        sum += (i % 2 == 0) ? d : d * 3;
    }
    // The outer remainder matters when the sum is a multiple of ten: "779000000001" adds up to 40,
    // and 10 - 0 would append two characters, "10", instead of "0".
    return body12 + QString::number((10 - sum % 10) % 10);
}

// Right-aligned in 25 characters, so item 7 is 24 blanks and "7". Statements that look an item up
// by this value need the same blanks; those that compare with plain '1' apply LTRIM to the column
// first. Items with a name for a code, such as COMBO-ASADO, are stored without padding.
QString codigoArticulo(long n)
{
    return QString::number(n).rightJustified(25, QLatin1Char(' '));
}

// Expects the tables to exist and to lack these rows: the base rows go in without a test for
// earlier ones, and a second run would issue the same ALTER TABLE again. A false result can leave
// a partly filled database, since stages confirmed before the failure are not undone here.
bool cargar(AdoConnection& cn, const Opciones& op, QString* error)
{
    // The caller decides through op.guardaClave in what form the two users' passwords are stored;
    // with no function set they are stored as given.
    auto store = [&](const QString& pwd) { return op.guardaClave ? op.guardaClave(pwd) : pwd; };
    // Statements are only collected here and run together further down, in the order in which they
    // were appended. A row that another one refers to therefore has to be appended first.
    QStringList base;
    // Writes into the group DATOS with an empty auxiliary value. Settings that need VALORAUX, such
    // as GRP_Tablas, have an INSERT of their own.
    auto cfg = [&](const QString& k, const QString& v) {
        base << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (%1, 'DATOS', %2, '')")
                    .arg(q(k), q(v));
    };
    // disposicionVigente looks for NOM_PCLASE2, NOM_PCLASE3 and NOM_PCLASE4 with exactly these
    // values. A change to one of them has to be made there too, or that check returns false on a
    // freshly loaded database. Pelk_ListaPR holds a list code, so it keeps the padding of
    // V_MA_PRECIOSCAB.
    const QList<QPair<QString, QString>> settings = {
        {"CantidadDecimales", "2"}, {"CONDIVAEMPRESA", "1"}, {"NOMBRE", "ALMACEN DEMO S.A."},
        {"cuit", "30-12345678-9"}, {"INICIOACTIVIDADES", "01/01/2020"}, {"NROINGRESOSBRUTOS", "901-123456-7"},
        {"CALLE", "Av. Siempreviva"}, {"NUMERO", "742"}, {"PISO", ""}, {"Departamento", ""},
        {"PIVA", "21"}, {"PIVAREC", "10.5"}, {"PIVADIF", "27"}, {"TituloClientes", "Clientes"},
        {"TituloProveedores", "Proveedores"}, {"VALIDACODIGOBARRA", "SI"}, {"SS_CONFIDENCIALIDAD", "NO"},
        // Two currencies (pesos and dollars, with a quotation): the item
        // windows offer the currency list.
        {"UsaMultilesMonedas", "SI"}, {"MADERERA", "NO"}, {"UTILIZARFECHADIA", "NO"},
        {"MostrarStockenConsultas", "NO"}, {"EXIGECLAVECONSULTALIKEARTICULOS", "NO"}, {"RazonSocialPorUneg", "NO"},
        {"CFondo", "16774118"}, {"CLetra", "0"}, {"RedondeoDecimalesArticulos", "0.01"},
        {"CantidadDecimalesArticulos", "2"},
        // The price classes follow the item window's cost chain: the
        // supplier's list price, the freight, the insurance; the sale
        // classes after them.
        {"NOM_PCLASE1", "Lista"}, {"NOM_PCLASE2", "Flete"},
        {"NOM_PCLASE3", "Seguro"}, {"NOM_PCLASE4", "Minorista"}, {"NOM_PCLASE5", "Oferta"},
        {"NOM_PCLASE6", "Sugerido"}, {"NOM_PCLASE7", "Competencia"}, {"NOM_PCLASE8", "Especial"},
        {"THEME", "1"}, {"PreciosArticulosPorBorrador", "NO"},
        {"TopConsArt", "1000"}, {"UsaConsultaLike", "NO"}, {"Stk_Nivel1", "255"}, {"Stk_Nivel2", "33023"},
        {"Stk_Nivel3", "32768"}, {"Stk_Nivel4", ""},
        // The item window.
        {"ClasePrecioListaProv", "1"}, {"UNIDADDEMEDIDADEFAULT", "1"}, {"MultiplesDescuentosArticulos", "SI"},
        {"ImputacionPorArticulo", "SI"}, {"UsaTareasEnArticulos", "SI"}, {"RutaImagenes", "Imagenes\\ImagenesWeb\\"},
        // The quick creation: the sale list it reads and writes.
        {"Pelk_ListaPR", "   1"},
        // The company group: switched off; its server and database blank.
        {"GRP_Deshabilitado", "1"}, {"GRP_CHECKS", "111"}, {"GRP_Server", ""}, {"GRP_Base", ""},
        {"GRP_Tipos", "111"},
    };
    for (const auto& [k, v] : settings)
        cfg(k, v);
    // A field of the site's own: the item windows list every "P_" column
    // of the item table in their grid of custom fields.
    base << QStringLiteral("ALTER TABLE V_TARMENO ADD P_Temporada varchar(20) NULL");
    // The tables that go to the company group, in the auxiliary value.
    base << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('GRP_Tablas', 'DATOS', '', "
                           "'V_TARMENO|V_MA_PRECIOS|V_MA_PRECIOSCAB|V_MA_INSUMOS|')");
    // The business unit '   1' is the row inserted into V_TA_UNIDADNEGOCIO below. The two users
    // differ in all their flags: this one is an administrator who may change prices and discounts,
    // the next has 0 in the three columns.
    base << QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Password, SISTEMA, Administrador, GRUPO, UNegocio, "
                           "V_ModificaPrecio, V_Descuentos) VALUES ('ADMIN', %1, 'kestrum', 1, 'ADMINISTRADORES', '   1', 1, 1)")
                .arg(q(store(QString::fromLatin1(kClaveAdmin))));
    base << QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, Password, SISTEMA, Administrador, GRUPO, UNegocio, "
                           "V_ModificaPrecio, V_Descuentos) VALUES ('VENDEDOR', %1, 'kestrum', 0, 'VENTAS', '   1', 0, 0)")
                .arg(q(store(QString::fromLatin1(kClaveVendedor))));
    // TA_TAREAS ties a user to a menu entry through its Clave: ADMIN gets A0101 and D010301,
    // VENDEDOR just A0101. In this long chain a call to arg belongs to the one literal before it,
    // because a member call binds tighter than the << operator; moving a literal means moving its
    // arg with it.
    base << QStringLiteral("INSERT INTO TA_MENU (Menu, Clave, Nombre, Proceso) VALUES ('PRINCIPAL', 'A0101', 'ARTICULOS', 'V_TARMENO')")
         << QStringLiteral("INSERT INTO TA_MENU (Menu, Clave, Nombre, Proceso) VALUES ('PRINCIPAL', 'D010301', 'TABLAS', 'TABLAS')")
         << QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('ADMIN', 'kestrum', 'A0101')")
         << QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('ADMIN', 'kestrum', 'D010301')")
         << QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, SISTEMA, TAREA) VALUES ('VENDEDOR', 'kestrum', 'A0101')")
         << QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION, razon_social, Cuit, PDV) "
                           "VALUES ('   1', 'CASA CENTRAL', 'ALMACEN DEMO S.A.', '', '0001')")
         << QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3, moneda4, moneda5) "
                           "VALUES ('%1T00:00:00', 1, 1050, 0, 0, 0)").arg(QDate::currentDate().toString(Qt::ISODate))
         << QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   1', 'PESOS')")
         << QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   2', 'DOLARES')")
         << QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('VISA', 1, 0)")
         << QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('VISA', 3, 5)")
         << QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('VISA', 6, 10)")
         << QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('VISA', 12, 20)")
         << QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   1', 'SIN MARCA')")
         << QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('   1', 'UNIDAD')")
         << QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('   2', 'KILO')")
         << QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('   3', 'LITRO')")
         << QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   1', 'V', 'LISTA GENERAL')")
         << QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   2', 'V', 'MAYORISTA')")
         << QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   3', 'C', 'PROVEEDOR DEMO')")
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dada_De_Baja) "
                           "VALUES ('PR0001', 'PROVEEDOR DEMO', 'DISTRIBUIDORA DEMO S.R.L.', 'PR', 0, 0)")
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dada_De_Baja, "
                           "CONTACTO) VALUES ('PR0002', 'MAYORISTA DEMO', 'MAYORISTA DEL SUR S.A.', 'PR', 0, 0, 'Marta')")
         // The customers with their address, seller and key in the online
         // store; the third is blocked, so the store does not get it.
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dada_De_Baja, "
                           "CONTACTO, NUMERO_DOCUMENTO, calle, numero, localidad, iva, clase, descuento, idvendedor, "
                           "TELEFONO, mail, idLista, clave) VALUES ('CL0001', 'CLIENTE DEMO', 'KIOSCO LA ESQUINA', 'CL', "
                           "0, 0, 'Jorge', '20123456789', 'AV. SAN MARTIN', 1450, 'ROSARIO', '5', 1, 0, '   1', "
                           "'0341-4550123', 'kiosco@example.com', '   1', 'kiosco')")
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dada_De_Baja, "
                           "CONTACTO, NUMERO_DOCUMENTO, calle, numero, piso, departamento, localidad, iva, clase, "
                           "descuento, idvendedor, idvendedor1, mail, clave) VALUES ('CL0002', 'CLIENTE DEMO 2', "
                           "'CONSTRUCTORA NORTE S.R.L.', 'CL', 0, 0, 'Laura', '30712345678', 'BELGRANO', 320, '2', 'B', "
                           "'SAN LORENZO', '1', 2, 5, '   1', '   2', 'compras@example.com', 'norte2024')")
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, Dada_De_Baja, "
                           "NUMERO_DOCUMENTO, calle, numero, localidad, idvendedor, clave, BLOQUEO) VALUES ('CL0003', "
                           "'CLIENTE BLOQUEADO', 'DEUDOR MOROSO S.A.', 'CL', 0, 0, '30700000001', 'MITRE', 88, "
                           "'ROSARIO', '   2', 'moroso', 1)");
    // An invoice of the first customer with a header and a footer observation,
    // and the payment form of the business unit, for the voucher print rows.
    base << QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Moneda, Importe, "
                           "UNegocio, condicionIVA) VALUES ('FC', '000100000001A', 0, '%1T00:00:00', 'CL0001', '   1', "
                           "1234.56, '   1', '   1')").arg(QDate::currentDate().toString(Qt::ISODate))
         << QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) "
                           "VALUES ('FC', '000100000001A', '%1T00:00:00', '74123456789012')")
                    .arg(QDate::currentDate().toString(Qt::ISODate))
         << QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion) "
                           "VALUES ('FC', '000100000001A', 0, 'EN', 'Entrega en el local de Av. Siempreviva 742')")
         << QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento, Tipo_Obs, Observacion) "
                           "VALUES ('FC', '000100000001A', 0, 'PP', 'Gracias por su compra')")
         << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                           "VALUES ('FormaDePago_UN_1', 'DATOS', 'SI', 'Contado efectivo')");
    // The delicatessen (rubro 5) sells by weight: its new items go to the scale.
    for (int i = 0; i < 10; ++i)
        base << QStringLiteral("INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION, pesable) VALUES (%1, %2, %3)")
                    .arg(q(code4(i + 1)), q(QString::fromLatin1(kRubros[i])), i == 4 ? QStringLiteral("1")
                                                                                    : QStringLiteral("0"));
    // Two sellers; only the one with a key signs in at the online store.
    base << QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE, Clave) VALUES ('   1', 'MARIA GOMEZ', 'mgomez')")
         << QStringLiteral("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE) VALUES ('   2', 'CARLOS RUIZ')");
    // Families repeat the ten rubro names, but their codes are not padded: an item of rubro 3
    // carries IDRUBRO '   3' and IdFamilia '3'. MKBase rises by 2 from 20 for family 1 to 38 for
    // family 10.
    for (int i = 0; i < 10; ++i)
        base << QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES (%1, %2, %3)")
                    .arg(q(QString::number(i + 1)), q(QString::fromLatin1(kRubros[i])), QString::number(20 + i * 2));
    // A receipt of the first customer that settles the demo invoice, paid
    // with cash and a third-party cheque, for the receipt print rows.
    const QString hoy = QDate::currentDate().toString(Qt::ISODate);
    // The receipt balances: the customer is credited 1234.56, the amount of the invoice, and the
    // debits are 1000 in CAJA plus 234.56 in VALORES. The voucher tables hold its number in one
    // piece, '000100000001X', while MV_ASIENTOS splits it into '0001', '00000001' and 'X'; both
    // forms have to name the same voucher. The cheque falls due 30 days after the load.
    base << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TITULO, Dada_De_Baja) "
                           "VALUES ('CAJA', 'CAJA PESOS', 'EF', 0, 0)")
         << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TITULO, Dada_De_Baja) "
                           "VALUES ('VALORES', 'CHEQUES DE TERCEROS', 'CH', 0, 0)")
         << QStringLiteral("INSERT INTO V_TA_BANCOS (IDBanco, DESCRIPCION) VALUES ('  11', 'BANCO DE LA NACION')")
         << QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Moneda, Importe) "
                           "VALUES ('CB', '000100000001X', 0, '%1T00:00:00', 'CL0001', '   1', 1234.56)")
                    .arg(hoy)
         << QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT, FECHA) "
                           "VALUES ('CB', '000100000001X', 'CL0001', 'FC', '000100000001A', '0001', '00000001', 'A', "
                           "1234.56, 'CB', '000100000001X', '%1T00:00:00')")
                    .arg(hoy)
         << QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, "
                           "[DEBE-HABER], Detalle) VALUES ('CB', '0001', '00000001', 'X', 'CL0001', 1, '%1T00:00:00', "
                           "1234.56, 'H', 'Cancela factura 0001-00000001')")
                    .arg(hoy)
         << QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, "
                           "[DEBE-HABER], Moneda, Cotizacion) VALUES ('CB', '0001', '00000001', 'X', 'CAJA', 2, "
                           "'%1T00:00:00', 1000, 'D', '   1', 1)")
                    .arg(hoy)
         << QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, "
                           "[DEBE-HABER], NROCOMPROBANTEBANCARIO, IdBanco, vencimiento, tj_observaciones) VALUES ('CB', "
                           "'0001', '00000001', 'X', 'VALORES', 3, '%1T00:00:00', 234.56, 'D', '00012345', '  11', "
                           "'%2T00:00:00', '20-12345678-9')")
                    .arg(hoy, QDate::currentDate().addDays(30).toString(Qt::ISODate));
    // Nothing has been sent to the database before this point. The batches below need these rows:
    // the items name the supplier PR0001, the rubros, the families, the unit and the currency
    // inserted here.
    if (!enTransaccion(cn, base, error))
        return false;

    // Items and their prices, in batches.
    const int nProd = int(std::size(kProductos));
    const int nMarca = int(std::size(kMarcas));
    const int nPres = int(std::size(kPresentaciones));
    // Limits the size of one transaction and sets how often op.progreso is told of the advance.
    const int batch = 10000;
    try {
        // With 25000 items the batches are 1 to 10000, 10001 to 20000 and 20001 to 25000. With
        // op.articulos at 0 the body does not run, and the later stages that need numbered items
        // test the count or select from the item table.
        for (int start = 1; start <= op.articulos; start += batch) {
            // Opened anew for each batch, so the batches already confirmed remain when a later one
            // fails.
            Transaccion tx(cn);
            const int end = std::min(op.articulos, start + batch - 1);
            for (int n = start; n <= end; ++n) {
                const QString id = codigoArticulo(n);
                // Three different steps keep the descriptions varied: the product changes with
                // each item, the presentation every 7 and the brand every 40. Item 87 takes
                // product 7, brand 2 and presentation 12 % 8 = 4, which gives "AGUA MINERAL
                // VELMORA 750 ML". As numbering starts at 1, product 0 is first used by item 40.
                const QString desc = QStringLiteral("%1 %2 %3")
                                         .arg(QString::fromLatin1(kProductos[n % nProd]),
                                              QString::fromLatin1(kMarcas[(n / nProd) % nMarca]),
                                              QString::fromLatin1(kPresentaciones[(n / 7) % nPres]));
                // "779" and the number in nine digits make the 12 that ean13 needs. Item 1 becomes
                // 7790000000010, padded on the left to 25 characters.
                const QString barra = ean13(QStringLiteral("779%1").arg(n, 9, 10, QLatin1Char('0')))
                                          .rightJustified(25, QLatin1Char(' '));
                // Alternative barcodes 1 to 4: "781".."784" and the item number.
                QString alternativas;
                // Each value brings its own leading comma, because the whole string is set
                // directly after 'ADMIN' in the INSERT to fill CodigoBarra1 to CodigoBarra4. For
                // item 1 the first of them is 7810000000015.
                for (int k = 1; k <= 4; ++k)
                    alternativas += QStringLiteral(", ") + q(ean13(QStringLiteral("78%1%2").arg(k).arg(n, 9, 10, QLatin1Char('0')))
                                                                   .rightJustified(25, QLatin1Char(' ')));
                // Integer division groups the products by four: item 1 gives 1 / 4 + 1 = 1, item
                // 39 gives 9 + 1 = 10, and item 40 starts again at 1.
                const int rubro = (n % nProd) / 4 + 1;
                // Spreads the costs between 100 and 2349.75 in steps of a quarter. Item 1 costs
                // 100 + 37 / 4 = 109.25 and item 7 costs 100 + 259 / 4 = 164.75. The product n *
                // 37 is computed as int, which holds up to about 58 million items.
                const double costo = 100.0 + (n * 37 % 9000) / 4.0;
                // The factor goes with the 40 written as UTILIDAD in both inserts, so the two have
                // to change together. Item 1 gets 109.25 * 1.40 = 152.95.
                const double lista = costo * 1.40;
                const double minorista = costo * 1.55;
                // The item's own classes follow the cost chain: the supplier's
                // list price (class 1) is the cost, with no discounts, freight
                // (class 2) or insurance (class 3); the sale prices are in the
                // sale list below, its retail price in the sale class 4.
                cn.Execute(QStringLiteral(
                               "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, CODIGOBARRA, IDRUBRO, IDTIPO, "
                               "IdFamilia, IDUNIDAD, Moneda, COSTO, PRECIO1, PRECIO2, PRECIO3, PorcSeguro, UTILIDAD, TasaIVA, "
                               "CuentaProveedor, CodigoArtProveedor, FhAlta, Usuario, CodigoBarra1, CodigoBarra2, "
                               "CodigoBarra3, CodigoBarra4) VALUES "
                               "(%1, %2, %3, %4, %5, '   1', %6, '   1', '   1', %7, %7, 0, 0, 0, 40, 21, 'PR0001', %8, "
                               "'2024-01-02 09:00:00.000', 'ADMIN'%9)")
                               .arg(q(id), q(desc), q(desc.left(30)), q(barra), q(code4(rubro)), q(QString::number(rubro)),
                                    DB_Dll::SQLValue(costo, QStringLiteral("@")), q(codigoProveedor(n)), alternativas));
                // The general sale list takes lista as class 1 and minorista as class 4, with
                // classes 2 and 3 at zero. Class 4 is the one that ClasePrecioVenta names further
                // down, so it serves as the selling price.
                cn.Execute(QStringLiteral(
                               "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, COSTO, "
                               "UTILIDAD, PRECIO1, PRECIO2, PRECIO3, PRECIO4) VALUES ('   1', 'V', %1, 'LISTA GENERAL', %2, %3, "
                               "40, %4, 0, 0, %5)")
                               .arg(q(id), q(desc), DB_Dll::SQLValue(costo, QStringLiteral("@")),
                                    DB_Dll::SQLValue(lista, QStringLiteral("@")),
                                    DB_Dll::SQLValue(minorista, QStringLiteral("@"))));
                // One item in five also appears in list 3, the supplier's own, at 95 % of its
                // cost: item 5 costs 146.25 and is listed at 138.9375. The supplier's code is the
                // same one stored in the item row.
                if (n % 5 == 0)
                    cn.Execute(QStringLiteral(
                                   "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, IDARTICULOPROVEEDOR, "
                                   "CUENTAPROVEEDOR, COSTO) VALUES ('   3', 'C', %1, 'PROVEEDOR DEMO', %2, 'PR0001', %3)")
                                   .arg(q(id), q(codigoProveedor(n)),
                                        DB_Dll::SQLValue(costo * 0.95, QStringLiteral("@"))));
            }
            // Confirmed before the progress call, so the number reported is that of the last item
            // already stored.
            tx.Confirmar();
            if (op.progreso)
                op.progreso(end);
        }
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // An item whose cost tab shows the whole price chain: list price 100
    // less 10 %, 5 % and the dated 3 % (no dates: always), plus 2 %; freight
    // 3.5, insurance 1 % and internal taxes 2 give the cost 91.09.
    try {
        // The cost is a literal and has to follow the other columns by hand: 100 * 0.90 * 0.95 *
        // 0.97 * 1.02 = 84.59, then 3.5 of freight, 1 of insurance (PRECIO3) and 2 of taxes make
        // 91.09. The last price history row and the purchase invoice of the next stage use the
        // same figure.
        cn.Execute(QStringLiteral(
            "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, IDRUBRO, IDTIPO, IDUNIDAD, Moneda, COSTO, "
            "PRECIO1, PRECIO2, PRECIO3, Dto1, Dto2, Dto4, Rec1, PorcSeguro, Impuestos, TasaIVA, CuentaProveedor, "
            "UTILIDAD, FhAlta, Usuario) VALUES ('COSTO-EJEMPLO', 'EJEMPLO DE CADENA DE COSTO', 'EJEMPLO COSTO', '   1', "
            "'   1', '   1', '   1', 91.09, 100, 3.5, 1, 10, 5, 3, 2, 1, 2, 21, 'PR0001', 40, "
            "'2024-01-02 09:00:00.000', 'ADMIN')"));
        // An item whose freight comes from a tariff: the tariff "Reparto"
        // charges 150 per cubic metre and the item takes 2; its supplier's
        // standard discounts (8 % and 2 %) reach its cost tab.  A policy that
        // fixes class 2 locks that price box for the items that follow it.
        cn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, Razon_Social, TIPOVISTA, TITULO, "
                                  "Dada_De_Baja, Dto1, Dto2, Dto3) VALUES ('PR0003', 'FLETES DEMO', "
                                  "'FLETES Y REPARTOS DEMO S.A.', 'PR', 0, 0, 8, 2, 0)"));
        // The item below takes 2 cubic metres at 150 each, which is the 300 in its PRECIO2.
        cn.Execute(QStringLiteral(
            "INSERT INTO V_TA_TARIFAFLETE (IdTarifaFlete, Descripcion, Tipo, Importe) VALUES ('   1', 'Reparto', 'M', 150)"));
        cn.Execute(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase2) "
                                  "VALUES ('FIJ2', 'CLASE 2 FIJA', 10)"));
        // Family 2 prices its items by that policy.
        cn.Execute(QStringLiteral("UPDATE V_TA_FAMILIAS SET idpolitica = 'FIJ2' WHERE IdFamilia = '2'"));
        // Cost by hand again: 200 * 0.92 * 0.98 = 180.32, plus the freight of 300, gives 480.32.
        // The account PR0003, the tariff '   1' and the policy FIJ2 named here were inserted just
        // before.
        cn.Execute(QStringLiteral(
            "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, IDRUBRO, IDTIPO, IDUNIDAD, Moneda, COSTO, "
            "PRECIO1, PRECIO2, PRECIO3, Dto1, Dto2, TasaIVA, CuentaProveedor, IdTarifaFlete, M3, Kilos, "
            "PoliticaPrecios, UTILIDAD, FhAlta, Usuario) VALUES ('FLETE-EJEMPLO', 'EJEMPLO DE FLETE POR TARIFA', "
            "'EJEMPLO FLETE', '   1', '   1', '   1', '   1', 480.32, 200, 300, 0, 8, 2, 21, 'PR0003', '   1', 2, 40, "
            "'FIJ2', 40, '2024-01-02 09:00:00.000', 'ADMIN')"));
        // 672.45 is the cost of 480.32 with the 40 % of UTILIDAD added, rounded to cents.
        cn.Execute(QStringLiteral(
            "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, COSTO, UTILIDAD, "
            "PRECIO4) VALUES ('   1', 'V', 'FLETE-EJEMPLO', 'LISTA GENERAL', 'EJEMPLO DE FLETE POR TARIFA', 480.32, 40, "
            "672.45)"));
        // The first item's general list has a competitor survey and is in an
        // offer catalogue, for the panel over the cost tab.
        cn.Execute(QStringLiteral(
            "INSERT INTO v_mv_compulsa (idcompulsa, idarticulo, fechacarga, usuario, competidor1, competidor2, "
            "competidor3, compulsa1, compulsa2, compulsa3, observaciones) SELECT 12, IDARTICULO, "
            "'2025-03-01T00:00:00', 'ADMIN', 'SUPER NORTE', '', 'ALMACEN SUR', 1234.5, NULL, 168.9, "
            "'Relevamiento de gondola' FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'"));
        // Selecting from the item table copies the padded code as it is stored, and it inserts
        // nothing, without an error, when item 1 does not exist.
        cn.Execute(QStringLiteral(
            "INSERT INTO V_MV_INSERT (IdInsert, IdArticulo, VigenciaDesde, VigenciaHasta, PrecioOferta) SELECT 7, "
            "IDARTICULO, '2025-03-01T00:00:00', '2025-03-31T00:00:00', 159.9 FROM V_TARMENO "
            "WHERE LTRIM(IDARTICULO) = '1'"));
        // Links item 1's row of the general list to the two rows above: 12 and 7 must stay equal
        // to the idcompulsa and IdInsert given there. The supplier's list is left out by the test
        // on TIPOLISTA.
        cn.Execute(QStringLiteral("UPDATE V_MA_PRECIOS SET IDCOMPULSA = 12, IDINSERT = 7 "
                                  "WHERE LTRIM(IDARTICULO) = '1' AND IDLISTA = '   1' AND TIPOLISTA = 'V'"));
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // The same item's price history (general changes and list 1's class 4)
    // and its stock: movements of the last weeks in two depots and two
    // batches, a purchase invoice with its header, and a reservation.
    try {
        Transaccion tx(cn);
        const QString id = q(QStringLiteral("COSTO-EJEMPLO"));
        const QDate hoy = QDate::currentDate();
        // Takes an offset in days from today and sets a fixed time of day, so the stock card shows
        // recent movements whenever the data is loaded. The text comes back through q, hence its
        // markers have no apostrophes in the statements.
        auto dia = [&](int d) { return q(hoy.addDays(d).toString(QStringLiteral("yyyy-MM-ddT09:30:00"))); };
        QStringList s;
        // Columns: moment, list, cost, class 1 and class 4. The words NULL and '   1' go into the
        // SQL as they stand, which is why the list code carries its own apostrophes. Rows without
        // a list record a general change of cost and class 1; rows with list 1 record class 4
        // alone. The last one holds the item's present 91.09 and 100.
        const char* historia[][5] = {
            {"2024-01-02T09:00:00", "NULL", "80", "90", "NULL"},   {"2024-06-01T10:15:00", "NULL", "85", "95", "NULL"},
            {"2024-09-01T11:00:00", "'   1'", "NULL", "NULL", "120"}, {"2025-01-02T12:00:00", "'   1'", "NULL", "NULL", "130"},
            {"2025-03-01T08:45:00", "NULL", "91.09", "100", "NULL"},
        };
        for (const auto& h : historia)
            s << QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, IDLISTA, COSTO, PRECIO1, PRECIO2, PRECIO3, "
                                "PRECIO4, MONEDA, USUARIO, OBSERVACIONES) VALUES ('%1', %2, %3, %4, %5, 3.5, 1, %6, '   1', "
                                "'ADMIN', 'PLANILLA DE PRECIOS')")
                     .arg(QString::fromLatin1(h[0]), id, QString::fromLatin1(h[1]), QString::fromLatin1(h[2]),
                          QString::fromLatin1(h[3]), QString::fromLatin1(h[4]));
        // The field dia is an offset in days from today, not a date. Quantities are signed: what
        // comes in is positive and what goes out is negative.
        struct Mov {
            const char* tc;
            const char* numero;
            int dia;
            int cantidad;
            const char* deposito;
            const char* lote;
        };
        // The balance in depot 1 is 24 - 3 - 2 + 6 = 25, of which 19 in batch L01 and 6 in L02,
        // and depot 2 holds 12. The reservation added below takes 2 from depot 1.
        const Mov movs[] = {
            {"FCC", "00020000154A", -60, 24, "   1", "L01"}, {"FC", "00010000321B", -20, -3, "   1", "L01"},
            {"FC", "00010000340B", -10, -2, "   1", "L01"},  {"RT", "00010000077X", -5, 6, "   1", "L02"},
            {"FCC", "00020000170A", -2, 12, "   2", ""},
        };
        // Runs on across all the movements, from 1 to 5, and does not restart with each voucher.
        int sec = 0;
        // The quantity fills both CANTIDAD and CANTIDADUD. A supplier is written just for "FCC":
        // in the two-letter "FC" the index 2 reads the closing null character, so the test fails
        // and the column gets an empty text.
        for (const Mov& m : movs)
            s << QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, "
                                "CUENTAPROVEEDOR, FECHA, CANTIDAD, CANTIDADUD, IDUNIDAD, PRECIOVENTA, IDDEPOSITO, NROLOTE, "
                                "ANULADO) VALUES ('%1', '%2', 0, %3, %4, %5, %6, %7, %7, '   1', 100, '%8', '%9', 0)")
                     .arg(QString::fromLatin1(m.tc), QString::fromLatin1(m.numero), QString::number(++sec), id,
                          QString::fromLatin1(m.tc[0] == 'F' && m.tc[2] == 'C' ? "'PR0001'" : "''"), dia(m.dia),
                          QString::number(m.cantidad), QString::fromLatin1(m.deposito), QString::fromLatin1(m.lote));
        // Header of the last purchase in movs: 12 units at 91.09 are the 1093.08 without VAT.
        // Number and day offset repeat those of the movement, and have to be changed in both
        // places.
        s << QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, Importe_S_IVA) "
                            "VALUES ('FCC', '00020000170A', 'PR0001', %1, 1093.08)").arg(dia(-2))
          << QStringLiteral("INSERT INTO STK_Reservas (IDARTICULO, IdDeposito, Cantidad) VALUES (%1, '   1', 2)").arg(id);
        // The systems of the demo's voucher types, which the voucher printer reads.
        s << QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('FC', 'Factura', 'VENTAS')")
          << QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('FCC', 'Factura de compra', "
                            "'COMPRAS')")
          << QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('RT', 'Remito de transferencia', "
                            "'STOCK')");
        for (const QString& x : s)
            cn.Execute(x);
        tx.Confirmar();
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // A composite item with every kind of row that hangs from an item:
    // supplies (the first demo items), labour tasks, categories, unit
    // equivalences and reorder levels in two depots.  Its purchase unit has a
    // direct equivalence, its transport unit only the reverse one, and it
    // has no stock unit of its own: its stock counts in its unit.
    try {
        Transaccion tx(cn);
        const QString id = q(QStringLiteral("COMBO-ASADO"));
        QStringList s;
        // With unit 1 as the item's own, the row '   2' to '   1' with 2.5 converts the purchase
        // unit directly, while '   1' to '   3' with 12 has to be read backwards for the transport
        // unit. UD_STOCK must stay NULL, since disposicionVigente rejects a combo that has one.
        s << QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, IDRUBRO, IDTIPO, IdFamilia, "
                            "IDUNIDAD, UD_CPRA, UD_STOCK, UD_TTE, Moneda, COSTO, PRECIO1, PRECIO3, PorcSeguro, TasaIVA, CuentaProveedor, "
                            "Procedencia, ActualizaCosto, PuntoPedido, PuntoMaximo, FhAlta, Usuario) VALUES (%1, "
                            "'COMBO ASADO PARA 4', 'COMBO ASADO', '   1', '   1', '1', '   1', '   2', NULL, '   3', "
                            "'   1', 0, 0, 0, 0, 21, 'PR0001', 'PRODUCCION', 1, 1, 2, '2024-01-02 09:00:00.000', 'ADMIN')")
                 .arg(id)
          << QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   1', 'ARMADO', 1200)")
          << QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   2', 'EMBALAJE', 900)")
          << QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) "
                            "VALUES (%1, '   1', 'ARMADO DEL COMBO', 15, 0)").arg(id)
          << QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) "
                            "VALUES (%1, '   2', 'EMBALAJE', 5, 30)").arg(id)
          << QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('   1', 'PARRILLA')")
          << QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('   2', 'PROMOCIONES')")
          << QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (%1, '   1')").arg(id)
          << QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (%1, '   2')").arg(id)
          << QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                            "VALUES (%1, '   2', '   1', 2.5)").arg(id)
          << QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                            "VALUES (%1, '   1', '   3', 12)").arg(id)
          << QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES (%1, '   1', 5, 10)")
                 .arg(id)
          << QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES (%1, '   2', 3, 8)")
                 .arg(id);
        // Item n enters with quantity n, so a full load gives 1, 2, 3 and 4 units of the first
        // four items. A smaller load takes the items there are, and with none the combo has no
        // supplies.
        for (int n = 1; n <= std::min(op.articulos, 4); ++n)
            s << QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                                "VALUES (%1, %2, '   1', %3)")
                     .arg(id, q(codigoArticulo(n)), QString::number(n));
        // A composite built from the combo, so that a supply's new cost
        // climbs two levels; its general list follows the cost (40%, VAT in).
        const QString familiar = q(QStringLiteral("COMBO-FAMILIAR"));
        // Takes two of the first combo, so item 4 is reached through both levels with 2 * 4 = 8
        // units. Cost and prices go in as zero.
        s << QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, DescripAbrev, IDRUBRO, IDTIPO, IdFamilia, "
                            "IDUNIDAD, Moneda, COSTO, PRECIO1, PRECIO3, PorcSeguro, TasaIVA, CuentaProveedor, Procedencia, "
                            "ActualizaCosto, FhAlta, Usuario) VALUES (%1, 'COMBO FAMILIAR PARA 8', 'COMBO FAMILIAR', "
                            "'   1', '   1', '1', '   1', '   1', 0, 0, 0, 0, 21, 'PR0001', 'PRODUCCION', 1, "
                            "'2024-01-02 09:00:00.000', 'ADMIN')")
                 .arg(familiar)
          << QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) "
                            "VALUES (%1, %2, '   1', 2)")
                 .arg(familiar, id)
          << QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, "
                            "COSTO, UTILIDAD, CONIVA) VALUES ('   1', 'V', %1, 'LISTA GENERAL', "
                            "'COMBO FAMILIAR PARA 8', 0, 40, 1)")
                 .arg(familiar);
        // A quotation of item 5 (a bag of one unit of weight) with the
        // combo's first supply as material: its cost changes move it.
        if (op.articulos >= 5)
            s << QStringLiteral("INSERT INTO v_mv_cotizar (IdArticulo, Cot_Material, Cot_Ancho, Cot_Largo, Cot_micrones, "
                                "Cot_Pesoesp, Cot_Bolsas, Cot_fecha, Cot_porutilidad) VALUES (%1, %2, 100, 10, 10, 1, "
                                "0, '2024-01-02 09:00:00.000', 40)")
                     .arg(q(codigoArticulo(5)), q(codigoArticulo(1)));
        for (const QString& x : s)
            cn.Execute(x);
        tx.Confirmar();
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // Two lines on the demo invoice, the second with a batch, and their
    // stock movements, so the invoice prints its lines and shows on the
    // items' stock cards.
    if (op.articulos >= 7) {
        // Needs item 7 and the combo of the stage before. The lines add up to the invoice inserted
        // with the base rows: 850 + 2 * 192.28 = 1234.56. Their net prices times 1.21 give the
        // gross ones, 702.48 for 850 and 158.91 for 192.28. The stock rows repeat the quantities
        // with a minus sign.
        try {
            Transaccion tx(cn);
            // Unlike the value of the same name in the base rows, this one already carries the
            // time, so the statements add none.
            const QString hoy = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T00:00:00");
            const QString combo = q(QStringLiteral("COMBO-ASADO"));
            const QString item = q(codigoArticulo(7));
            const QStringList s = {
                QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                               "IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie, PorcDto, "
                               "Impuestos, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN) VALUES ('FC', "
                               "'000100000001A', 0, %1, 'COMBO ASADO PARA 4', '   2', 1, 850, 850, 702.48, 21, '', '', 0, "
                               "0, 1, '   2', 1, 1)")
                    .arg(combo),
                QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                               "IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA, Nro_Lote, Nro_Serie, PorcDto, "
                               "Impuestos, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN) SELECT 'FC', "
                               "'000100000001A', 0, IDARTICULO, DESCRIPCION, '   1', 2, 192.28, 384.56, 158.91, 21, "
                               "'L2024-07', '2', 0, 0, 2, '   1', 1, 2 FROM V_TARMENO WHERE IDARTICULO = %1")
                    .arg(item),
                QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, "
                               "CANTIDAD, CANTIDADUD, IDUNIDAD, PRECIOVENTA, IDDEPOSITO, NROLOTE) VALUES ('FC', "
                               "'000100000001A', 0, 1, %1, '%2', -1, -1, '   2', 850, '   1', NULL)")
                    .arg(combo, hoy),
                QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, "
                               "CANTIDAD, CANTIDADUD, IDUNIDAD, PRECIOVENTA, IDDEPOSITO, NROLOTE) VALUES ('FC', "
                               "'000100000001A', 0, 2, %1, '%2', -2, -2, '   1', 192.28, '   1', 'L2024-07')")
                    .arg(item, hoy),
            };
            for (const QString& x : s)
                cn.Execute(x);
            tx.Confirmar();
        } catch (const AdoException& e) {
            if (error)
                *error = e.description();
            return false;
        }
    }
    // An order of the first customer for table 5 (COMBO-ASADO on its stock
    // card), printed on the station's kitchen printer "COCINA", and an
    // accounting voucher "NP" (the receipt's cheque deposited), which
    // belongs to no item.
    if (op.articulos >= 7) {
        // Read once, so that the vouchers' dates and the accounting month and year below come from
        // the same day even if midnight passes during the load.
        const QDate dia = QDate::currentDate();
        const QString hoy = dia.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
        const QString combo = q(QStringLiteral("COMBO-ASADO"));
        // The order is for 2 combos at 850, hence the total of 1700 in its header, and its stock
        // row takes out the same 2. TA_CONFIG_IMP_CPTE is matched to it by the type 'PE' and the
        // letter 'X' that ends its number.
        QStringList s = {
            QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Moneda, Importe, "
                           "transporte, IdVendedor, Nombre) VALUES ('PE', '000100000001X', 0, '%1', 'CL0001', '   1', "
                           "1700, '5', '   1', 'KIOSCO LA ESQUINA')")
                .arg(hoy),
            QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                           "IdUnidad, Cantidad, Cantidadpreparada, CANTIDADAFACTURAR, Importe, Total, CantidadUd) "
                           "VALUES ('PE', '000100000001X', 0, %1, 'COMBO ASADO PARA 4', '   2', 2, 0, 2, 850, 1700, 2)")
                .arg(combo),
            QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, "
                           "CANTIDAD, CANTIDADUD, IDUNIDAD, PRECIOVENTA, IDDEPOSITO, NROLOTE) VALUES ('PE', "
                           "'000100000001X', 0, 1, %1, '%2', -2, -2, '   2', 850, '   1', NULL)")
                .arg(combo, hoy),
            QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                           "DestinoDefault) VALUES ('PE', 'X', NULL, '', 1, 0, 'Comandera : COCINA')"),
            QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('PE', 'Pedido', 'VENTAS')"),
            QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('NP', 'Nota contable', "
                           "'CONTABLE')"),
            QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, Dada_De_Baja) "
                           "VALUES ('BANCO', 'BANCO NACION CUENTA CORRIENTE', 0, 0)"),
        };
        // Moves the cheque of 234.56 from VALORES to the bank, debit on one side and credit on the
        // other, which cancels what the receipt had put in VALORES. std::tuple deduces plain
        // character pointers here, so both elements have one type and can form the list. The
        // chained arg calls fill the lowest marker left, so their order has to follow the marker
        // numbers.
        for (const auto& [cuenta, secuencia, lado] : {std::tuple{"BANCO", 1, "D"}, std::tuple{"VALORES", 2, "H"}})
            s << QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, "
                                "[NUMERO ASIENTO], MES_OPERATIVO, PERIODO, FECHA, IMPORTE, [DEBE-HABER]) VALUES "
                                "('NP', '0001', '00000001', 'X', '%1', %2, 1, %3, %4, '%5', 234.56, '%6')")
                     .arg(QLatin1String(cuenta)).arg(secuencia).arg(dia.month()).arg(dia.year())
                     .arg(hoy, QLatin1String(lado));
        if (!enTransaccion(cn, s, error))
            return false;
    }
    // Catalogue 1 holds the items with pictures: the first three and the
    // combo; none fixes a price of its own.
    if (op.articulos >= 3) {
        // A single statement adds the four rows, so no Transaccion is opened. It picks the codes
        // from the item table, and a code with no item would simply be left out.
        try {
            cn.Execute(QStringLiteral("INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO, Precio) SELECT 1, IDARTICULO, "
                                      "NULL FROM V_TARMENO WHERE IDARTICULO IN (%1, %2, %3, %4)")
                           .arg(q(codigoArticulo(1)), q(codigoArticulo(2)), q(codigoArticulo(3)),
                                q(QStringLiteral("COMBO-ASADO"))));
        } catch (const AdoException& e) {
            if (error)
                *error = e.description();
            return false;
        }
    }
    // A purchase invoice of the demo supplier with three items, net 1.000,00,
    // for the insurance panel of the item window (branch 2, number 185, A).
    if (op.articulos >= 3) {
        // The total is the net 1000 plus 21 % VAT, 1210, dated the day before the load. In the key
        // '000200000185A' the first four digits are the branch, the next eight the number, and the
        // last character the letter.
        try {
            Transaccion tx(cn);
            cn.Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Importe_S_IVA) "
                                      "VALUES ('FCC', '000200000185A', 'PR0001', '%1T00:00:00', 1210, 1000)")
                           .arg(QDate::currentDate().addDays(-1).toString(Qt::ISODate)));
            // Quantities are 6, 12 and 18, together 36. The sequence is the item number too, and
            // the description is copied from the item.
            for (int n = 1; n <= 3; ++n)
                cn.Execute(QStringLiteral("INSERT INTO c_mv_cpteinsumos (TC, IDCOMPROBANTE, CUENTA, SECUENCIA, IDARTICULO, "
                                          "DESCRIPCION, CANTIDAD) SELECT 'FCC', '000200000185A', 'PR0001', %1, IDARTICULO, "
                                          "DESCRIPCION, %2 FROM V_TARMENO WHERE IDARTICULO = %3")
                               .arg(QString::number(n), QString::number(n * 6), q(codigoArticulo(n))));
            tx.Confirmar();
        } catch (const AdoException& e) {
            if (error)
                *error = e.description();
            return false;
        }
    }
    // The sale-price grid: the classes of its four price columns, and a
    // group "SUCURSALES" of two further sale lists (the second quoting
    // with VAT) holding the first ten items.
    try {
        Transaccion tx(cn);
        QStringList s;
        // These settings are kept apart from the first list but land in the same table and group,
        // so a key must not appear in both. ClasePrecioVenta with the value 4 is also tested by
        // disposicionVigente.
        const QList<QPair<QString, QString>> claves = {
            {"ClasePrecioVenta", "4"}, {"ClasePrecioCompulsa", "7"}, {"ClasePrecioSugerido", "6"},
            {"ClasePrecioOferta", "5"}, {"CantidadDecimalesMarkup", "2"}, {"OfertaPorDescuento", "NO"}};
        for (const auto& [k, v] : claves)
            s << QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES (%1, 'DATOS', %2, '')")
                     .arg(q(k), q(v));
        // The headers go in ahead of their price rows. CONIVA is 0 for list 4 and 1 for list 5,
        // and the price formulas below follow it.
        s << QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO, CONIVA) "
                            "VALUES ('   4', 'V', 'SUCURSAL CENTRO', 'SUCURSALES', 0)")
          << QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO, CONIVA) "
                            "VALUES ('   5', 'V', 'SUCURSAL NORTE', 'SUCURSALES', 1)");
        QStringList primeros;
        for (int n = 1; n <= std::min(op.articulos, 10); ++n)
            primeros << q(codigoArticulo(n));
        // Without items the condition would read IN (), which is not valid SQL, so the two lists
        // then keep just their headers.
        if (!primeros.isEmpty()) {
            const QString en = primeros.join(QStringLiteral(", "));
            // Class 4 is computed from the cost by the engine. For item 1, at 109.25, list 4 gives
            // 109.25 * 1.6 = 174.80 and list 5, which includes VAT, gives 109.25 * 1.5 * 1.21 =
            // 198.29. The factors 1.6 and 1.5 correspond to the 60 and 50 stored as UTILIDAD and
            // MKTEORICO. Classes 1 to 3 are copied from the item.
            s << QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, "
                                "CONIVA, COSTO, UTILIDAD, MKTEORICO, PRECIO1, PRECIO2, PRECIO3, PRECIO4) SELECT '   4', "
                                "'V', IDARTICULO, 'SUCURSAL CENTRO', DESCRIPCION, 0, COSTO, 60, 60, PRECIO1, PRECIO2, "
                                "PRECIO3, ROUND(COSTO * 1.6, 2) FROM V_TARMENO WHERE IDARTICULO IN (%1)").arg(en)
              << QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, "
                                "CONIVA, COSTO, UTILIDAD, MKTEORICO, PRECIO1, PRECIO2, PRECIO3, PRECIO4) SELECT '   5', "
                                "'V', IDARTICULO, 'SUCURSAL NORTE', DESCRIPCION, 1, COSTO, 50, 50, PRECIO1, PRECIO2, "
                                "PRECIO3, ROUND(COSTO * 1.5 * 1.21, 2) FROM V_TARMENO WHERE IDARTICULO IN (%1)").arg(en);
        }
        for (const QString& x : s)
            cn.Execute(x);
        tx.Confirmar();
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // Has to run before the last stage, whose sweep over V_TARMENO then gives the unit row to any
    // items added here as well. It fills in the error text itself.
    if (!cargaVariantes(cn, error))
        return false;
    // Every item counts in its own unit: its identity row, as a save of the
    // item window writes it.
    try {
        Transaccion tx(cn);
        // Adds a row from the unit to itself with coefficient 1 where there is none. The combo
        // gets one too, as its earlier rows tie unit 1 to others but not to itself. Items without
        // a unit are passed over. An item inserted after this statement would lack the row and
        // make disposicionVigente return false.
        cn.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) "
                                  "SELECT IDARTICULO, IDUNIDAD, IDUNIDAD, 1, 0 FROM V_TARMENO T WHERE IDUNIDAD IS NOT NULL "
                                  "AND NOT EXISTS (SELECT * FROM S_TA_EQUIV E WHERE E.IDARTICULO = T.IDARTICULO "
                                  "AND E.IDUNIDAD = T.IDUNIDAD AND E.IDUNIDAD_EQUIV = T.IDUNIDAD)"));
        // The column exists thanks to the ALTER TABLE among the base rows. The numbered item is
        // looked up by its padded code, the next one by its plain code; an UPDATE that finds no
        // row is not an error.
        cn.Execute(QStringLiteral("UPDATE V_TARMENO SET P_Temporada = 'PERMANENTE' WHERE IDARTICULO = %1")
                       .arg(q(codigoArticulo(1))));
        cn.Execute(QStringLiteral("UPDATE V_TARMENO SET P_Temporada = 'VERANO' WHERE IDARTICULO = 'FICHA-REMERA'"));
        tx.Confirmar();
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

// Tells whether the database holds the data as cargar writes it now, by sampling a few marks and
// changing nothing. It stops at the first mark that differs. An exception, for instance over a
// missing table or column, also counts as no.
bool disposicionVigente(AdoConnection& cn)
{
    try {
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION WHERE CLAVE IN ('ClasePrecioVenta', "
                                  "'NOM_PCLASE2', 'NOM_PCLASE3', 'NOM_PCLASE4')"),
                   nullptr, &rs);
        // The key is put in upper case and the value trimmed, so letter case in the key and blanks
        // at the ends of either do not count. Letter case in the value does: "flete" would not
        // match.
        QStringList vistos;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            vistos << rs.value(0).toString().trimmed().toUpper() + QLatin1Char('=') + rs.value(1).toString().trimmed();
        // The query has no ORDER BY, so the rows are sorted before comparing. The expected list
        // must itself be written in sorted order.
        vistos.sort();
        const QStringList esperados{QStringLiteral("CLASEPRECIOVENTA=4"), QStringLiteral("NOM_PCLASE2=Flete"),
                                    QStringLiteral("NOM_PCLASE3=Seguro"), QStringLiteral("NOM_PCLASE4=Minorista")};
        // The whole lists are compared, so a missing key, a repeated one or another value all give
        // false.
        if (vistos != esperados)
            return false;
        // The identity unit rows came with the same layout.
        AdoRecordset sin;
        // One item without its identity row is enough to decide, hence TOP 1. The condition is the
        // same as in the INSERT at the end of cargar and has to be kept in step with it.
        cn.Execute(QStringLiteral("SELECT TOP 1 T.IDARTICULO FROM V_TARMENO T WHERE T.IDUNIDAD IS NOT NULL AND NOT "
                                  "EXISTS (SELECT * FROM S_TA_EQUIV E WHERE E.IDARTICULO = T.IDARTICULO AND "
                                  "E.IDUNIDAD = T.IDUNIDAD AND E.IDUNIDAD_EQUIV = T.IDUNIDAD)"),
                   nullptr, &sin);
        // The wanted outcome is an open recordset with no rows; a closed one proves nothing and
        // counts as no.
        if (!sin.isOpen() || !sin.EOF_())
            return false;
        // So did the item card's T-shirt, and the composite item without a
        // stock unit.
        const auto cuenta = [&cn](const QString& sql) {
            // With no row to read the answer is -1, which equals neither the 1 nor the 0 expected
            // below, so a failed count is not taken for zero.
            AdoRecordset rs;
            cn.Execute(sql, nullptr, &rs);
            return rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : -1;
        };
        // Exactly one T-shirt must exist, and no COMBO-ASADO row may have a stock unit. The second
        // count is skipped when the first does not match.
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'FICHA-REMERA'")) == 1
            && cuenta(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO' AND "
                                     "UD_STOCK IS NOT NULL")) == 0;
    } catch (const AdoException&) {
        return false;
    }
}

}  // namespace DemoData
