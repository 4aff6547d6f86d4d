#include "BaseDePrueba.h"

#include <atomic>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

DatosServidor LeerServidor()
{
    DatosServidor datos;
    datos.carpeta = qEnvironmentVariable("KORVATEL_SERVIDOR_PRUEBAS",
                                         QString::fromUtf8(KORVATEL_SERVIDOR_PRUEBAS));
    QFile archivo(datos.carpeta + u"/conexion.txt"_s);
    if (!archivo.open(QIODevice::ReadOnly))
        return datos;
    for (const QByteArray& linea : archivo.readAll().split('\n')) {
        const qsizetype igual = linea.indexOf('=');
        if (igual < 0)
            continue;
        const QString clave = QString::fromUtf8(linea.left(igual));
        const QString valor = QString::fromUtf8(linea.mid(igual + 1)).trimmed();
        if (clave == u"servidor")
            datos.servidor = valor;
        else if (clave == u"puerto")
            datos.puerto = valor;
        else if (clave == u"usuario")
            datos.usuario = valor;
        else if (clave == u"contrasena")
            datos.contrasena = valor;
    }
    return datos;
}

QString NombreNuevo()
{
    static std::atomic<int> contador{0};
    return u"prueba_%1_%2_%3"_s.arg(QCoreApplication::applicationPid())
        .arg(++contador)
        .arg(QRandomGenerator::global()->bounded(100000));
}

} // namespace

const DatosServidor& BaseDePrueba::Servidor()
{
    static const DatosServidor datos = LeerServidor();
    return datos;
}

QString BaseDePrueba::CadenaPara(const QString& base)
{
    const DatosServidor& s = Servidor();
    return u"driver={MySQL ODBC 5.1 Driver};server="_s + s.servidor + u";uid="_s + s.usuario
        + u";pwd="_s + s.contrasena + u";database="_s + base + u";connection=pruebas;port="_s
        + s.puerto;
}

BaseDePrueba::BaseDePrueba()
    : m_nombre(NombreNuevo())
{
    if (Servidor().puerto.isEmpty()) {
        ADD_FAILURE() << "no test server: " << Servidor().carpeta.toStdString()
                      << "/conexion.txt is missing (run the tests through ctest or tools/test)";
        return;
    }
    Conexion administracion;
    if (!administracion.Abrir(CadenaPara(QString()))
        || !administracion.Ejecutar(u"CREATE DATABASE `%1`"_s.arg(m_nombre))) {
        ADD_FAILURE() << "cannot create the test database: "
                      << administracion.UltimoError().Mensaje.toStdString();
        return;
    }
    if (!m_conexion.Abrir(Cadena()))
        ADD_FAILURE() << "cannot open the test database: "
                      << m_conexion.UltimoError().Mensaje.toStdString();
}

BaseDePrueba::~BaseDePrueba()
{
    m_conexion.Cerrar();
    Conexion administracion;
    if (administracion.Abrir(CadenaPara(QString())))
        administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(m_nombre));
}

QString BaseDePrueba::Cadena() const
{
    return CadenaPara(m_nombre);
}

std::unique_ptr<Conexion> BaseDePrueba::NuevaConexion() const
{
    auto conexion = std::make_unique<Conexion>();
    if (!conexion->Abrir(Cadena()))
        ADD_FAILURE() << "cannot open another connection: "
                      << conexion->UltimoError().Mensaje.toStdString();
    return conexion;
}
