-- Tables, views and columns added after version 4.  Every statement here is
-- also in schema.sql (a new database gets them from there) and is guarded
-- so that it runs on a database that already has it.

-- Sale-price grid of the item window: lists kept out of the base update,
-- and the item's prices with the group and that flag of their list.
IF COL_LENGTH('V_MA_PRECIOSCAB', 'ACTUALIZABASE') IS NULL
ALTER TABLE V_MA_PRECIOSCAB ADD ACTUALIZABASE bit NOT NULL DEFAULT 0
GO
IF OBJECT_ID('VT_MA_PRECIOS2') IS NULL
CREATE VIEW VT_MA_PRECIOS2 AS SELECT p.ID, p.IDLISTA, p.TIPOLISTA, p.IDARTICULO, p.NOMBRE, p.DESCRIPCIONARTICULO, p.IDARTICULOPROVEEDOR, p.CUENTAPROVEEDOR, p.RUBRO, p.IDUNIDAD, p.IDMONEDA, p.CONIVA, p.COSTO, p.UTILIDAD, p.MKTEORICO, p.PRECIO1, p.PRECIO2, p.PRECIO3, p.PRECIO4, p.PRECIO5, p.PRECIO6, p.PRECIO7, p.PRECIO8, p.PRECIO9, p.PRECIO10, p.CantidadOf2, p.CantidadOf3, p.FhOfertaDesde, p.FhOfertaHasta, p.FhDtoDesde, p.FhDtoHasta, p.DTO1, p.DTO2, p.DTO3, p.DTO4, p.DTO5, p.DTO6, p.DTO7, p.DTO8, p.DTO9, p.REC1, p.REC2, p.REC3, p.Exento, p.IMPUESTOS, p.IDCOMPULSA, p.IDINSERT, p.USUARIO, p.DESDETRIGGER, c.GRUPO, ISNULL(c.ACTUALIZABASE, 0) AS ACTUALIZABASE FROM V_MA_PRECIOS p LEFT JOIN V_MA_PRECIOSCAB c ON c.IDLISTA = p.IDLISTA AND c.TIPOLISTA = p.TIPOLISTA
GO
