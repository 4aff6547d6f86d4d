#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "core/actualizacion/PasosActualizacion.h"
#include "login/FrmCapturaHuella.h"
#include "login/FrmInicio.h"
#include "login/FrmLeeHuella.h"
#include "login/FrmPresentacion.h"
#include "login/FrmUsuario.h"
#include "login/LectorGuionado.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"
#include "support/VentanasConDueno.h"

TEST(VentanasLoginTest, LasVentanasDeAccesoSonDeSuDueno)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    LectorGuionado lector;
    ComprobarVentanasConDueno({
        {"FrmInicio", &CrearVentana<FrmInicio>},
        {"FrmUsuario", &CrearVentana<FrmUsuario>},
        {"FrmLeeHuella", &CrearVentana<FrmLeeHuella>},
        {"FrmCapturaHuella", &CrearVentana<FrmCapturaHuella>},
    });
}

// Before the main window shows, the start-up windows stand alone; the splash always does,
// whatever window is active when it is made.
TEST(VentanasLoginTest, AntesDeLaPrincipalLasVentanasDeInicioNoTienenDueno)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    MarcoDePrueba principal; // made hidden, as the first access makes it
    QApplication::setActiveWindow(nullptr);
    const FrmInicio inicio;
    EXPECT_EQ(inicio.parentWidget(), nullptr);
    EXPECT_EQ(inicio.windowType(), Qt::Dialog);

    QDialog activa;
    activa.show();
    QApplication::setActiveWindow(&activa);
    const FrmPresentacion presentacion;
    EXPECT_EQ(presentacion.parentWidget(), nullptr);
    EXPECT_EQ(presentacion.windowType(), Qt::SplashScreen);
    QApplication::setActiveWindow(nullptr);
}
