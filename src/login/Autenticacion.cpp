/*
 * Answers the login windows' questions about users: whether a typed password matches, which names
 * exist and what permissions a name has. The password check reads its own result set, while the
 * name list goes through the shared `RsConsulta` and closes it afterwards. Failures come back as
 * an ordinary "no" value: not registered, an empty list or nothing.
 */
#include "login/Autenticacion.h"

#include <algorithm>

#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/db/Secreto.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

ComprobacionContrasena ComprobarContrasena(const QString& usuario, const QString& contrasena,
                                           const QByteArray& clave)
{
    // Compared as bytes, so letter case, accents and trailing blanks count; a NULL from a
    // value that does not decrypt equals nothing.
    static const QString sql =
        u"SELECT Usuario, COALESCE((COALESCE(OCTET_LENGTH(Contrasena), 0) = 0 "
        "AND OCTET_LENGTH(?) = 0) OR AES_DECRYPT(Contrasena, ?) = CAST(? AS BINARY), 0) "
        "AS Igual FROM usuario WHERE Usuario=?"_s;
    const QVariant secreta = ValorSecreto(contrasena);
    // The values follow the placeholders in order: typed password, key, typed password again,
    // login name. The key's bytes are decoded from Windows-1252 because it travels as text.
    const ConjuntoDatos fila = ConsultarDatos(
        sql, {secreta, ValorSecreto(Windows1252::Decodificar(clave)), secreta, usuario});
    ComprobacionContrasena comprobacion;
    // A failed statement and an unknown name both leave the default `NoRegistrado`, with `usuario`
    // empty.
    if (!fila.Abierto() || fila.Eof())
        return comprobacion;
    comprobacion.usuario = fila.Campo(u"Usuario"_s).toString();
    comprobacion.resultado = fila.Campo(u"Igual"_s).toInt() == 1
        ? ComprobacionContrasena::Resultado::Correcta
        : ComprobacionContrasena::Resultado::Invalida;
    return comprobacion;
}

ComprobacionContrasena ComprobarContrasena(const QString& usuario, const QString& contrasena)
{
    return ComprobarContrasena(usuario, contrasena, Instalacion().ClaveContrasenas());
}

QStringList UsuariosRegistrados()
{
    QStringList usuarios;
    if (EjecutarConsulta(u"SELECT Usuario FROM usuario"_s)) {
        ConjuntoDatos& rs = modModulo::RsConsulta;
        for (; rs.Abierto() && !rs.Eof(); rs.MoverSiguiente())
            usuarios.append(rs.Campo(0).toString());
    }
    // Closed even when the query failed, since the set is shared.
    modModulo::RsConsulta.Cerrar();
    // Letter case is ignored, so "ana" sorts before "Beto".
    std::sort(usuarios.begin(), usuarios.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return usuarios;
}

std::optional<clsPermisosUsuario> CargarUsuario(const QString& usuario)
{
    clsPermisosUsuario registro;
    if (!registro.ObtenerPermisos(usuario))
        return std::nullopt;
    return registro;
}
