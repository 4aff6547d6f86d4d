/*
 * Decides whether a customer may be created, changed or deleted, and turns each result into an
 * outcome for the window. A command passes the permission gate first, then its checks, and writes
 * through `m_clientes` last; the first check that fails ends it. An outcome with neither success
 * nor message means the user was refused or answered No, so the window has nothing more to say.
 * Lookups and writes are separate steps, so another station can act between them, and the write
 * result is checked for that too.
 */
#include "catalogs/ReglasCliente.h"

#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"

using namespace Qt::StringLiterals;

namespace {

const QString textoDesconocido =
    u"Se perdió la conexión mientras se guardaba el Cliente; no se sabe si quedó guardado. "
    "Revisa el catálogo antes de intentarlo de nuevo."_s;

// `campo` is the field that gets the focus; -1 leaves the focus alone.
DesenlaceRegla Avisar(const QString& mensaje, Icono icono, int campo = -1)
{
    return {false, AvisoRegla{mensaje, icono, u"Aviso"_s, campo}};
}

// A failed lookup ends the command as a failed write does: nothing is assumed about it.
DesenlaceRegla FalloLectura()
{
    return Avisar(u"No se pudo consultar el Cliente."_s, Icono::Critico);
}

// Turns a write result into an outcome, the specific causes before the general one. `fallo` is
// used only in the last case, as the start of the text that the database error completes. A
// rejected column other than code or name gives no field to focus.
DesenlaceRegla Resultado(const ResultadoTransaccion& hecho, const QString& fallo,
                         const QString& rechazada = {})
{
    if (hecho)
        return {true, std::nullopt};
    // The message names the field and its limit.
    if (hecho.error.EsValorRechazado())
        return Avisar(hecho.error.Mensaje, Icono::Critico,
                      rechazada == u"Codigo_cliente"_s       ? ReglasCliente::CampoCodigo
                          : rechazada == u"Nombre_cliente"_s ? ReglasCliente::CampoNombre
                                                             : -1);
    // Reached when another station took the code after the lookup had found it free; it reads the
    // same as a code found beforehand.
    if (hecho.error.EsLlaveDuplicada())
        return Avisar(TextoCodigoExiste, Icono::Critico, ReglasCliente::CampoCodigo);
    if (hecho.Desconocida())
        return Avisar(textoDesconocido, Icono::Critico);
    return Avisar(fallo + hecho.error.Mensaje, Icono::Critico);
}

// Null while no user is logged in; the commands then hand the gate a permission of 0.
const clsPermisosDocumentos* Permisos()
{
    return modModulo::UsuarioActual ? &modModulo::UsuarioActual->Cliente : nullptr;
}

// Reports the first empty field, code before name; nothing means that both are filled.
std::optional<DesenlaceRegla> CamposVacios(const DatosCliente& datos)
{
    if (datos.Codigo_cliente.isEmpty())
        return Avisar(TextoSinCodigo, Icono::Advertencia, ReglasCliente::CampoCodigo);
    if (datos.Nombre_cliente.isEmpty())
        return Avisar(TextoSinNombre, Icono::Advertencia, ReglasCliente::CampoNombre);
    return std::nullopt;
}

} // namespace

ReglasCliente::ReglasCliente(Conexion& conexion)
    : m_clientes(conexion)
{ }

DesenlaceRegla ReglasCliente::Nuevo(const DatosCliente& datos)
{
    if (VerificarPermiso(Permisos() ? Permisos()->Crear : 0, u"ClienteCrear"_s) == 0)
        return {};
    // The optional has three readings: no value is a failed query, false a free code, true a taken
    // one. Testing only `*existe` would read a value that may not be there.
    const std::optional<bool> existe = m_clientes.ExisteCodigo(datos.Codigo_cliente);
    if (!existe)
        return FalloLectura();
    if (*existe)
        return Avisar(TextoCodigoExiste, Icono::Critico, CampoCodigo);
    // An empty name is contained in every name: with any customer it is this message.
    const std::optional<bool> parecido = m_clientes.NombreContenido(datos.Nombre_cliente);
    if (!parecido)
        return FalloLectura();
    if (*parecido)
        return Avisar(TextoNombreEnLista, Icono::Critico, CampoNombre);
    if (std::optional<DesenlaceRegla> vacio = CamposVacios(datos))
        return *vacio;
    if (MsgBox(TextoAgregarCliente, Botones::SiNo, Icono::Pregunta, u"Aviso"_s) != Respuesta::Si)
        return {};
    const ResultadoTransaccion hecho = m_clientes.Insertar(datos);
    return Resultado(hecho, u"No se pudo agregar el Cliente: "_s, m_clientes.ColumnaRechazada());
}

DesenlaceRegla ReglasCliente::Guardar(const DatosCliente& datos, const QString& codigoGuardado,
                                      const EstadisticasCliente& editadas)
{
    if (VerificarPermiso(Permisos() ? Permisos()->Modificar : 0, u"ClienteModificar"_s) == 0)
        return {};
    if (std::optional<DesenlaceRegla> vacio = CamposVacios(datos))
        return *vacio;
    // An unchanged code is not looked up, because the search would find this same customer and
    // refuse the change.
    if (datos.Codigo_cliente != codigoGuardado) {
        const std::optional<bool> existe = m_clientes.ExisteCodigo(datos.Codigo_cliente);
        if (!existe)
            return FalloLectura();
        if (*existe)
            return Avisar(TextoCodigoExiste, Icono::Critico, CampoCodigo);
    }
    const ResultadoTransaccion hecho = m_clientes.Modificar(datos, codigoGuardado, editadas);
    // A missing customer is reported only when the outcome is known. After a lost connection the
    // write may have gone through, so that case is left to `Resultado`.
    if (!hecho && !hecho.Desconocida() && m_clientes.NoExistia())
        return Avisar(TextoClienteEliminadoPorOtro, Icono::Critico);
    return Resultado(hecho, u"No se pudo guardar el Cliente: "_s, m_clientes.ColumnaRechazada());
}

DesenlaceRegla ReglasCliente::Eliminar(const QString& codigo)
{
    if (VerificarPermiso(Permisos() ? Permisos()->Eliminar : 0, u"ClienteEliminar"_s) == 0)
        return {};
    // The outer optional is empty when the query failed, the inner one when no customer has the
    // code, so the two get different messages.
    const std::optional<std::optional<DatosCliente>> cliente = m_clientes.Cargar(codigo);
    if (!cliente)
        return FalloLectura();
    if (!*cliente)
        return Avisar(TextoClienteNoExiste, Icono::Critico);
    if (MsgBox(TextoEliminarCliente, Botones::SiNo, Icono::Pregunta, u"Aviso"_s, Respuesta::No)
        != Respuesta::Si)
        return {};
    const ResultadoTransaccion hecho = m_clientes.Eliminar(codigo);
    // Another station deleted it since the lookup.
    if (!hecho && m_clientes.NoExistia())
        return Avisar(TextoClienteNoExiste, Icono::Critico);
    return Resultado(hecho, u"No se pudo eliminar el Cliente: "_s);
}
