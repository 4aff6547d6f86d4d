/*
 * Gives a test a database of its own on the test server and drops it afterwards. A database at a
 * schema version is copied from a template, whose name carries a hash of the statements that build
 * it, so changed statements lead to a new template. The constructor looks for the copy script
 * stored in the template, builds the template under a server lock if there is none, and runs the
 * script in the new database. Problems are reported as test failures, not exceptions, so a
 * constructor can return with its database unopened or unfilled.
 */
#include "support/BaseDePrueba.h"

#include <atomic>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include "core/actualizacion/LlavesAgregadas.h"
#include "core/actualizacion/clsActualizarVersionBD.h"
#include "core/db/ScriptSql.h"
#include "core/db/Sentencia.h"
#include "core/folios/TablaNumeracion.h"

using namespace Qt::StringLiterals;

// Expects one key=value pair per line. When the file cannot be opened just the folder is filled
// in, and Crear takes the empty port as the sign of that.
DatosServidor BaseDePrueba::LeerServidor(const QString& carpeta)
{
    DatosServidor datos;
    datos.carpeta = carpeta;
    QFile archivo(datos.carpeta + u"/conexion.txt"_s);
    if (!archivo.open(QIODevice::ReadOnly))
        return datos;
    for (const QByteArray& linea : archivo.readAll().split('\n')) {
        // The first equals sign divides the line, so a value may hold others: "usuario=a=b" gives
        // "a=b". Trimming the value also removes the CR of a Windows line ending.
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

namespace {

// Table inside a template that holds its copy script. Its presence marks the template as finished,
// so it must appear last.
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
    // Step n leads from version n to a later one, so version 46 takes in steps 44 and 45, and
    // version 44 takes in none.
    for (int paso = 44; paso < version; ++paso)
        for (const SentenciaPaso& sentencia : SentenciasDelPaso(paso, ajustes)) {
            hash.addData(sentencia.sql.toUtf8());
            for (const QVariant& valor : sentencia.valores)
                hash.addData(valor.toString().toUtf8());
            hash.addData(sentencia.condicion ? "c" : "-");
        }
    hash.addData(SentenciaTablaNumeracion().toUtf8());
    // The same condition decides in HacerPlantilla whether the keys are added; the two must agree,
    // or a changed key would not change the name.
    if (version == VersionActual)
        for (const LlaveAgregada& llave : LlavesAgregadas())
            hash.addData(llave.sentencia.toUtf8());
    return u"plantilla_%1_%2"_s.arg(version).arg(
        QString::fromLatin1(hash.result().toHex().left(12)));
}

bool CargarBaseEn(Conexion& conexion)
{
    ErrorBd error;
    if (EjecutarScript(conexion, ArchivoBase(), &error))
        return true;
    ADD_FAILURE() << "db/base.sql does not load: " << error.Mensaje;
    return false;
}

int VersionDe(Conexion& conexion)
{
    return conexion.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='Actualizacion'"_s).toInt();
}

// The process id keeps parallel test processes apart and the counter keeps apart the databases of
// one process. The random part makes a clash unlikely with a database left by an earlier process
// that had the same id. A name looks like prueba_4120_1_58213.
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
    // Read once, at the first use, and kept for the whole process. The environment variable, when
    // set, takes the place of the folder fixed at build time.
    static const DatosServidor datos = LeerServidor(qEnvironmentVariable(
        "KORVATEL_SERVIDOR_PRUEBAS", QString::fromUtf8(KORVATEL_SERVIDOR_PRUEBAS)));
    return datos;
}

QString BaseDePrueba::CadenaPara(const QString& base)
{
    return CadenaPara(Servidor(), base);
}

// An empty `base` gives a connection with no database chosen, which is what creating and dropping
// databases needs.
QString BaseDePrueba::CadenaPara(const DatosServidor& s, const QString& base)
{
    return u"driver={MySQL ODBC 5.1 Driver};server="_s + s.servidor + u";uid="_s + s.usuario
        + u";pwd="_s + s.contrasena + u";database="_s + base + u";connection=pruebas;port="_s
        + s.puerto;
}

BaseDePrueba::BaseDePrueba()
    : m_nombre(NombreNuevo())
{
    Conexion administracion;
    Crear(administracion);
}

// Leaves `administracion` open for the caller, since the constructor with a version goes on to use
// it for the template and its lock. On failure m_conexion stays closed, which that constructor
// checks. ADD_FAILURE is used because the fatal ASSERT macros cannot return from a constructor,
// and here the caller must go on to its own check.
void BaseDePrueba::Crear(Conexion& administracion)
{
    if (Servidor().puerto.isEmpty()) {
        ADD_FAILURE() << "no test server: " << Servidor().carpeta
                      << "/conexion.txt is missing (run the tests through ctest or tools/test)";
        return;
    }
    if (!administracion.Abrir(CadenaPara(QString()))
        || !administracion.Ejecutar(u"CREATE DATABASE `%1`"_s.arg(m_nombre))) {
        ADD_FAILURE() << "cannot create the test database: "
                      << administracion.UltimoError().Mensaje;
        return;
    }
    if (!m_conexion.Abrir(Cadena()))
        ADD_FAILURE() << "cannot open the test database: " << m_conexion.UltimoError().Mensaje;
}

namespace {

// The copy script a finished template keeps; empty while there is none.
QStringList GuionGuardado(Conexion& administracion, const QString& plantilla)
{
    QStringList guion;
    auto filas = administracion.Consultar(
        u"SELECT sentencia FROM `%1`.`%2` ORDER BY orden"_s.arg(plantilla, marcaPlantilla));
    // Without a finished template the table does not exist, the query fails and the list stays
    // empty, which the constructor reads as "still to be built".
    while (filas && filas->Siguiente())
        guion.append(filas->Valor(0).toString());
    return guion;
}

// Builds the template with its copy script; the script's table appears, whole, last.
bool HacerPlantilla(Conexion& administracion, const QString& plantilla, int version)
{
    // Clears what a build that stopped halfway may have left under the same name.
    administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(plantilla));
    administracion.Ejecutar(u"CREATE DATABASE `%1`"_s.arg(plantilla));
    Conexion conexion;
    if (!conexion.Abrir(BaseDePrueba::CadenaPara(plantilla)) || !CargarBaseEn(conexion)
        || !ActualizarBase(conexion, BaseDePrueba::CadenaPara(plantilla), version))
        return false;
    // As the program's start-up makes it.
    if (!CrearTablaNumeracion(conexion)) {
        ADD_FAILURE() << "cannot create the numbering table: " << conexion.UltimoError().Mensaje;
        return false;
    }
    if (version == VersionActual && !AgregarLlaves(conexion)) {
        ADD_FAILURE() << "cannot add the keys: " << conexion.UltimoError().Mensaje;
        return false;
    }
    // Taken before the script's own table is created, otherwise that table would become part of
    // each copy.
    const QStringList guion = GuionDeCopia(conexion, plantilla);
    const QString nueva = u"zz_plantilla_nueva"_s;
    if (guion.isEmpty()
        || !conexion.Ejecutar(
            u"CREATE TABLE `%1` (orden INT PRIMARY KEY, sentencia LONGTEXT NOT NULL)"_s.arg(nueva)))
        return false;
    // The position becomes the primary key that GuionGuardado sorts by, so the statements come
    // back in the order they must run.
    for (qsizetype i = 0; i < guion.size(); ++i)
        if (!conexion.Ejecutar(u"INSERT INTO `%1` VALUES (?, ?)"_s.arg(nueva), {int(i), guion[i]}))
            return false;
    // The rename is a single step, so another process sees either no script or the complete one,
    // never some of its rows.
    if (!conexion.Ejecutar(u"RENAME TABLE `%1` TO `%2`"_s.arg(nueva, marcaPlantilla)))
        return false;
    // Templates of this version made from older statements are of no further use.
    auto viejas = administracion.Consultar(
        u"SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE ? "
        "AND SCHEMA_NAME<>?"_s,
        {u"plantilla\\_%1\\_%"_s.arg(version), plantilla});
    // The names are gathered before the first DROP, so the rows are not being read while the same
    // connection runs other statements. The underscores in the pattern are escaped because a bare
    // one matches any character in LIKE.
    QStringList nombres;
    while (viejas && viejas->Siguiente())
        nombres.append(viejas->Valor(0).toString());
    for (const QString& vieja : nombres)
        administracion.Ejecutar(u"DROP DATABASE IF EXISTS `%1`"_s.arg(vieja));
    return true;
}

} // namespace

QString BaseDePrueba::Plantilla(int version)
{
    return NombrePlantilla(version);
}

BaseDePrueba::BaseDePrueba(int version)
    : m_nombre(NombreNuevo())
{
    Conexion administracion;
    Crear(administracion);
    if (!m_conexion.Abierta())
        return;
    const QString plantilla = NombrePlantilla(version);
    // First look without the lock: once the template exists, tests copy it without waiting for one
    // another.
    QStringList guion = GuionGuardado(administracion, plantilla);
    if (guion.isEmpty()) {
        // One test process builds each template; the others wait for it and copy it.
        if (administracion.ValorEscalar(u"SELECT GET_LOCK(?, 600)"_s, {plantilla}).toInt() != 1) {
            // GET_LOCK gives 1 when the lock is held, 0 after the 600 seconds have passed and NULL
            // on an error; the last two both end here.
            ADD_FAILURE() << "timed out waiting for the template " << plantilla;
            return;
        }
        // Looks again now that the lock is held, because another process may have finished the
        // template during the wait.
        guion = GuionGuardado(administracion, plantilla);
        if (guion.isEmpty() && HacerPlantilla(administracion, plantilla, version))
            guion = GuionGuardado(administracion, plantilla);
        administracion.ValorEscalar(u"SELECT RELEASE_LOCK(?)"_s, {plantilla});
    }
    // Some failures in HacerPlantilla return false without a message, so this one makes sure that
    // the test fails.
    if (guion.isEmpty()) {
        ADD_FAILURE() << "cannot make the template " << plantilla;
        return;
    }
    if (!CopiarGuion(m_conexion, guion))
        ADD_FAILURE() << "cannot copy the template " << plantilla << ": "
                      << m_conexion.UltimoError().Mensaje;
}

QStringList GuionDeCopia(Conexion& conexion, const QString& base)
{
    // Only tables are copied: a view, trigger, routine or event would be missing from copies.
    const int otros =
        conexion
            .ValorEscalar(
                u"SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=? "
                "AND TABLE_TYPE<>'BASE TABLE') + (SELECT COUNT(*) FROM "
                "information_schema.TRIGGERS WHERE TRIGGER_SCHEMA=?) + (SELECT COUNT(*) FROM "
                "information_schema.ROUTINES WHERE ROUTINE_SCHEMA=?) + (SELECT COUNT(*) FROM "
                "information_schema.EVENTS WHERE EVENT_SCHEMA=?)"_s,
                {base, base, base, base})
            .toInt();
    if (otros != 0) {
        ADD_FAILURE() << base
                      << " holds views, triggers, routines or events, which a copy would lack";
        return {};
    }
    QStringList tablas;
    auto filas = conexion.Consultar(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                    "TABLE_SCHEMA=? ORDER BY TABLE_NAME"_s,
                                    {base});
    while (filas && filas->Siguiente())
        tablas.append(filas->Valor(0).toString());
    // Frees the finished result before the connection is used for the queries of the loop.
    filas.reset();

    // Two lists, so that all the tables exist before the first row is copied.
    QStringList crear;
    QStringList llenar;
    for (const QString& tabla : tablas) {
        // SHOW CREATE TABLE carries the keys, foreign keys and the AUTO_INCREMENT counter,
        // which CREATE TABLE ... LIKE would leave out or start again.
        auto creacion = conexion.Consultar(u"SHOW CREATE TABLE `%1`.`%2`"_s.arg(base, tabla));
        if (!creacion || !creacion->Siguiente()) {
            ADD_FAILURE() << "SHOW CREATE TABLE " << tabla << ": "
                          << conexion.UltimoError().Mensaje;
            return {};
        }
        // The second column of SHOW CREATE TABLE holds the statement; the first is the table's
        // name. The statement names no database, so it acts on the one the copying session has
        // open.
        crear.append(creacion->Valor(1).toString());
        creacion.reset();
        if (conexion.ValorEscalar(u"SELECT EXISTS (SELECT 1 FROM `%1`.`%2`)"_s.arg(base, tabla))
                .toInt()
            != 1)
            continue;
        // Generated columns take no values.
        const QString columnas =
            conexion
                .ValorEscalar(u"SELECT GROUP_CONCAT(CONCAT('`', COLUMN_NAME, '`') ORDER BY "
                              "ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE "
                              "TABLE_SCHEMA=? AND TABLE_NAME=? AND IS_GENERATED='NEVER'"_s,
                              {base, tabla})
                .toString();
        // The rows are not in the script: the server reads them from `base` when the copy runs, so
        // `base` must still exist then. For a table t with columns a and b in base p this gives
        // INSERT INTO `t` (`a`,`b`) SELECT `a`,`b` FROM `p`.`t`.
        llenar.append(
            u"INSERT INTO `%1` (%2) SELECT %2 FROM `%3`.`%1`"_s.arg(tabla, columnas, base));
    }
    return crear + llenar;
}

bool CopiarGuion(Conexion& conexion, const QStringList& guion)
{
    // Tables in name order may refer to later ones; a row whose counter column holds 0
    // keeps its 0. The session is put back as it was for the test that uses it.
    if (!conexion.Ejecutar(u"SET @modo_copia=@@SESSION.sql_mode, SESSION foreign_key_checks=0, "
                           "sql_mode=CONCAT(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO')"_s))
        return false;
    for (const QString& sentencia : guion)
        if (!conexion.Ejecutar(sentencia))
            return false;
    // Turning the checks on again does not test the rows already inserted; they rely on the source
    // being consistent.
    return conexion.Ejecutar(u"SET SESSION foreign_key_checks=1, sql_mode=@modo_copia"_s);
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
    // Fixed values, because NombrePlantilla hashes the steps made with them: a change that reaches
    // a step's statements or values gives the template another name.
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
    // The first callback always agrees, and the second opens the steps' own access through
    // `cadena`, which both lambdas copy so that it outlives this call.
    clsActualizarVersionBD actualizar(
        [] { return true; },
        [cadena] { return std::make_unique<clsEjecutarSQL>([cadena] { return cadena; }); },
        BaseDePrueba::AjustesDePrueba());
    // The version is read from the database again after each step, so the step itself decides
    // where the next one starts.
    for (int actual = VersionDe(conexion); actual < version; actual = VersionDe(conexion)) {
        const auto resultado = actualizar.Actualizar(qint16(actual));
        if (resultado != clsActualizarVersionBD::Resultado::Reinicio) {
            ADD_FAILURE() << "step " << actual << " did not end in a restart";
            return false;
        }
        // Without this check a step that does not raise the version would be run again without
        // end.
        if (VersionDe(conexion) == actual) {
            ADD_FAILURE() << "step " << actual << " left the version as it was";
            return false;
        }
    }
    // False too when the database was already past the target: at 46 with 45 asked for, the loop
    // does not run and nothing is changed.
    return VersionDe(conexion) == version;
}

// Closes the test's own connection before dropping the database, over a new connection because the
// one used to create it is gone. IF EXISTS covers a database that was never created.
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

// The result is never null: when opening fails, the test is marked as failed and the caller gets a
// connection that is not open.
std::unique_ptr<Conexion> BaseDePrueba::NuevaConexion() const
{
    auto conexion = std::make_unique<Conexion>();
    if (!conexion->Abrir(Cadena()))
        ADD_FAILURE() << "cannot open another connection: " << conexion->UltimoError().Mensaje;
    return conexion;
}
