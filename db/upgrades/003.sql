-- Tables, views and columns added after version 2.  Every statement here
-- is also in schema.sql (a new database gets them from there) and is
-- guarded so that it runs on a database that already has it.

-- Voucher print rows: the vouchers and their observations, the print
-- rows of a voucher and its QR row.
IF OBJECT_ID('V_MV_CPTE') IS NULL
CREATE TABLE V_MV_CPTE (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL,
    Fecha datetime NULL,
    Cuenta varchar(15) NULL,
    Moneda char(4) NULL,
    Importe money NULL,
    UNegocio char(4) NULL,
    CAE varchar(20) NULL,
    CodCpteAfip int NULL,
    documentotipo char(4) NULL,
    DOCUMENTONUMERO varchar(20) NULL,
    condicionIVA char(4) NULL,
    ComprobanteOrigen char(13) NULL,
    TcOrigen char(4) NULL,
    CONSTRAINT PK_V_MV_CPTE PRIMARY KEY (ID)
)
GO
IF OBJECT_ID('V_MV_CPTE_Observ') IS NULL
CREATE TABLE V_MV_CPTE_Observ (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    IdComplemento int NOT NULL,
    Tipo_Obs char(2) NOT NULL,
    Observacion varchar(1000) NULL,
    Importe money NULL,
    Importe_S_IVA money NULL,
    fechavj datetime NULL,
    NroViaje varchar(20) NULL,
    CONSTRAINT PK_V_MV_CPTE_Observ PRIMARY KEY (ID)
)
GO
IF OBJECT_ID('AUX_MV_CPTE') IS NULL
CREATE TABLE AUX_MV_CPTE (
    ID int identity(1,1) NOT NULL,
    Usuario varchar(255) NOT NULL,
    TC char(4) NULL,
    IdComprobante char(13) NULL,
    IdComplemento int NULL,
    Tipo varchar(2) NULL,
    Seccion varchar(1000) NULL,
    Encabezado varchar(1000) NULL,
    PieDePagina varchar(1000) NULL,
    Columna1 varchar(1000) NULL,
    Columna2 varchar(1000) NULL,
    Columna3 varchar(1000) NULL,
    Columna4 varchar(1000) NULL,
    Columna5 varchar(1000) NULL,
    Columna6 varchar(1000) NULL,
    Columna7 varchar(1000) NULL,
    Columna8 varchar(1000) NULL,
    Columna9 varchar(1000) NULL,
    Columna10 varchar(1000) NULL,
    Columna11 varchar(1000) NULL,
    Columna12 varchar(1000) NULL,
    Columna13 varchar(1000) NULL,
    Columna14 varchar(1000) NULL,
    Columna15 varchar(1000) NULL,
    Columna16 varchar(1000) NULL,
    Columna17 varchar(1000) NULL,
    CANTIDAD_ORIGEN money NULL,
    FormaDePago varchar(250) NULL,
    IMPORTEENLETRAS varchar(500) NULL,
    IDARTICULO char(25) NULL,
    CONSTRAINT PK_AUX_MV_CPTE PRIMARY KEY (ID)
)
GO
IF OBJECT_ID('AUX_MV_CPTEQR') IS NULL
CREATE TABLE AUX_MV_CPTEQR (
    Usuario varchar(255) NULL,
    TC char(4) NOT NULL,
    IdComprobante char(13) NOT NULL,
    muestra_logo varchar(2) NULL,
    QR_AFIP image NULL,
    IMG_AFIP image NULL,
    LOGO_EMPRESA image NULL
)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTE'), 'IX_V_MV_CPTE_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTE_CPTE ON V_MV_CPTE (TC, IdComprobante, IdComplemento)
GO
IF INDEXPROPERTY(OBJECT_ID('V_MV_CPTE_Observ'), 'IX_V_MV_CPTE_Observ_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_V_MV_CPTE_Observ_CPTE ON V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento)
GO
IF INDEXPROPERTY(OBJECT_ID('AUX_MV_CPTE'), 'IX_AUX_MV_CPTE_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_AUX_MV_CPTE_CPTE ON AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento)
GO
IF INDEXPROPERTY(OBJECT_ID('AUX_MV_CPTEQR'), 'IX_AUX_MV_CPTEQR_CPTE', 'IndexID') IS NULL
CREATE INDEX IX_AUX_MV_CPTEQR_CPTE ON AUX_MV_CPTEQR (TC, IdComprobante)
GO
