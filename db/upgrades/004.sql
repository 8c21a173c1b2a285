-- Tables, views, columns and indexes added after version 3.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Voucher lines, tasks, task journal and despatches for the print rows
IF OBJECT_ID('V_MV_CPTEINSUMOS') IS NULL
CREATE TABLE V_MV_CPTEINSUMOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IdArticulo char(25) NULL,
    Descripcion varchar(255) NULL,
    EntregadoMOstrador float NULL,
    IdUnidad char(4) NULL,
    Cantidad float NULL,
    Importe money NULL,
    Total money NULL,
    Importe_S_IVA money NULL,
    AlicIVA money NULL,
    Nro_Lote varchar(255) NULL,
    Nro_Serie varchar(255) NULL,
    PorcDto float NULL,
    Impuestos money NULL,
    ControladoPor varchar(30) NULL,
    CantidadUd float NULL,
    IdUnidadBase char(4) NULL,
    Equiv_UDBase float NULL,
    CANTIDAD_ORIGEN float NULL,
    Ud_Pr char(4) NULL,
    Importe_Ud money NULL,
    CANTIDADAFACTURAR float NULL,
    CONSTRAINT PK_V_MV_CPTEINSUMOS PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTEINSUMOS'), 'IX_V_MV_CPTEINSUMOS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTEINSUMOS_CPTE ON V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('V_MV_CPTETAREAS') IS NULL
CREATE TABLE V_MV_CPTETAREAS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IDTAREA varchar(20) NULL,
    Descripcion varchar(255) NULL,
    Horas float NULL,
    valorhora money NULL,
    Total money NULL,
    valorHora_S_Iva money NULL,
    descripcionadicional text NULL,
    CONSTRAINT PK_V_MV_CPTETAREAS PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTETAREAS'), 'IX_V_MV_CPTETAREAS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTETAREAS_CPTE ON V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('V_MV_DIARIOS') IS NULL
CREATE TABLE V_MV_DIARIOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL DEFAULT 0,
    IDTAREA varchar(20) NULL,
    Descripcion varchar(255) NULL,
    Observaciones text NULL,
    Minutos float NULL,
    CONSTRAINT PK_V_MV_DIARIOS PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_DIARIOS'), 'IX_V_MV_DIARIOS_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_DIARIOS_CPTE ON V_MV_DIARIOS (TC, IdComprobante, IdComplemento)
GO
IF OBJECT_ID('stk_despachos') IS NULL
CREATE TABLE stk_despachos (
    ID int identity(1,1) NOT NULL,
    NroLote varchar(30) NOT NULL,
    ControladoPor varchar(50) NULL,
    Descripcion varchar(100) NULL,
    CONSTRAINT PK_stk_despachos PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('stk_despachos'), 'IX_stk_despachos_NroLote', 'IndexID') IS NULL
CREATE INDEX IX_stk_despachos_NroLote ON stk_despachos (NroLote)
GO
IF OBJECT_ID('VT_V_MV_Insumos_NPPendiente') IS NULL
CREATE VIEW VT_V_MV_Insumos_NPPendiente AS SELECT TC, IDCOMPROBANTE, IDARTICULO FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND CANTIDADAFACTURAR > 0
GO
