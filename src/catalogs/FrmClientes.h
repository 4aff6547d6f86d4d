#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include "catalogs/Clientes.h"
#include "catalogs/FotosCliente.h"
#include "catalogs/FrmPartes.h"
#include "core/ventanas/TextosCampos.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class RanurasImagen;

/// "Catálago de Clientes": the customer's general fields at left, a tab strip with its
/// classification, pictures and production options at right, the customer list below. An MDI
/// child of the main window, opened by name ("FrmClientes"), one instance, shown maximised;
/// the record commands arrive from the main window.
class FrmClientes : public FrmPartes
{
    Q_OBJECT

public:
    static inline const QString CrearVendedor = QStringLiteral("Crear un Vendedor");
    static inline const QString CrearRuta = QStringLiteral("Crear una Ruta");
    static inline const QString CrearCondicion = QStringLiteral("Crear una  Condicion de Pago");
    /// The mode the dialogs this window opens are shown in.
    static constexpr int ModoDialogo = 18;

    /// The index of each `Dato` field.
    enum IndiceDato
    {
        codigo = 0,
        nombre = 1,
        calle = 2,
        numero = 3,
        cp = 4,
        ciudad = 5,
        estado = 6,
        telefono = 7,
        rfc = 8,
        observaciones = 9,
        credito = 10,
        ejercido = 11,
        record = 12,
        interior = 13,
        entreCalles = 14,
        colonia = 15,
        delegacion = 16,
        regIeps = 17,
        correo = 18,
        puntos = 19,
        aumento = 20,
        ventas = 21,
    };

    explicit FrmClientes(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmClientes() override;

    void Registro() override;
    void Borrar_datos() override;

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
    RanurasImagen* Imagenes = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QLineEdit* Campo(int indice) const override;
    QList<int> Numericos() const override;
    std::optional<bool> ExisteCodigo(const QString& codigo) override;
    bool AltaAdmitida() override;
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
    enum Lista
    {
        rutas = 1,
        vendedores = 2,
        condiciones = 3,
    };

    void ConstruirControles();
    void ConstruirImagenes(QGroupBox* pagina);
    void OrdenTab(int lugar);
    void TabStrip2_Click(int tab);
    void LlenarCombos(int lista);
    void MostrarCliente(const DatosCliente& datos, const std::optional<QByteArray>& imagen);
    void CrearEntrada(int lista, int indice);
    void CmdCapturaHuella_Click();
    std::optional<Rechazo> Dato_LostFocus(int indice);
    DatosCliente LeerCampos() const;
    QStringList ValoresGrid(const DatosCliente& d) const;
    void OlvidarEdiciones();

    Clientes m_clientes;
    FotosCliente m_fotos;
    QList<QWidget*> m_ordenTab; // without the tab strip, which takes its place in it
    int m_tabAnterior = 0;
    EstadisticasCliente m_editadas;
};
