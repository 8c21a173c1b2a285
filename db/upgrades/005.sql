-- Tables, views, columns and indexes added after version 4.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Shared suppliers: the additional data of an account, which marks a
-- supplier shared with the company group.
IF OBJECT_ID('MA_CUENTASADIC') IS NULL
CREATE TABLE MA_CUENTASADIC (
    CODIGO varchar(15) NOT NULL,
    ProveedorCompartido bit NULL,
    CONSTRAINT PK_MA_CUENTASADIC PRIMARY KEY (CODIGO)
)
GO
