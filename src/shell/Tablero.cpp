/*
 * Shows a picture dashboard in the main window and runs menu items from it. Two tables, in twips,
 * place the buttons and the dotted diagram. Each button has a plain picture and a highlighted one:
 * a mouse move over the first reaches `ResaltarBoton`, which shows the second, and a click there
 * reaches `Pulsar`, which runs the menu item and hides the dashboard. A move over the bare
 * background reaches `Fondo`, which removes the highlight. These steps share the index of the
 * highlighted button, so at most one highlighted picture shows.
 */
#include "shell/Tablero.h"

#include <cmath>

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "core/Registro.h"
#include "core/modModulo.h"
#include "core/ventanas/Twips.h"
#include "shell/ComandosPrincipal.h"
#include "shell/FrmPrincipal.h"

using namespace Qt::StringLiterals;

namespace {

// In twips. This is the least width, which `Ajustar` stretches to the parent's; the height is
// fixed, and the lowest picture ends at 9555.
constexpr int anchoTablero = 11400;
constexpr int altoTablero = 9765;
// Over pictures wait here, out of sight, until first shown.
constexpr int izquierdaAparcada = 15645;

const Ajuste impresoraPrincipal{u"Principal"_s, u"Impresora"_s, QString()};

// An over size left at 0 copies the up size, which makes `Pequeno` answer false. The values go out
// in the field order of `BotonTablero`, so the two must change together.
BotonTablero B(int indice, const QString& grupo, const QString& etiqueta, int izquierda, int arriba,
               int ancho, int alto, int anchoSobre, int altoSobre, const QString& elemento,
               int modo = -1)
{
    return {indice,
            grupo,
            etiqueta,
            izquierda,
            arriba,
            ancho,
            alto,
            anchoSobre ? anchoSobre : ancho,
            altoSobre ? altoSobre : alto,
            elemento,
            modo};
}

bool Pequeno(const BotonTablero& boton)
{
    // Only a button given its own over size counts: number 4 is 450 by 510 with an over picture of
    // 855 by 1095, so it bears a sign where others bear words.
    return boton.anchoSobre != boton.ancho || boton.altoSobre != boton.alto;
}

QColor ColorGrupo(const QString& grupo)
{
    static const QHash<QString, QColor> colores{
        {u"Clientes"_s, QColor(0x2e, 0x7d, 0x32)},    {u"Ventas"_s, QColor(0x15, 0x65, 0xc0)},
        {u"Articulos"_s, QColor(0xef, 0x6c, 0x00)},   {u"Proveedores"_s, QColor(0x6a, 0x1b, 0x9a)},
        {u"Facturacion"_s, QColor(0x00, 0x83, 0x8f)}, {u"Cobros"_s, QColor(0x2e, 0x7d, 0x32)},
        {u"Inventario"_s, QColor(0xef, 0x6c, 0x00)},  {u"Compras"_s, QColor(0xad, 0x14, 0x57)},
        {u"Pagos"_s, QColor(0x6d, 0x4c, 0x41)},       {u"Comunes"_s, QColor(0x45, 0x5a, 0x64)},
    };
    return colores.value(grupo, QColor(Qt::darkGray));
}

// Writes `texto` inside `caja`, word-wrapped, at the largest size up to 11 points that fits.
void EscribirAjustado(QPainter& pintor, const QRectF& caja, const QString& texto)
{
    QFont fuente = pintor.font();
    // Tries 15 sizes, from 11 down to 4 in half points. If even 4 does not fit, the loop ends with
    // that font set and the text is drawn anyway. The painter keeps the last font tried.
    for (double puntos = 11; puntos >= 4; puntos -= 0.5) {
        fuente.setPointSizeF(puntos);
        pintor.setFont(fuente);
        const QRectF medida = pintor.boundingRect(caja, Qt::AlignCenter | Qt::TextWordWrap, texto);
        if (medida.width() <= caja.width() && medida.height() <= caja.height())
            break;
    }
    pintor.drawText(caja, Qt::AlignCenter | Qt::TextWordWrap, texto);
}

// The small buttons' signs: a red cross, a printer, a pencil.
void PintarSigno(QPainter& pintor, const QString& etiqueta, const QRectF& caja, bool gris)
{
    const auto tinta = [gris](const QColor& color) { return gris ? QColor(Qt::gray) : color; };
    const double lado = std::min(caja.width(), caja.height()) * 0.8;
    const QRectF cuadro(caja.center().x() - lado / 2, caja.center().y() - lado / 2, lado, lado);
    pintor.save();
    if (etiqueta == u"Cancelar"_s) {
        pintor.setPen(QPen(tinta(QColor(0xc6, 0x28, 0x28)), std::max(2.0, lado / 7), Qt::SolidLine,
                           Qt::RoundCap));
        pintor.drawLine(cuadro.topLeft(), cuadro.bottomRight());
        pintor.drawLine(cuadro.topRight(), cuadro.bottomLeft());
    } else if (etiqueta == u"Imprimir"_s) {
        pintor.setPen(QPen(Qt::black, 1));
        pintor.setBrush(Qt::white);
        pintor.drawRect(cuadro.adjusted(lado * 0.25, 0, -lado * 0.25, -lado * 0.5));
        pintor.setBrush(gris ? Qt::lightGray : Qt::darkGray);
        pintor.drawRect(cuadro.adjusted(0, lado * 0.35, 0, -lado * 0.2));
    } else {
        pintor.setPen(QPen(tinta(QColor(0xf9, 0xa8, 0x25)), std::max(3.0, lado / 5), Qt::SolidLine,
                           Qt::FlatCap));
        pintor.drawLine(cuadro.bottomLeft() + QPointF(lado * 0.15, -lado * 0.15),
                        cuadro.topRight() + QPointF(-lado * 0.1, lado * 0.1));
    }
    pintor.restore();
}

enum class Arco
{
    Ninguno,
    Izquierdo, // the add arc of a catalogue ring
    Derecho,   // modify
    Inferior,  // delete
};

// The comparison minds case: "MODIFICAR" is an arc, while the small "Modificar" buttons get
// `Ninguno`. Changing a label's case here or in the table changes the button's shape, mask and
// text layout.
Arco ArcoDe(const BotonTablero& boton)
{
    if (boton.etiqueta == u"AGREGAR"_s)
        return Arco::Izquierdo;
    if (boton.etiqueta == u"MODIFICAR"_s)
        return Arco::Derecho;
    if (boton.etiqueta == u"ELIMINAR"_s)
        return Arco::Inferior;
    return Arco::Ninguno;
}

// A band of the ellipse `elipse`, `grosor` thick, from `inicio` over `barrido` degrees.
QPainterPath Banda(const QRectF& elipse, double inicio, double barrido, double grosor)
{
    QPainterPath banda;
    // Angles count anticlockwise from three o'clock. The outer edge runs forward and the inner one
    // back, and `arcTo` joins them with a straight end: 90 over 180 goes from the top by the left
    // to the bottom, and the inner arc returns from 270 to 90.
    banda.arcMoveTo(elipse, inicio);
    banda.arcTo(elipse, inicio, barrido);
    banda.arcTo(elipse.adjusted(grosor, grosor, -grosor, -grosor), inicio + barrido, -barrido);
    banda.closeSubpath();
    return banda;
}

// The arcs are bands of one ring around the catalogue's central picture.
QPainterPath FormaArco(Arco arco, const QSizeF& tamano)
{
    // Each ellipse is twice the picture's size in one direction, so only the half that belongs to
    // the arc falls inside. For a picture 102 wide, `w` is 100: the left arc's ellipse spans 1 to
    // 201 with a band 34 thick, and the right one's spans -99 to 101.
    const double w = tamano.width() - 2, h = tamano.height() - 2;
    switch (arco) {
    case Arco::Izquierdo: return Banda(QRectF(1, 1, 2 * w, h), 90, 180, w * 0.34);
    case Arco::Derecho: return Banda(QRectF(1 - w, 1, 2 * w, h), -90, 180, w * 0.34);
    case Arco::Inferior: return Banda(QRectF(1, 1 - h, w, 2 * h), 180, 180, h * 0.42);
    case Arco::Ninguno: break;
    }
    return {};
}

} // namespace

// Pictures look up their button by position, so the first number of each entry must equal its
// place in the list. The order also sets the stacking, since later pictures are created above
// earlier ones. The last argument, where given, is the mode `Pulsar` hands to the menu item.
const std::array<BotonTablero, BotonesDelTablero>& BotonesTablero()
{
    static const QString clientes = u"Clientes"_s, ventas = u"Ventas"_s, articulos = u"Articulos"_s,
                         proveedores = u"Proveedores"_s, facturas = u"Facturacion"_s,
                         cobros = u"Cobros"_s, inventario = u"Inventario"_s, compras = u"Compras"_s,
                         pagos = u"Pagos"_s, comunes = u"Comunes"_s;
    static const QString agregar = u"AGREGAR"_s, eliminar = u"ELIMINAR"_s,
                         modificarArco = u"MODIFICAR"_s, cancelar = u"Cancelar"_s,
                         imprimir = u"Imprimir"_s, modificar = u"Modificar"_s;
    // Over sizes of the small pictures; 0 means the up picture's.
    static const std::array<BotonTablero, BotonesDelTablero> botones{
        B(0, clientes, agregar, 135, 1275, 1050, 1455, 0, 0, u"MnuClientes"_s, 101),
        B(1, clientes, eliminar, 330, 2610, 1770, 750, 0, 0, u"MnuClientes"_s, 103),
        B(2, clientes, u"Clientes"_s, 645, 1635, 1125, 1215, 0, 0, u"MnuClientes"_s),
        B(3, clientes, modificarArco, 1170, 1260, 1050, 1470, 0, 0, u"MnuClientes"_s, 102),
        B(4, ventas, cancelar, 6030, 3225, 450, 510, 855, 1095, u"MnuConsultas13"_s),
        B(5, ventas, imprimir, 3975, 3270, 450, 495, 885, 1140, u"MnuConsultas13"_s),
        B(6, ventas, modificar, 5025, 2760, 450, 495, 915, 1125, u"MnuConsultas13"_s),
        B(7, ventas, u"Ventas de Mostrador"_s, 4740, 1200, 975, 1215, 0, 0,
          u"MnuVentasMostrador"_s),
        B(8, ventas, u"Ventas de Contado"_s, 3645, 1815, 945, 1215, 0, 0, u"MnuVenta"_s, 101),
        B(9, ventas, u"Ventas a Crédito"_s, 5865, 1755, 945, 1215, 0, 0, u"MnuVenta"_s, 100),
        B(10, articulos, modificarArco, 1155, 3450, 1050, 1470, 0, 0, u"MnuProductos"_s, 102),
        B(11, articulos, eliminar, 315, 4800, 1770, 750, 0, 0, u"MnuProductos"_s, 103),
        B(12, articulos, agregar, 120, 3465, 1050, 1455, 0, 0, u"MnuProductos"_s, 101),
        B(13, proveedores, modificarArco, 1155, 5625, 1050, 1470, 0, 0, u"MnuProveedores"_s, 102),
        B(14, proveedores, eliminar, 315, 6975, 1770, 750, 0, 0, u"MnuProveedores"_s, 103),
        B(15, proveedores, agregar, 120, 5640, 1050, 1455, 0, 0, u"MnuProveedores"_s, 101),
        B(16, facturas, u"Factura Nueva"_s, 8535, 1590, 720, 1110, 0, 0, u"MnuFacturar"_s),
        B(17, facturas, u"Facturar Notas"_s, 9810, 1590, 810, 1110, 0, 0, u"MnuFacturar"_s, 102),
        B(18, facturas, imprimir, 8535, 2910, 450, 495, 885, 1140, u"MnuConsultas14"_s),
        B(19, facturas, cancelar, 10110, 2895, 450, 510, 855, 1095, u"MnuConsultas14"_s),
        B(20, cobros, imprimir, 12060, 2655, 450, 495, 885, 1140, u"MnuConsultas32"_s),
        B(21, cobros, cancelar, 13155, 2685, 450, 510, 855, 1095, u"MnuConsultas32"_s),
        B(22, cobros, u"Abonar Notas"_s, 12390, 1410, 900, 1215, 0, 0, u"mnuCobros"_s),
        B(23, inventario, u"Modificar Inventario"_s, 7260, 4170, 945, 1110, 0, 0,
          u"MnuModificarExistencias"_s, 100),
        B(24, articulos, u"Articulos"_s, 750, 3870, 825, 1200, 0, 0, u"MnuProductos"_s),
        B(25, proveedores, u"Proveedores"_s, 600, 5970, 1170, 1215, 0, 0, u"MnuProveedores"_s),
        B(26, compras, imprimir, 3990, 7170, 450, 495, 885, 1140, u"MnuConsultas24"_s),
        B(27, compras, modificar, 5025, 6675, 450, 495, 915, 1125, u"MnuConsultas24"_s),
        B(28, compras, cancelar, 6015, 7170, 450, 510, 855, 1095, u"MnuConsultas24"_s),
        B(29, compras, u"Registrar Compras"_s, 4725, 5160, 945, 1245, 0, 0, u"MnuCompra"_s),
        B(30, pagos, u"Abonar Notas"_s, 9165, 5610, 900, 1215, 0, 0, u"mnuPagos"_s),
        B(31, pagos, cancelar, 9960, 6885, 450, 510, 855, 1095, u"MnuConsultas33"_s),
        B(32, pagos, imprimir, 8850, 6900, 450, 495, 885, 1140, u"MnuConsultas33"_s),
        B(33, comunes, u"Cambiar Usuario"_s, 14325, 5535, 780, 1155, 0, 0, u"MnuCerrarSesion"_s),
        B(34, comunes, u"Imprimir Códigos"_s, 4260, 8430, 870, 1065, 0, 0, u"MnuImprCodBar"_s),
        B(35, comunes, u"Configuraciones"_s, 11865, 8385, 1395, 1065, 0, 0, u"MnuOpcPrograma"_s),
        B(36, comunes, u"Corte de Caja"_s, 1650, 8355, 795, 1200, 0, 0, u"mnuCortedeCaja"_s),
        B(37, comunes, u"Cambiar Empresa"_s, 300, 8355, 810, 1185, 0, 0, u"MnuElegirEmpresa"_s),
        B(38, comunes, u"Mensajería"_s, 2910, 8385, 1005, 1110, 0, 0, u"MnuMensajeria"_s),
        B(39, comunes, u"Reportes"_s, 7215, 8355, 1095, 1200, 0, 0, u"MnuEjecutarReporte"_s),
        B(40, comunes, u"Respaldar Datos"_s, 10545, 8475, 1020, 1050, 0, 0, u"MnuRespaldarDatos"_s),
        B(41, comunes, u"Salir"_s, 14340, 6855, 810, 1080, 0, 0, QString()),
    };
    return botones;
}

// Here too the index must equal the position. `PintarEsquema` singles out entry 6 to point down,
// so renumbering would move that exception to another picture.
const std::array<EsquemaTablero, EsquemasDelTablero>& EsquemasTablero()
{
    using F = FormaEsquema;
    static const std::array<EsquemaTablero, EsquemasDelTablero> esquemas{{
        {0, F::Anillo, 4005, 1650, 2460, 1905},
        {1, F::Arco, 8610, 1740, 1875, 1440},
        {2, F::Arco, 12165, 1920, 1350, 1035},
        {3, F::Flecha, 2880, 2355, 180, 210},
        {4, F::Flecha, 7575, 2295, 180, 210},
        {5, F::Flecha, 11325, 2295, 180, 210},
        {6, F::Flecha, 5130, 4485, 180, 210},
        {7, F::Flecha, 2880, 6555, 180, 210},
        {8, F::Flecha, 7575, 6555, 180, 210},
        {9, F::Anillo, 4005, 5520, 2460, 1905},
        {10, F::Arco, 8955, 6105, 1350, 1035},
    }};
    return esquemas;
}

ImagenTablero::ImagenTablero(Clase clase, int indice, QWidget* parent)
    : QWidget(parent)
    , clase(clase)
    , indice(indice)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would highlight
    // nothing.
    setMouseTracking(true);
    // Diagram pictures have no events: the dashboard under them gets the mouse.
    if (clase == Clase::Esquema)
        setAttribute(Qt::WA_TransparentForMouseEvents);
    else
        setCursor(Qt::PointingHandCursor);
}

void ImagenTablero::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // A diagram picture's index belongs to the other table, so it must leave before the button
    // lookup below.
    if (clase == Clase::Esquema)
        return;
    // An arc takes the mouse on its band only, so the picture it rings stays reachable.
    const Arco arco = ArcoDe(BotonesTablero()[indice]);
    // The mask depends on the size, so each resize rebuilds it. In the customers' ring the modify
    // arc's rectangle starts at 1170 and overlaps the central picture, which ends at 1770; its
    // band begins near 1863, so the mask leaves the centre free.
    if (arco != Arco::Ninguno)
        setMask(QRegion(FormaArco(arco, size()).toFillPolygon().toPolygon()));
}

void ImagenTablero::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    if (clase == Clase::Esquema)
        PintarEsquema(pintor);
    else
        PintarBoton(pintor);
}

// Draws the shape first, then its content: text turned along a side arc, level text in the lower
// arc, words in a normal button, or a sign in a small one. Both the up and over pictures pass
// through here and differ in pen, fill and weight.
void ImagenTablero::PintarBoton(QPainter& pintor)
{
    const BotonTablero& boton = BotonesTablero()[indice];
    const bool sobre = clase == Clase::Sobre;
    const QColor color = isEnabled() ? ColorGrupo(boton.grupo) : QColor(Qt::gray);
    // The over picture's pen is 3 wide and half of it falls outside the outline, so the 1.5 inset
    // keeps the border whole.
    const QRectF caja = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const double radio = std::min(caja.width(), caja.height()) / 6;
    pintor.setPen(QPen(sobre ? color.darker(150) : color, sobre ? 3 : 1.5));
    pintor.setBrush(sobre ? color.lighter(165) : color.lighter(195));
    const Arco arco = ArcoDe(boton);
    if (arco != Arco::Ninguno)
        pintor.drawPath(FormaArco(arco, size()));
    else
        pintor.drawRoundedRect(caja, radio, radio);
    pintor.setPen(sobre ? Qt::black : color.darker(160));
    QFont fuente = font();
    fuente.setBold(sobre);
    pintor.setFont(fuente);
    if (arco == Arco::Izquierdo || arco == Arco::Derecho) {
        // Written along the band.
        const double grosor = width() * 0.34;
        const double centro = arco == Arco::Izquierdo ? grosor / 2 + 1 : width() - grosor / 2 - 1;
        pintor.translate(centro, height() / 2.0);
        // After the turn the x axis follows the picture's height, which is why the text box takes
        // its width from `height()`. The left arc reads upwards, the right one downwards.
        pintor.rotate(arco == Arco::Izquierdo ? -90 : 90);
        // Short of the band's ends, where it curves away from the words.
        EscribirAjustado(pintor,
                         QRectF(-height() * 0.27, -grosor * 0.32, height() * 0.54, grosor * 0.64),
                         boton.etiqueta);
        return;
    }
    if (arco == Arco::Inferior) {
        // The 0.42 here and the 0.34 above repeat the band thicknesses of `FormaArco`; change them
        // together or the words leave the band.
        const double grosor = height() * 0.42;
        EscribirAjustado(pintor,
                         QRectF(width() * 0.2, height() - grosor - 1, width() * 0.6, grosor),
                         boton.etiqueta);
        return;
    }
    if (!Pequeno(boton)) {
        EscribirAjustado(pintor, caja.adjusted(3, 3, -3, -3), boton.etiqueta);
        return;
    }
    // Too small for words: the up picture bears the sign, the larger over one both.
    if (!sobre) {
        PintarSigno(pintor, boton.etiqueta, caja, !isEnabled());
        return;
    }
    const QRectF arriba(caja.left(), caja.top(), caja.width(), caja.height() * 0.62);
    PintarSigno(pintor, boton.etiqueta, arriba.adjusted(4, 4, -4, -4), !isEnabled());
    EscribirAjustado(pintor,
                     QRectF(caja.left() + 2, arriba.bottom(), caja.width() - 4,
                            caja.bottom() - arriba.bottom() - 2),
                     boton.etiqueta);
}

void ImagenTablero::PintarEsquema(QPainter& pintor)
{
    const EsquemaTablero& esquema = EsquemasTablero()[indice];
    const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -2);
    pintor.setPen(QPen(QColor(0x60, 0x7d, 0x8b), 2, Qt::DotLine, Qt::RoundCap));
    pintor.setBrush(Qt::NoBrush);
    switch (esquema.forma) {
    case FormaEsquema::Anillo: pintor.drawEllipse(caja); break;
    // `drawArc` counts in sixteenths of a degree. The rectangle is stretched upwards by its own
    // height, so the ellipse's lower half fills the picture; starting at 180 degrees and sweeping
    // 180 draws that half from left to right.
    case FormaEsquema::Arco:
        // The lower half of an ellipse, under the group it carries.
        pintor.drawArc(caja.adjusted(0, -caja.height(), 0, 0), 180 * 16, 180 * 16);
        break;
    case FormaEsquema::Flecha: {
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(QColor(0x60, 0x7d, 0x8b));
        QPolygonF punta;
        // The arrow between the sales and the purchases points down, the others on.
        if (esquema.indice == 6)
            punta << caja.topLeft() << caja.topRight() << QPointF(caja.center().x(), caja.bottom());
        else
            punta << caja.topLeft() << QPointF(caja.right(), caja.center().y())
                  << caja.bottomLeft();
        pintor.drawPolygon(punta);
        break;
    }
    }
}

void ImagenTablero::mouseMoveEvent(QMouseEvent* evento)
{
    emit Movido(indice);
    // An ignored move would pass up to the dashboard, whose own handler calls `Fondo` and would
    // remove the highlight just shown.
    evento->accept();
}

void ImagenTablero::mousePressEvent(QMouseEvent* evento)
{
    // Pressing another button while the left one is held sets this to false, so the later left
    // release is no click.
    m_presionado = evento->button() == Qt::LeftButton;
    evento->accept();
}

void ImagenTablero::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click: pressed and released on the same picture.
    const bool clic = m_presionado && evento->button() == Qt::LeftButton
        && rect().contains(evento->position().toPoint());
    // The state is settled before the signal goes out, because the command it starts may delete
    // this picture along with the dashboard; nothing of the picture may be used after the emit.
    m_presionado = false;
    evento->accept();
    if (clic)
        emit Pulsado(indice);
}

Tablero::Tablero(FrmPrincipal& principal, QWidget* parent)
    : QWidget(parent)
    , m_principal(principal)
{
    setObjectName(u"ImgMenu"_s);
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    for (const EsquemaTablero& esquema : EsquemasTablero()) {
        auto* imagen = new ImagenTablero(ImagenTablero::Clase::Esquema, esquema.indice, this);
        imagen->setObjectName(u"ImgEsquema_%1"_s.arg(esquema.indice));
        ColocarEn(imagen, esquema.izquierda, esquema.arriba, esquema.ancho, esquema.alto);
        ImgEsquema[esquema.indice] = imagen;
    }
    for (const BotonTablero& boton : BotonesTablero()) {
        auto* imagen = new ImagenTablero(ImagenTablero::Clase::Arriba, boton.indice, this);
        imagen->setObjectName(u"ImgBotonArriba_%1"_s.arg(boton.indice));
        ColocarEn(imagen, boton.izquierda, boton.arriba, boton.ancho, boton.alto);
        connect(imagen, &ImagenTablero::Movido, this, &Tablero::ResaltarBoton);
        ImgBotonArriba[boton.indice] = imagen;
    }
    // Created last, so they lie above every up picture.
    for (const BotonTablero& boton : BotonesTablero()) {
        auto* imagen = new ImagenTablero(ImagenTablero::Clase::Sobre, boton.indice, this);
        imagen->setObjectName(u"ImgBotonSobre_%1"_s.arg(boton.indice));
        ColocarEn(imagen, izquierdaAparcada, boton.arriba, boton.anchoSobre, boton.altoSobre);
        // An explicit hide keeps the picture hidden when the dashboard is shown; otherwise Qt
        // would show it with its parent.
        imagen->hide();
        connect(imagen, &ImagenTablero::Movido, this, &Tablero::ResaltarBoton);
        connect(imagen, &ImagenTablero::Pulsado, this, &Tablero::Pulsar);
        ImgBotonSobre[boton.indice] = imagen;
    }
    // Aligned to the top of the client area, across its whole width.
    if (parent)
        parent->installEventFilter(this);
    Ajustar();
}

// The position is a double because `ResaltarBoton` subtracts halves that need not be whole, such
// as 495 / 2.0 = 247.5.
void Tablero::ColocarEn(QWidget* imagen, double izquierda, double arriba, int ancho, int alto)
{
    imagen->setGeometry(TwipsAPixelesX(*this, izquierda), TwipsAPixelesY(*this, arriba),
                        TwipsAPixelesX(*this, ancho), TwipsAPixelesY(*this, alto));
}

void Tablero::Ajustar()
{
    const int ancho = parentWidget() ? parentWidget()->width() : 0;
    setGeometry(0, 0, std::max(ancho, TwipsAPixelesX(*this, anchoTablero)),
                TwipsAPixelesY(*this, altoTablero));
}

// A child is not told when its parent changes size, so the dashboard watches the parent's events.
// Returning the base class result lets the event go on to the parent.
bool Tablero::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == parentWidget() && evento->type() == QEvent::Resize)
        Ajustar();
    return QWidget::eventFilter(objeto, evento);
}

void Tablero::MostrarTablero(bool visible)
{
    setVisible(visible);
    if (visible)
        raise();
}

void Tablero::ResaltarBoton(int indice)
{
    // The over pictures send `Movido` too, so while the mouse moves within the highlighted button,
    // each move comes back with the same index and stops here.
    if (indice < 0 || indice >= BotonesDelTablero || indice == m_resaltado)
        return;
    if (m_resaltado != NingunBoton)
        ImgBotonSobre[m_resaltado]->hide();
    const BotonTablero& boton = BotonesTablero()[indice];
    ImagenTablero* sobre = ImgBotonSobre[indice];
    sobre->show();
    sobre->raise();
    // Button 4 is small: its over picture goes to 6030 - 225 = 5805 and 3225 - 255 = 2970. A
    // normal button's over picture covers the up one exactly.
    if (!Pequeno(boton))
        ColocarEn(sobre, boton.izquierda, boton.arriba, boton.ancho, boton.alto);
    else
        // Larger over pictures come to lie centred on the small up picture.
        ColocarEn(sobre, boton.izquierda - boton.ancho / 2.0, boton.arriba - boton.alto / 2.0,
                  boton.anchoSobre, boton.altoSobre);
    m_resaltado = quint8(indice);
}

// Copies the state of each button's menu item at the time of the call; it does not watch the
// actions, so it has to run again after they change. Where `Menu` gives no action, the button
// counts as disabled.
void Tablero::HabilitarBotones()
{
    for (const BotonTablero& boton : BotonesTablero()) {
        const QAction* accion =
            boton.elemento.isEmpty() ? nullptr : m_principal.Menu(boton.elemento);
        // "Salir" runs no item: always there.
        const bool habilitado = boton.elemento.isEmpty() || (accion && accion->isEnabled());
        for (ImagenTablero* imagen : {ImgBotonArriba[boton.indice], ImgBotonSobre[boton.indice]}) {
            imagen->setEnabled(habilitado);
            imagen->setCursor(habilitado ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
        // Hiding the picture without clearing the index would leave `ResaltarBoton` taking this
        // button for highlighted, and once enabled again it would not light up.
        if (!habilitado && m_resaltado == boton.indice) {
            ImgBotonSobre[boton.indice]->hide();
            m_resaltado = NingunBoton;
        }
    }
}

// Moves over the background come here, and so do those over diagram pictures, which let the mouse
// through; an enabled button picture keeps its own.
void Tablero::mouseMoveEvent(QMouseEvent* evento)
{
    evento->accept();
    Fondo();
}

void Tablero::Fondo()
{
    // With a child window active the dashboard only steps aside; the highlight and the printer
    // wait for a later call.
    if (m_principal.HijaActiva()) {
        MostrarTablero(false);
        return;
    }
    MostrarTablero(true);
    if (m_resaltado != NingunBoton)
        ImgBotonSobre[m_resaltado]->hide();
    m_resaltado = NingunBoton;
    // The printer toolbar follows the printer stored for the main window.
    const QString guardada = Registro().GetSetting(impresoraPrincipal);
    if (guardada == m_principal.CaptionImpresora())
        return;
    // The caption takes the name; the current printer changes only when one is installed.
    m_principal.PonerImpresora(guardada);
}

void Tablero::Pulsar(int indice)
{
    const BotonTablero& boton = BotonesTablero()[indice];
    // A command may take the main window, and this dashboard with it, away.
    const QPointer<Tablero> vivo(this);
    // Whatever a command throws stops here, for an exception must not travel back through Qt's
    // event handling. The dashboard is then hidden as after a normal run.
    try {
        if (boton.elemento.isEmpty()) {
            // As "&Salir": at once, nothing asked and nothing stored.
            if (m_principal.Terminar)
                m_principal.Terminar();
        }
        // A disabled item (its window not built yet) runs nothing and leaves no preset behind
        // for the next window to pick up.
        const QAction* accion =
            boton.elemento.isEmpty() ? nullptr : m_principal.Menu(boton.elemento);
        // For "Salir" `accion` is null, so the main window is not touched again after `Terminar`,
        // which may have destroyed it. Button 9 passes mode 100; button 7 has -1 and passes
        // `SinModo`, which leaves `EstadoDialogo` alone.
        if (accion && accion->isEnabled())
            m_principal.Comandos().EjecutarElemento(boton.elemento,
                                                    boton.modo >= 0 ? boton.modo : SinModo);
    } catch (...) { }
    if (vivo)
        MostrarTablero(false);
}

void Tablero::paintEvent(QPaintEvent*)
{
    // The background picture: a soft wash behind the diagram.
    QPainter pintor(this);
    // Both tones derive from the palette, so the wash follows the colour scheme: slightly lighter
    // at the top, slightly darker at the bottom.
    const QColor base = palette().color(QPalette::Window);
    QLinearGradient degradado(0, 0, 0, height());
    degradado.setColorAt(0, base.lighter(106));
    degradado.setColorAt(1, base.darker(104));
    pintor.fillRect(rect(), degradado);
}
