#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include "catalogs/Clientes.h"
#include "catalogs/EdicionCatalogo.h"
#include "catalogs/FotosCliente.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/TextosCampos.h"

class EnlaceCampos;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableView;
class RanurasImagen;

/// "Catálago de Clientes": the customer's general fields at left, a tab strip with its
/// classification, pictures and production options at right, the customer list below. An MDI
/// child of the main window, opened by name ("FrmClientes"), one instance, shown maximised;
/// the record commands arrive from the main window.
class FrmClientes : public QWidget, public ComandosVentana
{
    Q_OBJECT

public:
    static inline const QString CrearVendedor = QStringLiteral("Crear un Vendedor");
    static inline const QString CrearRuta = QStringLiteral("Crear una Ruta");
    static inline const QString CrearCondicion = QStringLiteral("Crear una  Condicion de Pago");

    explicit FrmClientes(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmClientes() override;

    QWidget* ControlDato(int indice) const override;

    // The record commands.
    void Nuevo();
    void Modificar();
    void Eliminar();
    void Guardar();
    void GuardarImpr() { Guardar(); }
    void Cancelar();
    void Busqueda();
    void Registro();
    void Borrar_datos();

    bool Modificando() const { return m_edicion.Modificando(); }
    /// The code the shown customer is stored under (`Pactualizar_CLI`).
    const QString& CodigoMostrado() const { return m_pactualizar; }

    std::array<QLineEdit*, 22> Dato{};
    QComboBox* CmbVendedor = nullptr;
    QComboBox* CmbRuta = nullptr;
    QComboBox* CmbCondPago = nullptr;
    QComboBox* CmbStatus = nullptr;
    QComboBox* CmbFormaPago = nullptr;
    QLineEdit* TxtNoCuenta = nullptr;
    QPushButton* CmdCapturaHuella = nullptr;
    QDateEdit* Fecha = nullptr;
    QTabBar* TabStrip2 = nullptr;
    std::array<QWidget*, 3> Pagina{}; // the pages of "Clasificacion", "Imagenes", "Distribucion"
    QTableView* Grid = nullptr;
    ModeloCatalogo* Modelo = nullptr;
    RanurasImagen* Imagenes = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void ConstruirImagenes(QGroupBox* pagina);
    void OrdenTab(int lugar);
    void TabStrip2_Click(int tab);
    void LlenarCombos(int lista);
    void LlenarGrid(const QString& sql, const QVariantList& valores = {});
    void MostrarCliente(const DatosCliente& datos, const std::optional<QByteArray>& imagen);
    /// Reads customer `codigo` with its picture and shows it; false when there is none.
    bool MostrarCodigo(const QString& codigo);
    void EnterEn(int indice);
    void Grid_EnterCell(int fila);
    void CrearEntrada(int lista, int indice);
    void CmdCapturaHuella_Click();
    std::optional<Rechazo> Dato_LostFocus(int indice);
    /// The leave check of the number or amount field that still has the focus; false when
    /// it refused the value and the command must stop.
    bool CampoEnCursoValido();
    DatosCliente LeerCampos() const;
    QStringList ValoresGrid(const DatosCliente& d) const;
    void Avisar(const QString& texto, int foco, bool error = true);
    bool CamposRequeridos();
    void OlvidarEdiciones();

    Conexion& m_conexion;
    Clientes m_clientes;
    FotosCliente m_fotos;
    EdicionCatalogo m_edicion;
    EnlaceCampos* m_enlace = nullptr;
    QList<QWidget*> m_ordenTab; // without the tab strip, which takes its place in it
    QString m_pactualizar;      // Pactualizar_CLI
    quint8 m_click = 0;         // Click_Grid_CLI
    int m_tabAnterior = 0;
    int m_dashboard = 0; // the dashboard's preset, run once the window is up
    EstadisticasCliente m_editadas;
};
