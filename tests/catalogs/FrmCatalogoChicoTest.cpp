/*
 * Runs the small catalog dialog under its three registered names, FrmVendedores, FrmRutas and
 * FrmCondPago, against a test database, and compares fields, list and stored rows. Opening the
 * dialog does not return until it closes, so the steps are queued on a zero timer first and run
 * while it is open. modModulo::EstadoDialogo carries the mode in and the outcome out, with 1
 * meaning that a record was created and the dialog closed. Questions and warnings are answered
 * from a DialogosGuionados script, which has to hold the answers before the step that asks.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "catalogs/CatalogoDePrueba.h"
#include "catalogs/FrmCatalogoChico.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/modModulo.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// Takes the standard test user and sets the four conditions to 1, so that creating, changing,
// deleting and consulting are all switched on for the session.
clsPermisosUsuario ConCondiciones()
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Condicion.Crear = 1;
    usuario.Condicion.Modificar = 1;
    usuario.Condicion.Eliminar = 1;
    usuario.Condicion.Consultar = 1;
    return usuario;
}

class FrmCatalogoChicoTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse: the connection reference and the
    // session both depend on bd, so bd has to come first.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    SesionDePrueba sesion{bd, ConCondiciones()};

    void SetUp() override
    {
        // The tables start empty, so the row counts and panel totals in the tests come from their
        // own inserts alone.
        Sembrar(c, {u"DELETE FROM vendedor"_s, u"DELETE FROM ruta"_s, u"DELETE FROM condpago"_s});
        // Two decimals for percentages; the expected texts "0.00" and "5.00" rest on this.
        modModulo::DecPorc = 2;
        RegistrarVentanasCatalogos();
    }

    // The deletion test registers a FrmEliminar whose lambda refers to that test's local
    // variables, so it must not stay registered once the test has ended.
    void TearDown() override { RegistroVentanas::Quitar(u"FrmEliminar"_s); }

    // Types as a user would: the text is selected first, so the keys replace it, and each key goes
    // through the dialog's own handling. Events are processed at the end so that queued reactions
    // are done before the caller checks anything.
    static void Escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus(Qt::MouseFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        QApplication::processEvents();
    }

    // Opens `nombre` as its openers do, in `modo`, runs `pasos` once it shows; a dialog the
    // steps leave open fails the test.
    void EnDialogo(const QString& nombre, int modo,
                   const std::function<void(FrmCatalogoChico&)>& pasos)
    {
        bool corrido = false;
        // Queued before the opening call, because that call blocks; the timer fires in the
        // dialog's own event loop. Capturing by reference works since this function is still
        // waiting in Abrir at that moment.
        QTimer::singleShot(0, [&] {
            FrmCatalogoChico* d = FrmCatalogoChico::Abierto();
            if (!d || !d->isVisible()) {
                ADD_FAILURE() << "the dialog did not show";
                return;
            }
            EXPECT_TRUE(ActivarVentana(*d));
            QApplication::processEvents();
            pasos(*d);
            // A failed ASSERT inside pasos leaves only that lambda, so this line and the closing
            // check below still run.
            corrido = true;
            if (FrmCatalogoChico::Abierto() && d->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                // Ends the dialog without asking anything; otherwise Abrir would not return and
                // the run would hang.
                d->done(0);
            }
        });
        modModulo::EstadoDialogo = modo;
        ASSERT_TRUE(RegistroVentanas::Abrir(nombre));
        // Catches the case in which Abrir returned without the steps having run, which would
        // otherwise pass as a test with no checks.
        EXPECT_TRUE(corrido);
    }

    static void Cerrar(FrmCatalogoChico& d)
    {
        d.close();
        QApplication::processEvents();
    }
};

TEST_F(FrmCatalogoChicoTest, AbrirVacioYConUnRegistro)
{
    // A recognisable text, to show that an empty catalog leaves the panel alone instead of writing
    // a count of 0.
    modModulo::Principal.PonerPanel(2, u"antes"_s);
    EnDialogo(u"FrmVendedores"_s, 12, [&](FrmCatalogoChico& d) {
        EXPECT_EQ(d.windowTitle(), u"Catálago de Vendedores"_s);
        EXPECT_EQ(d.Grid->rowCount(), 0);
        EXPECT_EQ(modModulo::Principal.Panel(2), u"antes"_s);
        EXPECT_TRUE(d.Dato[0]->text().isEmpty());
        EXPECT_FALSE(d.Modificando());
        Cerrar(d);
    });
    // Mode 12 went in and 0 comes out, as nothing was created.
    EXPECT_EQ(modModulo::EstadoDialogo, 0);

    Sembrar(c, {u"INSERT INTO ruta VALUES ('Norte', 'Juan')"_s});
    // A lone record is loaded on opening and puts the dialog in the editing state, so closing will
    // need this one answer.
    DialogosGuionados guion{Respuesta::Si};
    EnDialogo(u"FrmRutas"_s, 12, [&](FrmCatalogoChico& d) {
        EXPECT_EQ(d.Grid->rowCount(), 1);
        EXPECT_EQ(d.Dato[0]->text(), u"Norte"_s);
        EXPECT_EQ(d.Dato[1]->text(), u"Juan"_s);
        EXPECT_TRUE(d.Modificando());
        EXPECT_EQ(modModulo::Principal.Panel(2), u"Rutas: 1"_s);
        Cerrar(d); // the editing state asks first
    });
    ASSERT_EQ(guion.Vistos().size(), 1u);
    EXPECT_EQ(guion.Vistos()[0].texto,
              u"No se guardaran los cambios que realizaste a la Ruta, ¿deseas continuar?"_s);
    EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
}

TEST_F(FrmCatalogoChicoTest, EstrecharLaLista)
{
    Sembrar(
        c,
        {u"INSERT INTO vendedor VALUES ('V10', 'Ana'), ('V20', 'Beto'), ('X30', 'Ana Maria')"_s});
    DialogosGuionados guion;
    EnDialogo(u"FrmVendedores"_s, 12, [&](FrmCatalogoChico& d) {
        EXPECT_EQ(d.Grid->rowCount(), 3);
        EXPECT_EQ(modModulo::Principal.Panel(2), u"Vendedores: 3"_s);
        // V10 and V20 contain the letter and X30 does not, so three rows become two.
        Escribir(d.Dato[0], u"V"_s);
        EXPECT_EQ(d.Grid->rowCount(), 2);
        // Matches nothing: list, count and fields stay.
        Escribir(d.Dato[0], u"Q"_s);
        EXPECT_EQ(d.Grid->rowCount(), 2);
        EXPECT_EQ(modModulo::Principal.Panel(2), u"Vendedores: 2"_s);
        EXPECT_EQ(d.Dato[0]->text(), u"Q"_s);
        // One record: shown in the list, the typed text kept; Enter loads it.
        Escribir(d.Dato[0], u"2"_s);
        // The match looks anywhere in the code, not just at its start: "2" is found inside "V20".
        EXPECT_EQ(d.Grid->rowCount(), 1);
        EXPECT_EQ(d.Dato[0]->text(), u"2"_s);
        EXPECT_TRUE(d.Dato[1]->text().isEmpty());
        EXPECT_FALSE(d.Modificando());
        QTest::keyClick(d.Dato[0], Qt::Key_Return);
        EXPECT_EQ(d.Dato[0]->text(), u"V20"_s);
        EXPECT_EQ(d.Dato[1]->text(), u"Beto"_s);
        EXPECT_TRUE(d.Modificando());
        // Loading a record is not a change, so there is nothing to save yet.
        EXPECT_FALSE(d.CmdGuardar->isEnabled());
        // Wildcards are plain text.
        Escribir(d.Dato[0], u"%"_s);
        EXPECT_FALSE(d.Modificando());
        EXPECT_EQ(d.Dato[0]->text(), u"%"_s);
        // The exact code loads at once.
        Escribir(d.Dato[0], u"v20"_s);
        // The lookup ignores case, and the field takes the spelling stored in the table.
        EXPECT_EQ(d.Dato[0]->text(), u"V20"_s);
        EXPECT_TRUE(d.Modificando());
        d.Dato[1]->clear(); // no narrowing in the editing state
        // Emptying the code leaves the editing state and brings the full list back.
        d.Dato[0]->clear();
        EXPECT_FALSE(d.Modificando());
        EXPECT_EQ(d.Grid->rowCount(), 3);
        Cerrar(d);
    });
    // The dialog was closed outside the editing state, so not even the closing question appeared.
    EXPECT_TRUE(guion.Vistos().empty());
}

// A new code typed key by key over the one shown: a narrowing to one record on the way
// must not take the typed text over.
TEST_F(FrmCatalogoChicoTest, UnCodigoNuevoSeEscribeSobreElMostrado)
{
    Sembrar(c,
            {u"INSERT INTO ruta VALUES ('CENTRO', 'JUAN CARLOS PEREZ RIOS')"_s,
             u"INSERT INTO vendedor VALUES ('V01', 'ROBERTO SANCHEZ DIAZ')"_s,
             u"INSERT INTO condpago VALUES ('CONT', 'CONTADO', 0, 0, 0, 5), "
             "('CR30', 'CREDITO 30 DIAS', 30, 2, 0, 4)"_s});
    // sobre is the code of the record shown before typing starts, and fila is the row expected in
    // the table at the end, its columns joined by " | ".
    struct Caso
    {
        QString dialogo, tabla, codigo, nombre, sobre;
        std::string fila;
    };
    // Only code and name are typed over. The third row therefore keeps 30, 2, 0 and 4, the values
    // left in the other fields by CR30.
    const Caso casos[] = {
        {u"FrmRutas"_s, u"ruta"_s, u"NORTE"_s, u"PEDRO"_s, u"CENTRO"_s, "NORTE | PEDRO"},
        {u"FrmVendedores"_s, u"vendedor"_s, u"V02"_s, u"ANA"_s, u"V01"_s, "V02 | ANA"},
        // The name box narrows here, with the code box's text: "CR3" is inside "CR30".
        {u"FrmCondPago"_s, u"condpago"_s, u"CR3"_s, u"C"_s, u"CR30"_s, "CR3 | C | 30 | 2 | 0 | 4"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.dialogo.toStdString());
        DialogosGuionados guion{Respuesta::Si};
        EnDialogo(caso.dialogo, 12, [&](FrmCatalogoChico& d) {
            // The record to type over, chosen in the list.
            for (int f = 0; f < d.Grid->rowCount(); ++f)
                if (d.Grid->item(f, 1)->text() == caso.sobre)
                    d.Grid->setCurrentCell(f, 1);
            ASSERT_EQ(d.Dato[0]->text(), caso.sobre);
            // Counted before typing narrows the list. Getting this number plus one after the
            // insert shows that the full list is back, with the new record in it.
            const int filas = d.Grid->rowCount();
            // For "V02" the first two keys, "V" and "V0", both narrow the list to V01; if that
            // record were loaded on the way, the last key would land in the wrong text.
            Escribir(d.Dato[0], caso.codigo);
            EXPECT_EQ(d.Dato[0]->text(), caso.codigo);
            Escribir(d.Dato[1], caso.nombre);
            EXPECT_EQ(d.Dato[0]->text(), caso.codigo);
            EXPECT_EQ(d.Dato[1]->text(), caso.nombre);
            EXPECT_FALSE(d.Modificando());
            QTest::mouseClick(d.CmdAceptar, Qt::LeftButton);
            EXPECT_EQ(d.Grid->rowCount(), filas + 1);
            Cerrar(d);
        });
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(u"Se agregará"_s));
        // The key column has a different name in each of the three tables, so it is picked from
        // the table name.
        EXPECT_EQ(Filas(c,
                        u"SELECT * FROM "_s + caso.tabla + u" WHERE "_s
                            + (caso.tabla == u"ruta"_s           ? u"Nombre_ruta"_s
                                   : caso.tabla == u"vendedor"_s ? u"Codigo_Vendedor"_s
                                                                 : u"Codigo_cond"_s)
                            + u"='"_s + caso.codigo + u"'"_s),
                  std::vector<std::string>{caso.fila});
    }
}

TEST_F(FrmCatalogoChicoTest, NuevoAvisaEnOrdenYCierraSoloEn18)
{
    Sembrar(c, {u"INSERT INTO vendedor VALUES ('V1', 'Ana'), ('V2', 'Beto')"_s});
    const QString existe = u"El Código ya existe, elige otro"_s;
    const QString sinCodigo = u"No especificaste un Código para el Vendedor, debes indicarlo"_s;
    const QString sinNombre = u"No especificaste un Nombre para el Vendedor, debes indicarlo"_s;
    // Three warnings to accept and then one Yes for the insert, in the order in which they will be
    // asked.
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Aceptar, Respuesta::Aceptar,
                            Respuesta::Si};
    EnDialogo(u"FrmVendedores"_s, 12, [&](FrmCatalogoChico& d) {
        struct Caso
        {
            QString codigo, nombre, mensaje;
        };
        // Each case breaks one rule, and the first breaks two: V1 exists and its name is blank,
        // yet the message is about the code. This fixes the order of the checks.
        for (const Caso& caso :
             {Caso{u"V1"_s, QString(), existe}, Caso{QString(), u"x"_s, sinCodigo},
              Caso{u"V3"_s, QString(), sinNombre}}) {
            SCOPED_TRACE(caso.mensaje.toStdString());
            d.Borrar_datos();
            // Setting V1 brings up its record, name included, so the name has to be set after the
            // code to end up blank.
            d.Dato[0]->setText(caso.codigo);
            d.Dato[1]->setText(caso.nombre);
            // Empties the list of dialogs seen while the answers not yet used stay in place, so
            // each pass can expect exactly one.
            guion.Limpiar();
            d.Nuevo();
            ASSERT_EQ(guion.Vistos().size(), 1u);
            EXPECT_EQ(guion.Vistos()[0].texto, caso.mensaje);
            EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
            EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        }
        Escribir(d.Dato[0], u"V3"_s);
        Escribir(d.Dato[1], u"Carla"_s);
        guion.Limpiar();
        d.Nuevo();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"Se agregará un Vendedor nuevo"_s);
        EXPECT_TRUE(d.isVisible()); // mode 12 stays open
        EXPECT_TRUE(d.Dato[0]->text().isEmpty());
        Cerrar(d);
    });
    EXPECT_EQ(Filas(c, u"SELECT * FROM vendedor WHERE Codigo_Vendedor='V3'"_s),
              std::vector<std::string>{"V3 | Carla"});

    // The same creation in mode 18 closes the dialog by itself and reports 1 to whoever opened it.
    guion.Responder(Respuesta::Si);
    EnDialogo(u"FrmVendedores"_s, 18, [&](FrmCatalogoChico& d) {
        d.Dato[0]->setText(u"V4"_s);
        d.Dato[1]->setText(u"Dora"_s);
        d.Nuevo();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
}

TEST_F(FrmCatalogoChicoTest, NuevoFallidoNoCierraNiVacia)
{
    // Two records, so that none is loaded on opening and the dialog is not in the editing state
    // when the new code is set.
    Sembrar(c, {u"INSERT INTO ruta VALUES ('Norte', 'Juan'), ('Sur', 'Pepe')"_s});
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    EnDialogo(u"FrmRutas"_s, 18, [&](FrmCatalogoChico& d) {
        d.Dato[0]->setText(u"Oeste"_s);
        d.Dato[1]->setText(u"Luis"_s);
        // Another station takes the code between the lookup and the insert.
        Sembrar(c,
                {u"CREATE TRIGGER otra BEFORE INSERT ON ruta FOR EACH ROW "
                 "INSERT INTO ruta VALUES ('Oeste', 'Otro')"_s});
        // The code is still free when it is looked up, and the trigger then makes the insert fail.
        // The dialog must stay open with the typed texts, so that the user can try again.
        d.Nuevo();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Dato[0]->text(), u"Oeste"_s);
        EXPECT_EQ(d.Dato[1]->text(), u"Luis"_s);
        Sembrar(c, {u"DROP TRIGGER otra"_s});
        // Leaves without the closing question, so that the script holds just the confirmation and
        // the failure message.
        d.done(0);
    });
    // A 1 here would tell the opener that the record exists.
    EXPECT_NE(modModulo::EstadoDialogo, 1);
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"No se pudo agregar el registro; no se guardó nada."_s);
}

TEST_F(FrmCatalogoChicoTest, CancelarCierraSegunElModo)
{
    struct Caso
    {
        QString nombre;
        int modo;
        bool cierra;
    };
    // Cancelling closes in modes 18 and 42 and only clears the fields in 12 and 27. In mode 27
    // that differs from creating a record, which does close the dialog.
    const Caso casos[] = {
        {u"FrmVendedores"_s, 12, false}, {u"FrmVendedores"_s, 18, true},
        {u"FrmRutas"_s, 18, true},       {u"FrmCondPago"_s, 12, false},
        {u"FrmCondPago"_s, 18, true},    {u"FrmCondPago"_s, 27, false},
        {u"FrmCondPago"_s, 42, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre.toStdString() + " " + std::to_string(caso.modo));
        DialogosGuionados guion{Respuesta::Si};
        EnDialogo(caso.nombre, caso.modo, [&](FrmCatalogoChico& d) {
            d.Dato[0]->setText(u"A"_s);
            QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
            EXPECT_EQ(d.isVisible(), !caso.cierra);
            EXPECT_TRUE(d.Dato[0]->text().isEmpty());
            if (d.isVisible())
                Cerrar(d);
        });
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
        // The one question is the one from Cancelar. Where the dialog stayed open, closing it
        // afterwards asks nothing, because the fields are already empty.
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
    }
}

TEST_F(FrmCatalogoChicoTest, CondicionesNumerosYCreacionEnModo27)
{
    // With two records none is loaded, so the number fields show their empty values: "0" for days
    // and "0.00" for the percentage.
    Sembrar(c,
            {u"INSERT INTO condpago VALUES ('C1', 'Contado', 0, 0, 0, 1), "
             "('C2', 'Quince', 15, 1, 2, 2)"_s});
    DialogosGuionados guion{Respuesta::Aceptar, Respuesta::Si};
    EnDialogo(u"FrmCondPago"_s, 27, [&](FrmCatalogoChico& d) {
        EXPECT_EQ(d.Dato[2]->text(), u"0"_s);
        EXPECT_EQ(d.Dato[3]->text(), u"0.00"_s);
        struct Caso
        {
            int caja;
            QString escrito, queda;
        };
        // Halves in the days field go to the nearest even number: 2.5 gives 2 while 3.5 gives 4. A
        // blank becomes 0, and a percentage is filled out to two decimals.
        for (const Caso& caso : {Caso{2, u"2.5"_s, u"2"_s}, Caso{2, u"3.5"_s, u"4"_s},
                                 Caso{2, QString(), u"0"_s}, Caso{3, u"5"_s, u"5.00"_s}}) {
            SCOPED_TRACE(caso.escrito.toStdString());
            // The text is set while the box has the focus, and moving on to box 4 is what triggers
            // the formatting.
            d.Dato[caso.caja]->setFocus();
            d.Dato[caso.caja]->setText(caso.escrito);
            d.Dato[4]->setFocus();
            QApplication::processEvents();
            EXPECT_EQ(d.Dato[caso.caja]->text(), caso.queda);
        }
        EXPECT_TRUE(guion.Vistos().empty());
        // Refused: the next "&Nuevo" does nothing, once.
        d.Dato[4]->setFocus();
        d.Dato[4]->setText(u"abc"_s);
        d.Dato[3]->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"Este campo debe ser numérico"_s);
        // The refusal raises this flag so that the command the user was about to press is dropped.
        // Nuevo lowers it and returns without a message, so the call after that works normally.
        EXPECT_TRUE(modModulo::OmitirComando);
        d.Nuevo();
        EXPECT_FALSE(modModulo::OmitirComando);
        EXPECT_EQ(guion.Vistos().size(), 1u);

        d.Dato[0]->setText(u"30D"_s);
        d.Dato[1]->setText(u"30 dias"_s);
        d.Dato[2]->setText(u"30"_s);
        d.Dato[3]->setText(u"0.00"_s);
        d.Dato[4]->setText(u"0.00"_s);
        // The list position is what gets stored as the price: index 3 reads "P3" and ends up as
        // the 3 in the last column.
        d.CmbPrecio->setCurrentIndex(3);
        EXPECT_EQ(d.CmbPrecio->currentText(), u"P3"_s);
        d.Nuevo();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(Filas(c, u"SELECT * FROM condpago WHERE Codigo_cond='30D'"_s),
              std::vector<std::string>{"30D | 30 dias | 30 | 0 | 0 | 3"});
}

TEST_F(FrmCatalogoChicoTest, CondicionesPrecioYGuardar)
{
    // A single record with price 0, so it is loaded on opening and its price has to be shown as
    // something in the list.
    Sembrar(c, {u"INSERT INTO condpago VALUES ('C1', 'Contado', 0, 0, 0, 0)"_s});
    DialogosGuionados guion;
    // The opener can hand over a code through this global. The dialog puts it in the code box and
    // empties the global, so the next opening does not find it again.
    modModulo::ParametroDialogo1 = u"ZZ"_s;
    EnDialogo(u"FrmCondPago"_s, 12, [&](FrmCatalogoChico& d) {
        // One record shown at opening; a stored 0 shows "P1 (Costo)".
        EXPECT_TRUE(d.Modificando());
        EXPECT_EQ(d.CmbPrecio->currentIndex(), 1);
        EXPECT_EQ(d.Dato[0]->text(), u"ZZ"_s); // the pre-typed code
        EXPECT_TRUE(modModulo::ParametroDialogo1.isEmpty());
        // The code box holds ZZ while the loaded record is C1; the code is put back before
        // anything is edited and saved.
        d.Dato[0]->setText(u"C1"_s);
        d.CmbPrecio->setCurrentIndex(0);
        // Index 0 cannot be kept as a choice: selecting it moves the box back to 1.
        EXPECT_EQ(d.CmbPrecio->currentIndex(), 1);
        // Days alone leave "&Guardar" disabled; the name enables it.
        Escribir(d.Dato[2], u"7"_s);
        EXPECT_FALSE(d.CmdGuardar->isEnabled());
        Escribir(d.Dato[1], u"Siete"_s);
        EXPECT_TRUE(d.CmdGuardar->isEnabled());
        d.Dato[1]->setFocus();
        QApplication::processEvents();
        d.CmdGuardar_Click();
        EXPECT_EQ(d.CmbPrecio->currentIndex(), 1); // kept across Borrar_datos
        EXPECT_FALSE(d.CmdGuardar->isEnabled());
        guion.Responder(Respuesta::Si);
        Cerrar(d);
    });
    // The price is saved as 1 although the table had 0, because the position shown in the box is
    // what is written.
    EXPECT_EQ(Filas(c, u"SELECT * FROM condpago"_s),
              std::vector<std::string>{"C1 | Siete | 7 | 0 | 0 | 1"});
}

TEST_F(FrmCatalogoChicoTest, EliminarConSustitutoDeGuion)
{
    Sembrar(c, {u"INSERT INTO vendedor VALUES ('V1', 'Ana'), ('V2', 'Beto')"_s});
    int abierto = 0;
    int respuesta = 0;
    // Stands in for the deletion dialog and checks what it is handed: mode 17 and the code to
    // delete. It answers through the same globals, with the outcome in EstadoDialogo and the
    // substitute code in ParametroDialogo2.
    RegistroVentanas::Registrar(u"FrmEliminar"_s, [&] {
        ++abierto;
        EXPECT_EQ(modModulo::EstadoDialogo, 17);
        EXPECT_EQ(modModulo::ParametroDialogo1, u"V1"_s);
        // respuesta stays 0, which counts as cancelled, so both records must remain even though a
        // substitute code is also given back.
        modModulo::EstadoDialogo = respuesta;
        modModulo::ParametroDialogo2 = u"V2"_s;
    });
    DialogosGuionados guion{Respuesta::Aceptar};
    EnDialogo(u"FrmVendedores"_s, 12, [&](FrmCatalogoChico& d) {
        d.Dato[0]->setText(u"V9"_s);
        d.Eliminar();
        // V9 is not in the table, so the warning comes first and the deletion dialog is never
        // reached.
        EXPECT_EQ(abierto, 0);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"El Vendedor no se puede eliminar porque no existe"_s);
        d.Dato[0]->setText(u"V1"_s);
        d.Eliminar(); // cancelled
        EXPECT_EQ(abierto, 1);
        EXPECT_EQ(d.Grid->rowCount(), 2);
        guion.Responder(Respuesta::Si); // still the editing state V1's lookup began
        Cerrar(d);
    });
    EXPECT_EQ(Filas(c, u"SELECT COUNT(*) FROM vendedor"_s), std::vector<std::string>{"2"});
}

TEST_F(FrmCatalogoChicoTest, LaCondicionCreadaEnElDocumentoQuedaElegida)
{
    Sembrar(c,
            {u"INSERT INTO condpago VALUES ('A1', 'Contado', 0, 0, 0, 1), "
             "('B2', 'Quince', 15, 0, 0, 1)"_s});
    DialogosGuionados guion{Respuesta::Si};
    guion.PermitirMas();
    const auto ventana =
        VentanaDocumentoDePrueba{.tipo = u"factura"_s, .mostrar = MostrarVentana::Activa}.Abrir();
    ASSERT_NE(ventana, nullptr);
    ventana->ChkPrecios->setCheckState(Qt::Checked);
    QComboBox* cond = ventana->CmbCond;
    bool corrido = false;
    // Selecting the last entry of the combo box opens the dialog and waits for it, so the steps
    // have to be queued before the selection.
    QTimer::singleShot(0, [&] {
        FrmCatalogoChico* d = FrmCatalogoChico::Abierto();
        ASSERT_NE(d, nullptr);
        ActivarVentana(*d);
        d->Dato[0]->setText(u"Z9"_s);
        d->Dato[1]->setText(u"Noventa"_s);
        d->Dato[2]->setText(u"90"_s);
        d->CmbPrecio->setCurrentIndex(2);
        // The row is created from inside the dialog, which is expected to close by itself here, as
        // it was opened to supply a condition for the document.
        QTest::mouseClick(d->CmdAceptar, Qt::LeftButton);
        corrido = true;
        if (d->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            d->done(0);
        }
    });
    // The last entry is a command, not a payment condition; choosing it opens the catalog.
    cond->setCurrentIndex(cond->count() - 1);
    EXPECT_TRUE(corrido);
    EXPECT_EQ(cond->currentText(), u"Z9"_s);
    // The new code goes in ahead of the command entry, which must stay last for this way of
    // opening to keep working.
    EXPECT_EQ(cond->itemText(cond->count() - 1), u"Mostrar Condiciones de Pago"_s);
    // A creation leaves 1 when the dialog closes; by the time the document has taken the new
    // condition it is back to 0.
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(Filas(c, u"SELECT * FROM condpago WHERE Codigo_cond='Z9'"_s),
              std::vector<std::string>{"Z9 | Noventa | 90 | 0 | 0 | 2"});
}

TEST_F(FrmCatalogoChicoTest, LosElementosDelMenuAbrenEnModo12)
{
    auto principal = std::make_unique<FrmPrincipal>(ImpresorasSistema{});
    ASSERT_TRUE(ActivarVentana(*principal));
    const std::pair<QString, QString> elementos[] = {
        {u"MnuVendedores"_s, u"Catálago de Vendedores"_s},
        {u"MnuRutas"_s, u"Catálago de Rutas"_s},
        {u"MnuCondicionesdepago"_s, u"Condiciones de Pago"_s},
    };
    for (const auto& [elemento, titulo] : elementos) {
        SCOPED_TRACE(elemento.toStdString());
        DialogosGuionados guion{Respuesta::Si};
        QAction* accion = principal->Menu(elemento);
        ASSERT_NE(accion, nullptr);
        ASSERT_TRUE(accion->isEnabled());
        QString visto;
        // EnDialogo is not used here, since the opening itself is under test: the menu action has
        // to set the mode.
        QTimer::singleShot(0, [&] {
            FrmCatalogoChico* d = FrmCatalogoChico::Abierto();
            ASSERT_NE(d, nullptr);
            visto = d->windowTitle();
            d->Dato[0]->setText(u"A"_s);
            d->Cancelar(); // answered Yes: closes only in the modes that close
            EXPECT_TRUE(d->isVisible());
            d->close();
        });
        // A leftover value from some other dialog. The action has to replace it with its own mode,
        // and Cancelar leaving the dialog open is the sign that it did.
        modModulo::EstadoDialogo = 7;
        accion->trigger();
        EXPECT_EQ(visto, titulo);
        EXPECT_EQ(modModulo::EstadoDialogo, 0);
    }
    // The main window goes first, then the objects waiting for deferred deletion, which a plain
    // pass over the events would leave alive until after the fixture is torn down.
    principal.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FrmCatalogoChicoTest, EnterMueveElFocoYUnGuardadoFallidoLoDice)
{
    Sembrar(c, {u"INSERT INTO vendedor VALUES ('V1', 'Ana'), ('V2', 'Beto')"_s});
    DialogosGuionados guion{Respuesta::Aceptar};
    EnDialogo(u"FrmVendedores"_s, 12, [&](FrmCatalogoChico& d) {
        d.Dato[0]->setFocus();
        QTest::keyClicks(d.Dato[0], u"V'9"_s); // the apostrophe never arrives
        EXPECT_EQ(d.Dato[0]->text(), u"V9"_s);
        // No record matches V9, so Enter has nothing to load and moves on to the next field; from
        // the name it goes to the list.
        QTest::keyClick(d.Dato[0], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.Dato[1]);
        QTest::keyClicks(d.Dato[1], u"Zoe"_s);
        QTest::keyClick(d.Dato[1], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.Grid);
        EXPECT_TRUE(guion.Vistos().empty()); // "&Nuevo" was not pressed

        // A save the server refuses is not passed off as done.
        d.Borrar_datos();
        d.Dato[0]->setText(u"V1"_s); // one record: shown, editing state
        EXPECT_EQ(d.Dato[1]->text(), u"Ana"_s);
        d.Dato[1]->setFocus();
        // Places the cursor after "Ana" with nothing selected, so the key adds to the name and
        // gives "Anax" instead of replacing it.
        d.Dato[1]->end(false);
        QTest::keyClicks(d.Dato[1], u"x"_s);
        ASSERT_TRUE(d.CmdGuardar->isEnabled());
        // SIGNAL with state 45000 raises an error in the server, so the update fails while the
        // lookups go on working.
        Sembrar(c,
                {u"CREATE TRIGGER falla BEFORE UPDATE ON vendedor FOR EACH ROW "
                 "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'"_s});
        d.CmdGuardar_Click();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, u"No se pudo guardar el registro; no se cambió nada."_s);
        // The text the user typed stays in the field after the failure, ready for another try.
        EXPECT_EQ(d.Dato[1]->text(), u"Anax"_s);
        Sembrar(c, {u"DROP TRIGGER falla"_s});
        // The change is still unsaved and the dialog still in the editing state, so closing asks.
        guion.Responder(Respuesta::Si);
        Cerrar(d);
    });
    // Read from the table, not from the dialog: the refused save must have left the old name.
    EXPECT_EQ(Filas(c, u"SELECT Nombre_Vendedor FROM vendedor WHERE Codigo_Vendedor='V1'"_s),
              std::vector<std::string>{"Ana"});
}

// The headings and the texts of the three lists whole, with the demo's records.
TEST_F(FrmCatalogoChicoTest, LasListasMuestranEncabezadosYTextosEnteros)
{
    Sembrar(
        c,
        {u"INSERT INTO condpago VALUES ('CONT', 'CONTADO', 0, 0, 0, 5), "
         "('CR30', 'CREDITO 30 DIAS', 30, 2, 0, 4)"_s,
         u"INSERT INTO vendedor VALUES ('V01', 'ROBERTO SANCHEZ DIAZ'), ('V02', 'ANA')"_s,
         u"INSERT INTO ruta VALUES ('CENTRO', 'JUAN CARLOS PEREZ RIOS'), ('NORTE', 'PEDRO')"_s});
    // Each list has two records, so none is loaded on opening and the dialogs close without a
    // question; that is why no answers are scripted.
    for (const QString& dialogo : {u"FrmCondPago"_s, u"FrmVendedores"_s, u"FrmRutas"_s}) {
        SCOPED_TRACE(dialogo.toStdString());
        EnDialogo(dialogo, 12, [&](FrmCatalogoChico& d) {
            EXPECT_EQ(d.Grid->rowCount(), 2);
            ExpectColumnasEnteras(*d.Grid);
            Capturar(d, dialogo + u".png"_s);
            Cerrar(d);
        });
    }
}

} // namespace
