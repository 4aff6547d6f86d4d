#pragma once

#include <optional>

#include <QDialog>
#include <QVariant>

#include "core/db/Conexion.h"
#include "printing/RenglonesImpresion.h"

class GrillaLista;
class QComboBox;
class QPushButton;

/// The print-format designer ("Formato de Impresion"): lists the `impresion` rows of the
/// printout key and format number chosen, and adds, changes and deletes single rows through
/// the row editor `FrmCampoImpresion`.
class FrmFormatoImpresion : public QDialog
{
    Q_OBJECT

public:
    explicit FrmFormatoImpresion(QWidget* parent = nullptr);
    ~FrmFormatoImpresion() override;

    QComboBox* CmbDocumento = nullptr;
    QComboBox* CmbFormato = nullptr;
    GrillaLista* GrillaBusqueda = nullptr;
    QPushButton* CmdAgregar = nullptr;
    QPushButton* CmdModificar = nullptr;
    QPushButton* CmdEliminar = nullptr;
    QPushButton* CmdImportar = nullptr;
    QPushButton* CmdExportar = nullptr;

    /// The format number chosen: the position of the name chosen, -1 while none is.
    int FormatoElegido() const;

    void CmbDocumento_Click();
    void CmbFormato_Click();
    /// Refreshes the list, staying on the row and column it was on.
    void CargarFormato();
    /// Opens the row editor for a new row or for the current one; refreshes after a save.
    void EditarRenglon(bool nuevo);
    void EliminarRenglon();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    /// The `No` of the current row of the list; nothing when it has none.
    std::optional<QVariant> NoActual() const;

    /// The list's data control: a connection of its own, whose rows the grid holds.
    Conexion DataBusqueda;
    RenglonesImpresion m_renglones;
};
