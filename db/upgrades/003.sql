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
