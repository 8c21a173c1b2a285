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
IF OBJECT_ID('V_MV_CPTEINSUMOS') IS NULL
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IDCOMPROBANTE char(13) NOT NULL,
    IDCOMPLEMENTO int NOT NULL DEFAULT 0,
    SECUENCIA int NOT NULL DEFAULT 0,
    IDARTICULO char(25) NULL,
    DESCRIPCION varchar(255) NULL,
    CANTIDAD money NULL,
    Cantidadpreparada money NULL,
    CANTIDADAFACTURAR money NULL,
    IMPORTE_S_IVA money NULL,
    IMPORTE money NULL,
    CONSTRAINT PK_V_MV_CPTEINSUMOS PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTEINSUMOS'), 'IX_V_MV_CPTEINSUMOS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO)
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
-- Shared suppliers: the additional data of an account, which marks a
-- supplier shared with the company group.
IF OBJECT_ID('MA_CUENTASADIC') IS NULL
CREATE TABLE MA_CUENTASADIC (
    CODIGO varchar(15) NOT NULL,
    ProveedorCompartido bit NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (CODIGO)
)
GO
-- Rubros of scale items: a new item of such a rubro is marked for the scale.
IF COL_LENGTH('V_TA_RUBROS', 'pesable') IS NULL
ALTER TABLE V_TA_RUBROS ADD pesable bit NOT NULL DEFAULT 0
GO
