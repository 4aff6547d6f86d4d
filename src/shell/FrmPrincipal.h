#pragma once

#include <array>
#include <functional>

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include "core/principal/BarrasImpresion.h"
#include "core/principal/Impresoras.h"
#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/ComandosVentana.h"

class ComandosPrincipal;
class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class Tablero;

/// The program's MDI frame: menus, the cool bar with the command and print toolbars, the child
/// windows and the status bar, which shows `modModulo::Principal`. Built hidden; the opener
/// shows it maximised. While it lives it is the installed `MarcoPrincipal` and the
/// `BarrasImpresion` of "Principal". It hands `impresoras` to the program's `Impresoras`.
class FrmPrincipal : public QMainWindow, public MarcoPrincipal, public BarrasImpresion
{
    Q_OBJECT

public:
    explicit FrmPrincipal(const ImpresorasSistema& impresoras = ImpresorasSistema::Leer(),
                          QWidget* parent = nullptr);
    ~FrmPrincipal() override;

    /// The menu item, or the action of the (sub)menu, named `nombre`; nullptr when none.
    QAction* Menu(const QString& nombre) const;
    /// The menu opened by the entry named `nombre`; nullptr when none.
    QMenu* Submenu(const QString& nombre) const;

    /// The main window alive now; nullptr when none.
    static FrmPrincipal* Actual();
    /// The command toolbar's button at `posicion` (1 to 22, separators counted); nullptr
    /// outside.
    QAction* Boton(int posicion) const;
    /// Switches the record command `Nuevo`, `Eliminar` or `Guardar` off, or back on, in the
    /// menu and its toolbar button (1, 3 or 4) together; other commands are left alone. Back on,
    /// it is enabled while the active child defines it.
    void HabilitarComando(Comando comando, bool habilitado) override;
    /// Enables each menu item, toolbar button and dashboard picture by
    /// `ComandosPrincipal::Habilitado`: on opening, on each change of the active child and
    /// when a child defines or drops a command.
    void ActualizarComandos() override;
    /// The hidden menu "Edicion" ("&Copiar", "&Pegar" to the active child), for a child
    /// window's grid to pop up.
    QMenu* MenuEdicion() const override;
    /// What the items and buttons run.
    ComandosPrincipal& Comandos() const { return *m_comandos; }

    // The print settings the next printout of the active window takes.
    /// Position of the pressed style button: 1 Ticket, 2 Nota A, 3 Nota B.
    int EstiloPulsado() const;
    /// The caption of the copies button ("Cop." until copies are chosen).
    QString CaptionCopias() const;
    /// The caption of the printer button: the printer in use.
    QString CaptionImpresora() const;
    /// The program's current printer (the default printer at first).
    QString ImpresoraActual() const { return Impresoras::Actual(); }

    int Estilo() const override { return EstiloPulsado(); }
    void PonerEstilo(int posicion) override;
    QString Copias() const override { return CaptionCopias(); }
    void PonerCopias(const QString& copias) override;
    QString Impresora() const override { return CaptionImpresora(); }
    void PonerImpresora(const QString& nombre) override;

    void AgregarHija(QWidget* ventana) override;
    QWidget* HijaActiva() const override;
    QList<QWidget*> Hijas() const override;
    void ActivarHija(QWidget* ventana) override;
    void AbrirCompartida(const QString& nombre) override;

    /// What "&Salir" runs: ends the event loop, so the program ends without closing a window.
    std::function<void()> Terminar;

    QMdiArea* MdiArea = nullptr;
    /// The picture dashboard over the empty client area.
    Tablero* ImgMenu = nullptr;
    QToolBar* tbToolBar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    /// The status bar's panels 1 to 7, at index 0 to 6.
    std::array<QLabel*, 7> Paneles{};

protected:
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirMenus();
    void ConstruirBarras();
    void ConstruirBarraEstado();
    void ConectarMenus();

    // Opening, in its order.
    void CargarColocacion();
    void LlenarImpresoras();
    void LlenarCopias();
    void PulsarEstilo();
    void PonerTitulo();
    void ReducirMenus();

    void GuardarColocacion();
    void MostrarPanel(int panel);
    void MostrarFechaHora();
    void ElegirEstilo(const QString& clave);
    void ElegirImpresora(const QString& nombre);
    void MosaicoHorizontal();
    void MosaicoVertical();
    void OrganizarIconos();
    void ListarVentanas();
    void ActualizarTablero();
    /// Panel 2 and the dashboard follow a change of the active child.
    void SeguirHijaActiva();
    void Salir();

    ComandosPrincipal* m_comandos = nullptr;
    QHash<QString, QAction*> m_acciones;
    QHash<QString, QMenu*> m_menus;
    QList<QAction*> m_listaVentanas;
    QToolButton* m_botonCopias = nullptr;
    QToolButton* m_botonImpresora = nullptr;
    QActionGroup* m_grupoEstilo = nullptr;
    QTimer* m_reloj = nullptr;
    /// Panel 2 ("FOLIO:") as each child last wrote it; nullptr: while no child was active.
    QHash<const QWidget*, QString> m_folios;
    /// The child whose panel 2 shows; never dereferenced (`this` when it must be looked again).
    const QObject* m_hijaMostrada = nullptr;
    bool m_reponiendoFolio = false;
    QWidget* m_agregada = nullptr; // the child `AgregarHija` is adding
};
