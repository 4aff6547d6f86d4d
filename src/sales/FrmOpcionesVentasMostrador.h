#pragma once

#include <array>

#include <QDialog>

#include "documents/BusquedaEmpresas.h"

class Conexion;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

/// "Configuraciones Ventas de Mostrador": the header of the sale in progress of a counter-sale
/// window (customer, condition, price level, payment form, discount mode, folio) and, on its
/// second page, the default counter customer and the three banners. One instance serves the
/// whole program: made on first use, then only hidden between uses while `Cerrar` is 0.
/// The window fills its fields before showing it and reads them back when `EstadoDialogo`
/// is 1; the banner paths it stores in `dato` itself.
class FrmOpcionesVentasMostrador : public QDialog
{
    Q_OBJECT

public:
    /// The one dialog, made on `conexion` on first use.
    static FrmOpcionesVentasMostrador& Instancia(Conexion& conexion);
    /// The one dialog when it exists; nullptr otherwise.
    static FrmOpcionesVentasMostrador* Existente();

    ~FrmOpcionesVentasMostrador() override;

    /// 0: a close from the title bar only hides the dialog; 1 (set when a counter-sale
    /// window closes): it unloads.
    quint8 Cerrar = 0;
    /// The page button shown highlighted; 254 none.
    quint8 BotonResaltado = 254;

    void ResaltarBoton(int i);

    // Controls, by their names in the dialog.
    QLineEdit* TxtBuscar = nullptr;
    QPushButton* CmdBuscar = nullptr;
    QPushButton* CmdAgregar = nullptr;
    QTableView* GrillaBusqueda = nullptr;
    ModeloEmpresas* DataBusqueda = nullptr;
    QLineEdit* TxtCodigo = nullptr;
    QLineEdit* TxtNombre = nullptr;
    QLineEdit* TxtDomicilio = nullptr;
    QLineEdit* TxtTelefono = nullptr;
    QComboBox* CmbCond = nullptr;
    QComboBox* CmbPrecio = nullptr;
    QComboBox* CmbFormaPago = nullptr;
    std::array<QRadioButton*, 2> OptFormaDescuento{};
    QLineEdit* TxtFolio = nullptr;
    QComboBox* CmbFolio_Documento = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    std::array<QLabel*, 2> ImgBotonArriba{};
    std::array<QLabel*, 2> ImgBotonSobre{};
    QWidget* Panel = nullptr;
    QLineEdit* TxtCodigoMostrador = nullptr;
    std::array<QLineEdit*, 3> TxtBanner{};
    std::array<QPushButton*, 3> CmdBanner{};

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    explicit FrmOpcionesVentasMostrador(Conexion& conexion);

    void ConstruirControles();
    void Crear();
    void Activar();

    void BuscarClientes();
    bool ConsultarClientes(const ConsultaEmpresas& consulta);
    void SeleccionarCliente();
    void CargarCondiciones();
    void CargarSeries(const QString& tipo, const QString& tabla);
    void CmdAgregar_Click();
    void CmdBanner_Click(int i);
    void MoverPanel(bool adentro);
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    Conexion& m_conexion;
    QString m_condicionAnterior;
    bool m_ajustandoColumnas = false;
};
