#pragma once

#include <vector>

#include <QDialog>

#include "core/clsPermisosUsuario.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;

/// The permission editor of the user whose login name is in `ParametroDialogo1`: one control
/// per permission column of `clsPermisosUsuario::TablaPermisos()`, on five tabs. Accepting
/// writes the 97 values shown into that user's row only; `UsuarioActual` is not touched.
class FrmPermisosUsuario : public QDialog
{
    Q_OBJECT

public:
    explicit FrmPermisosUsuario(QWidget* parent = nullptr);

    QTabWidget* TabConfiguraciones = nullptr;
    QComboBox* CmbListaUsuarios = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    /// The control that shows the permission column `columna` (a check box or a list).
    QWidget* Control(const QString& columna) const;
    /// The number of permission controls (one per column).
    int NumeroControles() const { return int(m_enlaces.size()); }

    /// Loads `usuario`'s stored permissions into the window's record and every control.
    void MostrarPermisos(const QString& usuario);
    void CmdAceptar_Click();

private:
    // One permission column and the control that shows it.
    struct Enlace
    {
        const ColumnaPermiso* columna;
        QCheckBox* casilla;
        QComboBox* lista;
    };

    void Construir();
    void Mostrar();
    void Recoger();

    std::vector<Enlace> m_enlaces;
    clsPermisosUsuario m_registro;
};
