#pragma once

#include <functional>
#include <map>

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
/// defining a handler is all a window does to offer one.
class ComandosVentana
{
public:
    virtual ~ComandosVentana() = default;

    /// Runs the handler of `comando`. False when the window defines none, so the caller can
    /// turn to its fallback; whatever the handler raises goes to the caller.
    bool EjecutarComando(Comando comando)
    {
        const auto manejador = m_manejadores.find(comando);
        if (manejador == m_manejadores.end())
            return false;
        manejador->second();
        return true;
    }

    /// Whether the window has a handler for `comando`.
    bool Define(Comando comando) const { return m_manejadores.contains(comando); }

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
    void DefinirComando(Comando comando, std::function<void()> manejador)
    {
        m_manejadores[comando] = std::move(manejador);
        AvisarCambio();
    }
    /// Drops the handler of `comando`, so the main window disables it.
    void QuitarComando(Comando comando)
    {
        if (m_manejadores.erase(comando) > 0)
            AvisarCambio();
    }

private:
    static void AvisarCambio();

    std::map<Comando, std::function<void()>> m_manejadores;
};
