/*
 * Drives the supplier window through its commands, toolbar and boxes against a test database, then
 * checks the grid, the boxes, the table rows, the status panels and the dialogs together. Where
 * the first listing matters, rows are seeded before Abrir, because opening the window already
 * lists them. DialogosGuionados supplies the answers in the order given and Vistos keeps what was
 * shown, so the sequence of commands has to match the sequence of answers. The modModulo globals
 * are shared with the window, which is why SetUp resets some of them.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "catalogs/CatalogoDePrueba.h"
#include "catalogs/FrmProveedores.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/FrmPrincipal.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Adds the supplier rights to the shared test user, and the right to consult payment terms,
// without which the combo's creation entry does not open its window.
clsPermisosUsuario ConProveedores()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Proveedor.Crear = 1;
    usuario.Proveedor.Modificar = 1;
    usuario.Proveedor.Eliminar = 1;
    usuario.Proveedor.Consultar = 1;
    usuario.Condicion.Consultar = 1;
    return usuario;
}

const QString textoNumerico =
    u"Este Campo debe ser numérico, por favor ingrese un valor de número"_s;

class FrmProveedoresTest : public CatalogoDePrueba<FrmProveedores>
{
protected:
    FrmProveedoresTest()
        : CatalogoDePrueba(ConProveedores(), u"MnuProveedores"_s)
    { }

    void SetUp() override
    {
        Sembrar(c, {u"DELETE FROM proveedor"_s, u"DELETE FROM condpago"_s});
        modModulo::DecMoneda = 2;
        modModulo::EstadoDialogo = 0;
        // A refused number leaves this flag set, and a leftover true would make the next toolbar
        // command in another test do nothing.
        modModulo::OmitirComando = false;
        RegistrarVentanasCatalogos();
    }

    // Inserts by SQL, past the window's own checks, and leaves the columns it does not name to
    // their defaults. The ASSERT returns only from this helper, so the calling test still goes on
    // after a failed insert.
    void Proveedor(const QString& codigo, const QString& nombre, const QString& calle = {},
                   int num = 0, const QString& ciudad = {})
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, "
                               "Calle_proveedor, Num_proveedor, Ciudad_proveedor, "
                               "Telefono_proveedor) VALUES (?, ?, ?, ?, ?, 'T')"_s,
                               {codigo, nombre, calle, num, ciudad}))
            << c.UltimoError().Mensaje.toStdString();
    }

    // Reads the table itself rather than the window. A missing row gives "<ninguno>", which keeps
    // it apart from an empty or NULL column, read as an empty string. The column name is joined
    // into the SQL because a placeholder can only stand for a value.
    QString Columna(const QString& columna, const QString& codigo)
    {
        ConjuntoDatos rs;
        EXPECT_TRUE(rs.Abrir(
            c, u"SELECT "_s + columna + u" FROM proveedor WHERE Codigo_proveedor=?"_s, {codigo}));
        return rs.Eof() ? u"<ninguno>"_s : rs.Campo(0).toString();
    }
};

TEST_F(FrmProveedoresTest, ElMenuYElBotonAbrenUnaSolaVentana)
{
    Proveedor(u"S1"_s, u"UNO"_s);
    int busquedas = 0;
    // Counts openings of the search window instead of showing one. The lambda holds a reference to
    // a local, so it has to be unregistered before the test ends.
    RegistroVentanas::Registrar(u"FrmBuscaProveedor"_s, [&] { ++busquedas; });
    Abrir();
    EXPECT_EQ(v->windowTitle(), u"Catálago de Proveedores"_s);
    EXPECT_TRUE(v->parentWidget()->isMaximized());
    // One supplier listed is also shown.
    EXPECT_EQ(v->Dato[0]->text(), u"S1"_s);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Proveedores: 1"_s);
    QAction* boton = principal->Boton(15);
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->objectName(), u"tbProveedores"_s);
    modModulo::EstadoDialogo = 103;
    boton->trigger();
    QApplication::processEvents();
    EXPECT_EQ(principal->Hijas().size(), 1);
    EXPECT_EQ(principal->HijaActiva(), v);
    EXPECT_EQ(busquedas, 0); // an open window ignores the dashboard
    RegistroVentanas::Quitar(u"FrmBuscaProveedor"_s);
}

TEST_F(FrmProveedoresTest, LasBusquedasConEnter)
{
    // The rows are chosen so that a search on the wrong column shows: A11 has 12 as its number but
    // not in its street, B20 has it in the street but not as its number, and the city 370 is the
    // beginning of 37000.
    Proveedor(u"A10"_s, u"ACME"_s, u"Calle 12"_s, 5, u"Leon"_s);
    Proveedor(u"A11"_s, u"ACME NORTE"_s, u"Av 3"_s, 12, u"37000"_s);
    Proveedor(u"B20"_s, u"BETA"_s, u"Calle 12 sur"_s, 7, u"370"_s);
    Proveedor(u"X_1"_s, u"ZETA"_s, u"Otra"_s, 1, u"Leon"_s);
    DialogosGuionados guion;
    Abrir();
    EXPECT_EQ(v->Modelo->rowCount(), 4);
    EXPECT_EQ(Celda(0, 3), u"Calle 12 # 5"_s);
    // Name: the matches, nothing loaded.
    v->Borrar_datos();
    Escribir(1, u"ACME"_s);
    Enter(1);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "A11"}));
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Proveedores: 2"_s);
    EXPECT_EQ(QApplication::focusWidget(), v->Dato[2]);
    // Nothing found: grid, fields and count stay.
    Escribir(1, u"NADA"_s);
    Enter(1);
    EXPECT_EQ(v->Modelo->rowCount(), 2);
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Proveedores: 2"_s);
    // Number: the street, not the number, holds the text; the name narrows.
    Escribir(1, u""_s);
    // The name box was emptied first, since "NADA" would narrow this search to nothing. "12" is in
    // the streets of A10 and B20; A11 has it only as its number and stays out.
    Escribir(3, u"12"_s);
    Enter(3);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "B20"}));
    // City: a name searches nothing; a number lists by city.
    v->Borrar_datos();
    Escribir(5, u"Leon"_s);
    Enter(5);
    // Still the rows of the previous search. Had "Leon" been searched as a city, A10 and X_1 would
    // be here.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "B20"}));
    Escribir(5, u"370"_s);
    Enter(5);
    // Both cities begin with 370 and the order is by city; by code or by name A11 would come
    // before B20.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"B20", "A11"}));
    // Code with a name shown: several match, none is loaded.
    v->Borrar_datos();
    Escribir(1, u"ZZ"_s);
    Escribir(0, u"A1"_s);
    Enter(0);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"A10", "A11"}));
    EXPECT_EQ(v->Dato[1]->text(), u"ZZ"_s);
    // '_' keeps its pattern meaning: "X_1" and nothing else here.
    Escribir(1, u""_s);
    Escribir(0, u"_"_s);
    Enter(0);
    // In a LIKE pattern "_" stands for one character of any kind, so the lone "_" lists the four
    // rows. "X_1" then fits a single code, and a single match is loaded into the boxes.
    EXPECT_EQ(v->Modelo->rowCount(), 4);
    Escribir(0, u"X_1"_s);
    Enter(0);
    EXPECT_EQ(v->Dato[1]->text(), u"ZETA"_s);
    EXPECT_EQ(v->CodigoMostrado(), u"X_1"_s);
    EXPECT_TRUE(guion.Vistos().empty());
}

TEST_F(FrmProveedoresTest, CrearGuardarYEliminar)
{
    Proveedor(u"S1"_s, u"UNO"_s, u"Sur"_s, 4);
    Proveedor(u"S2"_s, u"DOS"_s);
    // A document table that holds the supplier code as plain text, without a foreign key. IF NOT
    // EXISTS and the DELETE cope with a table left by a run that stopped before the final DROP.
    Sembrar(c,
            {u"CREATE TABLE IF NOT EXISTS docprueba (Proveedor varchar(20))"_s,
             u"DELETE FROM docprueba"_s, u"INSERT INTO docprueba VALUES ('S1')"_s});
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    Abrir();
    // Creating: the new row first, every row numbered as it stands, the count grown.
    v->Borrar_datos();
    Escribir(0, u"S3"_s);
    Escribir(1, u"TRES"_s);
    Escribir(2, u"Norte"_s);
    Escribir(3, u"9"_s);
    Escribir(2, u"Norte"_s);
    Comando(u"MnuNuevo"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Se agregará un Proveedor nuevo"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Ninguno);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::Si);
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S3"_s), u"TRES"_s);
    EXPECT_EQ(Celda(0, 1), u"S3"_s);
    EXPECT_EQ(Celda(0, 3), u"Norte # 9"_s);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Celda(f, 0), QString::number(f + 1)) << f;
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Proveedores: 3"_s);
    EXPECT_TRUE(v->Dato[0]->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), v->Dato[0]);
    // A taken code.
    Escribir(0, u"S1"_s);
    Escribir(1, u"OTRO"_s);
    Comando(u"MnuNuevo"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"El Código ya existe, elige otro"_s);
    EXPECT_EQ(guion.Vistos()[1].icono, Icono::Critico);
    EXPECT_EQ(v->Dato[1]->text(), u"OTRO"_s);
    // Saving a changed code: the grid row takes it, the documents keep the old one.
    guion.Limpiar();
    v->Borrar_datos();
    Escribir(0, u"S1"_s);
    Enter(0);
    ASSERT_EQ(v->CodigoMostrado(), u"S1"_s);
    // CodigoMostrado still holds S1, the row that was loaded, while the box says S9. Saving finds
    // the row by the first and writes the second, which makes this a rename and not a new
    // supplier.
    Escribir(0, u"S9"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_TRUE(guion.Vistos().empty());
    EXPECT_EQ(Columna(u"Calle_proveedor"_s, u"S9"_s), u"Sur"_s);
    EXPECT_EQ(Columna(u"Calle_proveedor"_s, u"S1"_s), u"<ninguno>"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S9"})); // the listing of "S1"
    ConjuntoDatos doc;
    ASSERT_TRUE(doc.Abrir(c, u"SELECT Proveedor FROM docprueba"_s));
    EXPECT_EQ(doc.Campo(0).toString(), u"S1"_s);
    // Deleting answered No still clears the fields.
    guion.Responder(Respuesta::No);
    Escribir(0, u"S2"_s);
    Enter(0);
    Comando(u"MnuEliminar"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"Seguro deseas eliminar este Proveedor"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_TRUE(v->Dato[0]->text().isEmpty());
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S2"_s), u"DOS"_s);
    // The single row listed made the grid refill with the first 50.
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S2", "S3", "S9"}));
    // Yes on the only listed row: it stays until the refill.
    guion.Responder(Respuesta::Si);
    Escribir(0, u"S2"_s);
    Enter(0);
    Comando(u"MnuEliminar"_s);
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S2"_s), u"<ninguno>"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S3", "S9"}));
    // A row deleted from a longer list: the rest numbered again and counted.
    Proveedor(u"S4"_s, u"A4"_s);
    Proveedor(u"S5"_s, u"A5"_s);
    guion.Responder(Respuesta::Si);
    // S4 and S5 went in by SQL, so the grid does not have them yet. Cancelling asks a question,
    // which uses up the Si just queued, and then lists again; the deletion below needs a second
    // Si.
    Comando(u"MnuCancelar"_s);
    // The order is by name and not by code: A4, A5, TRES and UNO belong to S4, S5, S3 and S9.
    ASSERT_EQ(Codigos(), (std::vector<std::string>{"S4", "S5", "S3", "S9"}));
    v->Grid->setCurrentIndex(v->Modelo->index(0, 1));
    ASSERT_EQ(v->Dato[0]->text(), u"S4"_s);
    guion.Responder(Respuesta::Si);
    Comando(u"MnuEliminar"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S5", "S3", "S9"}));
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(Celda(f, 0), QString::number(f + 1)) << f;
    EXPECT_EQ(modModulo::Principal.Panel(2), u"Proveedores: 3"_s);
    Sembrar(c, {u"DROP TABLE docprueba"_s});
}

TEST_F(FrmProveedoresTest, UnAltaFallidaNoAgregaFila)
{
    // Both rows have to go in before the trigger exists, because it refuses each later insert into
    // proveedor with error 1062, the duplicate-key error. The window's own check still finds S3
    // free, so the failure comes from the INSERT itself.
    Proveedor(u"S1"_s, u"UNO"_s);
    Proveedor(u"S2"_s, u"DOS"_s);
    // The code taken by another station between the check and the insert.
    Sembrar(c,
            {u"CREATE TRIGGER tomado BEFORE INSERT ON proveedor FOR EACH ROW "
             "SIGNAL SQLSTATE '23000' SET MYSQL_ERRNO = 1062, "
             "MESSAGE_TEXT = 'Duplicate entry'"_s});
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    Abrir();
    v->Borrar_datos();
    Escribir(0, u"S3"_s);
    Escribir(1, u"TRES"_s);
    Comando(u"MnuNuevo"_s);
    // Dropped before the first ASSERT, so a failure there cannot leave the trigger behind to
    // refuse the inserts of later tests.
    Sembrar(c, {u"DROP TRIGGER tomado"_s});
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos().back().texto, u"El Código ya existe, elige otro"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S2", "S1"}));
    EXPECT_EQ(v->Dato[0]->text(), u"S3"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"TRES"_s);
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S3"_s), u"<ninguno>"_s);
}

TEST_F(FrmProveedoresTest, GuardarSinProveedorMostradoYElMensajeDeNoExiste)
{
    Proveedor(u"S1"_s, u"UNO"_s);
    Proveedor(u"S2"_s, u"DOS"_s);
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar};
    Abrir();
    v->Borrar_datos();
    // Typed without Enter, so S1 is not loaded and the window shows no supplier. Saving must
    // refuse even though the code exists, or "PISADO" would overwrite UNO.
    Escribir(0, u"S1"_s);
    Escribir(1, u"PISADO"_s);
    Comando(u"MnuGuardar"_s);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, u"No has elegido un Proveedor para modificar"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"PISADO"_s);
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S1"_s), u"UNO"_s);
    // The shown supplier removed meanwhile by another station.
    Escribir(1, u""_s);
    Escribir(0, u"S2"_s);
    Enter(0);
    // The window goes on showing S2 and its data. The save finds no row and must report it instead
    // of passing for a success.
    Sembrar(c, {u"DELETE FROM proveedor WHERE Codigo_proveedor='S2'"_s});
    Comando(u"MnuGuardar"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"No has elegido un Proveedor para modificar"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
    Comando(u"MnuEliminar"_s);
    ASSERT_EQ(guion.Vistos().size(), 3u);
    EXPECT_EQ(guion.Vistos()[2].texto, u"El Proveedor no se puede eliminar porque no existe"_s);
    // Cleared, then the refill found one supplier and shows it.
    EXPECT_EQ(v->Dato[0]->text(), u"S1"_s);
    EXPECT_EQ(Codigos(), (std::vector<std::string>{"S1"}));
}

TEST_F(FrmProveedoresTest, ModificarMuestraElProveedorQueSeEdita)
{
    Proveedor(u"S1"_s, u"UNO"_s, u"Calle uno"_s);
    Proveedor(u"S2"_s, u"DOS"_s, u"Calle dos"_s);
    DialogosGuionados guion{Respuesta::No, Respuesta::Si};
    Abrir();
    Escribir(0, u"S1"_s);
    Enter(0);
    ASSERT_EQ(v->Dato[1]->text(), u"UNO"_s);
    Escribir(0, u"S2"_s);
    // S1's data is still in the boxes under the typed code S2. Modificar has to load S2 first;
    // otherwise the save would write S1's name and street into S2.
    v->EjecutarComando(Comando::Modificar);
    EXPECT_TRUE(v->Modificando());
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Modificando el Proveedor : S2"_s);
    EXPECT_FALSE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_FALSE(principal->Boton(1)->isEnabled());
    EXPECT_FALSE(principal->Menu(u"MnuEliminar"_s)->isEnabled());
    EXPECT_FALSE(principal->Boton(3)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuGuardar"_s)->isEnabled());
    EXPECT_TRUE(principal->Boton(4)->isEnabled());
    // Its own code keeps what was typed.
    Escribir(2, u"Nueva"_s);
    v->EjecutarComando(Comando::Modificar);
    // A second Modificar on the code being edited must not load again, which would put "Calle dos"
    // back over the typed street.
    EXPECT_EQ(v->Dato[2]->text(), u"Nueva"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_EQ(Columna(u"Calle_proveedor"_s, u"S1"_s), u"Calle uno"_s);
    EXPECT_EQ(Columna(u"Calle_proveedor"_s, u"S2"_s), u"Nueva"_s);
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S2"_s), u"DOS"_s);
    EXPECT_FALSE(v->Modificando());
    EXPECT_TRUE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_TRUE(principal->Boton(3)->isEnabled());
    // Closing in the edit state: No keeps the window, Yes gives the commands back.
    Escribir(0, u"S1"_s);
    v->EjecutarComando(Comando::Modificar);
    ASSERT_TRUE(v->Modificando());
    v->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(principal->Hijas().size(), 1);
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No se guardaran los cambios que realizaste al Proveedor, ¿deseas continuar?"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    v->parentWidget()->close();
    // processEvents leaves deferred deletions waiting, so they are sent by hand before the
    // children are counted. The window is gone after this, and v must not be used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal->Hijas().size(), 0);
    principal->Menu(u"MnuProveedores"_s)->trigger();
    EXPECT_TRUE(principal->Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_TRUE(principal->Menu(u"MnuEliminar"_s)->isEnabled());
}

TEST_F(FrmProveedoresTest, CancelarEnConsultaListaTodos)
{
    // Ten more than the 50 rows of the first listing. The numbers are padded to two digits, so 7
    // gives P07 and N07 and text order equals number order.
    for (int i = 0; i < 60; ++i)
        Proveedor(u"P%1"_s.arg(i, 2, 10, QChar(u'0')), u"N%1"_s.arg(i, 2, 10, QChar(u'0')));
    DialogosGuionados guion{Respuesta::No, Respuesta::Si};
    Abrir();
    EXPECT_EQ(v->Modelo->rowCount(), 50);
    Comando(u"MnuCancelar"_s);
    EXPECT_EQ(v->Modelo->rowCount(), 50);
    Comando(u"MnuCancelar"_s);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No has guardado cambios del Proveedor nuevo, ¿deseas continuar?"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
    EXPECT_EQ(v->Modelo->rowCount(), 60);
    EXPECT_TRUE(modModulo::Principal.Panel(2).isEmpty());
}

TEST_F(FrmProveedoresTest, LaEntradaDeCrearCondicion)
{
    Sembrar(c, {u"INSERT INTO condpago (Codigo_cond, Nombre_cond) VALUES ('C1', 'Uno')"_s});
    int abiertas = 0;
    int resultado = 0;
    // Takes the place of the payment-term window. It finds 27 in EstadoDialogo on opening and
    // leaves its result there, 1 for a term created and 0 for none. The locals are held by
    // reference, so changing resultado between openings changes the answer, and the entry must be
    // removed before they go away.
    RegistroVentanas::Registrar(u"FrmCondPago"_s, [&] {
        ++abiertas;
        EXPECT_EQ(modModulo::EstadoDialogo, 27);
        if (resultado == 1)
            Sembrar(c, {u"INSERT INTO condpago (Codigo_cond) VALUES ('C2')"_s});
        modModulo::EstadoDialogo = resultado;
    });
    Abrir();
    ASSERT_EQ(v->CmbCondPago->count(), 2);
    EXPECT_EQ(v->CmbCondPago->itemText(1), u"Crear una  Condicion de Pago"_s);
    resultado = 1;
    v->CmbCondPago->setCurrentIndex(1);
    EXPECT_EQ(abiertas, 1);
    ASSERT_EQ(v->CmbCondPago->count(), 3);
    EXPECT_EQ(v->CmbCondPago->currentText(), u"C2"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    resultado = 0;
    // The creation entry is last, so with C2 added it has moved from index 1 to 2. A result of 0
    // leaves nothing selected.
    v->CmbCondPago->setCurrentIndex(2);
    EXPECT_EQ(v->CmbCondPago->currentIndex(), -1);
    // A refused permission leaves the creation entry chosen.
    modModulo::UsuarioActual->Condicion.Consultar = 0;
    DialogosGuionados guion;
    guion.PermitirMas();
    v->CmbCondPago->setCurrentIndex(2);
    EXPECT_EQ(abiertas, 2);
    EXPECT_EQ(v->CmbCondPago->currentIndex(), 2);
    RegistroVentanas::Quitar(u"FrmCondPago"_s);
}

TEST_F(FrmProveedoresTest, LosCamposNumericos)
{
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar};
    Abrir();
    struct Caso
    {
        int indice;
        const char* escrito;
        const char* queda; // nullptr: refused
    };
    // Box 3 takes whole numbers and rounds halves to the even neighbour, so 12.5 gives 12 and 13.5
    // gives 14. 3000000000 is above 2147483647, the largest 32-bit signed integer, and is refused
    // like letters. An empty box becomes zero instead of an error: "0" here, "0.00" in an amount
    // box, where 1234.5 also gets its thousands separator.
    const Caso casos[] = {
        {3, "12.5", "12"},   {3, "13.5", "14"},          {3, "", "0"},
        {3, "abc", nullptr}, {3, "3000000000", nullptr}, {11, "1234.5", "1,234.50"},
        {12, "", "0.00"},
    };
    for (const Caso& caso : casos) {
        guion.Limpiar();
        Escribir(caso.indice, QString::fromUtf8(caso.escrito));
        v->Dato[6]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (caso.queda) {
            EXPECT_EQ(v->Dato[caso.indice]->text(), QString::fromUtf8(caso.queda)) << caso.escrito;
            EXPECT_TRUE(guion.Vistos().empty()) << caso.escrito;
        } else {
            ASSERT_EQ(guion.Vistos().size(), 1u) << caso.escrito;
            EXPECT_EQ(guion.Vistos()[0].texto, textoNumerico);
            EXPECT_TRUE(v->Dato[caso.indice]->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), v->Dato[caso.indice]);
            // The refusal sets the flag; the first toolbar command after it is swallowed and
            // clears it, so the count of dialogs stays at 1.
            EXPECT_TRUE(modModulo::OmitirComando);
            // The next "Guardar" from the toolbar is skipped once.
            principal->Boton(4)->trigger();
            EXPECT_FALSE(modModulo::OmitirComando);
            EXPECT_EQ(guion.Vistos().size(), 1u);
            Escribir(caso.indice, u"1"_s);
        }
    }
    // A command while the focus is still in an amount field checks it first.
    guion.Limpiar();
    Escribir(11, u"xx"_s);
    principal->Boton(1)->trigger();
    // One dialog only: the refused amount stops the creation before its own question is asked.
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto, textoNumerico);
}

TEST_F(FrmProveedoresTest, CopiaDeLaGrilla)
{
    Proveedor(u"S1"_s, u"UNO"_s);
    Proveedor(u"S2"_s, u"DOS"_s);
    Abrir();
    // Row 0 is S2, since DOS sorts before UNO. Making the cell current both loads the supplier and
    // writes the clipboard; the tab and carriage return at the end are part of the expected text.
    v->Grid->setCurrentIndex(v->Modelo->index(0, 1));
    EXPECT_EQ(QApplication::clipboard()->text(), u"S2\t\r"_s);
    EXPECT_EQ(v->Dato[1]->text(), u"DOS"_s);
}

TEST_F(FrmProveedoresTest, RendimientoConVeinteMil)
{
    MedirListados(u"proveedor"_s,
                  u"('P%1', '%2', 'Calle', 1, 0, 'Ciudad', 'Edo', '', '', 'RFC', 'T', 'Ag', 0, "
                  "0, NULL, '')"_s,
                  u"SELECT * FROM proveedor ORDER BY Nombre_proveedor"_s);
}

// The headings and the texts of the demo's suppliers whole in the list.
TEST_F(FrmProveedoresTest, LaListaMuestraEncabezadosYTextosEnteros)
{
    Sembrar(c,
            {u"INSERT INTO proveedor (Codigo_proveedor, Nombre_proveedor, Calle_proveedor, "
             "Num_proveedor, Ciudad_proveedor, Telefono_proveedor, Agente_proveedor, "
             "Rfc_proveedor) VALUES "
             "('PRV001', 'DISTRIBUIDORA DE ABARROTES DEL CENTRO SA DE CV', 'AV. JUAREZ', 845, "
             "'LEON', '477 712 3300', 'JORGE MARTINEZ', 'DAC010203AB4'), "
             "('PRV002', 'FERRETERA INDUSTRIAL DEL BAJIO', 'BLVD. TIMOTEO LOZANO', 2210, "
             "'LEON', '477 770 8800', 'ANA LUISA TORRES', 'FIB980715CD2')"_s});
    Abrir();
    principal->resize(1035, 760);
    // The resize has to reach the layout before the column widths are checked and the picture is
    // taken.
    QApplication::processEvents();
    ASSERT_EQ(v->Modelo->rowCount(), 2);
    ExpectColumnasEnteras(*v->Grid);
    Capturar(*principal, u"proveedores.png"_s);
}

} // namespace

TEST_F(FrmProveedoresTest, UnValorQueNoCabeSeRechazaNombrandoElCampo)
{
    Proveedor(u"S1"_s, u"UNO"_s);
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    Abrir();
    // The boxes hold what the columns do; the code keeps its own shorter entry.
    EXPECT_EQ(v->Dato[0]->maxLength(), 6);
    EXPECT_EQ(v->Dato[10]->maxLength(), 40);
    v->Borrar_datos();
    Escribir(0, u"S2"_s);
    Escribir(1, u"DOS"_s);
    // The text is 9 UTF-16 units long against a limit of 40, so only its characters can cause the
    // refusal.
    v->Dato[10]->setText(u"Agente 😀"_s);
    Comando(u"MnuNuevo"_s);
    ASSERT_FALSE(guion.Vistos().empty());
    EXPECT_EQ(guion.Vistos().back().texto,
              u"El campo Agente tiene caracteres que no se pueden guardar (emojis u otros "
              "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s);
    EXPECT_TRUE(v->Dato[10]->hasFocus());
    EXPECT_EQ(Columna(u"Nombre_proveedor"_s, u"S2"_s), u"<ninguno>"_s);
    EXPECT_EQ(Codigos(), std::vector<std::string>{"S1"});

    // A change the same way: the stored row stays.
    Escribir(0, u"S1"_s);
    Enter(0);
    Comando(u"MnuModificar"_s);
    v->Dato[9]->setText(u"RFC😀"_s);
    Comando(u"MnuGuardar"_s);
    EXPECT_EQ(guion.Vistos().back().texto,
              u"El campo R. F. C. tiene caracteres que no se pueden guardar (emojis u otros "
              "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."_s);
    // Empty and not "<ninguno>": the row is still there, with the RFC it was seeded without.
    EXPECT_EQ(Columna(u"Rfc_proveedor"_s, u"S1"_s), QString());
}
