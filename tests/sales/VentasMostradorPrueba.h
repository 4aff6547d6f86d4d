/*
 * Lets tests run FrmVentasMostrador on a test database without a real scale, printer bars or a
 * saved sale. Nueva builds the window and Abrir also activates it, so data the window should meet
 * on activation is seeded before Abrir, or between Nueva and Activar. Readings come from the
 * fixture's lecturas queue and are counted in leidas; the scale holds references to both, so a
 * window must not outlive the fixture. Rows in documentoaux, serieaux and pedimentoaux belong
 * together through FolioTabla, which the seeding helpers and Filas rely on.
 */
#pragma once

// The counter-sale window's fixture: a counter customer, a scripted scale and a window whose
// checks and saving answer as told.

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/principal/BarrasImpresion.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/ModeloLineas.h"
#include "sales/FrmVentasMostrador.h"
#include "support/Ayudas.h"
#include "support/BarrasDePrueba.h"
#include "support/BaseDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

inline const QString textoOferta =
    u"Korvatel encontró un documento ''auto recuperado'', ¿Deseas cargarlo?\r\n"
    "Presiona Cancelar si deseas eliminar el documento ''auto recuperado''"_s;
inline const QString textoCierre = u"¿Deseas GUARDAR los cambios al documento?"_s;

// The scale answers what the test queued; it counts the readings asked for.
class BasculaDePrueba : public LectorBascula
{
public:
    // Keeps references, not copies: a test may queue more readings after the window has taken
    // ownership of the scale.
    explicit BasculaDePrueba(std::deque<std::optional<QString>>& lecturas, int& leidas)
        : m_lecturas(lecturas)
        , m_leidas(leidas)
    { }
    // Passes on a reference to m_propias before that member is initialised. This is allowed
    // because the reference is only bound here; the other constructor sets the member to 0 before
    // any reading.
    explicit BasculaDePrueba(std::deque<std::optional<QString>>& lecturas)
        : BasculaDePrueba(lecturas, m_propias)
    { }
    // Counts the call even when nothing is queued. An empty queue gives nullopt, which is not the
    // same as a queued empty text.
    std::optional<QString> Leer() override
    {
        ++m_leidas;
        if (m_lecturas.empty())
            return std::nullopt;
        std::optional<QString> lectura = m_lecturas.front();
        m_lecturas.pop_front();
        return lectura;
    }

private:
    int m_propias = 0; // the count when the test keeps none
    std::deque<std::optional<QString>>& m_lecturas;
    int& m_leidas;
};

// The window with the later steps of the sale scripted: checks and saving answer as told.
class VentaDePrueba : public FrmVentasMostrador
{
public:
    VentaDePrueba(Conexion& conexion, std::unique_ptr<LectorBascula> bascula)
        : FrmVentasMostrador(conexion, std::move(bascula))
    { }
    // Both answers start as false, so a sale is neither valid nor saved until the test says so.
    bool valida = false;
    bool guardada = false;
    int capturas = 0;
    std::vector<std::pair<QString, double>> agregados;
    bool ValidarVenta() override { return valida; }
    // Records code and quantity and reports false, so no line is added through this step; tests
    // look at agregados instead.
    bool AgregarArticulo(const QString& codigo, double cantidad) override
    {
        agregados.emplace_back(codigo, cantidad);
        return false;
    }
    bool GuardarVenta(int) override { return guardada; }
    void CapturarProducto() override { ++capturas; }
};

// The test user plus the rights to create sales, payments and products.
inline clsPermisosUsuario Cajero()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = 1;
    usuario.Producto.Crear = 1;
    return usuario;
}

class FrmVentasMostradorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The service holds a bare pointer to a member of the fixture. TearDown takes it back, and
        // runs before the members are destroyed.
        Servicio<BarrasImpresion>::Instalar(&barras);
        // The counter customer every sale starts with, unless a test says otherwise.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Descuento, PrecioVenta) VALUES "
                 "('MAY', 12.5, 3)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Telefono, "
                 "CondPago, FormaPago, NumeroCuenta) VALUES ('000', 'Mostrador', 'Centro 1', "
                 "'555', 'MAY', '01', '1234')"_s});
    }
    void TearDown() override { Servicio<BarrasImpresion>::Instalar(nullptr); }

    // The window is not yet activated, so a test can still set valida or guardada, or seed rows,
    // before calling Activar itself.
    std::unique_ptr<VentaDePrueba> Nueva()
    {
        return std::make_unique<VentaDePrueba>(c,
                                               std::make_unique<BasculaDePrueba>(lecturas, leidas));
    }
    std::unique_ptr<VentaDePrueba> Abrir()
    {
        auto ventana = Nueva();
        ventana->Activar();
        return ventana;
    }

    /// This station left `venta` sets 7 and 9 and a `factura` set 12; another station a
    /// `venta` set 11. Each set has serial and customs rows.
    void SembrarInterrumpidos()
    {
        // Adding "x" gives a station name that surely differs from this one's. Both names go into
        // one arg call, so a percent sign in a name is not taken for a placeholder.
        const QString propia = modModulo::NombreEquipo();
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Cantidad, FolioTabla, DocumentoTabla, "
                 "ComputadoraTabla) VALUES ('A', 1, 7, 'venta', '%1'), "
                 "('B', 2, 7, 'venta', '%1'), ('C', 1, 9, 'venta', '%1'), "
                 "('D', 1, 11, 'venta', '%2'), ('E', 1, 12, 'factura', '%1')"_s.arg(
                     propia, propia + u"x"_s)});
        // These rows carry only a folio, without document type or station. Whose set they belong
        // to can be told only through the documentoaux rows with the same number.
        for (const QString& tabla : {u"serieaux"_s, u"pedimentoaux"_s})
            Sembrar(c,
                    {u"INSERT INTO %1 (Codigo, FolioTabla) VALUES ('A', '7'), ('C', '9'), "
                     "('D', '11'), ('E', '12')"_s.arg(tabla)});
    }

    // The table name is pasted into the query, since a placeholder cannot stand for a name; the
    // folio is bound.
    int Filas(const QString& tabla, const QString& folio)
    {
        return c.ValorEscalar(u"SELECT COUNT(*) FROM %1 WHERE FolioTabla=?"_s.arg(tabla), {folio})
            .toInt();
    }

    /// Lines of set `folio` written straight into the working table, held by `ventana`.
    void ConLineas(FrmVentasMostrador& ventana, const QString& folio)
    {
        // Line 'A' has a serial and a customs row, the '/' line has neither, so one set covers
        // both kinds.
        Sembrar(c,
                {u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, FolioTabla, "
                 "DocumentoTabla, ComputadoraTabla) VALUES ('A', 'Tornillo', 1, 10, %1, "
                 "'venta', '%2'), ('/', 'Servicio', 1, 50, %1, 'venta', '%2')"_s.arg(
                     folio, modModulo::NombreEquipo()),
                 u"INSERT INTO serieaux (Codigo, FolioTabla) VALUES ('A', '%1')"_s.arg(folio),
                 u"INSERT INTO pedimentoaux (Codigo, FolioTabla) VALUES ('A', '%1')"_s.arg(folio)});
        // The window must hold the same folio as the rows just written; then the model reads them,
        // as the inserts went past it.
        ventana.Estado().FolioTabla() = folio;
        ventana.DataArticulos->Leer(folio);
    }

    // The order matters: c refers into bd and sesion is built on it, so bd comes first and is
    // destroyed last.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
    BarrasDePrueba barras;
    std::deque<std::optional<QString>> lecturas;
    int leidas = 0;
};
