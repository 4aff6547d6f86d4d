/*
 * Exercises `VerificarPermiso`: a nonzero permission passes at once, while zero opens the window
 * registered as "FrmUsuario" so that another user can authorise. The fixture seeds `jefe`, with
 * every permission at 2, and `cajero`, with the column defaults. `Autorizar` has to come before
 * the check, because the check blocks in the modal dialog until the armed action answers it. A
 * refusal returns 0 and shows one message naming the column.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"
#include "login/FrmUsuario.h"
#include "login/Modal.h"
#include "login/RegistroLogin.h"
#include "login/Sembrado.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Gives the exact refusal text, with the column between doubled single quotes, as in
// ''FacturaCrear''.
QString Rechazo(const QString& columna)
{
    return u"Este usuario no tiene permiso para realizar esta acción.\r\nDebe tener activo el "
           "permiso: ''"_s
        + columna + u"''"_s;
}

// The gate with the real authorisation dialog, a supervisor typing his password.
class PermisoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // `Cifrada` encrypts under this same key, so the stored passwords can only be matched once
        // the installation holds it.
        ASSERT_TRUE(Instalacion().GuardarClaveContrasenas(ClaveDePrueba));
        AgregarUsuario(c, u"jefe"_s, Cifrada(u"mando"_s), 2);
        AgregarUsuario(c, u"cajero"_s, Cifrada(u"caja"_s), 0);
        RegistrarVentanasLogin();
    }

    // The supervisor's answer in the dialog: a name and a password, or cancel.
    void Autorizar(const QString& usuario, const QString& contrasena, bool cancelar = false)
    {
        // Captures by copy, since the action runs from a timer after this function has returned.
        CuandoSeMuestre<FrmUsuario>([=](FrmUsuario& ventana) {
            EXPECT_EQ(modModulo::EstadoDialogo, 0);
            if (cancelar) {
                ventana.CmdCancelar->click();
                return;
            }
            ventana.Combo1->setCurrentText(usuario);
            ventana.txtPassword->setText(contrasena);
            ventana.CmdAceptar->click();
        });
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd};
};

TEST_F(PermisoTest, UnPermisoDistintoDeCeroPasaSinDialogo)
{
    int abierta = 0;
    // A counter under the dialog's name turns an unwanted opening into a number above 0.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [&abierta] { ++abierta; });
    DialogosGuionados guion;
    for (const quint8 permiso : {quint8(1), quint8(2)}) {
        SCOPED_TRACE(permiso);
        modModulo::EstadoDialogo = 45;
        EXPECT_EQ(VerificarPermiso(permiso, u"FacturaCrear"_s), 1);
        EXPECT_EQ(modModulo::EstadoDialogo, 45);
    }
    EXPECT_EQ(abierta, 0);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(PermisoTest, UnSupervisorConElPermisoAutoriza)
{
    Autorizar(u"jefe"_s, u"mando"_s);
    DialogosGuionados guion;
    EXPECT_EQ(VerificarPermiso(0, u"FacturaCrear"_s), 1);
    // The authorising user comes back in `ParametroDialogo1`, while the session stays with PRUEBA.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"jefe"_s);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(modModulo::UsuarioActual->Usuario, u"PRUEBA"_s);
}

TEST_F(PermisoTest, SinElPermisoOCanceladoSeRechaza)
{
    // Three refusals: a correct password without the permission, a cancelled dialog, and a fully
    // permitted user asked for a column that does not exist.
    const struct
    {
        const char* usuario;
        const char* contrasena;
        bool cancelar;
        const char* columna;
    } casos[] = {
        {"cajero", "caja", false, "FacturaCrear"},
        {"", "", true, "CorteCajaCrear"},
        // Not a permission column: never spliced into a statement, and refused.
        {"jefe", "mando", false, "Usuario` FROM usuario UNION SELECT 1 -- "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.columna);
        const QString columna = QString::fromUtf8(caso.columna);
        Autorizar(QString::fromUtf8(caso.usuario), QString::fromUtf8(caso.contrasena),
                  caso.cancelar);
        DialogosGuionados guion{Respuesta::Aceptar};
        EXPECT_EQ(VerificarPermiso(0, columna), 0);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, Rechazo(columna));
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Korvatel"_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Informacion);
    }
}

TEST_F(PermisoTest, SinDialogoDeAutorizacionSeRechaza)
{
    // With no window registered there is nobody to ask, so the answer is a refusal. `Autorizar` is
    // not armed, as no dialog will show.
    RegistroVentanas::Quitar(u"FrmUsuario"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    EXPECT_EQ(VerificarPermiso(0, u"FacturaCrear"_s), 0);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, Rechazo(u"FacturaCrear"_s));
}

} // namespace
