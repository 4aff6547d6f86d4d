#pragma once

#include <QList>
#include <QString>

/// What an entry of the main window's menus is.
enum class ClaseMenu
{
    Menu,     // opens the entries of the next level that follow it
    Elemento, // a command
    Separador,
};

/// One entry of the main window's menu bar, in menu order; `nivel` 0 is a top-level menu.
struct ElementoMenu
{
    int nivel = 0;
    ClaseMenu clase = ClaseMenu::Elemento;
    QString nombre; // the control's name, the action's object name
    QString texto;  // the caption, character for character
    QString atajo;  // a key sequence in portable form; empty: none
    /// What the command needs to run: the window it opens, registered by name in the window
    /// registry (the item is disabled while nobody registered it); `SinRequisito` for the
    /// window's own items and the record commands, `ComandoPosterior` for a command no
    /// library provides yet (disabled).
    QString requiere;
    bool oculto = false; // hidden in the design; no code shows it, so its key is not active
};

inline const QString SinRequisito;
inline const QString ComandoPosterior = QStringLiteral("*");

/// Every entry of the menu bar, hidden top-level menus included.
const QList<ElementoMenu>& MenusPrincipal();
