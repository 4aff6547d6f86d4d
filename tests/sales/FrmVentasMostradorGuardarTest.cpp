/*
 * Drives the counter sale's save against a real test database and checks every table it touches,
 * the dialogs shown and what the window does next. The fixture writes captured lines straight into
 * `documentoaux` under set 5, replaces the tender and change dialogs with lambdas, and counts
 * fresh sales through the window registry. Tender and save talk through the global `modModulo`
 * dialog values, so those lambdas must fill them as the real dialogs do. The connection-loss tests
 * put a second window behind a proxy while reading results over the fixture's own connection, so
 * the checks still work when the window is cut off.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QThread>

#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/db/Conexion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/GuardarDocumento.h"
#include "documents/ModeloLineas.h"
#include "sales/FrmVentasMostrador.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Adjusts a copy of the shared test user, which becomes the session's user for the whole fixture.
// A test that needs the right to collect withdrawn writes 0 to `modModulo::UsuarioActual` after
// the session has started.
clsPermisosUsuario Cajero(quint8 cobrar = 1)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Venta.Crear = 1;
    usuario.Cobro.Crear = cobrar;
    usuario.NotaPendiente = usuario.NotaVencida = usuario.SaldoExcedente = 2;
    usuario.RangoPrecios = 2;
    usuario.Existencias = 2; // the counter sale still moves only `Existencias_producto`
    return usuario;
}

/// Records the prints the save asks for.
class VentanaQueImprime : public FrmVentasMostrador
{
public:
    using FrmVentasMostrador::FrmVentasMostrador;
    // Replaces the real printing, so a test can compare the exact list of document numbers: an
    // empty list means no ticket was asked for, and two entries would mean a repeated one.
    void ImprimirVenta(const QString& noDocumento) override { impresas.push_back(noDocumento); }
    std::vector<QString> impresas;
};

/// A counter sale of 320.00 on set 5: two units of 00153 at 160 (3 points each) and a service.
class FrmVentasMostradorGuardarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These starting values are the base of later sums. C1 begins with 10 points and nothing
        // owed, and 00153 with 10 in stock and 7 in `Verificador_producto`, so a plain sale of two
        // units has to end at 16 points, 8 in stock and still 7.
        Sembrar(c,
                {u"INSERT INTO condpago (Codigo_cond, Dias) VALUES ('C30', 30)"_s,
                 u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, CondPago, Credito, "
                 "Puntos, Ejercido) VALUES ('000', 'Mostrador', 'C30', 0, 0, 0), "
                 "('C1', 'Uno', 'C30', 100000, 10, 0)"_s,
                 u"INSERT INTO producto (Codigo_producto, Nombre_producto, P1_producto, "
                 "P2_producto, P5_producto, Existencias_producto, Verificador_producto, "
                 "Categoria_producto, Iva_producto, Ieps_producto) VALUES "
                 "('00153', 'Cable', 160, 160, 160, 10, 7, '', '0', '0'), "
                 "('S', 'Instalación', 0, 0, 0, 0, 0, 'Servicio', '0', '0')"_s});
        Dato(u"ComprobarExistencias"_s, u"2"_s);
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::Estacion.CajaEstacion = u"3"_s;
        // Counts the requests to open another counter sale. Tests read `nuevas` as the sign that a
        // save finished and moved on; 0 means the window kept its current sale.
        RegistroVentanas::Registrar(u"FrmVentasMostrador"_s, [this] { ++nuevas; });
        modModulo::DocumentosAbiertos = 2; // nothing is offered back
        ventana = std::make_unique<FrmVentasMostrador>(c);
        ventana->Activar();
        // Back to 0 once activation is over: the raised count is needed just while `Activar`
        // decides whether to offer an interrupted sale.
        modModulo::DocumentosAbiertos = 0;
        EstadoMostrador& estado = ventana->Estado();
        estado.MaximoArticulos = 255;
        // Must match the literal 5 that `Linea` stores in `FolioTabla`; with another number the
        // window would not find the lines inserted below.
        estado.FolioTabla() = u"5"_s;
        estado.ClientePredeterminado = u"000"_s;
        estado.venta.encabezado.CodigoEmpresa = u"C1"_s;
        estado.venta.encabezado.nombreEmpresa = u"Uno"_s;
        estado.venta.encabezado.condicion = u"C30"_s;
        estado.FormaDeVenta = 1;
        // The lines go in after `Activar`, directly by SQL, so the window's grid model has not
        // loaded them. A test that works on the grid has to call `ActualizarDataArticulos` first.
        Linea(u"00153"_s, 2, 160, 6);
        Linea(u"S"_s, 1, 0, 0);
        // Runs in place of the change dialog and copies the text it would have displayed. As
        // `cambio` is optional, a test can tell "no change dialog" (empty) from a dialog that
        // showed "0.00".
        ventana->MostrarCambio = [this] { cambio = modModulo::ParametroDialogo1; };
    }

    // The registered lambda holds `this`, so it has to leave the registry before gtest destroys
    // the fixture; a later opening would otherwise call into a dead object.
    void TearDown() override { RegistroVentanas::Quitar(u"FrmVentasMostrador"_s); }

    void Dato(const QString& clave, const QString& valor)
    {
        // Deleting first makes this a replacement whether or not the key exists. `CargarDatos`
        // then reloads the settings, since a changed row alone would not alter values already read
        // into memory.
        c.Ejecutar(u"DELETE FROM dato WHERE Dato=?"_s, {clave});
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO dato (Dato, Valor) VALUES (?, ?)"_s, {clave, valor}));
        CargarDatos();
    }

    void Linea(const QString& codigo, double cantidad, double precio, double puntos)
    {
        // The row carries this computer's name along with the set number, because captured sets
        // are told apart by both. Amounts are derived from the arguments, for example 2 x 160 =
        // 320, while `puntos` is the total for the line and not per unit.
        ASSERT_TRUE(c.Ejecutar(
            u"INSERT INTO documentoaux (Codigo, Descripcion, Cantidad, Precio, Importe, Total, "
            "Puntos, FolioTabla, DocumentoTabla, ComputadoraTabla) "
            "VALUES (?, 'd', ?, ?, ?, ?, ?, 5, 'venta', ?)"_s,
            {codigo, cantidad, precio, cantidad * precio, cantidad * precio, puntos,
             modModulo::NombreEquipo()}));
    }

    /// The tender dialog accepted with `entregado` in cash, or cancelled.
    void Tender(std::optional<double> entregado)
    {
        // The lambda keeps its own copy of `entregado`, so it outlives this call and answers each
        // later request the same way. `tenders` rises even for a cancelled dialog, which lets a
        // test tell "asked and refused" from "not asked".
        ventana->PedirFormaPago = [this, entregado]() -> std::optional<DatosFormaPago> {
            ++tenders;
            if (!entregado) {
                modModulo::EstadoDialogo = 0;
                return std::nullopt;
            }
            DatosFormaPago datos;
            // On entry `EstadoDialogo` carries the mode and `ValorDialogo` the amount due. Both
            // are overwritten with the answer further down, so they have to be read before that.
            datos.modo = modModulo::EstadoDialogo;
            datos.importes[0] = *entregado;
            modModulo::ImportesPago = datos.importes;
            // Must come before `ValorDialogo` is replaced by the cash received. With 500 against
            // 320 the text becomes "180.00"; with 200 the difference is -120 and is shown as
            // "0.00".
            const double vuelto = *entregado - modModulo::ValorDialogo;
            modModulo::ParametroDialogo1 = QString::number(vuelto > 0 ? vuelto : 0, 'f', 2);
            modModulo::ValorDialogo = *entregado;
            modModulo::ValorDialogo2 = 0;
            modModulo::ValorDialogo3 = 0;
            modModulo::EstadoDialogo = 1;
            return datos;
        };
    }

    /// A second window's sale on set 5, to customer C1, cash (1) or credit (0).
    static void VentaDeC1(FrmVentasMostrador& caja, int formaDeVenta)
    {
        EstadoMostrador& estado = caja.Estado();
        estado.MaximoArticulos = 255;
        estado.FolioTabla() = u"5"_s;
        estado.ClientePredeterminado = u"000"_s;
        estado.venta.encabezado.CodigoEmpresa = u"C1"_s;
        estado.venta.encabezado.condicion = u"C30"_s;
        estado.FormaDeVenta = formaDeVenta;
    }

    /// A window of its own on a connection through `proxy`, on set 5 with C1's cash sale of
    /// 320.00 paid with 500.00 and nothing else stored; `vuelto` is the change it shows.
    struct Cortada
    {
        // Declaration order matters for destruction, which runs backwards: the window goes before
        // the connection it uses, and the connection before the proxy that carries it.
        ProxyQueCorta proxy;
        Conexion conexion;
        std::unique_ptr<VentanaQueImprime> caja;
        std::optional<QString> vuelto;
    };
    std::unique_ptr<Cortada> AbrirCortada()
    {
        // Clears what an earlier case in the same test stored and puts the stock back to 10, so
        // each case can expect absolute counts. The service line goes too, which is why these
        // tests expect a single row in `documentodescripcion`.
        Sembrar(c,
                {u"DELETE FROM documentoventa"_s, u"DELETE FROM cobro"_s,
                 u"DELETE FROM documentoaux"_s, u"DELETE FROM documentodescripcion"_s,
                 u"UPDATE producto SET Existencias_producto=10"_s});
        Linea(u"00153"_s, 2, 160, 6);
        auto cortada = std::make_unique<Cortada>();
        // The window's traffic goes through the proxy's port, while `c` does not. Counts taken
        // through `c` therefore show what the server really holds, whatever the window believes.
        if (!cortada->conexion.Abrir(
                CadenaHacia(cortada->proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre()))) {
            // A non-fatal failure is recorded and null returned because a fatal gtest assertion
            // cannot be used in a function that returns a value. Callers must check the pointer
            // before using it.
            ADD_FAILURE() << cortada->conexion.UltimoError().Mensaje.toStdString();
            return nullptr;
        }
        modModulo::DocumentosAbiertos = 2;
        cortada->caja = std::make_unique<VentanaQueImprime>(cortada->conexion);
        cortada->caja->Activar();
        modModulo::DocumentosAbiertos = 0;
        // The window's control number is taken before, in a unit of work of its own.
        cortada->caja->NumeroDeFolio();
        VentaDeC1(*cortada->caja, 1);
        // Stores the address of a member, which stays valid because the `Cortada` lives on the
        // heap: returning the `unique_ptr` moves the pointer and not the object.
        cortada->caja->MostrarCambio = [vuelto = &cortada->vuelto] {
            *vuelto = modModulo::ParametroDialogo1;
        };
        ventana->PedirFormaPago = nullptr;
        // Installs the 500.00 answer on `ventana`, not on the cut window. The tests copy it from
        // there and wrap it, so that the proxy is armed just before the answer is given.
        Tender(500);
        return cortada;
    }

    std::vector<std::string> Filas(const QString& sql) { return ::Filas(c, sql); }
    int Contar(const QString& sql) { return c.ValorEscalar(sql).toInt(); }

    // Members are built in this order and destroyed in reverse: `c` refers to the connection
    // inside `bd`, the session needs `bd`, and the window, declared after them, is gone before any
    // of the three.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, Cajero()};
    std::unique_ptr<FrmVentasMostrador> ventana;
    int tenders = 0;
    int nuevas = 0;
    std::optional<QString> cambio;
};

} // namespace

TEST_F(FrmVentasMostradorGuardarTest, VentaDeContadoPagadaConDeMas)
{
    Tender(500);
    ventana->TxtObservaciones->setPlainText(u"con 'comillas'"_s);
    ventana->Guardar();
    EXPECT_EQ(tenders, 1);
    // The customer hands over 500 but the note is credited with 320, its total, leaving a balance
    // of 0. The quotes in the remarks also have to come back exactly as typed.
    EXPECT_EQ(Filas(u"SELECT Nombre_Documento, Estado_Documento, Abonado_Documento, "
                    "Saldo_Documento, Tipo_Cambio, Total_Documento, Puntos_Documento, "
                    "No_Cliente, Observaciones_Documento FROM documentoventa"_s),
              std::vector<std::string>{"venta |  | 320 | 0 | 1 | 320 | 6 | C1 | con 'comillas'"});
    const QString control =
        c.ValorEscalar(u"SELECT Control_Documento FROM documentoventa"_s).toString();
    // The collection keeps both figures, 320 applied and 500 received in cash, and points to the
    // note through its control number. The 3 is the station's till set in `SetUp`.
    EXPECT_EQ(Filas(u"SELECT Cantidad_cobro, Efectivo_cobro, Nota_cobro, Caja_cobro "
                    "FROM cobro"_s),
              std::vector<std::string>{"320 | 500 | " + control.toStdString() + " | 3"});
    EXPECT_EQ(Filas(u"SELECT Codigo, Cantidad, Actualizados FROM documentodescripcion "
                    "ORDER BY Numero"_s),
              (std::vector<std::string>{"00153 | 2 | 2", "S | 1 | 1"}));
    // Only `Existencias_producto` moves, and a service not at all.
    EXPECT_EQ(Filas(u"SELECT Codigo_producto, Existencias_producto, Verificador_producto "
                    "FROM producto ORDER BY Codigo_producto"_s),
              (std::vector<std::string>{"00153 | 8 | 7", "S | 0 | 0"}));
    // A customer who owes nothing still gets the points and the date.
    EXPECT_EQ(Filas(u"SELECT Puntos, Ejercido, Ult_compra IS NOT NULL FROM cliente "
                    "WHERE Codigo_cliente='C1'"_s),
              std::vector<std::string>{"16 | 0 | 1"});
    EXPECT_EQ(cambio, u"180.00"_s);
    // A finished save leaves no captured lines behind and asks for one fresh sale. Rows left here
    // would look like an interrupted sale at a later opening.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux"_s), 0);
    EXPECT_EQ(nuevas, 1);
}

TEST_F(FrmVentasMostradorGuardarTest, PagoParcialYVentaACredito)
{
    // 200 against 320 leaves 320 - 200 = 120, and the same 120 has to appear as the customer's
    // used credit, which began at 0.
    Tender(200);
    ventana->Guardar();
    EXPECT_EQ(Filas(u"SELECT Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"200 | 120"});
    EXPECT_EQ(Filas(u"SELECT Cantidad_cobro FROM cobro"_s), std::vector<std::string>{"200"});
    EXPECT_EQ(Filas(u"SELECT Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s),
              std::vector<std::string>{"120"});

    // A credit sale: the whole total owed, no collection and no change.
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoventa"_s));
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM cobro"_s));
    // The first save consumed the captured lines, so the second sale needs its own under the same
    // set. Notes and collections were deleted above so that the queries below return just the
    // credit sale.
    Linea(u"00153"_s, 2, 160, 6);
    Linea(u"S"_s, 1, 0, 0);
    ventana->Estado().FormaDeVenta = 0;
    // Without this reset a value left by the first save could make the final check on `cambio`
    // fail, or hide what the credit sale did.
    cambio.reset();
    tenders = 0;
    ventana->Guardar();
    EXPECT_EQ(tenders, 0);
    EXPECT_EQ(Filas(u"SELECT Abonado_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"0 | 320"});
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_FALSE(cambio);
}

TEST_F(FrmVentasMostradorGuardarTest, SinDerechoDeCobroYClientePredeterminado)
{
    // `FormaDeVenta` is still 1, a cash sale, yet without this right the tender must not be asked
    // for and the full 320 stays owed.
    modModulo::UsuarioActual->Cobro.Crear = 0;
    ventana->Estado().venta.encabezado.CodigoEmpresa = u"000"_s;
    Tender(500);
    // Takes the whole row, so the later comparison catches a change in any column: the default
    // customer gets no points, purchase date or used credit, even though this note is left unpaid.
    const std::vector<std::string> antes =
        Filas(u"SELECT * FROM cliente WHERE Codigo_cliente='000'"_s);
    ventana->Guardar();
    EXPECT_EQ(tenders, 0);
    EXPECT_EQ(Filas(u"SELECT Saldo_Documento, No_Cliente FROM documentoventa"_s),
              std::vector<std::string>{"320 | 000"});
    EXPECT_EQ(Filas(u"SELECT * FROM cliente WHERE Codigo_cliente='000'"_s), antes);
    EXPECT_FALSE(cambio);
}

TEST_F(FrmVentasMostradorGuardarTest, AbandonosNoEscribenNada)
{
    // The tender dialog cancelled: nothing written, the entry box focused, no next sale.
    Tender(std::nullopt);
    ventana->Guardar();
    EXPECT_EQ(tenders, 1);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux"_s), 2);
    EXPECT_EQ(nuevas, 0);

    // Created after the abandoned save, so the script sees nothing but the question from
    // `Cancelar`. Answering No must keep both lines and open no other sale.
    DialogosGuionados dialogos{Respuesta::No};
    ventana->Cancelar();
    ASSERT_EQ(dialogos.Vistos().size(), 1u);
    EXPECT_EQ(dialogos.Vistos()[0].texto, u"¿Deseas cancelar este documento?"_s);
    EXPECT_EQ(dialogos.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux"_s), 2);
    EXPECT_EQ(nuevas, 0);
}

TEST_F(FrmVentasMostradorGuardarTest, UnFalloDentroNoDejaNada)
{
    Tender(500);
    // Makes the server itself reject the first line of the document, in the middle of the save.
    // Whatever was written before that point has to be rolled back, which is why note, collection,
    // stock, points and captured lines are each compared with their seeded state.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER falla BEFORE INSERT ON documentodescripcion "
                           "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='roto'"_s));
    DialogosGuionados dialogos;
    dialogos.PermitirMas();
    ventana->Guardar();
    ASSERT_FALSE(dialogos.Vistos().empty());
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 0);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 0);
    EXPECT_EQ(Filas(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='00153'"_s),
              std::vector<std::string>{"10"});
    EXPECT_EQ(Filas(u"SELECT Puntos FROM cliente WHERE Codigo_cliente='C1'"_s),
              std::vector<std::string>{"10"});
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux"_s), 2);
    EXPECT_FALSE(cambio);
    EXPECT_EQ(nuevas, 0);
}

TEST_F(FrmVentasMostradorGuardarTest, LaSerieCapturadaEsLaSalidaDeLaVenta)
{
    Tender(500);
    // Received by a purchase, sold now.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serie (Codigo, Serie_Lote, Folio_Entrada, "
                           "Documento_Entrada) VALUES ('00153', 'SN1', 'E1', 'compra')"_s));
    // Captured serial numbers wait in `serieaux` under the same set number as the lines. The save
    // has to move this one to the existing `serie` row as its exit, carrying the sale's folio, and
    // then empty the capture.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO serieaux (Codigo, Serie_Lote, FolioTabla) "
                           "VALUES ('00153', 'SN1', 5)"_s));
    ventana->Guardar();
    const std::string folio =
        c.ValorEscalar(u"SELECT Folio_Documento FROM documentoventa"_s).toString().toStdString();
    EXPECT_EQ(Filas(u"SELECT Serie_Lote, Folio_Salida, Documento_Salida FROM serie"_s),
              std::vector<std::string>{"SN1 | " + folio + " | venta"});
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM serieaux"_s), 0);
}

TEST_F(FrmVentasMostradorGuardarTest, SeImprimeSoloLaVentaGuardada)
{
    // Removes the two lines from `SetUp`, because `impresora` works on the same set 5 and would
    // otherwise sell them together with its own.
    ASSERT_TRUE(c.Ejecutar(u"DELETE FROM documentoaux"_s));
    modModulo::DocumentosAbiertos = 2;
    VentanaQueImprime impresora(c);
    impresora.Activar();
    modModulo::DocumentosAbiertos = 0;
    VentaDeC1(impresora, 0);
    impresora.MostrarCambio = [] {};

    // A failed save prints nothing.
    Linea(u"00153"_s, 2, 160, 6);
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER falla BEFORE INSERT ON documentodescripcion "
                           "FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='roto'"_s));
    {
        DialogosGuionados dialogos;
        dialogos.PermitirMas();
        impresora.GuardarImpr();
    }
    EXPECT_TRUE(impresora.impresas.empty());
    ASSERT_TRUE(c.Ejecutar(u"DROP TRIGGER falla"_s));

    // No new line is added here: this stores the one the failed attempt left in place, which shows
    // that the sale survived the error. A plain `Guardar` stores without printing.
    impresora.Guardar();
    EXPECT_TRUE(impresora.impresas.empty());
    Linea(u"00153"_s, 1, 160, 3);
    impresora.GuardarImpr();
    // Two notes exist by now, and the ticket must belong to the second, the one saved through
    // `GuardarImpr`. Comparing the whole list also rules out a second print.
    const QString ultima =
        c.ValorEscalar(u"SELECT MAX(No_Documento) FROM documentoventa"_s).toString();
    EXPECT_EQ(impresora.impresas, std::vector<QString>{ultima});
}

TEST_F(FrmVentasMostradorGuardarTest, DescuentoEnDineroYSaldosAbiertos)
{
    // An earlier open note: the used credit is the sum of both balances.
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO documentoventa (Nombre_Documento, Folio_Documento, "
                           "No_Cliente, Saldo_Documento, Estado_Documento) "
                           "VALUES ('venta', 'V0', 'C1', 50, '')"_s));
    ventana->Estado().TipoDeDescuento = u"Dinero"_s;
    // `Tender` cannot serve here because it sets redeemed points and discount to 0. This answer
    // fills the same globals by hand, with 4 points and a discount of 20.
    ventana->PedirFormaPago = []() -> std::optional<DatosFormaPago> {
        DatosFormaPago datos;
        datos.importes[0] = 300;
        modModulo::ImportesPago = datos.importes;
        modModulo::ParametroDialogo1 = u"0.00"_s;
        modModulo::ValorDialogo = 300;
        modModulo::ValorDialogo2 = 4; // points redeemed
        modModulo::ValorDialogo3 = 20;
        modModulo::EstadoDialogo = 1;
        return datos;
    };
    ventana->Guardar();
    EXPECT_EQ(Filas(u"SELECT Descuento_Dinero, Descuento_Documento, Abonado_Documento, "
                    "Saldo_Documento FROM documentoventa WHERE Folio_Documento<>'V0'"_s),
              std::vector<std::string>{"1 | 20 | 300 | 20"});
    // Points: 10 held + 6 earned - 4 redeemed = 12. Used credit: 50 from the earlier note + 20
    // from this one = 70, so it is recomputed from the open balances, not just left at this sale's
    // amount.
    EXPECT_EQ(Filas(u"SELECT Puntos, Ejercido FROM cliente WHERE Codigo_cliente='C1'"_s),
              std::vector<std::string>{"12 | 70"});
}

TEST_F(FrmVentasMostradorGuardarTest, UnaEdicionAbiertaDeLaGrillaSeCuenta)
{
    ventana->Estado().FormaDeVenta = 0;
    ventana->ActualizarDataArticulos();
    ventana->show();
    // The column is looked up by its heading so the test does not depend on the grid's column
    // order. The -1 survives when no heading matches, and the assertion after the loop stops the
    // test before an invalid index is used.
    int cantidad = -1;
    for (int i = 0; i < ventana->DataArticulos->columnCount(); ++i)
        if (ventana->DataArticulos->headerData(i, Qt::Horizontal).toString() == u"Cantidad"_s)
            cantidad = i;
    ASSERT_GE(cantidad, 0);
    const QModelIndex celda = ventana->DataArticulos->index(0, cantidad);
    ventana->Grilla->setFocus();
    ventana->Grilla->setCurrentIndex(celda);
    ventana->Grilla->edit(celda);
    auto* editor = ventana->Grilla->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Selecting the old quantity makes the typed 3 replace it instead of being added to its
    // digits. Neither Enter nor a change of focus follows, so the save itself has to take the
    // value out of the open editor.
    editor->selectAll();
    QTest::keyClicks(editor, u"3"_s);
    ventana->Guardar();
    // The typed quantity counts everywhere: 3 x 160 = 480 for the total, and 10 - 3 = 7 left in
    // stock. Had the edit been lost, these would be 320 and 8.
    EXPECT_EQ(Filas(u"SELECT Total_Documento, Saldo_Documento FROM documentoventa"_s),
              std::vector<std::string>{"480 | 480"});
    EXPECT_EQ(Filas(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='00153'"_s),
              std::vector<std::string>{"7"});
}

TEST_F(FrmVentasMostradorGuardarTest, UnaConexionPerdidaAlGuardarSeResuelveSinDuplicarNiPerder)
{
    // Where the connection goes: after the server committed (its answer lost), before it
    // heard COMMIT, or halfway through the writes.
    struct Caso
    {
        const char* nombre;
        QByteArray marca;
        int saltar; // packets holding it that pass first
        bool tragar;
        std::optional<bool> guardada; // nullopt: either, but whole
        QString texto;
    };
    // For COMMIT one packet is let through, the one that ends the folio's unit of work, and the
    // next belongs to the save. `Cortar` lets the server receive the packet and loses the answer;
    // `Tragar` keeps the packet from the server. The last case swallows the first collection
    // insert, accepts either outcome and checks no message text.
    const std::vector<Caso> casos{
        {"respuesta perdida", "COMMIT", 1, false, true,
         GuardarDocumento::TextoGuardadoSinRespuesta()},
        {"confirmacion perdida", "COMMIT", 1, true, false,
         GuardarDocumento::TextoNoGuardadoSinRespuesta()},
        {"a media escritura", "INSERT INTO cobro", 0, true, std::nullopt, QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::unique_ptr<Cortada> cortada = AbrirCortada();
        ASSERT_TRUE(cortada);
        ProxyQueCorta& proxy = cortada->proxy;
        VentanaQueImprime& caja = *cortada->caja;
        const std::optional<QString>& vuelto = cortada->vuelto;
        // Armed once the tender is answered; the folio is read in a unit of work of its own
        // before the save's.
        caja.PedirFormaPago = [&, pedir = ventana->PedirFormaPago] {
            if (caso.tragar)
                proxy.Tragar(caso.marca, caso.saltar);
            else
                proxy.Cortar(caso.marca, caso.saltar);
            return pedir();
        };
        nuevas = 0;
        {
            DialogosGuionados dialogos;
            dialogos.PermitirMas();
            caja.GuardarImpr();
            if (!caso.texto.isEmpty()) {
                ASSERT_FALSE(dialogos.Vistos().empty());
                // Looks at the last dialog because other messages may come before it, and the last
                // one is what tells the cashier how the save ended.
                EXPECT_EQ(dialogos.Vistos().back().texto, caso.texto);
            }
        }
        const int notas = Contar(u"SELECT COUNT(*) FROM documentoventa"_s);
        // More than one note would mean the save was repeated after it had already been stored.
        // The branches below then demand that the sale be either complete or entirely absent,
        // whichever way the case ended.
        ASSERT_LE(notas, 1);
        if (caso.guardada)
            EXPECT_EQ(notas, *caso.guardada ? 1 : 0);
        if (notas == 1) {
            // Whole, once, and the cashier goes on: printed, change shown, a fresh sale.
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
            EXPECT_EQ(Contar(u"SELECT Existencias_producto FROM producto "
                             "WHERE Codigo_producto='00153'"_s),
                      8);
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux"_s), 0);
            EXPECT_EQ(caja.impresas.size(), 1u);
        } else {
            // Nothing written, the sale kept for another try; nothing printed or shown.
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 0);
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentodescripcion"_s), 0);
            EXPECT_EQ(Contar(u"SELECT Existencias_producto FROM producto "
                             "WHERE Codigo_producto='00153'"_s),
                      10);
            EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 1);
            EXPECT_TRUE(caja.impresas.empty());
            EXPECT_FALSE(vuelto);
            EXPECT_EQ(nuevas, 0);
        }
    }
}

TEST_F(FrmVentasMostradorGuardarTest, TextoHostilEnLaVentaSeGuardaTalCualOSeRechazaEntero)
{
    // Quotes, a backslash and a statement's end, in the remarks and in a line: stored as typed.
    const QString hostil = u"O'Brien \"x\" \\ ; DROP TABLE cliente; -- ñ"_s;
    // The text is bound as a parameter, so it reaches `documentoaux` unchanged and the test
    // exercises the save's own copy from there to `documentodescripcion`.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE documentoaux SET Descripcion=? WHERE Codigo='S'"_s, {hostil}));
    Tender(500);
    ventana->TxtObservaciones->setPlainText(hostil);
    ventana->Guardar();
    EXPECT_EQ(c.ValorEscalar(u"SELECT Observaciones_Documento FROM documentoventa"_s).toString(),
              hostil);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Descripcion FROM documentodescripcion WHERE Codigo='S'"_s)
                  .toString(),
              hostil);
    // Both seeded customers are still there, so the DROP TABLE inside the text was stored as
    // characters and not run.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cliente"_s), 2);

    // An emoji the tables cannot hold: the cashier is told, nothing is written, the sale stays.
    Linea(u"00153"_s, 1, 160, 3);
    ventana->TxtObservaciones->setPlainText(u"gracias 🧾"_s);
    nuevas = 0;
    {
        DialogosGuionados dialogos;
        dialogos.PermitirMas();
        ventana->Guardar();
        ASSERT_FALSE(dialogos.Vistos().empty());
        EXPECT_TRUE(dialogos.Vistos().back().texto.contains(u"emojis"_s))
            << dialogos.Vistos().back().texto.toStdString();
    }
    // The 1 is the note from the first half of the test. The refused sale adds no note and no
    // collection, and its line stays under set 5 for another attempt.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 1);
    EXPECT_EQ(nuevas, 0);

    // 10 MB of remarks: the same, with the column's limit in the message.
    ventana->TxtObservaciones->setPlainText(QString(10 * 1024 * 1024, u'x'));
    {
        DialogosGuionados dialogos;
        dialogos.PermitirMas();
        ventana->Guardar();
        ASSERT_FALSE(dialogos.Vistos().empty());
        EXPECT_TRUE(dialogos.Vistos().back().texto.contains(u"admite a lo más 255"_s));
    }
    // Same state as after the emoji: the line refused then is the one tried here, and it is still
    // waiting after this second refusal.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 1);
    EXPECT_EQ(nuevas, 0);
}

TEST_F(FrmVentasMostradorGuardarTest, UnaSegundaPulsacionResuelveUnGuardadoSinRespuesta)
{
    // The commit's answer is lost and the server cannot be reached to look it up at once: the
    // window keeps the save, and its next Guardar looks it up before anything else.
    struct Caso
    {
        const char* nombre;
        bool confirmada; // the server committed; else it never heard COMMIT
    };
    const std::vector<Caso> casos{{"guardada", true}, {"no guardada", false}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const std::unique_ptr<Cortada> cortada = AbrirCortada();
        ASSERT_TRUE(cortada);
        VentanaQueImprime& caja = *cortada->caja;
        int pedidos = 0;
        caja.PedirFormaPago = [&, pedir = ventana->PedirFormaPago] {
            // Armed on the first request alone. The second press may ask for payment again, and
            // cutting the line once more would keep the save from being settled. `Rechazar` also
            // turns away new connections, so the window cannot reconnect to look the note up.
            if (++pedidos == 1) {
                if (caso.confirmada)
                    cortada->proxy.Cortar("COMMIT", 1);
                else
                    cortada->proxy.Tragar("COMMIT", 1);
                cortada->proxy.Rechazar(true);
            }
            return pedir();
        };
        nuevas = 0;
        {
            DialogosGuionados dialogos;
            dialogos.PermitirMas();
            caja.GuardarImpr();
            ASSERT_FALSE(dialogos.Vistos().empty());
            EXPECT_EQ(dialogos.Vistos().back().texto,
                      u"Se perdió la conexión al guardar y no se sabe si el documento quedó "
                      "guardado. Cuando vuelva la conexión, guárdalo otra vez: primero se "
                      "comprobará si ya quedó guardado."_s);
        }
        // The server may take a moment to roll back the transaction of a closed connection.
        for (int i = 0;
             i < 50 && !caso.confirmada && Contar(u"SELECT COUNT(*) FROM documentoventa"_s) != 0;
             ++i)
            QThread::msleep(20);
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), caso.confirmada ? 1 : 0);
        // With the outcome unknown the window must claim neither success nor failure: the sale is
        // marked as interrupted, and nothing is printed, shown as change or opened.
        EXPECT_TRUE(caja.Estado().venta.interrumpido);
        EXPECT_TRUE(caja.impresas.empty());
        EXPECT_FALSE(cortada->vuelto);
        EXPECT_EQ(nuevas, 0);

        // The server is back: the second press settles it, and saves it once when it was not.
        cortada->proxy.Rechazar(false);
        {
            // The Yes answers the question about printing the ticket, asked just when the note
            // turns out to be stored. In the other case no dialog may appear, and the payment is
            // asked for a second time because the sale is really saved now.
            DialogosGuionados dialogos{Respuesta::Si};
            dialogos.PermitirMas();
            caja.GuardarImpr();
            if (caso.confirmada) {
                const QString folio =
                    c.ValorEscalar(u"SELECT Folio_Documento FROM documentoventa"_s).toString();
                ASSERT_EQ(dialogos.Vistos().size(), 1u);
                EXPECT_EQ(dialogos.Vistos()[0].texto,
                          u"Se perdió la conexión al guardar, pero la venta sí quedó guardada "
                          "con el folio "_s
                              + folio + u" por $ 320.00. ¿Deseas imprimir el ticket?"_s);
                EXPECT_EQ(dialogos.Vistos()[0].botones, Botones::SiNo);
                EXPECT_EQ(pedidos, 1); // paid once, not asked again
            } else {
                EXPECT_TRUE(dialogos.Vistos().empty());
                EXPECT_EQ(pedidos, 2);
            }
        }
        // From here both cases must look the same: one note, one collection, one line, stock 10 -
        // 2 = 8, one ticket, 180.00 of change and one fresh sale. For the stored note this means
        // the second press finishes the steps the first could not.
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentodescripcion"_s), 1);
        EXPECT_EQ(
            Contar(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='00153'"_s),
            8);
        EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoaux WHERE FolioTabla=5"_s), 0);
        EXPECT_EQ(caja.impresas,
                  std::vector<QString>{
                      c.ValorEscalar(u"SELECT No_Documento FROM documentoventa"_s).toString()});
        EXPECT_EQ(cortada->vuelto, u"180.00"_s);
        EXPECT_FALSE(caja.Estado().venta.interrumpido);
        EXPECT_EQ(nuevas, 1);
    }
}

TEST_F(FrmVentasMostradorGuardarTest, LaVentaQueOtraVentanaYaGuardoNoSeGuardaVacia)
{
    // Two windows on set 5: both passed the checks, the first saves, then the second's save
    // runs. It stores nothing and takes no folio.
    modModulo::DocumentosAbiertos = 2;
    VentanaQueImprime otra(c);
    otra.Activar();
    modModulo::DocumentosAbiertos = 0;
    VentaDeC1(otra, 0);
    otra.MostrarCambio = [] {};
    // Validation passes while the lines are still there. Calling `GuardarVenta` directly later,
    // without validating again, reproduces a second window that was already past its checks when
    // the first one saved.
    ASSERT_TRUE(otra.ValidarVenta());
    Tender(500);
    ventana->Guardar();
    ASSERT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 1);
    const std::vector<std::string> guardada =
        Filas(u"SELECT Folio_Documento, Total_Documento FROM documentoventa"_s);
    // Remembers the counter of control numbers, so the check further down can prove that the
    // refused save did not use one up and leave a gap.
    const QString control =
        c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString();
    {
        DialogosGuionados dialogos;
        dialogos.PermitirMas();
        EXPECT_FALSE(otra.GuardarVenta(0));
        ASSERT_FALSE(dialogos.Vistos().empty());
        EXPECT_EQ(dialogos.Vistos().back().texto,
                  u"No hay Articulos en el documento: ya se guardó o se descartó desde otra "
                  "ventana. No se guardó nada."_s);
    }
    EXPECT_EQ(Filas(u"SELECT Folio_Documento, Total_Documento FROM documentoventa"_s), guardada);
    // These figures all belong to the first window's sale: its two lines, its one collection and
    // the two units taken from stock.
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentodescripcion"_s), 2);
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM cobro"_s), 1);
    EXPECT_EQ(Contar(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='00153'"_s),
              8);
    EXPECT_EQ(c.ValorEscalar(u"SELECT Valor FROM dato WHERE Dato='ControlDocumento'"_s).toString(),
              control);
    EXPECT_TRUE(otra.impresas.empty());

    // Its next sale takes the folio after the one saved.
    Linea(u"00153"_s, 1, 160, 3);
    otra.Guardar();
    EXPECT_EQ(Contar(u"SELECT COUNT(*) FROM documentoventa"_s), 2);
    // The cast makes MAX compare numbers, since as text '9' would rank above '10'. The saved row
    // reads "folio | total", so cutting at the first space leaves the folio: "7 | 320" gives 7,
    // and 8 is expected next.
    EXPECT_EQ(c.ValorEscalar(u"SELECT MAX(CAST(Folio_Documento AS UNSIGNED)) FROM documentoventa"_s)
                  .toLongLong(),
              std::stoll(guardada[0].substr(0, guardada[0].find(' '))) + 1);
}
