/*
 * Checks how a dialog gets its owner window, both as the widget parent and as the native transient
 * parent. ComoDialogo turns a plain window into a dialog and, when no owner is named, gives it the
 * one DuenoDeDialogos answers: a visible main window first, then the active window, otherwise
 * none. The cases steer that choice through application-wide state, the active window and a live
 * MarcoDePrueba, so creating, showing and activating must come before the call. The shared
 * progress window moves under the main window when it is requested again.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/conexiones/FrmDatosdeConexion.h"
#include "core/conexiones/FrmListadeConexiones.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/imagenes/FrmImagen.h"
#include "core/progreso/FrmProgreso.h"
#include "core/salida/FrmCambio.h"
#include "core/ventanas/RegistroVentanas.h"
#include "core/ventanas/VentanaDialogo.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"
#include "support/VentanasConDueno.h"

using namespace Qt::StringLiterals;

TEST(VentanaDialogoTest, LasVentanasDeCoreSonDeSuDueno)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    ComprobarVentanasConDueno({
        {"FrmListadeConexiones", &CrearVentana<FrmListadeConexiones>},
        {"FrmDatosdeConexion", &CrearVentana<FrmDatosdeConexion>},
        {"FrmFormaPago", &CrearVentana<FrmFormaPago>},
        {"FrmCambio", &CrearVentana<FrmCambio>},
        {"FrmImagen",
         [](QWidget* dueno) { return std::make_unique<FrmImagen>(QPixmap(40, 30), dueno); }},
        {"FrmProgreso", &CrearVentana<FrmProgreso>, Qt::Tool},
    });
}

TEST(VentanaDialogoTest, SinDuenoLaVentanaEsDeLaPrincipalVisibleOLaActiva)
{
    QDialog activa;
    // Shown so that it has a native window; the transientParent comparison at the end of the loop
    // reads its handle.
    activa.show();
    // A splash window does not count as owner even while active: the fourth case activates it and
    // still expects none.
    QWidget presentacion(nullptr, Qt::SplashScreen);
    presentacion.show();
    struct Caso
    {
        const char* nombre;
        bool conPrincipal;
        bool principalVisible;
        QWidget* ventanaActiva;
        enum
        {
            Principal,
            Activa,
            Ninguno
        } dueno;
    };
    const Caso casos[] = {
        {"principal visible", true, true, &activa, Caso::Principal},
        {"principal oculta", true, false, &activa, Caso::Activa},
        {"sin principal", false, false, &activa, Caso::Activa},
        {"solo la presentacion activa", false, false, &presentacion, Caso::Ninguno},
        {"nada", false, false, nullptr, Caso::Ninguno},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Declared before the dialog, so it is destroyed after it. In the other order the main
        // window would delete its child first and the dialog's unique_ptr would delete it again.
        std::unique_ptr<MarcoDePrueba> principal;
        if (caso.conPrincipal) {
            principal = std::make_unique<MarcoDePrueba>();
            principal->setVisible(caso.principalVisible);
        }
        QApplication::setActiveWindow(caso.ventanaActiva);
        QWidget* const esperado = caso.dueno == Caso::Principal
            ? static_cast<QWidget*>(principal.get())
            : caso.dueno == Caso::Activa ? &activa
                                         : nullptr;
        EXPECT_EQ(DuenoDeDialogos(), esperado);

        auto ventana = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        ComoDialogo(ventana.get());
        EXPECT_EQ(ventana->parentWidget(), esperado);
        EXPECT_EQ(ventana->windowType(), Qt::Dialog);
        EXPECT_TRUE(ventana->windowFlags() & Qt::FramelessWindowHint); // other flags stay
        // The native handle exists only once the window is created, so the transient parent is
        // compared after showing.
        ventana->show();
        ASSERT_NE(ventana->windowHandle(), nullptr);
        EXPECT_EQ(ventana->windowHandle()->transientParent(),
                  esperado ? esperado->windowHandle() : nullptr);
    }
    QApplication::setActiveWindow(nullptr);
}

TEST(VentanaDialogoTest, NuncaQuedaBajoSuPropiaVentana)
{
    QWidget ventana;
    auto* hija = new QDialog(&ventana);
    // The proposed owner is the window's own child. Accepting it would make a parent cycle, so the
    // window stays without a parent but still becomes a dialog.
    ComoDialogo(&ventana, hija);
    EXPECT_EQ(ventana.parentWidget(), nullptr);
    EXPECT_EQ(hija->parentWidget(), &ventana);
    EXPECT_EQ(ventana.windowType(), Qt::Dialog);
}

TEST(VentanaDialogoTest, LaVentanaDeProgresoCompartidaPasaALaPrincipalCuandoSeMuestra)
{
    QApplication::setActiveWindow(nullptr);
    FrmProgreso* compartida = FrmProgreso::Compartida();
    // The flags are passed again because a plain setParent resets them, and the Qt::Tool type is
    // checked below.
    compartida->setParent(nullptr, compartida->windowFlags()); // made before the main window
    MarcoDePrueba principal;
    principal.show();
    EXPECT_EQ(FrmProgreso::Compartida(), compartida);
    EXPECT_EQ(compartida->parentWidget(), &principal);
    EXPECT_EQ(compartida->windowType(), Qt::Tool);
    // The main window goes first and takes it along; the next one is made anew.
}
