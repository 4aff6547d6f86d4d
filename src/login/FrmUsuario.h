#pragma once

#include <functional>

#include "login/VentanaAcceso.h"

/// The authorisation dialog. The caller sets `EstadoDialogo` to 0 (another user authorises)
/// or 12 (change of user) and shows it modally. On return `EstadoDialogo` is 1 with the
/// user's login name in `ParametroDialogo1` (in mode 12 `UsuarioActual` is his record), or
/// 0 after a cancel in mode 0; a cancel in mode 12 ends the program.
class FrmUsuario : public VentanaAcceso
{
    Q_OBJECT

public:
    explicit FrmUsuario(QWidget* parent = nullptr);

    /// Ends the program at once (a change of user cancelled); tests replace it.
    static std::function<void()>& TerminarPrograma();

    void done(int resultado) override;

protected:
    void Exito(const QString& usuario, const clsPermisosUsuario& registro, bool porHuella) override;
    std::optional<PlantillaHuella>& Plantilla() override;
};
