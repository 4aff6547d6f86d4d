/*
 * Checks permissions and opens the document windows, exchanging state with them through
 * `modModulo`. When the permission passed in is 0, another user can authorise the action:
 * `FrmUsuario` is opened, and the user named in `ParametroDialogo1` is then looked up for that
 * permission.
 */
#include "core/permisos/VerificarPermiso.h"

#include "core/Dialogos.h"
#include "core/clsPermisosUsuario.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int estadoConsulta = 45;
constexpr int estadoDocumentos = 42;

// The authorising user's value of `columna`, read on the shared work set.
bool AutorizadorTienePermiso(const QString& columna)
{
    // Only one of the known columns may be spliced into the statement.
    if (!clsPermisosUsuario::EsColumnaPermiso(columna))
        return false;
    if (!EjecutarConsulta(u"SELECT `"_s + columna
                              + u"` AS Actividad FROM usuario WHERE Usuario=?"_s,
                          {modModulo::ParametroDialogo1}))
        return false;
    const ConjuntoDatos& rs = modModulo::RsConsulta;
    // An unknown user gives no row, which counts as no permission, as does a null value below.
    if (!rs.Abierto() || rs.Eof())
        return false;
    const QVariant valor = rs.Campo(u"Actividad"_s);
    return !valor.isNull() && valor.toInt() != 0;
}

} // namespace

quint8 VerificarPermiso(quint8 permiso, const QString& columna)
{
    if (permiso != 0)
        return 1;
    // Cleared first, so a state left by an earlier dialog cannot pass for an authorisation.
    modModulo::EstadoDialogo = 0;
    RegistroVentanas::Abrir(u"FrmUsuario"_s);
    if (modModulo::EstadoDialogo != 0 && AutorizadorTienePermiso(columna))
        return 1;
    MsgBox(u"Este usuario no tiene permiso para realizar esta acción.\r\n"
           "Debe tener activo el permiso: ''"_s
               + columna + u"''"_s,
           Botones::Aceptar, Icono::Informacion, TituloAplicacion);
    return 0;
}

bool AbrirDocumento()
{
    if (!RegistroVentanas::Registrada(u"FrmDocumentos"_s))
        return false;
    // Counted before opening, so the new window is already included while it opens; the check
    // above keeps the count unchanged when there is no such window.
    ++modModulo::DocumentosAbiertos;
    return RegistroVentanas::Abrir(u"FrmDocumentos"_s);
}

bool BuscarDocumento()
{
    modModulo::EstadoDialogo = estadoConsulta;
    const bool registrada = RegistroVentanas::Abrir(u"FrmBuscaDocumento"_s);
    if (registrada && !modModulo::ParametroDialogo1.isEmpty()
        && modModulo::ParametroDialogo1 != modModulo::ParametroDialogo2)
        AbrirDocumento();
    // Set on every path, even when the search window is not registered or no document was opened.
    modModulo::EstadoDialogo = estadoDocumentos;
    return registrada;
}
