/*
 * Builds the program's own connection string from a record, unscrambling the stored password on
 * the way. One overload takes the key and the other fetches it from the installation.
 */
#include "core/estacion/CadenaConexion.h"

#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/estacion/Encriptar.h"

using namespace Qt::StringLiterals;

namespace {

// Without braces such a value would end early or lose its edge spaces.
QString Valor(const QString& valor)
{
    // For example, a;b} becomes {a;b}}}: the inner brace is doubled and the last one closes the
    // value.
    const bool entreLlaves = valor.contains(u';') || valor.contains(u'{') || valor.contains(u'}')
        || valor.startsWith(u' ') || valor.endsWith(u' ');
    if (!entreLlaves)
        return valor;
    QString escapado = valor;
    escapado.replace(u"}"_s, u"}}"_s);
    return u'{' + escapado + u'}';
}

} // namespace

QString CadenaConexion(const RegistroConexion& registro, const QString& versionConector,
                       const QByteArray& clave)
{
    const QString driver = versionConector == u"3.51"_s ? u"driver={MySQL ODBC 3.51 Driver};"_s
                                                        : u"driver={MySQL ODBC 5.1 Driver};"_s;
    // Encriptar gives Windows-1252 bytes, which are decoded before joining. Valor then judges the
    // plain password, since its characters decide whether braces are needed.
    const QString contrasena = Windows1252::Decodificar(Encriptar(registro.Contrasena, 2, clave));
    return driver + u"server="_s + Valor(registro.Servidor) + u";uid="_s + Valor(registro.Usuario)
        + u";pwd="_s + Valor(contrasena) + u";database="_s + Valor(registro.BaseDatos)
        + u";connection="_s + Valor(registro.NombreConexion) + u";port="_s + Valor(registro.Puerto);
}

QString CadenaConexion(const RegistroConexion& registro, const QString& versionConector)
{
    return CadenaConexion(registro, versionConector, Instalacion().ClaveContrasenas());
}
