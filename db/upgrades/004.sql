-- Tables, views and columns added after the third schema version.  Every
-- statement here is also in schema.sql (a new database gets them from there)
-- and is guarded so that it runs on a database that already has it.

-- Report files of vouchers and the electronic vouchers' data
-- V_MV_CPTE_ELECTRONICOS: used for the electronic vouchers authorised by the tax agency, with their CAE and date
IF OBJECT_ID('V_MV_CPTE_ELECTRONICOS') IS NULL
CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    ID int identity(1,1) NOT NULL,
    TC char(4) NOT NULL,
    IDCOMPROBANTE char(13) NOT NULL,
    Fecha_CPTE datetime NULL,
    CAE varchar(20) NULL,
    Vto_CAE datetime NULL,
    CONSTRAINT PK_V_MV_CPTE_ELECTRONICOS PRIMARY KEY (ID)
)
GO
-- TA_REPORTES: used for the report files of a report key or of a station's report key, one per printed copy
IF OBJECT_ID('TA_REPORTES') IS NULL
CREATE TABLE TA_REPORTES (
    NOMBRE varchar(255) NOT NULL,
    Archivo varchar(255) NULL,
    Archivo2 varchar(255) NULL,
    Archivo3 varchar(255) NULL,
    Archivo4 varchar(255) NULL,
    CONSTRAINT PK_TA_REPORTES PRIMARY KEY (NOMBRE)
)
GO
-- V_TA_CPTE: used for the voucher types and the system they belong to (sales, purchases)
IF OBJECT_ID('V_TA_CPTE') IS NULL
CREATE TABLE V_TA_CPTE (
    CODIGO char(4) NOT NULL,
    DESCRIPCION varchar(50) NULL,
    SISTEMA varchar(20) NULL,
    CONSTRAINT PK_V_TA_CPTE PRIMARY KEY (CODIGO)
)
GO
