-- Statistics database: its own settings table (command time-out, company-group connection).
-- SQL Server DDL; every statement is closed by a line holding only GO.

-- TA_CONFIGURACION: used for the settings of the statistics database, one row per key
CREATE TABLE TA_CONFIGURACION (
    CLAVE varchar(100) NOT NULL,
    GRUPO varchar(50) NULL,
    VALOR text NULL,
    VALORAUX text NULL,
    PoliticaNegocio bit NULL,
    DESCRIPCION varchar(255) NULL
)
GO
CREATE INDEX IX_TA_CONFIGURACION_CLAVE ON TA_CONFIGURACION (CLAVE, GRUPO)
GO
