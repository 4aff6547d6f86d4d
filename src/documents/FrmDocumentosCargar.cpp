// The document window loads a saved document: to show it, or as the source of a new one.

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/CargaDocumento.h"
#include "documents/CierreDocumento.h"
#include "documents/ConjuntoLineas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ImpuestosDocumento.h"
#include "documents/ModeloLineas.h"
#include "documents/TiposDocumento.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoImportacion = 42;

QColor ColorDe(const QLabel& etiqueta)
{
    // The label's colour lives in its style sheet ("color: #rrggbb;").
    const QString hoja = etiqueta.styleSheet();
    const qsizetype inicio = hoja.indexOf(u'#');
    return inicio < 0 ? QColor() : QColor(hoja.mid(inicio, 7));
}

} // namespace

void FrmDocumentos::CargarDocumento(const QString& noDocumento, const QString& tabla)
{
    CargaDocumento carga(m_conexion);
    const bool consulta = !m_documento.NoDocumento.isEmpty();
    if (consulta)
        NumeroDeFolio();
    // A header that cannot be read ends the load before anything of the window changed.
    const std::optional<EncabezadoGuardado> leido = carga.LeerEncabezado(tabla, noDocumento);
    if (!leido)
        return;
    const EncabezadoGuardado& e = *leido;

    CmbObservaciones->setEditText(e.observaciones);
    CmbMoneda->setEditText(e.moneda);
    const std::pair<int, QString> entrega[] = {{8, e.domicilio}, {9, e.cp},        {10, e.ciudad},
                                               {11, e.estado},   {12, e.pais},     {13, e.vendedor},
                                               {14, e.ruta},     {0, e.tipoCambio}};
    for (const auto& [indice, valor] : entrega)
        Dato[indice]->setText(valor);

    if (consulta) {
        if (m_documento.TipoDocumento == u"factura"_s)
            Folio_Documento->setReadOnly(true);
        if (e.fecha.isValid())
            Fecha->setDateTime(e.fecha);
    }

    const EtiquetaEstado etiqueta =
        CargaDocumento::Etiqueta(m_documento.TipoDocumento, e.saldo, e.estadoDocumento, consulta,
                                 ColorDe(*LblEstadoDocumento));
    LblEstadoDocumento->setText(etiqueta.texto);
    if (etiqueta.color.isValid())
        LblEstadoDocumento->setStyleSheet(u"color: "_s + etiqueta.color.name() + u';');
    CmbCond->setEditText(e.condicion);

    // The party's pending document may be offered and loaded here, through this routine.
    TxtBuscar->setText(e.noCliente);
    BuscarEmpresas();
    CmbFormaPago->setEditText(e.formaPago);
    TxtNoCuenta->setText(e.numeroCuenta);

    // An offer accepted above may have opened a saved document: the rest runs as a consult.
    const bool consultaFinal = !m_documento.NoDocumento.isEmpty();
    OpcionesCopia opciones;
    opciones.tipo = m_documento.TipoDocumento;
    opciones.equipo = modModulo::NombreEquipo();
    opciones.cantidadesEnCero = !consultaFinal && ChkExistenciasCero->isChecked();
    opciones.acumular = ChkAcumulado->isChecked();
    opciones.listaNotas = m_documento.origen.TablaFoliosFactura;
    const QString conjunto =
        ConjuntoLineas(m_conexion).Reemplazar(m_documento.FolioTabla, [&](const QString& folio) {
            opciones.folioTabla = folio;
            return carga.CopiarLineas(tabla, e, opciones);
        });
    // A failed copy changed nothing: the window keeps the set it had.
    if (!conjunto.isEmpty())
        m_documento.FolioTabla = conjunto;
    if (m_documento.FolioTabla != u"0"_s) {
        opciones.folioTabla = m_documento.FolioTabla;
        carga.CopiarCapturas(tabla, e, opciones);
    }
    if (DataProductos)
        DataProductos->Leer(m_documento.FolioTabla);

    const ::TipoDocumento* tipo = m_documento.Tipo();
    if (consultaFinal && tipo && tipo->almacen) {
        if (const std::optional<QString> almacen =
                carga.AlmacenGuardado(m_documento.Tabla(), m_documento.NoDocumento)) {
            const int indice = CmbAlmacen->findData(*almacen);
            if (indice >= 0)
                CmbAlmacen->setCurrentIndex(indice);
        }
        // A saved warehouse document is undone in the warehouse it moved.
        CmbAlmacen->setEnabled(false);
    }

    ChkDescuentoEnDinero->setChecked(e.descuentoDinero != 0);
    if (consultaFinal) {
        OptDesglose[e.desglosar >= 0 && e.desglosar <= 2 ? e.desglosar : 0]->setChecked(true);
        FormatearGrillaLineas();
    } else if (OptDesglose[0]->isChecked()) {
        FormatearGrillaLineas();
    } else {
        const int modo =
            Registro().GetSetting(AjusteMostrarDesglose(m_documento.TipoDocumento)).toInt();
        OptDesglose[0]->setChecked(true);
        OptDesglose[modo >= 0 && modo <= 2 ? modo : 0]->setChecked(true);
    }
    TomarEncabezado();
    Grilla->setFocus();
}

void FrmDocumentos::ImportarDocumento()
{
    if (!m_documento.NoDocumento.isEmpty())
        return;
    modModulo::ParametroDialogo1 = m_documento.TipoDocumento;
    modModulo::EstadoDialogo = modoImportacion;
    RegistroVentanas::Abrir(u"FrmBuscaDocumento"_s);
    const QString elegido = modModulo::ParametroDialogo1;
    if (elegido.isEmpty() || elegido == m_documento.TipoDocumento)
        return;
    const QString tabla = modModulo::ParametroDialogo3;
    const QString listaAnterior = m_documento.origen.TablaFoliosFactura;
    m_documento.origen.TablaFoliosFactura.clear();
    if (modModulo::EstadoDialogo == 1) {
        // A quotation or requisition of the window's own type is reopened, not copied.
        m_documento.NoDocumento = elegido;
    } else {
        if (const std::optional<EncabezadoGuardado> origen =
                CargaDocumento(m_conexion).LeerOrigen(tabla, elegido)) {
            m_documento.NoDocumento.clear();
            m_documento.origen.FolioOrigen = origen->folio;
            m_documento.origen.DocumentoOrigen = origen->nombre;
            m_documento.origen.TablaOrigen = tabla;
            m_documento.origen.NumeroControl = origen->control;
        }
        if (m_documento.TipoDocumento == u"factura"_s)
            m_documento.origen.TablaFoliosFactura = modModulo::ParametroDialogo2;
    }
    // A list replaced is nobody's any more: neither a save nor the closing would drop it.
    if (!listaAnterior.isEmpty() && listaAnterior != m_documento.origen.TablaFoliosFactura)
        SoltarListaFactura(m_conexion, listaAnterior, modModulo::NombreEquipo());
    CargarDocumento(elegido, tabla);
}
