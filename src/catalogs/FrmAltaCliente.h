#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "catalogs/Clientes.h"
#include "catalogs/FotosCliente.h"
#include "catalogs/LimitesCajas.h"
#include "core/db/ConjuntoDatos.h"
#include "core/ventanas/TextosCampos.h"

class EnlaceCampos;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class RanurasImagen;

/// "Registro Rápido de Clientes": creates one customer with its picture and leaves its code
/// in `ParametroDialogo1` and 1 in `EstadoDialogo`; any other way out leaves 0.
class FrmAltaCliente : public QDialog
{
    Q_OBJECT

public:
    explicit FrmAltaCliente(Conexion& conexion, QWidget* parent = nullptr);

    /// Shows it modally on the program's connection.
    static void Mostrar();

    QTabBar* TabStrip2 = nullptr;
    std::array<QGroupBox*, 6> Frame1{};
    QComboBox* CmbCodigo = nullptr;
    std::array<QLineEdit*, 14> Dato{};
    QComboBox* CmbCondicion = nullptr;
    QComboBox* CmbFormaPago = nullptr;
    QLineEdit* TxtNoCuenta = nullptr;
    QComboBox* CmbVendedor = nullptr;
    QComboBox* CmbRuta = nullptr;
    RanurasImagen* Imagenes = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void CmdAceptar_Click();
    void done(int resultado) override;

    /// The code proposed after the highest code `codigo`.
    static QString CodigoPropuesto(const QString& codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void MostrarMarco(int tab);
    void Llenar(QComboBox* lista, const QString& sql);
    void ProponerCodigo();
    void CmbCodigo_Enter();
    std::optional<Rechazo> Salir(int indice);
    DatosCliente LeerCampos() const;
    /// `mensaje`, then the focus on `campo`, on tab `tab`.
    void Avisar(const QString& mensaje, QWidget* campo, int tab = 1);
    /// The boxes that edit the text columns of `cliente`, with their columns.
    QList<CajaDeColumna> CajasDeTexto() const;

    Conexion& m_conexion;
    Clientes m_clientes;
    FotosCliente m_fotos;
    ConjuntoDatos m_rs;
    EnlaceCampos* m_enlace = nullptr;
    bool m_rechazo = false;
    bool m_aceptado = false;
};
