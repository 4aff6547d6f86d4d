#pragma once

#include <array>

#include <QString>
#include <QWidget>

class FrmPrincipal;
class QPainter;

/// One button of the dashboard: positions and sizes in twips from the dashboard's corner.
struct BotonTablero
{
    int indice = 0;
    QString grupo;
    QString etiqueta; // drawn on the up and the over picture
    int izquierda = 0;
    int arriba = 0;
    int ancho = 0;
    int alto = 0;
    int anchoSobre = 0; // the over picture; the up picture's size unless the button is small
    int altoSobre = 0;
    QString elemento; // the menu item run; empty: the program ends at once
    int modo = -1;    // `EstadoDialogo` set first; -1 leaves it
};

/// What a diagram picture draws.
enum class FormaEsquema
{
    Anillo,
    Arco,
    Flecha,
};

/// A fixed picture of the diagram, in twips.
struct EsquemaTablero
{
    int indice = 0;
    FormaEsquema forma = FormaEsquema::Flecha;
    int izquierda = 0;
    int arriba = 0;
    int ancho = 0;
    int alto = 0;
};

inline constexpr int BotonesDelTablero = 42;
inline constexpr int EsquemasDelTablero = 11;
/// `BotonResaltado` when no button is highlighted.
inline constexpr quint8 NingunBoton = 254;

const std::array<BotonTablero, BotonesDelTablero>& BotonesTablero();
const std::array<EsquemaTablero, EsquemasDelTablero>& EsquemasTablero();

/// A picture of the dashboard, drawn in code: a button's up or over picture, or a diagram
/// picture.
class ImagenTablero : public QWidget
{
    Q_OBJECT

public:
    enum class Clase
    {
        Arriba,
        Sobre,
        Esquema,
    };

    ImagenTablero(Clase clase, int indice, QWidget* parent);

    Clase clase;
    int indice;

signals:
    void Movido(int indice);
    void Pulsado(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void PintarBoton(QPainter& pintor);
    void PintarEsquema(QPainter& pintor);

    bool m_presionado = false;
};

/// The picture dashboard on the main window's empty client area (`ImgMenu(0)`): the buttons
/// run the main window's menu items through its command dispatch, so every permission gate
/// applies.
class Tablero : public QWidget
{
    Q_OBJECT

public:
    Tablero(FrmPrincipal& principal, QWidget* parent);

    /// Shows or hides the whole dashboard.
    void MostrarTablero(bool visible);
    /// Shows the over picture of `indice` in place of the highlighted one.
    void ResaltarBoton(int indice);
    /// Enables each button as the menu item it runs (the main window's one rule); a disabled
    /// button is drawn grey and neither highlights nor takes a click.
    void HabilitarBotones();
    quint8 BotonResaltado() const { return m_resaltado; }

    std::array<ImagenTablero*, BotonesDelTablero> ImgBotonArriba{};
    std::array<ImagenTablero*, BotonesDelTablero> ImgBotonSobre{};
    std::array<ImagenTablero*, EsquemasDelTablero> ImgEsquema{};

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Fondo();
    void Pulsar(int indice);
    void ColocarEn(QWidget* imagen, double izquierda, double arriba, int ancho, int alto);
    void Ajustar();

    FrmPrincipal& m_principal;
    quint8 m_resaltado = NingunBoton;
};
