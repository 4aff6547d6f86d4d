#include <gtest/gtest.h>

#include "core/modModulo.h"
#include "core/permisos/VerificarPermiso.h"
#include "core/ventanas/RegistroVentanas.h"

using namespace Qt::StringLiterals;

namespace {

// What a stand-in document window saw when it opened.
struct Apertura
{
    int estado;
    QString parametro1;
    QString parametro3;
    quint16 abiertos;
};

class AbrirDocumentoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegistroVentanas::Registrar(u"FrmDocumentos"_s, [this] {
            // The values are copied at the moment of opening, because BuscarDocumento changes
            // EstadoDialogo again before it returns.
            aperturas.push_back({modModulo::EstadoDialogo, modModulo::ParametroDialogo1,
                                 modModulo::ParametroDialogo3, modModulo::DocumentosAbiertos});
        });
    }

    // The search chooses `elegido` (number and table), cancels (empty) or closes otherwise
    // (nullopt), as the document search does in consultation mode.
    void Busqueda(std::optional<QString> elegido)
    {
        // The choice is captured by value, since the window opens after Busqueda has returned. The
        // mode and type are noted before the choice overwrites ParametroDialogo1.
        RegistroVentanas::Registrar(u"FrmBuscaDocumento"_s, [this, elegido] {
            estadoEnBusqueda = modModulo::EstadoDialogo;
            tipoEnBusqueda = modModulo::ParametroDialogo1;
            if (elegido) {
                modModulo::ParametroDialogo1 = *elegido;
                if (!elegido->isEmpty())
                    modModulo::ParametroDialogo3 = u"documentoventa"_s;
            }
        });
    }

    std::vector<Apertura> aperturas;
    int estadoEnBusqueda = -1;
    QString tipoEnBusqueda;
};

TEST_F(AbrirDocumentoTest, CadaAperturaCuentaUnaVentanaNueva)
{
    modModulo::ParametroDialogo1 = u"factura"_s;
    modModulo::EstadoDialogo = 0;
    ASSERT_TRUE(AbrirDocumento());
    ASSERT_TRUE(AbrirDocumento());
    ASSERT_EQ(aperturas.size(), 2u);
    EXPECT_EQ(aperturas[0].parametro1, u"factura"_s);
    // The window already counts itself when it opens: the first sees 1, the second 2. These are
    // absolute numbers, so the counter has to start at 0.
    EXPECT_EQ(aperturas[0].abiertos, 1);
    EXPECT_EQ(aperturas[1].abiertos, 2);

    RegistroVentanas::Quitar(u"FrmDocumentos"_s);
    EXPECT_FALSE(AbrirDocumento());
    // An opening that fails must not leave a window counted that does not exist.
    EXPECT_EQ(modModulo::DocumentosAbiertos, 2);
}

TEST_F(AbrirDocumentoTest, LaConsultaAbreElDocumentoElegidoEnModo45)
{
    const struct
    {
        const char* nombre;
        std::optional<QString> elegido;
        bool abre;
    } casos[] = {
        {"elegido", u"1207"_s, true},
        {"cancelado", u""_s, false},
        {"cerrado sin elegir", std::nullopt, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        aperturas.clear();
        Busqueda(caso.elegido);
        modModulo::ParametroDialogo1 = u"venta"_s;
        modModulo::ParametroDialogo2 = u"venta"_s;
        modModulo::EstadoDialogo = 0;
        // True also when the search is cancelled: it tells that the search ran, not that a
        // document opened.
        EXPECT_TRUE(BuscarDocumento());
        EXPECT_EQ(estadoEnBusqueda, 45);
        EXPECT_EQ(tipoEnBusqueda, u"venta"_s);
        EXPECT_EQ(modModulo::EstadoDialogo, 42);
        // When the search closes without a choice, ParametroDialogo1 still holds "venta", which
        // must not be opened as if it were a document number.
        ASSERT_EQ(aperturas.size(), caso.abre ? 1u : 0u);
        if (caso.abre) {
            EXPECT_EQ(aperturas[0].estado, 45);
            EXPECT_EQ(aperturas[0].parametro1, u"1207"_s);
            EXPECT_EQ(aperturas[0].parametro3, u"documentoventa"_s);
        }
    }
}

TEST_F(AbrirDocumentoTest, SinBusquedaRegistradaNoSeAbreNada)
{
    modModulo::ParametroDialogo1 = u"1207"_s;
    modModulo::ParametroDialogo2 = u"venta"_s;
    EXPECT_FALSE(BuscarDocumento());
    EXPECT_TRUE(aperturas.empty());
    // The mode is set to 42 even when no search could be opened.
    EXPECT_EQ(modModulo::EstadoDialogo, 42);
}

} // namespace
