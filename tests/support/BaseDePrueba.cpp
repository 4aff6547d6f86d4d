#include "support/BaseDePrueba.h"

#include <atomic>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/ScriptSql.h"
#include "core/db/Sentencia.h"
#include "core/folios/TablaNumeracion.h"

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

const QString marcaPlantilla = u"zz_plantilla_lista"_s;

QString ArchivoBase()
{
    return QString::fromUtf8(KORVATEL_FUENTE) + u"/db/base.sql"_s;
}

// Changes whenever db/base.sql or a statement of the steps below `version` changes.
QString NombrePlantilla(int version)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QFile base(ArchivoBase());
    if (base.open(QIODevice::ReadOnly))
        hash.addData(base.readAll());
    const AjustesActualizacion ajustes = BaseDePrueba::AjustesDePrueba();
    for (int paso = 44; paso < version; ++paso)
        for (const SentenciaPaso& sentencia : SentenciasDelPaso(paso, ajustes)) {
            hash.addData(sentencia.sql.toUtf8());
            for (const QVariant& valor : sentencia.valores)
                hash.addData(valor.toString().toUtf8());
            hash.addData(sentencia.condicion ? "c" : "-");
        }
    return u"plantilla_%1_%2"_s.arg(version).arg(QString::fromLatin1(hash.result().toHex().left(12)));
}

bool CargarBaseEn(Conexion& conexion)
{
    ErrorBd error;
    if (EjecutarScript(conexion, ArchivoBase(), &error))
        return true;
    ADD_FAILURE() << "db/base.sql does not load: " << error.Mensaje.toStdString();
    return false;
}

int VersionDe(Conexion& conexion)
{
    return conexion.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Actualizacion'"_s).toInt();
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
    Crear();
}

void BaseDePrueba::Crear()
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

BaseDePrueba::BaseDePrueba(int version)
    : m_nombre(NombreNuevo())
{
    Crear();
    if (!m_conexion.Abierta())
        return;
    const QString plantilla = NombrePlantilla(version);
    Conexion administracion;
    if (!administracion.Abrir(CadenaPara(QString()))) {
        ADD_FAILURE() << "cannot connect to the test server";
        return;
    }
    // One test process builds each template; the others wait for it and copy it.
    if (administracion.ValorEscalar(u"SELECT GET_LOCK(?, 600)"_s, {plantilla}).toInt() != 1) {
        ADD_FAILURE() << "timed out waiting for the template " << plantilla.toStdString();
        return;
    }
    const bool lista =
        administracion
            .ValorEscalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                          "TABLE_SCHEMA=? AND TABLE_NAME=?"_s,
                          {plantilla, marcaPlantilla})
            .toInt()
        == 1;
    if (!lista) {
        administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(plantilla));
        administracion.Ejecutar(u"CREATE DATABASE `%1`"_s.arg(plantilla));
        Conexion conexion;
        conexion.Abrir(CadenaPara(plantilla));
        if (CargarBaseEn(conexion) && ActualizarBase(conexion, CadenaPara(plantilla), version)) {
            conexion.Ejecutar(u"CREATE TABLE `%1` (a int)"_s.arg(marcaPlantilla));
            // Templates of this version made from older statements are of no further use.
            auto viejas = administracion.Consultar(
                u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE ? "
                "AND SCHEMA_NAME<>?"_s,
                {u"plantilla\\_%1\\_%"_s.arg(version), plantilla});
            QStringList nombres;
            while (viejas && viejas->Siguiente())
                nombres.append(viejas->Valor(0).toString());
            for (const QString& vieja : nombres)
                administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(vieja));
        }
    }
    administracion.ValorEscalar(u"SELECT RELEASE_LOCK(?)"_s, {plantilla});
    if (!CopiarDe(plantilla))
        ADD_FAILURE() << "cannot copy the template " << plantilla.toStdString() << ": "
                      << m_conexion.UltimoError().Mensaje.toStdString();
    // As the program's start-up does.
    else if (!CrearTablaNumeracion(m_conexion))
        ADD_FAILURE() << "cannot create the numbering table: "
                      << m_conexion.UltimoError().Mensaje.toStdString();
}

bool BaseDePrueba::CopiarDe(const QString& plantilla)
{
    auto tablas = m_conexion.Consultar(
        u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA=? AND "
        "TABLE_NAME<>? ORDER BY TABLE_NAME"_s,
        {plantilla, marcaPlantilla});
    if (!tablas)
        return false;
    QStringList nombres;
    while (tablas->Siguiente())
        nombres.append(tablas->Valor(0).toString());
    for (const QString& tabla : nombres) {
        if (!m_conexion.Ejecutar(u"CREATE TABLE `%1` LIKE `%2`.`%1`"_s.arg(tabla, plantilla))
            || !m_conexion.Ejecutar(
                u"INSERT INTO `%1` SELECT * FROM `%2`.`%1`"_s.arg(tabla, plantilla)))
            return false;
    }
    return !nombres.isEmpty();
}

bool BaseDePrueba::CargarBase()
{
    return CargarBaseEn(m_conexion);
}

int BaseDePrueba::Version()
{
    return VersionDe(m_conexion);
}

AjustesActualizacion BaseDePrueba::AjustesDePrueba()
{
    AjustesActualizacion ajustes;
    ajustes.servidorTimbrado = u"timbrado1.ejemplo.mx"_s;
    ajustes.servidoresTimbrado = u"timbrado1.ejemplo.mx, timbrado2.ejemplo.mx"_s;
    ajustes.servidorTimbradoCompleto = u"timbrado1.servicio.ejemplo.mx"_s;
    ajustes.servidoresTimbradoCompletos =
        u"timbrado1.servicio.ejemplo.mx, timbrado2.servicio.ejemplo.mx, "
        "timbrado3.servicio.ejemplo.mx"_s;
    return ajustes;
}

bool BaseDePrueba::ActualizarHasta(int version)
{
    return ActualizarBase(m_conexion, Cadena(), version);
}

bool ActualizarBase(Conexion& conexion, const QString& cadena, int version)
{
    clsActualizarVersionBD actualizar(
        [] { return true; },
        [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
        BaseDePrueba::AjustesDePrueba());
    for (int actual = VersionDe(conexion); actual < version; actual = VersionDe(conexion)) {
        const auto resultado = actualizar.Actualizar(qint16(actual));
        if (resultado != clsActualizarVersionBD::Resultado::Reinicio) {
            ADD_FAILURE() << "step " << actual << " did not end in a restart";
            return false;
        }
        if (VersionDe(conexion) == actual) {
            ADD_FAILURE() << "step " << actual << " left the version as it was";
            return false;
        }
    }
    return VersionDe(conexion) == version;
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
