/*
 * Clicks the sale buttons of a real main window with synthetic mouse events and checks the
 * document window that opens. The test database, a session with each permission column set to 1
 * and the window registration have to exist before the first click. Each case then writes the
 * stored payment option, builds a new FrmPrincipal, and compares the checkbox with what the button
 * asks for.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

#include "core/Registro.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/modModulo.h"
#include "documents/FrmDocumentos.h"
#include "documents/RegistroDocumentos.h"
#include "shell/FrmPrincipal.h"
#include "shell/Tablero.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// sendEvent delivers synchronously, so the widget has handled the event when this returns and no
// event loop has to run. The point is local to the target, and its global position is derived from
// it.
void Enviar(QWidget* destino, QEvent::Type tipo, Qt::MouseButton boton, Qt::MouseButtons botones)
{
    const QPointF punto(3, 3);
    QMouseEvent evento(tipo, punto, destino->mapToGlobal(punto), boton, botones, Qt::NoModifier);
    QApplication::sendEvent(destino, &evento);
}

clsPermisosUsuario ConTodosLosDerechos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos())
        columna.Valor(usuario) = 1;
    return usuario;
}

} // namespace

// The sale buttons open a real sale window whose immediate payment the button decides.
TEST(TableroDocumentosTest, LosBotonesDeVentaDecidenElPagoInmediato)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd, ConTodosLosDerechos()};
    RegistrarVentanasDocumentos();
    const struct
    {
        const char* caso;
        int boton;
        const char* opcion; // the type's stored "Pago Inmediato"
        bool marcado;
    } casos[] = {
        {"on credit although the option pays at once", 9, "1", false},
        {"cash although the option is off", 8, "0", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The stored option contradicts the expected result in both cases: "1" with an unchecked
        // box, "0" with a checked one. A window that merely copied the option would fail twice.
        Registro().SaveSetting(u"venta"_s, u"PagoInmediato"_s, QString::fromUtf8(caso.opcion));
        FrmPrincipal principal(ImpresorasSistema{});
        principal.show();
        modModulo::EstadoDialogo = 0;
        Tablero* tablero = principal.ImgMenu;
        DialogosGuionados guion;
        // The move goes to one widget and the click to its ImgBotonSobre counterpart at the same
        // index. The order move, press, release copies a real pointer.
        Enviar(tablero->ImgBotonArriba[caso.boton], QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        QWidget* sobre = tablero->ImgBotonSobre[caso.boton];
        Enviar(sobre, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        Enviar(sobre, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);

        auto* venta = qobject_cast<FrmDocumentos*>(principal.HijaActiva());
        ASSERT_NE(venta, nullptr);
        EXPECT_EQ(venta->Modelo().TipoDocumento, u"venta"_s);
        EXPECT_EQ(venta->ChkPago->isChecked(), caso.marcado);
        EXPECT_FALSE(tablero->isVisible());
    }
}
