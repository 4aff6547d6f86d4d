#pragma once

#include <set>

#include <QHash>
#include <QObject>
#include <QPointer>

#include "shell/MenusPrincipal.h"

class MarcoPrincipal;
class QAction;
class QToolBar;

/// What the main window's menu items and command toolbar do: an item checks its permission
/// and opens its window as its row of `MenusPrincipal()` says, a record command goes to the
/// active child window. Nothing escapes: an error inside a child's command or an opened
/// window ends that command silently.
class ComandosPrincipal : public QObject
{
public:
    /// Wires every visible item among `acciones` (by the rows' names) and every button of
    /// `botones` (by the key in its data). `marco` gives the child windows.
    ComandosPrincipal(MarcoPrincipal& marco, const QHash<QString, QAction*>& acciones,
                      const QToolBar* botones, QObject* parent = nullptr);

    /// Runs the item named `nombre` as its click does; nothing for an unknown or hidden one.
    /// `preset` is the dashboard's `EstadoDialogo` for the window it opens (100 to 103): given
    /// to that window only, and spent once it opened.
    void EjecutarElemento(const QString& nombre, int preset = SinModo);
    /// Sends `comando` to the active child window with the skip rule, without fallbacks.
    void EjecutarComando(Comando comando);
    /// A click on the command toolbar's button with the key `clave`.
    void PulsarBoton(const QString& clave);

    /// Whether `elemento` can run now: its window is registered, or its record command is
    /// defined by the active child (or opens a registered window of its own) and not switched
    /// off. Frame items are always enabled; hidden and later items never.
    bool Habilitado(const ElementoMenu& elemento) const;
    /// Sets every item and toolbar button by `Habilitado`: a button as the item it runs.
    void ActualizarHabilitados();
    /// Switches `comando` off or back on, over what the active child defines.
    void Apagar(Comando comando, bool apagado);
    /// Opens the registered window `nombre` as the one shared child of its name, or brings
    /// the open one forward; nothing when it is not registered.
    void AbrirCompartida(const QString& nombre);

protected:
    /// The menus' keys win over the control with the focus in a child window, as they do
    /// everywhere else: a line edit would keep Ctrl+A ("R&egistro Rápido") as select-all.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Ejecutar(const ElementoMenu& elemento, int preset = SinModo);
    bool Permitido(const QString& columna) const;
    void Abrir(const ElementoMenu& elemento, int preset = SinModo);
    /// True when the active child carried `comando` out (it has it and it raised nothing).
    bool Enviar(Comando comando);
    void CerrarHija();
    void AbrirCajonDelMenu();

    MarcoPrincipal& m_marco;
    QHash<QString, QAction*> m_acciones;
    const QToolBar* m_botones = nullptr;
    std::set<Comando> m_apagados;
    QHash<QString, const ElementoMenu*> m_elementos;
    /// The wired items that have a key.
    QList<QAction*> m_conAtajo;
    QHash<QString, QPointer<QWidget>> m_compartidas;
};
