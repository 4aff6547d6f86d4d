#pragma once

#include <array>

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

/// The program options window: seven tabs, each with its panel `picOptions`, the change flags
/// of the tabs and the apply. The users tab (tab 5) lists, adds, deletes and renames users,
/// changes their passwords and opens the permission editor and the fingerprint enrolment.
class FrmOpciones : public QDialog
{
    Q_OBJECT

public:
    static constexpr int NumeroPestanas = 7;
    static constexpr int PestanaUsuarios = 5;
    static constexpr int NumeroValores = 37;

    explicit FrmOpciones(QWidget* parent = nullptr);

    QTabWidget* tbsOptions = nullptr;
    /// Panel of tab n at index n - 1.
    std::array<QWidget*, NumeroPestanas> picOptions{};
    /// The window's text boxes and their labels, by the index of their tab's fields; only
    /// those of the tabs built so far exist.
    std::array<QLineEdit*, NumeroValores> Valor{};
    std::array<QLabel*, NumeroValores> Dato{};
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdAplicar = nullptr;

    // The users tab.
    QListWidget* ListaUsuarios = nullptr;
    QPushButton* CmdPermisos = nullptr;
    QPushButton* CmdCapturarHuella = nullptr;
    QPushButton* CmdContrasena = nullptr;
    QPushButton* CmdEliminar = nullptr;
    QPushButton* CmdNuevo = nullptr;

    /// Flag of tab n (1 to 7) at index n: 1 while the tab holds edits not yet applied.
    std::array<quint8, NumeroPestanas + 1> PestanaModificada{};
    /// The login name last loaded from the user list.
    QString AuxUsuario_OPC;
    /// 1 when the last apply ran to its end.
    quint8 Descargar_OPC = 0;

    /// Loads the selected tab, unless it holds edits not yet applied.
    void tbsOptions_Click();
    /// A box's text changed, typed or set: marks its tab and enables the apply.
    void Valor_Change(int indice);
    /// Applies the marked tabs; true when the apply ran to its end.
    bool CmdAplicar_Click();
    void CmdAceptar_Click();

    void ListaUsuarios_Click();
    void CmdNuevo_Click();
    void CmdEliminar_Click();
    void CmdPermisos_Click();
    void CmdCapturarHuella_Click();
    void CmdContrasena_Click();
    void MostrarCamposContrasena(bool mostrar);
    void LimpiarUsuario();
    bool CamposContrasenaVisibles() const { return m_contrasenasVisibles; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* PanelUsuarios();
    void CargarUsuarios();
    bool AplicarUsuarios();
    QString Texto(int indice) const;

    bool m_contrasenasVisibles = false;
};
