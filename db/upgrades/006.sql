-- Tables, views, columns and indexes added after version 5.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Version 5 grew after databases had already been brought to it: the
-- blocks it gained then are repeated here, each guarded as it is there, so
-- that such a database gets them too (on any other they change nothing).

-- Accounting entries with cost centres: the cost centre of an entry line
IF COL_LENGTH('MV_ASIENTOS', 'CCOSTO') IS NULL
ALTER TABLE MV_ASIENTOS ADD CCOSTO char(4) NULL
GO

-- Cost tab: the supplier's three standard discounts, and the suppliers' view made again so that it shows them
IF COL_LENGTH('MA_CUENTAS', 'Dto1') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto1 money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Dto2') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto2 money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'Dto3') IS NULL
ALTER TABLE MA_CUENTAS ADD Dto3 money NULL
GO
IF OBJECT_ID('VT_PROVEEDORES') IS NOT NULL
DROP VIEW VT_PROVEEDORES
GO
CREATE VIEW VT_PROVEEDORES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'PR'
GO
-- Competitor and offer panel: the competitor price surveys and the offer catalogue lines of an item
IF OBJECT_ID('v_mv_compulsa') IS NULL
CREATE TABLE v_mv_compulsa (
    idcompulsa int NOT NULL,
    idarticulo char(25) NOT NULL,
    fechacarga datetime NULL,
    usuario varchar(50) NULL,
    competidor1 varchar(50) NULL,
    competidor2 varchar(50) NULL,
    competidor3 varchar(50) NULL,
    compulsa1 money NULL,
    compulsa2 money NULL,
    compulsa3 money NULL,
    observaciones varchar(255) NULL,
    CONSTRAINT PK_v_mv_compulsa PRIMARY KEY (idcompulsa, idarticulo)
)
GO
IF OBJECT_ID('V_MV_INSERT') IS NULL
CREATE TABLE V_MV_INSERT (
    IdInsert int NOT NULL,
    IdArticulo char(25) NOT NULL,
    VigenciaDesde datetime NULL,
    VigenciaHasta datetime NULL,
    PrecioOferta money NULL,
    CONSTRAINT PK_V_MV_INSERT PRIMARY KEY (IdInsert, IdArticulo)
)
GO
-- Item save: the general unit equivalences a new item takes over, found
-- by their unit without reading every item's rows.
IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL', 'IndexID') IS NULL
CREATE INDEX IX_S_TA_EQUIV_GENERAL ON S_TA_EQUIV (PARATODOS, IDUNIDAD)
GO
IF INDEXPROPERTY(OBJECT_ID('S_TA_EQUIV'), 'IX_S_TA_EQUIV_GENERAL_EQUIV', 'IndexID') IS NULL
CREATE INDEX IX_S_TA_EQUIV_GENERAL_EQUIV ON S_TA_EQUIV (PARATODOS, IDUNIDAD_EQUIV)
GO
-- Item save: a task's minutes with decimals, and the same task more than
-- once in one item: the task lines are numbered by a key of their own.
-- The table is rebuilt with its rows, which wait meanwhile in a holding
-- table that stays, empty (the guards read it on every run).
IF OBJECT_ID('V_MA_INSUMOSTAREAS_ANT') IS NULL
CREATE TABLE V_MA_INSUMOSTAREAS_ANT (
    IDARTICULO char(25) NOT NULL,
    IdTarea char(4) NOT NULL,
    Minutos float NULL,
    Segundos int NULL,
    DESCRIPCION varchar(50) NULL
)
GO
IF COL_LENGTH('V_MA_INSUMOSTAREAS', 'Renglon') IS NULL
INSERT INTO V_MA_INSUMOSTAREAS_ANT (IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION)
SELECT IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION FROM V_MA_INSUMOSTAREAS
GO
IF COL_LENGTH('V_MA_INSUMOSTAREAS', 'Renglon') IS NULL
DROP TABLE V_MA_INSUMOSTAREAS
GO
IF OBJECT_ID('V_MA_INSUMOSTAREAS') IS NULL
CREATE TABLE V_MA_INSUMOSTAREAS (
    Renglon int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    IdTarea char(4) NOT NULL,
    Minutos float NULL,
    Segundos int NULL,
    DESCRIPCION varchar(50) NULL,
    CONSTRAINT PK_V_MA_INSUMOSTAREAS PRIMARY KEY (Renglon)
)
GO
IF NOT EXISTS (SELECT * FROM V_MA_INSUMOSTAREAS)
INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION)
SELECT IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION FROM V_MA_INSUMOSTAREAS_ANT
GO
DELETE FROM V_MA_INSUMOSTAREAS_ANT
GO
IF INDEXPROPERTY(OBJECT_ID('V_MA_INSUMOSTAREAS'), 'IX_V_MA_INSUMOSTAREAS_ARTICULO', 'IndexID') IS NULL
CREATE INDEX IX_V_MA_INSUMOSTAREAS_ARTICULO ON V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea)
GO

-- Item search by a text anywhere in the description or the code: the
-- trigram index statement again, which now also makes the index's search
-- table (embedded and PostgreSQL engines; each part is created only where
-- missing, and filled with the items already there).
CREATE FULLTEXT INDEX ON V_TARMENO (DESCRIPCION, IDARTICULO) KEY INDEX PK_V_TARMENO
GO
