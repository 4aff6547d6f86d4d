#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "printing/RenglonesImpresion.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

/// The row editor ("Configurando"): adds or changes one `impresion` row. The opener puts
/// "IdNuevo" or the row's `No` in `ParametroDialogo1` and, for a new row, the printout key in
/// `ParametroDialogo2` and the format number in `ParametroDialogo3` ("-1" for none), and shows
/// it modally; `EstadoDialogo` reads 1 afterwards when the row was written, else 0.
class FrmCampoImpresion : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCampoImpresion(QWidget* parent = nullptr);

    QComboBox* CmbDocumento = nullptr;
    QComboBox* CmbFormato = nullptr;
    QComboBox* CmbSector = nullptr;
    QComboBox* CmbTipo = nullptr;
    /// "Imprimir" (0) and "No imprimir" (1).
    std::array<QRadioButton*, 2> OptImprimir{};
    QComboBox* CmbCampo = nullptr;
    QToolButton* CmdBanner = nullptr;
    QComboBox* CmbAlineacion = nullptr;
    QLineEdit* TxtTamano = nullptr;
    QToolButton* BtnRemarcado = nullptr;
    QLineEdit* TxtColumna = nullptr;
    QLineEdit* TxtFila = nullptr;
    QLineEdit* TxtAncho = nullptr;
    QLineEdit* TxtAlto = nullptr;
    QPlainTextEdit* TxtObservaciones = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

    void CmbTipo_Click();
    void CmbSector_Click();
    void CmdBanner_Click();
    void CmdAceptar_Click();

    /// The format number the format box stands for: the position of its text in the list,
    /// -1 when the text is no name of the list.
    int FormatoElegido() const;

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirControles();
    void Cargar();
    void MostrarRenglon(const QVariantList& valores);
    void LlenarCampos(const QStringList& campos);

    RenglonesImpresion m_renglones;
    std::optional<QString> m_no; // the row changed; nothing for a new one
    bool m_guardado = false;
};
