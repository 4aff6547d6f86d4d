#pragma once

#include <array>
#include <functional>

#include <QFrame>
#include <QWidget>

class LectorHuellas;
class QLabel;
class QToolButton;

/// Passed with each event of a fingerprint control: `Status` 1 reports the event's sample as
/// failed; left at 0 otherwise.
struct EstadoHuella
{
    int Status = 0;
};

/// The verification control: a small square that hands every finger read to `AlLeerMuestra`
/// while it is shown, and shows whether the last sample failed.
class ControlVerificacion : public QFrame
{
    Q_OBJECT

public:
    explicit ControlVerificacion(QWidget* parent = nullptr);

    std::function<void(const QByteArray& muestra, EstadoHuella& estado)> AlLeerMuestra;
    /// The control got the input focus (the got-focus notification).
    std::function<void()> AlRecibirFoco;

    /// One finger read: the sample event, then the failed or good mark.
    void RecibirMuestra(const QByteArray& muestra);
    /// Takes the input focus once the event running now has ended.
    void TomarFoco();

    bool UltimaFallida() const { return m_fallida; }

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;

private:
    bool m_fallida = false;
    bool m_escuchando = false;
};

/// The enrolment control: ten fingers; a click on a free finger enrols it from the reader's
/// samples (the enrolment event), a click on an enrolled one deletes it after a question
/// (the deletion event). Finger n is bit n-1 of the enrolled-finger mask.
class ControlInscripcion : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Dedos = 10;

    explicit ControlInscripcion(QWidget* parent = nullptr);

    /// The finger limit; false when the control cannot take it (outside 1 to 10).
    bool PonerLimite(int limite);
    int Limite() const { return m_limite; }
    /// False for a mask outside 10 bits.
    bool PonerMascara(int mascara);
    int Mascara() const { return m_mascara; }

    std::function<void(int dedo, const QByteArray& plantilla, EstadoHuella& estado)> AlInscribir;
    std::function<void(int dedo, EstadoHuella& estado)> AlEliminar;

    /// A click on finger `dedo` (1 to 10).
    void ElegirDedo(int dedo);
    /// One finger read while a finger is being enrolled.
    void RecibirMuestra(const QByteArray& muestra);
    /// The finger being enrolled, or 0.
    int DedoEnCaptura() const { return m_dedo; }

protected:
    void hideEvent(QHideEvent* evento) override;

private:
    void Mostrar();
    void Terminar();

    std::array<QToolButton*, Dedos> m_botones{};
    QLabel* m_indicacion = nullptr;
    QList<QByteArray> m_muestras;
    int m_limite = Dedos;
    int m_mascara = 0;
    int m_dedo = 0;
};
