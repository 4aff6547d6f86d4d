#pragma once

#include <array>

#include <QObject>

#include "sales/CalculoCorte.h"

class QGroupBox;
class QLineEdit;
class QWidget;

/// The counted-cash boxes of the closing: the count boxes `TxtDenominacion` in the frame
/// "Dinero en Efectivo" and the tender boxes `TxtEnCaja` with the rate `TxtTipoCambio` in the
/// frame "Dinero en Caja". The two frames live on different parents (the count page and the
/// window), so this object builds both and keeps their totals up to date by `ReglasConteo`.
class ConteoEfectivo : public QObject
{
    Q_OBJECT

public:
    ConteoEfectivo(QWidget* paginaConteo, QWidget* ventana);

    // Rows of the frames, which the review page's frames line up with.
    static constexpr int AltoFila = 24;
    static constexpr int PrimeraFila = 20;
    static constexpr int AnchoMarco = 190;
    /// Places a label and its box on row `fila` of their frame.
    static void Colocar(int fila, QWidget* etiqueta, QWidget* caja);

    QGroupBox* MarcoEfectivo() const { return m_marcoEfectivo; }
    QGroupBox* DineroEnCaja() const { return m_dineroEnCaja; }

    /// The rate box, written once when the wizard opens.
    void PonerTipoCambio(double tipoCambio);

    /// What the boxes hold, read as numbers (rate and tenders in the money form).
    ConteoCorte Leer() const;

    std::array<QLineEdit*, 11> TxtDenominacion{};
    std::array<QLineEdit*, 7> TxtEnCaja{};
    QLineEdit* TxtTipoCambio = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CambioDenominacion(int indice);
    void CambioEnCaja(int indice);
    void Rechazar(QLineEdit* caja);
    void SalirDenominacion(int indice);
    void SalirEnCaja(int indice);

    QGroupBox* m_marcoEfectivo = nullptr;
    QGroupBox* m_dineroEnCaja = nullptr;
};
