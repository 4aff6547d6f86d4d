#pragma once

class QString;
class QWidget;

/// The balloon tip a window shows beside one of its controls, with the properties it set
/// on the tip object. Installed through `Servicio<Plumeta>` by the library that provides it;
/// with none installed no tip shows.
class Plumeta
{
public:
    virtual ~Plumeta() = default;

    /// Shows `texto` under `titulo` beside `control`, with icon `icono` and `transparencia`.
    virtual void MostrarToolTip(QWidget* control, const QString& titulo, const QString& texto,
                                int icono, int transparencia) = 0;
};
