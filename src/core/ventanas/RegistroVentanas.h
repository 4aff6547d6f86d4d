#pragma once

#include <functional>

#include <QApplication>
#include <QString>

/// The one way an earlier folder opens a window of a later one: by the window's name. Each
/// library registers its windows in its one registration function, which main() calls; a
/// test registers a stand-in under the same name. Parameters and results travel through the
/// dialog protocol of `modModulo` (`EstadoDialogo`, `ParametroDialogo1`..`5`,
/// `ValorDialogo`..`3`), set by the caller before and read by it after.
class RegistroVentanas
{
public:
    /// Shows the window (modal windows return when it closed).
    using Abridor = std::function<void()>;

    /// Registers `abrir` under `nombre`, replacing what was there.
    static void Registrar(const QString& nombre, Abridor abrir);
    static void Quitar(const QString& nombre);
    static bool Registrada(const QString& nombre);

    /// Opens the window registered as `nombre`. False when nobody registered it: nothing is
    /// opened, and the caller leaves its item disabled or its call without effect.
    static bool Abrir(const QString& nombre);

    /// Forgets every registration (tests, between tests).
    static void Limpiar();
};

/// The usual opener of a modal window: shown over the active window until it closes.
template <typename Ventana> void MostrarModal()
{
    Ventana ventana(QApplication::activeWindow());
    ventana.exec();
}

/// The one implementation of a core interface `T` that a later library provides (stamping,
/// transfer files, a print): installed by that library's registration function, looked up
/// by the caller, which must cope with none installed (nullptr).
template <typename T> class Servicio
{
public:
    /// Installs `implementacion` (not owned); nullptr uninstalls.
    static void Instalar(T* implementacion) { Instalado() = implementacion; }
    static T* Actual() { return Instalado(); }

private:
    static T*& Instalado()
    {
        static T* instalado = nullptr;
        return instalado;
    }
};
