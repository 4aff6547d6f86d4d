#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "core/formapago/DatosFormaPago.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

/// The tender dialog: how an amount is paid or received. It reads what it needs and writes
/// nothing: on acceptance it leaves the dialog protocol's results and `Datos()`, which the
/// caller hands to `AplicarFormaPago` inside its unit of work, then to `ConcluirFormaPago`.
/// Mode, amount and parameters come from the dialog protocol when it is made.
class FrmFormaPago : public QDialog
{
    Q_OBJECT

public:
    explicit FrmFormaPago(QWidget* parent = nullptr);

    /// Shows it modally; the answers when accepted (`EstadoDialogo` 1), nothing when not.
    static std::optional<DatosFormaPago> Pedir();

    /// For callers that write nothing of their own (the opening cash at start-up): shows it,
    /// runs `AplicarFormaPago` in a unit of work of its own and concludes. False when it was
    /// cancelled or the writes failed (the user told why, `EstadoDialogo` 0).
    static bool PedirYAplicar();

    const DatosFormaPago& Datos() const { return m_datos; }

    /// Controls, by their names in the window.
    QLineEdit* Campo(int indice) const { return Dato[indice]; }
    QCheckBox* Usar() const { return ChkUsar; }
    QPushButton* Credito() const { return CmdCredito; }
    QPushButton* Aceptar() const { return CmdAceptar; }
    QPushButton* Cancelar() const { return CmdCancelar; }
    QPushButton* Numero(int digito) const { return CmdNumero[digito]; }
    QPushButton* Punto() const { return CmdPunto; }
    QPushButton* Suprimir() const { return CmdSuprimir; }
    QFrame* Teclado() const { return m_teclado; }
    QLabel* Mensaje() const { return LblMensaje; }
    QLabel* Puntos() const { return LblPuntos; }

    void done(int resultado) override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    void ConstruirControles();
    void Cargar();
    void EntrarCampo(int indice);
    bool SalirCampo(int indice);
    void CambioCampo(int indice);
    void UsarPuntos();
    void NotaCredito();
    void AceptarPago();
    void Tecla(const QString& tecla);
    void CalcularPago();

    double Valor(int indice) const; // empty or not a number: 0
    void Poner(int indice, double valor);
    int IndiceDe(QObject* objeto) const;
    int PrimerCampoInvalido() const;

    std::array<QLineEdit*, 11> Dato{};
    std::array<QPushButton*, 10> CmdNumero{};
    QLabel* LblMensaje = nullptr;
    QLabel* LblPuntos = nullptr;
    QCheckBox* ChkUsar = nullptr;
    QPushButton* CmdCredito = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdPunto = nullptr;
    QPushButton* CmdSuprimir = nullptr;
    QFrame* m_teclado = nullptr;

    // One showing's state.
    int m_modo = 0;
    double m_debido = 0;
    QString m_tipoNota;
    QString m_folioPagado;
    QString m_ventana;
    QString m_nota; // the chosen credit note's `No_documento`
    double m_saldoNota = 0;
    double m_puntosDisponibles = 0;
    double m_valorPuntos = 0;
    bool m_autoLlenado = false;
    int m_destinoTeclado = 0;
    bool m_reemplazar = false;
    bool m_efectivoTecleado = false;
    bool m_validando = false; // a refusal's message is showing
    bool m_cargando = false;
    DatosFormaPago m_datos;
};
