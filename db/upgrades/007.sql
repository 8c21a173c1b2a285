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

-- The variants window: a new child copies whether its parent asks for an additional description
IF COL_LENGTH('V_TARMENO', 'pidedescripcionadicional') IS NULL
ALTER TABLE V_TARMENO ADD pidedescripcionadicional bit NOT NULL DEFAULT 0
GO
