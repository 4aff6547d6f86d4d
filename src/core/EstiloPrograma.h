#pragma once

#include <QProxyStyle>

class QIcon;

/// The platform's style with the program's own touches: password boxes show "*" for each
/// character typed, as every password box of the program does.
class EstiloPrograma : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* opcion = nullptr,
                  const QWidget* control = nullptr,
                  QStyleHintReturn* retorno = nullptr) const override;
};

/// The program's window icon, drawn at the sizes window managers ask for.
QIcon IconoPrograma();

/// Installs `EstiloPrograma` and `IconoPrograma` for every window. Called once, right after the
/// application object exists, by the program and by the test runner alike.
void UsarEstiloDelPrograma();
