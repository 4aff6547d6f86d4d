#pragma once

#include <array>

#include <QDialog>

#include "printing/clsImprimirDocumento.h"
#include "sales/CalculoCorte.h"
#include "sales/CorteCaja.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ConteoEfectivo;

/// The cash closing wizard of the station's till: counts on page 0, the period's sales and the
/// differences on page 1, then the closing stored in one unit of work with the next period.
class FrmCorteCaja : public QDialog
{
    Q_OBJECT

public:
    explicit FrmCorteCaja(QWidget* parent = nullptr);
    ~FrmCorteCaja() override;

    /// The print style, copies and printer of the main window's toolbars, the printer made
    /// current; read by the closing printout.
    void PropiedadesImpresion();

    void done(int resultado) override;

    // Controls, by their names in the window.
    std::array<QWidget*, 2> picOptions{};
    QPushButton* CmdAtras = nullptr;
    QPushButton* CmdSiguiente = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QLineEdit* TxtAnteriorEnCaja = nullptr;
    QLineEdit* TxtObservaciones = nullptr;
    QLineEdit* TxtVentaEfectivo = nullptr;
    QLineEdit* TxtGastosEnCaja = nullptr;
    QLineEdit* TxtEfectivo = nullptr;
    QLineEdit* TxtVentaVale = nullptr;
    QLineEdit* TxtVentaTarjeta = nullptr;
    QLineEdit* TxtVentaCheque = nullptr;
    QLineEdit* TxtVentaDeposito = nullptr;
    QLineEdit* TxtVentaDineroDolar = nullptr;
    QLineEdit* TxtDineroTotal = nullptr;
    QLineEdit* TxtDiferenciaEfectivo = nullptr;
    QLineEdit* TxtDiferenciaVale = nullptr;
    QLineEdit* TxtDiferenciaTarjeta = nullptr;
    QLineEdit* TxtDiferenciaCheque = nullptr;
    QLineEdit* TxtDiferenciaDeposito = nullptr;
    QLineEdit* TxtDiferenciaDolar = nullptr;
    QLineEdit* TxtDiferenciaTotal = nullptr;
    ConteoEfectivo* Conteo = nullptr;

    // Form state the printout shares.
    quint8 Paso = 0;
    qint64 IdCorte = 0;
    qint64 IdCobroInicial = 0;
    qint64 IdCobroFinal = 0;
    QString FechaActual;
    QString ImpresoraDefault;
    quint8 ImpresionDefault = 3;
    quint8 NoCopias = 1;
    quint8 CerrarAlActivar = 0;
    /// Where the closing printout draws; empty: on the current printer's queue.
    clsImprimirDocumento::AbridorLienzo AbrirLienzo;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void ConstruirControles();
    void Form_Load();
    void TomarPeriodo(const PeriodoCaja& periodo);
    void ElegirImpresora();
    void CmdSiguiente_Click();
    void CmdAtras_Click();
    void CalcularPagina1();
    void MostrarPagina(int pagina);
    void GuardarCorte();
    void ImprimirCorte(const QString& Formulario);
    RevisionCorte LeerRevision() const;
    void MostrarRevision(const RevisionCorte& revision);
    bool PuedeCerrar();

    CorteCaja m_corte;
    QGroupBox* m_dineroEnCaja = nullptr;
};
