-- The online store's tables (MariaDB/MySQL), as the upload writes them.
-- The upload replaces their rows from the suite's database; the shop's
-- web site reads them.  Codes arrive without their leading blanks.
-- Each statement ends with ";" at the end of a line.

-- The shop's account: one row per account code (FTP_CODIGOCTA).
CREATE TABLE IF NOT EXISTS cuentas (
    idcliente varchar(25) NOT NULL,
    nombre varchar(100) NULL,
    telefono varchar(100) NULL,
    email varchar(150) NULL,
    whatsapp varchar(100) NULL,
    direccion varchar(255) NULL,
    logo varchar(100) NULL,
    PRIMARY KEY (idcliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The lines of the published catalogues, per account and catalogue.
CREATE TABLE IF NOT EXISTS catalogos (
    idCatalogo int NOT NULL,
    idcliente varchar(25) NOT NULL,
    descripcion varchar(255) NULL,
    idrubro varchar(4) NULL,
    nombre_rubro varchar(50) NULL,
    observaciones varchar(255) NULL,
    vigencia_desde varchar(10) NULL,
    vigencia_hasta varchar(10) NULL,
    idArticulo varchar(25) NOT NULL,
    precio decimal(19,4) NULL,
    preciooferta decimal(19,4) NULL,
    precio_original decimal(19,4) NULL,
    idlista varchar(4) NULL,
    porc_descuento decimal(19,4) NULL,
    PRIMARY KEY (idcliente, idCatalogo, idArticulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Categories (V_TA_RUBROS).
CREATE TABLE IF NOT EXISTS rubros (
    idrubro varchar(4) NOT NULL,
    descripcion varchar(50) NULL,
    PRIMARY KEY (idrubro)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sellers with a key (QueltaOnLineVendedores).
CREATE TABLE IF NOT EXISTS vendedores (
    idvendedor varchar(4) NOT NULL,
    nombre varchar(50) NULL,
    clave varchar(50) NULL,
    PRIMARY KEY (idvendedor)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Active customers (Vt_Clientes).
CREATE TABLE IF NOT EXISTS clientes (
    codigo varchar(15) NOT NULL,
    codigoopcional varchar(15) NULL,
    razon_social varchar(100) NULL,
    calle varchar(100) NULL,
    numero int NULL,
    piso varchar(10) NULL,
    departamento varchar(10) NULL,
    localidad varchar(100) NULL,
    numero_documento varchar(20) NULL,
    iva varchar(10) NULL,
    clase int NULL,
    descuento decimal(19,4) NULL,
    idvendedor varchar(4) NULL,
    telefono varchar(100) NULL,
    mail varchar(150) NULL,
    idlista varchar(4) NULL,
    idvendedor1 varchar(4) NULL,
    idvendedor2 varchar(4) NULL,
    idvendedor3 varchar(4) NULL,
    idvendedor4 varchar(4) NULL,
    idvendedor5 varchar(4) NULL,
    idvendedor6 varchar(4) NULL,
    clave varchar(50) NULL,
    PRIMARY KEY (codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Active items (V_TARMENO): the description followed by the presentation.
CREATE TABLE IF NOT EXISTS articulos (
    idarticulo varchar(25) NOT NULL,
    descripcion varchar(201) NULL,
    idrubro varchar(4) NULL,
    impuestos decimal(19,4) NULL,
    tasaiva decimal(19,4) NULL,
    exento varchar(5) NULL,
    precio1 decimal(19,4) NULL,
    precio2 decimal(19,4) NULL,
    precio3 decimal(19,4) NULL,
    precio4 decimal(19,4) NULL,
    precio5 decimal(19,4) NULL,
    precio6 decimal(19,4) NULL,
    precio7 decimal(19,4) NULL,
    precio8 decimal(19,4) NULL,
    precio9 decimal(19,4) NULL,
    precio10 decimal(19,4) NULL,
    idlista varchar(4) NULL,
    cant_propuesta decimal(19,4) NULL,
    fhultimocosto varchar(30) NULL,
    codbarra varchar(25) NULL,
    PRIMARY KEY (idarticulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Sale prices, VAT included, per list and item (V_MA_PRECIOS, lists 'V').
CREATE TABLE IF NOT EXISTS precios (
    idlista varchar(4) NOT NULL,
    nombre varchar(50) NULL,
    idarticulo varchar(25) NOT NULL,
    precio1 decimal(19,4) NULL,
    precio2 decimal(19,4) NULL,
    precio3 decimal(19,4) NULL,
    precio4 decimal(19,4) NULL,
    precio5 decimal(19,4) NULL,
    precio6 decimal(19,4) NULL,
    precio7 decimal(19,4) NULL,
    precio8 decimal(19,4) NULL,
    precio9 decimal(19,4) NULL,
    precio10 decimal(19,4) NULL,
    PRIMARY KEY (idlista, idarticulo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
