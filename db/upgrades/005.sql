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
