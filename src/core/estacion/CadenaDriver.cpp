/*
 * Rebuilds a connection string for the ODBC driver instead of passing the given one through. The
 * text is first split into a map of keys and values; the known keys are then taken out in a fixed
 * order, checked and written again. Whatever is left in the map at the end is an unknown key and
 * refuses the whole string. Errors travel back as a Spanish cause beside an empty result.
 */
#include "core/estacion/CadenaDriver.h"

#include <map>

#include <QRegularExpression>

#include "core/estacion/clsConexion.h"

using namespace Qt::StringLiterals;

namespace {

// Pairs a key of the string with the caption used for it in error messages, so the user reads the
// name of the field and not the key.
struct Clave
{
    const char16_t* nombre;
    const char16_t* campo; // the connection editor's caption
};

// In the order the driver gets them.
const Clave claves[] = {
    {u"driver", u"Controlador"},
    {u"server", u"Nombre del Servidor"},
    {u"uid", u"Usuario"},
    {u"pwd", u"Contraseña"},
    {u"database", u"Nombre de la BD"},
    {u"port", u"Puerto de Conexión"},
};

// Known to the program's string, never passed on: the driver would split it at ';'.
const QString claveConexion = u"connection"_s;

// Splits `cadena` into its keys (lower case) and values, braces undone ("}}" is "}").
bool Separar(const QString& cadena, std::map<QString, QString>* pares, QString* error)
{
    // Position of the next unread character. Each round takes one key, its value and the ';' after
    // it, so an empty text gives no pairs and still succeeds.
    qsizetype i = 0;
    const qsizetype largo = cadena.size();
    while (i < largo) {
        // A remainder without '=' is refused, even if it is only a space after the last ';'.
        const qsizetype igual = cadena.indexOf(u'=', i);
        if (igual < 0) {
            *error = u"la cadena de conexión no se puede leer"_s;
            return false;
        }
        const QString clave = cadena.mid(i, igual - i).trimmed().toLower();
        i = igual + 1;
        QString valor;
        // Braces count only right after the '='. A value that starts otherwise runs to the next
        // ';' and keeps its braces as plain characters.
        if (i < largo && cadena[i] == u'{') {
            ++i;
            for (;;) {
                if (i >= largo) {
                    *error = u"falta la llave que cierra el valor de %1"_s.arg(clave);
                    return false;
                }
                if (cadena[i] == u'}') {
                    // The doubled brace has to be tested before the closing one: in {a}}b} the
                    // first two give a}, then b follows and the last brace ends the value, a}b.
                    if (i + 1 < largo && cadena[i + 1] == u'}') {
                        valor += u'}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += cadena[i++];
            }
            if (i < largo && cadena[i] != u';') {
                *error = u"el valor de %1 sigue después de su llave"_s.arg(clave);
                return false;
            }
        } else {
            qsizetype fin = cadena.indexOf(u';', i);
            if (fin < 0)
                fin = largo;
            valor = cadena.mid(i, fin - i);
            i = fin;
        }
        if (i < largo)
            ++i; // the ';'
        // Keys are already in lower case here, so UID and uid count as the same key. Without this
        // test the later value would silently replace the earlier one.
        if (pares->count(clave)) {
            *error = u"la clave %1 está repetida"_s.arg(clave);
            return false;
        }
        (*pares)[clave] = valor;
    }
    return true;
}

bool TieneControl(const QString& valor)
{
    for (const QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Why `valor` cannot go to the driver as the value of `clave`; empty when it can.
QString Problema(const QString& clave, const QString& valor)
{
    // This comes first for every key. It also covers the patterns below, where '$' would accept a
    // line feed at the very end.
    if (TieneControl(valor))
        return u"tiene caracteres de control"_s;
    if (clave == u"driver") {
        if (valor != u"MySQL ODBC 5.1 Driver" && valor != u"MySQL ODBC 3.51 Driver")
            return u"no es uno de los controladores del programa"_s;
    } else if (clave == u"server") {
        // There is no colon in the set, so a port joined to the name, as in equipo:3306, is
        // refused, and so is an IPv6 address.
        static const QRegularExpression servidor(u"^[A-Za-z0-9._-]{1,255}$"_s);
        if (!servidor.match(valor).hasMatch())
            return u"«%1» no es un nombre de equipo ni una dirección"_s.arg(valor);
    } else if (clave == u"uid" || clave == u"pwd") {
        // Only the user must have a value; an empty password passes.
        if (clave == u"uid" && valor.isEmpty())
            return u"está vacío"_s;
        if (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()))
            return u"empieza o termina con espacios, que el conector quita"_s;
    } else if (clave == u"database") {
        static const QRegularExpression base(u"^[A-Za-z0-9_$]{0,64}$"_s);
        if (!base.match(valor).hasMatch())
            return u"«%1» no es un nombre de base de datos (letras, números y _)"_s.arg(valor);
    } else if (clave == u"port") {
        // At most five digits keeps toInt() from overflowing, and the pattern keeps out signs and
        // spaces that toInt() might accept. 0 and 65536 pass the pattern and fail the range.
        static const QRegularExpression digitos(u"^[0-9]{1,5}$"_s);
        if (!valor.isEmpty()
            && (!digitos.match(valor).hasMatch() || valor.toInt() < 1 || valor.toInt() > 65535))
            return u"«%1» no es un puerto: debe ser un número de 1 a 65535"_s.arg(valor);
    }
    return {};
}

// Edge spaces need no braces here, because Problema has refused them in the values that could hold
// them.
QString Escribir(const QString& valor)
{
    if (!valor.contains(u';') && !valor.contains(u'{') && !valor.contains(u'}'))
        return valor;
    QString escapado = valor;
    escapado.replace(u"}"_s, u"}}"_s);
    return u'{' + escapado + u'}';
}

QString Fallar(QString* error, const QString& mensaje)
{
    if (error)
        *error = mensaje;
    return {};
}

} // namespace

QString CadenaDriver(const QString& cadena, QString* error)
{
    std::map<QString, QString> pares;
    QString causa;
    if (!Separar(cadena, &pares, &causa))
        return Fallar(error, causa);
    // Taken out before the loop, or the check for leftover keys would refuse it.
    pares.erase(claveConexion);
    // Only the one the program sets, so a string built here can be checked again.
    if (const auto juego = pares.find(u"charset"_s); juego != pares.end()) {
        if (juego->second.compare(u"utf8mb4"_s, Qt::CaseInsensitive) != 0)
            return Fallar(error, u"el juego de caracteres debe ser utf8mb4"_s);
        pares.erase(juego);
    }

    QString resultado;
    // The order comes from the table, not from the given string. Each key handled is erased, which
    // is what makes the leftover check work.
    for (const Clave& clave : claves) {
        const QString nombre = QString::fromUtf16(clave.nombre);
        const auto par = pares.find(nombre);
        if (par == pares.end()) {
            // These three are required; pwd, database and port may be absent. A required key that
            // is present but empty is refused by Problema instead.
            if (nombre == u"driver" || nombre == u"server" || nombre == u"uid")
                return Fallar(error,
                              u"falta el valor de «%1»"_s.arg(QString::fromUtf16(clave.campo)));
            continue;
        }
        if (const QString problema = Problema(nombre, par->second); !problema.isEmpty())
            return Fallar(error,
                          u"el valor de «%1» %2"_s.arg(QString::fromUtf16(clave.campo), problema));
        QString valor = par->second;
        if (nombre == u"port") {
            if (valor.isEmpty()) {
                // The empty port still has to be erased, or it would be reported as an unknown
                // key.
                pares.erase(par);
                continue;
            }
            // Leading zeros go: 03306 is written as 3306.
            valor = QString::number(valor.toInt());
        }
        if (!(nombre == u"database" && valor.isEmpty()))
            resultado += nombre + u'='
                + (nombre == u"driver" ? u'{' + valor + u'}' : Escribir(valor)) + u';';
        pares.erase(par);
    }
    // The map is sorted, so the key named is the first in that order, not the first in the string.
    if (!pares.empty())
        return Fallar(error, u"la clave %1 no es de una conexión"_s.arg(pares.begin()->first));
    return resultado + u"charset=utf8mb4"_s;
}

QString CadenaDriverDeConexion(qint16 indice, QString* error)
{
    const QString cadena = clsConexion().LeerConexion(indice);
    if (cadena.isEmpty()) {
        if (error)
            error->clear();
        return {};
    }
    return CadenaDriver(cadena, error);
}
