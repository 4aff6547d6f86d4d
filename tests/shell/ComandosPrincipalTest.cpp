#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "core/Dialogos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/clsPermisosUsuario.h"
#include "core/ejecutor/EjecutarConsulta.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/ComandosPrincipal.h"
#include "shell/FrmPrincipal.h"
#include "shell/MenusPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

const QString noNumerico = u"Este Campo debe ser numérico, por favor ingrese un valor de número"_s;

QString Rechazo(const QString& columna)
{
    // The column name stands between pairs of single quotes, so VentaCrear ends the message as
    // ''VentaCrear''. The comparison is exact, line break included.
    return u"Este usuario no tiene permiso para realizar esta acción.\r\nDebe tener activo el "
           "permiso: ''"_s
        + columna + u"''"_s;
}

// A numeric field that refuses a typed text when it loses the focus, as the catalogues' do.
class CampoNumerico : public QLineEdit
{
protected:
    void focusOutEvent(QFocusEvent* evento) override
    {
        QLineEdit::focusOutEvent(evento);
        bool numero = false;
        text().toDouble(&numero);
        if (text().isEmpty() || numero)
            return;
        MsgBox(noNumerico, Botones::Aceptar, Icono::Informacion, u"Aviso"_s);
        clear();
        modModulo::OmitirComando = true;
    }
};

// A child window carrying out a chosen set of commands; it counts each one it ran.
class HijaComandos : public QWidget, public ComandosVentana
{
public:
    // `falla` names a command whose handler throws instead of counting. Left empty it equals no
    // command, so every handler counts.
    explicit HijaComandos(const std::vector<Comando>& comandos,
                          std::optional<Comando> falla = std::nullopt)
    {
        auto* capa = new QVBoxLayout(this);
        for (int i = 0; i < 2; ++i) {
            Dato[i] = new CampoNumerico;
            capa->addWidget(Dato[i]);
        }
        for (const Comando comando : comandos)
            DefinirComando(comando, [this, comando, falla] {
                // The throw comes before the increment, so a failed command leaves its count at 0.
                if (comando == falla)
                    throw std::runtime_error("falla");
                ++veces[comando];
            });
    }

    // Lets the main window reach a data field by index, as it does before saving and printing. An
    // index other than 0 or 1 gives nullptr.
    QWidget* ControlDato(int indice) const override
    {
        return indice >= 0 && indice < 2 ? Dato[indice] : nullptr;
    }

    std::array<CampoNumerico*, 2> Dato{};
    std::map<Comando, int> veces;
};

// What a stand-in window saw when it was opened.
struct Apertura
{
    // The values are copied at opening time because the globals behind them change with the next
    // click.
    QString ventana;
    int estado = 0;
    QString p1, p2, p3;
};

class ComandosPrincipalTest : public ::testing::Test
{
protected:
    // Registers a stand-in under `nombre` that records its opening and runs `ademas`.
    void Registrar(const QString& nombre, std::function<void()> ademas = {})
    {
        // Name and extra action are captured by value since the opener runs long after this call
        // returns. It also holds `this`, so it must not be run once the fixture is gone.
        RegistroVentanas::Registrar(nombre, [this, nombre, ademas] {
            aperturas.push_back({nombre, modModulo::EstadoDialogo, modModulo::ParametroDialogo1,
                                 modModulo::ParametroDialogo2, modModulo::ParametroDialogo3});
            if (ademas)
                ademas();
        });
    }

    // A stand-in shared child: each opening adds a new child window, as a careless opener would.
    void RegistrarHija(const QString& nombre, const std::vector<Comando>& comandos = {})
    {
        // Because each opening adds another child, a second opening of a shared window would show
        // both in `aperturas` and in Hijas(). `ultima` keeps the newest child for the test.
        Registrar(nombre, [this, comandos] {
            auto* hija = new HijaComandos(comandos);
            ultima = hija;
            principal->AgregarHija(hija);
        });
    }

    void Mostrar()
    {
        principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
        ASSERT_TRUE(ActivarVentana(*principal));
    }

    void Teclear(const char* teclas)
    {
        const QKeyCombination tecla = QKeySequence(QString::fromUtf8(teclas))[0];
        QWidget* destino =
            QApplication::focusWidget() ? QApplication::focusWidget() : principal.get();
        QTest::keyClick(destino, tecla.key(), tecla.keyboardModifiers());
    }

    HijaComandos* AgregarHija(const std::vector<Comando>& comandos,
                              std::optional<Comando> falla = std::nullopt)
    {
        // The new child becomes the active one, so keys sent right after this call are meant for
        // it.
        auto* hija = new HijaComandos(comandos, falla);
        principal->AgregarHija(hija);
        return hija;
    }

    void TearDown() override
    {
        // Children that were closed or dropped may still wait for deletion, so the deferred
        // deletions are delivered here, before the fixture's own members go away.
        principal.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<Apertura> aperturas;
    std::unique_ptr<FrmPrincipal> principal;
    HijaComandos* ultima = nullptr;
};

// Every row of the menus: its permission column, and what it opens with which state.
class TablaDeMenusTest : public ComandosPrincipalTest
{
protected:
    void SetUp() override
    {
        // The supervisor must exist as a row before DerechosDelJefe can update its rights.
        ASSERT_TRUE(EjecutarConsulta(u"INSERT INTO usuario (Usuario, Nombre) VALUES ('jefe', "
                                     "'Jefe')"_s));
    }

    // The supervisor "jefe" holds exactly the rights `con` says of `columna` and the rest.
    void DerechosDelJefe(const QString& columna, bool con)
    {
        QString asignaciones;
        // The test (c == columna) == con gives 1 to the named column and 0 to the rest when `con`
        // is true, and the reverse when it is false. For VentaCrear with false, VentaCrear becomes
        // 0 and the other columns 1, so a refusal can come from that column alone.
        for (const QString& c : clsPermisosUsuario::ColumnasPermisos())
            asignaciones += (asignaciones.isEmpty() ? u""_s : u", "_s) + u'`' + c + u"`="_s
                + ((c == columna) == con ? u"1"_s : u"0"_s);
        ASSERT_TRUE(
            EjecutarConsulta(u"UPDATE usuario SET "_s + asignaciones + u" WHERE Usuario='jefe'"_s));
    }

    // The session is built on the database, so `bd` must stay declared before it.
    BaseDePrueba bd{VersionActual};
    SesionDePrueba sesion{bd};
};

// A row with a permission is clicked twice, once with the right missing and once with only that
// right held. Together the two prove that the item asks for this column and no other.
TEST_F(TablaDeMenusTest, CadaElementoPideSuPermisoYAbreConSuModoYParametros)
{
    // A parameter that still shows this marker in the opened window would have leaked from an
    // earlier action.
    const QString fijo = u"(antes)"_s; // what the parameters held before the click
    // Both "" and "=" in the parameter columns expect an empty value in the window. A state of -1
    // expects the 7 seeded before the click.
    const struct
    {
        const char* elemento;
        const char* permiso; // "" none
        const char* ventana;
        int estado; // -1: left as before (7)
        const char* p1;
        const char* p2;
        const char* p3;
    } casos[] = {
        {"MnuVentasMostrador", "VentaCrear", "FrmVentasMostrador", -1, "", "", ""},
        {"mnuCotizaciones", "CotizacionCrear", "FrmDocumentos", -1, "cotizacion", "", ""},
        {"MnuPedidoVenta", "PedidoCrear", "FrmDocumentos", -1, "pedido", "", ""},
        {"MnuVenta", "VentaCrear", "FrmDocumentos", -1, "venta", "", ""},
        {"MnuFacturar", "FacturaCrear", "FrmDocumentos", -1, "factura", "", ""},
        {"MnuSalidaAlmacen", "SalidaCrear", "FrmDocumentos", -1, "salida", "", ""},
        {"MnuRecibirDevolucion", "DevolucionCrear", "FrmDocumentos", -1, "devolucion", "", ""},
        {"MnuNotaCredito", "NotaCreditoCrear", "FrmDocumentos", -1, "credito", "", ""},
        {"MnuRequisicion", "RequisicionCrear", "FrmDocumentos", -1, "requisicion", "", ""},
        {"MnuConfirmarEntregas", "EntregaCrear", "FrmDocumentos", -1, "fechaentrega", "", ""},
        {"MnuEntrada", "EntradaCrear", "FrmDocumentos", -1, "entrada", "", ""},
        {"MnuCompra", "CompraCrear", "FrmDocumentos", -1, "compra", "", ""},
        {"MnuEnviarDevolucion", "RechazoCrear", "FrmDocumentos", -1, "rechazo", "", ""},
        {"MnuSaldoFavor", "SaldoaFavorCrear", "FrmDocumentos", -1, "saldofavor", "", ""},
        {"mnuCobros", "CobroConsultar", "FrmFinanzas", 12, "venta", "=", ""},
        {"mnuPagos", "PagoConsultar", "FrmFinanzas", 12, "compra", "=", ""},
        {"MnuGastos", "PagoCrear", "FrmPagos", -1, "", "", ""},
        {"mnuCortedeCaja", "CorteCajaCrear", "FrmCorteCaja", 12, "", "", ""},
        {"MnuCerrarSesion", "", "FrmUsuario", 12, "", "", ""},
        {"MnuProductos", "ProductoConsultar", "FrmProductos", -1, "", "", ""},
        {"MnuModificarExistencias", "ProductoModificar", "FrmModificarExistencias", 12, "", "", ""},
        {"MnuAdministrarGrupos", "GrupoConsultar", "FrmAgruparArticulos", 12, "", "", ""},
        {"MnuClientes", "ClienteConsultar", "FrmClientes", -1, "", "", ""},
        {"MnuVendedores", "", "FrmVendedores", 12, "", "", ""},
        {"MnuProveedores", "ProveedorConsultar", "FrmProveedores", -1, "", "", ""},
        {"MnuCondicionesdepago", "CondicionConsultar", "FrmCondPago", 12, "", "", ""},
        {"MnuRutas", "", "FrmRutas", 12, "", "", ""},
        {"MnuConsultas11", "CotizacionConsultar", "FrmBuscaDocumento", 45, "cotizacion",
         "cotizacion", ""},
        {"MnuConsultas12", "PedidoConsultar", "FrmBuscaDocumento", 45, "pedido", "pedido", ""},
        {"MnuConsultas13", "VentaConsultar", "FrmBuscaDocumento", 45, "venta", "venta", ""},
        {"MnuConsultas14", "FacturaConsultar", "FrmBuscaDocumento", 45, "factura", "factura", ""},
        {"MnuConsultas15", "SalidaConsultar", "FrmBuscaDocumento", 45, "salida", "salida", ""},
        {"MnuConsultas16", "DevolucionConsultar", "FrmBuscaDocumento", 45, "devolucion",
         "devolucion", ""},
        {"MnuConsultas17", "NotaCreditoConsultar", "FrmBuscaDocumento", 45, "credito", "credito",
         ""},
        {"MnuConsultas21", "RequisicionConsultar", "FrmBuscaDocumento", 45, "requisicion",
         "requisicion", ""},
        {"MnuConsultas22", "EntregaConsultar", "FrmBuscaDocumento", 45, "fechaentrega",
         "fechaentrega", ""},
        {"MnuConsultas23", "EntradaConsultar", "FrmBuscaDocumento", 45, "entrada", "entrada", ""},
        {"MnuConsultas24", "CompraConsultar", "FrmBuscaDocumento", 45, "compra", "compra", ""},
        {"MnuConsultas25", "RechazoConsultar", "FrmBuscaDocumento", 45, "rechazo", "rechazo", ""},
        {"MnuConsultas26", "SaldoaFavorConsultar", "FrmBuscaDocumento", 45, "saldofavor",
         "saldofavor", ""},
        {"MnuConsultas32", "CobroConsultar", "FrmFinanzas", 12, "venta", "consulta", ""},
        {"MnuConsultas33", "PagoConsultar", "FrmFinanzas", 12, "compra", "consulta", ""},
        {"MnuConsultas34", "CorteCajaConsultar", "FrmBuscaCorteCaja", -1, "", "", ""},
        {"MnuConsultas4", "", "FrmSeries", -1, "", "=", ""},
        {"MnuConsultas5", "", "FrmPedimentos", -1, "", "", "="},
        {"MnuEntradas", "EntradaCrear", "FrmDocumentos", -1, "entrada", "", ""},
        {"MnuSalidas", "SalidaCrear", "FrmDocumentos", -1, "salida", "", ""},
        {"MnuAjustes", "", "FrmInventario", -1, "", "", ""},
        {"MnuAgregarAlmacen", "", "AgregarAlmacen", -1, "", "", ""},
        {"MnuEliminarAlmacen", "", "EliminarAlmacen", -1, "", "", ""},
        {"MnuImprCodBar", "", "FrmCodBarra", -1, "", "", ""},
        {"MnuTeclado", "", "FrmTeclado", -1, "", "", ""},
        {"MnuWebService", "", "FrmWebService", -1, "", "", ""},
        {"MnuFormaImpresion", "", "FrmFormatoImpresion", -1, "", "", ""},
        {"MnuOpcPrograma", "Configuraciones", "FrmOpciones", -1, "", "", ""},
        {"MnuEditorDeTablas", "ModificarTablas", "FrmTablas", -1, "", "", ""},
        {"MnuInstruccion", "ModificarTablas", "FrmInstruccion", 12, "", "", ""},
        {"MnuCorregirImpresora", "", "FrmActualizarImpresora", -1, "", "", ""},
        {"MnuActualizarDns", "", "FrmActualizarDns", -1, "", "", ""},
        {"MnuConfigurarBascula", "", "FrmActualizarBascula", -1, "", "", ""},
        {"MnuActualizardolar", "ProductoModificar", "FrmActualizarDolar", -1, "", "", ""},
        {"MnuRespaldarDatos", "", "RespaldarDatos", -1, "", "", ""},
        {"MnuEnviarVentas", "Configuraciones", "EnviarVentas", -1, "", "", ""},
        {"ActualizarTiendaEnLinea", "", "FrmTablas", -1, "ExportarExcel", "", ""},
        {"MnuMensajeria", "", "FrmConversar", -1, "", "", ""},
        {"MnuEjecutarReporte", "Reportes", "FrmReportesEjecucion", -1, "", "", ""},
    };
    // The supervisor "jefe" authorises; the gate then reads his rights.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [this] {
        // Recorded before the answer is written, so `aperturas` shows the state in which the
        // window was asked for.
        aperturas.push_back({u"FrmUsuario"_s, modModulo::EstadoDialogo,
                             modModulo::ParametroDialogo1, modModulo::ParametroDialogo2,
                             modModulo::ParametroDialogo3});
        // State 0 is the request for authorisation; it is answered with 1 and the supervisor's
        // name. MnuCerrarSesion opens the same window with 12, which must pass through unanswered.
        if (modModulo::EstadoDialogo == 0) {
            modModulo::EstadoDialogo = 1;
            modModulo::ParametroDialogo1 = u"jefe"_s;
        }
    });
    for (const auto& caso : casos)
        if (QString::fromUtf8(caso.ventana) != u"FrmUsuario"_s)
            Registrar(QString::fromUtf8(caso.ventana));
    Registrar(u"FrmBuscaDocumento"_s);
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());

    const auto pulsar = [&](const char* elemento) {
        // No row expects 7 as a state of its own, so a window that sees 7 shows that its item left
        // the state alone.
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1 = modModulo::ParametroDialogo2 = modModulo::ParametroDialogo3 =
            fijo;
        aperturas.clear();
        QAction* accion = principal->Menu(QString::fromUtf8(elemento));
        ASSERT_NE(accion, nullptr);
        ASSERT_TRUE(accion->isEnabled());
        accion->trigger();
    };
    // What an item does not pass, its window does not get from the last one.
    const auto esperado = [](const char* valor) {
        const QString texto = QString::fromUtf8(valor);
        return texto == u"="_s ? QString() : texto;
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.elemento);
        const QString permiso = QString::fromUtf8(caso.permiso);
        const QString ventana = QString::fromUtf8(caso.ventana);
        // Read before both clicks: the refused one must leave the count as it is, and only the
        // granted one may raise it.
        const quint16 abiertos = modModulo::DocumentosAbiertos;
        if (!permiso.isEmpty()) {
            // Refused: the supervisor lacks just this right.
            DerechosDelJefe(permiso, false);
            {
                // One answer is scripted because the refusal shows exactly one message box.
                DialogosGuionados guion{Respuesta::Aceptar};
                pulsar(caso.elemento);
                ASSERT_EQ(guion.Vistos().size(), 1u);
                EXPECT_EQ(guion.Vistos()[0].texto, Rechazo(permiso));
            }
            // The single opening is the supervisor's window, so the item's own window never opened
            // after the refusal.
            ASSERT_EQ(aperturas.size(), 1u);
            EXPECT_EQ(aperturas[0].ventana, u"FrmUsuario"_s);
            EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos);
            // Granted by a supervisor holding only this right.
            DerechosDelJefe(permiso, true);
        }
        {
            DialogosGuionados guion;
            pulsar(caso.elemento);
            EXPECT_TRUE(guion.Vistos().empty());
        }
        // Index of the item's own window among the openings. MnuClientes asks for a right, so
        // FrmUsuario is entry 0 and FrmClientes entry 1; MnuRutas asks for none, so FrmRutas is
        // entry 0.
        const size_t primera = permiso.isEmpty() ? 0 : 1;
        ASSERT_EQ(aperturas.size(), primera + 1);
        if (primera == 1) {
            EXPECT_EQ(aperturas[0].ventana, u"FrmUsuario"_s);
        }
        const Apertura& vista = aperturas[primera];
        EXPECT_EQ(vista.ventana, ventana);
        // For a row with a permission, FrmUsuario has meanwhile set the state to 1. Seeing 7 here
        // means that the state was put back after the authorisation.
        EXPECT_EQ(vista.estado, caso.estado == -1 ? 7 : caso.estado);
        EXPECT_EQ(vista.p1, esperado(caso.p1));
        EXPECT_EQ(vista.p2, esperado(caso.p2));
        EXPECT_EQ(vista.p3, esperado(caso.p3));
        // Only the document window and the counter sale window raise the count of open documents;
        // the other windows must leave it unchanged.
        const bool cuenta = ventana == u"FrmDocumentos"_s || ventana == u"FrmVentasMostrador"_s;
        EXPECT_EQ(modModulo::DocumentosAbiertos, abiertos + (cuenta ? 1 : 0));
    }
}

TEST_F(TablaDeMenusTest, ElSupervisorNoCambiaElModoDelTablero)
{
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] {
        modModulo::EstadoDialogo = 1;
        modModulo::ParametroDialogo1 = u"jefe"_s;
    });
    Registrar(u"FrmModificarExistencias"_s);
    DerechosDelJefe(u"ProductoModificar"_s, true);
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    // As the dashboard's "Modificar Inventario" runs the item.
    principal->Comandos().EjecutarElemento(u"MnuModificarExistencias"_s, ModoTablero);
    ASSERT_EQ(aperturas.size(), 1u);
    // The dashboard's mode must arrive as 100, neither the 12 that the plain menu item passes nor
    // the 1 left behind by the supervisor's window.
    EXPECT_EQ(aperturas[0].estado, 100);
    EXPECT_EQ(aperturas[0].p1, QString()); // the product search, not a product named "jefe"
}

TEST_F(ComandosPrincipalTest, CadaVentaEsUnaVentanaNuevaYUnCatalogoSeTraeAlFrente)
{
    // The rights are set straight on the current user, so no supervisor is asked and the fixture
    // needs no database.
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Venta.Crear = 1;
    modModulo::UsuarioActual->Cliente.Consultar = 1;
    Registrar(u"FrmDocumentos"_s);
    RegistrarHija(u"FrmClientes"_s);
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    for (int i = 0; i < 3; ++i)
        Teclear("F6");
    ASSERT_EQ(aperturas.size(), 3u);
    for (const Apertura& vista : aperturas)
        EXPECT_EQ(vista.p1, u"venta"_s);
    EXPECT_EQ(modModulo::DocumentosAbiertos, 3);

    aperturas.clear();
    Teclear("Ctrl+J");
    HijaComandos* clientes = ultima;
    ASSERT_NE(clientes, nullptr);
    // A second child covers the catalogue, so the click below has something to bring it in front
    // of.
    AgregarHija({});
    EXPECT_NE(principal->HijaActiva(), clientes);
    principal->Boton(14)->trigger(); // "Clientes", as the menu item
    // Still one opening and two children: the button activated the catalogue already loaded and
    // did not call its opener again.
    EXPECT_EQ(aperturas.size(), 1u);
    EXPECT_EQ(principal->HijaActiva(), clientes);
    EXPECT_EQ(principal->Hijas().size(), 2);
    // Once closed, the next click loads it again.
    Teclear("Ctrl+S");
    // The catalogue was active, so Ctrl+S closed it. These two steps finish the close and delete
    // the widget; `clientes` must not be used from here on.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal->Hijas().size(), 1);
    principal->Menu(u"MnuClientes"_s)->trigger();
    EXPECT_EQ(aperturas.size(), 2u);
}

TEST_F(ComandosPrincipalTest, UnCampoRechazadoOmiteElSiguienteComando)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    // No child: the flag waits.
    modModulo::OmitirComando = true;
    // The flag is consumed only when there is a child to receive the command. It is cleared by
    // hand afterwards, or it would swallow the first command of the next part.
    Teclear("Ctrl+G");
    EXPECT_TRUE(modModulo::OmitirComando);
    modModulo::OmitirComando = false;

    HijaComandos* hija = AgregarHija({Comando::Guardar, Comando::GuardarImpr, Comando::Nuevo});
    // Two answers, one for each refusal below: the first when the focus is moved by hand, the
    // second when Ctrl+P moves it.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar};
    hija->Dato[1]->setFocus();
    QTest::keyClicks(hija->Dato[1], u"abc"_s);
    hija->Dato[0]->setFocus(); // leaving the field: it refuses
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, noNumerico);
    EXPECT_TRUE(modModulo::OmitirComando);
    // This first press is dropped and clears the flag; the second one runs Guardar, so a refused
    // field costs a single command.
    Teclear("Ctrl+G");
    EXPECT_EQ(hija->veces[Comando::Guardar], 0);
    EXPECT_FALSE(modModulo::OmitirComando);
    Teclear("Ctrl+G");
    EXPECT_EQ(hija->veces[Comando::Guardar], 1);

    // Save and print from inside a refused field: the move to Dato(1) refuses it first.
    QTest::keyClicks(hija->Dato[0], u"abc"_s);
    // The focus must be in Dato[0] with the bad text still in it, because the refusal has to come
    // from the command's own move of the focus.
    ASSERT_EQ(QApplication::focusWidget(), hija->Dato[0]);
    // The command first moves the focus to the second field, which makes Dato[0] refuse "abc" and
    // set the flag. GuardarImpr is then skipped and the flag cleared.
    Teclear("Ctrl+P");
    EXPECT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(hija->veces[Comando::GuardarImpr], 0);
    EXPECT_EQ(hija->veces[Comando::Guardar], 1);
    EXPECT_FALSE(modModulo::OmitirComando);
    // The refusal emptied the field, so the same move now passes and the command runs.
    Teclear("Ctrl+P");
    EXPECT_EQ(hija->veces[Comando::GuardarImpr], 1);
}

TEST_F(ComandosPrincipalTest, LasTeclasDelMenuGananAlCampoConElFoco)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    auto* hija = new HijaComandos({Comando::Registro, Comando::Eliminar});
    // Every kind of text control keeps some of these keys for itself.
    auto* combo = new QComboBox;
    combo->setEditable(true);
    auto* notas = new QPlainTextEdit;
    hija->layout()->addWidget(combo);
    hija->layout()->addWidget(notas);
    principal->AgregarHija(hija);
    // Reads the text by kind of control. What is neither the combo nor the notes is one of the
    // child's CampoNumerico fields, so the cast holds.
    const auto texto = [&](QWidget* control) {
        if (control == combo)
            return combo->currentText();
        if (control == notas)
            return notas->toPlainText();
        return static_cast<QLineEdit*>(control)->text();
    };
    const struct
    {
        const char* caso;
        QWidget* control;
        const char* tecla;
        Comando comando;
    } casos[] = {
        {"campo, registro", hija->Dato[0], "Ctrl+A", Comando::Registro},
        {"combo, registro", combo, "Ctrl+A", Comando::Registro},
        {"texto, registro", notas, "Ctrl+A", Comando::Registro},
        // Shift+Del cuts and Ctrl+Ins copies in a text control.
        {"campo, eliminar", hija->Dato[1], "Shift+Del", Comando::Eliminar},
    };
    // The child's counts add up over the cases, so running totals are compared rather than 1 each
    // time.
    int registros = 0;
    int eliminados = 0;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        caso.control->setFocus();
        // Typed into the focus widget and not into `control`, since an editable combo edits
        // through an inner line edit. The digits keep the numeric fields from refusing when the
        // focus leaves, and each control is used in one case, so its text is exactly "123".
        QTest::keyClicks(QApplication::focusWidget(), u"123"_s);
        ASSERT_EQ(texto(caso.control), u"123"_s);
        if (auto* campo = qobject_cast<QLineEdit*>(caso.control))
            campo->selectAll();
        Teclear(caso.tecla);
        (caso.comando == Comando::Registro ? registros : eliminados) += 1;
        EXPECT_EQ(hija->veces[Comando::Registro], registros);
        EXPECT_EQ(hija->veces[Comando::Eliminar], eliminados);
        // The text was selected in the line edits, so Shift+Del reaching the field would have cut
        // it. Unchanged text proves that the menu took the key.
        EXPECT_EQ(texto(caso.control), u"123"_s);
    }
    EXPECT_TRUE(guion.Vistos().empty());

    // A greyed item leaves its key to the control.
    principal->HabilitarComando(Comando::Eliminar, false);
    hija->Dato[1]->setFocus();
    hija->Dato[1]->selectAll();
    // With the item disabled the same key now cuts the selected "123" and the count stays put.
    Teclear("Shift+Del");
    EXPECT_EQ(hija->veces[Comando::Eliminar], eliminados);
    EXPECT_EQ(hija->Dato[1]->text(), QString());
}

TEST_F(ComandosPrincipalTest, UnComandoQueFaltaOFallaNoMuestraNada)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    // Guardar is defined but throws, while Nuevo is not defined at all. Both must end without a
    // message.
    HijaComandos* mostrador = AgregarHija({Comando::Guardar, Comando::Cancelar}, Comando::Guardar);
    Teclear("Ctrl+N");
    Teclear("Ctrl+G"); // raises inside the child
    Teclear("Ctrl+D");
    principal->Boton(6)->trigger(); // "Cancelar"
    principal->Boton(2)->trigger(); // "Modificar": nothing
    EXPECT_EQ(mostrador->veces[Comando::Nuevo], 0);
    EXPECT_EQ(mostrador->veces[Comando::Guardar], 0);
    // One from Ctrl+D and one from the button: the failure before them did not stop later
    // commands.
    EXPECT_EQ(mostrador->veces[Comando::Cancelar], 2);
    EXPECT_TRUE(guion.Vistos().empty());

    // The hidden menu "Edicion" sends its two commands to the child.
    HijaComandos* tablas = AgregarHija({Comando::Copiado, Comando::Pegado});
    ASSERT_NE(principal->MenuEdicion(), nullptr);
    // The items are triggered directly because their menu is hidden. One count for each shows that
    // they send different commands.
    for (QAction* accion : principal->MenuEdicion()->actions())
        accion->trigger();
    EXPECT_EQ(tablas->veces[Comando::Copiado], 1);
    EXPECT_EQ(tablas->veces[Comando::Pegado], 1);
    EXPECT_FALSE(principal->Menu(u"MnuEdicion"_s)->isVisible());
}

TEST_F(ComandosPrincipalTest, EtiquetasSinHijaQueLasImprimaAbrenLaVentanaCompartida)
{
    // The label window defines no ImprimirEtiquetas itself, so Ctrl+F5 cannot be answered by it as
    // the active child.
    RegistrarHija(u"FrmCodBarra"_s, {Comando::GuardarImpr, Comando::Cancelar});
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    Teclear("Ctrl+F5");
    ASSERT_EQ(aperturas.size(), 1u);
    HijaComandos* etiquetas = ultima;
    EXPECT_EQ(principal->HijaActiva(), etiquetas);

    // `propia` says whether the child prints the labels itself. A handler that throws counts as
    // not having done so, and the shared window comes forward just as when there is no handler.
    const struct
    {
        const char* nombre;
        std::vector<Comando> comandos;
        std::optional<Comando> falla;
        bool propia;
    } casos[] = {
        {"catálogo de clientes", {Comando::Nuevo}, std::nullopt, false},
        {"falla en la hija", {Comando::ImprimirEtiquetas}, Comando::ImprimirEtiquetas, false},
        {"documento", {Comando::ImprimirEtiquetas}, std::nullopt, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The new child takes the front from the label window, so finding `etiquetas` active
        // afterwards means the key brought it back.
        HijaComandos* hija = AgregarHija(caso.comandos, caso.falla);
        Teclear("Ctrl+F5");
        EXPECT_EQ(hija->veces[Comando::ImprimirEtiquetas], caso.propia ? 1 : 0);
        EXPECT_EQ(principal->HijaActiva(), caso.propia ? hija : etiquetas);
    }
    EXPECT_EQ(aperturas.size(), 1u); // the same label window every time
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ComandosPrincipalTest, ModificarExistenciasSinHijaAbreElDialogo)
{
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    modModulo::UsuarioActual->Producto.Modificar = 1;
    Registrar(u"FrmModificarExistencias"_s);
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    // A state of 100 is kept for the dialog; the other two starting values, 0 and 42, both arrive
    // as 12.
    const struct
    {
        int antes;
        int visto;
    } modos[] = {{100, 100}, {0, 12}, {42, 12}};
    for (const auto& modo : modos) {
        SCOPED_TRACE(modo.antes);
        aperturas.clear();
        modModulo::EstadoDialogo = modo.antes;
        Teclear("Ctrl+Ins");
        ASSERT_EQ(aperturas.size(), 1u);
        EXPECT_EQ(aperturas[0].estado, modo.visto);
    }
    // A product catalogue adjusts its own product.
    aperturas.clear();
    // With a handler in the active child the dialog must not open, although the user has the right
    // and the window is registered.
    HijaComandos* productos = AgregarHija({Comando::ModificarExistencias});
    Teclear("Ctrl+Ins");
    EXPECT_EQ(productos->veces[Comando::ModificarExistencias], 1);
    EXPECT_TRUE(aperturas.empty());
}

TEST_F(ComandosPrincipalTest, LosCatalogosGrisanMenuYBotonesJuntos)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    // GuardarImpr is defined but never switched, so its item and button serve as the control that
    // other commands are not affected.
    HijaComandos* hija =
        AgregarHija({Comando::Nuevo, Comando::Eliminar, Comando::Guardar, Comando::GuardarImpr});
    const struct
    {
        Comando comando;
        const char* elemento;
        int boton;
        const char* clave;
    } pares[] = {
        {Comando::Nuevo, "MnuNuevo", 1, "Nuevo"},
        {Comando::Eliminar, "MnuEliminar", 3, "Eliminar"},
        {Comando::Guardar, "MnuGuardar", 4, "Guardar"},
    };
    // False comes first and true second, so the three commands end enabled again for the key
    // checks that follow.
    for (const bool habilitado : {false, true}) {
        for (const auto& par : pares) {
            SCOPED_TRACE(par.elemento);
            principal->HabilitarComando(par.comando, habilitado);
            QAction* boton = principal->Boton(par.boton);
            ASSERT_NE(boton, nullptr);
            // The button carries its key as data, which must stay the same whether it is enabled
            // or not.
            EXPECT_EQ(boton->data().toString(), QString::fromUtf8(par.clave));
            EXPECT_EQ(boton->isEnabled(), habilitado);
            EXPECT_EQ(principal->Menu(QString::fromUtf8(par.elemento))->isEnabled(), habilitado);
        }
        // The others stay as they were.
        EXPECT_TRUE(principal->Boton(5)->isEnabled());
        EXPECT_TRUE(principal->Menu(u"MnuGardarImpr"_s)->isEnabled());
    }
    // A greyed item's key does not reach the child.
    principal->HabilitarComando(Comando::Nuevo, false);
    Teclear("Ctrl+N");
    EXPECT_EQ(hija->veces[Comando::Nuevo], 0);
    principal->HabilitarComando(Comando::Nuevo, true);
    Teclear("Ctrl+N");
    EXPECT_EQ(hija->veces[Comando::Nuevo], 1);

    // The Modificar item and its button are kept but hidden; the button still holds position 2 and
    // its own key.
    EXPECT_FALSE(principal->Menu(u"MnuModificar"_s)->isVisible());
    EXPECT_FALSE(principal->Boton(2)->isVisible());
    EXPECT_EQ(principal->Boton(2)->data().toString(), u"Modificar"_s);
}

TEST_F(ComandosPrincipalTest, LasTeclasDeElementosOcultosNoHacenNada)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    HijaComandos* hija = AgregarHija({Comando::Nuevo, Comando::Guardar, Comando::Importar});
    DialogosGuionados guion;
    for (const char* tecla : {"Ctrl+Q", "Ctrl+H", "Ctrl+Y", "F11", "F12"}) {
        SCOPED_TRACE(tecla);
        std::vector<std::unique_ptr<QSignalSpy>> espias;
        // Each key gets a fresh spy on every action found in the main window, set up before the
        // press, so an action fired by a hidden shortcut is caught whatever it does.
        for (QAction* accion : principal->findChildren<QAction*>())
            espias.push_back(std::make_unique<QSignalSpy>(accion, &QAction::triggered));
        Teclear(tecla);
        for (const auto& espia : espias)
            EXPECT_EQ(espia->count(), 0);
    }
    EXPECT_TRUE(hija->veces.empty());
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ComandosPrincipalTest, CadaBotonDeLaBarraHaceLoDeSuClave)
{
    // The permission table is walked to grant each right in it, so no button stops to ask for a
    // supervisor.
    modModulo::UsuarioActual = std::make_unique<clsPermisosUsuario>();
    for (const ColumnaPermiso& columna : clsPermisosUsuario::TablaPermisos())
        columna.Valor(*modModulo::UsuarioActual) = 1;
    for (const char* nombre : {"FrmProductos", "FrmClientes", "FrmProveedores", "FrmDocumentos",
                               "FrmReportesEjecucion", "FrmUsuario"})
        Registrar(QString::fromUtf8(nombre));
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    DialogosGuionados guion;
    // A row names a command or a window. Position 2 names neither, so its click must do nothing.
    // State 7 is the value seeded before each click and means left alone.
    const struct
    {
        int posicion;
        std::optional<Comando> comando;
        const char* ventana;
        int estado;
        const char* p1;
    } botones[] = {
        {1, Comando::Nuevo, "", 0, ""},
        {2, std::nullopt, "", 0, ""},
        {3, Comando::Eliminar, "", 0, ""},
        {4, Comando::Guardar, "", 0, ""},
        {5, Comando::GuardarImpr, "", 0, ""},
        {6, Comando::Cancelar, "", 0, ""},
        {8, Comando::Importar, "", 0, ""},
        {9, Comando::Exportar, "", 0, ""},
        {11, Comando::Busqueda, "", 0, ""},
        {13, std::nullopt, "FrmProductos", 7, ""},
        {14, std::nullopt, "FrmClientes", 7, ""},
        {15, std::nullopt, "FrmProveedores", 7, ""},
        {17, std::nullopt, "FrmDocumentos", 7, "venta"},
        {18, std::nullopt, "FrmDocumentos", 7, "compra"},
        {19, std::nullopt, "FrmReportesEjecucion", 7, ""},
        {22, std::nullopt, "FrmUsuario", 12, ""},
    };
    // The child defines the commands of all the rows, so a button wired to the wrong one would
    // show up under another key in `veces`.
    std::vector<Comando> todos;
    for (const auto& boton : botones)
        if (boton.comando)
            todos.push_back(*boton.comando);
    HijaComandos* hija = AgregarHija(todos);
    for (const auto& boton : botones) {
        SCOPED_TRACE(boton.posicion);
        aperturas.clear();
        // Counts and openings are cleared for each button, so the comparisons below concern one
        // click only.
        hija->veces.clear();
        modModulo::EstadoDialogo = 7;
        modModulo::ParametroDialogo1.clear();
        ASSERT_NE(principal->Boton(boton.posicion), nullptr);
        principal->Boton(boton.posicion)->trigger();
        if (boton.comando) {
            EXPECT_EQ(hija->veces, (std::map<Comando, int>{{*boton.comando, 1}}));
        } else {
            EXPECT_TRUE(hija->veces.empty());
        }
        const QString ventana = QString::fromUtf8(boton.ventana);
        ASSERT_EQ(aperturas.size(), ventana.isEmpty() ? 0u : 1u);
        if (!ventana.isEmpty()) {
            EXPECT_EQ(aperturas[0].ventana, ventana);
            EXPECT_EQ(aperturas[0].estado, boton.estado);
            EXPECT_EQ(aperturas[0].p1, QString::fromUtf8(boton.p1));
        }
    }
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(ComandosPrincipalTest, UnClicDeEstiloPideALaHijaQueLeaLasBarras)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    HijaComandos* sinPropiedades = AgregarHija({});
    principal->findChild<QAction*>(u"NotaB"_s)->trigger();
    // The style is stored even though this child has no handler to be told about it.
    EXPECT_EQ(modModulo::Estacion.EstiloImpresion, u"2"_s);
    EXPECT_TRUE(sinPropiedades->veces.empty());
    HijaComandos* documento = AgregarHija({Comando::PropiedadesImpresion});
    principal->findChild<QAction*>(u"Ticket"_s)->trigger();
    EXPECT_EQ(modModulo::Estacion.EstiloImpresion, u"0"_s);
    // A child that defines PropiedadesImpresion is called once per change of style; the earlier
    // click came before it was added.
    EXPECT_EQ(documento->veces[Comando::PropiedadesImpresion], 1);
}

TEST_F(ComandosPrincipalTest, CerrarPasaPorElManejadorDeLaHija)
{
    Mostrar();
    ASSERT_FALSE(HasFatalFailure());
    Teclear("Ctrl+S"); // no child: nothing
    AgregarHija({});
    // A child with unsaved work keeps itself open.
    class HijaQueSeNiega : public HijaComandos
    {
    public:
        HijaQueSeNiega()
            : HijaComandos({})
        { }
        int preguntas = 0;

    protected:
        // Ignoring the close event makes Qt keep the window open; the counter shows that the child
        // was asked.
        void closeEvent(QCloseEvent* evento) override
        {
            ++preguntas;
            evento->ignore();
        }
    };
    auto* terca = new HijaQueSeNiega;
    principal->AgregarHija(terca);
    Teclear("Ctrl+S");
    QCoreApplication::processEvents();
    // Asked once and still listed: Ctrl+S goes through the child's own close handler and respects
    // its refusal.
    EXPECT_EQ(terca->preguntas, 1);
    EXPECT_EQ(principal->Hijas().size(), 2);
    // Children are listed in the order they were added, so the first is the plain one. It closes,
    // and only the refusing child remains.
    principal->ActivarHija(principal->Hijas().at(0));
    Teclear("Ctrl+S");
    QCoreApplication::processEvents();
    EXPECT_EQ(principal->Hijas(), (QList<QWidget*>{terca}));
}

} // namespace
