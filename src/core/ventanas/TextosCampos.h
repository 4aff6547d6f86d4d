#pragma once

#include <QString>

/// The texts of a window's entry boxes by index, as the rules of its fields read and write
/// them: the field binder gives them over the window's controls, a test over plain texts.
class TextosCampos
{
public:
    virtual ~TextosCampos() = default;

    /// The text of box `indice`; empty for an index the window does not have.
    virtual QString Texto(int indice) const = 0;
    /// Writes `texto` into box `indice`; nothing for an index the window does not have.
    virtual void PonerTexto(int indice, const QString& texto) = 0;

    /// Whether the list of combo box `indice` offers `texto`.
    virtual bool EnLista(int indice, const QString& texto) const = 0;
    /// Appends `texto` to the list of combo box `indice`.
    virtual void AgregarALista(int indice, const QString& texto) = 0;
};

/// The refusal of a value that is not a number, in every window's numeric boxes.
inline const QString TextoCampoNumerico =
    QStringLiteral("Este Campo debe ser numérico, por favor ingrese un valor de número");

/// A value a box refused when it was left: the message to show (critical icon, "Aviso") and
/// the box that takes the focus back. The rule has emptied it and set its skip flag.
struct Rechazo
{
    QString mensaje;
    int indice = 0;

    bool operator==(const Rechazo&) const = default;
};
