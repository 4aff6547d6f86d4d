/*
 * Creates, replaces, removes and looks up ODBC data sources through the installer and the driver
 * manager. `CrearDSN` builds and checks the attribute list before it touches anything, so refused
 * values leave an existing source in place; only then does it remove the old one and add the new.
 * Adding and removing ask the driver's setup routine first and fall back to the installer's
 * profile functions only for a driver registered without one. That fallback changes the
 * installer's configuration mode and sets it to both scopes afterwards.
 */
#include "core/odbc/CrearODBC.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <QList>

#include "core/Registro.h"
#include "core/estacion/clsConexion.h"

using namespace Qt::StringLiterals;

namespace {

// Lets a caller report and fail in one statement; `error` may be null.
bool Fallar(QString* error, const QString& mensaje)
{
    if (error)
        *error = mensaje;
    return false;
}

// NUL counts as a control character, so a value that passes cannot end its entry early in the
// NUL-separated list.
bool TieneControl(const QString& valor)
{
    for (const QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// A missing key and an empty value both come back empty. The length is held to 1023 bytes, so the
// copy stays inside the buffer whatever length the call reports.
QByteArray Perfil(const QByteArray& seccion, const char* clave, const char* archivo)
{
    char valor[1024] = {};
    const int largo = SQLGetPrivateProfileString(seccion.constData(), clave, "", valor,
                                                 int(sizeof valor), archivo);
    return largo > 0 ? QByteArray(valor, qMin(largo, int(sizeof valor) - 1)) : QByteArray();
}

// Installed, but without the routine `SQLConfigDataSource` hands the request to.
bool SinRutinaDeInstalacion(const QByteArray& controlador)
{
    // The `Driver` test keeps a driver that is not registered at all out of the fallback, since
    // its missing setup entries would otherwise look the same.
    return !Perfil(controlador, "Driver", "ODBCINST.INI").isEmpty()
        && Perfil(controlador, "Setup", "ODBCINST.INI").isEmpty()
        && Perfil(controlador, "Setup64", "ODBCINST.INI").isEmpty();
}

// The list's closing NULs leave empty pieces after the split, which are skipped.
QList<QByteArray> Entradas(const QByteArray& atributos)
{
    QList<QByteArray> entradas;
    for (const QByteArray& entrada : atributos.split('\0'))
        if (!entrada.isEmpty())
            entradas.append(entrada);
    return entradas;
}

// What a driver's setup routine does for ODBC_ADD_DSN, in the system data sources.
bool EscribirDSN(const QByteArray& nombre, const QByteArray& controlador,
                 const QByteArray& atributos)
{
    // The mode selects where the calls below write, so it has to be set before them.
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    // This replaces any section already under that name, so the other keys must be written after
    // it.
    bool bien = SQLWriteDSNToIni(nombre.constData(), controlador.constData());
    for (const QByteArray& entrada : Entradas(atributos)) {
        const qsizetype igual = entrada.indexOf('=');
        const QByteArray clave = entrada.left(igual);
        // After a failed write the remaining entries are skipped. `DSN` is the section's own name
        // rather than a key inside it.
        if (!bien || igual <= 0 || clave.compare("DSN", Qt::CaseInsensitive) == 0)
            continue;
        bien = SQLWritePrivateProfileString(nombre.constData(), clave.constData(),
                                            entrada.mid(igual + 1).constData(), "ODBC.INI");
    }
    // A failure halfway would leave a source with only some of its keys, so the section is taken
    // out again.
    if (!bien)
        SQLRemoveDSNFromIni(nombre.constData());
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return bien;
}

} // namespace

QString ControladorDSN(const QString& versionConector)
{
    return versionConector == u"3.51" ? u"MySQL ODBC 3.51 Driver"_s : u"MySQL ODBC 5.1 Driver"_s;
}

QByteArray AtributosCrearDSN(const QString& nombre, const QString& servidor,
                             const QString& baseDatos, const QString& usuario, quint16 puerto,
                             QString* error)
{
    static const QString prohibidos = u"[]{}(),;?*=!@\\"_s;
    bool nombreValido =
        !nombre.isEmpty() && nombre.size() <= SQL_MAX_DSN_LENGTH && !TieneControl(nombre);
    for (const QChar c : nombre)
        nombreValido = nombreValido && !prohibidos.contains(c);
    if (!nombreValido) {
        Fallar(error, u"«%1» no puede ser el nombre de un origen de datos ODBC."_s.arg(nombre));
        return {};
    }
    if (puerto == 0) {
        Fallar(error, u"El puerto del origen de datos debe ser un número de 1 a 65535."_s);
        return {};
    }
    const struct
    {
        const char* clave;
        QString valor;
    } entradas[] = {
        {"DSN", nombre},         {"SERVER", servidor}, {"PORT", QString::number(puerto)},
        {"DATABASE", baseDatos}, {"USER", usuario},    {"OPTION", u"3"_s},
    };
    QByteArray atributos;
    for (const auto& entrada : entradas) {
        // A line break would add keys of its own to the installer's file.
        if (TieneControl(entrada.valor)) {
            Fallar(error,
                   u"El valor de %1 tiene caracteres de control."_s.arg(
                       QString::fromLatin1(entrada.clave)));
            return {};
        }
        atributos += QByteArray(entrada.clave) + '=' + entrada.valor.toUtf8() + '\0';
    }
    return atributos + '\0';
}

bool CrearDSN(const QString& nombre, const QString& servidor, const QString& baseDatos,
              const QString& usuario, quint16 puerto, QString* error)
{
    const QString controlador = ControladorDSN(Registro().GetSetting(ajusteVersionConector));
    const QByteArray atributos =
        AtributosCrearDSN(nombre, servidor, baseDatos, usuario, puerto, error);
    // A valid list holds at least its keys, so empty can only mean refused, with `error` already
    // filled in.
    if (atributos.isEmpty())
        return false;
    if (ExisteDSN(nombre))
        EliminarDSN(nombre, controlador);
    if (AgregarDSN(nombre, controlador, atributos))
        return true;
    return Fallar(error, u"No se pudo crear el origen de datos %1."_s.arg(nombre));
}

bool AgregarDSN(const QString& nombre, const QString& controlador, const QByteArray& atributos)
{
    const QByteArray driver = controlador.toUtf8();
    // When a driver does have a setup routine, its refusal is final: the direct write is tried
    // only when none is registered.
    if (SQLConfigDataSource(nullptr, ODBC_ADD_SYS_DSN, driver.constData(), atributos.constData()))
        return true;
    return SinRutinaDeInstalacion(driver) && EscribirDSN(nombre.toUtf8(), driver, atributos);
}

bool EliminarDSN(const QString& nombre, const QString& controlador)
{
    if (!ExisteDSN(nombre))
        return false;
    const QByteArray driver = controlador.toUtf8();
    // Removal needs just the name, in the same double-NUL form as the creation list.
    const QByteArray atributos = "DSN=" + nombre.toUtf8() + '\0' + '\0';
    if (SQLConfigDataSource(nullptr, ODBC_REMOVE_SYS_DSN, driver.constData(),
                            atributos.constData()))
        return true;
    if (!SinRutinaDeInstalacion(driver))
        return false;
    SQLSetConfigMode(ODBC_SYSTEM_DSN);
    const bool bien = SQLRemoveDSNFromIni(nombre.toUtf8().constData());
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return bien;
}

bool ExisteDSN(const QString& nombre)
{
    SQLHENV entorno = SQL_NULL_HENV;
    // Without an environment the answer is false, which also makes `EliminarDSN` return without
    // trying.
    if (!SQL_SUCCEEDED(SQLAllocEnv(&entorno)))
        return false;
    const QString buscado = nombre.toUpper();
    bool existe = false;
    SQLCHAR fuente[1024];
    SQLCHAR descripcion[1024];
    SQLSMALLINT largoFuente = 0;
    SQLSMALLINT largoDescripcion = 0;
    // On a new environment handle the first SQL_FETCH_NEXT starts at the beginning of the list, so
    // no position carries over from an earlier call.
    while (SQLDataSources(entorno, SQL_FETCH_NEXT, fuente, SQLSMALLINT(sizeof fuente), &largoFuente,
                          descripcion, SQLSMALLINT(sizeof descripcion), &largoDescripcion)
           == SQL_SUCCESS) {
        // The reported length can exceed the buffer when a name was cut, so it is bounded before
        // the bytes are read.
        const int largo = qBound(0, int(largoFuente), int(sizeof fuente) - 1);
        if (QString::fromUtf8(reinterpret_cast<const char*>(fuente), largo).toUpper() == buscado) {
            existe = true;
            break;
        }
    }
    SQLFreeEnv(entorno);
    return existe;
}
