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
constexpr int columnaCodigo = 1;

quint8 ModoExistencias()
{
    return modModulo::UsuarioActual ? modModulo::UsuarioActual->Existencias : 0;
}

} // namespace

void FrmDocumentos::ConectarExistencias()
{
    DefinirComando(Comando::VerificarExistencias, [this] { VerificarExistencias(); });
    DefinirComando(Comando::ModificarExistencias, [this] { ModificarExistencias(); });
}

void FrmDocumentos::VerificarExistencias()
{
    if (FolioTabla.isEmpty() || FolioTabla == u"0"_s)
        return;
    bool cambiado = false;
    // Changed lines must reach the saved document: saving writes lines only when modified.
    if (AjustarAExistencias(m_conexion, FolioTabla, ModoExistencias(), cambiado) && cambiado)
        DocumentoModificado = 1;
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
    modModulo::EstadoDialogo = modoDesdeDocumento;
    modModulo::ParametroDialogo1 = codigo;
    RegistroVentanas::Abrir(u"FrmModificarExistencias"_s);
}

bool FrmDocumentos::TomarAplicadosOrigen()
{
    if (!NoDocumento.isEmpty() || DocumentoOrigen.isEmpty() || FolioTabla == u"0"_s)
        return true;
    return TomarAplicadosDeOrigen(m_conexion, FolioTabla, DocumentoOrigen, TipoDocumento);
}

bool FrmDocumentos::ComprobarExistenciasDocumento()
{
    DocumentoExistencias documento;
    documento.tipo = TipoDocumento;
    documento.folioTabla = FolioTabla;
    documento.modo = ModoExistencias();
    if (!NoDocumento.isEmpty() && Folio_Documento)
        documento.folio = Folio_Documento->text();
    documento.modificado = DocumentoModificado == 1;
    documento.comprobar = BuscarDato(u"ComprobarExistencias"_s).value_or(QString());
    documento.documentoOrigen = DocumentoOrigen;
    documento.tablaOrigen = TablaOrigen;
    documento.numeroControl = NumeroControl;
    return ComprobarExistencias(m_conexion, documento);
}
