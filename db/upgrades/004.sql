-- Tables, views, columns and indexes added after version 3.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Kitchen order tickets: the table, waiter and customer of a voucher, and its item lines
IF COL_LENGTH('V_MV_CPTE', 'transporte') IS NULL
ALTER TABLE V_MV_CPTE ADD transporte varchar(50) NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'IdVendedor') IS NULL
ALTER TABLE V_MV_CPTE ADD IdVendedor char(4) NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'Nombre') IS NULL
ALTER TABLE V_MV_CPTE ADD Nombre varchar(100) NULL
GO
-- Usual storage position of an item: what a deposit position is assigned to, and its storage order
IF COL_LENGTH('MA_POSICIONES', 'IdDeposito') IS NULL
ALTER TABLE MA_POSICIONES ADD IdDeposito char(4) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'IdArticulo') IS NULL
ALTER TABLE MA_POSICIONES ADD IdArticulo char(25) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'IdFamilia') IS NULL
ALTER TABLE MA_POSICIONES ADD IdFamilia varchar(15) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'IdTipo') IS NULL
ALTER TABLE MA_POSICIONES ADD IdTipo char(4) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'IdRubro') IS NULL
ALTER TABLE MA_POSICIONES ADD IdRubro char(4) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'ordeningreso') IS NULL
ALTER TABLE MA_POSICIONES ADD ordeningreso int NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'TITULO') IS NULL
ALTER TABLE MA_POSICIONES ADD TITULO bit NOT NULL DEFAULT 0
GO
IF COL_LENGTH('MA_POSICIONES', 'idunidad') IS NULL
ALTER TABLE MA_POSICIONES ADD idunidad char(4) NULL
GO
IF COL_LENGTH('MA_POSICIONES', 'capacidad') IS NULL
ALTER TABLE MA_POSICIONES ADD capacidad float NULL
GO
IF INDEXPROPERTY(OBJECT_ID('MA_POSICIONES'), 'IX_MA_POSICIONES_DEPOSITO', 'IndexID') IS NULL
CREATE INDEX IX_MA_POSICIONES_DEPOSITO ON MA_POSICIONES (IdDeposito, ordeningreso, IDPOSICION)
GO
-- Rubros of scale items: a new item of such a rubro is marked for the scale.
IF COL_LENGTH('V_TA_RUBROS', 'pesable') IS NULL
ALTER TABLE V_TA_RUBROS ADD pesable bit NOT NULL DEFAULT 0
GO

-- Voucher lines, tasks, task journal and despatches for the print rows
IF OBJECT_ID('V_MV_CPTEINSUMOS') IS NULL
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
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTEINSUMOS'), 'IX_V_MV_CPTEINSUMOS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('V_MV_CPTETAREAS') IS NULL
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
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTETAREAS'), 'IX_V_MV_CPTETAREAS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTETAREAS_CPTE ON V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('V_MV_DIARIOS') IS NULL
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
IF INDEXPROPERTY(OBJECT_ID('V_MV_DIARIOS'), 'IX_V_MV_DIARIOS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_DIARIOS_CPTE ON V_MV_DIARIOS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('stk_despachos') IS NULL
CREATE TABLE stk_despachos (
    ID int identity(1,1) NOT NULL,
    NroLote varchar(30) NOT NULL,
    ControladoPor varchar(50) NULL,
    Descripcion varchar(100) NULL,
    CONSTRAINT PK_stk_despachos PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('stk_despachos'), 'IX_stk_despachos_NroLote', 'IndexID') IS NULL
CREATE INDEX IX_stk_despachos_NroLote ON stk_despachos (NroLote)
GO
IF OBJECT_ID('VT_V_MV_Insumos_NPPendiente') IS NULL
CREATE VIEW VT_V_MV_Insumos_NPPendiente AS SELECT TC, IDCOMPROBANTE, IDARTICULO FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND CANTIDADAFACTURAR > 0
GO

-- Receipt and payment-order print rows: columns of the entry lines that the payment half prints
IF COL_LENGTH('MV_ASIENTOS', 'Detalle') IS NULL
ALTER TABLE MV_ASIENTOS ADD Detalle varchar(100) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'Moneda') IS NULL
ALTER TABLE MV_ASIENTOS ADD Moneda char(4) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'Cotizacion') IS NULL
ALTER TABLE MV_ASIENTOS ADD Cotizacion money NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'ChPropio') IS NULL
ALTER TABLE MV_ASIENTOS ADD ChPropio bit NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'NROCOMPROBANTEBANCARIO') IS NULL
ALTER TABLE MV_ASIENTOS ADD NROCOMPROBANTEBANCARIO varchar(30) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'tj_observaciones') IS NULL
ALTER TABLE MV_ASIENTOS ADD tj_observaciones varchar(100) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'IdBanco') IS NULL
ALTER TABLE MV_ASIENTOS ADD IdBanco char(4) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'vencimiento') IS NULL
ALTER TABLE MV_ASIENTOS ADD vencimiento datetime NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'TJ_NroCupon') IS NULL
ALTER TABLE MV_ASIENTOS ADD TJ_NroCupon varchar(20) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'TJ_NroSocio') IS NULL
ALTER TABLE MV_ASIENTOS ADD TJ_NroSocio varchar(30) NULL
GO
IF COL_LENGTH('MV_ASIENTOS', 'TJ_cuotas') IS NULL
ALTER TABLE MV_ASIENTOS ADD TJ_cuotas int NULL
GO

-- Receipt and payment-order print rows: applications, balances, withholding accounts
IF OBJECT_ID('MV_APLICACION') IS NULL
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
    CONSTRAINT PK_MV_APLICACION PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('MV_APLICACION'), 'IX_MV_APLICACION_PRINT', 'IndexID') IS NULL
CREATE INDEX IX_MV_APLICACION_PRINT ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT)
GO
IF INDEXPROPERTY(OBJECT_ID('MV_APLICACION'), 'IX_MV_APLICACION_ORIGEN', 'IndexID') IS NULL
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN)
GO
IF OBJECT_ID('TA_CUENTASIVA') IS NULL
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
IF OBJECT_ID('V_TA_CPTE') IS NULL
CREATE TABLE V_TA_CPTE (
    Codigo char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    SISTEMA varchar(20) NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (Codigo)
)
GO
IF OBJECT_ID('VE_SALDOAPLICACION') IS NULL
CREATE VIEW VE_SALDOAPLICACION AS SELECT A.TC AS TCO_ORIGEN, A.SUCURSAL AS SUCURSAL_ORIGEN, A.NUMERO AS NUMERO_ORIGEN, A.LETRA AS LETRA_ORIGEN, A.CUENTA, SUM(A.IMPORTE) - COALESCE((SELECT SUM(P.IMPORTE) FROM MV_APLICACION P WHERE P.TCO_ORIGEN = A.TC AND P.SUCURSAL_ORIGEN = A.SUCURSAL AND P.NUMERO_ORIGEN = A.NUMERO AND P.LETRA_ORIGEN = A.LETRA AND P.CUENTA = A.CUENTA), 0) AS SALDO FROM MV_ASIENTOS A GROUP BY A.TC, A.SUCURSAL, A.NUMERO, A.LETRA, A.CUENTA
GO

-- Report files of vouchers and the electronic vouchers' data
-- V_MV_CPTE_ELECTRONICOS: used for the electronic vouchers authorised by the tax agency, with their CAE and date
IF OBJECT_ID('V_MV_CPTE_ELECTRONICOS') IS NULL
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
IF OBJECT_ID('TA_REPORTES') IS NULL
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
IF OBJECT_ID('STK_Reservas') IS NULL
CREATE TABLE STK_Reservas (
    IDARTICULO char(25) NOT NULL,
    IdDeposito char(4) NULL,
    Cantidad float NULL
)
GO
IF INDEXPROPERTY(OBJECT_ID('STK_Reservas'), 'IX_STK_Reservas_ARTICULO', 'IndexID') IS NULL
CREATE INDEX IX_STK_Reservas_ARTICULO ON STK_Reservas (IDARTICULO, IdDeposito)
GO
IF OBJECT_ID('C_MV_CPTE') IS NULL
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
IF INDEXPROPERTY(OBJECT_ID('C_MV_CPTE'), 'IX_C_MV_CPTE_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_C_MV_CPTE_CPTE ON C_MV_CPTE (TC, IDCOMPROBANTE)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_PRECIOSHIS'), 'IX_V_MV_PRECIOSHIS_ID', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_PRECIOSHIS_ID ON V_MV_PRECIOSHIS (IDARTICULO, ID)
GO
