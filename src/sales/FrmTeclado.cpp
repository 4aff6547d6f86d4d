/*
 * Builds a small keypad window and turns clicks on its digit buttons into key events for the
 * control that holds the focus in the main window. A guarded pointer tracks the shared instance:
 * `Mostrar` fills it or brings the keypad forward, `Abierto` only reads it. The target is looked
 * up again at each click, so the keypad keeps no reference to any control.
 */
#include "sales/FrmTeclado.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include "core/principal/MarcoPrincipal.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/Twips.h"
#include "core/ventanas/VentanaDialogo.h"

using namespace Qt::StringLiterals;

namespace {

// Twips: a button is 735 square, 105 apart, 120 from the edges.
constexpr int ladoBoton = 735;
// 735 of button plus 105 of gap. The fourth column starts at 120 + 3 * 840 = 2640 and ends at
// 3375, which leaves the 120 margin inside the window's width of 3495.
constexpr int pasoBoton = 840;
constexpr int margen = 120;

// The pointer turns null by itself when the keypad is destroyed, so closing it needs no clean-up
// here and the next `Mostrar` makes a new one.
QPointer<FrmTeclado>& Unico()
{
    static QPointer<FrmTeclado> unico;
    return unico;
}

QFont Fuente(double puntos)
{
    QFont fuente(u"MS Sans Serif"_s);
    fuente.setPointSizeF(puntos);
    fuente.setBold(true);
    return fuente;
}

} // namespace

FrmTeclado::FrmTeclado(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"FrmTeclado"_s);
    // A title and a close button only; never the focus, so clicks leave it where it was.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus);
    ComoDialogo(this, parent, Qt::Tool);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(u"Teclado numerico"_s);
    ConstruirControles();
    setFixedSize(TwipsAPixelesX(*this, 3495), TwipsAPixelesY(*this, 4335));
    move(TwipsAPixelesX(*this, 1725), TwipsAPixelesY(*this, 2775));
}

FrmTeclado* FrmTeclado::Mostrar()
{
    QPointer<FrmTeclado>& unico = Unico();
    if (!unico) {
        unico = new FrmTeclado;
        unico->setAttribute(Qt::WA_DeleteOnClose);
    }
    unico->show();
    unico->raise();
    return unico;
}

FrmTeclado* FrmTeclado::Abierto()
{
    return Unico();
}

void FrmTeclado::ConstruirControles()
{
    CmdDivision = Boton(u"CmdDivision"_s, u"/"_s, 0, 0);
    CmdMultiplicacion = Boton(u"CmdMultiplicacion"_s, u"*"_s, 1, 0);
    CmdResta = Boton(u"CmdResta"_s, u"-"_s, 2, 0);
    CmdSuma = Boton(u"CmdSuma"_s, u"+"_s, 3, 0);
    CmdSuprimir = Boton(u"CmdSuprimir"_s, u"Supr"_s, 3, 1, 1, 2);
    CmdIntro = Boton(u"CmdIntro"_s, u"Intro"_s, 3, 3, 1, 2);
    CmdSuprimir->setFont(Fuente(12));
    CmdIntro->setFont(Fuente(12));
    // Digits run upwards from the bottom: 1 falls in column 0, row 3, and 7 in column 6 % 3 = 0,
    // row 3 - 6 / 3 = 1.
    for (int d = 1; d <= 9; ++d)
        CmdNumero[d] =
            Boton(u"CmdNumero%1"_s.arg(d), QString::number(d), (d - 1) % 3, 3 - (d - 1) / 3);
    CmdNumero[0] = Boton(u"CmdNumero0"_s, u"0"_s, 0, 4, 2, 1);
    CmdPunto = Boton(u"CmdPunto"_s, u"."_s, 2, 4);
    for (int d = 0; d <= 9; ++d)
        connect(CmdNumero[d], &QPushButton::clicked, this, [this, d] { CmdNumero_Click(d); });
}

QPushButton* FrmTeclado::Boton(const QString& nombre, const QString& caption, int columna, int fila,
                               int columnas, int filas)
{
    auto* boton = new QPushButton(caption, this);
    boton->setObjectName(nombre);
    boton->setFont(Fuente(13.5));
    // A click must leave the keyboard focus where the cashier is typing.
    boton->setFocusPolicy(Qt::NoFocus);
    // A spanning button also covers the gap it crosses: two columns give 735 + 840 = 1575.
    const int ancho = ladoBoton + (columnas - 1) * pasoBoton;
    const int alto = ladoBoton + (filas - 1) * pasoBoton;
    boton->setGeometry(TwipsAPixelesX(*this, margen + columna * pasoBoton),
                       TwipsAPixelesY(*this, margen + fila * pasoBoton),
                       TwipsAPixelesX(*this, ancho), TwipsAPixelesY(*this, alto));
    return boton;
}

void FrmTeclado::CmdNumero_Click(int indice)
{
    auto* principal = dynamic_cast<QWidget*>(Servicio<MarcoPrincipal>::Actual());
    if (!principal)
        return;
    if (!principal->isActiveWindow())
        principal->activateWindow();
    // The window's own focus child is known even while the window is not active, so the activation
    // just requested need not have taken effect yet.
    QWidget* destino = principal->focusWidget();
    if (!destino)
        return;
    // Posted, as a key typed there would arrive, without waiting for it to be handled.
    const QString digito = QString::number(indice);
    const int tecla = Qt::Key_0 + indice;
    // The event queue takes ownership of both events, hence `new` without a delete.
    QCoreApplication::postEvent(destino,
                                new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, digito));
    QCoreApplication::postEvent(destino,
                                new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, digito));
}
