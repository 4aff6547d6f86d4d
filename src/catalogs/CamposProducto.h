#pragma once

#include <array>
#include <functional>
#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "catalogs/Productos.h"
#include "catalogs/ReglasProducto.h"

class Conexion;
class EnlaceCampos;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class RanurasImagen;

/// The boxes of one product record, by the names both product windows give them: the
/// catalogue's detail view and the quick registration.
struct ControlesProducto
{
    std::array<QWidget*, 26> Dato{}; // a window without a box leaves its slot empty
    std::array<QLabel*, 26> EtiquetaDato{};
    QComboBox* CmbCodigo = nullptr;
    QComboBox* CmbGrupo = nullptr;
    QComboBox* CmbTipo = nullptr;
    QComboBox* CmbClase = nullptr;
    QComboBox* CmbSubtipo = nullptr;
    QComboBox* CmbSubClase = nullptr;
    QComboBox* CmbCategoria = nullptr;
    QComboBox* CmbIva = nullptr;
    QComboBox* CmbIeps = nullptr;
    QComboBox* CmbOfertado = nullptr;
    std::array<QLineEdit*, 3> TxtOtorgar{}; // `TxtOtorgarP2` to `TxtOtorgarP4`
    QPlainTextEdit* TxtDescripcionAvanzada = nullptr;
    QCheckBox* ChkVenderFracciones = nullptr;
};

/// The field and save path the product windows share: the boxes made and bound with their
/// rules, read as a product row, the checks before a new product is stored with their
/// messages, and the unit of work that creates it. Each window places the boxes its own way.
class CamposProducto
{
public:
    /// `mostrarMarco(tab)` shows the window's tab 1 to 5 before a message points at a box on it;
    /// `omitir` is the skip flag a refusal sets.
    CamposProducto(QWidget& ventana, ControlesProducto& controles, Conexion& conexion,
                   ReglasProducto::Perfil perfil, bool& omitir,
                   std::function<void(int)> mostrarMarco);

    EnlaceCampos& Enlace() const { return *m_enlace; }
    ReglasProducto& Reglas() { return m_reglas; }

    // Making the boxes, in the order the window wants them in its tab chain.
    /// `Dato(indice)`, bound: the name (1) a box of several lines `altoNombre` high, every other
    /// one a line of at most `limite` characters (0: no limit).
    QWidget* CrearDato(int indice, int limite, int altoNombre);
    /// `CmbIva` and `CmbIeps`, each given to `fila` with its caption.
    void CrearImpuestos(const std::function<void(const QString&, QWidget*)>& fila);
    QCheckBox* CrearFracciones();
    QComboBox* CrearOfertado();
    /// `TxtOtorgarP2` (0) to `TxtOtorgarP4` (2).
    QLineEdit* CrearOtorgar(int i, QWidget* padre);
    QPlainTextEdit* CrearDescripcion(int alto);
    /// `CmbGrupo` to `CmbSubClase`, bound, each given to `fila` with its caption.
    void CrearClasificaciones(const std::function<void(const QString&, QWidget*)>& fila);
    /// The frame "Agregar o Cambiar Imagen" with the picture source, interval and delete button.
    static QGroupBox* MarcoAgregarImagen(RanurasImagen& imagenes, QWidget* padre);

    /// Every box made that edits a text column takes no more than the column holds.
    void LimitarCajas();

    /// The boxes as a product row; the code is the code box's. Boxes the window lacks are left
    /// at a new product's value.
    DatosProducto LeerCampos() const;
    QString TextoDato(int indice) const;
    /// The combo boxes that show a product column, with the column.
    std::array<std::pair<QComboBox*, QString>, 9> Combos() const;

    /// The message in title "Aviso" with tab `tab` shown (0: as it is), then the focus on `foco`.
    void Avisar(const QString& texto, int tab, QWidget* foco);
    /// Code, name and barcode not empty.
    bool CamposRequeridos();
    /// Markups 2 to 5 do not descend.
    bool PorcentajesAscendentes();
    /// No product has the code or the barcode typed (an empty barcode counts as in use when
    /// another product has none).
    bool CodigoYBarrasLibres();

    /// Creates product `datos`, with its stock row when `conAlmacen` and, unless `foto` is
    /// nothing, `foto` as its picture (empty: none), all or nothing. A failure is shown.
    bool Crear(const DatosProducto& datos, bool conAlmacen, const std::optional<QByteArray>& foto);
    /// Shows how a unit of work that did not confirm ended.
    static void AvisarSinGuardar(const ResultadoTransaccion& resultado);
    /// The same, a value refused as too long (or unstorable) shown with the focus on the box
    /// of `columnaRechazada`, its tab shown first.
    void AvisarSinGuardar(const ResultadoTransaccion& resultado, const QString& columnaRechazada);
    /// The box that edits column `columna` of `producto`; nullptr when none does.
    QWidget* CajaDe(const QString& columna) const;

    /// Fills classification box `selector` (1 to 5: group, type, class, sub-type, sub-class)
    /// with the values stored in its column in order, at most `tope` (0: all), NULL ones left
    /// out and empty ones kept only with `conVacios`; the box then shows what it showed before
    /// with `conservarTexto`, else nothing. Selector 6 fills the category list.
    void ListarClasificaciones(int selector, int tope, bool conVacios, bool conservarTexto);

private:
    QWidget& m_ventana;
    ControlesProducto& m_c;
    Conexion& m_conexion;
    EnlaceCampos* m_enlace;
    ReglasProducto m_reglas;
    Productos m_productos;
    std::function<void(int)> m_mostrarMarco;
};

/// Focuses `control` with its whole text selected.
void EnfocarCampo(QWidget* control);
