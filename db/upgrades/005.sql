-- Tables, views, columns and indexes added after version 4.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Insurance panel of the item window: the item lines of a purchase invoice
IF OBJECT_ID('c_mv_cpteinsumos') IS NULL
CREATE TABLE c_mv_cpteinsumos (
    TC char(4) NOT NULL,
    IDCOMPROBANTE varchar(30) NOT NULL,
    CUENTA varchar(15) NOT NULL,
    SECUENCIA int NOT NULL,
    IDARTICULO char(25) NULL,
    DESCRIPCION varchar(100) NULL,
    CANTIDAD float NULL,
    CONSTRAINT PK_c_mv_cpteinsumos PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA, SECUENCIA)
)
GO
