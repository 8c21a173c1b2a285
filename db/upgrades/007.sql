-- Tables, views, columns and indexes added after version 6.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- The variants window: the children of a parent by their PROCEDENCIA
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_Procedencia', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_Procedencia ON V_TARMENO (Procedencia)
GO
-- Price drafts: the item's base draft carries every input of its cost
-- (insurance and the dates of the dated discounts)
IF COL_LENGTH('V_MA_PRECIOS_BORRADOR', 'PORCSEGURO') IS NULL
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD PORCSEGURO money NULL
GO
IF COL_LENGTH('V_MA_PRECIOS_BORRADOR', 'FHDTODESDE') IS NULL
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD FHDTODESDE datetime NULL
GO
IF COL_LENGTH('V_MA_PRECIOS_BORRADOR', 'FHDTOHASTA') IS NULL
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD FHDTOHASTA datetime NULL
GO
-- The spreadsheet's pages and count of the active or suspended items
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_SUSPENDIDO', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_SUSPENDIDO ON V_TARMENO (IDARTICULO, SUSPENDIDO)
GO
-- The spreadsheet's rubro and family filters: the code after the rubro or
-- the family (the rubro's index alone goes: the new one serves it)
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_RUBRO', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_RUBRO ON V_TARMENO (IDRUBRO, IDARTICULO)
GO
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_IDRUBRO', 'IndexID') IS NOT NULL
DROP INDEX V_TARMENO.IX_V_TARMENO_IDRUBRO
GO
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_FAMILIA', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_FAMILIA ON V_TARMENO (IdFamilia, IDARTICULO)
GO
-- The spreadsheet editor's views (made again, so that a database that has
-- them gets these columns)
IF OBJECT_ID('VT_PLANILLA_ART_BORRADOR') IS NOT NULL
DROP VIEW VT_PLANILLA_ART_BORRADOR
GO
IF OBJECT_ID('VT_PLANILLA_ART') IS NOT NULL
DROP VIEW VT_PLANILLA_ART
GO
IF OBJECT_ID('VT_PLANILLA_ART_SIN_STOCK') IS NOT NULL
DROP VIEW VT_PLANILLA_ART_SIN_STOCK
GO
CREATE VIEW VT_PLANILLA_ART_SIN_STOCK AS SELECT a.ID, a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.CuentaProveedor, c.Razon_Social AS [Razon Social Proveedor], a.IDUNIDAD AS IdUnidad, a.IDRUBRO AS IdRubro, r.Descripcion AS Rubro, a.IDTIPO AS IdTipo, t.DESCRIPCION AS Tipo, a.IdFamilia, f.Descripcion AS Familia, a.IdPercepcion, a.CODIGOBARRA AS CodigoBarra, a.Procedencia, a.UsaSerie, a.UsaLote, a.Exento, a.Perecedero, a.Pesable, CONVERT(varchar(8000), a.Notas) AS Notas, a.Observaciones, a.PuntoPedido, a.COSTO AS Costo, a.Impuestos, a.PRECIO1 AS Precio1, a.PRECIO2 AS Precio2, a.PRECIO3 AS Precio3, a.PRECIO4 AS Precio4, a.PRECIO5 AS Precio5, a.PRECIO6 AS Precio6, a.PRECIO7 AS Precio7, a.PRECIO8 AS PRECIO8, a.PoliticaPrecios, a.UTILIDAD AS Utilidad, a.Suspendido, a.SuspendidoV, a.SuspendidoC, a.PuntoMaximo, a.TasaIVA, a.Moneda, a.CuentaContable, a.CuentaContableC, a.RutaImagen, a.Usuario, a.UD_CPRA, a.UD_STOCK, a.UD_TTE, a.Presentacion, a.DescripAbrev, a.CodigoBarraDun, a.CodigoBarra1, a.CodigoBarra2, a.CodigoBarra3, a.CodigoBarra4, a.UMCB1, a.UMCB2, a.UMCB3, a.UMCB4, a.Kilos AS KILOS, a.M3, a.CodigoArtProveedor AS CODIGOARTPROVEEDOR, a.Dto7 AS DTO7, a.Dto8 AS DTO8, a.Dto9 AS DTO9, a.Rec1, a.Rec2, a.Rec3, a.FHULTIMOCOSTO, a.Ubicacion_Habitual, a.FhAlta AS FHALTA FROM V_TARMENO a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CuentaProveedor LEFT JOIN V_TA_RUBROS r ON r.IdRubro = a.IDRUBRO LEFT JOIN V_TA_TIPOARTICULO t ON t.IDTIPO = a.IDTIPO LEFT JOIN V_TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia
GO
CREATE VIEW VT_PLANILLA_ART AS SELECT a.ID, a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.CuentaProveedor, c.Razon_Social AS [Razon Social Proveedor], a.IDUNIDAD AS IdUnidad, a.IDRUBRO AS IdRubro, r.Descripcion AS Rubro, a.IDTIPO AS IdTipo, t.DESCRIPCION AS Tipo, a.IdFamilia, f.Descripcion AS Familia, a.IdPercepcion, a.CODIGOBARRA AS CodigoBarra, a.Procedencia, a.UsaSerie, a.UsaLote, a.Exento, a.Perecedero, a.Pesable, CONVERT(varchar(8000), a.Notas) AS Notas, a.Observaciones, a.PuntoPedido, a.COSTO AS Costo, a.Impuestos, a.PRECIO1 AS Precio1, a.PRECIO2 AS Precio2, a.PRECIO3 AS Precio3, a.PRECIO4 AS Precio4, a.PRECIO5 AS Precio5, a.PRECIO6 AS Precio6, a.PRECIO7 AS Precio7, a.PRECIO8 AS PRECIO8, a.PoliticaPrecios, a.UTILIDAD AS Utilidad, a.Suspendido, a.SuspendidoV, a.SuspendidoC, a.PuntoMaximo, a.TasaIVA, a.Moneda, a.CuentaContable, a.CuentaContableC, a.RutaImagen, a.Usuario, a.UD_CPRA, a.UD_STOCK, a.UD_TTE, a.Presentacion, a.DescripAbrev, a.CodigoBarraDun, a.CodigoBarra1, a.CodigoBarra2, a.CodigoBarra3, a.CodigoBarra4, a.UMCB1, a.UMCB2, a.UMCB3, a.UMCB4, a.Kilos AS KILOS, a.M3, a.CodigoArtProveedor AS CODIGOARTPROVEEDOR, a.Dto7 AS DTO7, a.Dto8 AS DTO8, a.Dto9 AS DTO9, a.Rec1, a.Rec2, a.Rec3, a.FHULTIMOCOSTO, a.Ubicacion_Habitual, a.FhAlta AS FHALTA, ISNULL(s.CantidadUD, 0) AS Stock, ISNULL(s.IdDeposito, '') AS Deposito FROM V_TARMENO a LEFT JOIN MA_CUENTAS c ON c.CODIGO = a.CuentaProveedor LEFT JOIN V_TA_RUBROS r ON r.IdRubro = a.IDRUBRO LEFT JOIN V_TA_TIPOARTICULO t ON t.IDTIPO = a.IDTIPO LEFT JOIN V_TA_FAMILIAS f ON f.IdFamilia = a.IdFamilia LEFT JOIN Stk_Stock_UDKG s ON s.IDArticulo = a.IDARTICULO
GO
CREATE VIEW VT_PLANILLA_ART_BORRADOR AS SELECT ID, IdArticulo, Descripcion, CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, IdTipo, Tipo, IdFamilia, Familia, IdPercepcion, CodigoBarra, UsaSerie, UsaLote, Exento, Perecedero, Pesable, Notas, Observaciones, PuntoPedido, Costo, Impuestos, Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, PRECIO8, PoliticaPrecios, Utilidad, Suspendido, SuspendidoV, SuspendidoC, PuntoMaximo, TasaIVA, Moneda, CuentaContable, CuentaContableC, RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun, CodigoBarra1, CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3, CODIGOARTPROVEEDOR, DTO7, DTO8, DTO9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, Ubicacion_Habitual, FHALTA FROM VT_PLANILLA_ART_SIN_STOCK
GO

-- Online store: the sellers' key in the shop and the view of the sellers it receives
IF COL_LENGTH('V_TA_VENDEDORES', 'Clave') IS NULL
ALTER TABLE V_TA_VENDEDORES ADD Clave varchar(50) NULL
GO
IF OBJECT_ID('QueltaOnLineVendedores') IS NOT NULL
DROP VIEW QueltaOnLineVendedores
GO
CREATE VIEW QueltaOnLineVendedores AS SELECT idvendedor AS IdVendedor, NOMBRE AS Nombre, Clave FROM V_TA_VENDEDORES
GO

-- Online store: the customers' address, tax condition, price class, discount, sellers, key and
-- block, and the customers' view made again so that it carries them
IF COL_LENGTH('MA_CUENTAS', 'calle') IS NULL
ALTER TABLE MA_CUENTAS ADD calle varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'numero') IS NULL
ALTER TABLE MA_CUENTAS ADD numero int NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'piso') IS NULL
ALTER TABLE MA_CUENTAS ADD piso varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'departamento') IS NULL
ALTER TABLE MA_CUENTAS ADD departamento varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'localidad') IS NULL
ALTER TABLE MA_CUENTAS ADD localidad varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'iva') IS NULL
ALTER TABLE MA_CUENTAS ADD iva varchar(10) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'clase') IS NULL
ALTER TABLE MA_CUENTAS ADD clase int NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'descuento') IS NULL
ALTER TABLE MA_CUENTAS ADD descuento money NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor1') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor1 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor2') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor2 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor3') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor3 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor4') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor4 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'idvendedor5') IS NULL
ALTER TABLE MA_CUENTAS ADD idvendedor5 char(4) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'TELEFONO') IS NULL
ALTER TABLE MA_CUENTAS ADD TELEFONO varchar(100) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'mail') IS NULL
ALTER TABLE MA_CUENTAS ADD mail varchar(150) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'clave') IS NULL
ALTER TABLE MA_CUENTAS ADD clave varchar(50) NULL
GO
IF COL_LENGTH('MA_CUENTAS', 'BLOQUEO') IS NULL
ALTER TABLE MA_CUENTAS ADD BLOQUEO bit NOT NULL DEFAULT 0
GO
IF OBJECT_ID('VT_CLIENTES') IS NOT NULL
DROP VIEW VT_CLIENTES
GO
CREATE VIEW VT_CLIENTES AS SELECT * FROM MA_CUENTAS WHERE TIPOVISTA = 'CL'
GO

-- Replication: each piece of pending work carries the name it has on its
-- target, the count of the target's refusals and its set-aside mark; a
-- target records the scripts it applied
IF COL_LENGTH('AUX_REPLICACION', 'CLAVE_ENVIO') IS NULL
ALTER TABLE AUX_REPLICACION ADD CLAVE_ENVIO varchar(40) NULL
GO
IF COL_LENGTH('AUX_REPLICACION', 'INTENTOS') IS NULL
ALTER TABLE AUX_REPLICACION ADD INTENTOS int NULL
GO
IF COL_LENGTH('AUX_REPLICACION', 'APARTADO') IS NULL
ALTER TABLE AUX_REPLICACION ADD APARTADO bit NULL
GO
IF OBJECT_ID('AUX_REPLICACION_RECIBIDA') IS NULL
CREATE TABLE AUX_REPLICACION_RECIBIDA (
    CLAVE_ENVIO varchar(40) NOT NULL,
    TABLA varchar(100) NULL,
    FECHA datetime NULL,
    CONSTRAINT PK_AUX_REPLICACION_RECIBIDA PRIMARY KEY (CLAVE_ENVIO)
)
GO

-- The variants window: a new child copies whether its parent asks for an additional description
IF COL_LENGTH('V_TARMENO', 'pidedescripcionadicional') IS NULL
ALTER TABLE V_TARMENO ADD pidedescripcionadicional bit NOT NULL DEFAULT 0
GO

-- The drafts window: the supplier's item code of a draft and the review rows
IF COL_LENGTH('V_MA_PRECIOS_BORRADOR', 'IDARTICULOPROVEEDOR') IS NULL
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD IDARTICULOPROVEEDOR char(25) NULL
GO
IF OBJECT_ID('AUX_BORRADOR_PRECIOS') IS NULL
CREATE TABLE AUX_BORRADOR_PRECIOS (
    ID int identity(1,1) NOT NULL,
    IDARTICULO char(25) NOT NULL,
    USUARIO varchar(50) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    EAN varchar(50) NULL,
    PRESENTACION varchar(50) NULL,
    CODIGOPROVEEDOR varchar(25) NULL,
    CODIGOARTPROVEEDOR varchar(50) NULL,
    MARCA varchar(100) NULL,
    GRUPOLISTA1 money NULL,
    GRUPOLISTA1ANT money NULL,
    GRUPOLISTA1OFR money NULL,
    GRUPOLISTA1FHOFR varchar(20) NULL,
    PRECIOOFERTA9_1 money NULL,
    PRECIOOFERTA9ANT_1 money NULL,
    PRECIOOFERTA10_1 money NULL,
    PRECIOOFERTA10ANT_1 money NULL,
    GRUPOLISTA2 money NULL,
    GRUPOLISTA2ANT money NULL,
    GRUPOLISTA2OFR money NULL,
    GRUPOLISTA2FHOFR varchar(20) NULL,
    PRECIOOFERTA9_2 money NULL,
    PRECIOOFERTA9ANT_2 money NULL,
    PRECIOOFERTA10_2 money NULL,
    PRECIOOFERTA10ANT_2 money NULL,
    GRUPOLISTA3 money NULL,
    GRUPOLISTA3ANT money NULL,
    GRUPOLISTA3OFR money NULL,
    GRUPOLISTA3FHOFR varchar(20) NULL,
    PRECIOOFERTA9_3 money NULL,
    PRECIOOFERTA9ANT_3 money NULL,
    PRECIOOFERTA10_3 money NULL,
    PRECIOOFERTA10ANT_3 money NULL,
    GRUPOLISTA4 money NULL,
    GRUPOLISTA4ANT money NULL,
    GRUPOLISTA4OFR money NULL,
    GRUPOLISTA4FHOFR varchar(20) NULL,
    PRECIOOFERTA9_4 money NULL,
    PRECIOOFERTA9ANT_4 money NULL,
    PRECIOOFERTA10_4 money NULL,
    PRECIOOFERTA10ANT_4 money NULL,
    GRUPOLISTA5 money NULL,
    GRUPOLISTA5ANT money NULL,
    GRUPOLISTA5OFR money NULL,
    GRUPOLISTA5FHOFR varchar(20) NULL,
    PRECIOOFERTA9_5 money NULL,
    PRECIOOFERTA9ANT_5 money NULL,
    PRECIOOFERTA10_5 money NULL,
    PRECIOOFERTA10ANT_5 money NULL,
    GRUPOLISTA6 money NULL,
    GRUPOLISTA6ANT money NULL,
    GRUPOLISTA6OFR money NULL,
    GRUPOLISTA6FHOFR varchar(20) NULL,
    PRECIOOFERTA9_6 money NULL,
    PRECIOOFERTA9ANT_6 money NULL,
    PRECIOOFERTA10_6 money NULL,
    PRECIOOFERTA10ANT_6 money NULL,
    GRUPOLISTA7 money NULL,
    GRUPOLISTA7ANT money NULL,
    GRUPOLISTA7OFR money NULL,
    GRUPOLISTA7FHOFR varchar(20) NULL,
    PRECIOOFERTA9_7 money NULL,
    PRECIOOFERTA9ANT_7 money NULL,
    PRECIOOFERTA10_7 money NULL,
    PRECIOOFERTA10ANT_7 money NULL,
    GRUPOLISTA8 money NULL,
    GRUPOLISTA8ANT money NULL,
    GRUPOLISTA8OFR money NULL,
    GRUPOLISTA8FHOFR varchar(20) NULL,
    PRECIOOFERTA9_8 money NULL,
    PRECIOOFERTA9ANT_8 money NULL,
    PRECIOOFERTA10_8 money NULL,
    PRECIOOFERTA10ANT_8 money NULL,
    COSTO money NULL,
    PRECIO_PROVEEDOR money NULL,
    DESCUENTOS varchar(200) NULL,
    RECARGOS varchar(100) NULL,
    PRECIO_FLETE money NULL,
    PRECIO_SEGURO money NULL,
    CONSTRAINT PK_AUX_BORRADOR_PRECIOS PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('AUX_BORRADOR_PRECIOS'), 'IX_AUX_BORRADOR_PRECIOS_USUARIO', 'IndexID') IS NULL
CREATE UNIQUE INDEX IX_AUX_BORRADOR_PRECIOS_USUARIO ON AUX_BORRADOR_PRECIOS (IDARTICULO, USUARIO)
GO

-- Web catalogues: the item lines carry their date, list, type, description,
-- cost and price; a catalogue's items with their published price
IF COL_LENGTH('V_MV_INSERT', 'FECHACARGA') IS NULL
ALTER TABLE V_MV_INSERT ADD FECHACARGA datetime NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'FINALIZADO') IS NULL
ALTER TABLE V_MV_INSERT ADD FINALIZADO bit NOT NULL DEFAULT 0
GO
IF COL_LENGTH('V_MV_INSERT', 'presentacion') IS NULL
ALTER TABLE V_MV_INSERT ADD presentacion varchar(100) NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad1') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad1 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad2') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad2 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad3') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad3 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad4') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad4 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad5') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad5 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad6') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad6 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad7') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad7 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad8') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad8 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad9') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad9 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Cantidad10') IS NULL
ALTER TABLE V_MV_INSERT ADD Cantidad10 float NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'IdLista') IS NULL
ALTER TABLE V_MV_INSERT ADD IdLista char(4) NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'marca') IS NULL
ALTER TABLE V_MV_INSERT ADD marca varchar(50) NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'DescripcionArticulo') IS NULL
ALTER TABLE V_MV_INSERT ADD DescripcionArticulo varchar(100) NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'COSTO') IS NULL
ALTER TABLE V_MV_INSERT ADD COSTO money NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'PRECIO') IS NULL
ALTER TABLE V_MV_INSERT ADD PRECIO money NULL
GO
IF COL_LENGTH('V_MV_INSERT', 'Observaciones') IS NULL
ALTER TABLE V_MV_INSERT ADD Observaciones varchar(255) NULL
GO
IF OBJECT_ID('CATALOGOS_DETALLE') IS NULL
CREATE TABLE CATALOGOS_DETALLE (
    IDCATALOGO int NOT NULL,
    IDARTICULO char(25) NOT NULL,
    Precio money NULL,
    CONSTRAINT PK_CATALOGOS_DETALLE PRIMARY KEY (IDCATALOGO, IDARTICULO)
)
GO
IF COL_LENGTH('V_MA_PRECIOS_BORRADOR', 'IDMONEDA') IS NULL
ALTER TABLE V_MA_PRECIOS_BORRADOR ADD IDMONEDA char(4) NULL
GO
IF OBJECT_ID('AUX_AUMENTO_PRECIOS') IS NULL
CREATE TABLE AUX_AUMENTO_PRECIOS (
    ID int identity(1,1) NOT NULL,
    CLAVE varchar(40) NOT NULL,
    TABLA varchar(30) NOT NULL,
    IDFILA int NOT NULL DEFAULT 0,
    IDARTICULO char(25) NOT NULL,
    PRECIO money NULL,
    UTILIDAD money NULL,
    CONSTRAINT PK_AUX_AUMENTO_PRECIOS PRIMARY KEY (ID)
)
GO
-- Families: the price policy their items take
IF COL_LENGTH('V_TA_FAMILIAS', 'idpolitica') IS NULL
ALTER TABLE V_TA_FAMILIAS ADD idpolitica char(4) NULL
GO

-- The item card: the copy to the variants reads whether the parent's supplies cost stands apart
IF COL_LENGTH('V_TARMENO', 'CostoInsumoIndependiente') IS NULL
ALTER TABLE V_TARMENO ADD CostoInsumoIndependiente bit NULL
GO

-- The mass increase's work rows keyed by run, table and row (they held only
-- rows of runs in progress: the table is made again)
IF COL_LENGTH('AUX_AUMENTO_PRECIOS', 'ID') IS NOT NULL
DROP TABLE AUX_AUMENTO_PRECIOS
GO
IF OBJECT_ID('AUX_AUMENTO_PRECIOS') IS NULL
CREATE TABLE AUX_AUMENTO_PRECIOS (
    CLAVE bigint NOT NULL,
    TABLA varchar(30) NOT NULL,
    IDFILA int NOT NULL,
    IDARTICULO char(25) NULL,
    PRECIO money NULL,
    UTILIDAD money NULL,
    CONSTRAINT PK_AUX_AUMENTO_PRECIOS PRIMARY KEY (CLAVE, TABLA, IDFILA)
)
GO
-- The mass increase's work rows carry the cost each sale row stores beside
-- its new price and margin
IF COL_LENGTH('AUX_AUMENTO_PRECIOS', 'COSTO') IS NULL
ALTER TABLE AUX_AUMENTO_PRECIOS ADD COSTO money NULL
GO

-- The code search box: the covering index for one and two characters made
-- again in the order the search sorts on every engine (NULLs first), so
-- that its first page is read from the index instead of sorting the table
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_BUSCADOR', 'IndexID') IS NULL
CREATE INDEX IX_V_TARMENO_BUSCADOR ON V_TARMENO (DESCRIPCION, IDARTICULO, SUSPENDIDO)
GO
IF INDEXPROPERTY(OBJECT_ID('V_TARMENO'), 'IX_V_TARMENO_BUSQUEDA', 'IndexID') IS NOT NULL
DROP INDEX V_TARMENO.IX_V_TARMENO_BUSQUEDA
GO

-- Item search by a text anywhere in the description or the code: the
-- trigram index and its search table made again, now kept in the order of
-- the description (the embedded engine; on PostgreSQL each part is only
-- made where missing).
CREATE FULLTEXT INDEX ON V_TARMENO (DESCRIPCION, IDARTICULO) KEY INDEX PK_V_TARMENO
GO

-- Price policies: one code for one set of the eight percentages among
-- the policies without formulas (those the item window creates).  A
-- database that already holds one set under two codes keeps them (its
-- items name both) and gets the key once an administrator merges them.
IF INDEXPROPERTY(OBJECT_ID('V_TA_POLITICAPRECIOS'), 'UX_V_TA_POLITICAPRECIOS_CLASES', 'IndexID') IS NULL AND NOT EXISTS (SELECT clase1 FROM V_TA_POLITICAPRECIOS WHERE FCOSTO IS NULL AND fClase1 IS NULL AND fClase2 IS NULL AND fClase3 IS NULL AND fClase4 IS NULL AND fClase5 IS NULL AND fClase6 IS NULL AND fClase7 IS NULL AND fClase8 IS NULL GROUP BY clase1, clase2, clase3, clase4, clase5, clase6, clase7, clase8 HAVING COUNT(*) > 1)
CREATE UNIQUE INDEX UX_V_TA_POLITICAPRECIOS_CLASES ON V_TA_POLITICAPRECIOS (clase1, clase2, clase3, clase4, clase5, clase6, clase7, clase8) WHERE FCOSTO IS NULL AND fClase1 IS NULL AND fClase2 IS NULL AND fClase3 IS NULL AND fClase4 IS NULL AND fClase5 IS NULL AND fClase6 IS NULL AND fClase7 IS NULL AND fClase8 IS NULL
GO
