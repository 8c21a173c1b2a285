-- Tables, views, columns and indexes added after version 4.  Every
-- statement here is also in schema.sql (a new database gets them from
-- there) and is guarded so that it runs on a database that already has it.

-- Receipt and payment-order print: the withholding and discount totals kept on the voucher
IF COL_LENGTH('V_MV_CPTE', 'RetGan_Importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RetGan_Importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'RetIVA_importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RetIVA_importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'RETIBR_Importe') IS NULL
ALTER TABLE V_MV_CPTE ADD RETIBR_Importe money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'ImpDescuento1') IS NULL
ALTER TABLE V_MV_CPTE ADD ImpDescuento1 money NULL
GO
IF COL_LENGTH('V_MV_CPTE', 'retsuss_importe') IS NULL
ALTER TABLE V_MV_CPTE ADD retsuss_importe money NULL
GO
