// Set-up of a station for tools/run: the installation key, beep.dat and beep2.dat.
//
//   korvatel-estacion FOLDER CODE DESCRIPTION DATABASE SERVER USER CONNECTION PORT
//
// The database password is read from standard input, never from the command line.

#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "Instalacion.h"
#include "estacion/ArchivoConexiones.h"
#include "estacion/ArchivoEstacion.h"
#include "estacion/Encriptar.h"
#include "estacion/Windows1252.h"

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 9) {
        std::fprintf(stderr, "usage: korvatel-estacion FOLDER CODE DESCRIPTION DATABASE SERVER "
                             "USER CONNECTION PORT  (password on standard input)\n");
        return 2;
    }
    const QDir carpeta(args[1]);
    QDir().mkpath(carpeta.path());

    Instalacion instalacion(carpeta.filePath(u"instalacion.ini"_s));
    QByteArray clave = instalacion.ClaveContrasenas();
    if (clave.isEmpty()) {
        clave = Instalacion::NuevaClave();
        if (!instalacion.GuardarClaveContrasenas(clave)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(instalacion.Archivo()));
            return 1;
        }
    }

    const QString estacion = carpeta.filePath(u"beep.dat"_s);
    if (!QFile::exists(estacion)) {
        ValoresEstacion valores;
        valores.EstiloImpresion = u"0"_s;
        valores.CajaEstacion = u"1"_s;
        if (!EscribirArchivoEstacion(estacion, valores)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(estacion));
            return 1;
        }
    }

    std::string contrasena;
    std::getline(std::cin, contrasena);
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
    if (!EscribirArchivoConexiones(carpeta.filePath(u"beep2.dat"_s), {registro})) {
        std::fprintf(stderr, "cannot write beep2.dat\n");
        return 1;
    }
    return 0;
}
