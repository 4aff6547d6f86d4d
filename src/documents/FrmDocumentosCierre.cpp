// The document window's offer of an interrupted document, its closing and unloading.

#include <QCloseEvent>

#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "documents/CierreDocumento.h"
#include "documents/ConjuntoLineas.h"
#include "documents/DatosVentanaDocumento.h"
#include "documents/FrmDocumentos.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoCierre = u"¿Deseas GUARDAR los cambios al documento?"_s;

} // namespace

void FrmDocumentos::OfrecerRecuperacion()
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which takes no arguments.
    m_documento.FolioTabla =
        ::OfrecerRecuperacion(m_conexion, m_documento.TipoDocumento, m_estadoApertura);
}

bool FrmDocumentos::HayLineas() const
{
    // If the set cannot be read it counts as having lines, so the user is asked instead of losing
    // them silently.
    return m_datos->ConjuntoConLineas(m_documento.FolioTabla).value_or(true);
}

bool FrmDocumentos::PermitirCierre()
{
    const bool sinLineas = !HayLineas();
    Respuesta respuesta = Respuesta::No;
    // Without lines, or with CerrarVentana at 1, the answer stays No and the document is discarded
    // unasked.
    if (!sinLineas && CerrarVentana != 1)
        respuesta = MsgBox(textoCierre, Botones::SiNoCancelar, Icono::Pregunta, u"Aviso"_s);
    switch (respuesta) {
    case Respuesta::Si:
        // A save whose outcome was unknown is looked up, never repeated blindly.
        if (ResolverGuardadoPendiente(false))
            return m_documento.DocumentoValido;
        // Both steps report through DocumentoValido, so it is tested after each; a false keeps the
        // window open with its lines.
        ValidarDocumento();
        if (!m_documento.DocumentoValido)
            return false;
        GuardarDocumento(false);
        if (!m_documento.DocumentoValido)
            return false;
        // "0" stands for no line set, so there is nothing to drop.
        if (m_documento.FolioTabla != u"0"_s)
            ConjuntoLineas(m_conexion).Descartar(m_documento.FolioTabla);
        return true;
    case Respuesta::No:
        DescartarAlCerrar(m_conexion, m_documento.FolioTabla, m_documento.TipoDocumento,
                          m_documento.origen.TablaFoliosFactura, modModulo::NombreEquipo());
        return true;
    // Cancel, or a dismissed question, makes closeEvent() ignore the event.
    default: return false;
    }
}

void FrmDocumentos::Descargar()
{
    modModulo::RestablecerBarraEstado();
    if (!m_documento.TipoDocumento.isEmpty())
        GuardarImpresionDelTipo(m_documento.TipoDocumento);
    // `DocumentosAbiertos` stops counting the window when it is destroyed.
}

void FrmDocumentos::closeEvent(QCloseEvent* evento)
{
    if (m_descargada) {
        evento->accept();
        return;
    }
    if (!PermitirCierre()) {
        evento->ignore();
        return;
    }
    // Set before unloading, so a further close event is accepted without asking or unloading
    // again.
    m_descargada = true;
    Descargar();
    evento->accept();
}
