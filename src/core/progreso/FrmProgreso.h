#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

/// What the progress window shows after a drawing, in twips (1/1440 inch): its background,
/// and when the value is above 0 a box between two corners and perhaps the percentage.
struct DibujoProgreso
{
    bool hayCaja = false;
    QPoint esquina1;
    QPoint esquina2;
    QColor colorCaja;
    QString texto; // empty when no percentage is written
    QColor colorTexto;
};

/// The progress window: a fixed tool window without controls or control box that stays above
/// every other window. `clsBarraProgreso` draws in it; it only paints the last drawing.
class FrmProgreso : public QWidget
{
    Q_OBJECT

public:
    static constexpr int AnchoTwips = 6075;
    static constexpr int AltoTwips = 495;

    explicit FrmProgreso(QWidget* parent = nullptr);

    /// The one progress window of the program, made at its first use.
    static FrmProgreso* Compartida();

    /// The inner size, in twips.
    int AnchoInterior() const;
    int AltoInterior() const;

    void PonerFondo(const QColor& color);
    QColor Fondo() const { return m_fondo; }

    /// Clears to the background, then draws `dibujo`; kept until the next one.
    void Dibujar(const DibujoProgreso& dibujo);
    const DibujoProgreso& UltimoDibujo() const { return m_dibujo; }

signals:
    /// The window closed, in whatever way.
    void Cerrada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QColor m_fondo = Qt::white;
    DibujoProgreso m_dibujo;
};
