/*
 * Drives a real FrmProductos window against a test database and checks what its commands leave in
 * the tables, in the boxes and in the dialogs shown to the user. A test seeds rows through the
 * connection c, opens the window, types into its boxes, scripts the dialog answers with a
 * DialogosGuionados and runs a command, then reads the rows back through c. The typed code and
 * CodigoCargado are separate state: the first is what the user wants, the second is the product a
 * save acts on. The script has to exist before the command runs, and the texts it records prove
 * which check stopped the command.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>

#include "catalogs/FrmProductos.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/numeros/FormatoNumero.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "shell/FrmPrincipal.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// These texts are compared whole with what the window shows, so a change of wording there has to
// be repeated here. Two have a further use: textoAgregar also triggers the callback of
// DialogosConOtraEstacion, and textoNoGuardado is just the first line of a message that goes on
// with the server's error.
const QString textoCodigoEnUso = u"El Código ya existe, elige otro"_s;
const QString textoBarrasEnUso = u"El Código de barras ya existe, elige otro"_s;
const QString textoDescendentes = u"Los porcentajes no pueden ser descendentes"_s;
const QString textoAgregar = u"Se agregará un producto nuevo"_s;
const QString textoNoGuardado = u"No se pudo guardar el producto; no se cambió nada."_s;

// A permiso of 1 grants creating, modifying and deleting, and 0 refuses the three. Costos,
// Existencias and Consultar stay at 1 in both cases, so a user made with 0 can still open the
// catalogue and load a product, and a refusal can come from nothing but the command's own
// permission.
clsPermisosUsuario Usuario(quint8 permiso)
{
    clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
    usuario.Costos = 1;
    usuario.Existencias = 1;
    usuario.Producto.Consultar = 1;
    usuario.Producto.Crear = permiso;
    usuario.Producto.Modificar = permiso;
    usuario.Producto.Eliminar = permiso;
    return usuario;
}

// Answers the question of a creation only after another station took the code.
class DialogosConOtraEstacion : public DialogosGuionados
{
public:
    DialogosConOtraEstacion(std::initializer_list<Respuesta> respuestas,
                            std::function<void()> antes)
        : DialogosGuionados(respuestas)
        , m_antes(std::move(antes))
    { }

    // The callback runs before the scripted answer is returned. What it does to the database
    // therefore falls after the checks that precede the question and before the write that follows
    // it.
    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override
    {
        // Matching on the text leaves the other dialogs alone: the refusal that comes after the
        // question must not run the insertion a second time.
        if (texto == textoAgregar)
            m_antes();
        return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
    }

private:
    std::function<void()> m_antes;
};

// Members are built in the order written and destroyed in reverse, and that order matters: c
// refers into bd, sesion is built from bd, and ventana uses a connection and the session's user. A
// new member that needs one of them has to be declared below it.
class FrmProductosGuardarTest : public ::testing::Test
{
protected:
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    // Held by pointer so that a test can replace the default user, who may do everything here,
    // before it opens the window.
    std::unique_ptr<SesionDePrueba> sesion = std::make_unique<SesionDePrueba>(bd, Usuario(1));
    std::unique_ptr<FrmProductos> ventana;

    void SetUp() override
    {
        // The tables are emptied first because the tests compare whole tables and counts, and rows
        // from elsewhere would show up in those comparisons.
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM almacen"_s, u"DELETE FROM fotoproducto"_s,
                 u"UPDATE dato SET Valor='' WHERE Dato='CamposProductos'"_s});
        CargarDatos();
        // Assigned after CargarDatos so that these decimals are the ones in force during the test,
        // even if the loaded settings carry others.
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 3;
        modModulo::DecPorc = 1;
        // Nobody authorises a refused command.
        RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    }

    // Closes the window while the session and the database still exist.
    void TearDown() override { ventana.reset(); }

    // Seeds one product with its three rows: producto, almacen and fotoproducto, under the same
    // code. The stock of 7 and the date in 2001 are markers: a later 7 shows that a save left the
    // stock alone, and today's date shows that it stamped the row. ASSERT needs a function that
    // returns void, and a failure here leaves this helper without ending the test that called it.
    void Producto(const QString& codigo, const QString& barras)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                               "Categoria_producto, C_barras_producto, Existencias_producto, "
                               "P1_producto, Fecha_modificacion_producto) "
                               "VALUES (?, ?, 'Producto', ?, 7, 10, '2001-01-01')"_s,
                               {codigo, u"NOMBRE "_s + codigo, barras}))
            << c.UltimoError().Mensaje.toStdString();
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO almacen (Codigo) VALUES (?)"_s, {codigo}));
        ASSERT_TRUE(
            c.Ejecutar(u"INSERT INTO fotoproducto (Codigo_fotoproducto) VALUES (?)"_s, {codigo}));
    }

    // Takes the connection as a parameter so that a test can give the window one that breaks while
    // the checks go on reading through c. The assignment builds the new window before it destroys
    // the old one, so a test that opens several calls ventana.reset() between them.
    void Abrir(Conexion& conexion)
    {
        ventana = std::make_unique<FrmProductos>(conexion);
        ventana->resize(1000, 700);
        // Focus is checked in many tests, and Qt gives keyboard focus to a widget of the active
        // window, so the window has to be active before a command runs.
        ASSERT_TRUE(ActivarVentana(*ventana));
    }
    void Abrir() { Abrir(c); }

    // Dato mixes widget types: index 1, the name, is a QPlainTextEdit, and most others written
    // here are QLineEdit. For any other type neither cast succeeds and nothing is written, without
    // a failure, so a new kind of box needs its own branch.
    void Poner(int indice, const QString& texto)
    {
        if (auto* linea = qobject_cast<QLineEdit*>(ventana->Dato[indice]))
            linea->setText(texto);
        else if (auto* nombre = qobject_cast<QPlainTextEdit*>(ventana->Dato[indice]))
            nombre->setPlainText(texto);
    }
    // Changes the typed code and leaves CodigoCargado as it was. That difference is what turns a
    // save into a rename.
    void PonerCodigo(const QString& codigo) { ventana->CmbCodigo->setEditText(codigo); }
    void PonerPorcentajes(const std::array<QString, 4>& porcentajes)
    {
        // The percentages sit in every second box: i = 0 gives 8, then 10, 12 and 14 for i = 3.
        // They end in Porc2_producto to Porc5_producto.
        for (int i = 0; i < 4; ++i)
            Poner(8 + 2 * i, porcentajes[i]);
    }

    // A cleared view ready for a new product.
    void Nueva(const QString& codigo, const QString& nombre, const QString& barras)
    {
        // Clearing comes first, because it would wipe the code, name and barcode set below.
        ventana->Borrar_datos();
        PonerCodigo(codigo);
        Poner(1, nombre);
        Poner(0, barras);
    }

    std::string Consulta(const QString& sql) { return Texto(Valor(sql)); }
    // Reads the first column of the first row, through c and not through the window's connection.
    // A query that fails and one without rows both give an invalid QVariant, which Cuantos turns
    // into 0.
    QVariant Valor(const QString& sql)
    {
        ConjuntoDatos rs;
        if (!rs.Abrir(c, sql) || rs.Eof())
            return {};
        return rs.Campo(0);
    }
    int Cuantos(const QString& sql) { return Valor(sql).toInt(); }

    // Keeps the texts in the order shown, so one comparison checks the number of dialogs, their
    // wording and their sequence.
    static std::vector<std::string> Textos(const DialogosGuionados& guion)
    {
        std::vector<std::string> textos;
        for (const DialogosGuionados::Visto& visto : guion.Vistos())
            textos.push_back(visto.texto.toStdString());
        return textos;
    }
};

// A save with the code unchanged updates the row and moves on to the next line of the list. With
// three products the window opens on A0003, the first save goes to row 1, A0002, and the second to
// A0001.
TEST_F(FrmProductosGuardarTest, GuardarSinCambiarElCodigoEscribeYAvanzaLaLista)
{
    Producto(u"A0001"_s, u"111"_s);
    Producto(u"A0002"_s, u"222"_s);
    Producto(u"A0003"_s, u"333"_s);
    Abrir();
    ASSERT_EQ(ventana->CodigoCargado, u"A0003"_s);
    Poner(1, u"Ñandú rojo"_s);
    Poner(17, u"Pasillo 4"_s);
    DialogosGuionados guion;
    ventana->EjecutarComando(Comando::Guardar);
    // The streamed operand is evaluated just when the expectation fails, that is when there is at
    // least one text, so front() is not called on an empty vector.
    EXPECT_TRUE(guion.Vistos().empty()) << Textos(guion).front();
    EXPECT_EQ(Consulta(u"SELECT Nombre_producto FROM producto WHERE Codigo_producto='A0003'"_s),
              "Ñandú rojo");
    EXPECT_EQ(Consulta(u"SELECT Ubicacion_producto FROM producto WHERE Codigo_producto='A0003'"_s),
              "Pasillo 4");
    // The row was seeded with 2001-01-01, so today's date can only come from the save. toDate()
    // drops a time of day if the column has one.
    EXPECT_EQ(Valor(u"SELECT Fecha_modificacion_producto FROM producto "
                    "WHERE Codigo_producto='A0003'"_s)
                  .toDate(),
              QDate::currentDate());
    // The stock counters are not the save's.
    EXPECT_EQ(Cuantos(u"SELECT Existencias_producto FROM producto WHERE Codigo_producto='A0003'"_s),
              7);
    EXPECT_EQ(ventana->Grilla->Tabla()->currentIndex().row(), 1);
    EXPECT_EQ(ventana->CodigoCargado, u"A0002"_s);

    // GuardarImpr is the same save.
    Poner(1, u"Otro nombre"_s);
    ventana->EjecutarComando(Comando::GuardarImpr);
    EXPECT_EQ(Consulta(u"SELECT Nombre_producto FROM producto WHERE Codigo_producto='A0002'"_s),
              "Otro nombre");
    EXPECT_EQ(ventana->CodigoCargado, u"A0001"_s);
}

// Walks one loaded product, A0001, through two refusals and then a rename that works. The refusals
// must leave it loaded, since the final save still has to find A0001 as the row to rename.
TEST_F(FrmProductosGuardarTest, CambiarElCodigoRenombraOSeNiegaSiExiste)
{
    Producto(u"A0001"_s, u"111"_s);
    Producto(u"A0002"_s, u"222"_s);
    Abrir();
    ventana->CargarProducto(u"A0001"_s);
    // Another product's barcode.
    {
        Poner(0, u"222"_s);
        // Moves away from the first tab so that finding index 0 after the refusal proves that the
        // window went back to the tab of the offending box.
        ventana->TabStrip2->setCurrentIndex(2);
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->Guardar();
        ASSERT_EQ(Textos(guion), std::vector<std::string>{textoBarrasEnUso.toStdString()});
        EXPECT_EQ(ventana->TabStrip2->currentIndex(), 0);
        EXPECT_TRUE(ventana->Dato[0]->hasFocus());
        // Puts A0001's own barcode back, so the next refusal can only be about the code. It also
        // shows that a product's own barcode does not count as taken, since the last save goes
        // through with it.
        Poner(0, u"111"_s);
    }
    PonerCodigo(u"A0002"_s);
    Poner(1, u"CAMBIADO"_s);
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->Guardar();
        ASSERT_EQ(Textos(guion), std::vector<std::string>{textoCodigoEnUso.toStdString()});
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
        EXPECT_EQ(ventana->TabStrip2->currentIndex(), 0);
        EXPECT_TRUE(ventana->CmbCodigo->hasFocus());
        // The rejected code is left selected, so the next key typed replaces it.
        EXPECT_EQ(ventana->CmbCodigo->lineEdit()->selectedText(), u"A0002"_s);
    }
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto WHERE Nombre_producto='CAMBIADO'"_s), 0);

    PonerCodigo(u"A0005"_s);
    DialogosGuionados guion;
    ventana->Guardar();
    EXPECT_TRUE(guion.Vistos().empty());
    // The row is renamed in place and not copied: A0001 is gone, and A0005 carries the name typed
    // before the refused attempt. The almacen row follows to the new code below.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_producto, Nombre_producto FROM producto "
                    "ORDER BY Codigo_producto"_s),
              (std::vector<std::string>{"A0002 | NOMBRE A0002", "A0005 | CAMBIADO"}));
    EXPECT_EQ(Filas(c, u"SELECT Codigo FROM almacen ORDER BY Codigo"_s),
              (std::vector<std::string>{"A0002", "A0005"}));
    // A0001's row held no picture: saving with an empty slot 1 keeps none.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_fotoproducto FROM fotoproducto "
                    "ORDER BY Codigo_fotoproducto"_s),
              (std::vector<std::string>{"A0002"}));
    EXPECT_EQ(Valor(u"SELECT Fecha_modificacion_producto FROM producto "
                    "WHERE Codigo_producto='A0005'"_s)
                  .toDate(),
              QDate::currentDate());
}

// Runs the same four sets of percentages through Guardar and Nuevo. Each set but the last has one
// value lower than the one before it, and the box holding that lower value must get the focus: in
// 10, 5, 20, 30 it is 5, in box 10. Equal neighbours, as in 10, 20, 20, 30, are accepted.
TEST_F(FrmProductosGuardarTest, LosPorcentajesDescendentesDetienenGuardarYNuevo)
{
    Producto(u"A0001"_s, u"111"_s);
    Abrir();
    const struct
    {
        std::array<QString, 4> porcentajes;
        int detenidoEn; // 0: passes
    } casos[] = {
        {{u"10"_s, u"5"_s, u"20"_s, u"30"_s}, 10},
        {{u"10"_s, u"20"_s, u"15"_s, u"30"_s}, 12},
        {{u"10"_s, u"20"_s, u"30"_s, u"25"_s}, 14},
        {{u"10"_s, u"20"_s, u"20"_s, u"30"_s}, 0},
    };
    for (const auto& caso : casos) {
        for (Comando comando : {Comando::Guardar, Comando::Nuevo}) {
            // Packs the case and the command into one number for the failure message: 100 is box
            // 10 with Guardar, 101 is box 10 with Nuevo, and 0 or 1 is the set that passes.
            SCOPED_TRACE(caso.detenidoEn * 10 + (comando == Comando::Nuevo));
            // Both branches start from fresh boxes, so percentages refused in the previous pass do
            // not carry over. Guardar needs a loaded product, while Nuevo needs a code and a
            // barcode that no product has.
            if (comando == Comando::Guardar)
                ventana->CargarProducto(u"A0001"_s);
            else
                Nueva(u"N0001"_s, u"NUEVO"_s, u"999"_s);
            PonerPorcentajes(caso.porcentajes);
            DialogosGuionados guion;
            // A refusal shows one message to accept. A set that passes shows no dialog with
            // Guardar, and with Nuevo it reaches the question, which is answered No so that no
            // second product appears.
            if (caso.detenidoEn != 0)
                guion.Responder(Respuesta::Aceptar);
            else if (comando == Comando::Nuevo)
                guion.Responder(Respuesta::No);
            ventana->EjecutarComando(comando);
            if (caso.detenidoEn == 0) {
                EXPECT_EQ(guion.Vistos().size(), comando == Comando::Nuevo ? 1u : 0u);
                continue;
            }
            ASSERT_EQ(Textos(guion), std::vector<std::string>{textoDescendentes.toStdString()});
            EXPECT_EQ(ventana->TabStrip2->currentIndex(), 1);
            EXPECT_TRUE(ventana->Dato[caso.detenidoEn]->hasFocus());
        }
    }
    // Porc3_producto is the second percentage, from box 10: 20 in the last set, the one that
    // Guardar let through. The single product left shows that neither the refusals nor the No
    // created a row.
    EXPECT_EQ(Cuantos(u"SELECT Porc3_producto FROM producto WHERE Codigo_producto='A0001'"_s), 20);
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 1);
}

TEST_F(FrmProductosGuardarTest, SinPermisoNadaSeEscribe)
{
    Producto(u"A0001"_s, u"111"_s);
    // The old session is destroyed before the new one is built. Assigning directly would construct
    // the second while the first was still in place.
    sesion.reset();
    sesion = std::make_unique<SesionDePrueba>(bd, Usuario(0));
    Abrir();
    ASSERT_EQ(ventana->CodigoCargado, u"A0001"_s);
    const struct
    {
        Comando comando;
        // The name of the missing permission, as quoted at the end of the refusal.
        QString columna;
    } casos[] = {
        {Comando::Guardar, u"ProductoModificar"_s},
        {Comando::Nuevo, u"ProductoCrear"_s},
        {Comando::Eliminar, u"ProductoEliminar"_s},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.columna.toStdString());
        // Reloading makes each command start from the same state, and the edits after it are there
        // to be lost: a command that ran in spite of the refusal would rename, create or clear
        // something.
        ventana->CargarProducto(u"A0001"_s);
        PonerCodigo(u"A0007"_s);
        Poner(1, u"CAMBIADO"_s);
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->EjecutarComando(caso.comando);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"Este usuario no tiene permiso para realizar esta acción.\r\n"
                  "Debe tener activo el permiso: ''"_s
                      + caso.columna + u"''"_s);
        // The refusal also leaves the boxes as typed, so the user's work is still there.
        EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0007"_s);
    }
    EXPECT_EQ(Filas(c, u"SELECT Codigo_producto, Nombre_producto FROM producto"_s),
              std::vector<std::string>{"A0001 | NOMBRE A0001"});
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM almacen"_s), 1);
}

// Fixes the order of the checks made by Nuevo: barcode in use, then code in use, then the required
// fields, with the code ahead of the name. Several cases carry a second fault on purpose, and the
// single message shown tells which check came first.
TEST_F(FrmProductosGuardarTest, NuevoRevisaBarrasAntesQueLosCamposRequeridos)
{
    Producto(u"A0001"_s, u"111"_s);
    Producto(u"A0002"_s, QString());
    Abrir();
    const struct
    {
        QString codigo, nombre, barras, mensaje;
        // Index in Dato of the box that must end with the focus.
        int foco; // -1: the code box
    } casos[] = {
        {u"N1"_s, QString(), u"111"_s, textoBarrasEnUso, 0},
        // An empty barcode is the barcode of A0002.
        {u"N1"_s, QString(), QString(), textoBarrasEnUso, 0},
        {u"A0001"_s, QString(), u"555"_s, textoCodigoEnUso, -1},
        {QString(), QString(), u"555"_s,
         u"No especificaste un Código para el Producto, debes indicarlo"_s, -1},
        {u"N1"_s, QString(), u"555"_s,
         u"No especificaste un Nombre para el Producto, debes indicarlo"_s, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mensaje.toStdString() + " " + caso.barras.toStdString());
        Nueva(caso.codigo, caso.nombre, caso.barras);
        // Starts on another tab, so that index 0 afterwards is the work of the refusal.
        ventana->TabStrip2->setCurrentIndex(3);
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->Nuevo();
        ASSERT_EQ(Textos(guion), std::vector<std::string>{caso.mensaje.toStdString()});
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
        EXPECT_EQ(ventana->TabStrip2->currentIndex(), 0);
        // The cast gives both branches of the conditional the same pointer type.
        QWidget* foco =
            caso.foco < 0 ? static_cast<QWidget*>(ventana->CmbCodigo) : ventana->Dato[caso.foco];
        // The code box is an editable combo, where the focus can be on the combo or on a widget
        // inside it, so both are accepted.
        EXPECT_TRUE(foco->hasFocus() || foco->isAncestorOf(QApplication::focusWidget()));
    }
    // Without an empty barcode elsewhere, an empty one is the required field's refusal.
    Sembrar(c, {u"UPDATE producto SET C_barras_producto='222' WHERE Codigo_producto='A0002'"_s});
    Nueva(u"N1"_s, u"NUEVO"_s, QString());
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->Nuevo();
    EXPECT_EQ(Textos(guion),
              std::vector<std::string>{
                  "No especificaste un Código de Barras para el Producto, debes indicarlo"});
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 2);
}

// Follows one creation from the question to the stored row, first answered No and then Si without
// typing anything again. The second half works only because No leaves the boxes untouched.
TEST_F(FrmProductosGuardarTest, NuevoGuardaLosValoresYProponeElSiguiente)
{
    // Adds a warehouse column so that the row created in almacen has a quantity to check.
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE almacen ADD Almacen01 double default 0"_s));
    Abrir();
    Nueva(u"A0099"_s, u"Café molido"_s, u"750100"_s);
    // Box 7 gets 0 here, and the 50 goes to box 5. The row read back has 50 in the five prices and
    // in both costs, so a price left at 0 is filled from box 5.
    Poner(7, u"0"_s);
    Poner(5, u"50"_s);
    PonerPorcentajes({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    Poner(22, u"15"_s);
    Poner(17, u"Bodega"_s);

    // No writes nothing and changes no field.
    {
        DialogosGuionados guion{Respuesta::No};
        ventana->Nuevo();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, textoAgregar);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Ninguno);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    }
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 0);
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0099"_s);
    EXPECT_EQ(ventana->TextoDato(1), u"Café molido"_s);
    EXPECT_EQ(ventana->TextoDato(22), u"15"_s);

    DialogosGuionados guion{Respuesta::Si};
    ventana->Nuevo();
    EXPECT_EQ(guion.Vistos().size(), 1u);
    // In the order selected: the name, five prices of 50, the percentages 1 to 4 in Porc2 to
    // Porc5, the two costs, the location and the grouping. The 15 typed in box 22 appears nowhere.
    EXPECT_EQ(Filas(c,
                    u"SELECT Nombre_producto, P1_producto, P2_producto, P3_producto, "
                    "P4_producto, P5_producto, Porc2_producto, Porc3_producto, "
                    "Porc4_producto, Porc5_producto, Ultimo_costo_producto, "
                    "Costo_promedio_producto, Ubicacion_producto, Agrupacion_producto "
                    "FROM producto WHERE Codigo_producto='A0099'"_s),
              std::vector<std::string>{
                  "Café molido | 50 | 50 | 50 | 50 | 50 | 1 | 2 | 3 | 4 | 50 | 50 | Bodega | 0"});
    EXPECT_EQ(Filas(c, u"SELECT Codigo, Almacen01 FROM almacen"_s),
              std::vector<std::string>{"A0099 | 0"});
    // The code proposed next is the one just created plus one, with the carry kept inside the four
    // digits: A0099 gives A0100.
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0100"_s);
    EXPECT_EQ(ventana->TextoDato(1), QString());
    EXPECT_EQ(ventana->TabStrip2->currentIndex(), 0);
    EXPECT_TRUE(ventana->CmbCodigo->hasFocus()
                || ventana->CmbCodigo->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(ventana->Grilla->Modelo().rowCount(), 1);

    // The costs are price 1, whatever the average-cost box held.
    Nueva(u"A0100"_s, u"Té"_s, u"750101"_s);
    Poner(7, u"10"_s);
    Poner(22, u"15"_s);
    DialogosGuionados otro{Respuesta::Si};
    ventana->Nuevo();
    EXPECT_EQ(Filas(c,
                    u"SELECT Ultimo_costo_producto, Costo_promedio_producto FROM producto "
                    "WHERE Codigo_producto='A0100'"_s),
              std::vector<std::string>{"10 | 10"});
}

// Creates a product from boxes that still show another one, without clearing them first as Nueva
// would. The text on screen is copied to the new product, but its stock and its verifier must
// start at 0 and not at the 47 and 5 still displayed.
TEST_F(FrmProductosGuardarTest, UnProductoCreadoSobreOtroEmpiezaSinExistencias)
{
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE almacen ADD Almacen01 double default 0"_s));
    ASSERT_TRUE(c.Ejecutar(u"ALTER TABLE almacen ADD Almacen02 double default 0"_s));
    Producto(u"A0001"_s, u"111"_s);
    // The warehouses add up to the total, 40 + 7 = 47, so the seeded product is consistent. No
    // WHERE is needed with a single product in the table.
    Sembrar(c,
            {u"UPDATE producto SET Existencias_producto=47, Verificador_producto=5"_s,
             u"UPDATE almacen SET Almacen01=40, Almacen02=7"_s});
    Abrir();
    ASSERT_EQ(ventana->CodigoCargado, u"A0001"_s);
    // Makes sure the stock is really on screen; without it the zeros expected later would prove
    // nothing. The box holds formatted text, so it is read as a number.
    ASSERT_EQ(LeerNumero(ventana->TextoDato(2)), 47.0);

    // Typed over the product shown: its stock boxes are read-only and still say 47 and 5.
    PonerCodigo(u"B0001"_s);
    Poner(0, u"750999"_s);
    // The accent and the double quotes check that the text reaches the column unchanged.
    Poner(1, u"Azúcar \"morena\" 1 kg"_s);
    Poner(7, u"12.5"_s);
    Poner(17, u"Pasillo 2"_s);
    DialogosGuionados guion{Respuesta::Si};
    ventana->Nuevo();
    EXPECT_EQ(Textos(guion), std::vector<std::string>{textoAgregar.toStdString()});

    EXPECT_EQ(
        Filas(c,
              u"SELECT Existencias_producto, Verificador_producto, Nombre_producto, "
              "C_barras_producto, P1_producto, Ubicacion_producto FROM producto "
              "WHERE Codigo_producto='B0001'"_s),
        std::vector<std::string>{"0 | 0 | Azúcar \"morena\" 1 kg | 750999 | 12.5 | Pasillo 2"});
    // The new almacen row has 0 in both warehouses, and A0001 keeps its 40 and 7.
    EXPECT_EQ(Filas(c, u"SELECT Codigo, Almacen01, Almacen02 FROM almacen ORDER BY Codigo"_s),
              (std::vector<std::string>{"A0001 | 40 | 7", "B0001 | 0 | 0"}));
    // The product shown before keeps its own.
    EXPECT_EQ(Filas(c,
                    u"SELECT Existencias_producto, Verificador_producto FROM producto "
                    "WHERE Codigo_producto='A0001'"_s),
              std::vector<std::string>{"47 | 5"});
}

// Covers the gap between checking a code and writing it. A0050 is free when Nuevo asks, is taken
// while the question is open, and the write must then end in the ordinary code-in-use refusal and
// not in a raw database error.
TEST_F(FrmProductosGuardarTest, OtraEstacionTomaElCodigoMientrasSePregunta)
{
    Abrir();
    Nueva(u"A0050"_s, u"MIO"_s, u"500"_s);
    // A second connection plays the other station, so its row does not go through the one the
    // window is using.
    Conexion otra;
    ASSERT_TRUE(otra.Abrir(bd.Cadena()));
    // Si answers the question, once the callback has inserted the rival row, and Aceptar closes
    // the refusal.
    DialogosConOtraEstacion guion{
        {Respuesta::Si, Respuesta::Aceptar}, [&] {
            ASSERT_TRUE(otra.Ejecutar(u"INSERT INTO producto (Codigo_producto, "
                                      "Nombre_producto) VALUES ('A0050', 'OTRA')"_s));
        }};
    ventana->Nuevo();
    EXPECT_EQ(
        Textos(guion),
        (std::vector<std::string>{textoAgregar.toStdString(), textoCodigoEnUso.toStdString()}));
    EXPECT_TRUE(ventana->CmbCodigo->hasFocus()
                || ventana->CmbCodigo->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(ventana->TextoDato(1), u"MIO"_s);
    EXPECT_EQ(Filas(c, u"SELECT Codigo_producto, Nombre_producto FROM producto"_s),
              std::vector<std::string>{"A0050 | OTRA"});
    // The other station inserted into producto alone, so a row here would be a leftover of the
    // failed creation.
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM almacen"_s), 0);
}

TEST_F(FrmProductosGuardarTest, UnaFallaDentroDeGuardarNoCambiaNada)
{
    Producto(u"A0001"_s, u"111"_s);
    // SIGNAL with SQLSTATE 45000 raises an error from inside the UPDATE, which makes the save fail
    // in almacen, a different table from producto. Changing the code below ensures that almacen
    // has to be updated.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER almacen_falla BEFORE UPDATE ON almacen FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='almacen cerrado'"_s));
    Abrir();
    ASSERT_EQ(ventana->CodigoCargado, u"A0001"_s);
    PonerCodigo(u"A0009"_s);
    Poner(1, u"CAMBIADO"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->Guardar();
    ASSERT_EQ(guion.Vistos().size(), 1u);
    // The fixed sentence comes first and the server's own message follows on the next line, so the
    // cause reaches the user.
    EXPECT_TRUE(guion.Vistos()[0].texto.startsWith(textoNoGuardado + u"\r\n"_s));
    EXPECT_TRUE(guion.Vistos()[0].texto.contains(u"almacen cerrado"_s));
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
    // The old code, name and date together show that whatever the save had written was rolled
    // back. The picture row must survive too, although a save with an empty slot 1 normally
    // removes it.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_producto, Nombre_producto, Fecha_modificacion_producto "
                    "FROM producto"_s),
              std::vector<std::string>{"A0001 | NOMBRE A0001 | 2001-01-01"});
    EXPECT_EQ(Filas(c, u"SELECT Codigo_fotoproducto FROM fotoproducto"_s),
              std::vector<std::string>{"A0001"});
    EXPECT_EQ(ventana->CmbCodigo->currentText(), u"A0009"_s);
    EXPECT_EQ(ventana->TextoDato(1), u"CAMBIADO"_s);
    // The edits stay in the boxes while CodigoCargado still names the stored row, so a second
    // attempt would act on the right product.
    EXPECT_EQ(ventana->CodigoCargado, u"A0001"_s);
}

// Saves a product whose rows vanished after it was loaded, once with its code unchanged and once
// with a new one. Neither save may report success or bring the product back as a new row.
TEST_F(FrmProductosGuardarTest, UnProductoQueOtraEstacionEliminoNoSeDaPorGuardado)
{
    for (const QString& nuevo : {u"A0001"_s, u"A0009"_s}) {
        SCOPED_TRACE(nuevo.toStdString());
        Producto(u"A0001"_s, u"111"_s);
        Abrir();
        ASSERT_EQ(ventana->CodigoCargado, u"A0001"_s);
        if (nuevo != u"A0001"_s)
            PonerCodigo(nuevo);
        Poner(1, u"CAMBIADO"_s);
        // Deletes behind the window's back: it has already loaded A0001 and still takes it as the
        // product to save.
        Sembrar(
            c,
            {u"DELETE FROM producto"_s, u"DELETE FROM almacen"_s, u"DELETE FROM fotoproducto"_s});
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->Guardar();
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"El producto ya no existe: otro usuario lo eliminó. No se guardó nada."_s);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
        EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 0);
        EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM almacen"_s), 0);
        EXPECT_EQ(ventana->TextoDato(1), u"CAMBIADO"_s);
        // Closes this window before the next pass seeds A0001 again and opens another.
        ventana.reset();
    }
}

// Breaks the connection at the COMMIT, where the client cannot tell whether the server completed
// it. The message has to say just that, and the table is not checked because either outcome is
// possible.
TEST_F(FrmProductosGuardarTest, UnaConfirmacionSinRespuestaNoSeDaPorGuardadaNiFallida)
{
    Producto(u"A0001"_s, u"111"_s);
    for (Comando comando : {Comando::Guardar, Comando::Nuevo}) {
        SCOPED_TRACE(comando == Comando::Nuevo ? "Nuevo" : "Guardar");
        ProxyQueCorta proxy;
        Conexion cortada;
        // The window talks to the server through the proxy, while c keeps its direct connection
        // and is not affected by the cut.
        ASSERT_TRUE(
            cortada.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
        Abrir(cortada);
        ASSERT_EQ(ventana->CodigoCargado, u"A0001"_s);
        if (comando == Comando::Nuevo)
            Nueva(u"A0002"_s, u"NUEVO"_s, u"222"_s);
        Poner(1, u"CAMBIADO"_s);
        // Remembered because it differs by command: A0001 for Guardar and A0002 for Nuevo. It must
        // still be in the box afterwards, since the user is told to look the product up.
        const QString codigo = ventana->CmbCodigo->currentText();
        DialogosGuionados guion;
        if (comando == Comando::Nuevo)
            guion.Responder(Respuesta::Si);
        guion.Responder(Respuesta::Aceptar);
        // Set up after the window has opened and loaded its product, so the cut belongs to the
        // save and not to the opening.
        proxy.Cortar("COMMIT");
        ventana->EjecutarComando(comando);
        ASSERT_FALSE(guion.Vistos().empty());
        EXPECT_EQ(guion.Vistos().back().texto,
                  u"Se perdió la conexión al guardar y no se sabe si el producto quedó guardado. "
                  "Búscalo antes de guardarlo otra vez."_s);
        EXPECT_EQ(guion.Vistos().back().icono, Icono::Critico);
        // Nuevo shows its question and then the error; Guardar shows just the error.
        EXPECT_EQ(guion.Vistos().size(), comando == Comando::Nuevo ? 2u : 1u);
        EXPECT_EQ(ventana->TextoDato(1), u"CAMBIADO"_s);
        EXPECT_EQ(ventana->CmbCodigo->currentText(), codigo);
        // The window was built on cortada, which is destroyed at the end of this pass, so the
        // window has to go first.
        ventana.reset();
    }
}

// Goes through the four ends of a delete: unknown code, No, Si and a failure halfway. The first
// three finish with cleared boxes, which is why a product is loaded again before each new attempt.
TEST_F(FrmProductosGuardarTest, EliminarBorraProductoYAlmacenYDejaLaFoto)
{
    Producto(u"A0001"_s, u"111"_s);
    Producto(u"A0002"_s, u"222"_s);
    Abrir();
    // A code no product has.
    {
        PonerCodigo(u"ZZZ"_s);
        Poner(1, u"ALGO"_s);
        DialogosGuionados guion{Respuesta::Aceptar};
        ventana->EjecutarComando(Comando::Eliminar);
        ASSERT_EQ(Textos(guion),
                  std::vector<std::string>{"El Producto no se puede eliminar porque no existe"});
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
        EXPECT_EQ(ventana->TextoDato(1), QString());
    }
    // No deletes nothing and still clears.
    {
        ventana->CargarProducto(u"A0001"_s);
        DialogosGuionados guion{Respuesta::No};
        ventana->Eliminar();
        ASSERT_EQ(Textos(guion), std::vector<std::string>{"Seguro deseas eliminar este Producto"});
        // No is the default, so confirming by reflex does not delete.
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(ventana->TextoDato(1), QString());
        EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 2);
    }
    ventana->CargarProducto(u"A0001"_s);
    DialogosGuionados guion{Respuesta::Si};
    ventana->Eliminar();
    EXPECT_EQ(Filas(c, u"SELECT Codigo_producto FROM producto"_s),
              std::vector<std::string>{"A0002"});
    EXPECT_EQ(Filas(c, u"SELECT Codigo FROM almacen"_s), std::vector<std::string>{"A0002"});
    // The picture row is kept on purpose by the delete, unlike the almacen row, which goes with
    // the product.
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM fotoproducto WHERE Codigo_fotoproducto='A0001'"_s), 1);
    EXPECT_EQ(ventana->Grilla->Modelo().rowCount(), 1);
    EXPECT_EQ(ventana->TextoDato(1), QString());
    EXPECT_TRUE(ventana->CodigoCargado.isEmpty());

    // A delete that fails halfway leaves both rows and says so.
    ASSERT_TRUE(c.Ejecutar(u"CREATE TRIGGER almacen_falla BEFORE DELETE ON almacen FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='almacen cerrado'"_s));
    ventana->CargarProducto(u"A0002"_s);
    // Takes over from guion, which is still in scope, and counts from zero: Si for the
    // confirmation and Aceptar for the error.
    DialogosGuionados fallida{Respuesta::Si, Respuesta::Aceptar};
    ventana->Eliminar();
    ASSERT_EQ(fallida.Vistos().size(), 2u);
    EXPECT_TRUE(fallida.Vistos()[1].texto.startsWith(
        u"No se pudo eliminar el producto; no se cambió nada.\r\n"_s));
    // The trigger stops the delete in almacen, and the producto row must still be there as well:
    // both go or neither does.
    EXPECT_EQ(Filas(c, u"SELECT Codigo_producto FROM producto"_s),
              std::vector<std::string>{"A0002"});
    EXPECT_EQ(Filas(c, u"SELECT Codigo FROM almacen"_s), std::vector<std::string>{"A0002"});
}

TEST_F(FrmProductosGuardarTest, BusquedaCargaLoElegidoYCanceladaNoCambiaNada)
{
    Producto(u"A0001"_s, u"111"_s);
    Producto(u"A0002"_s, u"222"_s);
    int modo = -1;
    int respuesta = 0;
    // Stands in for the search window and its protocol: EstadoDialogo carries the mode in and the
    // result out, and ParametroDialogo1 returns the chosen code. The code is set even when the
    // result is 0, so a caller that ignored the result would load A0001 and fail the test.
    RegistroVentanas::Registrar(u"FrmBuscaProducto"_s, [&] {
        modo = modModulo::EstadoDialogo;
        modModulo::EstadoDialogo = respuesta;
        modModulo::ParametroDialogo1 = u"A0001"_s;
    });
    Abrir();
    ASSERT_EQ(ventana->CodigoCargado, u"A0002"_s);
    // An unsaved edit, to show that a cancelled search does not reload the current product over
    // it.
    Poner(17, u"EDITADO"_s);
    ventana->EjecutarComando(Comando::Busqueda);
    EXPECT_EQ(modo, 11);
    EXPECT_EQ(ventana->CodigoCargado, u"A0002"_s);
    EXPECT_EQ(ventana->TextoDato(17), u"EDITADO"_s);

    respuesta = 1;
    ventana->TabStrip2->setCurrentIndex(2);
    ventana->EjecutarComando(Comando::Busqueda);
    EXPECT_EQ(ventana->CodigoCargado, u"A0001"_s);
    EXPECT_EQ(ventana->TextoDato(0), u"111"_s);
    EXPECT_EQ(ventana->TabStrip2->currentIndex(), 0);
    // Filling the boxes from the database must not leave the window believing that the user is
    // typing.
    EXPECT_FALSE(ventana->EscribiendoDato());
}

// Runs the stock window twice, by command and by the main menu, and checks that both routes pass
// the same mode and the loaded code. It needs the real main window, which opens the catalogue
// itself, so the ventana member stays empty.
TEST_F(FrmProductosGuardarTest, ModificarExistenciasPasaElCodigoYRefrescaLaLista)
{
    Producto(u"A0001"_s, u"111"_s);
    std::vector<std::pair<int, QString>> vistos;
    RegistroVentanas::Registrar(u"FrmModificarExistencias"_s, [&] {
        vistos.emplace_back(modModulo::EstadoDialogo, modModulo::ParametroDialogo1);
        // Each visit adds 1, which lets the list be checked for a refresh after both.
        Sembrar(c, {u"UPDATE producto SET Verificador_producto=Verificador_producto+1"_s});
        modModulo::EstadoDialogo = 0; // cancelled: the list is refreshed all the same
    });
    RegistrarVentanasCatalogos();
    FrmPrincipal principal{ImpresorasSistema{}};
    principal.show();
    ASSERT_TRUE(ActivarVentana(principal));
    principal.Menu(u"MnuProductos"_s)->trigger();
    auto* catalogo = qobject_cast<FrmProductos*>(principal.HijaActiva());
    ASSERT_NE(catalogo, nullptr);
    ASSERT_EQ(catalogo->CodigoCargado, u"A0001"_s);
    // The column is found by its name, so the test does not depend on its position.
    const int exist = catalogo->Grilla->Modelo().Datos().IndiceColumna(u"Exist"_s);
    ASSERT_GE(exist, 0);

    catalogo->EjecutarComando(Comando::ModificarExistencias);
    principal.Menu(u"MnuModificarExistencias"_s)->trigger();
    ASSERT_EQ(vistos.size(), 2u);
    for (const auto& [modo, codigo] : vistos) {
        EXPECT_EQ(modo, 11);
        EXPECT_EQ(codigo, u"A0001"_s);
    }
    const ModeloGrilla& modelo = catalogo->Grilla->Modelo();
    // Two visits add 1 each, from 0 to 2. The Exist column shows this value, and not the 7 seeded
    // as stock.
    EXPECT_EQ(modelo.Valor(modelo.Marcador(0), exist).toInt(), 2);
}

// Cancel asks first. No leaves the boxes and the disabled commands as they were; Si clears,
// proposes the next code and enables Nuevo and Eliminar again in the main window.
TEST_F(FrmProductosGuardarTest, CancelarPreguntaYAlSiLimpiaYHabilitaNuevoYEliminar)
{
    Producto(u"A0099"_s, u"111"_s);
    RegistrarVentanasCatalogos();
    FrmPrincipal principal{ImpresorasSistema{}};
    principal.show();
    ASSERT_TRUE(ActivarVentana(principal));
    principal.Menu(u"MnuProductos"_s)->trigger();
    auto* catalogo = qobject_cast<FrmProductos*>(principal.HijaActiva());
    ASSERT_NE(catalogo, nullptr);
    ASSERT_EQ(catalogo->CodigoCargado, u"A0099"_s);
    // Disabled by hand so that finding them enabled later can only be the result of the cancel.
    principal.HabilitarComando(Comando::Nuevo, false);
    principal.HabilitarComando(Comando::Eliminar, false);
    {
        DialogosGuionados guion{Respuesta::No};
        catalogo->EjecutarComando(Comando::Cancelar);
        ASSERT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto,
                  u"No has guardado cambios del producto nuevo, ¿deseas continuar?"_s);
        EXPECT_EQ(guion.Vistos()[0].porDefecto, Respuesta::No);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    }
    EXPECT_EQ(catalogo->TextoDato(0), u"111"_s);
    EXPECT_FALSE(principal.Menu(u"MnuNuevo"_s)->isEnabled());

    DialogosGuionados guion{Respuesta::Si};
    catalogo->EjecutarComando(Comando::Cancelar);
    EXPECT_EQ(catalogo->TextoDato(0), QString());
    EXPECT_EQ(catalogo->CmbCodigo->currentText(), u"A0100"_s);
    EXPECT_TRUE(catalogo->CodigoCargado.isEmpty());
    EXPECT_TRUE(principal.Menu(u"MnuNuevo"_s)->isEnabled());
    EXPECT_TRUE(principal.Menu(u"MnuEliminar"_s)->isEnabled());
    EXPECT_TRUE(principal.Boton(1)->isEnabled());
    EXPECT_TRUE(principal.Boton(3)->isEnabled());
    EXPECT_EQ(modModulo::Principal.Panel(1), u"Listo."_s);

    // Nothing loaded: a save checks, then writes nothing and leaves the list.
    catalogo->Borrar_datos();
    catalogo->CmbCodigo->setEditText(u"A0100"_s);
    // Written directly to the widgets because Poner works on ventana, which is null in this test.
    static_cast<QPlainTextEdit*>(catalogo->Dato[1])->setPlainText(u"SUELTO"_s);
    static_cast<QLineEdit*>(catalogo->Dato[0])->setText(u"999"_s);
    // Kept to show that a save with no product loaded does not move on to the next line, as a real
    // save would.
    const int fila = catalogo->Grilla->Tabla()->currentIndex().row();
    catalogo->EjecutarComando(Comando::Guardar);
    EXPECT_EQ(Filas(c, u"SELECT Codigo_producto, Nombre_producto FROM producto"_s),
              std::vector<std::string>{"A0099 | NOMBRE A0099"});
    EXPECT_EQ(catalogo->Grilla->Tabla()->currentIndex().row(), fila);
}

} // namespace

// Checks two defences of the columns: a box does not accept more text than its column holds, and a
// character the column cannot store is refused by naming the field. It lies outside the unnamed
// namespace but uses the same fixture, which the rest of the file can still see.
TEST_F(FrmProductosGuardarTest, LasCajasTomanElAnchoDeSuColumnaYLoQueNoCabeSeNombra)
{
    Producto(u"A0001"_s, u"111"_s);
    Abrir();
    // The advanced description had no limit; its column holds 500.
    ventana->TxtDescripcionAvanzada->setPlainText(QString(501, u'é'));
    // One character too many was set, 501, and the last is cut. The size counts UTF-16 units, and
    // é takes one.
    EXPECT_EQ(ventana->TxtDescripcionAvanzada->toPlainText().size(), 500);
    EXPECT_EQ(qobject_cast<QLineEdit*>(ventana->Dato[16])->maxLength(), 20);
    EXPECT_EQ(qobject_cast<QLineEdit*>(ventana->Dato[17])->maxLength(), 50);
    EXPECT_EQ(ventana->CmbCodigo->lineEdit()->maxLength(), 15);
    EXPECT_EQ(ventana->CmbIva->lineEdit()->maxLength(), 10);
    EXPECT_EQ(ventana->CmbGrupo->lineEdit()->maxLength(), 50);

    // Short enough for the 50 of the box, so the length limit does not interfere. The emoji lies
    // beyond the 16-bit range of Unicode and takes two units in a QString.
    Poner(17, u"Pasillo 😀"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    ventana->EjecutarComando(Comando::Guardar);
    EXPECT_EQ(Textos(guion),
              std::vector<std::string>{
                  "El campo Ubicación tiene caracteres que no se pueden guardar (emojis u otros "
                  "símbolos especiales). Quítalos e inténtalo de nuevo; no se guardó nada."});
    EXPECT_TRUE(ventana->Dato[17]->hasFocus());
    // The refusal comes before any write: the location stays empty, without even the part of the
    // text that could have been stored.
    EXPECT_EQ(Consulta(u"SELECT Ubicacion_producto FROM producto WHERE Codigo_producto='A0001'"_s),
              "");
}
