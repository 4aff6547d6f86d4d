/*
 * Turns one record of the shared connection list into a connection string once the index and the
 * password key pass their checks; either failure goes through NoSePuedeLeer.
 */
#include "core/estacion/clsConexion.h"

#include "core/Dialogos.h"
#include "core/Instalacion.h"
#include "core/estacion/CadenaConexion.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

QString NoSePuedeLeer()
{
    MsgBox(u"Revise el archivo Beep2.dat, no se puede tener acceso a los valores de conexión."_s,
           Botones::Aceptar, Icono::Ninguno, TituloAplicacion);
    return {};
}

} // namespace

QString clsConexion::LeerConexion(qint16 indice) const
{
    const QString versionConector = Registro().GetSetting(ajusteVersionConector);
    // Records count from 1. The list's own size is checked too, because at() must not get a
    // position past the end even when NumeroConexiones allows it.
    if (indice < 1 || indice > modModulo::NumeroConexiones
        || indice >= modModulo::Conexiones.size())
        return NoSePuedeLeer();
    const RegistroConexion& registro = modModulo::Conexiones.at(indice);
    const QByteArray clave = Instalacion().ClaveContrasenas();
    // A stored password that no key can unscramble would connect with a wrong one.
    if (!registro.Contrasena.isEmpty() && clave.isEmpty())
        return NoSePuedeLeer();
    return CadenaConexion(registro, versionConector, clave);
}
