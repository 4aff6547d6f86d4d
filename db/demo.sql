-- Demo company data for the local demo database.
-- Loaded into a company database already at schema version 75 (after the upgrade), so it
-- names the columns the upgrade adds. Every INSERT names its columns.

SET NAMES utf8mb4;
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Company settings: only existing keys are updated, a missing key changes nothing.
UPDATE dato SET Valor = 'Abarrotes y Ferretería La Esperanza' WHERE Dato = 'Empresa';
UPDATE dato SET Valor = 'AFE0803126K4' WHERE Dato = 'RFC';
UPDATE dato SET Valor = 'Av. Miguel Hidalgo' WHERE Dato = 'Domicilio';
UPDATE dato SET Valor = 'León' WHERE Dato = 'Ciudad';
UPDATE dato SET Valor = 'Guanajuato' WHERE Dato = 'Estado';
UPDATE dato SET Valor = '477 713 5820' WHERE Dato = 'Telefono';
-- The company on its invoices: Domicilio holds the street alone, the number goes here.
UPDATE dato SET Valor = '245' WHERE Dato = 'NoExteriorEmisor';
UPDATE dato SET Valor = '' WHERE Dato = 'NoInteriorEmisor';
UPDATE dato SET Valor = 'Centro' WHERE Dato = 'ColoniaEmisor';
UPDATE dato SET Valor = 'León de los Aldama' WHERE Dato = 'LocalidadEmisor';
UPDATE dato SET Valor = 'Entre Pedro Moreno y Francisco I. Madero' WHERE Dato = 'ReferenciaEmisor';
UPDATE dato SET Valor = 'Mexico' WHERE Dato = 'PaisEmisor';
UPDATE dato SET Valor = '37000' WHERE Dato = 'CodigoPostalEmisor';
UPDATE dato SET Valor = 'León, Guanajuato' WHERE Dato = 'LugarExpedicionEmisor';
UPDATE dato SET Valor = 'Regimen General de Ley Personas Morales' WHERE Dato = 'RegimenFiscal';
-- A demo must never stamp a real invoice nor mail one by itself.
UPDATE dato SET Valor = 'Prueba' WHERE Dato = 'FormaTimbrado';
UPDATE dato SET Valor = 'Manual' WHERE Dato = 'FormaEnvio';

-- The demo's user (tools/run makes it before this script) sells from the stock itself: a sale
-- moves `Existencias_producto`, the count a shop sees, not the verifier count.
UPDATE usuario SET Existencias = 0;

-- Two warehouses, made as adding a warehouse makes them: a numbered key with the name
-- (letters, digits and "_" only) and a stock column of the same number.
INSERT INTO dato (Dato, Valor, Descripcion) VALUES
('Almacen01', 'General', 'Texto - Nombre de cada uno de los almacenes que tiene la empresa.'),
('Almacen02', 'Bodega', 'Texto - Nombre de cada uno de los almacenes que tiene la empresa.');
ALTER TABLE almacen ADD Almacen01 double default 0;
ALTER TABLE almacen ADD Almacen02 double default 0;

-- Payment conditions: cash at the public price, 30 days of credit at the wholesale price.
INSERT INTO condpago (Codigo_cond, Nombre_cond, Dias, Interes, Descuento, PrecioVenta) VALUES
('CONT', 'CONTADO', 0, 0, 0, 5),
('CR30', 'CREDITO 30 DIAS', 30, 2, 0, 4);

INSERT INTO vendedor (Codigo_Vendedor, Nombre_Vendedor) VALUES
('V01', 'ROBERTO SANCHEZ DIAZ');

INSERT INTO ruta (Nombre_ruta, Repartidor) VALUES
('CENTRO', 'JUAN CARLOS PEREZ RIOS');

-- Customers. Code 000 is the counter sale's default customer. No documents exist yet,
-- so no credit is in use.
INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Cp, Ciudad, Estado, Vendedor, Ruta,
    Record, Rfc, Telefono, Ult_compra, Ejercido, Credito, CondPago, Actividad, Observaciones,
    Delegacion, Colonia, EntreCalles, RegIeps, Email, Puntos, Aumento, Ventas, FormaPago,
    NumeroCuenta) VALUES
('000', 'VENTAS DE MOSTRADOR', '', '37000', 'LEON', 'GUANAJUATO', '', '',
    0, 'XAXX010101000', '', NULL, 0, 0, 'CONT', 1, 'Cliente de las ventas de mostrador.',
    'LEON', 'CENTRO', '', '', '', 0, 0, 0, '01 Efectivo',
    ''),
('C0001', 'MARIA GUADALUPE HERNANDEZ LOPEZ', 'CALLE MORELOS 312', '37000', 'LEON', 'GUANAJUATO', 'V01', 'CENTRO',
    0, 'HELG780312AB1', '477 714 2290', '2026-11-27 00:00:00', 0, 3000, 'CR30', 1, 'Paga sus notas los viernes.',
    'LEON', 'CENTRO', 'ENTRE JUAREZ Y AQUILES SERDAN', '', '', 0, 0, 0, '01 Efectivo',
    ''),
('C0002', 'CONSTRUCCIONES Y REMODELACIONES DEL BAJIO SA DE CV', 'BLVD. ADOLFO LOPEZ MATEOS 1520 OTE.', '37320', 'LEON', 'GUANAJUATO', 'V01', 'CENTRO',
    0, 'CRB050614KJ2', '477 763 1045', '2026-12-01 00:00:00', 0, 25000, 'CR30', 1, 'Pedidos de cemento y pintura para obra; entregar en la obra que indiquen.',
    'LEON', 'OBREGON', 'ENTRE BLVD. HIDALGO Y CALLE JUAN VALLE', '', 'compras.crb@example.com', 0, 0, 0, '03 Transferencia Electronica de Fondos',
    '0457'),
('C0003', 'FONDA LA CAZUELA DE BARRO', 'CALLE MADERO 118', '37000', 'LEON', 'GUANAJUATO', '', '',
    0, 'GAMR850921QW3', '477 716 0932', '2026-12-10 00:00:00', 0, 0, 'CONT', 1, '',
    'LEON', 'CENTRO', 'ENTRE JUAREZ Y 5 DE MAYO', '', 'lacazuela@example.com', 0, 0, 0, '04 Tarjeta de Credito',
    '8812'),
('C0004', 'TALLER MECANICO HERMANOS RAMIREZ', 'CALLE RIO MAYO 407', '37480', 'LEON', 'GUANAJUATO', 'V01', 'CENTRO',
    0, 'RAHE900204LM6', '477 771 5566', '2026-11-20 00:00:00', 0, 8000, 'CR30', 1, '',
    'LEON', 'LEON MODERNO', 'ENTRE RIO BALSAS Y RIO LERMA', '', 'tallerhnosramirez@example.com', 0, 0, 0, '02 Cheque Nominativo',
    ''),
('C0005', 'JOSE LUIS MARTINEZ GARCIA', 'CALLE PINO SUAREZ 56', '37004', 'LEON', 'GUANAJUATO', 'V01', 'CENTRO',
    0, 'MAGL820517TR8', '477 148 3071', '2026-08-14 00:00:00', 0, 2000, 'CR30', 0, 'Credito suspendido por atraso en sus pagos.',
    'LEON', 'SAN JUAN DE DIOS', '', '', '', 0, 0, 0, '01 Efectivo',
    '');

INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, Num_proveedor,
    Cp_proveedor, Ciudad_proveedor, Estado_proveedor, Cond_pago_proveedor, Fax_proveedor,
    Rfc_proveedor, Telefono_proveedor, Agente_proveedor, Ejercido_proveedor, Credito_proveedor,
    Ult_compra_proveedor, Email) VALUES
('PRV001', 'DISTRIBUIDORA DE ABARROTES DEL CENTRO SA DE CV', 'AV. JUAREZ', 845,
    37000, 'LEON', 'GUANAJUATO', 'CR30', '',
    'DAC980417T52', '477 716 3300', 'ALEJANDRO TORRES MEZA', 0, 50000,
    '2026-12-01 09:30:00', 'pedidos.dac@example.com'),
('PRV002', 'FERRETERA INDUSTRIAL DE GUADALAJARA SA DE CV', 'CALZ. LAZARO CARDENAS', 2710,
    44940, 'GUADALAJARA', 'JALISCO', 'CR30', '33 3812 4401',
    'FIG010823HM4', '33 3812 4400', 'MIGUEL ANGEL RUIZ SOTO', 0, 40000,
    '2026-11-24 12:00:00', 'ventas.fig@example.com'),
('PRV003', 'MATERIALES PARA CONSTRUCCION EL CASTILLO SA DE CV', 'CARRETERA LEON-SILAO KM 6.5', 0,
    37680, 'LEON', 'GUANAJUATO', 'CONT', '',
    'MCC120305AB9', '477 761 2200', 'RICARDO CASTILLO NAVA', 0, 0,
    '2026-12-01 08:00:00', '');

-- Products. Prices include the taxes (PreciosSinImpuestos 0): price 1 is the cost, prices 2
-- to 5 rise with their markups and price 5 is the public price. Basic food bears VAT 0,
-- the snack IEPS 8. Bulk goods are sold by the kilo, in fractions, with the code as barcode.
-- The stock counter is the sum of the two warehouses.
INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, Porc2_producto, P2_producto,
    Porc3_producto, P3_producto, Porc4_producto, P4_producto, Porc5_producto, P5_producto,
    Grupo_producto, Tipo_producto, Clase_producto, U_medida_producto, Ubicacion_producto,
    Ultimo_costo_producto, Costo_promedio_producto, Fecha_ultima_entrada_producto,
    Fecha_modificacion_producto, Min_seguridad_producto, Oferta_producto, Existencias_producto,
    Verifiador_producto, Verificador_producto, Iva_producto, Ieps_producto, Descuento_producto,
    C_barras_producto, Contenido_producto, T_unidad_producto, Agrupacion_producto,
    Puntos_producto, SubTipo_producto, SubClase_producto, Categoria_producto, Maximos_producto,
    Reorden_producto, Min_Compra_producto, OtorgarP2, OtorgarP3, OtorgarP4, DescripcionAvanzada,
    VenderFracciones) VALUES
('A0001', 'ARROZ SUPER EXTRA 1 KG', 22.50, 8.89, 24.50,
    13.33, 25.50, 20.00, 27.00, 28.89, 29.00,
    'ABARROTES', 'GRANOS Y SEMILLAS', 'BASICOS', 1, 'PASILLO 1 ANAQUEL A',
    22.50, 22.50, '2026-12-01 10:15:00',
    '2026-12-01', 20, 'No', 160,
    '', 0, '0', '0', 0,
    '7506123400015', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 300,
    60, 20, 0, 0, 0, 'Arroz blanco de grano largo, bolsa de 1 kg.',
    0),
('A0002', 'FRIJOL NEGRO A GRANEL', 28.00, 10.71, 31.00,
    16.07, 32.50, 21.43, 34.00, 28.57, 36.00,
    'ABARROTES', 'GRANOS Y SEMILLAS', 'GRANEL', 1, 'PASILLO 1 COSTALES',
    28.00, 28.00, '2026-12-01 10:15:00',
    '2026-12-01', 10, 'No', 135.5,
    '', 0, '0', '0', 0,
    'A0002', 1, 'KILO', 0,
    0, '', '', 'Producto', 200,
    40, 25, 0, 0, 0, 'Frijol negro nacional a granel, se vende por kilo.',
    1),
('A0003', 'ACEITE VEGETAL COMESTIBLE 1 L', 34.00, 8.82, 37.00,
    14.71, 39.00, 20.59, 41.00, 29.41, 44.00,
    'ABARROTES', 'ACEITES', 'BASICOS', 1, 'PASILLO 1 ANAQUEL B',
    34.00, 34.00, '2026-12-01 10:15:00',
    '2026-12-01', 12, 'No', 96,
    '', 0, '0', '0', 0,
    '7506123400022', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 150,
    36, 12, 0, 0, 0, '',
    0),
('A0004', 'AZUCAR ESTANDAR 1 KG', 26.00, 9.62, 28.50,
    15.38, 30.00, 21.15, 31.50, 26.92, 33.00,
    'ABARROTES', 'ENDULZANTES', 'BASICOS', 1, 'PASILLO 1 ANAQUEL A',
    26.00, 26.00, '2026-12-01 10:15:00',
    '2026-12-01', 20, 'No', 120,
    '', 0, '0', '0', 0,
    '7506123400039', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 200,
    40, 20, 0, 0, 0, '',
    0),
('A0005', 'REFRESCO SABOR COLA 600 ML', 13.80, 15.94, 16.00,
    23.19, 17.00, 30.43, 18.00, 37.68, 19.00,
    'ABARROTES', 'BEBIDAS', 'REFRESCOS', 1, 'REFRIGERADOR 1',
    13.80, 13.80, '2026-12-01 10:15:00',
    '2026-12-01', 24, 'No', 144,
    '', 0, '16', '0', 0,
    '7506123400046', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 240,
    48, 24, 48, 24, 12, 'Botella de plastico no retornable. Precio de mayoreo desde 12 piezas.',
    0),
('A0006', 'PAPAS FRITAS CON SAL 45 G', 12.00, 20.83, 14.50,
    29.17, 15.50, 37.50, 16.50, 50.00, 18.00,
    'ABARROTES', 'BOTANAS', 'FRITURAS', 1, 'EXHIBIDOR CAJA',
    12.00, 12.00, '2026-12-01 10:15:00',
    '2026-12-01', 12, 'No', 90,
    '', 0, '16', '8', 0,
    '7506123400053', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 120,
    24, 12, 0, 0, 0, '',
    0),
('F0001', 'CLAVO ESTANDAR 2 1/2 PULG A GRANEL', 38.00, 15.79, 44.00,
    21.05, 46.00, 26.32, 48.00, 36.84, 52.00,
    'FERRETERIA', 'FIJACION', 'GRANEL', 1, 'PASILLO 3 CAJONES',
    38.00, 38.00, '2026-12-01 10:15:00',
    '2026-12-01', 5, 'No', 68.75,
    '', 0, '16', '0', 0,
    'F0001', 1, 'KILO', 0,
    0, '', '', 'Producto', 100,
    15, 25, 0, 0, 0, 'Clavo de acero con cabeza, 2 1/2 pulgadas, se vende por kilo.',
    1),
('F0002', 'FOCO LED 9 W LUZ BLANCA', 28.00, 28.57, 36.00,
    39.29, 39.00, 50.00, 42.00, 60.71, 45.00,
    'FERRETERIA', 'ELECTRICO', 'ILUMINACION', 1, 'PASILLO 3 ANAQUEL A',
    28.00, 28.00, '2026-12-01 10:15:00',
    '2026-12-01', 10, 'No', 75,
    '', 0, '16', '0', 0,
    '7506123401012', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 100,
    20, 10, 0, 0, 0, 'Foco LED de 9 W equivalente a 60 W, base E27, luz de dia 6500 K.',
    0),
('F0003', 'CINTA DE AISLAR NEGRA 18 M', 14.00, 28.57, 18.00,
    39.29, 19.50, 50.00, 21.00, 57.14, 22.00,
    'FERRETERIA', 'ELECTRICO', 'ACCESORIOS', 1, 'PASILLO 3 ANAQUEL A',
    14.00, 14.00, '2026-12-01 10:15:00',
    '2026-12-01', 10, 'No', 100,
    '', 0, '16', '0', 0,
    '7506123401029', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 150,
    20, 10, 0, 0, 0, '',
    0),
('F0004', 'CEMENTO GRIS BULTO 50 KG', 205.00, 7.80, 221.00,
    10.24, 226.00, 12.20, 230.00, 19.51, 245.00,
    'FERRETERIA', 'CONSTRUCCION', 'CEMENTOS', 1, 'PATIO DE CARGA',
    205.00, 205.00, '2026-12-01 10:15:00',
    '2026-12-01', 10, 'No', 95,
    '', 0, '16', '0', 0,
    '7506123401036', 50, 'BULTO', 0,
    0, '', '', 'Producto', 150,
    30, 40, 20, 10, 0, 'Cemento gris portland compuesto, bulto de 50 kg. Precio de obra desde 10 bultos.',
    0),
('F0005', 'PINTURA VINILICA BLANCA CUBETA 19 L', 1250.00, 12.00, 1400.00,
    16.00, 1450.00, 20.00, 1500.00, 30.00, 1625.00,
    'FERRETERIA', 'PINTURAS', 'VINILICAS', 1, 'PASILLO 4',
    1250.00, 1250.00, '2026-12-01 10:15:00',
    '2026-12-01', 2, 'No', 14,
    '', 0, '16', '0', 0,
    '7506123401043', 19, 'CUBETA', 0,
    0, '', '', 'Producto', 20,
    4, 4, 0, 0, 0, 'Pintura vinilica lavable para interior y exterior, acabado mate, color blanco.',
    0),
('F0006', 'MARTILLO DE UÑA 16 OZ MANGO DE FIBRA', 95.00, 25.26, 119.00,
    34.74, 128.00, 45.26, 138.00, 56.84, 149.00,
    'FERRETERIA', 'HERRAMIENTA', 'MANUAL', 1, 'PASILLO 4 PANEL',
    95.00, 95.00, '2026-12-01 10:15:00',
    '2026-12-01', 3, 'Si', 18,
    '', 0, '16', '0', 0,
    '7506123401050', 1, 'PIEZA', 0,
    0, '', '', 'Producto', 24,
    6, 6, 0, 0, 0, '',
    0),
-- The free-text article: a line with code "/" takes a typed description; as a service it
-- never moves stock.
('/', 'CONCEPTO LIBRE', 0, 0, 0,
    0, 0, 0, 0, 0, 0,
    '', '', '', 1, '',
    0, 0, '2026-12-01 10:15:00',
    '2026-12-01', 1, 'No', 0,
    '', 0, '16', '0', 0,
    '/', 1, 'SERVICIO', 0,
    0, '', '', 'Servicio', 1,
    1, 1, 0, 0, 0, '',
    1);

-- Stock per warehouse (General, Bodega); every product has its row, as the catalogue makes it.
INSERT INTO almacen (Codigo, Almacen01, Almacen02) VALUES
('A0001', 40, 120),
('A0002', 35.5, 100),
('A0003', 24, 72),
('A0004', 30, 90),
('A0005', 48, 96),
('A0006', 30, 60),
('F0001', 18.75, 50),
('F0002', 25, 50),
('F0003', 40, 60),
('F0004', 15, 80),
('F0005', 4, 10),
('F0006', 6, 12),
('/', 0, 0);

-- The station's cash box (number 1) has its period open, as in a shop at work: the start
-- asks nothing about it. It opened with 500, the float its closing sets aside before counting.
INSERT INTO cortecaja (NumeroCaja, CorteRealizado, IdCobroInicial, TipoCambio, AnteriorEnCaja,
                       ActualEnCaja)
VALUES (1, 0, 1, 17.5, 500, 500);

-- A line limit for every document type and print style (1 Ticket, 2 Nota A, 3 Nota B): without
-- its row a document window refuses every line. Rows the upgrade already made stay as they are.
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT t.Formulario, f.Forma, 'Configurar', '', 1, 'NoArticulos', '', 0, 0,
       IF(f.Forma = 1, 50, 15), 0, 0, 0,
       '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'
FROM (SELECT 'cotizacion' AS Formulario UNION ALL SELECT 'pedido' UNION ALL SELECT 'venta'
      UNION ALL SELECT 'factura' UNION ALL SELECT 'salida' UNION ALL SELECT 'devolucion'
      UNION ALL SELECT 'credito' UNION ALL SELECT 'requisicion' UNION ALL SELECT 'fechaentrega'
      UNION ALL SELECT 'compra' UNION ALL SELECT 'entrada' UNION ALL SELECT 'rechazo'
      UNION ALL SELECT 'saldofavor') AS t
CROSS JOIN (SELECT 1 AS Forma UNION ALL SELECT 2 UNION ALL SELECT 3) AS f
WHERE NOT EXISTS (SELECT 1 FROM impresion i WHERE i.Formulario = t.Formulario
                  AND i.Forma = f.Forma AND i.Sector = 'Configurar' AND i.Campo = 'NoArticulos');

-- A drawn "Nota A" (format 2) for sale notes, invoices and credit notes, so the first printout
-- shows a document: the company, the party, one row per line, the totals and the amount in
-- words. Positions are centimetres from each sector's origin.
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT t.Formulario, 2, r.Sector, r.Tipo, 1, IF(r.Campo = '#', t.Titulo, r.Campo), r.Alineacion,
       r.Tamano, r.Remarcado, r.Columna, r.Fila, r.Ancho, r.Alto, ''
FROM (SELECT 'venta' AS Formulario, 'NOTA DE VENTA' AS Titulo
      UNION ALL SELECT 'factura', 'FACTURA'
      UNION ALL SELECT 'credito', 'NOTA DE CRÉDITO') AS t
CROSS JOIN (
      SELECT 'Configurar' AS Sector, '' AS Tipo, 'AjustarDescripcion' AS Campo, '' AS Alineacion,
             0 AS Tamano, 0 AS Remarcado, 45 AS Columna, 0 AS Fila, 0 AS Ancho, 0 AS Alto
      UNION ALL SELECT 'Configurar', '', 'EspacioProductos', '', 0, 0, 0.5, 0, 0, 0
      UNION ALL SELECT 'Configurar', '', 'PosicionEncabezado', '', 0, 0, 1, 1, 0, 0
      UNION ALL SELECT 'Configurar', '', 'PosicionCuerpo', '', 0, 0, 1, 7.3, 0, 0
      UNION ALL SELECT 'Configurar', '', 'PosicionPie', '', 0, 0, 1, 22, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Abarrotes y Ferretería La Esperanza', '', 14, 1,
                       0, 0, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'RFC AFE0803126K4', '', 9, 0, 0, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Av. Miguel Hidalgo 245, Centro, León, Guanajuato',
                       '', 9, 0, 0, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tel. 477 713 5820', '', 9, 0, 0, 1.7, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', '#', 'Derecha', 13, 1, 18.5, 0, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Folio:', 'Derecha', 9, 0, 16, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Folio', 'Derecha', 9, 1, 18.5, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Fecha:', 'Derecha', 9, 0, 16, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Fecha', 'Derecha', 9, 0, 18.5, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Hora', 'Derecha', 9, 0, 18.5, 1.7, 0, 0
      UNION ALL SELECT 'Encabezado', 'Cuadro', '', '', 0, 0, 0, 2.4, 18.5, 2.4
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cliente:', '', 9, 1, 0.2, 2.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'CodigoCliente', '', 9, 0, 2.2, 2.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'NombreCliente', '', 9, 1, 4, 2.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Domicilio', '', 9, 0, 2.2, 3.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Colonia', '', 9, 0, 10, 3.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Ciudad', '', 9, 0, 2.2, 3.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Estado', '', 9, 0, 10, 3.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'RFC:', '', 9, 0, 0.2, 4.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Rfc', '', 9, 0, 2.2, 4.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cant.', 'Derecha', 9, 1, 1.8, 5.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Código', '', 9, 1, 2.2, 5.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Descripción', '', 9, 1, 4.6, 5.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Precio', 'Derecha', 9, 1, 15.5, 5.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Importe', 'Derecha', 9, 1, 18.5, 5.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 0, 0, 0, 6.1, 18.5, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Cantidad', 'Derecha', 9, 0, 1.8, 0, 0, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Codigo', '', 9, 0, 2.2, 0, 0, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Descripcion', '', 9, 0, 4.6, 0, 0, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Precio', 'Derecha', 9, 0, 15.5, 0, 0, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Importe', 'Derecha', 9, 0, 18.5, 0, 0, 0
      UNION ALL SELECT 'Pie', 'Linea', '', '', 0, 0, 0, 0, 18.5, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Subtotal:', 'Derecha', 9, 0, 15.5, 0.3, 0, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Subtotal', 'Derecha', 9, 0, 18.5, 0.3, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Descuento:', 'Derecha', 9, 0, 15.5, 0.75, 0, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Descuento', 'Derecha', 9, 0, 18.5, 0.75, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'IVA:', 'Derecha', 9, 0, 15.5, 1.2, 0, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Iva', 'Derecha', 9, 0, 18.5, 1.2, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Total:', 'Derecha', 10, 1, 15.5, 1.7, 0, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Total', 'Derecha', 10, 1, 18.5, 1.7, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Importe con letra:', '', 8, 0, 0, 0.3, 0, 0
      UNION ALL SELECT 'Pie', 'CampoT', 'Total', '', 8, 1, 0, 0.75, 0, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Observaciones', '', 8, 0, 0, 1.7, 0, 0
      UNION ALL SELECT 'Pagare', 'Valor', 'Saldo pendiente:', 'Derecha', 9, 0, 15.5, 2.2, 0, 0
      UNION ALL SELECT 'Pagare', 'Campo', 'Saldo', 'Derecha', 9, 1, 18.5, 2.2, 0, 0
) AS r;

-- The sale note's "Nota B" (format 3) draws as its "Nota A" does, so every style button of the
-- counter sale prints.
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT Formulario, 3, Sector, Tipo, Activado, Campo, Alineacion, Tamaño, Remarcado, Columna,
       Fila, Ancho, Alto, Comentarios
FROM impresion
WHERE Formulario = 'venta' AND Forma = 2 AND NOT (Sector = 'Configurar' AND Campo = 'NoArticulos')
  AND NOT EXISTS (SELECT 1 FROM impresion i WHERE i.Formulario = 'venta' AND i.Forma = 3
                  AND i.Sector <> 'Configurar');

-- A text "Ticket" (format 1) for sale notes: a 40-column ticket printer in text mode, its
-- printout sent raw to the printer named on the toolbar, or to imprime.txt in the program
-- folder when that name is no printer. `Columna` is a character column, `Fila` a line; a
-- text row's `Ancho` wraps its text within the ticket's 40 columns.
UPDATE impresion SET Columna = 1
WHERE Formulario = 'venta' AND Forma = 1 AND Sector = 'Configurar' AND Campo = 'ModoTexto';
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT 'venta', 1, 'Configurar', '', 1, 'ModoTexto', '', 0, 0, 1, 0, 0, 0,
       '(Columna) Indica si la impresora imprime en modo texto..'
FROM dual
WHERE NOT EXISTS (SELECT 1 FROM impresion i WHERE i.Formulario = 'venta' AND i.Forma = 1
                  AND i.Sector = 'Configurar' AND i.Campo = 'ModoTexto');
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT 'venta', 1, r.Sector, r.Tipo, 1, r.Campo, r.Alineacion, 0, 0, r.Columna, r.Fila,
       r.Ancho, 0, ''
FROM (
      SELECT 'Configurar' AS Sector, '' AS Tipo, 'AjustarDescripcion' AS Campo,
             '' AS Alineacion, 18 AS Columna, 0 AS Fila, 0 AS Ancho
      UNION ALL SELECT 'Encabezado', 'Valor', 'Abarrotes y Ferretería La Esperanza', 'Centro',
                       21, 1, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'RFC AFE0803126K4', 'Centro', 21, 2, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Av. Miguel Hidalgo 245, Centro', 'Centro', 21, 3, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'León, Guanajuato', 'Centro', 21, 4, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tel. 477 713 5820', 'Centro', 21, 5, 0
      UNION ALL SELECT 'Encabezado', 'Valor', ' ', '', 1, 6, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'NOTA DE VENTA', '', 1, 7, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Folio', 'Derecha', 41, 7, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Fecha', '', 1, 8, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Hora', 'Derecha', 41, 8, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cliente:', '', 1, 9, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'NombreCliente', '', 10, 9, 31
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cajero:', '', 1, 10, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Cajero', '', 10, 10, 31
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 1, 11, 40
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cant.', 'Derecha', 8, 12, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Descripción', '', 10, 12, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Importe', 'Derecha', 41, 12, 0
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 1, 13, 40
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Cantidad', 'Derecha', 8, 1, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Descripcion', '', 10, 1, 0
      UNION ALL SELECT 'Cuerpo', 'Campo', 'Importe', 'Derecha', 41, 1, 0
      UNION ALL SELECT 'Pie', 'Linea', '', '', 1, 1, 40
      UNION ALL SELECT 'Pie', 'Valor', 'Subtotal:', 'Derecha', 29, 2, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Subtotal', 'Derecha', 41, 2, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Descuento:', 'Derecha', 29, 3, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Descuento', 'Derecha', 41, 3, 0
      UNION ALL SELECT 'Pie', 'Valor', 'IVA:', 'Derecha', 29, 4, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Iva', 'Derecha', 41, 4, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Total:', 'Derecha', 29, 5, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Total', 'Derecha', 41, 5, 0
      UNION ALL SELECT 'Pie', 'CampoT', 'Total', '', 1, 6, 40
      UNION ALL SELECT 'Pie', 'Valor', 'Efectivo:', 'Derecha', 29, 7, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Efectivo', 'Derecha', 41, 7, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Cambio:', 'Derecha', 29, 8, 0
      UNION ALL SELECT 'Pie', 'Campo', 'Cambio', 'Derecha', 41, 8, 0
      UNION ALL SELECT 'Pagare', 'Valor', 'Saldo pendiente:', 'Derecha', 29, 9, 0
      UNION ALL SELECT 'Pagare', 'Campo', 'Saldo', 'Derecha', 41, 9, 0
      UNION ALL SELECT 'Pie', 'Valor', ' ', '', 1, 10, 0
      UNION ALL SELECT 'Pie', 'Valor', '¡Gracias por su compra!', 'Centro', 21, 11, 0
) AS r;

-- The cash closing's formats ("Caja"): a 40-column text ticket for format 1 and a drawn
-- "Nota A" for format 2, so the first closing prints. Text rows: character columns; drawn
-- rows: centimetres from each sector's origin.
INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT 'Caja', 1, r.Sector, r.Tipo, 1, r.Campo, r.Alineacion, 0, 0, r.Columna, r.Fila, r.Ancho,
       0, ''
FROM (
      SELECT 'Configurar' AS Sector, '' AS Tipo, 'ModoTexto' AS Campo, '' AS Alineacion,
             1 AS Columna, 0 AS Fila, 0 AS Ancho
      UNION ALL SELECT 'Encabezado', 'Valor', 'Abarrotes y Ferretería La Esperanza', 'Centro',
                       21, 1, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'CORTE DE CAJA', 'Centro', 21, 2, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Corte:', '', 1, 3, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Id', 'Derecha', 41, 3, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Fecha:', '', 1, 4, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'FechaCorte', 'Derecha', 41, 4, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cajero:', '', 1, 5, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'UsuarioCorte', 'Derecha', 41, 5, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Caja:', '', 1, 6, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'NumeroCaja', 'Derecha', 41, 6, 0
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 1, 7, 40
      UNION ALL SELECT 'Encabezado', 'Valor', 'VENTAS', '', 1, 8, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Efectivo:', '', 1, 9, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaEfectivo', 'Derecha', 41, 9, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Vales:', '', 1, 10, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaVale', 'Derecha', 41, 10, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tarjeta:', '', 1, 11, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaTarjeta', 'Derecha', 41, 11, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cheque:', '', 1, 12, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaCheque', 'Derecha', 41, 12, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Depósito:', '', 1, 13, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaDeposito', 'Derecha', 41, 13, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dólares:', '', 1, 14, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaDolar', 'Derecha', 41, 14, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Total vendido:', '', 1, 15, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaTotal', 'Derecha', 41, 15, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Gastos:', '', 1, 16, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'GastosEnCaja', 'Derecha', 41, 16, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dinero de venta:', '', 1, 17, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DineroDeVenta', 'Derecha', 41, 17, 0
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 1, 18, 40
      UNION ALL SELECT 'Encabezado', 'Valor', 'EN CAJA', '', 1, 19, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Efectivo:', '', 1, 20, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'EfectivoEnCaja', 'Derecha', 41, 20, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Vales:', '', 1, 21, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'ValeEnCaja', 'Derecha', 41, 21, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tarjeta:', '', 1, 22, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TarjetaEnCaja', 'Derecha', 41, 22, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cheque:', '', 1, 23, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'ChequeEnCaja', 'Derecha', 41, 23, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Depósito:', '', 1, 24, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DepositoEnCaja', 'Derecha', 41, 24, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dólares:', '', 1, 25, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DolarEnCaja', 'Derecha', 41, 25, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Total en caja:', '', 1, 26, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TotalEnCaja', 'Derecha', 41, 26, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Diferencia:', '', 1, 27, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TotalDiferencias', 'Derecha', 41, 27, 0
      UNION ALL SELECT 'Pie', 'Linea', '', '', 1, 1, 40
      UNION ALL SELECT 'Pie', 'Valor', 'Fondo anterior:', '', 1, 2, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'AnteriorEnCaja', 'Derecha', 41, 2, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Queda en caja:', '', 1, 3, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'ActualEnCaja', 'Derecha', 41, 3, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Dinero a entregar:', '', 1, 4, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'DineroAentregar', 'Derecha', 41, 4, 0
      UNION ALL SELECT 'Pie', 'CampoT', 'DineroAentregar', '', 1, 5, 40
      UNION ALL SELECT 'Pie', 'Valor', ' ', '', 1, 6, 0
      UNION ALL SELECT 'Pie', 'Linea', '', '', 11, 7, 20
      UNION ALL SELECT 'Pie', 'Valor', 'Firma del cajero', 'Centro', 21, 8, 0
) AS r
WHERE NOT EXISTS (SELECT 1 FROM impresion i WHERE i.Formulario = 'Caja' AND i.Forma = 1);

INSERT INTO impresion (Formulario, Forma, Sector, Tipo, Activado, Campo, Alineacion, Tamaño,
                       Remarcado, Columna, Fila, Ancho, Alto, Comentarios)
SELECT 'Caja', 2, r.Sector, r.Tipo, 1, r.Campo, r.Alineacion, r.Tamano, r.Remarcado, r.Columna,
       r.Fila, r.Ancho, r.Alto, ''
FROM (
      SELECT 'Configurar' AS Sector, '' AS Tipo, 'Copias' AS Campo, '' AS Alineacion,
             0 AS Tamano, 0 AS Remarcado, 0 AS Columna, 0 AS Fila, 0 AS Ancho, 0 AS Alto
      UNION ALL SELECT 'Configurar', '', 'PosicionEncabezado', '', 0, 0, 1, 1, 0, 0
      UNION ALL SELECT 'Configurar', '', 'PosicionPie', '', 0, 0, 1, 12.5, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Abarrotes y Ferretería La Esperanza', '', 14, 1,
                       0, 0, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'CORTE DE CAJA', 'Derecha', 13, 1, 18.5, 0, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cajero:', '', 9, 0, 0, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'UsuarioCorte', '', 9, 1, 2, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Caja:', '', 9, 0, 0, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'NumeroCaja', '', 9, 0, 2, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Corte:', 'Derecha', 9, 0, 15, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Id', 'Derecha', 9, 1, 18.5, 0.8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Fecha:', 'Derecha', 9, 0, 15, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'FechaCorte', 'Derecha', 9, 0, 18.5, 1.25, 0, 0
      UNION ALL SELECT 'Encabezado', 'Cuadro', '', '', 0, 0, 0, 2, 18.5, 5.6
      UNION ALL SELECT 'Encabezado', 'Linea', '', '', 0, 0, 9.25, 2, 0, 5.6
      UNION ALL SELECT 'Encabezado', 'Valor', 'VENTAS', '', 10, 1, 0.3, 2.2, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'EN CAJA', '', 10, 1, 9.55, 2.2, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Efectivo:', '', 9, 0, 0.3, 2.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaEfectivo', 'Derecha', 9, 0, 8.95, 2.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Vales:', '', 9, 0, 0.3, 3.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaVale', 'Derecha', 9, 0, 8.95, 3.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tarjeta:', '', 9, 0, 0.3, 3.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaTarjeta', 'Derecha', 9, 0, 8.95, 3.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cheque:', '', 9, 0, 0.3, 4.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaCheque', 'Derecha', 9, 0, 8.95, 4.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Depósito:', '', 9, 0, 0.3, 4.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaDeposito', 'Derecha', 9, 0, 8.95, 4.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dólares:', '', 9, 0, 0.3, 5.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaDolar', 'Derecha', 9, 0, 8.95, 5.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Gastos:', '', 9, 0, 0.3, 5.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'GastosEnCaja', 'Derecha', 9, 0, 8.95, 5.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Total vendido:', '', 9, 1, 0.3, 6.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'VentaTotal', 'Derecha', 9, 1, 8.95, 6.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dinero de venta:', '', 9, 1, 0.3, 7.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DineroDeVenta', 'Derecha', 9, 1, 8.95, 7.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Efectivo:', '', 9, 0, 9.55, 2.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'EfectivoEnCaja', 'Derecha', 9, 0, 18.2, 2.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Vales:', '', 9, 0, 9.55, 3.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'ValeEnCaja', 'Derecha', 9, 0, 18.2, 3.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Tarjeta:', '', 9, 0, 9.55, 3.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TarjetaEnCaja', 'Derecha', 9, 0, 18.2, 3.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Cheque:', '', 9, 0, 9.55, 4.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'ChequeEnCaja', 'Derecha', 9, 0, 18.2, 4.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Depósito:', '', 9, 0, 9.55, 4.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DepositoEnCaja', 'Derecha', 9, 0, 18.2, 4.9, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Dólares:', '', 9, 0, 9.55, 5.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'DolarEnCaja', 'Derecha', 9, 0, 18.2, 5.4, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Total en caja:', '', 9, 1, 9.55, 6.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TotalEnCaja', 'Derecha', 9, 1, 18.2, 6.6, 0, 0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Diferencia:', '', 9, 1, 9.55, 7.1, 0, 0
      UNION ALL SELECT 'Encabezado', 'CampoM', 'TotalDiferencias', 'Derecha', 9, 1, 18.2, 7.1, 0,
                       0
      UNION ALL SELECT 'Encabezado', 'Valor', 'Observaciones:', '', 9, 0, 0, 8, 0, 0
      UNION ALL SELECT 'Encabezado', 'Campo', 'Observaciones', '', 9, 0, 2.6, 8, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Fondo anterior:', '', 9, 0, 0, 0, 0, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'AnteriorEnCaja', 'Derecha', 9, 0, 8.95, 0, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Queda en caja:', '', 9, 0, 0, 0.5, 0, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'ActualEnCaja', 'Derecha', 9, 0, 8.95, 0.5, 0, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Dinero a entregar:', '', 10, 1, 0, 1.1, 0, 0
      UNION ALL SELECT 'Pie', 'CampoM', 'DineroAentregar', 'Derecha', 10, 1, 8.95, 1.1, 0, 0
      UNION ALL SELECT 'Pie', 'CampoT', 'DineroAentregar', '', 9, 0, 0, 1.7, 0, 0
      UNION ALL SELECT 'Pie', 'Linea', '', '', 0, 0, 10.5, 3, 7, 0
      UNION ALL SELECT 'Pie', 'Valor', 'Firma del cajero', 'Centro', 9, 0, 14, 3.2, 0, 0
) AS r
WHERE NOT EXISTS (SELECT 1 FROM impresion i WHERE i.Formulario = 'Caja' AND i.Forma = 2);
