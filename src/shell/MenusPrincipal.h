#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/ventanas/ComandosVentana.h"

/// What an entry of the main window's menus is.
enum class ClaseMenu
{
    Menu,     // opens the entries of the next level that follow it
    Elemento, // a command
    Separador,
};

/// How an item opens the window it names in `requiere`.
enum class Apertura
{
    Ninguna,    // the frame's own items, the record commands, hidden items
    Ventana,    // by name: a modal dialog, a window not modal, or a new child each time
    Compartida, // the one shared MDI child: brought forward while it is open
    Documento,  // a new document window through `AbrirDocumento`
    Consulta,   // the document search in consult mode through `BuscarDocumento`
    Mostrador,  // a new counter-sale window, counted in `DocumentosAbiertos`
};

/// A `ParametroDialogo<numero>` an item sets before it opens its window.
struct ParametroMenu
{
    int numero = 1;
    QString valor;
};

/// `EstadoDialogo` the main menu opens its modal windows with.
inline constexpr int ModoMenu = 12;
/// `EstadoDialogo` of the dashboard asking the stock adjustment for its product search.
inline constexpr int ModoTablero = 100;
/// An item that leaves `EstadoDialogo` as it is.
inline constexpr int SinModo = -1;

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
    /// The column of `usuario` checked through `VerificarPermiso` first; empty: none.
    QString permiso;
    Apertura apertura = Apertura::Ninguna;
    int modo = SinModo; // `EstadoDialogo` set just before opening
    QList<ParametroMenu> parametros;
    /// The record command sent to the active child window, when the item is one.
    std::optional<Comando> comando;
};

inline const QString SinRequisito;
inline const QString ComandoPosterior = QStringLiteral("*");

/// Every entry of the menu bar, hidden top-level menus included.
const QList<ElementoMenu>& MenusPrincipal();
