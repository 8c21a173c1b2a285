-- Tables, views, columns and indexes added after version 6.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- The variants window: the children of a parent by their PROCEDENCIA
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_Procedencia', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_Procedencia ON V_TARMENO (Procedencia)
GO
