-- Tables, views and columns added after the third schema version.  Every
-- statement here is also in schema.sql (a new database gets them from there)
-- and is guarded so that it runs on a database that already has it.

-- Rubros of scale items: a new item of such a rubro is marked for the scale.
IF COL_LENGTH('V_TA_RUBROS', 'pesable') IS NULL
ALTER TABLE V_TA_RUBROS ADD pesable bit NOT NULL DEFAULT 0
GO
