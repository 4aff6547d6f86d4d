#pragma once

#include <optional>

#include <QColor>
#include <QFont>
#include <QString>

/// Buttons of a message box, as the message boxes of the program offer them.
enum class Botones
{
    Aceptar,
    AceptarCancelar,
    SiNo,
    SiNoCancelar,
    ReintentarCancelar,
    AbortarReintentarIgnorar,
};

enum class Icono
{
    Ninguno,
    Informacion,
    Advertencia,
    Critico,
    Pregunta,
};

enum class Respuesta
{
    Aceptar,
    Cancelar,
    Si,
    No,
    Reintentar,
    Abortar,
    Ignorar,
};

/// The first button of `botones`: the default button when a box names none.
Respuesta PrimerBoton(Botones botones);

/// The answer of a box closed with Escape or its close button.
Respuesta RespuestaAlCerrar(Botones botones);

/// A printer chosen in the printer dialog and the copies asked for.
struct ImpresoraElegida
{
    QString impresora;
    int copias = 1;

    bool operator==(const ImpresoraElegida&) const = default;
};

/// The title that message boxes take when a Part names none: the application's title.
inline const QString TituloAplicacion = QStringLiteral("Korvatel");

/// Every message, question, input box and common dialog of the program goes through the one
/// installed `Dialogos`. main() installs the Qt one; tests install a scripted one that
/// answers in order and records what was shown. Every dialog but `Mensaje` gives an empty
/// optional when the user cancels it.
class Dialogos
{
public:
    virtual ~Dialogos() = default;

    /// Shows `texto` with `titulo`, `botones` and `icono`, `porDefecto` being the button
    /// Enter presses (nothing: the first one); gives the button chosen.
    virtual Respuesta Mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo, std::optional<Respuesta> porDefecto) = 0;

    /// Asks for a text.
    virtual std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto) = 0;

    /// An existing file to open. `filtros` in Qt's form: "Imágenes (*.jpg *.bmp);;Todos (*)".
    virtual std::optional<QString> AbrirArchivo(const QString& titulo, const QString& filtros,
                                                const QString& carpetaInicial) = 0;

    /// A file to write, starting at `rutaInicial` (a folder, or a folder and a name).
    virtual std::optional<QString> GuardarArchivo(const QString& titulo, const QString& filtros,
                                                  const QString& rutaInicial) = 0;

    /// An existing folder.
    virtual std::optional<QString> ElegirCarpeta(const QString& titulo,
                                                 const QString& carpetaInicial) = 0;

    /// A printer and a number of copies, starting from `inicial`.
    virtual std::optional<ImpresoraElegida> ElegirImpresora(const QString& titulo,
                                                            const ImpresoraElegida& inicial) = 0;

    virtual std::optional<QFont> ElegirFuente(const QString& titulo, const QFont& inicial) = 0;

    virtual std::optional<QColor> ElegirColor(const QString& titulo, const QColor& inicial) = 0;

    /// A dialog was asked for while no dialog may show (`SinDialogos`): a fault of the
    /// caller. The default logs it; the dialog itself is answered as if cancelled.
    virtual void Rechazado(const QString& titulo, const QString& texto);

    /// The installed implementation, or while `SinDialogos` holds one that shows nothing
    /// and answers as if cancelled. Having none installed is a fault of the program's main.
    static Dialogos& Actual();

    /// Installs `dialogos` (not owned); nullptr uninstalls.
    static void Instalar(Dialogos* dialogos);
    /// What `Instalar` last installed.
    static Dialogos* Instalado();
};

/// While one lives no dialog shows: a unit of work runs, and may run again, so it must ask
/// nothing (its window asked everything first). Nests.
class SinDialogos
{
public:
    SinDialogos();
    ~SinDialogos();

    SinDialogos(const SinDialogos&) = delete;
    SinDialogos& operator=(const SinDialogos&) = delete;

    static bool Activo();
};

/// Shorthand for `Dialogos::Actual().Mensaje(...)`, with the defaults of a plain message box.
Respuesta MsgBox(const QString& texto, Botones botones = Botones::Aceptar,
                 Icono icono = Icono::Ninguno, const QString& titulo = TituloAplicacion,
                 std::optional<Respuesta> porDefecto = std::nullopt);
