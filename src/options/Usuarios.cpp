/*
 * Looks up, adds, deletes and changes program users and checks their passwords. Each operation
 * that writes runs all its statements in one transaction on `modModulo::Conexion`, where a false
 * from the lambda abandons the whole change, and afterwards closes the shared `RsConsulta`. The
 * single lookups use a record set of their own.
 */
#include "options/Usuarios.h"

#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/db/Secreto.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "options/Sustitucion.h"

using namespace Qt::StringLiterals;

namespace Usuarios {

namespace {

QVariant Clave()
{
    return ValorSecreto(Windows1252::Decodificar(Instalacion().ClaveContrasenas()));
}

// The stored value of a password: its encryption, or the empty text for none.
bool EscribirContrasena(const QString& usuario, const QString& contrasena)
{
    // No password is stored as empty text and not as the encryption of an empty text, so it can be
    // recognised by its length without the key.
    if (contrasena.isEmpty())
        return EjecutarConsulta(u"UPDATE usuario SET Contrasena='' WHERE Usuario=?"_s, {usuario});
    return EjecutarConsulta(u"UPDATE usuario SET Contrasena=AES_ENCRYPT(?, ?) WHERE Usuario=?"_s,
                            {ValorSecreto(contrasena), Clave(), usuario});
}

} // namespace

// Returns the name as the table spells it, which can differ from the text typed if the database
// compares without regard to case. An empty result means either no such user or a failed query.
std::optional<QString> Buscar(const QString& usuario)
{
    const ConjuntoDatos fila =
        ConsultarDatos(u"SELECT Usuario FROM usuario WHERE Usuario=?"_s, {usuario});
    if (!fila.Abierto() || fila.Eof())
        return std::nullopt;
    return fila.Campo(0).toString();
}

ResultadoTransaccion Agregar(const QString& usuario, const QString& nombre,
                             const QString& contrasena)
{
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        if (contrasena.isEmpty())
            return EjecutarConsulta(
                u"INSERT INTO usuario (Usuario, Nombre, Contrasena) VALUES (?, ?, '')"_s,
                {usuario, nombre});
        return EjecutarConsulta(u"INSERT INTO usuario (Usuario, Nombre, Contrasena) "
                                "VALUES (?, ?, AES_ENCRYPT(?, ?))"_s,
                                {usuario, nombre, ValorSecreto(contrasena), Clave()});
    });
    modModulo::RsConsulta.Cerrar();
    return resultado;
}

// Gives the user's references to `sustituto`, then deletes the fingerprints and the user, all or
// nothing. The result tells a missing user and a missing substitute apart from a failed statement.
Eliminacion Eliminar(const QString& usuario, const QString& sustituto)
{
    // Moved onto itself, every reference would go with the deleted row.
    if (sustituto.isEmpty() || sustituto.compare(usuario, Qt::CaseInsensitive) == 0)
        return Eliminacion::SinSustituto;
    // Holds the reason to report if the transaction does not complete; `existe` below updates it.
    Eliminacion fin = Eliminacion::Fallida;
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        // Locked until the commit, so neither user goes away while the references move.
        const auto existe = [&](const QString& nombre, Eliminacion falta) {
            const ConjuntoDatos fila = ConsultarDatos(
                u"SELECT Usuario FROM usuario WHERE Usuario=? FOR UPDATE"_s, {nombre});
            // An open result with no rows means the name is missing. Otherwise the reason goes
            // back to Fallida, so once both users are found any later failure is reported as that.
            fin = fila.Abierto() && fila.Eof() ? falta : Eliminacion::Fallida;
            return fila.Abierto() && !fila.Eof();
        };
        if (!existe(usuario, Eliminacion::SinUsuario)
            || !existe(sustituto, Eliminacion::SinSustituto))
            return false;
        // Must come before the deletes, while the old name still identifies the rows to move.
        if (!Sustitucion::MoverReferencias(Sustitucion::Usuarios, sustituto, usuario))
            return false;
        // A finger left behind would log a later user of the same name in.
        return EjecutarConsulta(
                   u"DELETE FROM huelladigital WHERE TipoPersona='usuario' AND CodigoPersona=?"_s,
                   {usuario})
            && EjecutarConsulta(u"DELETE FROM usuario WHERE Usuario=?"_s, {usuario});
    });
    modModulo::RsConsulta.Cerrar();
    return resultado ? Eliminacion::Hecha : fin;
}

bool ContrasenaValida(const QString& usuario, const QString& contrasena)
{
    // Compared as bytes; a value that does not decrypt gives NULL and matches nothing.
    const ConjuntoDatos fila = ConsultarDatos(
        u"SELECT COALESCE(OCTET_LENGTH(Contrasena), 0) = 0 "
        "OR COALESCE(AES_DECRYPT(Contrasena, ?) = CAST(? AS BINARY), 0) FROM usuario "
        "WHERE Usuario=?"_s,
        {Clave(), ValorSecreto(contrasena), usuario});
    // A failed query or an unknown user counts as not valid. COALESCE turns a NULL comparison into
    // 0, so a row found gives 0 or 1.
    return fila.Abierto() && !fila.Eof() && fila.Campo(0).toInt() == 1;
}

// Saves the name, the login name and, if given, the password as one change. `anterior` is the
// login name the row still has when the transaction starts.
ResultadoTransaccion Aplicar(const Cambio& cambio)
{
    const ResultadoTransaccion resultado = EjecutarEnTransaccion(*modModulo::Conexion, [&] {
        // Runs before the rename because it finds the row by the old login name. No value leaves
        // the password alone, while an empty one clears it.
        if (cambio.contrasena && !EscribirContrasena(cambio.anterior, *cambio.contrasena))
            return false;
        if (!EjecutarConsulta(u"UPDATE usuario SET Usuario=?, Nombre=? WHERE Usuario=?"_s,
                              {cambio.usuario, cambio.nombre, cambio.anterior}))
            return false;
        // The comparison is exact, so changing only the case, as from "ana" to "Ana", also runs
        // the updates below.
        if (cambio.usuario == cambio.anterior)
            return true;
        // The user's fingers, cash closings, collections and payments follow the new name.
        static const QStringList cascada{
            u"UPDATE huelladigital SET CodigoPersona=? WHERE TipoPersona='usuario' "
            "AND CodigoPersona=?"_s,
            u"UPDATE cortecaja SET UsuarioCorte=? WHERE UsuarioCorte=?"_s,
            u"UPDATE cobro SET Usuario_cobro=? WHERE Usuario_cobro=?"_s,
            u"UPDATE pago SET Usuario_pago=? WHERE Usuario_pago=?"_s,
        };
        for (const QString& sql : cascada)
            if (!EjecutarConsulta(sql, {cambio.usuario, cambio.anterior}))
                return false;
        return true;
    });
    modModulo::RsConsulta.Cerrar();
    return resultado;
}

} // namespace Usuarios
