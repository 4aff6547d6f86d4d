#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "catalogs/CamposProducto.h"
#include "core/db/ConjuntoDatos.h"

class EnlaceCampos;
class QGroupBox;
class QPushButton;
class QStyle;
class QTabBar;
class RanurasImagen;

/// "Registro Rápido de Productos": a modal dialog that creates products without the catalogue.
/// The caller's mode comes in `EstadoDialogo` (11 the catalogue, which keeps it open for
/// several products; 20, 41 and 42 close it after one), the new code goes back in
/// `ParametroDialogo1` and `EstadoDialogo` is 1 when it closed after a registration, else 0.
class FrmAltaProducto : public QDialog, public ControlesProducto
{
    Q_OBJECT

public:
    explicit FrmAltaProducto(Conexion& conexion, QWidget* parent = nullptr);
    ~FrmAltaProducto() override;

    /// Shows it modally on the program's connection (the name "FrmAltaProducto").
    static void Mostrar();

    /// Replaces the code list with the codes `sql` gives; the typed code stays. No row leaves
    /// the list as it was.
    void ListarCodigos(const QString& sql, const QVariantList& valores = {});
    /// Fills a classification list (1 to 5: group, type, class, sub-type, sub-class) from the
    /// stored values, or the category list (6).
    void ListarClasificaciones(int selector);
    /// Enter in the code box: the codes that contain it listed, then the barcode takes it.
    void CmbCodigo_Enter();
    void CmdAceptar_Click();

    /// Shows page `tab` (1 to 5); the others are hidden and disabled.
    void MostrarMarco(int tab);
    /// The text of box `indice` (0 to 25, or a `ReglasProducto` combo index).
    QString TextoDato(int indice) const;

    // `Dato(21)` and `Dato(22)` do not exist here.
    QTabBar* TabStrip1 = nullptr;
    std::array<QGroupBox*, 6> Frame1{}; // the pages 1 to 5; [0] unused
    RanurasImagen* Imagenes = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void ConstruirImagenes(QGroupBox* marco);
    void EncadenarEnter();
    void Abrir();

    Conexion& m_conexion;
    ConjuntoDatos m_rs;
    std::optional<CamposProducto> m_campos;
    EnlaceCampos* m_enlace = nullptr;
    QStyle* m_estiloCeros = nullptr;
    int m_modo = 0;
    bool m_omitir = false; // the refusal flag
};
