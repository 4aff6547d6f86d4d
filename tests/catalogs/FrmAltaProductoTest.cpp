/*
 * Checks the product registration dialog, FrmAltaProducto, with real widgets and a test database.
 * A typical test seeds rows in producto, opens the dialog in a mode passed through the global
 * modModulo::EstadoDialogo, fills its boxes and accepts, then compares the database, the globals,
 * the focus and the messages shown. A DialogosGuionados supplies the answers to the message boxes
 * and records them, so it has to exist before the action that asks. The fixture resets tables,
 * permissions and globals before a dialog opens, because the dialog takes its initial values from
 * them. Where a call blocks in a modal window, a zero timer queued beforehand operates that window
 * from inside its event loop.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "catalogs/ConvertirBmpAJpg.h"
#include "catalogs/FrmAltaProducto.h"
#include "catalogs/FrmCapturaImagen.h"
#include "catalogs/FrmProductos.h"
#include "catalogs/RanurasImagen.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/CargarDatos.h"
#include "core/actualizacion/PasosActualizacion.h"
#include "core/db/ConjuntoDatos.h"
#include "core/modModulo.h"
#include "core/ventanas/ComandosVentana.h"
#include "core/ventanas/GrillaLista.h"
#include "core/ventanas/RegistroVentanas.h"
#include "documents/FrmDocumentos.h"
#include "documents/ListaProductos.h"
#include "documents/ModeloLineas.h"
#include "documents/VentanaDocumentoDePrueba.h"
#include "platform/Camara.h"
#include "support/ActivarVentana.h"
#include "support/Ayudas.h"
#include "support/BaseDePrueba.h"
#include "support/DialogosGuionados.h"
#include "support/EntornoDePrueba.h"
#include "support/ProxyQueCorta.h"
#include "support/SesionDePrueba.h"

using namespace Qt::StringLiterals;

namespace {

// These texts are compared whole with what the dialog shows, accents and punctuation included. The
// notices are std::string to match the result of Textos; textoAgregar stays a QString because
// DialogosConOtraEstacion compares it with the message as it arrives.
const std::string textoVacio = "Este campo NO debe estar vacío, por favor ingrese un valor";
const std::string textoCodigoEnUso = "El Código ya existe, elige otro";
const std::string textoBarrasEnUso = "El Código de barras ya existe, elige otro";
const std::string textoDescendentes = "Los porcentajes no pueden ser descendentes";
const QString textoAgregar = u"Se agregará este producto nuevo, ¿deseas continuar?"_s;

// Answers the question of a registration only after another station took the code.
class DialogosConOtraEstacion : public DialogosGuionados
{
public:
    // The answers go to the base class, while antes is kept to be run from inside the confirmation
    // question.
    DialogosConOtraEstacion(std::initializer_list<Respuesta> respuestas,
                            std::function<void()> antes)
        : DialogosGuionados(respuestas)
        , m_antes(std::move(antes))
    { }

    Respuesta Mensaje(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                      std::optional<Respuesta> porDefecto) override
    {
        // The question comes once the dialog has found the code free, so antes runs between that
        // check and the insertion. Filtering by text keeps the later notice of a taken code from
        // running it a second time.
        if (texto == textoAgregar)
            m_antes();
        // The base class still records the message and gives the scripted answer, so Vistos stays
        // complete.
        return DialogosGuionados::Mensaje(texto, botones, icono, titulo, porDefecto);
    }

private:
    std::function<void()> m_antes;
};

// Gives the frames of a file, as a camera would.
class CamaraDeArchivo : public Camara
{
public:
    explicit CamaraDeArchivo(QString archivo)
        : m_archivo(std::move(archivo))
    { }
    bool Conectar(QWidget*) override { return true; }
    void Desconectar() override { }
    // The file is read again for each frame; a file that can't be loaded gives a null image.
    QImage CuadroActual() override { return QImage(m_archivo); }
    // No formats and no recording: still frames are enough for the capture these tests make.
    QStringList Formatos() const override { return {}; }
    bool ElegirFormato(int) override { return false; }
    bool PuedeGrabar() const override { return false; }
    bool IniciarGrabacion(const QString&) override { return false; }
    void DetenerGrabacion() override { }

private:
    QString m_archivo;
};

// Gives the texts in the order they were shown, so one comparison covers the wording, the order
// and the number of messages.
std::vector<std::string> Textos(const DialogosGuionados& guion)
{
    std::vector<std::string> textos;
    for (const DialogosGuionados::Visto& visto : guion.Vistos())
        textos.push_back(visto.texto.toStdString());
    return textos;
}

// Accepts a descendant too, because in an editable combo box the focus can belong to the inner
// line edit. It is false when no widget of the application has the focus.
bool TieneFoco(QWidget* control)
{
    QWidget* foco = QApplication::focusWidget();
    return foco && (foco == control || control->isAncestorOf(foco));
}

class FrmAltaProductoTest : public ::testing::Test
{
protected:
    // The order of these members matters: c refers to a connection of bd, and destruction runs in
    // reverse, so the dialog and then the session go before the database they use.
    BaseDePrueba bd{VersionActual};
    Conexion& c = bd.ConexionPrueba();
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<FrmAltaProducto> dialogo;
    // Only the path is set here; Sesion writes the picture.
    QString foto = QDir(CarpetaProgramaDePrueba()).filePath(u"foto-alta.png"_s);

    void SetUp() override { Sesion(1); }

    // Starts a session whose stock permission is existencias and puts the tables and globals back
    // to a known state. SetUp calls it with 1; a test may call it again with 0, but has to reopen
    // the dialog afterwards to see the effect.
    void Sesion(quint8 existencias)
    {
        clsPermisosUsuario usuario = SesionDePrueba::UsuarioDePrueba();
        usuario.Costos = 1;
        usuario.Existencias = existencias;
        usuario.Producto.Consultar = usuario.Producto.Crear = usuario.Producto.Modificar = 1;
        // Ends the old session before the new one is built. With the assignment alone, the new
        // session would be constructed first and the old one's destructor would run after it.
        sesion.reset();
        sesion = std::make_unique<SesionDePrueba>(bd, usuario);
        Sembrar(c,
                {u"DELETE FROM producto"_s, u"DELETE FROM almacen"_s, u"DELETE FROM fotoproducto"_s,
                 u"UPDATE dato SET Valor='' WHERE Dato='CamposProductos'"_s});
        // Runs after the seeding so that it works on the changed dato rows. The decimals are set
        // after it, so they hold whatever it loads; the expected texts such as 0.00 and 25.00
        // depend on them.
        CargarDatos();
        modModulo::DecMoneda = 2;
        modModulo::DecCant = 2;
        modModulo::DecPorc = 2;
        // This global fills the name box when the dialog opens, so a value left by an earlier test
        // would show up as a product name.
        modModulo::ParametroDialogo2.clear();
        // The image tests compare only the size, 64 by 48, because JPEG compression keeps the
        // dimensions but not the exact pixels.
        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::blue);
        ASSERT_TRUE(imagen.save(foto, "PNG"));
    }

    // Destroys the dialog while the session and the connection are still alive.
    void TearDown() override { dialogo.reset(); }

    // Inserts a product with just a code, a name made from it, a fixed category and a barcode. The
    // ASSERT leaves only this helper: the failure is recorded and the calling test goes on.
    void Producto(const QString& codigo, const QString& barras)
    {
        ASSERT_TRUE(c.Ejecutar(u"INSERT INTO producto (Codigo_producto, Nombre_producto, "
                               "Categoria_producto, C_barras_producto) "
                               "VALUES (?, ?, 'Producto', ?)"_s,
                               {codigo, u"NOMBRE "_s + codigo, barras}))
            << c.UltimoError().Mensaje.toStdString();
    }

    // Opens the dialog in the given mode. Here 11 stays open after a registration, ready for the
    // next product, and 41 closes after one.
    void Abrir(int modo)
    {
        // The old dialog goes first, because closing one can change EstadoDialogo and would
        // overwrite the mode set on the next line. The mode in turn must be set before the
        // constructor runs.
        dialogo.reset();
        modModulo::EstadoDialogo = modo;
        dialogo = std::make_unique<FrmAltaProducto>(c);
        ASSERT_TRUE(ActivarVentana(*dialogo));
    }

    // Sets the text without moving the focus, so nothing that depends on leaving the box is
    // triggered; Escribir is for that. Boxes are line edits or plain text edits, and any other
    // type is left untouched.
    void Poner(int indice, const QString& texto)
    {
        if (auto* linea = qobject_cast<QLineEdit*>(dialogo->Dato[indice]))
            linea->setText(texto);
        else if (auto* nombre = qobject_cast<QPlainTextEdit*>(dialogo->Dato[indice]))
            nombre->setPlainText(texto);
    }

    // Types into box `indice` and leaves it for the code box, as a user would.
    void Escribir(int indice, const QString& texto)
    {
        // A box on a hidden page can't take the focus, so the page that contains it is shown
        // first. Frame1 is numbered from 1 to 5.
        for (int tab = 1; tab <= 5; ++tab)
            if (dialogo->Frame1[tab]->isAncestorOf(dialogo->Dato[indice]))
                dialogo->MostrarMarco(tab);
        dialogo->Dato[indice]->setFocus(Qt::TabFocusReason);
        Poner(indice, texto);
        // Taking the focus away is what makes the dialog work out the prices that depend on this
        // box; processEvents then runs whatever that left queued.
        dialogo->CmdAceptar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds nothing. Cuantos turns that invalid value into 0.
    QVariant Valor(const QString& sql)
    {
        ConjuntoDatos rs;
        if (!rs.Abrir(c, sql) || rs.Eof())
            return {};
        return rs.Campo(0);
    }
    int Cuantos(const QString& sql) { return Valor(sql).toInt(); }
};

TEST_F(FrmAltaProductoTest, ProponeElCodigoQueSigueAlMayor)
{
    struct Caso
    {
        QString mayor; // empty: no product
        QString propuesto;
    };
    // The digits at the end go up by one and keep their width: A0099 gives A0100, while A99 needs
    // one more digit and gives A100. ABC has no digits to advance, so it is proposed as it is, and
    // an empty table proposes nothing.
    for (const Caso& caso : std::vector<Caso>{{u"A0099"_s, u"A0100"_s},
                                              {u"A99"_s, u"A100"_s},
                                              {u"123"_s, u"124"_s},
                                              {u"ABC"_s, u"ABC"_s},
                                              {QString(), QString()}}) {
        SCOPED_TRACE(caso.mayor.toStdString());
        Sembrar(c, {u"DELETE FROM producto"_s});
        // The 0001 row is inserted first to show that the proposal follows the highest code and
        // not the first one found.
        if (!caso.mayor.isEmpty()) {
            Producto(u"0001"_s, u"B1"_s);
            Producto(caso.mayor, u"B2"_s);
        }
        Abrir(11);
        EXPECT_EQ(dialogo->CmbCodigo->currentText(), caso.propuesto);
        EXPECT_EQ(modModulo::ParametroDialogo1, QString());
        EXPECT_EQ(modModulo::ValorDialogo2, 0);
    }
    // The unchanged proposal is in use.
    Producto(u"ABC"_s, u"B3"_s);
    Abrir(11);
    // A barcode different from B3 leaves the code as the only clash. The name box stays empty, and
    // still the notice about the code is the one shown.
    Poner(0, u"NUEVO"_s);
    DialogosGuionados guion{Respuesta::Aceptar};
    dialogo->CmdAceptar_Click();
    EXPECT_EQ(Textos(guion), std::vector<std::string>{textoCodigoEnUso});
    EXPECT_EQ(guion.Vistos()[0].titulo, u"Aviso"_s);
    EXPECT_EQ(guion.Vistos()[0].icono, Icono::Critico);
    EXPECT_TRUE(TieneFoco(dialogo->CmbCodigo));
    // The whole code is selected, so the user can type another one straight over it.
    EXPECT_EQ(dialogo->CmbCodigo->lineEdit()->selectedText(), u"ABC"_s);
}

TEST_F(FrmAltaProductoTest, AlAbrirCadaCampoTomaSuValorInicial)
{
    // These globals are set before Abrir because the dialog copies them into its boxes as it
    // opens.
    modModulo::Iva = u"16"_s;
    modModulo::Ieps = u"8"_s;
    modModulo::ParametroDialogo2 = u"Clavo"_s;
    Producto(u"P1"_s, u"B1"_s);
    // With no WHERE it reaches the single row just inserted; the group list of the dialog is
    // filled from the groups already used by products.
    ASSERT_TRUE(c.Ejecutar(u"UPDATE producto SET Grupo_producto='Herraje'"_s));
    Abrir(41);
    EXPECT_EQ(dialogo->windowTitle(), u"Registro Rápido de Productos"_s);
    EXPECT_EQ(dialogo->TextoDato(1), u"Clavo"_s);
    EXPECT_EQ(dialogo->CmbIva->currentText(), u"16"_s);
    EXPECT_EQ(dialogo->CmbIeps->currentText(), u"8"_s);
    EXPECT_EQ(dialogo->CmbCategoria->currentText(), u"Producto"_s);
    EXPECT_EQ(dialogo->CmbCategoria->count(), 7);
    EXPECT_EQ(dialogo->CmbGrupo->itemText(0), u"Herraje"_s);
    EXPECT_EQ(dialogo->CmbOfertado->currentText(), u"No"_s);
    // Indexes are positions in Dato. Amounts and percentages appear with the two decimals set in
    // Sesion, while box 20 starts as a whole number and boxes 0 and 16 start empty.
    for (auto [indice, texto] : std::vector<std::pair<int, QString>>{{0, u""_s},
                                                                     {2, u"0.00"_s},
                                                                     {4, u"1.00"_s},
                                                                     {5, u"0.00"_s},
                                                                     {8, u"0.00"_s},
                                                                     {15, u"0.00"_s},
                                                                     {20, u"0"_s},
                                                                     {25, u"1.00"_s},
                                                                     {16, u""_s}}) {
        SCOPED_TRACE(indice);
        EXPECT_EQ(dialogo->TextoDato(indice), texto);
    }
    EXPECT_EQ(dialogo->TxtOtorgar[0]->text(), u"0.00"_s);
    // The session has the stock permission, so this box is not hidden. The same box is checked
    // without the permission in EnterMueveElFocoSegunLaTabla.
    EXPECT_TRUE(dialogo->Dato[3]->isVisibleTo(dialogo->Frame1[1]));
    // One page shown and enabled at a time.
    dialogo->TabStrip1->setCurrentIndex(1);
    EXPECT_TRUE(dialogo->Frame1[2]->isVisible() && dialogo->Frame1[2]->isEnabled());
    EXPECT_FALSE(dialogo->Frame1[1]->isVisible() || dialogo->Frame1[1]->isEnabled());
    const QSize tamano = dialogo->size();
    dialogo->TabStrip1->setCurrentIndex(4);
    // Lets pending layout work finish, so a resize caused by the change of page would be seen by
    // the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogo->size(), tamano);
}

TEST_F(FrmAltaProductoTest, Modo11RegistraSigueAbiertoYAvanzaElCodigo)
{
    Producto(u"P-008"_s, u"B8"_s);
    Abrir(11);
    ASSERT_EQ(dialogo->CmbCodigo->currentText(), u"P-009"_s);
    Poner(0, u"7501"_s);
    Poner(1, u"Martillo"_s);
    // The price and the percentages go through Escribir because the following prices are worked
    // out on leaving a box: 10 plus 50 percent gives the 15 expected in P2_producto.
    Escribir(7, u"10"_s);
    for (int markup : {8, 10, 12, 14})
        Escribir(markup, u"50"_s);
    // Text that is not a number is stored as 0 in OtorgarP2, and the 4 of the second box goes to
    // OtorgarP3.
    dialogo->TxtOtorgar[0]->setText(u"tres"_s);
    dialogo->TxtOtorgar[1]->setText(u"4"_s);
    dialogo->ChkVenderFracciones->setChecked(true);
    dialogo->CmbGrupo->setEditText(u"Herraje"_s);
    {
        DialogosGuionados guion{Respuesta::Si};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(guion.Vistos().size(), 1u);
        EXPECT_EQ(guion.Vistos()[0].texto, textoAgregar);
        EXPECT_EQ(guion.Vistos()[0].icono, Icono::Pregunta);
        EXPECT_EQ(guion.Vistos()[0].botones, Botones::SiNo);
    }
    // Filas joins the columns of a row with bars. The empty place is Verifiador_producto, and the
    // final 1 means the modification date is today.
    EXPECT_EQ(Filas(c,
                    u"SELECT Codigo_producto, Nombre_producto, C_barras_producto, P1_producto, "
                    "Porc2_producto, P2_producto, Ultimo_costo_producto, Grupo_producto, "
                    "OtorgarP2, OtorgarP3, VenderFracciones, Agrupacion_producto, "
                    "Verifiador_producto, Fecha_modificacion_producto=CURDATE() "
                    "FROM producto WHERE Codigo_producto='P-009'"_s),
              std::vector<std::string>{
                  "P-009 | Martillo | 7501 | 10 | 50 | 15 | 10 | Herraje | 0 | 4 | 1 | 0 |  | 1"});
    // A product registered without stock or picture adds no row to almacen or fotoproducto.
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM almacen"_s), 0);
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM fotoproducto"_s), 0);
    EXPECT_TRUE(dialogo->isVisible());
    // After P-009 the code moves on to P-010 and takes the focus, but the name and barcode stay.
    // That is why accepting again stops at the barcode, without asking for confirmation.
    EXPECT_EQ(dialogo->CmbCodigo->currentText(), u"P-010"_s);
    EXPECT_TRUE(TieneFoco(dialogo->CmbCodigo));
    EXPECT_EQ(dialogo->TextoDato(1), u"Martillo"_s);
    EXPECT_EQ(dialogo->TextoDato(0), u"7501"_s);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"P-009"_s);
    EXPECT_EQ(modModulo::EstadoDialogo, 11);

    // The barcode is still the one just registered.
    {
        DialogosGuionados guion{Respuesta::Aceptar};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(Textos(guion), std::vector<std::string>{textoBarrasEnUso});
        EXPECT_TRUE(TieneFoco(dialogo->Dato[0]));
    }
    // Closing puts the mode back to 0 but keeps the last registered code in ParametroDialogo1,
    // where the caller can read it.
    dialogo->reject();
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"P-009"_s);
}

TEST_F(FrmAltaProductoTest, Modo41CierraConUnoYElCodigoOCancelaConCero)
{
    Producto(u"100"_s, u"B1"_s);
    Abrir(41);
    // In this mode the caller tells the result by EstadoDialogo: 0 with an empty ParametroDialogo1
    // when cancelled, 1 with the new code when registered.
    dialogo->reject();
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_EQ(modModulo::ParametroDialogo1, QString());

    Abrir(41);
    Poner(0, u"7502"_s);
    Poner(1, u"Pinza"_s);
    DialogosGuionados guion{Respuesta::Si};
    dialogo->CmdAceptar_Click();
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // The proposal after 100 was left as it came, so the product is saved as 101.
    EXPECT_EQ(modModulo::ParametroDialogo1, u"101"_s);
    EXPECT_EQ(modModulo::ParametroDialogo2, QString());
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto WHERE Codigo_producto='101'"_s), 1);
}

TEST_F(FrmAltaProductoTest, EnterEnElCodigoListaLosParecidosYPasaAlCodigoDeBarras)
{
    // Chosen so that some codes hold 12 at the start, in the middle or at the end, and one holds
    // an underscore between the 1 and the 2.
    for (const QString& codigo : {u"120"_s, u"A12B"_s, u"99"_s, u"X1_2"_s, u"312"_s})
        Producto(codigo, u"B"_s + codigo);
    Abrir(11);
    struct Caso
    {
        QString tecleado;
        QStringList lista;
    };
    // The search finds the typed text anywhere in the code, in code order. The underscore counts
    // as itself: as an SQL wildcard, 1_ would also bring 120, 312 and A12B.
    for (const Caso& caso :
         std::vector<Caso>{{u"12"_s, {u"120"_s, u"312"_s, u"A12B"_s}}, {u"1_"_s, {u"X1_2"_s}}}) {
        SCOPED_TRACE(caso.tecleado.toStdString());
        dialogo->MostrarMarco(1);
        dialogo->CmbCodigo->setFocus(Qt::TabFocusReason);
        dialogo->CmbCodigo->setEditText(caso.tecleado);
        // Where the platform delivers the key: the focused control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QStringList lista;
        for (int i = 0; i < dialogo->CmbCodigo->count(); ++i)
            lista << dialogo->CmbCodigo->itemText(i);
        EXPECT_EQ(lista, caso.lista);
        // Refilling the list must not replace what the user typed; that same text is copied to the
        // barcode box, which gets the focus.
        EXPECT_EQ(dialogo->CmbCodigo->currentText(), caso.tecleado);
        EXPECT_EQ(dialogo->TextoDato(0), caso.tecleado);
        EXPECT_TRUE(TieneFoco(dialogo->Dato[0]));
    }
}

TEST_F(FrmAltaProductoTest, DejarVaciosElCodigoElCodigoDeBarrasOElNombreSeAvisaUnaVez)
{
    // With A1 in the table the dialog proposes A2, so the code box holds a value until its own
    // turn to be emptied.
    Producto(u"A1"_s, u"B1"_s);
    Abrir(11);
    // ReglasProducto::CmbCodigo stands for the code combo among the box indexes; it is not a
    // position in Dato, hence the separate branches below.
    for (int indice : {0, 1, ReglasProducto::CmbCodigo}) {
        SCOPED_TRACE(indice);
        QWidget* caja =
            indice == ReglasProducto::CmbCodigo ? dialogo->CmbCodigo : dialogo->Dato[indice];
        caja->setFocus(Qt::TabFocusReason);
        if (indice == ReglasProducto::CmbCodigo)
            dialogo->CmbCodigo->setEditText(QString());
        else
            Poner(indice, QString());
        DialogosGuionados guion{Respuesta::Aceptar};
        dialogo->Dato[2]->setFocus(Qt::TabFocusReason);
        // Several rounds of events give a second notice the chance to appear. It would show as an
        // extra text in the comparison, as the notice must come once even though the focus is
        // moved back.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(Textos(guion), std::vector<std::string>{textoVacio});
        EXPECT_TRUE(TieneFoco(caja));
        // Something again, so the next box is left with a value behind it.
        if (indice == ReglasProducto::CmbCodigo)
            dialogo->CmbCodigo->setEditText(u"A2"_s);
        else
            Poner(indice, u"X"_s);
    }
}

TEST_F(FrmAltaProductoTest, EnterMueveElFocoSegunLaTabla)
{
    Abrir(11);
    // This reference and the pointers in casos belong to the present dialog and end with the next
    // Abrir, so the last part of the test goes through dialogo again.
    FrmAltaProducto& d = *dialogo;
    QWidget* aceptar = d.CmdAceptar;
    struct Caso
    {
        // Page of Frame1, counted from 1, that has to be shown for desde to take the focus.
        int tab;
        QWidget* desde;
        QWidget* hacia;
    };
    // The last box of a page leads to the accept button. On page 4 the order is not that of the
    // indexes: 25 goes to CmbOfertado and from there back to 19, then 20 and accept.
    const std::vector<Caso> casos{
        {1, d.Dato[0], d.Dato[1]},
        {1, d.Dato[1], d.Dato[2]},
        {1, d.Dato[2], d.Dato[3]},
        {1, d.Dato[3], d.CmbIva},
        {1, d.CmbIva, d.CmbIeps},
        {1, d.CmbIeps, d.Dato[5]},
        {1, d.Dato[5], aceptar},
        {2, d.Dato[7], d.Dato[8]},
        {2, d.Dato[8], d.Dato[9]},
        {2, d.Dato[13], d.Dato[14]},
        {2, d.Dato[14], d.Dato[15]},
        {2, d.Dato[15], aceptar},
        {3, d.CmbGrupo, d.CmbTipo},
        {3, d.CmbTipo, d.CmbClase},
        {3, d.CmbClase, d.CmbSubtipo},
        {3, d.CmbSubtipo, d.CmbSubClase},
        {3, d.CmbSubClase, aceptar},
        {4, d.Dato[4], d.Dato[6]},
        {4, d.Dato[6], d.Dato[16]},
        {4, d.Dato[16], d.Dato[17]},
        {4, d.Dato[18], d.Dato[19]},
        {4, d.Dato[19], d.Dato[20]},
        {4, d.Dato[20], aceptar},
        {4, d.Dato[23], d.Dato[24]},
        {4, d.Dato[24], d.Dato[25]},
        {4, d.Dato[25], d.CmbOfertado},
        {4, d.CmbOfertado, d.Dato[19]},
        {5, d.Imagenes->CmbImagen, d.Imagenes->TxtIntervalo},
        {5, d.Imagenes->TxtIntervalo, aceptar},
    };
    DialogosGuionados guion; // leaving the boxes with their values shows nothing
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.desde->objectName().toStdString());
        d.MostrarMarco(caso.tab);
        caso.desde->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(TieneFoco(caso.hacia))
            << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_TRUE(d.isVisible()); // Enter accepted nothing

    // Without the stock permission the hidden box is skipped.
    Sesion(0);
    // The permission counts when the dialog is built, so it has to be opened again. Enter on box
    // 2, which led to box 3 in the table above, now goes straight to CmbIva.
    Abrir(11);
    EXPECT_FALSE(dialogo->Dato[3]->isVisibleTo(dialogo->Frame1[1]));
    dialogo->Dato[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialogo->Dato[2], Qt::Key_Return);
    EXPECT_TRUE(TieneFoco(dialogo->CmbIva));
}

TEST_F(FrmAltaProductoTest, LosPorcentajesDebenSubir)
{
    Abrir(11);
    Poner(0, u"B1"_s);
    Poner(1, u"N"_s);
    struct Caso
    {
        std::array<QString, 4> porcentajes;
        std::vector<std::string> textos;
        int foco; // 0: no stop
    };
    // Equal neighbours are allowed, so 10, 10, 20, 20 reaches the question. With 10, 30, 20, 40
    // the third value falls and the focus goes to box 12; with 20, 10, 30, 40 the second falls and
    // it goes to box 10.
    for (const Caso& caso :
         std::vector<Caso>{{{u"10"_s, u"10"_s, u"20"_s, u"20"_s}, {textoAgregar.toStdString()}, 0},
                           {{u"10"_s, u"30"_s, u"20"_s, u"40"_s}, {textoDescendentes}, 12},
                           {{u"20"_s, u"10"_s, u"30"_s, u"40"_s}, {textoDescendentes}, 10}}) {
        SCOPED_TRACE(caso.foco);
        // The four percentages are in boxes 8, 10, 12 and 14; the odd indexes between them are
        // prices.
        for (int i = 0; i < 4; ++i)
            Poner(8 + 2 * i, caso.porcentajes[i]);
        // Starting from the first page proves that the stop itself changes to the page of the
        // percentages, tab index 1.
        dialogo->MostrarMarco(1);
        // The valid case answers No to the question, so no case writes a product and the final
        // count is 0.
        DialogosGuionados guion{caso.foco ? Respuesta::Aceptar : Respuesta::No};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(Textos(guion), caso.textos);
        if (caso.foco) {
            EXPECT_TRUE(TieneFoco(dialogo->Dato[caso.foco]));
            EXPECT_EQ(dialogo->TabStrip1->currentIndex(), 1);
        }
    }
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 0);
}

TEST_F(FrmAltaProductoTest, CodigoYBarrasEnUsoDecideLaPrimeraFila)
{
    Producto(u"X1"_s, u"B1"_s);
    Producto(u"X2"_s, u"B2"_s);
    Producto(u"X3"_s, QString());
    struct Caso
    {
        QString codigo;
        QString barras;
        std::string texto;
        bool focoEnCodigo;
    };
    // Rows are taken in order and the first that clashes picks the notice. X2 with B1 meets X1
    // first, by its barcode; X1 with B2 meets the same row by its code. An empty barcode counts as
    // a value as well, so X9 clashes with X3.
    for (const Caso& caso : std::vector<Caso>{{u"X2"_s, u"B1"_s, textoBarrasEnUso, false},
                                              {u"X1"_s, u"B2"_s, textoCodigoEnUso, true},
                                              {u"X9"_s, QString(), textoBarrasEnUso, false}}) {
        SCOPED_TRACE(caso.codigo.toStdString());
        Abrir(41);
        // Begins on the second page so that the return to the first one, where both boxes are, can
        // be checked.
        dialogo->MostrarMarco(2);
        dialogo->CmbCodigo->setEditText(caso.codigo);
        Poner(0, caso.barras);
        Poner(1, u"N"_s);
        DialogosGuionados guion{Respuesta::Aceptar};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(Textos(guion), std::vector<std::string>{caso.texto});
        EXPECT_EQ(dialogo->TabStrip1->currentIndex(), 0);
        EXPECT_TRUE(TieneFoco(caso.focoEnCodigo ? static_cast<QWidget*>(dialogo->CmbCodigo)
                                                : dialogo->Dato[0]));
    }
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto"_s), 3);
}

TEST_F(FrmAltaProductoTest, ImagenesDesdeArchivoYSoloLaPrimeraSeGuarda)
{
    // NoFotos sets the number of picture slots. It has to be loaded with CargarDatos before the
    // dialog is built.
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato='NoFotos'"_s,
             u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES ('NoFotos', '3', '')"_s});
    CargarDatos();
    Abrir(41);
    RanurasImagen& r = *dialogo->Imagenes;
    {
        DialogosGuionados guion;
        guion.ResponderArchivo(foto);
        // After one file is chosen the dialog asks for the next slot. The empty answer acts as a
        // cancel and ends the round, which is why two requests are counted and slots 2 and 3 stay
        // null.
        guion.ResponderArchivo(std::nullopt);
        r.CmbImagen_Click(0);
        EXPECT_EQ(guion.Vistos().size(), 2u);
    }
    EXPECT_EQ(r.Imagen(1).size(), QSize(64, 48));
    EXPECT_TRUE(r.Imagen(2).isNull() && r.Imagen(3).isNull());
    EXPECT_EQ(modModulo::ValorDialogo2, 0);
    Poner(0, u"B1"_s);
    Poner(1, u"Con foto"_s);
    dialogo->CmbCodigo->setEditText(u"F1"_s);
    DialogosGuionados guion{Respuesta::Si};
    dialogo->CmdAceptar_Click();
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    // Decoding with the format given as JPG proves the PNG was converted before it was stored.
    const QImage guardada = QImage::fromData(
        Valor(u"SELECT Imagen1 FROM fotoproducto WHERE Codigo_fotoproducto='F1'"_s).toByteArray(),
        "JPG");
    EXPECT_EQ(guardada.size(), QSize(64, 48));
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM fotoproducto"_s), 1);
}

TEST_F(FrmAltaProductoTest, LaCamaraDesdeElCatalogoLlenaLasRanurasDelDialogo)
{
    CamaraDeArchivo camara(foto);
    Servicio<Camara>::Instalar(&camara);
    Sembrar(c,
            {u"DELETE FROM dato WHERE Dato='NoFotos'"_s,
             u"INSERT INTO dato (Dato, Valor, Descripcion) VALUES ('NoFotos', '1', '')"_s});
    CargarDatos();
    // The catalogue has picture slots of its own. It is alive during the capture to prove that the
    // picture goes to the slots of the dialog and not to these.
    FrmProductos catalogo(c);
    Abrir(11);
    dialogo->Imagenes->TxtIntervalo->setText(u"0"_s);
    // Neither a mode nor a result, so it shows whether the timer really ran.
    int estadoDurante = -1;
    // Choosing entry 1 opens the capture window and blocks until it closes, so its handling is
    // queued first and runs inside that window's event loop. The ASSERT leaves only the lambda.
    QTimer::singleShot(0, [&] {
        auto* captura = qobject_cast<FrmCapturaImagen*>(QApplication::activeModalWidget());
        ASSERT_NE(captura, nullptr);
        estadoDurante = modModulo::EstadoDialogo;
        captura->MnuCapturarImagen->trigger();
        // If the window is still open after the capture it is closed here, or the click below
        // would not return.
        if (captura->isVisible())
            captura->reject();
    });
    dialogo->Imagenes->CmbImagen_Click(1);
    // The camera is a local object, so it is withdrawn before it goes out of scope.
    Servicio<Camara>::Instalar(nullptr);
    // While the capture window is open the global must not hold the dialog's 11; once it closes,
    // 11 has to be back, since the dialog goes on working in that mode.
    EXPECT_NE(estadoDurante, 11);
    EXPECT_NE(estadoDurante, 18);
    EXPECT_EQ(dialogo->Imagenes->Imagen(1).size(), QSize(64, 48));
    EXPECT_TRUE(catalogo.Imagenes->Imagen(1).isNull());
    EXPECT_EQ(modModulo::EstadoDialogo, 11);

    // The viewer, too, gives the mode back when it closes.
    dialogo->Imagenes->Img1_Click(1);
    // The viewer is modal as well, so the timer that closes it is queued before the double click
    // opens it.
    QTimer::singleShot(0, [] {
        if (QWidget* visor = QApplication::activeModalWidget())
            visor->close();
    });
    dialogo->Imagenes->Img2_DblClick();
    EXPECT_EQ(modModulo::EstadoDialogo, 11);
    dialogo->reject();
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
}

TEST_F(FrmAltaProductoTest, OtraEstacionTomaElCodigoEntreLaRevisionYLaInsercion)
{
    for (int modo : {11, 41}) {
        SCOPED_TRACE(modo);
        Sembrar(c, {u"DELETE FROM producto"_s, u"DELETE FROM fotoproducto"_s});
        Abrir(modo);
        dialogo->CmbCodigo->setEditText(u"D1"_s);
        Poner(0, u"MIO-B"_s);
        Poner(1, u"MIO"_s);
        // A picture is included to check that the failed registration leaves no row in
        // fotoproducto either.
        dialogo->Imagenes->PonerImagen(1, QImage(foto));
        modModulo::ParametroDialogo1.clear();
        // A second connection to the same database plays the other station, so its row is visible
        // to the dialog as one written by somebody else.
        Conexion otra;
        ASSERT_TRUE(otra.Abrir(bd.Cadena()));
        // Yes answers the question, after the other station's row goes in; the second answer
        // closes the notice that the code is taken.
        DialogosConOtraEstacion guion{
            {Respuesta::Si, Respuesta::Aceptar}, [&] {
                ASSERT_TRUE(otra.Ejecutar(u"INSERT INTO producto (Codigo_producto, "
                                          "Nombre_producto) VALUES ('D1', 'OTRA')"_s));
            }};
        dialogo->CmdAceptar_Click();
        EXPECT_EQ(Textos(guion),
                  (std::vector<std::string>{textoAgregar.toStdString(), textoCodigoEnUso}));
        // Even mode 41, which closes after a registration, stays open here with the typed data, so
        // the user can choose another code. The mode and ParametroDialogo1 remain as they were
        // before accepting.
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_TRUE(TieneFoco(dialogo->CmbCodigo));
        EXPECT_EQ(dialogo->CmbCodigo->currentText(), u"D1"_s);
        EXPECT_EQ(dialogo->TextoDato(1), u"MIO"_s);
        EXPECT_EQ(modModulo::ParametroDialogo1, QString());
        EXPECT_EQ(modModulo::EstadoDialogo, modo);
        EXPECT_EQ(Filas(c, u"SELECT Codigo_producto, Nombre_producto FROM producto"_s),
                  std::vector<std::string>{"D1 | OTRA"});
        EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM fotoproducto"_s), 0);
    }
}

TEST_F(FrmAltaProductoTest, ElRegistroDelCatalogoRefrescaLaListaYElTablero101LoAbre)
{
    RegistrarVentanasCatalogos();
    // Replaces this window with an action that only sets the mode to 0, so no window appears if it
    // is asked for.
    RegistroVentanas::Registrar(u"FrmUsuario"_s, [] { modModulo::EstadoDialogo = 0; });
    Producto(u"R1"_s, u"B1"_s);
    FrmProductos catalogo(c);
    catalogo.resize(1000, 700);
    ASSERT_TRUE(ActivarVentana(catalogo));
    ASSERT_EQ(catalogo.Grilla->Modelo().rowCount(), 1);

    bool abierto = false;
    // Queued before EjecutarComando, which doesn't return until the dialog closes.
    QTimer::singleShot(0, [&] {
        auto* alta = qobject_cast<FrmAltaProducto*>(QApplication::activeModalWidget());
        ASSERT_NE(alta, nullptr);
        abierto = true;
        // The dialog stays open between the two registrations and advances the code by itself, but
        // it keeps the barcode, so each round needs a different one. Poner can't be used because
        // it works on the fixture's own dialog.
        for (const QString& barras : {u"B2"_s, u"B3"_s}) {
            static_cast<QLineEdit*>(alta->Dato[0])->setText(barras);
            static_cast<QPlainTextEdit*>(alta->Dato[1])->setPlainText(u"N"_s);
            alta->CmdAceptar_Click();
        }
        alta->reject();
    });
    {
        DialogosGuionados guion{Respuesta::Si, Respuesta::Si};
        catalogo.EjecutarComando(Comando::Registro);
        EXPECT_EQ(guion.Vistos().size(), 2u);
    }
    EXPECT_TRUE(abierto);
    EXPECT_EQ(modModulo::EstadoDialogo, 0);
    EXPECT_FALSE(modModulo::OmitirComando);
    // One row from the start plus the two registered, so the list was read again after the dialog
    // closed.
    EXPECT_EQ(catalogo.Grilla->Modelo().rowCount(), 3);

    abierto = false;
    QTimer::singleShot(0, [&] {
        if (auto* alta = qobject_cast<FrmAltaProducto*>(QApplication::activeModalWidget())) {
            abierto = true;
            alta->reject();
        }
    });
    FrmProductos otro(c);
    // Mode 101 is in place before the window is activated, and that is enough for the catalogue to
    // open the registration by itself. The timer queued above closes it.
    modModulo::EstadoDialogo = 101;
    otro.resize(1000, 700);
    ASSERT_TRUE(ActivarVentana(otro));
    QCoreApplication::processEvents();
    EXPECT_TRUE(abierto);
}

TEST_F(FrmAltaProductoTest, ElRegistroDelDocumentoRefrescaSuListaDeProductos)
{
    Sembrar(c,
            {u"INSERT INTO producto (Codigo_producto, C_barras_producto, Nombre_producto, "
             "Iva_producto, Ieps_producto, P1_producto, P5_producto) VALUES "
             "('M1', 'BM1', 'Martillo', '16', '0', 116, 100)"_s});
    RegistrarVentanasCatalogos();
    const auto ventana = VentanaDocumentoDePrueba{
        .tipo = u"venta"_s,
        .mostrar = MostrarVentana::Activa,
        .tamano = {1000,
                   700}}.Abrir();
    ASSERT_NE(ventana, nullptr);
    // An empty search lists the products, here the single M1, and gives the starting count for the
    // refresh checked at the end.
    ventana->ConsultaProductos(QString());
    ASSERT_EQ(ventana->DataProducto->rowCount(), 1);
    ventana->Grilla->setFocus();
    // Together with the focus on the grid, this is the state from which the registration command
    // is given.
    ventana->GrillaActiva = 1;

    int modo = -1;
    QTimer::singleShot(0, [&] {
        auto* alta = qobject_cast<FrmAltaProducto*>(QApplication::activeModalWidget());
        ASSERT_NE(alta, nullptr);
        modo = modModulo::EstadoDialogo;
        static_cast<QLineEdit*>(alta->Dato[0])->setText(u"BM2"_s);
        static_cast<QPlainTextEdit*>(alta->Dato[1])->setPlainText(u"Pinza"_s);
        alta->CmdAceptar_Click();
        // Closes the dialog if the registration did not, so that the command can return and the
        // test can fail with a message instead of hanging.
        if (alta->isVisible())
            alta->reject();
    });
    DialogosGuionados guion{Respuesta::Si};
    ASSERT_TRUE(ventana->EjecutarComando(Comando::Registro));
    // A document opens the registration in mode 42. As in mode 41, success leaves 1 and the new
    // code, M2 after M1, and the product list of the document gains the row.
    EXPECT_EQ(modo, 42);
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(modModulo::ParametroDialogo1, u"M2"_s);
    EXPECT_EQ(ventana->DataProducto->rowCount(), 2);
}

TEST_F(FrmAltaProductoTest, UnaConfirmacionSinRespuestaDejaElDialogoAbierto)
{
    ProxyQueCorta proxy;
    Conexion cortada;
    // The connection goes through the proxy, which can break it at a chosen moment, while the
    // fixture's own connection is left alone.
    ASSERT_TRUE(cortada.Abrir(CadenaHacia(proxy.Puerto(), BaseDePrueba::Servidor(), bd.Nombre())));
    // Abrir would build the dialog on the fixture's connection, so its steps are repeated here
    // with the one that will be cut.
    modModulo::EstadoDialogo = 41;
    dialogo = std::make_unique<FrmAltaProducto>(cortada);
    ASSERT_TRUE(ActivarVentana(*dialogo));
    dialogo->CmbCodigo->setEditText(u"U1"_s);
    Poner(0, u"BU1"_s);
    Poner(1, u"N"_s);
    modModulo::ParametroDialogo1.clear();
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    // Armed just before accepting, so the opening and the checks run normally and the break falls
    // on the commit of the registration.
    proxy.Cortar("COMMIT");
    dialogo->CmdAceptar_Click();
    ASSERT_EQ(guion.Vistos().size(), 2u);
    // When the answer to a COMMIT is lost, the server may or may not have applied it. The message
    // says so, and the test doesn't check the table because either result is possible.
    EXPECT_EQ(guion.Vistos()[1].texto,
              u"Se perdió la conexión al guardar y no se sabe si el producto quedó guardado. "
              "Búscalo antes de guardarlo otra vez."_s);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(modModulo::EstadoDialogo, 41);
    EXPECT_EQ(modModulo::ParametroDialogo1, QString());
    // The dialog uses cortada, a local of this test, so it must be destroyed here; TearDown would
    // do it after that connection is gone.
    dialogo.reset();
}

TEST_F(FrmAltaProductoTest, UnaImagenQueNoSePuedeConvertirSeDejaFuera)
{
    // A file where the pictures' folder should be: neither the bitmap nor the JPEG is written.
    QDir(CarpetaImagenes()).removeRecursively();
    {
        // Opening for writing creates an ordinary file under the folder's name, and the end of the
        // block closes it.
        QFile estorbo(CarpetaImagenes());
        ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    }
    Abrir(41);
    dialogo->CmbCodigo->setEditText(u"S1"_s);
    Poner(0, u"BS1"_s);
    Poner(1, u"Sin foto"_s);
    dialogo->Imagenes->PonerImagen(1, QImage(foto));
    DialogosGuionados guion{Respuesta::Si, Respuesta::Aceptar};
    dialogo->CmdAceptar_Click();
    // Removed before the checks, so a failing ASSERT can't leave the file in the way of other
    // tests.
    QFile::remove(CarpetaImagenes());
    ASSERT_EQ(guion.Vistos().size(), 2u);
    EXPECT_EQ(guion.Vistos()[1].texto, u"Cannot find file"_s);
    // The picture is optional: after the notice the product is saved and the dialog closes with 1,
    // but no row goes to fotoproducto.
    EXPECT_EQ(modModulo::EstadoDialogo, 1);
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM producto WHERE Codigo_producto='S1'"_s), 1);
    EXPECT_EQ(Cuantos(u"SELECT COUNT(*) FROM fotoproducto"_s), 0);
}

TEST_F(FrmAltaProductoTest, ElPrimerPrecioGeneralTrasUnRegistroLlenaLosCincoPrecios)
{
    Abrir(11);
    dialogo->CmbCodigo->setEditText(u"G1"_s);
    Poner(0, u"BG1"_s);
    Poner(1, u"N"_s);
    // Reads the five price boxes in order, 7, 9, 11, 13 and 15; the even indexes between them are
    // percentages.
    const auto precios = [this] {
        QStringList textos;
        for (int indice : {7, 9, 11, 13, 15})
            textos << dialogo->TextoDato(indice);
        return textos;
    };
    // The first general price goes to all five boxes, shown with two decimals.
    Escribir(5, u"25"_s);
    EXPECT_EQ(precios(), QStringList(5, u"25.00"_s));
    Escribir(7, u"10"_s);
    // From the second time on it changes the last price alone: the 10 typed by hand and the three
    // 25 stay, and box 15 becomes 30.
    Escribir(5, u"30"_s);
    EXPECT_EQ(precios(), (QStringList{u"10.00"_s, u"25.00"_s, u"25.00"_s, u"25.00"_s, u"30.00"_s}));
    {
        DialogosGuionados guion{Respuesta::Si};
        dialogo->CmdAceptar_Click();
    }
    // The move from G1 to G2 shows that the registration went through. It also makes the next
    // general price count as the first again, so 40 fills the five boxes and the 50 after it
    // reaches only box 15.
    ASSERT_EQ(dialogo->CmbCodigo->currentText(), u"G2"_s);
    Escribir(5, u"40"_s);
    EXPECT_EQ(precios(), QStringList(5, u"40.00"_s));
    Escribir(5, u"50"_s);
    EXPECT_EQ(dialogo->TextoDato(7), u"40.00"_s);
    EXPECT_EQ(dialogo->TextoDato(15), u"50.00"_s);
}

} // namespace
