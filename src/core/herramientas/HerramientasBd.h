#pragma once

#include <functional>

#include <QString>

/// The database client tools the program runs on the current company database.
enum class HerramientaBd
{
    Respaldo,     // the dump tool: its standard output goes to the file
    Restauracion, // the command-line client: its standard input comes from the file
};

/// How one run of a tool ended.
struct ResultadoHerramienta
{
    bool iniciada = false; // false: it never started (refused, tool missing, file unusable)
    int estado = -1;       // the exit status; -1 when it did not start or did not exit
    QString error;         // the tool's error output, or why it did not start

    /// Started and exited normally with status 0.
    bool Correcto() const { return iniciada && estado == 0; }
};

using AlTerminarHerramienta = std::function<void(const ResultadoHerramienta&)>;

/// Runs `herramienta` on the database of the current connection record
/// (`modModulo::Conexiones[ConexionActual]`) and returns at once, never waiting for it: false
/// when it was refused before any tool was started. The tool is `mysqldump` or `mysql` of the
/// program folder, else the MariaDB client's own; it is started directly (no shell) with
/// exactly `--defaults-extra-file=<file>`, `-u<user>` and the database name. The option file
/// (mode 0600 in a new folder of mode 0700) holds the password, host and port, so no password
/// is on any command line; the folder is deleted when the tool ends. `archivo` is created (mode
/// 0600) or replaced with the dump, or fed to the client. `alTerminar` gets the outcome once
/// the tool ended or failed to start, always from the event loop, never inside this call. A
/// database name that is empty or begins with "-" (the tool would read an option) starts
/// nothing.
bool EjecutarHerramientaBd(HerramientaBd herramienta, const QString& archivo,
                           AlTerminarHerramienta alTerminar);

/// Tools started and not yet ended. The program waits for them when it quits, so a backup
/// or a restore is never cut short.
int HerramientasBdEnCurso();

/// Removes the option folders of earlier runs whose program no longer runs (called at start).
void QuitarOpcionesHerramientasViejas();

/// The folder the option folders are made in: the user's private runtime folder.
QString CarpetaOpcionesHerramientas();
