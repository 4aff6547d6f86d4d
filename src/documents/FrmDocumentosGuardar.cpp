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
#include "core/clsPermisosUsuario.h"
#include "core/formapago/AplicarFormaPago.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/progreso/FrmProgreso.h"
#include "core/progreso/clsBarraProgreso.h"
#include "core/salida/FrmCambio.h"
#include "documents/FrmDocumentos.h"
#include "documents/GuardarDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/TotalesDocumento.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
constexpr int columnaCodigoLinea = 1;

const QString textoGuardadoSinRespuesta =
    u"Se perdió la conexión al guardar, pero el documento sí quedó guardado."_s;
const QString textoNoGuardadoSinRespuesta =
    u"Se perdió la conexión al guardar y el documento no se guardó; no se cambió nada. "
    "Guárdalo otra vez."_s;

bool ConPagoInmediato(const QString& tipo)
{
    return tipo == u"venta"_s || tipo == u"factura"_s || tipo == u"compra"_s;
}

/// The leading number of a text, 0 when there is none.
double NumeroInicial(const QString& texto)
{
    const QString limpio = texto.trimmed();
    qsizetype fin = 0;
    while (fin < limpio.size()
           && (limpio[fin].isDigit() || limpio[fin] == u'.'
               || (fin == 0 && (limpio[fin] == u'-' || limpio[fin] == u'+'))))
        ++fin;
    return limpio.left(fin).toDouble();
}

} // namespace

void FrmDocumentos::ConectarGuardado()
{
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    DefinirComando(Comando::GuardarImpr, [this] { GuardarImpr(); });
}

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

void FrmDocumentos::ImprimirConFormato(const QString& formato)
{
    if (AlImprimir)
        AlImprimir(u"ImprimirConFormato:"_s + formato);
}

void FrmDocumentos::Descargarse()
{
    auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (marco)
        marco->close();
    else
        close();
}

void FrmDocumentos::Guardar()
{
    if (!ChkModoLector->isChecked()
        && MsgBox(u"¿Deseas guardar el documento?"_s, Botones::SiNo, Icono::Pregunta, tituloAviso)
            != Respuesta::Si)
        return;
    if (ResolverGuardadoPendiente(false))
        return;
    ValidarDocumento();
    if (DocumentoValido == 0) {
        Grilla->setFocus();
        return;
    }
    const bool nuevo = NoDocumento.isEmpty();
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
    if (!NoDocumento.isEmpty() && TipoDocumento == u"credito"_s) {
        ImprimirConFormato(TipoDocumento);
        LimpiarDocumento();
        Descargarse();
        return;
    }
    if (ResolverGuardadoPendiente(true))
        return;
    ValidarDocumento();
    if (DocumentoValido == 0)
        return;
    const bool nuevo = NoDocumento.isEmpty();
    GuardarDocumento(true);
    if (CerrarVentana == 1) {
        LimpiarDocumento();
        Descargarse();
        return;
    }
    TrasGuardar(nuevo);
}

void FrmDocumentos::TrasGuardar(bool nuevo)
{
    if (DocumentoValido == 0)
        return;
    if (nuevo) {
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
            Grilla->setCurrentIndex(
                DataProductos->index(DataProductos->rowCount() - 1, columnaCodigoLinea));
        }
        return;
    }
    if (DocumentoModificado == 1) {
        LimpiarDocumento();
        Descargarse();
    }
}

DatosGuardado FrmDocumentos::RecogerDatos() const
{
    DatosGuardado d;
    d.tipo = TipoDocumento;
    d.tabla = TablaDocumento;
    d.tablaEmpresa = TablaEmpresa;
    d.noDocumento = NoDocumento;
    d.numeroControl = NumeroControl;
    d.folioManual = m_folios ? m_folios->Manual : QString();
    d.documentoOrigen = DocumentoOrigen;
    d.folioOrigen = FolioOrigen;
    d.tablaOrigen = TablaOrigen;
    d.tablaFoliosFactura = TablaFoliosFactura;
    d.pedidoPendiente = ChkPedido->isChecked();
    d.modificado = DocumentoModificado;
    d.folioTabla = FolioTabla;
    d.actualizarInventario = ChkActualizarInventario->isChecked() ? 1 : 0;
    d.preciosConImpuestos = OptDesglose[0]->isChecked();
    d.almacen = CmbAlmacen->currentData().toString();
    d.regIeps = RegIepsEmpresa;
    d.existencias = modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0;
    d.impuestos = OpcionesTotales();
    d.fecha = Fecha->date();
    d.hora = QTime::currentTime().toString(u" HH:mm:ss"_s);
    d.posponer = PosponerVencimiento;
    d.noCliente = CodigoEmpresa.isEmpty() ? TxtCodigo->text() : CodigoEmpresa;
    d.nombreCliente = Dato[1]->text();
    d.condicion = CmbCond->currentText();
    d.moneda = CmbMoneda->currentText();
    d.desglosar = OptDesglose[1]->isChecked() ? 1 : OptDesglose[2]->isChecked() ? 2 : 0;
    d.tipoCambio = NumeroInicial(Dato[0]->text());
    d.descuentoDinero = ChkDescuentoEnDinero->isChecked() ? 1 : 0;
    d.vendedor = Dato[13]->text();
    d.ruta = Dato[14]->text();
    d.domicilio = Dato[8]->text();
    d.cp = Dato[9]->text();
    d.ciudad = Dato[10]->text();
    d.estado = Dato[11]->text();
    d.pais = Dato[12]->text();
    d.telefono = Dato[3]->text();
    d.almacenNombre = CmbAlmacen->currentText();
    d.usuario = modModulo::UsuarioActual ? modModulo::UsuarioActual->Usuario : QString();
    d.computadora = modModulo::NombreEquipo();
    d.observaciones = CmbObservaciones->currentText();
    d.formaPago = CmbFormaPago->currentText();
    d.numeroCuenta = TxtNoCuenta->text();
    d.cajaEstacion = modModulo::Estacion.CajaEstacion;
    return d;
}

/// A save sent whose commit went unanswered, kept until it is known whether it was stored.
struct FrmDocumentos::GuardadoPendiente
{
    DatosGuardado datos;
    ResultadoGuardado resultado;
};

bool FrmDocumentos::ResolverGuardadoPendiente(bool imprimir)
{
    if (!m_pendiente)
        return false;
    const GuardadoPendiente pendiente = *m_pendiente;
    switch (::GuardarDocumento(m_conexion).Comprobar(pendiente.datos, pendiente.resultado)) {
    case ::GuardarDocumento::Comprobado::SinRespuesta:
        DocumentoValido = 0;
        MsgBox(pendiente.resultado.mensaje, Botones::Aceptar, Icono::Critico, tituloAviso);
        return true;
    case ::GuardarDocumento::Comprobado::NoGuardado:
        m_pendiente.reset();
        return false; // saved now as if for the first time
    case ::GuardarDocumento::Comprobado::Guardado: break;
    }
    m_pendiente.reset();
    MsgBox(textoGuardadoSinRespuesta, Botones::Aceptar, Icono::Informacion, tituloAviso);
    const bool nuevo = pendiente.datos.noDocumento.isEmpty();
    ConcluirGuardado(pendiente.datos, pendiente.resultado, imprimir);
    if (CerrarVentana == 1) {
        if (imprimir)
            LimpiarDocumento();
        Descargarse();
        return true;
    }
    TrasGuardar(nuevo);
    return true;
}

void FrmDocumentos::GuardarDocumento(bool imprimir)
{
    ImportePagado = 0;
    DatosGuardado datos = RecogerDatos();

    // A value the tables cannot hold stops the save before the tender is asked for.
    {
        const std::optional<QString> noCabe = ::GuardarDocumento(m_conexion).ValorQueNoCabe(datos);
        if (noCabe && !noCabe->isEmpty()) {
            DocumentoValido = 0;
            MsgBox(*noCabe, Botones::Aceptar, Icono::Critico, tituloAviso);
            return;
        }
    }

    // Every answer is collected before anything is written.
    if (NoDocumento.isEmpty() && ChkPago->isChecked() && ConPagoInmediato(TipoDocumento)) {
        const std::optional<TotalesDocumento> totales =
            LeerTotalesDocumento(m_conexion, FolioTabla == u"0"_s ? QString() : FolioTabla);
        const double total = totales ? totales->Total : 0;
        const bool compra = TipoDocumento == u"compra"_s;
        modModulo::EstadoDialogo = compra ? 423 : 42;
        modModulo::ParametroDialogo3 = compra ? u"saldofavor"_s : u"credito"_s;
        modModulo::ParametroDialogo2 = Folio_Documento->text();
        modModulo::ValorDialogo = total;
        modModulo::ParametroDialogo4 = datos.noCliente;
        const std::optional<DatosFormaPago> pago =
            PedirFormaPago ? PedirFormaPago() : FrmFormaPago::Pedir();
        if (!pago || modModulo::EstadoDialogo == 0) {
            Grilla->setFocus();
            DocumentoValido = 0;
            return;
        }
        const double entregado = modModulo::ValorDialogo;
        datos.importePagado = entregado >= total ? total : entregado;
        datos.pago = pago;
        datos.importes = modModulo::ImportesPago;
    }

    // The credit-balance offer is known before anything is written: asked here, acted on
    // inside the save.
    if (::GuardarDocumento::RevisaSaldoAFavor(datos)) {
        const std::optional<double> diferencia =
            ::GuardarDocumento(m_conexion).SaldoAFavorPrevisto(datos);
        if (diferencia && *diferencia > 0)
            datos.crearNotaSaldo =
                MsgBox(u"Se ha generado un saldo a Favor de $ "_s + NumeroPlano(*diferencia)
                           + u", ¿deseas crear una nota de "_s
                           + ::GuardarDocumento::TipoNotaSaldo(datos.tipo) + u"?"_s,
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
    barra.Max(10);
    barra.Min(0);
    barra.Value(1);

    ::GuardarDocumento guardado(m_conexion);
    const ResultadoGuardado resultado = guardado.Guardar(datos, barra.ComoAvance());
    if (!resultado.Guardado()) {
        barra.Terminar();
        DocumentoValido = 0;
        if (resultado.estado == ResultadoTransaccion::Estado::Desconocida) {
            // Settled by looking, never by saving again blindly.
            switch (guardado.Comprobar(datos, resultado)) {
            case ::GuardarDocumento::Comprobado::Guardado:
                MsgBox(textoGuardadoSinRespuesta, Botones::Aceptar, Icono::Informacion,
                       tituloAviso);
                ConcluirGuardado(datos, resultado, imprimir);
                return;
            case ::GuardarDocumento::Comprobado::NoGuardado:
                MsgBox(textoNoGuardadoSinRespuesta, Botones::Aceptar, Icono::Critico, tituloAviso);
                return;
            case ::GuardarDocumento::Comprobado::SinRespuesta:
                m_pendiente =
                    std::make_shared<GuardadoPendiente>(GuardadoPendiente{datos, resultado});
                break;
            }
        }
        MsgBox(resultado.mensaje, Botones::Aceptar, Icono::Critico, tituloAviso);
        return;
    }
    ConcluirGuardado(datos, resultado, imprimir, &barra);
}

void FrmDocumentos::ConcluirGuardado(const DatosGuardado& datos, const ResultadoGuardado& resultado,
                                     bool imprimir, clsBarraProgreso* barra)
{
    ImportePagado = resultado.importePagado;
    NumeroControl = resultado.control;
    if (datos.tipo == u"factura"_s && !datos.tablaFoliosFactura.isEmpty()
        && !datos.documentoOrigen.isEmpty())
        TablaFoliosFactura.clear();
    Folio_Documento->setText(resultado.folio);
    if (datos.pago)
        ConcluirFormaPago(*datos.pago, resultado.formaPago);
    DocumentoValido = 1;
    if (NoDocumento.isEmpty() && TipoDocumento == u"factura"_s
        && ChkTimbrarAlGuardarCFDI->isChecked())
        CmdTimbrarCFDI();
    if (barra) {
        barra->Value(6);
        barra->Value(10);
        barra->Terminar();
    }
    if (DocumentoValido == 1) {
        if (TipoDocumento == u"factura"_s && ChkImprimirCFDI->isChecked()) {
            if (imprimir)
                CmdImprimirCFDI();
            else
                CmdVerPDF();
        } else if (imprimir) {
            ImprimirConFormato(TipoDocumento);
        }
    }
    DocumentoValido = 1;
    if (ChkPago->isChecked())
        modModulo::EstadoDialogo = 1;
}
