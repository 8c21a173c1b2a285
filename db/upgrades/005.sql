-- Tables, views, columns and indexes added after version 4.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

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
