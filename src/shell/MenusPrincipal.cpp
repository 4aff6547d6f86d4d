/*
 * Describes the main window's menu tree as data: a flat list of rows, each with its depth, kind,
 * name, caption and shortcut, and what the item needs, opens or commands. One general builder sets
 * the fields that all kinds share, and small builders on top of it add the permission, window,
 * command or parameters. The list is built on the first request and then shared read-only. Nothing
 * here creates a menu or checks a right; the rows only carry the values for the code that does.
 */
#include "shell/MenusPrincipal.h"

using namespace Qt::StringLiterals;

namespace {

// Both constants are values for `oculto`, not for visibility, hence `Visible` is false. A row
// ending in `Oculto` gets `oculto` = true; one that leaves the argument out gets false.
constexpr bool Visible = false;
constexpr bool Oculto = true;

// The one place where a row is put together; the other builders all end up here. The permission,
// opening way, mode, parameters and command are not set, so they keep the defaults of
// `ElementoMenu` until a builder such as `A` or `C` fills them. Four of the arguments are strings,
// so two swapped ones still compile.
ElementoMenu Entrada(int nivel, ClaseMenu clase, const QString& nombre, const QString& texto,
                     const QString& atajo, const QString& requiere, bool oculto)
{
    ElementoMenu elemento;
    elemento.nivel = nivel;
    elemento.clase = clase;
    elemento.nombre = nombre;
    elemento.texto = texto;
    elemento.atajo = atajo;
    elemento.requiere = requiere;
    elemento.oculto = oculto;
    return elemento;
}

// A row that opens a menu: level 0 for a top-level one, higher for a submenu. It has no shortcut
// and no requirement. Hiding it does not change the rows below it: `MnuEdicion` is hidden, yet
// `MnuCopiar` and `MnuPegar` stay `Visible`, so that they show when the menu pops up.
ElementoMenu M(int nivel, const QString& nombre, const QString& texto, bool oculto = Visible)
{
    return Entrada(nivel, ClaseMenu::Menu, nombre, texto, QString(), SinRequisito, oculto);
}

// A plain item, known by its name alone, with no permission, window or command. The table uses it
// with `SinRequisito`, as for `MnuCerrar`, or with `ComandoPosterior`, and each row of the second
// kind is also `Oculto`. Keep the two together when adding such a row.
ElementoMenu E(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               const QString& requiere, bool oculto = Visible)
{
    return Entrada(nivel, ClaseMenu::Elemento, nombre, texto, atajo, requiere, oculto);
}

// An item that checks `permiso` and opens `ventana` the way `apertura` says.
ElementoMenu A(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               const QString& permiso, const QString& ventana, Apertura apertura,
               int modo = SinModo, const QList<ParametroMenu>& parametros = {})
{
    // The window's name is stored in `requiere`, so one string says both what the item needs and
    // what it opens. `MnuClientes`, for example, gets `requiere` "FrmClientes", `permiso`
    // "ClienteConsultar" and `Apertura::Compartida`. Shortcut, permission and window are
    // neighbouring strings in the argument list: an item without a permission still needs its
    // `{}`, or the window name would land in the wrong place. No `oculto` is passed on, so these
    // rows are always visible.
    ElementoMenu elemento = E(nivel, nombre, texto, atajo, ventana);
    elemento.permiso = permiso;
    elemento.apertura = apertura;
    // The mode comes before the parameters, so a row with parameters has to spell it out even when
    // it has none: the `FrmSeries` row passes `SinModo` and then its list.
    elemento.modo = modo;
    // Each parameter carries its own number, which is not its place in the list. `FrmPedimentos`
    // gets a single entry numbered 3, and `FrmSeries` a single one numbered 2.
    elemento.parametros = parametros;
    return elemento;
}

// A record command for the active child window.
ElementoMenu C(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               Comando comando)
{
    // The item asks for no window and no permission of its own, because the active child does the
    // work. `MnuGuardar` thus carries only `Comando::Guardar`, and whether it can be used depends
    // on the child that is active.
    ElementoMenu elemento = E(nivel, nombre, texto, atajo, SinRequisito);
    elemento.comando = comando;
    return elemento;
}

// A record command whose item also opens a window of its own when no child carries it out.
ElementoMenu Con(Comando comando, ElementoMenu elemento)
{
    // Only the command changes; the window, permission, mode and opening way set by `A` remain as
    // the fallback. `MnuModificarExistencias` ends up with `Comando::ModificarExistencias` and
    // still has "FrmModificarExistencias" and "ProductoModificar". The row arrives by value, so
    // the caller's copy is not touched.
    elemento.comando = comando;
    return elemento;
}

// A separator has no name, so it cannot be looked up like an item. Its level still counts: the
// `S(1)` after `MnuElegirEmpresa`, a level 2 row, belongs to "Actividades" and not to the "Base de
// Datos" submenu.
ElementoMenu S(int nivel)
{
    return Entrada(nivel, ClaseMenu::Separador, QString(), QString(), QString(), SinRequisito,
                   Visible);
}

// Window names shared by the builders `D`, `K` and `F`, so that a renamed window is changed once.
// They are objects at namespace scope, set up when the program starts and read only when the table
// is built.
const QString documentos = u"FrmDocumentos"_s;
const QString busquedaDocumento = u"FrmBuscaDocumento"_s;
const QString finanzas = u"FrmFinanzas"_s;

// A new document window of type `tipo`.
ElementoMenu D(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               const QString& permiso, const QString& tipo)
{
    // The one document window serves all the types, and parameter 1 tells it which: `MnuVenta`
    // passes {1, "venta"} and `MnuFacturar` {1, "factura"}. A new type needs only a row here, with
    // its own permission.
    return A(nivel, nombre, texto, atajo, permiso, documentos, Apertura::Documento, SinModo,
             {{1, tipo}});
}

// The consult of the saved documents of type `tipo`.
ElementoMenu K(int nivel, const QString& nombre, const QString& texto, const QString& permiso,
               const QString& tipo)
{
    // The type goes in twice, as parameters 1 and 2, so `MnuConsultas13` passes {1, "venta"} and
    // {2, "venta"}. These rows take no shortcut.
    return A(nivel, nombre, texto, {}, permiso, busquedaDocumento, Apertura::Consulta, SinModo,
             {{1, tipo}, {2, tipo}});
}

// The finance window on `lado` ("venta" or "compra"), working or consulting.
ElementoMenu F(int nivel, const QString& nombre, const QString& texto, const QString& atajo,
               const QString& permiso, const QString& lado, const QString& uso)
{
    // Parameter 1 is the side and parameter 2 the use. `mnuCobros` passes "venta" with an empty
    // use, to work; `MnuConsultas32` passes "venta" with "consulta". Unlike the document rows,
    // these open in `ModoMenu`.
    return A(nivel, nombre, texto, atajo, permiso, finanzas, Apertura::Ventana, ModoMenu,
             {{1, lado}, {2, uso}});
}

// The order of the rows is the structure: a row belongs to the nearest row above it that is one
// level lower. Were the `MnuCompras` row removed, its level 2 rows would fall under `MnuVentas`,
// so a menu has to move together with its rows. Names must stay unique, since `FrmPrincipal` finds
// entries by name.
QList<ElementoMenu> Construir()
{
    // Short names that keep the rows readable. They are references to the shared constants, used
    // only while the list is being built.
    const QString& posterior = ComandoPosterior;
    const QString& ninguno = SinRequisito;
    // In a caption, Qt takes the letter after `&` as the access key, so "1&0 - Cerrar Sesión"
    // answers to 0, as 1 is already used in that menu. No shortcut appears twice; Qt treats a key
    // shared by two active actions as ambiguous and runs neither. Some targets have two entries:
    // "entrada" and "salida" are under both "Actividades" and "Almacenes", so a change of their
    // permission has to be made in both places.
    return {
        M(0, u"MnuActividades"_s, u"&1 - Actividades"_s),
        A(1, u"MnuVentasMostrador"_s, u"&1 - Ventas de Mostrador"_s, u"Ctrl+F6"_s, u"VentaCrear"_s,
          u"FrmVentasMostrador"_s, Apertura::Mostrador),
        M(1, u"MnuVentas"_s, u"&2 - Ventas"_s),
        D(2, u"mnuCotizaciones"_s, u"&1 - Cotización"_s, {}, u"CotizacionCrear"_s, u"cotizacion"_s),
        D(2, u"MnuPedidoVenta"_s, u"&2 - Pedido"_s, {}, u"PedidoCrear"_s, u"pedido"_s),
        D(2, u"MnuVenta"_s, u"&3 - Venta"_s, u"F6"_s, u"VentaCrear"_s, u"venta"_s),
        D(2, u"MnuFacturar"_s, u"&4 - Facturación"_s, u"F7"_s, u"FacturaCrear"_s, u"factura"_s),
        D(2, u"MnuSalidaAlmacen"_s, u"&5 - Salida de Almacén"_s, {}, u"SalidaCrear"_s, u"salida"_s),
        D(2, u"MnuRecibirDevolucion"_s, u"&6 - Recibir Devolución"_s, {}, u"DevolucionCrear"_s,
          u"devolucion"_s),
        D(2, u"MnuNotaCredito"_s, u"&7 - Nota de Crédito"_s, {}, u"NotaCreditoCrear"_s,
          u"credito"_s),
        M(1, u"MnuCompras"_s, u"&3 - Compras"_s),
        D(2, u"MnuRequisicion"_s, u"&1 - Requisición de Compra"_s, {}, u"RequisicionCrear"_s,
          u"requisicion"_s),
        D(2, u"MnuConfirmarEntregas"_s, u"&2 - Confirmar Fecha de Entrega"_s, {}, u"EntregaCrear"_s,
          u"fechaentrega"_s),
        D(2, u"MnuEntrada"_s, u"&3 - Entrada a Almacen"_s, {}, u"EntradaCrear"_s, u"entrada"_s),
        D(2, u"MnuCompra"_s, u"&4 - Captura de Compra"_s, u"F8"_s, u"CompraCrear"_s, u"compra"_s),
        D(2, u"MnuEnviarDevolucion"_s, u"&5 - Enviar Devolución"_s, {}, u"RechazoCrear"_s,
          u"rechazo"_s),
        D(2, u"MnuSaldoFavor"_s, u"&6 - Nota de Saldo a favor"_s, {}, u"SaldoaFavorCrear"_s,
          u"saldofavor"_s),
        E(1, u"MnuTraspasoEntreDocumentos"_s, u"&4 - Traspaso Entre Documentos"_s, {}, posterior,
          Oculto),
        M(1, u"MnuFinanzas"_s, u"&5 - Finanzas"_s),
        E(2, u"MnuBancos"_s, u"&1 - Bancos"_s, {}, posterior, Oculto),
        F(2, u"mnuCobros"_s, u"&2 - Cobranza"_s, u"F2"_s, u"CobroConsultar"_s, u"venta"_s, {}),
        F(2, u"mnuPagos"_s, u"&3 - Pagos"_s, u"F3"_s, u"PagoConsultar"_s, u"compra"_s, {}),
        A(2, u"MnuGastos"_s, u"&4 - Gastos"_s, {}, u"PagoCrear"_s, u"FrmPagos"_s,
          Apertura::Ventana),
        A(1, u"mnuCortedeCaja"_s, u"&6 - Corte de Ca&ja"_s, u"Ctrl+F2"_s, u"CorteCajaCrear"_s,
          u"FrmCorteCaja"_s, Apertura::Ventana, ModoMenu),
        E(1, u"MnuTraspasos"_s, u"&8 - Traspasos de Almacen"_s, {}, posterior, Oculto),
        E(1, u"MnuVacio1"_s, QString(), {}, posterior, Oculto),
        E(1, u"MnuVacio2"_s, QString(), {}, posterior, Oculto),
        E(1, u"MnuVacio3"_s, QString(), {}, posterior, Oculto),
        M(1, u"MnuBaseDatos"_s, u"&9 - Base de Datos"_s),
        E(2, u"MnuChecarAdeudos"_s, u"&1 - Checar Adeudos"_s, u"Ctrl+Q"_s, posterior, Oculto),
        E(2, u"MnuActualizarProductos"_s, u"&2 - Actualizar Productos"_s, {}, posterior, Oculto),
        E(2, u"MnuActualizarClientes"_s, u"&3 - Actualizar Clientes"_s, {}, posterior, Oculto),
        E(2, u"MnuActualizarBD"_s, u"&4 - Actualizar BD"_s, {}, posterior, Oculto),
        E(2, u"MnuElegirEmpresa"_s, u"&5 - Elegir Empresa"_s, u"Ctrl+E"_s, ninguno),
        S(1),
        A(1, u"MnuCerrarSesion"_s, u"1&0 - Cerrar Sesión"_s, {}, {}, u"FrmUsuario"_s,
          Apertura::Ventana, ModoMenu),
        E(1, u"MnuCerrar"_s, u"&Cerrar"_s, u"Ctrl+S"_s, ninguno),
        S(1),
        E(1, u"mnuSalir"_s, u"&Salir"_s, {}, ninguno),

        M(0, u"MnuRegistros"_s, u"&2 - Registros"_s),
        C(1, u"MnuNuevo"_s, u"&1 - Nuevo"_s, u"Ctrl+N"_s, Comando::Nuevo),
        C(1, u"MnuEliminar"_s, u"&2 - Eliminar"_s, u"Shift+Del"_s, Comando::Eliminar),
        C(1, u"MnuGuardar"_s, u"&3 - Guardar"_s, u"Ctrl+G"_s, Comando::Guardar),
        E(1, u"MnuGuardarTodos"_s, u"&4 - Guardar Todos"_s, u"Ctrl+H"_s, posterior, Oculto),
        C(1, u"MnuGardarImpr"_s, u"&5 - Guardar e Impr."_s, u"Ctrl+P"_s, Comando::GuardarImpr),
        C(1, u"MnuCancelar"_s, u"&6 - Cancelar"_s, u"Ctrl+D"_s, Comando::Cancelar),
        S(1),
        C(1, u"MnuImportarDocumento"_s, u"&7 - Importar Documento"_s, {},
          Comando::ImportarDocumento),
        C(1, u"MnuImportar"_s, u"&8 - Importar de Archivo"_s, u"Ctrl+I"_s, Comando::Importar),
        E(1, u"MnuImportarVarios"_s, u"&9 - Importar Varios"_s, u"Ctrl+Y"_s, posterior, Oculto),
        C(1, u"MnuExportar"_s, u"1&0 - Exportar a Archivo"_s, {}, Comando::Exportar),
        S(1),
        C(1, u"MnuVerificarExistencias"_s, u"&V - Verificar Existencias"_s, {},
          Comando::VerificarExistencias),
        C(1, u"MnuRegistrarSeries"_s, u"&S - Registrar Series o Lotes"_s, u"F9"_s,
          Comando::RegistrarSeries),
        C(1, u"MnuRegistrarPedimentos"_s, u"&P - Capturar No. Pedimento"_s, u"Ctrl+F9"_s,
          Comando::RegistrarPedimentos),
        E(1, u"MnuModificar"_s, u"&M - Modificar"_s, {}, posterior, Oculto),
        E(1, u"MnuFacturaElectronica"_s, u"&E - Factura Electronica"_s, {}, posterior, Oculto),

        M(0, u"MnuVer"_s, u"&3 - Ver"_s),
        E(1, u"mnuVerBarraHerramientas"_s, u"&Barra de Herramientas"_s, {}, ninguno),
        E(1, u"mnuVerBarraEstado"_s, u"Barra de &Estado"_s, {}, ninguno),

        M(0, u"MnuCatalogos"_s, u"&4 - Catálogos"_s),
        M(1, u"MnuCatalogoProductos"_s, u"&1 - Productos"_s),
        A(2, u"MnuProductos"_s, u"&1 - Productos"_s, u"Ctrl+W"_s, u"ProductoConsultar"_s,
          u"FrmProductos"_s, Apertura::Compartida),
        // The fallback dialog opens in the main-menu mode unless the dashboard asked.
        Con(Comando::ModificarExistencias,
            A(2, u"MnuModificarExistencias"_s, u"&2 - Modificar existencias"_s, u"Ctrl+Ins"_s,
              u"ProductoModificar"_s, u"FrmModificarExistencias"_s, Apertura::Ventana, ModoMenu)),
        A(2, u"MnuAdministrarGrupos"_s, u"&3 - Administrar Grupos de Articulos"_s, {},
          u"GrupoConsultar"_s, u"FrmAgruparArticulos"_s, Apertura::Ventana, ModoMenu),
        A(1, u"MnuClientes"_s, u"&2 - Clientes"_s, u"Ctrl+J"_s, u"ClienteConsultar"_s,
          u"FrmClientes"_s, Apertura::Compartida),
        A(1, u"MnuVendedores"_s, u"&3 - Vendedores"_s, u"Ctrl+K"_s, {}, u"FrmVendedores"_s,
          Apertura::Ventana, ModoMenu),
        A(1, u"MnuProveedores"_s, u"&4 - Proveedores"_s, u"Ctrl+L"_s, u"ProveedorConsultar"_s,
          u"FrmProveedores"_s, Apertura::Compartida),
        A(1, u"MnuCondicionesdepago"_s, u"&5 - Condiciones de Pago"_s, {}, u"CondicionConsultar"_s,
          u"FrmCondPago"_s, Apertura::Ventana, ModoMenu),
        A(1, u"MnuRutas"_s, u"&6 - Rutas"_s, {}, {}, u"FrmRutas"_s, Apertura::Ventana, ModoMenu),
        E(1, u"MnuTipos"_s, u"&Tipos"_s, {}, posterior, Oculto),
        E(1, u"MnuGrupos"_s, u"&Grupos"_s, {}, posterior, Oculto),
        E(1, u"MnuClases"_s, u"&Clases"_s, {}, posterior, Oculto),

        M(0, u"MnuConsultas"_s, u"&5 - Consultas"_s),
        M(1, u"MnuConsultas1"_s, u"&1 - Ventas"_s),
        K(2, u"MnuConsultas11"_s, u"&1 - Cotización"_s, u"CotizacionConsultar"_s, u"cotizacion"_s),
        K(2, u"MnuConsultas12"_s, u"&2 - Pedido"_s, u"PedidoConsultar"_s, u"pedido"_s),
        K(2, u"MnuConsultas13"_s, u"&3 - Venta"_s, u"VentaConsultar"_s, u"venta"_s),
        K(2, u"MnuConsultas14"_s, u"&4 - Facturación"_s, u"FacturaConsultar"_s, u"factura"_s),
        K(2, u"MnuConsultas15"_s, u"&5 - Salida de Almacén"_s, u"SalidaConsultar"_s, u"salida"_s),
        K(2, u"MnuConsultas16"_s, u"&6 - Devoluciones"_s, u"DevolucionConsultar"_s,
          u"devolucion"_s),
        K(2, u"MnuConsultas17"_s, u"&7 - Notas de Crédito"_s, u"NotaCreditoConsultar"_s,
          u"credito"_s),
        M(1, u"MnuConsultas2"_s, u"&2 - Compras"_s),
        K(2, u"MnuConsultas21"_s, u"&1 - Requisiciones"_s, u"RequisicionConsultar"_s,
          u"requisicion"_s),
        K(2, u"MnuConsultas22"_s, u"&2 - Fechas de Entrega"_s, u"EntregaConsultar"_s,
          u"fechaentrega"_s),
        K(2, u"MnuConsultas23"_s, u"&3 - Entradas a Almacén"_s, u"EntradaConsultar"_s,
          u"entrada"_s),
        K(2, u"MnuConsultas24"_s, u"&4 - Compras"_s, u"CompraConsultar"_s, u"compra"_s),
        K(2, u"MnuConsultas25"_s, u"&5 - Devoluciones"_s, u"RechazoConsultar"_s, u"rechazo"_s),
        K(2, u"MnuConsultas26"_s, u"&6 - Saldos a Favor"_s, u"SaldoaFavorConsultar"_s,
          u"saldofavor"_s),
        M(1, u"MnuConsultas3"_s, u"&3 - Finanzas"_s),
        E(2, u"MnuConsultas31"_s, u"&1 - Bancos"_s, {}, posterior, Oculto),
        F(2, u"MnuConsultas32"_s, u"&2 - Cobranza"_s, {}, u"CobroConsultar"_s, u"venta"_s,
          u"consulta"_s),
        F(2, u"MnuConsultas33"_s, u"&3 - Pagos"_s, {}, u"PagoConsultar"_s, u"compra"_s,
          u"consulta"_s),
        A(2, u"MnuConsultas34"_s, u"&4 - Cortes de Caja"_s, {}, u"CorteCajaConsultar"_s,
          u"FrmBuscaCorteCaja"_s, Apertura::Ventana),
        A(1, u"MnuConsultas4"_s, u"&4 - Lotes o Series"_s, {}, {}, u"FrmSeries"_s,
          Apertura::Ventana, SinModo, {{2, {}}}),
        A(1, u"MnuConsultas5"_s, u"&5 - Pedimentos"_s, {}, {}, u"FrmPedimentos"_s,
          Apertura::Ventana, SinModo, {{3, {}}}),

        M(0, u"MnuAlmacenes"_s, u"&6 - Almacenes"_s),
        D(1, u"MnuEntradas"_s, u"&1 - Entradas al Almacen"_s, {}, u"EntradaCrear"_s, u"entrada"_s),
        D(1, u"MnuSalidas"_s, u"&2 - Salidas de Almacen"_s, {}, u"SalidaCrear"_s, u"salida"_s),
        A(1, u"MnuAjustes"_s, u"&3 - Ajustes de Inventario"_s, {}, {}, u"FrmInventario"_s,
          Apertura::Compartida),
        // The warehouse, backup and chat commands check their own rights.
        A(1, u"MnuAgregarAlmacen"_s, u"&4 - Agregar Almacén..."_s, {}, {}, u"AgregarAlmacen"_s,
          Apertura::Ventana),
        A(1, u"MnuEliminarAlmacen"_s, u"&5 - Eliminar Almacén..."_s, {}, {}, u"EliminarAlmacen"_s,
          Apertura::Ventana),

        M(0, u"MnuHerramientas"_s, u"&7 - Herramientas"_s),
        C(1, u"MnuBuscar"_s, u"&Busqueda Rápida"_s, u"Ctrl+B"_s, Comando::Busqueda),
        C(1, u"MnuPresentarArticulos"_s, u"&Presentador de Articulos"_s, u"Ctrl+Shift+F6"_s,
          Comando::PresentarArticulos),
        C(1, u"MnuRegistro"_s, u"R&egistro Rápido"_s, u"Ctrl+A"_s, Comando::Registro),
        // Without a child that prints labels, the one shared label window comes forward.
        Con(Comando::ImprimirEtiquetas,
            A(1, u"MnuImprCodBar"_s, u"&Impr. Codigo de Barras"_s, u"Ctrl+F5"_s, {},
              u"FrmCodBarra"_s, Apertura::Compartida)),
        S(1),
        E(1, u"MnuAbrirCajon"_s, u"&Abrir Cajon"_s, u"Ctrl+F1"_s, ninguno),
        A(1, u"MnuTeclado"_s, u"Mostrar &Teclado"_s, {}, {}, u"FrmTeclado"_s, Apertura::Ventana),
        A(1, u"MnuWebService"_s, u"&WebService"_s, {}, {}, u"FrmWebService"_s, Apertura::Ventana),
        A(1, u"MnuFormaImpresion"_s, u"&Formatos de Impresión"_s, {}, {}, u"FrmFormatoImpresion"_s,
          Apertura::Ventana),
        A(1, u"MnuOpcPrograma"_s, u"&Opciones de Programa"_s, u"Ctrl+O"_s, u"Configuraciones"_s,
          u"FrmOpciones"_s, Apertura::Ventana),
        A(1, u"MnuEditorDeTablas"_s, u"E&ditor Directo de Datos"_s, {}, u"ModificarTablas"_s,
          u"FrmTablas"_s, Apertura::Compartida),
        // Running any statement is the table editor's right.
        A(1, u"MnuInstruccion"_s, u"&Ejecutar Instruccion SQL"_s, {}, u"ModificarTablas"_s,
          u"FrmInstruccion"_s, Apertura::Ventana, ModoMenu),
        A(1, u"MnuCorregirImpresora"_s, u"&Corregir Impresora Solo Texto"_s, {}, {},
          u"FrmActualizarImpresora"_s, Apertura::Ventana),
        A(1, u"MnuActualizarDns"_s, u"&Actualizar Dns"_s, {}, {}, u"FrmActualizarDns"_s,
          Apertura::Ventana),
        A(1, u"MnuConfigurarBascula"_s, u"&Configurar Bascula"_s, {}, {}, u"FrmActualizarBascula"_s,
          Apertura::Ventana),
        // It re-prices a whole subclass of products.
        A(1, u"MnuActualizardolar"_s, u"&Actualizar valor dolar"_s, {}, u"ProductoModificar"_s,
          u"FrmActualizarDolar"_s, Apertura::Ventana),
        A(1, u"MnuRespaldarDatos"_s, u"&Respaldar Datos"_s, {}, {}, u"RespaldarDatos"_s,
          Apertura::Ventana),
        // It writes into another company's database.
        A(1, u"MnuEnviarVentas"_s, u"Enviar Ventas a Planta"_s, {}, u"Configuraciones"_s,
          u"EnviarVentas"_s, Apertura::Ventana),
        A(1, u"ActualizarTiendaEnLinea"_s, u"&Actualizar Tienda en Linea"_s, {}, {}, u"FrmTablas"_s,
          Apertura::Ventana, SinModo, {{1, u"ExportarExcel"_s}}),
        A(1, u"MnuMensajeria"_s, u"&Mensajeria"_s, u"Ctrl+M"_s, {}, u"FrmConversar"_s,
          Apertura::Ventana),
        A(1, u"MnuEjecutarReporte"_s, u"&Ejecutar un Reporte"_s, u"Ctrl+R"_s, u"Reportes"_s,
          u"FrmReportesEjecucion"_s, Apertura::Compartida),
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
        C(1, u"MnuCopiar"_s, u"&Copiar\tCtrl+C"_s, {}, Comando::Copiado),
        C(1, u"MnuPegar"_s, u"&Pegar\tCtrl+V"_s, {}, Comando::Pegado),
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

// Callers get a reference to the same list each time, valid until the program shuts down. It is
// const, so state that changes, such as a command being enabled, has to be kept elsewhere.
const QList<ElementoMenu>& MenusPrincipal()
{
    // Built on the first call, and only once even if several threads arrive together. That call
    // must not come from the initialiser of a global object in another source file: the order
    // between files is not fixed, and `documentos` and the other strings above might not exist
    // yet.
    static const QList<ElementoMenu> menus = Construir();
    return menus;
}
