#pragma once

#include <functional>
#include <map>

#include <QString>
#include <QtGlobal>

class QWidget;

/// The record commands the main window sends to its active child window, by the name each
/// child knows them by.
enum class Comando
{
    Nuevo,
    Eliminar,
    Guardar,
    GuardarImpr,
    Cancelar,
    VerificarExistencias,
    RegistrarSeries,
    RegistrarPedimentos,
    ImportarDocumento,
    Importar,
    Exportar,
    Busqueda,
    PresentarArticulos,
    Registro,
    ImprimirEtiquetas,
    ModificarExistencias,
    Copiado,
    Pegado,
    PropiedadesImpresion,
    Modificar,
};

/// What a child window of the main window carries out of the record commands. A window
/// derives from it beside its widget class and defines, usually in its constructor, a handler
/// for each command it supports; every other command is ignored. The main window enables a
/// command's items, buttons and keys exactly while its active child defines the command, so
/// defining a handler is all a window does to offer one. A command whose handler opens a
/// window by name counts as defined only while that name is registered, so it stays off until
/// the library that builds the window registers it.
class ComandosVentana
{
public:
    virtual ~ComandosVentana() = default;

    /// Runs the handler of `comando`. False when the window does not define it now, so the
    /// caller can turn to its fallback; whatever the handler raises goes to the caller.
    bool EjecutarComando(Comando comando);

    /// Whether the window has a handler for `comando` and the window it opens, if any, is
    /// registered.
    bool Define(Comando comando) const;

    /// The data-entry control `Dato(indice)` of the window, or nullptr when it has none. The
    /// main window moves the focus to `Dato(1)` before "save and print", so the field being
    /// left runs its own check first.
    virtual QWidget* ControlDato(int indice) const
    {
        Q_UNUSED(indice);
        return nullptr;
    }

protected:
    /// Defines or replaces the handler of `comando`; the main window follows at once.
    void DefinirComando(Comando comando, std::function<void()> manejador);
    /// Defines `comando` as opening the window registered as `ventana`: defined only while
    /// `ventana` is registered.
    void DefinirComando(Comando comando, const QString& ventana, std::function<void()> manejador);
    /// Drops the handler of `comando`, so the main window disables it.
    void QuitarComando(Comando comando);

private:
    struct Manejador
    {
        std::function<void()> ejecutar;
        QString ventana; // empty: opens no window by name
    };

    static void AvisarCambio();

    std::map<Comando, Manejador> m_manejadores;
};
