#pragma once

#include <memory>

#include <array>

#include <QDialog>
#include <QModelIndex>
#include <QVariantList>

class CajasBusqueda;
class GrillaLista;
class ListaBusqueda;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// "Busqueda De Productos": the one product picker, opened by name ("FrmBuscaProducto") through
/// the dialog protocol. `ValorDialogo` gives the price level of the single-price mode; on return
/// `EstadoDialogo` 1 means `ParametroDialogo1` holds the chosen `Codigo_producto`. Made when
/// first shown and kept hidden between uses, with its list and filter texts, until it is
/// closed for good.
class FrmBuscaProducto : public QDialog
{
    Q_OBJECT

public:
    ~FrmBuscaProducto() override;

    /// Shows the one dialog modally, making it when there is none; returns once it is hidden
    /// or closed.
    static void Mostrar();
    /// The kept dialog; nullptr when there is none.
    static FrmBuscaProducto* Abierto();
    /// Closes the kept dialog for good, its column widths and preview choice saved: the next
    /// showing starts afresh. Windows that open it call this when they close themselves.
    static void Descargar();

    /// `MostrarSolo1Precio` as it was when the dialog was made.
    quint8 AuxMostrar1Precio = 0;

    std::array<QLineEdit*, 4> Dato{};
    QCheckBox* ChkMostrar = nullptr;
    /// The list; its columns are those of the product rows from "Código" on, the row
    /// numbers ("No.") being its fixed first column.
    GrillaLista* Grid = nullptr;
    QLabel* Boton0 = nullptr; // `Boton(0)`, the picture box
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    /// The cell the highlighting marked light yellow; invalid when none.
    QModelIndex CeldaResaltada() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit FrmBuscaProducto(QWidget* parent = nullptr);

    void ConstruirControles();
    void Crear();
    /// Runs `sql` and shows its products; false, with the list kept and the focus sent back
    /// to `Dato(0)`, when it gave none.
    bool ListarProductos(const QString& sql, const QVariantList& valores = {});
    /// The departure of box `indice`: false when its filter matched nothing.
    bool Filtrar(int indice);
    /// Row `fila` chosen: its code is the result, its picture shown when asked for.
    void Resaltar(int fila);
    void MostrarImagen(const QString& codigo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CerrarDefinitivamente();

    int m_nivel = 0; // the single price level shown and written; 0 none
    ListaBusqueda* m_lista = nullptr;
    std::unique_ptr<CajasBusqueda> m_cajas;
    bool m_descargado = false;
};
