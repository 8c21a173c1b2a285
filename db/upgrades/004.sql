-- Tables, views, columns and indexes added after version 3.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Quick item creation: a rubro weighed on the scale ticks "Balanza".
IF COL_LENGTH('V_TA_RUBROS', 'Pesable') IS NULL
ALTER TABLE V_TA_RUBROS ADD Pesable bit NULL
GO
