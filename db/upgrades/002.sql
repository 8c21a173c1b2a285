-- Tables, views and columns added after the first schema.  Every statement
-- here is also in schema.sql (a new database gets them from there) and is
-- guarded so that it runs on a database that already has it.

-- Stock shortages reported from the item look-up, the stock per item and
-- deposit, and the item type description of an item.
IF OBJECT_ID('V_MV_FALTANTES') IS NULL
CREATE TABLE V_MV_FALTANTES (
    FechaHora datetime NULL,
    IdArticulo char(25) NULL,
    Descripcion varchar(100) NULL,
    Usuario varchar(50) NULL
)
GO
IF OBJECT_ID('Stk_Stock_UDKG') IS NULL
CREATE VIEW Stk_Stock_UDKG AS SELECT IDARTICULO AS IDArticulo, IDDEPOSITO AS IdDeposito, SUM(CANTIDADUD) AS CantidadUD FROM V_MV_STOCK WHERE ANULADO = 0 GROUP BY IDARTICULO, IDDEPOSITO
GO
IF OBJECT_ID('VT_RubroTipoArtDesc') IS NULL
CREATE VIEW VT_RubroTipoArtDesc AS SELECT V_TARMENO.IDARTICULO, V_TA_TIPOARTICULO.DESCRIPCION AS DescrTipo, V_TARMENO.PRECIO1 AS Precio1 FROM V_TARMENO LEFT JOIN V_TA_TIPOARTICULO ON V_TA_TIPOARTICULO.IDTIPO = V_TARMENO.IDTIPO
GO
