/*
 * Drives the customer window inside the main window against a test database and checks both what
 * the screen shows and what the tables hold. A typical test seeds rows, opens the window, types
 * into numbered fields or runs menu commands, then compares fields, grid and status panels with
 * the stored rows. Message boxes are answered by a scripted queue that also records their texts,
 * and other dialogs are replaced by callbacks that pass results through the modModulo globals.
 * Those globals and the tables outlive a single test, so SetUp resets them, and callbacks
 * registered by a test are taken out again before it ends.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/CatalogoDePrueba.h"
#include "catalogs/FrmAltaCliente.h"
#include "catalogs/FrmClientes.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/ComandosPrincipal.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/FotoDePrueba.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Starts from the shared test user and switches on the customer rights one by one. The fixture
// opens its session with this user, so a test that needs a refusal takes a right away later, as
// the fingerprint test does with Modificar.
clsPermisosUsuario ConClientes()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Cliente.Crear = 1;
    usuario.Cliente.Modificar = 1;
    usuario.Cliente.Eliminar = 1;
    usuario.Cliente.Consultar = 1;
    usuario.Condicion.Consultar = 1;
    return usuario;
}

// Compared letter by letter with the recorded message, accents included, so a change of wording in
// the window must be made here too.
const QString textoNumerico =
    u"Este Campo debe ser numérico, por favor ingrese un valor de número"_s;
const QString textoNoElegido = u"No has elegido un Cliente para modificar"_s;

// Adds the customer tables, the permissions and two row readers to the generic catalog fixture.
// The readers query the database directly, so a test can tell a stored change from one that only
// reached the screen.
class FrmClientesTest : public CatalogoDePrueba<FrmClientes>
{
protected:
    FrmClientesTest()
        : CatalogoDePrueba(ConClientes(), u"MnuClientes"_s)
    { }

    void SetUp() override
    {
        // Customers, pictures, terms, sellers and routes are emptied together, because the tests
        // check exact row counts and exact combo positions.
        Sembrar(c,
                {u"DELETE FROM cliente"_s, u"DELETE FROM fotocliente"_s, u"DELETE FROM condpago"_s,
                 u"DELETE FROM vendedor"_s, u"DELETE FROM ruta"_s});
        // The expected amounts are written with two decimals, such as 1,500.00 and 10.00, so the
        // settings are fixed before each test. The dialog state and the skip flag are cleared as
        // well, since a value left by an earlier test would change how the next command behaves.
        modModulo::DecMoneda = 2;
        modModulo::DecPorc = 2;
        modModulo::EstadoDialogo = 0;
        modModulo::OmitirComando = false;
        RegistrarVentanasCatalogos();
    }

    // Inserts one customer with a fixed phone and last purchase date. The ASSERT leaves only this
    // helper when it fails, so the calling test goes on and its later checks fail as well; the
    // printed database message is the one to read first.
    void Cliente(const QString& codigo, const QString& nombre, const QString& calle = {},
                 const QString& ciudad = {})
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, "
                               "Ciudad, Telefono, Ult_compra) VALUES (?, ?, ?, ?, 'T', "
                               "'2026-01-02')"_s,
                               {codigo, nombre, calle, ciudad}))
            << c.UltimoError().Mensaje.toStdString();
    }

    // Reads one column of one customer. The column name is joined into the SQL because an
    // identifier cannot be bound, while the code is bound. A missing row gives "<ninguno>", which
    // keeps it apart from a row whose column is NULL or empty.
    QString Columna(const QString& columna, const QString& codigo)
    {
        ConjuntoDatos rs;
        EXPECT_TRUE(rs.Abrir(c, u"SELECT "_s + columna + u" FROM cliente WHERE Codigo_cliente=?"_s,
                             {codigo}));
        return rs.Eof() ? u"<ninguno>"_s : rs.Campo(0).toString();
    }
    int Fotos(const QString& codigo)
    {
        // COUNT(*) gives one row even when nothing matches, so the field is read without testing
        // for the end first.
        ConjuntoDatos rs;
        EXPECT_TRUE(rs.Abrir(c, u"SELECT COUNT(*) FROM fotocliente WHERE codigo_fotocliente=?"_s,
                             {codigo}));
        return rs.Campo(0).toInt();
    }
};

TEST_F(FrmClientesTest, AbrirConUnClienteYElTablero)
{
    Sembrar(c,
            {u"INSERT INTO vendedor (Codigo_vendedor) VALUES ('V1'), ('V2')"_s,
             u"INSERT INTO ruta (Nombre_ruta) VALUES ('Norte'), ('Sur')"_s,
             u"INSERT INTO condpago (Codigo_cond) VALUES ('C30'), ('C3')"_s});
    Cliente(u"C1"_s, u"UNO"_s);
    // Values chosen to differ from the defaults: the second seller and route, the code C3 that is
    // also the beginning of C30, and 1500, which must come out as 1,500.00.
    Sembrar(c,
            {u"UPDATE cliente SET Vendedor='V2', Ruta='Sur', CondPago='C3', Actividad=1, "
             "Credito=1500 WHERE Codigo_cliente='C1'"_s});
    // The callbacks below capture these counters by reference, so they must be unregistered before
    // the test returns.
    int registros = 0, busquedas = 0;
    RegistroVentanas::Registrar(u"FrmAltaCliente"_s, [&] {
        ++registros;
        // The window announces its call with state 18, and the callback writes its result into the
        // same variable. Zero stands for a dialog left without a choice.
        EXPECT_EQ(modModulo::EstadoDialogo, 18);
        modModulo::EstadoDialogo = 0;
    });
    RegistroVentanas::Registrar(u"FrmBuscaCliente"_s, [&] {
        ++busquedas;
        EXPECT_EQ(modModulo::EstadoDialogo, 18);
        modModulo::EstadoDialogo = 0;
    });
    Abrir();
    EXPECT_EQ(v->windowTitle(), u"Catálago de Clientes"_s);
    EXPECT_TRUE(v->parentWidget()->isMaximized());
    EXPECT_EQ(v->Dato[0]->text(), u"C1"_s);
    EXPECT_EQ(v->CmbVendedor->currentText(), u"V2"_s);
    EXPECT_EQ(v->CmbRuta->currentText(), u"Sur"_s);
    EXPECT_EQ(v->CmbCondPago->currentText(), u"C3"_s);
    EXPECT_EQ(v->CmbStatus->currentText(), u"Activo"_s);
    EXPECT_EQ(v->Dato[10]->text(), u"1,500.00"_s);
    // Two sellers fill positions 0 and 1, so the entry that creates another one comes right after
    // them at 2.
    EXPECT_EQ(v->CmbVendedor->itemText(2), u"Crear un Vendedor"_s);
    EXPECT_EQ(v->CmbCondPago->itemText(2), u"Crear una  Condicion de Pago"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Clientes: 1"_s);
    EXPECT_EQ(registros + busquedas, 0);
    // An open window is only brought forward; the dashboard's values are ignored.
    QAction* boton = principal->findChild<QAction*>(u"tbClientes"_s);
    ASSERT_NE(boton, nullptr);
    // Set by hand as a dashboard picture would; with the window already open neither counter may
    // move.
    modModulo::EstadoDialogo = 101;
    boton->trigger();
    QApplication::processEvents();
    EXPECT_EQ(principal->Hijas().size(), 1);
    EXPECT_EQ(principal->HijaActiva(), v);
    EXPECT_EQ(registros + busquedas, 0);
    v->parentWidget()->close();
    // processEvents does not deliver deferred deletions, so they are sent explicitly. Otherwise
    // the closed window could still exist when the next one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The dashboard's pictures: 101 registers, 102 and 103 search.
    const struct
    {
        // The expected counts are running totals over the loop, not per case: 102 leaves
        // registrations at 1 and brings searches to 1, then 103 brings them to 2. Reordering the
        // cases means recomputing them.
        int valor, registros, busquedas;
    } casos[] = {{101, 1, 0}, {102, 1, 1}, {103, 1, 2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        // As a picture runs the item, with its preset.
        principal->Comandos().EjecutarElemento(u"MnuClientes"_s, caso.valor);
        // Several rounds, so that work queued by one round also runs before the counters are read.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(registros, caso.registros);
        EXPECT_EQ(busquedas, caso.busquedas);
        // The window must go before the next case, because an open one is only brought forward and
        // ignores the preset.
        principal->HijaActiva()->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RegistroVentanas::Quitar(u"FrmAltaCliente"_s);
    RegistroVentanas::Quitar(u"FrmBuscaCliente"_s);
}

TEST_F(FrmClientesTest, LasBusquedasConEnter)
{
    Cliente(u"A10"_s, u"ACME"_s, u"Calle 12"_s, u"Leon"_s);
    Cliente(u"A1"_s, u"ACME NORTE"_s, u"Av 3"_s, u"37000"_s);
    // The cities 370 and 37000 share their beginning, and the codes A1 and A10 do too, so partial
    // matches can be told from exact ones.
    Cliente(u"B20"_s, u"BETA"_s, u"Calle 12 sur"_s, u"370"_s);
    Cliente(u"X_1"_s, u"ZETA"_s, u"Otra"_s, u"Leon"_s);
    DialogosGuionados guion;
    Abrir();
    EXPECT_EQ(v->Modelo->rowCount(), 4);
    EXPECT_EQ(Celda(0, 3), u"Calle 12"_s);
    // Name: the matches, nothing loaded.
    v->Borrar_datos();
    Escribir(1, u"ACME"_s);
    Enter(1);
    // Listed by name: ACME comes before ACME NORTE, although A1 would come first by code.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "A1"}));
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Clientes: 2"_s);
    EXPECT_EQ(QApplication::focusWidget(), v->Dato[2]);
    // Nothing found: grid, fields and count stay.
    Escribir(1, u"NADA"_s);
    Enter(1);
    EXPECT_EQ(v->Modelo->rowCount(), 2);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Clientes: 2"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"NADA"_s);
    // City: a name filters nothing; a number lists by city.
    v->Borrar_datos();
    Escribir(5, u"Leon"_s);
    Enter(5);
    // Still the two rows of the earlier name search, which shows that the text city left the grid
    // alone.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "A1"}));
    Escribir(5, u"370"_s);
    Enter(5);
    // Typing 370 finds both 370 and 37000, and city order puts B20 first.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"B20", "A1"}));
    // A code several codes contain, the name empty: all listed, the exact one shown.
    v->Borrar_datos();
    Escribir(0, u"A1"_s);
    Enter(0);
    // Here the order is by code, so A1 precedes A10, the reverse of the name search above.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "A10"}));
    EXPECT_EQ(v->Dato[1]->text(), u"ACME NORTE"_s);
    EXPECT_EQ(v->CodigoMostrado(), u"A1"_s);
    // A customer shown: the code filters, the fields keep the customer with the typed code.
    Escribir(0, u"B"_s);
    Enter(0);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"B20"}));
    EXPECT_EQ(v->Dato[1]->text(), u"BETA"_s); // the listing's only row is shown
    Escribir(0, u"A"_s);
    Enter(0);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A1", "A10"}));
    // Two rows match A but none has exactly that code, so no customer is loaded: the name stays
    // BETA while the code field keeps the typed letter.
    EXPECT_EQ(v->Dato[1]->text(), u"BETA"_s);
    EXPECT_EQ(v->Dato[0]->text(), u"A"_s);
    // '_' keeps its pattern meaning.
    v->Borrar_datos();
    Escribir(0, u"_"_s);
    Enter(0);
    // In a LIKE pattern the underscore stands for one arbitrary character, so it matches all four
    // codes, not just X_1.
    EXPECT_EQ(v->Modelo->rowCount(), 4);
    v->Borrar_datos();
    Escribir(0, u"X_1"_s);
    Enter(0);
    EXPECT_EQ(v->Dato[1]->text(), u"ZETA"_s);
    // The search dialog's code is handled as Enter in the code field.
    RegistroVentanas::Registrar(u"FrmBuscaCliente"_s, [] {
        // A chosen customer comes back as state 1 with its code in ParametroDialogo1; the window
        // then searches for that code.
        EXPECT_EQ(modModulo::EstadoDialogo, 18);
        modModulo::ParametroDialogo1 = u"B20"_s;
        modModulo::EstadoDialogo = 1;
    });
    v->Borrar_datos();
    Comando(u"MnuBuscar"_s);
    EXPECT_EQ(v->Dato[0]->text(), u"B20"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"BETA"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"B20"}));
    RegistroVentanas::Quitar(u"FrmBuscaCliente"_s);
    // No answer was scripted, and none was needed: neither an empty search nor an ambiguous one
    // shows a message.
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmClientesTest, CrearGuardarEliminarYCancelar)
{
    Cliente(u"C1"_s, u"UNO"_s, u"Sur"_s);
    Cliente(u"C2"_s, u"DOS"_s);
    // C1 gets a picture row so that the later change of its code has something to move.
    const QByteArray jpeg = JpegRojo(8, 8);
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES (?, ?)"_s,
                           {u"C1"_s, jpeg}));
    // Answers are used up in the order they are queued; this one confirms the creation, and later
    // steps add their own.
    DialogosGuionados guion{Respuesta::Si};
    Abrir();
    // Creating: the new row first with "street # 0", every row numbered as it stands, the
    // count grown, status -1.
    v->Borrar_datos();
    Escribir(0, u"C3"_s);
    Escribir(1, u"TRES"_s);
    Escribir(2, u"Norte"_s);
    Comando(u"MnuNuevo"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Se agregará un Cliente nuevo"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C3"_s), u"TRES"_s);
    // Neither this status nor the payment form was typed, so both come from what the window
    // supplies for a new customer.
    EXPECT_EQ(Columna(u"Actividad"_s, u"C3"_s), u"-1"_s);
    EXPECT_EQ(Columna(u"FormaPago"_s, u"C3"_s), u"Efectivo"_s);
    EXPECT_EQ(Celda(0, 1), u"C3"_s);
    EXPECT_EQ(Celda(0, 3), u"Norte # 0"_s);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Celda(f, 0), QString::number(f + 1)) << f;
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Clientes: 3"_s);
    // The screenshot is taken only when the variable has a value; the checks that follow do not
    // use it.
    if (!qEnvironmentVariableIsEmpty("KORVATEL_CAPTURAS")) {
        principal->resize(1035, 760);
        Capturar(*principal, u"clientes-alta.png"_s);
    }
    EXPECT_TRUE(v->Dato[0]->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), v->Dato[0]);
    // The refusals of a new customer.
    struct Caso
    {
        const char16_t* codigo;
        const char16_t* nombre;
        const char16_t* mensaje;
        // Index of the field that must hold the focus after the refusal.
        int foco;
    };
    // One case for each reason: C1 is already stored, the code C9 is free but the name UN is
    // contained in UNO, and the last has no code at all. The typed name must survive each refusal.
    const Caso casos[] = {
        {u"C1", u"OTRO", u"El Código ya existe, elige otro", 0},
        {u"C9", u"UN", u"El Nombre del cliente parece estar en la lista, verifica que no exista.",
         1},
        {u"", u"NADIE", u"No especificaste un Código para el Cliente, debes indicarlo", 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QString::fromUtf16(caso.mensaje).toStdString());
        // Both the recorded messages and the answers are renewed per case, so exactly one message
        // is expected each time.
        guion.Limpiar();
        guion.Responder(Respuesta::Aceptar);
        Escribir(0, QString::fromUtf16(caso.codigo));
        Escribir(1, QString::fromUtf16(caso.nombre));
        Comando(u"MnuNuevo"_s);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, QString::fromUtf16(caso.mensaje));
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(v->Dato[1]->text(), QString::fromUtf16(caso.nombre));
        EXPECT_EQ(QApplication::focusWidget(), v->Dato[caso.foco]);
    }
    // Saving a changed code: the grid row takes it, the picture row moves with it.
    guion.Limpiar();
    v->Borrar_datos();
    Escribir(0, u"C1"_s);
    Enter(0);
    ASSERT_EQ(v->CodigoMostrado(), u"C1"_s);
    EXPECT_FALSE(v->Imagenes->Imagen(1).isNull());
    Escribir(0, u"C9"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Columna(u"Calle"_s, u"C9"_s), u"Sur"_s);
    EXPECT_EQ(Columna(u"Calle"_s, u"C1"_s), u"<ninguno>"_s);
    EXPECT_EQ(Fotos(u"C9"_s), 1);
    EXPECT_EQ(Fotos(u"C1"_s), 0);
    // The search for C1 left one row in the grid, and that same row now carries the new code.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"C9"}));
    EXPECT_EQ(Celda(0, 3), u"Sur # 0"_s);
    EXPECT_TRUE(modModulo::Principal.Panel(1) != u"Modificando el Cliente : C1"_s);
    // Deleting answered No still clears the fields.
    guion.Responder(Respuesta::No);
    Escribir(0, u"C2"_s);
    Enter(0);
    Comando(u"MnuEliminar"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Seguro deseas eliminar este Cliente"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_TRUE(v->Dato[0]->text().isEmpty());
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C2"_s), u"DOS"_s);
    // The single listed row made the grid refill with the first 50 by name.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"C2", "C3", "C9"}));
    // Yes on the only listed row: the first 50 again.
    guion.Responder(Respuesta::Si);
    Escribir(0, u"C2"_s);
    Enter(0);
    Comando(u"MnuEliminar"_s);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C2"_s), u"<ninguno>"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"C3", "C9"}));
    // Cancelling: No keeps everything, Yes lists every customer and empties the count.
    guion.Limpiar();
    // Two answers for two cancellations: the first must leave the typed name, the second clears
    // it.
    guion.Responder(Respuesta::No);
    guion.Responder(Respuesta::Si);
    Escribir(1, u"ESCRITO"_s);
    Comando(u"MnuCancelar"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"ESCRITO"_s);
    Comando(u"MnuCancelar"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No has guardado cambios del Cliente nuevo, ¿deseas continuar?"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_TRUE(v->Dato[1]->text().isEmpty());
    // C3 and C9 are left, yet the count panel is empty instead of showing 2.
    EXPECT_EQ(v->Modelo->rowCount(), 2);
    EXPECT_TRUE(modModulo::Principal.Panel(2).isEmpty());
}

// Makes the database itself refuse a write by means of triggers and checks that the window does
// not show or store half of the operation.
TEST_F(FrmClientesTest, UnAltaOUnCambioFallidoNoSeDaPorHecho)
{
    Cliente(u"C1"_s, u"UNO"_s);
    Cliente(u"C2"_s, u"DOS"_s);
    const QByteArray jpeg = JpegRojo(8, 8);
    ASSERT_TRUE(c.Ejecutar(u"INSERT INTO fotocliente (codigo_fotocliente, Imagen1) VALUES (?, ?)"_s,
                           {u"C1"_s, jpeg}));
    // The code taken by another station between the check and the insert.
    Sembrar(c,
            {u"CREATE TRIGGER tomado BEFORE INSERT ON cliente FOR EACH ROW "
             "SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, "
             "MESSAGE_TEXT = 'Duplicate entry'"_s});
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    Abrir();
    // A new customer typed over a shown one with a picture: nothing stored at all.
    Escribir(0, u"C1"_s);
    Enter(0);
    ASSERT_FALSE(v->Imagenes->Imagen(1).isNull());
    Escribir(0, u"C3"_s);
    Escribir(1, u"TRES"_s);
    Comando(u"MnuNuevo"_s);
    // Dropped before the first check, because a failing ASSERT leaves the test at once and the
    // trigger would then break the tests after it.
    Sembrar(c, {u"DROP TRIGGER tomado"_s});
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos().back().texto, u"El Código ya existe, elige otro"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"C1"})); // the listing of "C1", no new row
    EXPECT_EQ(v->Dato[0]->text(), u"C3"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"TRES"_s);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C3"_s), u"<ninguno>"_s);
    EXPECT_EQ(Fotos(u"C3"_s), 0);
    // A change that fails: the grid row and the picture stay, the fields keep the typing.
    Sembrar(c,
            {u"CREATE TRIGGER roto BEFORE UPDATE ON cliente FOR EACH ROW "
             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'roto'"_s});
    guion.Limpiar();
    Escribir(0, u"C1"_s);
    Enter(0);
    // The code is changed as well as the name, so a picture moved too early would show up under
    // C7.
    Escribir(0, u"C7"_s);
    Escribir(1, u"CAMBIADO"_s);
    Comando(u"MnuGuardar"_s);
    Sembrar(c, {u"DROP TRIGGER roto"_s});
    EXPECT_EQ(v->Dato[1]->text(), u"CAMBIADO"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"C1"}));
    EXPECT_EQ(Celda(0, 2), u"UNO"_s);
    EXPECT_EQ(Fotos(u"C1"_s), 1);
    EXPECT_EQ(Fotos(u"C7"_s), 0);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C1"_s), u"UNO"_s);
}

TEST_F(FrmClientesTest, GuardarSinClienteMostradoYLasEstadisticas)
{
    Cliente(u"C1"_s, u"UNO"_s);
    Cliente(u"C2"_s, u"DOS"_s);
    // C2 gets no purchase date and a known amount, the two values the window must not write back
    // later.
    Sembrar(c, {u"UPDATE cliente SET Ult_compra=NULL, Ejercido=10 WHERE Codigo_cliente='C2'"_s});
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar};
    Abrir();
    v->Borrar_datos();
    // The code is typed without Enter, so no customer is loaded. C1 exists, but saving must refuse
    // and leave its stored name as UNO.
    Escribir(0, u"C1"_s);
    Escribir(1, u"PISADO"_s);
    Comando(u"MnuGuardar"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, textoNoElegido);
    EXPECT_EQ(v->Dato[1]->text(), u"PISADO"_s);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"C1"_s), u"UNO"_s);
    // An unreadable date shows today; a sale saved meanwhile is not overwritten.
    Escribir(1, u""_s);
    Escribir(0, u"C2"_s);
    Enter(0);
    EXPECT_EQ(v->Fecha->date(), QDate::currentDate());
    EXPECT_EQ(v->Dato[11]->text(), u"10.00"_s);
    // Changed behind the window, which still shows 10.00. Saving must write the new street but
    // leave 99 in place.
    Sembrar(c, {u"UPDATE cliente SET Ejercido=99 WHERE Codigo_cliente='C2'"_s});
    Escribir(2, u"Nueva"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(Columna(u"Calle"_s, u"C2"_s), u"Nueva"_s);
    EXPECT_EQ(Columna(u"Ejercido"_s, u"C2"_s).toDouble(), 99);
    // The date control shows today because the column is NULL, and saving must not turn that
    // display value into a purchase.
    EXPECT_EQ(Columna(u"Ult_compra"_s, u"C2"_s), QString());
    // The shown customer removed meanwhile by another station.
    Escribir(0, u"C2"_s);
    Enter(0);
    // The row disappears while the window still shows it. The save then gets the same message as
    // with no customer chosen, and the fields keep their text.
    Sembrar(c, {u"DELETE FROM cliente WHERE Codigo_cliente='C2'"_s});
    Comando(u"MnuGuardar"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, textoNoElegido);
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
}

TEST_F(FrmClientesTest, ModificarYCerrarEnEdicion)
{
    Cliente(u"C1"_s, u"UNO"_s, u"Calle uno"_s);
    Cliente(u"C2"_s, u"DOS"_s, u"Calle dos"_s);
    // Both answers are meant for the two attempts to close; the save in between must not ask
    // anything, or it would use up the first one.
    DialogosGuionados guion{Respuesta::No, Respuesta::Si};
    Abrir();
    Escribir(0, u"C1"_s);
    Enter(0);
    ASSERT_EQ(v->Dato[1]->text(), u"UNO"_s);
    // C1 is shown but C2 is typed, and the edit command must load the typed code rather than edit
    // the one on screen.
    Escribir(0, u"C2"_s);
    v->EjecutarComando(Comando::Modificar);
    EXPECT_TRUE(v->Modificando());
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Modificando el Cliente : C2"_s);
    // Creating and deleting are blocked in the menu and on the toolbar alike, while saving stays
    // available. Both places are checked because each has its own enabled state.
    EXPECT_FALSE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_FALSE(principal->Boton(1)->isEnabled());
    EXPECT_FALSE(principal->Menu(u"MnuEliminar"_s)->isEnabled());
    EXPECT_FALSE(principal->Boton(3)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuGuardar"_s)->isEnabled());
    // Its own code keeps what was typed; in editing a grid cell loads nothing.
    Escribir(2, u"Nueva"_s);
    v->EjecutarComando(Comando::Modificar);
    EXPECT_EQ(v->Dato[2]->text(), u"Nueva"_s);
    v->Grid->setCurrentIndex(v->Modelo->index(1, 2));
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_EQ(Columna(u"Calle"_s, u"C1"_s), u"Calle uno"_s);
    EXPECT_EQ(Columna(u"Calle"_s, u"C2"_s), u"Nueva"_s);
    EXPECT_FALSE(v->Modificando());
    EXPECT_TRUE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    // Closing in the edit state: No keeps the window, Yes gives the commands back.
    Escribir(0, u"C1"_s);
    v->EjecutarComando(Comando::Modificar);
    ASSERT_TRUE(v->Modificando());
    v->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(principal->Hijas().size(), 1);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No se guardaran los cambios que realizaste al Cliente, ¿deseas continuar?"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    v->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal->Hijas().size(), 0);
    // The commands belong to the main window and outlive the closed one, so a state left disabled
    // would show in the reopened catalog.
    principal->Menu(u"MnuClientes"_s)->trigger();
    EXPECT_TRUE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuEliminar"_s)->isEnabled());
    EXPECT_TRUE(principal->Boton(1)->isEnabled());
    EXPECT_TRUE(principal->Boton(3)->isEnabled());
}

TEST_F(FrmClientesTest, CreacionDeVendedorYHuella)
{
    Sembrar(c, {u"INSERT INTO vendedor (Codigo_vendedor) VALUES ('V1')"_s});
    // Read by the callback at the moment it runs, so the test changes this variable to choose
    // between a seller created and a dialog cancelled.
    int resultado = 0;
    RegistroVentanas::Registrar(u"FrmVendedores"_s, [&] {
        EXPECT_EQ(modModulo::EstadoDialogo, 18);
        if (resultado == 1)
            Sembrar(c, {u"INSERT INTO vendedor (Codigo_vendedor) VALUES ('V2')"_s});
        modModulo::EstadoDialogo = resultado;
    });
    QStringList huellas;
    // Joins the two parameters with a colon, so a list entry shows both the code and the kind of
    // person passed on.
    RegistroVentanas::Registrar(u"FrmCapturaHuella"_s, [&] {
        huellas << modModulo::ParametroDialogo1 + u":"_s + modModulo::ParametroDialogo2;
    });
    Abrir();
    // One seller plus the entry that creates another.
    ASSERT_EQ(v->CmbVendedor->count(), 2);
    resultado = 1;
    v->CmbVendedor->setCurrentIndex(1);
    // Setting the index from code does not emit activated in Qt, so the signal a user's choice
    // would send is emitted by hand.
    emit v->CmbVendedor->activated(1);
    ASSERT_EQ(v->CmbVendedor->count(), 3);
    EXPECT_EQ(v->CmbVendedor->currentText(), u"V2"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    resultado = 0;
    // The combo has grown to V1, V2 and the creation entry, which therefore moved from position 1
    // to 2.
    v->CmbVendedor->setCurrentIndex(2);
    emit v->CmbVendedor->activated(2);
    // After a cancelled creation nothing is selected, neither the creation entry nor the earlier
    // V2.
    EXPECT_EQ(v->CmbVendedor->currentIndex(), -1);
    // The fingerprint button on a cleared window: an empty code.
    v->CmdCapturaHuella->click();
    EXPECT_EQ(huellas, QStringList{u":cliente"_s});
    // A refused ClienteModificar opens nothing.
    modModulo::UsuarioActual->Cliente.Modificar = 0;
    DialogosGuionados guion;
    guion.PermitirMas();
    v->CmdCapturaHuella->click();
    EXPECT_EQ(huellas.size(), 1);
    RegistroVentanas::Quitar(u"FrmVendedores"_s);
    RegistroVentanas::Quitar(u"FrmCapturaHuella"_s);
}

TEST_F(FrmClientesTest, RegistroConElDialogoRapido)
{
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond) VALUES ('CONT')"_s});
    // Called after the payment term is inserted, so that what it loads can include that term.
    CargarDatos();
    Cliente(u"C1"_s, u"UNO"_s);
    Cliente(u"C2"_s, u"DOS"_s);
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    Abrir();
    Escribir(0, u"C1"_s);
    Enter(0);
    bool visto = false;
    // The command below blocks while the modal dialog is open, so the work on the dialog is queued
    // beforehand and runs inside its event loop.
    QTimer::singleShot(0, [&] {
        // A failing ASSERT leaves only this callback, and a dialog that never opened would not run
        // its steps; the visto flag lets the test notice both.
        auto* dialogo = qobject_cast<FrmAltaCliente*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        visto = true;
        dialogo->CmbCodigo->setEditText(u"NUEVO1"_s);
        dialogo->Dato[0]->setText(u"Recien llegado"_s);
        dialogo->CmbCondicion->setCurrentIndex(0);
        dialogo->CmdAceptar_Click();
        // A dialog that refused the data stays open, and the command would then never return.
        // Rejecting it turns a hang into failed checks.
        if (dialogo->isVisible())
            dialogo->reject();
    });
    Comando(u"MnuRegistro"_s);
    EXPECT_TRUE(visto);
    EXPECT_EQ(Columna(u"Nombre_cliente"_s, u"NUEVO1"_s), u"Recien llegado"_s);
    // C1 was shown before; the newly registered customer replaces it without a search.
    EXPECT_EQ(v->Dato[0]->text(), u"NUEVO1"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"Recien llegado"_s);
    EXPECT_EQ(v->CodigoMostrado(), u"NUEVO1"_s);
    EXPECT_FALSE(modModulo::OmitirComando);
}

TEST_F(FrmClientesTest, LosCamposNumericosYElApostrofo)
{
    DialogosGuionados guion;
    guion.PermitirMas();
    Abrir();
    struct Caso
    {
        int indice;
        const char* escrito;
        const char* queda; // nullptr: refused
    };
    // Field 4 holds whole numbers and rounds halves to the even neighbour, so 12.5 gives 12 and
    // 13.5 gives 14. The amount fields take two decimals, with 1234.5 becoming 1,234.50. An empty
    // field counts as zero, while letters are refused.
    const Caso casos[] = {
        {4, "12.5", "12"},   {4, "13.5", "14"},          {4, "", "0"},     {4, "01000", "1000"},
        {4, "abc", nullptr}, {10, "1234.5", "1,234.50"}, {19, "", "0.00"}, {12, "x", nullptr},
        {20, "3", "3.00"},   {21, "zz", nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        guion.Limpiar();
        // A field on a hidden page cannot take the focus, so its page is brought up first: 2 for
        // fields 20 and 21, 0 for those from 9 to 19. Field 4 needs no switch.
        if (caso.indice >= 20)
            v->TabStrip2->setCurrentIndex(2);
        else if (caso.indice >= 9)
            v->TabStrip2->setCurrentIndex(0);
        Escribir(caso.indice, QString::fromUtf8(caso.escrito));
        // Leaving the field is what triggers the check, so a real key press is sent.
        QTest::keyClick(v->Dato[caso.indice], Qt::Key_Tab);
        QApplication::processEvents();
        if (caso.queda) {
            EXPECT_EQ(v->Dato[caso.indice]->text(), QString::fromUtf8(caso.queda));
            EXPECT_TRUE(guion.Vistos().empty());
        } else {
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, textoNumerico);
            EXPECT_TRUE(v->Dato[caso.indice]->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), v->Dato[caso.indice]);
            EXPECT_TRUE(modModulo::OmitirComando);
            // The refusal sets the flag, and this command consumes it without acting: the number
            // of messages stays at 1.
            principal->Boton(4)->trigger(); // the next "Guardar" is skipped once
            EXPECT_FALSE(modModulo::OmitirComando);
            EXPECT_EQ(guion.Vistos().size(), 1u);
            // A valid number lets the focus leave without a second message, so the next case
            // starts clean.
            Escribir(caso.indice, u"1"_s);
            QTest::keyClick(v->Dato[caso.indice], Qt::Key_Tab);
        }
    }
    // A command while the focus is still in an amount field checks it first.
    guion.Limpiar();
    v->TabStrip2->setCurrentIndex(0);
    Escribir(11, u"xx"_s);
    principal->Boton(1)->trigger();
    QApplication::processEvents();
    // A single message means the creation command did not go on to ask its own question.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, textoNumerico);
    // An apostrophe never reaches a field.
    for (int i : {0, 1, 2, 9, 14, 18}) {
        Escribir(i, u"O'Brien"_s);
        EXPECT_EQ(v->Dato[i]->text(), u"OBrien"_s) << i;
    }
}

TEST_F(FrmClientesTest, LaTiraDePestanasYLaGrilla)
{
    Cliente(u"C1"_s, u"UNO"_s);
    Cliente(u"C2"_s, u"DOS"_s);
    DialogosGuionados guion;
    Abrir();
    EXPECT_TRUE(v->Pagina[0]->isVisible());
    EXPECT_FALSE(v->Pagina[1]->isVisible());
    // Hidden pages are disabled too, which keeps keyboard focus out of them.
    EXPECT_FALSE(v->Pagina[2]->isEnabled());
    // Enter toward a control on a hidden page leaves the focus where it was.
    v->TabStrip2->setCurrentIndex(1);
    Escribir(17, u"NA"_s);
    // Field 17 is on the second page, and the disabled first page cannot receive the focus.
    QTest::keyClick(v->Dato[17], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v->Dato[17]);
    EXPECT_FALSE(v->Pagina[0]->isEnabled());
    // A typed key on the tab strip goes into the shown page.
    const struct
    {
        int tab;
        // Control that must have the focus after the key; on the third page it stays on the strip
        // itself.
        QWidget* destino;
    } casos[] = {{0, v->CmbVendedor}, {1, v->Imagenes->CmbImagen}, {2, v->TabStrip2}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tab);
        v->TabStrip2->setCurrentIndex(caso.tab);
        v->TabStrip2->setFocus(Qt::TabFocusReason);
        QTest::keyClick(v->TabStrip2, Qt::Key_A);
        EXPECT_EQ(QApplication::focusWidget(), caso.destino);
    }
    // A cell entered loads its customer; the selection goes to the clipboard.
    v->Grid->setCurrentIndex(v->Modelo->index(0, 1));
    // By name DOS comes first, so row 0 is C2. The copied text ends the cell with a tab and the
    // row with a carriage return.
    EXPECT_EQ(QApplication::clipboard()->text(), u"C2\t\r"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmClientesTest, RendimientoConVeinteMil)
{
    // The row template comes without column names, so its values must match the columns of cliente
    // in number and order. Adding a column to the table means extending it here.
    MedirListados(u"cliente"_s,
                  u"('K%1', '%2', 'Calle', '0', 'Ciudad', 'Edo', '', '', 0, 'RFC', 'T', NULL, 0, "
                  "0, '', 1, '', '', '', '', '', '', 0, 0, 0, '', '')"_s,
                  u"SELECT * FROM cliente ORDER BY Nombre_cliente"_s);
}

// The headings and the texts of the demo's customers whole in the list.
TEST_F(FrmClientesTest, LaListaMuestraEncabezadosYTextosEnteros)
{
    // Mixes short and empty values with a long name and a long street, so a column sized by its
    // heading alone would cut the text.
    Sembrar(c,
            {u"INSERT INTO cliente (Codigo_cliente, Nombre_cliente, Calle, Ciudad, Telefono, "
             "Vendedor, Rfc) VALUES "
             "('000', 'VENTAS DE MOSTRADOR', '', 'LEON', '', '', 'XAXX010101000'), "
             "('C0001', 'MARIA GUADALUPE HERNANDEZ LOPEZ', 'CALLE MORELOS 312', 'LEON', "
             "'477 714 2290', 'V01', 'HELG780312AB1'), "
             "('C0002', 'CONSTRUCCIONES Y REMODELACIONES DEL BAJIO SA DE CV', "
             "'BLVD. ADOLFO LOPEZ MATEOS 1520 OTE.', 'LEON', '477 763 1045', 'V01', "
             "'CRB050614KJ2')"_s});
    Abrir();
    // Column widths depend on the room available, so the window gets a fixed size and the pending
    // layout events run before anything is measured.
    principal->resize(1035, 760);
    QApplication::processEvents();
    ASSERT_EQ(v->Modelo->rowCount(), 3);
    ExpectColumnasEnteras(*v->Grid);
    Capturar(*principal, u"clientes.png"_s);
}

} // namespace
