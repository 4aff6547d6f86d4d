#include <memory>

#include <gtest/gtest.h>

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

namespace {

template <typename Ventana> std::unique_ptr<QWidget> Crear(QWidget* dueno)
{
    return std::make_unique<Ventana>(dueno);
}

} // namespace

TEST(VentanasLoginTest, LasVentanasDeAccesoSonDeSuDueno)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    LectorGuionado lector;
    ComprobarVentanasConDueno({
        {"FrmPresentacion", &Crear<FrmPresentacion>, Qt::SplashScreen},
        {"FrmInicio", &Crear<FrmInicio>},
        {"FrmUsuario", &Crear<FrmUsuario>},
        {"FrmLeeHuella", &Crear<FrmLeeHuella>},
        {"FrmCapturaHuella", &Crear<FrmCapturaHuella>},
    });
}

// Before the main window shows, the start-up windows stand alone, each of its own kind.
TEST(VentanasLoginTest, AntesDeLaPrincipalLasVentanasDeInicioNoTienenDueno)
{
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    MarcoDePrueba principal; // made hidden, as the first access makes it
    const VentanaConDueno ventanas[] = {
        {"FrmPresentacion", &Crear<FrmPresentacion>, Qt::SplashScreen},
        {"FrmInicio", &Crear<FrmInicio>},
    };
    for (const VentanaConDueno& caso : ventanas) {
        SCOPED_TRACE(caso.nombre);
        const std::unique_ptr<QWidget> ventana = caso.crear(nullptr);
        EXPECT_EQ(ventana->parentWidget(), nullptr);
        EXPECT_EQ(ventana->windowType(), caso.tipo);
    }
}
