#pragma once

#include <array>

#include <QDialog>

#include "core/RegistroConexion.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

/// The connection editor "Valores de Conexión de las BD", shown modally. `EstadoDialogo` 38
/// edits the record at `ConexionActual`; 37 edits the first record whose description is
/// `ParametroDialogo1`, or a new record when that is empty. Accepted: the file holds the
/// record, `EstadoDialogo` is 1 and `ParametroDialogo1` the description saved. Cancelled:
/// `EstadoDialogo` 0 and nothing changed.
class FrmDatosdeConexion : public QDialog
{
    Q_OBJECT

public:
    explicit FrmDatosdeConexion(QWidget* parent = nullptr);

    /// The "&Aceptar" button and the Enter key.
    void Aceptar();

    std::array<QLineEdit*, 8> Dato{};
    QCheckBox* ChkClientes = nullptr;
    QCheckBox* ChkProveedores = nullptr;
    QCheckBox* ChkProductos = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void done(int resultado) override;

private:
    void ConstruirControles();
    void MostrarRegistro(const RegistroConexion& registro);
    /// Focuses the field whose caption (without " :") is `campo`.
    void EnfocarCampo(const QString& campo);

    int m_indice = 0;
    bool m_nuevo = false;
};
