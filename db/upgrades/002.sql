-- Tables, views and columns added after the first schema.  Every statement
-- here is also in schema.sql (a new database gets them from there) and is
-- guarded so that it runs on a database that already has it.

-- Item prices in price lists
IF OBJECT_ID('VT_MA_PRECIOS_ARTICULOS') IS NULL
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS SELECT ID, IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, IDMONEDA, CONIVA, Exento, IMPUESTOS, COSTO, PRECIO1, PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, PRECIO9, PRECIO10, CantidadOf2, CantidadOf3, FhOfertaDesde, FhOfertaHasta, FhDtoDesde, FhDtoHasta, DTO1, DTO2, DTO3, DTO4, DTO5, DTO6, DTO7, DTO8, DTO9, REC1, REC2, REC3 FROM V_MA_PRECIOS
GO
