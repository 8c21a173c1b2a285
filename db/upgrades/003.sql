-- Tables, views and columns added after the second schema version.  Every
-- statement here is also in schema.sql (a new database gets them from there)
-- and is guarded so that it runs on a database that already has it.

-- Replication to points of sale and the company group: the work a target
-- has not received yet.
IF OBJECT_ID('AUX_REPLICACION') IS NULL
CREATE TABLE AUX_REPLICACION (
    ID int identity(1,1) NOT NULL,
    FECHA datetime NULL,
    DESTINO varchar(25) NOT NULL,
    TABLA varchar(100) NULL,
    TIPO char(1) NOT NULL,
    OPERACION int NULL,
    CLAVE1 varchar(255) NULL,
    CLAVE2 varchar(255) NULL,
    CLAVE3 varchar(255) NULL,
    CLAVE4 varchar(255) NULL,
    CLAVE5 varchar(255) NULL,
    CLAVE6 varchar(255) NULL,
    CONDICION text NULL,
    SCRIPT text NULL,
    ERROR varchar(250) NULL,
    USUARIO varchar(50) NULL,
    CONSTRAINT PK_AUX_REPLICACION PRIMARY KEY (ID)
)
GO
IF INDEXPROPERTY(OBJECT_ID('AUX_REPLICACION'), 'IX_AUX_REPLICACION_DESTINO', 'IndexID') IS NULL
CREATE INDEX IX_AUX_REPLICACION_DESTINO ON AUX_REPLICACION (DESTINO, ID)
GO
-- Document totals: the VAT purchase book, the supplier's purchase conditions and the perception definitions
-- libroivacompras: used for the VAT data of purchase vouchers, by supplier account and voucher key
IF OBJECT_ID('libroivacompras') IS NULL
CREATE TABLE libroivacompras (
    cuenta varchar(15) NOT NULL,
    tc char(4) NOT NULL,
    sucursal char(4) NOT NULL,
    numero char(8) NOT NULL,
    letra char(1) NOT NULL,
    LIVA_TOTAL bit NULL,
    liva_impnetograv money NULL,
    LIVA_ImpNetoNGrav money NULL,
    Liva_AlicIva money NULL,
    Liva_AlicIva2 money NULL,
    Liva_AlicIva3 money NULL,
    Liva_ImpIva money NULL,
    Liva_ImpIva2 money NULL,
    Liva_ImpIva3 money NULL,
    Liva_AlicIvaRec money NULL,
    Liva_ImpIvaRec money NULL,
    Liva_Exento money NULL,
    CONSTRAINT PK_libroivacompras PRIMARY KEY (cuenta, tc, sucursal, numero, letra)
)
GO
-- C_PROVEEDORES_CCOMPRA: used for a supplier's five discount percentages under each purchase condition
IF OBJECT_ID('C_PROVEEDORES_CCOMPRA') IS NULL
CREATE TABLE C_PROVEEDORES_CCOMPRA (
    IDPROVEEDOR varchar(15) NOT NULL,
    IDCOND_CPRA_VTA char(4) NOT NULL,
    PorDto1 float NULL,
    PorDto2 float NULL,
    PorDto3 float NULL,
    PorDto4 float NULL,
    PorDto5 float NULL,
    CONSTRAINT PK_C_PROVEEDORES_CCOMPRA PRIMARY KEY (IDPROVEEDOR, IDCOND_CPRA_VTA)
)
GO
-- V_TA_PERCEPCION: used for the VAT and gross-income perception definitions: rate, minimum non-taxable amount, own-amount exclusion
IF OBJECT_ID('V_TA_PERCEPCION') IS NULL
CREATE TABLE V_TA_PERCEPCION (
    IdPercepcion char(4) NOT NULL,
    Descripcion varchar(50) NULL,
    Percepcion float NULL,
    MinimoNoImponible money NULL,
    CIVA_Excluir3 char(1) NULL,
    CONSTRAINT PK_V_TA_PERCEPCION PRIMARY KEY (IdPercepcion)
)
GO
-- Card instalment plans of the sales side: instalments and surcharge
-- percentage of each plan of a credit card account.
IF OBJECT_ID('TA_MONEDAS_BILLETE') IS NULL
CREATE TABLE TA_MONEDAS_BILLETE (
    CUENTA varchar(15) NOT NULL,
    DENOMINACION int NOT NULL,
    RECARGO money NULL,
    CONSTRAINT PK_TA_MONEDAS_BILLETE PRIMARY KEY (CUENTA, DENOMINACION)
)
GO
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
