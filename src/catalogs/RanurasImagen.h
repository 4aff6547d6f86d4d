#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

/// The picture slots of a picture window: the thumbnails `Img1(1)` to `Img1(5)`, the large
/// view `Img2`, the source choice `CmbImagen`, the interval box `TxtIntervalo` and
/// `CmdEliminar`. A marked slot (raised border) waits for a picture; `ValorDialogo2` holds
/// how many are marked. The window places the controls; the slots own their rules.
class RanurasImagen : public QObject
{
    Q_OBJECT

public:
    /// Shows the capture window for these slots (installed by the window that has one).
    using Capturar = std::function<void(RanurasImagen& ranuras)>;

    /// The controls are children of `padre`; `modo` is the `EstadoDialogo` of this window's
    /// viewer and capture (11 for the catalogue; negative: left as it is, as the quick
    /// customer registration has no mode of its own).
    RanurasImagen(QWidget* padre, qint16 modo);

    static constexpr int ranuras = 5;

    std::array<QLabel*, ranuras + 1> Img1{}; // 1 to 5; [0] unused
    QLabel* Img2 = nullptr;
    QComboBox* CmbImagen = nullptr;
    QLineEdit* TxtIntervalo = nullptr;
    QPushButton* CmdEliminar = nullptr;

    bool Marcada(int i) const { return m_marcas[i]; }
    void Marcar(int i, bool marcada);
    /// The first marked slot, or 0 when none is.
    int PrimeraMarcada() const;

    QImage Imagen(int i) const { return m_imagenes[i]; }
    /// Puts `imagen` into slot `i`; a null image empties it.
    void PonerImagen(int i, const QImage& imagen);
    /// Slot 1 shows the stored picture `bytes` (and the large view too when it is empty).
    /// False when they are no picture: nothing changes.
    bool CargarGuardada(const QByteArray& bytes);
    /// The stored bytes slot 1 still shows unchanged since `CargarGuardada`; nothing once
    /// slot 1 changed.
    std::optional<QByteArray> BytesGuardados() const { return m_guardada; }
    /// What storing slot 1 writes, made through the picture work files before the unit of work
    /// (the conversion may show its message): nothing when the stored picture must stay as it
    /// is (a failed conversion, or slot 1 unchanged since loading and not `nuevo`); empty bytes
    /// for an empty slot; else the JPEG just written. With `nuevo` an unchanged slot gives its
    /// stored bytes, for a new code.
    std::optional<QByteArray> BytesParaGuardar(bool nuevo) const;

    void Img1_Click(int i);
    void Img2_DblClick();
    /// The source chosen in `CmbImagen` (0 from a file, 1 from the device).
    void CmbImagen_Click(int fuente);
    void CmdEliminar_Click();
    /// Clearing: every picture and the large view emptied, `ValorDialogo2` = 0; marks stay.
    void Borrar();

    /// The interval of `TxtIntervalo` in seconds; a text that is no number gives 0.
    double Intervalo() const;

    void PonerCaptura(Capturar capturar) { m_capturar = std::move(capturar); }
    /// `EstadoDialogo` once the viewer or the capture window has closed, whatever they left
    /// there: the mode of a dialog that hands them a value of its own.
    void PonerModoAlVolver(qint16 modo) { m_modoAlVolver = modo; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void DesdeArchivos();
    void MostrarEn(QLabel* etiqueta, const QImage& imagen);

    QWidget* m_padre;
    qint16 m_modo;
    std::array<bool, ranuras + 1> m_marcas{};
    std::array<QImage, ranuras + 1> m_imagenes{};
    QImage m_grande;
    std::optional<QByteArray> m_guardada;
    Capturar m_capturar;
    std::optional<qint16> m_modoAlVolver;
};
