#pragma once

#include <optional>

#include <QDialog>

#include "core/clsPermisosUsuario.h"
#include "login/Huellas.h"

class ControlVerificacion;
class QComboBox;
class QLineEdit;
class QPushButton;
struct EstadoHuella;

/// What the start-up window and the authorisation dialog share: a user chooses his login
/// name and types his password, or puts an enrolled finger on the reader.
class VentanaAcceso : public QDialog
{
    Q_OBJECT

public:
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    ControlVerificacion* DPFPVerificationControl1 = nullptr;

    /// The sorted list of login names.
    void LlenarUsuarios(const QStringList& usuarios);

protected:
    VentanaAcceso(const QString& titulo, const QString& textoInvalida, QWidget* parent);

    /// A user identified himself: `usuario` as stored (after a password) or the fingerprint
    /// row's code (after a finger), `registro` his permission record.
    virtual void Exito(const QString& usuario, const clsPermisosUsuario& registro,
                       bool porHuella) = 0;
    /// The window's template object, which outlives the window.
    virtual std::optional<PlantillaHuella>& Plantilla() = 0;

private:
    void Aceptar();
    void LeerMuestra(const QByteArray& muestra, EstadoHuella& estado);

    QString m_textoInvalida;
    bool m_identificado = false;
};
