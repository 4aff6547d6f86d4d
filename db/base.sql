-- Company database at schema version 44, before the first upgrade step.
-- Load into the current (empty) database; the upgrade steps take it from here.

SET NAMES utf8mb4;
-- The tables carry zero-date defaults.
SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Settings. Exactly three columns in this order: rows are inserted by position.
CREATE TABLE `dato` (
  `Dato` varchar(50) NOT NULL,
  `Valor` text,
  `Descripcion` text,
  PRIMARY KEY (`Dato`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Users in their old layout; the first upgrade step copies them into the new one.
CREATE TABLE `usuario` (
  `Usuario` varchar(15) NOT NULL,
  `Nombre` varchar(35) default NULL,
  `Contrasena` blob,
  `Compras` smallint(6) default '0',
  `Ventas` smallint(6) default '0',
  `Facturacion` smallint(6) default '0',
  `Pagos` smallint(6) default '0',
  `Cobros` smallint(6) default '0',
  `Configuraciones` smallint(6) default '0',
  `Cajas` smallint(6) default '0',
  `Existencias` smallint(6) default '0',
  `SaldoExcedente` smallint(6) default '0',
  `RangoPrecios` smallint(6) default '0',
  `Costos` smallint(6) default '0',
  `Reportes` smallint(6) default '0',
  `CambiarPrecio` smallint(6) default '0',
  `NotaPendiente` smallint(6) default '0',
  `ModificarDescuentos` smallint(6) default '0',
  `NotaVencida` smallint(6) default '0',
  `ModificarPermisos` smallint(6) default '0',
  `AdministrarFolios` smallint(6) default '0',
  `DevolucionVencida` smallint(6) default '0',
  PRIMARY KEY (`Usuario`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Document headers. The order matters: after the first step's additions the rows
-- are copied whole, by position, into documentoventa and documentocompra.
CREATE TABLE `documento` (
  `No_Documento` mediumint(9) NOT NULL auto_increment,
  `Control_Documento` mediumint(9) default '0',
  `Folio_Documento` varchar(15) default '',
  `Nombre_Documento` varchar(15) default '',
  `Fecha_Documento` datetime default NULL,
  `Fecha_Interes` date default '0000-00-00',
  `No_cliente` varchar(20) default '',
  `NombreCliente` varchar(70) default '',
  `Condicion_Pago` varchar(15) default '',
  `Tipo_Moneda` varchar(10) default '',
  `Tipo_Cambio` double default '1',
  `Vendedor_documento` varchar(10) default '',
  `Ruta_Cliente` varchar(20) default '',
  `Domicilio_Entrega` varchar(70) default '',
  `Ciudad_Entrega` varchar(30) default '',
  `Estado_Entrega` varchar(20) default '',
  `Pais_Entrega` varchar(20) default '',
  `CP_Entrega` varchar(5) default '',
  `AlmacenDe_documento` varchar(50) default '',
  `AlmacenPara_documento` varchar(50) default '',
  `Usuario_Documento` varchar(15) default '',
  `Computadora_Documento` varchar(20) default '',
  `Estado_Documento` varchar(10) default '0',
  `Subtotal_Documento` double default '0',
  `Descuento_Documento` double default '0',
  `Ieps_Documento` double default '0',
  `Iva_Documento` double default '0',
  `Total_Documento` double default '0',
  `Interes_Documento` double default '0',
  `Puntos_Documento` double default '0',
  `Desglose_ieps` varchar(255) default '',
  `Desglose_iva` varchar(255) default '',
  `Observaciones_Documento` varchar(255) default '',
  PRIMARY KEY (`No_Documento`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Document lines in their old layout; the first upgrade step rebuilds the table.
CREATE TABLE `documentodescripcion` (
  `No` int(9) NOT NULL auto_increment,
  `Folio` varchar(15) default NULL,
  `Nombre` varchar(15) default NULL,
  `Codigo` varchar(15) default NULL,
  `Descripcion` varchar(70) default '',
  `Cantidad` double default '0',
  `Precio` double default '0',
  `Descuento` double default '0',
  `FechaEntrega` date default '0000-00-00',
  `Actualizados` double default '0',
  `Verificados` double default '0',
  `Costo` double default '0',
  `Verificador` double default '0',
  PRIMARY KEY (`No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Products. The order matters: new products are inserted with all values by position.
CREATE TABLE `producto` (
  `Codigo_producto` varchar(15) NOT NULL,
  `Nombre_producto` varchar(70) default '',
  `P1_producto` double default '0',
  `Porc2_producto` double default '0',
  `P2_producto` double default '0',
  `Porc3_producto` double default '0',
  `P3_producto` double default '0',
  `Porc4_producto` double default '0',
  `P4_producto` double default '0',
  `Porc5_producto` double default '0',
  `P5_producto` double default '0',
  `Grupo_producto` varchar(50) default '',
  `Tipo_producto` varchar(50) default '',
  `Clase_producto` varchar(50) default '',
  `U_medida_producto` double default '1',
  `Ubicacion_producto` varchar(50) default '',
  `Ultimo_costo_producto` double default '0',
  `Costo_promedio_producto` double default NULL,
  `Fecha_ultima_entrada_producto` datetime default NULL,
  `Min_seguridad_producto` double default '1',
  `Oferta_producto` varchar(5) default 'No',
  `Existencias_producto` double default '0',
  `Verifiador_producto` varchar(10) default '',
  `Verificador_producto` double default '0',
  `Iva_producto` varchar(10) default '',
  `Ieps_producto` varchar(10) default '',
  `Descuento_producto` double default '0',
  `C_barras_producto` varchar(18) default '',
  `Contenido_producto` double default '1',
  `T_unidad_producto` varchar(20) default '',
  `Agrupacion_producto` tinyint default '0',
  `Puntos_producto` double default '0',
  `SubTipo_producto` varchar(50) default '',
  `SubClase_producto` varchar(50) default '',
  `Categoria_producto` varchar(30) default 'Producto',
  `Maximos_producto` double default '1',
  `Reorden_producto` double default '1',
  `Min_Compra_producto` double default '1',
  PRIMARY KEY (`Codigo_producto`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Stock per warehouse: one column AlmacenNN is added per warehouse when it is created.
CREATE TABLE `almacen` (
  `Codigo` varchar(15) NOT NULL,
  PRIMARY KEY (`Codigo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `fotoproducto` (
  `Codigo_fotoproducto` varchar(15) NOT NULL default '',
  `Imagen1` mediumblob,
  `Imagen2` mediumblob,
  `Imagen3` mediumblob,
  `Imagen4` mediumblob,
  `Imagen5` mediumblob,
  KEY `Codigo_fotoproducto` (`Codigo_fotoproducto`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `fotocliente` (
  `codigo_fotocliente` varchar(20) NOT NULL default '',
  `Imagen1` mediumblob,
  `Imagen2` mediumblob,
  `Imagen3` mediumblob,
  `Imagen4` mediumblob,
  `Imagen5` mediumblob,
  KEY `codigo_fotocliente` (`codigo_fotocliente`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Customers. The order matters: inserted by position.
CREATE TABLE `cliente` (
  `Codigo_cliente` varchar(20) NOT NULL,
  `Nombre_cliente` varchar(70) default '',
  `Calle` varchar(70) default '',
  `Cp` varchar(5) default '',
  `Ciudad` varchar(30) default '',
  `Estado` varchar(20) default '',
  `Vendedor` varchar(10) default '',
  `Ruta` varchar(20) default '',
  `Record` double default '0',
  `Rfc` varchar(15) default '',
  `Telefono` varchar(15) default '',
  `Ult_compra` datetime default NULL,
  `Ejercido` double default '0',
  `Credito` double default '0',
  `CondPago` varchar(5) default '',
  `Actividad` smallint default '1',
  `Observaciones` text,
  `Delegacion` varchar(30) default '',
  `Colonia` varchar(30) default '',
  `EntreCalles` varchar(80) default '',
  `RegIeps` varchar(15) default '',
  `Email` varchar(50) default '',
  `Puntos` double default '0',
  `Aumento` double default '0',
  `Ventas` double default '0',
  PRIMARY KEY (`Codigo_cliente`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Suppliers. The order matters: inserted by position.
CREATE TABLE `proveedor` (
  `Codigo_proveedor` varchar(20) NOT NULL,
  `Nombre_proveedor` varchar(70) default '',
  `Calle_proveedor` varchar(70) default '',
  `Num_proveedor` int default '0',
  `Cp_proveedor` int default '0',
  `Ciudad_proveedor` varchar(30) default '',
  `Estado_proveedor` varchar(20) default '',
  `Cond_pago_proveedor` varchar(5) default '',
  `Fax_proveedor` varchar(15) default '',
  `Rfc_proveedor` varchar(15) default '',
  `Telefono_proveedor` varchar(15) default '',
  `Agente_proveedor` varchar(40) default '',
  `Ejercido_proveedor` double default '0',
  `Credito_proveedor` double default '0',
  `Ult_compra_proveedor` datetime default NULL,
  `Email` varchar(50) default '',
  PRIMARY KEY (`Codigo_proveedor`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `vendedor` (
  `Codigo_Vendedor` varchar(10) NOT NULL,
  `Nombre_Vendedor` varchar(40) default '',
  PRIMARY KEY (`Codigo_Vendedor`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `ruta` (
  `Nombre_ruta` varchar(20) NOT NULL,
  `Repartidor` varchar(40) default '',
  PRIMARY KEY (`Nombre_ruta`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `condpago` (
  `Codigo_cond` varchar(5) NOT NULL,
  `Nombre_cond` varchar(15) default '',
  `Dias` int default '0',
  `Interes` double default '0',
  `Descuento` double default '0',
  `PrecioVenta` smallint default '1',
  PRIMARY KEY (`Codigo_cond`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Collections. Inserted by position, and reserved by a row naming only the folio.
CREATE TABLE `cobro` (
  `No` int(9) NOT NULL auto_increment,
  `Folio_cobro` varchar(15) default '',
  `Fecha_cobro` datetime default NULL,
  `Usuario_cobro` varchar(15) default '',
  `Cantidad_cobro` double default '0',
  `Nota_cobro` varchar(15) default '',
  `Efectivo_cobro` double default '0',
  `Vale_cobro` double default '0',
  `Tarjeta_cobro` double default '0',
  `Cheque_cobro` double default '0',
  `Deposito_cobro` double default '0',
  `Dolar_cobro` double default '0',
  `Caja_cobro` varchar(10) default '',
  PRIMARY KEY (`No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Payments and expenses. Inserted by position, and reserved by a row naming only the folio.
CREATE TABLE `pago` (
  `Folio_pago` varchar(15) default '',
  `Fecha_pago` datetime default NULL,
  `Usuario_pago` varchar(15) default '',
  `Cantidad_pago` double default '0',
  `Nota_pago` varchar(15) default '',
  `Descripcion_pago` varchar(100) default '',
  `Tipo_pago` tinyint default '0',
  `Efectivo_pago` double default '0',
  `Vale_pago` double default '0',
  `Tarjeta_pago` double default '0',
  `Cheque_pago` double default '0',
  `Deposito_pago` double default '0',
  `Dolar_pago` double default '0',
  `Caja_pago` varchar(10) default ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `cheque` (
  `No_cheque` int(9) NOT NULL auto_increment,
  `Tipo_cheque` tinyint default '0',
  `Otorgante_cheque` varchar(70) default '',
  `Banco_cheque` varchar(50) default '',
  `Folio_cheque` varchar(10) default '',
  `Fecha_cobro_cheque` date default NULL,
  `Usuario_cheque` varchar(15) default '',
  `Observaciones_cheque` text,
  `Cobro_cheque` varchar(15) default NULL,
  PRIMARY KEY (`No_cheque`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `lista_compra` (
  `Descripcion_compra` varchar(100) default ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Old cash-box periods; an upgrade step copies them into cortecaja and drops the table.
CREATE TABLE `caja` (
  `Fecha_caja` datetime default NULL,
  `Usuario_Caja` varchar(15) default '',
  `Numero_caja` smallint(6) default '1',
  `Efectivo_Caja` double default '0',
  `Tarjeta_Caja` double default '0',
  `Cheque_Caja` double default '0',
  `Deposito_Caja` double default '0',
  `Vale_Caja` double default '0',
  `Dolar_Caja` double default '0',
  `Cambio_Dolar_Caja` double default '0',
  `Saldo_Caja` double default '0',
  `Gastos_Caja` double default '0',
  `Efectivo_Real_Caja` double default '0',
  `Tarjeta_Real_Caja` double default '0',
  `Cheque_Real_Caja` double default '0',
  `Deposito_Real_Caja` double default '0',
  `Vale_Real_Caja` double default '0',
  `Dolar_Real_Caja` double default '0',
  `Corte_Realizado_Caja` int(9) default '0'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `serie` (
  `No` int(9) NOT NULL auto_increment,
  `Codigo` varchar(15) default '',
  `Descripcion` varchar(70) default '',
  `Serie_Lote` varchar(70) default '',
  `Folio_Entrada` varchar(15) default '',
  `Documento_Entrada` varchar(15) default '',
  `Folio_Salida` varchar(15) default '',
  `Documento_Salida` varchar(15) default '',
  PRIMARY KEY (`No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `serieaux` (
  `Numero` int(4) NOT NULL auto_increment,
  `Codigo` varchar(15) default '',
  `Descripcion` varchar(70) default '',
  `Serie_Lote` varchar(70) default '',
  `Folio_Entrada` varchar(15) default '',
  `Documento_Entrada` varchar(15) default '',
  `Folio_Salida` varchar(15) default '',
  `Documento_Salida` varchar(15) default '',
  PRIMARY KEY (`Numero`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Grouping elements. Inserted by position; no key column of its own.
CREATE TABLE `agrupacion` (
  `Codigo_agrupacion` varchar(15) default '',
  `Elemento_agrupacion` varchar(15) default '',
  `Unidades_agrupacion` double default '0',
  `Por_grupo_agrupacion` int default '1'
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Print formats. The order matters: rows are inserted and transferred by position.
CREATE TABLE `impresion` (
  `No` int(9) NOT NULL auto_increment,
  `Formulario` varchar(20) default '',
  `Forma` smallint default '0',
  `Sector` varchar(20) default '',
  `Tipo` varchar(20) default '',
  `Activado` tinyint default '1',
  `Campo` varchar(255) default '',
  `Alineacion` varchar(255) default '',
  `Tamaño` double default '0',
  `Remarcado` tinyint default '0',
  `Columna` double default '0',
  `Fila` double default '0',
  `Ancho` double default '0',
  `Alto` double default '0',
  `Comentarios` varchar(255) default '',
  PRIMARY KEY (`No`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `reporte` (
  `Codigo_reporte` varchar(3) NOT NULL,
  `Nombre_reporte` varchar(100) default '',
  `Tabla_reporte` varchar(255) default '',
  `Instruccion_inicio_reporte` varchar(255) default '',
  `Instruccion_fin_reporte` varchar(255) default '',
  `Orden_reporte` varchar(255) default '',
  `Detalle_reporte` varchar(255) default '',
  `Usuario_reporte` int default NULL,
  `Alineacion_Detalle_reporte` double default '0',
  PRIMARY KEY (`Codigo_reporte`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `reporte_campo` (
  `Llave_reporte` int(9) NOT NULL auto_increment,
  `Codigo_reporte` varchar(3) default '',
  `Seccion_campo` varchar(20) default '',
  `Nombre_campo` varchar(500) default '',
  `Alias_campo` varchar(100) default '',
  `Posicion_campo` double default '0',
  `Tamano_campo` double default '0',
  `Alineacion_campo` tinyint default '0',
  PRIMARY KEY (`Llave_reporte`),
  KEY `Codigo_reporte` (`Codigo_reporte`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `reporte_sumatoria` (
  `Llave_reporte` int(9) NOT NULL auto_increment,
  `Codigo_reporte` varchar(3) default '',
  `Nombre_campo` varchar(500) default '',
  `Alias_campo` varchar(100) default '',
  `Etiqueta_campo` tinyint default '0',
  `Ancho_campo` double default '0',
  `Posicion_Izquierda_campo` double default '0',
  `Posicion_Arriba_campo` double default '0',
  `Etiqueta_Izquierda_campo` double default '0',
  `Etiqueta_Arriba_campo` double default '0',
  PRIMARY KEY (`Llave_reporte`),
  KEY `Codigo_reporte` (`Codigo_reporte`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Audit log: written by the program, never read.
CREATE TABLE `registroactividad` (
  `Documento` varchar(10) default '',
  `Actividad` varchar(10) default '',
  `Fecha` datetime default NULL,
  `Usuario` varchar(15) default '',
  `Observaciones` text,
  `Relacion_documento` varchar(100) default ''
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `instruccion` (
  `InstruccionSQL` text,
  `Descripcion` text
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

-- Settings the program reads or updates but never creates.
INSERT INTO `dato` (`Dato`, `Valor`, `Descripcion`) VALUES
('Actualizacion', '44', 'Numero - Version de la estructura de la base de datos: numero del siguiente paso de actualizacion que aplicara el programa.'),
('CamposCuentascobrar', 'c.Fecha_Documento AS Fecha,c.NombreCliente AS Cliente,FORMAT(c.Total_Documento,2) AS Total,FORMAT(c.Interes_Documento,2) AS Interes', 'Texto - Columnas que muestra la lista de cuentas por cobrar, separadas por coma, sobre el encabezado del documento (alias c).'),
('CamposCuentaspagar', 'c.Fecha_Documento AS Fecha,c.NombreCliente AS Cliente,FORMAT(c.Total_Documento,2) AS Total,FORMAT(c.Interes_Documento,2) AS Interes', 'Texto - Columnas que muestra la lista de cuentas por pagar, separadas por coma, sobre el encabezado del documento (alias c).'),
('DatoIntervaloInteres', 'DAY', 'Texto(DAY, WEEK, MONTH, YEAR) - Unidad de tiempo del intervalo con que se cargan intereses a los documentos vencidos.'),
('InteravaloFotos', '1', 'Numero - Segundos entre cada captura de imagen desde el dispositivo.'),
('ComprobarExistencias', '0', 'Numerico (0 a 2) - Indica si al vender se comprueban las existencias.'),
('CamposFiltroDocumentos', 'Nombre_producto AS Descripcion,P1_producto AS Precio,Existencias_producto AS Existencias', 'Texto - Columnas del producto, separadas por coma, que muestra la lista de busqueda de articulos en los documentos.'),
('ImgImpresiones', '', 'Texto - Ruta del archivo de imagen del logotipo que se muestra en las impresiones.'),
('Iva', '16', 'Numero - Porcentaje de IVA que se propone para un producto nuevo.'),
('Ieps', '0', 'Numero - Porcentaje de IEPS que se propone para un producto nuevo.'),
('DecMoneda', '2', 'Numerico (0 a 255) - Numero de decimales de las cantidades de dinero.'),
('DecCant', '2', 'Numerico (0 a 255) - Numero de decimales de las cantidades de articulos.'),
('DecPorc', '2', 'Numerico (0 a 255) - Numero de decimales de los porcentajes.'),
('DecMetr', '2', 'Numerico (0 a 255) - Numero de decimales de las unidades de medida.'),
('DecMili', '3', 'Numero - Numero de decimales de las micro unidades.'),
('PreciosSinImpuestos', '0', 'Numerico (0 a 1) - Indica si los precios de los productos se guardan sin impuestos, 0 con impuestos incluidos, 1 sin impuestos.'),
('DescuentoConIva', '0', 'Numerico (0 a 1) - Indica si el descuento se aplica con el IVA incluido, 0 no, 1 si.'),
('GuardarDescuento', '0', 'Numerico (0 a 1) - Indica si se guarda el descuento.'),
('P1', 'P1 (Costo)', 'Texto - Nombre del precio 1.'),
('P2', 'P2', 'Texto - Nombre del precio 2.'),
('P3', 'P3', 'Texto - Nombre del precio 3.'),
('P4', 'P4', 'Texto - Nombre del precio 4.'),
('P5', 'P5', 'Texto - Nombre del precio 5.'),
('MostrarSolo1Precio', '0', 'Numerico (0 a 1) - Indica si la busqueda de productos muestra solo el precio de la ventana que la abre, 0 muestra los 5 precios.'),
('IntervaloInteres', '1', 'Numerico (0 a 255) - Numero de unidades de DatoIntervaloInteres entre dos cargos de intereses.'),
('Dolar', '17.00', 'Numero - Tipo de cambio del dolar.'),
('ValorPuntos', '100', 'Numero - Valor en dinero de los puntos, en porcentaje.'),
('VMBotonesVisible', '0', 'Numerico (0 a 1) - Indica si se muestra el panel de botones, 1 lo muestra.'),
('DatosCheque', '0', 'Numerico (0 a 1) - Indica si al cobrar con cheque o deposito se abre la ventana de registro de cheques, 1 la abre.'),
('PuertoMensajeria', '5050', 'Numero - Puerto TCP de la mensajeria entre computadoras.'),
('PosponerVencimiento', '0', 'Numero - Dias que se agregan al vencimiento de un documento para comenzar a cobrar intereses.'),
('FilasFiltroDocumentos', '50', 'Numero - Numero maximo de filas que muestra la lista de busqueda de articulos cuando no se ha escrito nada.'),
('ActualizarPrecios', '0', 'Numerico (0 a 1) - Indica si al guardar la compra se actualizan los precios de los articulos, 1 los actualiza.'),
('Fuente', 'Arial', 'Texto - Nombre de la fuente de las impresiones.'),
('Tamaño', '10', 'Numerico (0 a 255) - Tamaño en puntos de la fuente de las impresiones.'),
('FilasBusquedaDocumentos', '100', 'Numero - Numero maximo de filas que muestra la lista de la busqueda de documentos.'),
('CamposBusquedaDocumentos', 'DATE_FORMAT(Fecha_Documento,''%d/%m/%Y'') AS Fecha,NombreCliente AS Nombre,Total_Documento AS Total', 'Texto - Columnas del encabezado, separadas por coma, que muestra la busqueda de documentos.'),
('CamposBusquedaProductos', 'Codigo,Descripcion,Cantidad,Precio,Importe', 'Texto - Columnas de las partidas, separadas por coma, que muestra la busqueda de documentos.'),
('Empresa', '', 'Texto - Nombre de la empresa.'),
('RFC', '', 'Texto - RFC de la empresa.'),
('Domicilio', '', 'Texto - Domicilio de la empresa.'),
('Ciudad', '', 'Texto - Ciudad de la empresa.'),
('Estado', '', 'Texto - Estado de la empresa.'),
('Telefono', '', 'Texto - Telefono de la empresa.'),
('VMImagen1', '', 'Texto - Ruta del archivo de la imagen 1 de la venta de mostrador.'),
('VMImagen2', '', 'Texto - Ruta del archivo de la imagen 2 de la venta de mostrador.'),
('VMImagen3', '', 'Texto - Ruta del archivo de la imagen 3 de la venta de mostrador.'),
('CamposProductos', 'P1_producto AS Precio1,P5_producto AS Precio5', 'Texto - Columnas del producto, separadas por coma, que muestra la lista del catalogo de productos.'),
('NoFotos', '1', 'Numerico (1 a 5) - Numero de imagenes que se marcan al elegir el origen de las imagenes.'),
('ProductoActualizado', '2000/01/01', 'Texto - Fecha (AAAA/MM/DD) desde la que se exportan los productos modificados.'),
('BPAnchoPrecio', '1200', 'Numero - Ancho en twips de la columna de precio cuando la busqueda de productos muestra un solo precio.'),
('CamposAbonoscobrar', 'Folio_cobro AS Folio,DATE_FORMAT(Fecha_cobro,''%d/%m/%Y'') AS Fecha,FORMAT(Cantidad_cobro,2) AS Cantidad,Usuario_cobro AS Usuario', 'Texto - Columnas de los cobros, separadas por coma, que muestra la lista de abonos de las cuentas por cobrar; debe incluir una columna Folio.'),
('CamposAbonospagar', 'Folio_pago AS Folio,DATE_FORMAT(Fecha_pago,''%d/%m/%Y'') AS Fecha,FORMAT(Cantidad_pago,2) AS Cantidad,Usuario_pago AS Usuario', 'Texto - Columnas de los pagos, separadas por coma, que muestra la lista de abonos de las cuentas por pagar; debe incluir una columna Folio.'),
('CamposInventario', 'producto.C_barras_producto AS Barras', 'Texto - Columnas de producto y almacen, separadas por coma, que se agregan a la hoja de inventario.'),
('CamposTraspasoDocumentos', 'producto.C_barras_producto AS Barras', 'Texto - Columnas de partidas, documento y producto, separadas por coma, que se agregan al traspaso de documentos.'),
('PorcPuntos', '0', 'Numero - Porcentaje al que se aplican los puntos en productos.'),
('BloqueoPrecios', '0', 'Numerico (0 a 1) - Indica si se mantiene el bloqueo del precio de venta, 1 lo mantiene.'),
('BloqueoCondiciones', '0', 'Numerico (0 a 1) - Indica si se mantiene el bloqueo de las condiciones de pago, 1 lo mantiene.'),
('BloqueoDescuentos', '0', 'Numerico (0 a 1) - Indica si se mantiene el bloqueo del descuento por nota, 1 lo mantiene.'),
('ActivarDescuentos', '0', 'Numerico (0 a 1) - Indica si el descuento por nota esta activado por defecto, 1 lo activa.'),
('ActivarPago', '0', 'Numerico (0 a 1) - Indica si el pago inmediato esta activado por defecto, 1 lo activa.'),
('VMBotonesAncho', '0', 'Numero - Ancho del panel de botones de la venta de mostrador.'),
('VMBotonesAlto', '0', 'Numero - Alto del panel de botones de la venta de mostrador.'),
('VMBotonesPosicionX', '0', 'Numero - Posicion izquierda del panel de botones de la venta de mostrador.'),
('VMBotonesPosicionY', '0', 'Numero - Posicion superior del panel de botones de la venta de mostrador.'),
('VMBotonAncho', '0', 'Numero - Ancho de cada boton del panel de botones.'),
('VMBotonAlto', '0', 'Numero - Alto de cada boton del panel de botones.'),
('VMBotonEspaciado', '0', 'Numero - Espacio entre los botones del panel de botones.');

-- The line limit of every document format of print styles 1 to 3 ("Ticket", "Nota A",
-- "Nota B"): a format without its "NoArticulos" row lets no line into a document or a counter
-- sale. A ticket roll takes 50 lines, a printed note 15. The upgrade adds the rows of
-- 'credito' and 'saldofavor' itself (step 45) and this table has no key to refuse a second one.
INSERT INTO `impresion` VALUES
(NULL, 'cotizacion', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'pedido', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'venta', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'factura', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'salida', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'devolucion', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'requisicion', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'fechaentrega', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'entrada', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'compra', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'rechazo', 1, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 50, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'cotizacion', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'pedido', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'venta', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'factura', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'salida', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'devolucion', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'requisicion', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'fechaentrega', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'entrada', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'compra', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'rechazo', 2, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'cotizacion', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'pedido', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'venta', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'factura', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'salida', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'devolucion', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'requisicion', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'fechaentrega', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'entrada', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'compra', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.'),
(NULL, 'rechazo', 3, 'Configurar', '', 1, 'NoArticulos', '', 0, 0, 15, 0, 0, 0, '(Columna) Numero maximo de Articulos que se podran imprimir en el documento.');
