#pragma once

#include <array>
#include <optional>
#include <utility>

#include <QWidget>

#include "catalogs/CamposProducto.h"
#include "catalogs/FotosProducto.h"
#include "catalogs/ListaCatalogo.h"
#include "catalogs/Productos.h"
#include "catalogs/ReglasProducto.h"
#include "core/ventanas/ComandosVentana.h"

class EnlaceCampos;
class GrillaLista;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStyle;
class QTabBar;
class RanurasImagen;

/// "Catálago de Productos": the product list on the right, the detail of one product on five
/// tabs upper left and the pictures' frame lower left. An MDI child of the main window,
/// opened by name ("FrmProductos") and shown maximised.
class FrmProductos : public QWidget, public ComandosVentana, public ControlesProducto
{
    Q_OBJECT

public:
    explicit FrmProductos(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmProductos() override;

    QWidget* ControlDato(int indice) const override;

    /// Copies the selected cells of the list while the list has the focus.
    void Copiado();

    // The record commands the main window sends.
    /// Checks the loaded product's fields and writes them back, renaming it when the code
    /// changed; the list then moves on to the next product.
    void Guardar();
    /// Asks, then clears the detail view.
    void Cancelar();
    /// Creates a product from the detail view.
    void Nuevo();
    /// Deletes the product of the code box and its stock row.
    void Eliminar();
    /// Loads the product chosen in the product search.
    void Busqueda();
    /// The quick registration, for as many products as the user enters; the list then shows
    /// them, the detail view stays as it was.
    void Registro();
    /// The stock adjustment of the product of the code box.
    void ModificarExistencias();

    /// Reruns the list query keeping its sort, filter and current row number, with the stored
    /// layout, and counts the rows in the status bar.
    void ConfigurarGrilla();
    /// The filter the filter bar gives the list, as a reader sees it.
    QString FiltroGrilla() const;
    /// Fills a classification list (1 to 5: group, type, class, sub-type, sub-class) from the
    /// stored values, or the category list (6).
    void ListarClasificaciones(int selector);
    /// The detail view cleared, with the code after the one shown proposed.
    void Borrar_datos();
    /// Loads product `codigo` into the detail view; clears it when there is none.
    void CargarProducto(const QString& codigo);
    /// What Enter in the code box does: the typed product loaded, the typing mark cleared.
    void CmbCodigo_Enter();
    /// The window became the active child.
    void Activar();

    /// Whether the user is typing in a detail field (`EscribiendoDato`).
    bool EscribiendoDato() const;
    /// The text of box `indice` (0 to 25).
    QString TextoDato(int indice) const;

    QString CodigoCargado;
    quint8 SeccionActual = 0;
    /// The product of the detail view as last read; empty when none is loaded.
    std::optional<DatosProducto> DataArticulo;

    QDateEdit* Fecha = nullptr;
    QTabBar* TabStrip2 = nullptr;
    /// `Frame1(1)` to `Frame1(5)`, the tabs' frames, `Frame1(6)`, the pictures' frame, and
    /// `Frame1(0)` "Agregar o Cambiar Imagen" inside it.
    std::array<QGroupBox*, 7> Frame1{};
    /// The picture slots of the pictures' frame; only `Img1(1)` shows.
    RanurasImagen* Imagenes = nullptr;
    /// The picture source choice of the pictures' frame.
    QWidget* CmbImagen = nullptr;
    GrillaLista* Grilla = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void ConstruirMarcos();
    void ColocarControles();
    /// Shows the frame of tab `tab` (1 to 5) and moves the others out of view.
    void MostrarMarco(int tab);
    QWidget* PrimerCampo(int tab) const;
    void PonerConsulta(const std::optional<QString>& categoria);
    void AvisarCampos();
    void FiltrarCategoria();
    void AlMoverFila();
    void MostrarProducto(const DatosProducto& datos);
    void MostrarCostos();
    bool TeclaVentana(QWidget* destino, QKeyEvent* tecla);
    void DejarDeEscribir();
    void Descargar();
    void DefinirComandosRegistro();
    /// The detail view as a product row; the code is the code box's.
    DatosProducto LeerCampos() const;
    /// `GuardarImagenes`, inside the unit of work: `bytes` become the picture of `codigo`.
    bool GuardarImagenes(const QString& codigo, const std::optional<QByteArray>& bytes);

    Conexion& m_conexion;
    Productos m_productos;
    FotosProducto m_fotos;
    std::optional<CamposProducto> m_campos;
    EnlaceCampos* m_enlace = nullptr;
    ConsultaCatalogo m_consulta;
    std::optional<QString> m_categoria;
    QStyle* m_estiloCeros = nullptr;
    bool m_consultaPuesta = false;
    bool m_listas = false; // the classification lists are filled
    bool m_avisoCampos = false;
    bool m_escribiendoCodigo = false;
    bool m_moviendoFila = false;
    bool m_activacionConectada = false;
    bool m_descargada = false;
};
