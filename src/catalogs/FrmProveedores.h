#pragma once

#include <array>

#include <QString>
#include <QVariantList>

#include "catalogs/FrmPartes.h"
#include "catalogs/Proveedores.h"
#include "core/ventanas/TextosCampos.h"

class ConjuntoDatos;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

/// "Catálago de Proveedores": the supplier fields in three frames above the supplier list.
/// An MDI child of the main window, opened by name ("FrmProveedores"), one instance, shown
/// maximised; the record commands arrive from the main window.
class FrmProveedores : public FrmPartes
{
    Q_OBJECT

public:
    /// The last entry of the payment-condition list.
    static inline const QString EntradaCrear = QStringLiteral("Crear una  Condicion de Pago");

    explicit FrmProveedores(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmProveedores() override;

    void Borrar_datos() override;

    std::array<QLineEdit*, 14> Dato{};
    std::array<QLabel*, 14> Etiqueta{};
    QComboBox* CmbCondPago = nullptr;
    QDateEdit* Fecha = nullptr;
    std::array<QGroupBox*, 3> Marco{};

protected:
    QLineEdit* Campo(int indice) const override;
    QList<int> Numericos() const override;
    std::optional<bool> ExisteCodigo(const QString& codigo) override;
    std::optional<bool> CargarCodigo(const QString& codigo, bool mostrar) override;
    void MostrarFila(const ConjuntoDatos& filas) override;
    QStringList CeldasListado(const EdicionCatalogo::TextoColumna& texto) const override;
    ResultadoTransaccion InsertarCampos(QStringList& fila) override;
    ResultadoTransaccion GuardarCampos(const QString& nuevoCodigo, QStringList& fila) override;
    ResultadoTransaccion EliminarCodigo(const QString& codigo) override;
    bool NoExistia() const override;
    QString ColumnaRechazada() const override;
    QList<CajaDeColumna> CajasDeTexto() const override;

private:
    void ConstruirControles();
    void LlenarCombos(int lista);
    void MostrarProveedor(const DatosProveedor& datos);
    void CmbCondPago_Click(int indice);
    std::optional<Rechazo> Dato_LostFocus(int indice);
    DatosProveedor LeerCampos() const;
    QStringList ValoresGrid(const DatosProveedor& d) const;

    Proveedores m_proveedores;
};
