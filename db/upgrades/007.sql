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

-- Replication: each piece of pending work carries the name it has on its
-- target, the count of the target's refusals and its set-aside mark; a
-- target records the scripts it applied
IF COL_LENGTH('AUX_REPLICACION', 'CLAVE_ENVIO') IS NULL
ALTER TABLE AUX_REPLICACION ADD CLAVE_ENVIO varchar(40) NULL
GO
IF COL_LENGTH('AUX_REPLICACION', 'INTENTOS') IS NULL
ALTER TABLE AUX_REPLICACION ADD INTENTOS int NULL
GO
IF COL_LENGTH('AUX_REPLICACION', 'APARTADO') IS NULL
ALTER TABLE AUX_REPLICACION ADD APARTADO bit NULL
GO
IF OBJECT_ID('AUX_REPLICACION_RECIBIDA') IS NULL
CREATE TABLE AUX_REPLICACION_RECIBIDA (
    CLAVE_ENVIO varchar(40) NOT NULL,
    TABLA varchar(100) NULL,
    FECHA datetime NULL,
    CONSTRAINT PK_AUX_REPLICACION_RECIBIDA PRIMARY KEY (CLAVE_ENVIO)
)
GO
