#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "core/ventanas/TeclasNavegacion.h"
#include "core/ventanas/TextosCampos.h"

/// The one binder of a window's entry boxes: every window with a `Dato` array gives its
/// boxes to it and writes no box handling of its own. A `Dato` box turns light yellow with
/// its text selected when entered, never receives an apostrophe and marks any key as typing.
/// Leaving a box or a control added by index (a code box, a combo box) runs the window's rule
/// for its index; a refusal shows its message (critical icon, "Aviso"), empties the box, sets
/// the skip flag and puts the focus back. Enter follows a fixed chain where the window gives
/// one, or the tab order. Focus lost to another window (a message box, a list that opens) is
/// no departure. A child of the window.
class EnlaceCampos : public QObject, public TextosCampos
{
    Q_OBJECT

public:
    /// The departure rule: nothing, or the refusal of the box left.
    using Regla = std::function<std::optional<Rechazo>(int indice)>;

    explicit EnlaceCampos(QWidget* ventana);

    /// `campo`, a line edit, plain or rich text edit, or combo box, as `Dato(indice)`.
    void AgregarDato(int indice, QWidget* campo);
    /// Another control known by `indice`: its departure runs the rule, nothing else.
    void AgregarControl(int indice, QWidget* control);
    QWidget* Campo(int indice) const { return m_campos.value(indice); }

    void PonerRegla(Regla regla) { m_regla = std::move(regla); }
    /// Runs after any change of the text of box `indice`, the window's or the user's.
    void PonerCambio(std::function<void(int indice)> cambio) { m_cambio = std::move(cambio); }
    /// The flag a refusal sets: `modModulo::OmitirComando` unless the window keeps its own.
    void PonerOmision(bool& omitir) { m_omitir = &omitir; }

    /// Enter (without Shift) in `desde` moves the focus to `hacia`.
    void Enter(QWidget* desde, QWidget* hacia);
    /// Enter and the arrows follow the tab order (`TeclasNavegacion`) in every control but
    /// those of the fixed chain. After the chain's `Enter` calls.
    void SeguirOrdenTab(ExcepcionesTeclas excepciones = {});

    /// Runs the departure of box `indice` as if the user had left it (a command that applies
    /// a box's rule itself); a refusal is shown before this returns. False on a refusal.
    bool SalirDe(int indice);

    /// A key was pressed in a `Dato` box since the window last cleared the mark.
    bool Escribiendo() const { return m_escribiendo; }
    void DejarDeEscribir() { m_escribiendo = false; }

    QString Texto(int indice) const override;
    void PonerTexto(int indice, const QString& texto) override;
    bool EnLista(int indice, const QString& texto) const override;
    void AgregarALista(int indice, const QString& texto) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Registrar(int indice, QWidget* control);
    /// The rule of box `indice`; its refusal shown at once, or once the focus has settled.
    bool Salir(int indice, bool ahora);
    void MostrarRechazo(const Rechazo& rechazo);

    QWidget* m_ventana;
    QHash<int, QPointer<QWidget>> m_campos;
    QHash<const QObject*, int> m_indices;
    QSet<const QObject*> m_datos;
    QHash<const QObject*, QWidget*> m_cadena;
    Regla m_regla;
    std::function<void(int)> m_cambio;
    bool* m_omitir;
    bool m_escribiendo = false;
};
