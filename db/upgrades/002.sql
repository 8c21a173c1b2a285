-- Tables, views and columns added after the first schema.  Every statement
-- here is also in schema.sql (a new database gets them from there) and is
-- guarded so that it runs on a database that already has it.

-- Item code resolution and supplier cost lists
IF OBJECT_ID('IX_V_TARMENO_CodigoBarra1') IS NULL
CREATE INDEX IX_V_TARMENO_CodigoBarra1 ON V_TARMENO (CodigoBarra1)
GO
IF OBJECT_ID('IX_V_TARMENO_CodigoBarra2') IS NULL
CREATE INDEX IX_V_TARMENO_CodigoBarra2 ON V_TARMENO (CodigoBarra2)
GO
IF OBJECT_ID('IX_V_TARMENO_CodigoBarra3') IS NULL
CREATE INDEX IX_V_TARMENO_CodigoBarra3 ON V_TARMENO (CodigoBarra3)
GO
IF OBJECT_ID('IX_V_TARMENO_CodigoBarra4') IS NULL
CREATE INDEX IX_V_TARMENO_CodigoBarra4 ON V_TARMENO (CodigoBarra4)
GO
IF OBJECT_ID('IX_V_TARMENO_TalleDefault') IS NULL
CREATE INDEX IX_V_TARMENO_TalleDefault ON V_TARMENO (TalleDefault)
GO
IF COL_LENGTH('MA_CUENTAS', 'idLista') IS NULL
ALTER TABLE MA_CUENTAS ADD idLista char(4) NULL
GO
IF OBJECT_ID('VT_PROVEEDORES') IS NULL
CREATE VIEW VT_PROVEEDORES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'
GO
