// The document window's cancellation: plain documents and electronic invoices.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/Dialogos.h"
#include "core/cfdi/TimbradoCFDI.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/EjecutarEnTransaccion.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/CancelarDocumento.h"
#include "documents/FrmDocumentos.h"
#include "documents/TiposDocumento.h"
#include "platform/AbridorArchivos.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloNoPermitida = u"Cancelación no permitida."_s;
const QString textoSinPermiso = u"Este usuario necesita tener activo el permiso "_s;
const QString textoDesconocido =
    u"Se perdió la conexión al cancelar y no se sabe si el documento quedó cancelado. "
    "Consúltalo antes de intentarlo otra vez."_s;
const QString textoFallida = u"No se pudo cancelar el documento; no se cambió nada."_s;
const QString textoYaCancelado = u"Este documento ya esta cancelado."_s;
const QString tituloYaCancelado = u"Problema de cancelación."_s;
const QString textoFacturaActiva =
    u"No puede cancelar una venta que contenga una factura activa."_s;
// Another attempt can finish the job: when the service's answer contains "cancelado",
// CancelarFacturaElectronica() still goes on to mark the invoice.
const QString textoTimbradaNoMarcada =
    u"La factura quedó cancelada en el servicio de timbrado, pero no se pudo marcar como "
    "cancelada aquí: vuelve a cancelarla."_s;
const QString textoTimbradaDesconocida =
    u"La factura quedó cancelada en el servicio de timbrado, pero se perdió la conexión y no se "
    "sabe si quedó marcada como cancelada aquí: vuelve a cancelarla."_s;
const QString textoSinServicio = u"El servicio de timbrado no está disponible en este equipo; "
                                 "no se puede cancelar la Factura Electronica."_s;
const QString textoNoTimbrada =
    u"¿Este folio no fue generado como factura electronica, quieres eliminar por completo la "
    "factura y liberar el folio?"_s;

/// The permission gate of `columna`, with the cancel refusal after the gate's own message.
bool PermitirCancelar(const TipoDocumento& tipo)
{
    const QString columna = tipo.ColumnaCancelar();
    // With no user in session the flag is 0, so the gate is still asked and a null user is never
    // dereferenced.
    const quint8 bandera = modModulo::UsuarioActual
        ? tipo.Derecho(*modModulo::UsuarioActual, &clsPermisosDocumentos::Cancelar)
        : quint8(0);
    if (VerificarPermiso(bandera, columna) != 0)
        return true;
    MsgBox(textoSinPermiso + columna, Botones::Aceptar, Icono::Informacion, tituloNoPermitida);
    return false;
}

/// Tells how a cancellation's unit of work ended; true when it was committed. `timbrada`: the
/// stamping service has already cancelled the invoice, so a failure here must say so.
bool Informar(const ResultadoTransaccion& resultado, const CancelarDocumento& cancelacion,
              bool timbrada = false)
{
    // The order of the tests matters. A lost connection comes before the refusals, because nobody
    // can then tell whether the commit arrived and "nothing was changed" must not be claimed.
    if (resultado)
        return true;
    if (resultado.Desconocida()) {
        MsgBox(timbrada ? textoTimbradaDesconocida : textoDesconocido, Botones::Aceptar,
               Icono::Critico);
        return false;
    }
    // The reason is kept in the object that ran the unit of work, so the caller has to pass the
    // same CancelarDocumento it gave to EjecutarEnTransaccion(). A failure without a known reason
    // shows the database's own message below ours.
    if (cancelacion.Rechazo() == RechazoCancelacion::YaCancelado)
        MsgBox(textoYaCancelado, Botones::Aceptar, Icono::Informacion, tituloYaCancelado);
    else if (cancelacion.Rechazo() == RechazoCancelacion::FacturaActiva)
        MsgBox(textoFacturaActiva);
    else
        MsgBox((timbrada ? textoTimbradaNoMarcada : textoFallida) + u"\r\n"_s
                   + resultado.error.Mensaje,
               Botones::Aceptar, Icono::Critico);
    return false;
}

quint8 ModoExistencias()
{
    return modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0;
}

// Ignores case, so "CANCELADO" and "Cancelado" both match "cancelado". The service's wording
// decides which branch an invoice takes, so a changed text there changes what happens here.
bool Contiene(const QString& texto, const QString& parte)
{
    return texto.contains(parte, Qt::CaseInsensitive);
}

} // namespace

void FrmDocumentos::ConectarCancelar()
{
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
}

void FrmDocumentos::Cancelar()
{
    // Must come before the state test below, which reads m_documento.encabezado.
    TomarEncabezado();
    const TipoDocumento* tipo = m_documento.Tipo();
    // The null test comes first because the other two use the pointer. A type without permisos
    // cannot be cancelled from here and leaves silently.
    if (!tipo || !tipo->permisos || !PermitirCancelar(*tipo))
        return;
    // This looks at the window's copy of the state. A refusal with YaCancelado inside the
    // transaction ends in the same message through Informar().
    if (m_documento.encabezado.estadoDocumento == u"Cancelado"_s) {
        MsgBox(textoYaCancelado, Botones::Aceptar, Icono::Informacion, tituloYaCancelado);
        return;
    }
    if (MsgBox(u"¿Deseas cancelar este documento?"_s, Botones::SiNo, Icono::Pregunta, u"Aviso"_s,
               Respuesta::No)
        != Respuesta::Si)
        return;

    // Read once, before LimpiarDocumento(), so that the test at the end still speaks of the
    // document that was cancelled. An unsaved one skips the database work: the window is cleared
    // and stays open.
    const bool guardado = !m_documento.NoDocumento.isEmpty();
    if (guardado) {
        // An invoice with the CFDI box unticked takes the plain path below, without calling the
        // stamping service.
        if (m_documento.TipoDocumento == u"factura"_s && ChkUsarCFDI->isChecked()) {
            if (!CancelarFacturaElectronica())
                return;
        } else {
            CancelarDocumento cancelacion(m_conexion, m_documento, ModoExistencias());
            // A sale is looked at before the transaction starts. `activa` is trusted only if the
            // query returned true; otherwise the cancellation stops here.
            if (m_documento.TipoDocumento == u"venta"_s) {
                bool activa = false;
                if (!cancelacion.FacturaActiva(activa))
                    return;
                if (activa) {
                    MsgBox(textoFacturaActiva);
                    return;
                }
            }
            if (!Informar(EjecutarEnTransaccion(m_conexion, [&] { return cancelacion.Cancelar(); }),
                          cancelacion))
                return;
        }
    }
    LimpiarDocumento();
    if (guardado) {
        // Set before close(): PermitirCierre() sees the 1, skips the question about saving and
        // discards the line set.
        CerrarVentana = 1;
        close();
    }
}

// False means that the service is absent or the local change was not committed, and Cancelar()
// then leaves the window as it is. Every other way out returns true, after which Cancelar() clears
// and closes the window.
bool FrmDocumentos::CancelarFacturaElectronica()
{
    // An unsaved invoice has no control number: marking by it would reach other rows.
    if (m_documento.TipoDocumento != u"factura"_s || !ChkUsarCFDI->isChecked()
        || m_documento.NoDocumento.isEmpty())
        return true;
    TimbradoCFDI* servicio = Servicio<TimbradoCFDI>::Actual();
    if (!servicio) {
        MsgBox(textoSinServicio, Botones::Aceptar, Icono::Informacion, tituloNoPermitida);
        return false;
    }
    if (!PermitirCancelar(*m_documento.Tipo()))
        return true;
    if (MsgBox(u"¿Deseas cancelar la Factura Electronica?"_s, Botones::SiNo, Icono::Pregunta,
               u"Aviso"_s, Respuesta::No)
        != Respuesta::Si)
        return true;

    TomarEncabezado();
    const QString folio = m_documento.encabezado.folio;
    const QString usuario = TxtUsuarioCFDI->text();
    const QString contrasena = TxtContrasenaCFDI->text();
    // The service is called before the local transaction, and a rollback cannot undo what it did.
    // Its answer picks the local work: success marks the invoice, "Dato no encontrado" offers to
    // delete it, a text with "cancelado" marks it too, and anything else changes no record.
    const ResultadoCFDI respuesta = servicio->CancelarFactura(folio, usuario, contrasena);

    // Files are opened only once the records are changed.
    QStringList abrir;
    bool eliminar = false;
    if (respuesta.Exito()) {
        abrir << respuesta.archivo;
    } else if (Contiene(respuesta.resultado, u"Dato no encontrado"_s)) {
        if (MsgBox(textoNoTimbrada, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
            != Respuesta::Si)
            return true;
        // There is nothing stamped behind this folio, so Informar() later gets `timbrada` as false
        // and its messages do not claim a cancellation at the service.
        eliminar = true;
    } else {
        MsgBox(respuesta.resultado);
        // An answer that mentions "cancelado" counts as cancelled although the call did not
        // succeed. This lets a repeated attempt mark an invoice whose first marking failed.
        if (!Contiene(respuesta.resultado, u"cancelado"_s)) {
            if (!respuesta.archivo.isEmpty())
                AbridorArchivos::Actual().Abrir(respuesta.archivo);
            return true;
        }
        abrir << respuesta.archivo;
        const ResultadoCFDI acuse = servicio->DescargarAcuse(folio, usuario, contrasena);
        if (acuse.Exito())
            abrir << acuse.archivo;
        else
            MsgBox(acuse.resultado); // the invoice is marked all the same
    }

    CancelarDocumento cancelacion(m_conexion, m_documento, ModoExistencias());
    // Captures by reference, which is fine because the transaction runs it before this method
    // returns. Informar() then reads the refusal from the same `cancelacion`.
    const auto marcar = [&] {
        return eliminar ? cancelacion.EliminarFactura() : cancelacion.MarcarFacturaCancelada();
    };
    // Unless it was never stamped, the service has cancelled it already.
    if (!Informar(EjecutarEnTransaccion(m_conexion, marcar), cancelacion, !eliminar))
        return false;
    // Reached only after the commit. The service may have given no file, so empty names are
    // skipped.
    for (const QString& archivo : abrir)
        if (!archivo.isEmpty())
            AbridorArchivos::Actual().Abrir(archivo);
    return true;
}
