/*
 * Runs the dump tool or the command-line client as a child process and reports the outcome through
 * a callback. `EjecutarHerramientaBd` checks the connection record, the tool and the data file,
 * writes the option file, then starts the process and returns. From there the process signals lead
 * to one closing step that deletes the option folder, lowers the shared count of running tools and
 * informs the caller. Folder names carry the process id, which lets a later start remove those
 * left behind by a program that has ended.
 */
#include "core/herramientas/HerramientasBd.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "core/ArchivoPrivado.h"
#include "core/CarpetaPrograma.h"
#include "core/Windows1252.h"
#include "core/estacion/Encriptar.h"
#include "core/modModulo.h"

using namespace Qt::StringLiterals;

namespace {

// Folders are named after the program's process, so a later start can tell stale ones.
const QString prefijoCarpeta = u"korvatel-herramientas-"_s;

// Raised just before a process starts and lowered once in `terminar`, so a failed start is
// balanced too.
int enCurso = 0;

// An empty result means neither candidate is an executable regular file; the caller turns that
// into a refusal.
QString RutaHerramienta(HerramientaBd herramienta)
{
    const bool respaldo = herramienta == HerramientaBd::Respaldo;
    const QFileInfo propia(RutaPrograma(respaldo ? u"mysqldump"_s : u"mysql"_s));
    if (propia.isFile() && propia.isExecutable())
        return propia.absoluteFilePath();
    const QFileInfo cliente(respaldo ? u"/usr/bin/mariadb-dump"_s : u"/usr/bin/mariadb"_s);
    if (cliente.isFile() && cliente.isExecutable())
        return cliente.absoluteFilePath();
    return {};
}

// A value in the option file's own quoting, so that "#", quotes, backslashes and edge spaces
// of a password reach the tool unchanged.
QByteArray ValorOpcion(const QString& valor)
{
    QByteArray salida = "\"";
    for (const char c : valor.toUtf8()) {
        switch (c) {
        case '\\': salida += "\\\\"; break;
        case '"': salida += "\\\""; break;
        case '\n': salida += "\\n"; break;
        case '\r': salida += "\\r"; break;
        case '\t': salida += "\\t"; break;
        default: salida += c;
        }
    }
    return salida + '"';
}

QByteArray ContenidoOpciones(const RegistroConexion& registro)
{
    // The stored password goes through `Encriptar` and its result is decoded as Windows-1252;
    // `ValorOpcion` then writes it as UTF-8.
    const QString contrasena = Windows1252::Decodificar(Encriptar(registro.Contrasena, 2));
    QByteArray contenido = "[client]\npassword=" + ValorOpcion(contrasena) + '\n';
    const QString servidor = registro.Servidor.trimmed();
    if (!servidor.isEmpty())
        contenido += "host=" + ValorOpcion(servidor) + '\n';
    bool numero = false;
    const int puerto = registro.Puerto.trimmed().toInt(&numero);
    // Text such as "abc" or "70000" writes no port line, which leaves the choice of port to the
    // tool's other settings.
    if (numero && puerto > 0 && puerto <= 65535)
        contenido += "port=" + QByteArray::number(puerto) + '\n';
    return contenido;
}

// A new folder of mode 0700 holding a file of mode 0600 (so made before the password goes
// in) with the options. The file's path, or empty with `error` set.
QString EscribirOpciones(const RegistroConexion& registro, QString& carpeta, QString& error)
{
    const QString base = CarpetaOpcionesHerramientas();
    QDir().mkpath(base);
    // mkdtemp overwrites the six X in place, so the template must be a writable byte array. The
    // process id stands before them because `QuitarOpcionesHerramientasViejas` reads it back from
    // the name.
    QByteArray plantilla =
        QFile::encodeName(base + u'/' + prefijoCarpeta
                          + QString::number(QCoreApplication::applicationPid()) + u"-XXXXXX"_s);
    if (!::mkdtemp(plantilla.data())) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    carpeta = QFile::decodeName(plantilla);
    ::chmod(plantilla.constData(), 0700);
    const QString ruta = carpeta + u"/cliente.cnf"_s;
    QFile archivo(ruta);
    // The order matters: the file is made private before the password is written. QFile buffers
    // its writes, so the flush brings out an error such as a full disk before the tool is started.
    if (!PrepararArchivoPrivado(ruta) || !archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || archivo.write(ContenidoOpciones(registro)) < 0 || !archivo.flush()) {
        error = archivo.errorString();
        // No process exists yet to clean up after, so the folder has to be removed here.
        QDir(carpeta).removeRecursively();
        carpeta.clear();
        return {};
    }
    return ruta;
}

// Created (mode 0600: it holds the whole database) or emptied before the tool starts, so a
// folder without write access is reported instead of a tool that never ran.
bool PrepararSalida(const QString& archivo, QString& error)
{
    // O_CLOEXEC keeps this descriptor from being inherited by a program started meanwhile.
    const int fd = ::open(QFile::encodeName(archivo).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = archivo + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

bool PrepararEntrada(const QString& archivo, QString& error)
{
    // Opened only to find out whether it can be read; QProcess opens the file again by name for
    // the tool.
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly)) {
        error = archivo + u": "_s + entrada.errorString();
        return false;
    }
    return true;
}

void Informar(const AlTerminarHerramienta& alTerminar, const ResultadoHerramienta& resultado)
{
    // Calling an empty std::function would throw, so a caller may pass no callback.
    if (alTerminar)
        alTerminar(resultado);
}

// The caller's code after the call runs first, as it would after a tool that started.
bool NoIniciada(const AlTerminarHerramienta& alTerminar, const QString& error)
{
    // `iniciada` stays false and `estado` -1, so `Correcto` is false for a refusal.
    ResultadoHerramienta resultado;
    resultado.error = error;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [alTerminar, resultado] { Informar(alTerminar, resultado); });
    return false;
}

bool ProcesoVivo(qint64 pid)
{
    // Signal 0 delivers nothing and only tests for existence. EPERM means the process exists but
    // belongs to another user. Zero and negative numbers address process groups, hence the check
    // on `pid`.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

bool EjecutarHerramientaBd(HerramientaBd herramienta, const QString& archivo,
                           AlTerminarHerramienta alTerminar)
{
    const int actual = modModulo::ConexionActual;
    // Index 0 is refused as well: `Reiniciar` puts a blank record there, and it stands for no
    // connection.
    if (actual <= 0 || actual >= modModulo::Conexiones.size())
        return NoIniciada(alTerminar, u"No hay una conexión en uso."_s);
    const RegistroConexion registro = modModulo::Conexiones[actual];
    if (registro.BaseDatos.isEmpty() || registro.BaseDatos.startsWith(u'-'))
        return NoIniciada(alTerminar,
                          u"El nombre de la base de datos no es válido: "_s + registro.BaseDatos);
    const QString programa = RutaHerramienta(herramienta);
    const bool respaldo = herramienta == HerramientaBd::Respaldo;
    if (programa.isEmpty())
        return NoIniciada(alTerminar,
                          u"No se encontró el programa "_s
                              + (respaldo ? u"mysqldump"_s : u"mysql"_s) + u"."_s);
    QString error;
    if (respaldo ? !PrepararSalida(archivo, error) : !PrepararEntrada(archivo, error))
        return NoIniciada(alTerminar, error);
    QString carpeta;
    // Written after the other checks, so a refusal by one of them leaves no password on disk.
    const QString opciones = EscribirOpciones(registro, carpeta, error);
    if (opciones.isEmpty())
        return NoIniciada(alTerminar, error);

    // Owned by the application, not by a window: closing the window must not kill the tool.
    auto* proceso = new QProcess(QCoreApplication::instance());
    proceso->setProgram(programa);
    // The client tools accept --defaults-extra-file only as the first argument, so this order must
    // be kept.
    proceso->setArguments(
        {u"--defaults-extra-file="_s + opciones, u"-u"_s + registro.Usuario, registro.BaseDatos});
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // An inherited MYSQL_PWD plays no part in the login.
    entorno.remove(u"MYSQL_PWD"_s);
    proceso->setProcessEnvironment(entorno);
    if (respaldo) {
        // The dump goes straight from the tool to the file, without passing through this program's
        // memory.
        proceso->setStandardOutputFile(archivo, QIODevice::Truncate);
    } else {
        proceso->setStandardInputFile(archivo);
        // What the script's statements print is of no use and must not pile up in memory.
        proceso->setStandardOutputFile(QProcess::nullDevice());
    }

    ++enCurso;
    auto terminar = [proceso, carpeta, alTerminar](ResultadoHerramienta resultado) {
        // The mark is kept on the process because each connection below holds its own copy of this
        // lambda; a captured flag would not be shared between them.
        if (proceso->property("terminado").toBool())
            return;
        proceso->setProperty("terminado", true);
        QDir(carpeta).removeRecursively();
        --enCurso;
        proceso->deleteLater();
        // Called last, so the callback finds the folder gone and this run no longer counted.
        Informar(alTerminar, resultado);
    };
    QObject::connect(proceso, &QProcess::finished, proceso,
                     [proceso, terminar](int estado, QProcess::ExitStatus salida) {
                         ResultadoHerramienta resultado;
                         resultado.iniciada = true;
                         // After a crash the exit code has no meaning, so -1 replaces it and
                         // `Correcto` cannot hold.
                         resultado.estado = salida == QProcess::NormalExit ? estado : -1;
                         resultado.error =
                             QString::fromUtf8(proceso->readAllStandardError()).trimmed();
                         if (salida != QProcess::NormalExit && resultado.error.isEmpty())
                             resultado.error = proceso->errorString();
                         terminar(resultado);
                     });
    QObject::connect(proceso, &QProcess::errorOccurred, proceso,
                     [proceso, terminar](QProcess::ProcessError fallo) {
                         // A crash also emits `finished`, which reports it; a failed start does
                         // not, so it is handled here.
                         if (fallo != QProcess::FailedToStart)
                             return;
                         ResultadoHerramienta resultado;
                         resultado.error = proceso->errorString();
                         // Never inside the caller's call.
                         QTimer::singleShot(0, proceso,
                                            [terminar, resultado] { terminar(resultado); });
                     });
    // A backup or restore cut short by the program's end would leave a half-written file or a
    // half-restored database.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, proceso,
                     [proceso] { proceso->waitForFinished(-1); });
    // Started after the connections are made, so that an immediate failure is not missed.
    proceso->start();
    // False only if the start has already failed by now; a later failure reaches the caller
    // through the callback alone.
    return proceso->state() != QProcess::NotRunning || proceso->error() != QProcess::FailedToStart;
}

int HerramientasBdEnCurso()
{
    return enCurso;
}

void QuitarOpcionesHerramientasViejas()
{
    const QDir base(CarpetaOpcionesHerramientas());
    const QStringList carpetas =
        base.entryList({prefijoCarpeta + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& nombre : carpetas) {
        // With "4711-aB3xYz" after the prefix, the section up to the first hyphen gives "4711".
        const QString pid = nombre.mid(prefijoCarpeta.size()).section(u'-', 0, 0);
        bool numero = false;
        const qint64 dueno = pid.toLongLong(&numero);
        // Folders of this very process may belong to tools still running.
        if (numero && dueno == QCoreApplication::applicationPid())
            continue;
        if (numero && ProcesoVivo(dueno))
            continue;
        // Reached for a dead owner, and also for a name without a readable process id.
        QDir(base.filePath(nombre)).removeRecursively();
    }
}

QString CarpetaOpcionesHerramientas()
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    return carpeta;
}
