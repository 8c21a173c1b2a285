-- Tables, views, columns and indexes added after version 5.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Item search by a text anywhere in the description or the code: the
-- trigram index statement again, which now also makes the index's search
-- table (embedded and PostgreSQL engines; each part is created only where
-- missing, and filled with the items already there).
CREATE FULLTEXT INDEX ON V_TARMENO (DESCRIPCION, IDARTICULO) KEY INDEX PK_V_TARMENO
GO
