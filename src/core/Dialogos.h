#pragma once

#include <optional>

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

/// The title that message boxes take when a Part names none: the application's title.
inline const QString TituloAplicacion = QStringLiteral("Korvatel");

/// Every message, question and input box of the program goes through the one installed
/// `Dialogos`. The program installs the Qt one; tests install a scripted one that answers
/// in order and records what was shown.
class Dialogos
{
public:
    virtual ~Dialogos() = default;

    /// Shows `texto` with `titulo`, `botones` and `icono`; gives the button chosen.
    virtual Respuesta Mensaje(const QString& texto, Botones botones, Icono icono,
                              const QString& titulo) = 0;

    /// Asks for a text; empty optional when cancelled.
    virtual std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto) = 0;

    /// The installed implementation. Without one installed, the Qt one.
    static Dialogos& Actual();

    /// Installs `dialogos` (not owned); nullptr returns to the Qt one.
    static void Instalar(Dialogos* dialogos);
    /// What `Instalar` last installed (nullptr: the Qt one).
    static Dialogos* Instalado();
};

/// Shorthand for `Dialogos::Actual().Mensaje(...)`, with the defaults of a plain message box.
Respuesta MsgBox(const QString& texto, Botones botones = Botones::Aceptar,
                 Icono icono = Icono::Ninguno, const QString& titulo = TituloAplicacion);
