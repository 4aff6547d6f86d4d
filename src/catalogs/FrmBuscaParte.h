#pragma once

#include <memory>

#include <array>

#include <QDialog>
#include <QModelIndex>
#include <QStringList>
#include <QVariantList>

class CajasBusqueda;
class GrillaLista;
class ListaBusqueda;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// Where the customer and the supplier search differ: the table, its columns and the texts.
struct DisenoBusquedaParte
{
    QString nombre; // the window's name, as it is opened
    QString titulo;
    QString marco;
    QString etiquetaAgente; // `LblCampo(3)`
    QString encabezadoAgente;
    QString tabla;
    QString columnaCodigo;
    QString columnaNombre;
    QString columnaCalle;
    QString columnaNumero; // shown after the street with " # "; empty for none
    QString columnaCiudad;
    QString columnaAgente;
    QString seccionAnchos; // registry section of the widths, keys "Col0" to "Col5"
};

/// "Busqueda De Clientes" and "Busqueda De Proveedores".
const DisenoBusquedaParte& DisenoBuscaCliente();
const DisenoBusquedaParte& DisenoBuscaProveedor();

/// The customer and the supplier search (`FrmBuscaCliente`, `FrmBuscaProveedor`): one design
/// configured twice, opened by name through the dialog protocol. While it is open
/// `EstadoDialogo` is its selection flag; on return 1 means `ParametroDialogo1` holds the
/// chosen code and `ParametroDialogo2` its name, anything else that nothing was chosen.
/// Each showing makes a fresh dialog.
class FrmBuscaParte : public QDialog
{
    Q_OBJECT

public:
    explicit FrmBuscaParte(const DisenoBusquedaParte& diseno, QWidget* parent = nullptr);
    ~FrmBuscaParte() override;

    /// Shows a fresh dialog of `diseno` modally; returns once it is closed.
    static void Mostrar(const DisenoBusquedaParte& diseno);
    /// The dialog being shown; nullptr when there is none.
    static FrmBuscaParte* Abierto();

    QGroupBox* Frame1 = nullptr;
    std::array<QLabel*, 4> LblCampo{};
    std::array<QLineEdit*, 4> Dato{};
    /// Columns "Código" to "Vendedor" or "Agente"; the row numbers ("No.", column 0 of
    /// the widths) are the grid's fixed first column.
    GrillaLista* Grid = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    /// The cell the choice marked light yellow; invalid when none.
    QModelIndex CeldaResaltada() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void Form_Load();
    /// `ListarClientes` / `ListarProveedores`: false, the grid and the choice kept and the
    /// focus sent to `Dato(0)`, when the statement gave no row.
    bool Listar(const QString& sql, const QVariantList& valores = {});
    /// The departure of box `indice`: false when its filter matched nothing.
    bool Filtrar(int indice);
    /// The row `fila` chosen: its code and name are the results.
    void Grid_EnterCell(int fila);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    /// `Form_Unload` and the closing: widths saved, the flag left at 1 or 0.
    void Descargar();

    const DisenoBusquedaParte& m_diseno;
    double m_anchoNumeros = 0; // twips, as read: the fixed column keeps it
    ListaBusqueda* m_lista = nullptr;
    std::unique_ptr<CajasBusqueda> m_cajas;
    bool m_descargado = false;
};
