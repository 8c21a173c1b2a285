-- Tables, views and columns added after the third schema version.  Every
-- statement here is also in schema.sql (a new database gets them from there)
-- and is guarded so that it runs on a database that already has it.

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
    Importe_S_IVA money NULL,
    CONSTRAINT PK_C_MV_CPTE PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA)
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_PRECIOSHIS'), 'IX_V_MV_PRECIOSHIS_ID', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_PRECIOSHIS_ID ON V_MV_PRECIOSHIS (IDARTICULO, ID)
GO
