/*
 * Ties the document window to stock. One command adjusts the lines to stock and another opens the
 * stock window on the current line's code, while two further methods hand their caller a bool.
 * Free functions do the database work through m_conexion, mostly on the line set named by
 * FolioTabla.
 */
#include "documents/FrmDocumentos.h"

#include <QLineEdit>
#include <QTableView>

#include "core/CargarDatos.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ComprobarExistencias.h"
#include "documents/ModeloLineas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int modoDesdeDocumento = 42;
const QString ventanaExistencias = u"FrmModificarExistencias"_s;
constexpr int columnaCodigo = 1;

// Read at every call, so a change of user counts at once; with no user the mode is 0.
quint8 ModoExistencias()
{
    return modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0;
}

} // namespace

void FrmDocumentos::ConectarExistencias()
{
    DefinirComando(Comando::VerificarExistencias, [this] { VerificarExistencias(); });
    DefinirComando(Comando::ModificarExistencias, ventanaExistencias,
                   [this] { ModificarExistencias(); });
}

void FrmDocumentos::VerificarExistencias()
{
    if (m_documento.FolioTabla.isEmpty() || m_documento.FolioTabla == u"0"_s)
        return;
    bool cambiado = false;
    // Changed lines must reach the saved document: saving writes lines only when modified.
    if (AjustarAExistencias(m_conexion, m_documento.FolioTabla, ModoExistencias(), cambiado)
        && cambiado)
        m_documento.DocumentoModificado = true;
    // Runs even when the adjustment failed or changed nothing, so grid and totals are read anew
    // each time.
    ActualizarDataProductos();
    CalcularTotalesDocumento();
}

void FrmDocumentos::ModificarExistencias()
{
    QString codigo;
    const QModelIndex actual = Grilla ? Grilla->currentIndex() : QModelIndex();
    if (actual.isValid() && DataProductos)
        codigo =
            DataProductos->data(DataProductos->index(actual.row(), columnaCodigo), Qt::EditRole)
                .toString();
    // The window takes no arguments: mode and code travel in modModulo and must be set before
    // Abrir. Without a current cell the code is empty.
    modModulo::EstadoDialogo = modoDesdeDocumento;
    modModulo::ParametroDialogo1 = codigo;
    RegistroVentanas::Abrir(ventanaExistencias);
}

bool FrmDocumentos::TomarAplicadosOrigen()
{
    // A numbered document, one without an origin, or set "0" has nothing to take over, which
    // counts as success.
    if (!m_documento.NoDocumento.isEmpty() || m_documento.origen.DocumentoOrigen.isEmpty()
        || m_documento.FolioTabla == u"0"_s)
        return true;
    return TomarAplicadosDeOrigen(m_conexion, m_documento.FolioTabla,
                                  m_documento.origen.DocumentoOrigen, m_documento.TipoDocumento);
}

bool FrmDocumentos::ComprobarExistenciasDocumento()
{
    TomarEncabezado();
    return ComprobarExistencias(m_conexion, m_documento, ModoExistencias(),
                                BuscarDato(u"ComprobarExistencias"_s).value_or(QString()));
}
