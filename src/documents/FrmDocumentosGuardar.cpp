// The document window's save commands: collect every answer, save in one unit of work, then
// print and show the result.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QRadioButton>
#include <QTableView>
#include <QTime>

#include "core/Dialogos.h"
#include "core/cfdi/TimbradoCFDI.h"
#include "core/clsPermisosUsuario.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/progreso/FrmProgreso.h"
#include "core/progreso/clsBarraProgreso.h"
#include "core/salida/FrmCambio.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/GuardarDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/TiposDocumento.h"
#include "documents/TotalesDocumento.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
constexpr int columnaCodigoLinea = 1;

const QString textoGuardadoSinRespuesta = GuardarDocumento::TextoGuardadoSinRespuesta();
const QString textoNoGuardadoSinRespuesta = GuardarDocumento::TextoNoGuardadoSinRespuesta();

} // namespace

void FrmDocumentos::ConectarGuardado()
{
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
}

// Hands the command's own name to the AlImprimir callback; without a callback the command does
// nothing.
void FrmDocumentos::CmdTimbrarCFDI()
{
    if (AlImprimir)
        AlImprimir(u"CmdTimbrarCFDI"_s);
}

void FrmDocumentos::CmdImprimirCFDI()
{
    if (AlImprimir)
        AlImprimir(u"CmdImprimirCFDI"_s);
}

void FrmDocumentos::CmdVerPDF()
{
    if (AlImprimir)
        AlImprimir(u"CmdVerPDF"_s);
}

// Inside an MDI area the frame around the window is closed, and the window with it; standing
// alone, the window closes itself.
void FrmDocumentos::Descargarse()
{
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (marco)
        marco->close();
    else
        close();
}

// Asks for confirmation unless reader mode is on, settles any unanswered earlier save, validates,
// saves, and then closes or prepares the window. The outcome of validation and saving comes back
// in m_documento.DocumentoValido, not as a return value.
void FrmDocumentos::Guardar()
{
    if (!ChkModoLector->isChecked()
        && MsgBox(u"¿Deseas guardar el documento?"_s, Botones::SiNo, Icono::Pregunta, tituloAviso)
            != Respuesta::Si)
        return;
    // Must come before validation and saving: a document whose earlier commit went unanswered may
    // already be stored, and saving it again could store it twice.
    if (ResolverGuardadoPendiente(false))
        return;
    ValidarDocumento();
    if (!m_documento.DocumentoValido) {
        Grilla->setFocus();
        return;
    }
    // Noted before the save, so that TrasGuardar judges the document as it stood when the command
    // began.
    const bool nuevo = m_documento.NoDocumento.isEmpty();
    GuardarDocumento(false);
    if (CerrarVentana == 1) {
        Descargarse();
        return;
    }
    TrasGuardar(nuevo);
}

void FrmDocumentos::GuardarImpr()
{
    if (!ChkModoLector->isChecked()
        && MsgBox(u"¿Deseas guardar e imprimir el documento?"_s, Botones::SiNo, Icono::Pregunta,
                  tituloAviso, Respuesta::No)
            != Respuesta::Si)
        return;
    // A credit that already has a number is only printed, then cleared and closed; it is neither
    // validated nor saved again.
    if (!m_documento.NoDocumento.isEmpty() && m_documento.TipoDocumento == u"credito"_s) {
        ImprimirConFormato(m_documento.TipoDocumento);
        LimpiarDocumento();
        Descargarse();
        return;
    }
    if (ResolverGuardadoPendiente(true))
        return;
    ValidarDocumento();
    if (!m_documento.DocumentoValido)
        return;
    const bool nuevo = m_documento.NoDocumento.isEmpty();
    GuardarDocumento(true);
    if (CerrarVentana == 1) {
        LimpiarDocumento();
        Descargarse();
        return;
    }
    TrasGuardar(nuevo);
}

// Leaves the window ready after a save. A failed save changes nothing, so the user can correct and
// retry. A new document is cleared and the window stays open for the next one; an existing one is
// cleared and closed only if it was modified.
void FrmDocumentos::TrasGuardar(bool nuevo)
{
    if (!m_documento.DocumentoValido)
        return;
    if (nuevo) {
        // ConcluirGuardado sets EstadoDialogo to 1 when the payment box is ticked. The answer is
        // kept in a local because it is needed again after LimpiarDocumento.
        const bool cambio = ChkPago->isChecked() && modModulo::EstadoDialogo == 1;
        if (cambio) {
            if (MostrarCambio)
                MostrarCambio();
            else
                FrmCambio::Mostrar();
        }
        LimpiarDocumento();
        // The cashier goes on typing the next sale's first code.
        if (cambio && DataProductos) {
            Grilla->setFocus();
            AbrirFilaNueva();
            // The last row is the one to type in: with three rows in the model, the cursor goes to
            // row 2.
            Grilla->setCurrentIndex(
                DataProductos->index(DataProductos->rowCount() - 1, columnaCodigoLinea));
        }
        return;
    }
    if (m_documento.DocumentoModificado) {
        LimpiarDocumento();
        Descargarse();
    }
}

/// A save sent whose commit went unanswered, kept until it is known whether it was stored.
struct FrmDocumentos::GuardadoPendiente
{
    ::Documento documento;
    // Kept with the document because Comprobar and ConcluirGuardado need the same answers the save
    // was sent with.
    RespuestasGuardado respuestas;
    ResultadoGuardado resultado;
};

// Returns true when the calling command must stop, either because the earlier save is still
// unsettled or because it proved stored and was concluded here. Returns false when nothing was
// pending or the save was not stored, and the caller then saves normally.
bool FrmDocumentos::ResolverGuardadoPendiente(bool imprimir)
{
    if (!m_pendiente)
        return false;
    // A copy, because m_pendiente is reset below while its contents are still needed to conclude
    // the save.
    const GuardadoPendiente pendiente = *m_pendiente;
    switch (::GuardarDocumento(m_conexion)
                .Comprobar(pendiente.documento, pendiente.respuestas, pendiente.resultado)) {
    case ::GuardarDocumento::Comprobado::SinRespuesta:
        // m_pendiente is left in place, so the next save command asks again before writing
        // anything.
        m_documento.DocumentoValido = false;
        MsgBox(pendiente.resultado.mensaje, Botones::Aceptar, Icono::Critico, tituloAviso);
        return true;
    case ::GuardarDocumento::Comprobado::NoGuardado:
        m_pendiente.reset();
        m_documento.interrumpido = false;
        return false; // saved now as if for the first time
    case ::GuardarDocumento::Comprobado::Guardado: break;
    }
    m_pendiente.reset();
    m_documento.interrumpido = false;
    MsgBox(textoGuardadoSinRespuesta, Botones::Aceptar, Icono::Informacion, tituloAviso);
    // Taken from the document that was sent, since the one in the window may have been edited
    // since.
    const bool nuevo = pendiente.documento.Nuevo();
    ConcluirGuardado(pendiente.documento, pendiente.respuestas, pendiente.resultado, imprimir);
    if (CerrarVentana == 1) {
        if (imprimir)
            LimpiarDocumento();
        Descargarse();
        return true;
    }
    TrasGuardar(nuevo);
    return true;
}

// Inside this class the plain name means this method; the class that does the storing is written
// ::GuardarDocumento. Each early exit sets DocumentoValido to false, which is how callers learn
// that nothing was concluded.
void FrmDocumentos::GuardarDocumento(bool imprimir)
{
    // Cleared first, so an abandoned save does not leave the previous payment's amount behind.
    ImportePagado = 0;
    TomarEncabezado();
    RespuestasGuardado respuestas;
    // Taken once: the save and any later Comprobar must work with the same time and station.
    respuestas.hora = QTime::currentTime().toString(u" HH:mm:ss"_s);
    respuestas.estacion = EstacionGuardado::Actual();

    // A value the tables cannot hold stops the save before the tender is asked for.
    {
        const std::optional<QString> noCabe =
            ::GuardarDocumento(m_conexion).ValorQueNoCabe(m_documento);
        // Only a non-empty text stops the save; no value at all and an empty text both let it go
        // on.
        if (noCabe && !noCabe->isEmpty()) {
            m_documento.DocumentoValido = false;
            MsgBox(*noCabe, Botones::Aceptar, Icono::Critico, tituloAviso);
            return;
        }
    }

    // Every answer is collected before anything is written.
    if (m_documento.Nuevo() && ChkPago->isChecked() && EsPagoInmediato(m_documento.TipoDocumento)) {
        const std::optional<TotalesDocumento> totales =
            LeerTotalesDocumento(m_conexion, m_documento.ConjuntoPropio());
        const double total = totales ? totales->Total : 0;
        const bool proveedor = m_documento.TablaEmpresa() == u"proveedor"_s;
        // The payment dialog reads its input from these modModulo globals, so all of them must be
        // set before it is asked for.
        modModulo::EstadoDialogo = proveedor ? 423 : 42;
        modModulo::ParametroDialogo3 =
            Grupo(proveedor ? GrupoDocumento::Proveedor : GrupoDocumento::Cliente).notaSaldo;
        modModulo::ParametroDialogo2 = Folio_Documento->text();
        // Used in both directions: the total goes in, and the amount handed over is read back
        // after the dialog.
        modModulo::ValorDialogo = total;
        modModulo::ParametroDialogo4 = m_documento.NoCliente();
        const std::optional<DatosFormaPago> pago =
            PedirFormaPago ? PedirFormaPago() : FrmFormaPago::Pedir();
        // Either sign means the user cancelled. Nothing has been written yet, so leaving here
        // needs no undoing.
        if (!pago || modModulo::EstadoDialogo == 0) {
            Grilla->setFocus();
            m_documento.DocumentoValido = false;
            return;
        }
        const double entregado = modModulo::ValorDialogo;
        // The paid amount never exceeds the total: for a total of 100, handing over 150 records
        // 100, while handing over 80 records 80.
        respuestas.importePagado = entregado >= total ? total : entregado;
        respuestas.pago = pago;
        respuestas.importes = modModulo::ImportesPago;
    }

    // The credit-balance offer is known before anything is written: asked here, acted on
    // inside the save.
    if (::GuardarDocumento::RevisaSaldoAFavor(m_documento)) {
        // Without a difference, or with one of zero or less, no question is asked and
        // crearNotaSaldo keeps its initial value.
        const std::optional<double> diferencia =
            ::GuardarDocumento(m_conexion).SaldoAFavorPrevisto(m_documento);
        if (diferencia && *diferencia > 0)
            respuestas.crearNotaSaldo =
                MsgBox(u"Se ha generado un saldo a Favor de $ "_s + NumeroPlano(*diferencia)
                           + u", ¿deseas crear una nota de "_s
                           + ::GuardarDocumento::TipoNotaSaldo(m_documento.TipoDocumento) + u"?"_s,
                       Botones::SiNo, Icono::Pregunta, u"Actualizar Datos"_s)
                == Respuesta::Si;
    }

    clsBarraProgreso barra;
    FrmProgreso ventana(this);
    barra.ColorPercent(QColor(0, 0, 0));
    barra.TextoProgreso(true);
    barra.ProgressColor(QApplication::palette().color(QPalette::Inactive, QPalette::Highlight));
    barra.BackColor(QColor(0xFF, 0xFF, 0xFF));
    barra.Caption(u" Guardando documento "_s);
    barra.SoloPintar(true);
    barra.Init(this, &ventana);
    // The scale runs from 0 to 10: it starts at 1 here, the save receives the bar through
    // ComoAvance, and ConcluirGuardado sets 6 and 10.
    barra.Max(10);
    barra.Min(0);
    barra.Value(1);

    // What was sent is what a lost answer is settled against.
    const ::Documento enviado = m_documento;
    ::GuardarDocumento guardado(m_conexion);
    const ResultadoGuardado resultado = guardado.Guardar(enviado, respuestas, barra.ComoAvance());
    if (!resultado.Guardado()) {
        barra.Terminar();
        // Assumed failed until proved otherwise; ConcluirGuardado turns it back to true if the
        // check below finds the document stored.
        m_documento.DocumentoValido = false;
        if (resultado.estado == ResultadoTransaccion::Estado::Desconocida) {
            // Settled by looking, never by saving again blindly.
            switch (guardado.Comprobar(enviado, respuestas, resultado)) {
            case ::GuardarDocumento::Comprobado::Guardado:
                MsgBox(textoGuardadoSinRespuesta, Botones::Aceptar, Icono::Informacion,
                       tituloAviso);
                // No bar is passed, as it was already ended above.
                ConcluirGuardado(enviado, respuestas, resultado, imprimir);
                return;
            case ::GuardarDocumento::Comprobado::NoGuardado:
                MsgBox(textoNoGuardadoSinRespuesta, Botones::Aceptar, Icono::Critico, tituloAviso);
                return;
            case ::GuardarDocumento::Comprobado::SinRespuesta:
                // Still unknown: document, answers and result are kept for
                // ResolverGuardadoPendiente, and the break leads on to the message from the save
                // itself.
                m_pendiente = std::make_shared<GuardadoPendiente>(
                    GuardadoPendiente{enviado, respuestas, resultado});
                m_documento.interrumpido = true;
                break;
            }
        }
        MsgBox(resultado.mensaje, Botones::Aceptar, Icono::Critico, tituloAviso);
        return;
    }
    ConcluirGuardado(enviado, respuestas, resultado, imprimir, &barra);
}

// Common end of every successful save, whether answered at once, found stored right after, or
// settled by a later command. `guardado` is what was stored, while m_documento is what the window
// holds; `barra` is null when no progress bar is running.
void FrmDocumentos::ConcluirGuardado(const ::Documento& guardado,
                                     const RespuestasGuardado& respuestas,
                                     const ResultadoGuardado& resultado, bool imprimir,
                                     clsBarraProgreso* barra)
{
    ImportePagado = resultado.importePagado;
    m_documento.origen.NumeroControl = resultado.control;
    if (guardado.TipoDocumento == u"factura"_s && !guardado.origen.TablaFoliosFactura.isEmpty()
        && !guardado.origen.DocumentoOrigen.isEmpty())
        m_documento.origen.TablaFoliosFactura.clear();
    Folio_Documento->setText(resultado.folio);
    if (respuestas.pago)
        ConcluirFormaPago(*respuestas.pago, resultado.formaPago);
    // Set before stamping and read again after it, so a callback that clears it also prevents the
    // printing below.
    m_documento.DocumentoValido = true;
    // A box ticked while no stamping service exists asks for work nobody can do.
    const bool timbrado = Servicio<TimbradoCFDI>::Actual() != nullptr;
    if (timbrado && m_documento.NoDocumento.isEmpty() && m_documento.TipoDocumento == u"factura"_s
        && ChkTimbrarAlGuardarCFDI->isChecked())
        CmdTimbrarCFDI();
    if (barra) {
        barra->Value(6);
        barra->Value(10);
        barra->Terminar();
    }
    if (m_documento.DocumentoValido) {
        // An invoice with the CFDI box ticked is printed or shown as PDF, depending on the command
        // used. Without that box or a stamping service, the ordinary format is printed, and only
        // by the save-and-print command.
        if (timbrado && m_documento.TipoDocumento == u"factura"_s && ChkImprimirCFDI->isChecked()) {
            if (imprimir)
                CmdImprimirCFDI();
            else
                CmdVerPDF();
        } else if (imprimir) {
            ImprimirConFormato(m_documento.TipoDocumento);
        }
    }
    // The document is stored whatever stamping or printing did, so TrasGuardar must still treat
    // the save as good.
    m_documento.DocumentoValido = true;
    if (ChkPago->isChecked())
        modModulo::EstadoDialogo = 1;
}
