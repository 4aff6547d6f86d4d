#include "shell/MenusPrincipal.h"

using namespace Qt::StringLiterals;

namespace {

constexpr bool Visible = false;
constexpr bool Oculto = true;

ElementoMenu M(int nivel, const QString& nombre, const QString& texto, bool oculto = Visible)
{
    return {nivel, ClaseMenu::Menu, nombre, texto, QString(), SinRequisito, oculto};
}

ElementoMenu E(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               const QString& requiere, bool oculto = Visible)
{
    return {nivel, ClaseMenu::Elemento, nombre, texto, atajo, requiere, oculto};
}

ElementoMenu S(int nivel)
{
    return {nivel, ClaseMenu::Separador, QString(), QString(), QString(), SinRequisito, Visible};
}

const QString documentos = u"FrmDocumentos"_s;
const QString busquedaDocumento = u"FrmBuscaDocumento"_s;
const QString finanzas = u"FrmFinanzas"_s;

QList<ElementoMenu> Construir()
{
    const QString& posterior = ComandoPosterior;
    const QString& ninguno = SinRequisito;
    return {
        M(0, u"MnuActividades"_s, u"&1 - Actividades"_s),
        E(1, u"MnuVentasMostrador"_s, u"&1 - Ventas de Mostrador"_s, u"Ctrl+F6"_s,
          u"FrmVentasMostrador"_s),
        M(1, u"MnuVentas"_s, u"&2 - Ventas"_s),
        E(2, u"mnuCotizaciones"_s, u"&1 - Cotización"_s, {}, documentos),
        E(2, u"MnuPedidoVenta"_s, u"&2 - Pedido"_s, {}, documentos),
        E(2, u"MnuVenta"_s, u"&3 - Venta"_s, u"F6"_s, documentos),
        E(2, u"MnuFacturar"_s, u"&4 - Facturación"_s, u"F7"_s, documentos),
        E(2, u"MnuSalidaAlmacen"_s, u"&5 - Salida de Almacén"_s, {}, documentos),
        E(2, u"MnuRecibirDevolucion"_s, u"&6 - Recibir Devolución"_s, {}, documentos),
        E(2, u"MnuNotaCredito"_s, u"&7 - Nota de Crédito"_s, {}, documentos),
        M(1, u"MnuCompras"_s, u"&3 - Compras"_s),
        E(2, u"MnuRequisicion"_s, u"&1 - Requisición de Compra"_s, {}, documentos),
        E(2, u"MnuConfirmarEntregas"_s, u"&2 - Confirmar Fecha de Entrega"_s, {}, documentos),
        E(2, u"MnuEntrada"_s, u"&3 - Entrada a Almacen"_s, {}, documentos),
        E(2, u"MnuCompra"_s, u"&4 - Captura de Compra"_s, u"F8"_s, documentos),
        E(2, u"MnuEnviarDevolucion"_s, u"&5 - Enviar Devolución"_s, {}, documentos),
        E(2, u"MnuSaldoFavor"_s, u"&6 - Nota de Saldo a favor"_s, {}, documentos),
        E(1, u"MnuTraspasoEntreDocumentos"_s, u"&4 - Traspaso Entre Documentos"_s, {}, posterior,
          Oculto),
        M(1, u"MnuFinanzas"_s, u"&5 - Finanzas"_s),
        E(2, u"MnuBancos"_s, u"&1 - Bancos"_s, {}, posterior, Oculto),
        E(2, u"mnuCobros"_s, u"&2 - Cobranza"_s, u"F2"_s, finanzas),
        E(2, u"mnuPagos"_s, u"&3 - Pagos"_s, u"F3"_s, finanzas),
        E(2, u"MnuGastos"_s, u"&4 - Gastos"_s, {}, u"FrmPagos"_s),
        E(1, u"mnuCortedeCaja"_s, u"&6 - Corte de Ca&ja"_s, u"Ctrl+F2"_s, u"FrmCorteCaja"_s),
        E(1, u"MnuTraspasos"_s, u"&8 - Traspasos de Almacen"_s, {}, posterior, Oculto),
        E(1, u"MnuVacio1"_s, QString(), {}, posterior, Oculto),
        E(1, u"MnuVacio2"_s, QString(), {}, posterior, Oculto),
        E(1, u"MnuVacio3"_s, QString(), {}, posterior, Oculto),
        M(1, u"MnuBaseDatos"_s, u"&9 - Base de Datos"_s),
        E(2, u"MnuChecarAdeudos"_s, u"&1 - Checar Adeudos"_s, u"Ctrl+Q"_s, posterior, Oculto),
        E(2, u"MnuActualizarProductos"_s, u"&2 - Actualizar Productos"_s, {}, posterior, Oculto),
        E(2, u"MnuActualizarClientes"_s, u"&3 - Actualizar Clientes"_s, {}, posterior, Oculto),
        E(2, u"MnuActualizarBD"_s, u"&4 - Actualizar BD"_s, {}, posterior, Oculto),
        E(2, u"MnuElegirEmpresa"_s, u"&5 - Elegir Empresa"_s, u"Ctrl+E"_s, posterior),
        S(1),
        E(1, u"MnuCerrarSesion"_s, u"1&0 - Cerrar Sesión"_s, {}, u"FrmUsuario"_s),
        E(1, u"MnuCerrar"_s, u"&Cerrar"_s, u"Ctrl+S"_s, ninguno),
        S(1),
        E(1, u"mnuSalir"_s, u"&Salir"_s, {}, ninguno),

        M(0, u"MnuRegistros"_s, u"&2 - Registros"_s),
        E(1, u"MnuNuevo"_s, u"&1 - Nuevo"_s, u"Ctrl+N"_s, ninguno),
        E(1, u"MnuEliminar"_s, u"&2 - Eliminar"_s, u"Shift+Del"_s, ninguno),
        E(1, u"MnuGuardar"_s, u"&3 - Guardar"_s, u"Ctrl+G"_s, ninguno),
        E(1, u"MnuGuardarTodos"_s, u"&4 - Guardar Todos"_s, u"Ctrl+H"_s, posterior, Oculto),
        E(1, u"MnuGardarImpr"_s, u"&5 - Guardar e Impr."_s, u"Ctrl+P"_s, ninguno),
        E(1, u"MnuCancelar"_s, u"&6 - Cancelar"_s, u"Ctrl+D"_s, ninguno),
        S(1),
        E(1, u"MnuImportarDocumento"_s, u"&7 - Importar Documento"_s, {}, ninguno),
        E(1, u"MnuImportar"_s, u"&8 - Importar de Archivo"_s, u"Ctrl+I"_s, ninguno),
        E(1, u"MnuImportarVarios"_s, u"&9 - Importar Varios"_s, u"Ctrl+Y"_s, posterior, Oculto),
        E(1, u"MnuExportar"_s, u"1&0 - Exportar a Archivo"_s, {}, ninguno),
        S(1),
        E(1, u"MnuVerificarExistencias"_s, u"&V - Verificar Existencias"_s, {}, ninguno),
        E(1, u"MnuRegistrarSeries"_s, u"&S - Registrar Series o Lotes"_s, u"F9"_s, ninguno),
        E(1, u"MnuRegistrarPedimentos"_s, u"&P - Capturar No. Pedimento"_s, u"Ctrl+F9"_s, ninguno),
        E(1, u"MnuModificar"_s, u"&M - Modificar"_s, {}, posterior, Oculto),
        E(1, u"MnuFacturaElectronica"_s, u"&E - Factura Electronica"_s, {}, posterior, Oculto),

        M(0, u"MnuVer"_s, u"&3 - Ver"_s),
        E(1, u"mnuVerBarraHerramientas"_s, u"&Barra de Herramientas"_s, {}, ninguno),
        E(1, u"mnuVerBarraEstado"_s, u"Barra de &Estado"_s, {}, ninguno),

        M(0, u"MnuCatalogos"_s, u"&4 - Catálogos"_s),
        M(1, u"MnuCatalogoProductos"_s, u"&1 - Productos"_s),
        E(2, u"MnuProductos"_s, u"&1 - Productos"_s, u"Ctrl+W"_s, u"FrmProductos"_s),
        E(2, u"MnuModificarExistencias"_s, u"&2 - Modificar existencias"_s, u"Ctrl+Ins"_s,
          u"FrmModificarExistencias"_s),
        E(2, u"MnuAdministrarGrupos"_s, u"&3 - Administrar Grupos de Articulos"_s, {},
          u"FrmAgruparArticulos"_s),
        E(1, u"MnuClientes"_s, u"&2 - Clientes"_s, u"Ctrl+J"_s, u"FrmClientes"_s),
        E(1, u"MnuVendedores"_s, u"&3 - Vendedores"_s, u"Ctrl+K"_s, u"FrmVendedores"_s),
        E(1, u"MnuProveedores"_s, u"&4 - Proveedores"_s, u"Ctrl+L"_s, u"FrmProveedores"_s),
        E(1, u"MnuCondicionesdepago"_s, u"&5 - Condiciones de Pago"_s, {}, u"FrmCondPago"_s),
        E(1, u"MnuRutas"_s, u"&6 - Rutas"_s, {}, u"FrmRutas"_s),
        E(1, u"MnuTipos"_s, u"&Tipos"_s, {}, posterior, Oculto),
        E(1, u"MnuGrupos"_s, u"&Grupos"_s, {}, posterior, Oculto),
        E(1, u"MnuClases"_s, u"&Clases"_s, {}, posterior, Oculto),

        M(0, u"MnuConsultas"_s, u"&5 - Consultas"_s),
        M(1, u"MnuConsultas1"_s, u"&1 - Ventas"_s),
        E(2, u"MnuConsultas11"_s, u"&1 - Cotización"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas12"_s, u"&2 - Pedido"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas13"_s, u"&3 - Venta"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas14"_s, u"&4 - Facturación"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas15"_s, u"&5 - Salida de Almacén"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas16"_s, u"&6 - Devoluciones"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas17"_s, u"&7 - Notas de Crédito"_s, {}, busquedaDocumento),
        M(1, u"MnuConsultas2"_s, u"&2 - Compras"_s),
        E(2, u"MnuConsultas21"_s, u"&1 - Requisiciones"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas22"_s, u"&2 - Fechas de Entrega"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas23"_s, u"&3 - Entradas a Almacén"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas24"_s, u"&4 - Compras"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas25"_s, u"&5 - Devoluciones"_s, {}, busquedaDocumento),
        E(2, u"MnuConsultas26"_s, u"&6 - Saldos a Favor"_s, {}, busquedaDocumento),
        M(1, u"MnuConsultas3"_s, u"&3 - Finanzas"_s),
        E(2, u"MnuConsultas31"_s, u"&1 - Bancos"_s, {}, posterior, Oculto),
        E(2, u"MnuConsultas32"_s, u"&2 - Cobranza"_s, {}, finanzas),
        E(2, u"MnuConsultas33"_s, u"&3 - Pagos"_s, {}, finanzas),
        E(2, u"MnuConsultas34"_s, u"&4 - Cortes de Caja"_s, {}, u"FrmBuscaCorteCaja"_s),
        E(1, u"MnuConsultas4"_s, u"&4 - Lotes o Series"_s, {}, u"FrmSeries"_s),
        E(1, u"MnuConsultas5"_s, u"&5 - Pedimentos"_s, {}, u"FrmPedimentos"_s),

        M(0, u"MnuAlmacenes"_s, u"&6 - Almacenes"_s),
        E(1, u"MnuEntradas"_s, u"&1 - Entradas al Almacen"_s, {}, documentos),
        E(1, u"MnuSalidas"_s, u"&2 - Salidas de Almacen"_s, {}, documentos),
        E(1, u"MnuAjustes"_s, u"&3 - Ajustes de Inventario"_s, {}, u"FrmInventario"_s),
        E(1, u"MnuAgregarAlmacen"_s, u"&4 - Agregar Almacén..."_s, {}, posterior),
        E(1, u"MnuEliminarAlmacen"_s, u"&5 - Eliminar Almacén..."_s, {}, posterior),

        M(0, u"MnuHerramientas"_s, u"&7 - Herramientas"_s),
        E(1, u"MnuBuscar"_s, u"&Busqueda Rápida"_s, u"Ctrl+B"_s, ninguno),
        E(1, u"MnuPresentarArticulos"_s, u"&Presentador de Articulos"_s, u"Ctrl+Shift+F6"_s,
          ninguno),
        E(1, u"MnuRegistro"_s, u"R&egistro Rápido"_s, u"Ctrl+A"_s, ninguno),
        E(1, u"MnuImprCodBar"_s, u"&Impr. Codigo de Barras"_s, u"Ctrl+F5"_s, u"FrmCodBarra"_s),
        S(1),
        E(1, u"MnuAbrirCajon"_s, u"&Abrir Cajon"_s, u"Ctrl+F1"_s, posterior),
        E(1, u"MnuTeclado"_s, u"Mostrar &Teclado"_s, {}, u"FrmTeclado"_s),
        E(1, u"MnuWebService"_s, u"&WebService"_s, {}, u"FrmWebService"_s),
        E(1, u"MnuFormaImpresion"_s, u"&Formatos de Impresión"_s, {}, u"FrmFormatoImpresion"_s),
        E(1, u"MnuOpcPrograma"_s, u"&Opciones de Programa"_s, u"Ctrl+O"_s, u"FrmOpciones"_s),
        E(1, u"MnuEditorDeTablas"_s, u"E&ditor Directo de Datos"_s, {}, u"FrmTablas"_s),
        E(1, u"MnuInstruccion"_s, u"&Ejecutar Instruccion SQL"_s, {}, u"FrmInstruccion"_s),
        E(1, u"MnuCorregirImpresora"_s, u"&Corregir Impresora Solo Texto"_s, {},
          u"FrmActualizarImpresora"_s),
        E(1, u"MnuActualizarDns"_s, u"&Actualizar Dns"_s, {}, u"FrmActualizarDns"_s),
        E(1, u"MnuConfigurarBascula"_s, u"&Configurar Bascula"_s, {}, u"FrmActualizarBascula"_s),
        E(1, u"MnuActualizardolar"_s, u"&Actualizar valor dolar"_s, {}, u"FrmActualizarDolar"_s),
        E(1, u"MnuRespaldarDatos"_s, u"&Respaldar Datos"_s, {}, posterior),
        E(1, u"MnuEnviarVentas"_s, u"Enviar Ventas a Planta"_s, {}, posterior),
        E(1, u"ActualizarTiendaEnLinea"_s, u"&Actualizar Tienda en Linea"_s, {}, u"FrmTablas"_s),
        E(1, u"MnuMensajeria"_s, u"&Mensajeria"_s, u"Ctrl+M"_s, posterior),
        E(1, u"MnuEjecutarReporte"_s, u"&Ejecutar un Reporte"_s, u"Ctrl+R"_s,
          u"FrmReportesEjecucion"_s),
        E(1, u"MnuEliminarRepetidos"_s, u"Eliminar Registros Repetidos"_s, {}, posterior, Oculto),

        M(0, u"mnuVentana"_s, u"&8 - Ventana"_s),
        E(1, u"mnuVentanaCascada"_s, u"&Cascada"_s, {}, ninguno),
        E(1, u"mnuVentanaMosaicoHorizontal"_s, u"Mosaico &Horizontal"_s, {}, ninguno),
        E(1, u"mnuVentanaMosaicoVertical"_s, u"Mosaico &Vertical"_s, {}, ninguno),
        E(1, u"mnuVentanaOrganizarIconos"_s, QString(), {}, ninguno),

        M(0, u"mnuAyuda"_s, u"&9 - Ayuda"_s),
        E(1, u"mnuAyudaContenido"_s, u"&Contenido"_s, u"F1"_s, ninguno),
        E(1, u"mnuAyudaBusqueda"_s, u"&Búsqueda de Ayuda"_s, {}, ninguno),
        E(1, u"mnuAyudaAcercaDe"_s, u"&Acerca de Korvatel"_s, {}, ninguno),

        // Hidden top-level menus. "Edicion" pops up over some grids; its keys are only text.
        M(0, u"MnuEdicion"_s, u"Edicion"_s, Oculto),
        E(1, u"MnuCopiar"_s, u"&Copiar\tCtrl+C"_s, {}, ninguno),
        E(1, u"MnuPegar"_s, u"&Pegar\tCtrl+V"_s, {}, ninguno),
        M(0, u"MnuCambios"_s, u"Ca&mbios"_s, Oculto),
        E(1, u"MnuAsignarVenta"_s, u"Asignar &Venta a un Cliente"_s, u"F11"_s, posterior, Oculto),
        E(1, u"MnuCambiarPrecio"_s, u"Cambiar &Precio Preferente"_s, u"F12"_s, posterior, Oculto),
        E(1, u"MnuCambiarImpresora"_s, u"Cambiar &Impresora"_s, u"Ctrl+F11"_s, posterior, Oculto),
        E(1, u"MnuCambiarCondicion"_s, u"Cambiar &Condicion de Pago"_s, u"Ctrl+F12"_s, posterior,
          Oculto),
        M(0, u"MnuConsultasOcultas"_s, u"C&onsultas"_s, Oculto),
        E(1, u"MnuConsultaVentas"_s, u"&Ventas"_s, {}, posterior, Oculto),
        E(1, u"MnuConsultaCompras"_s, u"&Compras"_s, {}, posterior, Oculto),
        E(1, u"MnuConsultaFacturacion"_s, u"&Facturación"_s, {}, posterior, Oculto),
        E(1, u"MnuConsultaCobros"_s, u"C&obros"_s, {}, posterior, Oculto),
        E(1, u"MnuConsultaPagos"_s, u"&Pagos"_s, {}, posterior, Oculto),
        E(1, u"MnuConsultaCorte"_s, u"Corte de Ca&ja"_s, {}, posterior, Oculto),
        // Production and distribution: never shown, so their items carry names only.
        M(0, u"MnuProduccion"_s, u"&Producción"_s, Oculto),
        E(1, u"MnuProduccionMateriales"_s, u"Disponibilidad de Materiales"_s, {}, posterior,
          Oculto),
        E(1, u"MnuProduccionProcesos"_s, u"Programación de Procesos"_s, {}, posterior, Oculto),
        E(1, u"MnuProduccionEmpaque"_s, u"Empaque"_s, {}, posterior, Oculto),
        E(1, u"MnuProduccionEmbarques"_s, u"Embarques"_s, {}, posterior, Oculto),
        E(1, u"MnuProduccionOpciones"_s, u"Opciones"_s, {}, posterior, Oculto),
        M(0, u"MnuDistribucion"_s, u"&Distribucion"_s, Oculto),
        E(1, u"MnuDistribucionDevoluciones"_s, u"Devoluciones"_s, {}, posterior, Oculto),
        E(1, u"MnuDistribucionPedidos"_s, u"Pedidos"_s, {}, posterior, Oculto),
        E(1, u"MnuDistribucionRutas"_s, u"Preparación de Rutas"_s, {}, posterior, Oculto),
        E(1, u"MnuDistribucionOpciones"_s, u"Opciones"_s, {}, posterior, Oculto),
    };
}

} // namespace

const QList<ElementoMenu>& MenusPrincipal()
{
    static const QList<ElementoMenu> menus = Construir();
    return menus;
}
