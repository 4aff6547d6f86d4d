#pragma once

#include <array>

#include <QString>
#include <QVariantList>
#include <QWidget>

#include "catalogs/EdicionCatalogo.h"
#include "catalogs/Proveedores.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/TextosCampos.h"

class ConjuntoDatos;
class EnlaceCampos;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

/// "Catálago de Proveedores": the supplier fields in three frames above the supplier list.
/// An MDI child of the main window, opened by name ("FrmProveedores"), one instance, shown
/// maximised; the record commands arrive from the main window.
class FrmProveedores : public QWidget, public ComandosVentana
{
    Q_OBJECT

public:
    /// The last entry of the payment-condition list.
    static inline const QString EntradaCrear = QStringLiteral("Crear una  Condicion de Pago");

    explicit FrmProveedores(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmProveedores() override;

    QWidget* ControlDato(int indice) const override;

    // The record commands.
    void Nuevo();
    void Modificar();
    void Eliminar();
    void Guardar();
    void GuardarImpr() { Guardar(); }
    void Cancelar();
    void Busqueda();
    void Registro() { }
    void Borrar_datos();

    bool Modificando() const { return m_edicion.Modificando(); }
    /// The code the shown supplier is stored under (`Pactualizar_PRV`).
    const QString& CodigoMostrado() const { return m_pactualizar; }

    std::array<QLineEdit*, 14> Dato{};
    std::array<QLabel*, 14> Etiqueta{};
    QComboBox* CmbCondPago = nullptr;
    QDateEdit* Fecha = nullptr;
    std::array<QGroupBox*, 3> Marco{};
    QTableView* Grid = nullptr;
    ModeloCatalogo* Modelo = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void LlenarCombos(int lista);
    void LlenarGrid(const QString& sql, const QVariantList& valores = {});
    void MostrarProveedor(const DatosProveedor& datos);
    /// Reads supplier `codigo` and shows it; false when there is none.
    bool MostrarCodigo(const QString& codigo);
    void EnterEn(int indice);
    void Grid_EnterCell(int fila);
    void CmbCondPago_Click(int indice);
    std::optional<Rechazo> Dato_LostFocus(int indice);
    /// The leave check of the number or amount field that still has the focus; false when
    /// it refused the value and the command must stop.
    bool CampoEnCursoValido();
    DatosProveedor LeerCampos() const;
    QStringList ValoresGrid(const DatosProveedor& d) const;
    void Avisar(const QString& texto, int foco);
    bool CamposRequeridos();

    Conexion& m_conexion;
    Proveedores m_proveedores;
    EdicionCatalogo m_edicion;
    EnlaceCampos* m_enlace = nullptr;
    QString m_pactualizar; // Pactualizar_PRV
    quint8 m_click = 0;    // Click_Grid_PRV
    bool m_busquedaInicial = false;
};
