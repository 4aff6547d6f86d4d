#pragma once

#include <QString>

#include "core/Dialogos.h"
#include "core/ventanas/RegistroVentanas.h"

class QWidget;

/// The open-file control of the picture windows (`ShowOpen` and `FileName`). Installed
/// through `Servicio<SelectorArchivo>` by the library that provides it; with none installed
/// the plain open-file dialog of `Dialogos` stands in.
class SelectorArchivo
{
public:
    virtual ~SelectorArchivo() = default;

    /// Shows the open-file dialog owned by `dueno`; afterwards `FileName` holds the chosen
    /// path, or an empty text when none was chosen.
    virtual void ShowOpen(QWidget* dueno) = 0;
    virtual QString FileName() const = 0;
    virtual void SetFileName(const QString& nombre) = 0;
};

/// One file chosen through the installed control (its name emptied again after use), or
/// through `Dialogos::AbrirArchivo`; an empty text when the user chose none.
inline QString ElegirArchivo(QWidget* dueno)
{
    if (SelectorArchivo* selector = Servicio<SelectorArchivo>::Actual()) {
        selector->ShowOpen(dueno);
        const QString nombre = selector->FileName();
        selector->SetFileName(QString());
        return nombre;
    }
    return Dialogos::Actual().AbrirArchivo(QString(), QString(), QString()).value_or(QString());
}
