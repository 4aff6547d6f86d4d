// The demo company as tools/run makes it: the wizard closes its till 1's open period.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ScriptSql.h"
#include "core/formapago/FrmFormaPago.h"
#include "core/modModulo.h"
#include "sales/FrmCorteCaja.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

TEST(DemoCorteCajaTest, ElCorteCierraElPeriodoDeLaCaja1)
{
    BaseDePrueba bd(VersionActual);
    Conexion& c = bd.ConexionPrueba();
    ErrorBd error;
    ASSERT_TRUE(EjecutarScript(c, QString::fromUtf8(KORVATEL_FUENTE) + u"/db/demo.sql"_s, &error))
        << error.Mensaje;
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.CorteCaja.Crear = 1;
    SesionDePrueba sesion(bd, usuario);
    CargarDatos();
    modModulo::Estacion.CajaEstacion = u"1"_s;

    DialogosGuionados guion{Respuesta::Si, Respuesta::No};
    guion.PermitirMas(); // the drawer of a demo station may have no port
    FrmCorteCaja f;
    ASSERT_TRUE(ActivarVentana(f));
    EXPECT_EQ(f.windowTitle(), u"Corte de Caja (Estacion: 1)"_s);
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FrmFormaPago*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->Campo(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->Campo(0), u"500"_s);
        d->Cancelar()->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(d->Aceptar(), Qt::LeftButton);
    });
    QTest::mouseClick(f.CmdSiguiente, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Filas(c,
                    u"SELECT NumeroCaja, CorteRealizado, UsuarioCorte, ActualEnCaja "
                    "FROM cortecaja ORDER BY Id"_s),
              (std::vector<std::string>{"1 | 1 | PRUEBA | 500", "1 | 0 |  | 500"}));
}
