-- Tables, views and columns added after version 2.  Every statement here is
-- also in schema.sql (a new database gets them from there) and is guarded
-- so that it runs on a database that already has it.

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
