/*
 * Passes the factories of three windows to a shared ownership check. The user Ana must exist and
 * be named in ParametroDialogo1 before any window is built, since that global tells the
 * permissions window whose record to load.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "login/Sembrado.h"
#include "options/FrmEliminar.h"
#include "options/FrmOpciones.h"
#include "options/FrmPermisosUsuario.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"
#include "support/VentanasConDueno.h"

using namespace Qt::StringLiterals;

TEST(VentanasOpcionesTest, LasVentanasDeOpcionesSonDeSuDueno)
{
    // The session is built on bd, so bd comes first.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
    AgregarUsuario(bd.ConexionPrueba(), u"Ana"_s, u"''"_s);
    modModulo::EstadoDialogo = 0;
    modModulo::ParametroDialogo1 = u"Ana"_s; // the user whose permissions open
    ComprobarVentanasConDueno({
        {"FrmOpciones", &CrearVentana<FrmOpciones>},
        {"FrmPermisosUsuario", &CrearVentana<FrmPermisosUsuario>},
        {"FrmEliminar", &CrearVentana<FrmEliminar>},
    });
}
