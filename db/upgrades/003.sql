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
