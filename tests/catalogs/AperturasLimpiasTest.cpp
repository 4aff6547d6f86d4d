// The dashboard and the menus open the real catalogue windows with nothing another window left
// in the dialog protocol, as after invoicing picked notes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include "catalogs/FrmAltaCliente.h"
#include "catalogs/FrmCatalogoChico.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/ComandosPrincipal.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

clsPermisosUsuario ConCatalogos()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    for (clsPermisosDocumentos* registro : {&usuario.Cliente, &usuario.Condicion}) {
        registro->Crear = 1;
        registro->Modificar = 1;
        registro->Consultar = 1;
    }
    return usuario;
}

// What picking notes for an invoice leaves behind: the station's notes table, a code, a mode.
void DejarSobras()
{
    modModulo::ParametroDialogo1 = u"PRV00"_s;
    modModulo::ParametroDialogo2 = u"foliosfactura_vm_001"_s;
    modModulo::ParametroDialogo3 = u"factura"_s;
    modModulo::ValorDialogo = 1200;
    modModulo::EstadoDialogo = 102;
}

// Runs `ver` on the first modal dialog `Dialogo` that shows within two seconds, then closes it.
template <class Dialogo, class Ver> void AlMostrarse(Ver ver)
{
    auto* reloj = new QTimer;
    int vueltas = 0;
    QObject::connect(reloj, &QTimer::timeout, [reloj, ver, vueltas]() mutable {
        auto* dialogo = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
        if (!dialogo && ++vueltas < 200)
            return;
        reloj->stop();
        reloj->deleteLater();
        if (dialogo) {
            ver(*dialogo);
            dialogo->done(0); // past any question its own cancel asks
        }
    });
    reloj->start(10);
}

class AperturasLimpiasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM condpago"_s,
                 u"INSERT INTO condpago (Codigo_cond) VALUES ('PRV00')"_s});
        RegistrarVentanasCatalogos();
        principal.show();
    }
    void TearDown() override
    {
        principal.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, ConCatalogos()};
    FrmPrincipal principal{ImpresorasSistema{}};
};

TEST_F(AperturasLimpiasTest, ElRegistroRapidoYLasCondicionesAbrenVacios)
{
    // The dashboard's quick customer registration: the customer catalogue in mode 101.
    DejarSobras();
    QString nombre = u"<no se abrió>"_s;
    AlMostrarse<FrmAltaCliente>([&](FrmAltaCliente& alta) { nombre = alta.Dato[0]->text(); });
    {
        DialogosGuionados guion{Respuesta::No, Respuesta::No};
        principal.Comandos().EjecutarElemento(u"MnuClientes"_s, 101);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    EXPECT_EQ(nombre, QString());

    // The payment-condition window from its menu item.
    DejarSobras();
    QString codigo = u"<no se abrió>"_s;
    AlMostrarse<FrmCatalogoChico>(
        [&](FrmCatalogoChico& condiciones) { codigo = condiciones.Dato[0]->text(); });
    {
        DialogosGuionados guion{Respuesta::No, Respuesta::No};
        principal.Menu(u"MnuCondicionesdepago"_s)->trigger();
    }
    EXPECT_EQ(codigo, QString());
    RegistroVentanas::Quitar(u"FrmEliminar"_s);
}

} // namespace
