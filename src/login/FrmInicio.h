#pragma once

#include "login/VentanaAcceso.h"

/// The start-up window's login: a success loads `UsuarioActual`, resets the status bar, sets
/// `OK` and hides the window; "&Cancelar" or the close box leave `OK` false.
class FrmInicio : public VentanaAcceso
{
    Q_OBJECT

public:
    explicit FrmInicio(QWidget* parent = nullptr);

    bool OK = false;

protected:
    void Exito(const QString& usuario, const clsPermisosUsuario& registro, bool porHuella) override;
    std::optional<PlantillaHuella>& Plantilla() override;
    void reject() override;
};
