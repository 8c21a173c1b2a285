-- Tables, views, columns and indexes added after version 4.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Receipt and payment-order print: the withholding and discount totals kept on the voucher
IF COL_LENGTH('V_MV_CPTE', 'RetGan_Importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RetGan_Importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'RetIVA_importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RetIVA_importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'RETIBR_Importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RETIBR_Importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'ImpDescuento1') IS NULL
ALTER TABLE V_MV_CPTE ADD ImpDescuento1 money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'retsuss_importe') IS NULL
ALTER TABLE V_MV_CPTE ADD retsuss_importe money NULL
GO
-- Quotations: a bag or film priced from up to ten component items, its dimensions and percentages
IF OBJECT_ID('v_mv_cotizar') IS NULL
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
-- Insurance panel of the item window: the item lines of a purchase invoice
IF OBJECT_ID('c_mv_cpteinsumos') IS NULL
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
-- Shared suppliers: the additional data of an account, which marks a
-- supplier shared with the company group.
IF OBJECT_ID('MA_CUENTASADIC') IS NULL
CREATE TABLE MA_CUENTASADIC (
    CODIGO varchar(15) NOT NULL,
    ProveedorCompartido bit NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (CODIGO)
)
GO
-- Item save: a sale list row's price policy, its type and the right to
-- change its prices, written with the item's list memberships.
IF COL_LENGTH('V_MA_PRECIOS', 'POLITICAPRECIOS') IS NULL
ALTER TABLE V_MA_PRECIOS ADD POLITICAPRECIOS char(4) NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'TIPO') IS NULL
ALTER TABLE V_MA_PRECIOS ADD TIPO char(4) NULL
GO
IF COL_LENGTH('V_MA_PRECIOS', 'ModificaPrecios') IS NULL
ALTER TABLE V_MA_PRECIOS ADD ModificaPrecios varchar(10) NULL
GO
-- Sale-price grid of the item window: lists kept out of the base update,
-- and the item's prices with the group and that flag of their list.
IF COL_LENGTH('V_MA_PRECIOSCAB', 'ACTUALIZABASE') IS NULL
ALTER TABLE V_MA_PRECIOSCAB ADD ACTUALIZABASE bit NOT NULL DEFAULT 0
GO
IF OBJECT_ID('VT_MA_PRECIOS2') IS NULL
CREATE VIEW VT_MA_PRECIOS2 AS SELECT p.ID, p.IDLISTA, p.TIPOLISTA, p.IDARTICULO, p.NOMBRE, p.DESCRIPCIONARTICULO, p.IDARTICULOPROVEEDOR, p.CUENTAPROVEEDOR, p.RUBRO, p.IDUNIDAD, p.IDMONEDA, p.CONIVA, p.COSTO, p.UTILIDAD, p.MKTEORICO, p.PRECIO1, p.PRECIO2, p.PRECIO3, p.PRECIO4, p.PRECIO5, p.PRECIO6, p.PRECIO7, p.PRECIO8, p.PRECIO9, p.PRECIO10, p.CantidadOf2, p.CantidadOf3, p.FhOfertaDesde, p.FhOfertaHasta, p.FhDtoDesde, p.FhDtoHasta, p.DTO1, p.DTO2, p.DTO3, p.DTO4, p.DTO5, p.DTO6, p.DTO7, p.DTO8, p.DTO9, p.REC1, p.REC2, p.REC3, p.Exento, p.IMPUESTOS, p.IDCOMPULSA, p.IDINSERT, p.USUARIO, p.DESDETRIGGER, c.GRUPO, ISNULL(c.ACTUALIZABASE, 0) AS ACTUALIZABASE FROM V_MA_PRECIOS p LEFT JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA
GO
-- Voucher printer settings: printer, copies and default destination of a voucher type and letter, per station
IF OBJECT_ID('TA_CONFIG_IMP_CPTE') IS NULL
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
IF INDEXPROPERTY(OBJECT_ID('TA_CONFIG_IMP_CPTE'), 'IX_TA_CONFIG_IMP_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO)
GO

-- Voucher header formulas: the descriptions of the VAT conditions
IF OBJECT_ID('TA_CONDIVA') IS NULL
CREATE TABLE TA_CONDIVA (
    Codigo char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_TA_CONDIVA PRIMARY KEY (Codigo)
)
GO

-- Payment footer of invoices: the receipt of an application by its branch, number and letter
IF COL_LENGTH('MV_APLICACION', 'SUCURSAL') IS NULL
ALTER TABLE MV_APLICACION ADD SUCURSAL char(4) NULL
GO
IF COL_LENGTH('MV_APLICACION', 'NUMERO') IS NULL
ALTER TABLE MV_APLICACION ADD NUMERO char(8) NULL
GO
IF COL_LENGTH('MV_APLICACION', 'LETRA') IS NULL
ALTER TABLE MV_APLICACION ADD LETRA char(1) NULL
GO

-- Accounting entries with cost centres: the cost centre of an entry line
IF COL_LENGTH('MV_ASIENTOS', 'CCOSTO') IS NULL
ALTER TABLE MV_ASIENTOS ADD CCOSTO char(4) NULL
GO

-- Cost tab: the supplier's three standard discounts, and the suppliers' view made again so that it shows them
IF COL_LENGTH('MA_CUENTAS', 'Dto1') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto1 money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Dto2') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto2 money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Dto3') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto3 money NULL
GO
IF OBJECT_ID('VT_PROVEEDORES') IS NOT NULL
DROP VIEW VT_PROVEEDORES
GO
CREATE VIEW VT_PROVEEDORES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'
GO
-- Competitor and offer panel: the competitor price surveys and the offer catalogue lines of an item
IF OBJECT_ID('v_mv_compulsa') IS NULL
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
IF OBJECT_ID('V_MV_INSERT') IS NULL
CREATE TABLE V_MV_INSERT (
    IdInsert int NOT NULL,
    IdArticulo char(25) NOT NULL,
    VigenciaDesde datetime NULL,
    VigenciaHasta datetime NULL,
    PrecioOferta money NULL,
    CONSTRAINT PK_V_MV_INSERT PRIMARY KEY (IdInsert, IdArticulo)
)
GO
-- Item save: the general unit equivalences a new item takes over, found
-- by their unit without reading every item's rows.
IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL', 'IndexID') IS NULL
CREATE INDEX IX_S_TA_EQUIV_GENERAL ON S_TA_EQUIV (PARATODOS, IDUNIDAD)
GO
IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL_EQUIV', 'IndexID') IS NULL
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
