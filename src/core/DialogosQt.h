#pragma once

#include "Dialogos.h"

/// Shows real Qt dialogs, parented to the active window.
class DialogosQt : public Dialogos
{
public:
    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono,
                      const QString& titulo) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;
};
