/*
 * Takes the program from its two configuration files to an open database. AbrirEstacion settles
 * the paths, reads the station values, then the connection list, and offers a retry as long as
 * either cannot be used. Only a list that passes its checks reaches the shared variables. The
 * current record then becomes a connection string, is checked for the driver and is opened.
 */
#include "core/estacion/InicioEstacion.h"

#include "core/CarpetaPrograma.h"
#include "core/Dialogos.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/clsConexion.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

const QString etapaLectura = u"Lectura beep y beep2"_s;
const QString etapaVariables = u"Pasar los datos beep y beep2 a las variables"_s;

// The start's configuration-file failure handling: the cause, then whether to try again.
bool Reintentar(const QString& etapa, const QString& causa)
{
    // Only a yes repeats the read; for other answers AbrirEstacion gives up and returns false.
    return MsgBox(causa
                      + u"\r\nLa reinstalación del programa podría solucionar el problema"
                        "\r\n¿Volver a intentar?"_s,
                  Botones::SiNo, Icono::Advertencia,
                  u"Error de Archivo de Configuración - "_s + etapa)
        == Respuesta::Si;
}

// The result is false in every case, so a caller can show the message and leave in one statement.
bool Avisar(const QString& texto)
{
    MsgBox(texto, Botones::Aceptar, Icono::Critico, TituloAplicacion);
    return false;
}

// What the record lacks to be connected to; empty when nothing.
QString Falta(const RegistroConexion& registro)
{
    // Text made only of spaces counts as missing. The password and port are not looked at, since a
    // connection may do without them.
    QStringList faltan;
    if (registro.Servidor.trimmed().isEmpty())
        faltan.append(u"el servidor"_s);
    if (registro.BaseDatos.trimmed().isEmpty())
        faltan.append(u"la base de datos"_s);
    if (registro.Usuario.trimmed().isEmpty())
        faltan.append(u"el usuario"_s);
    return faltan.join(u", "_s);
}

// Why the start cannot go on with `lista`, read from `archivo`; empty when it can.
QString ProblemaDeLista(const ListaConexiones& lista, const QString& archivo)
{
    // The order of the tests picks the clearest message. A file without lines still loads as one
    // empty record, so without this first test it would be reported as a record lacking its data.
    if (lista.LineasArchivo == 0)
        return u"El archivo %1 no tiene ninguna conexión: cada conexión es una línea "
               "terminada en retorno de carro y salto de línea."_s.arg(archivo);
    if (lista.LineaActualNoLeida > 0)
        return u"La conexión actual del archivo %1 está en la línea %2, más allá de las 255 "
               "conexiones que lee el programa."_s.arg(archivo)
                   .arg(lista.LineaActualNoLeida);
    // Records start at 1; index 0 is a filler and must not count as one.
    bool algunaUsable = false;
    for (int i = 1; i <= lista.NumeroConexiones; ++i)
        algunaUsable = algunaUsable || Falta(lista.Conexiones[i]).isEmpty();
    if (!algunaUsable)
        return u"El archivo %1 no tiene ninguna conexión que se pueda usar: le faltan el "
               "servidor, la base de datos o el usuario."_s.arg(archivo);
    // Never another record than the current one: the user did not choose it.
    const QString falta = Falta(lista.Conexiones[lista.ConexionActual]);
    if (!falta.isEmpty())
        return u"La conexión actual del archivo %1 (línea %2) no se puede usar: le falta %3."_s
            .arg(archivo)
            .arg(lista.ConexionActual)
            .arg(falta);
    return {};
}

} // namespace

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

bool AbrirEstacion()
{
    // Paths already set are kept, so a caller can choose other files before the start.
    if (modModulo::RutaArchivoEstacion.isEmpty())
        modModulo::RutaArchivoEstacion = RutaPrograma(u"beep.dat"_s);
    if (modModulo::RutaArchivoConexiones.isEmpty())
        modModulo::RutaArchivoConexiones = RutaPrograma(u"beep2.dat"_s);
    const QString& estacion = modModulo::RutaArchivoEstacion;
    const QString& conexiones = modModulo::RutaArchivoConexiones;

    QString causa;
    // Each retry reads the file again, so it can be put right while the question is on screen.
    while (!LeerEstacion(&causa))
        if (!Reintentar(etapaLectura,
                        u"No se puede leer el archivo %1: %2."_s.arg(estacion, causa)))
            return false;

    std::optional<ListaConexiones> lista;
    for (;;) {
        lista = LeerArchivoConexiones(conexiones, &causa);
        // Either no list could be read, and causa says why, or the list itself has a problem. Both
        // lead to the same question.
        const QString problema = lista
            ? ProblemaDeLista(*lista, conexiones)
            : u"No se puede leer el archivo %1: %2."_s.arg(conexiones, causa);
        if (problema.isEmpty())
            break;
        if (!Reintentar(etapaVariables, problema))
            return false;
    }

    // These have to be set before LeerConexion, which works on the shared records by index.
    modModulo::Conexiones = lista->Conexiones;
    modModulo::NumeroConexiones = lista->NumeroConexiones;
    modModulo::ConexionActual = lista->ConexionActual;

    const QString cadena = clsConexion().LeerConexion(modModulo::ConexionActual);
    if (cadena.isEmpty())
        return false;
    const QString driver = CadenaDriver(cadena, &causa);
    // No retry is offered from here on: the message names the file and line to correct, and the
    // start ends.
    if (driver.isEmpty())
        return Avisar(
            u"Revise el archivo %1: en la conexión actual (línea %2) %3."_s.arg(conexiones)
                .arg(modModulo::ConexionActual)
                .arg(causa));

    // The shared text is the program's own form, with the connection name; the rebuilt one goes
    // only to Abrir.
    modModulo::CadenaConexion = cadena;
    modModulo::Conexion = std::make_unique<Conexion>();
    if (!modModulo::Conexion->Abrir(driver)) {
        MsgBox(u"No se pudo abrir la base de datos de la empresa:\r\n\r\n"_s
                   + modModulo::Conexion->UltimoError().Mensaje,
               Botones::Aceptar, Icono::Critico, u"Error de Conexion"_s);
        return false;
    }
    return true;
}
