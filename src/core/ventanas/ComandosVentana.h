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
};

/// What a child window of the main window carries out of the record commands. A window
/// derives from it beside its widget class and defines, usually in its constructor, a handler
/// for each command it supports; every other command is ignored.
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
    void DefinirComando(Comando comando, std::function<void()> manejador)
    {
        m_manejadores[comando] = std::move(manejador);
    }

private:
    std::map<Comando, std::function<void()>> m_manejadores;
};
