#include "documents/GuardarDocumento.h"

#include <algorithm>

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QVariantList>

#include "core/db/Conexion.h"
#include "core/db/TextoAlmacenable.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/RegistroPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "documents/CierreDocumento.h"
#include "documents/ConjuntoLineas.h"
#include "documents/EstadoDocumento.h"
#include "documents/modDocumentoProductos.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int pasos = 10;
const QString textoDesconocido =
    u"Se perdió la conexión al guardar y no se sabe si el documento quedó guardado. Cuando "
    "vuelva la conexión, guárdalo otra vez: primero se comprobará si ya quedó guardado."_s;

// The driver's text of a lost link says nothing to a cashier; nothing was saved.
const QString textoSinConexion =
    u"No se pudo guardar el documento: se perdió la conexión con el servidor y no se guardó "
    "nada. Inténtalo de nuevo cuando vuelva la conexión."_s;

const QString textoCancelado =
    u"Este documento fue cancelado mientras lo tenías abierto; no se guardó."_s;

/// The text columns' lengths of `tabla`, by lower-case name: the table's own limits, which the
/// server would cut a longer value to without a word. Read once per database and table; the
/// schema changes only at start-up.
std::optional<QHash<QString, qint64>> LargosDeColumnas(Conexion& conexion, const QString& tabla)
{
    static QMutex candado;
    static QHash<QString, QHash<QString, qint64>> leidos;
    const QString clave = conexion.Cadena() + u'\n' + tabla;
    {
        const QMutexLocker bloqueo(&candado);
        if (const auto hallado = leidos.constFind(clave); hallado != leidos.cend())
            return *hallado;
    }
    auto rs = conexion.Consultar(
        u"SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME=? "
        "AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL"_s,
        {tabla});
    if (!rs)
        return std::nullopt;
    QHash<QString, qint64> largos;
    while (rs->Siguiente())
        largos.insert(rs->Valor(0).toString().toLower(), rs->Valor(1).toLongLong());
    if (rs->UltimoError().Hay() || largos.isEmpty())
        return std::nullopt;
    const QMutexLocker bloqueo(&candado);
    leidos.insert(clave, largos);
    return largos;
}

bool EsTabla(const QString& tabla)
{
    return tabla == u"documento"_s || tabla == u"documentoventa"_s || tabla == u"documentocompra"_s;
}

bool EsAlmacen(const QString& tipo)
{
    return tipo == u"salida"_s || tipo == u"entrada"_s;
}

bool EsPagoInmediato(const QString& tipo)
{
    return tipo == u"venta"_s || tipo == u"factura"_s || tipo == u"compra"_s;
}

// What a collection row and a payment row of the save have alike; false without a folio.
template <typename Fila>
bool LlenarPago(Fila& fila, const QString& folio, const DatosGuardado& datos, const QString& fecha,
                const QString& control)
{
    if (folio.isEmpty())
        return false;
    fila.folio = folio;
    fila.fecha = fecha;
    fila.usuario = datos.usuario;
    fila.cantidad = datos.importePagado;
    fila.nota = control;
    fila.tenders = TendersDe(datos.importes);
    fila.caja = datos.cajaEstacion;
    return true;
}

} // namespace

QDate FechaDeInteres(const QDate& fecha, std::optional<int> dias, int posponer)
{
    return fecha.addDays(dias.value_or(1)).addDays(posponer);
}

GuardarDocumento::GuardarDocumento(Conexion& conexion)
    : m_conexion(conexion)
{ }

ResultadoGuardado GuardarDocumento::Guardar(const DatosGuardado& datos, const Avance& avance)
{
    ResultadoGuardado resultado;
    if (!EsTabla(datos.tabla)) {
        resultado.mensaje = u"No se pudo guardar el documento: tabla desconocida."_s;
        return resultado;
    }
    const bool nuevo = datos.noDocumento.isEmpty();
    const bool conOrigen = nuevo && !datos.documentoOrigen.isEmpty();
    if (conOrigen && !EsTabla(datos.tablaOrigen)) {
        resultado.mensaje = u"No se pudo guardar el documento: tabla de origen desconocida."_s;
        return resultado;
    }
    // The list's name goes into statements: only the station's own lists are accepted.
    const bool conLista =
        conOrigen && datos.tipo == u"factura"_s && !datos.tablaFoliosFactura.isEmpty();
    if (conLista && !EsListaFacturaDeEstacion(datos.tablaFoliosFactura, datos.computadora)) {
        resultado.mensaje = u"No se pudo guardar el documento: lista de notas desconocida."_s;
        return resultado;
    }
    if (const std::optional<QString> noCabe = ValorQueNoCabe(datos);
        !noCabe || !noCabe->isEmpty()) {
        resultado.mensaje = noCabe
            ? *noCabe
            : u"No se pudo guardar el documento: "_s + m_conexion.UltimoError().Mensaje;
        return resultado;
    }
    QString motivo;
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(m_conexion, [&] {
        // A retry starts from nothing: no number or message of an earlier attempt is kept.
        resultado = ResultadoGuardado();
        const bool bien = Trabajo(datos, avance, resultado);
        motivo = resultado.mensaje;
        return bien;
    });
    resultado.estado = hecho.estado;
    // DDL commits by itself, so the list goes only once the invoice is in.
    if (hecho && conLista)
        m_conexion.Ejecutar(u"DROP TABLE IF EXISTS `%1`"_s.arg(datos.tablaFoliosFactura));
    if (hecho.Desconocida())
        resultado.mensaje = textoDesconocido;
    else if (!hecho)
        resultado.mensaje = !motivo.isEmpty() ? motivo
            : hecho.error.EsServidorPerdido()
            ? textoSinConexion
            : u"No se pudo guardar el documento: "_s + hecho.error.Mensaje;
    return resultado;
}

bool GuardarDocumento::FolioLibre(const DatosGuardado& datos, const QString& folio, bool& libre)
{
    auto rs = m_conexion.Consultar(u"SELECT COUNT(*) FROM `%1` WHERE Folio_Documento=? "
                                   "AND Nombre_Documento=? AND No_Documento<>?"_s.arg(datos.tabla),
                                   {folio, datos.tipo, datos.noDocumento.toLongLong()});
    if (!rs || !rs->Siguiente())
        return false;
    libre = rs->Valor(0).toLongLong() == 0;
    return true;
}

// Every unit of work that writes a document takes its row locks in one order, so that two
// stations wait for each other instead of deadlocking: the saved document's own header and its
// sources', then the products by key, then the party, then the cash box, and the numbers last.
// What needs no lock is read first without one. Only what needs a number is written after one
// is taken, since every other station saving waits for that row until the commit.
bool GuardarDocumento::Trabajo(const DatosGuardado& recogidos, const Avance& avance,
                               ResultadoGuardado& resultado)
{
    DatosGuardado datos = recogidos;
    const auto mover = [&](int valor) {
        if (avance)
            avance(valor, pasos, QString());
    };
    const bool nuevo = datos.noDocumento.isEmpty();

    // Pricing the lines reads the products without locking them.
    std::optional<ResumenDocumento> resumen =
        ImpuestosDocumento(m_conexion).CalcularTotalesDocumento(datos.impuestos);
    if (!resumen)
        return false;
    // The total stored is the one the payment is applied against.
    datos.importePagado = std::min(datos.importePagado, std::max(resumen->Totales.Total, 0.0));
    resultado.importePagado = datos.importePagado;
    if (nuevo && !SaldoSinEmpresa(datos, resumen->Totales.Total, resultado))
        return false;

    const Escalar dias = m_conexion.ConsultarEscalar(
        u"SELECT Dias FROM condpago WHERE Codigo_cond=?"_s, {datos.condicion});
    if (dias.estado == Escalar::Estado::Fallo)
        return false;
    const QDate interes = FechaDeInteres(
        datos.fecha, dias.Leido() ? std::optional<int>(dias.valor.toInt()) : std::nullopt,
        datos.posponer);

    // Set 0 is shared by every station: its capture rows are never known to be none.
    bool capturas = true;
    if (!datos.folioTabla.isEmpty() && datos.folioTabla != u"0"_s) {
        const std::optional<bool> hay =
            modDocumentoProductos(m_conexion, datos.existencias, modModulo::DecMoneda)
                .TieneCapturas(datos.folioTabla);
        if (!hay)
            return false;
        capturas = *hay;
    }

    QString folio;
    QString control;
    const bool bien = nuevo
        ? Nuevo(datos, *resumen, interes, capturas, mover, resultado, folio, control)
        : Modificado(datos, *resumen, interes, mover, resultado, folio, control);
    if (!bien)
        return false;
    if (RevisaSaldoAFavor(datos) && !SaldoAFavor(datos, folio, control))
        return false;
    if (!DescartarConjunto(datos, capturas))
        return false;
    mover(5);
    resultado.folio = folio;
    resultado.control = control;
    return true;
}

bool GuardarDocumento::Nuevo(const DatosGuardado& datos, const ResumenDocumento& resumen,
                             const QDate& interes, bool capturas,
                             const std::function<void(int)>& mover, ResultadoGuardado& resultado,
                             QString& folio, QString& control)
{
    const QString& tipo = datos.tipo;
    const bool conOrigen = !datos.documentoOrigen.isEmpty();
    const bool origenPagado = datos.documentoOrigen == u"venta"_s
        || datos.documentoOrigen == u"factura"_s || datos.documentoOrigen == u"compra"_s;
    // Picked notes keep their numbers; the invoice takes one of its own before anything is
    // written under it, so its payment rows name it too.
    const bool lista = conOrigen && tipo == u"factura"_s && !datos.tablaFoliosFactura.isEmpty();
    const bool controlPropio = datos.numeroControl.isEmpty() || lista;
    // An invoice without a source carries the stock and leaves a paid sale note beside it.
    const bool conNota = !conOrigen && tipo == u"factura"_s;
    DatosGuardado nota;
    if (conNota) {
        nota = datos;
        nota.tipo = u"venta"_s;
        nota.tabla = u"documentoventa"_s;
        nota.folioManual.clear();
    }
    const DatosGuardado* cobrado = conNota                      ? &nota
        : EsPagoInmediato(tipo) && !(conOrigen && origenPagado) ? &datos
                                                                : nullptr;
    const double total = resumen.Totales.Total;

    // The sources first: they are documents of their own.
    if (conOrigen) {
        if (tipo == u"factura"_s ? !BloquearOrigen(datos) : !MarcarOrigen(datos))
            return false;
        // A credit note clears the state of its source type's documents of its number; a
        // number taken now names none.
        if (tipo == u"credito"_s && !controlPropio
            && !m_conexion.Ejecutar(u"UPDATE documento SET Estado_Documento='' "
                                    "WHERE Control_Documento=? AND Nombre_Documento=?"_s,
                                    {datos.numeroControl.toLongLong(), datos.documentoOrigen}))
            return false;
    }
    const quint8 conExistencias = tipo == u"pedido"_s ? 0 : datos.actualizarInventario;
    if (!Existencias(datos, QString(), conExistencias))
        return false;
    if (cobrado && !Empresa(*cobrado, total - cobrado->importePagado))
        return false;
    if (cobrado && !FormaPagoAntes(*cobrado, resultado))
        return false;
    mover(2);

    clsObtenerFolios folios(m_conexion);
    control = controlPropio ? folios.ControlDelDocumento() : datos.numeroControl;
    if (control.isEmpty()) {
        resultado.mensaje = folios.Motivo();
        return false;
    }
    if (!datos.folioManual.isEmpty()) {
        bool libre = false;
        if (!FolioLibre(datos, datos.folioManual, libre))
            return false;
        if (!libre) {
            resultado.mensaje =
                u"El Folio:  "_s + datos.folioManual + u"  ya existe, indica otro."_s;
            return false;
        }
        folio = datos.folioManual;
    } else {
        folio = folios.FolioDelDocumento(tipo, datos.tabla);
    }
    if (folio.isEmpty())
        return false;

    SaldoInicial saldo;
    if (cobrado == &datos)
        saldo = {datos.importePagado, total - datos.importePagado, QString()};
    else if (tipo == u"credito"_s || tipo == u"saldofavor"_s)
        saldo = {0, total, QString()};
    if (!Encabezado(datos, resumen, folio, control, interes, saldo))
        return false;
    mover(3);
    if (tipo == u"factura"_s && conOrigen && !MarcarFacturado(datos, folio))
        return false;
    if ((tipo == u"factura"_s || tipo == u"venta"_s) && datos.documentoOrigen == u"pedido"_s
        && datos.pedidoPendiente && !PedidoPendiente(datos, interes, resultado))
        return false;
    mover(4);
    if (!LineasNuevas(datos, folio, capturas))
        return false;
    if (conNota) {
        const QString folioNota = folios.FolioDelDocumento(nota.tipo, nota.tabla);
        if (folioNota.isEmpty())
            return false;
        const SaldoInicial saldoNota{nota.importePagado, total - nota.importePagado,
                                     EstadoDocumento::Facturado(folio)};
        // The stock moved once, under the invoice; the note carries the applied quantities.
        if (!Encabezado(nota, resumen, folioNota, control, interes, saldoNota)
            || !m_conexion.Ejecutar(u"UPDATE documentodescripcion SET Actualizados=0, "
                                    "Verificados=0 WHERE Folio=? AND Documento='factura'"_s,
                                    {folio})
            || !LineasNuevas(nota, folioNota, capturas))
            return false;
        return AsentarPago(nota, control, resultado);
    }
    return !cobrado || AsentarPago(datos, control, resultado);
}

bool GuardarDocumento::Modificado(DatosGuardado& datos, const ResumenDocumento& resumen,
                                  const QDate& interes, const std::function<void(int)>& mover,
                                  ResultadoGuardado& resultado, QString& folio, QString& control)
{
    // Locked until the commit, so a cancellation on another station waits for this save and
    // this save sees one that came first.
    auto rs = m_conexion.Consultar(
        u"SELECT Control_Documento, Folio_Documento, AlmacenDe_documento, "
        "COALESCE(Estado_Documento,'') FROM `%1` WHERE No_Documento=? FOR UPDATE"_s.arg(
            datos.tabla),
        {datos.noDocumento.toLongLong()});
    if (!rs || !rs->Siguiente()) {
        if (rs && !m_conexion.Condenada())
            resultado.mensaje = u"El documento ya no existe; no se guardó."_s;
        return false;
    }
    control = rs->Valor(0).toString();
    folio = rs->Valor(1).toString();
    const QString almacen = rs->Valor(2).toString();
    const bool cancelado = EstadoDocumento::EsCancelado(rs->Valor(3).toString());
    rs.reset();
    if (cancelado) {
        resultado.mensaje = textoCancelado;
        return false;
    }
    // A warehouse document takes back and applies again on the warehouse it was saved with,
    // whatever the box shows now.
    if (EsAlmacen(datos.tipo) && !almacen.isEmpty()) {
        const Escalar clave = m_conexion.ConsultarEscalar(
            u"SELECT Dato FROM dato WHERE Dato LIKE 'Almacen%' AND Valor=? "
            "ORDER BY Dato LIMIT 1"_s,
            {almacen});
        if (clave.estado == Escalar::Estado::Fallo)
            return false;
        if (clave.Leido()) {
            datos.almacen = clave.valor.toString().mid(7);
            datos.almacenNombre = almacen;
        }
    }
    mover(2);

    if (!datos.folioManual.isEmpty() && datos.folioManual != folio) {
        bool libre = false;
        if (!FolioLibre(datos, datos.folioManual, libre))
            return false;
        if (!libre) {
            resultado.mensaje =
                u"El Folio:  "_s + datos.folioManual + u"  ya existe, indica otro."_s;
            return false;
        }
        // The lines and their serial and customs numbers follow the document to its new folio.
        const QVariantList valores{datos.folioManual, folio, datos.tipo};
        if (!m_conexion.Ejecutar(u"UPDATE documentodescripcion SET Folio=? WHERE Folio=? "
                                 "AND Documento=?"_s,
                                 valores))
            return false;
        for (const QString& tabla : {u"serie"_s, u"pedimento"_s})
            for (const QString& lado : {u"Entrada"_s, u"Salida"_s})
                if (!m_conexion.Ejecutar(u"UPDATE %1 SET Folio_%2=? WHERE Folio_%2=? "
                                         "AND Documento_%2=?"_s.arg(tabla, lado),
                                         valores))
                    return false;
        folio = datos.folioManual;
    }
    if (!Encabezado(datos, resumen, folio, control, interes, SaldoInicial{}))
        return false;
    mover(3);
    if (datos.modificado != 1)
        return true;
    const bool sinExistencias = datos.tipo == u"cotizacion"_s || datos.tipo == u"factura"_s;
    return Lineas(datos, folio, sinExistencias ? 0 : datos.actualizarInventario);
}

bool GuardarDocumento::RevisaSaldoAFavor(const DatosGuardado& datos)
{
    if (datos.noDocumento.isEmpty())
        return !datos.documentoOrigen.isEmpty()
            && (datos.tipo == u"devolucion"_s || datos.tipo == u"rechazo"_s);
    return datos.tipo == u"venta"_s || datos.tipo == u"compra"_s;
}

QString GuardarDocumento::TipoNotaSaldo(const QString& tipo)
{
    return tipo == u"compra"_s || tipo == u"rechazo"_s ? u"saldofavor"_s : u"credito"_s;
}

std::optional<double> GuardarDocumento::SaldoAFavorPrevisto(const DatosGuardado& datos)
{
    if (!RevisaSaldoAFavor(datos) || !EsTabla(datos.tabla))
        return 0.0;
    const std::optional<ResumenDocumento> resumen =
        ImpuestosDocumento(m_conexion).CalcularTotalesDocumento(datos.impuestos);
    if (!resumen)
        return std::nullopt;
    const double total = resumen->Totales.Total;
    if (datos.noDocumento.isEmpty())
        return total;
    auto rs = m_conexion.Consultar(
        u"SELECT COALESCE(Abonado_Documento,0), COALESCE(Devolucion_Documento,0), "
        "COALESCE(Interes_Documento,0), COALESCE(Credito_Documento,0) FROM `%1` "
        "WHERE No_Documento=?"_s.arg(datos.tabla),
        {datos.noDocumento.toLongLong()});
    if (!rs || !rs->Siguiente())
        return std::nullopt;
    return -(total - rs->Valor(0).toDouble() - rs->Valor(1).toDouble() + rs->Valor(2).toDouble()
             + rs->Valor(3).toDouble());
}

bool GuardarDocumento::SaldoAFavor(const DatosGuardado& datos, const QString& folio,
                                   const QString& control)
{
    const bool devolucion = datos.tipo == u"devolucion"_s || datos.tipo == u"rechazo"_s;
    auto rs =
        m_conexion.Consultar(u"SELECT COALESCE(Total_Documento,0), COALESCE(Abonado_Documento,0), "
                             "COALESCE(Devolucion_Documento,0), COALESCE(Interes_Documento,0), "
                             "COALESCE(Credito_Documento,0) FROM `%1` WHERE Control_Documento=? "
                             "AND Nombre_Documento=? AND Folio_Documento=?"_s.arg(datos.tabla),
                             {control.toLongLong(), datos.tipo, folio});
    if (!rs || !rs->Siguiente())
        return false;
    const double diferencia = devolucion
        ? rs->Valor(0).toDouble()
        : -(rs->Valor(0).toDouble() - rs->Valor(1).toDouble() - rs->Valor(2).toDouble()
            + rs->Valor(3).toDouble() + rs->Valor(4).toDouble());
    rs.reset();
    if (diferencia <= 0)
        return devolucion
            || m_conexion.Ejecutar(u"UPDATE `%1` SET Saldo_Documento=? WHERE Control_Documento=? "
                                   "AND Nombre_Documento=?"_s.arg(datos.tabla),
                                   {-diferencia, control.toLongLong(), datos.tipo});
    if (datos.crearNotaSaldo) {
        const QString tipoNota = TipoNotaSaldo(datos.tipo);
        const QString folioNota =
            clsObtenerFolios(m_conexion).FolioDelDocumento(tipoNota, u"documento"_s);
        if (folioNota.isEmpty())
            return false;
        const QDateTime ahora = QDateTime::currentDateTime();
        const DatosGuardado& d = datos;
        if (!m_conexion.Ejecutar(
                u"INSERT INTO documento (Control_Documento, Folio_Documento, Nombre_Documento, "
                "Fecha_Documento, Fecha_Interes, No_cliente, NombreCliente, Condicion_Pago, "
                "Tipo_Moneda, Desglosar_Precio, Tipo_Cambio, Descuento_Dinero, "
                "Vendedor_documento, Ruta_Cliente, Domicilio_Entrega, Telefono_entrega, "
                "Ciudad_Entrega, Estado_Entrega, Pais_Entrega, CP_Entrega, AlmacenDe_documento, "
                "AlmacenPara_documento, Usuario_Documento, Computadora_Documento, "
                "Estado_Documento, Subtotal_Documento, Total_Documento, Saldo_Documento) VALUES "
                "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'',?,?,?)"_s,
                {control.toLongLong(),
                 folioNota,
                 tipoNota,
                 ahora.toString(u"yyyy/MM/dd HH:mm:ss"_s),
                 ahora.toString(u"yyyy/MM/dd"_s),
                 d.noCliente,
                 d.nombreCliente,
                 d.condicion,
                 d.moneda,
                 d.desglosar,
                 d.tipoCambio,
                 d.descuentoDinero,
                 d.vendedor,
                 d.ruta,
                 d.domicilio,
                 d.telefono,
                 d.ciudad,
                 d.estado,
                 d.pais,
                 d.cp,
                 d.almacenNombre,
                 d.almacenNombre,
                 d.usuario,
                 d.computadora,
                 diferencia,
                 diferencia,
                 diferencia}))
            return false;
    }
    return devolucion
        || m_conexion.Ejecutar(
            u"UPDATE `%1` SET Saldo_Documento=0, "
            "Credito_Documento=COALESCE(Credito_Documento,0)+? "
            "WHERE Control_Documento=? AND Nombre_Documento=?"_s.arg(datos.tabla),
            {diferencia, control.toLongLong(), datos.tipo});
}

bool GuardarDocumento::PedidoPendiente(const DatosGuardado& datos, const QDate& interes,
                                       ResultadoGuardado& resultado)
{
    // Each order line less what this sale delivers; the amounts follow the new quantity.
    const QString resto =
        u"IF(w.Codigo IS NULL, o.Cantidad, o.Cantidad-w.Entregado+COALESCE(o.Verificador,0))"_s;
    const QString proporcion = u"IF(o.Cantidad=0, 1, (%1)/o.Cantidad)"_s.arg(resto);
    const QString origen =
        u" FROM documentodescripcion o LEFT JOIN (SELECT Codigo, SUM(Cantidad) AS Entregado "
        "FROM documentoaux WHERE FolioTabla=? GROUP BY Codigo) w ON w.Codigo=o.Codigo "
        "WHERE o.Documento='pedido' AND o.Folio=? AND (%1)>0"_s.arg(resto);
    const QVariantList claves{datos.folioTabla.toLongLong(), datos.folioOrigen};
    const Escalar quedan = m_conexion.ConsultarEscalar(u"SELECT COUNT(*)"_s + origen, claves);
    if (!quedan.Leido())
        return false;
    // Nothing left on order: no empty order is left pending.
    if (quedan.valor.toLongLong() == 0)
        return true;

    clsObtenerFolios folios(m_conexion);
    DatosGuardado pedido = datos;
    pedido.tipo = u"pedido"_s;
    pedido.tabla = u"documento"_s;
    pedido.observaciones.clear();
    // From the counter, so no later document is handed the same number.
    const QString control = folios.ControlDelDocumento();
    if (control.isEmpty()) {
        resultado.mensaje = folios.Motivo();
        return false;
    }
    const QString folio = folios.FolioDelDocumento(pedido.tipo, pedido.tabla);
    if (folio.isEmpty())
        return false;
    QVariantList valores{folio};
    valores.append(claves);
    return m_conexion.Ejecutar(
               u"INSERT INTO documentodescripcion (Folio,Documento,Codigo,Descripcion,Cantidad,"
               "Precio,Descuento,Importe,Descuentos,Ieps,Iva,Total,FechaEntrega,Actualizados,"
               "Verificados,Costo,Verificador) SELECT ?,'pedido',o.Codigo,o.Descripcion,%1,"
               "o.Precio,o.Descuento,(%1)*o.Precio,o.Descuentos*%2,o.Ieps*%2,o.Iva*%2,"
               "o.Total*%2,o.FechaEntrega,o.Actualizados,o.Verificados,o.Costo,"
               "IF(w.Codigo IS NULL, o.Verificador, 0)"_s.arg(resto, proporcion)
                   + origen + u" ORDER BY o.Numero"_s,
               valores)
        && Encabezado(pedido, ResumenDocumento{}, folio, control, interes, SaldoInicial{});
}

bool GuardarDocumento::MarcarOrigen(const DatosGuardado& datos)
{
    // An invoice marks its source as invoiced later; a closed source keeps its state.
    if (datos.tipo == u"factura"_s)
        return true;
    return m_conexion.Ejecutar(
        u"UPDATE `%1` SET Estado_Documento=? WHERE Folio_Documento=? AND Nombre_Documento=? "
        "AND COALESCE(Estado_Documento,'') NOT IN ('Cancelado','Pagado')"_s.arg(datos.tablaOrigen),
        {datos.tipo, datos.folioOrigen, datos.documentoOrigen});
}

bool GuardarDocumento::BloquearOrigen(const DatosGuardado& datos)
{
    // The notes an invoice marks once it has its folio, locked before anything else.
    if (datos.tablaFoliosFactura.isEmpty())
        return bool(m_conexion.Consultar(
            u"SELECT No_Documento FROM `%1` WHERE Folio_Documento=? AND Nombre_Documento=? "
            "FOR UPDATE"_s.arg(datos.tablaOrigen),
            {datos.folioOrigen, datos.documentoOrigen}));
    return bool(
        m_conexion.Consultar(u"SELECT No_Documento FROM `%1` WHERE Nombre_Documento=? "
                             "AND Folio_Documento IN (SELECT Folio FROM `%2`) FOR UPDATE"_s.arg(
                                 datos.tablaOrigen, datos.tablaFoliosFactura),
                             {datos.documentoOrigen}));
}

bool GuardarDocumento::MarcarFacturado(const DatosGuardado& datos, const QString& folio)
{
    const QString estado = EstadoDocumento::Facturado(folio);
    if (datos.tablaFoliosFactura.isEmpty())
        return m_conexion.Ejecutar(
            u"UPDATE `%1` SET Estado_Documento=? WHERE Folio_Documento=? AND Nombre_Documento=? "
            "AND COALESCE(Estado_Documento,'')<>'Cancelado'"_s.arg(datos.tablaOrigen),
            {estado, datos.folioOrigen, datos.documentoOrigen});
    return m_conexion.Ejecutar(u"UPDATE `%1` SET Estado_Documento=? WHERE Nombre_Documento=? "
                               "AND COALESCE(Estado_Documento,'')<>'Cancelado' "
                               "AND Folio_Documento IN (SELECT Folio FROM `%2`)"_s.arg(
                                   datos.tablaOrigen, datos.tablaFoliosFactura),
                               {estado, datos.documentoOrigen});
}

bool GuardarDocumento::Encabezado(const DatosGuardado& d, const ResumenDocumento& resumen,
                                  const QString& folio, const QString& control,
                                  const QDate& interes, const SaldoInicial& saldo)
{
    const TotalesDocumento& t = resumen.Totales;
    const QString fecha = d.fecha.toString(u"yyyy/MM/dd"_s) + d.hora;
    if (!d.noDocumento.isEmpty())
        return m_conexion.Ejecutar(
            u"UPDATE `%1` SET Condicion_Pago=?, Folio_Documento=?, Fecha_Documento=?, "
            "Tipo_Moneda=?, Desglosar_Precio=?, Tipo_Cambio=?, Descuento_Dinero=?, "
            "Vendedor_documento=?, Ruta_Cliente=?, Domicilio_Entrega=?, Ciudad_Entrega=?, "
            "Estado_Entrega=?, Pais_Entrega=?, CP_Entrega=?, AlmacenDe_documento=?, "
            "AlmacenPara_documento=?, Usuario_Documento=?, Computadora_Documento=?, "
            "Subtotal_Documento=?, Descuento_Documento=?, Ieps_Documento=?, Iva_Documento=?, "
            "Total_Documento=?, Puntos_Documento=0, Desglose_iva=?, Desglose_ieps=?, "
            "Observaciones_Documento=?, FormaPago=?, NumeroCuenta=? WHERE No_Documento=?"_s.arg(
                d.tabla),
            {d.condicion,
             folio,
             fecha,
             d.moneda,
             d.desglosar,
             d.tipoCambio,
             d.descuentoDinero,
             d.vendedor,
             d.ruta,
             d.domicilio,
             d.ciudad,
             d.estado,
             d.pais,
             d.cp,
             d.almacenNombre,
             d.almacenNombre,
             d.usuario,
             d.computadora,
             t.Subtotal,
             t.Descuento,
             t.Ieps,
             t.Iva,
             t.Total,
             resumen.Desglose.DesgloseIva,
             resumen.Desglose.DesgloseIeps,
             d.observaciones,
             d.formaPago,
             d.numeroCuenta,
             d.noDocumento.toLongLong()});
    return m_conexion.Ejecutar(
        u"INSERT INTO `%1` (Control_Documento, Folio_Documento, Nombre_Documento, "
        "Fecha_Documento, Fecha_Interes, No_cliente, NombreCliente, Condicion_Pago, Tipo_Moneda, "
        "Desglosar_Precio, Tipo_Cambio, Descuento_Dinero, Vendedor_documento, Ruta_Cliente, "
        "Domicilio_Entrega, Telefono_entrega, Ciudad_Entrega, Estado_Entrega, Pais_Entrega, "
        "CP_Entrega, AlmacenDe_documento, AlmacenPara_documento, Usuario_Documento, "
        "Computadora_Documento, Estado_Documento, Subtotal_Documento, Descuento_Documento, "
        "Interes_Documento, Ieps_Documento, Iva_Documento, Total_Documento, Puntos_Documento, "
        "Desglose_iva, Desglose_ieps, Observaciones_Documento, FormaPago, NumeroCuenta, "
        "Abonado_Documento, Saldo_Documento) VALUES "
        "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,0,?,?,?,?,?,?,?)"_s.arg(
            d.tabla),
        {control.toLongLong(),
         folio,
         d.tipo,
         fecha,
         interes.toString(u"yyyy/MM/dd"_s),
         d.noCliente,
         d.nombreCliente,
         d.condicion,
         d.moneda,
         d.desglosar,
         d.tipoCambio,
         d.descuentoDinero,
         d.vendedor,
         d.ruta,
         d.domicilio,
         d.telefono,
         d.ciudad,
         d.estado,
         d.pais,
         d.cp,
         d.almacenNombre,
         d.almacenNombre,
         d.usuario,
         d.computadora,
         saldo.estado,
         t.Subtotal,
         t.Descuento,
         t.Ieps,
         t.Iva,
         t.Total,
         resumen.Desglose.DesgloseIva,
         resumen.Desglose.DesgloseIeps,
         d.observaciones,
         d.formaPago,
         d.numeroCuenta,
         saldo.abonado,
         saldo.saldo});
}

bool GuardarDocumento::Lineas(const DatosGuardado& datos, const QString& folio,
                              quint8 conExistencias)
{
    modDocumentoProductos productos(m_conexion, datos.existencias, modModulo::DecMoneda);
    return productos.AplicarLineasDocumento(
        folio, datos.tipo, conExistencias, datos.preciosConImpuestos, datos.folioTabla,
        EsAlmacen(datos.tipo) ? datos.almacen : QString(), datos.regIeps);
}

bool GuardarDocumento::Existencias(const DatosGuardado& datos, const QString& folio,
                                   quint8 conExistencias)
{
    modDocumentoProductos productos(m_conexion, datos.existencias, modModulo::DecMoneda);
    return productos.AplicarExistencias(
        folio, datos.tipo, conExistencias, datos.preciosConImpuestos, datos.folioTabla,
        EsAlmacen(datos.tipo) ? datos.almacen : QString(), datos.regIeps);
}

bool GuardarDocumento::LineasNuevas(const DatosGuardado& datos, const QString& folio, bool capturas)
{
    modDocumentoProductos productos(m_conexion, datos.existencias, modModulo::DecMoneda);
    return productos.GuardarLineasDocumento(folio, datos.tipo, datos.folioTabla, true, capturas);
}

bool GuardarDocumento::Empresa(const DatosGuardado& datos, double saldoNuevo)
{
    if (!EsTabla(datos.tabla))
        return false;
    // The used credit is the sum of the open balances of the party's documents of this type
    // (an order or a credit note sharing the table carries no debt), this one's included. A
    // single-table UPDATE reads the headers without locking them.
    const QString usado = u"(SELECT COALESCE(SUM(Saldo_Documento),0) FROM `%1` WHERE No_cliente=? "
                          "AND Nombre_Documento=? AND Saldo_Documento>0 "
                          "AND COALESCE(Estado_Documento,'')<>'Cancelado')+?"_s.arg(datos.tabla);
    const QString ahora = QDateTime::currentDateTime().toString(u"yyyy/MM/dd HH:mm:ss"_s);
    const QVariantList valores{datos.noCliente, datos.tipo, saldoNuevo > 0 ? saldoNuevo : 0.0,
                               ahora, datos.noCliente};
    return datos.tablaEmpresa == u"proveedor"_s
        ? m_conexion.Ejecutar(u"UPDATE proveedor SET Ejercido_proveedor=%1, "
                              "Ult_compra_proveedor=? WHERE Codigo_proveedor=?"_s.arg(usado),
                              valores)
        : m_conexion.Ejecutar(u"UPDATE cliente SET Ejercido=%1, Ult_compra=? "
                              "WHERE Codigo_cliente=?"_s.arg(usado),
                              valores);
}

bool GuardarDocumento::FormaPagoAntes(const DatosGuardado& datos, ResultadoGuardado& resultado)
{
    if (!datos.pago)
        return true;
    // A purchase's payment row names the cash-box period the tender's writes charge; a sale's
    // cheque names the collection folio, taken later with the other numbers.
    const bool bien = datos.tipo == u"compra"_s
        ? AplicarFormaPago(m_conexion, *datos.pago, QString(), &resultado.formaPago)
        : PrepararFormaPago(m_conexion, *datos.pago, &resultado.formaPago);
    if (!bien)
        resultado.mensaje = resultado.formaPago.error;
    return bien;
}

bool GuardarDocumento::AsentarPago(const DatosGuardado& datos, const QString& control,
                                   ResultadoGuardado& resultado)
{
    const double importe = datos.importePagado;
    clsObtenerFolios folios(m_conexion);
    const QString fecha =
        datos.fecha.toString(u"yyyy/MM/dd"_s) + QTime::currentTime().toString(u" HH:mm:ss"_s);
    if (datos.tipo == u"compra"_s) {
        if (importe <= 0)
            return true;
        FilaPago fila;
        if (!LlenarPago(fila, folios.FolioDelPago(), datos, fecha, control))
            return false;
        fila.descripcion = u"PAGO DE COMPRA A PROVEEDORES"_s;
        fila.tipo = 0;
        const QString& corte = resultado.formaPago.idCorteCaja;
        fila.idCorteCaja = corte.isEmpty() ? u"0"_s : corte;
        return InsertarPago(m_conexion, fila);
    }
    QString folioCobro;
    if (importe > 0) {
        FilaCobro fila;
        if (!LlenarPago(fila, folios.FolioDelCobro(), datos, fecha, control)
            || !InsertarCobro(m_conexion, fila))
            return false;
        folioCobro = fila.folio;
    }
    if (datos.pago && !GuardarChequeCobro(m_conexion, *datos.pago, folioCobro)) {
        resultado.mensaje = resultado.formaPago.error;
        return false;
    }
    return true;
}

bool GuardarDocumento::SaldoSinEmpresa(const DatosGuardado& datos, double total,
                                       ResultadoGuardado& resultado)
{
    const QString& tipo = datos.tipo;
    const bool origenPagado = datos.documentoOrigen == u"venta"_s
        || datos.documentoOrigen == u"factura"_s || datos.documentoOrigen == u"compra"_s;
    const bool conSaldo =
        (EsPagoInmediato(tipo) && !origenPagado) || tipo == u"credito"_s || tipo == u"saldofavor"_s;
    const double saldo = total - datos.importePagado;
    // Paid in full, the walk-in sale needs no party; a balance must belong to someone.
    if (!conSaldo || saldo < 0.005)
        return true;
    const bool proveedor = datos.tablaEmpresa == u"proveedor"_s;
    bool valida = false;
    if (!datos.noCliente.trimmed().isEmpty()) {
        const Escalar existe = m_conexion.ConsultarEscalar(
            proveedor ? u"SELECT COUNT(*) FROM proveedor WHERE Codigo_proveedor=?"_s
                      : u"SELECT COUNT(*) FROM cliente WHERE Codigo_cliente=?"_s,
            {datos.noCliente});
        if (!existe.Leido())
            return false;
        valida = existe.valor.toLongLong() > 0;
    }
    if (valida)
        return true;
    const QString empresa = proveedor ? u"proveedor"_s : u"cliente"_s;
    resultado.mensaje = u"Este documento deja un saldo de $ "_s + NumeroPlano(saldo)
        + u" y no tiene un "_s + empresa + u" válido: elige el "_s + empresa
        + u" o págalo completo. No se guardó nada."_s;
    return false;
}

bool GuardarDocumento::DescartarConjunto(const DatosGuardado& datos, bool capturas)
{
    // The working set goes with the save, or the save goes with it: a set left behind is
    // offered again as an interrupted document and would be saved twice. Set 0 holds the rows
    // of no set, of every station.
    if (datos.folioTabla.isEmpty() || datos.folioTabla == u"0"_s)
        return true;
    return ConjuntoLineas(m_conexion).Descartar(datos.folioTabla, capturas);
}

std::optional<QString> GuardarDocumento::ValorQueNoCabe(const DatosGuardado& datos)
{
    if (!EsTabla(datos.tabla))
        return QString();
    if (!m_conexion.Abierta() || m_conexion.Perdida())
        m_conexion.Reabrir();
    struct Campo
    {
        const char16_t* nombre;
        const char16_t* columna;
        const QString* valor;
    };
    const Campo campos[] = {
        {u"Folio", u"Folio_Documento", &datos.folioManual},
        {u"Código", u"No_cliente", &datos.noCliente},
        {u"Nombre", u"NombreCliente", &datos.nombreCliente},
        {u"Teléfono", u"Telefono_entrega", &datos.telefono},
        {u"Condición de pago", u"Condicion_Pago", &datos.condicion},
        {u"Moneda", u"Tipo_Moneda", &datos.moneda},
        {u"Vendedor", u"Vendedor_documento", &datos.vendedor},
        {u"Ruta", u"Ruta_Cliente", &datos.ruta},
        {u"Domicilio de entrega", u"Domicilio_Entrega", &datos.domicilio},
        {u"Código postal", u"CP_Entrega", &datos.cp},
        {u"Ciudad", u"Ciudad_Entrega", &datos.ciudad},
        {u"Estado", u"Estado_Entrega", &datos.estado},
        {u"País", u"Pais_Entrega", &datos.pais},
        {u"Almacén", u"AlmacenDe_documento", &datos.almacenNombre},
        {u"Observaciones", u"Observaciones_Documento", &datos.observaciones},
        {u"Forma de pago", u"FormaPago", &datos.formaPago},
        {u"Número de cuenta", u"NumeroCuenta", &datos.numeroCuenta},
    };
    for (const Campo& campo : campos)
        if (!TextoAlmacenable(*campo.valor))
            return TextoNoAlmacenable(QString::fromUtf16(campo.nombre));

    const std::optional<QHash<QString, qint64>> largos = LargosDeColumnas(m_conexion, datos.tabla);
    if (!largos)
        return std::nullopt;
    for (const Campo& campo : campos) {
        const qint64 largo = largos->value(QString::fromUtf16(campo.columna).toLower(), -1);
        if (largo >= 0 && campo.valor->size() > largo)
            return TextoMuyLargo(QString::fromUtf16(campo.nombre), int(largo),
                                 int(campo.valor->size()));
    }
    return QString();
}

GuardarDocumento::Comprobado GuardarDocumento::Comprobar(const DatosGuardado& datos,
                                                         const ResultadoGuardado& resultado)
{
    if (!EsTabla(datos.tabla))
        return Comprobado::SinRespuesta;
    if (!m_conexion.Abierta() || m_conexion.Perdida())
        m_conexion.Reabrir();
    // A document without a set of its own is told by its header alone.
    if (!datos.folioTabla.isEmpty() && datos.folioTabla != u"0"_s) {
        const Escalar lineas =
            m_conexion.ConsultarEscalar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=?"_s,
                                        {datos.folioTabla.toLongLong()});
        if (!lineas.Leido())
            return Comprobado::SinRespuesta;
        if (lineas.valor.toLongLong() == 0)
            return Comprobado::Guardado;
    }
    // The numbers a rolled-back save took may be another station's by now: the header is the
    // one this station wrote at that moment.
    const QString fecha = datos.fecha.toString(u"yyyy/MM/dd"_s) + datos.hora;
    const Escalar encabezado = datos.noDocumento.isEmpty()
        ? m_conexion.ConsultarEscalar(
            u"SELECT COUNT(*) FROM `%1` WHERE Control_Documento=? AND Folio_Documento=? "
            "AND Nombre_Documento=? AND Computadora_Documento=? AND Fecha_Documento=?"_s.arg(
                datos.tabla),
            {resultado.control.toLongLong(), resultado.folio, datos.tipo, datos.computadora, fecha})
        : m_conexion.ConsultarEscalar(
            u"SELECT COUNT(*) FROM `%1` WHERE No_Documento=? AND Fecha_Documento=? "
            "AND Computadora_Documento=?"_s.arg(datos.tabla),
            {datos.noDocumento.toLongLong(), fecha, datos.computadora});
    if (!encabezado.Leido())
        return Comprobado::SinRespuesta;
    return encabezado.valor.toLongLong() > 0 ? Comprobado::Guardado : Comprobado::NoGuardado;
}
