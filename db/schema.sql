-- Articulos: tables and views of the suite's shared database used by the item master.
-- SQL Server DDL; every statement is closed by a line holding only GO.

-- ============================================================
-- Configuration, users, rights and session records
-- ============================================================

-- TA_CONFIGURACION: used for the settings of the suite, one row per key and group (values may exceed 8000 bytes)
CREATE TABLE TA_CONFIGURACION (
    CLAVE varchar(100) NOT NULL,
    GRUPO varchar(50) NULL,
    VALOR text NULL,
    VALORAUX text NULL,
    PoliticaNegocio bit NULL,
    DESCRIPCION varchar(255) NULL
)
GO
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE, GRUPO)
GO

-- TA_USUARIOS: used for the users of the system, their encoded password, administrator flag, business unit and rights
CREATE TABLE TA_USUARIOS (
    NOMBRE varchar(50) NOT NULL,
    Password varchar(255) NULL,
    SISTEMA varchar(20) NULL,
    Administrador bit NULL,
    GRUPO varchar(50) NULL,
    UNegocio char(4) NULL,
    IdVendedor varchar(15) NULL,
    V_ModificaPrecio bit NULL,
    V_Descuentos bit NULL,
    CONSTRAINT PK_TA_USUARIOS PRIMARY KEY (NOMBRE)
)
GO

-- TA_MENU: used for the menu entries of the suite, with the process name of the program each entry starts
CREATE TABLE TA_MENU (
    Menu varchar(50) NOT NULL,
    Clave varchar(20) NOT NULL,
    Nombre varchar(100) NULL,
    Proceso varchar(100) NULL,
    CONSTRAINT PK_TA_MENU PRIMARY KEY (Menu, Clave)
)
GO

-- TA_TAREAS: used for the menu tasks granted to each user
CREATE TABLE TA_TAREAS (
    USUARIO varchar(50) NOT NULL,
    SISTEMA varchar(20) NOT NULL,
    TAREA varchar(20) NOT NULL,
    CONSTRAINT PK_TA_TAREAS PRIMARY KEY (USUARIO, SISTEMA, TAREA)
)
GO

-- Control_Acceso: used for one row per session: station, user, program, task, entry and exit time
CREATE TABLE Control_Acceso (
    ID int identity(1,1) NOT NULL,
    Maquina varchar(50) NULL,
    Usuario varchar(50) NULL,
    Formulario varchar(50) NULL,
    Tarea varchar(100) NULL,
    Ingreso datetime NULL,
    EGRESO datetime NULL,
    NombreUsuario varchar(50) NULL,
    CONSTRAINT PK_Control_Acceso PRIMARY KEY (ID)
)
GO

-- AUX_ERR: used for statements or batches that the server refused
CREATE TABLE AUX_ERR (
    ID int identity(1,1) NOT NULL,
    Proceso varchar(255) NULL,
    Fecha datetime NULL,
    Error int NULL,
    Descripcion varchar(250) NULL,
    sql text NULL,
    PC varchar(50) NULL,
    Usuario varchar(50) NULL,
    CONSTRAINT PK_AUX_ERR PRIMARY KEY (ID)
)
GO

-- V_MV_CPTEACCIONES: used for the audit of actions on vouchers (also failed login attempts)
CREATE TABLE V_MV_CPTEACCIONES (
    ID int identity(1,1) NOT NULL,
    TC char(4) NULL,
    IdComprobante varchar(30) NULL,
    IdComplemento int NULL,
    Tipo_accion varchar(2) NULL,
    FECHAHORA datetime NULL,
    Usuario varchar(50) NULL,
    PC varchar(50) NULL,
    SYSTEMUSER varchar(255) NULL,
    Proceso varchar(255) NULL,
    ProcesoLote varchar(255) NULL,
    Cuenta varchar(15) NULL,
    CONSTRAINT PK_V_MV_CPTEACCIONES PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MV_CPTEACCIONES_CPTE ON V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento)
GO

-- ============================================================
-- Business units, exchange rates, points of sale
-- ============================================================

-- V_TA_UNIDADNEGOCIO: used for the business units with their fiscal identity and point of sale
CREATE TABLE V_TA_UNIDADNEGOCIO (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    razon_social varchar(100) NULL,
    Cuit varchar(13) NULL,
    PDV varchar(5) NULL,
    usaefc bit NULL,
    ruta_reporte varchar(255) NULL,
    CONSTRAINT PK_V_TA_UNIDADNEGOCIO PRIMARY KEY (CODIGO)
)
GO

-- ta_Cotizacion: used for the exchange rates of currencies 2 to 5 (and 1), one row per moment
CREATE TABLE ta_Cotizacion (
    id int identity(1,1) NOT NULL,
    fecha_hora datetime NOT NULL,
    Moneda1 money NULL,
    Moneda2 money NULL,
    moneda3 money NULL,
    moneda4 money NULL,
    moneda5 money NULL,
    CONSTRAINT PK_ta_Cotizacion PRIMARY KEY (id)
)
GO
CREATE INDEX IX_ta_Cotizacion_fecha_hora ON ta_Cotizacion (fecha_hora)
GO

-- V_TA_TPV: used for the points of sale whose databases receive the saved changes, and the web store's server row
CREATE TABLE V_TA_TPV (
    CODIGO char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    Sucursal char(4) NULL,
    UNegocio char(4) NULL,
    Server varchar(100) NULL,
    Dbname varchar(50) NULL,
    Usuario varchar(50) NULL,
    Password varchar(50) NULL,
    Puerto varchar(10) NULL,
    INTERNET bit NOT NULL DEFAULT 0,
    BAJA bit NOT NULL DEFAULT 0,
    OL_ExceptoArticulos bit NULL,
    OL_ExceptoPrecios bit NULL,
    OL_ExceptoCuentas bit NULL,
    OL_ExceptoTablas bit NULL,
    CONECTADO bit NULL,
    ULTIMA_DETECCION datetime NULL,
    PEND_CLIENTES bit NULL,
    PEND_PROVEEDORES bit NULL,
    PEND_TABLAS bit NULL,
    PEND_ARTICULOS bit NULL,
    PEND_PRECIOS bit NULL,
    CONSTRAINT PK_V_TA_TPV PRIMARY KEY (CODIGO)
)
GO

-- ============================================================
-- Confidential tables and their restricted views for non-administrators
-- ============================================================

-- MA_CUENTAS: used for the chart of accounts: customers, suppliers and every other account
-- (calle .. BLOQUEO: a customer's address, tax condition, price class, discount, sellers,
-- key in the online store and block, which keeps the customer out of the store)
CREATE TABLE MA_CUENTAS (
    CODIGO varchar(15) NOT NULL,
    DESCRIPCION varchar(100) NULL,
    Razon_Social varchar(100) NULL,
    CODIGOOPCIONAL varchar(15) NULL,
    TIPOVISTA varchar(2) NULL,
    TITULO bit NULL,
    Dada_De_Baja bit NULL,
    MEDIODEPAGO varchar(2) NULL,
    CAJAYBANCO bit NULL,
    CONTACTO varchar(100) NULL,
    NUMERO_DOCUMENTO varchar(20) NULL,
    calle varchar(100) NULL,
    numero int NULL,
    piso varchar(10) NULL,
    departamento varchar(10) NULL,
    localidad varchar(100) NULL,
    iva varchar(10) NULL,
    clase int NULL,
    descuento money NULL,
    idvendedor char(4) NULL,
    idvendedor1 char(4) NULL,
    idvendedor2 char(4) NULL,
    idvendedor3 char(4) NULL,
    idvendedor4 char(4) NULL,
    idvendedor5 char(4) NULL,
    TELEFONO varchar(100) NULL,
    mail varchar(150) NULL,
    clave varchar(50) NULL,
    BLOQUEO bit NOT NULL DEFAULT 0,
    -- MA_CUENTAS.idLista: used for the supplier's own cost list (V_MA_PRECIOSCAB, list type "C")
    idLista char(4) NULL,
    -- Cost tab: the supplier's three standard discounts
    Dto1 money NULL,
    Dto2 money NULL,
    Dto3 money NULL,
    CONSTRAINT PK_MA_CUENTAS PRIMARY KEY (CODIGO)
)
GO
CREATE INDEX IX_MA_CUENTAS_DESCRIPCION ON MA_CUENTAS (DESCRIPCION)
GO

-- V_TA_DEPOSITO: used for the stock depots
CREATE TABLE V_TA_DEPOSITO (
    IDDEPOSITO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    UNIDAD char(4) NULL,
    CONSTRAINT PK_V_TA_DEPOSITO PRIMARY KEY (IDDEPOSITO)
)
GO

-- MV_ASIENTOS: used for the lines of the accounting entries
CREATE TABLE MV_ASIENTOS (
    TC char(4) NOT NULL,
    SUCURSAL char(4) NOT NULL,
    NUMERO char(8) NOT NULL,
    LETRA char(1) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    SECUENCIA int NOT NULL,
    [NUMERO ASIENTO] int NULL,
    MES_OPERATIVO int NULL,
    PERIODO int NULL,
    FECHA datetime NULL,
    FECHASUBDIARIO datetime NULL,
    IMPORTE money NULL,
    CABIMPORTE money NULL,
    [DEBE-HABER] char(1) NULL,
    -- Receipt and payment-order print rows: columns of the entry lines that the payment half prints
    Detalle varchar(100) NULL,
    Moneda char(4) NULL,
    Cotizacion money NULL,
    ChPropio bit NULL,
    NROCOMPROBANTEBANCARIO varchar(30) NULL,
    tj_observaciones varchar(100) NULL,
    IdBanco char(4) NULL,
    vencimiento datetime NULL,
    TJ_NroCupon varchar(20) NULL,
    TJ_NroSocio varchar(30) NULL,
    TJ_cuotas int NULL,
    -- Accounting entries with cost centres: the cost centre of an entry line
    CCOSTO char(4) NULL,
    CONSTRAINT PK_MV_ASIENTOS PRIMARY KEY (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA)
)
GO

-- V_TA_FAMILIAS: used for the item families, nested by code prefix, with their base mark-up
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia varchar(15) NOT NULL,
    Descripcion varchar(50) NULL,
    MKBase money NULL,
    idpolitica char(4) NULL,
    CONSTRAINT PK_V_TA_FAMILIAS PRIMARY KEY (IdFamilia)
)
GO

-- V_TA_CAJAS: used for the cash registers
CREATE TABLE V_TA_CAJAS (
    IDCajas char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    CONSTRAINT PK_V_TA_CAJAS PRIMARY KEY (IDCajas)
)
GO

-- AC_CUENTASDIARIO: used for the daily balances of the accounts
CREATE TABLE AC_CUENTASDIARIO (
    CUENTA varchar(15) NOT NULL,
    FECHA datetime NOT NULL,
    DEBE money NULL,
    HABER money NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO PRIMARY KEY (CUENTA, FECHA)
)
GO

-- AC_CUENTASDIARIO_CCOSTO: used for the daily balances of the accounts by cost centre
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    CUENTA varchar(15) NOT NULL,
    CCOSTO varchar(10) NOT NULL,
    FECHA datetime NOT NULL,
    DEBE money NULL,
    HABER money NULL,
    CONSTRAINT PK_AC_CUENTASDIARIO_CCOSTO PRIMARY KEY (CUENTA, CCOSTO, FECHA)
)
GO

-- SS_MA_CUENTAS: used for the accounts as a user who is not an administrator may see them
CREATE VIEW SS_MA_CUENTAS AS SELECT CODIGO, DESCRIPCION, Razon_Social, CODIGOOPCIONAL, TIPOVISTA, TITULO, Dada_De_Baja, MEDIODEPAGO, CAJAYBANCO FROM MA_CUENTAS
GO

-- SS_V_TA_DEPOSITO: used for the depots as a user who is not an administrator may see them
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT IDDEPOSITO, DESCRIPCION, UNIDAD FROM V_TA_DEPOSITO
GO

-- SS_MV_ASIENTOS: used for the accounting entries as a user who is not an administrator may see them
CREATE VIEW SS_MV_ASIENTOS AS SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, [NUMERO ASIENTO], MES_OPERATIVO, PERIODO, FECHA, FECHASUBDIARIO, IMPORTE, CABIMPORTE, [DEBE-HABER] FROM MV_ASIENTOS
GO

-- SS_V_TA_FAMILIAS: used for the item families as a user who is not an administrator may see them
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT IdFamilia, Descripcion, MKBase FROM V_TA_FAMILIAS
GO

-- SS_V_TA_CAJAS: used for the cash registers as a user who is not an administrator may see them
CREATE VIEW SS_V_TA_CAJAS AS SELECT IDCajas, Descripcion FROM V_TA_CAJAS
GO

-- SS_AC_CUENTASDIARIO: used for the daily account balances as a user who is not an administrator may see them
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT CUENTA, FECHA, DEBE, HABER FROM AC_CUENTASDIARIO
GO

-- SS_AC_CUENTAS_DIARIO_CCOSTO: used for the daily balances by cost centre as a user who is not an administrator may see them
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT CUENTA, CCOSTO, FECHA, DEBE, HABER FROM AC_CUENTASDIARIO_CCOSTO
GO

-- ============================================================
-- Items, prices and the classification tables of the item window
-- ============================================================

-- V_TARMENO: used for the items: codes and barcodes, description, classification, units, cost chain, eight sale prices, flags
CREATE TABLE V_TARMENO (
    ID int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    DESCRIPCION varchar(100) NULL,
    DescripAbrev varchar(100) NULL,
    Presentacion varchar(100) NULL,
    CODIGOBARRA char(25) NULL,
    CodigoBarraDun char(25) NULL,
    CodigoBarra1 char(25) NULL,
    CodigoBarra2 char(25) NULL,
    CodigoBarra3 char(25) NULL,
    CodigoBarra4 char(25) NULL,
    UMCB1 char(4) NULL,
    UMCB2 char(4) NULL,
    UMCB3 char(4) NULL,
    UMCB4 char(4) NULL,
    CoefEAN1 float NULL,
    CoefEAN2 float NULL,
    CoefEAN3 float NULL,
    CoefEAN4 float NULL,
    CodigoArtProveedor char(25) NULL,
    CuentaProveedor varchar(15) NULL,
    IDRUBRO char(4) NULL,
    IDTIPO char(4) NULL,
    IdFamilia varchar(15) NULL,
    IdPercepcion char(4) NULL,
    IDUNIDAD char(4) NULL,
    UD_CPRA char(4) NULL,
    UD_STOCK char(4) NULL,
    UD_TTE char(4) NULL,
    CoefCpra float NULL,
    CoefStk float NULL,
    CoefTTe float NULL,
    Moneda char(4) NULL,
    COSTO money NULL,
    CostoInsumos money NULL,
    Impuestos money NULL,
    ITC money NULL,
    PRECIO1 money NULL,
    PRECIO2 money NULL,
    PRECIO3 money NULL,
    PRECIO4 money NULL,
    PRECIO5 money NULL,
    PRECIO6 money NULL,
    PRECIO7 money NULL,
    PRECIO8 money NULL,
    UTILIDAD money NULL,
    PoliticaPrecios char(4) NULL,
    TasaIVA money NULL,
    Dto1 money NULL,
    Dto2 money NULL,
    Dto3 money NULL,
    Dto4 money NULL,
    Dto5 money NULL,
    Dto6 money NULL,
    Dto7 money NULL,
    Dto8 money NULL,
    Dto9 money NULL,
    Rec1 money NULL,
    Rec2 money NULL,
    Rec3 money NULL,
    FhDtoDesde datetime NULL,
    FhDtoHasta datetime NULL,
    PorcSeguro money NULL,
    IdTarifaFlete char(4) NULL,
    Kilos float NULL,
    M3 float NULL,
    Ancho float NULL,
    Espesor float NULL,
    Largo float NULL,
    PuntoPedido float NULL,
    PuntoMaximo float NULL,
    StockOferta float NULL,
    cantidadpropuesta float NULL,
    Ubicacion_Habitual varchar(15) NULL,
    CuentaContable varchar(15) NULL,
    CuentaContableC varchar(15) NULL,
    Procedencia varchar(50) NULL,
    Notas text NULL,
    Observaciones varchar(255) NULL,
    RutaImagen varchar(255) NULL,
    Imagen image NULL,
    ModificoImagen bit NULL,
    URL1 varchar(255) NULL,
    URL2 varchar(255) NULL,
    URL3 varchar(255) NULL,
    TalleDefault varchar(15) NULL,
    ColorDefault varchar(15) NULL,
    SexoDefault varchar(15) NULL,
    Suspendido bit NOT NULL DEFAULT 0,
    SuspendidoV bit NOT NULL DEFAULT 0,
    SuspendidoC bit NOT NULL DEFAULT 0,
    UsaSerie bit NOT NULL DEFAULT 0,
    UsaLote bit NOT NULL DEFAULT 0,
    Exento bit NOT NULL DEFAULT 0,
    Perecedero bit NOT NULL DEFAULT 0,
    Pesable bit NOT NULL DEFAULT 0,
    UsaTalle bit NOT NULL DEFAULT 0,
    PideMedidas bit NOT NULL DEFAULT 0,
    EnComodato bit NOT NULL DEFAULT 0,
    PideEquivalencia bit NOT NULL DEFAULT 0,
    NO_CONTROLA_STOCK bit NOT NULL DEFAULT 0,
    InsertaObserv bit NOT NULL DEFAULT 0,
    ActualizaCosto bit NOT NULL DEFAULT 0,
    InsumosPorPorcentaje bit NOT NULL DEFAULT 0,
    pidedescripcionadicional bit NOT NULL DEFAULT 0,
    CostoInsumoIndependiente bit NULL,
    FhAlta datetime NULL,
    FHULTIMOCOSTO datetime NULL,
    Usuario varchar(50) NULL,
    DESDETRIGGER smallint NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TARMENO PRIMARY KEY (IDARTICULO)
)
GO
CREATE UNIQUE INDEX IX_V_TARMENO_ID ON V_TARMENO (ID)
GO
CREATE INDEX IX_V_TARMENO_CODIGOBARRA ON V_TARMENO (CODIGOBARRA)
GO
CREATE INDEX IX_V_TARMENO_DESCRIPCION ON V_TARMENO (DESCRIPCION)
GO
CREATE INDEX IX_V_TARMENO_CodigoArtProveedor ON V_TARMENO (CodigoArtProveedor)
GO
CREATE INDEX IX_V_TARMENO_CodigoBarraDun ON V_TARMENO (CodigoBarraDun)
GO
-- A rubro or a family filter lists its items by code: each index holds the
-- code after its own, so that one rubro's (or family's) rows come in the
-- spreadsheet's order without sorting them.
CREATE INDEX IX_V_TARMENO_RUBRO ON V_TARMENO (IDRUBRO, IDARTICULO)
GO
CREATE INDEX IX_V_TARMENO_FAMILIA ON V_TARMENO (IdFamilia, IDARTICULO)
GO
-- The spreadsheet lists the active (or the suspended) items by code: its
-- count and its jumps read this index, not the items (the code first, so
-- that a filter's own index still leads a filtered sheet).
CREATE INDEX IX_V_TARMENO_SUSPENDIDO ON V_TARMENO (IDARTICULO, SUSPENDIDO)
GO
-- The code search box and the look-ups find items by a text anywhere in
-- the description or the code: a covering index serves one and two
-- characters, a trigram index (on the embedded and PostgreSQL engines)
-- three and more.  The covering index is walked in the search's order (by
-- description, NULLs first), so the first page stops early.
CREATE INDEX IX_V_TARMENO_BUSCADOR ON V_TARMENO (DESCRIPCION, IDARTICULO, SUSPENDIDO)
GO
CREATE FULLTEXT INDEX ON V_TARMENO (DESCRIPCION, IDARTICULO) KEY INDEX PK_V_TARMENO
GO

-- V_MA_PRECIOSCAB: used for the headers of the price lists (sale lists and supplier cost lists)
CREATE TABLE V_MA_PRECIOSCAB (
    IDLISTA char(4) NOT NULL,
    TIPOLISTA char(1) NOT NULL,
    NOMBRE varchar(50) NULL,
    GRUPO varchar(50) NULL,
    CONIVA bit NULL,
    IDMONEDA char(4) NULL,
    ACTUALIZABASE bit NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_MA_PRECIOSCAB PRIMARY KEY (IDLISTA, TIPOLISTA)
)
GO

-- V_MA_PRECIOS: used for the price of one item in one price list
CREATE TABLE V_MA_PRECIOS (
    ID int identity(1,1) NOT NULL,
    IDLISTA char(4) NOT NULL,
    TIPOLISTA char(1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    NOMBRE varchar(50) NULL,
    DESCRIPCIONARTICULO varchar(100) NULL,
    IDARTICULOPROVEEDOR char(25) NULL,
    CUENTAPROVEEDOR varchar(15) NULL,
    RUBRO char(4) NULL,
    IDUNIDAD char(4) NULL,
    IDMONEDA char(4) NULL,
    CONIVA bit NOT NULL DEFAULT 0,
    COSTO money NULL,
    UTILIDAD money NULL,
    MKTEORICO money NULL,
    PRECIO1 money NULL,
    PRECIO2 money NULL,
    PRECIO3 money NULL,
    PRECIO4 money NULL,
    PRECIO5 money NULL,
    PRECIO6 money NULL,
    PRECIO7 money NULL,
    PRECIO8 money NULL,
    PRECIO9 money NULL,
    PRECIO10 money NULL,
    CantidadOf2 float NULL,
    CantidadOf3 float NULL,
    FhOfertaDesde datetime NULL,
    FhOfertaHasta datetime NULL,
    FhDtoDesde datetime NULL,
    FhDtoHasta datetime NULL,
    DTO1 money NULL,
    DTO2 money NULL,
    DTO3 money NULL,
    DTO4 money NULL,
    DTO5 money NULL,
    DTO6 money NULL,
    DTO7 money NULL,
    DTO8 money NULL,
    DTO9 money NULL,
    REC1 money NULL,
    REC2 money NULL,
    REC3 money NULL,
    Exento bit NULL,
    IMPUESTOS money NULL,
    IDCOMPULSA int NULL,
    IDINSERT int NULL,
    USUARIO varchar(50) NULL,
    DESDETRIGGER smallint NOT NULL DEFAULT 0,
    -- V_MA_PRECIOS: a sale list row's price policy, its type and the right to change its prices
    POLITICAPRECIOS char(4) NULL,
    TIPO char(4) NULL,
    ModificaPrecios varchar(10) NULL,
    CONSTRAINT PK_V_MA_PRECIOS PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MA_PRECIOS_ARTICULO ON V_MA_PRECIOS (IDARTICULO, TIPOLISTA, IDLISTA)
GO
CREATE INDEX IX_V_MA_PRECIOS_LISTA ON V_MA_PRECIOS (IDLISTA, TIPOLISTA)
GO
CREATE INDEX IX_V_MA_PRECIOS_ARTPROV ON V_MA_PRECIOS (IDARTICULOPROVEEDOR)
GO

-- V_MA_PRECIOS_BORRADOR: used for pending price changes (drafts) of an item, one row per list, group or the item itself
CREATE TABLE V_MA_PRECIOS_BORRADOR (
    ID int identity(1,1) NOT NULL,
    IDLISTA char(4) NOT NULL,
    TIPOLISTA char(1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    NOMBRE varchar(50) NULL,
    DESCRIPCIONARTICULO varchar(100) NULL,
    COSTO money NULL,
    UTILIDAD money NULL,
    PRECIO1 money NULL,
    PRECIO2 money NULL,
    PRECIO3 money NULL,
    PRECIO4 money NULL,
    PRECIO5 money NULL,
    PRECIO6 money NULL,
    PRECIO7 money NULL,
    PRECIO8 money NULL,
    PRECIO9 money NULL,
    PRECIO10 money NULL,
    CantidadOf2 float NULL,
    CantidadOf3 float NULL,
    FhOfertaDesde datetime NULL,
    FhOfertaHasta datetime NULL,
    DTO1 money NULL,
    DTO2 money NULL,
    DTO3 money NULL,
    DTO4 money NULL,
    DTO5 money NULL,
    DTO6 money NULL,
    DTO7 money NULL,
    DTO8 money NULL,
    DTO9 money NULL,
    REC1 money NULL,
    REC2 money NULL,
    REC3 money NULL,
    IMPUESTOS money NULL,
    TASAIVA money NULL,
    POLITICAPRECIOS char(4) NULL,
    USUARIO varchar(50) NULL,
    DESDETRIGGER smallint NOT NULL DEFAULT 0,
    IDARTICULOPROVEEDOR char(25) NULL,
    IDMONEDA char(4) NULL,
    PORCSEGURO money NULL,
    FHDTODESDE datetime NULL,
    FHDTOHASTA datetime NULL,
    CONSTRAINT PK_V_MA_PRECIOS_BORRADOR PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MA_PRECIOS_BORRADOR_ARTICULO ON V_MA_PRECIOS_BORRADOR (IDARTICULO, TIPOLISTA, IDLISTA)
GO

-- AUX_AUMENTO_PRECIOS: the mass increase's work rows, under the run's key:
-- the selected item codes (TABLA 'SEL', IDFILA their place in the
-- selection), then each changed row of a table by its ID (IDFILA) with its
-- new price, margin and (sale rows) cost; emptied after the run.  Every statement of a run reads
-- its rows by the key's first columns (run and table) and joins the target
-- by IDFILA: the primary key is the one index they need
CREATE TABLE AUX_AUMENTO_PRECIOS (
    CLAVE bigint NOT NULL,
    TABLA varchar(30) NOT NULL,
    IDFILA int NOT NULL,
    IDARTICULO char(25) NULL,
    PRECIO money NULL,
    UTILIDAD money NULL,
    COSTO money NULL,
    CONSTRAINT PK_AUX_AUMENTO_PRECIOS PRIMARY KEY (CLAVE, TABLA, IDFILA)
)
GO

-- AUX_BORRADOR_PRECIOS: the drafts window's review rows, one per item and
-- logged user, with the new and the live price of each list group
CREATE TABLE AUX_BORRADOR_PRECIOS (
    ID int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    USUARIO varchar(50) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    EAN varchar(50) NULL,
    PRESENTACION varchar(50) NULL,
    CODIGOPROVEEDOR varchar(25) NULL,
    CODIGOARTPROVEEDOR varchar(50) NULL,
    MARCA varchar(100) NULL,
    GRUPOLISTA1 money NULL,
    GRUPOLISTA1ANT money NULL,
    GRUPOLISTA1OFR money NULL,
    GRUPOLISTA1FHOFR varchar(20) NULL,
    PRECIOOFERTA9_1 money NULL,
    PRECIOOFERTA9ANT_1 money NULL,
    PRECIOOFERTA10_1 money NULL,
    PRECIOOFERTA10ANT_1 money NULL,
    GRUPOLISTA2 money NULL,
    GRUPOLISTA2ANT money NULL,
    GRUPOLISTA2OFR money NULL,
    GRUPOLISTA2FHOFR varchar(20) NULL,
    PRECIOOFERTA9_2 money NULL,
    PRECIOOFERTA9ANT_2 money NULL,
    PRECIOOFERTA10_2 money NULL,
    PRECIOOFERTA10ANT_2 money NULL,
    GRUPOLISTA3 money NULL,
    GRUPOLISTA3ANT money NULL,
    GRUPOLISTA3OFR money NULL,
    GRUPOLISTA3FHOFR varchar(20) NULL,
    PRECIOOFERTA9_3 money NULL,
    PRECIOOFERTA9ANT_3 money NULL,
    PRECIOOFERTA10_3 money NULL,
    PRECIOOFERTA10ANT_3 money NULL,
    GRUPOLISTA4 money NULL,
    GRUPOLISTA4ANT money NULL,
    GRUPOLISTA4OFR money NULL,
    GRUPOLISTA4FHOFR varchar(20) NULL,
    PRECIOOFERTA9_4 money NULL,
    PRECIOOFERTA9ANT_4 money NULL,
    PRECIOOFERTA10_4 money NULL,
    PRECIOOFERTA10ANT_4 money NULL,
    GRUPOLISTA5 money NULL,
    GRUPOLISTA5ANT money NULL,
    GRUPOLISTA5OFR money NULL,
    GRUPOLISTA5FHOFR varchar(20) NULL,
    PRECIOOFERTA9_5 money NULL,
    PRECIOOFERTA9ANT_5 money NULL,
    PRECIOOFERTA10_5 money NULL,
    PRECIOOFERTA10ANT_5 money NULL,
    GRUPOLISTA6 money NULL,
    GRUPOLISTA6ANT money NULL,
    GRUPOLISTA6OFR money NULL,
    GRUPOLISTA6FHOFR varchar(20) NULL,
    PRECIOOFERTA9_6 money NULL,
    PRECIOOFERTA9ANT_6 money NULL,
    PRECIOOFERTA10_6 money NULL,
    PRECIOOFERTA10ANT_6 money NULL,
    GRUPOLISTA7 money NULL,
    GRUPOLISTA7ANT money NULL,
    GRUPOLISTA7OFR money NULL,
    GRUPOLISTA7FHOFR varchar(20) NULL,
    PRECIOOFERTA9_7 money NULL,
    PRECIOOFERTA9ANT_7 money NULL,
    PRECIOOFERTA10_7 money NULL,
    PRECIOOFERTA10ANT_7 money NULL,
    GRUPOLISTA8 money NULL,
    GRUPOLISTA8ANT money NULL,
    GRUPOLISTA8OFR money NULL,
    GRUPOLISTA8FHOFR varchar(20) NULL,
    PRECIOOFERTA9_8 money NULL,
    PRECIOOFERTA9ANT_8 money NULL,
    PRECIOOFERTA10_8 money NULL,
    PRECIOOFERTA10ANT_8 money NULL,
    COSTO money NULL,
    PRECIO_PROVEEDOR money NULL,
    DESCUENTOS varchar(200) NULL,
    RECARGOS varchar(100) NULL,
    PRECIO_FLETE money NULL,
    PRECIO_SEGURO money NULL,
    CONSTRAINT PK_AUX_BORRADOR_PRECIOS PRIMARY KEY (ID)
)
GO
CREATE UNIQUE INDEX IX_AUX_BORRADOR_PRECIOS_USUARIO ON AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO)
GO

-- V_TA_RUBROS: used for the item rubros (main classification)
CREATE TABLE V_TA_RUBROS (
    IdRubro char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    pesable bit NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_TA_RUBROS PRIMARY KEY (IdRubro)
)
GO

-- V_TA_TIPOARTICULO: used for the item types (also holds the brand)
CREATE TABLE V_TA_TIPOARTICULO (
    IDTIPO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_TIPOARTICULO PRIMARY KEY (IDTIPO)
)
GO

-- V_TA_UNIDAD: used for the units of measure
CREATE TABLE V_TA_UNIDAD (
    IdUnidad char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    CONSTRAINT PK_V_TA_UNIDAD PRIMARY KEY (IdUnidad)
)
GO

-- V_TA_CATEGORIAARTICULO: used for the item categories
CREATE TABLE V_TA_CATEGORIAARTICULO (
    IdCategoria char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    CONSTRAINT PK_V_TA_CATEGORIAARTICULO PRIMARY KEY (IdCategoria)
)
GO

-- V_MA_ARTCATREL: used for the categories each item belongs to
CREATE TABLE V_MA_ARTCATREL (
    IDARTICULO char(25) NOT NULL,
    IDCATEGORIA char(4) NOT NULL,
    CONSTRAINT PK_V_MA_ARTCATREL PRIMARY KEY (IDARTICULO, IDCATEGORIA)
)
GO

-- TA_MONEDAS: used for the currencies (1 is the local currency)
CREATE TABLE TA_MONEDAS (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_MONEDAS PRIMARY KEY (CODIGO)
)
GO

-- V_TA_POLITICAPRECIOS: used for the price policies: percentage and formula of each of the eight price classes
CREATE TABLE V_TA_POLITICAPRECIOS (
    codigo char(4) NOT NULL,
    descripcion varchar(50) NULL,
    clase1 money NULL,
    clase2 money NULL,
    clase3 money NULL,
    clase4 money NULL,
    clase5 money NULL,
    clase6 money NULL,
    clase7 money NULL,
    clase8 money NULL,
    fClase1 varchar(255) NULL,
    fClase2 varchar(255) NULL,
    fClase3 varchar(255) NULL,
    fClase4 varchar(255) NULL,
    fClase5 varchar(255) NULL,
    fClase6 varchar(255) NULL,
    fClase7 varchar(255) NULL,
    fClase8 varchar(255) NULL,
    FCOSTO varchar(255) NULL,
    CONSTRAINT PK_V_TA_POLITICAPRECIOS PRIMARY KEY (codigo)
)
GO
-- One code for one set of the eight percentages among the policies
-- without formulas (those the item window creates): two stations creating
-- the same policy at once get the same code
CREATE UNIQUE INDEX UX_V_TA_POLITICAPRECIOS_CLASES ON V_TA_POLITICAPRECIOS (clase1, clase2, clase3, clase4, clase5, clase6, clase7, clase8) WHERE FCOSTO IS NULL AND fClase1 IS NULL AND fClase2 IS NULL AND fClase3 IS NULL AND fClase4 IS NULL AND fClase5 IS NULL AND fClase6 IS NULL AND fClase7 IS NULL AND fClase8 IS NULL
GO

-- V_TA_TARIFAFLETE: used for the freight tariffs (amount per kilo or cubic metre)
CREATE TABLE V_TA_TARIFAFLETE (
    IdTarifaFlete char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    Tipo varchar(20) NULL,
    Importe money NULL,
    CONSTRAINT PK_V_TA_TARIFAFLETE PRIMARY KEY (IdTarifaFlete)
)
GO

-- V_TA_DEPOSITO_MM: used for the minimum and maximum stock of an item per depot
CREATE TABLE V_TA_DEPOSITO_MM (
    IDARTICULO char(25) NOT NULL,
    IDDEPOSITO char(4) NOT NULL,
    MINIMO float NULL,
    MAXIMO float NULL,
    UBICACION_HABITUAL varchar(15) NULL,
    CONSTRAINT PK_V_TA_DEPOSITO_MM PRIMARY KEY (IDARTICULO, IDDEPOSITO)
)
GO

-- V_TA_TAREAS: used for the tasks (labour) that composite items include, with the cost of one hour
CREATE TABLE V_TA_TAREAS (
    IdTarea char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    ValorCosto money NULL,
    Exento bit NULL,
    CONSTRAINT PK_V_TA_TAREAS PRIMARY KEY (IdTarea)
)
GO

-- TA_CONFIG_FORM: used for what each user left in each window (control values, column widths, positions) and named templates
CREATE TABLE TA_CONFIG_FORM (
    ID int identity(1,1) NOT NULL,
    FORMULARIO varchar(100) NULL,
    USUARIO varchar(50) NULL,
    TIPOOBJETO varchar(50) NULL,
    NOMBRE varchar(50) NULL,
    PROPIEDAD varchar(50) NULL,
    DATAFIELD varchar(50) NULL,
    VALOR text NULL,
    CONSTRAINT PK_TA_CONFIG_FORM PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_TA_CONFIG_FORM_FORMULARIO ON TA_CONFIG_FORM (FORMULARIO, USUARIO)
GO

-- ============================================================
-- Satellite tables of the items
-- ============================================================

-- V_MA_INSUMOS: used for the supply lines of a composite item (quantity or percentage of each supply)
CREATE TABLE V_MA_INSUMOS (
    IDARTICULO char(25) NOT NULL,
    IDARTICULOINSUMO varchar(100) NOT NULL,
    IDUNIDADINSUMO char(4) NULL,
    CANTIDAD float NULL,
    CLASEPR smallint NULL,
    CONSTRAINT PK_V_MA_INSUMOS PRIMARY KEY (IDARTICULO, IDARTICULOINSUMO)
)
GO
CREATE INDEX IX_V_MA_INSUMOS_INSUMO ON V_MA_INSUMOS (IDARTICULOINSUMO)
GO

-- V_MA_INSUMOSTAREAS: used for the task lines (labour time) of a composite item
CREATE TABLE V_MA_INSUMOSTAREAS (
    IDARTICULO char(25) NOT NULL,
    IdTarea char(4) NOT NULL,
    Minutos int NULL,
    Segundos int NULL,
    -- Item display: the item's own text for each of its labour tasks
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_MA_INSUMOSTAREAS PRIMARY KEY (IDARTICULO, IdTarea)
)
GO

-- S_TA_EQUIV: used for the unit equivalences of an item (coefficient of each other unit against the item's own unit)
CREATE TABLE S_TA_EQUIV (
    IDARTICULO char(25) NOT NULL,
    IDUNIDAD char(4) NOT NULL,
    IDUNIDAD_EQUIV char(4) NOT NULL,
    COEFICIENTE float NULL,
    PARATODOS bit NULL DEFAULT 0,
    CONSTRAINT PK_S_TA_EQUIV PRIMARY KEY (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV)
)
GO

-- b_articulos_equivalencias: used for the similar (substitute) items of an item, one directed pair per row
CREATE TABLE b_articulos_equivalencias (
    IDARTICULO1 char(25) NOT NULL,
    IDARTICULO2 char(25) NOT NULL,
    CONSTRAINT PK_b_articulos_equivalencias PRIMARY KEY (IDARTICULO1, IDARTICULO2)
)
GO

-- V_TARMENO_REL: used for files related to an item (its additional pictures 1 to 3)
CREATE TABLE V_TARMENO_REL (
    ID int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    RUTA_ARCHIVO varchar(255) NULL,
    OBSERVACIONES varchar(255) NULL,
    CONSTRAINT PK_V_TARMENO_REL PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_TARMENO_REL_IDARTICULO ON V_TARMENO_REL (IDARTICULO)
GO

-- V_MV_STOCK: used for the stock movements of the items (the item card, and the test before an item is deleted)
CREATE TABLE V_MV_STOCK (
    TC char(4) NOT NULL,
    IDCOMPROBANTE varchar(30) NOT NULL,
    IDCOMPLEMENTO int NOT NULL,
    SECUENCIA int NOT NULL,
    IDARTICULO char(25) NOT NULL,
    CUENTAPROVEEDOR varchar(15) NOT NULL DEFAULT '',
    FECHA datetime NULL,
    CANTIDAD float NULL,
    CANTIDADUD float NULL,
    IDUNIDAD char(4) NULL,
    COSTO money NULL,
    PRECIOVENTA money NULL,
    IDDEPOSITO char(4) NULL,
    NROLOTE varchar(30) NULL,
    NROSERIE varchar(30) NULL,
    ANULADO bit NOT NULL DEFAULT 0,
    CONSTRAINT PK_V_MV_STOCK PRIMARY KEY (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CUENTAPROVEEDOR)
)
GO
CREATE INDEX IX_V_MV_STOCK_ARTICULO ON V_MV_STOCK (IDARTICULO, FECHA)
GO

-- V_MV_PRECIOSHIS: used for the history of cost and price changes of the items
CREATE TABLE V_MV_PRECIOSHIS (
    ID int identity(1,1) NOT NULL,
    FECHAHORA datetime NOT NULL,
    IDARTICULO char(25) NOT NULL,
    IDLISTA char(4) NULL,
    IDUNIDAD char(4) NULL,
    COSTO money NULL,
    IMPUESTOS money NULL,
    PRECIO1 money NULL,
    PRECIO2 money NULL,
    PRECIO3 money NULL,
    PRECIO4 money NULL,
    PRECIO5 money NULL,
    PRECIO6 money NULL,
    PRECIO7 money NULL,
    PRECIO8 money NULL,
    MONEDA char(4) NULL,
    USUARIO varchar(50) NULL,
    OBSERVACIONES varchar(255) NULL,
    CONSTRAINT PK_V_MV_PRECIOSHIS PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MV_PRECIOSHIS_ARTICULO ON V_MV_PRECIOSHIS (IDARTICULO, FECHAHORA)
GO

-- Stock shortages reported from the item look-up, the stock per item and
-- deposit, and the item type description of an item.
CREATE TABLE V_MV_FALTANTES (
    FechaHora datetime NULL,
    IdArticulo char(25) NULL,
    Descripcion varchar(100) NULL,
    Usuario varchar(50) NULL
)
GO
CREATE VIEW Stk_Stock_UDKG AS SELECT IDARTICULO AS IDArticulo, IDDEPOSITO AS IdDeposito, SUM(CANTIDADUD) AS CantidadUD FROM V_MV_STOCK WHERE ANULADO = 0 GROUP BY IDARTICULO, IDDEPOSITO
GO
CREATE VIEW VT_RubroTipoArtDesc AS SELECT V_TARMENO.IDARTICULO, V_TA_TIPOARTICULO.DESCRIPCION AS DescrTipo, V_TARMENO.PRECIO1 AS Precio1 FROM V_TARMENO LEFT JOIN V_TA_TIPOARTICULO ON V_TA_TIPOARTICULO.IDTIPO = V_TARMENO.IDTIPO
GO
-- ============================================================
-- Item code resolution and supplier cost lists
-- ============================================================

CREATE INDEX IX_V_TARMENO_CodigoBarra1 ON V_TARMENO (CodigoBarra1)
GO
CREATE INDEX IX_V_TARMENO_CodigoBarra2 ON V_TARMENO (CodigoBarra2)
GO
CREATE INDEX IX_V_TARMENO_CodigoBarra3 ON V_TARMENO (CodigoBarra3)
GO
CREATE INDEX IX_V_TARMENO_CodigoBarra4 ON V_TARMENO (CodigoBarra4)
GO
CREATE INDEX IX_V_TARMENO_TalleDefault ON V_TARMENO (TalleDefault)
GO
-- The children of a parent item in the variants window's Procedencia mode
CREATE INDEX IX_V_TARMENO_Procedencia ON V_TARMENO (Procedencia)
GO
-- VT_PROVEEDORES: used for the suppliers, the accounts of kind "PR"
CREATE VIEW VT_PROVEEDORES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'
GO

-- ============================================================
-- Item prices in price lists
-- ============================================================

-- VT_MA_PRECIOS_ARTICULOS: used by the item price: one item in one price list and list type
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS SELECT ID, IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IDMONEDA, CONIVA, Exento, IMPUESTOS, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, PRECIO9, PRECIO10, CantidadOf2, CantidadOf3, FhOfertaDesde, FhOfertaHasta, FhDtoDesde, FhDtoHasta, DTO1, DTO2, DTO3, DTO4, DTO5, DTO6, DTO7, DTO8, DTO9, REC1, REC2, REC3 FROM V_MA_PRECIOS
GO
-- Small tables the code search box can add rows to directly, and the
-- accounting input rows of purchase and sale reasons (32 and 31 columns).
CREATE TABLE TA_ESTADOS (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_ESTADOS PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_CCOSTO (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_CCOSTO PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_CLASIFICACIONES (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_CLASIFICACIONES PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_TIPOVEHICULO (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_TIPOVEHICULO PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_MARCAVEHICULO (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_MARCAVEHICULO PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_PAISES (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_PAISES PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_TIPICOS (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_TIPICOS PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE TA_TIPODOCUMENTO (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_TIPODOCUMENTO PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE V_TA_BANCOS (
    IDBanco char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_BANCOS PRIMARY KEY (IDBanco)
)
GO
CREATE TABLE V_TA_CATEGORIA (
    IDCategoria char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_CATEGORIA PRIMARY KEY (IDCategoria)
)
GO
CREATE TABLE V_TA_CPRA_VTA (
    IDCOND_CPRA_VTA char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CantidadDias int NULL,
    HabilitadoPara varchar(10) NULL,
    DtoMaximo money NULL,
    FechaHora_Grabacion datetime NULL,
    CONSTRAINT PK_V_TA_CPRA_VTA PRIMARY KEY (IDCOND_CPRA_VTA)
)
GO
CREATE TABLE V_TA_DESTINO (
    IDDESTINO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_DESTINO PRIMARY KEY (IDDESTINO)
)
GO
CREATE TABLE V_TA_MOTIVOCPRA (
    IDMotivoCpra char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_MOTIVOCPRA PRIMARY KEY (IDMotivoCpra)
)
GO
CREATE TABLE V_TA_MOTIVOSTOCK (
    IDMotivoStock char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_MOTIVOSTOCK PRIMARY KEY (IDMotivoStock)
)
GO
CREATE TABLE V_TA_MOTIVOVTA (
    IDMotivoVta char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_MOTIVOVTA PRIMARY KEY (IDMotivoVta)
)
GO
CREATE TABLE V_TA_ORIGEN (
    IDOrigen char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_TA_ORIGEN PRIMARY KEY (IDOrigen)
)
GO
CREATE TABLE V_TA_TECNICOS (
    IDTecnico char(4) NOT NULL,
    NOMBRE varchar(50) NULL,
    CONSTRAINT PK_V_TA_TECNICOS PRIMARY KEY (IDTecnico)
)
GO
CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO char(25) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CUENTA varchar(25) NULL,
    CONSTRAINT PK_V_MA_MANTENIMIENTOS PRIMARY KEY (CODIGO)
)
GO
CREATE TABLE V_TA_VENDEDORES (
    idvendedor char(4) NOT NULL,
    NOMBRE varchar(50) NULL,
    Clave varchar(50) NULL,
    CONSTRAINT PK_V_TA_VENDEDORES PRIMARY KEY (idvendedor)
)
GO
-- QueltaOnLineVendedores: the sellers as the online store receives them (Clave: their key in the shop)
CREATE VIEW QueltaOnLineVendedores AS SELECT idvendedor AS IdVendedor, NOMBRE AS Nombre, Clave FROM V_TA_VENDEDORES
GO
CREATE TABLE V_TA_INPUT_COMPRAS (
    IdMotivoCpra char(4) NOT NULL,
    CondIva char(4) NOT NULL,
    Repuestos varchar(25) NULL,
    Servicios varchar(25) NULL,
    Otros varchar(25) NULL,
    V_DFI_CTAVTA varchar(25) NULL,
    V_DFI_IMPINT varchar(25) NULL,
    V_DFI_PERCIB varchar(25) NULL,
    V_DFI_PERCIVA varchar(25) NULL,
    V_DFI_PERCGAN varchar(25) NULL,
    V_DFI_DESCUENTO varchar(25) NULL,
    C_CFI_CTACPRA varchar(25) NULL,
    C_CFI_IMPINT varchar(25) NULL,
    C_CFI_PERCIB varchar(25) NULL,
    C_CFI_PERCIVA varchar(25) NULL,
    C_CFI_PERCGAN varchar(25) NULL,
    C_CFI_DESCUENTO varchar(25) NULL,
    PG_DESCUENTO varchar(25) NULL,
    PG_RETGAN varchar(25) NULL,
    PG_RETIB varchar(25) NULL,
    PG_RETIVA varchar(25) NULL,
    PG_ANTICIPOS varchar(25) NULL,
    CB_DESCUENTO varchar(25) NULL,
    CB_RETGAN varchar(25) NULL,
    CB_RETIB varchar(25) NULL,
    CB_RETIVA varchar(25) NULL,
    CB_ANTICIPOS varchar(25) NULL,
    CFI_IVARI varchar(25) NULL,
    CFI_IVARNI varchar(25) NULL,
    C_CFI_IMPITC varchar(25) NULL,
    CFI_IVARI1 varchar(25) NULL,
    CFI_IVARI2 varchar(25) NULL,
    CONSTRAINT PK_V_TA_INPUT_COMPRAS PRIMARY KEY (IdMotivoCpra, CondIva)
)
GO
CREATE TABLE V_TA_INPUT_VENTAS (
    IdMotivoVta char(4) NOT NULL,
    CondIva char(4) NOT NULL,
    Repuestos varchar(25) NULL,
    Servicios varchar(25) NULL,
    Otros varchar(25) NULL,
    V_DFI_CTAVTA varchar(25) NULL,
    V_DFI_IMPINT varchar(25) NULL,
    V_DFI_PERCIB varchar(25) NULL,
    V_DFI_PERCIVA varchar(25) NULL,
    V_DFI_PERCGAN varchar(25) NULL,
    V_DFI_DESCUENTO varchar(25) NULL,
    C_CFI_CTACPRA varchar(25) NULL,
    C_CFI_IMPINT varchar(25) NULL,
    C_CFI_PERCIB varchar(25) NULL,
    C_CFI_PERCIVA varchar(25) NULL,
    C_CFI_PERCGAN varchar(25) NULL,
    C_CFI_DESCUENTO varchar(25) NULL,
    PG_DESCUENTO varchar(25) NULL,
    PG_RETGAN varchar(25) NULL,
    PG_RETIB varchar(25) NULL,
    PG_RETIVA varchar(25) NULL,
    PG_ANTICIPOS varchar(25) NULL,
    CB_DESCUENTO varchar(25) NULL,
    CB_RETGAN varchar(25) NULL,
    CB_RETIB varchar(25) NULL,
    CB_RETIVA varchar(25) NULL,
    CB_ANTICIPOS varchar(25) NULL,
    DFI_IVARI varchar(25) NULL,
    DFI_IVARNI varchar(25) NULL,
    COSTO_MERCADERIA varchar(25) NULL,
    V_DFI_IMPITC varchar(25) NULL,
    CONSTRAINT PK_V_TA_INPUT_VENTAS PRIMARY KEY (IdMotivoVta, CondIva)
)
GO

-- ============================================================
-- Look-ups: the item view the search masks read, customers and suppliers,
-- and the positions the tree look-up can return.
-- VT_TARMENO: used for the item look-ups
CREATE VIEW VT_TARMENO AS SELECT * FROM V_TARMENO
GO
-- VT_CLIENTES: used for the customers, the accounts of kind "CL"
CREATE VIEW VT_CLIENTES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'
GO
-- MA_POSICIONES: used for the positions of a tree look-up
CREATE TABLE MA_POSICIONES (
    IDPOSICION varchar(20) NOT NULL,
    DESCRIPCION varchar(100) NULL,
    -- Usual storage position of an item: what a deposit position is assigned to, and its storage order
    IdDeposito char(4) NULL,
    IdArticulo char(25) NULL,
    IdFamilia varchar(15) NULL,
    IdTipo char(4) NULL,
    IdRubro char(4) NULL,
    ordeningreso int NULL,
    TITULO bit NOT NULL DEFAULT 0,
    idunidad char(4) NULL,
    capacidad float NULL,
    CONSTRAINT PK_MA_POSICIONES PRIMARY KEY (IDPOSICION)
)
GO

-- ============================================================
-- Quick search and account look-ups
-- ============================================================

-- MA_CUENTASSUC: used for the branches of an account
CREATE TABLE MA_CUENTASSUC (
    CODIGO varchar(15) NOT NULL,
    SUCURSAL int NOT NULL,
    DESCRIPCION varchar(100) NULL,
    Domicilio varchar(100) NULL,
    CONSTRAINT PK_MA_CUENTASSUC PRIMARY KEY (CODIGO, SUCURSAL)
)
GO
-- MA_CONTACTOS: used for the contacts found by the quick search
CREATE TABLE MA_CONTACTOS (
    idContacto int identity(1,1) NOT NULL,
    Nombre_y_Apellido varchar(100) NULL,
    Domicilio varchar(100) NULL,
    Localidad varchar(50) NULL,
    Telefono varchar(50) NULL,
    CONSTRAINT PK_MA_CONTACTOS PRIMARY KEY (idContacto)
)
GO
-- STK_TARMENO: used for the items with the names of their category, family, brand and supplier
CREATE VIEW STK_TARMENO AS SELECT V_TARMENO.*, V_TA_RUBROS.Descripcion AS DescRubro, V_TA_FAMILIAS.Descripcion AS DescFamilia, CAST(NULL AS varchar(50)) AS DescMarca, MA_CUENTAS.DESCRIPCION AS DescProveedor FROM V_TARMENO LEFT JOIN V_TA_RUBROS ON V_TA_RUBROS.IdRubro = V_TARMENO.IDRUBRO LEFT JOIN V_TA_FAMILIAS ON V_TA_FAMILIAS.IdFamilia = V_TARMENO.IdFamilia LEFT JOIN MA_CUENTAS ON MA_CUENTAS.CODIGO = V_TARMENO.CuentaProveedor
GO

-- ============================================================
-- Paged item sheet
-- ============================================================
-- vt_pl_articulos: used for the item sheet of the item window, one row per item, the code first
CREATE VIEW vt_pl_articulos AS SELECT IDARTICULO AS Articulo, DESCRIPCION, DescripAbrev, CODIGOBARRA, IDRUBRO, IDTIPO, IdFamilia, IDUNIDAD, CuentaProveedor, CodigoArtProveedor, Moneda, COSTO, PRECIO1, PRECIO2, PRECIO3, UTILIDAD, TasaIVA, FHULTIMOCOSTO, Suspendido FROM V_TARMENO
GO

-- ============================================================
GO

-- ============================================================
-- Recipients and cattle batches of the look-ups
-- ============================================================
-- MA_DESTINATARIOS: used for the recipients of a customer's deliveries; the look-up returns customer, code and branch as one 26-character Id
CREATE TABLE MA_DESTINATARIOS (
    Cliente char(4) NOT NULL,
    Codigo char(16) NOT NULL,
    Sucursal char(6) NOT NULL,
    Nombre varchar(50) NULL,
    Domicilio varchar(50) NULL,
    Localidad varchar(50) NULL,
    Cuit varchar(13) NULL,
    CONSTRAINT PK_MA_DESTINATARIOS PRIMARY KEY (Cliente, Codigo, Sucursal)
)
GO
-- V_MV_TROPA: used for the cattle batches and their transit documents
CREATE TABLE V_MV_TROPA (
    id int identity(1,1) NOT NULL,
    FechaDte datetime NULL,
    Dte varchar(20) NULL,
    IdTropa int NULL,
    Patente varchar(10) NULL,
    Chofer varchar(50) NULL,
    NroGuia varchar(20) NULL,
    CuitVendedor varchar(13) NULL,
    CONSTRAINT PK_V_MV_TROPA PRIMARY KEY (id)
)
GO

-- ============================================================
-- Replication to points of sale and the company group
-- ============================================================
-- AUX_REPLICACION: used for the replication work that a point of sale or the company group (DESTINO "GRUPO") has not received yet: a saved script (TIPO "S") or a changed row (TIPO "F"), delivered in ID order; CLAVE_ENVIO names the piece of work on its target, INTENTOS counts the target's refusals, and a piece refused too often is set aside (APARTADO 1) for an administrator
CREATE TABLE AUX_REPLICACION (
    ID int identity(1,1) NOT NULL,
    FECHA datetime NULL,
    DESTINO varchar(25) NOT NULL,
    TABLA varchar(100) NULL,
    TIPO char(1) NOT NULL,
    OPERACION int NULL,
    CLAVE1 varchar(255) NULL,
    CLAVE2 varchar(255) NULL,
    CLAVE3 varchar(255) NULL,
    CLAVE4 varchar(255) NULL,
    CLAVE5 varchar(255) NULL,
    CLAVE6 varchar(255) NULL,
    CONDICION text NULL,
    SCRIPT text NULL,
    ERROR varchar(250) NULL,
    USUARIO varchar(50) NULL,
    CLAVE_ENVIO varchar(40) NULL,
    INTENTOS int NULL,
    APARTADO bit NULL,
    CONSTRAINT PK_AUX_REPLICACION PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_AUX_REPLICACION_DESTINO ON AUX_REPLICACION (DESTINO, ID)
GO
-- AUX_REPLICACION_RECIBIDA: used on a replication target (a point of sale, the company group) for the saved scripts it has applied, each recorded in the script's own transaction, so that a script sent again is recognised and not run twice
CREATE TABLE AUX_REPLICACION_RECIBIDA (
    CLAVE_ENVIO varchar(40) NOT NULL,
    TABLA varchar(100) NULL,
    FECHA datetime NULL,
    CONSTRAINT PK_AUX_REPLICACION_RECIBIDA PRIMARY KEY (CLAVE_ENVIO)
)
GO
-- Document totals: the VAT purchase book, the supplier's purchase conditions and the perception definitions
-- libroivacompras: used for the VAT data of purchase vouchers, by supplier account and voucher key
CREATE TABLE libroivacompras (
    cuenta varchar(15) NOT NULL,
    tc char(4) NOT NULL,
    sucursal char(4) NOT NULL,
    numero char(8) NOT NULL,
    letra char(1) NOT NULL,
    LIVA_TOTAL bit NULL,
    liva_impnetograv money NULL,
    LIVA_ImpNetoNGrav money NULL,
    Liva_AlicIva money NULL,
    Liva_AlicIva2 money NULL,
    Liva_AlicIva3 money NULL,
    Liva_ImpIva money NULL,
    Liva_ImpIva2 money NULL,
    Liva_ImpIva3 money NULL,
    Liva_AlicIvaRec money NULL,
    Liva_ImpIvaRec money NULL,
    Liva_Exento money NULL,
    CONSTRAINT PK_libroivacompras PRIMARY KEY (cuenta, tc, sucursal, numero, letra)
)
GO
-- C_PROVEEDORES_CCOMPRA: used for a supplier's five discount percentages under each purchase condition
CREATE TABLE C_PROVEEDORES_CCOMPRA (
    IDPROVEEDOR varchar(15) NOT NULL,
    IDCOND_CPRA_VTA char(4) NOT NULL,
    PorDto1 float NULL,
    PorDto2 float NULL,
    PorDto3 float NULL,
    PorDto4 float NULL,
    PorDto5 float NULL,
    CONSTRAINT PK_C_PROVEEDORES_CCOMPRA PRIMARY KEY (IDPROVEEDOR, IDCOND_CPRA_VTA)
)
GO
-- V_TA_PERCEPCION: used for the VAT and gross-income perception definitions: rate, minimum non-taxable amount, own-amount exclusion
CREATE TABLE V_TA_PERCEPCION (
    IdPercepcion char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    Percepcion float NULL,
    MinimoNoImponible money NULL,
    CIVA_Excluir3 char(1) NULL,
    CONSTRAINT PK_V_TA_PERCEPCION PRIMARY KEY (IdPercepcion)
)
GO
-- Card instalment plans of the sales side
-- ============================================================
-- TA_MONEDAS_BILLETE: used for the instalment plans of each credit card account: number of instalments and its surcharge percentage
CREATE TABLE TA_MONEDAS_BILLETE (
    CUENTA varchar(15) NOT NULL,
    DENOMINACION int NOT NULL,
    RECARGO money NULL,
    CONSTRAINT PK_TA_MONEDAS_BILLETE PRIMARY KEY (CUENTA, DENOMINACION)
)
GO
-- Voucher print rows
-- ============================================================
-- V_MV_CPTE: used for the vouchers whose print rows are prepared, one row per voucher and complement
CREATE TABLE V_MV_CPTE (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL,
    Fecha datetime NULL,
    Cuenta varchar(15) NULL,
    Moneda char(4) NULL,
    Importe money NULL,
    UNegocio char(4) NULL,
    CAE varchar(20) NULL,
    CodCpteAfip int NULL,
    documentotipo char(4) NULL,
    DOCUMENTONUMERO varchar(20) NULL,
    condicionIVA char(4) NULL,
    ComprobanteOrigen char(13) NULL,
    TcOrigen char(4) NULL,
    -- Kitchen order tickets: the table, waiter and customer of a voucher, and its item lines
    transporte varchar(50) NULL,
    IdVendedor char(4) NULL,
    Nombre varchar(100) NULL,
    -- Receipt and payment-order print: the withholding and discount totals kept on the voucher
    RetGan_Importe money NULL,
    RetIVA_importe money NULL,
    RETIBR_Importe money NULL,
    ImpDescuento1 money NULL,
    retsuss_importe money NULL,
    CONSTRAINT PK_V_MV_CPTE PRIMARY KEY (ID)
)
GO
-- V_MV_CPTE_Observ: used for the observation lines of a voucher: header (EN), footer (PP) and other concepts (OC)
CREATE TABLE V_MV_CPTE_Observ (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL,
    Tipo_Obs char(2) NOT NULL,
    Observacion varchar(1000) NULL,
    Importe money NULL,
    Importe_S_IVA money NULL,
    fechavj datetime NULL,
    NroViaje varchar(20) NULL,
    CONSTRAINT PK_V_MV_CPTE_Observ PRIMARY KEY (ID)
)
GO
-- AUX_MV_CPTE: used for the print rows of vouchers, one row per printed line, owned by computer and user
CREATE TABLE AUX_MV_CPTE (
    ID int identity(1,1) NOT NULL,
    Usuario varchar(255) NOT NULL,
    TC char(4) NULL,
    IdComprobante char(13) NULL,
    IdComplemento int NULL,
    Tipo varchar(2) NULL,
    Seccion varchar(1000) NULL,
    Encabezado varchar(1000) NULL,
    PieDePagina varchar(1000) NULL,
    Columna1 varchar(1000) NULL,
    Columna2 varchar(1000) NULL,
    Columna3 varchar(1000) NULL,
    Columna4 varchar(1000) NULL,
    Columna5 varchar(1000) NULL,
    Columna6 varchar(1000) NULL,
    Columna7 varchar(1000) NULL,
    Columna8 varchar(1000) NULL,
    Columna9 varchar(1000) NULL,
    Columna10 varchar(1000) NULL,
    Columna11 varchar(1000) NULL,
    Columna12 varchar(1000) NULL,
    Columna13 varchar(1000) NULL,
    Columna14 varchar(1000) NULL,
    Columna15 varchar(1000) NULL,
    Columna16 varchar(1000) NULL,
    Columna17 varchar(1000) NULL,
    CANTIDAD_ORIGEN money NULL,
    FormaDePago varchar(250) NULL,
    IMPORTEENLETRAS varchar(500) NULL,
    IDARTICULO char(25) NULL,
    CONSTRAINT PK_AUX_MV_CPTE PRIMARY KEY (ID)
)
GO
-- AUX_MV_CPTEQR: used for the QR image and logos of a voucher's print, one row per voucher
CREATE TABLE AUX_MV_CPTEQR (
    Usuario varchar(255) NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    muestra_logo varchar(2) NULL,
    QR_AFIP image NULL,
    IMG_AFIP image NULL,
    LOGO_EMPRESA image NULL
)
GO
CREATE INDEX IX_V_MV_CPTE_CPTE ON V_MV_CPTE (TC, IdComprobante, IdComplemento)
GO
CREATE INDEX IX_V_MV_CPTE_Observ_CPTE ON V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento)
GO
CREATE INDEX IX_AUX_MV_CPTE_CPTE ON AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento)
GO
CREATE INDEX IX_AUX_MV_CPTEQR_CPTE ON AUX_MV_CPTEQR (TC, IdComprobante)
GO
-- The positions of a deposit in their storage order
CREATE INDEX IX_MA_POSICIONES_DEPOSITO ON MA_POSICIONES (IdDeposito, ordeningreso, IDPOSICION)
GO
-- Voucher lines, tasks, task journal and despatches for the print rows
-- ============================================================
-- V_MV_CPTEINSUMOS: used for the lines of a voucher (items, materials, supplies) with their batches
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    SECUENCIA int NOT NULL DEFAULT 0,
    IdArticulo char(25) NULL,
    Descripcion varchar(255) NULL,
    EntregadoMOstrador float NULL,
    Cantidadpreparada float NULL,
    IdUnidad char(4) NULL,
    Cantidad float NULL,
    Importe money NULL,
    Total money NULL,
    Importe_S_IVA money NULL,
    AlicIVA money NULL,
    Nro_Lote varchar(255) NULL,
    Nro_Serie varchar(255) NULL,
    PorcDto float NULL,
    Impuestos money NULL,
    ControladoPor varchar(30) NULL,
    CantidadUd float NULL,
    IdUnidadBase char(4) NULL,
    Equiv_UDBase float NULL,
    CANTIDAD_ORIGEN float NULL,
    Ud_Pr char(4) NULL,
    Importe_Ud money NULL,
    CANTIDADAFACTURAR float NULL,
    CONSTRAINT PK_V_MV_CPTEINSUMOS PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento)
GO
-- V_MV_CPTETAREAS: used for the task lines of a voucher (work to do or done) with an optional rich-text description
CREATE TABLE V_MV_CPTETAREAS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IDTAREA varchar(20) NULL,
    Descripcion varchar(255) NULL,
    Horas float NULL,
    valorhora money NULL,
    Total money NULL,
    valorHora_S_Iva money NULL,
    descripcionadicional text NULL,
    CONSTRAINT PK_V_MV_CPTETAREAS PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MV_CPTETAREAS_CPTE ON V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento)
GO
-- V_MV_DIARIOS: used for the journal of a voucher's tasks, one entry per job done with its minutes
CREATE TABLE V_MV_DIARIOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IDTAREA varchar(20) NULL,
    Descripcion varchar(255) NULL,
    Observaciones text NULL,
    Minutos float NULL,
    CONSTRAINT PK_V_MV_DIARIOS PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_V_MV_DIARIOS_CPTE ON V_MV_DIARIOS (TC, IdComprobante, IdComplemento)
GO
-- stk_despachos: used for the import despatches that a batch number can name, with their controller and origin
CREATE TABLE stk_despachos (
    ID int identity(1,1) NOT NULL,
    NroLote varchar(30) NOT NULL,
    ControladoPor varchar(50) NULL,
    Descripcion varchar(100) NULL,
    CONSTRAINT PK_stk_despachos PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_stk_despachos_NroLote ON stk_despachos (NroLote)
GO
-- VT_V_MV_Insumos_NPPendiente: used for the lines of orders (NP) still to be invoiced
CREATE VIEW VT_V_MV_Insumos_NPPendiente AS SELECT TC, IDCOMPROBANTE, IDARTICULO FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND CANTIDADAFACTURAR > 0
GO
-- Receipt and payment-order print rows: applications, balances, withholding accounts
-- ============================================================
-- MV_APLICACION: used for the applications of vouchers: which voucher settles which origin voucher, and for how much
CREATE TABLE MV_APLICACION (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    CUENTA varchar(15) NOT NULL DEFAULT '',
    TCO_ORIGEN char(4) NULL,
    IDCOMPROBANTE_ORIGEN char(13) NULL,
    SUCURSAL_ORIGEN char(4) NULL,
    NUMERO_ORIGEN char(8) NULL,
    LETRA_ORIGEN char(1) NULL,
    IMPORTE money NULL,
    TC_PRINT char(4) NULL,
    IDCOMPROBANTE_PRINT char(13) NULL,
    FECHA datetime NULL,
    -- Payment footer of invoices: the receipt of an application by its branch, number and letter
    SUCURSAL char(4) NULL,
    NUMERO char(8) NULL,
    LETRA char(1) NULL,
    CONSTRAINT PK_MV_APLICACION PRIMARY KEY (ID)
)
GO
CREATE INDEX IX_MV_APLICACION_PRINT ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT)
GO
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN)
GO
-- TA_CUENTASIVA: used for the withholding and discount accounts of receipts and payment orders (first row only)
CREATE TABLE TA_CUENTASIVA (
    ID int identity(1,1) NOT NULL,
    CB_RETIVA varchar(15) NULL,
    CB_RETGAN varchar(15) NULL,
    CB_RETIB varchar(15) NULL,
    CB_DESCUENTO varchar(15) NULL,
    PG_RETIVA varchar(15) NULL,
    PG_RETGAN varchar(15) NULL,
    PG_RETIB varchar(15) NULL,
    PG_DESCUENTO varchar(15) NULL,
    CFI_RETPERC varchar(15) NULL,
    CFI_RETIGAN varchar(15) NULL,
    CFI_RETIBTOS varchar(15) NULL,
    CONSTRAINT PK_TA_CUENTASIVA PRIMARY KEY (ID)
)
GO
-- V_TA_CPTE: used for the voucher types and the system each belongs to (VENTAS, COMPRAS, ...)
CREATE TABLE V_TA_CPTE (
    Codigo char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    SISTEMA varchar(20) NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (Codigo)
)
GO
-- VE_SALDOAPLICACION: used for the balance of an origin voucher: its amount less what was applied to it, by account
CREATE VIEW VE_SALDOAPLICACION AS SELECT A.TC AS TCO_ORIGEN, A.SUCURSAL AS SUCURSAL_ORIGEN, A.NUMERO AS NUMERO_ORIGEN, A.LETRA AS LETRA_ORIGEN, A.CUENTA, SUM(A.IMPORTE) - COALESCE((SELECT SUM(P.IMPORTE) FROM MV_APLICACION P WHERE P.TCO_ORIGEN = A.TC AND P.SUCURSAL_ORIGEN = A.SUCURSAL AND P.NUMERO_ORIGEN = A.NUMERO AND P.LETRA_ORIGEN = A.LETRA AND P.CUENTA = A.CUENTA), 0) AS SALDO FROM MV_ASIENTOS A GROUP BY A.TC, A.SUCURSAL, A.NUMERO, A.LETRA, A.CUENTA
GO
-- V_MV_CPTE_ELECTRONICOS: used for the electronic vouchers authorised by the tax agency, with their CAE and date
CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IDCOMPROBANTE char(13) NOT NULL,
    Fecha_CPTE datetime NULL,
    CAE varchar(20) NULL,
    Vto_CAE datetime NULL,
    CONSTRAINT PK_V_MV_CPTE_ELECTRONICOS PRIMARY KEY (ID)
)
GO
-- TA_REPORTES: used for the report files of a report key or of a station's report key, one per printed copy
CREATE TABLE TA_REPORTES (
    NOMBRE varchar(255) NOT NULL,
    Archivo varchar(255) NULL,
    Archivo2 varchar(255) NULL,
    Archivo3 varchar(255) NULL,
    Archivo4 varchar(255) NULL,
    CONSTRAINT PK_TA_REPORTES PRIMARY KEY (NOMBRE)
)
GO

-- Stock card of the item window: the quantities other documents hold
-- reserved per depot, the voucher headers with their account, and the
-- price history read by item in key order.
CREATE TABLE STK_Reservas (
    IDARTICULO char(25) NOT NULL,
    IdDeposito char(4) NULL,
    Cantidad float NULL
)
GO
CREATE INDEX IX_STK_Reservas_ARTICULO ON STK_Reservas (IDARTICULO, IdDeposito)
GO
CREATE TABLE C_MV_CPTE (
    TC char(4) NOT NULL,
    IDCOMPROBANTE varchar(30) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    FECHA datetime NULL,
    IMPORTE money NULL,
    Importe_S_IVA money NULL,
    CONSTRAINT PK_C_MV_CPTE PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA)
)
GO
CREATE INDEX IX_C_MV_CPTE_CPTE ON C_MV_CPTE (TC, IDCOMPROBANTE)
GO
CREATE INDEX IX_V_MV_PRECIOSHIS_ID ON V_MV_PRECIOSHIS (IDARTICULO, ID)
GO
-- Quotations: a bag or film priced from up to ten component items, its dimensions and percentages
CREATE TABLE v_mv_cotizar (
    ID int identity(1,1) NOT NULL,
    IdArticulo char(25) NULL,
    Cot_Material char(25) NULL,
    Cot_CodImpresion char(25) NULL,
    Cot_Extrusion char(25) NULL,
    Cot_Otros1 char(25) NULL,
    Cot_Otros2 char(25) NULL,
    Cot_Otros3 char(25) NULL,
    Cot_Otros4 char(25) NULL,
    Cot_Otros5 char(25) NULL,
    Cot_Otros6 char(25) NULL,
    Cot_Otros7 char(25) NULL,
    Cot_Ancho float NULL,
    Cot_Largo float NULL,
    Cot_micrones float NULL,
    Cot_Pesoesp float NULL,
    Cot_Bolsas float NULL,
    Cot_Cant5 float NULL,
    Cot_Cant6 float NULL,
    Cot_Cant7 float NULL,
    cot_lista char(4) NULL,
    Cot_fecha datetime NULL,
    cot_colorpor money NULL,
    Cot_ColorValorKg money NULL,
    Cot_PorRecargo money NULL,
    Cot_porutilidad money NULL,
    cot_caras int NULL,
    Cot_CostoExtrusion money NULL,
    cot_costootros1 money NULL,
    cot_costootros2 money NULL,
    cot_costoimp money NULL,
    cot_costoimpresion money NULL,
    cot_CostoOtros5 money NULL,
    cot_CostoOtros6 money NULL,
    cot_CostoOtros7 money NULL,
    CONSTRAINT PK_v_mv_cotizar PRIMARY KEY (ID)
)
GO

-- Insurance panel of the item window: the item lines of a purchase
-- invoice, read by voucher and account in line order.
CREATE TABLE c_mv_cpteinsumos (
    TC char(4) NOT NULL,
    IDCOMPROBANTE varchar(30) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    SECUENCIA int NOT NULL,
    IDARTICULO char(25) NULL,
    DESCRIPCION varchar(100) NULL,
    CANTIDAD float NULL,
    CONSTRAINT PK_c_mv_cpteinsumos PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA, SECUENCIA)
)
GO
-- MA_CUENTASADIC: additional data of an account; a supplier shared with the company group
CREATE TABLE MA_CUENTASADIC (
    CODIGO varchar(15) NOT NULL,
    ProveedorCompartido bit NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (CODIGO)
)
GO
-- Sale-price grid of the item window: lists kept out of the base update,
-- and the item's prices with the group and that flag of their list.
CREATE VIEW VT_MA_PRECIOS2 AS SELECT p.ID, p.IDLISTA, p.TIPOLISTA, p.IDARTICULO, p.NOMBRE, p.DESCRIPCIONARTICULO, p.IDARTICULOPROVEEDOR, p.CUENTAPROVEEDOR, p.RUBRO, p.IDUNIDAD, p.IDMONEDA, p.CONIVA, p.COSTO, p.UTILIDAD, p.MKTEORICO, p.PRECIO1, p.PRECIO2, p.PRECIO3, p.PRECIO4, p.PRECIO5, p.PRECIO6, p.PRECIO7, p.PRECIO8, p.PRECIO9, p.PRECIO10, p.CantidadOf2, p.CantidadOf3, p.FhOfertaDesde, p.FhOfertaHasta, p.FhDtoDesde, p.FhDtoHasta, p.DTO1, p.DTO2, p.DTO3, p.DTO4, p.DTO5, p.DTO6, p.DTO7, p.DTO8, p.DTO9, p.REC1, p.REC2, p.REC3, p.Exento, p.IMPUESTOS, p.IDCOMPULSA, p.IDINSERT, p.USUARIO, p.DESDETRIGGER, c.GRUPO, ISNULL(c.ACTUALIZABASE, 0) AS ACTUALIZABASE FROM V_MA_PRECIOS p LEFT JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA
GO
-- Voucher printer settings: printer, copies and default destination of a voucher type and letter, per station
CREATE TABLE TA_CONFIG_IMP_CPTE (
    TC char(4) NOT NULL,
    LETRA char(1) NOT NULL DEFAULT '',
    USUARIO varchar(100) NULL,
    impresora varchar(255) NULL,
    CantCopias int NULL,
    CantLineas int NULL,
    DestinoDefault varchar(100) NULL
)
GO
CREATE INDEX IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO)
GO

-- Voucher header formulas: the descriptions of the VAT conditions
CREATE TABLE TA_CONDIVA (
    Codigo char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_CONDIVA PRIMARY KEY (Codigo)
)
GO

-- Competitor and offer panel: the competitor price surveys and the offer catalogue lines of an item
CREATE TABLE v_mv_compulsa (
    idcompulsa int NOT NULL,
    idarticulo char(25) NOT NULL,
    fechacarga datetime NULL,
    usuario varchar(50) NULL,
    competidor1 varchar(50) NULL,
    competidor2 varchar(50) NULL,
    competidor3 varchar(50) NULL,
    compulsa1 money NULL,
    compulsa2 money NULL,
    compulsa3 money NULL,
    observaciones varchar(255) NULL,
    CONSTRAINT PK_v_mv_compulsa PRIMARY KEY (idcompulsa, idarticulo)
)
GO
-- V_MV_INSERT: the item lines of a web catalogue (IdInsert the catalogue's
-- number, IdLista the list it came from, FINALIZADO 1 once uploaded)
CREATE TABLE V_MV_INSERT (
    IdInsert int NOT NULL,
    IdArticulo char(25) NOT NULL,
    VigenciaDesde datetime NULL,
    VigenciaHasta datetime NULL,
    PrecioOferta money NULL,
    FECHACARGA datetime NULL,
    FINALIZADO bit NOT NULL DEFAULT 0,
    presentacion varchar(100) NULL,
    Cantidad1 float NULL,
    Cantidad2 float NULL,
    Cantidad3 float NULL,
    Cantidad4 float NULL,
    Cantidad5 float NULL,
    Cantidad6 float NULL,
    Cantidad7 float NULL,
    Cantidad8 float NULL,
    Cantidad9 float NULL,
    Cantidad10 float NULL,
    IdLista char(4) NULL,
    marca varchar(50) NULL,
    DescripcionArticulo varchar(100) NULL,
    COSTO money NULL,
    PRECIO money NULL,
    Observaciones varchar(255) NULL,
    CONSTRAINT PK_V_MV_INSERT PRIMARY KEY (IdInsert, IdArticulo)
)
GO
-- CATALOGOS_DETALLE: the items of a catalogue with their published price
CREATE TABLE CATALOGOS_DETALLE (
    IDCATALOGO int NOT NULL,
    IDARTICULO char(25) NOT NULL,
    Precio money NULL,
    CONSTRAINT PK_CATALOGOS_DETALLE PRIMARY KEY (IDCATALOGO, IDARTICULO)
)
GO
CREATE INDEX IX_S_TA_EQUIV_GENERAL ON S_TA_EQUIV (PARATODOS, IDUNIDAD)
GO
CREATE INDEX IX_S_TA_EQUIV_GENERAL_EQUIV ON S_TA_EQUIV (PARATODOS, IDUNIDAD_EQUIV)
GO
-- Item save: a task's minutes with decimals, and the same task more than
-- once in one item: the task lines are numbered by a key of their own.
-- The table is rebuilt with its rows, which wait meanwhile in a holding
-- table that stays, empty (the guards read it on every run).
IF OBJECT_ID('V_MA_INSUMOSTAREAS_ANT') IS NULL
CREATE TABLE V_MA_INSUMOSTAREAS_ANT (
    IDARTICULO char(25) NOT NULL,
    IdTarea char(4) NOT NULL,
    Minutos float NULL,
    Segundos int NULL,
    DESCRIPCION varchar(50) NULL
)
GO
IF COL_LENGTH('V_MA_INSUMOSTAREAS', 'Renglon') IS NULL
INSERT INTO V_MA_INSUMOSTAREAS_ANT (IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION)
SELECT IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION FROM V_MA_INSUMOSTAREAS
GO
IF COL_LENGTH('V_MA_INSUMOSTAREAS', 'Renglon') IS NULL
DROP TABLE V_MA_INSUMOSTAREAS
GO
IF OBJECT_ID('V_MA_INSUMOSTAREAS') IS NULL
CREATE TABLE V_MA_INSUMOSTAREAS (
    Renglon int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    IdTarea char(4) NOT NULL,
    Minutos float NULL,
    Segundos int NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_MA_INSUMOSTAREAS PRIMARY KEY (Renglon)
)
GO
IF NOT EXISTS (SELECT * FROM V_MA_INSUMOSTAREAS)
INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION)
SELECT IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION FROM V_MA_INSUMOSTAREAS_ANT
GO
DELETE FROM V_MA_INSUMOSTAREAS_ANT
GO
IF INDEXPROPERTY(OBJECT_ID('V_MA_INSUMOSTAREAS'), 'IX_V_MA_INSUMOSTAREAS_ARTICULO', 'IndexID') IS NULL
CREATE INDEX IX_V_MA_INSUMOSTAREAS_ARTICULO ON V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea)
GO

-- ============================================================
-- The spreadsheet editor's views
-- ============================================================
-- VT_PLANILLA_ART_SIN_STOCK: used for the sheet of items, one row per item with its supplier's name and the descriptions of its rubro, type and family
CREATE VIEW VT_PLANILLA_ART_SIN_STOCK AS SELECT a.ID, a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.CuentaProveedor, c.Razon_Social AS [Razon Social Proveedor], a.IDUNIDAD AS IdUnidad, a.IDRUBRO AS IdRubro, r.Descripcion AS Rubro, a.IDTIPO AS IdTipo, t.DESCRIPCION AS Tipo, a.IdFamilia, f.Descripcion AS Familia, a.IdPercepcion, a.CODIGOBARRA AS CodigoBarra, a.Procedencia, a.UsaSerie, a.UsaLote, a.Exento, a.Perecedero, a.Pesable, CONVERT(varchar(8000), a.Notas) AS Notas, a.Observaciones, a.PuntoPedido, a.COSTO AS Costo, a.Impuestos, a.PRECIO1 AS Precio1, a.PRECIO2 AS Precio2, a.PRECIO3 AS Precio3, a.PRECIO4 AS Precio4, a.PRECIO5 AS Precio5, a.PRECIO6 AS Precio6, a.PRECIO7 AS Precio7, a.PRECIO8 AS PRECIO8, a.PoliticaPrecios, a.UTILIDAD AS Utilidad, a.Suspendido, a.SuspendidoV, a.SuspendidoC, a.PuntoMaximo, a.TasaIVA, a.Moneda, a.CuentaContable, a.CuentaContableC, a.RutaImagen, a.Usuario, a.UD_CPRA, a.UD_STOCK, a.UD_TTE, a.Presentacion, a.DescripAbrev, a.CodigoBarraDun, a.CodigoBarra1, a.CodigoBarra2, a.CodigoBarra3, a.CodigoBarra4, a.UMCB1, a.UMCB2, a.UMCB3, a.UMCB4, a.Kilos AS KILOS, a.M3, a.CodigoArtProveedor AS CODIGOARTPROVEEDOR, a.Dto7 AS DTO7, a.Dto8 AS DTO8, a.Dto9 AS DTO9, a.Rec1, a.Rec2, a.Rec3, a.FHULTIMOCOSTO, a.Ubicacion_Habitual, a.FhAlta AS FHALTA FROM V_TARMENO a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CuentaProveedor LEFT JOIN V_TA_RUBROS r ON r.IdRubro = a.IDRUBRO LEFT JOIN V_TA_TIPOARTICULO t ON t.IDTIPO = a.IDTIPO LEFT JOIN V_TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia
GO
-- VT_PLANILLA_ART: used for the sheet with stock, one row per item and depot of its stock, one row with depot '' and stock 0 for an item without any
CREATE VIEW VT_PLANILLA_ART AS SELECT a.ID, a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.CuentaProveedor, c.Razon_Social AS [Razon Social Proveedor], a.IDUNIDAD AS IdUnidad, a.IDRUBRO AS IdRubro, r.Descripcion AS Rubro, a.IDTIPO AS IdTipo, t.DESCRIPCION AS Tipo, a.IdFamilia, f.Descripcion AS Familia, a.IdPercepcion, a.CODIGOBARRA AS CodigoBarra, a.Procedencia, a.UsaSerie, a.UsaLote, a.Exento, a.Perecedero, a.Pesable, CONVERT(varchar(8000), a.Notas) AS Notas, a.Observaciones, a.PuntoPedido, a.COSTO AS Costo, a.Impuestos, a.PRECIO1 AS Precio1, a.PRECIO2 AS Precio2, a.PRECIO3 AS Precio3, a.PRECIO4 AS Precio4, a.PRECIO5 AS Precio5, a.PRECIO6 AS Precio6, a.PRECIO7 AS Precio7, a.PRECIO8 AS PRECIO8, a.PoliticaPrecios, a.UTILIDAD AS Utilidad, a.Suspendido, a.SuspendidoV, a.SuspendidoC, a.PuntoMaximo, a.TasaIVA, a.Moneda, a.CuentaContable, a.CuentaContableC, a.RutaImagen, a.Usuario, a.UD_CPRA, a.UD_STOCK, a.UD_TTE, a.Presentacion, a.DescripAbrev, a.CodigoBarraDun, a.CodigoBarra1, a.CodigoBarra2, a.CodigoBarra3, a.CodigoBarra4, a.UMCB1, a.UMCB2, a.UMCB3, a.UMCB4, a.Kilos AS KILOS, a.M3, a.CodigoArtProveedor AS CODIGOARTPROVEEDOR, a.Dto7 AS DTO7, a.Dto8 AS DTO8, a.Dto9 AS DTO9, a.Rec1, a.Rec2, a.Rec3, a.FHULTIMOCOSTO, a.Ubicacion_Habitual, a.FhAlta AS FHALTA, ISNULL(s.CantidadUD, 0) AS Stock, ISNULL(s.IdDeposito, '') AS Deposito FROM V_TARMENO a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CuentaProveedor LEFT JOIN V_TA_RUBROS r ON r.IdRubro = a.IDRUBRO LEFT JOIN V_TA_TIPOARTICULO t ON t.IDTIPO = a.IDTIPO LEFT JOIN V_TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia LEFT JOIN Stk_Stock_UDKG s ON s.IDArticulo = a.IDARTICULO
GO
-- VT_PLANILLA_ART_BORRADOR: used for the sheet of the price-draft mode, the items under the draft sheet's columns
CREATE VIEW VT_PLANILLA_ART_BORRADOR AS SELECT ID, IdArticulo, Descripcion, CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, IdTipo, Tipo, IdFamilia, Familia, IdPercepcion, CodigoBarra, UsaSerie, UsaLote, Exento, Perecedero, Pesable, Notas, Observaciones, PuntoPedido, Costo, Impuestos, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, PRECIO8, PoliticaPrecios, Utilidad, Suspendido, SuspendidoV, SuspendidoC, PuntoMaximo, TasaIVA, Moneda, CuentaContable, CuentaContableC, RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3, CODIGOARTPROVEEDOR, DTO7, DTO8, DTO9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, Ubicacion_Habitual, FHALTA FROM VT_PLANILLA_ART_SIN_STOCK
GO
