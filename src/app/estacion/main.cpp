// Set-up of a station for tools/run: the installation key, beep.dat and beep2.dat; on
// request, the company database brought to the current schema and a first user.
//
//   korvatel-estacion FOLDER CODE DESCRIPTION DATABASE SERVER USER CONNECTION PORT
//                     [--actualizar] [--usuario LOGIN]
//
// Standard input: the database password on the first line, the new user's on the second.
// No password travels on the command line.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/CarpetaPrograma.h"
#include "core/DialogosConsola.h"
#include "core/Instalacion.h"
#include "core/Windows1252.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Secreto.h"
#include "core/estacion/ArchivoConexiones.h"
#include "core/estacion/ArchivoEstacion.h"
#include "core/estacion/CadenaDriver.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Each call consumes the next line of standard input, so the order of the calls decides which
// password is which. At the end of the input it returns an empty string.
std::string LeerLinea()
{
    std::string linea;
    std::getline(std::cin, linea);
    return linea;
}

// Brings the database up one step per turn of the loop, reading the stored version again each
// time, until the updater finds no step for it. False means a connection or a step failed; the
// steps done before that are not undone here.
bool Actualizar()
{
    clsActualizarVersionBD actualizador([] { return true; });
    for (;;) {
        Conexion conexion;
        QString causa;
        const QString cadena = CadenaDriverDeConexion(modModulo::ConexionActual, &causa);
        if (cadena.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(causa));
            return false;
        }
        if (!conexion.Abrir(cadena)) {
            std::fprintf(stderr, "cannot open the company database: %s\n",
                         qPrintable(conexion.UltimoError().Mensaje));
            return false;
        }
        // A value that does not read as a number counts as version 0.
        const int version =
            conexion.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Actualizacion'"_s).toInt();
        // A step that ran but left the version as it was ends the loop as a failure: going round
        // again would read the same number and repeat the same step for ever.
        switch (actualizador.Actualizar(qint16(version))) {
        case clsActualizarVersionBD::Resultado::Reinicio:
            std::printf("schema step %d done\n", version);
            break;
        case clsActualizarVersionBD::Resultado::SinPaso: return true;
        case clsActualizarVersionBD::Resultado::VersionSinCambio:
        case clsActualizarVersionBD::Resultado::Error:
            std::fprintf(stderr, "schema step %d failed\n", version);
            return false;
        }
    }
}

// Inserts a user with every permission column set to 1. The server encrypts the password with
// AES_ENCRYPT under the installation's key, so that same key is needed to check it later.
bool CrearUsuario(const QString& usuario, const QString& contrasena, const QByteArray& clave)
{
    Conexion conexion;
    if (!conexion.Abrir(CadenaDriverDeConexion(modModulo::ConexionActual)))
        return false;
    QString columnas;
    QString unos;
    // Column names cannot be bound as parameters, so they are joined into the statement from the
    // program's own list. Names and values grow in the same loop and always match in number: for
    // columns A and B the pieces are ", `A`, `B`" and ", 1, 1".
    for (const QString& columna : clsPermisosUsuario::ColumnasPermisos()) {
        columnas += u", `"_s + columna + u'`';
        unos += u", 1"_s;
    }
    // The login, both secrets and the display name travel as bound values. The key is bytes, so it
    // is decoded to text before it is bound.
    const bool bien =
        conexion.Ejecutar(u"INSERT INTO usuario (Usuario, Nombre, Contrasena"_s + columnas
                              + u") VALUES (?, ?, AES_ENCRYPT(?, ?)"_s + unos + u")"_s,
                          {usuario, u"Administrador"_s, ValorSecreto(contrasena),
                           ValorSecreto(Windows1252::Decodificar(clave))});
    if (!bien)
        std::fprintf(stderr, "cannot create the user: %s\n",
                     qPrintable(conexion.UltimoError().Mensaje));
    return bien;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // The options are taken out first, wherever they stand, so that the rest can be read by
    // position.
    const bool actualizar = args.removeAll(u"--actualizar"_s) > 0;
    QString usuario;
    // Removes the option together with its value. When `--usuario` comes last without a login it
    // stays in the list, and the count below refuses the command: eight values, the program name
    // and the stray option make 10, not 9.
    if (const qsizetype i = args.indexOf(u"--usuario"_s); i > 0 && i + 1 < args.size()) {
        usuario = args[i + 1];
        args.remove(i, 2);
    }
    if (args.size() != 9) {
        std::fprintf(stderr,
                     "usage: korvatel-estacion FOLDER CODE DESCRIPTION DATABASE SERVER "
                     "USER CONNECTION PORT [--actualizar] [--usuario LOGIN]\n");
        return 2;
    }
    DialogosConsola consola;
    Dialogos::Instalar(&consola);

    const QDir carpeta(args[1]);
    QDir().mkpath(carpeta.path());
    // Set before the installation key and the station's files are looked for below.
    qputenv("KORVATEL_HOME", carpeta.absolutePath().toUtf8());

    Instalacion instalacion;
    // An existing key is kept, because passwords already encrypted under it could not be read with
    // another. A new one is made only when there is none.
    QByteArray clave = instalacion.ClaveContrasenas();
    if (clave.isEmpty()) {
        clave = Instalacion::NuevaClave();
        if (!instalacion.GuardarClaveContrasenas(clave)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(instalacion.Archivo()));
            return 1;
        }
    }

    modModulo::RutaArchivoEstacion = RutaPrograma(u"beep.dat"_s);
    modModulo::RutaArchivoConexiones = RutaPrograma(u"beep2.dat"_s);
    // A station file that is already there is left untouched, so running the set-up again does not
    // reset its options.
    if (!QFile::exists(modModulo::RutaArchivoEstacion)) {
        modModulo::Estacion.EstiloImpresion = u"0"_s;
        modModulo::Estacion.CajaEstacion = u"1"_s;
        QString error;
        if (!GuardarEstacion(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    // Read even when no user is to be created. It has to come before the user's password, which is
    // the next line of the input.
    const std::string contrasena = LeerLinea();
    RegistroConexion registro;
    registro.Codigo = args[2];
    registro.Descripcion = args[3];
    registro.BaseDatos = args[4];
    registro.Servidor = args[5];
    registro.Usuario = args[6];
    registro.Contrasena =
        Encriptar(Windows1252::Codificar(QString::fromStdString(contrasena)), 1, clave);
    registro.NombreConexion = args[7];
    registro.Puerto = args[8];
    registro.Posicion = 1;
    // A record the driver must not get is refused before it reaches the file.
    modModulo::Conexiones = {RegistroConexion(), registro};
    // Connections count from 1, and position 0 holds an empty record. That is why the list has two
    // entries while the count says one.
    modModulo::NumeroConexiones = 1;
    modModulo::ConexionActual = 1;
    QString error;
    if (CadenaDriverDeConexion(1, &error).isEmpty()) {
        std::fprintf(stderr, "La conexión no se puede guardar: %s.\n", qPrintable(error));
        return 1;
    }
    // Only the real record is passed on, without the empty one at position 0.
    if (!EscribirArchivoConexiones(modModulo::RutaArchivoConexiones, {registro}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Reads back what was just written, so that an unreadable file stops the set-up here and not
    // the program's first start.
    if (!CargarConexiones(&error)) {
        std::fprintf(stderr, "No se puede leer el archivo %s: %s.\n",
                     qPrintable(modModulo::RutaArchivoConexiones), qPrintable(error));
        return 1;
    }

    // The schema goes first: the user's INSERT names the permission columns, which have to exist
    // by then. The second line of the input is read only when a login was given.
    if (actualizar && !Actualizar())
        return 1;
    if (!usuario.isEmpty() && !CrearUsuario(usuario, QString::fromStdString(LeerLinea()), clave))
        return 1;
    return 0;
}
