/*
 * Covers two process-wide lookups: windows opened by name through RegistroVentanas, and services
 * found by type through Servicio. A window takes no arguments; caller and window exchange data
 * through the modModulo variables, which must be set before Abrir and read after it.
 */
#include <gtest/gtest.h>

#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

TEST(RegistroVentanasTest, UnaVentanaSinRegistrarNoAbreNadaYSeSabe)
{
    EXPECT_FALSE(RegistroVentanas::Registrada(u"FrmBuscarDocumentos"_s));
    EXPECT_FALSE(RegistroVentanas::Abrir(u"FrmBuscarDocumentos"_s));
    // An empty function counts as no window, so Abrir still returns false instead of calling it.
    RegistroVentanas::Registrar(u"FrmBuscarDocumentos"_s, {});
    EXPECT_FALSE(RegistroVentanas::Abrir(u"FrmBuscarDocumentos"_s));
}

// The caller sets the dialog state and parameters, the window reads them and answers
// through the same slots, as every window of the program does.
TEST(RegistroVentanasTest, LaVentanaRecibeElEstadoYDevuelveSusResultados)
{
    int abierta = 0;
    RegistroVentanas::Registrar(u"FrmAltaCheque"_s, [&abierta] {
        ++abierta;
        EXPECT_EQ(modModulo::EstadoDialogo, 7);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"C0001"_s);
        modModulo::ParametroDialogo2 = u"BANAMEX"_s;
        // The window overwrites the caller's input: 21 goes in and 42 is read after Abrir returns.
        modModulo::ValorDialogo = modModulo::ValorDialogo * 2;
        modModulo::EstadoDialogo = 1;
    });
    modModulo::EstadoDialogo = 7;
    modModulo::ParametroDialogo1 = u"C0001"_s;
    modModulo::ValorDialogo = 21;
    ASSERT_TRUE(RegistroVentanas::Abrir(u"FrmAltaCheque"_s));
    EXPECT_EQ(abierta, 1);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo2, u"BANAMEX"_s);
    EXPECT_EQ(modModulo::ValorDialogo, 42);

    // The registered function holds a reference to the local abierta, so it must be removed before
    // this test ends.
    RegistroVentanas::Quitar(u"FrmAltaCheque"_s);
    EXPECT_FALSE(RegistroVentanas::Abrir(u"FrmAltaCheque"_s));
    EXPECT_EQ(abierta, 1);
}

struct Timbrado
{
    virtual ~Timbrado() = default;
    virtual bool Timbrar(const QString& folio) = 0;
};

TEST(RegistroVentanasTest, UnServicioSinInstalarSeVeComoNulo)
{
    struct TimbradoDePrueba : Timbrado
    {
        bool Timbrar(const QString& folio) override { return folio == u"F1"_s; }
    } prueba;
    EXPECT_EQ(Servicio<Timbrado>::Actual(), nullptr);
    Servicio<Timbrado>::Instalar(&prueba);
    ASSERT_NE(Servicio<Timbrado>::Actual(), nullptr);
    EXPECT_TRUE(Servicio<Timbrado>::Actual()->Timbrar(u"F1"_s));
    // Instalar was given the address of a local object, so the service has to be cleared before
    // prueba is destroyed.
    Servicio<Timbrado>::Instalar(nullptr);
    EXPECT_EQ(Servicio<Timbrado>::Actual(), nullptr);
}

} // namespace
