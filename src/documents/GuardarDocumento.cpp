#include "documents/GuardarDocumento.h"

#include <algorithm>

#include <QVariantList>

#include "core/db/Conexion.h"
#include "core/folios/ListasFactura.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/modModulo.h"
#include "documents/ConjuntoLineas.h"
#include "documents/EstadoDocumento.h"
#include "documents/TiposDocumento.h"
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

const QString textoSinLineas =
    u"No hay Articulos en el documento: ya se guardó o se descartó desde otra ventana. No se "
    "guardó nada."_s;

/// What the save does for the document's type; an unknown type gets the plain cases.
CasosGuardado CasosDe(const Documento& d)
{
    const TipoDocumento* tipo = d.Tipo();
    return tipo ? tipo->guardado : CasosGuardado{};
}

/// An invoice made from the notes picked into the station's list.
bool ConLista(const Documento& d)
{
    return !d.origen.DocumentoOrigen.isEmpty() && CasosDe(d).facturaOrigen
        && !d.origen.TablaFoliosFactura.isEmpty();
}

} // namespace

EstacionGuardado EstacionGuardado::Actual()
{
    EstacionGuardado estacion;
    if (modModulo::UsuarioActual) {
        estacion.usuario = modModulo::UsuarioActual->Usuario;
        estacion.existencias = modModulo::UsuarioActual->Existencias;
    }
    estacion.computadora = modModulo::NombreEquipo();
    estacion.cajaEstacion = modModulo::Estacion.CajaEstacion;
    return estacion;
}

QDate FechaDeInteres(const QDate& fecha, std::optional<int> dias, int posponer)
{
    return fecha.addDays(dias.value_or(1)).addDays(posponer);
}

GuardarDocumento::GuardarDocumento(Conexion& conexion)
    : m_conexion(conexion)
{ }

ResultadoGuardado GuardarDocumento::Guardar(const Documento& documento,
                                            const RespuestasGuardado& respuestas,
                                            const Avance& avance)
{
    ResultadoGuardado resultado;
    if (!EsTablaEncabezado(documento.Tabla())) {
        resultado.mensaje = u"No se pudo guardar el documento: tabla desconocida."_s;
        return resultado;
    }
    const bool conOrigen = documento.Nuevo() && !documento.origen.DocumentoOrigen.isEmpty();
    if (conOrigen && !EsTablaEncabezado(documento.origen.TablaOrigen)) {
        resultado.mensaje = u"No se pudo guardar el documento: tabla de origen desconocida."_s;
        return resultado;
    }
    // The list's name goes into statements: only the station's own lists are accepted.
    const bool conLista = documento.Nuevo() && ConLista(documento);
    if (conLista
        && !EsListaFacturaDeEstacion(documento.origen.TablaFoliosFactura,
                                     respuestas.estacion.computadora)) {
        resultado.mensaje = u"No se pudo guardar el documento: lista de notas desconocida."_s;
        return resultado;
    }
    if (const std::optional<QString> noCabe = ValorQueNoCabe(documento);
        !noCabe || !noCabe->isEmpty()) {
        resultado.mensaje = noCabe
            ? *noCabe
            : u"No se pudo guardar el documento: "_s + m_conexion.UltimoError().Mensaje;
        return resultado;
    }
    const auto mover = [&](int valor) {
        if (avance)
            avance(valor, pasos, QString());
    };
    QString motivo;
    const ResultadoTransaccion hecho = EjecutarEnTransaccion(m_conexion, [&] {
        // A retry starts from nothing: no number or message of an earlier attempt is kept.
        resultado = ResultadoGuardado();
        Corrida corrida(documento, respuestas, resultado, mover);
        const bool bien = Trabajo(corrida);
        motivo = resultado.mensaje;
        return bien;
    });
    resultado.estado = hecho.estado;
    // DDL commits by itself, so the list goes only once the invoice is in.
    if (hecho && conLista)
        m_conexion.Ejecutar(
            u"DROP TABLE IF EXISTS `%1`"_s.arg(documento.origen.TablaFoliosFactura));
    if (hecho.Desconocida())
        resultado.mensaje = textoDesconocido;
    else if (!hecho)
        resultado.mensaje = !motivo.isEmpty() ? motivo
            : hecho.error.EsServidorPerdido()
            ? textoSinConexion
            : u"No se pudo guardar el documento: "_s + hecho.error.Mensaje;
    return resultado;
}

// Every unit of work that writes a document takes its row locks in one order, so that two
// stations wait for each other instead of deadlocking: the saved document's own header and its
// sources', then the products by key, then the party, then the cash box, and the numbers last.
// What needs no lock is read first without one. Only what needs a number is written after one
// is taken, since every other station saving waits for that row until the commit.
bool GuardarDocumento::Trabajo(Corrida& c)
{
    const Documento& d = c.documento;
    // Pricing the lines reads the products without locking them.
    std::optional<ResumenDocumento> resumen =
        ImpuestosDocumento(m_conexion).CalcularTotalesDocumento(d.Impuestos());
    if (!resumen)
        return false;
    c.resumen = *resumen;
    // The total stored is the one the payment is applied against.
    c.respuestas.importePagado =
        std::min(c.respuestas.importePagado, std::max(c.resumen.Totales.Total, 0.0));
    c.resultado.importePagado = c.respuestas.importePagado;
    if (d.Nuevo() && !SaldoSinEmpresa(c))
        return false;

    const Escalar dias = m_conexion.ConsultarEscalar(
        u"SELECT Dias FROM condpago WHERE Codigo_cond=?"_s, {d.encabezado.condicion});
    if (dias.estado == Escalar::Estado::Fallo)
        return false;
    c.interes = FechaDeInteres(d.encabezado.fecha,
                               dias.Leido() ? std::optional<int>(dias.valor.toInt()) : std::nullopt,
                               d.encabezado.PosponerVencimiento);

    // Set 0 is shared by every station: its capture rows are never known to be none.
    if (!d.ConjuntoPropio().isEmpty()) {
        const std::optional<bool> hay =
            modDocumentoProductos(m_conexion, c.respuestas.estacion.existencias,
                                  modModulo::DecMoneda)
                .TieneCapturas(d.FolioTabla);
        if (!hay)
            return false;
        c.capturas = *hay;
    }

    const bool bien = !d.Nuevo()              ? Modificado(c)
        : !d.origen.DocumentoOrigen.isEmpty() ? ConOrigen(c)
                                              : SinOrigen(c);
    if (!bien)
        return false;
    if (RevisaSaldoAFavor(d) && !SaldoAFavor(c))
        return false;
    if (!DescartarConjunto(c))
        return false;
    c.mover(5);
    c.resultado.folio = c.folio;
    c.resultado.control = c.control;
    return true;
}

bool GuardarDocumento::ConOrigen(Corrida& c)
{
    const Documento& d = c.documento;
    const CasosGuardado casos = CasosDe(d);
    // The sources first: they are documents of their own.
    if (casos.facturaOrigen ? !BloquearOrigen(d) : !MarcarOrigen(d))
        return false;
    // A credit note clears the state of its source type's documents of its number; a number
    // taken now names none.
    if (casos.limpiaOrigen && !d.origen.NumeroControl.isEmpty()
        && !m_conexion.Ejecutar(u"UPDATE documento SET Estado_Documento='' "
                                "WHERE Control_Documento=? AND Nombre_Documento=?"_s,
                                {d.origen.NumeroControl.toLongLong(), d.origen.DocumentoOrigen}))
        return false;
    // A source already paid for was collected under its own number.
    const bool cobrado = casos.pagoInmediato && !EsPagoInmediato(d.origen.DocumentoOrigen);
    if (!AsentarNuevo(c, cobrado ? &d : nullptr))
        return false;
    if (casos.facturaOrigen && !MarcarFacturado(d, c.folio))
        return false;
    if (casos.pedidoPendiente && d.origen.DocumentoOrigen == u"pedido"_s
        && d.encabezado.pedidoPendiente && !PedidoPendiente(c))
        return false;
    c.mover(4);
    if (!LineasNuevas(c, d, c.folio))
        return false;
    return !cobrado || AsentarPago(c, d);
}

bool GuardarDocumento::SinOrigen(Corrida& c)
{
    const Documento& d = c.documento;
    const CasosGuardado casos = CasosDe(d);
    if (!casos.notaAcompanante) {
        if (!AsentarNuevo(c, casos.pagoInmediato ? &d : nullptr))
            return false;
        c.mover(4);
        return LineasNuevas(c, d, c.folio) && (!casos.pagoInmediato || AsentarPago(c, d));
    }
    // The invoice carries the stock and leaves a paid sale note beside it, under one number.
    Documento nota = d;
    nota.TipoDocumento = u"venta"_s;
    nota.encabezado.folioManual.clear();
    if (!AsentarNuevo(c, &nota))
        return false;
    c.mover(4);
    if (!LineasNuevas(c, d, c.folio))
        return false;
    const QString folioNota =
        clsObtenerFolios(m_conexion).FolioDelDocumento(nota.TipoDocumento, nota.Tabla());
    if (folioNota.isEmpty())
        return false;
    const double pagado = c.respuestas.importePagado;
    const SaldoInicial saldoNota{pagado, c.resumen.Totales.Total - pagado,
                                 EstadoDocumento::Facturado(c.folio)};
    // The stock moved once, under the invoice; the note carries the applied quantities.
    return Encabezado(c, nota, c.resumen, folioNota, c.control, saldoNota)
        && m_conexion.Ejecutar(u"UPDATE documentodescripcion SET Actualizados=0, "
                               "Verificados=0 WHERE Folio=? AND Documento='factura'"_s,
                               {c.folio})
        && LineasNuevas(c, nota, folioNota) && AsentarPago(c, nota);
}

bool GuardarDocumento::AsentarNuevo(Corrida& c, const Documento* cobrado)
{
    const Documento& d = c.documento;
    const CasosGuardado casos = CasosDe(d);
    const double total = c.resumen.Totales.Total;
    const double pagado = c.respuestas.importePagado;
    if (!ConjuntoConLineas(c))
        return false;
    if (!Existencias(c, casos.existenciasNuevo ? quint8(d.encabezado.actualizarInventario) : 0))
        return false;
    if (cobrado && !Empresa(c, *cobrado, total - pagado))
        return false;
    if (cobrado && !FormaPagoAntes(c, *cobrado))
        return false;
    c.mover(2);

    // Picked notes keep their numbers; the invoice takes one of its own before anything is
    // written under it, so its payment rows name it too.
    clsObtenerFolios folios(m_conexion);
    c.control = d.origen.NumeroControl.isEmpty() || ConLista(d) ? folios.ControlDelDocumento()
                                                                : d.origen.NumeroControl;
    if (c.control.isEmpty()) {
        c.resultado.mensaje = folios.Motivo();
        return false;
    }
    if (!d.encabezado.folioManual.isEmpty()) {
        if (!FolioEscrito(c, QString()))
            return false;
    } else {
        c.folio = folios.FolioDelDocumento(d.TipoDocumento, d.Tabla());
    }
    if (c.folio.isEmpty())
        return false;

    SaldoInicial saldo;
    if (cobrado == &d)
        saldo = {pagado, total - pagado, QString()};
    else if (casos.saldoTotal)
        saldo = {0, total, QString()};
    if (!Encabezado(c, d, c.resumen, c.folio, c.control, saldo))
        return false;
    c.mover(3);
    return true;
}

bool GuardarDocumento::FolioEscrito(Corrida& c, const QString& actual)
{
    const Documento& d = c.documento;
    const QString& folio = d.encabezado.folioManual;
    c.folio = actual;
    if (folio.isEmpty() || folio == actual)
        return true;
    bool libre = false;
    if (!FolioLibre(d, folio, libre))
        return false;
    if (!libre) {
        c.resultado.mensaje = u"El Folio:  "_s + folio + u"  ya existe, indica otro."_s;
        return false;
    }
    c.folio = folio;
    return true;
}

bool GuardarDocumento::Modificado(Corrida& c)
{
    Documento& d = c.documento;
    // Locked until the commit, so a cancellation on another station waits for this save and
    // this save sees one that came first.
    auto rs = m_conexion.Consultar(
        u"SELECT Control_Documento, Folio_Documento, AlmacenDe_documento, "
        "COALESCE(Estado_Documento,'') FROM `%1` WHERE No_Documento=? FOR UPDATE"_s.arg(d.Tabla()),
        {d.NoDocumento.toLongLong()});
    if (!rs || !rs->Siguiente()) {
        if (rs && !m_conexion.Condenada())
            c.resultado.mensaje = u"El documento ya no existe; no se guardó."_s;
        return false;
    }
    c.control = rs->Valor(0).toString();
    const QString guardado = rs->Valor(1).toString();
    const QString almacen = rs->Valor(2).toString();
    const bool cancelado = EstadoDocumento::EsCancelado(rs->Valor(3).toString());
    rs.reset();
    if (cancelado) {
        c.resultado.mensaje = textoCancelado;
        return false;
    }
    if (!ConjuntoConLineas(c))
        return false;
    // A warehouse document takes back and applies again on the warehouse it was saved with,
    // whatever the box shows now.
    if (EsAlmacen(d.TipoDocumento) && !almacen.isEmpty()) {
        const Escalar clave = m_conexion.ConsultarEscalar(
            u"SELECT Dato FROM dato WHERE Dato LIKE 'Almacen%' AND Valor=? "
            "ORDER BY Dato LIMIT 1"_s,
            {almacen});
        if (clave.estado == Escalar::Estado::Fallo)
            return false;
        if (clave.Leido()) {
            d.encabezado.almacen = clave.valor.toString().mid(7);
            d.encabezado.almacenNombre = almacen;
        }
    }
    c.mover(2);

    if (!FolioEscrito(c, guardado))
        return false;
    if (c.folio != guardado) {
        // The lines and their serial and customs numbers follow the document to its new folio.
        const QVariantList valores{c.folio, guardado, d.TipoDocumento};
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
    }
    if (!Encabezado(c, d, c.resumen, c.folio, c.control, SaldoInicial{}))
        return false;
    c.mover(3);
    if (!d.DocumentoModificado)
        return true;
    return Lineas(c, c.folio,
                  CasosDe(d).existenciasModificado ? quint8(d.encabezado.actualizarInventario)
                                                   : quint8(0));
}

bool GuardarDocumento::FolioLibre(const Documento& d, const QString& folio, bool& libre)
{
    auto rs = m_conexion.Consultar(u"SELECT COUNT(*) FROM `%1` WHERE Folio_Documento=? "
                                   "AND Nombre_Documento=? AND No_Documento<>?"_s.arg(d.Tabla()),
                                   {folio, d.TipoDocumento, d.NoDocumento.toLongLong()});
    if (!rs || !rs->Siguiente())
        return false;
    libre = rs->Valor(0).toLongLong() == 0;
    return true;
}

bool GuardarDocumento::Lineas(const Corrida& c, const QString& folio, quint8 conExistencias)
{
    const Documento& d = c.documento;
    modDocumentoProductos productos(m_conexion, c.respuestas.estacion.existencias,
                                    modModulo::DecMoneda);
    return productos.AplicarLineasDocumento(
        folio, d.TipoDocumento, conExistencias, d.encabezado.desglose == 0, d.FolioTabla,
        EsAlmacen(d.TipoDocumento) ? d.encabezado.almacen : QString(), d.encabezado.RegIepsEmpresa);
}

bool GuardarDocumento::Existencias(const Corrida& c, quint8 conExistencias)
{
    const Documento& d = c.documento;
    modDocumentoProductos productos(m_conexion, c.respuestas.estacion.existencias,
                                    modModulo::DecMoneda);
    return productos.AplicarExistencias(
        QString(), d.TipoDocumento, conExistencias, d.encabezado.desglose == 0, d.FolioTabla,
        EsAlmacen(d.TipoDocumento) ? d.encabezado.almacen : QString(), d.encabezado.RegIepsEmpresa);
}

bool GuardarDocumento::LineasNuevas(const Corrida& c, const Documento& d, const QString& folio)
{
    modDocumentoProductos productos(m_conexion, c.respuestas.estacion.existencias,
                                    modModulo::DecMoneda);
    return productos.GuardarLineasDocumento(folio, d.TipoDocumento, d.FolioTabla, true, c.capturas);
}

bool GuardarDocumento::ConjuntoConLineas(Corrida& c)
{
    // Read again under lock: another window on the same set may have saved or dropped it
    // since the checks, and saving what is left would store a document of nothing.
    const QString conjunto = c.documento.ConjuntoPropio();
    if (conjunto.isEmpty())
        return true;
    const Escalar lineas = m_conexion.ConsultarEscalar(
        u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=? FOR UPDATE"_s,
        {conjunto.toLongLong()});
    if (!lineas.Leido())
        return false;
    if (lineas.valor.toLongLong() == 0) {
        c.resultado.mensaje = textoSinLineas;
        return false;
    }
    return true;
}

bool GuardarDocumento::DescartarConjunto(const Corrida& c)
{
    // The working set goes with the save, or the save goes with it: a set left behind is
    // offered again as an interrupted document and would be saved twice. Set 0 holds the rows
    // of no set, of every station.
    const QString conjunto = c.documento.ConjuntoPropio();
    return conjunto.isEmpty() || ConjuntoLineas(m_conexion).Descartar(conjunto, c.capturas);
}
