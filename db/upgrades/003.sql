-- Tables, views, columns and indexes added after version 2.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Item search by a text anywhere in the description or the code: a
-- covering index for one and two characters, a trigram index (embedded and
-- PostgreSQL engines; it is created only where missing) for three and more.
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_BUSQUEDA', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_BUSQUEDA ON V_TARMENO (DESCRIPCION, IDARTICULO, SUSPENDIDO)
GO
CREATE FULLTEXT INDEX ON V_TARMENO (DESCRIPCION, IDARTICULO) KEY INDEX PK_V_TARMENO
GO
