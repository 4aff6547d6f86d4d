#pragma once

#include <QByteArray>
#include <QString>

#include "core/Instalacion.h"
#include "core/RegistroConexion.h"
#include "core/estacion/Encriptar.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"

/// The installation key the tests encrypt passwords under.
inline const QByteArray ClaveDePrueba("Kv7Qp2Lm9X");

/// Adds a user with every permission at `permisos`; `contrasenaSql` is an SQL expression for
/// the stored value (NULL, '', AES_ENCRYPT(...)).
inline void AgregarUsuario(Conexion& c, const QString& usuario, const QString& contrasenaSql,
                           int permisos = 0)
{
    using namespace Qt::StringLiterals;
    Sembrar(c,
            {u"INSERT INTO usuario (Usuario, Nombre, Contrasena) VALUES ('%1', 'Nombre de "
             "%1', %2)"_s.arg(usuario, contrasenaSql)});
    if (permisos != 0) {
        QString asignaciones;
        for (const QString& columna : clsPermisosUsuario::ColumnasPermisos())
            asignaciones += (asignaciones.isEmpty() ? u""_s : u", "_s) + u'`' + columna + u"`="_s
                + QString::number(permisos);
        Sembrar(
            c,
            {u"UPDATE usuario SET "_s + asignaciones + u" WHERE Usuario='"_s + usuario + u"'"_s});
    }
}

/// AES_ENCRYPT of `contrasena` under the test key, as an SQL expression.
inline QString Cifrada(const QString& contrasena, const QByteArray& clave = ClaveDePrueba)
{
    using namespace Qt::StringLiterals;
    return u"AES_ENCRYPT('%1', '%2')"_s.arg(contrasena, QString::fromLatin1(clave));
}

/// A connection record to `base` on the test server, its password scrambled under the test key.
inline RegistroConexion RegistroPara(const QString& codigo, const QString& descripcion,
                                     const QString& base, quint8 posicion)
{
    using namespace Qt::StringLiterals;
    const DatosServidor& s = BaseDePrueba::Servidor();
    RegistroConexion registro;
    registro.Codigo = codigo;
    registro.Descripcion = descripcion;
    registro.BaseDatos = base;
    registro.Servidor = s.servidor;
    registro.Usuario = s.usuario;
    registro.Contrasena = Encriptar(s.contrasena.toLatin1(), 1, ClaveDePrueba);
    registro.NombreConexion = u"con"_s + codigo;
    registro.Puerto = s.puerto;
    registro.Posicion = posicion;
    return registro;
}
