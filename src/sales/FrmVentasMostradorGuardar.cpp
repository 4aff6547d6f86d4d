// The counter sale's checks before saving, its save and the commands that run them: the
// window hands its sale, as a document model, to the document window's checks and save.

#include <QDate>
#include <QLineEdit>
#include <QTextEdit>
#include <QTime>

#include "core/CargarDatos.h"
#include "core/Dialogos.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/folios/clsObtenerFolios.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/salida/FrmCambio.h"
#include "documents/TotalesDocumento.h"
#include "documents/ValidarDocumento.h"
#include "sales/FrmVentasMostrador.h"
#include "sales/GuardadoVenta.h"
#include "sales/ValidacionVenta.h"

using namespace Qt::StringLiterals;

// Checks a copy of the sale, so the values set only for the checks never reach `m_estado.venta`.
// The caller must have applied an open grid edit first, because the totals come from the stored
// lines.
bool FrmVentasMostrador::ValidarVenta()
{
    // The limit and price checks read the set's lines, not the labels' texts.
    const std::optional<TotalesDocumento> totales =
        LeerTotalesDocumento(m_conexion, m_estado.FolioTabla());
    // Without totals the checks stop here, so `ValidarVentaMostrador` never judges a limit against
    // default amounts.
    if (!totales)
        return ValidadorDocumento::NoSePudo();
    DatosValidacion datos;
    datos.venta = m_estado.venta;
    datos.venta.totales = *totales;
    // A new sale with lines: the credit limit applies to it.
    datos.venta.DocumentoModificado = true;
    datos.venta.encabezado.desglose = 0;
    // With no folio object the header keeps the typed folio it already had.
    if (m_estado.Folios)
        datos.venta.encabezado.folioManual = m_estado.Folios->Manual;
    datos.maximoArticulos = m_estado.MaximoArticulos;
    datos.clientePredeterminado = m_estado.ClientePredeterminado;
    // With no current user these fields keep the defaults of `DatosValidacion`.
    if (const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get()) {
        datos.notaPendiente = usuario->NotaPendiente;
        datos.notaVencida = usuario->NotaVencida;
        datos.saldoExcedente = usuario->SaldoExcedente;
        datos.rangoPrecios = usuario->RangoPrecios;
    }
    datos.comprobarExistencias = BuscarDato(u"ComprobarExistencias"_s).value_or(QString());
    return ValidarVentaMostrador(m_conexion, datos);
}

// Applies an open grid edit once. Both `GuardarYSeguir` and `GuardarVenta` call it, and a second
// call does nothing unless another edit was opened in between.
void FrmVentasMostrador::ConfirmarEdicion()
{
    if (m_estado.EdicionPendiente != 1)
        return;
    AplicarEdicionPendiente();
    // Cleared before the refresh, so a call arriving during it would find nothing left to apply.
    m_estado.EdicionPendiente = 0;
    ActualizarDataArticulos();
}

void FrmVentasMostrador::Guardar()
{
    GuardarYSeguir(0);
}

void FrmVentasMostrador::GuardarImpr()
{
    GuardarYSeguir(1);
}

// The order matters: the open edit is applied, an unsettled earlier save is looked up, and only
// then is the sale checked and saved. `imprimir` 1 also prints the ticket, 0 does not. A return
// before `SeguirTrasGuardar` leaves the sale in the window.
void FrmVentasMostrador::GuardarYSeguir(int imprimir)
{
    // The checks count what the grid still holds in an open edit.
    ConfirmarEdicion();
    // An earlier save with no known outcome may already be stored, and saving again could store
    // the sale twice. If it was stored, this command just finishes it; if not, the normal checks
    // and save follow.
    if (m_pendiente) {
        switch (ResolverGuardadoPendiente()) {
        case Pendiente::SinRespuesta: return;
        case Pendiente::Guardado: SeguirTrasGuardar(); return;
        case Pendiente::NoGuardado: break;
        }
    }
    if (!ValidarVenta())
        return;
    if (!GuardarVenta(imprimir))
        return;
    SeguirTrasGuardar();
}

void FrmVentasMostrador::SeguirTrasGuardar()
{
    // The change is shown only for a sale that went through the tender dialog. `EstadoDialogo` is
    // set to 1 at the end of `GuardarVenta` and of `ResolverGuardadoPendiente`. This must come
    // before `NuevaVenta`, while `FormaDeVenta` still belongs to the finished sale.
    if (m_estado.FormaDeVenta != 0 && modModulo::EstadoDialogo == 1) {
        if (MostrarCambio)
            MostrarCambio();
        else
            FrmCambio::Mostrar();
    }
    NuevaVenta();
}

/// What a save whose answer was lost was sent with, and what the window showed and printed
/// after it: the change and the tender's amounts.
struct FrmVentasMostrador::GuardadoPendiente
{
    // Held here because the options dialog can change the window's form of sale, and other dialogs
    // the shared `modModulo` values, before the save is settled.
    VentaSinResolver venta;
    quint8 formaDeVenta = 0;
    QString cambio;
    std::array<double, 10> importes{};
};

// Asks again about the save kept in `m_pendiente` and, when it was stored, carries out the steps
// `GuardarVenta` skipped by returning early.
FrmVentasMostrador::Pendiente FrmVentasMostrador::ResolverGuardadoPendiente()
{
    // A copy, since `m_pendiente` is reset below while its values are still needed.
    const GuardadoPendiente pendiente = *m_pendiente;
    GuardadoVenta guardado(m_conexion);
    const VentaResuelta resuelta = guardado.Resolver(pendiente.venta);
    switch (resuelta.estado) {
    // `m_pendiente` stays set, so the next attempt to save asks again.
    case GuardarDocumento::Comprobado::SinRespuesta:
        MsgBox(pendiente.venta.resultado.mensaje, Botones::Aceptar, Icono::Critico, u"Aviso"_s);
        return Pendiente::SinRespuesta;
    case GuardarDocumento::Comprobado::NoGuardado:
        m_pendiente.reset();
        m_estado.venta.interrumpido = false;
        return Pendiente::NoGuardado;
    case GuardarDocumento::Comprobado::Guardado: break;
    }
    m_pendiente.reset();
    m_estado.venta.interrumpido = false;
    // The sale goes on as if its save had answered: drawer, ticket, change, next sale.
    m_estado.FormaDeVenta = pendiente.formaDeVenta;
    // Put back before the change is shown, as these globals may hold another dialog's values by
    // now.
    modModulo::ParametroDialogo1 = pendiente.cambio;
    modModulo::ImportesPago = pendiente.importes;
    const RespuestasGuardado& respuestas = pendiente.venta.respuestas;
    if (respuestas.pago)
        ConcluirFormaPago(*respuestas.pago, pendiente.venta.resultado.formaPago);
    // An empty number means the stored row could not be read and `resuelta.total` is still 0. The
    // total that was sent is shown then: a sale of 150 is announced as 150, not 0.
    const double total =
        resuelta.noDocumento.isEmpty() ? pendiente.venta.venta.totales.Total : resuelta.total;
    const QString texto = u"Se perdió la conexión al guardar, pero la venta sí quedó guardada "
                          "con el folio "_s
        + pendiente.venta.resultado.folio + u" por $ "_s + FormatoMoneda(total)
        + u". ¿Deseas imprimir el ticket?"_s;
    // The cashier's answer decides the printing here, not the `imprimir` of the command that found
    // the pending save. The ticket is looked up by its number, so without one nothing is printed.
    if (MsgBox(texto, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::Si) == Respuesta::Si
        && !resuelta.noDocumento.isEmpty())
        ImprimirVenta(resuelta.noDocumento);
    if (m_estado.FormaDeVenta != 0)
        modModulo::EstadoDialogo = 1;
    return Pendiente::Guardado;
}

void FrmVentasMostrador::Cancelar()
{
    if (MsgBox(u"¿Deseas cancelar este documento?"_s, Botones::SiNo, Icono::Pregunta, u"Aviso"_s,
               Respuesta::No)
        == Respuesta::Si)
        NuevaVenta();
}

// Takes the payment, saves the sale and returns true only when it is known to be stored. A
// cancelled tender, a failed read or an unsettled save returns before the payment is concluded or
// a ticket printed.
bool FrmVentasMostrador::GuardarVenta(int imprimir)
{
    ConfirmarEdicion();
    // The amounts stored are the set's, read again, never the labels' texts.
    const std::optional<TotalesDocumento> totales =
        LeerTotalesDocumento(m_conexion, m_estado.FolioTabla());
    if (!totales)
        return ValidadorDocumento::NoSePudo();
    const double total = totales->Total;
    // Reset so that a customer with no points to read does not inherit the value of an earlier
    // dialog.
    modModulo::ValorDialogo2 = 0;
    const clsPermisosUsuario* usuario = modModulo::UsuarioActual.get();
    if (!usuario || usuario->Cobro.Crear == 0)
        m_estado.FormaDeVenta = 0; // such a user never takes payment here

    // One set of answers goes to the save and, if that ends unknown, into `GuardadoPendiente`, so
    // the later look-up uses what was sent.
    RespuestasGuardado respuestas;
    respuestas.hora = QTime::currentTime().toString(u" HH:mm:ss"_s);
    respuestas.estacion = EstacionGuardado::Actual();
    const QString& codigo = m_estado.venta.encabezado.CodigoEmpresa;
    const bool dinero = m_estado.TipoDeDescuento == u"Dinero"_s;
    if (m_estado.FormaDeVenta != 0) {
        const Escalar puntos = m_conexion.ConsultarEscalar(
            u"SELECT Puntos FROM cliente WHERE Codigo_cliente=?"_s, {codigo});
        // A failed query stops the sale, while a missing value goes on with 0 points. Otherwise
        // the dialog is offered the balance plus this sale's points: 120 stored and 15 earned give
        // 135.
        if (puntos.estado == Escalar::Estado::Fallo)
            return ValidadorDocumento::NoSePudo();
        if (puntos.Leido())
            modModulo::ValorDialogo2 = puntos.valor.toDouble() + totales->Puntos;
        // The tender dialog receives its data through the `modModulo` globals and answers through
        // the same ones. `ValorDialogo` goes in as the total and comes back as the amount handed
        // over, so the answers are read right after the call.
        modModulo::EstadoDialogo = 42;
        modModulo::ParametroDialogo2 = m_estado.Folios ? m_estado.Folios->Asignado : QString();
        modModulo::ParametroDialogo3 = u"credito"_s;
        modModulo::ValorDialogo = total;
        modModulo::ParametroDialogo4 = codigo;
        const std::optional<DatosFormaPago> pago =
            PedirFormaPago ? PedirFormaPago() : FrmFormaPago::Pedir();
        if (!pago || modModulo::EstadoDialogo == 0) {
            TxtProducto->setFocus();
            return false;
        }
        const double entregado = modModulo::ValorDialogo;
        // The payment is capped at the total: for a sale of 150, 200 handed over counts as 150,
        // and 100 stays 100.
        respuestas.importePagado = entregado >= total ? total : entregado;
        respuestas.pago = pago;
        respuestas.importes = modModulo::ImportesPago;
        respuestas.puntosUsados = modModulo::ValorDialogo2;
        if (dinero)
            respuestas.descuentoPago = modModulo::ValorDialogo3;
    } else {
        // With no tender there is no change, and a value left by an earlier sale must not be kept
        // with this one.
        modModulo::ParametroDialogo1 = u"0"_s;
        modModulo::ValorDialogo = 0;
    }
    respuestas.conPuntos = true;
    respuestas.puntos = totales->Puntos;
    respuestas.empresaIntacta = m_estado.ClientePredeterminado;

    NumeroDeFolio();
    // The header is adjusted on a copy, so a save that fails leaves the window's sale as it was.
    Documento venta = m_estado.venta;
    EncabezadoDocumento& e = venta.encabezado;
    e.fecha = QDate::currentDate();
    e.descuentoEnDinero = dinero;
    e.desglose = 0;
    e.moneda.clear();
    e.tipoCambio = 1;
    e.actualizarInventario = true;
    e.PosponerVencimiento = 0;
    e.observaciones = TxtObservaciones->toPlainText();
    e.estadoDocumento.clear();
    // The folio is taken again inside the save; a typed one is checked free there.
    e.folioManual = m_estado.Folios ? m_estado.Folios->Manual : QString();
    venta.NoDocumento.clear();
    venta.totales = *totales;

    GuardadoVenta guardado(m_conexion);
    const ResultadoVenta hecho = guardado.Guardar(venta, respuestas);
    if (hecho.sinResolver) {
        // Kept until the next save looks it up, never saved again blindly.
        m_pendiente = std::make_shared<GuardadoPendiente>(
            GuardadoPendiente{{venta, respuestas, hecho.resultado},
                              m_estado.FormaDeVenta,
                              modModulo::ParametroDialogo1,
                              modModulo::ImportesPago});
        m_estado.venta.interrumpido = true;
    }
    // A stored sale can also carry a message, when its commit went unanswered and the look-up
    // found it; hence the choice of icon.
    if (!hecho.mensaje.isEmpty())
        MsgBox(hecho.mensaje, Botones::Aceptar,
               hecho.guardada ? Icono::Informacion : Icono::Critico, u"Aviso"_s);
    if (!hecho.guardada)
        return false;
    if (respuestas.pago)
        ConcluirFormaPago(*respuestas.pago, hecho.resultado.formaPago);
    if (imprimir == 1)
        ImprimirVenta(guardado.NoDocumento(hecho.resultado));
    if (m_estado.FormaDeVenta != 0)
        modModulo::EstadoDialogo = 1;
    return true;
}
