-- Tables, views, columns and indexes added after version 6.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- The variants window: the children of a parent by their PROCEDENCIA
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_Procedencia', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_Procedencia ON V_TARMENO (Procedencia)
GO

-- Online store: the sellers' key in the shop and the view of the sellers it receives
IF COL_LENGTH('V_TA_VENDEDORES', 'Clave') IS NULL
ALTER TABLE V_TA_VENDEDORES ADD Clave varchar(50) NULL
GO
IF OBJECT_ID('QueltaOnLineVendedores') IS NOT NULL
DROP VIEW QueltaOnLineVendedores
GO
CREATE VIEW QueltaOnLineVendedores AS SELECT idvendedor AS IdVendedor, NOMBRE AS Nombre, Clave FROM V_TA_VENDEDORES
GO

-- Online store: the customers' address, tax condition, price class, discount, sellers, key and
-- block, and the customers' view made again so that it carries them
IF COL_LENGTH('MA_CUENTAS', 'calle') IS NULL
ALTER TABLE MA_CUENTAS ADD calle varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'numero') IS NULL
ALTER TABLE MA_CUENTAS ADD numero int NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'piso') IS NULL
ALTER TABLE MA_CUENTAS ADD piso varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'departamento') IS NULL
ALTER TABLE MA_CUENTAS ADD departamento varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'localidad') IS NULL
ALTER TABLE MA_CUENTAS ADD localidad varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'iva') IS NULL
ALTER TABLE MA_CUENTAS ADD iva varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'clase') IS NULL
ALTER TABLE MA_CUENTAS ADD clase int NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'descuento') IS NULL
ALTER TABLE MA_CUENTAS ADD descuento money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor1') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor1 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor2') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor2 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor3') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor3 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor4') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor4 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor5') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor5 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'TELEFONO') IS NULL
ALTER TABLE MA_CUENTAS ADD TELEFONO varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'mail') IS NULL
ALTER TABLE MA_CUENTAS ADD mail varchar(150) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'clave') IS NULL
ALTER TABLE MA_CUENTAS ADD clave varchar(50) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'BLOQUEO') IS NULL
ALTER TABLE MA_CUENTAS ADD BLOQUEO bit NOT NULL DEFAULT 0
GO
IF OBJECT_ID('VT_CLIENTES') IS NOT NULL
DROP VIEW VT_CLIENTES
GO
CREATE VIEW VT_CLIENTES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'
GO
