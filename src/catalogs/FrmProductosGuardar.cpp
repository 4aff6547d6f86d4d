/*
 * Runs the record commands of the product form: save, cancel, add, delete, search, quick entry and
 * stock change. Each command that writes a product checks the permission first, then the fields,
 * and only then touches the database. The form holds one loaded product, whose stored code is
 * CodigoCargado; saving compares the typed code with it to tell a rename from a plain update. The
 * dialogs opened here exchange data through the shared EstadoDialogo and ParametroDialogo1 of
 * modModulo, so these must be set before a dialog opens and read right after it returns.
 */
#include "catalogs/FrmProductos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include "catalogs/RanurasImagen.h"
#include "core/Dialogos.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/EnlaceCampos.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

const QString tituloAviso = u"Aviso"_s;
const QString textoCodigoEnUso = u"El Código ya existe, elige otro"_s;
const QString textoBarrasEnUso = u"El Código de barras ya existe, elige otro"_s;
const QString textoAgregar = u"Se agregará un producto nuevo"_s;
const QString textoCancelar = u"No has guardado cambios del producto nuevo, ¿deseas continuar?"_s;
const QString textoNoExiste = u"El Producto no se puede eliminar porque no existe"_s;
const QString textoEliminar = u"Seguro deseas eliminar este Producto"_s;
const QString textoEliminadoPorOtro =
    u"El producto ya no existe: otro usuario lo eliminó. No se guardó nada."_s;
const QString textoNoEliminado = u"No se pudo eliminar el producto; no se cambió nada."_s;
const QString textoEliminadoDesconocido =
    u"Se perdió la conexión al eliminar y no se sabe si el producto quedó eliminado. Búscalo "
    "antes de eliminarlo otra vez."_s;

// Written to EstadoDialogo before a dialog opens. It must differ from 1, the value Busqueda takes
// as "a product was chosen"; otherwise a dialog that left the state untouched would count as a
// choice.
constexpr int modoCatalogo = 11;
constexpr int tabGeneral = 1;

} // namespace

void FrmProductos::DefinirComandosRegistro()
{
    DefinirComando(Comando::Guardar, [this] { Guardar(); });
    // Both save commands end in the same Guardar; nothing here tells them apart.
    DefinirComando(Comando::GuardarImpr, [this] { Guardar(); });
    DefinirComando(Comando::Cancelar, [this] { Cancelar(); });
    DefinirComando(Comando::Nuevo, [this] { Nuevo(); });
    DefinirComando(Comando::Eliminar, [this] { Eliminar(); });
    DefinirComando(Comando::Busqueda, [this] { Busqueda(); });
    DefinirComando(Comando::Registro, [this] { Registro(); });
    DefinirComando(Comando::ModificarExistencias, u"FrmModificarExistencias"_s,
                   [this] { ModificarExistencias(); });
}

DatosProducto FrmProductos::LeerCampos() const
{
    DatosProducto datos = m_campos->LeerCampos();
    // The date box is read separately and added to what m_campos collects, so Guardar and Nuevo
    // both get it through this method.
    datos.Poner(u"Fecha_ultima_entrada_producto", Fecha->date());
    return datos;
}

void FrmProductos::Guardar()
{
    // With no current user the permission value passed is 0 instead of reading through a null
    // pointer.
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Modificar
                                                   : 0,
                          u"ProductoModificar"_s))
        return;
    if (!m_campos->CamposRequeridos())
        return;
    const QString codigo = CmbCodigo->currentText();
    // Only a changed code is looked up: the loaded product's own code is in the table and would be
    // reported as taken.
    if (codigo != CodigoCargado) {
        const std::optional<bool> existe = m_productos.Existe(codigo);
        if (!existe)
            return; // the executor reported the failure
        if (*existe) {
            m_campos->Avisar(textoCodigoEnUso, tabGeneral, CmbCodigo);
            return;
        }
    }
    // The loaded code is passed along so that the product's own barcode does not count as a
    // duplicate. An empty optional means the question got no answer, and the save stops.
    const std::optional<bool> barras = m_productos.BarrasDeOtro(TextoDato(0), CodigoCargado);
    if (!barras)
        return;
    if (*barras) {
        // The barcode box stands on the first tab; a hidden box cannot take the focus.
        m_campos->Avisar(textoBarrasEnUso, tabGeneral, Dato[0]);
        return;
    }
    if (!m_campos->PorcentajesAscendentes())
        return;
    // Nothing loaded: no product row is the detail's, so nothing is written.
    if (CodigoCargado.isEmpty())
        return;

    const QString anterior = CodigoCargado;
    const DatosProducto datos = LeerCampos();
    const std::optional<QByteArray> foto = Imagenes->BytesParaGuardar(false);
    bool eliminado = false;
    // The steps are joined with &&, so the first failure skips the rest and fails the transaction.
    // The rename comes first because the later steps address the product by its new code.
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(m_conexion, [&] {
        // Another station may have deleted it since it was loaded: the writes below would
        // then match no row and the save would look done.
        const std::optional<bool> sigue = m_productos.Retener(anterior);
        // A missing product and a failed query both return false below; this flag keeps them apart
        // for the message after the transaction.
        eliminado = sigue && !*sigue;
        if (!sigue || eliminado)
            return false;
        // Renaming moves the stored picture along; it is replaced under the new code.
        return m_productos.Renombrar(anterior, codigo) && m_productos.MarcarModificado(codigo)
            && m_productos.EscribirDetalle(codigo, datos) && GuardarImagenes(codigo, foto);
    });
    if (!resultado) {
        if (eliminado && !resultado.Desconocida())
            MsgBox(textoEliminadoPorOtro, Botones::Aceptar, Icono::Critico, tituloAviso);
        else
            m_campos->AvisarSinGuardar(resultado, m_productos.ColumnaRechazada());
        return;
    }

    ConfigurarGrilla();
    modModulo::RestablecerBarraEstado();
    QTableView* tabla = Grilla->Tabla();
    // The selection moves on to the next product. With 10 rows and row 4 current it goes to row 5
    // in the same column; from row 9 the candidate is 10, which is no row, so the selection stays.
    // With no current cell it starts at row 0, column 0.
    const QModelIndex actual = tabla->currentIndex();
    const int siguiente = actual.isValid() ? actual.row() + 1 : 0;
    if (siguiente < Grilla->Modelo().rowCount())
        tabla->setCurrentIndex(
            Grilla->Modelo().index(siguiente, actual.isValid() ? actual.column() : 0));
}

void FrmProductos::Cancelar()
{
    // No is the preselected answer, so a hasty Enter keeps what was typed.
    if (MsgBox(textoCancelar, Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
        != Respuesta::Si)
        return;
    if (MarcoPrincipal* principal = Servicio<MarcoPrincipal>::Actual()) {
        principal->HabilitarComando(Comando::Nuevo, true);
        principal->HabilitarComando(Comando::Eliminar, true);
    }
    Borrar_datos();
    modModulo::RestablecerBarraEstado();
}

void FrmProductos::Nuevo()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Crear : 0,
                          u"ProductoCrear"_s))
        return;
    // Before the required fields: an empty barcode matches a product without one.
    if (!m_campos->CodigoYBarrasLibres() || !m_campos->CamposRequeridos())
        return;
    if (!m_enlace->SalirDe(5))
        return;
    if (!m_campos->PorcentajesAscendentes())
        return;
    if (MsgBox(textoAgregar, Botones::SiNo, Icono::Ninguno, tituloAviso) != Respuesta::Si)
        return;

    // Read only after the last question is answered, so the record holds what the boxes show at
    // that moment.
    DatosProducto datos = LeerCampos();
    // The stock boxes are read-only and show the product loaded before: a new one has none.
    datos.Poner(u"Existencias_producto", 0.0);
    datos.Poner(u"Verificador_producto", 0.0);
    const std::optional<QByteArray> foto = Imagenes->BytesParaGuardar(true);
    if (!m_campos->Crear(datos, true, foto))
        return;

    // Reached only when the product was created. After a failure the boxes keep their contents, so
    // the user can correct them and try again.
    Borrar_datos();
    MostrarMarco(tabGeneral);
    ConfigurarGrilla();
    modModulo::RestablecerBarraEstado();
    CmbCodigo->setFocus(Qt::OtherFocusReason);
}

void FrmProductos::Eliminar()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Eliminar
                                                   : 0,
                          u"ProductoEliminar"_s))
        return;
    // Deletes the code written in the box, which need not be the loaded one; hence the existence
    // check before asking for confirmation.
    const QString codigo = CmbCodigo->currentText();
    const std::optional<bool> existe = m_productos.Existe(codigo);
    if (existe && !*existe) {
        MsgBox(textoNoExiste, Botones::Aceptar, Icono::Critico, tituloAviso);
    } else if (existe
               && MsgBox(textoEliminar, Botones::SiNo, Icono::Pregunta, tituloAviso, Respuesta::No)
                   == Respuesta::Si) {
        const ResultadoTransaccion resultado = m_productos.Eliminar(codigo);
        // Tested before the plain failure, because an unknown outcome is not a success either and
        // would otherwise be announced as "nothing was changed".
        if (resultado.Desconocida())
            MsgBox(textoEliminadoDesconocido, Botones::Aceptar, Icono::Critico, tituloAviso);
        else if (!resultado)
            MsgBox(textoNoEliminado + u"\r\n"_s + resultado.error.Mensaje, Botones::Aceptar,
                   Icono::Critico, tituloAviso);
        else
            ConfigurarGrilla();
    }
    // Runs on each path past the permission check, including a missing product, a refused
    // confirmation and a failed deletion.
    Borrar_datos();
}

void FrmProductos::Busqueda()
{
    // The state is a request on the way in and an answer on the way out: 1 means a product was
    // chosen and its code is in ParametroDialogo1. Any other value leaves the form as it was.
    modModulo::EstadoDialogo = modoCatalogo;
    RegistroVentanas::Abrir(u"FrmBuscaProducto"_s);
    if (modModulo::EstadoDialogo != 1)
        return;
    MostrarMarco(tabGeneral);
    CmbCodigo->setEditText(modModulo::ParametroDialogo1);
    CmbCodigo->setFocus(Qt::OtherFocusReason);
    CmbCodigo_Enter();
}

void FrmProductos::Registro()
{
    if (!VerificarPermiso(modModulo::UsuarioActual ? modModulo::UsuarioActual->Producto.Crear : 0,
                          u"ProductoCrear"_s))
        return;
    modModulo::EstadoDialogo = modoCatalogo;
    RegistroVentanas::Abrir(u"FrmAltaProducto"_s);
    modModulo::OmitirComando = false;
    ConfigurarGrilla();
}

void FrmProductos::ModificarExistencias()
{
    modModulo::EstadoDialogo = modoCatalogo;
    // Hands the product to the dialog. Its answer is not examined: the list is refreshed however
    // the dialog was closed.
    modModulo::ParametroDialogo1 = CmbCodigo->currentText();
    RegistroVentanas::Abrir(u"FrmModificarExistencias"_s);
    ConfigurarGrilla();
}

bool FrmProductos::GuardarImagenes(const QString& codigo, const std::optional<QByteArray>& bytes)
{
    // No value means there is no picture to write, which counts as success and leaves the stored
    // one alone. An empty array is still a value and goes to Reemplazar. Guardar calls this inside
    // its transaction, so false here fails the whole save.
    return !bytes || m_fotos.Reemplazar(codigo, *bytes);
}
